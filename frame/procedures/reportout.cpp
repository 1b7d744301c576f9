/*
 * Joins the screens' print, export, mail and chart calls to the report runtime. For xreport and
 * xreport2, context gathers the ReportCall, the globals, the settings and the message hooks into
 * one DriverContext, which points back into the call and its row source. Results pass through
 * shown, which tells the user of a failure and hands the result on. Layouts find the formatting
 * procedures in one shared registry, so registerReportFunctions must run before a layout uses
 * them.
 */
#include "frame/procedures/reportout.h"

#include <QDir>
#include <QSpinBox>
#include <algorithm>
#include <limits>

#include "frame/messages/longwork.h"
#include "frame/messages/msgbox.h"
#include "frame/procedures/format.h"
#include "frame/settings/globals.h"
#include "frame/settings/settings.h"
#include "frame/settings/settingscatalog.h"
#include "platform/db/values.h"
#include "platform/report/preview.h"

namespace sp::frame {
namespace {

db::Decimal number(const QVariant& v) { return report::toDecimal(v); }

// The previewer tells through the program's own message boxes.
void previewerMessage(const QString& text) { msgbox(QStringLiteral("S") + text); }

// The caller owns source and must keep it and the call alive for the whole run, since the context
// holds bare pointers to the rows and the variables and its hooks refer to the call. Without a
// table the data pointer is null and the alias empty.
report::DriverContext context(ReportCall& call, std::unique_ptr<CursorDataSource>& source) {
  report::DriverContext ctx;
  if (call.table) source = std::make_unique<CursorDataSource>(*call.table);
  ctx.request.data = source.get();
  ctx.request.sourceAlias = call.table ? call.table->alias() : QString();
  ctx.request.relations = call.relations;
  ctx.request.searchPath = reportSearchPath();
  ctx.request.functions = &report::FunctionRegistry::shared();
  ctx.request.dateStyle = reportDateStyle();
  ctx.request.today = globals().xtoday;
  ctx.request.printerName = call.printerName;
  ctx.request.parent = call.parent;
  ctx.request.message = previewerMessage;
  ctx.request.progress = call.progress;
  // Over the window it is asked from (the previewer, the active window then).
  ctx.request.longWork = [](const QString& text) -> std::unique_ptr<db::Progress> {
    return std::make_unique<LongWork>(text);
  };
  ctx.variables = &call.variables;
  ctx.settings.pagecountmode = setting::flag(setting::pagecountmode);
  ctx.settings.pagepick = setting::flag(setting::pagepick);
  ctx.settings.rptfiletype = setting::flag(setting::rptfiletype);
  ctx.settings.rptpapersync = setting::flag(setting::rptpapersync);
  ctx.tempFolder = globals().xtemppath;
  ctx.prgFolder = QDir(programFolder()).filePath(QStringLiteral("prg"));
  ctx.shippedPrgFolder = shippedFolder(QStringLiteral("prg"));
  ctx.currentFolder = QDir::currentPath();
  // The first letter of a msgbox text picks the kind of message: C for a status, S for
  // information, Y for a yes/no question.
  ctx.hooks.status = [](const QString& t) { msgbox(QStringLiteral("C") + t); };
  ctx.hooks.info = [](const QString& t) { msgbox(QStringLiteral("S") + t); };
  ctx.hooks.askYesNo = [](const QString& t) { return msgbox(QStringLiteral("Y") + t) == kMsgYes; };
  ctx.hooks.runExportProgram = call.runExportProgram;
  ctx.hooks.openSpreadsheet = [](const QString& file) { return excelopen(file, 1); };
  // The page total is read when the pages are asked for, not when the context is made, so a count
  // stored in the variables during the run is seen.
  ctx.hooks.pickPages = [parent = call.parent, vars = &call.variables](int& first, int& last) {
    getpageno(vars->get(QStringLiteral("nTotpage")).toInt(), first, last, parent);
  };
  // The hook stays empty when the screen has no spreadsheet request. The full name is needed
  // because the argument's type also brings report::eprint into the lookup.
  if (call.sheetReport) ctx.hooks.sheetReport = [&call] { return sp::frame::eprint(call.sheetReport()); };
  ctx.hooks.showPreview = call.showPreview;
  return ctx;
}

// A failure without a message stays silent here; the caller still sees it in ok.
report::ReportResult shown(const report::ReportResult& r) {
  if (!r.ok && !r.message.isEmpty()) msgbox(QStringLiteral("W") + r.message);
  return r;
}

}  // namespace

namespace {
// A width or count argument, held within int so that it never wraps.
int countArg(const QVariant& v) {
  // 5000000000 becomes 2147483647, where a plain cast would wrap to 705032704.
  return int(
      std::clamp<long long>(number(v).toLongLong(), std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
}  // namespace

// The two numbers after each name match the count of arguments its lambda reads; the lambdas index
// the list without a check of their own, so keep both in step.
void registerReportFunctions() {
  auto& r = report::FunctionRegistry::shared();
  r.add(QStringLiteral("getcomma"), 3, 3, [](const QVariantList& a, const report::EvalContext&) {
    return QVariant(getcomma(number(a[0]), countArg(a[1]), countArg(a[2])));
  });
  r.add(QStringLiteral("capprice"), 1, 1,
        [](const QVariantList& a, const report::EvalContext&) { return QVariant(capprice(number(a[0]))); });
  r.add(QStringLiteral("capdate"), 1, 1,
        [](const QVariantList& a, const report::EvalContext&) { return QVariant(capdate(a[0].toDate())); });
  r.add(QStringLiteral("getimk"), 2, 2, [](const QVariantList& a, const report::EvalContext&) {
    return QVariant(getimk(countArg(a[0]), a[1].toString()));
  });
  r.add(QStringLiteral("getpiccomma"), 2, 2, [](const QVariantList& a, const report::EvalContext&) {
    return QVariant(getpiccomma(countArg(a[0]), countArg(a[1])));
  });
  r.add(QStringLiteral("rocyear"), 1, 1,
        [](const QVariantList& a, const report::EvalContext&) { return QVariant(rocYear(a[0].toDate())); });
  // Fixed to the Roc form, whereas datetext below follows the program's date mode at the moment
  // the layout is evaluated.
  r.add(QStringLiteral("dtoroc"), 1, 1, [](const QVariantList& a, const report::EvalContext&) {
    return QVariant(dateText(a[0].toDate(), DateMode::Roc));
  });
  r.add(QStringLiteral("datetext"), 1, 1,
        [](const QVariantList& a, const report::EvalContext&) { return QVariant(dateText(a[0].toDate())); });
}

report::DateStyle reportDateStyle() {
  // There is no default case, so a compiler that checks enum switches can point out a newly added
  // mode. Roc leaves the switch and takes the return below it.
  switch (globals().dateMode) {
    case DateMode::Mdy: return report::DateStyle::Mdy;
    case DateMode::Ymd: return report::DateStyle::Ymd;
    case DateMode::Dmy: return report::DateStyle::Dmy;
    case DateMode::Roc: break;
  }
  return report::DateStyle::Roc;
}

// Built anew on each call, so a changed xsyspath counts from the next report on. The shipped
// folder comes last, and only when there is one.
QStringList reportSearchPath() {
  QStringList out{QDir(programFolder()).filePath(QStringLiteral("rpt"))};
  for (const QString& p : globals().xsyspath.split(QLatin1Char(';'), Qt::SkipEmptyParts)) out << p.trimmed();
  const QString shipped = shippedFolder(QStringLiteral("rpt"));
  if (!shipped.isEmpty()) out << shipped;
  return out;
}

bool isBareFileName(const QString& name) {
  const QString n = name.trimmed();
  // Two dots are refused anywhere in the name, so "a..b" fails as well. The test sees the trimmed
  // name, so a caller must also use it trimmed, as layoutFile does.
  if (n.isEmpty() || n == QLatin1String(".") || n.contains(QLatin1String(".."))) return false;
  for (QChar c : n)
    if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') || c.unicode() < 0x20) return false;
  return true;
}

QString layoutFile(const QString& name) {
  if (!isBareFileName(name)) return {};
  return report::findLayout(name.trimmed(), reportSearchPath());
}

// The request keeps the addresses of data and variables; both must outlive it.
report::ReportRequest reportRequest(const QString& layout, const CursorDataSource& data, const QString& alias,
                                    report::Variables* variables) {
  report::ReportRequest req;
  req.layout = layout;
  req.searchPath = reportSearchPath();
  req.data = &data;
  req.sourceAlias = alias;
  req.variables = variables;
  req.functions = &report::FunctionRegistry::shared();
  req.today = globals().xtoday;
  req.exportFolder = globals().xtemppath;
  req.message = previewerMessage;
  return req;
}

report::ReportResult xreport2(ReportCall& call, int mode, const QString& report, int firstPage, int lastPage,
                              const QString& exportName) {
  // Declared before the context that points to it, so it is destroyed after it.
  std::unique_ptr<CursorDataSource> source;
  report::DriverContext ctx = context(call, source);
  // The global copy of the page total is set from the screen's variables before the run and again
  // afterwards, because the run works on call.variables and may store a new count there.
  globals().nTotpage = call.variables.get(QStringLiteral("nTotpage")).toInt();
  const ScopedStatus note;  // "報表資料整理中" and the rest go with the run
  auto r = report::xreport2(ctx, mode, report, firstPage, lastPage, exportName);
  globals().nTotpage = call.variables.get(QStringLiteral("nTotpage")).toInt();
  // The failure message is shown while the status note still stands; the note goes when the
  // function returns.
  return shown(r);
}

report::ReportResult xreport(ReportCall& call, int mode, const QString& report, int fileType) {
  std::unique_ptr<CursorDataSource> source;
  report::DriverContext ctx = context(call, source);
  const ScopedStatus note;
  return shown(report::xreport(ctx, mode, report, fileType));
}

void getpageno(int total, int& first, int& last, QWidget* parent) {
  report::GetPageNoDialog dlg(total, parent);
  // The boxes start from the caller's range; a spin box pulls a value outside its limits to the
  // nearest one.
  dlg.firstBox()->setValue(first);
  dlg.lastBox()->setValue(last);
  dlg.exec();
  report::PageNoChoice c = report::correctPageRange(dlg.firstBox()->value(), dlg.lastBox()->value());
  if (!c.message.isEmpty()) msgbox(QStringLiteral("S") + c.message);
  // The caller gets the corrected range, not the typed one, after being told of a correction that
  // carries a message.
  first = c.first;
  last = c.last;
}

QString getprn(const QString& current, QWidget* parent) { return report::getprn(parent, current); }

bool set92pzno(const QString& layoutFile, const QString& printerName) {
  return shown(report::set92pzno(layoutFile, report::printerPaper(printerName), setting::flag(setting::rptpapersync)))
      .ok;
}

report::ReportResult eprint(report::SheetReportRequest request) {
  const Globals& g = globals();
  // The request is a copy, so the caller's own stays unchanged. The company fields, the date and
  // the date style are overwritten from the globals; the temp folder, functions and status hook
  // are filled in only where the caller left them empty.
  request.companyTitle = g.xtitle;
  request.address = g.xaddress;
  request.tel = g.xtel;
  request.fax = g.xfax;
  request.today = g.xtoday;
  request.dateStyle = reportDateStyle();
  if (request.tempFolder.isEmpty()) request.tempFolder = g.xtemppath;
  if (!request.functions) request.functions = &report::FunctionRegistry::shared();
  if (!request.status) request.status = [](const QString& t) { msgbox(QStringLiteral("C") + t); };
  const ScopedStatus note;
  return shown(report::eprint(request));
}

bool excelopen(const QString& file, int gridlines) { return shown(report::excelopen(file, gridlines)).ok; }
bool wordopen(const QString& file) { return shown(report::wordopen(file)).ok; }

bool zqmail(const QString& to, const QString& subject, const QString& body, const QString& attachment) {
  report::MailResult r = report::zqmail({to, subject, body, attachment});
  // Unlike shown, this reports each failure, with a standard text when the runtime gives none.
  if (!r.ok) msgbox(QStringLiteral("S") + (r.message.isEmpty() ? report::mailUnavailableMessage() : r.message));
  return r.ok;
}

report::GengraphResult gengraph(const db::Cursor& data, int seriesCount, const QString& seriesCaption,
                                const QString& xExpr, const QString& yExprs, int chartType) {
  // The rows are copied or shared into a local source that lasts only for this call.
  CursorDataSource source(data);
  auto r = report::gengraph(source, seriesCount, seriesCaption, xExpr, yExprs, chartType, nullptr,
                            &report::FunctionRegistry::shared());
  // The same rule as in shown, repeated because the result is of another type.
  if (!r.ok && !r.message.isEmpty()) msgbox(QStringLiteral("W") + r.message);
  return r;
}

}  // namespace sp::frame
