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

QString invoiceMonthKey(const QDate& d) {
  return QString::number(d.year() - 1911) + QStringLiteral("%1").arg(d.month(), 2, 10, QLatin1Char('0'));
}

namespace {

struct Bill {
  QString recpno, track, number, day, rtradeno, titleno;
  Decimal cash, card;
  bool voided = false;
};

struct Range {
  QString tradeno, titleno, head3, init3, final3, head2, init2, final2;
  bool holds(const QString& track, const QString& number) const {
    return (head3 == track && init3 <= number && number <= final3) ||
           (head2 == track && init2 <= number && number <= final2);
  }
};

struct Group {
  Decimal cash, card;
  QString low, high;
  QStringList voids;
};

}  // namespace

StatusListResult buildStatusList(db::Database& db, const StatusListCriteria& c) {
  StatusListResult out;
  if (c.year == 0 || c.month == 0) {
    out.message = QString::fromUtf8(kMsgStatusMonthWrong);
    return out;
  }
  auto inMonth = [&](const QDate& d) { return d.isValid() && d.year() - 1911 == c.year && d.month() == c.month; };
  if (!inMonth(c.from) || !inMonth(c.to)) {
    out.message = QString::fromUtf8(kMsgStatusPeriodWrong);
    return out;
  }

  // The bills of the month within the period, triplicate or duplicate, by date.
  const QString q = db::Database::quote(QStringLiteral("tradedate"));
  const QString where = q + QStringLiteral(" >= ? AND ") + q + QStringLiteral(" <= ? AND ") +
                        db::Database::quote(QStringLiteral("taxmark")) + QStringLiteral(" IN (1, 2)");
  const db::TableDef* outp = db.tableDef(QStringLiteral("outp"));
  if (!outp) {
    out.error = QStringLiteral("outp: no table");
    return out;
  }
  const db::FieldDef& dateField = *outp->field(QStringLiteral("tradedate"));
  const QVariantList binds{db::toStorage(dateField, c.from), db::toStorage(dateField, c.to)};
  auto bills = db::Cursor::openTable(db, QStringLiteral("outp"), db::Buffering::Row, &out.error, where, binds,
                                     {QStringLiteral("tradedate"), QStringLiteral("tradeno")});
  if (!bills) return out;

  // The purchase records of the month key, by serial.
  const QString key = QString::number(c.year) + QStringLiteral("%1").arg(c.month, 2, 10, QLatin1Char('0'));
  std::vector<Range> ranges;
  {
    auto r = db::Cursor::openTable(db, QStringLiteral("recpseq"), db::Buffering::Row, &out.error,
                                   db::Database::quote(QStringLiteral("brecpmoth")) + QStringLiteral(" = ? OR ") +
                                       db::Database::quote(QStringLiteral("erecpmoth")) + QStringLiteral(" = ?"),
                                   {key, key}, {QStringLiteral("tradeno")});
    if (!r) return out;
    for (bool more = r->first(); more; more = r->next())
      ranges.push_back({r->text(QStringLiteral("tradeno")), r->text(QStringLiteral("titleno")),
                        r->text(QStringLiteral("rphead3")), r->text(QStringLiteral("init3")),
                        r->text(QStringLiteral("final3")), r->text(QStringLiteral("rphead2")),
                        r->text(QStringLiteral("init2")), r->text(QStringLiteral("final2"))});
  }
  QSet<QString> voided;
  {
    auto v = db::Cursor::openTable(db, QStringLiteral("badrecp"), db::Buffering::Row, &out.error);
    if (!v) return out;
    for (bool more = v->first(); more; more = v->next()) voided.insert(v->text(QStringLiteral("recpno")).trimmed());
  }
  out.error.clear();

  const QString issuer = db::keyText(c.titleno);
  // track -> day -> serial
  std::map<QString, std::map<QString, std::map<QString, Group>>> groups;
  for (bool more = bills->first(); more; more = bills->next()) {
    const QString recpno = bills->text(QStringLiteral("recpno")).trimmed();
    if (recpno.size() != 10) continue;
    Bill b;
    b.recpno = recpno;
    b.track = recpno.left(2);
    b.number = recpno.mid(2, 8);
    b.day = QStringLiteral("%1").arg(bills->date(QStringLiteral("tradedate")).day(), 2, 10, QLatin1Char('0'));
    const Decimal crd = bills->num(QStringLiteral("crdpay"));
    const Decimal pay = bills->num(QStringLiteral("moneypay"));
    b.card = crd.isZero() ? Decimal(0) : crd;
    b.cash = crd.isZero() ? pay : pay - crd;
    for (const Range& r : ranges)
      if (r.holds(b.track, b.number)) {
        b.titleno = r.titleno;
        b.rtradeno = r.tradeno;
        break;
      }
    b.voided = voided.contains(recpno);
    if (b.voided) b.cash = b.card = Decimal(0);
    if (!issuer.isEmpty() && (b.titleno != issuer || b.rtradeno.isEmpty())) continue;
    Group& g = groups[b.track][b.day][b.rtradeno];
    g.cash = g.cash + b.cash;
    g.card = g.card + b.card;
    if (g.low.isEmpty() || b.number < g.low) g.low = b.number;
    if (g.high.isEmpty() || b.number > g.high) g.high = b.number;
    if (b.voided) g.voids << b.recpno;
  }
  if (groups.empty()) {
    out.message = QString::fromUtf8(kMsgStatusNone);
    return out;
  }

  out.rows = db::Cursor::inMemory(
      {db::C(QStringLiteral("dayno"), 2), db::C(QStringLiteral("brecpno"), 8), db::C(QStringLiteral("erecpno"), 8),
       db::N(QStringLiteral("cashpay"), 14, 4), db::N(QStringLiteral("cpay"), 14, 4),
       db::N(QStringLiteral("moneypay"), 14, 4), db::C(QStringLiteral("crdno"), 20), db::M(QStringLiteral("badrem")),
       db::C(QStringLiteral("taxtype"), 2), db::C(QStringLiteral("rtradeno"), 10), db::M(QStringLiteral("remark"))});
  db::Cursor& rows = *out.rows;
  QStringList running;
  for (const auto& [track, days] : groups) {
    const int firstRow = rows.count();
    // serial -> smallest first and largest last number of the track's lines
    std::map<QString, std::pair<QString, QString>> spans;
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
        auto& s = spans[serial];
        if (s.first.isEmpty() || g.low < s.first) s.first = g.low;
        if (s.second.isEmpty() || g.high > s.second) s.second = g.high;
      }
    }
    for (const auto& [serial, s] : spans) running << s.first + QLatin1Char('~') + s.second;
    const QString remark = running.join(QLatin1Char(','));
    for (int i = firstRow; i < rows.count(); ++i) {
      rows.go(i);
      rows.setValue(QStringLiteral("remark"), remark);
    }
  }
  rows.first();
  return out;
}

}  // namespace sp::invoice
