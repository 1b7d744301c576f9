/*
 * Builds the invoice status table of one month by grouping bills by track, day and purchase
 * record. The bills, the purchase records and the voided numbers are opened or read first;
 * groupBills then matches each ten-character number with the record whose range holds it and adds
 * up the takings, and writeRows turns the groups into day rows. Sorted maps carry the grouping, so
 * the row order follows from their keys. A refused or empty request comes back as a message, a
 * failed read as an error, and rows stay null in both cases.
 */
#include "invoice/precplist.h"

#include <QHash>
#include <QSet>
#include <map>
#include <vector>

#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/db/schema.h"
#include "platform/db/values.h"
#include "platform/text/big5.h"

namespace sp::invoice {

using db::Decimal;

// readRanges puts together the same form from the criteria's year and month, so a change to the
// key has to be made in both places.
QString invoiceMonthKey(const QDate& d) {
  return QString::number(d.year() - 1911) + QStringLiteral("%1").arg(d.month(), 2, 10, QLatin1Char('0'));
}

namespace {

// One bill reduced to what the grouping needs. titleno and rtradeno come from the purchase record
// that holds the number and stay blank when none does.
struct Bill {
  QString recpno, track, number, day, rtradeno, titleno;
  Decimal cash, card;
  bool voided = false;
};

struct Range {
  QString tradeno, titleno, head3, init3, final3, head2, init2, final2;
  // Numbers are compared as text, which agrees with numeric order as long as they have the same
  // width: 00000950 lies between 00000900 and 00001000. A blank track matches nothing, because
  // groupBills passes on only tracks of two characters.
  bool holds(const QString& track, const QString& number) const {
    return (head3 == track && init3 <= number && number <= final3) ||
           (head2 == track && init2 <= number && number <= final2);
  }
};

struct Group {
  Decimal cash, card;
  // Smallest and largest number of the group, without the track; gaps between them are not
  // recorded.
  QString low, high;
  QStringList voids;
};

}  // namespace

namespace {

// track -> day -> serial
using Groups = std::map<QString, std::map<QString, std::map<QString, Group>>>;

// The month asked for and a period inside it; else the refusal.
QString refusal(const StatusListCriteria& c) {
  if (c.year == 0 || c.month == 0) return QString::fromUtf8(kMsgStatusMonthWrong);
  // Both ends must fall in the month asked for, but their order is not checked. A start after the
  // end passes, selects no bills and ends in the "nothing to list" message.
  auto inMonth = [&](const QDate& d) { return d.isValid() && d.year() - 1911 == c.year && d.month() == c.month; };
  if (!inMonth(c.from) || !inMonth(c.to)) return QString::fromUtf8(kMsgStatusPeriodWrong);
  return {};
}

// The bills of the month within the period, triplicate or duplicate, by date.
std::unique_ptr<db::Cursor> openBills(db::Database& db, const StatusListCriteria& c, QString* error) {
  const QString q = db::Database::quote(QStringLiteral("tradedate"));
  const QString where = q + QStringLiteral(" >= ? AND ") + q + QStringLiteral(" <= ? AND ") +
                        db::Database::quote(QStringLiteral("taxmark")) + QStringLiteral(" IN (1, 2)");
  const db::TableDef* outp = db.tableDef(QStringLiteral("outp"));
  if (!outp) {
    *error = QStringLiteral("outp: no table");
    return nullptr;
  }
  const db::FieldDef& dateField = *outp->field(QStringLiteral("tradedate"));
  const QVariantList binds{db::toStorage(dateField, c.from), db::toStorage(dateField, c.to)};
  // The order by date and serial decides the order in which voided numbers are later listed within
  // a group.
  return db::Cursor::openTable(db, QStringLiteral("outp"), db::Buffering::Row, error, where, binds,
                               {QStringLiteral("tradedate"), QStringLiteral("tradeno")});
}

// The purchase records of the month key, by serial; false when they cannot be read.
bool readRanges(db::Database& db, const StatusListCriteria& c, std::vector<Range>& ranges, QString* error) {
  // The month is padded to two digits, so year 99 and month 7 give 9907.
  const QString key = QString::number(c.year) + QStringLiteral("%1").arg(c.month, 2, 10, QLatin1Char('0'));
  // A record names two months, and a match on either one brings it in. The order by serial matters
  // to billAt, which takes the first range that fits.
  auto r = db::Cursor::openTable(db, QStringLiteral("recpseq"), db::Buffering::Row, error,
                                 db::Database::quote(QStringLiteral("brecpmoth")) + QStringLiteral(" = ? OR ") +
                                     db::Database::quote(QStringLiteral("erecpmoth")) + QStringLiteral(" = ?"),
                                 {key, key}, {QStringLiteral("tradeno")});
  if (!r) return false;
  for (bool more = r->first(); more; more = r->next())
    ranges.push_back({r->text(QStringLiteral("tradeno")), r->text(QStringLiteral("titleno")),
                      r->text(QStringLiteral("rphead3")), r->text(QStringLiteral("init3")),
                      r->text(QStringLiteral("final3")), r->text(QStringLiteral("rphead2")),
                      r->text(QStringLiteral("init2")), r->text(QStringLiteral("final2"))});
  return true;
}

// The voided numbers; false when they cannot be read.
bool readVoided(db::Database& db, QSet<QString>& voided, QString* error) {
  auto v = db::Cursor::openTable(db, QStringLiteral("badrecp"), db::Buffering::Row, error);
  if (!v) return false;
  for (bool more = v->first(); more; more = v->next()) voided.insert(v->text(QStringLiteral("recpno")).trimmed());
  return true;
}

// The bill at the cursor: its track and number, day, takings and the purchase record holding it.
Bill billAt(const db::Cursor& bills, const QString& recpno, const std::vector<Range>& ranges,
            const QSet<QString>& voided) {
  Bill b;
  b.recpno = recpno;
  b.track = recpno.left(2);
  b.number = recpno.mid(2, 8);
  // The two-digit day has to match the keys writeTrack looks up, such as 05 for the fifth.
  b.day = QStringLiteral("%1").arg(bills.date(QStringLiteral("tradedate")).day(), 2, 10, QLatin1Char('0'));
  const Decimal crd = bills.num(QStringLiteral("crdpay"));
  const Decimal pay = bills.num(QStringLiteral("moneypay"));
  b.card = crd.isZero() ? Decimal(0) : crd;
  // moneypay includes the card part: 500 paid with 200 by card gives 300 cash and 200 card.
  b.cash = crd.isZero() ? pay : pay - crd;
  // The search stops at the first record that holds the number, so if ranges overlap the record
  // that comes first in serial order gets the bill.
  for (const Range& r : ranges)
    if (r.holds(b.track, b.number)) {
      b.titleno = r.titleno;
      b.rtradeno = r.tradeno;
      break;
    }
  b.voided = voided.contains(recpno);
  // A voided bill brings in no money, but it still counts for the group's first and last number
  // and is listed among the voids.
  if (b.voided) b.cash = b.card = Decimal(0);
  return b;
}

Groups groupBills(db::Cursor& bills, const StatusListCriteria& c, const std::vector<Range>& ranges,
                  const QSet<QString>& voided) {
  const QString issuer = db::keyText(c.titleno);
  Groups groups;
  for (bool more = bills.first(); more; more = bills.next()) {
    const QString recpno = bills.text(QStringLiteral("recpno")).trimmed();
    // This drops bills without a number as well as numbers of another length, so the split into
    // two track letters and eight digits fits.
    if (recpno.size() != 10) continue;
    const Bill b = billAt(bills, recpno, ranges, voided);
    // With an issuer given, a bill that no purchase record holds is left out. Without one it is
    // kept and grouped under a blank serial.
    if (!issuer.isEmpty() && (b.titleno != issuer || b.rtradeno.isEmpty())) continue;
    Group& g = groups[b.track][b.day][b.rtradeno];
    g.cash = g.cash + b.cash;
    g.card = g.card + b.card;
    // An empty low or high means the group has no bill yet. Numbers 00000012, 00000010 and
    // 00000015 end as low 00000010 and high 00000015, whatever their order.
    if (g.low.isEmpty() || b.number < g.low) g.low = b.number;
    if (g.high.isEmpty() || b.number > g.high) g.high = b.number;
    if (b.voided) g.voids << b.recpno;
  }
  return groups;
}

// badrem and remark are memo fields because they hold joined lists that grow with the number of
// voids and ranges.
std::unique_ptr<db::Cursor> statusRows() {
  return db::Cursor::inMemory(
      {db::C(QStringLiteral("dayno"), 2), db::C(QStringLiteral("brecpno"), 8), db::C(QStringLiteral("erecpno"), 8),
       db::N(QStringLiteral("cashpay"), 14, 4), db::N(QStringLiteral("cpay"), 14, 4),
       db::N(QStringLiteral("moneypay"), 14, 4), db::C(QStringLiteral("crdno"), 20), db::M(QStringLiteral("badrem")),
       db::C(QStringLiteral("taxtype"), 2), db::C(QStringLiteral("rtradeno"), 10), db::M(QStringLiteral("remark"))});
}

// One track's 31 day rows, a row for each serial of a day with numbers; `spans` gathers each
// serial's smallest first and largest last number.
void writeTrack(db::Cursor& rows, const QString& track, const std::map<QString, std::map<QString, Group>>& days,
                std::map<QString, std::pair<QString, QString>>& spans) {
  // All 31 days are written whatever the month's length, so February also gets rows for 29 to 31.
  // A day without bills carries just its day and track.
  for (int d = 1; d <= 31; ++d) {
    const QString day = QStringLiteral("%1").arg(d, 2, 10, QLatin1Char('0'));
    const auto it = days.find(day);
    if (it == days.end()) {
      rows.append();
      rows.setValue(QStringLiteral("dayno"), day);
      rows.setValue(QStringLiteral("taxtype"), track);
      continue;
    }
    for (const auto& [serial, g] : it->second) {
      rows.append();
      rows.setValue(QStringLiteral("dayno"), day);
      rows.setValue(QStringLiteral("taxtype"), track);
      rows.setValue(QStringLiteral("rtradeno"), serial);
      rows.setValue(QStringLiteral("cashpay"), g.cash);
      rows.setValue(QStringLiteral("cpay"), g.card);
      rows.setValue(QStringLiteral("brecpno"), g.low);
      rows.setValue(QStringLiteral("erecpno"), g.high);
      rows.setValue(QStringLiteral("badrem"), g.voids.join(QLatin1Char(',')));
      // The first access creates a blank pair, which the isEmpty tests then fill from the first
      // day seen.
      auto& s = spans[serial];
      if (s.first.isEmpty() || g.low < s.first) s.first = g.low;
      if (s.second.isEmpty() || g.high > s.second) s.second = g.high;
    }
  }
}

void writeRows(db::Cursor& rows, const Groups& groups) {
  // Declared outside the loop so that it grows from track to track: if the first track's remark is
  // 00000010~00000019, the second's is that text followed by a comma and its own ranges.
  QStringList running;
  for (const auto& [track, days] : groups) {
    // The count before the track's rows are added is the index of its first row, and the loop
    // below starts from there.
    const int firstRow = rows.count();
    std::map<QString, std::pair<QString, QString>> spans;
    writeTrack(rows, track, days, spans);
    for (const auto& [serial, s] : spans) running << s.first + QLatin1Char('~') + s.second;
    const QString remark = running.join(QLatin1Char(','));
    // The remark can be filled in only now, because a serial's span is not known until all of the
    // track's days have been written.
    for (int i = firstRow; i < rows.count(); ++i) {
      rows.go(i);
      rows.setValue(QStringLiteral("remark"), remark);
    }
  }
  rows.first();
}

}  // namespace

// The request is checked before the database is touched. Each reader reports failure through
// out.error and ends the build at once.
StatusListResult buildStatusList(db::Database& db, const StatusListCriteria& c) {
  StatusListResult out;
  out.message = refusal(c);
  if (!out.message.isEmpty()) return out;
  auto bills = openBills(db, c, &out.error);
  if (!bills) return out;
  std::vector<Range> ranges;
  if (!readRanges(db, c, ranges, &out.error)) return out;
  QSet<QString> voided;
  if (!readVoided(db, voided, &out.error)) return out;
  // All reads have succeeded here, so any text they left is dropped and a non-empty error keeps
  // meaning a failure.
  out.error.clear();

  const Groups groups = groupBills(*bills, c, ranges, voided);
  if (groups.empty()) {
    out.message = QString::fromUtf8(kMsgStatusNone);
    return out;
  }
  out.rows = statusRows();
  writeRows(*out.rows, groups);
  return out;
}

}  // namespace sp::invoice
