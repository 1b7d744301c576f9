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

// The ends of a range that bound nothing: the screen filled them by itself with the lowest or
// highest value on file, and the user left them so. Such a range means every row, also rows whose
// code is blank (bills stored without a shift or an employee) or no longer on file, and rows
// stored after the screen was opened.
struct OpenEnds {
  bool from = false;
  bool to = false;
  bool any() const { return from || to; }
};

// Builds the WHERE part and the bound values of a selection.
class Selection {
 public:
  explicit Selection(db::Database& db) : db_(db) {}
  // column = value
  void equals(const QString& column, const QVariant& value);
  // A code range: a blank "from" sets no lower bound; texts compare in Big5 byte order with
  // trailing blanks ignored; both ends included. An open end sets no bound.
  void codeRange(const QString& column, const QString& from, const QString& to, OpenEnds open = {});
  // A date range, both ends included; an empty "from" sets no lower bound, nor does an open end.
  void dateRange(const QString& column, const QDate& from, const QDate& to, OpenEnds open = {});
  QString where() const;  // " WHERE ...", "1 = 1" when nothing is bound
  const QVariantList& binds() const { return binds_; }

 private:
  QString text(const QString& expr) const;
  db::Database& db_;
  QStringList terms_;
  QVariantList binds_;
};

// The prepared table of one run: the rows of its statements in the order they give them, kept
// packed in memory (db::PackedRows) and read back whole as a cursor of its own. A relation reads
// the rows of the codes named, handed to its one statement as a bound list.
class PreparedTable {
 public:
  explicit PreparedTable(db::Database& db);
  ~PreparedTable();
  PreparedTable(const PreparedTable&) = delete;
  PreparedTable& operator=(const PreparedTable&) = delete;

  const QString& name() const { return name_; }
  const QString& error() const { return error_; }
  const QList<db::FieldDef>& fields() const { return fields_; }

  bool create(const QList<db::FieldDef>& fields);
  // Adds the rows of `select` (its columns by position, typed by the table's fields).
  bool fill(const QString& select, const QVariantList& binds);
  // Every row in the order added, as a cursor of its own (alias: the table's name).
  std::unique_ptr<db::Cursor> read();
  // The rows of a registry table whose key is named by the prepared rows (for a relation). With
  // `only`, the columns named there (lower case) and the key: the rest are never read.
  std::unique_ptr<db::Cursor> related(const QString& table, const QString& key, const QString& preparedKey,
                                      const QSet<QString>& only = {});
  void drop();

 private:
  db::Database& db_;
  QString name_;
  QString error_;
  QList<db::FieldDef> fields_;
  std::shared_ptr<db::PackedRows> rows_;
};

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
