/*
 * Turns the numbering settings into a scheme and a counter plan, then runs the sales document
 * counter over that plan. New and Save work from the copies held by the object, while the date
 * check reads the settings afresh, so the two can follow different schemes. Only a take under the
 * continuous scheme leaves change-log rows.
 */
#include "sales/documents/salesnumbering.h"

#include "frame/data/changelog.h"
#include "frame/settings/settingscatalog.h"
#include "platform/db/database.h"
#include "platform/db/values.h"

namespace sp::sales {

namespace st = frame::setting;

NumberCopies NumberCopies::current() {
  NumberCopies c;
  c.billnoscheme = st::stored(st::billnoscheme);
  c.billnohead = st::stored(st::billnohead);
  c.datemode = st::flag(st::datemode);
  return c;
}

NumberScheme NumberCopies::scheme() const {
  // An empty setting is read as a blank, which keeps at(0) off an empty string.
  const QChar s = billnoscheme.isEmpty() ? QLatin1Char(' ') : billnoscheme.at(0);
  using Numbering = st::BillNumbering;
  const Numbering n = st::option<Numbering>(s.unicode());
  if (n == Numbering::Typed) return NumberScheme::Typed;
  if (n == Numbering::Daily) return NumberScheme::Daily;
  // Compared by character code, so a character sorting after the monthly digit counts as monthly
  // too; a blank sorts below the digits and cannot pass.
  if (s.unicode() >= st::digitOf(Numbering::Monthly)) return NumberScheme::Monthly;  // as the counters read it
  return NumberScheme::Continuous;
}

frame::NumberSettings NumberCopies::settings() const {
  frame::NumberSettings s;
  s.scheme = billnoscheme;
  s.head = billnohead;
  s.taiwanYear = st::option<st::DateForm>(datemode.unicode()) == st::DateForm::TaiwanYear;
  return s;
}

frame::NumberPlan numberPlan(const QDate& date, const NumberCopies& copies) {
  return frame::numberPlan(frame::NumberKind::SalesDocument, date, copies.settings());
}

SalesNumbering::SalesNumbering(db::Database& db, NumberCopies copies, QString systemName)
    : db_(db), copies_(std::move(copies)), systemName_(std::move(systemName)) {}

frame::CounterResult SalesNumbering::peek(const QDate& date) const {
  return frame::takeNumber(numberPlan(date, copies_), frame::CounterMode::Peek, &db_);
}

void SalesNumbering::log(const QString& number, const QString& mark, const QString& note) const {
  frame::insertlog(db_, systemName_, number, QStringLiteral("savebtn"), mark, note);
}

NumberTake SalesNumbering::take(const QDate& date, const QString& typedNumber) const {
  NumberTake t;
  // The typed scheme returns before any plan is made: no counter moves and no log row is written.
  if (typed()) {
    // A number typed for a new document drops the blanks typed around it.
    const QString number = db::keyText(typedNumber).trimmed();
    if (number.isEmpty()) {
      t.status = frame::CounterStatus::Refused;
      t.message = QString::fromUtf8(kMsgNoTypedNumber);
      return t;
    }
    t.status = frame::CounterStatus::Ok;
    t.number = number;
    return t;
  }
  const frame::NumberPlan plan = numberPlan(date, copies_);
  const frame::CounterResult r = frame::takeNumber(plan, frame::CounterMode::Take, &db_);
  t.status = r.status;
  t.corrected = r.corrected;
  if (r.status == frame::CounterStatus::Refused) {
    t.message = r.detail;
    t.shown = r.shown;
  } else if (!r.ok()) t.error = r.detail;
  if (!r.ok()) return t;
  t.number = r.number;
  if (copies_.scheme() == NumberScheme::Continuous) {
    // The trail of a continuous take, so that a number skipped or moved can be traced.
    const int digits = plan.digits;
    // The head is whatever precedes the last plan.digits characters: "S00042" with 5 digits gives
    // "S".
    const QString head = r.number.left(r.number.size() - digits);
    const QString counted = r.counted.isEmpty() ? r.number : r.counted;
    // A negative highest serial is logged as zero, padded to the serial's width: "00000" for 5
    // digits.
    const QString highest =
        QString::number(qMax<qlonglong>(r.highestStored, 0)).rightJustified(digits, QLatin1Char('0'));
    // With "S00042" counted, 57 the highest stored and "S00058" the result, the rows hold
    // "S00042", "00042" with note "00057", "00058", then "S00058".
    log(counted, QString::fromLatin1(kMarkCounted));
    log(counted.mid(head.size()), QString::fromLatin1(kMarkStored), highest);
    if (r.corrected) log(r.number.mid(head.size()), QString::fromLatin1(kMarkMoved));
    log(r.number, QString::fromLatin1(kMarkNumbered));
  }
  return t;
}

bool SalesNumbering::projectFollowsNumber() {
  return st::projects() == st::Projects::Kept && st::projectNumber() == st::ProjectNumber::DocumentNumber;
}

DateCheck SalesNumbering::checkDate(const QDate& date, bool adding) const {
  DateCheck c;
  const NumberCopies now = NumberCopies::current();
  const NumberScheme scheme = now.scheme();
  if (!adding || (scheme != NumberScheme::Daily && scheme != NumberScheme::Monthly)) return c;
  // An invalid date must stop here, because numberPlan would read it as the working date and
  // return a number for a day nobody entered.
  if (!date.isValid()) {
    c.outcome = DateCheck::Outcome::NoDate;
    c.message = QString::fromUtf8(kMsgNoDocumentDate);
    return c;
  }
  // Calls the counter directly because peek() would plan with copies_ instead of the settings just
  // read.
  const frame::CounterResult r = frame::takeNumber(numberPlan(date, now), frame::CounterMode::Peek, &db_);
  if (!r.ok()) {
    c.outcome = DateCheck::Outcome::Refused;
    c.message = r.detail;
    return c;
  }
  c.outcome = DateCheck::Outcome::Numbered;
  c.number = r.number;
  c.projectToo = projectFollowsNumber();
  return c;
}

}  // namespace sp::sales
