/*
 * Runs the goods master form: it opens the goods and kind cursors, lays out the controls, takes a
 * record from New to Save, and opens the smaller windows around it. The controls and those windows
 * work on one buffered goods row, so typing is flushed before a window opens and the form is
 * refreshed after it closes. Saving goes in two steps that share typedBeforeNumbering_ and
 * numberedCode_: beforeSave() settles the code, then the guard set in save() checks that code
 * inside the transaction. Most side windows go through openSatellite(), which keeps flush,
 * selection and refresh in the right order.
 */
#include "masters/goods/goodsscreen.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPixmap>
#include <QStyle>
#include <QVBoxLayout>

#include "forms/framework/controls/support.h"
#include "forms/framework/screens/formlayout.h"
#include "forms/framework/search/pickers.h"
#include "frame/menus/screens.h"
#include "frame/messages/msgbox.h"
#include "frame/settings/globals.h"
#include "frame/settings/settings.h"
#include "frame/settings/settingscatalog.h"
#include "masters/goods/barcodes.h"
#include "masters/goods/goodscode.h"
#include "masters/goods/goodsrecord.h"
#include "masters/goods/goodssatellites.h"
#include "masters/masterdialogs.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/db/values.h"
#include "platform/text/big5.h"

namespace sp::masters {

using namespace sp::forms;
using frame::Figure;
namespace st = frame::setting;

namespace {

// Equal to satellites::kGoods. Bringing that namespace in here with a using directive would make
// the bare names kGoods and field ambiguous.
const QString kGoods = QStringLiteral("goods");

QString field(const char* name) { return kGoods + QLatin1Char('.') + QLatin1String(name); }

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

// Reads the box and not the row, so it also sees a code typed but not yet flushed. It needs code_,
// which is set while the form is built.
QString GoodsScreen::currentCode() const { return text::rtrim(code_->box()->text()); }

// False stops the opening when either cursor cannot be had. kind is needed because the category
// combo takes its entries from it.
bool GoodsScreen::setup() {
  db::Cursor* g = header(kGoods, QStringLiteral("goodno"));
  if (!g) return false;
  g->setOrder({QStringLiteral("goodno")});
  g->first();
  if (!openCursor(QStringLiteral("kind"))) return false;
  // Opening kind must not leave it as the selected cursor, so goods is selected last.
  select(kGoods);
  return true;
}

namespace {

Field textField(const char* name, const char* caption, const char* fld, int width = 14) {
  return Field::text(QLatin1String(name), QString::fromUtf8(caption), field(fld), width);
}

Field shown(const char* name, const char* caption, const char* fld) {
  return textField(name, caption, fld).shownOnly();
}

}  // namespace

// The order matters. fields() places photo_ and dealer_ in the layout, so both must exist before
// it runs; connectSteps() uses pointers that into() fills, so it has to follow the builder.
void GoodsScreen::build() {
  makePicture();
  makeDealerBlock();
  FormLayout form;
  form.sections = {fields()};
  form.commands = commandButtons();
  form.helpBar = true;
  FormBuilder(this).build(form);
  connectSteps();
  // Save goes through save() and not straight to onSave(), so that the code check is in place when
  // a new item is written.
  bar()->setHandler(RecordBar::Save, [this] { save(); });
  bar()->seekOperation = [this] { search(); };
  bar()->printOperation = [this] { openPicker(QStringLiteral("pgoods"), {this, {}, 5, 20, {}}); };
  navigator()->browseAction = [this] { browseAll(); };
}

// The picture at the right of the fields.
void GoodsScreen::makePicture() {
  photo_ = new ImageField(field("photopath"), this);
  photo_->setObjectName(QStringLiteral("getimage1"));
  connect(photo_->picture(), &Picture::doubleClicked, this, [this] { openPicture(); });
  photo_->picture()->setMinimumSize(200, 150);
  photo_->picture()->setFrameShape(QFrame::Box);
  connect(photo_->nameField()->box(), &QLineEdit::editingFinished, this, [this] { showPicture(); });
}

// Five dealers at the right of the fields, each its name and its price, numbered; the window
// with more below them.
void GoodsScreen::makeDealerBlock() {
  // Price n is bound to goods.listprice1 to listprice5, the columns that also form the first half
  // of the moreprice window. The names are not bound to the row at all: created() fills them from
  // the settings.
  dealer_ = new QGroupBox(dealerHeading(), this);
  dealer_->setObjectName(QStringLiteral("dealer"));
  dealer_->setAccessibleName(dealerHeading());
  Section dealers;
  for (int n = 1; n <= 5; ++n) {
    Field dealer = Field::box(QStringLiteral("dlrname%1").arg(n), QStringLiteral("盤商%1名稱").arg(n), {}, 8)
                       .labelled(QString::number(n))
                       .shownOnly()
                       .into(&dealerNames_[n - 1])
                       .with(Field::box(QStringLiteral("listprice%1").arg(n), dealerHeading() + QString::number(n),
                                        field("listprice") + QString::number(n), 14)
                                 .as(Figure::Price));
    dealers.rows << Row{dealer};
  }
  dealers.rows << Row{Field::note(QString(), QString())
                          .button({QStringLiteral("cmdmore"), QStringLiteral("..."), QStringLiteral("盤商價輸入視窗"),
                                   QStringLiteral("盤商價輸入視窗"), [this] { openDealerPrices(); }})};
  // The group box gets a layout of its own, built apart from the main form; fields() later places
  // the finished box as a single control.
  auto* lay = new QVBoxLayout(dealer_);
  lay->addWidget(FormBuilder(static_cast<QWidget*>(dealer_)).buildFields({dealers}));
}

Section GoodsScreen::fields() {
  KeyLookup key = goodsLookup();
  // Only the item's own code is the main key. The material and invoice codes use the same lookup
  // without that mark, since they merely refer to other goods.
  key.mainKey = true;
  const KeyLookup sup = KeyLookup::of("seeksup", "sup", "supn", "supno");
  const KeyLookup other = goodsLookup();
  Section fields;
  // The picture and the dealer box fill the column to the right of the three field columns. Each
  // is seven rows tall: the picture starts in row 1 and covers rows 1 to 7, the dealer box starts
  // in row 8 and covers rows 8 to 14, the last one. A row added or removed has to be matched in
  // the tall() values or in the row where the dealer box starts.
  fields.rows = {
      {Field::key(QStringLiteral("fgetkey1"), QStringLiteral("貨品代號"), field("goodno"), key, 20).into(&code_),
       Field::combo(QStringLiteral("combo1"), QStringLiteral("類別"), field("kindno"), QStringLiteral("kind"),
                    QStringLiteral("kindno"), 12),
       textField("getkey30", "建檔日期", "datadate", 10), Field::control(photo_).tall(7)},
      {textField("getkey1", "貨品名稱", "goodname", 40).spans(2).withPhrase(), shown("getkey31", "來源", "dts")},
      {textField("getkey2", "貨品規格", "spec", 40).spans(2).withPhrase(),
       textField("getkey20", "條碼編號", "gbarcode").withPhrase().into(&barcode_)},
      {textField("getkey3", "計量單位", "unit"), textField("getkey4", "大  單  位", "punit1"),
       textField("getkey5", "換  算  值", "pquan1").withPicture(QStringLiteral("99999.9999"))},
      {textField("getkey21", "原廠貨號", "sgoodno").withPhrase(), textField("getkey6", "中  單  位", "punit2"),
       textField("getkey7", "換  算  值", "pquan2").withPicture(QStringLiteral("99999.9999"))},
      {textField("getkey8", "單位重量", "gw", 8)
           .with(Field::box(QStringLiteral("stextbox1"), QStringLiteral("重量單位"), field("gwunit"), 4)
                     .tooltip(QStringLiteral("重量單位,如KG"))),
       textField("getkey9", "單位毛重", "unitgw", 8)
           .withPicture(QStringLiteral("999999999.9999"))
           .button(SideButton(QStringLiteral("cmdgw"), QStringLiteral("算"), {}, {}, [this] { openGrossWeight(); })
                       .into(&gwButton_)),
       textField("getkey10", "存放位置", "stocks")},
      {shown("getkey11", "目前庫存", "quantity").as(Figure::Quantity),
       shown("getkey12", "訂單庫存", "scqty").as(Figure::Quantity).tooltip(QStringLiteral("進貨+,進退-,訂單+")),
       textField("getkey13", "安全庫存", "safeqty").as(Figure::Quantity)},
      {textField("getkey14", "最近入庫", "lastin"), textField("getkey15", "最近出庫", "lastout"),
       textField("getkey16", "折數", "discrate", 10).with(Field::note(QStringLiteral("％"), QStringLiteral("label1"))),
       Field::control(dealer_).tall(7)},
      {textField("getkey17", "標準售價", "listprice").as(Figure::Price),
       textField("getkey18", "平均成本", "cost").as(Figure::Price).into(&costBoxes_[0]),
       textField("getkey19", "標準成本", "scost").as(Figure::Price).into(&costBoxes_[1])},
      {textField("getkey22", "最低成交價", "limitprice").as(Figure::Price).into(&costBoxes_[2]),
       Field::key(QStringLiteral("fgetkey2"), QStringLiteral("主供應商"), field("supno"), sup, 14).into(&supplier_),
       Field::box(QStringLiteral("stextbox2"), QStringLiteral("廠商名稱"), QString(), 14)
           .labelled(QStringLiteral("廠商名稱"))
           .shownOnly()
           .into(&supName_)},
      {textField("getkey23", "廠牌", "model").withPhrase(), textField("getkey24", "型別", "size1").withPhrase(),
       textField("getkey25", "包裝方式", "packing").withPhrase()},
      {Field::key(QStringLiteral("fgetkey3"), QStringLiteral("原料代號"), field("mgoodno"), other, 14),
       Field::key(QStringLiteral("fgetkey4"), QStringLiteral("發票貨號"), field("rgoodno"), other, 14)},
      // The tax options under the codes, not beside them: that column would pass the screen.
      {Field::optionGroup(QStringLiteral("opkey1"), QString(), field("gtaxmark"),
                          {QStringLiteral("應稅"), QStringLiteral("免稅"), QStringLiteral("零稅")})
           .named(QStringLiteral("應稅 / 免稅 / 零稅")),
       Field::check(QStringLiteral("chkbox1"), QStringLiteral("停產"), field("stopmark"))
           .with(Field::check(QStringLiteral("chkbox2"), QStringLiteral("組合品"), field("cobmk")))
           .with(Field::check(QStringLiteral("chkbox3"), QStringLiteral("包裝"), field("pgmark")))
           .spans(2)},
      {Field::remark(QStringLiteral("textget1"), QStringLiteral("產品描述"), field("desc2"), 3).withPhrase().spans(3)},
  };
  return fields;
}

// Buttons whose visibility, state or icon changes later are kept through into(). The last two have
// no caption and get their icons in connectSteps().
QList<SideButton> GoodsScreen::commandButtons() {
  return {
      SideButton(
          QStringLiteral("cmdcopy"), QStringLiteral("複製"), {}, {}, [this] { copyFromOther(); }, {}, QLatin1Char('Q'))
          .actingIn(ActsIn::Input)
          .into(&copy_),
      {QStringLiteral("cmddesc"), QStringLiteral("詳細規格"), {}, {}, [this] { openDetailSpec(); }},
      {QStringLiteral("cmdmoredata"), QStringLiteral("MORE"), {}, {}, [this] { openMore(); }},
      SideButton(QStringLiteral("cmdudc"), QStringLiteral("自定欄位"), {}, {}, [this] { openCustomFields(); })
          .into(&userFields_),
      SideButton(QStringLiteral("cmdgpprice"), QStringLiteral("包裝價目"), {}, {}, [this] { openPackagePrices(); })
          .into(&packPrices_),
      SideButton(QStringLiteral("cmdsqprice"), QString(), QStringLiteral("廠商詢價價格"), {},
                 [this] { openQuotations(); })
          .into(&quotations_),
      SideButton(QStringLiteral("cmdsqty"), QString(), QStringLiteral("查詢各個分倉庫存"), {},
                 [this] { openStockList(); })
          .into(&stocks_),
  };
}

void GoodsScreen::connectSteps() {
  quotations_->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
  stocks_->setIcon(style()->standardIcon(QStyle::SP_DriveHDIcon));
  connect(barcode_->label(), &Label::doubleClicked, this, [this] { makeBarcode(); });
  // Leaving the box checks the barcode only when the user moved the focus; other focus changes are
  // filtered out by userFocusChange().
  connect(barcode_->box(), &TextBox::focusLeft, this, [this](Qt::FocusReason why) {
    if (userFocusChange(why)) barcodeLeft();
  });
  connect(supplier_->box(), &QLineEdit::editingFinished, this, [this] { showSupplier(); });
  // The supplier's name and the picture are not bound fields, so a refresh does not fill them;
  // they are worked out again from the boxes after each one.
  connect(this, &FormSet::refreshed, this, [this] {
    showSupplier();
    showPicture();
  });
}

void GoodsScreen::created() {
  // Decided once at opening.
  const bool costHidden = st::loginMode() == st::LoginMode::Passwords && frame::globals().xncostmark == 0;
  // The average cost, standard cost and lowest price go together. They are hidden only when both
  // conditions hold: with password login and xncostmark 0 they disappear, with any other login
  // mode they stay whatever the mark is.
  for (LabeledText* w : costBoxes_) w->setVisible(!costHidden);
  dealer_->setVisible(st::dealerPrices() == st::DealerPrices::Kept);
  const st::TextKey names[] = {st::dlrname1, st::dlrname2, st::dlrname3, st::dlrname4, st::dlrname5};
  frame::Globals& g = frame::globals();
  QString* shared[] = {&g.cname1, &g.cname2, &g.cname3, &g.cname4, &g.cname5};
  // The stored name goes to the shared globals as it is, blanks included, while the box gets it
  // trimmed. Entry n - 1 of each array must mean the same dealer.
  for (int n = 1; n <= 5; ++n) {
    *shared[n - 1] = st::stored(names[n - 1]);
    dealerNames_[n - 1]->setText(st::stored(names[n - 1]).trimmed());
  }
  // One custom field marked as shown is enough to keep the button; with none the window would have
  // nothing to show.
  bool anyCustom = false;
  for (int n = 1; n <= st::customFieldCount(st::FieldOwner::Goods); ++n)
    anyCustom = anyCustom || st::customField(st::FieldOwner::Goods, n).shown;
  userFields_->setVisible(anyCustom);
  copy_->setEnabled(true);
  // Windows of other parts of the goods area open when this build has them.
  gwButton_->setEnabled(hasPicker(QStringLiteral("getgw")));
  // The pickers are asked for once, here, so they must be registered before the form opens. A
  // missing one disables or hides its button, and browseAll() and openGrossWeight() ask again
  // because they can be called without the button.
  if (!hasPicker(QStringLiteral("goodsfmt"))) bar()->button(RecordBar::Search)->hideForGood();
  if (!hasPicker(QStringLiteral("pgoods"))) bar()->button(RecordBar::Print)->hideForGood();
  if (!hasPicker(QStringLiteral("lookgoodbrs"))) navigator()->browseButton()->hide();
  packPrices_->setEnabled(hasPicker(QStringLiteral("gpprice")));
}

// Starts a new item and prepares its code by the numbering scheme. For Serial the code is a
// preview that beforeSave() replaces, for Typed it may be asked for in a prompt, and for Group
// nothing is filled in.
void GoodsScreen::onNew() {
  bar()->doNew();
  // doNew() may leave the form in another state; the values below must then not be written over
  // the row that is current.
  if (condFlag() != EditState::Add) return;
  db::Cursor* g = goods();
  switch (goodsNoScheme()) {
    case GoodsNoScheme::Serial:
      // Numbered at save: the box only shows what the next number would be.
      code_->box()->setAlwaysClosed(true);
      // Closing the box takes effect only when the state is applied to it again.
      code_->box()->applyState(condFlag());
      g->setValue(QStringLiteral("goodno"), previewGoodsCode(&database()));
      break;
    case GoodsNoScheme::Typed:
      if (st::newGoodsPrompt() == st::NewGoodsPrompt::Ask) {
        // A prompt that is quit or answered with blanks leaves the code unset, and the user can
        // still type it in the form.
        const std::optional<QVariant> a = openPicker(QStringLiteral("goodadd"), {this, {}, 5, 20, {}});
        if (a && !isNoShow(*a) && !a->toString().trimmed().isEmpty())
          g->setValue(QStringLiteral("goodno"), a->toString());
      }
      break;
    case GoodsNoScheme::Group: break;
  }
  copy_->setEnabled(true);
  g->setValue(QStringLiteral("datadate"), frame::globals().xtoday);
  // The code and date were set in the row only, so the boxes need this refresh before the key
  // field gets the focus.
  refresh();
  focusKeyField();
}

// Settles the code before the row is written. False stops the save, with the row still holding the
// code that was typed.
bool GoodsScreen::beforeSave() {
  copy_->setEnabled(false);
  db::Cursor* g = goods();
  const bool adding = condFlag() == EditState::Add;
  if (adding) g->setValue(QStringLiteral("dts"), QString::fromUtf8(kGoodsSourceText));
  // Kept before numbering overwrites the column, so that save() can put it back when the code
  // turns out to be taken.
  typedBeforeNumbering_ = g->text(QStringLiteral("goodno"));
  const frame::CounterResult r = goodsCodeAtSave(adding, typedBeforeNumbering_, &database());
  // Ok and Typed are the two results that let the save go on. For the others a message is put up
  // unless r.shown says the user has seen one: the detail when the number was refused with a
  // reason, else the general text with the database's reason.
  if (r.status != frame::CounterStatus::Ok && r.status != frame::CounterStatus::Typed) {
    if (!r.shown)
      frame::msgbox(r.status == frame::CounterStatus::Refused && !r.detail.isEmpty()
                        ? r.detail
                        : database().withReason(QStringLiteral("S存檔不成功!請重存!")));
    refresh();
    return false;
  }
  numberedCode_ = r.number;
  g->setValue(QStringLiteral("goodno"), r.number);
  // Must follow the numbering, because the path is worked out with the final code and not with the
  // previewed one.
  g->setValue(QStringLiteral("photopath"), photoPathAtSave(g->text(QStringLiteral("photopath")), r.number));
  refresh();
  return true;
}

// The guard repeats the code check inside the transaction, since a code that was free at numbering
// can be stored by another workstation before the write. It runs for new items only; a changed row
// keeps the save without a guard.
void GoodsScreen::save() {
  const bool adding = condFlag() == EditState::Add;
  bool guardRan = false;
  CodeCheck check = CodeCheck::Free;
  if (adding)
    bar()->saveGuard = [&] {
      // Noted separately because check starts as Free: without it, a save that stopped before the
      // guard would look the same as one that passed.
      guardRan = true;
      // numberedCode_ is set by beforeSave(), which therefore has to run before this guard does.
      check = checkGoodsCodeInTransaction(database(), numberedCode_);
      return check == CodeCheck::Free;
    };
  onSave();
  // The lambda refers to locals of this call, so it must be removed before they go out of scope.
  bar()->saveGuard = nullptr;
  if (!guardRan || check == CodeCheck::Free) return;
  // Another workstation stored the code meanwhile: nothing was written, the typing stays,
  // and a numbered code goes back to what the box held so that the next save numbers again.
  if (db::Cursor* g = goods(); g && condFlag() == EditState::Add) {
    // With Serial the typed text was only an earlier preview, so a new one is fetched: if the box
    // held 00012 and that number is now taken, it shows whatever is next. The other schemes get
    // back exactly what was there before numbering.
    QString back = typedBeforeNumbering_;
    if (goodsNoScheme() == GoodsNoScheme::Serial) back = previewGoodsCode(&database());
    g->setValue(QStringLiteral("goodno"), back);
  }
  refresh();
  // A code that is stored and a check that could not be completed both stop the save, but only the
  // first is reported as a duplicate.
  if (check == CodeCheck::Stored) platformBox(this, QString::fromUtf8(kMsgGoodsCodeExists), BoxIcon::Stop);
  else frame::msgbox(database().withReason(QStringLiteral("S存檔不成功!請重存!")));
  focusKeyField();
}

void GoodsScreen::goToCode(const QString& code) {
  // Qualified because this method hides the free function of the same name.
  masters::goToCode(*goods(), QStringLiteral("goodno"), code);
  refresh();
}

void GoodsScreen::search() {
  const std::optional<QVariant> a = openPicker(QStringLiteral("goodsfmt"), {this, {}, 5, 20, {}});
  // A search that was quit passes an empty code, so the form goes through goToCode() and its
  // refresh either way.
  goToCode(a && !isNoShow(*a) ? a->toString() : QString());
}

void GoodsScreen::browseAll() {
  if (!hasPicker(QStringLiteral("lookgoodbrs"))) return;
  // The browse reads its own 19 columns; it takes the current code (cGoodno) and answers the
  // chosen one, or that code again when quit.
  const std::optional<QVariant> a = openPicker(QStringLiteral("lookgoodbrs"), {this, currentCode(), 5, 20, {}});
  // The browse may leave another cursor selected, so goods is made current before the row is
  // looked for.
  select(kGoods);
  goToCode(a && !isNoShow(*a) ? a->toString() : QString());
}

// Looks the name up through a cursor of its own, so no cursor of the form moves. A blank code is
// answered without a query, and an unknown code or a failed query gives an empty name, which
// clears the box.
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
  if (p.isNull()) photo_->picture()->clear();
  else photo_->picture()->setPixmap(p);
}

// The common way into a side window. Flushing lets it see what has been typed, selecting goods
// again undoes any change of cursor it made, and the refresh shows what it wrote to the row. No
// answer becomes an invalid QVariant. A caller that writes the answer to the row has to refresh
// once more, since this refresh comes before that.
QVariant GoodsScreen::openSatellite(const QString& name, const QVariant& value, const QVariantList& extra) {
  flush();
  const std::optional<QVariant> a = openPicker(name, {this, value, 5, 20, extra});
  select(kGoods);
  refresh();
  return a.value_or(QVariant());
}

// Fills the row being edited from another stored item. Only the columns named by goodsCopyFields()
// are replaced, and only in the buffer, so nothing is stored until the record is saved.
void GoodsScreen::copyFromOther() {
  if (!inputOpen(condFlag())) return;
  // Typing goes into the row first; otherwise the refresh at the end would put the old values back
  // over it.
  flush();
  if (currentCode().isEmpty()) {
    frame::msgbox(QStringLiteral("S請先輸入貨品代號"));
    return;
  }
  const std::optional<QVariant> a = openPicker(QStringLiteral("goodref"), {this, {}, 5, 20, {}});
  const QString from = a && !isNoShow(*a) ? text::rtrim(a->toString()) : QString();
  if (from.isEmpty()) return;
  QString err;
  // The source is read through a second cursor, because moving the form's own would leave the row
  // being edited.
  auto src = db::Cursor::openByKey(database(), kGoods, QStringLiteral("goodno"), from, &err);
  if (!src || src->isEmpty()) return;
  db::Cursor* g = goods();
  for (const QString& f : goodsCopyFields()) g->setValue(f, src->value(f));
  refresh();
}

void GoodsScreen::openDetailSpec() {
  flush();
  db::Cursor* g = goods();
  const QVariant a =
      openSatellite(QStringLiteral("editdesc"), g->text(QStringLiteral("desc12")), {int(condFlag()), currentCode()});
  // isValid() tells a window without an answer from an emptied text: an empty string is still
  // valid and clears the column.
  if (inputOpen(condFlag()) && a.isValid()) {
    g->setValue(QStringLiteral("desc12"), a.toString());
    refresh();
  }
}

void GoodsScreen::openMore() { openSatellite(QStringLiteral("goodsn")); }
void GoodsScreen::openCustomFields() { openSatellite(QStringLiteral("goodsusr")); }
void GoodsScreen::openDealerPrices() { openSatellite(QStringLiteral("moreprice")); }
void GoodsScreen::openPicture() { openSatellite(QStringLiteral("goodspg")); }

// Exchanges fixed-width text with the weight window. Sent are the formula (50), the edit state (1)
// and the weight (14); back come a Y, the weight (14) and the formula (50). The widths here and
// the positions read from the answer must change together with that window.
void GoodsScreen::openGrossWeight() {
  if (!hasPicker(QStringLiteral("getgw"))) return;
  flush();
  db::Cursor* g = goods();
  // Fifty blanks stand for "no formula". They are what a new item sends, since its code is not in
  // the stored goods yet.
  QString formula(50, QLatin1Char(' '));
  QString err;
  if (auto stored = db::Cursor::openByKey(database(), kGoods, QStringLiteral("goodno"), currentCode(), &err);
      stored && !stored->isEmpty())
    formula = text::big5Pad(stored->text(QStringLiteral("ugwexpress")), 50);
  // A weight of "12.5000" has seven characters and gets seven blanks in front. Longer text is cut
  // to 14, so that it cannot push the record out of its width.
  const QString weight = g->num(QStringLiteral("unitgw")).toString(4).rightJustified(14, QLatin1Char(' '), true);
  const QString passed = formula + QString::number(int(condFlag())) + weight;
  const QString answer = openSatellite(QStringLiteral("getgw"), passed).toString();
  // Any answer without the leading Y, including the empty text from a window that gave none,
  // leaves weight and formula as they were.
  if (!answer.startsWith(QLatin1Char('Y'))) return;
  // Position 0 is the Y, so the weight takes positions 1 to 14 and the formula starts at 15. The
  // blanks must be trimmed off before the text is read as a number.
  g->setValue(QStringLiteral("unitgw"),
              QVariant::fromValue(db::Decimal::fromString(answer.mid(1, 14).trimmed()).rounded(4)));
  g->setValue(QStringLiteral("ugwexpress"), answer.mid(15, 50));
  refresh();
}

// Unlike the other windows, this one opens only in Browse, so there is no unsaved item whose
// prices would be entered.
void GoodsScreen::openPackagePrices() {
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
  // A query that failed goes to the log only, while an item without warehouse rows is told to the
  // user; neither opens the window.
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

// Lends the list to the workspace under the window's name with an underscore, such as "_looksqty",
// and passes that alias as the value.
void GoodsScreen::openList(const QString& window, std::unique_ptr<db::Cursor> rows) {
  // The list lives in this workspace while its window is open, then it is discarded.
  const QString alias = QStringLiteral("_") + window;
  ws().adopt(std::move(rows), alias);
  select(kGoods);
  // Returns only after the modal window has closed, so the list can be dropped on the next line.
  openSatellite(window, alias);
  ws().close(alias);
  select(kGoods);
}

// Makes an EAN-13 from the box and the stored serial. The work is done inside the
// updateEanSerial() callback, so the new serial is computed from the value just read; nullopt
// means that the serial is unchanged.
void GoodsScreen::makeBarcode() {
  if (!inputOpen(condFlag())) return;
  TextBox* box = barcode_->box();
  Ean13Result r;
  const bool ok = updateEanSerial([&](const QString& stored) -> std::optional<QString> {
    r = getean13(box->text(), stored);
    if (r.serialChanged) return r.serial;
    return std::nullopt;
  });
  // Tested before r, because r holds a real result only if the callback has run. Either failure
  // leaves the box as it was.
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

// Only warns, one box for each text; the barcode stays as typed and the focus is not taken back.
void GoodsScreen::barcodeLeft() {
  if (!inputOpen(condFlag())) return;
  QString err;
  for (const QString& w : barcodeLeaveWarnings(database(), barcode_->box()->text(), currentCode(), &err))
    frame::msgbox(w);
}

void registerGoodsScreen() {
  // The small windows are registered along with the screen, as its buttons open them by name.
  registerGoodsSatellites();
  frame::ScreenRegistry::instance().registerScreen(kGoods, [](const frame::ScreenArgs& args) -> QWidget* {
    auto* s = new GoodsScreen;
    // A screen that does not start is deleted here and answered with null; one that starts is
    // handed to the registry's caller.
    const bool ok = args ? s->start(args->pad, args->entry) : s->start();
    if (!ok) {
      delete s;
      return nullptr;
    }
    return s;
  });
}

}  // namespace sp::masters
