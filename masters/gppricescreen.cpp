/*
 * Edits the package price list of one goods: a single gpprice row with numbered slots of name,
 * goods code and price. The opener leaves the code in a pending variable, and created() then looks
 * for its row and starts an edit, or a new row when there is none. Both save buttons go through
 * saveRow(), which writes the row in its own transaction and gives the typing back if that fails.
 * The goods name is looked up on each refresh and is not part of the row.
 */
#include "masters/gppricescreen.h"

#include <QGridLayout>
#include <QLabel>
#include <QRegularExpressionValidator>

#include "forms/framework/keyfield.h"
#include "forms/framework/support.h"
#include "frame/lookups.h"
#include "frame/msgbox.h"
#include "frame/screens.h"
#include "masters/masterdialogs.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/db/savetx.h"
#include "platform/text/big5.h"

namespace sp::masters {

using namespace sp::forms;

namespace {

// Width the code is padded to before it is stored in a new row.
constexpr int kGoodnoWidth = 20;
// Carries the code from opener to screen, because the registry's open() is given just the screen's
// name.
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

// Trimmed first and then padded, so codes that arrive with or without trailing blanks end up the
// same.
GppriceScreen::GppriceScreen(const QString& goodno, QWidget* parent)
    : RecordScreen(QStringLiteral("gpprice"), QStringLiteral("貨品包裝價目基本資料"), parent),
      goodno_(text::big5Pad(goodno.trimmed(), kGoodnoWidth)) {}

bool GppriceScreen::setup() { return header(QStringLiteral("gpprice"), QStringLiteral("goodno")) != nullptr; }

void GppriceScreen::build() {
  auto* code = text(QStringLiteral("getkey1"), QStringLiteral("貨品代號"), QStringLiteral("goodno"), 0, 0);
  // The code comes from the opener and picks the row, so it cannot be typed here.
  code->box()->setAlwaysClosed(true);
  auto* name = new LabeledText(QStringLiteral("貨品名稱"), {}, this);
  name->setObjectName(QStringLiteral("getkey2"));
  name->box()->setAlwaysClosed(true);
  name->box()->setMinimumWidth(name->box()->fontMetrics().averageCharWidth() * 40);
  goodsName_ = name->box();
  addField(name, 0, 1, 1, 2);

  auto* slotArea = new QWidget(this);
  auto* g = new QGridLayout(slotArea);
  g->setContentsMargins(0, 6, 0, 0);
  const QStringList heads = {QStringLiteral("包裝名稱"), QStringLiteral("貨品代號"), QStringLiteral("起始字元")};
  // Headings start at grid column 1, as column 0 holds the slot numbers.
  for (int i = 0; i < heads.size(); ++i) {
    auto* l = new Label(heads[i], slotArea);
    l->setObjectName(QStringLiteral("Label%1").arg(i + 1));
    g->addWidget(l, 0, i + 1);
  }
  const int cw = fontMetrics().averageCharWidth();
  // The price picture cpripic: 14 places with the price decimals of the settings.
  setDecimalVariables();
  const int d = priceDecimals();
  // The point takes one of the 14 places: with 4 decimals that leaves 14 - 4 - 1 = 9 digits before
  // it, as in 123456789.1234. Without decimals all 14 are digits. A minus sign comes on top of
  // these.
  const QString pattern = d > 0 ? QStringLiteral("-?\\d{0,%1}(\\.\\d{0,%2})?").arg(14 - d - 1).arg(d)
                                : QStringLiteral("-?\\d{0,14}");
  for (int n = 1; n <= kPackageSlotsShown; ++n) {
    auto* num = new QLabel(QString::number(n), slotArea);
    g->addWidget(num, n, 0);
    auto* nm = new TextBox(slotArea);
    nm->setObjectName(QStringLiteral("gpname%1").arg(n));
    nm->setAccessibleName(QStringLiteral("包裝名稱%1").arg(n));
    nm->bind(QStringLiteral("gpprice.gpname%1").arg(n));
    nm->setMinimumWidth(cw * 22);
    auto* gd = new BareKeyField(QStringLiteral("gpprice.goodno%1").arg(n), slotArea);
    gd->setObjectName(QStringLiteral("goodno%1").arg(n));
    gd->setAccessibleName(QStringLiteral("貨品代號%1").arg(n));
    gd->lookup = goodsLookup();
    gd->setMinimumWidth(cw * 22);
    auto* pr = new TextBox(slotArea);
    pr->setObjectName(QStringLiteral("gprice%1").arg(n));
    pr->setAccessibleName(QStringLiteral("起始字元%1").arg(n));
    pr->bind(QStringLiteral("gpprice.gprice%1").arg(n));
    pr->setAlignment(Qt::AlignRight);
    pr->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), pr));
    pr->setMinimumWidth(cw * 16);
    g->addWidget(nm, n, 1);
    g->addWidget(gd, n, 2);
    g->addWidget(pr, n, 3);
    // Slots are numbered from 1 in object and field names but from 0 in the arrays, so gpname1 is
    // names_[0].
    names_[n - 1] = nm;
    goods_[n - 1] = gd;
    prices_[n - 1] = pr;
  }
  addField(slotArea, 1, 0, 1, 3);

  save_ = new CommandButton(QStringLiteral("存檔"), this);
  save_->setObjectName(QStringLiteral("Command1"));
  giveUp_ = new CommandButton(QStringLiteral("放棄"), this);
  giveUp_->setObjectName(QStringLiteral("Command2"));
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  row->addWidget(save_);
  row->addWidget(giveUp_);
  body()->addLayout(row);
  // The window closes only after a save that stored the row.
  connect(save_, &QPushButton::clicked, this, [this] {
    if (saveRow()) release();
  });
  connect(giveUp_, &QPushButton::clicked, this, [this] {
    // An open edit is undone before the window goes, so that no half-typed row stays in the
    // cursor.
    if (inputOpen(condFlag())) bar()->doUndo();
    release();
  });

  // New would start a row whose code cannot be typed; search, print and adjust have nothing here.
  for (RecordBar::Button b : {RecordBar::New, RecordBar::Search, RecordBar::Print, RecordBar::Adjust})
    bar()->button(b)->hideForGood();
  // Unlike the save button of the form, the one on the bar leaves the window open after a good
  // save.
  bar()->setHandler(RecordBar::Save, [this] { saveRow(); });
  navigator()->browseButton()->hide();
  connect(this, &FormSet::refreshed, this, [this] { showGoodsName(); });
}

void GppriceScreen::created() {
  db::Cursor* c = cursor(QStringLiteral("gpprice"));
  if (!c) return;
  const QString want = goodno_.trimmed();
  // Both sides are trimmed, so the padding of the stored code does not matter for the match.
  const bool found = c->locate([&](const db::Cursor& r) { return r.text(QStringLiteral("goodno")).trimmed() == want; });
  if (found) {
    bar()->doEdit();
  } else {
    bar()->doNew();
    // Has to follow doNew(), which makes the row that receives the code. The refresh then shows
    // the code and, through the refreshed signal, the goods name.
    c->setValue(QStringLiteral("goodno"), goodno_);
    refresh();
  }
  if (names_[0]) names_[0]->setFocus();
}

void GppriceScreen::showGoodsName() {
  db::Cursor* c = cursor(QStringLiteral("gpprice"));
  // An empty table or a cursor past the end gives a blank code, and the name is cleared without a
  // lookup.
  const QString code = c && !c->eof() ? c->text(QStringLiteral("goodno")) : QString();
  goodsName_->setText(code.trimmed().isEmpty()
                          ? QString()
                          : frame::getfldname(code, QStringLiteral("goods"), QStringLiteral("goodno"),
                                              QStringLiteral("goodname"), ws())
                                .toString()
                                .trimmed());
}

// True means the row was stored. Outside an edit it returns false, so the form's save button does
// not close the window then.
bool GppriceScreen::saveRow() {
  db::Cursor* c = cursor(QStringLiteral("gpprice"));
  if (!c || c->eof() || !inputOpen(condFlag())) return false;
  if (!checkPendingFields()) return false;
  flush();
  // Noted before the transaction runs, since the row's state may be different afterwards.
  const bool adding = c->state() == db::RowState::Appended;
  // What was typed, to give back to the boxes when the save fails.
  QVariantList typed;
  // Taken after the flush, so the last box typed in is included.
  for (int i = 0; i < c->columnCount(); ++i) typed << c->value(i);

  db::SaveTransaction tx(database());
  if (adding) {
    // A new list for goods that got a row elsewhere meanwhile would be a second row the package
    // pad never reads: it fails like a row changed meanwhile.
    const QVariant goodno = c->value(QStringLiteral("goodno"));
    // The code is captured by value, as the work runs later within tx.run(). A count that cannot
    // be read fails the save just like a row that exists.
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
    frame::msgbox(QStringLiteral("S存檔不成功!請檢查及重新輸入!(") + kFailedCode + QStringLiteral(")"));
    // The typing stays on screen, in its state, so that nothing typed is lost.
    if (adding && c->state() != db::RowState::Appended) c->append();
    for (int i = 0; i < typed.size(); ++i) c->setValue(i, typed[i]);
    refresh();
    return false;
  }
  // The row was saved outside the bar's own save, so the return to browsing, with its flags and
  // buttons, is done by hand here.
  setCondFlag(EditState::Browse);
  newFlag = false;
  updMode = false;
  bar()->onoffcmd({QStringLiteral("ALL")});
  navigator()->setAllEnabled(true);
  refresh();
  return true;
}

void setPackagePricesGoods(const QString& goodno) { pendingGoods = goodno; }

// Empties the variable as it reads it, so a later opening does not pick up the code of an earlier
// one.
QString takePackagePricesGoods() {
  QString g = pendingGoods;
  pendingGoods.clear();
  return g;
}

void openPackagePrices(const QString& goodno) {
  // Must come before open(), which creates the screen that takes the code.
  setPackagePricesGoods(goodno);
  frame::ScreenRegistry::instance().open(QStringLiteral("gpprice"));
}

}  // namespace sp::masters
