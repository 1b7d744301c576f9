/*
 * Shows the window in which a new goods record is typed, and hands the confirmed code back to the
 * opener. run() takes the typed code and starts the dialog; setup() secures an appended row in
 * goods_uv, build() lays out boxes bound to that row, and created() puts the code and date into
 * it. The boxes write to the row through flush(), after which confirm() leaves the saving to
 * NewGoods and quit() discards the row. Either way the answer travels in the dialog's key value,
 * which run() reads once the window has closed.
 */
#include "sales/dialogs/goods/newgoodsdialog.h"
#include "sales/dialogs/goods/newgoods.h"

#include <QBoxLayout>
#include <QGuiApplication>
#include <QScreen>
#include <tuple>

#include "forms/framework/controls/buttons.h"
#include "forms/framework/controls/support.h"
#include "forms/framework/screens/formlayout.h"
#include "frame/data/counters.h"
#include "frame/messages/msgbox.h"
#include "frame/settings/globals.h"
#include "frame/settings/settingscatalog.h"
#include "masters/goods/goodscode.h"
#include "masters/goods/goodsrecord.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/db/savetransaction.h"
#include "platform/db/values.h"
#include "platform/text/big5.h"
#include "sales/dialogs/goods/getgoods.h"

namespace sp::sales {

namespace {

// Every bound field is named by this alias, a dot and the column, and row() finds the cursor by
// the same alias.
const QString kUv = QStringLiteral("goods_uv");

}  // namespace

// ---- the dialog

NewGoodsDialog::NewGoodsDialog(forms::FormSet* caller, const QString& typed)
    : FormSet(QStringLiteral("newgoods"), QStringLiteral("貨品資料線上新增"), caller), caller_(caller), typed_(typed) {
  // The key value is empty from the start, so a dialog that ends without a successful save answers
  // an empty code.
  setModal(true);
  setKeyValue(QString());
}

db::Cursor* NewGoodsDialog::row() const { return cursor(kUv); }

// Looks the box up by its column name in lower case, the form in which the keys are stored; a
// field without a box in boxes_, such as supno, gives null.
forms::LabeledText* NewGoodsDialog::box(const QString& field) const {
  const auto it = boxes_.find(field.toLower());
  return it == boxes_.end() ? nullptr : it->second;
}

bool NewGoodsDialog::setup() {
  // The caller's appended row; a caller that has none gets one, so that no stored goods is edited.
  db::Cursor* c = row();
  if (!c) {
    QString err;
    c = ws().openEmpty(kUv, db::Buffering::Row, &err);
    if (!c) {
      qWarning("newgoods: %s", qPrintable(err));
      return false;
    }
  }
  // A row already in state Appended is used as it is. In the other cases, no current row or a
  // stored one, a blank row is added and becomes the one edited.
  if (c->eof() || c->state() != db::RowState::Appended) c->append();
  QList<QVariantList> rows;
  // The category codes are read here because build() puts them into the combo. If the table is
  // missing or the read fails, kinds_ stays empty and the dialog still opens.
  const db::TableDef* kind = database().tableDef(QStringLiteral("kind"));
  if (kind &&
      database().select(
          QStringLiteral("SELECT \"kindno\" FROM %1 ORDER BY \"_rowid\"").arg(database().qualified(*kind)), {}, &rows))
    for (const QVariantList& r : rows) kinds_ << text::rtrim(db::toText(r.value(0)));
  return true;
}

// A goods field: its box shows `shown` bytes and takes `width` (0: as the column).
forms::Field NewGoodsDialog::goodsField(const char* f, const QString& caption, int width, int shown) {
  // The name box, with width 98 and shown 40, displays 40 and accepts 98. The code box, with width
  // 20 and shown 0, uses 20 for both, and gw passes 0 for both and so gets no maxLength here.
  forms::Field field = forms::Field::text(QStringLiteral("Get_") + QLatin1String(f), caption,
                                          kUv + QLatin1Char('.') + QLatin1String(f), shown > 0 ? shown : width);
  if (width > 0) field.maxLength(width);
  // The map entry is created now and its address kept until the builder makes the control. Entries
  // of a std::map do not move when others are added, so the earlier addresses stay valid.
  return field.into(&boxes_[QLatin1String(f)]);
}

forms::Section NewGoodsDialog::goodsFields() {
  using forms::Field;
  using frame::Figure;
  const QString factorPicture = QStringLiteral("99999.9999");  // base units in one package unit, as the goods form
  auto field = [this](const char* f, const QString& caption, int width = 0, int shown = 0) {
    return goodsField(f, caption, width, shown);
  };
  // Tells the supplier key field which lookup to open: the form seeksup over the alias sup, in the
  // order supn, answering supno.
  forms::KeyLookup sup;
  sup.showForm = QStringLiteral("seeksup");
  sup.showSelect = QStringLiteral("sup");
  sup.showOrder = QStringLiteral("supn");
  sup.showKey = QStringLiteral("supno");
  forms::Section fields;
  fields.rows = {
      {field("goodno", QStringLiteral("貨品代號"), 20).shownOnly(),
       field("goodname", QStringLiteral("貨品名稱"), 98, 40)},
      {Field::combo(QStringLiteral("Combo1"), QStringLiteral("類別"), kUv + QStringLiteral(".kindno"), {}, {}, 10)
           .into(&kind_),
       field("spec", QStringLiteral("貨品規格"), 98, 40)},
      {field("unit", QStringLiteral("計量單位"), 4), field("gw", QStringLiteral("單位重量"))},
      {field("punit1", QStringLiteral("大  單  位"), 4),
       field("pquan1", QStringLiteral("換  算  值")).withPicture(factorPicture).named(QStringLiteral("大單位換算值"))},
      {field("punit2", QStringLiteral("中  單  位"), 4),
       field("pquan2", QStringLiteral("換  算  值")).withPicture(factorPicture).named(QStringLiteral("中單位換算值"))},
      {field("safeqty", QStringLiteral("安全庫存")).as(Figure::Quantity),
       field("stocks", QStringLiteral("存放位置"), 15)},
      {field("cost", QStringLiteral("平均成本")).as(Figure::Price),
       field("scost", QStringLiteral("標準成本")).as(Figure::Price)},
      {field("limitprice", QStringLiteral("最低成交價")).as(Figure::Price),
       field("listprice", QStringLiteral("標準售價")).as(Figure::Price)},
      {field("discrate", QStringLiteral("折        數")), field("gbarcode", QStringLiteral("條碼編號"), 25)},
      {field("sgoodno", QStringLiteral("原廠貨號"), 30, 20),
       Field::key(QStringLiteral("Fgetkey1"), QStringLiteral("主供應商"), kUv + QStringLiteral(".supno"), sup, 10)
           .maxLength(10)
           .into(&sup_)},
      {field("datadate", QStringLiteral("建檔日期"))},
      {Field::remark(QStringLiteral("Edit1"), QStringLiteral("產品描述"), kUv + QStringLiteral(".desc2"), 3)
           .spans(2)
           .into(&desc_)}};
  return fields;
}

// The dealer prices: five of the ten, by the level names of the settings.
forms::Section NewGoodsDialog::dealerPrices() {
  // The heading follows the price rule: a percentage under DealerPrice, otherwise an amount. It
  // serves both as the block's title and as the first part of each box's name.
  dealerHeading_ = frame::setting::priceRule() == frame::setting::PriceRule::DealerPrice ? QStringLiteral("折數%")
                                                                                         : QStringLiteral("盤商價");
  const frame::setting::TextKey names[] = {frame::setting::dlrname1, frame::setting::dlrname2, frame::setting::dlrname3,
                                           frame::setting::dlrname4, frame::setting::dlrname5};
  forms::Section prices;
  prices.title = dealerHeading_;
  prices.name = QStringLiteral("Container1");
  // The level number runs from 1 while names starts at 0, so level 3 binds listprice3 and takes
  // its caption from names[2], which is dlrname3.
  for (int i = 1; i <= 5; ++i) {
    const QString f = QStringLiteral("listprice%1").arg(i);
    prices.rows << forms::Row{
        forms::Field::text(QStringLiteral("Get_") + f,
                           QStringLiteral("%1 %2").arg(i).arg(frame::setting::stored(names[i - 1]).trimmed()),
                           kUv + QLatin1Char('.') + f)
            .as(frame::Figure::Price)
            .named(dealerHeading_ + QString::number(i))
            .into(&boxes_[f])};
  }
  return prices;
}

void NewGoodsDialog::build() {
  forms::FormLayout form;
  form.sections = {goodsFields()};
  const bool dealer = frame::setting::dealerPrices() == frame::setting::DealerPrices::Kept;
  if (dealer) form.sections << dealerPrices();
  // The builder fills the pointers registered with into(), so boxes_, kind_, sup_ and desc_ can be
  // used only after this call.
  forms::FormBuilder(this).build(form);
  setKeyInput(nullptr);  // the focus starts on the first box, not on the supplier code
  code_ = boxes_.at(QStringLiteral("goodno"));
  kind_->setInsertPolicy(QComboBox::NoInsert);
  // An empty entry stands before the stored categories, so the goods can be left without one.
  kind_->setItems(QStringList{QString()} + kinds_);
  // Found by the name dealerPrices() gave the section; dealer_ stays null when dealer prices are
  // not kept.
  if (dealer) dealer_ = findChild<QGroupBox*>(QStringLiteral("Container1"));

  // Leaving the barcode box only warns about a shared barcode; nothing here keeps the user from
  // confirming with it.
  connect(boxes_.at(QStringLiteral("gbarcode"))->box(), &QLineEdit::editingFinished, this, [this] { warnBarcode(); });

  bottomRow()->addStretch(1);
  std::tie(ok_, quit_) = forms::addConfirmQuit(this, bottomRow());
  connect(ok_, &QPushButton::clicked, this, [this] { confirm(); });
  connect(quit_, &QPushButton::clicked, this, [this] { quit(); });

  // Centred on the opener at the size it asks; the size itself is set once opened, to fit.
  QWidget* main = caller_ ? caller_->window() : nullptr;
  const QRect area =
      main && main->isVisible() ? main->geometry() : QGuiApplication::primaryScreen()->availableGeometry();
  const QSize own = sizeHint();
  move(area.center() - QPoint(own.width() / 2, own.height() / 2));
}

void NewGoodsDialog::created() {
  // begin() overwrites the code and date in the row, so it runs before refresh(), which brings the
  // row's values into the boxes.
  if (db::Cursor* c = row()) NewGoods::begin(*c, typed_, frame::globals().xtoday);
  setCondFlag(forms::EditState::Edit);
  refresh();
}

void NewGoodsDialog::warnBarcode() {
  forms::LabeledText* b = boxes_.at(QStringLiteral("gbarcode"));
  // The text is taken from the boxes and not from the row, as what was typed may not have been
  // flushed yet.
  const QString w = NewGoods(database()).barcodeWarning(b->box()->text(), code_->box()->text());
  if (!w.isEmpty()) frame::msgbox(w);
}

void NewGoodsDialog::confirm() {
  // A pending field that fails its check keeps the dialog open. flush() must then come before
  // save(), which reads the code from the row and writes the row as it stands.
  if (!checkPendingFields()) return;
  flush();
  db::Cursor* c = row();
  if (!c) return;
  const NewGoodsResult r = NewGoods(database()).save(*c);
  // save() may have put a serial into the row and then the typed code back, so the boxes are
  // refreshed before the next try.
  if (r.step == NewGoodsResult::Step::StayOpen) {
    refresh();
    return;
  }
  // The key value is set before release(), because run() reads it as soon as exec() returns.
  setKeyValue(r.step == NewGoodsResult::Step::Saved ? r.code : QString());
  release();
}

void NewGoodsDialog::quit() {
  // Typing not yet written goes in first, so that closing the window writes nothing after the discard.
  flush();
  if (db::Cursor* c = row()) NewGoods::discard(*c);
  setKeyValue(QString());
  release();
}

QVariant NewGoodsDialog::run(const forms::PickRequest& request) {
  QString typed = request.value.toString();
  // A blank request value falls back to the caller's variable; a code given in the request wins
  // over it.
  if (typed.trimmed().isEmpty()) typed = callerVariable(request.caller, QStringLiteral("lcGoodno")).toString();
  NewGoodsDialog d(request.caller, typed);
  // A dialog that does not start gives an empty text, the same answer as one that was quit.
  if (!d.start()) return QString();
  d.exec();
  return d.result();
}

}  // namespace sp::sales
