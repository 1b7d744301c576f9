#pragma once
// Document and master-record numbers from the counter tables of ST: the one-row counters
// (seqno, baseqno), the per-period counters (oseqno, chiseqno, preoseqno), the per-group
// serials (goodkseq, ctmkseq) and the meal number.
//
// A take reads, checks and writes the counter inside one short write transaction that holds the
// counter table against the other workstations (Database::withFileLock); called inside an open
// save transaction it runs in that transaction, so a save that rolls back gives its number back.
// When the caller names the table that keeps the numbers, the take also moves past the highest
// number of the same shape already stored there, in the same transaction.
// A serial that is full, or a number that would not fit, is refused with a message; nothing runs
// into the digits of the next period. Inside an open transaction the message is not shown but
// handed back in CounterResult::detail (the forms answering only a number lose it there).
#include <QDate>
#include <QString>
#include <optional>

namespace sp::db {
class Database;
}

namespace sp::frame {

enum class CounterMode {
  Peek,      // "0": the next number, nothing written (a one-row table without its row gets it)
  Take,      // "1": the next number, written back
  GiveBack,  // "2": the number taken last goes back, when no later number was taken
};

// Where the numbers a counter hands out are kept, for the move past the highest stored one.
struct StoredNumbers {
  QString table;  // "outp", "cashin", "preout", "goods", "ctm"
  QString field;  // "tradeno", "cashino", "goodno", "ctmno"
};

struct CounterOptions {
  db::Database* db = nullptr;               // nullptr: the program's connection
  QString previous;                         // GiveBack: the number handed out
  std::optional<StoredNumbers> pastStored;  // also move past the highest stored number
};

enum class CounterStatus {
  Ok,            // number holds the number (GiveBack: the number given back)
  Typed,         // the scheme has no counter: the number is typed (number holds a typed code as it is)
  Refused,       // full serial, too long a number or a group rule (see shown)
  NotGivenBack,  // GiveBack: a later number was taken meanwhile, so this one stays skipped
  Failed,        // the lock was given up or the engine failed; detail says why, no message shown
};

struct CounterResult {
  CounterStatus status = CounterStatus::Failed;
  QString number;
  bool corrected = false;  // the take was moved past a higher stored number
  // With the move past the stored numbers: the number the counter itself gave before the move,
  // and the highest stored serial of the same shape (-1 when none is stored).
  QString counted;
  qlonglong highestStored = -1;
  // Refused: the message (with its kind letter); Failed: the engine's error.
  QString detail;
  // Refused: the message was shown. Inside an open transaction it is not: the caller shows
  // detail after its save has rolled back, so that no message waits while the tables are held.
  bool shown = false;
  bool ok() const { return status == CounterStatus::Ok; }
};

// Messages of the refusals.
inline constexpr char kMsgDocumentNumberFull[] = "S單據號碼已達上限,請調整單據編號設定";
inline constexpr char kMsgCodeNumberFull[] = "S代號流水號已達上限,請調整代號編號設定";
inline constexpr char kMsgGroupSerialFull[] = "W此群組流水碼已達上限,請重新輸入群組代號!";
inline constexpr char kMsgNumberTooLong[] = "W單據編號長度超過允許範圍,請修正!";
inline constexpr char kMsgMealNumberFull[] = "S用餐編號已達上限,請重新設定用餐起始編號";

// One-row counters: the field holds the whole last number, a head character and the serial.
// The serial is read from the characters after the first (leading digits; blank or other text
// reads as 0); the head passed replaces the stored one (empty counts as a blank, only the first
// character is used). A full serial (99999, 999999) is refused with kMsgDocumentNumberFull, or
// kMsgCodeNumberFull for the master codes of baseqno.
CounterResult takeOneRow(const QString& table, const QString& field, const QString& head, int digits, CounterMode mode,
                         const CounterOptions& options = {});
// head + five digits; empty when refused or failed.
QString getbotno(const QString& table, const QString& field, const QString& head, CounterMode mode,
                 const CounterOptions& options = {});
// head + six digits; empty when refused or failed.
QString getbotno2(const QString& table, const QString& field, const QString& head, CounterMode mode,
                  const CounterOptions& options = {});

// Per-period counters: one row per period holding the period and the last serial, without the
// head. Only rows of exactly the period's shape (period, then `digits` digits) count, so a
// monthly period never reads a daily row of the same month. A new period appends its row.
CounterResult takePeriod(const QString& table, const QString& field, const QString& head, const QString& period,
                         int digits, CounterMode mode, const CounterOptions& options = {});
// head + period + serial of runLength digits; empty when refused or failed.
QString getbotn(const QString& table, const QString& field, const QString& head, CounterMode mode,
                const QString& period, int runLength, const CounterOptions& options = {});

// Reserves blockSize numbers in a one-row counter (head + runLength digits): returns the last
// number before the block (the caller owns that + 1 .. that + blockSize), or -1 when refused
// or failed.
qlonglong getbotnlot2(const QString& table, const QString& field, const QString& head, int blockSize, int runLength,
                      db::Database* db = nullptr);

// The meal number: the numeric field + 1 under the lock, never reset. 0 when refused or failed.
qlonglong getusesno(const QString& table = QStringLiteral("seqno"), const QString& field = QStringLiteral("usesno"),
                    db::Database* db = nullptr);

// ---- A one-row counter set by hand (the parameter editor's counter boxes) ----

// The field of the first row as stored: text right-trimmed, a number as its digits; blank when
// the table has no row yet (nothing is appended). nullopt when it cannot be read (see error).
std::optional<QString> oneRowValue(const QString& table, const QString& field, db::Database* db = nullptr,
                                   QString* error = nullptr);
// Sets the field of the first row under the same lock the takes hold, appending the row when the
// table has none, so that a take never runs between the read of the row and the write. A number
// field takes digit text (blank is 0). False, with error, when nothing was written.
bool setOneRowValue(const QString& table, const QString& field, const QString& value, db::Database* db = nullptr,
                    QString* error = nullptr);

// ---- Numbers by kind, from the settings ----

enum class NumberKind {
  Bill,             // bill of the ordering screen and its checkout (outp.tradeno)
  SalesDocument,    // sales document of the back office (outp.tradeno)
  CashReceipt,      // cash receipt (cashin.cashino)
  AdvanceReceipt,   // advance receipt (preout.cashino), always per day
  InvoicePurchase,  // purchased invoice-number range record (recpseq of TAX)
  GoodsCode,        // goods code (goods.goodno)
  CustomerCode,     // customer code (ctm.ctmno)
};

// The settings a kind is numbered by: its scheme and head characters and the year of datemode.
struct NumberSettings {
  QString scheme;          // billnoscheme, cashnoscheme, recpsetscheme, goodnoscheme, ctmnoscheme
  QString head;            // billnohead, cashnohead, recpsethead, goodnohead, ctmnohead
  bool taiwanYear = true;  // datemode (first string, position 31) "0"
};
// From the flag strings in memory.
NumberSettings numberSettings(NumberKind kind);

enum class PeriodForm { YYMMDD, YYMM, YYYYMMDD };
// The period digits of a date; years are Taiwan years (year - 1911) when taiwanYear.
// YY is the last two digits of the year, YYYY the year zero-padded to four.
QString periodText(const QDate& date, PeriodForm form, bool taiwanYear);

struct NumberPlan {
  enum class Source { Typed, Group, OneRow, PerPeriod };
  Source source = Source::Typed;
  QString table, field;  // the counter
  QString head;          // in front of the number handed out
  QString period;        // PerPeriod
  int digits = 0;        // serial digits
  std::optional<StoredNumbers> pastStored;
};
// How a kind is numbered for a document dated `date` (an invalid date: globals().xtoday).
NumberPlan numberPlan(NumberKind kind, const QDate& date, const NumberSettings& settings);
NumberPlan numberPlan(NumberKind kind, const QDate& date = {});

// Peeks, takes or gives back a number by a plan. Typed and Group plans answer Typed.
CounterResult takeNumber(const NumberPlan& plan, CounterMode mode, db::Database* db = nullptr,
                         const QString& previous = {});
// The same by kind and the current settings.
CounterResult nextNumber(NumberKind kind, CounterMode mode, const QDate& date = {}, db::Database* db = nullptr,
                         const QString& previous = {});

// ---- Group serials ----

enum class CodeGroup {
  Goods,     // goodkseq, codes of 20 characters, serial length goodnodigits (second string, 239)
  Customer,  // ctmkseq, codes of 10 characters, serial length ctmnodigits (second string, 235)
};

// The code for a new record typed as "?" + prefix: the prefix and the group's next serial, taken
// under the lock (the group's row appended when the prefix is new). A code typed without "?"
// answers Typed with the code as typed and touches no counter. Serials whose code is already in
// the master table (goods.goodno, ctm.ctmno; typed by hand earlier) are skipped, and the serial
// used is stored. Refusals: a prefix too long for the code, a stored serial of another length
// than the setting, a full serial. With a serial length of 0 the prefix alone is the group's one
// code, refused once it is a code already.
CounterResult groupserial(CodeGroup group, const QString& typed, db::Database* db = nullptr);
// The same with the serial length given.
CounterResult groupserial(CodeGroup group, const QString& typed, int serialLength, db::Database* db = nullptr);

}  // namespace sp::frame
