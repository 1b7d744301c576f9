/*
 * Shows one of four small modal windows over the goods row the calling form is already working on;
 * the kind is chosen at construction. build() lays out the field rows for that kind, or the large
 * picture, and adds the foot buttons below; created() then takes over the caller's edit state and
 * fills the controls. The fields are bound to goods columns, so typing reaches the row through
 * flush(), which has to run before the window is released or a further one opens over the same
 * row.
 */
#include "masters/goods/goodsrowwindow.h"
#include "masters/goods/goodscodeprompt.h"
#include "masters/goods/memowindow.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPixmap>
#include <QVBoxLayout>

#include "forms/framework/controls/support.h"
#include "forms/framework/screens/formlayout.h"
#include "forms/framework/search/pickers.h"
#include "forms/framework/search/seekwindow.h"
#include "frame/settings/globals.h"
#include "frame/settings/settings.h"
#include "frame/settings/settingscatalog.h"
#include "masters/footbuttons.h"
#include "masters/goods/goodsrecord.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/db/values.h"
#include "platform/text/big5.h"

namespace sp::masters {

using namespace sp::forms;
using namespace satellites;
namespace st = frame::setting;

// The last branch of each conditional stands for Picture, so a kind added to the enum would open
// under the picture's name and title until it gets a branch of its own.
GoodsRowWindow::GoodsRowWindow(Kind kind, FormSet* caller)
    : FormSet(kind == Kind::More           ? QStringLiteral("goodsn")
              : kind == Kind::CustomFields ? QStringLiteral("goodsusr")
              : kind == Kind::DealerPrices ? QStringLiteral("moreprice")
                                           : QStringLiteral("goodspg"),
              kind == Kind::More           ? QStringLiteral("貨品基本資料")
              : kind == Kind::CustomFields ? QStringLiteral("貨品自定欄位基本資料")
              : kind == Kind::DealerPrices ? QStringLiteral("盤商價輸入視窗")
                                           : QStringLiteral("圖片放大檢視視窗"),
              caller),
      kind_(kind),
      caller_(caller) {
  if (kind == Kind::More) scrPrg = QStringLiteral("Scr_stdforms");
  if (kind == Kind::CustomFields) scrPrg = QStringLiteral("Scr_goodsurs");
}

void GoodsRowWindow::build() {
  Section fields;
  switch (kind_) {
    case Kind::More: fields = moreRows(); break;
    case Kind::CustomFields: fields = customFieldRows(); break;
    case Kind::DealerPrices: fields = dealerPriceRows(); break;
    case Kind::Picture: break;
  }
  // Picture leaves the section empty, so the form builder is skipped and addPicture() supplies the
  // whole content.
  if (!fields.rows.isEmpty()) {
    FormLayout form;
    form.sections = {fields};
    FormBuilder(this).build(form);
  }
  if (kind_ == Kind::More) addMoreButtons();
  if (kind_ == Kind::Picture) addPicture();
  // The stretch takes the free width: the buttons added before it stay at the left and the close
  // button goes to the far right.
  bottomRow()->addStretch(1);
  bottomRow()->addWidget(closeButton(this, QStringLiteral("離開"), [this] { close(); }));
}

// goodsn: packing, weights and the other fields of the goods row the form has no room for.
Section GoodsRowWindow::moreRows() {
  Section fields;
  // date_ is filled here through into(), so it stays null for the other kinds; openCalendar()
  // relies on that.
  fields.rows = {
      {text("getkey1", "包裝方式", "packing").withPhrase(), text("getkey2", "包裝數量", "pquan")},
      {text("getkey3", "材積Meas", "meas"), text("getkey4", "淨重(NW)", "nw")},
      {text("getkey5", "毛重(GW)", "gw"),
       text("getkey6", "單位材積", "measunit").with(Field::note(QStringLiteral("CBM")))},
      {text("getkey7", "商標", "mark1").withPhrase(),
       text("getkey8", "關稅率%", "grate").withPicture(QStringLiteral("99999.9999"))},
      {text("getkey9", "建檔日期", "datadate").todayWhenEmpty().into(&date_),
       text("getkey10", "來源", "dts").shownOnly()},
      {text("getkey11", "標準售價", "listprice").as(frame::Figure::Price),
       text("getkey12", "平均成本", "cost").as(frame::Figure::Price)},
      {text("getkey13", "產品類別", "kindno").withPhrase(), text("getkey14", "英文單位", "unitf")},
      {remark("textget1", "備    註", "rem")},
      {remark("textget2", "英文描述", "desc1")},
  };
  return fields;
}

// goodsusr: two columns of fifteen, down each column, each shown as its setting says.
Section GoodsRowWindow::customFieldRows() {
  Section fields;
  // The fields are dealt out row by row below but numbered down the columns, so the tab order has
  // to be told to follow the numbers.
  fields.tabFlow = TabFlow::ByColumns;
  const int count = st::customFieldCount(st::FieldOwner::Goods);
  for (int n = 1; n <= count; ++n) {
    const st::CustomField cf = st::customField(st::FieldOwner::Goods, n);
    // A caption never written holds the zeros of a new flag string: the default caption then.
    const bool untouched = !cf.caption.isEmpty() && cf.caption.count(QLatin1Char('0')) == cf.caption.size();
    // An empty caption does not count as untouched and goes to cf.label. A caption of "0000" has
    // four zeros in four characters and becomes, for n = 7, "自定(C7)".
    const QString caption = untouched ? QStringLiteral("自定(C%1)").arg(n) : cf.label;
    // Field 1 opens row 0 and field 15 row 14; field 16 comes back to row 0 as its second cell,
    // which starts the right column. This works only while n rises by one, as a cell's column is
    // simply the order of appending.
    const int row = (n - 1) % 15;
    while (fields.rows.size() <= row) fields.rows << Row{};
    fields.rows[row] << Field::text(QStringLiteral("getkey%1").arg(n), caption,
                                    kGoods + QStringLiteral(".udcname%1").arg(n))
                            .withPhrase()
                            .shownWhen(cf.shown);
  }
  return fields;
}

// moreprice: the ten dealer prices, five to a column.
Section GoodsRowWindow::dealerPriceRows() {
  const char* numbers[] = {"一", "二", "三", "四", "五", "六", "七", "八", "九", "十"};
  Section fields;
  fields.tabFlow = TabFlow::ByColumns;
  for (int n = 1; n <= 10; ++n) {
    // Prices 1 to 5 open rows 0 to 4; price 6 lands in row 0 again, to the right of price 1.
    const int row = (n - 1) % 5;
    while (fields.rows.size() <= row) fields.rows << Row{};
    // numbers counts from 0 while the columns count from 1: n = 6 takes numbers[5], "六", and is
    // bound to goods.listprice6.
    fields.rows[row] << Field::text(QStringLiteral("getkey%1").arg(n),
                                    QStringLiteral("盤商") + QString::fromUtf8(numbers[n - 1]),
                                    kGoods + QStringLiteral(".listprice%1").arg(n))
                            .as(frame::Figure::Price);
  }
  return fields;
}

void GoodsRowWindow::addMoreButtons() {
  auto* spec = new CommandButton(QStringLiteral("詳細規格"), this);
  spec->setObjectName(QStringLiteral("cmddesc"));
  connect(spec, &QPushButton::clicked, this, [this] { openDetailSpec(); });
  auto* cal = new CommandButton(QStringLiteral("萬年曆"), this);
  cal->setObjectName(QStringLiteral("cmdcalendar"));
  cal->setActsIn(ActsIn::Input);  // it fills the date of the record being edited
  connect(cal, &QPushButton::clicked, this, [this] { openCalendar(); });
  bottomRow()->addWidget(spec);
  bottomRow()->addWidget(cal);
}

// goodspg: the goods picture, as large as the window.
void GoodsRowWindow::addPicture() {
  photo_ = new ImageField(field("photopath"), this);
  photo_->setObjectName(QStringLiteral("getimage1"));
  photo_->picture()->setMinimumSize(560, 420);
  photo_->picture()->setFrameShape(QFrame::Box);
  photo_->picture()->setAlignment(Qt::AlignCenter);
  // The picture follows the text of the path box, so it is redrawn both when a path has been typed
  // and when a refresh brings another value into the box.
  connect(photo_->nameField()->box(), &QLineEdit::editingFinished, this, [this] { showPicture(); });
  connect(this, &FormSet::refreshed, this, [this] { showPicture(); });
  body()->insertWidget(0, photo_, 1);
}

void GoodsRowWindow::created() {
  // The state must be set before the refresh, so that the controls are drawn for the caller's
  // mode. Without a caller the window is in Browse.
  setCondFlag(stateOfCaller(caller_));
  refresh();
}

// Does nothing for the other kinds, where photo_ is null. An empty path and a file that cannot be
// loaded both end in a null pixmap, which clears the old picture instead of leaving it beside a
// path it does not belong to.
void GoodsRowWindow::showPicture() {
  if (!photo_) return;
  const QString path = localPicturePath(photo_->nameField()->box()->text());
  QPixmap p;
  if (!path.isEmpty()) p.load(path);
  QLabel* pic = photo_->picture();
  if (p.isNull()) {
    pic->clear();
    return;
  }
  // zoomstretch "0" keeps the picture's proportions; any other value fills the frame.
  const bool keep = st::photoZoom() == st::PhotoZoom::Kept;
  pic->setScaledContents(!keep);
  // With proportions kept, an 800 x 400 picture in a 560 x 420 frame is scaled by 0.7 to 560 x
  // 280. Otherwise the label itself stretches the unscaled pixmap, which is why setScaledContents
  // is switched each time.
  pic->setPixmap(keep ? p.scaled(pic->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation) : p);
}

// A field that fails its pending check keeps the window open. The flush has to come before
// release(), as the last typing may still be only in a control.
void GoodsRowWindow::close() {
  if (!checkPendingFields()) return;
  flush();
  release();
}

// Edits desc11 in a memo window. The flush comes first so that the memo starts from what is typed,
// and the edit state goes along so that the memo opens in the same mode as this window.
void GoodsRowWindow::openDetailSpec() {
  flush();
  db::Cursor* g = cursor(kGoods);
  if (!g) return;
  const std::optional<QVariant> a = openPicker(
      QStringLiteral("editdesc"),
      {this, g->text(QStringLiteral("desc11")), 5, 20, {int(condFlag()), g->text(QStringLiteral("goodno"))}});
  // No answer leaves the column alone, and in Browse the text is not written back even when the
  // memo returns one.
  if (a && inputOpen(condFlag())) g->setValue(QStringLiteral("desc11"), a->toString());
  refresh();
}

// Works only while the row is open for input and only where moreRows() has made the date box. The
// other typing is flushed first, because the refresh at the end fills the controls from the row
// again.
void GoodsRowWindow::openCalendar() {
  if (!inputOpen(condFlag()) || !date_) return;
  flush();
  pickCalendar(date_->box(), QStringLiteral("zqcalendar"));
  refresh();
}

}  // namespace sp::masters
