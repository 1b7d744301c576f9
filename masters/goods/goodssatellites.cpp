#include "masters/goods/goodssatellites.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPixmap>
#include <QVBoxLayout>

#include "forms/framework/formlayout.h"
#include "forms/framework/pickers.h"
#include "forms/framework/seekwindow.h"
#include "forms/framework/support.h"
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
namespace st = frame::setting;

namespace {

const QString kGoods = QStringLiteral("goods");
QString field(const char* name) { return kGoods + QLatin1Char('.') + QLatin1String(name); }

EditState stateOfCaller(const FormSet* caller) { return caller ? caller->condFlag() : EditState::Browse; }

CommandButton* closeButton(FormSet* f, const QString& caption, std::function<void()> fn) {
  auto* b = new CommandButton(caption, f);
  b->setObjectName(QStringLiteral("closebtn"));
  QObject::connect(b, &QPushButton::clicked, f, std::move(fn));
  return b;
}

template <class W, class... Args>
QVariant runModal(Args&&... args) {
  W w(std::forward<Args>(args)...);
  if (!w.start()) return QVariant();
  w.exec();
  return w.keyValue();
}

}  // namespace

std::unique_ptr<db::Cursor> stockList(db::Database& db, const QString& goodno, QString* error) {
  auto rows = db::Cursor::openByKey(db, QStringLiteral("dgoods"), QStringLiteral("goodno"), goodno, error);
  if (!rows) return nullptr;
  rows->setOrder({QStringLiteral("stno")});
  auto list = db::Cursor::inMemory({db::C(QStringLiteral("stno"), 10), db::N(QStringLiteral("quantity"), 13, 3)});
  for (bool more = rows->first(); more; more = rows->next()) {
    list->append();
    list->setValue(QStringLiteral("stno"), rows->value(QStringLiteral("stno")));
    list->setValue(QStringLiteral("quantity"), rows->value(QStringLiteral("quantity")));
  }
  list->first();
  return list;
}

std::unique_ptr<db::Cursor> quotationList(const QString&) {
  return db::Cursor::inMemory({db::C(QStringLiteral("supno"), 10), db::C(QStringLiteral("supname"), 50),
                               db::C(QStringLiteral("sgoodno"), 30), db::D(QStringLiteral("datadate")),
                               db::C(QStringLiteral("unit"), 4), db::C(QStringLiteral("curtype"), 3),
                               db::N(QStringLiteral("saleprice"), 14, 4)});
}

// ---- goodref, goodadd

GoodsCodePrompt::GoodsCodePrompt(Kind kind, FormSet* caller)
    : FormSet(
          kind == Kind::CopySource ? QStringLiteral("goodref") : QStringLiteral("goodadd"),
          kind == Kind::CopySource ? QStringLiteral("貨品基本拷貝資料輸入") : QStringLiteral("貨品基本資料新增輸入"),
          caller),
      kind_(kind) {
  if (kind == Kind::NewCode) scrPrg = QStringLiteral("Scr_stdforms");
}

void GoodsCodePrompt::build() {
  KeyLookup lk = KeyLookup::of("seekgood", "goods", "goodn", "goodno");
  lk.mainKey = kind_ == Kind::NewCode;
  CommandButton* find = nullptr;
  Field code = Field::key(QStringLiteral("fgetkey1"), QStringLiteral("貨品代號"), {}, lk, 20).into(&code_);
  if (kind_ == Kind::CopySource)
    code.button(SideButton(QStringLiteral("cmdfind"), QStringLiteral("..."), QStringLiteral("按此鈕可查詢貨品資料"),
                           QStringLiteral("按此鈕可查詢貨品資料"), [this] { searchGoods(); })
                    .into(&find));
  FormLayout form;
  form.sections = {Section{{}, {{code}}}};
  FormBuilder(this).build(form);
  if (find) find->setEnabled(hasPicker(QStringLiteral("goodsfmt")));
  setKeyInput(code_->box());
  const FootButtons foot = addFootButtons(this, QStringLiteral("放棄"), QStringLiteral("closebtn"));
  connect(foot.ok, &QPushButton::clicked, this, [this] { ok(); });
  connect(foot.quit, &QPushButton::clicked, this, [this] { quit(); });
}

void GoodsCodePrompt::created() {
  setCondFlag(kind_ == Kind::CopySource ? EditState::Edit : EditState::Add);
  setKeyValue(QString());
}

void GoodsCodePrompt::ok() {
  if (!checkPendingFields()) return;
  const QString code = text::rtrim(code_->box()->text());
  setKeyValue(code.isEmpty() ? QString() : text::big5Pad(code, 20));
  release();
}

void GoodsCodePrompt::quit() {
  setKeyValue(QString());
  release();
}

void GoodsCodePrompt::searchGoods() {
  const std::optional<QVariant> a = openPicker(QStringLiteral("goodsfmt"), {this, {}, 5, 20, {}});
  if (!a || isNoShow(*a) || a->toString().trimmed().isEmpty()) return;
  code_->box()->setText(text::rtrim(a->toString()));
  code_->box()->setFocus();
}

// ---- editdesc

MemoWindow::MemoWindow(FormSet* caller, EditState state, const QString& text, const QString& code)
    : FormSet(QStringLiteral("editdesc"), code.trimmed() + QStringLiteral(" 貨品規格說明"), caller),
      state_(state),
      text_(text) {
  scrPrg = QStringLiteral("Scr_stdforms");
}

void MemoWindow::build() {
  box_ = new RemarkBox({}, this);
  box_->setObjectName(QStringLiteral("edit1"));
  box_->setAccessibleName(QStringLiteral("貨品規格說明"));
  box_->setMinimumSize(480, 260);
  box_->setPlainText(text_);
  body()->insertWidget(0, box_, 1);
  bottomRow()->addStretch(1);
  bottomRow()->addWidget(closeButton(this, QStringLiteral("離開"), [this] { close(); }));
}

void MemoWindow::created() { setCondFlag(state_); }

void MemoWindow::close() {
  setKeyValue(box_->toPlainText());
  release();
}

// ---- goodsn, goodsusr, moreprice, goodspg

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
  if (!fields.rows.isEmpty()) {
    FormLayout form;
    form.sections = {fields};
    FormBuilder(this).build(form);
  }
  if (kind_ == Kind::More) addMoreButtons();
  if (kind_ == Kind::Picture) addPicture();
  bottomRow()->addStretch(1);
  bottomRow()->addWidget(closeButton(this, QStringLiteral("離開"), [this] { close(); }));
}

namespace {

Field text(const char* name, const char* caption, const char* fld) {
  return Field::text(QLatin1String(name), QString::fromUtf8(caption), field(fld));
}

Field remark(const char* name, const char* caption, const char* fld) {
  return Field::remark(QLatin1String(name), QString::fromUtf8(caption), field(fld), 3).withPhrase().spans(2);
}

}  // namespace

// goodsn: packing, weights and the other fields of the goods row the form has no room for.
Section GoodsRowWindow::moreRows() {
  Section fields;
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
  fields.tabFlow = TabFlow::ByColumns;
  const int count = st::customFieldCount(st::FieldOwner::Goods);
  for (int n = 1; n <= count; ++n) {
    const st::CustomField cf = st::customField(st::FieldOwner::Goods, n);
    // A caption never written holds the zeros of a new flag string: the default caption then.
    const bool untouched = !cf.caption.isEmpty() && cf.caption.count(QLatin1Char('0')) == cf.caption.size();
    const QString caption = untouched ? QStringLiteral("自定(C%1)").arg(n) : cf.label;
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
    const int row = (n - 1) % 5;
    while (fields.rows.size() <= row) fields.rows << Row{};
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
  connect(photo_->nameField()->box(), &QLineEdit::editingFinished, this, [this] { showPicture(); });
  connect(this, &FormSet::refreshed, this, [this] { showPicture(); });
  body()->insertWidget(0, photo_, 1);
}

void GoodsRowWindow::created() {
  setCondFlag(stateOfCaller(caller_));
  refresh();
}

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
  pic->setPixmap(keep ? p.scaled(pic->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation) : p);
}

void GoodsRowWindow::close() {
  if (!checkPendingFields()) return;
  flush();
  release();
}

void GoodsRowWindow::openDetailSpec() {
  flush();
  db::Cursor* g = cursor(kGoods);
  if (!g) return;
  const std::optional<QVariant> a = openPicker(
      QStringLiteral("editdesc"),
      {this, g->text(QStringLiteral("desc11")), 5, 20, {int(condFlag()), g->text(QStringLiteral("goodno"))}});
  if (a && inputOpen(condFlag())) g->setValue(QStringLiteral("desc11"), a->toString());
  refresh();
}

void GoodsRowWindow::openCalendar() {
  if (!inputOpen(condFlag()) || !date_) return;
  flush();
  pickCalendar(date_->box(), QStringLiteral("zqcalendar"));
  refresh();
}

// ---- looksqty, looksqprice

GoodsListWindow::GoodsListWindow(Kind kind, FormSet* caller, const QString& alias)
    : FormSet(kind == Kind::Stock ? QStringLiteral("looksqty") : QStringLiteral("looksqprice"),
              kind == Kind::Stock ? QStringLiteral("分倉庫存查詢") : QStringLiteral("廠商詢價價格"), caller),
      kind_(kind),
      alias_(alias) {
  scrPrg = QStringLiteral("Scr_stdforms");
}

void GoodsListWindow::build() {
  grid_ = new PickGrid(this);
  grid_->setObjectName(QStringLiteral("showgrid1"));
  QList<GridColumn> cols;
  if (kind_ == Kind::Stock) {
    cols = {{QStringLiteral("庫別代號"), QStringLiteral("stno"), 10},
            GridColumn(QStringLiteral("分倉庫存"), QStringLiteral("quantity"), 14).as(frame::Figure::Quantity)};
  } else {
    cols = {{QStringLiteral("廠商代號"), QStringLiteral("supno"), 10},
            {QStringLiteral("廠商名稱"), QStringLiteral("supname"), 20},
            {QStringLiteral("原廠貨號"), QStringLiteral("sgoodno"), 14},
            {QStringLiteral("報價日期"), QStringLiteral("datadate"), 10},
            {QStringLiteral("單位"), QStringLiteral("unit"), 4},
            {QStringLiteral("幣別"), QStringLiteral("curtype"), 4},
            GridColumn(QStringLiteral("單    價"), QStringLiteral("saleprice"), 14).as(frame::Figure::Price)};
  }
  const QString alias = alias_;
  grid_->setSource([this, alias] { return cursor(alias); }, cols);
  grid_->onPick = [this] { release(); };
  grid_->onQuit = [this] { release(); };
  grid_->setMinimumSize(kind_ == Kind::Stock ? 300 : 640, 260);
  body()->insertWidget(0, grid_, 1);
}

// ---- registration

void registerGoodsSatellites() {
  registerPicker(QStringLiteral("goodref"), [](const PickRequest& r) {
    return runModal<GoodsCodePrompt>(GoodsCodePrompt::Kind::CopySource, r.caller);
  });
  registerPicker(QStringLiteral("goodadd"), [](const PickRequest& r) {
    return runModal<GoodsCodePrompt>(GoodsCodePrompt::Kind::NewCode, r.caller);
  });
  registerPicker(QStringLiteral("editdesc"), [](const PickRequest& r) {
    const EditState state = r.extra.size() > 0 ? EditState(r.extra[0].toInt()) : stateOfCaller(r.caller);
    const QString code = r.extra.size() > 1 ? r.extra[1].toString() : QString();
    return runModal<MemoWindow>(r.caller, state, r.value.toString(), code);
  });
  const std::pair<const char*, GoodsRowWindow::Kind> rows[] = {{"goodsn", GoodsRowWindow::Kind::More},
                                                               {"goodsusr", GoodsRowWindow::Kind::CustomFields},
                                                               {"moreprice", GoodsRowWindow::Kind::DealerPrices},
                                                               {"goodspg", GoodsRowWindow::Kind::Picture}};
  for (const auto& [name, kind] : rows)
    registerPicker(QLatin1String(name),
                   [k = kind](const PickRequest& r) { return runModal<GoodsRowWindow>(k, r.caller); });
  registerPicker(QStringLiteral("looksqty"), [](const PickRequest& r) {
    return runModal<GoodsListWindow>(GoodsListWindow::Kind::Stock, r.caller, r.value.toString());
  });
  registerPicker(QStringLiteral("looksqprice"), [](const PickRequest& r) {
    return runModal<GoodsListWindow>(GoodsListWindow::Kind::Quotations, r.caller, r.value.toString());
  });
}

}  // namespace sp::masters
