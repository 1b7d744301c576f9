/*
 * Keeps the running balances of customers and orders in step with documents: used credit, points,
 * prepayments and the paid part of an order. Changes are posted as amounts to add, so an edited
 * document is handled by taking back its stored version and then adding the current one. Foreign
 * amounts are converted to home currency on the way, except in cprepay, which stays in the
 * document's currency. One operation can make several postings and stops at the first failure
 * without undoing the earlier ones, so the caller's transaction must span the whole call.
 */
#include "schema/balances.h"

#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/db/values.h"

namespace sp::schema {

namespace {

using db::Database;

// Returns false so that a failing step can report and leave in one statement; a null error drops
// the text.
bool fail(QString* error, const QString& e) {
  if (error) *error = e;
  return false;
}

// ctm.<field> += delta.
bool postCustomer(Database& db, const QString& ctmno, const QString& field, const Decimal& delta, QString* error,
                  const CustomerOptions& options = {}) {
  // A zero change succeeds without touching the database, so it does not tell whether the customer
  // exists.
  if (delta.isZero()) return true;
  Database::Posting p;
  p.table = QStringLiteral("ctm");
  p.keys = {{QStringLiteral("ctmno"), db::keyText(ctmno, 10)}};
  p.add = {{field, delta}};
  if (db.post(p)) return true;
  if (options.skipMissing) {
    // No row matched, or the statement failed: only the first is skipped.
    QString err;
    auto ctm = db::Cursor::openByKey(db, QStringLiteral("ctm"), QStringLiteral("ctmno"), ctmno, &err);
    // A cursor that opened but holds no row proves the customer is missing. If it did not open, or
    // the row is there, the posting itself failed and the error below is reported.
    if (ctm && !ctm->first()) return true;
  }
  return fail(error, QStringLiteral("客戶代號不存在或無法過帳: %1 (%2)").arg(db::keyText(ctmno, 10), db.lastError()));
}

}  // namespace

// A rate of zero counts as 1, so a document without a rate keeps its amount instead of becoming
// zero.
Decimal rateOf(const Decimal& exrate) { return exrate.isZero() ? Decimal(1) : exrate; }

Decimal toHome(const Decimal& amount, const Decimal& exrate, int decimals) {
  // Rounds once, after multiplying: 12.34 at a rate of 31.5 is 388.71, which gives 389 with 0
  // decimals.
  return (amount * rateOf(exrate)).rounded(decimals);
}

bool postUsedCredit(Database& db, const QString& ctmno, const Decimal& delta, QString* error,
                    const CustomerOptions& options) {
  return postCustomer(db, ctmno, QStringLiteral("usecredit"), delta, error, options);
}

// Pass only current for a new document, only stored for a deleted one and both for an edit. An
// edit from 1000 to 1200 posts -1000 and then +1200; if the customer changed, each posting reaches
// its own customer.
bool postDocumentCredit(Database& db, const CreditDoc* stored, const CreditDoc* current, int decimals, QString* error) {
  if (stored && !postUsedCredit(db, stored->ctmno, -toHome(stored->tamount, stored->exrate, decimals), error))
    return false;
  if (current && !postUsedCredit(db, current->ctmno, toHome(current->tamount, current->exrate, decimals), error))
    return false;
  return true;
}

CreditCheck checkCredit(const Decimal& usecredit, const Decimal& credit, const Decimal& storedHome,
                        const Decimal& currentHome, CreditRule rule) {
  CreditCheck c;
  // The stored total is already in the used credit, so it comes out before the new one goes in:
  // 9000 - 1000 + 2500 = 10500, which exceeds a limit of 10000. Using the limit exactly still
  // passes.
  c.usedAfter = usecredit - storedHome + currentHome;
  if (c.usedAfter <= credit) return c;
  if (rule == CreditRule::Refused) {
    c.verdict = CreditVerdict::Refuse;
    c.message = QStringLiteral("S 使用額度大於信用額度,不可出貨");
  } else if (rule == CreditRule::Warned) {
    c.verdict = CreditVerdict::Warn;
    c.message = QStringLiteral("S 使用額度大於信用額度");
  }
  return c;
}

// Must run before the document's credit is posted, because it adds the current total to the used
// credit it reads and would otherwise count it twice.
CreditCheck checkCredit(Database& db, const CreditDoc* stored, const CreditDoc& current, CreditRule rule, int decimals,
                        QString* error) {
  auto ctm = db::Cursor::openByKey(db, QStringLiteral("ctm"), QStringLiteral("ctmno"), current.ctmno, error);
  if (!ctm || !ctm->first()) return {};  // no customer: nothing to hold the document against
  // The stored total is part of this customer's used credit only when it was this customer's.
  const bool same = stored && db::keyText(stored->ctmno, 10) == db::keyText(current.ctmno, 10);
  return checkCredit(ctm->num(QStringLiteral("usecredit")), ctm->num(QStringLiteral("credit")),
                     same ? toHome(stored->tamount, stored->exrate, decimals) : Decimal(),
                     toHome(current.tamount, current.exrate, decimals), rule);
}

// Gives the two-digit year and month of the billing period. With closing day 25, 26 March 2024
// belongs to April: "2404", or "1304" in republic years (2024 - 1911 = 113). An invalid date gives
// an empty string.
QString monthsec(const QDate& date, int debtday, bool republicYears) {
  if (!date.isValid()) return {};
  // Starts from the first of the month, so adding a month cannot be shortened by a shorter month,
  // and December moves on to January of the next year.
  QDate month(date.year(), date.month(), 1);
  if (debtday > 0) {
    int closing = debtday >= 31 ? 30 : debtday;
    if (date.month() == 2 && closing >= 28) closing = 28;
    if (date.day() > closing) month = month.addMonths(1);
  }
  const int year = republicYears ? month.year() - 1911 : month.year();
  // The double remainder keeps the year between 0 and 99 even when it is negative: -1 becomes 99.
  return QStringLiteral("%1%2")
      .arg(((year % 100) + 100) % 100, 2, 10, QLatin1Char('0'))
      .arg(month.month(), 2, 10, QLatin1Char('0'));
}

bool fillReferrers(Database& db, PointsBill& bill, QString* error) {
  // With both codes already on the bill there is nothing to look up, so the query is saved.
  if (!db::keyText(bill.rctmno1, 10).isEmpty() && !db::keyText(bill.rctmno2, 10).isEmpty()) return true;
  const db::TableDef* ctm = db.tableDef(QStringLiteral("ctm"));
  const db::FieldDef* key = ctm ? ctm->field(QStringLiteral("ctmno")) : nullptr;
  if (!key) return fail(error, QStringLiteral("ctm has no ctmno"));
  // Only the two codes: a checkout reads them for every bill.
  QList<QVariantList> rows;
  if (!db.select(QStringLiteral("SELECT \"rctmno1\", \"rctmno2\" FROM %1 WHERE \"ctmno\" = ?%2")
                     .arg(db.qualified(*ctm), db.limit(1)),
                 {db::toStorage(*key, db::normalize(*key, bill.ctmno))}, &rows))
    return fail(error, db.lastError());
  const bool found = !rows.isEmpty();
  // A code on the bill is kept, then the customer's stored one is used, and failing that the
  // customer itself stands in. A customer without a row therefore ends up as its own referrer.
  auto fill = [&](QString& target, int column) {
    if (!db::keyText(target, 10).isEmpty()) return;
    const QString own = found ? rows[0].value(column).toString() : QString();
    target = db::keyText(own, 10).isEmpty() ? bill.ctmno : db::keyText(own, 10);
  };
  fill(bill.rctmno1, 0);
  fill(bill.rctmno2, 1);
  return true;
}

bool postBillPoints(Database& db, PointsBill& bill, bool pointsOn, QString* error, const CustomerOptions& options) {
  if (!pointsOn) return true;
  if (!fillReferrers(db, bill, error)) return false;
  // One net change goes to the first referrer: 30 points earned and 50 used post -20.
  // fillReferrers must come first, since it may have just set that code in the caller's bill.
  return postCustomer(db, bill.rctmno1, QStringLiteral("pointqty"), bill.addpoint - bill.usepoint, error, options);
}

bool postPrepaid(Database& db, const QString& ctmno, const QString& curtype, const Decimal& amount,
                 const Decimal& exrate, int decimals, QString* error, const CustomerOptions& options) {
  if (amount.isZero()) return true;
  // The customer first: a posting for a customer that does not exist leaves no cprepay row behind.
  if (!postCustomer(db, ctmno, QStringLiteral("prepay"), toHome(amount, exrate, decimals), error, options))
    return false;
  Database::Posting p;
  p.table = QStringLiteral("cprepay");
  p.keys = {{QStringLiteral("ctmno"), db::keyText(ctmno, 10)}, {QStringLiteral("curtype"), db::keyText(curtype, 3)}};
  p.add = {{QStringLiteral("prepay"), amount}};
  // The first prepayment in a currency has no row for that customer and currency yet, so the
  // posting creates it.
  p.createIfMissing = true;
  if (db.post(p)) return true;
  return fail(error, db.lastError());
}

Decimal advanceTotal(const Decimal& cashpay, const Decimal& chkpay) { return cashpay + chkpay; }

std::optional<AdvanceReceipt> loadAdvanceReceipt(Database& db, const QString& cashino, QString* error) {
  auto c = db::Cursor::openByKey(db, QStringLiteral("preout"), QStringLiteral("cashino"), cashino, error);
  if (!c || !c->first()) return std::nullopt;
  AdvanceReceipt a;
  a.cashino = c->text(QStringLiteral("cashino"));
  a.ctmno = c->text(QStringLiteral("ctmno"));
  a.curtype = c->text(QStringLiteral("curtype"));
  a.salcno = c->text(QStringLiteral("salcno"));
  a.preamt = c->num(QStringLiteral("preamt"));
  a.exrate = c->num(QStringLiteral("exrate"));
  return a;
}

namespace {

// salc.moneypay += delta, then unpay and clspremark from the new moneypay. The row stays held by
// the update until commit, so reading it back is safe.
bool postOrder(Database& db, const QString& salcno, const Decimal& delta, QString* error) {
  // A receipt need not belong to an order, so a blank order number is a success.
  if (db::keyText(salcno, 10).isEmpty() || delta.isZero()) return true;
  QString err;
  auto order = db::Cursor::openByKey(db, QStringLiteral("salc"), QStringLiteral("salcno"), salcno, &err);
  if (!order) return fail(error, err);
  if (!order->first()) return true;
  Database::Posting p;
  p.table = QStringLiteral("salc");
  p.keys = {{QStringLiteral("salcno"), db::keyText(salcno, 10)}};
  p.add = {{QStringLiteral("moneypay"), delta}};
  if (!db.post(p)) return fail(error, db.lastError());
  // Reads the row again because the cursor still holds the paid amount from before the posting.
  if (!order->requery(&err) || !order->first()) return fail(error, err);
  // With a total of 1000 and 300 paid, a receipt of 700 leaves 0 unpaid and marks "Y"; taking that
  // receipt back leaves 700 and marks "N" again.
  const Decimal unpay = order->num(QStringLiteral("tamount")) - order->num(QStringLiteral("moneypay"));
  Database::Posting s;
  s.table = QStringLiteral("salc");
  s.keys = p.keys;
  s.set = {{QStringLiteral("unpay"), QVariant::fromValue(unpay)},
           {QStringLiteral("clspremark"), unpay.isZero() ? QStringLiteral("Y") : QStringLiteral("N")}};
  if (!db.post(s)) return fail(error, db.lastError());
  return true;
}

bool postAdvance(Database& db, const AdvanceReceipt& a, int sign, int decimals, QString* error,
                 const CustomerOptions& options) {
  const Decimal amount = sign < 0 ? -a.preamt : a.preamt;
  // The order is touched only after the prepayment succeeded. Its amount is rounded to 4 decimals
  // whatever the caller's setting for the customer's balance.
  return postPrepaid(db, a.ctmno, a.curtype, amount, a.exrate, decimals, error, options) &&
         postOrder(db, a.salcno, toHome(amount, a.exrate, 4), error);
}

}  // namespace

// The stored receipt is reversed with its own customer, currency, rate and order, so an edit may
// change any of these and still clear the old balances.
bool postAdvanceReceipt(Database& db, const AdvanceReceipt* stored, const AdvanceReceipt* current, int decimals,
                        QString* error, const CustomerOptions& options) {
  if (stored && !postAdvance(db, *stored, -1, decimals, error, options)) return false;
  if (current && !postAdvance(db, *current, +1, decimals, error, options)) return false;
  return true;
}

}  // namespace sp::schema
