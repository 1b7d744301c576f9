#pragma once
// The report output procedures the screens call by name, on the report runtime: a screen hands
// a prepared table (a cursor), a layout name and its variables, and gets a printed, previewed,
// counted or exported report. Messages go through msgbox; the settings come from the flag strings.
#include <QString>
#include <QStringList>
#include <memory>

#include "frame/procedures/cursordatasource.h"
#include "platform/db/cursor.h"
#include "platform/report/chart.h"
#include "platform/report/datasource.h"
#include "platform/report/drivers.h"
#include "platform/report/mail.h"
#include "platform/report/sheetreport.h"

class QWidget;

namespace sp::frame {

// Adds the frame's formatting procedures to the layouts' functions: getcomma, capprice, capdate,
// getimk, getpiccomma, the date forms (dtoroc, rocyear). Called once at start-up; safe to call again.
void registerReportFunctions();

// The folders layouts are looked for in: the program folder's rpt, then the search path.
QStringList reportSearchPath();
// The layouts' date style by the program's date mode.
report::DateStyle reportDateStyle();
// A name of a file of rpt or prg as the settings and the screens give it: a bare file name, no
// folder, no "..", no drive, no control character. Nothing outside those folders is ever taken.
bool isBareFileName(const QString& name);
// The file of a layout in the layout folders, by bare name; empty when the name is refused or
// no such layout exists.
QString layoutFile(const QString& name);
// The request of a layout printed from `data` (the rows of `alias`) as the program's reports are:
// the layout search path, the shared functions and the program's date. The caller adds the
// relations, the output and the file.
report::ReportRequest reportRequest(const QString& layout, const CursorDataSource& data, const QString& alias,
                                    report::Variables* variables);

// What a print screen keeps between calls: its table, its variables (nTotpage ...).
struct ReportCall {
  const db::Cursor* table = nullptr;
  report::Variables variables;
  std::vector<report::Relation> relations;  // related tables (goods by goodno); their sources must outlive the call
  QString printerName;                      // empty: the layout's printer
  QWidget* parent = nullptr;
  std::function<bool(const QString& exportProgram)> runExportProgram;  // the screen's export, when it has one
  std::function<report::SheetReportRequest()> sheetReport;  // the screen's spreadsheet request for xreport type 1
  // Takes the counted document of modes 2 and 3 in place of the preview windows (a bench).
  std::function<report::ReportResult(report::ReportDocument&, bool previewer)> showPreview;
  db::Progress* progress = nullptr;  // the run's long work: rendering and printing counted on it, 取消 ends the run
};

// xreport2(mode, report, first page, last page, export name): 1 printer, 2 preview, 3 previewer, 6 export.
report::ReportResult xreport2(ReportCall& call, int mode, const QString& report, int firstPage = 0, int lastPage = 0,
                              const QString& exportName = QString());
// xreport(mode, report, file type): 1 printer (page range asked when pagepick is "1"), 2 preview, 3 file.
report::ReportResult xreport(ReportCall& call, int mode, const QString& report, int fileType = 0);
// getpageno: asks the page range of a report of `total` pages; first/last are in and out.
void getpageno(int total, int& first, int& last, QWidget* parent = nullptr);
QString getprn(const QString& current, QWidget* parent = nullptr);
// set92pzno: copies the printer's paper into the layout file (setting rptpapersync "0": nothing).
bool set92pzno(const QString& layoutFile, const QString& printerName = QString());
report::ReportResult eprint(report::SheetReportRequest request);
bool excelopen(const QString& file, int gridlines = 0);
bool wordopen(const QString& file);
// zqmail: hands the message to the desktop's mail program; shows the failure message when none takes it.
bool zqmail(const QString& to, const QString& subject, const QString& body, const QString& attachment = QString());
// gengraph over a cursor: the chart template rows with their chart data.
report::GengraphResult gengraph(const db::Cursor& data, int seriesCount, const QString& seriesCaption,
                                const QString& xExpr, const QString& yExprs, int chartType);

}  // namespace sp::frame
