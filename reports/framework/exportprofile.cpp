/*
 * Writes report rows to an xlsx or CSV file as a small text profile describes: the format, an
 * optional title, and columns given as expressions with caption and mask. runExportProfile drives
 * it: read the profile, parse(), check(), write() to a new temporary file, then open that file.
 * parse() sees only the text, so whether an expression suits the rows is settled by check(), and
 * write() compiles again for itself. Failures travel back as false or an empty optional with a
 * text in error, and runExportProfile turns them into message boxes.
 */
#include "reports/framework/exportprofile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "frame/messages/msgbox.h"
#include "frame/procedures/reportout.h"
#include "frame/settings/globals.h"
#include "platform/report/drivers.h"
#include "platform/report/sheetreport.h"
#include "platform/report/value.h"
#include "platform/text/big5.h"

namespace sp::reports {

namespace {

// The decimals a number format shows ("#,##0.00;-#,##0.00;" 2).
int formatDecimals(const QString& format) {
  // Only the part before the first semicolon counts: "#,##0.0" has 7 characters and its point at
  // index 5, so 7 - 5 - 1 gives 1.
  const QString first = format.section(QLatin1Char(';'), 0, 0);
  const int point = first.indexOf(QLatin1Char('.'));
  return point < 0 ? 0 : static_cast<int>(first.size()) - point - 1;
}

// key=value pairs of one line; values with blanks in double quotes (\" a quote, \\ a backslash).
std::optional<QList<QPair<QString, QString>>> attributes(const QString& line, QString* error) {
  // error is written without a null test, so the caller must pass a string. A key without "=" is
  // kept with an empty value, which is how a leading word arrives: column expr="a \"b\"" gives
  // column with no value, then expr with a "b".
  QList<QPair<QString, QString>> out;
  int i = 0;
  const int n = line.size();
  // Each round that finds a pair uses up at least one character, of the key or the "=", so the
  // loop ends even on odd input.
  while (i < n) {
    while (i < n && line[i].isSpace()) ++i;
    if (i >= n) break;
    int start = i;
    while (i < n && line[i] != QLatin1Char('=') && !line[i].isSpace()) ++i;
    const QString key = line.mid(start, i - start).toLower();
    QString value;
    if (i < n && line[i] == QLatin1Char('=')) {
      ++i;
      if (i < n && line[i] == QLatin1Char('"')) {
        ++i;
        bool closed = false;
        while (i < n) {
          if (line[i] == QLatin1Char('\\') && i + 1 < n) {
            value += line[i + 1];
            i += 2;
          } else if (line[i] == QLatin1Char('"')) {
            ++i;
            closed = true;
            break;
          } else {
            value += line[i++];
          }
        }
        if (!closed) {
          *error = QStringLiteral("引號未結束");
          return std::nullopt;
        }
      } else {
        start = i;
        while (i < n && !line[i].isSpace()) ++i;
        value = line.mid(start, i - start);
      }
    }
    out.append({key, value});
  }
  return out;
}

report::EvalContext context(const report::DataSource& rows, const report::Variables& vars, int row) {
  report::EvalContext c;
  c.source = &rows;
  c.row = row;
  c.variables = &vars;
  c.today = frame::globals().xtoday;
  return c;
}

// check() and write() both take their columns from here, so what was checked is what gets written.
// A profile without columns exports each source column under its own name, without a mask.
QList<ExportProfile::Column> columnsOf(const ExportProfile& p, const report::DataSource& rows) {
  if (!p.columns.isEmpty()) return p.columns;
  QList<ExportProfile::Column> all;
  for (int c = 0; c < rows.columnCount(); ++c) all.append({rows.column(c).name, rows.column(c).name, {}});
  return all;
}

}  // namespace

std::optional<ExportProfile> ExportProfile::parse(const QString& text, QString* error) {
  ExportProfile p;
  const QStringList lines = text.split(QLatin1Char('\n'));
  for (int i = 0; i < lines.size(); ++i) {
    // Trimming also removes the carriage return left by Windows line ends.
    const QString line = lines[i].trimmed();
    if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
    auto fail = [&](const QString& what) {
      if (error) *error = QStringLiteral("第 %1 行:%2").arg(i + 1).arg(what);
      return std::nullopt;
    };
    QString err;
    const auto attrs = attributes(line, &err);
    if (!attrs) return fail(err);
    // The line is trimmed and not empty here, so attributes() has found at least one pair and
    // first() is valid.
    const QString head = attrs->first().first;
    if (head == QLatin1String("column")) {
      Column c;
      for (int k = 1; k < attrs->size(); ++k) {
        const auto& [key, value] = attrs->at(k);
        if (key == QLatin1String("field") || key == QLatin1String("expr")) c.expr = value;
        else if (key == QLatin1String("caption")) c.caption = value;
        else if (key == QLatin1String("mask")) c.mask = value;
        else return fail(QStringLiteral("不明的欄位屬性 ") + key);
      }
      if (c.expr.trimmed().isEmpty()) return fail(QStringLiteral("欄位沒有 field 或 expr"));
      // The caption falls back to the expression only after the whole line is read, so the order
      // of the attributes does not matter.
      if (c.caption.isEmpty()) c.caption = c.expr;
      p.columns.append(c);
    } else if (attrs->size() == 1 && head == QLatin1String("format")) {
      const QString v = attrs->first().second.toLower();
      if (v == QLatin1String("xlsx")) p.format = Format::Xlsx;
      else if (v == QLatin1String("csv")) p.format = Format::Csv;
      else return fail(QStringLiteral("格式只可為 xlsx 或 csv"));
    } else if (attrs->size() == 1 && head == QLatin1String("sheet")) {
      // A title with blanks needs quotes: without them its second word would become a further
      // pair, the size would be 2 and the line would be refused.
      p.sheet = attrs->first().second;
    } else {
      return fail(QStringLiteral("不明的指令 ") + line);
    }
  }
  return p;
}

// Compiles against the real rows and variables and stops at the first bad column. Nothing is
// evaluated, so an error that depends on a row's values shows up only in write().
bool ExportProfile::check(const report::DataSource& rows, const report::Variables& vars, QString* error) const {
  report::CompileScope scope;
  scope.source = &rows;
  scope.variables = &vars;
  for (const Column& c : columnsOf(*this, rows)) {
    QString err;
    if (!report::Expression::compile(c.expr, scope, &err).isValid()) {
      if (error) *error = c.expr + QStringLiteral(":") + err;
      return false;
    }
  }
  return true;
}

bool ExportProfile::write(const report::DataSource& rows, const report::Variables& vars, const QString& file,
                          QString* error, db::Progress* progress) const {
  const QList<Column> cols = columnsOf(*this, rows);
  report::CompileScope scope;
  scope.source = &rows;
  scope.variables = &vars;
  QList<report::Expression> exprs;
  for (const Column& c : cols) {
    QString err;
    exprs << report::Expression::compile(c.expr, scope, &err);
    if (!exprs.last().isValid()) {
      if (error) *error = c.expr + QStringLiteral(":") + err;
      return false;
    }
  }
  const report::DateStyle style = report::DateStyle::Ymd;
  if (progress) progress->stage(QStringLiteral("資料匯出中,請稍後!"), rows.rowCount(), QStringLiteral("筆"));
  // Nothing is on the disk before the last row: a stop leaves no file.
  auto rowDone = [&](int r) {
    // Called before row r is handled, so r is also the number of rows finished. Without a progress
    // object the export cannot be stopped.
    if (!progress || progress->setDone(r)) return true;
    if (error) *error = QString::fromUtf8(db::kStoppedText);
    return false;
  };
  if (format == Format::Csv) {
    // The text is taken by value because replace() changes it: 5" pipe becomes "5"" pipe".
    auto quote = [](QString s) {
      return QLatin1Char('"') + s.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
    };
    QString out;
    if (!sheet.isEmpty()) out += quote(sheet) + QStringLiteral("\r\n");
    QStringList head;
    for (const Column& c : cols) head << quote(c.caption);
    out += head.join(QLatin1Char(',')) + QStringLiteral("\r\n");
    for (int r = 0; r < rows.rowCount(); ++r) {
      if (!rowDone(r)) return false;
      QStringList cells;
      for (int k = 0; k < cols.size(); ++k) {
        QString err;
        const QVariant v = exprs[k].evaluate(context(rows, vars, r), &err);
        if (!err.isEmpty()) {
          if (error) *error = cols[k].expr + QStringLiteral(":") + err;
          return false;
        }
        const QString t = cols[k].mask.isEmpty() ? report::toText(v, style) : report::transform(v, cols[k].mask, style);
        // Only an unmasked number goes out bare. A mask can bring in commas, as in 1,234, which
        // without quotes would split into two cells.
        cells << (report::typeOf(report::normalize(v)) == report::ValueType::Number && cols[k].mask.isEmpty()
                      ? t
                      : quote(text::rtrim(t)));
      }
      out += cells.join(QLatin1Char(',')) + QStringLiteral("\r\n");
    }
    // QSaveFile collects the data in a temporary file and puts it in place at commit(), so a
    // failed write leaves no partial file. The three leading bytes are the UTF-8 byte order mark,
    // by which spreadsheets recognise the encoding.
    QSaveFile f(file);
    if (!f.open(QIODevice::WriteOnly) || f.write("\xEF\xBB\xBF") < 0 || f.write(out.toUtf8()) < 0 || !f.commit()) {
      if (error) *error = QStringLiteral("無法寫入檔案 %1:%2").arg(file, f.errorString());
      return false;
    }
    return true;
  }
  report::SheetGrid grid;
  // Grid rows and columns count from 1, source rows from 0.
  int row = 1;
  if (!sheet.isEmpty()) {
    report::SheetCell& t = grid.cell(row++, 1);
    t.value = sheet;
    t.hasValue = true;
  }
  for (int k = 0; k < cols.size(); ++k) {
    report::SheetCell& h = grid.cell(row, k + 1);
    h.value = cols[k].caption;
    h.hasValue = true;
    // The caption gets a margin of two, with 10 as the least width: a caption 4 wide gives 10, one
    // 12 wide gives 14.
    grid.setColumnWidth(k + 1, std::max(10, int(text::big5Width(cols[k].caption)) + 2));
  }
  ++row;
  for (int r = 0; r < rows.rowCount(); ++r, ++row) {
    if (!rowDone(r)) return false;
    for (int k = 0; k < cols.size(); ++k) {
      QString err;
      const QVariant v = report::normalize(exprs[k].evaluate(context(rows, vars, r), &err));
      if (!err.isEmpty()) {
        if (error) *error = cols[k].expr + QStringLiteral(":") + err;
        return false;
      }
      report::SheetCell& c = grid.cell(row, k + 1);
      c.hasValue = true;
      const bool isNumber = report::typeOf(v) == report::ValueType::Number;
      const QString numberMask = isNumber ? report::sheetNumberFormat(cols[k].mask) : QString();
      const QString shown =
          text::rtrim(cols[k].mask.isEmpty() ? report::toText(v, style) : report::transform(v, cols[k].mask, style));
      // A number written as text by its expression is the number it shows.
      const std::optional<report::Decimal> written =
          !isNumber && exprs[k].writesNumber() ? report::shownNumber(shown) : std::nullopt;
      // A number without a mask keeps its full value. A masked one is rounded to the decimals it
      // shows, so three cells of 0.333 shown as 0.33 add up to 0.99, matching what the reader
      // sees.
      if (isNumber && cols[k].mask.isEmpty()) {
        c.value = v;
      } else if (!numberMask.isEmpty()) {
        // The number as the mask shows it, in a number cell the workbook adds up.
        c.value = report::number(v.value<report::Decimal>().rounded(formatDecimals(numberMask)));
        c.numberFormat = numberMask;
      } else if (written) {
        c.value = report::number(*written);
        c.numberFormat = report::sheetFormatOfShown(shown);
      } else {
        c.value = shown;
        // Marked as text so that a code such as 007 is not taken for the number 7.
        c.textFormat = true;
      }
    }
  }
  return grid.saveXlsx(file, error);
}

bool runExportProfile(const QString& path, const report::DataSource& rows, const report::Variables& vars,
                      QString* written, db::Progress* progress) {
  const QString bad = QStringLiteral("W調整程式") + QDir::toNativeSeparators(path) + QStringLiteral("有誤,請修正");
  QFile in(path);
  if (!in.open(QIODevice::ReadOnly)) {
    frame::msgbox(QStringLiteral("W") + QDir::toNativeSeparators(path) + QStringLiteral(" 無法開啟"));
    return false;
  }
  QString err;
  const auto profile = ExportProfile::parse(QString::fromUtf8(in.readAll()), &err);
  // The || keeps check() from running on a profile that failed to parse; either way err holds the
  // reason.
  if (!profile || !profile->check(rows, vars, &err)) {
    frame::msgbox(bad + QStringLiteral(":") + err);
    return false;
  }
  const QString file = report::uniqueFileName(frame::globals().xtemppath, profile->extension());
  const bool ok = profile->write(rows, vars, file, &err, progress);
  // Progress ends before a message box can appear, after failure as well as success.
  if (progress) progress->finish();
  if (!ok) {
    // A stop by the user also comes back as a failure, but needs no message.
    if (!(progress && progress->stopped())) frame::msgbox(QStringLiteral("W") + err);
    return false;
  }
  // Set before opening, so the caller learns the file's name even when excelopen fails.
  if (written) *written = file;
  return frame::excelopen(file, 1);
}

}  // namespace sp::reports
