#pragma once
// The prices, unit cost and units a sales line takes from the goods master, the customer and the
// settings: the line defaults (leaving the goods cell and entering the quantity cell), the price
// cascade and the gift rule (leaving the goods cell after its check), the pricing of rows added in
// bulk, and the base price of the price multiplication form. Every rule writes only into the line
// it is handed; the header values are those on the screen at that moment.
//
// A customer or goods rate of 0 counts as 100 % (as the customer record, the ordering screen and
// the barcode panel read it); a document rate of 0 is applied as it stands.
#include <QDate>
#include <QString>
#include <array>
#include <optional>

#include "frame/settings/settingnames.h"
#include "platform/db/decimal.h"

namespace sp::db {
class Cursor;
class Database;
}  // namespace sp::db

namespace sp::sales {

using db::Decimal;

inline constexpr char kDiscountKindPrefix[] = "折扣";  // a goods category marking discount goods
inline constexpr char kNoGiftKind[] = "0000";

// The settings the rules read, taken afresh by read() (the form reads them at each use).
struct PricingSettings {
  frame::setting::PriceRule priceRule = frame::setting::PriceRule::Other;  // Other: no price rule
  bool dealerPrices = true;                                                // dlrpriceon not "0"
  frame::setting::CostRule costRule = frame::setting::CostRule::Other;     // Other: no cost rule
  bool costReplace = true;       // costkeep "0": the cost is worked out afresh at every run
  QString giftKind;              // giftkind, four bytes as stored
  bool salesArchive = false;     // the archive of earlier lines is searched too (string 8/398 "1")
  bool calcBaseStandard = true;  // position 327 "0": the multiplication form starts from listprice
  int priceDecimals = 0;         // the form's price decimals
  static PricingSettings read(int priceDecimals);
};

// The header values the rules read.
struct PricingHeader {
  QString ctmno;     // the customer code (10 characters)
  Decimal exrate;    // 0 counts as 1
  Decimal discrate;  // the document rate in percent (單據折數)
};

// The fields of a line the rules read and write.
struct PricedLine {
  QString goodno, salcno, okind;
  Decimal saleprice, saleprice2, discrate, cost;
  QString unit, punit1, punit2;
  Decimal pquan1, pquan2;

  // The line's fields from (and back into) the current row of a cursor over opitem_v or a table
  // of its layout; fields the cursor lacks are left out.
  static PricedLine fromCursor(const db::Cursor& c);
  void toCursor(db::Cursor& c) const;
};

// A row of the bulk add as it arrives (the goods' stored cost, saleprice2 the listprice,
// saleprice and discrate 0) and as it leaves.
struct BulkRow {
  QString goodno;
  Decimal cost, saleprice, saleprice2, discrate;
};

// What the rules read of a goods row; found false for a code not in goods.
struct PricingGoods {
  bool found = false;
  QString goodno, kindno;
  std::array<Decimal, 11> listprice;  // [0] listprice, [1..10] listprice1..listprice10
  Decimal discrate, scost, cost;
  QString unit, punit1, punit2;
  Decimal pquan1, pquan2;
  bool isDiscountKind() const;  // kindno begins with "折扣"
};

// What the rules read of the customer; a customer not found is level 0, not tax-included, rate 0.
struct PricingCustomer {
  bool found = false;
  int level = 0;             // outside
  bool taxIncluded = false;  // tax3in 1
  Decimal discrate;          // as stored
};

class LinePricing {
 public:
  explicit LinePricing(db::Database& db, PricingSettings settings);

  const PricingSettings& settings() const { return s_; }
  void setSettings(const PricingSettings& s) { s_ = s; }

  // Line defaults: unit cost, saleprice2 while 0, the units while blank and conversions while 0.
  void lineDefaults(PricedLine& line, const PricingHeader& h) const;
  // The price cascade (only while saleprice is 0) followed by the gift rule.
  void goodsEntered(PricedLine& line, const PricingHeader& h) const;
  // The cascade alone; true when it wrote the price.
  bool priceCascade(PricedLine& line, const PricingHeader& h) const;
  // The gift rule alone: a line of the gift kind goes back to price 0; true when it applied.
  bool giftRule(PricedLine& line) const;
  // The bulk add's pricing of one row.
  void bulkPrice(BulkRow& row, const PricingHeader& h) const;
  // The bulk add's pricing of every ticked row (`chktype` not 0) of the work table, in order,
  // written back into its rows; the current row is kept. Answers how many rows were priced.
  int bulkPriceTicked(db::Cursor& work, const PricingHeader& h) const;
  // The base price handed to the price multiplication form.
  Decimal multiplicationBase(const QString& goodno, const QString& ctmno) const;

  // The pieces, for the callers that need one of them.
  // The new unit cost by costrule; nullopt when the rule leaves the cost alone.
  std::optional<Decimal> unitCost(const PricingGoods& g, const QString& salcno, const Decimal& exrate) const;
  // The latest price of the goods to the customer in opitem (then the archive); 0 for none.
  Decimal lastPrice(const QString& goodno, const QString& ctmno) const;
  // The customer's special price of the goods (no date test); nullopt for none.
  std::optional<Decimal> specialPrice(const QString& goodno, const QString& ctmno) const;
  PricingGoods goods(const QString& goodno) const;
  PricingCustomer customer(const QString& ctmno) const;

  // The level price: listprice for 0, listpriceN for N in 1..10, `outside` for any other level
  // (0 on goods entry, listprice in the bulk add). A missing goods gives 0.
  static Decimal levelPrice(const PricingGoods& g, int level, const Decimal& outside);
  // A price of the goods master for a tax-included customer: round(price / 1.05).
  static Decimal taxIncluded(const Decimal& price, int decimals);
  // round(base × rate %, decimals).
  static Decimal applyRate(const Decimal& base, const Decimal& rate, int decimals);
  // A customer or goods rate as rules "2" and "3" read it: 0 counts as 100.
  static Decimal ownRate(const Decimal& rate);

 private:
  Decimal lastPriceIn(const QString& table, const QString& goodno, const QString& ctmno, bool* found) const;

  db::Database& db_;
  PricingSettings s_;
};

}  // namespace sp::sales
