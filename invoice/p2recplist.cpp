/*
 * Builds the in-memory table of duplicate bills in steps: a date filter on outp finds the bills,
 * the number range is applied in memory, the lines are summed per bill by their goods' tax flag,
 * and one row is written per bill. The bill cursor stays open throughout, because wantedBills
 * keeps row positions that writeRows later jumps back to. One filter with its bound values feeds
 * the bill query and the sub-selects for lines and goods, so all three follow the same dates. A
 * separate query proposes the starting number range for the screen.
 */
#include "invoice/p2recplist.h"

#include <QHash>
#include <QSet>
#include <map>

#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/db/schema.h"
#include "platform/db/values.h"

namespace sp::invoice {

using db::Database;
using db::Decimal;

namespace {
QString q(const char* f) { return Database::quote(QLatin1String(f)); }

// The duplicate bills of the period: the condition on outp and its values.
struct BillFilter {
  QString where;
  // One value for each ? in `where`, in the same order; a query that repeats the condition must be
  // given them again.
  QVariantList binds;
};

BillFilter billFilter(const db::TableDef& outp, const DuplicateListCriteria& c) {
  const db::FieldDef& dateField = *outp.field(QStringLiteral("tradedate"));
  BillFilter f{q("taxmark") + QStringLiteral(" = 2"), {}};
  // A date that is not valid adds neither condition nor value, which leaves that side of the
  // period open.
  if (c.from.isValid()) {
    f.where += QStringLiteral(" AND ") + q("tradedate") + QStringLiteral(" >= ?");
    f.binds << db::toStorage(dateField, c.from);
  }
  if (c.to.isValid()) {
    f.where += QStringLiteral(" AND ") + q("tradedate") + QStringLiteral(" <= ?");
    f.binds << db::toStorage(dateField, c.to);
  }
  return f;
}

// Number range compared as text, track letters first; bills with no number dropped.
std::map<QString, int> wantedBills(db::Cursor& bills, const DuplicateListCriteria& c) {
  // Both ends are inclusive and the whole text is compared: with AB00000100 to AB00000199,
  // AB00000150 is kept and AC00000150 is dropped. A blank lower end lets every number through,
  // while a blank upper end lets none through, since any non-empty text sorts after it.
  const QString lo = c.fromRecpno.trimmed(), hi = c.toRecpno.trimmed();
  std::map<QString, int> wanted;  // tradeno -> position in bills
  for (bool more = bills.first(); more; more = bills.next()) {
    const QString r = bills.text(QStringLiteral("recpno")).trimmed();
    if (r.isEmpty() || r < lo || r > hi) continue;
    // The position lets writeRows return to the bill with go(). A later row with the same tradeno
    // would replace the earlier one.
    wanted[bills.text(QStringLiteral("tradeno"))] = bills.position();
  }
  return wanted;
}

// The goods' tax flags of the lines of those bills; false when they cannot be read.
bool readTaxFlags(db::Database& db, const QString& sub, const QVariantList& binds, QHash<QString, int>& taxFlag,
                  QString* error) {
  const db::TableDef* opitem = db.tableDef(QStringLiteral("opitem"));
  // Reads just the goods that occur on lines of the filtered bills. The placeholders sit inside
  // `sub`, so the bill filter's values are bound here too.
  auto goods = db::Cursor::openTable(db, QStringLiteral("goods"), db::Buffering::Row, error,
                                     q("goodno") + QStringLiteral(" IN (SELECT ") + q("goodno") +
                                         QStringLiteral(" FROM ") + db.qualified(*opitem) + QStringLiteral(" WHERE ") +
                                         q("tradeno") + sub + QLatin1Char(')'),
                                     binds);
  if (!goods) return false;
  // A goodno met twice keeps the flag read last, because insert replaces the earlier entry.
  for (bool more = goods->first(); more; more = goods->next())
    taxFlag.insert(goods->text(QStringLiteral("goodno")), int(goods->integer(QStringLiteral("gtaxmark"))));
  return true;
}

// The numbers are trimmed because writeRows looks them up trimmed; false means badrecp could not
// be opened.
bool readVoided(db::Database& db, QSet<QString>& voided, QString* error) {
  auto v = db::Cursor::openTable(db, QStringLiteral("badrecp"), db::Buffering::Row, error);
  if (!v) return false;
  for (bool more = v->first(); more; more = v->next()) voided.insert(v->text(QStringLiteral("recpno")).trimmed());
  return true;
}

// A bill's amounts by tax column (taxed, zero-rated, exempt) and its first line.
struct Sums {
  Decimal t[3];
  bool hasLine = false;
  QString goodno;
  Decimal saleprice, tradeqty;
  // Stays invalid when the first line's goods have no record, and writeRows then leaves the column
  // unset.
  QVariant gtaxmark;
};

// An entry is created only when a wanted bill has a line, so a bill without lines gets no row in
// the list.
std::map<QString, Sums> sumLines(db::Cursor& lines, const std::map<QString, int>& wanted,
                                 const QHash<QString, int>& taxFlag, int amountDecimals) {
  std::map<QString, Sums> sums;
  for (bool more = lines.first(); more; more = lines.next()) {
    const QString tradeno = lines.text(QStringLiteral("tradeno"));
    // The line query applies the dates but not the number range, so lines of bills outside that
    // range arrive here and are dropped.
    if (!wanted.count(tradeno)) continue;
    Sums& s = sums[tradeno];
    const QString goodno = lines.text(QStringLiteral("goodno"));
    const Decimal price = lines.num(QStringLiteral("saleprice")), qty = lines.num(QStringLiteral("tradeqty"));
    const auto flag = taxFlag.constFind(goodno);
    // The first line's details are taken before the test for missing goods, so a bill whose goods
    // are all missing still gets a row, with no amounts added.
    if (!s.hasLine) {
      s.hasLine = true;
      s.goodno = goodno;
      s.saleprice = price;
      s.tradeqty = qty;
      s.gtaxmark = flag == taxFlag.constEnd() ? QVariant() : QVariant(qlonglong(*flag));
    }
    if (flag == taxFlag.constEnd()) continue;  // goods missing: no column
    // Each line is rounded before it is added: with 0 decimals, two lines of 10.4 times 1 give 10
    // + 10 = 20, whereas rounding their total of 20.8 would give 21.
    const Decimal amount = (price * qty).rounded(amountDecimals);
    // Flag 2 goes to the second column, flag 3 to the third, 0 and 1 to the first. Any other flag
    // gives -1 and the amount is left out of all three.
    const int col = (*flag == 2) ? 1 : (*flag == 3) ? 2 : (*flag == 0 || *flag == 1) ? 0 : -1;
    if (col >= 0) s.t[col] += amount;
  }
  return sums;
}

// The bill's own columns and those the layout adds.
QList<db::FieldDef> listColumns(const db::Cursor& bills) {
  // The bill's columns must come first and in their own order, because writeRows copies them by
  // index. An added column is skipped when the bill already has that name in any letter case.
  QList<db::FieldDef> cols = bills.fieldDefs();
  auto has = [&](const QString& n) {
    for (const auto& f : cols)
      if (f.name.compare(n, Qt::CaseInsensitive) == 0) return true;
    return false;
  };
  for (const db::FieldDef& f : {db::N(QStringLiteral("tamount1"), 14, 4), db::N(QStringLiteral("tamount2"), 14, 4),
                                db::N(QStringLiteral("tamount3"), 14, 4), db::C(QStringLiteral("trecpno"), 10),
                                db::C(QStringLiteral("goodno"), 20), db::N(QStringLiteral("saleprice"), 14, 4),
                                db::N(QStringLiteral("tradeqty"), 13, 3), db::N(QStringLiteral("gamount"), 14, 4),
                                db::I(QStringLiteral("gtaxmark"))})
    if (!has(f.name)) cols << f;
  return cols;
}

// Rows come out in tradeno order, since the map iterates by key. The keys of `sums` all come from
// `wanted`, so the lookup with [] finds an entry and never adds one.
void writeRows(db::Cursor& rows, db::Cursor& bills, std::map<QString, int>& wanted, const std::map<QString, Sums>& sums,
               const QSet<QString>& voided) {
  const int billCols = bills.columnCount();
  for (const auto& [tradeno, s] : sums) {
    bills.go(wanted[tradeno]);
    rows.append();
    // This copy runs before the named columns are set, so a column that outp shares with the
    // layout ends up with the layout's value.
    for (int i = 0; i < billCols; ++i) rows.setValue(i, bills.value(i));
    rows.setValue(QStringLiteral("tamount1"), s.t[0]);
    rows.setValue(QStringLiteral("tamount2"), s.t[1]);
    rows.setValue(QStringLiteral("tamount3"), s.t[2]);
    const bool bad = voided.contains(bills.text(QStringLiteral("recpno")).trimmed());
    rows.setValue(QStringLiteral("trecpno"), bad ? QStringLiteral("*") : QString());
    rows.setValue(QStringLiteral("goodno"), s.goodno);
    rows.setValue(QStringLiteral("saleprice"), s.saleprice);
    rows.setValue(QStringLiteral("tradeqty"), s.tradeqty);
    rows.setValue(QStringLiteral("gamount"), Decimal(0));
    if (s.gtaxmark.isValid()) rows.setValue(QStringLiteral("gtaxmark"), s.gtaxmark);
  }
  rows.first();
}

}  // namespace

// Ends in one of three ways: rows, a message when no bill qualifies, or an error when a read
// fails. The screen tests the error first, which is why any text left there is cleared once the
// reads have succeeded.
DuplicateListResult buildDuplicateList(db::Database& db, const DuplicateListCriteria& c) {
  DuplicateListResult out;
  const db::TableDef* outp = db.tableDef(QStringLiteral("outp"));
  if (!outp) {
    out.error = QStringLiteral("outp: no table");
    return out;
  }
  const BillFilter filter = billFilter(*outp, c);
  auto bills = db::Cursor::openTable(db, QStringLiteral("outp"), db::Buffering::Row, &out.error, filter.where,
                                     filter.binds, {QStringLiteral("tradeno")});
  if (!bills) return out;
  std::map<QString, int> wanted = wantedBills(*bills, c);
  if (wanted.empty()) {
    out.error.clear();
    out.message = QString::fromUtf8(kMsgDuplicateNone);
    return out;
  }

  // The lines of those bills and their goods' tax flags.
  const QString sub = QStringLiteral(" IN (SELECT ") + q("tradeno") + QStringLiteral(" FROM ") + db.qualified(*outp) +
                      QStringLiteral(" WHERE ") + filter.where + QLatin1Char(')');
  auto lines = db::Cursor::openTable(db, QStringLiteral("opitem"), db::Buffering::Row, &out.error, q("tradeno") + sub,
                                     filter.binds, {QStringLiteral("tradeno")});
  if (!lines) return out;
  QHash<QString, int> taxFlag;
  if (!readTaxFlags(db, sub, filter.binds, taxFlag, &out.error)) return out;
  out.error.clear();
  QSet<QString> voided;
  if (!readVoided(db, voided, &out.error)) return out;
  out.error.clear();

  const std::map<QString, Sums> sums = sumLines(*lines, wanted, taxFlag, c.amountDecimals);
  // Bills were found but none of them has a line, which is answered like a period without bills.
  if (sums.empty()) {
    out.message = QString::fromUtf8(kMsgDuplicateNone);
    return out;
  }
  out.rows = db::Cursor::inMemory(listColumns(*bills));
  writeRows(*out.rows, *bills, wanted, sums, voided);
  return out;
}

// Without a table definition both ends are blank. They are also blank for an empty table, where
// MIN and MAX give NULL and that reads as an empty string.
std::pair<QString, QString> storedRecpnoRange(db::Database& db) {
  const db::TableDef* outp = db.tableDef(QStringLiteral("outp"));
  if (!outp) return {};
  const QString t = db.qualified(*outp);
  const QString lo = db.scalar(QStringLiteral("SELECT MIN(") + q("recpno") + QStringLiteral(") FROM ") + t).toString();
  const QString hi = db.scalar(QStringLiteral("SELECT MAX(") + q("recpno") + QStringLiteral(") FROM ") + t).toString();
  return {lo.trimmed(), hi.trimmed()};
}

}  // namespace sp::invoice
