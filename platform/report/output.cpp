/*
 * Turns a finished report document into printed pages or into PDF, text, HTML, XML, spreadsheet,
 * word processor, TIFF and JPEG files. Page choices typed by a user are parsed into lists of
 * zero-based page indexes, and resolve() checks such a list against the document before a writer
 * walks it. exportDocument() picks the writer for an export kind and opens the progress stage;
 * writers that take a progress object report each page through pageDone() and give up when it
 * returns false. Positions and sizes in the document are millimetres, and each writer converts
 * them to its own units.
 */
#include "platform/report/output.h"

#include <tiffio.h>
#include <xlsxwriter.h>

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QStringConverter>
#include <QXmlStreamWriter>
#include <algorithm>
#include <cmath>
#include <map>

#include "platform/report/engine.h"
#include "platform/report/zipwriter.h"
#include "platform/text/big5.h"

namespace sp::report {

// ---------------------------------------------------------------- pages

QList<int> pagesBetween(int pageCount, int first, int last) {
  // The arguments are page numbers from 1, the result holds indexes from 0. A 0 in either argument
  // means the whole document. With 5 pages, 2 to 9 gives the indexes 1, 2, 3, 4, because the end
  // is cut to the page count; a range wholly past the end gives an empty list.
  QList<int> out;
  if (first == 0 || last == 0) {
    for (int i = 0; i < pageCount; ++i) out << i;
    return out;
  }
  for (int p = std::max(1, first); p <= std::min(last, pageCount); ++p) out << p - 1;
  return out;
}

// Reads a list such as "3,1-4" into indexes in the order typed, dropping repeats: with 5 pages it
// gives 2, 0, 1, 3. "-4" starts at page 1 and "3-" runs to the last page. One bad piece rejects
// the whole text.
std::optional<QList<int>> parsePageList(const QString& text, int pageCount, QString* error) {
  QList<int> out;
  const QString t = text.trimmed();
  if (t.isEmpty()) {
    for (int i = 0; i < pageCount; ++i) out << i;
    return out;
  }
  static const QRegularExpression part(QStringLiteral("^\\s*(\\d*)\\s*(-\\s*(\\d*))?\\s*$"));
  for (const QString& piece : t.split(QLatin1Char(','))) {
    auto m = part.match(piece);
    // The pattern also matches an empty piece and a lone "-", so these are turned away here.
    // "1,,2" fails on its middle piece.
    if (!m.hasMatch() || (m.captured(1).isEmpty() && m.captured(3).isEmpty())) {
      if (error) *error = QStringLiteral("頁數範圍錯誤:%1").arg(text);
      return std::nullopt;
    }
    int a = m.captured(1).isEmpty() ? 1 : m.captured(1).toInt();
    // Group 2 holds the dash and what follows it. Without a dash the piece is a single page; with
    // a dash but no number behind it, the range runs to the end of the document.
    int b = m.captured(2).isEmpty() ? a : (m.captured(3).isEmpty() ? pageCount : m.captured(3).toInt());
    // A number too large for an int is read as 0 by toInt() and is caught here as well. An open
    // range that starts past the end, such as "7-" with 5 pages, also fails, as its end is 5.
    if (a < 1 || b < a) {
      if (error) *error = QStringLiteral("頁數範圍錯誤:%1").arg(text);
      return std::nullopt;
    }
    for (int p = a; p <= std::min(b, pageCount); ++p)
      if (!out.contains(p - 1)) out << p - 1;
  }
  return out;
}

// Reads the scope codes NOPRT and ALL, a single page or a range. It reports no error: numbers that
// cannot be read count as 0 and are replaced below. An open end differs from parsePageList(): "4-"
// means page 4 alone here.
PageScope parsePageScope(const QString& scope) {
  PageScope s;
  QString t = scope.trimmed();
  if (t.compare(QLatin1String("NOPRT"), Qt::CaseInsensitive) == 0) {
    s.cancelled = true;
    s.all = false;
    return s;
  }
  // The scope keeps its default values here, which is why the other branches clear the all flag
  // themselves.
  if (t.isEmpty() || t.compare(QLatin1String("ALL"), Qt::CaseInsensitive) == 0) return s;
  int dash = t.indexOf(QLatin1Char('-'));
  QString a = dash < 0 ? t : t.left(dash), b = dash < 0 ? QString() : t.mid(dash + 1);
  s.all = false;
  s.first = a.trimmed().toInt();
  s.last = b.trimmed().toInt();
  // Missing numbers are filled in this order because the last page falls back on the corrected
  // first page. "-3" becomes 1 to 3, "5" becomes 5 to 5, and "8-3" is turned round to 3 to 8.
  // Neither number stays 0, which pagesBetween() would take for the whole document.
  if (s.first == 0) s.first = 1;
  if (s.last == 0) s.last = s.first;
  if (s.last < s.first) std::swap(s.first, s.last);
  return s;
}

QList<int> pagesOf(const PageScope& scope, int pageCount) {
  // The writers read an empty list as every page, so a caller has to look at the cancelled flag
  // before passing this result on.
  if (scope.cancelled) return {};
  if (scope.all) return pagesBetween(pageCount, 0, 0);
  return pagesBetween(pageCount, scope.first, scope.last);
}

namespace {

// Every writer with a page list gets its pages through this rule: an empty list stands for the
// whole document, and a list with entries is kept in its order without the indexes the document
// does not have. The result can therefore be empty when no entry fits or the document has no
// pages.
QList<int> resolve(const ReportDocument& doc, const QList<int>& pages) {
  if (!pages.isEmpty()) {
    QList<int> out;
    for (int p : pages)
      if (p >= 0 && p < doc.pageCount()) out << p;
    return out;
  }
  QList<int> all;
  for (int i = 0; i < doc.pageCount(); ++i) all << i;
  return all;
}

// The document's page size is the size after orientation, while QPageSize expects the upright
// sheet and QPageLayout turns it by itself. A landscape A4 page of 297 x 210 is first turned back
// to 210 x 297; without that it would be turned twice. Margins are zero because item positions
// count from the corner of the paper.
QPageLayout pageLayoutOf(const ReportDocument& doc) {
  QSizeF portrait = doc.pageSize;
  if (doc.landscape) portrait.transpose();
  QPageSize size(portrait, QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch);
  return QPageLayout(size, doc.landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                     QPageLayout::Millimeter);
}

// One page of an output done; false (with the message) once the work was stopped.
bool pageDone(db::Progress* progress, QString* error) {
  // Without a progress object the work cannot be stopped and every page counts as done. advance()
  // is called once per page, so the count matches the total set in exportDocument().
  if (!progress || progress->advance()) return true;
  if (error) *error = QString::fromUtf8(db::kStoppedText);
  return false;
}

// Replaces the file's content in one go. The flush belongs to the test because QFile buffers its
// writes, and a full disk may show only when the buffer goes out.
bool writeFile(const QString& path, const QByteArray& data, QString* error) {
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(data) != data.size() || !f.flush()) {
    if (error) *error = QStringLiteral("無法寫入檔案 %1:%2").arg(path, f.errorString());
    return false;
  }
  return true;
}

// The buffer writes straight into the byte array, which therefore has to outlive it; both end with
// this function.
QByteArray pngOf(const QImage& img) {
  QByteArray png;
  QBuffer buf(&png);
  buf.open(QIODevice::WriteOnly);
  img.save(&buf, "PNG");
  return png;
}

// A barcode or chart item drawn on its own as a picture, for formats that cannot draw them.
QImage itemPicture(const DocItem& it, double dpi) {
  // Builds a document of one page exactly as large as the item and moves the item's copy to its
  // corner, so the normal page renderer draws it without any blank border. The item in the report
  // itself is left as it was.
  ReportDocument one;
  one.pageSize = it.rect.size();
  DocItem copy = it;
  copy.rect.moveTopLeft(QPointF(0, 0));
  one.pages.emplace_back();
  one.pages[0].items.push_back(copy);
  return renderPageImage(one, 0, dpi);
}

// Windows bin 4, manual feed, becomes 3, which is QPrinter::Manual. Codes without a counterpart,
// such as 12 and 13, leave the choice to the printer.
QPrinter::PaperSource paperSourceOf(int windowsBin) {
  // Windows bins 1..11 are one above Qt's; 14 cassette, 15 form source.
  if (windowsBin >= 1 && windowsBin <= 11) return static_cast<QPrinter::PaperSource>(windowsBin - 1);
  if (windowsBin == 14) return QPrinter::Cassette;
  if (windowsBin == 15) return QPrinter::FormSource;
  return QPrinter::Auto;
}

}  // namespace

// ---------------------------------------------------------------- printer and PDF

QStringList printerNames() { return QPrinterInfo::availablePrinterNames(); }

QString defaultPrinterName() { return QPrinterInfo::defaultPrinterName(); }

bool printDocument(const ReportDocument& doc, const PrintOptions& options, QString* error) {
  QString name = options.printerName.trimmed();
  // A blank name means the system's default printer. Both lookups return a null info when there is
  // no such printer, and the message below tells the two cases apart.
  QPrinterInfo info = name.isEmpty() ? QPrinterInfo::defaultPrinter() : QPrinterInfo::printerInfo(name);
  if (info.isNull()) {
    if (error)
      *error = name.isEmpty() ? QStringLiteral("沒有設定預設印表機,無法列印")
                              : QStringLiteral("找不到印表機:%1,請檢查印表機設定").arg(name);
    return false;
  }
  // Settled before the printer is opened, so a choice without any existing page starts no print
  // job.
  const QList<int> pages = resolve(doc, options.pages);
  if (pages.isEmpty()) {
    if (error) *error = QStringLiteral("指定的頁數範圍內沒有可列印的頁");
    return false;
  }
  QPrinter printer(info, QPrinter::HighResolution);
  printer.setDocName(doc.name);
  // Puts the origin at the edge of the paper and not at the printable area; otherwise every item
  // would be shifted by the printer's own margins. This and the settings below have to be made
  // before the painter begins, as that starts the job.
  printer.setFullPage(true);
  printer.setPageLayout(pageLayoutOf(doc));
  // A positive count from the options wins, then the count of the document, and at least one copy
  // is printed. Options 0 with a document count of 3 gives 3 copies.
  printer.setCopyCount(options.copies > 0 ? options.copies : std::max(1, doc.copies));
  printer.setCollateCopies(options.collate);
  // Bin 0 means the printer's own choice, so nothing is set for it.
  if (doc.paperSource > 0) printer.setPaperSource(paperSourceOf(doc.paperSource));
  QPainter p;
  if (!p.begin(&printer)) {
    if (error) *error = QStringLiteral("印表機 %1 無法列印,請檢查印表機是否已開啟及連線").arg(info.printerName());
    return false;
  }
  // Read after the page setup and used for both directions, so millimetres turn into dots at the
  // same scale across and down.
  const double dpi = printer.resolution();
  bool first = true;
  for (int pi : pages) {
    // begin() has already opened the first page, so a new one is asked for only from the second
    // page on. Doing it each time would print a blank sheet in front.
    if (!first && !printer.newPage()) {
      p.end();
      if (error) *error = QStringLiteral("印表機 %1 列印失敗").arg(info.printerName());
      return false;
    }
    first = false;
    paintPage(p, doc, pi, dpi, dpi);
    if (!pageDone(options.progress, error)) {
      printer.abort();  // the pages sent so far are no print job
      p.end();
      return false;
    }
  }
  p.end();
  // Checked after end(), when the last data has gone to the print system, because a job can still
  // fail there after every page was painted.
  if (printer.printerState() == QPrinter::Error || printer.printerState() == QPrinter::Aborted) {
    if (error) *error = QStringLiteral("印表機 %1 列印失敗").arg(info.printerName());
    return false;
  }
  return true;
}

bool writePdf(const ReportDocument& doc, const QString& path, const QList<int>& pages, QString* error,
              db::Progress* progress) {
  const QList<int> list = resolve(doc, pages);
  {
    // Opens the file once only to learn the reason of a failure, since the PDF writer gives no
    // error text. This empties an existing file. The block closes the probe before the PDF writer
    // opens the same path.
    QFile probe(path);
    if (!probe.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
      if (error) *error = QStringLiteral("無法寫入檔案 %1:%2").arg(path, probe.errorString());
      return false;
    }
  }
  QPdfWriter pdf(path);
  // Has to agree with the two 600s given to paintPage() below. If only one of them changed,
  // everything on the page would come out at the wrong size.
  pdf.setResolution(600);
  pdf.setTitle(doc.title.isEmpty() ? doc.name : doc.title);
  pdf.setCreator(QStringLiteral("storepos"));
  pdf.setPageLayout(pageLayoutOf(doc));
  QPainter p;
  if (!p.begin(&pdf)) {
    if (error) *error = QStringLiteral("無法寫入檔案 %1").arg(path);
    return false;
  }
  bool first = true;
  for (int pi : list) {
    if (!first) pdf.newPage();
    first = false;
    paintPage(p, doc, pi, 600, 600);
    if (!pageDone(progress, error)) {
      // The painter is ended first so that the PDF writer is done with the file before the
      // unfinished file is removed.
      p.end();
      QFile::remove(path);
      return false;
    }
  }
  p.end();
  return true;
}

// ---------------------------------------------------------------- plain text

namespace {

// One line of text on its way into the character grid. The left and right edges are in millimetres
// from the grid's left side, y is the top measured from the page's upper edge.
struct TextPiece {
  double x, right, y;
  Qt::Alignment align;
  QString text;
};

// Takes the vector by value because nth_element reorders it. For an even count it returns the
// upper of the two middle values: 8, 10, 12, 14 gives 12. A median keeps a few large headings from
// stretching the whole grid.
double median(std::vector<double> v, double fallback) {
  if (v.empty()) return fallback;
  std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
  return v[v.size() / 2];
}

// Lays one page out as lines of characters. Texts are cut into single lines, sorted by height,
// gathered into output lines and then placed by column. Barcodes take part with their value,
// centred; lines, boxes, pictures and charts are left out.
QString pageGrid(const ReportDocument& doc, int index, double colW, double lineH, double left) {
  std::vector<TextPiece> pieces;
  for (const DocItem& it : doc.page(index).items) {
    if (it.kind != DocItem::Kind::Text && !(it.kind == DocItem::Kind::Barcode && !it.text.isEmpty())) continue;
    const QStringList lines = it.text.split(QLatin1Char('\n'));
    const double lh = it.lineHeight > 0 ? it.lineHeight : lineH;
    for (int i = 0; i < lines.size(); ++i)
      pieces.push_back({it.rect.left() - left, it.rect.right() - left, it.rect.top() + i * lh,
                        it.kind == DocItem::Kind::Barcode ? Qt::AlignHCenter : it.align, lines[i]});
  }
  // Sorting by height first lets the loop below collect each output line as one unbroken run of
  // pieces.
  std::stable_sort(pieces.begin(), pieces.end(), [](const TextPiece& a, const TextPiece& b) { return a.y < b.y; });
  QStringList out;
  double lastY = -1e9;
  size_t i = 0;
  while (i < pieces.size()) {
    // One output line: pieces whose tops lie within half a line of the first.
    size_t j = i;
    const double y = pieces[i].y;
    while (j < pieces.size() && pieces[j].y - y < lineH * 0.5) ++j;
    // The start value of lastY marks the first output line, so the empty space at the top of the
    // page gives no blank lines.
    if (lastY > -1e8) {
      // Turns empty space between lines into at most two blank lines. With a line height of 5 mm,
      // tops at 20 and 35 are 3 lines apart and give 2 blanks; tops at 20 and 25 give none. The
      // added 0.25 lets a distance slightly under a whole number of lines count as that number.
      int gaps = static_cast<int>(std::floor((y - lastY) / lineH + 0.25)) - 1;
      for (int g = 0; g < std::min(gaps, 2); ++g) out << QString();
    }
    lastY = y;
    std::vector<TextPiece> row(pieces.begin() + i, pieces.begin() + j);
    std::sort(row.begin(), row.end(), [](const TextPiece& a, const TextPiece& b) { return a.x < b.x; });
    QString line;
    int width = 0;
    for (const TextPiece& p : row) {
      // The width counts grid columns, not characters, because a Chinese character fills two of
      // them. Using the string's length would shift everything to its right.
      const int w = sp::text::big5Width(p.text);
      int col;
      // Right-aligned text is placed by its end: if the right edge falls on column 30, "1,250"
      // with a width of 5 starts at column 25. Centred text starts half its width before the
      // middle of its box.
      if (p.align & Qt::AlignRight) col = static_cast<int>(std::lround(p.right / colW)) - w;
      else if (p.align & Qt::AlignHCenter) col = static_cast<int>(std::lround((p.x + p.right) / 2 / colW)) - w / 2;
      else col = static_cast<int>(std::lround(p.x / colW));
      // Text wider than its box may not reach left beyond the box's own first column, where it
      // could run into its neighbour.
      col = std::max(col, static_cast<int>(std::lround(p.x / colW)));
      // Keeps at least one blank between neighbours. If 12 columns are filled and the next text
      // would start at column 12 or before, it starts at 13, so two numbers never join into one.
      if (width > 0 && col <= width) col = width + 1;
      line += QString(std::max(0, col - width), QLatin1Char(' '));
      line += p.text;
      // The grid starts at the leftmost text, and barcodes are not counted for that, so a barcode
      // can get a column below 0. It then gets no padding, and the maximum keeps the width from
      // being counted too small.
      width = std::max(col, width) + w;
    }
    out << sp::text::rtrim(line);
    i = j;
  }
  return out.join(QLatin1Char('\n'));
}

}  // namespace

// Column width and line height come from the texts of the whole document, not only the chosen
// pages, so a page looks alike in spacing whichever others are written with it. At a usual size of
// 10 points a column is 10 * 25.4 / 72 / 2, about 1.76 mm wide.
QString documentPlainText(const ReportDocument& doc, const QList<int>& pages) {
  std::vector<double> sizes, heights;
  for (int pi = 0; pi < doc.pageCount(); ++pi)
    for (const DocItem& it : doc.page(pi).items)
      if (it.kind == DocItem::Kind::Text) {
        sizes.push_back(it.font.size);
        heights.push_back(it.lineHeight);
      }
  // A Chinese character of the usual size takes two columns.
  const double colW = median(sizes, 10) * 25.4 / 72.0 / 2.0;
  const double lineH = median(heights, 5);
  // The grid starts at the leftmost text, so the margin does not become blanks.
  const QList<int> list = resolve(doc, pages);
  double left = 1e9;
  for (int pi : list)
    for (const DocItem& it : doc.page(pi).items)
      if (it.kind == DocItem::Kind::Text) left = std::min(left, it.rect.left());
  // No text on the chosen pages leaves the start value in place, and the grid then begins at the
  // edge of the paper.
  if (left > 1e8) left = 0;
  QStringList out;
  for (int pi : list) out << pageGrid(doc, pi, colW, lineH, left);
  // A form feed stands between pages, at the start of a line, so a printer or pager begins a new
  // page there.
  return out.join(QStringLiteral("\n\f"));
}

bool writeText(const ReportDocument& doc, const QString& path, const QList<int>& pages, QString* error, bool big5) {
  // The last line gets its own line end, and all line ends are then changed to the Windows form in
  // one step, before the encoding is chosen.
  QString text = documentPlainText(doc, pages) + QLatin1Char('\n');
  text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
  return writeFile(path, big5 ? sp::text::toBig5(text) : text.toUtf8(), error);
}

// ---------------------------------------------------------------- HTML and XML

namespace {

// Two decimals are a hundredth of a millimetre. QString::number() ignores the user's locale, so
// the decimal sign is the point that CSS and OpenDocument need: 210 becomes "210.00mm".
QString mm(double v) { return QString::number(v, 'f', 2) + QStringLiteral("mm"); }

QString cssFont(const FontSpec& f) {
  QString s = QStringLiteral("font-family:'%1';font-size:%2pt;").arg(f.family).arg(f.size);
  if (f.bold) s += QStringLiteral("font-weight:bold;");
  if (f.italic) s += QStringLiteral("font-style:italic;");
  if (f.underline) s += QStringLiteral("text-decoration:underline;");
  return s;
}

}  // namespace

// Writes one self-contained page in XML syntax. Each report page becomes a block of its real size,
// with the items placed inside it by absolute position. The markup is collected in memory and goes
// to the file at the end, so a stopped export leaves an existing file untouched.
bool writeHtml(const ReportDocument& doc, const QString& path, const QList<int>& pages, QString* error,
               db::Progress* progress) {
  QByteArray out;
  QXmlStreamWriter w(&out);
  w.writeStartDocument();
  w.writeDTD(QStringLiteral("<!DOCTYPE html>"));
  w.writeStartElement(QStringLiteral("html"));
  w.writeDefaultNamespace(QStringLiteral("http://www.w3.org/1999/xhtml"));
  w.writeAttribute(QStringLiteral("lang"), QStringLiteral("zh-Hant"));
  // The stream writer accepts attributes only directly after the start of their element, before
  // any content. The order of element, attributes and content has to be kept here and in the other
  // XML parts below.
  w.writeStartElement(QStringLiteral("head"));
  w.writeEmptyElement(QStringLiteral("meta"));
  w.writeAttribute(QStringLiteral("charset"), QStringLiteral("UTF-8"));
  w.writeTextElement(QStringLiteral("title"), doc.title.isEmpty() ? doc.name : doc.title);
  w.writeTextElement(
      QStringLiteral("style"),
      QStringLiteral(
          "body{background:#888;margin:0;padding:8mm 0}"
          ".page{position:relative;overflow:hidden;background:#fff;margin:0 auto 8mm auto;width:%1;height:%2}"
          ".t{position:absolute;white-space:pre;overflow:hidden}"
          ".g{position:absolute;left:0;top:0}"
          "@media print{body{background:none;padding:0}.page{margin:0;page-break-after:always}}")
          .arg(mm(doc.pageSize.width()), mm(doc.pageSize.height())));
  w.writeEndElement();  // head
  w.writeStartElement(QStringLiteral("body"));
  for (int pi : resolve(doc, pages)) {
    if (!pageDone(progress, error)) return false;
    w.writeStartElement(QStringLiteral("div"));
    w.writeAttribute(QStringLiteral("class"), QStringLiteral("page"));
    // The id carries the page number in the report, not the position in the chosen list: choosing
    // only the third page gives "page3".
    w.writeAttribute(QStringLiteral("id"), QStringLiteral("page%1").arg(pi + 1));
    // Lines and boxes in one drawing in page millimetres.
    w.writeStartElement(QStringLiteral("svg"));
    w.writeDefaultNamespace(QStringLiteral("http://www.w3.org/2000/svg"));
    w.writeAttribute(QStringLiteral("class"), QStringLiteral("g"));
    w.writeAttribute(QStringLiteral("width"), mm(doc.pageSize.width()));
    w.writeAttribute(QStringLiteral("height"), mm(doc.pageSize.height()));
    // Makes one drawing unit equal one millimetre, so the lines and boxes below can use the
    // document's numbers without a unit.
    w.writeAttribute(QStringLiteral("viewBox"),
                     QStringLiteral("0 0 %1 %2").arg(doc.pageSize.width()).arg(doc.pageSize.height()));
    // Lines and boxes come in a pass of their own ahead of the other items. Elements written later
    // are painted on top, so a filled box does not cover the text that stands in it.
    for (const DocItem& it : doc.page(pi).items) {
      if (it.kind == DocItem::Kind::Line) {
        w.writeEmptyElement(QStringLiteral("line"));
        w.writeAttribute(QStringLiteral("x1"), QString::number(it.line.x1()));
        w.writeAttribute(QStringLiteral("y1"), QString::number(it.line.y1()));
        w.writeAttribute(QStringLiteral("x2"), QString::number(it.line.x2()));
        w.writeAttribute(QStringLiteral("y2"), QString::number(it.line.y2()));
        w.writeAttribute(QStringLiteral("stroke"), it.color.name());
        w.writeAttribute(QStringLiteral("stroke-width"), QString::number(it.penWidth));
      } else if (it.kind == DocItem::Kind::Box) {
        w.writeEmptyElement(QStringLiteral("rect"));
        w.writeAttribute(QStringLiteral("x"), QString::number(it.rect.x()));
        w.writeAttribute(QStringLiteral("y"), QString::number(it.rect.y()));
        w.writeAttribute(QStringLiteral("width"), QString::number(it.rect.width()));
        w.writeAttribute(QStringLiteral("height"), QString::number(it.rect.height()));
        w.writeAttribute(QStringLiteral("fill"), it.fill.isValid() ? it.fill.name() : QStringLiteral("none"));
        // A pen width of 0 means a box without a border, so only its fill is visible.
        w.writeAttribute(QStringLiteral("stroke"), it.penWidth > 0 ? it.color.name() : QStringLiteral("none"));
        w.writeAttribute(QStringLiteral("stroke-width"), QString::number(it.penWidth));
      }
    }
    w.writeEndElement();  // svg
    for (const DocItem& it : doc.page(pi).items) {
      const QString box = QStringLiteral("left:%1;top:%2;width:%3;height:%4;")
                              .arg(mm(it.rect.x()), mm(it.rect.y()), mm(it.rect.width()), mm(it.rect.height()));
      if (it.kind == DocItem::Kind::Text) {
        w.writeStartElement(QStringLiteral("div"));
        w.writeAttribute(QStringLiteral("class"), QStringLiteral("t"));
        QString align = (it.align & Qt::AlignRight)     ? QStringLiteral("right")
                        : (it.align & Qt::AlignHCenter) ? QStringLiteral("center")
                                                        : QStringLiteral("left");
        w.writeAttribute(
            QStringLiteral("style"),
            box + cssFont(it.font) +
                QStringLiteral("text-align:%1;line-height:%2;color:%3").arg(align, mm(it.lineHeight), it.color.name()));
        // Line breaks in the text become br elements; blanks inside a line survive through the
        // white-space rule of the style sheet.
        const QStringList lines = it.text.split(QLatin1Char('\n'));
        for (int i = 0; i < lines.size(); ++i) {
          if (i) w.writeEmptyElement(QStringLiteral("br"));
          w.writeCharacters(lines[i]);
        }
        w.writeEndElement();
      } else if (it.kind == DocItem::Kind::Picture || it.kind == DocItem::Kind::Barcode ||
                 it.kind == DocItem::Kind::Chart) {
        // Barcodes and charts are drawn into a picture at 200 dots per inch first. The picture is
        // embedded as base64 data, so the HTML file needs no other files beside it.
        QImage img = it.kind == DocItem::Kind::Picture ? it.image : itemPicture(it, 200);
        w.writeEmptyElement(QStringLiteral("img"));
        w.writeAttribute(QStringLiteral("style"), QStringLiteral("position:absolute;") + box);
        w.writeAttribute(QStringLiteral("alt"), it.text);
        w.writeAttribute(QStringLiteral("src"),
                         QStringLiteral("data:image/png;base64,") + QString::fromLatin1(pngOf(img).toBase64()));
      }
    }
    w.writeEndElement();  // page div
  }
  w.writeEndElement();  // body
  w.writeEndElement();  // html
  w.writeEndDocument();
  return writeFile(path, out, error);
}

bool writeXml(const ReportDocument& doc, const QString& path, const QList<int>& pages, QString* error) {
  return writeFile(path, documentToXml(doc, resolve(doc, pages)), error);
}

// ---------------------------------------------------------------- spreadsheet

namespace {

// Columns of the sheet: the distinct left edges of the texts, merged when closer than 1 mm.
std::vector<double> columnEdges(const ReportDocument& doc, const QList<int>& pages) {
  // Only texts shape the columns. Each edge is compared with the last edge kept, not with the last
  // one seen: 10.0, 10.8, 11.5 and 40 give the columns 10.0, 11.5 and 40.
  std::vector<double> xs;
  for (int pi : pages)
    for (const DocItem& it : doc.page(pi).items)
      if (it.kind == DocItem::Kind::Text) xs.push_back(it.rect.left());
  std::sort(xs.begin(), xs.end());
  std::vector<double> edges;
  for (double x : xs)
    if (edges.empty() || x - edges.back() > 1.0) edges.push_back(x);
  return edges;
}

int columnFor(const std::vector<double>& edges, double x) {
  // Finds the last column that starts no more than 1 mm to the right of x, using the same
  // tolerance as the merging above. With edges 10 and 40, a text at 39.5 goes to column 1.
  // Positions before the first edge, and an empty list, give column 0.
  int best = 0;
  for (size_t i = 0; i < edges.size(); ++i)
    if (edges[i] <= x + 1.0) best = static_cast<int>(i);
  return best;
}

}  // namespace

// Builds one sheet in which the chosen pages follow each other without a gap in the rows. The
// cells are collected first, because column widths depend on all of them, then the widths are set
// and the values written. Only texts are carried over.
bool writeXlsx(const ReportDocument& doc, const QString& path, const QList<int>& pagesIn, QString* error,
               db::Progress* progress) {
  const QList<int> pages = resolve(doc, pagesIn);
  QByteArray file = QFile::encodeName(path);
  lxw_workbook* wb = workbook_new(file.constData());
  if (!wb) {
    if (error) *error = QStringLiteral("無法寫入檔案 %1").arg(path);
    return false;
  }
  // Excel allows 31 characters in a sheet name. It also forbids some characters, and the library
  // then returns no sheet; the second call lets the library choose a name.
  QByteArray sheetName = (doc.name.isEmpty() ? QStringLiteral("report") : doc.name.left(31)).toUtf8();
  lxw_worksheet* ws = workbook_add_worksheet(wb, sheetName.constData());
  if (!ws) ws = workbook_add_worksheet(wb, nullptr);
  const std::vector<double> edges = columnEdges(doc, pages);
  // Cells first: each printed line a row, each text in the column of its left edge.
  struct Cell {
    lxw_row_t row;
    int col;
    // Points into the document's own items, so the document may not change while the cells are in
    // use.
    const DocItem* item;
  };
  std::vector<Cell> cells;
  lxw_row_t row = 0;
  for (int pi : pages) {
    if (!pageDone(progress, error)) {
      // Closing is the call that frees the workbook, but it also writes the file, so the removal
      // has to come after it.
      workbook_close(wb);
      QFile::remove(path);
      return false;
    }
    std::vector<const DocItem*> texts;
    for (const DocItem& it : doc.page(pi).items)
      if (it.kind == DocItem::Kind::Text) texts.push_back(&it);
    // Rows are built from neighbours in this order. Among equal heights the items keep their
    // document order, which also decides who gets a contested column first.
    std::stable_sort(texts.begin(), texts.end(),
                     [](const DocItem* a, const DocItem* b) { return a->rect.top() < b->rect.top(); });
    size_t i = 0;
    while (i < texts.size()) {
      size_t j = i;
      const double y = texts[i]->rect.top();
      while (j < texts.size() && texts[j]->rect.top() - y < 1.0) ++j;
      std::map<int, bool> taken;
      for (size_t k = i; k < j; ++k) {
        // Texts whose tops lie less than 1 mm below the first of the row share that row. If two of
        // them fall into column 2, the second moves to 3, and a later text that belongs in 3 moves
        // on to 4.
        int col = columnFor(edges, texts[k]->rect.left());
        while (taken.count(col)) ++col;  // two texts in one column go side by side
        taken[col] = true;
        cells.push_back({row, col, texts[k]});
      }
      ++row;
      i = j;
    }
  }
  // Widths: the room up to the next column, and never narrower than the numbers it holds.
  std::map<int, double> widthMm;
  // The last column has no neighbour to measure against and gets 30 mm.
  for (size_t c = 0; c < edges.size(); ++c)
    widthMm[static_cast<int>(c)] = c + 1 < edges.size() ? edges[c + 1] - edges[c] : 30.0;
  // Excel shows a number as a row of # signs when its column is too narrow, while long text runs
  // on or is cut. So only numbers widen a column, by their printed width plus 15 percent and 2 mm.
  for (const Cell& c : cells)
    if (isNumberVariant(c.item->value))
      widthMm[c.col] = std::max(widthMm[c.col], TextMetrics::width(c.item->font, c.item->text) * 1.15 + 2);
  // Sheet widths are counted in characters, taken here as 2.2 mm each: 30 mm gives about 13.6. The
  // result is held between 2 and 80. An Excel sheet has 16384 columns, and those beyond are
  // skipped here and when the cells are written.
  for (const auto& [col, mm] : widthMm)
    if (col < 16384)
      worksheet_set_column(ws, static_cast<lxw_col_t>(col), static_cast<lxw_col_t>(col),
                           std::clamp(mm / 2.2, 2.0, 80.0), nullptr);
  // Cells that look alike share one format object, found again by a key made of the properties the
  // format uses. A property added to the format has to be added to the key too, or cells that
  // differ only in it would get the same format.
  std::map<QString, lxw_format*> formats;
  auto formatFor = [&](const DocItem& it, const QString& numFmt, bool wrap) {
    QString key = it.font.family + QString::number(it.font.size) + QChar('0' + it.font.bold) +
                  QChar('0' + it.font.italic) + QString::number(int(it.align)) + numFmt + QChar('0' + wrap);
    auto f = formats.find(key);
    if (f != formats.end()) return f->second;
    lxw_format* fmt = workbook_add_format(wb);
    QByteArray fam = it.font.family.toUtf8();
    format_set_font_name(fmt, fam.constData());
    format_set_font_size(fmt, it.font.size);
    if (it.font.bold) format_set_bold(fmt);
    if (it.font.italic) format_set_italic(fmt);
    if (it.align & Qt::AlignRight) format_set_align(fmt, LXW_ALIGN_RIGHT);
    else if (it.align & Qt::AlignHCenter) format_set_align(fmt, LXW_ALIGN_CENTER);
    // Without wrapping, a spreadsheet shows a text with line breaks in a single line.
    if (wrap) format_set_text_wrap(fmt);
    if (!numFmt.isEmpty()) {
      QByteArray nf = numFmt.toUtf8();
      format_set_num_format(fmt, nf.constData());
    }
    formats[key] = fmt;
    return fmt;
  };
  for (const Cell& c : cells) {
    const DocItem& it = *c.item;
    if (c.col >= 16384) continue;
    const lxw_col_t col = static_cast<lxw_col_t>(c.col);
    // Numbers are written as numbers, so the sheet can add and sort them. Their look comes from
    // the item's own sheet format or, if that is empty, is worked out from the printed text.
    if (isNumberVariant(it.value)) {
      worksheet_write_number(
          ws, c.row, col, it.value.value<Decimal>().toDouble(),
          formatFor(it, it.sheetFormat.isEmpty() ? sheetFormatOfShown(it.text) : it.sheetFormat, false));
    } else {
      QByteArray s = it.text.toUtf8();
      worksheet_write_string(ws, c.row, col, s.constData(),
                             formatFor(it, QString(), it.text.contains(QLatin1Char('\n'))));
    }
  }
  // The library writes the file only here, so an unwritable path or a full disk shows in this
  // result and not in the calls above. The workbook is freed in either case and may not be used
  // afterwards.
  lxw_error rc = workbook_close(wb);
  if (rc != LXW_NO_ERROR) {
    if (error) *error = QStringLiteral("無法寫入檔案 %1:%2").arg(path, QString::fromUtf8(lxw_strerror(rc)));
    return false;
  }
  return true;
}

// ---------------------------------------------------------------- word processor (OpenDocument text)

bool writeOdt(const ReportDocument& doc, const QString& path, const QList<int>& pagesIn, QString* error,
              db::Progress* progress) {
  const QList<int> pages = resolve(doc, pagesIn);
  const QString office = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:office:1.0");
  const QString style = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:style:1.0");
  const QString text = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:text:1.0");
  const QString draw = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:drawing:1.0");
  const QString fo = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0");
  const QString svg = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0");
  const QString xlink = QStringLiteral("http://www.w3.org/1999/xlink");
  // Has to run before the root element starts, so that the prefixes are declared on the root and
  // hold for everything inside.
  auto declare = [&](QXmlStreamWriter& w) {
    w.writeNamespace(office, QStringLiteral("office"));
    w.writeNamespace(style, QStringLiteral("style"));
    w.writeNamespace(text, QStringLiteral("text"));
    w.writeNamespace(draw, QStringLiteral("draw"));
    w.writeNamespace(fo, QStringLiteral("fo"));
    w.writeNamespace(svg, QStringLiteral("svg"));
    w.writeNamespace(xlink, QStringLiteral("xlink"));
  };
  ZipWriter zip;
  // OpenDocument wants this entry first in the package and uncompressed, so that programs can tell
  // the file type from its first bytes. Nothing may be added to the zip before it.
  zip.add(QStringLiteral("mimetype"), QByteArrayLiteral("application/vnd.oasis.opendocument.text"),
          ZipWriter::Method::Stored);

  // Styles: the page as large as the report, without margins, so items keep their places.
  QByteArray stylesXml;
  {
    QXmlStreamWriter w(&stylesXml);
    w.writeStartDocument();
    declare(w);
    w.writeStartElement(office, QStringLiteral("document-styles"));
    w.writeAttribute(office, QStringLiteral("version"), QStringLiteral("1.2"));
    w.writeStartElement(office, QStringLiteral("automatic-styles"));
    // The page size reaches the document in two steps: the layout pm1 holds the measures, and the
    // master page Standard, which text uses when it names no other, refers to it.
    w.writeStartElement(style, QStringLiteral("page-layout"));
    w.writeAttribute(style, QStringLiteral("name"), QStringLiteral("pm1"));
    w.writeEmptyElement(style, QStringLiteral("page-layout-properties"));
    w.writeAttribute(fo, QStringLiteral("page-width"), mm(doc.pageSize.width()));
    w.writeAttribute(fo, QStringLiteral("page-height"), mm(doc.pageSize.height()));
    w.writeAttribute(style, QStringLiteral("print-orientation"),
                     doc.landscape ? QStringLiteral("landscape") : QStringLiteral("portrait"));
    for (const char* side : {"margin-top", "margin-bottom", "margin-left", "margin-right"})
      w.writeAttribute(fo, QLatin1String(side), QStringLiteral("0mm"));
    w.writeEndElement();
    w.writeEndElement();
    w.writeStartElement(office, QStringLiteral("master-styles"));
    w.writeEmptyElement(style, QStringLiteral("master-page"));
    w.writeAttribute(style, QStringLiteral("name"), QStringLiteral("Standard"));
    w.writeAttribute(style, QStringLiteral("page-layout-name"), QStringLiteral("pm1"));
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndDocument();
  }

  QByteArray contentXml;
  QStringList pictures;
  {
    // Automatic styles are collected first, then written before the body.
    std::map<QString, QString> textStyles;   // key -> name
    std::map<QString, QString> shapeStyles;  // key -> name
    // Gives items with the same look the same style name, making a new one when the look is first
    // met. The name is formed before the insertion, so the numbering starts at P1. The body calls
    // this again and finds the names from the first pass.
    auto textStyleFor = [&](const DocItem& it) {
      QString key = it.font.family + QLatin1Char('|') + QString::number(it.font.size) + QChar('0' + it.font.bold) +
                    QChar('0' + it.font.italic) + QChar('0' + it.font.underline) + it.color.name() + QLatin1Char('|') +
                    QString::number(int(it.align & Qt::AlignHorizontal_Mask));
      auto f = textStyles.find(key);
      if (f != textStyles.end()) return f->second;
      QString name = QStringLiteral("P%1").arg(textStyles.size() + 1);
      textStyles[key] = name;
      return name;
    };
    auto shapeStyleFor = [&](const DocItem& it) {
      QString key = QString::number(it.penWidth) + it.color.name() +
                    (it.fill.isValid() ? it.fill.name() : QStringLiteral("none"));
      auto f = shapeStyles.find(key);
      if (f != shapeStyles.end()) return f->second;
      QString name = QStringLiteral("G%1").arg(shapeStyles.size() + 1);
      shapeStyles[key] = name;
      return name;
    };
    // Keeps for each style name the first item that uses it, as the source of the values written
    // below. emplace() ignores later items with a name already present.
    std::map<QString, const DocItem*> textSamples, shapeSamples;
    for (int pi : pages)
      for (const DocItem& it : doc.page(pi).items) {
        if (it.kind == DocItem::Kind::Text) textSamples.emplace(textStyleFor(it), &it);
        if (it.kind == DocItem::Kind::Line || it.kind == DocItem::Kind::Box)
          shapeSamples.emplace(shapeStyleFor(it), &it);
      }

    QXmlStreamWriter w(&contentXml);
    w.writeStartDocument();
    declare(w);
    w.writeStartElement(office, QStringLiteral("document-content"));
    w.writeAttribute(office, QStringLiteral("version"), QStringLiteral("1.2"));
    w.writeStartElement(office, QStringLiteral("automatic-styles"));
    w.writeStartElement(style, QStringLiteral("style"));
    // Style of the frames around texts and pictures: no border, fill or padding that would move
    // the content. Positions are measured from the corner of the page, as in the report, and
    // frames may overlap without pushing each other away.
    w.writeAttribute(style, QStringLiteral("name"), QStringLiteral("fr"));
    w.writeAttribute(style, QStringLiteral("family"), QStringLiteral("graphic"));
    w.writeEmptyElement(style, QStringLiteral("graphic-properties"));
    w.writeAttribute(draw, QStringLiteral("stroke"), QStringLiteral("none"));
    w.writeAttribute(draw, QStringLiteral("fill"), QStringLiteral("none"));
    w.writeAttribute(fo, QStringLiteral("padding"), QStringLiteral("0mm"));
    w.writeAttribute(fo, QStringLiteral("border"), QStringLiteral("none"));
    w.writeAttribute(style, QStringLiteral("wrap"), QStringLiteral("run-through"));
    w.writeAttribute(style, QStringLiteral("run-through"), QStringLiteral("foreground"));
    w.writeAttribute(style, QStringLiteral("vertical-pos"), QStringLiteral("from-top"));
    w.writeAttribute(style, QStringLiteral("vertical-rel"), QStringLiteral("page"));
    w.writeAttribute(style, QStringLiteral("horizontal-pos"), QStringLiteral("from-left"));
    w.writeAttribute(style, QStringLiteral("horizontal-rel"), QStringLiteral("page"));
    w.writeEndElement();
    for (const auto& [name, it] : shapeSamples) {
      w.writeStartElement(style, QStringLiteral("style"));
      w.writeAttribute(style, QStringLiteral("name"), name);
      w.writeAttribute(style, QStringLiteral("family"), QStringLiteral("graphic"));
      w.writeEmptyElement(style, QStringLiteral("graphic-properties"));
      w.writeAttribute(draw, QStringLiteral("stroke"),
                       it->penWidth > 0 ? QStringLiteral("solid") : QStringLiteral("none"));
      w.writeAttribute(svg, QStringLiteral("stroke-width"), mm(it->penWidth));
      w.writeAttribute(svg, QStringLiteral("stroke-color"), it->color.name());
      w.writeAttribute(draw, QStringLiteral("fill"),
                       it->fill.isValid() ? QStringLiteral("solid") : QStringLiteral("none"));
      if (it->fill.isValid()) w.writeAttribute(draw, QStringLiteral("fill-color"), it->fill.name());
      w.writeAttribute(style, QStringLiteral("wrap"), QStringLiteral("run-through"));
      w.writeAttribute(style, QStringLiteral("run-through"), QStringLiteral("foreground"));
      w.writeEndElement();
    }
    for (const auto& [name, it] : textSamples) {
      w.writeStartElement(style, QStringLiteral("style"));
      w.writeAttribute(style, QStringLiteral("name"), name);
      w.writeAttribute(style, QStringLiteral("family"), QStringLiteral("paragraph"));
      w.writeEmptyElement(style, QStringLiteral("paragraph-properties"));
      // OpenDocument names the sides by reading direction, so left and right become start and end.
      w.writeAttribute(fo, QStringLiteral("text-align"),
                       (it->align & Qt::AlignRight)     ? QStringLiteral("end")
                       : (it->align & Qt::AlignHCenter) ? QStringLiteral("center")
                                                        : QStringLiteral("start"));
      w.writeAttribute(fo, QStringLiteral("line-height"), mm(it->lineHeight));
      w.writeEmptyElement(style, QStringLiteral("text-properties"));
      w.writeAttribute(style, QStringLiteral("font-name"), it->font.family);
      w.writeAttribute(fo, QStringLiteral("font-family"), it->font.family);
      // OpenDocument keeps separate font settings for East Asian characters. Without the "-asian"
      // copies of family, size and weight, the Chinese text would fall back to the program's
      // default font.
      w.writeAttribute(style, QStringLiteral("font-family-asian"), it->font.family);
      w.writeAttribute(fo, QStringLiteral("font-size"), QString::number(it->font.size) + QStringLiteral("pt"));
      w.writeAttribute(style, QStringLiteral("font-size-asian"), QString::number(it->font.size) + QStringLiteral("pt"));
      w.writeAttribute(fo, QStringLiteral("color"), it->color.name());
      if (it->font.bold) {
        w.writeAttribute(fo, QStringLiteral("font-weight"), QStringLiteral("bold"));
        w.writeAttribute(style, QStringLiteral("font-weight-asian"), QStringLiteral("bold"));
      }
      if (it->font.italic) w.writeAttribute(fo, QStringLiteral("font-style"), QStringLiteral("italic"));
      if (it->font.underline) {
        w.writeAttribute(style, QStringLiteral("text-underline-style"), QStringLiteral("solid"));
        w.writeAttribute(style, QStringLiteral("text-underline-width"), QStringLiteral("auto"));
      }
      w.writeEndElement();
    }
    w.writeStartElement(style, QStringLiteral("style"));
    w.writeAttribute(style, QStringLiteral("name"), QStringLiteral("PB"));
    w.writeAttribute(style, QStringLiteral("family"), QStringLiteral("paragraph"));
    w.writeEmptyElement(style, QStringLiteral("paragraph-properties"));
    // Used by the empty paragraph at the end of the page loop to create the following pages.
    w.writeAttribute(fo, QStringLiteral("break-before"), QStringLiteral("page"));
    w.writeEndElement();
    w.writeEndElement();  // automatic-styles

    w.writeStartElement(office, QStringLiteral("body"));
    w.writeStartElement(office, QStringLiteral("text"));
    int pageNumber = 0;
    for (int pi : pages) {
      if (!pageDone(progress, error)) return false;  // nothing is written before the end
      // Counts the pages of the new document, not those of the report. If the report pages 5 and 8
      // are chosen, their items are anchored to pages 1 and 2.
      ++pageNumber;
      const QString pn = QString::number(pageNumber);
      auto anchor = [&] {
        w.writeAttribute(text, QStringLiteral("anchor-type"), QStringLiteral("page"));
        w.writeAttribute(text, QStringLiteral("anchor-page-number"), pn);
      };
      for (const DocItem& it : doc.page(pi).items) {
        switch (it.kind) {
          case DocItem::Kind::Text: {
            w.writeStartElement(draw, QStringLiteral("frame"));
            w.writeAttribute(draw, QStringLiteral("style-name"), QStringLiteral("fr"));
            anchor();
            w.writeAttribute(svg, QStringLiteral("x"), mm(it.rect.x()));
            w.writeAttribute(svg, QStringLiteral("y"), mm(it.rect.y()));
            // A text without width still gets a frame of 1 mm. The height is at least that of all
            // its lines: three lines of 5 mm need 15 mm, even if the box in the report is only 5
            // mm high.
            w.writeAttribute(svg, QStringLiteral("width"), mm(std::max(1.0, it.rect.width())));
            w.writeAttribute(svg, QStringLiteral("height"),
                             mm(std::max(it.rect.height(), it.lineHeight * (it.text.count(QLatin1Char('\n')) + 1))));
            w.writeStartElement(draw, QStringLiteral("text-box"));
            const QString ps = textStyleFor(it);
            for (const QString& line : it.text.split(QLatin1Char('\n'))) {
              w.writeStartElement(text, QStringLiteral("p"));
              w.writeAttribute(text, QStringLiteral("style-name"), ps);
              // Runs of blanks need their own element to survive.
              static const QRegularExpression blanks(QStringLiteral(" {2,}"));
              int at = 0;
              auto it2 = blanks.globalMatch(line);
              while (it2.hasNext()) {
                auto m = it2.next();
                // The first blank of a run is written as a normal character and the rest as a
                // count. "a", four blanks and "b" become "a ", an element for 3 blanks, and "b".
                w.writeCharacters(line.mid(at, m.capturedStart() - at + 1));
                w.writeEmptyElement(text, QStringLiteral("s"));
                w.writeAttribute(text, QStringLiteral("c"), QString::number(m.capturedLength() - 1));
                at = m.capturedEnd();
              }
              w.writeCharacters(line.mid(at));
              w.writeEndElement();
            }
            w.writeEndElement();
            w.writeEndElement();
            break;
          }
          case DocItem::Kind::Line:
            w.writeEmptyElement(draw, QStringLiteral("line"));
            w.writeAttribute(draw, QStringLiteral("style-name"), shapeStyleFor(it));
            anchor();
            w.writeAttribute(svg, QStringLiteral("x1"), mm(it.line.x1()));
            w.writeAttribute(svg, QStringLiteral("y1"), mm(it.line.y1()));
            w.writeAttribute(svg, QStringLiteral("x2"), mm(it.line.x2()));
            w.writeAttribute(svg, QStringLiteral("y2"), mm(it.line.y2()));
            break;
          case DocItem::Kind::Box:
            w.writeEmptyElement(draw, QStringLiteral("rect"));
            w.writeAttribute(draw, QStringLiteral("style-name"), shapeStyleFor(it));
            anchor();
            w.writeAttribute(svg, QStringLiteral("x"), mm(it.rect.x()));
            w.writeAttribute(svg, QStringLiteral("y"), mm(it.rect.y()));
            w.writeAttribute(svg, QStringLiteral("width"), mm(it.rect.width()));
            w.writeAttribute(svg, QStringLiteral("height"), mm(it.rect.height()));
            break;
          case DocItem::Kind::Picture:
          case DocItem::Kind::Barcode:
          case DocItem::Kind::Chart: {
            // Barcodes and charts are drawn at 300 dots per inch here, finer than the 200 for
            // HTML.
            QImage img = it.kind == DocItem::Kind::Picture ? it.image : itemPicture(it, 300);
            QString name = QStringLiteral("Pictures/p%1.png").arg(pictures.size() + 1);
            // The name is noted as well as used, because the manifest below has to list every
            // picture in the package.
            pictures << name;
            zip.add(name, pngOf(img), ZipWriter::Method::Stored);  // already compressed
            w.writeStartElement(draw, QStringLiteral("frame"));
            w.writeAttribute(draw, QStringLiteral("style-name"), QStringLiteral("fr"));
            anchor();
            w.writeAttribute(svg, QStringLiteral("x"), mm(it.rect.x()));
            w.writeAttribute(svg, QStringLiteral("y"), mm(it.rect.y()));
            w.writeAttribute(svg, QStringLiteral("width"), mm(it.rect.width()));
            w.writeAttribute(svg, QStringLiteral("height"), mm(it.rect.height()));
            w.writeEmptyElement(draw, QStringLiteral("image"));
            w.writeAttribute(xlink, QStringLiteral("href"), name);
            w.writeAttribute(xlink, QStringLiteral("type"), QStringLiteral("simple"));
            w.writeAttribute(xlink, QStringLiteral("show"), QStringLiteral("embed"));
            w.writeAttribute(xlink, QStringLiteral("actuate"), QStringLiteral("onLoad"));
            w.writeEndElement();
            break;
          }
        }
      }
      // Page anchors need pages to exist, and only running text creates them. Each report page
      // therefore adds one empty paragraph; from the second on it carries the page break, while a
      // break on the first would leave a blank page in front.
      w.writeEmptyElement(text, QStringLiteral("p"));
      if (pageNumber > 1) w.writeAttribute(text, QStringLiteral("style-name"), QStringLiteral("PB"));
    }
    w.writeEndElement();  // text
    w.writeEndElement();  // body
    w.writeEndElement();
    w.writeEndDocument();
  }

  QByteArray manifest;
  {
    const QString ns = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:manifest:1.0");
    QXmlStreamWriter w(&manifest);
    w.writeStartDocument();
    w.writeNamespace(ns, QStringLiteral("manifest"));
    w.writeStartElement(ns, QStringLiteral("manifest"));
    w.writeAttribute(ns, QStringLiteral("version"), QStringLiteral("1.2"));
    // The path here is a name inside the package and hides the function's own path, which is the
    // output file.
    auto entry = [&](const QString& path, const QString& type) {
      w.writeEmptyElement(ns, QStringLiteral("file-entry"));
      w.writeAttribute(ns, QStringLiteral("full-path"), path);
      w.writeAttribute(ns, QStringLiteral("media-type"), type);
    };
    // The entry "/" stands for the package itself and repeats the type given in the mimetype
    // entry.
    entry(QStringLiteral("/"), QStringLiteral("application/vnd.oasis.opendocument.text"));
    entry(QStringLiteral("content.xml"), QStringLiteral("text/xml"));
    entry(QStringLiteral("styles.xml"), QStringLiteral("text/xml"));
    for (const QString& p : pictures) entry(p, QStringLiteral("image/png"));
    w.writeEndElement();
    w.writeEndDocument();
  }
  zip.add(QStringLiteral("content.xml"), contentXml);
  zip.add(QStringLiteral("styles.xml"), stylesXml);
  zip.add(QStringLiteral("META-INF/manifest.xml"), manifest, ZipWriter::Method::Stored);
  return zip.write(path, error);
}

// ---------------------------------------------------------------- pictures

bool writeTiff(const ReportDocument& doc, const QString& path, const QList<int>& pagesIn, QString* error, double dpi,
               db::Progress* progress) {
  // One RGB page per report page, PackBits compressed, through libtiff.
  const QList<int> pages = resolve(doc, pagesIn);
  if (pages.isEmpty()) {
    if (error) *error = QStringLiteral("沒有可輸出的頁");
    return false;
  }
  // Returns false so that it can end the function directly. Callers pass the target's name, not
  // that of the temporary file, which the user never chose.
  auto fail = [&](const QString& file) {
    if (error) *error = QStringLiteral("無法寫入檔案 %1").arg(file);
    return false;
  };
  // Written beside the target and renamed over it once whole.
  const QString part = path + QStringLiteral(".part");
  TIFF* tif = TIFFOpen(QFile::encodeName(part).constData(), "w");
  if (!tif) return fail(path);
  bool ok = true;
  for (int n = 0; ok && n < pages.size(); ++n) {
    // Three bytes per pixel in the order red, green, blue, which is what the tags for 8 bits, 3
    // samples and contiguous planes announce below. Format and tags have to change together.
    const QImage img = renderPageImage(doc, pages[n], dpi).convertToFormat(QImage::Format_RGB888);
    // The tags are set again for each page, because writing a directory ends that page and the
    // next one starts without them.
    TIFFSetField(tif, TIFFTAG_SUBFILETYPE, FILETYPE_PAGE);
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, static_cast<uint32_t>(img.width()));
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, static_cast<uint32_t>(img.height()));
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_PACKBITS);
    // The library works out the strip size from the bytes in a row, so width, bits, samples and
    // plane layout have to be set before this call.
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tif, 0));
    TIFFSetField(tif, TIFFTAG_XRESOLUTION, static_cast<float>(dpi));
    TIFFSetField(tif, TIFFTAG_YRESOLUTION, static_cast<float>(dpi));
    TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    // Page numbers in this tag count from 0 and follow the chosen list, not the numbering of the
    // report.
    TIFFSetField(tif, TIFFTAG_PAGENUMBER, static_cast<uint16_t>(n), static_cast<uint16_t>(pages.size()));
    // Written row by row because QImage pads each row to a multiple of 4 bytes. A width of 101
    // pixels has 303 bytes of data in a row of 304, and the library takes only the 303 it expects.
    for (int y = 0; ok && y < img.height(); ++y)
      ok = TIFFWriteScanline(tif, const_cast<uchar*>(img.constScanLine(y)), static_cast<uint32_t>(y), 0) == 1;
    ok = ok && TIFFWriteDirectory(tif) == 1;
    // Asked only after a page that was written well, so a write error keeps its own message and is
    // not reported as a stop.
    if (ok && !pageDone(progress, error)) {
      TIFFClose(tif);
      QFile::remove(part);
      return false;
    }
  }
  TIFFClose(tif);
  if (!ok) {
    QFile::remove(part);
    return fail(path);
  }
  // QFile::rename() does not replace an existing file, so the old one has to go first. By now the
  // new file is complete and closed.
  QFile::remove(path);
  if (!QFile::rename(part, path)) {
    QFile::remove(part);
    return fail(path);
  }
  return true;
}

// Every page gets a number, even a single one: "SALES.JPG" with 2 pages gives "SALES1.JPG" and
// "SALES2.JPG". The ending is matched in capitals, the form exportExtension() gives for this kind.
QStringList jpegPageFileNames(const QString& fileName, int count) {
  QString main = fileName;
  if (main.endsWith(QLatin1String(".JPG"))) main.chop(4);
  QStringList out;
  for (int i = 1; i <= count; ++i) out << main + QString::number(i) + QStringLiteral(".JPG");
  return out;
}

// Writes every page of the document, one file each; there is no page list. The names go into the
// written list as their pages are finished, so after a failed save it tells which files exist.
bool writeJpegPages(const ReportDocument& doc, const QString& fileName, QStringList* written, QString* error,
                    double dpi, db::Progress* progress) {
  const QStringList names = jpegPageFileNames(fileName, doc.pageCount());
  for (int i = 0; i < names.size(); ++i) {
    QImage img = renderPageImage(doc, i, dpi);
    if (!img.save(names[i], "JPG", 80)) {
      if (error) *error = QStringLiteral("無法寫入檔案 %1").arg(names[i]);
      return false;
    }
    if (!pageDone(progress, error)) {
      // The page just saved is counted in, because the stop is noticed only after its file was
      // written. The list is cleared to match, including names it held before the call.
      for (int k = 0; k <= i; ++k) QFile::remove(names[k]);
      if (written) written->clear();
      return false;
    }
    if (written) *written << names[i];
  }
  return true;
}

// ---------------------------------------------------------------- export kinds

QString exportCode(ExportKind kind) {
  switch (kind) {
    case ExportKind::Xls: return QStringLiteral("XLS");
    case ExportKind::Html: return QStringLiteral("HTML");
    case ExportKind::Pdf: return QStringLiteral("PDF");
    case ExportKind::Doc: return QStringLiteral("DOC");
    case ExportKind::SavedReport: return QLatin1String(kSavedReportFormat);
    case ExportKind::Xml: return QStringLiteral("XML");
    case ExportKind::Txt: return QStringLiteral("TXT");
    case ExportKind::Tif: return QStringLiteral("TIF");
    case ExportKind::Jpg: return QStringLiteral("JPG");
  }
  return {};
}

// The text shown for choosing a kind. Only three differ from their code, so a new kind appears
// under its code unless it gets a case here.
QString exportListEntry(ExportKind kind) {
  switch (kind) {
    case ExportKind::Xls: return QStringLiteral("Excel");
    case ExportKind::Doc: return QStringLiteral("Word");
    case ExportKind::Xml: return QStringLiteral("XML File");
    default: return exportCode(kind);
  }
}

QString exportExtension(ExportKind kind) {
  switch (kind) {
    case ExportKind::Xls: return QStringLiteral("xlsx");
    case ExportKind::Html: return QStringLiteral("html");
    case ExportKind::Pdf: return QStringLiteral("pdf");
    case ExportKind::Doc: return QStringLiteral("odt");
    case ExportKind::SavedReport: return QLatin1String(kSavedReportExtension);
    case ExportKind::Xml: return QStringLiteral("xml");
    case ExportKind::Txt: return QStringLiteral("txt");
    case ExportKind::Tif: return QStringLiteral("tif");
    case ExportKind::Jpg: return QStringLiteral("JPG");
  }
  return {};
}

std::optional<ExportKind> exportKindFromCode(const QString& code) {
  // The kinds are listed by hand, so a new one is found by its code only after it is added here.
  // Case and outer blanks do not matter: " pdf " gives Pdf, while "xlsx" is an extension and gives
  // nothing.
  for (ExportKind k : {ExportKind::Xls, ExportKind::Html, ExportKind::Pdf, ExportKind::Doc, ExportKind::SavedReport,
                       ExportKind::Xml, ExportKind::Txt, ExportKind::Tif, ExportKind::Jpg})
    if (exportCode(k).compare(code.trimmed(), Qt::CaseInsensitive) == 0) return k;
  return std::nullopt;
}

bool exportDocument(const ReportDocument& doc, ExportKind kind, const QString& path, const QList<int>& pages,
                    QStringList* written, QString* error, db::Progress* progress) {
  // The total has to equal the number of pages the writer will report. JPEG output ignores the
  // page list, so it counts the whole document. The saved report, XML and text writers take no
  // progress object and report no pages.
  if (progress)
    progress->stage(QStringLiteral("報表轉檔中,請稍後!"),
                    kind == ExportKind::Jpg ? doc.pageCount() : resolve(doc, pages).size(), QStringLiteral("頁"));
  bool ok = false;
  switch (kind) {
    case ExportKind::Xls: ok = writeXlsx(doc, path, pages, error, progress); break;
    case ExportKind::Html: ok = writeHtml(doc, path, pages, error, progress); break;
    case ExportKind::Pdf: ok = writePdf(doc, path, pages, error, progress); break;
    case ExportKind::Doc: ok = writeOdt(doc, path, pages, error, progress); break;
    case ExportKind::SavedReport: ok = saveReportFile(doc, path, resolve(doc, pages), error); break;
    case ExportKind::Xml: ok = writeXml(doc, path, pages, error); break;
    case ExportKind::Txt: ok = writeText(doc, path, pages, error); break;
    case ExportKind::Tif: ok = writeTiff(doc, path, pages, error, 150, progress); break;
    // Returns at once because this writer enters its numbered file names itself. Going on to the
    // common end would add the unnumbered path, which is no file of this export.
    case ExportKind::Jpg: return writeJpegPages(doc, path, written, error, 150, progress);
  }
  if (ok && written) *written << path;
  return ok;
}

}  // namespace sp::report
