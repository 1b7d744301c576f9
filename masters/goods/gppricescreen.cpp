#include "masters/goods/gppricescreen.h"

#include "forms/framework/controls/keyfield.h"
#include "forms/framework/screens/formlayout.h"
#include "frame/data/lookups.h"
#include "frame/menus/screens.h"
#include "frame/messages/msgbox.h"
#include "masters/masterdialogs.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/db/savetransaction.h"
#include "platform/db/values.h"
#include "platform/text/big5.h"

namespace sp::masters {

using namespace sp::forms;

namespace {

constexpr int kGoodnoWidth = 20;
QString pendingGoods;

KeyLookup goodsLookup() {
  KeyLookup lk;
  lk.showForm = QStringLiteral("seekgood");
  lk.showSelect = QStringLiteral("goods");
  lk.showOrder = QStringLiteral("goodn");
  lk.showKey = QStringLiteral("goodno");
  lk.showCol = 5;
  return lk;
}

// The failure code of a lone table: the table, then the ten absent line tables.
const QString kFailedCode = QStringLiteral("01111111111");

}  // namespace

GppriceScreen::GppriceScreen(const QString& goodno, QWidget* parent)
    : RecordScreen(QLatin1String(kName), QStringLiteral("貨品包裝價目基本資料"), parent),
      goodno_(text::big5Pad(db::keyText(goodno, kGoodnoWidth), kGoodnoWidth)) {}

bool GppriceScreen::setup() { return header(QStringLiteral("gpprice"), QStringLiteral("goodno")) != nullptr; }

void GppriceScreen::build() {
  Section head;
  head.rows = {{Field::text(QStringLiteral("getkey1"), QStringLiteral("貨品代號"), QStringLiteral("gpprice.goodno"))
                    .shownOnly()},
               {Field::text(QStringLiteral("getkey2"), QStringLiteral("貨品名稱"), {}, 40)
                    .shownOnly()
                    .spans(3)
                    .into(&goodsName_)}};
  FormLayout form;
  form.sections = {head, slotTable()};
  // The window closes only after a save that stored the row.
  form.commands = {SideButton(QStringLiteral("Command1"), QStringLiteral("存檔"), {}, {},
                              [this] {
                                if (saveRow()) release();
                              })
                       .actingIn(ActsIn::Input)
                       .into(&save_),
                   SideButton(QStringLiteral("Command2"), QStringLiteral("放棄"), {}, {}, [this] {
                     if (inputOpen(condFlag())) bar()->doUndo();
                     release();
                   }).into(&giveUp_)};
  // New would start a row whose code cannot be typed; search, print and adjust have nothing here.
  // Hidden before the builder measures the form with its bars.
  for (RecordBar::Button b : {RecordBar::New, RecordBar::Search, RecordBar::Print, RecordBar::Adjust})
    bar()->button(b)->hideForGood();
  navigator()->browseButton()->hide();
  FormBuilder(this).build(form);
  for (TextBox* price : prices_) price->setAlignment(Qt::AlignRight);
  bar()->setHandler(RecordBar::Save, [this] { saveRow(); });
  connect(this, &FormSet::refreshed, this, [this] { showGoodsName(); });
}

// The slots as a table: a heading over each column, the slot's number before each line.
Section GppriceScreen::slotTable() {
  auto heading = [this](int n, const QString& text) {
    auto* l = new Label(text, this);
    l->setObjectName(QStringLiteral("Label%1").arg(n));
    return Field::control(l);
  };
  Section table;
  table.rows = {{heading(1, QStringLiteral("包裝名稱")), heading(2, QStringLiteral("貨品代號")),
                 heading(3, QStringLiteral("起始字元"))}};
  for (int n = 1; n <= kPackageSlotsShown; ++n) {
    auto* gd = new BareKeyField(QStringLiteral("gpprice.goodno%1").arg(n), this);
    gd->setObjectName(QStringLiteral("goodno%1").arg(n));
    gd->setAccessibleName(QStringLiteral("貨品代號%1").arg(n));
    gd->lookup = goodsLookup();
    gd->setFixedWidth(FormBuilder::boxWidth(fontMetrics(), 20));
    goods_[n - 1] = gd;
    table.rows << Row{Field::box(QStringLiteral("gpname%1").arg(n), QStringLiteral("包裝名稱%1").arg(n),
                                 QStringLiteral("gpprice.gpname%1").arg(n), 20)
                          .labelled(QString::number(n))
                          .into(&names_[n - 1]),
                      Field::control(gd),
                      Field::box(QStringLiteral("gprice%1").arg(n), QStringLiteral("起始字元%1").arg(n),
                                 QStringLiteral("gpprice.gprice%1").arg(n), 14)
                          .as(frame::Figure::Price)
                          .into(&prices_[n - 1])};
  }
  return table;
}

void GppriceScreen::created() {
  db::Cursor* c = cursor(QStringLiteral("gpprice"));
  if (!c) return;
  const bool found = c->locate(
      [&](const db::Cursor& r) { return db::sameKey(r.text(QStringLiteral("goodno")), goodno_, kGoodnoWidth); });
  if (found) {
    bar()->doEdit();
  } else {
    bar()->doNew();
    c->setValue(QStringLiteral("goodno"), goodno_);
    refresh();
  }
  if (names_[0]) names_[0]->setFocus();
}

void GppriceScreen::showGoodsName() {
  db::Cursor* c = cursor(QStringLiteral("gpprice"));
  const QString code = c && !c->eof() ? c->text(QStringLiteral("goodno")) : QString();
  goodsName_->setText(
      code.trimmed().isEmpty()
          ? QString()
          : frame::getfldname(code, QStringLiteral("goods"), QStringLiteral("goodno"), QStringLiteral("goodname"), ws())
                .toString()
                .trimmed());
}

bool GppriceScreen::saveRow() {
  db::Cursor* c = cursor(QStringLiteral("gpprice"));
  if (!c || !inputOpen(condFlag())) return false;
  if (c->eof()) {
    // 修改 after the new row was given up: there is no row to store.
    frame::msgbox(QStringLiteral("S檔內無任何資料"));
    return false;
  }
  if (!checkPendingFields()) return false;
  flush();
  const bool adding = c->state() == db::RowState::Appended;
  // What was typed, to give back to the boxes when the save fails.
  QVariantList typed;
  for (int i = 0; i < c->columnCount(); ++i) typed << c->value(i);

  db::SaveTransaction tx(database());
  if (adding) {
    // A new list for goods that got a row elsewhere meanwhile would be a second row the package
    // pad never reads: it fails like a row changed meanwhile.
    const QVariant goodno = c->value(QStringLiteral("goodno"));
    tx.addWork([this, goodno] {
      const QString sql = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?")
                              .arg(database().qualified(QStringLiteral("ST"), QStringLiteral("gpprice")),
                                   db::Database::quote(QStringLiteral("goodno")));
      const QVariant n = database().scalar(sql, {goodno});
      return n.isValid() && n.toInt() == 0;
    });
  }
  tx.addCursor(c, false, false);
  const auto r = tx.run();
  const bool ok = r.ok;
  if (!ok && !r.error.isEmpty()) qWarning("save gpprice: %s", qPrintable(r.error));
  if (!ok) {
    frame::msgbox(
        db::withFailureReason(QStringLiteral("S存檔不成功!請檢查及重新輸入!(") + kFailedCode + QStringLiteral(")"),
                              r.failure, database().backend()));
    // The typing stays on screen, in its state, so that nothing typed is lost.
    if (adding && c->state() != db::RowState::Appended) c->append();
    for (int i = 0; i < typed.size(); ++i) c->setValue(i, typed[i]);
    refresh();
    return false;
  }
  setCondFlag(EditState::Browse);
  newFlag = false;
  updMode = false;
  bar()->onoffcmd({QStringLiteral("ALL")});
  navigator()->setAllEnabled(true);
  refresh();
  return true;
}

void setPackagePricesGoods(const QString& goodno) { pendingGoods = goodno; }

QString takePackagePricesGoods() {
  QString g = pendingGoods;
  pendingGoods.clear();
  return g;
}

void openPackagePrices(const QString& goodno) {
  setPackagePricesGoods(goodno);
  frame::ScreenRegistry::instance().open(QLatin1String(GppriceScreen::kName));
}

}  // namespace sp::masters
