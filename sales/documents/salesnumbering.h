#pragma once
// The number of a sales document: New only looks at the next number, Save takes it inside its
// own transaction (so a save that rolls back gives it back), and the date field looks again
// whenever the date changes under the per-day and per-month schemes.
//
//   SalesNumbering numbering(db, NumberCopies::current());       // copies taken when the form opens
//   const QString shown = numbering.peek(date).number;            // New
//   ... inside the save's transaction guard:
//   const NumberTake t = numbering.take(date, typedNumber);       // Save while adding
//   if (!t.ok()) { refusal = t.message; return false; }           // shown after the rollback
#include <QDate>
#include <QString>

#include "frame/data/counters.h"

namespace sp::db {
class Database;
}

namespace sp::sales {

// The form's caption, the system name of its change-log rows.
inline constexpr char kSalesSystemName[] = "客戶銷貨資料管理系統";
inline constexpr char kMsgNoTypedNumber[] = "W未輸入銷貨單號,故不可存檔";
inline constexpr char kMsgNoDocumentDate[] = "X銷貨日期未輸入";
// Change-log marks of a take under the continuous scheme.
inline constexpr char kMarkCounted[] = "STARTA-";   // the counter advanced, its number
inline constexpr char kMarkStored[] = "STARTB-";    // the serial taken, the highest stored as note
inline constexpr char kMarkMoved[] = "STARTBB-";    // moved past the stored numbers, the new serial
inline constexpr char kMarkNumbered[] = "STARTC-";  // the document's number

enum class NumberScheme {
  Continuous,  // "0" (and any value that is no other scheme): head + 5 digits, seqno.outseqno
  Typed,       // "1": typed by the user
  Daily,       // "2": YYYYMMDD + 2 digits, no head, oseqno
  Monthly,     // "3": head + YYMM + 4 digits, oseqno
};

// The numbering settings the form copies when it opens (New and Save use these copies).
struct NumberCopies {
  QString billnoscheme;               // first string, 241
  QString billnohead;                 // first string, 284
  QChar datemode = QLatin1Char(' ');  // first string, 31
  // From the flag strings now.
  static NumberCopies current();
  NumberScheme scheme() const;
  frame::NumberSettings settings() const;
};

// How a sales document dated `date` is numbered under the copies (an invalid date: the working
// date): the counters' plan of the sales document.
frame::NumberPlan numberPlan(const QDate& date, const NumberCopies& copies);

struct NumberTake {
  frame::CounterStatus status = frame::CounterStatus::Failed;
  QString number;          // Ok: the document's number
  QString message;         // Refused: the message to show (kind letter first), after the rollback
  bool shown = false;      // Refused outside a transaction: the counter showed it already
  QString error;           // Failed: the engine's error, for the log
  bool corrected = false;  // moved past a higher stored number
  bool ok() const { return status == frame::CounterStatus::Ok; }
};

// What leaving the date field does while adding.
struct DateCheck {
  enum class Outcome {
    Unchecked,  // not adding, or a scheme without a date in its number: nothing changes
    NoDate,     // ask kMsgNoDocumentDate; either answer keeps the focus in the date field
    Numbered,   // show `number`, lock the number field, enable the record bar
    Refused,    // the period's serial is full: the counter showed `message`; the field stays
  };
  Outcome outcome = Outcome::Unchecked;
  QString number;
  bool projectToo = false;  // caseon and casebybill "1": the project code takes the number
  QString message;
};

class SalesNumbering {
 public:
  explicit SalesNumbering(db::Database& db, NumberCopies copies = NumberCopies::current(),
                          QString systemName = QString::fromUtf8(kSalesSystemName));

  const NumberCopies& copies() const { return copies_; }
  bool typed() const { return copies_.scheme() == NumberScheme::Typed; }

  // New: the number the document would take when saved now, already past the highest stored
  // number of its shape; nothing is written. Typed for the typed scheme (the field stays blank).
  frame::CounterResult peek(const QDate& date) const;

  // Save while adding, inside the open save transaction: the counter is advanced (and moved past
  // the stored numbers) in that transaction, so a rollback gives the number back. The typed
  // scheme takes the typed number and refuses a blank one. The change-log rows of the take are
  // written in the same transaction.
  NumberTake take(const QDate& date, const QString& typedNumber) const;

  // Leaving the date field. `adding` is the form's state; the scheme and the project switches are
  // read from the settings as they are now.
  DateCheck checkDate(const QDate& date, bool adding) const;

  // Leaving the number field while adding under the typed scheme: whether the project code takes
  // the typed number (caseon and casebybill both "1", read now).
  static bool projectFollowsNumber();

 private:
  void log(const QString& number, const QString& mark, const QString& note = {}) const;

  db::Database& db_;
  NumberCopies copies_;
  QString systemName_;
};

}  // namespace sp::sales
