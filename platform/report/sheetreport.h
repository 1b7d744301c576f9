#pragma once
// The spreadsheet report engine (eprint): the rows of a table written into a new workbook
// with a title block, an optional caption row, per-column fonts, widths and borders, group
// subtotal rows and a total row. The workbook is written as an .xlsx file and opened in
// the desktop's spreadsheet program (excelopen); wordopen does the same for documents.
//
// The request carries what the callers set as named variables (nfieldn, cFldtype1 ...,
// nlinetype, cHead1 ..., cSubmark, cEndstatus, cPlistprg ...); hook programs become functions
// that receive the running report and may write rows of their own.
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "platform/report/datasource.h"
#include "platform/report/drivers.h"
#include "platform/report/expression.h"
#include "platform/report/sheetgrid.h"

namespace sp::report {

// One column definition: "S,2,12.5,12,10,00,金額,amount".
struct SheetColumn {
  QChar type;  // S or T summed, X hidden, other not summed
  bool summed = false;
  bool hidden = false;
  int decimals = 0;
  double width = 8.38;
  QString fontCode;  // two characters: face (1 標楷體, 2 新細明體, 3 GRAMAN) and style (1 標準, 2 粗體, 3 斜體)
  int size = 0;
  QString spacing;
  QString caption;
  QString expr;
};
// nullopt when the definition holds fewer than seven commas.
std::optional<SheetColumn> parseSheetColumn(const QString& definition);

// Face and style names of a font code; empty when the character is not 1 to 3.
QString sheetFontName(QChar c);
QString sheetFontStyle(QChar c);

class SheetReport;
using SheetHook = std::function<void(SheetReport&)>;

// A hook slot that may also ask for the built-in row ("*").
struct SheetStep {
  bool builtin = false;
  SheetHook hook;
  static SheetStep star() { return SheetStep{true, {}}; }
  bool given() const { return builtin || static_cast<bool>(hook); }
};

struct SheetReportRequest {
  QStringList columns;                   // cFldtype1 ... (their count is nfieldn)
  int lineType = 1;                      // nlinetype
  QStringList headLines;                 // cHead1 ... (their count is nheadline)
  int contentLine = 1;                   // ncontentline: above 0 writes the caption row
  int midCol = 1;                        // nmidcol
  QString function;                      // cfunction, the report title line
  QString subMark;                       // cSubmark
  QString endStatus;                     // cEndstatus
  SheetHook plist, list;                 // cPlistprg, cListprg
  SheetStep subtotal, end;               // cSubtotprg, cEndprg
  SheetHook title, func, head, content;  // cTitleprg, cFuncprg, cHeadprg, cContentprg

  QString companyTitle, address, tel, fax;  // _xtitle, _xaddress, _xtel, _xfax
  QDate today;                              // _xtoday
  DateStyle dateStyle = DateStyle::Roc;

  const DataSource* data = nullptr;
  int startRow = 0;  // the current row when eprint is called
  std::vector<Relation> relations;
  const Variables* variables = nullptr;
  const FunctionRegistry* functions = nullptr;

  QString outputFile;  // the workbook; empty: a new name in tempFolder
  QString tempFolder;
  bool open = true;                            // open it afterwards (excelopen)
  std::function<void(const QString&)> status;  // "MS.Excel資料轉檔中,請稍待..........."
};

class SheetReport {
 public:
  explicit SheetReport(const SheetReportRequest& request);

  // Run state, as the hook programs know it.
  int nrow = 1, npage = 0, ncounter = 0, nsubcounter = 0, nsubno = 0;
  QString csavedata;  // the row string handed to cPlistprg
  QString cexitmark;  // "1" ends the report after the current row
  std::vector<SheetColumn> columns;
  std::vector<Decimal> asubsum, atotsum;
  int row = 0;  // current data row
  SheetGrid sheet;

  const SheetReportRequest& request() const { return req_; }
  // Evaluates an expression on the current row (throws EvalError).
  QVariant evaluate(const QString& expr);

  void listtitle();
  void listdata(int columnCount, const QString& rowString, int lineType = 1);
  void eprintS();  // eprint_s: subtotal row of the group just closed
  void eprintE();  // eprint_e: total row
  void eprintL();  // eprint_l: customer-name row (column 2 the field ctmname)

 private:
  void writeValue(SheetCell& cell, const QString& value, const SheetColumn* column);
  const SheetReportRequest& req_;
  EvalContext ctx_;
  QHash<QString, Expression> compiled_;
};

// eprint: writes the report from the request's start row to the end of the table.
// A bad column definition gives "欄位設定格式錯誤!" and the definition, and writes nothing.
ReportResult eprint(const SheetReportRequest& request, SheetGrid* sheet = nullptr);

// excelopen / wordopen: opens a file in the desktop's spreadsheet or word-processing program.
// Nothing is opened when desktopLaunchSuppressed(). The gridlines choice of excelopen is kept
// by the file itself.
ReportResult excelopen(const QString& file, int gridlines = 0);
ReportResult wordopen(const QString& file);

}  // namespace sp::report
