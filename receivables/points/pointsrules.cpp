/*
 * Rebuilds customers' point and prepaid balances from the stored documents, keeps the points mode
 * setting, checks the formula text and selects the rows of the two point lists. Both rebuilds take
 * the same path: a read step collects totals and differences into maps held by the rebuild
 * function, then write steps post from those maps, all inside one runLocked call. The read step
 * must therefore come first, and the write steps rely on what it left behind. The two list
 * functions do not write to tables; they copy the rows they keep into an in-memory cursor.
 */
#include "receivables/points/pointsrules.h"

#include <QMap>
#include <algorithm>
#include <map>

#include "frame/data/changelog.h"
#include "frame/settings/settingscatalog.h"
#include "platform/db/values.h"
#include "platform/text/big5.h"
#include "pos/rules/pointsformula.h"
#include "receivables/points/coderange.h"
#include "schema/balances.h"

namespace sp::receivables {

namespace st = frame::setting;

namespace {

using Row = QList<QVariant>;

// Text that is no number, or a negative one, counts as 0, so a damaged setting gives whole
// amounts: "2 " gives 2, while "x" and "-1" give 0.
int digit(const QString& s) {
  bool ok = false;
  const int d = s.trimmed().toInt(&ok);
  return ok && d >= 0 ? d : 0;
}

// The one form in which codes are compared here. Map keys, range tests and blank tests all go
// through it, so the same code read from two tables meets in one entry.
QString code(const QVariant& v) { return db::keyText(v.toString()); }

// Rows of a table, the fields in the order asked, read as stored (inside the caller's transaction).
bool readRows(db::Database& db, const QString& table, const QStringList& fields, QList<Row>* out, QString* error) {
  // Table and field names are looked up before any SQL is built, so an unknown name ends as an
  // error text instead of a failed query.
  const db::TableDef* def = db.tableDef(table);
  if (!def) {
    if (error) *error = QStringLiteral("no table %1").arg(table);
    return false;
  }
  QStringList cols;
  QList<const db::FieldDef*> defs;
  for (const QString& f : fields) {
    const db::FieldDef* fd = def->field(f);
    if (!fd) {
      if (error) *error = QStringLiteral("no field %1.%2").arg(table, f);
      return false;
    }
    // defs and cols grow together, which lets column i of the result be converted with defs[i]
    // below.
    defs << fd;
    cols << db::Database::quote(fd->name);
  }
  QList<QVariantList> raw;
  if (!db.select(QStringLiteral("SELECT %1 FROM %2").arg(cols.join(QStringLiteral(", ")), db.qualified(*def)), {},
                 &raw)) {
    if (error) *error = db.lastError();
    return false;
  }
  // Cleared only once the select has succeeded; after a failure the caller's list still holds what
  // it held before.
  out->clear();
  out->reserve(raw.size());
  for (const QVariantList& r : raw) {
    Row row;
    for (int i = 0; i < defs.size(); ++i) row << db::fromStorage(*defs[i], r.value(i));
    out->append(row);
  }
  return true;
}

// Codes as keys: right-trimmed, compared in Big5 order.
struct Big5Less {
  bool operator()(const QString& a, const QString& b) const { return text::big5Compare(a, b) < 0; }
};

// Posts one value to the row with the given keys. With `create` a missing row may be added; the
// ctm writes pass false, since their codes were just read from ctm.
bool setField(db::Database& db, const QString& table, const QMap<QString, QVariant>& keys, const QString& field,
              const Decimal& value, bool create, QString* error) {
  db::Database::Posting p;
  p.table = table;
  p.keys = keys;
  p.set.insert(field, QVariant::fromValue(value));
  p.createIfMissing = create;
  if (db.post(p)) return true;
  if (error) *error = db.lastError();
  return false;
}

// Reads and writes under the write lock of the tables, in one transaction: a save of another
// workstation waits for it (or it for that save, asking the lock handler), so nothing saved
// meanwhile is overwritten. `code` gets one digit per write: "1" done, "0" failed or not reached.
RecomputeResult runLocked(db::Database& db, const QStringList& tables, const std::function<bool()>& read,
                          const QList<std::function<bool()>>& writes, QString* error) {
  RecomputeResult res;
  QString code;
  const bool ok = db.withFileLock(tables, [&] {
    // Each run of this block starts with empty digits and no error, so a repeated run adds nothing
    // to the results of an earlier one.
    code.clear();
    error->clear();
    if (!read()) return false;
    bool all = true;
    for (const auto& w : writes) {
      // After the first failure `all` is false and w() is no longer called, yet a digit is still
      // added. With two writes, a failure of the second gives "10" and a failure of the first
      // gives "00".
      const bool done = all && w();
      code += done ? QLatin1Char('1') : QLatin1Char('0');
      all = done;
    }
    return all;
  });
  res.ok = ok;
  // If the read fails or the lock is not obtained, no digits were collected, so the code is filled
  // with one "0" per write: "00" for two.
  res.code = code.size() == writes.size() ? code : QString(writes.size(), QLatin1Char('0'));
  if (ok) res.code = QString(writes.size(), QLatin1Char('1'));
  // The text set by a step comes first; when the steps left none, as when the lock itself fails,
  // the database's last error is used.
  res.error = error->isEmpty() ? db.lastError() : *error;
  if (!ok) res.failure = db.lastFailure();
  res.backend = db.backend();
  return res;
}

}  // namespace

// Both settings are stored as text, so digit() turns the chosen one into a count. Callers pass the
// result to recomputePrepaid as `decimals`.
int postingDecimals() {
  return digit(st::amountDecimals() == st::AmountDecimals::Standard ? st::stored(st::amtdec) : st::stored(st::altdec));
}

// The digits in the brackets show how far the save came, in the order the rebuild wrote its
// tables.
QString RecomputeResult::message() const {
  if (ok) return QString::fromUtf8(kMsgRecomputeDone);
  return db::withFailureReason(QStringLiteral("S存檔不成功!請重存!(") + code + QStringLiteral(")"), failure, backend);
}

RecomputeResult recomputePoints(db::Database& db, const QString& from, const QString& to) {
  const CodeRange range(from, to);
  std::map<QString, Decimal, Big5Less> changes;  // customer -> rebuilt balance, where it differs
  QString error;

  int filled = 0;
  auto read = [&] {
    // The lambdas share changes and filled by reference, so they are reset here and a repeated
    // read does not mix with old results.
    changes.clear();
    filled = 0;
    QList<Row> bills, customers;
    if (!readRows(db, QStringLiteral("outp"),
                  {QStringLiteral("ctmno"), QStringLiteral("rctmno1"), QStringLiteral("rctmno2"),
                   QStringLiteral("addpoint"), QStringLiteral("usepoint")},
                  &bills, &error) ||
        !readRows(db, QStringLiteral("ctm"), {QStringLiteral("ctmno"), QStringLiteral("pointqty")}, &customers, &error))
      return false;
    std::map<QString, Decimal, Big5Less> totals;
    for (const Row& b : bills) {
      const QString ctmno = code(b[0]);
      QString pointCustomer = code(b[1]);
      // A blank point customer counts as the bill's own customer, the same value writeOutp stores
      // later. The totals thus do not depend on the fill having been written.
      if (pointCustomer.isEmpty()) pointCustomer = ctmno;
      // Counted ahead of the range test because the fill covers bills of all customers. A bill
      // with both fields blank counts once.
      if ((code(b[1]).isEmpty() || code(b[2]).isEmpty()) && !ctmno.isEmpty()) ++filled;
      if (!range.contains(pointCustomer)) continue;
      // Example: two bills for C1, one adding 10 and using 4, the other adding 5, total 11. If ctm
      // holds 9, `changes` gets C1 = 11; if it holds 11, C1 is left out and not written.
      totals[pointCustomer] += db::toDecimal(b[3]) - db::toDecimal(b[4]);
    }
    // Every customer in the range takes its total, 0 without one; a total of a code not on file is dropped.
    for (const Row& c : customers) {
      const QString ctmno = code(c[0]);
      if (!range.contains(ctmno)) continue;
      const auto t = totals.find(ctmno);
      const Decimal want = t == totals.end() ? Decimal(0) : t->second;
      if (db::toDecimal(c[1]) != want) changes[ctmno] = want;
    }
    return true;
  };
  // Stops at the first failed posting and returns false, which also keeps runLocked from starting
  // writeOutp.
  auto writeCtm = [&] {
    for (const auto& [ctmno, value] : changes)
      if (!setField(db, QStringLiteral("ctm"), {{QStringLiteral("ctmno"), ctmno}}, QStringLiteral("pointqty"), value,
                    false, &error))
        return false;
    return true;
  };
  auto writeOutp = [&] {
    // Without blank fields the two updates over the whole table are skipped.
    if (filled == 0) return true;
    // The read step has already found outp through the same lookup, so the definition is present
    // here.
    const db::TableDef* outp = db.tableDef(QStringLiteral("outp"));
    const QString t = db.qualified(*outp);
    // Each column is filled by its own statement, so a bill with only one blank field keeps the
    // customer named in the other.
    for (const char* f : {"rctmno1", "rctmno2"}) {
      const QString col = db::Database::quote(QLatin1String(f));
      if (!db.exec(QStringLiteral("UPDATE %1 SET %2 = \"ctmno\" WHERE (%2 IS NULL OR %2 = '') AND \"ctmno\" <> ''")
                       .arg(t, col))) {
        error = db.lastError();
        return false;
      }
    }
    return true;
  };
  RecomputeResult res =
      runLocked(db, {QStringLiteral("outp"), QStringLiteral("ctm")}, read, {writeCtm, writeOutp}, &error);
  if (res.ok) {
    // Set only on success, so a failed rebuild reports 0 changed and 0 filled.
    res.changed = int(changes.size());
    res.filled = filled;
  }
  return res;
}

RecomputeResult recomputePrepaid(db::Database& db, const QString& from, const QString& to, int decimals,
                                 const std::function<void(const QString&)>& progress) {
  const CodeRange range(from, to);
  using Key = std::pair<QString, QString>;  // customer, currency
  // Orders by customer, then by currency, so the currencies of one customer stand together and
  // progress reports them in that order.
  struct KeyLess {
    bool operator()(const Key& a, const Key& b) const {
      if (const int c = text::big5Compare(a.first, b.first)) return c < 0;
      return text::big5Compare(a.second, b.second) < 0;
    }
  };
  std::map<Key, Decimal, KeyLess> perCurrency;       // rebuilt cprepay, every total
  std::map<Key, bool, KeyLess> rowStored;            // cprepay rows of the range: already right?
  std::map<QString, Decimal, Big5Less> homeChanges;  // ctm.prepay where it differs
  QString error;

  int changed = 0;
  auto read = [&] {
    perCurrency.clear();
    rowStored.clear();
    homeChanges.clear();
    // The write step counts this up as it goes, so it must return to 0 whenever the read starts
    // again.
    changed = 0;
    QList<Row> receipts, advances, balances, customers;
    const QStringList docFields{QStringLiteral("ctmno"), QStringLiteral("prepay"), QStringLiteral("curtype"),
                                QStringLiteral("exrate")};
    if (!readRows(db, QStringLiteral("cashin"), docFields, &receipts, &error) ||
        !readRows(
            db, QStringLiteral("preout"),
            {QStringLiteral("ctmno"), QStringLiteral("preamt"), QStringLiteral("curtype"), QStringLiteral("exrate")},
            &advances, &error) ||
        !readRows(db, QStringLiteral("cprepay"),
                  {QStringLiteral("ctmno"), QStringLiteral("curtype"), QStringLiteral("prepay")}, &balances, &error) ||
        !readRows(db, QStringLiteral("ctm"), {QStringLiteral("ctmno"), QStringLiteral("prepay")}, &customers, &error))
      return false;
    std::map<QString, Decimal, Big5Less> home;
    // Adds one document to both totals. Receipts use up prepaid money and enter negative, advances
    // positive: 100 advanced and 40 spent in one currency leave 60.
    auto count = [&](const Row& r, bool spent) {
      const QString ctmno = code(r[0]);
      if (!range.contains(ctmno)) return;
      const Decimal amount = spent ? -db::toDecimal(r[1]) : db::toDecimal(r[1]);
      perCurrency[{ctmno, code(r[2])}] += amount;
      // Each document is converted at its own rate and rounded before adding. Converting the
      // currency total instead could give another result, as the documents may carry different
      // rates.
      home[ctmno] += schema::toHome(amount, db::toDecimal(r[3]), decimals);
    };
    for (const Row& r : receipts) count(r, true);
    for (const Row& r : advances) count(r, false);
    for (const Row& b : balances) {
      const Key k{code(b[0]), code(b[1])};
      if (!range.contains(k.first)) continue;
      const auto t = perCurrency.find(k);
      const Decimal want = t == perCurrency.end() ? Decimal(0) : t->second;
      // With no documents for the key the wanted value is 0, so a stored 0 counts as right and is
      // left alone.
      const bool right = db::toDecimal(b[2]) == want;
      // Two rows of one key: both are set.
      const auto seen = rowStored.find(k);
      // One wrong row makes the whole key wrong, whichever comes first: rows of 50 and 60 against
      // a total of 60 store false, and the key is written again.
      rowStored[k] = right && (seen == rowStored.end() || seen->second);
    }
    for (const Row& c : customers) {
      const QString ctmno = code(c[0]);
      if (!range.contains(ctmno)) continue;
      const auto t = home.find(ctmno);
      const Decimal want = t == home.end() ? Decimal(0) : t->second;
      if (db::toDecimal(c[1]) != want) homeChanges[ctmno] = want;
    }
    return true;
  };
  // Two passes that share no key: the first handles stored rows without documents, the second each
  // key that has them.
  auto writeBalances = [&] {
    auto set = [&](const Key& k, const Decimal& v, bool create) {
      return setField(db, QStringLiteral("cprepay"),
                      {{QStringLiteral("ctmno"), k.first}, {QStringLiteral("curtype"), k.second}},
                      QStringLiteral("prepay"), v, create, &error);
    };
    // A row of a currency without documents any more is set to 0, not deleted.
    for (const auto& [k, right] : rowStored) {
      // Keys with documents are left to the second loop, otherwise they would be set to 0 first
      // and counted twice.
      if (right || perCurrency.count(k)) continue;
      if (!set(k, Decimal(0), false)) return false;
      ++changed;
    }
    for (const auto& [k, total] : perCurrency) {
      // Called before the skips below, so unchanged totals are reported too. It runs while the
      // tables are locked; a slow callback keeps other workstations waiting.
      if (progress) progress(k.first + QLatin1Char('/') + k.second);
      const auto s = rowStored.find(k);
      const bool stored = s != rowStored.end();
      if (stored && s->second) continue;
      // A missing row reads 0: a total of 0 needs none.
      if (!stored && total.isZero()) continue;
      // `!stored` permits creating the row only where the read found none.
      if (!set(k, total, !stored)) return false;
      ++changed;
    }
    return true;
  };
  auto writeCtm = [&] {
    for (const auto& [ctmno, value] : homeChanges)
      if (!setField(db, QStringLiteral("ctm"), {{QStringLiteral("ctmno"), ctmno}}, QStringLiteral("prepay"), value,
                    false, &error))
        return false;
    return true;
  };
  RecomputeResult res = runLocked(
      db, {QStringLiteral("cashin"), QStringLiteral("preout"), QStringLiteral("cprepay"), QStringLiteral("ctm")}, read,
      {writeBalances, writeCtm}, &error);
  // Adds cprepay keys and ctm customers; a customer wrong in two currencies and in ctm counts 3.
  if (res.ok) res.changed = changed + int(homeChanges.size());
  return res;
}

// Folds every value other than Computed into Typed, so callers have just two cases to handle.
st::PointMode pointMode() {
  return st::pointMode() == st::PointMode::Computed ? st::PointMode::Computed : st::PointMode::Typed;
}

bool savePointMode(QChar mode) {
  const QString caption = QString::fromUtf8(kPointsSettingsCaption);
  const QString command = QStringLiteral("點數精靈參數");
  // START is logged before the write and END only after it succeeded, so a START without its END
  // marks a save that failed.
  frame::insertlog(caption, QString(), command, QStringLiteral("START"));
  if (!st::write(st::pointmode, mode)) return false;  // the failed save has said so
  frame::insertlog(caption, QString(), command, QStringLiteral("END"));
  return true;
}

QString formulaFault(const QString& path, const QString& text, int* line) {
  QString t = text;
  // Carriage returns are removed from a copy, so the check sees lines ended by a line feed alone;
  // the caller's text stays as it is.
  t.remove(QLatin1Char('\r'));
  const pos::PointsCheck c = pos::PointsFormula::check(t);
  // Written in both cases: a sound text resets the caller's line to 0.
  if (line) *line = c.ok ? 0 : c.line;
  return c.ok ? QString() : pos::PointsFormula::faultMessage(path);
}

// Compares whole codes as text: "01, 02" keeps "02 " but not "2".
bool areaInList(const QString& areas, const QString& placeno) {
  const QString area = placeno.trimmed();
  if (area.isEmpty()) return false;
  for (const QString& part : areas.split(QLatin1Char(',')))
    if (part.trimmed() == area) return true;
  return false;
}

masters::CustomerList selectPointBalances(db::Database& db, const masters::CustomerListChoice& choice) {
  masters::CustomerListChoice c = choice;
  const QString areas = c.areas.trimmed();
  // The area list is taken out of the copy so that the general selection does not apply it; the
  // exact test follows below. Layout and sort are fixed here, whatever the caller chose.
  c.areas.clear();
  c.layout = 1;
  c.sort = 1;
  masters::CustomerList list = masters::selectCustomerList(db, c);
  if (!list.rows || areas.isEmpty()) return list;
  // Exact area codes: a list of 01,02 keeps neither area 1 nor a customer without an area.
  auto kept = db::Cursor::inMemory(list.rows->fieldDefs());
  kept->setAlias(list.rows->alias());
  const int n = list.rows->columnCount();
  for (bool more = list.rows->first(); more; more = list.rows->next()) {
    if (!areaInList(areas, list.rows->text(QStringLiteral("placeno")))) continue;
    kept->append();
    for (int i = 0; i < n; ++i) kept->setValue(i, list.rows->value(i));
  }
  // Puts the cursor back on its first row, as the loop left it on the last one appended.
  kept->first();
  list.rows = std::move(kept);
  return list;
}

std::unique_ptr<db::Cursor> selectPointMovements(db::Database& db, const PointMovementChoice& choice, QString* error) {
  const db::TableDef* outp = db.tableDef(QStringLiteral("outp"));
  if (!outp) {
    if (error) *error = QStringLiteral("no table outp");
    return nullptr;
  }
  const QString who = text::rtrim(choice.ctmno);
  const db::FieldDef* ctmField = outp->field(QStringLiteral("ctmno"));
  const db::FieldDef* dateField = outp->field(QStringLiteral("tradedate"));
  // The code is brought into its stored form before binding, because the SQL compares it with the
  // raw column values.
  const QVariant key = db::toStorage(*ctmField, db::normalize(*ctmField, who));
  QString where = QStringLiteral("(\"ctmno\" = ? OR \"rctmno1\" = ? OR \"rctmno2\" = ?)");
  QVariantList binds{key, key, key};
  if (choice.from.isValid()) {
    where += QStringLiteral(" AND \"tradedate\" >= ?");
    binds << db::toStorage(*dateField, QVariant(choice.from));
  }
  // An empty date sorts below all others and would pass the upper bound, so it is excluded by
  // name. With both ends open, bills without a date stay in.
  if (choice.to.isValid()) {
    where += QStringLiteral(" AND \"tradedate\" <= ? AND \"tradedate\" <> ''");
    binds << db::toStorage(*dateField, QVariant(choice.to));
  }
  auto src = db::Cursor::openTable(db, QStringLiteral("outp"), db::Buffering::Row, error, where, binds,
                                   {QStringLiteral("tradedate")});
  if (!src) return nullptr;
  auto out = db::Cursor::inMemory(outp->fields);
  out->setAlias(QStringLiteral("ppointio_w"));
  const int n = src->columnCount();
  for (bool more = src->first(); more; more = src->next()) {
    const bool bill = src->text(QStringLiteral("ctmno")) == who;
    const bool point = src->text(QStringLiteral("rctmno1")) == who;
    const bool bonus = src->text(QStringLiteral("rctmno2")) == who;
    // Example: a bill of C1 with point customer C2, usepoint 5 and addpoint 8. The list for C1
    // shows 5 used and 0 added, the list for C2 shows 0 used and 8 added.
    const Decimal use = bill ? src->num(QStringLiteral("usepoint")) : Decimal(0);
    const Decimal add = point ? src->num(QStringLiteral("addpoint")) : Decimal(0);
    const Decimal cash = bonus ? src->num(QStringLiteral("addcash")) : Decimal(0);
    if (use.isZero() && add.isZero() && cash.isZero() && src->num(QStringLiteral("prepay")).isZero()) continue;
    out->append();
    for (int i = 0; i < n; ++i) {
      // Matched by column name, so the order of the source columns does not matter and a column
      // unknown to the target is skipped.
      const int to = out->columnIndex(src->column(i).name);
      if (to >= 0) out->setValue(to, src->value(i));
    }
    // Must follow the copy loop, which has just put the bill's full figures into these three
    // columns.
    out->setValue(QStringLiteral("usepoint"), use);
    out->setValue(QStringLiteral("addpoint"), add);
    out->setValue(QStringLiteral("addcash"), cash);
  }
  out->first();
  return out;
}

}  // namespace sp::receivables
