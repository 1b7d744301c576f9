#pragma once
// Report and label layouts: the text files of the rpt folder (extension .layout),
// found by bare name along a search path. docs/report-layouts.md describes the format.
#include <QColor>
#include <QImage>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "platform/report/expression.h"

namespace sp::report {

inline constexpr const char* kLayoutExtension = "layout";

enum class BandKind { Title, PageHeader, GroupHeader, Detail, GroupFooter, PageFooter, Summary };
enum class ObjectKind { Text, Field, Line, Box, Picture, Barcode, Chart };
enum class BarcodeType { Code39, Code128 };

struct FontSpec {
  QString family;    // as written; fontFamilyFor() maps it to an installed face
  double size = 10;  // points
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool operator==(const FontSpec&) const = default;
};

// Windows face names of old layouts and sheets map to the installed Traditional Chinese faces.
QString fontFamilyFor(const QString& family);

struct LayoutObject {
  ObjectKind kind = ObjectKind::Text;
  int line = 0;                       // line of the layout file, for messages
  double x = 0, y = 0, w = 0, h = 0;  // millimetres from the band's top-left corner
  double x2 = 0, y2 = 0;              // end point of a line
  QString text;                       // literal of a text object
  QString exprText;                   // field value, picture file, barcode value
  QString mask;                       // TRANSFORM mask of a field
  QString printWhenText;
  QString file;  // fixed picture file
  QString chartKindText, chartDataText;
  FontSpec font;
  Qt::Alignment align = Qt::AlignLeft;
  Qt::Alignment valign = Qt::AlignTop;
  QColor color = Qt::black;
  QColor fill;  // invalid: none
  double penWidth = 0.2;
  bool stretch = false;  // grow the band to show every wrapped line
  bool wrap = false;     // wrap within the box
  bool keepAspect = true;
  bool readable = false;  // barcode: print the value under the bars
  BarcodeType barcode = BarcodeType::Code128;

  // Filled by Layout::bind.
  Expression expr, printWhen, chartKind, chartData;
  QImage picture;
};

struct Band {
  BandKind kind = BandKind::Detail;
  int line = 0;
  QString group;   // group name of a group header/footer
  QString onText;  // group expression
  double height = 0;
  bool newPage = false;
  QString printWhenText;
  std::vector<LayoutObject> objects;
  Expression on, printWhen;
};

struct ReportVariable {
  enum class Calc { Value, Sum, Count, Average, Min, Max, First, Last };
  enum class Reset { Report, Page, Group };
  QString name;
  Calc calc = Calc::Value;
  Reset reset = Reset::Report;
  QString resetGroup;
  QString exprText;
  QString initialText;
  int line = 0;
  Expression expr, initial;
};

// The printer settings of a layout. The keys of the file are those of the Windows
// device settings (PAPERSIZE, PAPERWIDTH, PAPERLENGTH in tenths of a millimetre,
// DEFAULTSOURCE, COPIES) so that set92pzno can rewrite them from the current printer.
struct PaperSettings {
  int paperSize = 9;  // Windows paper code: 9 A4, 1 Letter, 11 A5, 8 A3, 13 B5; 0 or 256 custom
  int paperWidth = 2100;
  int paperLength = 2970;
  int orientation = 1;    // 1 portrait, 2 landscape
  int defaultSource = 0;  // Windows bin code, 0 = printer's choice
  int copies = 1;
  double marginLeft = 10, marginTop = 10, marginRight = 10, marginBottom = 10;  // millimetres
  QString printer;  // optional printer name the layout prefers

  QSizeF pageSizeMm() const;  // after orientation
};

struct LabelSettings {
  bool enabled = false;
  int columns = 1, rows = 1;
  double width = 0, height = 0;  // one label, millimetres
  double hgap = 0, vgap = 0;
  bool acrossFirst = true;
};

class Layout {
 public:
  QString name;
  QString path;
  QString title;
  FontSpec defaultFont{QStringLiteral("Noto Sans CJK TC"), 10};
  PaperSettings paper;
  LabelSettings label;
  std::vector<ReportVariable> variables;
  std::vector<Band> bands;
  QStringList groups;  // outermost first

  // Parses layout text; `name` is used in messages. Nothing is compiled yet.
  static std::optional<Layout> parse(const QString& text, const QString& name, QString* error);
  static std::optional<Layout> load(const QString& path, QString* error);

  // Compiles every expression against the data and loads fixed pictures; the first fault
  // is reported as "報表格式 <name> 第 <n> 行:<what>".
  bool bind(const CompileScope& scope, const QStringList& searchPath, QString* error);

  const Band* band(BandKind kind, const QString& group = QString()) const;
  bool usesName(const QString& name) const;
  QString message(int line, const QString& what) const;
};

// The file of a layout named without folder and extension, searched in order; empty when none.
QString findLayout(const QString& name, const QStringList& searchPath);
// A picture file: as given when absolute, else beside the layout, then along the search path.
QString findPicture(const QString& file, const QString& layoutPath, const QStringList& searchPath);

// Paper values read from a printer, for set92pzno.
struct PrinterPaper {
  int paperSize = 9;
  int paperWidth = 2100;   // tenths of a millimetre
  int paperLength = 2970;  // tenths of a millimetre
  int defaultSource = 0;
  int copies = 1;
};

// Rewrites the PAPERSIZE, PAPERWIDTH, PAPERLENGTH, DEFAULTSOURCE and COPIES lines of the
// [paper] block with the printer's values (copies of 0 or less count as 1); reading of the
// block stops at its first empty line. Returns the new text, or the same text when there
// is no [paper] block.
QString rewritePaperLines(const QString& layoutText, const PrinterPaper& paper);

}  // namespace sp::report
