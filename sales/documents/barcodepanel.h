#pragma once
// Lines of a sales document entered with a barcode scanner: each scanned code is resolved to a
// goods (composite price barcode, batch number, goods code or barcode), priced for the document's
// customer by the panel's own rule, and either counted onto the line that already holds the goods
// or added as a new line; then the subtotal follows. Works on the form's buffered header (outp_v)
// and lines (opitem_v); nothing is written to a table.
//
//   sales::BarcodePanel panel(db, *outp_v, *opitem_v, BarcodeSettings::read(), lookups);
//   const auto r = panel.scan(typed);
//   if (!r.message.isEmpty()) frame::msgbox(r.message);
#include <QDate>
#include <QString>
#include <optional>

#include "frame/settings/settingnames.h"
#include "masters/goods/scanrules.h"
#include "platform/db/decimal.h"
#include "sales/documents/documentmoney.h"
#include "sales/documents/linepricing.h"

namespace sp::db {
class Cursor;
class Database;
}  // namespace sp::db

namespace sp::sales {

inline constexpr char kMsgBarcodeNoCustomer[] = "S 請先輸入客戶代號";
inline constexpr char kMsgBarcodeNoGoods[] = "S 無此貨品,請重新輸入";

struct BarcodeSettings {
  masters::CompositeLayout composite;
  bool batchScan = false;  // batchscan "1"
  bool countOne = true;    // batchscanqty "0": every scan counts one
  frame::setting::PriceRule priceRule = frame::setting::PriceRule::Other;
  bool dealerPrices = true;  // dlrpriceon not "0"
  bool standardCost = true;  // costrule not "1"
  bool salesArchive = false;
  MoneyRules money;
  QDate today;  // the system date of the special-price test
  static BarcodeSettings read();
};

// The price of a new line: price, standard price (saleprice2) and the percent charged.
struct BarcodePrice {
  Decimal price, standard, percent;
};

struct ScanResult {
  enum class Outcome { Blank, NoCustomer, NoGoods, Added, Counted, KeysExhausted };
  Outcome outcome = Outcome::Blank;
  QString message;        // for the user
  QString goodno, lotno;  // "貨品代號" and "批　　號" after the scan
};

class BarcodePanel {
 public:
  BarcodePanel(db::Database& db, db::Cursor& header, db::Cursor& lines, BarcodeSettings settings, MoneyLookups lookups);

  // One scan, as the panel's entry field is left. The lines cursor stays on the line written.
  ScanResult scan(const QString& scanned);

  // The goods and batch of the last scan ("貨品代號", "批　　號").
  QString lastGoodno() const { return lastGoodno_; }
  QString lastLotno() const { return lastLotno_; }
  void setLast(const QString& goodno, const QString& lotno);

  // "修改數量": moves the lines to the line of the last scan; its quantity, nullopt when none.
  std::optional<Decimal> lastLineQuantity();
  // Enter in "銷貨數量": the line of the last scan takes the quantity, then the subtotal.
  // false (nothing changed) when the goods is no longer in the master or the line is gone.
  bool correctQuantity(const Decimal& qty);

  // The panel's price rule for goods `goodno` and customer `ctmno` (a composite scan passes the
  // price it carries). Before the tax-included division.
  BarcodePrice price(const PricingGoods& g, const QString& ctmno, const std::optional<Decimal>& barcodePrice) const;

 private:
  struct Resolved {
    QString goodno, lotno, remark;
    bool composite = false, batch = false;
    Decimal batchQty, barcodePrice;
  };
  Resolved resolve(const QString& text25, const QString& text30) const;
  QString goodsByCodeOrBarcode(const QString& text) const;
  bool findLine(const QString& goodno, const QString& lotno, bool byLot);
  LinePricing pricing() const;

  db::Database& db_;
  db::Cursor& header_;
  db::Cursor& lines_;
  BarcodeSettings s_;
  MoneyLookups lookups_;
  QString lastGoodno_, lastLotno_;
};

}  // namespace sp::sales
