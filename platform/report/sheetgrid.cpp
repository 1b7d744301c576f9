/*
 * Keeps a sparse sheet of cells and column widths, both numbered from 1, and writes it as an xlsx
 * file through libxlsxwriter. Saving creates the workbook, sets the widths, writes the cells with
 * shared formats and finally closes the workbook, which is when the file is produced.
 */
#include "platform/report/sheetgrid.h"

#include <xlsxwriter.h>

#include <QFile>
#include <algorithm>

#include "platform/report/layout.h"
#include "platform/report/value.h"

namespace sp::report {

const SheetCell* SheetGrid::find(int row, int column) const {
  auto it = cells_.find({row, column});
  return it == cells_.end() ? nullptr : &it->second;
}

// A column without a width of its own reports 8.38; saveXlsx() writes only the widths that were
// set.
double SheetGrid::columnWidth(int column) const {
  auto it = widths_.find(column);
  return it == widths_.end() ? 8.38 : it->second;
}

// An empty grid gives 0, which is below the first row number. lastColumn() works the same way.
int SheetGrid::lastRow() const {
  int r = 0;
  for (const auto& [k, v] : cells_) r = std::max(r, k.first);
  return r;
}

int SheetGrid::lastColumn() const {
  int c = 0;
  for (const auto& [k, v] : cells_) c = std::max(c, k.second);
  return c;
}

bool SheetGrid::saveXlsx(const QString& path, QString* error) const {
  QByteArray file = QFile::encodeName(path);
  lxw_workbook* wb = workbook_new(file.constData());
  if (!wb) {
    if (error) *error = QStringLiteral("無法寫入檔案 %1").arg(path);
    return false;
  }
  lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
  worksheet_gridlines(ws, LXW_HIDE_ALL_GRIDLINES);
  // The library counts rows and columns from 0, hence the subtraction here and for the cells.
  for (const auto& [col, width] : widths_)
    worksheet_set_column(ws, static_cast<lxw_col_t>(col - 1), static_cast<lxw_col_t>(col - 1), width, nullptr);
  std::map<QString, lxw_format*> formats;
  auto border = [](Border b) {
    return static_cast<uint8_t>(b == Border::Thin     ? LXW_BORDER_THIN
                                : b == Border::Medium ? LXW_BORDER_MEDIUM
                                                      : LXW_BORDER_NONE);
  };
  for (const auto& [key, c] : cells_) {
    // Cells with equal keys share one format, so a property that affects the format must be part
    // of the key, or a cell would take on another's look. The number format counts only for
    // numeric values, as it is applied only to them.
    QString fk = c.fontName + QLatin1Char('|') + c.fontStyle + QLatin1Char('|') + QString::number(c.size) +
                 QLatin1Char('|') + QString::number(int(c.left)) + QString::number(int(c.top)) +
                 QString::number(int(c.bottom)) + QString::number(int(c.right)) + QChar('0' + c.wrap) +
                 QChar('0' + c.alignTop) + QChar('0' + c.centre) + QChar('0' + c.textFormat) + QLatin1Char('|') +
                 (isNumberVariant(c.value) ? c.numberFormat : QString());
    // A reference into the map: a new key starts as null, and the format created below is stored
    // through it.
    lxw_format*& fmt = formats[fk];
    if (!fmt) {
      fmt = workbook_add_format(wb);
      if (!c.fontName.isEmpty()) {
        QByteArray face = fontFamilyFor(c.fontName).toUtf8();
        format_set_font_name(fmt, face.constData());
      }
      if (c.fontStyle == QLatin1String("粗體")) format_set_bold(fmt);
      if (c.fontStyle == QLatin1String("斜體")) format_set_italic(fmt);
      if (c.size > 0) format_set_font_size(fmt, c.size);
      format_set_left(fmt, border(c.left));
      format_set_top(fmt, border(c.top));
      format_set_bottom(fmt, border(c.bottom));
      format_set_right(fmt, border(c.right));
      if (c.wrap) format_set_text_wrap(fmt);
      if (c.alignTop) format_set_align(fmt, LXW_ALIGN_VERTICAL_TOP);
      if (c.centre) format_set_align(fmt, LXW_ALIGN_CENTER);
      if (c.textFormat) format_set_num_format(fmt, "@");
      // Set after the text format, so for a numeric value this one wins.
      if (isNumberVariant(c.value) && !c.numberFormat.isEmpty()) {
        const QByteArray nf = c.numberFormat.toUtf8();
        format_set_num_format(fmt, nf.constData());
      }
    }
    const lxw_row_t r = static_cast<lxw_row_t>(key.first - 1);
    const lxw_col_t col = static_cast<lxw_col_t>(key.second - 1);
    if (!c.hasValue) {
      // A cell without a value is still written, so that its borders show.
      worksheet_write_blank(ws, r, col, fmt);
    } else if (isNumberVariant(c.value)) {
      worksheet_write_number(ws, r, col, c.value.value<Decimal>().toDouble(), fmt);
    } else {
      QByteArray s = c.value.toString().toUtf8();
      worksheet_write_string(ws, r, col, s.constData(), fmt);
    }
  }
  // Closing writes the file and frees the workbook with its formats, even on failure, so `wb` must
  // not be used afterwards.
  lxw_error rc = workbook_close(wb);
  if (rc != LXW_NO_ERROR) {
    if (error) *error = QStringLiteral("無法寫入檔案 %1:%2").arg(path, QString::fromUtf8(lxw_strerror(rc)));
    return false;
  }
  return true;
}

}  // namespace sp::report
