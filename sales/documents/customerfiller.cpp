/*
 * Looks up one customer row and turns it into the values a sales document takes over, and resolves
 * the address shortcuts against the same table. The fill starts from the document's own values,
 * completes them from the ctm row, then adds the department name, the open receivable and the
 * prepaid balance. The class holds only the database reference, so the caller applies the answer
 * and asks the tax question when it is raised.
 */
#include "sales/documents/customerfiller.h"

#include "frame/procedures/receivable.h"
#include "frame/settings/globals.h"
#include "frame/settings/settingscatalog.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/db/values.h"
#include "platform/text/big5.h"
#include "schema/balances.h"

namespace sp::sales {

namespace st = frame::setting;

namespace {

constexpr int kCodeWidth = 10;
constexpr int kTipWidth = 15;  // Big5 bytes of each address in the tooltip

QString code(const QString& typed) { return db::keyText(typed, kCodeWidth); }

}  // namespace

CustomerFiller::CustomerFiller(db::Database& db) : db_(db) {}

QString CustomerFiller::pcashdateText(const QDate& d) {
  return d.isValid() ? d.toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

QDate CustomerFiller::pcashdateFrom(const QString& text) {
  return QDate::fromString(text.trimmed(), QStringLiteral("yyyy-MM-dd"));
}

CustomerFill CustomerFiller::fill(const CustomerFillInput& in) const {
  CustomerFill f;
  // Copied before any lookup, so an early return hands the document back its own values.
  f.addresss = in.addresss;
  f.remark = in.remark;
  f.rem = in.rem;
  f.monthsec = in.monthsec;
  f.taxmark = in.taxmark;
  const QString ctmno = code(in.ctmno);
  if (ctmno.isEmpty()) return f;
  // Set before the lookup so that a failed open and a missing row both leave as Refused; only the
  // failed open fills error.
  f.outcome = CustomerFill::Outcome::Refused;
  QString err;
  auto c = db::Cursor::openByKey(db_, QStringLiteral("ctm"), QStringLiteral("ctmno"), ctmno, &err);
  if (!c) {
    f.error = err;
    return f;
  }
  if (!c->first()) return f;
  f.outcome = CustomerFill::Outcome::Filled;

  // Without a trade date the terms run from the working date, or from the system date when that is
  // not set either.
  QDate day = in.tradedate.isValid() ? in.tradedate : frame::globals().xtoday;
  if (!day.isValid()) day = QDate::currentDate();
  const int debtday = int(c->num(QStringLiteral("debtday")).toLongLong());
  const int paytype = int(c->num(QStringLiteral("paytype")).toLongLong());
  const int payday = int(c->num(QStringLiteral("payday")).toLongLong());
  // paymday gives the collection date and payday, below, the cashing date; the other three
  // arguments must stay the same for both.
  f.paymdate = frame::getprepay(debtday, day, int(c->num(QStringLiteral("paymday")).toLongLong()), paytype);
  f.payment = QString::fromUtf8(paytype == 1 ? "貨到" : "月結") +
              QString::number(payday).rightJustified(3, QLatin1Char(' ')) + QString::fromUtf8("天");
  f.pcashdate = pcashdateText(frame::getprepay(debtday, day, payday, paytype));

  const QString a1 = c->text(QStringLiteral("addresss")), a2 = c->text(QStringLiteral("addresss2")),
                a3 = c->text(QStringLiteral("addresss3"));
  // One address a line.
  f.addressTip = QStringLiteral("#1") + text::big5Left(a1, kTipWidth) + QStringLiteral("\n#2") +
                 text::big5Left(a2, kTipWidth) + QStringLiteral("\n#3") + text::big5Left(a3, kTipWidth);
  f.ctmname = c->text(QStringLiteral("ctmname"));
  f.tel1 = c->text(QStringLiteral("tel1"));
  f.tel2 = c->text(QStringLiteral("tel2"));
  f.mobtel = c->text(QStringLiteral("mobtel"));
  f.attention = c->text(QStringLiteral("attention"));
  f.salesno = c->text(QStringLiteral("salesno"));
  f.deptno = text::big5Left(c->text(QStringLiteral("deptno")), 2);
  // When the department is blank, unknown or unreadable, deptname stays empty and the outcome is
  // still Filled.
  if (!f.deptno.trimmed().isEmpty()) {
    auto d = db::Cursor::openByKey(db_, QStringLiteral("dept"), QStringLiteral("deptno"), f.deptno, &err);
    if (d && d->first()) f.deptname = d->text(QStringLiteral("deptname"));
  }

  const QString memo = c->text(QStringLiteral("rem"));
  // Text made only of blanks counts as empty here and in the checks below.
  if (f.addresss.trimmed().isEmpty()) f.addresss = a1;
  if (in.paddremark == 1 && f.remark.trimmed().isEmpty()) f.remark = memo;
  if (in.pshowunpay) f.unpay = frame::getunpay(ctmno, db_);
  if (in.paddremark == 2 && f.rem.trimmed().isEmpty()) f.rem = memo;
  if (f.monthsec.trimmed().isEmpty()) f.monthsec = schema::monthsec(day, debtday, st::republicYears());

  if (st::taxDefault() == st::TaxDefault::FromParty) {
    f.customerTaxmark = int(c->num(QStringLiteral("taxmark")).toLongLong());
    // Customer 2 against document 1 asks and leaves taxmark at 1; customer 2 against document 0
    // sets 2 without asking; customer 0 leaves the document's kind alone.
    if (f.customerTaxmark != 0 && f.taxmark != 0 && f.customerTaxmark != f.taxmark) f.askTaxKind = true;
    else if (f.customerTaxmark != 0) f.taxmark = f.customerTaxmark;
  }

  if (st::prepayments() != st::Prepayments::Off) {
    auto p =
        db::Cursor::openTable(db_, QStringLiteral("cprepay"), db::Buffering::Row, &err,
                              QStringLiteral("\"ctmno\" = ? AND \"curtype\" = ?"), {ctmno, db::keyText(in.curtype, 3)});
    // fprepay stays nullopt when this currency has no row or the table cannot be read, which
    // differs from a balance of 0.
    if (p && p->first()) f.fprepay = p->num(QStringLiteral("prepay"));
  }
  return f;
}

QString CustomerFiller::deliveryAddress(const QString& typed, const QString& ctmno) const {
  static const char* const kFields[] = {"addresss", "addresss2", "addresss3"};
  int which = -1;
  // Only the first two characters decide: "#2 rear" gives addresss2 and the rest is dropped.
  for (int i = 0; i < 3; ++i)
    if (typed.startsWith(QStringLiteral("#%1").arg(i + 1))) which = i;
  if (which < 0) return typed;
  const QString c = code(ctmno);
  if (c.isEmpty()) return {};
  QString err;
  auto row = db::Cursor::openByKey(db_, QStringLiteral("ctm"), QStringLiteral("ctmno"), c, &err);
  if (!row || !row->first()) return {};
  return row->text(QString::fromLatin1(kFields[which]));
}

}  // namespace sp::sales
