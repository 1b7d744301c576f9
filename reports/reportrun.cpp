/*
 * Carries a report run from the user's selection to rows in memory. A Selection collects
 * conditions and bound values, PreparedTable::fill runs a statement built around its where() text
 * with its binds(), and read() hands the rows as a cursor to a ReportOutput. Further tables are
 * tied on by relate(), which needs the prepared rows and so comes after the fill and before the
 * drop. Failures travel as text: the helpers copy the table's message into the output's error.
 */
#include "reports/reportrun.h"

#include "frame/messages/msgbox.h"
#include "frame/procedures/reportout.h"
#include "frame/settings/globals.h"
#include "frame/settings/settingscatalog.h"
#include "platform/report/layout.h"
#include "platform/report/value.h"
#include "reports/reportamount.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSet>

namespace sp::reports {

namespace setting = frame::setting;

void setRunDecimals(AmountDecimals kind, report::Variables& vars) {
  if (kind == AmountDecimals::None) return;
  auto& g = frame::globals();
  g.cqtydec = setting::stored(setting::qtydec);
  g.cpridec = setting::stored(setting::pricedec);
  g.camodec = kind == AmountDecimals::ByMode && setting::amountDecimals() != setting::AmountDecimals::Standard
                  ? setting::stored(setting::altdec)
                  : setting::stored(setting::amtdec);
  vars.set(QStringLiteral("cqtydec"), g.cqtydec);
  vars.set(QStringLiteral("cpridec"), g.cpridec);
  vars.set(QStringLiteral("camodec"), g.camodec);
}

// ---- Selection

QString Selection::text(const QString& expr) const {
  // Both sides of a comparison are wrapped: the other engine converts each value by function, so a
  // bare bound would be compared with a converted column.
  return db_.isSqlite() ? expr + QStringLiteral(" COLLATE BIG5")
                        : QStringLiteral("public.sp_big5(CAST(%1 AS TEXT))").arg(expr);
}

void Selection::equals(const QString& column, const QVariant& value) {
  // Terms and values grow together, so the n-th question mark of where() belongs to the n-th entry
  // of binds().
  terms_ << column + QStringLiteral(" = ?");
  binds_ << value;
}

namespace {
bool ascii(const QString& s) {
  for (QChar c : s)
    if (c.unicode() >= 0x80) return false;
  return true;
}
}  // namespace

// Only a blank lower bound is dropped; a blank upper bound stays as a condition unless its end is
// open. Example: from "A01  " to "B" gives column >= 'A01' and column <= 'B' by bytes, while a
// bound such as "甲" goes through text() on both sides.
void Selection::codeRange(const QString& column, const QString& from, const QString& to, OpenEnds open) {
  // Stored texts carry no trailing blanks; the bounds lose theirs too.
  const QString lo =
      from.trimmed().isEmpty() ? QString() : QString(from).remove(QRegularExpression(QStringLiteral(" +$")));
  const QString hi = QString(to).remove(QRegularExpression(QStringLiteral(" +$")));
  // Against a bound of plain ASCII, byte order of the stored UTF-8 equals Big5 order (every other
  // character sorts after ASCII in both), and the engine then compares without converting each row.
  auto term = [&](const QString& bound, const char* op) {
    if (ascii(bound))
      terms_
          << (db_.isSqlite()
                  ? QStringLiteral("%1 COLLATE BINARY %2 ?").arg(column, QLatin1String(op))
                  : QStringLiteral("CAST(%1 AS TEXT) COLLATE \"C\" %2 CAST(? AS TEXT)").arg(column, QLatin1String(op)));
    else terms_ << QStringLiteral("%1 %2 %3").arg(text(column), QLatin1String(op), text(QStringLiteral("?")));
    binds_ << bound;
  };
  if (!lo.isEmpty() && !open.from) term(lo, ">=");
  if (!open.to) term(hi, "<=");
}

void Selection::dateRange(const QString& column, const QDate& from, const QDate& to, OpenEnds open) {
  if (from.isValid() && !open.from) {
    terms_ << column + QStringLiteral(" >= ?");
    binds_ << from.toString(Qt::ISODate);
  }
  // An invalid upper date does not lift the bound: an empty, non-null text is bound instead, and
  // as text every ISO date sorts after it.
  if (open.to) return;
  terms_ << column + QStringLiteral(" <= ?");
  binds_ << (to.isValid() ? to.toString(Qt::ISODate) : QString(QLatin1String("")));
}

QString Selection::where() const {
  // Never empty: the statements append their own " AND ..." to it, also when open ranges bound nothing.
  return QStringLiteral(" WHERE ") +
         (terms_.isEmpty() ? QStringLiteral("1 = 1") : terms_.join(QStringLiteral(" AND ")));
}

// ---- PreparedTable

PreparedTable::PreparedTable(db::Database& db) : db_(db) {
  name_ = QStringLiteral("_rp") + frame::tempfile(QStringLiteral("C")).toLower();
  // Statements made with amountSql call sp_rpamount on SQLite, so the function has to be there
  // before the first fill.
  registerAmountFunction(db_);
}

PreparedTable::~PreparedTable() { drop(); }

// Puts a new store in place instead of emptying the old one, which cursors already read may still
// share.
bool PreparedTable::create(const QList<db::FieldDef>& fields) {
  fields_ = fields;
  rows_ = std::make_shared<db::PackedRows>(fields);
  return true;
}

bool PreparedTable::fill(const QString& select, const QVariantList& binds) {
  if (!rows_) create(fields_);
  // Rows already handed out stay as they were read.
  if (rows_.use_count() > 1) rows_ = std::make_shared<db::PackedRows>(*rows_);
  if (db_.selectEach(select, binds, [this](const db::StoredRow& r) {
        rows_->add(r);
        return true;
      }))
    return true;
  error_ = db_.lastError();
  return false;
}

std::unique_ptr<db::Cursor> PreparedTable::read() {
  if (!rows_) create(fields_);
  auto c = db::Cursor::overPacked(rows_);
  c->setAlias(name_);
  return c;
}

// Collects the distinct codes of preparedKey, then fetches the matching rows of the registry table
// in one statement, in stored order. Null comes back with the reason in error_. A prepared table
// without rows sends the list [] and gets an empty cursor, not an error.
std::unique_ptr<db::Cursor> PreparedTable::related(const QString& table, const QString& key, const QString& preparedKey,
                                                   const QSet<QString>& only) {
  const db::TableDef* def = db_.tableDef(table);
  int keyColumn = -1;
  for (int i = 0; i < fields_.size(); ++i)
    if (fields_[i].name.compare(preparedKey, Qt::CaseInsensitive) == 0) keyColumn = i;
  if (!def || keyColumn < 0) {
    error_ = (def ? preparedKey : table) + QStringLiteral(": no such table or column");
    return nullptr;
  }
  QStringList cols;
  QList<db::FieldDef> fields;
  for (const db::FieldDef& f : def->fields) {
    // The key is kept even when `only` leaves it out, since the relation finds its rows by it.
    // cols and fields must grow in step, as the packed rows take the columns by position.
    if (!only.isEmpty() && f.name.compare(key, Qt::CaseInsensitive) != 0 && !only.contains(f.name.toLower())) continue;
    cols << QStringLiteral("r.") + db::Database::quote(f.name);
    fields << f;
  }
  // The codes the rows name, each once.
  QStringList codes;
  QSet<QString> seen;
  for (int r = 0; r < (rows_ ? rows_->rowCount() : 0); ++r) {
    const QString code = rows_->value(r, keyColumn).toString();
    if (!seen.contains(code)) seen.insert(code), codes << code;
  }
  // From the codes into the table by its key: the table is never read whole for a few codes.
  auto read = [&](const QString& sql, const QVariantList& binds) -> std::unique_ptr<db::Cursor> {
    auto rows = std::make_shared<db::PackedRows>(fields);
    if (!db_.selectEach(sql, binds, [&rows](const db::StoredRow& r) {
          rows->add(r);
          return true;
        })) {
      error_ = db_.lastError();
      return nullptr;
    }
    auto c = db::Cursor::overPacked(std::move(rows));
    c->setAlias(table);
    return c;
  };
  // The codes handed over as one bound JSON array: no statement text made of them, no table made
  // for them.
  QJsonArray list;
  // A null code goes as an empty text, which can match a blank key; an SQL NULL would equal
  // nothing.
  for (const QString& c : codes) list.append(c.isNull() ? QStringLiteral("") : c);
  const QString from = db_.isSqlite() ? QStringLiteral("json_each(?) s")
                                      : QStringLiteral("json_array_elements_text(CAST(? AS json)) s(value)");
  // SQLite keeps the written order of a CROSS JOIN, so the short code list drives the look-ups by
  // key. For codes A1 and B2 the bound text is ["A1","B2"].
  return read(QStringLiteral("SELECT %1 FROM %2 CROSS JOIN %3 r WHERE r.%4 = s.value ORDER BY r.\"_rowid\"")
                  .arg(cols.join(QStringLiteral(", ")), from, db_.qualified(*def), db::Database::quote(key)),
              {QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact))});
}

void PreparedTable::drop() { rows_.reset(); }

// ---- ReportOutput

QSet<QString> layoutWords(const QString& layout) {
  // Captions in the layout count as well, so the set may hold more words than are needed:
  // "goods.goodname" gives goods and goodname. The empty set for a missing file makes related()
  // read every column.
  QSet<QString> out;
  QFile f(report::findLayout(layout, frame::reportSearchPath()));
  if (f.fileName().isEmpty() || !f.open(QIODevice::ReadOnly)) return out;
  const QString text = QString::fromUtf8(f.readAll()).toLower();
  static const QRegularExpression word(QStringLiteral("[a-z_][a-z0-9_]*"));
  for (auto it = word.globalMatch(text); it.hasNext();) out.insert(it.next().captured());
  return out;
}

bool ReportOutput::relate(PreparedTable& table, const QString& alias, const QString& registryTable, const QString& key,
                          const QString& layout) {
  auto l = std::make_unique<Lookup>();
  l->alias = alias;
  l->mainKey = key;
  l->key = key;
  // A wide table (goods) read for thousands of rows costs more than the report's own query.
  l->rows = table.related(registryTable, key, key, layout.isEmpty() ? QSet<QString>() : layoutWords(layout));
  if (!l->rows) {
    error = table.error();
    return false;
  }
  l->source = std::make_unique<frame::CursorDataSource>(*l->rows);
  lookups.push_back(std::move(l));
  return true;
}

// The relations borrow the sources, so this output must live as long as they are in use.
std::vector<report::Relation> ReportOutput::relations() const {
  std::vector<report::Relation> out;
  for (const auto& l : lookups) out.emplace_back(l->alias, l->source.get(), l->mainKey, l->key);
  return out;
}

// Example: rows 1 and 5 with key A and row 2 with key B give A with f = 1, n = 2 and B with f = 2,
// n = 1; joining back on f then adds the first row's other columns. The question marks of `where`
// stand in the inner select.
QString groupedSelect(db::Database& db, const QString& source, const QList<db::FieldDef>& columns, const QString& key,
                      const QStringList& sums, const Selection& where, const QStringList& extra, bool textKey,
                      const QStringList& aggregates) {
  auto q = [](const QString& n) { return db::Database::quote(n); };
  QStringList group{QStringLiteral("o.%1 AS k").arg(q(key)), QStringLiteral("MIN(o.\"_rowid\") AS f"),
                    QStringLiteral("COUNT(*) AS n")};
  for (const QString& c : sums) group << QStringLiteral("SUM(o.%1) AS %1").arg(q(c));
  group << aggregates;
  QStringList cols;
  // Names in `sums` must be spelled exactly like the field, case included; otherwise the column
  // shows the first row's value instead of the sum.
  for (const db::FieldDef& f : columns)
    cols << (sums.contains(f.name) ? QStringLiteral("g.%1").arg(q(f.name)) : QStringLiteral("r.%1").arg(q(f.name)));
  cols << extra;
  const QString table = db.qualified(QStringLiteral("ST"), source);
  return QStringLiteral(
             "SELECT %1 FROM (SELECT %2 FROM %3 o%4 GROUP BY o.%5) g JOIN %3 r ON r.\"_rowid\" = g.f ORDER BY %6")
      .arg(cols.join(QStringLiteral(", ")), group.join(QStringLiteral(", ")), table, where.where(), q(key),
           textKey ? db.big5Order(QStringLiteral("g.k")) : QStringLiteral("g.k"));
}

qlonglong countRows(db::Database& db, const QString& table, const Selection& where) {
  const QString sql =
      QStringLiteral("SELECT COUNT(*) FROM %1 o%2").arg(db.qualified(QStringLiteral("ST"), table), where.where());
  QList<QVariantList> rows;
  if (!db.select(sql, where.binds(), &rows) || rows.isEmpty()) return -1;
  return rows.first().value(0).toLongLong();
}

QString outsideShiftsMessage(qlonglong outside) {
  return QStringLiteral("S此班別範圍內沒有資料,另有%1筆單據的班別不在範圍內(未設班別的單據,班別為空白)").arg(outside);
}

// The run just found no bill inside the shifts, so every bill counted without them lies outside.
// With both ends open there was no shift bound to blame, and a failed count of -1 leaves the
// screen's own message.
void explainOutsideShifts(db::Database& db, ReportOutput& out, OpenEnds shifts, const Selection& others) {
  if (out.failed() || !out.empty() || (shifts.from && shifts.to)) return;
  if (const qlonglong n = countRows(db, QStringLiteral("outp"), others); n > 0)
    out.emptyMessage = outsideShiftsMessage(n);
}

// Example: n = 3 with 2 decimals gives 300; with 0 it stays 3.
qlonglong storedCount(qlonglong n, int decimals) {
  qlonglong m = n;
  for (int i = 0; i < decimals; ++i) m *= 10;
  return m;
}

QList<db::FieldDef> tableFields(db::Database& db, const QString& table) {
  const db::TableDef* t = db.tableDef(table);
  return t ? t->fields : QList<db::FieldDef>{};
}

bool createOutput(ReportOutput& out, PreparedTable& t, const QList<db::FieldDef>& fields) {
  if (t.create(fields)) return true;
  out.error = t.error();
  return false;
}

// A select that finds nothing is still a success: out.rows is then an empty cursor, not null.
bool fillOutput(ReportOutput& out, PreparedTable& t, const QString& select, const QVariantList& binds) {
  if (t.fill(select, binds)) out.rows = t.read();
  if (out.rows) return true;
  out.error = t.error();
  return false;
}

bool fillOutput(ReportOutput& out, PreparedTable& t, const QList<db::FieldDef>& fields, const QString& select,
                const QVariantList& binds) {
  return createOutput(out, t, fields) && fillOutput(out, t, select, binds);
}

}  // namespace sp::reports
