#pragma once
// A rendered report: pages of positioned items in millimetres. Every output (printer,
// preview, PDF, pictures, text, HTML, XML, spreadsheet, word processor, saved report)
// is drawn from one document, so all of them show the same pages.
#include <QImage>
#include <QLineF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QVariant>
#include <memory>
#include <optional>
#include <vector>

#include "platform/report/barcode.h"
#include "platform/report/chart.h"
#include "platform/report/layout.h"
#include "platform/report/pagesource.h"

class QPainter;

namespace sp::report {

struct DocItem {
  enum class Kind { Text, Line, Box, Picture, Barcode, Chart };
  Kind kind = Kind::Text;
  QRectF rect;            // page coordinates, millimetres
  QLineF line;            // a line's end points
  QString text;           // text lines joined by '\n'; a barcode's readable text
  double lineHeight = 0;  // millimetres per text line
  FontSpec font;          // family already mapped to an installed face
  Qt::Alignment align = Qt::AlignLeft;
  Qt::Alignment valign = Qt::AlignTop;
  QColor color = Qt::black;
  QColor fill;
  double penWidth = 0.2;
  QVariant value;       // the raw value of a field (numbers stay numbers in a spreadsheet)
  QString sheetFormat;  // a number field's spreadsheet format from its mask; empty: from the text
  QImage image;
  BarcodePattern bars;
  int chartKind = 0;
  ChartData chart;
  int band = 0;  // BandKind of the band that produced the item
};

struct DocPage {
  std::vector<DocItem> items;
};

struct ReportDocument {
  QString name;  // layout name
  QString title;
  QSizeF pageSize{210, 297};  // millimetres, after orientation
  bool landscape = false;
  int copies = 1;
  int paperSize = 9;
  int paperSource = 0;
  std::vector<DocPage> pages;  // every page, unless `source` draws them
  std::shared_ptr<PageSource> source;

  int pageCount() const { return source ? source->pageCount() : static_cast<int>(pages.size()); }
  const DocPage& page(int index) const { return source ? source->page(index) : pages[static_cast<size_t>(index)]; }
  QString pageText(int index) const;  // the texts of one page, top to bottom, for searching
};

// Draws one page at the painter's origin; dpiX/dpiY are the device's dots per inch.
void paintPage(QPainter& painter, const ReportDocument& doc, int index, double dpiX, double dpiY);
// One page as a white picture at the given resolution.
QImage renderPageImage(const ReportDocument& doc, int index, double dpi);

// XML form of a document (pages limited to `pages`, 0-based, when not empty); also the
// inside of the saved-report file.
QByteArray documentToXml(const ReportDocument& doc, const QList<int>& pages = {});
std::optional<ReportDocument> documentFromXml(const QByteArray& xml, QString* error);

// The saved-report file (extension .zqr): a compressed XML document with its pictures.
inline constexpr const char* kSavedReportExtension = "zqr";
inline constexpr const char* kSavedReportFormat = "ZQR";
bool saveReportFile(const ReportDocument& doc, const QString& path, const QList<int>& pages, QString* error);
// Opens a saved-report file or an XML document file.
std::optional<ReportDocument> openReportFile(const QString& path, QString* error);

}  // namespace sp::report
