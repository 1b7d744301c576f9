/*
 * Supplies the steps that report runs are put together from: setting the decimals, building
 * grouped statements, filling the prepared table and collecting related tables. A run creates and
 * fills a PreparedTable through createOutput and fillOutput, which leave a cursor in out.rows, and
 * then calls relate while the table still holds its rows. Failures of these steps end up as text
 * in the output's error, which failed() tests. An empty result can get its own message from
 * explainOutsideShifts.
 */
#include "reports/framework/reportrun.h"

#include "frame/messages/msgbox.h"
#include "frame/procedures/reportout.h"
#include "frame/settings/globals.h"
#include "frame/settings/settingscatalog.h"
#include "platform/report/layout.h"
#include "platform/report/value.h"
#include "reports/framework/preparedtable.h"
#include "reports/framework/reportamount.h"
#include "reports/framework/selection.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSet>

namespace sp::reports {

namespace setting = frame::setting;

void setRunDecimals(AmountDecimals kind, report::Variables& vars) {
  // With None, both the globals and vars keep what they held before the run.
  if (kind == AmountDecimals::None) return;
  auto& g = frame::globals();
  g.cqtydec = setting::stored(setting::qtydec);
  g.cpridec = setting::stored(setting::pricedec);
  // altdec needs both ByMode and a mode other than Standard; Amtdec ignores the mode.
  g.camodec = kind == AmountDecimals::ByMode && setting::amountDecimals() != setting::AmountDecimals::Standard
                  ? setting::stored(setting::altdec)
                  : setting::stored(setting::amtdec);
  vars.set(QStringLiteral("cqtydec"), g.cqtydec);
  vars.set(QStringLiteral("cpridec"), g.cpridec);
  vars.set(QStringLiteral("camodec"), g.camodec);
}

// ---- ReportOutput

QSet<QString> layoutWords(const QString& layout) {
  QSet<QString> out;
  QFile f(report::findLayout(layout, frame::reportSearchPath()));
  // The empty set returned here makes related read all columns, so a layout that is not found
  // costs time but no data.
  if (f.fileName().isEmpty() || !f.open(QIODevice::ReadOnly)) return out;
  const QString text = QString::fromUtf8(f.readAll()).toLower();
  // Names come out separately, without dots or operators: "goods.gname2" gives goods and gname2.
  // The text is already in lower case, as related expects of its column filter.
  static const QRegularExpression word(QStringLiteral("[a-z_][a-z0-9_]*"));
  for (auto it = word.globalMatch(text); it.hasNext();) out.insert(it.next().captured());
  return out;
}

bool ReportOutput::relate(PreparedTable& table, const QString& alias, const QString& registryTable, const QString& key,
                          const QString& layout) {
  auto l = std::make_unique<Lookup>();
  l->alias = alias;
  // One name serves both sides: the prepared table and the registry table must both have a column
  // called key.
  l->mainKey = key;
  l->key = key;
  // A wide table (goods) read for thousands of rows costs more than the report's own query.
  l->rows = table.related(registryTable, key, key, layout.isEmpty() ? QSet<QString>() : layoutWords(layout));
  if (!l->rows) {
    error = table.error();
    return false;
  }
  // The source works on the cursor held by the same Lookup, so the two have to live together.
  l->source = std::make_unique<frame::CursorDataSource>(*l->rows);
  lookups.push_back(std::move(l));
  return true;
}

std::vector<report::Relation> ReportOutput::relations() const {
  std::vector<report::Relation> out;
  // These are plain pointers into lookups, so the relations are valid only as long as this output
  // keeps them.
  for (const auto& l : lookups) out.emplace_back(l->alias, l->source.get(), l->mainKey, l->key);
  return out;
}

QString groupedSelect(db::Database& db, const QString& source, const QList<db::FieldDef>& columns, const QString& key,
                      const QStringList& sums, const Selection& where, const QStringList& extra, bool textKey,
                      const QStringList& aggregates) {
  auto q = [](const QString& n) { return db::Database::quote(n); };
  // Two rows with key A, _rowid 3 and 5 and amounts 2 and 4, give k = A, f = 3, n = 2 and a sum of
  // 6. The outer join on f then takes the remaining columns from row 3.
  QStringList group{QStringLiteral("o.%1 AS k").arg(q(key)), QStringLiteral("MIN(o.\"_rowid\") AS f"),
                    QStringLiteral("COUNT(*) AS n")};
  for (const QString& c : sums) group << QStringLiteral("SUM(o.%1) AS %1").arg(q(c));
  group << aggregates;
  QStringList cols;
  // The match is case-sensitive: a sum spelled differently from its field would show the first
  // row's value instead of the total.
  for (const db::FieldDef& f : columns)
    cols << (sums.contains(f.name) ? QStringLiteral("g.%1").arg(q(f.name)) : QStringLiteral("r.%1").arg(q(f.name)));
  cols << extra;
  // where.where() follows the alias o directly, so it must bring its own leading space.
  // Placeholders in extra or aggregates would come before its own in the text, and the binds must
  // keep that order.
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

void explainOutsideShifts(db::Database& db, ReportOutput& out, OpenEnds shifts, const Selection& others) {
  // With both ends open no shift was excluded, so the shift range cannot be why the report is
  // empty.
  if (out.failed() || !out.empty() || (shifts.from && shifts.to)) return;
  // A failed count is -1 and is passed over like 0, leaving the screen's own message.
  if (const qlonglong n = countRows(db, QStringLiteral("outp"), others); n > 0)
    out.emptyMessage = outsideShiftsMessage(n);
}

// storedCount(5, 2) is 500. The result has to fit 64 bits, and decimals of 0 or less return n
// unchanged.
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

bool fillOutput(ReportOutput& out, PreparedTable& t, const QString& select, const QVariantList& binds) {
  // The cursor shares the packed rows, so it stays readable after the prepared table is dropped.
  if (t.fill(select, binds)) out.rows = t.read();
  if (out.rows) return true;
  out.error = t.error();
  return false;
}

bool fillOutput(ReportOutput& out, PreparedTable& t, const QList<db::FieldDef>& fields, const QString& select,
                const QVariantList& binds) {
  // create replaces the store, so this overload starts afresh, while the one above appends to rows
  // already there.
  return createOutput(out, t, fields) && fillOutput(out, t, select, binds);
}

}  // namespace sp::reports
