/*
 * Gathers the starting values of a new bill and writes them into it in two separate steps.
 * defaults() combines the till session, the site settings and database lookups into one
 * NewBillDefaults without touching a bill; apply() then copies that into the OrderBill and needs
 * no database. Lookups that find nothing give blank, unset or not-found values instead of stopping
 * the work, and apply() leaves the bill's tax kind and monthsec alone when theirs are missing.
 */
#include "pos/rules/newbill.h"

#include "frame/data/counters.h"
#include "frame/procedures/receivable.h"
#include "frame/settings/settingscatalog.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/db/values.h"
#include "pos/rules/orderbill.h"
#include "schema/balances.h"

namespace sp::pos {

namespace st = frame::setting;

NewBill::NewBill(db::Database& db) : db_(db) {}

// `found` tells a user without a record from one whose salesno is blank, as both return an empty
// string. It must not be null.
QString NewBill::userSalesno(const QString& user, bool* found) const {
  *found = false;
  if (user.isEmpty()) return {};
  QString err;
  auto c = db::Cursor::openByKey(db_, QStringLiteral("psusermark"), QStringLiteral("logno"), user, &err);
  if (!c || !c->first()) return {};
  *found = true;
  return c->text(QStringLiteral("salesno")).trimmed();
}

// With passwords on, a user without a record gives a blank cashier; with passwords off the login
// name itself serves.
QString NewBill::cashier(const TillSession& session) const {
  if (!session.user.isEmpty() && session.passwords) {
    bool found = false;
    return userSalesno(session.user, &found);
  }
  return session.user;
}

// Differs from cashier() only for a user without a record: here the login name is the fallback,
// while a record with a blank salesno still gives blank.
QString NewBill::openingSalesperson(const TillSession& session) const {
  if (!session.user.isEmpty() && session.passwords) {
    bool found = false;
    const QString s = userSalesno(session.user, &found);
    if (found) return s;
  }
  return session.user;
}

// A failed result gives an empty number, and `typed` is set from the status alone, so the caller
// reads both.
QString NewBill::peekBillNumber(const QDate& day, bool* typed) const {
  const frame::CounterResult r = frame::nextNumber(frame::NumberKind::Bill, frame::CounterMode::Peek, day, &db_);
  *typed = r.status == frame::CounterStatus::Typed;
  return r.ok() ? r.number : QString();
}

// An unset result means that no kind is imposed and apply() keeps the one the bill has.
std::optional<QString> NewBill::taxKind() const {
  switch (st::taxDefault()) {
    case st::TaxDefault::Triplicate: return QString::fromUtf8(kTriplicate);
    case st::TaxDefault::Duplicate: return QString::fromUtf8(kDuplicate);
    case st::TaxDefault::ZeroRated: return QString::fromUtf8(kZeroRated);
    case st::TaxDefault::FromParty: {
      // By the tax mark of the customer 9999; 二聯 when there is none.
      QString err;
      auto c = db::Cursor::openByKey(db_, QStringLiteral("ctm"), QStringLiteral("ctmno"), QStringLiteral("9999"), &err);
      const qlonglong mark = c && c->first() ? c->num(QStringLiteral("taxmark")).toLongLong() : 2;
      // The range is checked before the cast to int; a mark of 0 or 4 gives no kind.
      if (mark >= 1 && mark <= 3) return taxKindOf(int(mark));
      return std::nullopt;
    }
    case st::TaxDefault::Other: return std::nullopt;
  }
  return std::nullopt;
}

// A blank or unknown code returns with `found` false and the other figures at their defaults.
CustomerFigures NewBill::customer(const QString& ctmno, const QDate& day) const {
  CustomerFigures f;
  const QString code = db::keyText(ctmno);
  if (code.isEmpty()) return f;
  QString err;
  auto c = db::Cursor::openByKey(db_, QStringLiteral("ctm"), QStringLiteral("ctmno"), code, &err);
  if (!c || !c->first()) return f;
  f.found = true;
  f.unpaid = frame::getunpay(code, db_);
  // The prepayment is looked up by customer and home currency together; without such a row the
  // customer still counts as found and `prepaid` keeps its default.
  auto pre = db::Cursor::openTable(db_, QStringLiteral("cprepay"), db::Buffering::Row, &err,
                                   QStringLiteral("\"ctmno\" = ? AND \"curtype\" = ?"),
                                   {code, st::stored(st::homecur).trimmed()});
  if (pre && pre->first()) f.prepaid = pre->num(QStringLiteral("prepay"));
  f.monthsec = getmonthsec(day, int(c->num(QStringLiteral("debtday")).toLongLong()));
  return f;
}

QString NewBill::getmonthsec(const QDate& date, int debtday) {
  return schema::monthsec(date, debtday, st::republicYears());
}

NewBillDefaults NewBill::defaults(const TillSession& session, const QTime& now) const {
  NewBillDefaults d;
  // The date is the session's day, not the computer's; `now` supplies only the time, as 09:05.
  d.tradedate = session.day();
  d.tradetime = now.toString(QStringLiteral("hh:mm"));
  d.stno = d.machno = session.tillNo;
  d.schno = session.shift;
  d.salesno = cashier(session);
  d.ctmno = st::stored(st::retailctm).trimmed();
  // The number and the customer's figures depend on tradedate and ctmno, so those are filled in
  // first.
  d.tradeno = peekBillNumber(d.tradedate, &d.typedNumber);
  d.taxKind = taxKind();
  d.customer = customer(d.ctmno, d.tradedate);
  return d;
}

void NewBill::apply(OrderBill& bill, const NewBillDefaults& d) {
  bill.setField(QStringLiteral("amount"), Decimal(0));
  bill.setField(QStringLiteral("tax"), Decimal(0));
  bill.setField(QStringLiteral("tamount"), Decimal(0));
  bill.setField(QStringLiteral("stno"), d.stno);
  bill.setField(QStringLiteral("schno"), d.schno);
  bill.setField(QStringLiteral("salesno"), d.salesno);
  bill.setField(QStringLiteral("ctmno"), d.ctmno);
  bill.setField(QStringLiteral("tradedate"), QVariant(d.tradedate));
  bill.setField(QStringLiteral("tradetime"), d.tradetime);
  bill.setField(QStringLiteral("tradeno"), d.tradeno);
  bill.setField(QStringLiteral("imaxno"), QVariant(0));
  if (d.taxKind) bill.setTaxKind(*d.taxKind);
  // Of the customer's figures only monthsec goes into the bill; unpaid and prepaid stay in the
  // defaults for the caller.
  if (d.customer.found) bill.setField(QStringLiteral("monthsec"), d.customer.monthsec);
  bill.setField(QStringLiteral("machno"), d.machno);
}

}  // namespace sp::pos
