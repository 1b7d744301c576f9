#pragma once
// What every report run shares, without a window: the decimals the layouts read, the pieces of
// the prepared-table statements (bound ranges, names by outer look-up), the prepared table itself
// (the rows of its statements, held in memory) and what a run hands to the report driver.
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>
#include "reports/framework/preparedtable.h"
#include "reports/framework/selection.h"

#include "frame/procedures/reportout.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/report/expression.h"

namespace sp::reports {

// Which setting gives a screen's amount decimals.
enum class AmountDecimals {
  Amtdec,  // amtdec
  ByMode,  // altdec while amtdecmode is not "0", else amtdec
  None,    // the screen sets no decimals
};

// Sets cqtydec, cpridec and camodec (program-wide and in `vars`) from the settings.
void setRunDecimals(AmountDecimals kind, report::Variables& vars);

// What a run gives the driver: the finished rows, the layout and the variables. The rows are a
// copy in memory; the temporary table is gone by then.
struct ReportOutput {
  std::unique_ptr<db::Cursor> rows;
  QString layout;
  report::Variables variables;
  QString error;  // the engine's message when the selection failed
  // Said instead of the screen's message when there are no rows (a cause the run found).
  QString emptyMessage;
  // Tables the layout prints fields of, by code (only the rows the prepared table names).
  struct Lookup {
    QString alias, mainKey, key;
    std::unique_ptr<db::Cursor> rows;
    std::unique_ptr<frame::CursorDataSource> source;
  };
  std::vector<std::unique_ptr<Lookup>> lookups;

  bool failed() const { return !error.isEmpty(); }
  bool empty() const { return !rows || rows->isEmpty(); }
  // Adds a related table read from the prepared table before it is dropped. With `layout`, only
  // the columns whose names occur in that layout's text are read (all when it is not found).
  bool relate(PreparedTable& table, const QString& alias, const QString& registryTable, const QString& key,
              const QString& layout = {});
  std::vector<report::Relation> relations() const;
};

// Every word of a layout's text in lower case, the layout found along the report search path: a
// name no word spells is one no expression of it can read. Empty when the layout is not found.
QSet<QString> layoutWords(const QString& layout);

// The prepared table made with its fields; false with the engine's message in out.error.
bool createOutput(ReportOutput& out, PreparedTable& t, const QList<db::FieldDef>& fields);
// The prepared table filled by the one select and read into out.rows; false with the engine's
// message in out.error.
bool fillOutput(ReportOutput& out, PreparedTable& t, const QString& select, const QVariantList& binds);
bool fillOutput(ReportOutput& out, PreparedTable& t, const QList<db::FieldDef>& fields, const QString& select,
                const QVariantList& binds);

// The grouping rule as one SELECT over a registry table `source` (alias o): one row per value of
// `key` among the rows `where` selects, the `sums` summed, every other column of `columns` from
// the group's first row in stored order, then the `extra` expressions (over g.k the key and
// g.n the row count of the group, and the aliases of `aggregates`, further "SUM(...) AS name"
// over o); ordered by the key (texts in Big5 order).
QString groupedSelect(db::Database& db, const QString& source, const QList<db::FieldDef>& columns, const QString& key,
                      const QStringList& sums, const Selection& where, const QStringList& extra, bool textKey,
                      const QStringList& aggregates = {});

// The rows of a registry table that `where` (over alias o) selects; -1 when the query fails.
qlonglong countRows(db::Database& db, const QString& table, const Selection& where);

// The message of a report over bills that found none in its shift range while `outside` bills
// of the rest of the selection lie outside it (a blank shift, a shift no longer on file).
QString outsideShiftsMessage(qlonglong outside);
// A run over outp that found no bill in a bounded shift range: when the bills `others` selects
// (the same selection without the shifts) are there, out says so in place of the screen's message.
void explainOutsideShifts(db::Database& db, ReportOutput& out, OpenEnds shifts, const Selection& others);

// The stored count of a number of `decimals` decimals: n as the engine stores it.
qlonglong storedCount(qlonglong n, int decimals);

// The fields of a registry table (empty when it is not one).
QList<db::FieldDef> tableFields(db::Database& db, const QString& table);

}  // namespace sp::reports
