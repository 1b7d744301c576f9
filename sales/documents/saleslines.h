#pragma once
// The rules of a sales document's line grid, over the form's workspace: the header `outp_v`
// and the lines `opitem_v`. Keys and numbers of lines, insert / delete / copy, the bulk add,
// the whole-document rate, the stock and cost warnings, the Enter key of the last cells, goods
// and order entry on a line and the calculators' answers applied to it. No window: each
// handler works on the current line of `opitem_v` and answers what the window must do next
// (messages to show, the column to focus, a dialog to open by name with its argument).
//
// Every handler acts only while the form adds or edits (edit state 1 or 3); in any other
// state it answers an empty action and changes nothing.
//
// Every line carries a key from the header's imaxno from the moment it is appended, never 0,
// so a line that never passes its number cell is saved with a key too.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>

#include "frame/settings/globals.h"
#include "platform/db/decimal.h"
#include "sales/documents/calctexts.h"
#include "sales/documents/documentmoney.h"
#include "sales/documents/linepricing.h"

namespace sp::db {
class Cursor;
}
namespace sp::frame {
class Workspace;
}
namespace sp::forms {
class FormSet;
}

namespace sp::sales {

// The grid's columns, 1-based as the form numbers them.
enum LineColumn : int {
  kColLineNo = 1,  // 項次
  kColOrderNo,     // 訂單單號
  kColGoodno,      // 貨品代號
  kColGoodname,    // 貨品名稱
  kColUnit,        // 單位
  kColQuantity,    // 銷貨數量
  kColPrice,       // 單     價
  kColAmount,      // 總     價
  kColCost,        // 單位成本
  kColCustGoodno,  // 客戶貨號
};

// Messages of these rules (with their msgbox letter).
inline constexpr char kNoBulkRows[] = "S 無資料代入";
inline constexpr char kNeedCustomer[] = "S 請輸入客戶代號";
inline constexpr char kOtherCurrency[] = "S 代入的資料幣別與此銷貨單不一致,故無法代入";
inline constexpr char kGoodsMissing[] = "S 資料不存在,請重新輸入";
inline constexpr char kGoodsMissingNoAdd[] = "S 資料不存,在請重新輸入";
inline constexpr char kAskAddGoods[] = "Y 資料不在檔內,是否新增?";
inline constexpr char kAskComboMark[] = "Y 此貨品在銷貨單中設定組合品與產品基本資料不一致是否重帶?";
inline constexpr char kSafetyStockWarning[] = "S注意!銷貨後,庫存量將小於安全庫存";
inline constexpr char kBelowCostWarning[] = "S 銷貨價低於單位成本";
inline constexpr char kBelowStandardCostWarning[] = "S單價小於標準成本";
inline constexpr char kNoPhoto[] = "emplogo.bmp";
// The cancel lookprice leaves in nSaleprice.
inline constexpr char kLookPriceCancel[] = "-0.0009";

// The settings the grid reads, taken when the form opens (and pfuzzyseek from its hook).
struct LineSettings {
  bool stockPeek = false;         // stockpeek "1": entering the quantity shows the stock
  bool safetyWarn = true;         // nosafewarn not "1"
  bool costWarn = true;           // nocostwarn not "1"
  bool standardCostWarn = false;  // scostwarn "1"
  bool costColumn = false;        // salescost "1": the unit-cost column is shown
  bool custGoodColumn = false;    // custgoodcol not "0": the customer goods-code column is shown
  bool barcodeFirst = false;      // goodmatch not "0": a typed code is looked up as a barcode first
  bool onlineAdd = false;         // goodonlineadd not "0": a missing goods may be added from the line
  bool typedCodes = false;        // goodnoscheme not "0" (typed or group codes): it is added under the typed code
  bool goodPhoto = false;         // goodphoto "1"
  bool comboOn = false;           // comboon "1"
  // The quantity calculator (qtycalc, barred by the price formula of pricecalc) and the price one.
  QuantityCalculatorChoice quantityCalc{QuantityCalculator::ThreeUnit, {}};
  PriceCalculator priceCalc = PriceCalculator::Discount;
  frame::DateMode dateMode = frame::DateMode::Roc;
  bool fuzzySeek = false;  // the form's pfuzzyseek

  static LineSettings read(const frame::Globals& g = frame::globals());
};

// What the window does after a handler.
struct LineAction {
  bool changed = false;  // lines or header changed: the grid and the totals are shown again
  QStringList messages;  // shown through msgbox, in order
  int focusColumn = 0;   // the column of the current line to focus; 0 leaves the focus
  QString photoCaption;  // with photo: the photo panel shows this caption and picture
  QString photo;
};

// A dialog the window opens by name, in the form's workspace.
struct DialogRequest {
  QString name;             // empty: nothing opens (see refusal)
  QVariant argument;        // the dialog's argument (the request text, a rate, rem1, the edit state)
  QVariantMap callerProps;  // caller variables to set before it opens
  QString refusal;          // the message when it is refused
  bool opens() const { return !name.isEmpty(); }
};

// The order-line picker's answer of 165 characters (widths in Big5 bytes).
struct OrderLineAnswer {
  QString salcno, goodno, curtype, rem, gnote15;
  Decimal ordered, shipped, price;
  QDate shipdate;
  static std::optional<OrderLineAnswer> read(const QString& text, frame::DateMode mode);
};

// What getoqtyf leaves in its caller's variables (lCmark, lnTradeqty, lnPquan1, lnPqty1, lcRm).
struct RowsAnswer {
  bool confirmed = false;
  Decimal tradeqty, pquan1, pqty1;
  QString rem1;
  // Read from the caller's variables after the dialog closed.
  static RowsAnswer fromCaller(const forms::FormSet& caller);
  // Read from the dialog's answer {accepted, quantity, coefficient, detail, row list}.
  static RowsAnswer fromAnswer(const QVariant& answer);
};

// A number a dialog left in a caller variable (a Decimal, a number or its text).
Decimal decimalOf(const QVariant& v);

// Aliases of the lists these rules put in the workspace while a dialog shows them.
inline constexpr char kBulkAlias[] = "_slbulkadd";
inline constexpr char kEarlierPricesAlias[] = "_slprices";
inline constexpr char kPrefixGoodsAlias[] = "_slgoods";

// The goods cell asks the window for what needs a window.
struct GoodsEntryHooks {
  // A Y/N question: the msgbox button (frame::kMsgYes ...). Empty: frame::msgbox.
  std::function<int(const QString&)> ask;
  // lookgood2 over these goods (goodno, goodname, spec, unit, quantity), which are the
  // workspace's selected cursor meanwhile: the code chosen, or 20 blanks when abandoned.
  std::function<QString(db::Cursor& hits)> pickGoods;
  // newgoods for the typed code (the window appends the blank goods_uv row first): the code
  // saved, or an empty text when abandoned.
  std::function<QString(const QString& typed)> addGoods;
};

struct GoodsCheck {
  bool accepted = false;
  QString goodno;        // the value the cell takes when accepted
  QStringList messages;  // the refusal
};

class SalesLines {
 public:
  // Over the workspace's cursors "outp_v" and "opitem_v" (both must be open).
  SalesLines(frame::Workspace& ws, LineSettings settings, MoneyRules money, PricingSettings pricing);
  // The settings as the form reads them when it opens.
  explicit SalesLines(frame::Workspace& ws);
  ~SalesLines();

  void setEditState(int pcondflag) { editState_ = pcondflag; }
  int editState() const { return editState_; }
  bool linesOpen() const { return editState_ == 1 || editState_ == 3; }

  LineSettings& settings() { return s_; }
  const LineSettings& settings() const { return s_; }
  const MoneyRules& moneyRules() const { return money_; }
  LinePricing& pricing() { return *pricing_; }
  DocumentMoney money();
  db::Cursor& header() const { return *header_; }
  db::Cursor& lines() const { return *lines_; }

  // ---- keys and numbers --------------------------------------------------------------
  // The number cell entered: line_no 0 becomes the grid position, pkno 0 the next key.
  LineAction enterLineNumber();
  // A blank line at the end (moving down past the last line), with its key; made current.
  LineAction appendLine();
  // A blank line after the current one (at the end past the last), with a new key; every
  // line numbered 1..n; the focus to its number cell.
  LineAction insertLine();
  // The current line removed; renumbered unless delrenumber says otherwise; subtotal.
  LineAction deleteLine();
  // A copy of the current line at the end with a new key, numbered after the last line.
  LineAction copyLine();
  // Before the save: every line without a key gets one. false with the message when the
  // document's keys ran out.
  bool keyAllLines(QString* message = nullptr);
  // Numbers the lines 1..n in their order.
  void renumber();

  // ---- bulk add ------------------------------------------------------------------------
  // The empty table handed to opgoodadd: chktype, every goods field, tradeqty, saleprice2,
  // saleprice and pkno.
  static std::unique_ptr<db::Cursor> bulkAddTable();
  // opgoodadd closed: the ticked rows priced and appended with their keys; lines without goods
  // or quantity removed; every line numbered; subtotal. "S 無資料代入" for an empty table.
  LineAction applyBulkAdd(db::Cursor& table);
  // The same through the workspace: the empty table adopted under kBulkAlias and named in
  // cOldaliasy; opgoodadd gets (path, alias), the path empty as the table lives in memory.
  DialogRequest bulkAddDialog();
  // opgoodadd closed: applyBulkAdd on that table, which is then closed.
  LineAction bulkAddClosed();

  // ---- whole-document rate and discount line ----------------------------------------
  // getdiscrate answered: every price x rate, subtotal, tax, total; cursor to the first line.
  LineAction applyWholeDocumentRate(const QString& getdiscrateAnswer);
  // The "%" button: refused when goods "Z" is missing; otherwise getdiscount opens.
  DialogRequest discountLineDialog();
  // getdiscount answered: the "Z" line with its key.
  LineAction applyDiscountLine(const QString& getdiscountAnswer);

  // ---- cells ---------------------------------------------------------------------------
  LineAction enterQuantity();  // line defaults, then the stock peek
  LineAction leaveQuantity();  // subtotal of the line and the quantity total
  LineAction enterPrice();     // safety-stock warning (adding only)
  LineAction leavePrice();     // subtotal of the line; below-cost warning
  LineAction enterAmount();    // below-standard-cost warning
  // Enter in a cell: the last shown cell of a line moves to the next line (appending one after
  // the last); nullopt for every other cell (the grid's own move).
  std::optional<LineAction> enterKey(int column);
  // The column whose Enter leads to the next line.
  int lastEnterColumn() const;
  // Right click on the name cell.
  DialogRequest lineRemarkDialog() const;

  // ---- order-number cell ---------------------------------------------------------------
  DialogRequest shipDateDialog() const;
  // Double click or F2: refused without a customer; else the order-line picker.
  DialogRequest orderPicker() const;
  // The picker's answer ("NOSHOW" changes nothing).
  LineAction applyOrderLine(const QVariant& answer);

  // ---- goods-code cell -----------------------------------------------------------------
  // Right click: getgoods for the header's customer; a returned cSelgoodno goes through
  // takeQueriedGoods.
  DialogRequest goodsQuery() const;
  // A code from getgoods (blank: nothing); the cell is checked again when left.
  LineAction takeQueriedGoods(const QString& cSelgoodno);
  // The cell gets the focus: the photo of the line's goods.
  LineAction goodsFocused() const;
  // The cell left: the check of the value (from a picker: accepted as it is). An accepted
  // value is written into the line's goodno.
  GoodsCheck checkGoods(const QString& typed, bool fromPicker, const GoodsEntryHooks& hooks = {});
  // After an accepted check: photo, combination mark (asked), price cascade, gift rule.
  LineAction goodsLeft(const GoodsEntryHooks& hooks = {});
  // The photo of a goods: its photopath, or "emplogo.bmp".
  QString photoOf(const QString& goodno) const;

  // ---- calculators ---------------------------------------------------------------------
  // Right click on the quantity: the calculator by qtycalc with its argument, or the refusal.
  DialogRequest quantityCalculator() const;
  // getoqty / getoqtyw answered (a text not beginning with "Y" changes nothing).
  LineAction applyQuantityAnswer(const QString& answer);
  // getoqtyf answered.
  LineAction applyRowsAnswer(const RowsAnswer& answer);
  // Right click on the price: getprice (the line's rate) or getpricew (the 94-character text).
  DialogRequest priceCalculator() const;
  // getprice / getpricew answered, by the dialog's name.
  LineAction applyPriceAnswer(const QString& dialog, const QString& answer);
  // Double click on the price: the earlier sales of the line's goods to the header's customer
  // (tradedate, tradeno, ctmno, ctmname, saleprice, tradeqty), newest first, for lookprice.
  std::unique_ptr<db::Cursor> earlierPrices(QString* error = nullptr) const;
  // lookprice closed with nSaleprice (-0.0009: abandoned).
  LineAction applyEarlierPrice(const Decimal& nSaleprice);
  // The same through the workspace: the list adopted and selected under kEarlierPricesAlias,
  // nSaleprice preset to the cancel; lookprice opens over it.
  DialogRequest earlierPricesDialog(QString* error = nullptr);
  // lookprice closed: its nSaleprice applied, the list closed and the lines selected again.
  LineAction earlierPricesClosed(const QVariant& nSaleprice);

 private:
  PricingHeader pricingHeader() const;
  PricedLine currentPriced() const;
  void putPriced(const PricedLine& l);
  std::optional<int> takeKey(QString* message);
  QVariant goodsValue(const QString& goodno, const QString& field) const;
  bool goodsExists(const QString& goodno) const;
  int comboMarkOf(const QString& goodno) const;  // 0 for goods not found
  void lineAmount();                             // gamount of the current line in per-currency mode
  int ask(const GoodsEntryHooks& hooks, const QString& text) const;

  frame::Workspace& ws_;
  db::Cursor* header_;
  db::Cursor* lines_;
  LineSettings s_;
  MoneyRules money_;
  std::unique_ptr<LinePricing> pricing_;
  int editState_ = 0;
};

}  // namespace sp::sales
