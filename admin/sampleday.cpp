/*
 * Reads a description of sample orders from a JSON file and turns it into stored bills for the
 * seven days before today, optionally after creating an invoice number range. Each order goes
 * through the same rule classes as a real sale: defaults, added lines, payment, checkout save. The
 * settings travel in the object: read fills them, apply adds the range's serial and blanks those
 * that do not belong to the chosen parts, and putSettings writes what is left.
 */
#include "admin/sampleday.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTime>
#include <algorithm>
#include <initializer_list>

#include "frame/data/counters.h"
#include "frame/data/workspace.h"
#include "frame/settings/globals.h"
#include "frame/settings/settings.h"
#include "frame/settings/settingscatalog.h"
#include "invoice/invoicenumbers.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "pos/rules/addrule.h"
#include "pos/rules/checkoutsave.h"
#include "pos/rules/newbill.h"
#include "pos/rules/orderbill.h"
#include "pos/rules/qtypanel.h"
#include "pos/tillsessionnow.h"

namespace sp::admin {

namespace {

using db::Decimal;

// Only JSON strings are taken: a value written as a number, such as a machine of 1 without quotes,
// reads as empty.
QString str(const QJsonObject& o, const char* key) { return o.value(QLatin1String(key)).toString().trimmed(); }

// First day of the two-month period holding `day`: January, March, May ...
QDate periodStart(const QDate& day) { return QDate(day.year(), day.month() - (day.month() + 1) % 2, 1); }

// One row appended to a table and stored.
bool addRow(db::Database& db, const char* table, std::initializer_list<std::pair<const char*, QVariant>> values,
            QString* error) {
  // The condition matches no row, so the cursor brings the table's layout without loading its
  // data.
  auto c = db::Cursor::openTable(db, QLatin1String(table), db::Buffering::Table, error, QStringLiteral("1 = 0"));
  if (!c) return false;
  c->append();
  for (const auto& [f, v] : values)
    if (!c->setValue(QLatin1String(f), v)) {
      *error = QStringLiteral("%1.%2").arg(QLatin1String(table), QLatin1String(f));
      return false;
    }
  return c->save(false, error);
}

}  // namespace

std::optional<SampleDay> SampleDay::read(const QString& path, QString* error) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) {
    *error = path + QStringLiteral(": ") + f.errorString();
    return std::nullopt;
  }
  QJsonParseError perr;
  const QJsonDocument doc = QJsonDocument::fromJson(f.readAll(), &perr);
  if (!doc.isObject()) {
    *error = path + QStringLiteral(": ") + perr.errorString();
    return std::nullopt;
  }
  const QJsonObject o = doc.object();
  SampleDay d;
  d.settings_.tillno = str(o, "machine");
  d.settings_.discgoodno = str(o, "discgoodno");
  d.settings_.retailctm = str(o, "retailctm");
  // Cut to one character because putSettings stores this setting as a single character.
  d.settings_.taxdefault = str(o, "taxdefault").left(1);
  d.settings_.invprintmode = str(o, "invprintmode").left(1);
  const QJsonObject r = o.value(QLatin1String("invoice")).toObject();
  d.range_ = {str(r, "titleno"), str(r, "rphead3"), str(r, "init3"), str(r, "final3"),
              str(r, "rphead2"), str(r, "init2"),   str(r, "final2")};
  for (const QJsonValue v : o.value(QLatin1String("orders")).toArray()) {
    const QJsonObject j = v.toObject();
    SampleOrder s;
    // Each number counts days back from today; apply visits 7 down to 1, so an order with only
    // other numbers is never sold.
    for (const QJsonValue day : j.value(QLatin1String("days")).toArray()) s.days << day.toInt();
    s.time = str(j, "time");
    s.schno = str(j, "schno");
    s.salesno = str(j, "salesno");
    s.ctmno = str(j, "ctmno");
    s.taxKind = str(j, "tax");
    s.cash = str(j, "cash");
    s.card = j.value(QLatin1String("card")).toBool();
    for (const QJsonValue l : j.value(QLatin1String("lines")).toArray()) {
      const QJsonArray a = l.toArray();
      // A line is an array of item number and quantity; without the second element the quantity is
      // 1.
      s.lines << SampleLine{a.at(0).toString(), a.size() > 1 ? a.at(1).toInt() : 1};
    }
    // The time must parse here because it is later sorted as text, parsed again for the save and
    // used in typed bill numbers.
    if (!QTime::fromString(s.time, QStringLiteral("hh:mm")).isValid() || s.lines.isEmpty()) {
      *error = path + QStringLiteral(": order at \"%1\"").arg(s.time);
      return std::nullopt;
    }
    d.orders_ << s;
  }
  if (d.settings_.tillno.isEmpty()) {
    *error = path + QStringLiteral(": no machine");
    return std::nullopt;
  }
  return d;
}

std::pair<QString, QString> SampleDay::invoicePeriod(const QDate& day) {
  // For 20 April the period starts at month 4 - (5 % 2) = 3, so the pair is March and April; for
  // 20 March, 3 - (4 % 2) = 3 gives the same.
  const QDate first = periodStart(day);
  return {invoice::InvoiceNumbers::invoiceMonth(first), invoice::InvoiceNumbers::invoiceMonth(first.addMonths(1))};
}

bool SampleDay::addRange(db::Database& db, const QDate& today, QString* error) {
  // The serial as the purchase screen would give it; a typed scheme has no counter to take from.
  const frame::CounterResult r =
      frame::nextNumber(frame::NumberKind::InvoicePurchase, frame::CounterMode::Take, today, &db);
  if (r.status == frame::CounterStatus::Typed) settings_.recpsetno = QStringLiteral("SMP001");
  else if (r.ok()) settings_.recpsetno = r.number;
  else {
    *error = QStringLiteral("recpseq: ") + r.detail;
    return false;
  }
  const auto [first, second] = invoicePeriod(today);
  // For a day in April this runs from 1 March to 30 April: two months on is 1 May, less one day.
  const QDate from = periodStart(today), to = from.addMonths(2).addDays(-1);
  const QString monthno = second;  // the purchase screen finds a period's tracks by its end month
  // The rows are stored one after another and the first failure skips the rest; rows already
  // stored are not taken back here.
  return addRow(db, "recpseq",
                {{"tradeno", settings_.recpsetno},
                 {"datadate", today},
                 {"titleno", range_.titleno},
                 {"brecpmoth", first},
                 {"erecpmoth", second},
                 {"rphead3", range_.rphead3},
                 {"init3", range_.init3},
                 {"final3", range_.final3},
                 {"rphead2", range_.rphead2},
                 {"init2", range_.init2},
                 {"final2", range_.final2},
                 {"rfixmark", 0},
                 {"clsmark", 0},
                 {"machno", settings_.tillno}},
                error) &&
         addRow(db, "rphead", {{"monthno", monthno}, {"rpbdate", from}, {"rpedate", to}}, error) &&
         addRow(db, "rphitem",
                {{"monthno", monthno},
                 {"rpbdate", from},
                 {"rpedate", to},
                 {"line_no", 1},
                 {"taxtype", QStringLiteral("3")},
                 {"recphead", range_.rphead3}},
                error) &&
         addRow(db, "rphitem",
                {{"monthno", monthno},
                 {"rpbdate", from},
                 {"rpedate", to},
                 {"line_no", 2},
                 {"taxtype", QStringLiteral("2")},
                 {"recphead", range_.rphead2}},
                error);
}

// One order sold on `day` as the ordering screen and its checkout store it: New's defaults, the
// tiles touched, the quantities set on the quantity panel, paid, and saved.
bool SampleDay::sell(db::Database& db, const SampleOrder& order, const QDate& day, QString* error) {
  const QString where = QStringLiteral("%1 %2: ").arg(day.toString(Qt::ISODate), order.time);
  frame::Workspace ws(db);
  db::Cursor* head = ws.openEmpty(QStringLiteral("outp_v"), db::Buffering::Row, error);
  // A failed head leaves items null too, so the one test below covers both views.
  db::Cursor* items = head ? ws.openEmpty(QStringLiteral("opitem_v"), db::Buffering::Table, error) : nullptr;
  if (!items) return false;
  head->append();
  pos::OrderBill bill(db, *head, *items);
  bill.setDecimals(pos::Decimals::fromSettings());

  const pos::NewBill nb(db);
  pos::NewBillDefaults d;
  d.tradedate = day;
  d.tradetime = order.time;
  d.stno = d.machno = settings_.tillno;
  d.schno = order.schno;
  d.salesno = order.salesno;
  // An order without a customer is sold to the retail customer named in the same JSON file.
  d.ctmno = order.ctmno.isEmpty() ? settings_.retailctm : order.ctmno;
  // Peeking only looks at the next number and also reports a typed scheme. In that case an order
  // of 8 March at 12:30 gets S03081230, so orders of one day need different times.
  d.tradeno = nb.peekBillNumber(day, &d.typedNumber);
  // A typed scheme: the number a cashier would type, the day and the time.
  if (d.typedNumber)
    d.tradeno =
        QStringLiteral("S") + day.toString(QStringLiteral("MMdd")) + QString(order.time).remove(QLatin1Char(':'));
  d.taxKind = order.taxKind.isEmpty() ? QString::fromUtf8(pos::kDuplicate) : order.taxKind;
  d.customer = nb.customer(d.ctmno, day);
  pos::NewBill::apply(bill, d);
  // The buyer's tax ID follows the customer, as the screen fills it when the customer is chosen.
  if (auto c = db::Cursor::openByKey(db, QStringLiteral("ctm"), QStringLiteral("ctmno"), d.ctmno, error);
      c && c->first())
    bill.setField(QStringLiteral("idno"), c->text(QStringLiteral("idno")).trimmed());

  pos::AddRule add(bill);
  for (const SampleLine& l : order.lines) {
    // The result carries the line number and price, which the quantity step below needs to find
    // and price the line just added.
    const pos::AddRule::Result r = add.add(l.goodno, true, {}, pos::AddSettings::read(pos::tillSessionNow()));
    if (!r.added) {
      *error = where + l.goodno + QLatin1Char(' ') + r.message;
      return false;
    }
    if (l.qty != 1) pos::QtyPanel::apply(bill, r.lineNo, Decimal(l.qty), r.price);
  }

  // Read after the last line, when the total is final. A card pays all of it and any cash amount
  // is ignored; without a card, an empty cash text means the exact sum.
  const Decimal total = bill.num(QStringLiteral("tamount"));
  const Decimal card = order.card ? total : Decimal(0);
  const Decimal cash = order.card ? Decimal(0) : order.cash.isEmpty() ? total : Decimal::fromString(order.cash);
  if (cash + card < total) {
    *error = where + QStringLiteral("paid %1 of %2").arg(cash.toString(), total.toString());
    return false;
  }
  bill.setField(QStringLiteral("cashpay"), cash);
  bill.setField(QStringLiteral("crdpay"), card);
  // A total of 185 paid with 200 in cash stores 15 as change; the test above keeps this from going
  // below zero.
  bill.setField(QStringLiteral("retcash"), cash + card - total);

  pos::CheckoutSave save(db);
  pos::SavePlan plan;
  // The order's own time goes into the plan, not the clock's, so the saved bill agrees with its
  // trade time.
  plan.now = QTime::fromString(order.time, QStringLiteral("hh:mm"));
  plan.taker = invoice::NumberTaker::now();
  const pos::SaveResult r = save.save(bill, plan);
  if (!r.ok) {
    *error = where + r.message + QLatin1Char(' ') + r.error;
    return false;
  }
  return true;
}

// The range is stored before any bill. Settings are blanked for the parts left out, because
// putSettings skips empty values: without the range its serial and print mode go, without bills
// everything but those two. The object is changed by this, so a second call does not start from
// what read delivered.
bool SampleDay::apply(db::Database& db, const QDate& today, bool withRange, bool withBills, QString* error) {
  if (withRange && !addRange(db, today, error)) return false;
  if (!withRange) {
    settings_.recpsetno.clear();
    settings_.invprintmode.clear();
  }
  if (!withBills) {
    SampleSettings left;
    left.recpsetno = settings_.recpsetno;
    left.invprintmode = settings_.invprintmode;
    settings_ = left;
    return true;
  }
  // Oldest day first, each day in the order of the clock, so that the numbers run with time.
  for (int back = 7; back >= 1; --back) {
    // The pointers refer into orders_, which must not change while a day is being sold.
    QList<const SampleOrder*> day;
    for (const SampleOrder& o : orders_)
      if (o.days.contains(back)) day << &o;
    // Text order equals clock order for hh:mm, as 09:30 sorts before 14:05; orders of the same
    // time keep their order in the file.
    std::stable_sort(day.begin(), day.end(),
                     [](const SampleOrder* a, const SampleOrder* b) { return a->time < b->time; });
    // The first order that fails ends the run; bills sold before it stay stored as far as this
    // code goes.
    for (const SampleOrder* o : day)
      if (!sell(db, *o, today.addDays(-back), error)) return false;
  }
  return true;
}

// An empty value is skipped, so the setting already in place survives. Nothing is saved until all
// values are put, and the result is that of the save alone.
bool SampleDay::putSettings(const SampleSettings& s) {
  namespace st = frame::setting;
  for (const auto& [key, value] : {std::pair{st::tillno, s.tillno}, std::pair{st::discgoodno, s.discgoodno},
                                   std::pair{st::retailctm, s.retailctm}, std::pair{st::recpsetno, s.recpsetno}})
    if (!value.isEmpty()) st::put(key, value);
  // These two are put as single characters, hence a loop of their own; the empty test also guards
  // the access to the first character.
  for (const auto& [key, value] :
       {std::pair{st::taxdefault, s.taxdefault}, std::pair{st::invprintmode, s.invprintmode}})
    if (!value.isEmpty()) st::put(key, value.at(0));
  return frame::saveSettings();
}

}  // namespace sp::admin
