/*
 * Turns the rows of a data source into a worksheet and saves it as a workbook. eprint parses the
 * column definitions and builds, for a data row, a string of segments between "#" marks; listdata
 * splits that string into cells, and writeValue tells from a segment's first character whether it
 * is a literal or an expression. Built-in subtotal and total rows take the same path. Hooks may
 * change the string or write rows themselves, sharing nrow, row and the counters with the built-in
 * steps. An EvalError thrown on the way becomes the result's message.
 */
#include "platform/report/sheetreport.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>
#include <algorithm>

#include "platform/report/layout.h"
#include "platform/report/mail.h"
#include "platform/text/big5.h"

namespace sp::report {

namespace {
// Out of range gives a null QChar, so a short definition or segment reads as an unknown code
// instead of running past the end of the string.
QChar charAt(const QString& s, int i) { return i >= 0 && i < s.size() ? s[i] : QChar(); }
}  // namespace

// Fields are read at fixed positions, not between commas: in "S,2,12.5,12,10,00,金額,amount" the
// decimals stand at 2, the width at 4 to 7, the font code at 9 and the size at 12. A shorter width
// must be padded to four characters, or the later fields shift.
std::optional<SheetColumn> parseSheetColumn(const QString& def) {
  // More than seven commas are fine, because the expression at the end may hold some of its own.
  if (def.count(QLatin1Char(',')) < 7) return std::nullopt;
  SheetColumn c;
  c.type = charAt(def, 0).toUpper();
  c.summed = c.type == QLatin1Char('S') || c.type == QLatin1Char('T');
  c.hidden = c.type == QLatin1Char('X');
  c.decimals = charAt(def, 2).isDigit() ? charAt(def, 2).digitValue() : 0;
  bool ok = false;
  double w = def.mid(4, 4).trimmed().toDouble(&ok);
  c.width = ok && w > 0 ? w : 8.38;
  c.fontCode = def.mid(9, 2);
  c.size = def.mid(12, 2).trimmed().toInt();
  c.spacing = def.mid(15, 2);
  // Caption: from position 19 to the 7th comma; the rest is the expression.
  int comma = -1;
  // In the example above the seventh comma is at 20, so the caption is the two characters from 18
  // and the expression starts at 21. A caption therefore cannot contain a comma, while
  // "STR(amount,10,2)" stays whole.
  for (int i = 0; i < 7; ++i) comma = def.indexOf(QLatin1Char(','), comma + 1);
  c.caption = def.mid(18, comma - 18);
  c.expr = def.mid(comma + 1);
  return c;
}

// An empty name marks an unknown code: listdata then leaves the cell's font alone, while the
// caption row falls back to a default.
QString sheetFontName(QChar c) {
  switch (c.unicode()) {
    case '1': return QStringLiteral("標楷體");
    case '2': return QStringLiteral("新細明體");
    case '3': return QStringLiteral("GRAMAN");
    default: return {};
  }
}

QString sheetFontStyle(QChar c) {
  switch (c.unicode()) {
    case '1': return QStringLiteral("標準");
    case '2': return QStringLiteral("粗體");
    case '3': return QStringLiteral("斜體");
    default: return {};
  }
}

// ---------------------------------------------------------------- report

SheetReport::SheetReport(const SheetReportRequest& request) : req_(request) {
  // The relations are kept by address and req_ is a reference, so the request must outlive the
  // report.
  ctx_.source = request.data;
  ctx_.relations = &request.relations;
  ctx_.variables = request.variables;
  ctx_.dateStyle = request.dateStyle;
  ctx_.today = request.today;
}

// Compiled expressions are cached by their text, so a column's expression is compiled once and
// then only evaluated for later rows and for the sums.
QVariant SheetReport::evaluate(const QString& expr) {
  auto it = compiled_.find(expr);
  if (it == compiled_.end()) {
    CompileScope scope;
    scope.source = req_.data;
    scope.relations = &req_.relations;
    scope.variables = req_.variables;
    scope.functions = req_.functions;
    QString err;
    Expression e = Expression::compile(expr, scope, &err);
    if (!e.isValid()) throw EvalError{err};
    it = compiled_.insert(expr, e);
  }
  // Set on every call, because eprint and the hooks move row between calls.
  ctx_.row = row;
  return it->evaluateOrThrow(ctx_);
}

namespace {

void setFont(SheetCell& c, const QString& face, const QString& style, int size) {
  c.fontName = face;
  c.fontStyle = style;
  c.size = size;
}

}  // namespace

namespace {
// A number column's cells show the column's decimals, with thousands marks.
QString columnFormat(const SheetColumn* column) {
  // Two decimals give "#,##0.00" and none gives "#,##0". A cell beyond the defined columns has no
  // column and gets the form without decimals.
  const int d = column ? std::clamp(column->decimals, 0, 9) : 0;
  return QStringLiteral("#,##0") + (d > 0 ? QLatin1Char('.') + QString(d, QLatin1Char('0')) : QString());
}
}  // namespace

// The first character picks the kind: "$" a number, "@" plain text, "!" a date, and otherwise an
// expression for the current row. If a number or date does not parse, the rest is written as text
// without its mark.
void SheetReport::writeValue(SheetCell& cell, const QString& value, const SheetColumn* column) {
  cell.numberFormat = columnFormat(column);
  if (value.startsWith(QLatin1Char('$'))) {
    auto d = Decimal::parse(value.mid(1));
    cell.value = d ? number(*d) : QVariant(value.mid(1));
  } else if (value.startsWith(QLatin1Char('@'))) {
    cell.value = value.mid(1);
  } else if (value.startsWith(QLatin1Char('!'))) {
    QDate d = parseDate(value.mid(1), req_.dateStyle);
    cell.value = d.isValid() ? formatDate(d, req_.dateStyle) : value.mid(1);
  } else {
    QVariant v = evaluate(value);
    switch (typeOf(v)) {
      case ValueType::Number: cell.value = v; break;
      case ValueType::Null: cell.value = QString(); break;
      // The lookup in compiled_ finds the expression because evaluate has just used or inserted
      // it. With writesNumber a text "  1,234.50" becomes the number 1234.50; text that
      // shownNumber rejects stays text.
      case ValueType::Text: {
        // A number the column writes as text (STR, TRANSFORM) is still that number.
        const std::optional<Decimal> n =
            compiled_.value(value).writesNumber() ? shownNumber(v.toString()) : std::nullopt;
        cell.value = n ? number(*n) : QVariant(sp::text::rtrim(v.toString()));
        break;
      }
      default: cell.value = toText(v, req_.dateStyle);
    }
  }
  cell.hasValue = true;
}

// The row string needs a "#" before the first segment and after the last: "#12,09,amount#@#" fills
// two cells. A value must not hold a "#" itself, since that would end its segment.
void SheetReport::listdata(int columnCount, const QString& rowString, int lineType) {
  const int absType = std::abs(lineType);
  // Type -99 wraps and top-aligns like other negative types but draws no borders; 0 does neither.
  const bool borders = lineType != 0 && lineType != -99;
  int pos = rowString.indexOf(QLatin1Char('#'));
  for (int i = 1; i <= columnCount && pos >= 0; ++i) {
    int next = rowString.indexOf(QLatin1Char('#'), pos + 1);
    if (next < 0) break;
    const QString seg = rowString.mid(pos + 1, next - pos - 1);
    pos = next;
    if (seg.isEmpty()) break;  // two "#" in a row end the row
    SheetCell& c = sheet.cell(nrow, i);
    // A lone "@" writes nothing into the cell, which still gets its borders.
    if (seg != QLatin1String("@")) {
      const QString face = sheetFontName(charAt(seg, 0)), style = sheetFontStyle(charAt(seg, 1));
      const int size = seg.mid(3, 2).trimmed().toInt();
      const QString value = seg.mid(6);
      // eprint sends NULL for group columns that would repeat the row above; the cell stays empty
      // but keeps wrapping and borders.
      if (value != QLatin1String("NULL")) {
        writeValue(c, value, i <= static_cast<int>(columns.size()) ? &columns[i - 1] : nullptr);
        if (!face.isEmpty() && !style.isEmpty()) setFont(c, face, style, size);
      }
      if (lineType < 0) {
        c.wrap = true;
        c.alignTop = true;
      }
    }
    if (borders) {
      switch (absType) {
        case 1: c.left = c.right = Border::Thin; break;
        // Type 2 frames the row as one box, with side lines at the first and last column only.
        // Subtotal and total rows use it.
        case 2:
          c.top = c.bottom = Border::Thin;
          if (i == 1) c.left = Border::Thin;
          if (i == columnCount) c.right = Border::Thin;
          break;
        case 3: c.left = c.right = c.top = c.bottom = Border::Thin; break;
        case 4: c.top = c.bottom = Border::Thin; break;
        case 7: c.top = Border::Thin; break;
        case 8: c.bottom = Border::Thin; break;
        default: break;
      }
      // The filled cell to the right keeps long text in the last column from running over its
      // border, as spreadsheets let text spill only into empty neighbours.
      if (i == columnCount) {
        SheetCell& after = sheet.cell(nrow, i + 1);
        after.value = QStringLiteral(" ");
        after.hasValue = true;
      }
    }
  }
  ++nrow;
}

// Built-in lines advance nrow themselves; a hook that replaces one has to move nrow past the rows
// it writes, or the next line lands on them.
void SheetReport::listtitle() {
  const int mid = std::max(1, req_.midCol);
  if (req_.title) {
    req_.title(*this);
  } else {
    SheetCell& t = sheet.cell(nrow++, mid);
    t.value = sp::text::rtrim(req_.companyTitle).trimmed();
    t.hasValue = true;
    t.centre = true;
    setFont(t, QStringLiteral("標楷體"), QStringLiteral("粗體"), 18);
    if (!req_.address.trimmed().isEmpty()) {
      SheetCell& a = sheet.cell(nrow++, mid);
      a.value = req_.address.trimmed() + QStringLiteral("     TEL:") + req_.tel.trimmed() +
                QStringLiteral("     FAX:") + req_.fax.trimmed();
      a.hasValue = true;
      a.centre = true;
      setFont(a, QStringLiteral("標楷體"), QStringLiteral("標準"), 9);
    }
    SheetCell& d = sheet.cell(nrow++, 1);
    QDate today = req_.today.isValid() ? req_.today : QDate::currentDate();
    d.value = QStringLiteral("列印日期:") + formatDate(today, req_.dateStyle) + QStringLiteral("/頁次:") +
              QString::number(npage);
    d.hasValue = true;
    setFont(d, QStringLiteral("標楷體"), QStringLiteral("標準"), 10);
  }
  if (req_.func) {
    req_.func(*this);
  } else {
    SheetCell& f = sheet.cell(nrow++, mid);
    f.value = req_.function;
    f.hasValue = true;
    f.centre = true;
    setFont(f, QStringLiteral("標楷體"), QStringLiteral("粗體"), 14);
  }
  if (!req_.headLines.isEmpty()) {
    for (const QString& line : req_.headLines) {
      SheetCell& h = sheet.cell(nrow++, 1);
      h.textFormat = true;
      // A leading "!" asks for wrapping and is not printed.
      h.wrap = line.startsWith(QLatin1Char('!'));
      h.value = h.wrap ? line.mid(1) : line;
      h.hasValue = true;
      setFont(h, QStringLiteral("標楷體"), QStringLiteral("標準"), 11);
    }
  } else if (req_.head) {
    req_.head(*this);
  }
  if (req_.contentLine > 0) {
    for (size_t i = 0; i < columns.size(); ++i) {
      const SheetColumn& col = columns[i];
      SheetCell& c = sheet.cell(nrow, static_cast<int>(i) + 1);
      QString face = sheetFontName(charAt(col.fontCode, 0)), style = sheetFontStyle(charAt(col.fontCode, 1));
      setFont(c, face.isEmpty() ? QStringLiteral("標楷體") : face, style.isEmpty() ? QStringLiteral("標準") : style,
              col.size == 0 ? 11 : col.size);
      c.value = col.caption;
      c.hasValue = true;
      c.top = c.bottom = Border::Medium;
      c.left = c.right = Border::Thin;
    }
    ++nrow;
  } else if (req_.content) {
    req_.content(*this);
  }
}

namespace {
QString sumText(const Decimal& v, int decimals) {
  return QStringLiteral("$") + xbaseStr(v.rounded(decimals), 14, decimals).trimmed();
}
// Font code and size are padded to two characters each, so the value starts at position 6, where
// listdata looks for it: code "12", size 9 and "amount" give "12,09,amount".
QString seg(const SheetColumn& c, const QString& value) {
  return c.fontCode.leftJustified(2, QLatin1Char(' '), true) + QLatin1Char(',') +
         QString::number(c.size).rightJustified(2, QLatin1Char('0'), true) + QLatin1Char(',') + value;
}
}  // namespace

// Column 1 stays empty and column 2 holds the row count, so sums appear from column 3 on. It must
// run before eprint clears asubsum and nsubcounter.
void SheetReport::eprintS() {
  QString s = QStringLiteral("#@#");
  const int n = static_cast<int>(columns.size());
  if (n >= 2)
    s += seg(columns[1],
             QStringLiteral("@小計:共") + QString::number(nsubcounter).rightJustified(4) + QStringLiteral(" 筆")) +
         QLatin1Char('#');
  for (int i = 2; i < n; ++i)
    s += (columns[i].summed ? seg(columns[i], sumText(asubsum[i], columns[i].decimals)) : QStringLiteral("@")) +
         QLatin1Char('#');
  listdata(n, s, req_.lineType == 0 ? 0 : 2);
}

// The row count takes column 1 here, so sums start at column 2, and the box is drawn even when the
// request's line type is 0.
void SheetReport::eprintE() {
  const int n = static_cast<int>(columns.size());
  QString s = QStringLiteral("#");
  if (n >= 1)
    s += seg(columns[0],
             QStringLiteral("@總計:共") + QString::number(ncounter).rightJustified(4) + QStringLiteral(" 筆")) +
         QLatin1Char('#');
  for (int i = 1; i < n; ++i)
    s += (columns[i].summed ? seg(columns[i], sumText(atotsum[i], columns[i].decimals)) : QStringLiteral("@")) +
         QLatin1Char('#');
  listdata(n, s, 2);
}

void SheetReport::eprintL() {
  QString s = QStringLiteral("#@#") + seg(columns.size() > 1 ? columns[1] : SheetColumn(), QStringLiteral("ctmname")) +
              QStringLiteral("#@#@#@#@#@#");
  listdata(std::min<int>(7, static_cast<int>(columns.size())), s, 2);
}

ReportResult eprint(const SheetReportRequest& req, SheetGrid* out) {
  ReportResult r;
  SheetReport rep(req);
  for (const QString& def : req.columns) {
    auto c = parseSheetColumn(def);
    if (!c) {
      r.message = QStringLiteral("欄位設定格式錯誤!") + def;
      return r;
    }
    rep.columns.push_back(*c);
  }
  const int n = static_cast<int>(rep.columns.size());
  rep.asubsum.assign(n, Decimal());
  rep.atotsum.assign(n, Decimal());
  if (req.status) req.status(QStringLiteral("MS.Excel資料轉檔中,請稍待..........."));
  // A hidden column is made almost zero wide rather than left out, so the other columns keep their
  // numbers.
  for (int i = 0; i < n; ++i) rep.sheet.setColumnWidth(i + 1, rep.columns[i].hidden ? 0.01 : rep.columns[i].width);
  // The number says how many leading columns are blanked on repeated rows. It does not choose the
  // key: groups break on column 1 alone. Text that is no number gives 0, which turns grouping off.
  const int groupCols = req.subMark.trimmed().isEmpty() ? 0 : req.subMark.trimmed().toInt();
  const bool grouping = groupCols >= 1;
  const int rows = req.data ? req.data->rowCount() : 0;
  try {
    rep.row = req.startRow;
    QVariant key = rep.row < rows && n > 0 ? rep.evaluate(rep.columns[0].expr) : QVariant();
    bool groupFirst = true;
    rep.listtitle();
    Expression endStatus;
    if (!req.endStatus.trimmed().isEmpty()) {
      CompileScope scope;
      scope.source = req.data;
      scope.relations = &req.relations;
      scope.variables = req.variables;
      scope.functions = req.functions;
      QString err;
      endStatus = Expression::compile(req.endStatus, scope, &err);
      if (!endStatus.isValid()) throw EvalError{err};
    }
    EvalContext ectx;
    ectx.source = req.data;
    ectx.relations = &req.relations;
    ectx.variables = req.variables;
    ectx.dateStyle = req.dateStyle;
    ectx.today = req.today;
    for (; rep.row < rows;) {
      if (endStatus.isValid()) {
        ectx.row = rep.row;
        QVariant stop = endStatus.evaluateOrThrow(ectx);
        // Only a logical true stops the report, and it does so before the row is counted or
        // written.
        if (typeOf(stop) == ValueType::Logical && stop.toBool()) break;
      }
      ++rep.ncounter;
      ++rep.nsubcounter;
      QString s = QStringLiteral("#");
      for (int i = 0; i < n; ++i) {
        const bool blank = grouping && !groupFirst && i + 1 <= groupCols;
        s += seg(rep.columns[i], blank ? QStringLiteral("NULL") : rep.columns[i].expr) + QLatin1Char('#');
      }
      if (req.plist) {
        // The hook gets the finished row string in csavedata and may rewrite it before listdata
        // splits it.
        rep.csavedata = s;
        req.plist(rep);
        s = rep.csavedata;
      }
      rep.listdata(n, s, req.lineType);
      if (req.list) req.list(rep);
      for (int i = 0; i < n; ++i) {
        if (!rep.columns[i].summed) continue;
        // Each value is rounded before it is added, so totals match the figures shown: 1.4 and 1.4
        // without decimals add up to 2, not 3.
        Decimal v = toDecimal(rep.evaluate(rep.columns[i].expr)).rounded(rep.columns[i].decimals);
        rep.asubsum[i] += v;
        rep.atotsum[i] += v;
      }
      ++rep.row;
      if (grouping) {
        bool atEnd = rep.row >= rows;
        // Looks ahead to the next row, since a group is known to be closed only when column 1
        // changes or the data ends. Comparing as text makes values of different types comparable.
        QVariant now = atEnd ? QVariant() : rep.evaluate(rep.columns[0].expr);
        bool changed = atEnd || toText(now, req.dateStyle) != toText(key, req.dateStyle);
        if (changed) {
          ++rep.nsubno;
          --rep.row;  // the subtotal belongs to the group just closed
          if (req.subtotal.builtin) rep.eprintS();
          else if (req.subtotal.hook) req.subtotal.hook(rep);
          ++rep.row;
          key = now;
          groupFirst = true;
          std::fill(rep.asubsum.begin(), rep.asubsum.end(), Decimal());
          rep.nsubcounter = 0;
        } else {
          groupFirst = false;
        }
      }
      // Tested after the subtotal step, so a group that closes on this row still gets its
      // subtotal. Leaving the loop here or by the end status still reaches the total row.
      if (rep.cexitmark == QLatin1String("1")) break;
    }
    // exceloff
    if (req.end.builtin) rep.eprintE();
    else if (req.end.hook) req.end.hook(rep);
  } catch (const EvalError& e) {
    // Errors from titles, rows or hooks end here before anything is saved, so a failed run leaves
    // no workbook.
    r.message = e.message;
    return r;
  }
  rep.cexitmark.clear();
  QString path = req.outputFile.isEmpty() ? uniqueFileName(req.tempFolder, QStringLiteral("xlsx")) : req.outputFile;
  QString err;
  if (!rep.sheet.saveXlsx(path, &err)) {
    r.message = err;
    return r;
  }
  r.files << path;
  if (out) *out = rep.sheet;
  if (req.open) {
    // If opening fails, ok stays false although the workbook is saved, listed in files and copied
    // to out.
    ReportResult o = excelopen(path, 1);
    if (!o.ok) {
      r.message = o.message;
      return r;
    }
  }
  r.ok = true;
  return r;
}

namespace {
ReportResult openWithDesktop(const QString& file, const QString& missingApp) {
  ReportResult r;
  if (!QFileInfo::exists(file)) {
    r.message = QStringLiteral("找不到檔案:%1").arg(file);
    return r;
  }
  r.files << file;
  // Counts as success, so callers go on as if the file had been opened.
  if (desktopLaunchSuppressed()) {
    r.ok = true;
    return r;
  }
  r.ok = QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()));
  if (!r.ok) r.message = missingApp;
  return r;
}
}  // namespace

ReportResult excelopen(const QString& file, int) {
  return openWithDesktop(file, QStringLiteral("無法開啟試算表程式,請確認電腦已安裝試算表軟體"));
}

ReportResult wordopen(const QString& file) {
  return openWithDesktop(file, QStringLiteral("無法開啟文書處理程式,請確認電腦已安裝文書處理軟體"));
}

}  // namespace sp::report
