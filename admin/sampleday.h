#pragma once
// What the sample data gets on the day it is loaded, from the plan `dated.json` beside its
// database files: the invoice range of that day's two-month period (both kinds, with the
// period's tracks) and a week of bills before that day. The bills go through the checkout's own
// rules and save, so that their lines, totals, stock, receipts and counters agree as if a
// cashier had sold them. The plan also names what the settings must point at: the machine, the
// discount goods and the retail customer, and how the till bills as the week's bills were made
// (the tax kind of a new bill, the invoice device); the range's serial comes from the run.
#include <QDate>
#include <QList>
#include <QString>
#include <optional>
#include <utility>

namespace sp::db {
class Database;
}

namespace sp::admin {

inline constexpr char kSamplePlanFile[] = "dated.json";

// The settings the load puts once the data are in place.
struct SampleSettings {
  QString tillno, discgoodno, retailctm, recpsetno;
  // One-digit choices, blank when the load leaves them: taxdefault goes with the bills,
  // invprintmode with the range it issues from.
  QString taxdefault, invprintmode;
  bool operator==(const SampleSettings&) const = default;
};

struct SampleLine {
  QString goodno;
  int qty = 1;
};

// One order of the plan, sold on each day of `days` (days before the load day, 1 = yesterday).
struct SampleOrder {
  QList<int> days;
  QString time, schno, salesno, ctmno;  // ctmno blank: the retail customer
  QString taxKind;                      // "三聯", "二聯"; blank: "二聯"
  QList<SampleLine> lines;
  QString cash;       // the cash handed over; blank: exactly the total
  bool card = false;  // paid by card, the whole total
};

struct SampleRange {
  QString titleno, rphead3, init3, final3, rphead2, init2, final2;
};

class SampleDay {
 public:
  // The plan of a sample folder; nullopt with `error` when it cannot be read.
  static std::optional<SampleDay> read(const QString& path, QString* error);

  // Writes the range (`withRange`, into TAX) and the week of bills (`withBills`, into ST) into
  // `db`, with no transaction open: every bill is one save. settings() then names only what was
  // written: the range's serial and the invoice device with the range, the machine, discount
  // goods, retail customer and tax kind with the bills.
  bool apply(db::Database& db, const QDate& today, bool withRange, bool withBills, QString* error);
  SampleSettings settings() const { return settings_; }

  // The two-month invoice period of a day, as the first and second month (11301, 11302).
  static std::pair<QString, QString> invoicePeriod(const QDate& day);
  // Puts the settings that are not blank in memory and saves the settings file; false when the
  // save failed (shown).
  static bool putSettings(const SampleSettings& s);

  const QList<SampleOrder>& orders() const { return orders_; }

 private:
  bool addRange(db::Database& db, const QDate& today, QString* error);
  bool sell(db::Database& db, const SampleOrder& order, const QDate& day, QString* error);

  SampleSettings settings_;
  SampleRange range_;
  QList<SampleOrder> orders_;
};

}  // namespace sp::admin
