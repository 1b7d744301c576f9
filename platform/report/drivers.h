#pragma once
// The report output drivers with their inputs as parameters: runReport does one run of a
// layout; xreport2 and xreport follow the print screens' and the ordering screen's rules
// (page counting, page ranges, file output, the export hook). Nothing here shows a
// message: messages and questions go through DriverHooks, faults come back in ReportResult.
#include <QChar>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "platform/db/progress.h"
#include "platform/report/datasource.h"
#include "platform/report/engine.h"
#include "platform/report/expression.h"
#include "platform/report/layout.h"
#include "platform/report/output.h"

class QWidget;

namespace sp::report {

enum class OutputMode {
  Printer,    // to a printer by name, all pages or a range
  Preview,    // the report runtime's preview window (modal)
  Previewer,  // zqpreview with its exports (modal)
  TextFile,   // plain text into outputFile
  Count,      // silently: page count and last page only
  Pdf,        // PDF into outputFile
  Export,     // exportKind into outputFile
};

struct ReportRequest {
  QString layout;  // bare name (found along searchPath) or a path
  QStringList searchPath;
  const DataSource* data = nullptr;
  QString sourceAlias;
  std::vector<Relation> relations;
  const Variables* variables = nullptr;  // what layouts read by name (nTotpage ...)
  const FunctionRegistry* functions = nullptr;
  DateStyle dateStyle = DateStyle::Roc;
  QDate today;

  OutputMode mode = OutputMode::Printer;
  int firstPage = 0, lastPage = 0;  // 1-based; 0 and 0: every page
  QString pageRange;                // instead of first/last: "3-5", "1,3"
  QString printerName;              // empty: the layout's printer, else the default one
  int copies = 0;                   // 0: the layout's COPIES
  QString outputFile;
  ExportKind exportKind = ExportKind::Pdf;
  bool textBig5 = false;
  QWidget* parent = nullptr;  // owner of preview windows
  QString exportFolder;       // where the previewer suggests its exports
  // How the previewer tells (the program's own message boxes); empty: its own box.
  std::function<void(const QString&)> message;
  // A variable of `variables` that the layout prints as its page total (nTotpage): the run shows
  // its own page count there, laid out once (RenderInput::pageTotalVariable). Empty: as handed over.
  QString pageTotalVariable;
  // Pages laid out at once and drawn as they are shown (renderReportLazily): the previews'.
  bool lazyPages = false;
  // The run's long work (null: none): the rows laid out and the pages printed are counted on it,
  // and a stop ends the run with ReportResult::stopped. It is finished before a preview opens.
  db::Progress* progress = nullptr;
  // The window of the previewer's own long work (its exports and prints); none when empty.
  std::function<std::unique_ptr<db::Progress>(const QString& text)> longWork;
};

struct ReportResult {
  bool ok = false;
  QString message;       // the fault, to show to the user
  int pageCount = 0;     // pages of the whole run
  int lastPage = 0;      // number of the last page the output reached
  QStringList files;     // files written
  bool stopped = false;  // the user stopped it: nothing was output, and no message is due
};

// Renders the request's layout over its data; the document is left in *doc.
ReportResult renderRequest(const ReportRequest& request, ReportDocument* doc);
// One run of a layout to the request's output.
ReportResult runReport(const ReportRequest& request);
// A rendered document to the request's output (its mode, pages and file), as runReport does.
ReportResult outputDocument(const ReportRequest& request, ReportDocument& doc);

// Settings read by the drivers (one character each; blank is the default).
struct DriverSettings {
  QChar pagecountmode = QLatin1Char(' ');  // "1" silent count, "2" count through a scratch file
  QChar pagepick = QLatin1Char(' ');       // "1": xreport asks for a page range
  QChar rptfiletype = QLatin1Char(' ');    // xreport's file type when the caller passes 0
  QChar rptpapersync = QLatin1Char(' ');   // "0": set92pzno does nothing
};

struct DriverHooks {
  std::function<void(const QString&)> status;                                // msgstatus
  std::function<void(const QString&)> info;                                  // msginfo
  std::function<bool(const QString&)> askYesNo;                              // msgyesno; true is Yes
  std::function<bool(const QString& path)> runExportProgram;                 // the screen's export hook prg\ex_<name>
  std::function<bool(const QString& file)> openSpreadsheet;                  // excelopen(file, gridlines on)
  std::function<void(int& first, int& last)> pickPages;                      // getpageno
  std::function<ReportResult()> sheetReport;                                 // eprint with the caller's request
  std::function<ReportResult(ReportDocument&, bool previewer)> showPreview;  // default: ZqPreview
};

struct DriverContext {
  ReportRequest request;           // data, search path, printer, parent ...; mode and pages are set per call
  Variables* variables = nullptr;  // the caller's named values; nTotpage is read and written here
  DriverSettings settings;
  DriverHooks hooks;
  QString tempFolder;        // scratch and CSV files
  QString prgFolder;         // hook programs (stdrptexport.* and ex_<name>.*)
  QString shippedPrgFolder;  // the template stdrptexport.* when prgFolder has none
  QString currentFolder;     // searched before the search path for an export program
};

// xreport2(mode, report, first page, last page, export name): mode 1 printer, 2 preview,
// 3 previewer, 6 export; any other mode does nothing.
ReportResult xreport2(DriverContext& ctx, int mode, const QString& report, int firstPage, int lastPage,
                      const QString& exportName = QString());

// xreport(mode, report, file type): mode 1 printer (page range asked when pagepick is "1"),
// 2 preview, 3 file (type 0 from rptfiletype, 1 spreadsheet through hooks.sheetReport, 3 text).
ReportResult xreport(DriverContext& ctx, int mode, const QString& report, int fileType);

// The comma-separated copy of a table (a first line of field names, then one line per row). The
// rows are counted on `progress`; a stop leaves no file.
bool writeCsv(const DataSource& data, const QString& path, QString* error, db::Progress* progress = nullptr);

// A new unique file name in `folder` with the extension (tempfile).
QString uniqueFileName(const QString& folder, const QString& extension);

// set92pzno(layout file): when rptpapersync is not "0", copies the printer's paper size,
// width, length, default source and copies into the layout's [paper] block.
ReportResult set92pzno(const QString& layoutFile, const PrinterPaper& printer, QChar rptpapersync);
// The paper values of a printer (the default printer when the name is empty).
PrinterPaper printerPaper(const QString& printerName);

// getprn: the printer chosen in the print dialog, or `current` when the user cancels.
QString getprn(QWidget* parent, const QString& current);

}  // namespace sp::report
