#pragma once
// The print of a stored sales document through a report layout: the print table (the lines as
// the combo setting selects them, the formula cells of the row lists, the returns of the
// sales-and-returns layout and the padding to whole pages), the named values the layouts read,
// and the choice of the layout. No window: the print dialogs and the tests call it.
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

#include "frame/settings/globals.h"
#include "frame/settings/settingscatalog.h"
#include "platform/db/cursor.h"
#include "platform/db/decimal.h"
#include "platform/report/expression.h"

namespace sp::db {
class Database;
}

namespace sp::sales {

inline constexpr char kMsgNoLayoutFile[] = "W報表檔未存在於RPT目錄中!";
inline constexpr char kBlankRowsMark[] = "***以下空白***";
inline constexpr char kReturnsLayout[] = "rpoutfmtio";
inline constexpr char kDefaultCustomLayout[] = "udfrpt1";

// The print format a stored `outprtfmt` stands for: a blank one (a new store never set it) is
// the standard "0", so that the shipped standard layouts print.
QChar printFormat(QChar outprtfmt);
inline constexpr char16_t kStandardPrintFormat = u'0';
// `outprtlines` "0": the full-page layouts of ten rows a page; any other value the pair of five.
inline constexpr char16_t kFullPageLines = u'0';
inline bool fullPageLines(QChar outprtlines) { return outprtlines.unicode() == kFullPageLines; }
// The layout a print setting names: by `outprtfmt` (one of a pair by `outprtlines`, the first
// for "0"), the customer-goods layout for "0" with `customerGoods`; blank is "0". Empty when
// the setting names none ("2", "3", the receipt printers' "D" and "F" ...).
QString documentLayout(QChar outprtfmt, QChar outprtlines, bool customerGoods);
// The layout of the second print dialog.
QString simpleLayout(QChar outprtlines);
// Every layout name either dialog can choose, the custom one aside.
QStringList documentLayoutNames();

// The print mask of the lines' quantities and unit prices: thousands marks, `decimals` places and
// nothing for a zero ("@Z 99,999,999.99").
QString lineMask(int decimals);

// The row counts of the padding: how many rows a table of `rows` gets added so that it fills
// whole pages of `perPage` rows (none for a multiple, 0 included).
int paddingRows(int rows, int perPage);

// The eight digits of a total rounded to whole units, each as its capital numeral (ten millions
// first). Empty for a total that is negative or does not fit eight digits.
struct TotalDigits {
  QString digits;        // cTamount, "00012345"
  QStringList capitals;  // cGtamo1 .. cGtamo8
};
TotalDigits totalDigits(const db::Decimal& total);

// The row list of a line's rem1 as printed cells: length and pieces with `decimals`, joined by
// "x", blank-filled or cut to `width`; a carriage return after every `perRow`-th cell. Empty
// when the list holds no row.
QString formulaCells(const QString& rem1, int perRow, int decimals, int width);

// The dialog's options and the properties a site's hook may change.
struct PrintOptions {
  bool hidePrices = false;     // 不印單價
  bool customLayout = false;   // 自訂格式
  QString customName;          // 檔名
  bool customerGoods = false;  // 印客戶貨號
  bool printCombo = false;     // 印組立
  bool backMark = false;       // pbackmk: returns are negative lines of the document itself
  int pageLines = 0;           // xpage_line: 0 keeps 10 or 5 (15 for the returns layout)
  int cellsPerRow = 0;         // pa4set: 0 leaves rem1 as stored
  int cellDecimals = 0;        // pa4dec: -1 the quantity decimals
  int cellWidth = 0;           // pa4len: 0 is 15
};

// The settings the print reads, taken from the flag strings when the print starts.
struct PrintSettings {
  QChar outprtfmt = QLatin1Char('0');
  QChar outprtlines = QLatin1Char('0');
  bool signature = false;  // outprtsig "1": the signature lines of the document's signo
  frame::setting::BomPrint bomPrint = frame::setting::BomPrint::AllLines;
  frame::setting::AmountDecimals amountMode = frame::setting::AmountDecimals::Standard;
  int amtdec = 0;
  int altdec = 0;
  int qtydec = 0;
  int pricedec = 0;
  // The foot texts; blank while the setting is blank or untouched (all "0").
  QString rcptaxid, outisodoc, outisover;
  frame::DateMode dateMode = frame::DateMode::Roc;
  static PrintSettings fromGlobals(const frame::Globals& g = frame::globals());
};

// What one print hands to the report output.
struct PrintJob {
  bool ok = false;
  QString message;                    // shown when !ok (empty: nothing to say)
  QString layout;                     // the bare name chosen
  QString layoutPath;                 // its file
  std::unique_ptr<db::Cursor> table;  // the print table
  std::unique_ptr<db::Cursor> goods;  // the goods of its rows, related by goodno
  report::Variables values;
  int rowsBeforePadding = 0;
};

class SalesPrintTable {
 public:
  SalesPrintTable(db::Database& db, PrintSettings settings);

  // The layout print (poutput) of the header's current row and its lines (every row of the
  // lines cursor, in its order; the cursor's position is kept).
  PrintJob build(const db::Cursor& header, db::Cursor& lines, const PrintOptions& options) const;
  // The second dialog's print: every line, fixed padding, its own values.
  PrintJob buildSimple(const db::Cursor& header, db::Cursor& lines, bool hidePrices) const;

  // The print's amount decimals for a document of `currency`.
  int amountDecimals(const QString& currency) const;

 private:
  struct Impl;
  db::Database& db_;
  PrintSettings s_;
};

}  // namespace sp::sales
