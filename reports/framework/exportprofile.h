#pragma once
// Export profiles: the site's file prg/ex_<screen>, which says how 資料匯出 writes a report's
// prepared rows (a workbook or a CSV file, its sheet title, and its columns, each a field or a
// report expression with a caption and a mask). Nothing in a profile runs as a program: it is
// read, checked against the rows, and the rows are written by it. The format is in
// docs/export-profiles.md.
#include <QList>
#include <QString>
#include <optional>

#include "platform/db/progress.h"
#include "platform/report/datasource.h"
#include "platform/report/expression.h"

namespace sp::reports {

struct ExportProfile {
  enum class Format { Xlsx, Csv };
  struct Column {
    QString expr;     // a field name or an expression
    QString caption;  // the heading (the expression when empty)
    QString mask;     // TRANSFORM mask; numbers stay numbers in a workbook without one
  };
  Format format = Format::Xlsx;
  QString sheet;          // the title above the headings (none when empty)
  QList<Column> columns;  // none: every column of the rows

  // The profile of a text; nullopt with "第 n 行:..." naming the first fault.
  static std::optional<ExportProfile> parse(const QString& text, QString* error);
  // Compiles the columns against the rows' columns and the run's variables.
  bool check(const report::DataSource& rows, const report::Variables& vars, QString* error) const;
  // Writes the rows into `file`; false with the reason. The rows written are counted on
  // `progress`; a stop leaves no file ("作業已取消").
  bool write(const report::DataSource& rows, const report::Variables& vars, const QString& file, QString* error,
             db::Progress* progress = nullptr) const;
  QString extension() const { return format == Format::Csv ? QStringLiteral("csv") : QStringLiteral("xlsx"); }
};

// Runs the profile file for a report's rows: read, checked, written into a new file of the
// temporary folder and opened in the spreadsheet program. Faults are shown as the profile's
// "W調整程式...有誤,請修正" with the line. The file written goes into *written. A stop of
// `progress` ends it with nothing written and nothing said.
bool runExportProfile(const QString& path, const report::DataSource& rows, const report::Variables& vars,
                      QString* written = nullptr, db::Progress* progress = nullptr);

}  // namespace sp::reports
