#pragma once
// Outputs of a rendered document. Page lists are 0-based indexes; an empty list means all pages.
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "platform/db/progress.h"
#include "platform/report/document.h"

namespace sp::report {

// The outputs below that take a db::Progress count their pages on it; a stop ends them with
// the message "作業已取消" and no file (nor a print job) left behind.

// Pages first..last (1-based, inclusive) as 0-based indexes; 0 and 0 (or either 0) is the
// whole report. A reversed range gives no page (the printer is told exactly what was asked).
QList<int> pagesBetween(int pageCount, int first, int last);

// A typed range such as "3-5", "1,3", "2-", "7"; blank is every page. Pages past the end are
// dropped. nullopt and a message for text that is not a range.
std::optional<QList<int>> parsePageList(const QString& text, int pageCount, QString* error);

// The page scope of the previewer's pickers: "" or "ALL" every page, "NOPRT" nothing,
// otherwise first "-" last where a first of 0 becomes 1, a last of 0 the first page and a
// reversed range is swapped.
struct PageScope {
  bool cancelled = false;
  bool all = true;
  int first = 0, last = 0;
};
PageScope parsePageScope(const QString& scope);
QList<int> pagesOf(const PageScope& scope, int pageCount);

struct PrintOptions {
  QString printerName;  // empty: the system's default printer
  QList<int> pages;     // empty: all
  int copies = 0;       // 0: the layout's
  bool collate = true;
  db::Progress* progress = nullptr;
};

// Names of the installed printers and the default one (empty when none).
QStringList printerNames();
QString defaultPrinterName();

// Sends pages to a printer. A printer that is missing or fails gives its message; the
// document is untouched either way.
bool printDocument(const ReportDocument& doc, const PrintOptions& options, QString* error);

bool writePdf(const ReportDocument& doc, const QString& path, const QList<int>& pages, QString* error,
              db::Progress* progress = nullptr);

// Plain text: each page laid on a character grid (Chinese characters take two columns),
// pages separated by a form feed. UTF-8 unless big5 is asked for.
QString documentPlainText(const ReportDocument& doc, const QList<int>& pages = {});
bool writeText(const ReportDocument& doc, const QString& path, const QList<int>& pages, QString* error,
               bool big5 = false);

bool writeHtml(const ReportDocument& doc, const QString& path, const QList<int>& pages, QString* error,
               db::Progress* progress = nullptr);
bool writeXml(const ReportDocument& doc, const QString& path, const QList<int>& pages, QString* error);
bool writeXlsx(const ReportDocument& doc, const QString& path, const QList<int>& pages, QString* error,
               db::Progress* progress = nullptr);
bool writeOdt(const ReportDocument& doc, const QString& path, const QList<int>& pages, QString* error,
              db::Progress* progress = nullptr);
bool writeTiff(const ReportDocument& doc, const QString& path, const QList<int>& pages, QString* error,
               double dpi = 150, db::Progress* progress = nullptr);

// One JPEG picture per page: the main name is the file name without a trailing ".JPG"
// (only that upper-case form is removed), the pictures main name + 1 + ".JPG" and so on.
QStringList jpegPageFileNames(const QString& fileName, int count);
bool writeJpegPages(const ReportDocument& doc, const QString& fileName, QStringList* written, QString* error,
                    double dpi = 150, db::Progress* progress = nullptr);

// The previewer's export kinds, in the order of its format list.
enum class ExportKind { Xls, Html, Pdf, Doc, SavedReport, Xml, Txt, Tif, Jpg };
QString exportCode(ExportKind kind);       // "XLS", "HTML", "PDF", "DOC", "ZQR", "XML", "TXT", "TIF", "JPG"
QString exportListEntry(ExportKind kind);  // "Excel", "HTML", "PDF", "Word", "ZQR", "XML File", "TXT", "TIF", "JPG"
QString exportExtension(ExportKind kind);  // file extension written: xlsx, html, pdf, odt, zqr, xml, txt, tif, jpg
std::optional<ExportKind> exportKindFromCode(const QString& code);

// Writes one export; `written` receives every file made (several for JPEG).
// With `progress`, the stage "報表轉檔中" over the pages written.
bool exportDocument(const ReportDocument& doc, ExportKind kind, const QString& path, const QList<int>& pages,
                    QStringList* written, QString* error, db::Progress* progress = nullptr);

}  // namespace sp::report
