#include "invoice/invoicenumbers.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QVariant>
#include <array>
#include <utility>

#include "frame/data/workspace.h"
#include "platform/db/database.h"
#include "platform/db/schema.h"
#include "platform/db/values.h"
#include "platform/text/big5.h"
#include "schema/tax_tables.h"

namespace sp::invoice {
namespace {

using db::Database;

const QString kTax = QStringLiteral("TAX");
const QString kSeq = QStringLiteral("recpseq");
const QString kLog = QStringLiteral("recplog");
constexpr int kDigits = 8;

bool isDigits(const QString& s, int n) {
  if (s.size() != n) return false;
  for (QChar c : s)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
  return true;
}

bool isTrack(const QString& s) {
  return s.size() == 2 && s[0] >= QLatin1Char('A') && s[0] <= QLatin1Char('Z') && s[1] >= QLatin1Char('A') &&
         s[1] <= QLatin1Char('Z');
}

QString pad(qlonglong v) { return QString::number(v).rightJustified(kDigits, QLatin1Char('0')); }

const db::TableDef* logDef() {
  schema::registerTax();
  return db::Registry::instance().table(kLog, kTax);
}

// The statements of the takes, made once for the tables' places: a text kept is found again by
// the connection without hashing it, and its prepared statement is reused.
struct Statements {
  QString read;                         // the record's columns of a serial, the first row
  std::array<QString, 2> setCounter;    // by RangeKind - 1
  std::array<QString, 2> closeCounter;  // the same, closing the record
  QString insertLog, logged, onBill;
};

// The columns a PurchaseRecord holds, in the order the read gives them after the row id.
constexpr const char* kRecordColumns[] = {"tradeno",   "titleno",   "brecpmoth", "erecpmoth", "rphead3",
                                          "rphead2",   "init3",     "init2",     "final3",    "final2",
                                          "nowcount3", "nowcount2", "machno",    "rfixmark",  "clsmark"};
constexpr int kRecordTexts = 13;  // the columns before the two marks

const Statements& statements(Database& d) {
  const QString seq = d.qualified(kTax, kSeq);
  const QString outp = d.qualified(QStringLiteral("ST"), QStringLiteral("outp"));
  // By the tables' places: one entry for each kind of connection the program opens.
  thread_local QHash<std::pair<QString, QString>, Statements> made;
  auto it = made.constFind({seq, outp});
  if (it != made.constEnd()) return *it;
  Statements s;
  QStringList cols{QStringLiteral("\"_rowid\"")};
  for (const char* c : kRecordColumns) cols << Database::quote(QLatin1String(c));
  s.read = QStringLiteral("SELECT %1 FROM %2 WHERE \"tradeno\" = ? ORDER BY \"_rowid\"%3")
               .arg(cols.join(QStringLiteral(", ")), seq, d.limit(1));
  for (int k = 0; k < 2; ++k) {
    const QString set =
        QStringLiteral("UPDATE %1 SET %2 = ?")
            .arg(seq, Database::quote(k == 0 ? QStringLiteral("nowcount3") : QStringLiteral("nowcount2")));
    s.setCounter[k] = set + QStringLiteral(" WHERE \"_rowid\" = ?");
    s.closeCounter[k] = set + QStringLiteral(", \"clsmark\" = 1 WHERE \"_rowid\" = ?");
  }
  const QString log = d.qualified(kTax, kLog);
  s.insertLog = QStringLiteral(
                    "INSERT INTO %1 (\"recpno\", \"tradeno\", \"machno\", \"userno\", \"takenat\", \"billno\") "
                    "VALUES (?, ?, ?, ?, ?, ?)")
                    .arg(log);
  s.logged = QStringLiteral("SELECT 1 FROM %1 WHERE \"recpno\" = ?").arg(log);
  s.onBill = QStringLiteral("SELECT 1 FROM %1 WHERE \"recpno\" = ?%2").arg(outp, d.limit(1));
  return *made.insert({seq, outp}, s);
}

// The first row of the serial with its row id; false only when the engine fails.
bool readRecord(Database& d, const Statements& sql, const QString& serial, PurchaseRecord* r, qlonglong* rowid,
                QString* error) {
  QList<QVariantList> rows;
  if (!d.select(sql.read, {text::rtrim(serial)}, &rows)) {
    if (error) *error = d.lastError();
    return false;
  }
  *r = PurchaseRecord{};
  if (rowid) *rowid = 0;
  if (rows.isEmpty()) return true;
  const QVariantList& row = rows.first();
  if (rowid) *rowid = row.value(0).toLongLong();
  // As stored: texts right-trimmed (a null is blank), the marks integers (a null is 0).
  QString texts[kRecordTexts];
  for (int i = 0; i < kRecordTexts; ++i) texts[i] = text::rtrim(row.value(i + 1).toString());
  auto mark = [&](int i) { return static_cast<int>(row.value(i + 1).toLongLong()); };
  r->found = true;
  r->tradeno = texts[0];
  r->titleno = texts[1];
  r->brecpmoth = texts[2];
  r->erecpmoth = texts[3];
  r->rphead3 = texts[4];
  r->rphead2 = texts[5];
  r->init3 = texts[6];
  r->init2 = texts[7];
  r->final3 = texts[8];
  r->final2 = texts[9];
  r->nowcount3 = texts[10];
  r->nowcount2 = texts[11];
  r->machno = texts[12];
  r->rfixmark = mark(kRecordTexts);
  r->clsmark = mark(kRecordTexts + 1);
  return true;
}

struct Range {
  QString track, first, end, counter;
};

Range rangeOf(const PurchaseRecord& r, RangeKind kind) {
  if (kind == RangeKind::Triplicate) return {r.rphead3, r.init3, r.final3, r.nowcount3};
  return {r.rphead2, r.init2, r.final2, r.nowcount2};
}

// A number already issued: in the log, or on a stored bill.
bool alreadyIssued(Database& d, const Statements& sql, const QString& number, bool billsStored, bool* issued,
                   QString* error) {
  *issued = false;
  QList<QVariantList> rows;
  if (!d.select(sql.logged, {number}, &rows)) {
    *error = d.lastError();
    return false;
  }
  if (!rows.isEmpty()) {
    *issued = true;
    return true;
  }
  if (!billsStored) return true;
  if (!d.select(sql.onBill, {number}, &rows)) {
    *error = d.lastError();
    return false;
  }
  *issued = !rows.isEmpty();
  return true;
}

// The next number of a range that is not issued yet, from the counter; `value` past the end when
// none is left. false only when the engine fails.
bool nextFree(Database& d, const Statements& sql, const Range& range, qlonglong* value, QString* error) {
  const qlonglong first = range.first.toLongLong();
  const qlonglong end = range.end.toLongLong();
  qlonglong n = range.counter.isEmpty() ? first : std::max(range.counter.toLongLong() + 1, first);
  const bool bills = d.tableExists(QStringLiteral("ST"), QStringLiteral("outp"));
  for (; n <= end; ++n) {
    bool issued = false;
    if (!alreadyIssued(d, sql, range.track + pad(n), bills, &issued, error)) return false;
    if (!issued) break;
  }
  *value = n;
  return true;
}

// Whether a range can give numbers at all.
bool setUp(const Range& range) {
  return isTrack(range.track) && isDigits(range.first, kDigits) && isDigits(range.end, kDigits) &&
         (range.counter.isEmpty() || isDigits(range.counter, kDigits));
}

// Makes the log when this TAX lacks it (an older TAX, or one the linked invoice program made).
// Runs while `recpseq` is held, so two takers never both create it.
bool ensureLog(Database& d, QString* error) {
  if (d.tableExists(kTax, kLog)) return true;
  if (!d.createTable(*logDef())) {
    *error = d.lastError();
    return false;
  }
  return true;
}

// The log's fields in the order of Statements::insertLog.
struct LogFields {
  const db::FieldDef *recpno, *tradeno, *machno, *userno, *takenat, *billno;
};

LogFields logFields() {
  const db::TableDef* log = logDef();
  auto f = [&](const char* name) { return log->field(QLatin1String(name)); };
  return {f("recpno"), f("tradeno"), f("machno"), f("userno"), f("takenat"), f("billno")};
}

// Issues the next number of the record's range (read under the lock, row `rowid`) and logs it
// with the bill. false only when the engine fails; r says what came of it.
bool issue(Database& d, const Statements& sql, const PurchaseRecord& rec, qlonglong rowid, RangeKind kind,
           const QString& bill, const NumberTaker& taker, TakeResult* r, QString* error) {
  const Range range = rangeOf(rec, kind);
  if (!setUp(range)) {
    r->status = TakeStatus::NotSetUp;
    return true;
  }
  const qlonglong end = range.end.toLongLong();
  qlonglong n = 0;
  if (!nextFree(d, sql, range, &n, error)) return false;
  if (n > end) {
    r->status = TakeStatus::UsedUp;
    return true;
  }
  const QString digits = pad(n);
  const int k = kind == RangeKind::Triplicate ? 0 : 1;
  r->closed = n == end;
  if (!d.exec(r->closed ? sql.closeCounter[k] : sql.setCounter[k], {digits, rowid})) {
    *error = d.lastError();
    return false;
  }
  const LogFields log = logFields();
  auto stored = [](const db::FieldDef* f, const QVariant& v) { return db::toStorage(*f, db::normalize(*f, v)); };
  const QString number = range.track + digits;
  if (!d.exec(sql.insertLog, {stored(log.recpno, number), stored(log.tradeno, rec.tradeno),
                              stored(log.machno, taker.machine), stored(log.userno, taker.user),
                              stored(log.takenat, taker.at.isValid() ? taker.at : QDateTime::currentDateTime()),
                              stored(log.billno, text::rtrim(bill))})) {
    *error = d.lastError();
    return false;
  }
  r->status = TakeStatus::Ok;
  r->number = number;
  return true;
}

TakeResult failedWith(const QString& detail) {
  TakeResult r;
  r.status = TakeStatus::Failed;
  r.detail = detail;
  return r;
}

// What a take under the lock comes to when the lock or the engine failed (`ran`: the work began).
TakeResult notTaken(Database& d, bool ran, const QString& error) {
  if (!ran && !d.inTransaction() && error.isEmpty() &&
      d.lastError().contains(QLatin1String("lock"), Qt::CaseInsensitive)) {
    // The lock stayed busy and the lock handler was answered Cancel (or there was none to ask).
    TakeResult c;
    c.status = TakeStatus::LockCancelled;
    c.detail = d.lastError();
    return c;
  }
  return failedWith(error.isEmpty() ? d.lastError() : error);
}

}  // namespace

InvoiceNumbers::InvoiceNumbers(db::Database* db, NumberTaker taker) : db_(db), taker_(std::move(taker)) {
  schema::registerTax();
}

db::Database& InvoiceNumbers::db() const { return db_ ? *db_ : *frame::database(); }

PurchaseRecord InvoiceNumbers::record(const QString& serial) const {
  PurchaseRecord r;
  Database& d = db();
  readRecord(d, statements(d), serial, &r, nullptr, nullptr);
  return r;
}

TakeResult InvoiceNumbers::take(const QString& serial, RangeKind kind, const QString& bill) {
  Database& d = db();
  const Statements& sql = statements(d);
  TakeResult r;
  QString error;
  bool ran = false;
  const bool ok = d.withFileLock({kSeq}, [&] {
    ran = true;
    if (!ensureLog(d, &error)) return false;
    PurchaseRecord rec;
    qlonglong rowid = 0;
    if (!readRecord(d, sql, serial, &rec, &rowid, &error)) return false;
    if (!rec.found) {
      r.status = TakeStatus::NoRecord;
      return true;
    }
    return issue(d, sql, rec, rowid, kind, bill, taker_, &r, &error);
  });
  return ok ? r : notTaken(d, ran, error);
}

TakeResult InvoiceNumbers::peek(const QString& serial, RangeKind kind) const {
  Database& d = db();
  TakeResult r;
  QString error;
  PurchaseRecord rec;
  const Statements& sql = statements(d);
  if (!readRecord(d, sql, serial, &rec, nullptr, &error)) return failedWith(error);
  if (!rec.found) {
    r.status = TakeStatus::NoRecord;
    return r;
  }
  const Range range = rangeOf(rec, kind);
  if (!setUp(range)) {
    r.status = TakeStatus::NotSetUp;
    return r;
  }
  qlonglong n = 0;
  if (d.tableExists(kTax, kLog)) {
    if (!nextFree(d, sql, range, &n, &error)) return failedWith(error);
  } else {
    n = range.counter.isEmpty() ? range.first.toLongLong()
                                : std::max(range.counter.toLongLong() + 1, range.first.toLongLong());
  }
  if (n > range.end.toLongLong()) {
    r.status = TakeStatus::UsedUp;
    return r;
  }
  r.status = TakeStatus::Ok;
  r.number = range.track + pad(n);
  return r;
}

QString InvoiceNumbers::current(const QString& serial, int taxmark) const {
  const PurchaseRecord rec = record(serial);
  if (!rec.found) return {};
  const bool triplicate = taxmark == 1 || rec.rfixmark == 1;
  const QString track = triplicate ? rec.rphead3 : rec.rphead2;
  const QString counter = triplicate ? rec.nowcount3 : rec.nowcount2;
  return text::rtrim(track.leftJustified(2, QLatin1Char(' ')) + counter);
}

bool InvoiceNumbers::rangeFor(int taxmark, int rfixmark, RangeKind* kind) {
  if (taxmark == 1 || rfixmark == 1) {
    *kind = RangeKind::Triplicate;
    return true;
  }
  if (taxmark == 2) {
    *kind = RangeKind::Duplicate;
    return true;
  }
  return false;
}

QString InvoiceNumbers::checkBeforeTake(const PurchaseRecord& r, const QDate& billDate) {
  // Counters and ends are eight digits, so text order is number order; a blank counter sorts first.
  auto usedUp = [](const QString& counter, const QString& end) { return counter >= end; };
  if (r.rfixmark == 1) {
    if (r.rphead3.isEmpty() || r.init3.isEmpty() || r.final3.isEmpty()) return QString::fromUtf8(kMsgSetupWrong02);
    if (usedUp(r.nowcount3, r.final3)) return QString::fromUtf8(kMsgUsedUp);
  } else {
    for (const QString* f : {&r.rphead3, &r.rphead2, &r.init3, &r.init2, &r.final3, &r.final2})
      if (f->isEmpty()) return QString::fromUtf8(kMsgSetupWrong03);
    if (usedUp(r.nowcount3, r.final3) || usedUp(r.nowcount2, r.final2)) return QString::fromUtf8(kMsgUsedUp);
  }
  const QString month = invoiceMonth(billDate);
  if (month != r.brecpmoth.trimmed() && month != r.erecpmoth.trimmed()) return QString::fromUtf8(kMsgWrongMonth);
  return {};
}

QString InvoiceNumbers::invoiceMonth(const QDate& date) {
  if (!date.isValid()) return {};
  return QString::number(date.year() - 1911) + QString::number(date.month()).rightJustified(2, QLatin1Char('0'));
}

QString InvoiceNumbers::checkDigit(const QString& number, int method) {
  const QString n = number.leftJustified(10, QLatin1Char(' ')).left(10);
  const QString digits = n.mid(2, kDigits);
  if (method == 1) {
    if (!isTrack(n.left(2)) || !isDigits(digits, kDigits)) return {};
    static const int weights[10] = {1, 3, 7, 9, 1, 3, 7, 9, 1, 3};
    int values[10];
    for (int i = 0; i < 2; ++i) values[i] = std::min((n[i].unicode() - 'A') / 3 + 1, 9);
    for (int i = 0; i < kDigits; ++i) values[2 + i] = digits[i].unicode() - '0';
    int sum = 0;
    for (int i = 0; i < 10; ++i) sum += values[i] * weights[i];
    return QString::number(9 - sum % 10);
  }
  if (method == 2 || method == 3) {
    const qlonglong m = method == 2 ? 13 : 11;
    // A blank number counts as 0; the difference is taken before it is multiplied.
    const qlonglong a = digits.trimmed().toLongLong();
    const qlonglong b = a / m;
    const qlonglong c = (a - b) * m;
    return QString::number(c % 10);
  }
  return {};
}

BillNumber InvoiceNumbers::takeForBill(const QString& serial, int taxmark, const QDate& billDate, const QString& bill) {
  Database& d = db();
  const Statements& sql = statements(d);
  BillNumber out;
  PurchaseRecord rec;
  TakeResult t;
  QString error;
  bool ran = false;
  // The checks read the record the take then counts on, once, under the lock.
  const bool ok = d.withFileLock({kSeq}, [&] {
    ran = true;
    qlonglong rowid = 0;
    if (!readRecord(d, sql, serial, &rec, &rowid, &error)) return false;
    out.message = checkBeforeTake(rec, billDate);
    if (!out.message.isEmpty()) return true;
    RangeKind kind;
    if (!rangeFor(taxmark, rec.rfixmark, &kind)) {  // zero-rated with separate ranges: no number
      t.status = TakeStatus::Ok;
      return true;
    }
    return ensureLog(d, &error) && issue(d, sql, rec, rowid, kind, bill, taker_, &t, &error);
  });
  if (ok && !out.message.isEmpty()) {
    out.status = rec.found ? TakeStatus::NotSetUp : TakeStatus::NoRecord;
    if (out.message == QString::fromUtf8(kMsgUsedUp)) out.status = TakeStatus::UsedUp;
    return out;
  }
  if (!ok) t = notTaken(d, ran, error);
  out.status = t.status;
  out.detail = t.detail;
  switch (t.status) {
    case TakeStatus::Ok:
      out.ok = true;
      out.number = t.number;
      break;
    case TakeStatus::UsedUp: out.message = QString::fromUtf8(kMsgUsedUp); break;
    case TakeStatus::NoRecord: out.message = QString::fromUtf8(kMsgSetupWrong03); break;
    case TakeStatus::NotSetUp:
      out.message = QString::fromUtf8(rec.rfixmark == 1 ? kMsgSetupWrong02 : kMsgSetupWrong03);
      break;
    case TakeStatus::LockCancelled:
    case TakeStatus::Failed: break;
  }
  return out;
}

QString getrecp(const QString& table, const QString& counterField, const QString& trackField, const QString& mode,
                const QString& /*unused*/, int kind, const QString& serial, db::Database* db) {
  const QString nodata = QStringLiteral("NODATA");
  const QString t = table.trimmed().toLower(), c = counterField.trimmed().toLower(), h = trackField.trimmed().toLower();
  RangeKind range;
  if (t == kSeq && c == QLatin1String("nowcount3") && h == QLatin1String("rphead3") && kind == 1)
    range = RangeKind::Triplicate;
  else if (t == kSeq && c == QLatin1String("nowcount2") && h == QLatin1String("rphead2") && kind == 2)
    range = RangeKind::Duplicate;
  else return nodata;
  InvoiceNumbers numbers(db, NumberTaker::now());
  TakeResult r;
  if (mode == QLatin1String("1")) r = numbers.take(serial, range);
  else if (mode == QLatin1String("0")) r = numbers.peek(serial, range);
  else return nodata;
  return r.ok() ? r.number : nodata;
}

QString getnowrecp(const QString& serial, int taxmark, db::Database* db) {
  return InvoiceNumbers(db).current(serial, taxmark);
}

}  // namespace sp::invoice
