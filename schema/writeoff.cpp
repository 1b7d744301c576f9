/*
 * Applies cash receipts to the sales documents, returns and customer balances they settle, and
 * rebuilds some of those fields in bulk. postReceipt drives a save: write-off lines go through
 * applyWriteOff, returns through setReturn, and customer totals through postUsedCredit and
 * postPrepaid. The public pairs for posting and reversing differ in the sign or flag they hand to
 * those two helpers. Nothing here begins, commits or rolls back a transaction: when a call returns
 * false, its earlier postings are still in the caller's transaction, which has to be rolled back.
 * The two recheck functions skip this path and recompute from the stored receipt lines with one
 * UPDATE each.
 */
#include "schema/writeoff.h"

#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/db/values.h"
#include "schema/balances.h"

namespace sp::schema {

namespace {

using db::Database;

// Returns false so that a caller can report and leave in one statement. A null error pointer drops
// the text.
bool fail(QString* error, const QString& e) {
  if (error) *error = e;
  return false;
}

// sign +1 posts the line, -1 takes it off. The relative update holds the row until commit, so the
// fields derived from it are computed from what it now holds.
bool applyWriteOff(Database& db, const WriteOffLine& line, int sign, const std::optional<QDate>& paydate,
                   QString* error) {
  QString err;
  auto doc = db::Cursor::openByKey(db, QStringLiteral("outp"), QStringLiteral("tradeno"), line.tradeno, &err);
  if (!doc) return fail(error, err);
  if (!doc->first()) return true;  // the document is gone: the line posts nothing
  // tpay includes the allowance, so it is split to keep the two fields from counting it twice:
  // tpay 1000 with tdis 50 adds 950 to moneypay and 50 to discount, together 1000.
  const Decimal pay = line.tpay - line.tdis;
  Database::Posting p;
  p.table = QStringLiteral("outp");
  p.keys = {{QStringLiteral("tradeno"), db::keyText(line.tradeno)}};
  p.add = {{QStringLiteral("moneypay"), sign < 0 ? -pay : pay},
           {QStringLiteral("discount"), sign < 0 ? -line.tdis : line.tdis}};
  if (!db.post(p)) return fail(error, db.lastError());
  // Read again after the posting, so that unpay and clsmark include this line and anything another
  // receipt committed to the row before the update took hold of it.
  if (!doc->requery(&err) || !doc->first()) return fail(error, err);

  const Decimal moneypay = doc->num(QStringLiteral("moneypay")), discount = doc->num(QStringLiteral("discount"));
  // The test is equality, not "at least", and unpay is not cut off at zero. With amount 1000, tax
  // 50 and tamount 1050, paying 1050 gives unpay 0 and "Y", while paying 1060 gives unpay -10 and
  // "N".
  const bool settled = doc->num(QStringLiteral("amount")) + doc->num(QStringLiteral("tax")) == moneypay + discount;
  Database::Posting s;
  s.table = p.table;
  s.keys = p.keys;
  s.set = {{QStringLiteral("unpay"), QVariant::fromValue(doc->num(QStringLiteral("tamount")) - moneypay - discount)},
           {QStringLiteral("clsmark"), settled ? QStringLiteral("Y") : QStringLiteral("N")}};
  if (paydate) s.set.insert(QStringLiteral("paydate"), *paydate);
  if (!db.post(s)) return fail(error, db.lastError());
  return true;
}

// Writes fixed values instead of relative ones, so repeating a call changes nothing further and
// the last call decides. For a tamount of 500, setting off gives tpay and moneypay 500 and unpay
// 0; releasing gives 0, 0 and 500. Both directions clear tdis and discount.
bool setReturn(Database& db, const QString& tradeno, bool setOff, const std::optional<QDate>& paydate, QString* error) {
  QString err;
  auto ret = db::Cursor::openByKey(db, QStringLiteral("outback"), QStringLiteral("tradeno"), tradeno, &err);
  if (!ret) return fail(error, err);
  if (!ret->first()) return true;
  const QVariant tamount = QVariant::fromValue(ret->num(QStringLiteral("tamount")));
  const QVariant zero = QVariant::fromValue(Decimal());
  Database::Posting s;
  s.table = QStringLiteral("outback");
  s.keys = {{QStringLiteral("tradeno"), db::keyText(tradeno)}};
  s.set = {{QStringLiteral("paymark"), setOff ? 2 : 1},
           {QStringLiteral("tpay"), setOff ? tamount : zero},
           {QStringLiteral("moneypay"), setOff ? tamount : zero},
           {QStringLiteral("tdis"), zero},
           {QStringLiteral("discount"), zero},
           {QStringLiteral("unpay"), setOff ? zero : tamount},
           {QStringLiteral("clsmark"), setOff ? QStringLiteral("Y") : QStringLiteral("N")}};
  if (paydate) s.set.insert(QStringLiteral("paydate"), *paydate);
  if (!db.post(s)) return fail(error, db.lastError());
  return true;
}

// Sums of one table's numeric column land in another's: both are stored as whole units of their
// decimals, so the sum is scaled when the decimals differ.
QString scaled(const QString& expr, int fromDecimals, int toDecimals) {
  // Adds one zero per missing decimal. From 2 to 4 decimals the factor is 100, so 12.34, held as
  // 1234, becomes 123400. With equal decimals the expression is returned as it is. It does not
  // scale down, so callers must rule out fromDecimals above toDecimals.
  QString factor = QStringLiteral("1");
  for (int i = fromDecimals; i < toDecimals; ++i) factor += QLatin1Char('0');
  return factor == QLatin1String("1") ? expr : QStringLiteral("(%1) * %2").arg(expr, factor);
}

// Values are appended to binds in the order of their question marks, so the clause must follow any
// other parameters of the statement. A start of A001 with a blank end gives one condition and one
// bind; two blank ends give an empty string, and the statement then covers the whole table. The
// column goes in as written, already quoted by the caller.
QString rangeOf(const QString& column, const QString& from, const QString& to, QVariantList* binds) {
  QStringList where;
  if (!db::keyText(from).isEmpty()) {
    where << column + QStringLiteral(" >= ?");
    *binds << db::keyText(from);
  }
  if (!db::keyText(to).isEmpty()) {
    where << column + QStringLiteral(" <= ?");
    *binds << db::keyText(to);
  }
  return where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
}

// Table and field must both be defined, since the two lookups are dereferenced directly.
int decimalsOf(Database& db, const QString& table, const QString& field) {
  return db.tableDef(table)->field(field)->decimals;
}

}  // namespace

bool postWriteOff(Database& db, const WriteOffLine& line, const QDate& paydate, QString* error) {
  return applyWriteOff(db, line, +1, paydate, error);
}

// The line has to be the one that was posted, as stored, not as edited on screen; otherwise the
// amounts taken off differ from those added.
bool reverseWriteOff(Database& db, const WriteOffLine& line, const std::optional<QDate>& paydate, QString* error) {
  return applyWriteOff(db, line, -1, paydate, error);
}

bool setOffReturn(Database& db, const QString& tradeno, const QDate& paydate, QString* error) {
  return setReturn(db, tradeno, true, paydate, error);
}

bool releaseReturn(Database& db, const QString& tradeno, const std::optional<QDate>& paydate, QString* error) {
  return setReturn(db, tradeno, false, paydate, error);
}

std::optional<ReceiptPosting> loadReceipt(Database& db, const QString& cashino, QString* error) {
  auto head = db::Cursor::openByKey(db, QStringLiteral("cashin"), QStringLiteral("cashino"), cashino, error);
  if (!head || !head->first()) return std::nullopt;
  ReceiptPosting r;
  r.cashino = head->text(QStringLiteral("cashino"));
  r.datadate = head->date(QStringLiteral("datadate"));
  r.ctmno = head->text(QStringLiteral("ctmno"));
  r.curtype = head->text(QStringLiteral("curtype"));
  r.exrate = head->num(QStringLiteral("exrate"));
  r.totpay = head->num(QStringLiteral("totpay"));
  r.prepay = head->num(QStringLiteral("prepay"));
  auto lines = db::Cursor::openByKey(db, QStringLiteral("cashtra"), QStringLiteral("cashino"), cashino, error);
  auto rets = db::Cursor::openByKey(db, QStringLiteral("cashtrb"), QStringLiteral("cashino"), cashino, error);
  if (!lines || !rets) return std::nullopt;
  for (bool more = lines->first(); more; more = lines->next())
    r.lines << WriteOffLine{lines->text(QStringLiteral("tradeno")), lines->num(QStringLiteral("tpay")),
                            lines->num(QStringLiteral("tdis"))};
  // Unticked cashtrb rows are left out, so postReceipt neither sets off nor releases their
  // returns.
  for (bool more = rets->first(); more; more = rets->next())
    if (rets->flag(QStringLiteral("cashmark"))) r.returns << rets->text(QStringLiteral("tradeno"));
  return r;
}

bool postReceipt(Database& db, const ReceiptPosting* stored, const ReceiptPosting* current, int totalDecimals,
                 QString* error) {
  // Reversal comes first because setReturn overwrites: a return ticked in both versions is
  // released and then set off, ending at paymark 2, where the other order would leave it open. For
  // write-off lines the two steps add up: a line changed from 100 to 80 takes 100 off and puts 80
  // on.
  if (stored) {
    // Changing the receipt dates what it leaves behind with the stored date; deleting leaves paydate.
    const std::optional<QDate> date = current ? std::optional<QDate>(stored->datadate) : std::nullopt;
    for (const WriteOffLine& l : stored->lines)
      if (!reverseWriteOff(db, l, date, error)) return false;
    for (const QString& t : stored->returns)
      if (!releaseReturn(db, t, date, error)) return false;
    // Uses the stored customer, currency and rate, so a receipt moved to another customer gives
    // the old one back exactly what it took. The signs are the opposite of those used for the
    // current version below, so an unchanged receipt nets to zero.
    if (!postUsedCredit(db, stored->ctmno, toHome(stored->totpay, stored->exrate, totalDecimals), error) ||
        !postPrepaid(db, stored->ctmno, stored->curtype, stored->prepay, stored->exrate, totalDecimals, error))
      return false;
  }
  if (current) {
    for (const WriteOffLine& l : current->lines)
      if (!postWriteOff(db, l, current->datadate, error)) return false;
    for (const QString& t : current->returns)
      if (!setOffReturn(db, t, current->datadate, error)) return false;
    if (!postUsedCredit(db, current->ctmno, -toHome(current->totpay, current->exrate, totalDecimals), error) ||
        !postPrepaid(db, current->ctmno, current->curtype, -current->prepay, current->exrate, totalDecimals, error))
      return false;
  }
  return true;
}

bool recheckReceivables(Database& db, const QString& fromTradeno, const QString& toTradeno, QString* error) {
  const int to = decimalsOf(db, QStringLiteral("outp"), QStringLiteral("moneypay"));
  const int from = decimalsOf(db, QStringLiteral("cashtra"), QStringLiteral("tpay"));
  // One scale serves both target columns, so moneypay and discount must have the same decimals,
  // and the source may not have more than they do because scaled cannot divide.
  if (from > to || decimalsOf(db, QStringLiteral("outp"), QStringLiteral("discount")) != to)
    return fail(error, QStringLiteral("cashtra amounts have more decimals than outp"));
  const QString lines = db.qualified(QStringLiteral("ST"), QStringLiteral("cashtra"));
  const QString sum =
      QStringLiteral("COALESCE((SELECT SUM(%2) FROM %1 c WHERE c.\"tradeno\" = \"outp\".\"tradeno\"), 0)");
  QVariantList binds;
  const QString where = rangeOf(QStringLiteral("\"tradeno\""), fromTradeno, toTradeno, &binds);
  // All four texts go into a single arg call, which replaces the markers in one pass, so a percent
  // sign inside an inserted text is not taken for a marker.
  const QString sql = QStringLiteral("UPDATE %1 SET \"moneypay\" = %2, \"discount\" = %3%4")
                          .arg(db.qualified(QStringLiteral("ST"), QStringLiteral("outp")),
                               scaled(sum.arg(lines, QStringLiteral("c.\"tpay\" - c.\"tdis\"")), from, to),
                               scaled(sum.arg(lines, QStringLiteral("c.\"tdis\"")), from, to), where);
  if (!db.exec(sql, binds)) return fail(error, db.lastError());
  return true;
}

bool recheckReturns(Database& db, const QString& fromTradeno, const QString& toTradeno, QString* error) {
  QVariantList binds;
  const QString where = rangeOf(QStringLiteral("\"tradeno\""), fromTradeno, toTradeno, &binds);
  // EXISTS asks for at least one ticked line, so several lines naming the same return still give
  // 2. The amounts, unpay and clsmark of the return are not recomputed here.
  const QString sql = QStringLiteral(
                          "UPDATE %1 SET \"paymark\" = CASE WHEN EXISTS (SELECT 1 FROM %2 b WHERE b.\"tradeno\" = "
                          "\"outback\".\"tradeno\" "
                          "AND b.\"cashmark\" = 1) THEN 2 ELSE 1 END%3")
                          .arg(db.qualified(QStringLiteral("ST"), QStringLiteral("outback")),
                               db.qualified(QStringLiteral("ST"), QStringLiteral("cashtrb")), where);
  if (!db.exec(sql, binds)) return fail(error, db.lastError());
  return true;
}

CheckoutReceipt checkoutReceipt(const Decimal& tamount, const Decimal& debtamt, const Decimal& chequePart,
                                const Decimal& prepaidPart) {
  // The amount charged to account is not received: it stays open on the bill until a later
  // receipt settles it, so the checkout's receipt carries only what was taken at the till.
  CheckoutReceipt r;
  r.moneypay = tamount - debtamt;
  r.totpay = r.moneypay;
  r.linePay = r.moneypay;
  r.checkpay = chequePart;
  r.prepay = prepaidPart;
  // Cash is whatever the other parts leave, so the three parts add up to totpay. A total of 1000
  // with 200 on account, 300 by cheque and 100 prepaid gives totpay 800 and cashpay 400. Nothing
  // is clamped: parts larger than totpay make cashpay negative.
  r.cashpay = r.totpay - chequePart - prepaidPart;
  return r;
}

}  // namespace sp::schema
