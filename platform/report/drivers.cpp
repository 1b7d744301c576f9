/*
 * Turns a report request into a laid-out document and sends that to a printer, file, export or
 * preview, and adds the CSV, paper and printer helpers the print screens need. Data flows from
 * renderRequest, which finds and lays out the layout, to outputDocument, which picks the pages and
 * the writer. runReport joins the two, while xreport2 calls them apart so that it can settle
 * nTotpage in between. The drivers share a DriverContext: they copy its request for each call, but
 * its variables and progress are used through pointers. Faults and stops travel back in
 * ReportResult.
 */
#include "platform/report/drivers.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryFile>

#include "platform/report/preview.h"
#include "platform/text/big5.h"
#include "platform/ui/modal.h"
#include "platform/ui/placement.h"

namespace sp::report {

// Lets QTemporaryFile find a free name by creating the file, then deletes it and returns the path.
// An empty folder means the system's temporary folder.
QString uniqueFileName(const QString& folder, const QString& extension) {
  QDir dir(folder.isEmpty() ? QDir::tempPath() : folder);
  QTemporaryFile t(dir.filePath(QStringLiteral("zqXXXXXXXX.") + extension));
  t.setAutoRemove(false);
  // When no file can be created there, a name built from the clock is returned instead, so the
  // fault shows up when the caller writes to it.
  if (!t.open()) return dir.filePath(QStringLiteral("zq%1.%2").arg(QDateTime::currentMSecsSinceEpoch()).arg(extension));
  QString name = t.fileName();
  t.close();
  QFile::remove(name);  // only the name is wanted; the writer creates the file
  return name;
}

// Fills ReportResult for the whole run; outputDocument later narrows lastPage to the chosen pages.
// A null doc is allowed and gives just the page counts.
ReportResult renderRequest(const ReportRequest& req, ReportDocument* doc) {
  ReportResult r;
  QString path = findLayout(req.layout, req.searchPath);
  if (path.isEmpty()) {
    r.message = QStringLiteral("找不到報表格式檔:%1").arg(req.layout);
    return r;
  }
  QString err;
  auto layout = Layout::load(path, &err);
  if (!layout) {
    r.message = err;
    return r;
  }
  RenderInput in;
  in.data = req.data;
  in.sourceAlias = req.sourceAlias;
  in.relations = req.relations;
  in.variables = req.variables;
  in.functions = req.functions;
  in.dateStyle = req.dateStyle;
  in.today = req.today;
  in.searchPath = req.searchPath;
  in.pageTotalVariable = req.pageTotalVariable;
  in.progress = req.progress;
  auto d = req.lazyPages ? renderReportLazily(std::move(*layout), in, &err) : renderReport(*layout, in, &err);
  // A layout that fails on the first page fails the run, drawn late or not.
  if (d && d->source && d->pageCount() > 0) {
    // A lazy source reports layout faults through error() once a page has been drawn, so page 0 is
    // drawn here before anything is output. Dropping the document sends the fault through the same
    // exit as a failed render.
    d->source->page(0);
    err = d->source->error();
    if (!err.isEmpty()) d.reset();
  }
  if (!d) {
    // A stop also arrives here as a missing document. It is told apart by the progress object, and
    // its message stays empty because the user already knows.
    r.stopped = req.progress && req.progress->stopped();
    if (!r.stopped) r.message = err;
    return r;
  }
  r.ok = true;
  r.pageCount = d->pageCount();
  r.lastPage = d->pageCount();
  if (doc) *doc = std::move(*d);
  return r;
}

namespace {

// The request's printer name wins after trimming, so a name of blanks counts as none. Otherwise
// the layout file is loaded again just for its printer. A layout that can't be found or read gives
// an empty name, not a fault.
QString layoutPrinter(const ReportRequest& req) {
  if (!req.printerName.trimmed().isEmpty()) return req.printerName.trimmed();
  QString path = findLayout(req.layout, req.searchPath);
  if (path.isEmpty()) return {};
  auto L = Layout::load(path, nullptr);
  return L ? L->paper.printer : QString();
}

// Shows the built-in window and returns after it is closed. The result is ok whatever the user did
// there, and the page counts cover the whole document.
ReportResult showPreviewWindow(ReportDocument& doc, bool previewer, const ReportRequest& req) {
  ReportResult r;
  // Not on the stack: it is a child of the window that asked for it.
  if (req.progress) req.progress->finish();
  auto* w = new ZqPreview(doc, previewer ? ZqPreview::Kind::Previewer : ZqPreview::Kind::Runtime, req.parent);
  w->longWork = req.longWork;
  w->setPrinterName(layoutPrinter(req));
  w->setExportFolder(req.exportFolder);
  // One callback serves both of the window's message slots; without it the window keeps its own.
  if (req.message) w->message = w->waitMessage = req.message;
  ui::showMaximized(w);
  ui::runOwned(w);
  r.ok = true;
  r.pageCount = doc.pageCount();
  r.lastPage = doc.pageCount();
  return r;
}

}  // namespace

ReportResult runReport(const ReportRequest& req) {
  ReportDocument doc;
  ReportResult r = renderRequest(req, &doc);
  if (!r.ok) return r;
  return outputDocument(req, doc);
}

// Starts from a successful result and lets each mode turn it into a failure. Pages are chosen
// before the mode is looked at, so a bad page range fails even a silent count or a preview.
ReportResult outputDocument(const ReportRequest& req, ReportDocument& doc) {
  ReportResult r;
  r.ok = true;
  r.pageCount = doc.pageCount();
  r.lastPage = doc.pageCount();
  QList<int> pages;
  // A page range text replaces firstPage and lastPage entirely; the two are not combined.
  if (!req.pageRange.trimmed().isEmpty()) {
    QString err;
    auto list = parsePageList(req.pageRange, doc.pageCount(), &err);
    if (!list) {
      r.ok = false;
      r.message = err;
      return r;
    }
    pages = *list;
  } else {
    pages = pagesBetween(doc.pageCount(), req.firstPage, req.lastPage);
  }
  // The list is 0-based and the result 1-based: the range "3-5" gives 2, 3, 4, so lastPage is 5.
  // An empty list gives 0.
  r.lastPage = pages.isEmpty() ? 0 : pages.last() + 1;
  QString err;
  db::Progress* progress = req.progress;
  if (progress && req.mode != OutputMode::Count && req.mode != OutputMode::Preview && req.mode != OutputMode::Previewer)
    progress->stage(
        req.mode == OutputMode::Printer ? QStringLiteral("報表列印中,請稍後!") : QStringLiteral("報表轉檔中,請稍後!"),
        pages.isEmpty() ? doc.pageCount() : pages.size(), QStringLiteral("頁"));
  // A stop leaves nothing output and says nothing more.
  auto outcome = [&](ReportResult& res) -> ReportResult& {
    // Only a failed output is turned into a stop. If the user asks to stop after the last page is
    // done, the result stays ok.
    if (!res.ok && progress && progress->stopped()) {
      res.stopped = true;
      res.message.clear();
    }
    return res;
  };
  switch (req.mode) {
    case OutputMode::Count: return r;
    case OutputMode::Printer: {
      // An empty list is refused here and never handed to the print code.
      if (pages.isEmpty()) {
        r.ok = false;
        r.message = QStringLiteral("指定的頁數範圍內沒有可列印的頁");
        return r;
      }
      PrintOptions o;
      o.printerName = layoutPrinter(req);
      o.pages = pages;
      o.copies = req.copies;
      o.progress = progress;
      r.ok = printDocument(doc, o, &err);
      break;
    }
    case OutputMode::Preview:
    case OutputMode::Previewer: return showPreviewWindow(doc, req.mode == OutputMode::Previewer, req);
    // The text writer gets no progress object, unlike the PDF, export and print calls, so a stop
    // is not seen while it writes.
    case OutputMode::TextFile: r.ok = writeText(doc, req.outputFile, pages, &err, req.textBig5); break;
    case OutputMode::Pdf: r.ok = writePdf(doc, req.outputFile, pages, &err, progress); break;
    case OutputMode::Export: {
      // An export reports its own file names, so it fills r.files itself and leaves here instead
      // of using the shared ending below, which records just outputFile.
      QStringList files;
      r.ok = exportDocument(doc, req.exportKind, req.outputFile, pages, &files, &err, progress);
      if (r.ok) r.files = files;
      if (!r.ok) r.message = err;
      return outcome(r);
    }
  }
  if (!r.ok) r.message = err;
  else if (req.mode == OutputMode::TextFile || req.mode == OutputMode::Pdf) r.files << req.outputFile;
  return outcome(r);
}

// ---------------------------------------------------------------- xreport2 / xreport

namespace {

// Reads nTotpage as a whole number. A missing variable table, a missing name and a value that
// isn't a number all give 0, which countedDocument takes as a request to count.
int totpage(const Variables* v) {
  bool found = false;
  QVariant t = v ? v->get(QStringLiteral("nTotpage"), &found) : QVariant();
  return found && typeOf(normalize(t)) == ValueType::Number ? static_cast<int>(toDecimal(t).toLongLong()) : 0;
}

// Tells a stored 0 from no usable value, which totpage can't do, so xreport2 sets a starting 0
// only where a number is lacking.
bool hasNumericTotpage(const Variables* v) {
  bool found = false;
  QVariant t = v ? v->get(QStringLiteral("nTotpage"), &found) : QVariant();
  return found && typeOf(normalize(t)) == ValueType::Number;
}

// Copies the context's request, so the mode, pages and file set for one call don't leak into the
// next. The data, variables and progress are pointers and stay shared with the caller.
ReportRequest requestFor(DriverContext& ctx, const QString& report) {
  ReportRequest req = ctx.request;
  req.layout = report;
  req.variables = ctx.variables;
  if (req.exportFolder.isEmpty()) req.exportFolder = ctx.tempFolder;
  return req;
}

// The document of an output with its page total: counted in the same run (one layout of the
// pages; nTotpage is left the count) unless the caller knows its total. Returns false with the
// fault in r.
bool countedDocument(DriverContext& ctx, ReportRequest& req, ReportDocument& doc, ReportResult& r) {
  const QChar mode = ctx.settings.pagecountmode;
  const int entry = totpage(ctx.variables);
  // A total handed over by the caller is kept only if the setting is neither "1" nor "2" and the
  // value is not 0, -1 or -2. With a blank setting, 12 is printed as 12, while 0 makes the run
  // count its own pages. The entry value must be read before it is reset below.
  const bool count = mode == QLatin1Char('1') || mode == QLatin1Char('2') || entry == 0 || entry == -2 || entry == -1;
  if (count) {
    // The count was once taken from a scratch text file of the report ("2", or -1 handed over):
    // its last page is the document's, so no file is written for it any more.
    ctx.variables->set(QStringLiteral("nTotpage"), number(Decimal(0)));
    req.pageTotalVariable = QStringLiteral("nTotpage");
  }
  r = renderRequest(req, &doc);
  if (!r.ok) return false;
  // Leaves the count for whoever reads nTotpage after the run, such as the caller's own table.
  if (count) ctx.variables->set(QStringLiteral("nTotpage"), number(Decimal(doc.pageCount())));
  return true;
}

// Tries the current folder, then the search path, then the program folder, and the first folder
// with a match wins. Within a folder the exact name goes first, then any file whose name without
// its last extension matches in any case: "EX_ORD" finds "ex_ord.abc".
QString findExportProgram(const DriverContext& ctx, const QString& name) {
  QStringList folders;
  folders << (ctx.currentFolder.isEmpty() ? QDir::currentPath() : ctx.currentFolder);
  folders << ctx.request.searchPath;
  if (!ctx.prgFolder.isEmpty()) folders << ctx.prgFolder;
  for (const QString& folder : folders) {
    QDir d(folder);
    if (QFileInfo(d.filePath(name)).isFile()) return d.filePath(name);
    for (const QString& e : d.entryList(QDir::Files))
      if (QFileInfo(e).completeBaseName().compare(name, Qt::CaseInsensitive) == 0) return d.filePath(e);
  }
  return {};
}

}  // namespace

// Modes 1 to 3 lay the report out once, settle its page total and print or show that document.
// Mode 6 tries an export program, then offers a CSV of the raw data, then offers to create the
// export files from a template.
ReportResult xreport2(DriverContext& ctx, int mode, const QString& report, int firstPage, int lastPage,
                      const QString& exportName) {
  ReportResult r;
  Variables local;
  // When the caller has no variables, the context borrows the local table. This guard clears the
  // pointer on every return, and since it is declared after the table it runs before the table is
  // destroyed.
  struct Restore {
    DriverContext& ctx;
    bool borrowed;
    ~Restore() {
      if (borrowed) ctx.variables = nullptr;
    }
  } restore{ctx, ctx.variables == nullptr};
  if (!ctx.variables) ctx.variables = &local;
  if (!hasNumericTotpage(ctx.variables)) ctx.variables->set(QStringLiteral("nTotpage"), number(Decimal(0)));
  if (mode == 1 || mode == 2 || mode == 3) {
    if (ctx.hooks.status) ctx.hooks.status(QStringLiteral("報表資料整理中,請稍後!...."));
    ReportRequest req = requestFor(ctx, report);
    // Only the previews draw pages on demand; printing has the whole document laid out first.
    req.lazyPages = mode == 2 || mode == 3;
    if (req.progress)
      req.progress->stage(QStringLiteral("報表資料整理中,請稍後!...."), req.data ? req.data->rowCount() : 0,
                          QStringLiteral("筆"));
    ReportDocument doc;
    if (!countedDocument(ctx, req, doc, r)) return r;
    if (mode == 1) {
      req.mode = OutputMode::Printer;
      req.firstPage = firstPage;
      req.lastPage = lastPage;
      // Prints the document already counted. Going through runReport would lay it out a second
      // time.
      return outputDocument(req, doc);
    }
    // The progress must end here because a showPreview hook bypasses showPreviewWindow, which
    // would otherwise do it.
    if (req.progress) req.progress->finish();
    if (ctx.hooks.showPreview) return ctx.hooks.showPreview(doc, mode == 3);
    return showPreviewWindow(doc, mode == 3, req);
  }
  if (mode != 6) {
    r.ok = true;
    return r;
  }
  // Mode 6: the screen's export program, or the raw table into a spreadsheet.
  const QString program = findExportProgram(ctx, exportName);
  if (!program.isEmpty()) {
    // A missing hook counts as a failed export, since the program was found but can't be run.
    r.ok = ctx.hooks.runExportProgram ? ctx.hooks.runExportProgram(program) : false;
    r.stopped = !r.ok && ctx.request.progress && ctx.request.progress->stopped();
    if (!r.ok && !r.stopped && r.message.isEmpty()) r.message = QStringLiteral("匯出程式執行失敗:%1").arg(program);
    return r;
  }
  // Without an askYesNo hook the answer is No to both questions, so mode 6 then ends ok with no
  // files.
  auto ask = [&](const QString& q) { return ctx.hooks.askYesNo && ctx.hooks.askYesNo(q); };
  if (ask(QStringLiteral("匯出格式檔未製作,檔名:") + exportName + QStringLiteral("  !以原始資料匯出EXCEL"))) {
    if (!ctx.request.data) {
      r.message = QStringLiteral("沒有可匯出的資料");
      return r;
    }
    QString csv = uniqueFileName(ctx.tempFolder, QStringLiteral("csv"));
    QString err;
    if (!writeCsv(*ctx.request.data, csv, &err, ctx.request.progress)) {
      r.stopped = ctx.request.progress && ctx.request.progress->stopped();
      if (!r.stopped) r.message = err;
      return r;
    }
    if (ctx.request.progress) ctx.request.progress->finish();
    r.files << csv;
    // The CSV is already written, so having no hook to open it still counts as success.
    r.ok = ctx.hooks.openSpreadsheet ? ctx.hooks.openSpreadsheet(csv) : true;
    return r;
  }
  if (ask(QStringLiteral("自動產生匯出格式檔:") + exportName)) {
    QDir prg(ctx.prgFolder);
    // Templates in the program folder take precedence; the shipped folder is used when there are
    // none. The copies go to the program folder in both cases, which is created only if there is
    // something to copy.
    QDir from = prg;
    const QStringList pattern{QStringLiteral("stdrptexport.*")};
    if (from.entryList(pattern, QDir::Files).isEmpty() && !ctx.shippedPrgFolder.isEmpty())
      from = QDir(ctx.shippedPrgFolder);
    if (!from.entryList(pattern, QDir::Files).isEmpty()) prg.mkpath(QStringLiteral("."));
    for (const QString& f : from.entryList(pattern, QDir::Files)) {
      // Each template keeps its last extension under the new name: for "ex_ord",
      // "stdrptexport.abc" becomes "ex_ord.abc". QFile::copy won't overwrite, so an existing
      // target is removed first.
      QString target = prg.filePath(exportName + QLatin1Char('.') + QFileInfo(f).suffix());
      QFile::remove(target);
      if (QFile::copy(from.filePath(f), target)) r.files << target;
    }
    if (ctx.hooks.info)
      ctx.hooks.info(QStringLiteral("自生匯出格式檔:") + QStringLiteral("prg\\") + exportName + QStringLiteral(".*") +
                     QStringLiteral(" 已完成,修改格式請至調整功能修改"));
  }
  r.ok = true;
  return r;
}

// Unlike xreport2, this does no page counting: nTotpage is neither set before the run nor updated
// after it.
ReportResult xreport(DriverContext& ctx, int mode, const QString& report, int fileType) {
  ReportResult r;
  ReportRequest req = requestFor(ctx, report);
  if (mode == 1) {
    req.mode = OutputMode::Printer;
    if (ctx.settings.pagepick == QLatin1Char('1')) {
      // Both ends start at 1, so page 1 alone is printed if the hook is missing or leaves them as
      // they are.
      int first = 1, last = 1;
      if (ctx.hooks.pickPages) ctx.hooks.pickPages(first, last);
      req.firstPage = first;
      req.lastPage = last;
    }
    return runReport(req);
  }
  if (mode == 2) {
    ReportDocument doc;
    r = renderRequest(req, &doc);
    if (!r.ok) return r;
    if (ctx.hooks.showPreview) return ctx.hooks.showPreview(doc, false);
    return showPreviewWindow(doc, false, req);
  }
  if (mode != 3) {
    r.ok = true;
    return r;
  }
  int type = fileType;
  if (type == 0) {
    // The file type setting is a character: "1" gives the spreadsheet, while a blank, a letter or
    // "0" falls back to 3, the text file.
    QChar c = ctx.settings.rptfiletype;
    type = c.isDigit() ? c.digitValue() : 0;
    if (type == 0) type = 3;
  }
  if (type == 1) {
    if (!ctx.hooks.sheetReport) {
      r.message = QStringLiteral("沒有設定試算表報表內容");
      return r;
    }
    return ctx.hooks.sheetReport();
  }
  if (type != 3) {
    r.ok = true;  // other file types produce nothing
    return r;
  }
  req.mode = OutputMode::TextFile;
  req.outputFile = uniqueFileName(ctx.tempFolder, QStringLiteral("txt"));
  if (ctx.hooks.status) ctx.hooks.status(QStringLiteral("檔案名稱:") + req.outputFile);
  r = runReport(req);
  if (r.ok && ctx.hooks.info)
    ctx.hooks.info(QStringLiteral("檔案名稱:") + req.outputFile + QStringLiteral("  轉檔完成"));
  return r;
}

// ---------------------------------------------------------------- CSV

bool writeCsv(const DataSource& data, const QString& path, QString* error, db::Progress* progress) {
  // Only text cells go through this; numbers, dates and logicals are written bare. Inner quotes
  // are doubled, so 5" pipe becomes "5"" pipe".
  auto quote = [](const QString& s) {
    QString q = s;
    q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
  };
  QString out;
  QStringList head;
  for (int c = 0; c < data.columnCount(); ++c) head << data.column(c).name;
  out += head.join(QLatin1Char(',')) + QStringLiteral("\r\n");
  if (progress) progress->stage(QStringLiteral("資料匯出中,請稍後!"), data.rowCount(), QStringLiteral("筆"));
  for (int r = 0; r < data.rowCount(); ++r) {
    // Nothing is on the disk before the last row: a stop leaves no file.
    if (progress && !progress->setDone(r)) {
      if (error) *error = QString::fromUtf8(db::kStoppedText);
      return false;
    }
    QStringList cells;
    for (int c = 0; c < data.columnCount(); ++c) {
      // Normalizing first lets the switch go by one settled type per value. Null and invalid dates
      // become empty cells, which keeps the later columns in place.
      QVariant v = normalize(data.value(r, c));
      switch (typeOf(v)) {
        case ValueType::Number: cells << v.value<Decimal>().toString(); break;
        case ValueType::Date:
          cells << (v.toDate().isValid() ? v.toDate().toString(QStringLiteral("yyyy/MM/dd")) : QString());
          break;
        case ValueType::DateTime: cells << v.toDateTime().toString(QStringLiteral("yyyy/MM/dd HH:mm:ss")); break;
        case ValueType::Logical: cells << (v.toBool() ? QStringLiteral("T") : QStringLiteral("F")); break;
        case ValueType::Null: cells << QString(); break;
        case ValueType::Text: cells << quote(sp::text::rtrim(v.toString())); break;
      }
    }
    out += cells.join(QLatin1Char(',')) + QStringLiteral("\r\n");
  }
  QFile f(path);
  // A byte-order mark lets spreadsheets read the Chinese text as UTF-8.
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write("\xEF\xBB\xBF") < 0 || f.write(out.toUtf8()) < 0 ||
      !f.flush()) {
    if (error) *error = QStringLiteral("無法寫入檔案 %1:%2").arg(path, f.errorString());
    return false;
  }
  return true;
}

// ---------------------------------------------------------------- printers

ReportResult set92pzno(const QString& layoutFile, const PrinterPaper& printer, QChar rptpapersync) {
  ReportResult r;
  r.ok = true;
  // Only "0" switches this off; a blank setting still updates the layout. The skip returns ok with
  // no files listed.
  if (rptpapersync == QLatin1Char('0')) return r;
  QFile f(layoutFile);
  if (!f.open(QIODevice::ReadOnly)) {
    r.ok = false;
    r.message =
        QStringLiteral("報表格式 %1 無法開啟:%2").arg(QFileInfo(layoutFile).completeBaseName(), f.errorString());
    return r;
  }
  const QString text = QString::fromUtf8(f.readAll());
  f.close();
  const QString updated = rewritePaperLines(text, printer);
  // If the paper values already match, the file is left untouched and not listed in the result.
  if (updated == text) return r;
  // Written beside and renamed over, so a failure leaves the old layout whole.
  QString tmp = layoutFile + QStringLiteral(".new");
  QFile out(tmp);
  if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(updated.toUtf8()) < 0 || !out.flush()) {
    r.ok = false;
    r.message =
        QStringLiteral("報表格式 %1 無法寫入:%2").arg(QFileInfo(layoutFile).completeBaseName(), out.errorString());
    return r;
  }
  // The new file is closed before the swap because Windows won't rename an open one. QFile::rename
  // doesn't replace an existing file, so the old layout is removed first.
  out.close();
  QFile::remove(layoutFile);
  if (!QFile::rename(tmp, layoutFile)) {
    r.ok = false;
    r.message = QStringLiteral("報表格式 %1 無法寫入").arg(QFileInfo(layoutFile).completeBaseName());
  }
  r.files << layoutFile;
  return r;
}

// An unknown printer, or no default one, returns the untouched PrinterPaper defaults.
PrinterPaper printerPaper(const QString& printerName) {
  PrinterPaper p;
  QPrinterInfo info = printerName.isEmpty() ? QPrinterInfo::defaultPrinter() : QPrinterInfo::printerInfo(printerName);
  if (info.isNull()) return p;
  QPageSize size = info.defaultPageSize();
  if (size.isValid()) {
    p.paperSize = size.windowsId();
    QSizeF mm = size.size(QPageSize::Millimeter);
    // Widths and lengths are in tenths of a millimetre: A4, 210 by 297 mm, gives 2100 and 2970.
    p.paperWidth = qRound(mm.width() * 10);
    p.paperLength = qRound(mm.height() * 10);
  }
  // Copies is fixed at 1, not read from the printer, and the paper source keeps its default.
  p.copies = 1;
  return p;
}

// The QPrinter only carries the choice in and out of the dialog; nothing is printed. An empty
// current name leaves the default printer preselected.
QString getprn(QWidget* parent, const QString& current) {
  QPrinter printer;
  if (!current.isEmpty()) printer.setPrinterName(current);
  QPrintDialog d(&printer, parent);
  d.setWindowTitle(QStringLiteral("印表機設定"));
  if (d.exec() != QDialog::Accepted) return current;
  return printer.printerName();
}

}  // namespace sp::report
