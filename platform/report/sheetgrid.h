#pragma once
// The cells of a spreadsheet report's first sheet and their saving as an .xlsx workbook.
#include <QString>
#include <QVariant>
#include <map>
#include <utility>

namespace sp::report {

enum class Border : quint8 { None = 0, Thin = 1, Medium = 2 };

struct SheetCell {
  QVariant value;  // Decimal, QString or nothing
  bool hasValue = false;
  QString fontName;   // 標楷體 ...
  QString fontStyle;  // 標準, 粗體, 斜體
  int size = 0;
  Border left = Border::None, top = Border::None, bottom = Border::None, right = Border::None;
  bool wrap = false;
  bool alignTop = false;
  bool centre = false;
  bool textFormat = false;
  QString numberFormat;  // of a number: "#,##0.00" ...; empty keeps the workbook's general one
};

// Sheet 1 of the workbook, rows and columns counted from 1.
class SheetGrid {
 public:
  SheetCell& cell(int row, int column) { return cells_[{row, column}]; }
  const SheetCell* find(int row, int column) const;
  void setColumnWidth(int column, double width) { widths_[column] = width; }
  double columnWidth(int column) const;
  int lastRow() const;
  int lastColumn() const;
  // Gridlines stay off, as the engine's workbook starts.
  bool saveXlsx(const QString& path, QString* error) const;

 private:
  std::map<std::pair<int, int>, SheetCell> cells_;
  std::map<int, double> widths_;
};

}  // namespace sp::report
