/*
 * Shows and edits one goods row at a time. build() binds the boxes to fields of the goods cursor,
 * created() then hides or enables parts by settings and by the windows available, and the buttons
 * open further windows whose answers go back into that cursor. In a save, beforeSave() settles the
 * code and the guard set by save() checks it inside the transaction. Typed text is flushed to the
 * cursor before another window reads it, and goods is selected again once that window closes.
 */
#include "masters/goodsscreen.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPixmap>
#include <QStyle>

#include "forms/framework/pickers.h"
#include "forms/framework/support.h"
#include "frame/globals.h"
#include "frame/msgbox.h"
#include "frame/screens.h"
#include "frame/settings.h"
#include "frame/settingscatalog.h"
#include "masters/barcodes.h"
#include "masters/goodscode.h"
#include "masters/goodsrecord.h"
#include "masters/goodssatellites.h"
#include "masters/masterdialogs.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/db/values.h"
#include "platform/text/big5.h"

namespace sp::masters {

using namespace sp::forms;
namespace st = frame::setting;

namespace {

// One text serves as table name, cursor alias, field prefix and the name the screen is registered
// under, so a change here reaches all four.
const QString kGoods = QStringLiteral("goods");

// Gives the alias-qualified name that the boxes bind to: field("unit") is "goods.unit".
QString field(const char* name) { return kGoods + QLatin1Char('.') + QLatin1String(name); }

// Shared by the main code box and the two other goods code boxes. Each caller gets its own copy,
// so build() can set mainKey for the first without touching the others.
KeyLookup goodsLookup() {
  KeyLookup lk;
  lk.showForm = QStringLiteral("seekgood");
  lk.showSelect = kGoods;
  lk.showOrder = QStringLiteral("goodn");
  lk.showKey = QStringLiteral("goodno");
  return lk;
}

}  // namespace

GoodsScreen::GoodsScreen(QWidget* parent)
    : RecordScreen(QStringLiteral("goods"), QStringLiteral("貨品基本資料管理系統"), parent) {}

db::Cursor* GoodsScreen::goods() const { return cursor(kGoods); }

// Read from the box and not from the cursor, so it follows what is on screen. Trailing blanks are
// cut, so a code padded to its field width equals the same code typed short, and a blank box gives
// an empty text.
QString GoodsScreen::currentCode() const { return text::rtrim(code_->box()->text()); }

bool GoodsScreen::setup() {
  db::Cursor* g = header(kGoods, QStringLiteral("goodno"));
  if (!g) return false;
  // The order is set before first(), so the screen opens on the lowest code. The kind table is
  // opened here as well because the category box built later takes its list from it, and goods is
  // selected last so that it is the current table whatever was opened before.
  g->setOrder({QStringLiteral("goodno")});
  g->first();
  if (!openCursor(QStringLiteral("kind"))) return false;
  select(kGoods);
  return true;
}

void GoodsScreen::build() {
  QGridLayout* grid = fieldGrid();
  auto place = [&](QWidget* w, int row, int col, int colSpan = 1) { addField(w, row, col, 1, colSpan); };
  // Makes a captioned box bound to a goods field and puts it in the grid. The object name is what
  // findChild and the settings of a window can refer to, so it stays unique within the form;
  // phrase turns on enablePhrase for free-text fields.
  auto textField = [&](const char* name, const QString& caption, const char* fld, int row, int col, int colSpan = 1,
                       bool phrase = false) {
    auto* t = new LabeledText(caption, field(fld), this);
    t->setObjectName(QLatin1String(name));
    t->enablePhrase = phrase;
    place(t, row, col, colSpan);
    return t;
  };
  // For figures that are kept elsewhere or set by the program: the box stays closed in every edit
  // state, while the field behind it is still shown on refresh.
  auto readOnly = [&](const char* name, const QString& caption, const char* fld, int row, int col) {
    LabeledText* t = textField(name, caption, fld, row, col);
    t->box()->setAlwaysClosed(true);
    return t;
  };
  auto withSide = [&](LabeledText* main, QWidget* side) {
    // main is already placed: put it and `side` in one cell.
    auto* cell = new QWidget(this);
    auto* lay = new QHBoxLayout(cell);
    lay->setContentsMargins(0, 0, 0, 0);
    int row = 0, col = 0, rs = 0, cs = 0;
    // The position has to be read before removeWidget, since afterwards the grid no longer knows
    // the widget. The new cell then takes over the same row, column and spans.
    grid->getItemPosition(grid->indexOf(main), &row, &col, &rs, &cs);
    grid->removeWidget(main);
    main->setParent(cell);
    side->setParent(cell);
    lay->addWidget(main, 1);
    lay->addWidget(side);
    grid->addWidget(cell, row, col, rs, cs);
  };

  KeyLookup key = goodsLookup();
  // Marks this box as the key of the record itself; the supplier and the two other goods code
  // boxes leave it unset.
  key.mainKey = true;
  code_ = keyField(QStringLiteral("fgetkey1"), QStringLiteral("貨品代號"), QStringLiteral("goodno"), key, 0, 0);
  auto* kindCell = new QWidget(this);
  {
    auto* lay = new QHBoxLayout(kindCell);
    lay->setContentsMargins(0, 0, 0, 0);
    auto* caption = new Label(QStringLiteral("類別"), kindCell);
    auto* kind = new ComboBox(field("kindno"), kindCell);
    kind->setObjectName(QStringLiteral("combo1"));
    kind->setEditable(true);
    kind->setAccessibleName(QStringLiteral("類別"));
    kind->setList(QStringLiteral("kind"), QStringLiteral("kindno"));
    caption->setBuddy(kind);
    lay->addWidget(caption);
    lay->addWidget(kind, 1);
  }
  place(kindCell, 0, 1);
  textField("getkey30", QStringLiteral("建檔日期"), "datadate", 0, 2);

  textField("getkey1", QStringLiteral("貨品名稱"), "goodname", 1, 0, 2, true);
  readOnly("getkey31", QStringLiteral("來源"), "dts", 1, 2);
  textField("getkey2", QStringLiteral("貨品規格"), "spec", 2, 0, 2, true);
  barcode_ = textField("getkey20", QStringLiteral("條碼編號"), "gbarcode", 2, 2, 1, true);

  textField("getkey3", QStringLiteral("計量單位"), "unit", 3, 0);
  textField("getkey4", QStringLiteral("大  單  位"), "punit1", 3, 1);
  textField("getkey5", QStringLiteral("換  算  值"), "pquan1", 3, 2);
  textField("getkey21", QStringLiteral("原廠貨號"), "sgoodno", 4, 0, 1, true);
  textField("getkey6", QStringLiteral("中  單  位"), "punit2", 4, 1);
  textField("getkey7", QStringLiteral("換  算  值"), "pquan2", 4, 2);

  LabeledText* gw = textField("getkey8", QStringLiteral("單位重量"), "gw", 5, 0);
  // The unit has a field of its own, so it is bound separately and then shares one grid cell with
  // the weight.
  auto* gwunit = new TextBox(this);
  gwunit->setObjectName(QStringLiteral("stextbox1"));
  gwunit->bind(field("gwunit"));
  gwunit->setToolTip(QStringLiteral("重量單位,如KG"));
  gwunit->setAccessibleName(QStringLiteral("重量單位"));
  gwunit->setMaximumWidth(60);
  withSide(gw, gwunit);
  LabeledText* ugw = textField("getkey9", QStringLiteral("單位毛重"), "unitgw", 5, 1);
  gwButton_ = new CommandButton(QStringLiteral("算"), this);
  gwButton_->setObjectName(QStringLiteral("cmdgw"));
  gwButton_->setMaximumWidth(40);
  connect(gwButton_, &QPushButton::clicked, this, [this] { openGrossWeight(); });
  withSide(ugw, gwButton_);
  textField("getkey10", QStringLiteral("存放位置"), "stocks", 5, 2);

  readOnly("getkey11", QStringLiteral("目前庫存"), "quantity", 6, 0);
  readOnly("getkey12", QStringLiteral("訂單庫存"), "scqty", 6, 1)->box()->setToolTip(QStringLiteral("進貨+,進退-,訂單+"));
  textField("getkey13", QStringLiteral("安全庫存"), "safeqty", 6, 2);
  textField("getkey14", QStringLiteral("最近入庫"), "lastin", 7, 0);
  textField("getkey15", QStringLiteral("最近出庫"), "lastout", 7, 1);
  LabeledText* disc = textField("getkey16", QStringLiteral("折數"), "discrate", 7, 2);
  auto* pct = new Label(QStringLiteral("％"), this);
  pct->setObjectName(QStringLiteral("label1"));
  withSide(disc, pct);

  textField("getkey17", QStringLiteral("標準售價"), "listprice", 8, 0);
  // Collected in one list so that created() can hide all three together when costs are not to be
  // seen.
  costBoxes_ << textField("getkey18", QStringLiteral("平均成本"), "cost", 8, 1)
             << textField("getkey19", QStringLiteral("標準成本"), "scost", 8, 2)
             << textField("getkey22", QStringLiteral("最低成交價"), "limitprice", 9, 0);

  KeyLookup sup;
  sup.showForm = QStringLiteral("seeksup");
  sup.showSelect = QStringLiteral("sup");
  sup.showOrder = QStringLiteral("supn");
  sup.showKey = QStringLiteral("supno");
  supplier_ = keyField(QStringLiteral("fgetkey2"), QStringLiteral("主供應商"), QStringLiteral("supno"), sup, 9, 1);
  auto* supCell = new QWidget(this);
  {
    auto* lay = new QHBoxLayout(supCell);
    lay->setContentsMargins(0, 0, 0, 0);
    auto* caption = new Label(QStringLiteral("廠商名稱"), supCell);
    // Bound to no field: the name belongs to the supplier table and is filled in by
    // showSupplier().
    supName_ = new TextBox(supCell);
    supName_->setObjectName(QStringLiteral("stextbox2"));
    supName_->setAlwaysClosed(true);
    supName_->setAccessibleName(QStringLiteral("廠商名稱"));
    caption->setBuddy(supName_);
    lay->addWidget(caption);
    lay->addWidget(supName_, 1);
  }
  place(supCell, 9, 2);

  textField("getkey23", QStringLiteral("廠牌"), "model", 10, 0, 1, true);
  textField("getkey24", QStringLiteral("型別"), "size1", 10, 1, 1, true);
  textField("getkey25", QStringLiteral("包裝方式"), "packing", 10, 2, 1, true);
  KeyLookup other = goodsLookup();
  keyField(QStringLiteral("fgetkey3"), QStringLiteral("原料代號"), QStringLiteral("mgoodno"), other, 11, 0);
  keyField(QStringLiteral("fgetkey4"), QStringLiteral("發票貨號"), QStringLiteral("rgoodno"), other, 11, 1);
  auto* tax = new OptionGroup({QStringLiteral("應稅"), QStringLiteral("免稅"), QStringLiteral("零稅")}, field("gtaxmark"),
                              this);
  tax->setObjectName(QStringLiteral("opkey1"));
  tax->setAccessibleName(QStringLiteral("應稅 / 免稅 / 零稅"));
  place(tax, 11, 2);

  auto* marks = new QWidget(this);
  {
    auto* lay = new QHBoxLayout(marks);
    lay->setContentsMargins(0, 0, 0, 0);
    // Object names and fields here run parallel to the captions below by index, so an entry added
    // to one array needs its partner in the other and a higher loop limit.
    const std::pair<const char*, const char*> boxes[] = {
        {"chkbox1", "stopmark"}, {"chkbox2", "cobmk"}, {"chkbox3", "pgmark"}};
    const QString captions[] = {QStringLiteral("停產"), QStringLiteral("組合品"), QStringLiteral("包裝")};
    for (int i = 0; i < 3; ++i) {
      auto* c = new CheckBox(captions[i], field(boxes[i].second), marks);
      c->setObjectName(QLatin1String(boxes[i].first));
      c->setAccessibleName(captions[i]);
      lay->addWidget(c);
    }
    lay->addStretch(1);
  }
  place(marks, 12, 0);

  auto* descCell = new QWidget(this);
  {
    auto* lay = new QHBoxLayout(descCell);
    lay->setContentsMargins(0, 0, 0, 0);
    auto* caption = new Label(QStringLiteral("產品描述"), descCell);
    caption->setAlignment(Qt::AlignTop);
    auto* desc = new RemarkBox(field("desc2"), descCell);
    desc->setObjectName(QStringLiteral("textget1"));
    desc->setAccessibleName(QStringLiteral("產品描述"));
    desc->enablePhrase = true;
    desc->setMaximumHeight(70);
    lay->addWidget(caption);
    lay->addWidget(desc, 1);
  }
  place(descCell, 13, 0, 3);

  // The picture and the dealer block on the right.
  photo_ = new ImageField(field("photopath"), this);
  photo_->setObjectName(QStringLiteral("getimage1"));
  connect(photo_->picture(), &Picture::doubleClicked, this, [this] { openPicture(); });
  photo_->picture()->setMinimumSize(200, 150);
  photo_->picture()->setFrameShape(QFrame::Box);
  // Reloads the picture when the path has been edited by hand; moving to another goods is covered
  // by the refreshed signal further down.
  connect(photo_->nameField()->box(), &QLineEdit::editingFinished, this, [this] { showPicture(); });
  // The right column is split in two: the picture takes rows 0 to 6 and the dealer block rows 7 to
  // 13, which together match the fourteen rows of fields on the left.
  grid->addWidget(photo_, 0, 3, 7, 1);

  dealer_ = new QGroupBox(dealerHeading(), this);
  dealer_->setObjectName(QStringLiteral("dealer"));
  dealer_->setAccessibleName(dealerHeading());
  {
    auto* lay = new QGridLayout(dealer_);
    for (int n = 1; n <= 5; ++n) {
      auto* num = new Label(QString::number(n), dealer_);
      num->setObjectName(QStringLiteral("dlrno%1").arg(n));
      auto* name = new TextBox(dealer_);
      name->setObjectName(QStringLiteral("dlrname%1").arg(n));
      name->setAlwaysClosed(true);
      name->setMaximumWidth(50);
      name->setAccessibleName(QStringLiteral("盤商%1名稱").arg(n));
      auto* price = new TextBox(dealer_);
      price->setObjectName(QStringLiteral("listprice%1").arg(n));
      // The field name is built from the number, giving goods.listprice1 to goods.listprice5. The
      // numbers count from 1 but the grid rows from 0, so the fifth price sits in row 4 and the
      // button for more prices in row 5.
      price->bind(field("listprice") + QString::number(n));
      price->setAccessibleName(dealerHeading() + QString::number(n));
      lay->addWidget(num, n - 1, 0);
      lay->addWidget(name, n - 1, 1);
      lay->addWidget(price, n - 1, 2);
    }
    auto* more = new CommandButton(QStringLiteral("..."), dealer_);
    more->setObjectName(QStringLiteral("cmdmore"));
    more->setAccessibleName(QStringLiteral("盤商價輸入視窗"));
    more->setToolTip(QStringLiteral("盤商價輸入視窗"));
    connect(more, &QPushButton::clicked, this, [this] { openDealerPrices(); });
    lay->addWidget(more, 5, 2, Qt::AlignRight);
  }
  grid->addWidget(dealer_, 7, 3, 7, 1);
  grid->setColumnStretch(0, 1);
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(2, 1);

  // The buttons of the form, above the bars.
  auto* buttons = new QHBoxLayout;
  // Adds a button at the end of the row, so the order of the calls is the order on screen. A null
  // QChar stands for a button without a letter.
  auto button = [&](const char* name, const QString& caption, QChar letter, auto fn) {
    auto* b = new CommandButton(caption, this, letter);
    b->setObjectName(QLatin1String(name));
    connect(b, &QPushButton::clicked, this, fn);
    buttons->addWidget(b);
    return b;
  };
  copy_ = button("cmdcopy", QStringLiteral("複製"), QLatin1Char('Q'), [this] { copyFromOther(); });
  button("cmddesc", QStringLiteral("詳細規格"), QChar(), [this] { openDetailSpec(); });
  button("cmdmoredata", QStringLiteral("MORE"), QChar(), [this] { openMore(); });
  userFields_ = button("cmdudc", QStringLiteral("自定欄位"), QChar(), [this] { openCustomFields(); });
  packPrices_ = button("cmdgpprice", QStringLiteral("包裝價目"), QChar(), [this] { openPackagePrices(); });
  CommandButton* quote = button("cmdsqprice", QString(), QChar(), [this] { openQuotations(); });
  quote->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
  quote->setAccessibleName(QStringLiteral("廠商詢價價格"));
  quote->setToolTip(QStringLiteral("廠商詢價價格"));
  CommandButton* stock = button("cmdsqty", QString(), QChar(), [this] { openStockList(); });
  stock->setIcon(style()->standardIcon(QStyle::SP_DriveHDIcon));
  stock->setAccessibleName(QStringLiteral("查詢各個分倉庫存"));
  stock->setToolTip(QStringLiteral("查詢各個分倉庫存"));
  buttons->addStretch(1);
  auto* help = new HelpBar(this);
  help->setObjectName(QStringLiteral("fhelp1"));
  buttons->addWidget(help);
  body()->addLayout(buttons);

  // One caption width for the field columns, so that the boxes line up.
  const int captionWidth = fontMetrics().horizontalAdvance(QStringLiteral("最低成交價")) + 6;
  // Runs after all fields exist, since it finds them by walking the children. The picture and
  // dealer blocks are skipped because they sit in the fourth column and have a layout of their
  // own.
  for (QWidget* w : findChildren<QWidget*>()) {
    if (photo_->isAncestorOf(w) || dealer_->isAncestorOf(w)) continue;
    if (auto* t = qobject_cast<LabeledText*>(w)) t->label()->setMinimumWidth(captionWidth);
    else if (auto* k = qobject_cast<KeyField*>(w)) k->label()->setMinimumWidth(captionWidth);
  }
  // These three cells use a plain Label beside the box, which the loop above does not match, so
  // their captions are widened here.
  for (QWidget* cell : {kindCell, supCell, descCell})
    if (auto* l = cell->findChild<Label*>()) l->setMinimumWidth(captionWidth);

  connect(barcode_->label(), &Label::doubleClicked, this, [this] { makeBarcode(); });
  // The warnings come when the user leaves the box. Focus changes that userFocusChange() turns
  // down are passed over, so they raise no message.
  connect(barcode_->box(), &TextBox::focusLeft, this, [this](Qt::FocusReason why) {
    if (userFocusChange(why)) barcodeLeft();
  });
  connect(supplier_->box(), &QLineEdit::editingFinished, this, [this] { showSupplier(); });
  // The supplier name and the picture are not bound to fields, so a refresh alone would leave
  // those of the previous goods on screen.
  connect(this, &FormSet::refreshed, this, [this] {
    showSupplier();
    showPicture();
  });

  // Replaces the bar's own save with save(), which sets up the code check around it. Going to
  // onSave() directly would add a goods without that check.
  bar()->setHandler(RecordBar::Save, [this] { save(); });
  bar()->seekOperation = [this] { search(); };
  bar()->printOperation = [this] { openPicker(QStringLiteral("pgoods"), {this, {}, 5, 20, {}}); };
  navigator()->browseAction = [this] { browseAll(); };
}

void GoodsScreen::created() {
  // Decided once at opening.
  const bool costHidden = st::is(st::loginmode, '1') && frame::globals().xncostmark == 0;
  // Costs are hidden only when login mode is on and the user's cost mark is 0; either condition
  // alone leaves them visible.
  for (QWidget* w : costBoxes_) w->setVisible(!costHidden);
  dealer_->setVisible(st::is(st::dlrpriceon, '1'));
  const st::TextKey names[] = {st::dlrname1, st::dlrname2, st::dlrname3, st::dlrname4, st::dlrname5};
  frame::Globals& g = frame::globals();
  // The dealer names are also copied to the global variables, in the same order as the settings.
  // The globals get the text as stored, while the boxes show it trimmed.
  QString* shared[] = {&g.cname1, &g.cname2, &g.cname3, &g.cname4, &g.cname5};
  for (int n = 1; n <= 5; ++n) {
    *shared[n - 1] = st::stored(names[n - 1]);
    if (auto* b = findChild<TextBox*>(QStringLiteral("dlrname%1").arg(n))) b->setText(st::stored(names[n - 1]).trimmed());
  }
  bool anyCustom = false;
  for (int n = 1; n <= st::customFieldCount(st::FieldOwner::Goods); ++n)
    anyCustom = anyCustom || st::customField(st::FieldOwner::Goods, n).shown;
  // The button is worth showing when at least one custom goods field is switched on; with none its
  // window would have nothing to offer.
  userFields_->setVisible(anyCustom);
  copy_->setEnabled(true);
  // Windows of other parts of the goods area open when this build has them.
  gwButton_->setEnabled(hasPicker(QStringLiteral("getgw")));
  // The buttons are taken away rather than left to fail, since their actions go through openPicker
  // with these same names.
  if (!hasPicker(QStringLiteral("goodsfmt"))) bar()->button(RecordBar::Search)->hideForGood();
  if (!hasPicker(QStringLiteral("pgoods"))) bar()->button(RecordBar::Print)->hideForGood();
  if (!hasPicker(QStringLiteral("lookgoodbrs"))) navigator()->browseButton()->hide();
  packPrices_->setEnabled(hasPicker(QStringLiteral("gpprice")));
}

void GoodsScreen::onNew() {
  bar()->doNew();
  // doNew() may end without entering the add state; nothing must then be written, because the
  // cursor still stands on an existing goods.
  if (condFlag() != EditState::Add) return;
  db::Cursor* g = goods();
  switch (goodsNoScheme()) {
    case GoodsNoScheme::Serial:
      // Numbered at save: the box only shows what the next number would be.
      code_->box()->setAlwaysClosed(true);
      code_->box()->applyState(condFlag());
      g->setValue(QStringLiteral("goodno"), previewGoodsCode(&database()));
      break;
    case GoodsNoScheme::Typed:
      // With typed codes, and this setting at '0', a window asks for the code first. A cancelled,
      // no-show or blank answer leaves the code as it is, to be typed in the box.
      if (st::is(st::goodaddprompt, '0')) {
        const std::optional<QVariant> a = openPicker(QStringLiteral("goodadd"), {this, {}, 5, 20, {}});
        if (a && !isNoShow(*a) && !a->toString().trimmed().isEmpty())
          g->setValue(QStringLiteral("goodno"), a->toString());
      }
      break;
    case GoodsNoScheme::Group: break;
  }
  copy_->setEnabled(true);
  // Set after the code is settled and before refresh(), so that one refresh shows both values; the
  // focus goes to the code box last.
  g->setValue(QStringLiteral("datadate"), frame::globals().xtoday);
  refresh();
  focusKeyField();
}

bool GoodsScreen::beforeSave() {
  // Copying is closed once a save begins and is opened again by the next onNew().
  copy_->setEnabled(false);
  db::Cursor* g = goods();
  const bool adding = condFlag() == EditState::Add;
  // The source text is stamped on new goods only, so editing keeps the one the row was first
  // stored with.
  if (adding) g->setValue(QStringLiteral("dts"), QString::fromUtf8(kGoodsSourceText));
  // Kept before the numbering overwrites it: save() puts this text back if the code turns out to
  // be taken.
  typedBeforeNumbering_ = g->text(QStringLiteral("goodno"));
  const frame::CounterResult r = goodsCodeAtSave(adding, typedBeforeNumbering_, &database());
  // Ok and Typed both carry a usable code in r.number; any other status stops the save. The
  // message is skipped when r.shown is set, and a refusal with its own detail shows that detail in
  // place of the general text.
  if (r.status != frame::CounterStatus::Ok && r.status != frame::CounterStatus::Typed) {
    if (!r.shown) frame::msgbox(r.status == frame::CounterStatus::Refused && !r.detail.isEmpty()
                                    ? r.detail
                                    : QStringLiteral("S存檔不成功!請重存!"));
    refresh();
    return false;
  }
  numberedCode_ = r.number;
  g->setValue(QStringLiteral("goodno"), r.number);
  // The default photo path ends in the goods code, so it is worked out from the final number and
  // not from the text typed before.
  g->setValue(QStringLiteral("photopath"), photoPathAtSave(g->text(QStringLiteral("photopath")), r.number));
  refresh();
  return true;
}

// Wraps the framework's save with a second look at the code. Between beforeSave() and the write
// another workstation can store the same code, so the guard checks it within the transaction,
// under the table lock. Edits of existing goods set no guard, as their code is expected to be
// stored already.
void GoodsScreen::save() {
  const bool adding = condFlag() == EditState::Add;
  bool guardRan = false;
  CodeCheck check = CodeCheck::Free;
  if (adding)
    bar()->saveGuard = [&] {
      guardRan = true;
      // Uses the code that beforeSave() settled, not the text the user typed.
      check = checkGoodsCodeInTransaction(database(), numberedCode_);
      return check == CodeCheck::Free;
    };
  onSave();
  // The guard refers to local variables of this call, so it must not outlive it.
  bar()->saveGuard = nullptr;
  // Without a guard run the save was an edit or stopped earlier, for instance in beforeSave(),
  // which has shown its own message. With Free the code was no obstacle. Neither case has a code
  // to put back.
  if (!guardRan || check == CodeCheck::Free) return;
  // Another workstation stored the code meanwhile: nothing was written, the typing stays,
  // and a numbered code goes back to what the box held so that the next save numbers again.
  if (db::Cursor* g = goods(); g && condFlag() == EditState::Add) {
    QString back = typedBeforeNumbering_;
    // Serial numbering shows a fresh preview, as onNew() does, because the number seen before is
    // the one now taken.
    if (goodsNoScheme() == GoodsNoScheme::Serial) back = previewGoodsCode(&database());
    g->setValue(QStringLiteral("goodno"), back);
  }
  refresh();
  // Stored means the code exists; Failed means the check itself could not be made, for example
  // because the table lock was not obtained, so the user is asked to save again.
  if (check == CodeCheck::Stored) platformBox(this, QString::fromUtf8(kMsgGoodsCodeExists), BoxIcon::Stop);
  else frame::msgbox(QStringLiteral("S存檔不成功!請重存!"));
  focusKeyField();
}

void GoodsScreen::goToCode(const QString& code) {
  // The namespace is needed: inside the class the plain name means this method, which hides the
  // free function.
  masters::goToCode(*goods(), QStringLiteral("goodno"), code);
  refresh();
}

void GoodsScreen::search() {
  const std::optional<QVariant> a = openPicker(QStringLiteral("goodsfmt"), {this, {}, 5, 20, {}});
  // A cancelled search passes an empty code on, so goToCode() still runs and the screen is
  // refreshed.
  goToCode(a && !isNoShow(*a) ? a->toString() : QString());
}

void GoodsScreen::browseAll() {
  if (!hasPicker(QStringLiteral("lookgoodbrs"))) return;
  // The browse reads its own 19 columns; it takes the current code (cGoodno) and answers the
  // chosen one, or that code again when quit.
  const std::optional<QVariant> a = openPicker(QStringLiteral("lookgoodbrs"), {this, currentCode(), 5, 20, {}});
  // The browse window may leave another table selected, so goods is made current before the cursor
  // moves.
  select(kGoods);
  goToCode(a && !isNoShow(*a) ? a->toString() : QString());
}

// Looks the name up by the code in the box, so a code just typed counts before it is saved. A
// blank code, a failed read and an unknown supplier all give an empty name.
QString GoodsScreen::supplierName() const {
  const QString code = text::rtrim(supplier_->box()->text());
  if (code.isEmpty()) return {};
  QString err;
  auto c = db::Cursor::openByKey(database(), QStringLiteral("sup"), QStringLiteral("supno"), code, &err);
  return c && !c->isEmpty() ? c->text(QStringLiteral("supname")) : QString();
}

void GoodsScreen::showSupplier() { supName_->setText(supplierName()); }

void GoodsScreen::showPicture() {
  // Stored paths keep the writing of the sites ("D:\PIC\A00001"); the file lies where the
  // drive roots put it.
  const QString path = localPicturePath(photo_->nameField()->box()->text());
  QPixmap p;
  if (!path.isEmpty()) p.load(path);
  // A missing or unreadable file leaves the pixmap null. The picture is then cleared, or the one
  // of the previous goods would stay beside this one.
  if (p.isNull()) photo_->picture()->clear();
  else photo_->picture()->setPixmap(p);
}

// Common way into the extra windows. The flush comes first so that they find the latest typing in
// the cursor, and the refresh afterwards shows what they changed there. A cancelled window gives
// an invalid QVariant, which callers can tell from an empty text.
QVariant GoodsScreen::openSatellite(const QString& name, const QVariant& value, const QVariantList& extra) {
  flush();
  const std::optional<QVariant> a = openPicker(name, {this, value, 5, 20, extra});
  select(kGoods);
  refresh();
  return a.value_or(QVariant());
}

void GoodsScreen::copyFromOther() {
  if (!inputOpen(condFlag())) return;
  flush();
  // The goods must have a code of its own first, since the copy brings none.
  if (currentCode().isEmpty()) {
    frame::msgbox(QStringLiteral("S請先輸入貨品代號"));
    return;
  }
  const std::optional<QVariant> a = openPicker(QStringLiteral("goodref"), {this, {}, 5, 20, {}});
  const QString from = a && !isNoShow(*a) ? text::rtrim(a->toString()) : QString();
  if (from.isEmpty()) return;
  QString err;
  auto src = db::Cursor::openByKey(database(), kGoods, QStringLiteral("goodno"), from, &err);
  if (!src || src->isEmpty()) return;
  db::Cursor* g = goods();
  // Takes over the listed fields and leaves the rest as they are, among them the code, the entry
  // date and the stock quantity. The values go into the cursor only; the user still has to save.
  for (const QString& f : goodsCopyFields()) g->setValue(f, src->value(f));
  refresh();
}

void GoodsScreen::openDetailSpec() {
  flush();
  db::Cursor* g = goods();
  // The edit state travels with the text, so the window can be opened for reading too. Its answer
  // is stored only while input is open and the window was not cancelled.
  const QVariant a = openSatellite(QStringLiteral("editdesc"), g->text(QStringLiteral("desc12")),
                                   {int(condFlag()), currentCode()});
  if (inputOpen(condFlag()) && a.isValid()) {
    g->setValue(QStringLiteral("desc12"), a.toString());
    refresh();
  }
}

void GoodsScreen::openMore() { openSatellite(QStringLiteral("goodsn")); }
void GoodsScreen::openCustomFields() { openSatellite(QStringLiteral("goodsusr")); }
void GoodsScreen::openDealerPrices() { openSatellite(QStringLiteral("moreprice")); }
void GoodsScreen::openPicture() { openSatellite(QStringLiteral("goodspg")); }

// Exchanges one fixed-width text with the weight window. What goes out is 50 places of formula,
// one digit of edit state and 14 of weight, 65 in all; what comes back is 'Y', 14 of weight and 50
// of formula. Both sides cut by position, so no width can change alone.
void GoodsScreen::openGrossWeight() {
  if (!hasPicker(QStringLiteral("getgw"))) return;
  flush();
  db::Cursor* g = goods();
  // Goods not stored yet have no formula to read, so the 50 blanks keep the places filled.
  QString formula(50, QLatin1Char(' '));
  QString err;
  if (auto stored = db::Cursor::openByKey(database(), kGoods, QStringLiteral("goodno"), currentCode(), &err);
      stored && !stored->isEmpty())
    formula = text::big5Pad(stored->text(QStringLiteral("ugwexpress")), 50);
  // A weight of 12.5 goes out as 12.5000 with seven blanks before it, which makes 14 places.
  const QString weight = g->num(QStringLiteral("unitgw")).toString(4).rightJustified(14, QLatin1Char(' '), true);
  const QString passed = formula + QString::number(int(condFlag())) + weight;
  const QString answer = openSatellite(QStringLiteral("getgw"), passed).toString();
  // Cancelling gives an empty text, which does not start with 'Y' either, so weight and formula
  // stay untouched.
  if (!answer.startsWith(QLatin1Char('Y'))) return;
  // Places 1 to 14 hold the weight and 15 to 64 the formula, place 0 being the 'Y'. The blanks are
  // trimmed before the number is read, and it is rounded to four decimals.
  g->setValue(QStringLiteral("unitgw"), QVariant::fromValue(db::Decimal::fromString(answer.mid(1, 14).trimmed()).rounded(4)));
  g->setValue(QStringLiteral("ugwexpress"), answer.mid(15, 50));
  refresh();
}

void GoodsScreen::openPackagePrices() {
  // The price list is a row of its own keyed by the goods code, so it is opened only from browsing
  // and not while this goods is being added or edited.
  if (condFlag() != EditState::Browse) {
    frame::msgbox(QStringLiteral("S 查詢狀態下才可新增包裝價目表"));
    return;
  }
  openSatellite(QStringLiteral("gpprice"), text::big5Pad(currentCode(), 20));
}

void GoodsScreen::openQuotations() {
  // Quotations live in sqitem of the linked inventory program's database, which this
  // system's databases never hold: the list opens empty.
  openList(QStringLiteral("looksqprice"), quotationList(currentCode()));
}

void GoodsScreen::openStockList() {
  QString err;
  std::unique_ptr<db::Cursor> rows = stockList(database(), currentCode(), &err);
  // A failed read is only logged, whereas an empty result tells the user that there is no stock in
  // any branch warehouse and opens no window.
  if (!rows) {
    qWarning("goods stock list: %s", qPrintable(err));
    return;
  }
  if (rows->isEmpty()) {
    frame::msgbox(QStringLiteral("S 無分倉庫存"));
    return;
  }
  openList(QStringLiteral("looksqty"), std::move(rows));
}

void GoodsScreen::openList(const QString& window, std::unique_ptr<db::Cursor> rows) {
  // The list lives in this workspace while its window is open, then it is discarded.
  const QString alias = QStringLiteral("_") + window;
  // The workspace takes over the cursor here and rows is empty afterwards. The window is handed
  // the alias, such as _looksqty, and finds the cursor by it.
  ws().adopt(std::move(rows), alias);
  select(kGoods);
  openSatellite(window, alias);
  // Comes after openSatellite() has returned, since the window reads the list by its alias until
  // then. Closing it also frees the alias for the next opening.
  ws().close(alias);
  select(kGoods);
}

void GoodsScreen::makeBarcode() {
  if (!inputOpen(condFlag())) return;
  TextBox* box = barcode_->box();
  Ean13Result r;
  // The number is made inside the callback, while the serial file is locked, so two workstations
  // cannot draw the same serial. Returning nullopt leaves the file unwritten when the serial did
  // not move.
  const bool ok = updateEanSerial([&](const QString& stored) -> std::optional<QString> {
    r = getean13(box->text(), stored);
    if (r.serialChanged) return r.serial;
    return std::nullopt;
  });
  // ok speaks of the lock and the file, r.ok of the barcode itself. If the new serial could not be
  // stored, the box is left alone, so no goods gets a number that the file does not know of.
  if (!ok) {
    frame::msgbox(QStringLiteral("S目前檔案被鎖定,請重試"));
    return;
  }
  if (!r.ok) {
    frame::msgbox(r.message);
    return;
  }
  box->setValue(r.box);
}

void GoodsScreen::barcodeLeft() {
  if (!inputOpen(condFlag())) return;
  QString err;
  // These are warnings: each is shown in turn and the typed barcode stays as it is. The current
  // code is passed along so the check knows which goods is being edited.
  for (const QString& w : barcodeLeaveWarnings(database(), barcode_->box()->text(), currentCode(), &err))
    frame::msgbox(w);
}

void registerGoodsScreen() {
  // The extra windows are registered first, because created() asks hasPicker() when a screen opens
  // and hides or disables the buttons of those it does not find.
  registerGoodsSatellites();
  frame::ScreenRegistry::instance().registerScreen(kGoods, [](const frame::ScreenArgs& args) -> QWidget* {
    auto* s = new GoodsScreen;
    const bool ok = args ? s->start(args->pad, args->entry) : s->start();
    // A screen that could not start, for instance because setup() failed, is deleted here and
    // reported as null, so the caller never owns a half-built window.
    if (!ok) {
      delete s;
      return nullptr;
    }
    return s;
  });
}

}  // namespace sp::masters
