/*
 * Looks up the form's codes in other tables by key. The file-local rowOf turns a code into key
 * text, opens the matching rows and stands on the first; most methods copy the fields they need
 * out of that cursor into plain values, so no cursor outlives the call. When rowOf gives nothing
 * back, the results keep their defaults.
 */
#include "receivables/cashreceipts/cashreceiptdata.h"

#include <memory>

#include "frame/procedures/receivable.h"
#include "platform/db/cursor.h"
#include "platform/db/values.h"
#include "platform/text/big5.h"

namespace sp::receivables {

namespace {

// The first stored row of `table` whose `key` is the code, or none.
std::unique_ptr<db::Cursor> rowOf(db::Database& db, const char* table, const char* key, const QString& value,
                                  int width = 10) {
  // The code is brought to the key's width before the blank test, so an empty box costs no query.
  // A read that fails also yields null, the same as a code that is not on file.
  const QString c = db::keyText(value, width);
  if (c.isEmpty() || !db.tableDef(QLatin1String(table))) return nullptr;
  QString err;
  auto row = db::Cursor::openByKey(db, QLatin1String(table), QLatin1String(key), c, &err);
  if (!row || !row->first()) return nullptr;
  return row;
}

}  // namespace

ReceiptDocument CashReceiptData::document(const QString& tradeno) const {
  ReceiptDocument d;
  if (auto c = rowOf(db_, "outp", "tradeno", tradeno)) {
    d.found = true;
    d.date = c->date(QStringLiteral("tradedate"));
    d.tamount = c->num(QStringLiteral("tamount"));
    // A document of 1000 with 300 in moneypay and 50 in discount has 650 open.
    d.open = d.tamount - c->num(QStringLiteral("moneypay")) - c->num(QStringLiteral("discount"));
  }
  return d;
}

ReceiptReturn CashReceiptData::saleReturn(const QString& tradeno) const {
  ReceiptReturn r;
  if (auto c = rowOf(db_, "outback", "tradeno", tradeno)) {
    r.found = true;
    r.date = c->date(QStringLiteral("tradedate"));
    r.tamount = c->num(QStringLiteral("tamount"));
    r.otradeno = text::rtrim(c->text(QStringLiteral("otradeno")));
    r.salcno = text::rtrim(c->text(QStringLiteral("salcno")));
  }
  return r;
}

ReceiptCustomer CashReceiptData::customer(const QString& ctmno) const {
  ReceiptCustomer r;
  if (auto c = rowOf(db_, "ctm", "ctmno", ctmno)) {
    r.found = true;
    r.name = text::rtrim(c->text(QStringLiteral("ctmname")));
    r.salesno = text::rtrim(c->text(QStringLiteral("salesno")));
    r.deptno = text::rtrim(c->text(QStringLiteral("deptno")));
  }
  return r;
}

std::optional<db::Decimal> CashReceiptData::prepaid(const QString& ctmno, const QString& curtype) const {
  const QString cur = db::keyText(curtype, 3);
  auto c = rowOf(db_, "cprepay", "ctmno", ctmno);
  // rowOf already stands on the customer's first row, so the loop tests that row before calling
  // next(). The first row whose currency matches at three characters is the answer.
  if (c)
    for (bool more = true; more; more = c->next())
      if (db::keyText(c->text(QStringLiteral("curtype")), 3) == cur) return c->num(QStringLiteral("prepay"));
  return std::nullopt;
}

db::Decimal CashReceiptData::unpaid(const QString& ctmno) const { return frame::getunpay(db::keyText(ctmno, 10), db_); }

std::optional<db::Decimal> CashReceiptData::exchangeRate(const QString& curtype) const {
  // Currency codes are keyed at three characters, not at rowOf's default of ten.
  if (auto c = rowOf(db_, "currency", "curtype", curtype, 3)) return c->num(QStringLiteral("exrate"));
  return std::nullopt;
}

QString CashReceiptData::nameOf(const char* table, const char* key, const QString& value, const char* field) const {
  auto c = rowOf(db_, table, key, value);
  // Without a row the name is an empty string.
  return c ? text::rtrim(c->text(QLatin1String(field))) : QString();
}

QString CashReceiptData::accountName(const QString& accno) const {
  return nameOf("account", "accno", accno, "accname");
}
QString CashReceiptData::caseName(const QString& caseno) const { return nameOf("case", "caseno", caseno, "casename"); }
QString CashReceiptData::deptName(const QString& deptno) const { return nameOf("dept", "deptno", deptno, "deptname"); }

}  // namespace sp::receivables
