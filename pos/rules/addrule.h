#pragma once
// Adding an order line: a tile's goods code, or a code, barcode or composite barcode typed or
// scanned on the keypad, becomes one line of quantity 1 at the price the settings' rule gives,
// followed by the side lines of a combo meal. Every setting is read afresh at each add; each
// add reads only the rows it needs by their keys (the goods row, the customer, the stop-sale
// row, the special price, the combo), never the bill's lines from the tables.
#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <array>
#include <functional>
#include <optional>

#include "frame/settings/settingscatalog.h"
#include "masters/goods/scanrules.h"
#include "platform/db/decimal.h"
#include "pos/rules/orderbill.h"
#include "pos/rules/polelines.h"
#include "pos/rules/tillsession.h"

namespace sp::db {
class Database;
}

namespace sp::pos {

inline constexpr char kMsgNoSuchGoods[] = "S 無此貨品,請重新輸入";
inline constexpr char kSideLineKind[] = "附";
inline constexpr char kDiscountKindPrefix[] = "折扣";
inline constexpr char kMsgNoEditRight[] = "W無修改權限,請洽系統管理員!";

// What an add reads of a goods row.
struct AddGoods {
  bool found = false;
  QString goodno, goodname, kindno;
  std::array<Decimal, 11> listprice;  // [0] the standard price, [1..10] the dealer prices
  Decimal discrate, cost, scost;
  int cobmk = 0, pgmark = 0;
};

// The bill's customer as the prices see it.
struct CustomerTerms {
  int level = 0;                // dealer level, 0 standard price
  Decimal factor = Decimal(1);  // discrate / 100, 1 for none
};

// The settings an add reads: AddSettings::read() before each add, or the values a caller passes.
struct AddSettings {
  frame::setting::PosPriceRule priceRule = frame::setting::PosPriceRule::StandardPrice;
  bool dealerPrices = true;  // dlrpriceon not "0"
  masters::CompositeLayout composite;
  bool standardCost = false;   // costrule "0": scost, else cost
  bool comboAuto = false;      // comboauto "1"
  bool pole = false;           // poledisp "1"
  bool quantityPanel = false;  // qtypanel "1"
  bool panelRight = true;      // the quantity or the price right (always with login off) opens the panel
  QDate workDate;              // stop-sale periods run by it; null: the clock's date
  // The settings as they stand, with the session's working date and rights.
  static AddSettings read(const TillSession& session = {});
};

// Which price the rules give. `special` is the customer's special price line (客戶價格檔):
// its price, and whether it is still valid. A price of 0 from any case becomes the standard price.
struct PriceInputs {
  const AddGoods* goods = nullptr;
  CustomerTerms customer;
  std::optional<Decimal> embedded;  // a composite barcode's price
  std::optional<Decimal> special;   // 客戶價格檔: the valid special price (nullopt: none or expired)
  frame::setting::PosPriceRule rule = frame::setting::PosPriceRule::StandardPrice;
  int priceDecimals = 0;
};
Decimal rulePrice(const PriceInputs& in);
// The dealer price of a level; a level the goods has no price for (above 10) takes the standard price.
Decimal dealerPrice(const AddGoods& g, int level);
// A negative standard price in a category beginning with "折扣": priced so under every rule.
bool isDiscountGoods(const AddGoods& g);

class AddRule {
 public:
  explicit AddRule(OrderBill& bill);

  struct Hooks {
    // The taste-and-package pad on the current line (a tile's goods with pgmark 1); the add
    // goes on when it returns, whatever was chosen.
    std::function<bool()> packagePad;
  };

  struct Result {
    bool added = false;
    QString message;  // shown when nothing was added (empty for an empty entry)
    int row = -1;     // the main line's row
    QList<int> sideRows;
    AddGoods goods;  // as found
    Decimal price;
    // A tile's add: the current-line boxes and the quantity panel.
    bool showLastLine = false;
    QString lastName;  // the goods name cut to 12 bytes
    Decimal lineNo, qty;
    bool openQuantityPanel = false;
    QString panelMessage;  // the panel refused for want of the quantity and the price right
    // The pole display's two lines, when a display is configured.
    std::optional<PoleLines> pole;
  };

  // The add of a tile's goods code (fromTile) or of the keypad's entry, by the settings as they
  // stand unless a caller passes its own.
  Result add(const QString& entry, bool fromTile, const Hooks& hooks = {},
             const AddSettings& settings = AddSettings::read());

  // The lookups of an add: the whole code (trailing blanks ignored), the first stored row.
  AddGoods findByCode(const QString& code, QString* error = nullptr) const;
  AddGoods findByBarcode(const QString& barcode, QString* error = nullptr) const;
  CustomerTerms customerTerms(const QString& ctmno, bool dealerPrices, QString* error = nullptr) const;

 private:
  AddGoods read(const QString& field, const QString& key, QString* error) const;
  struct ComboSide {
    QString goodno;
    Decimal bomqty, cost;
  };
  // A combo's lines with the cost of each line's goods (0 for goods not on file), in line order;
  // empty when the combo has no header or no lines.
  QList<ComboSide> comboSides(const QString& prodno, bool standardCost, QString* error) const;
  OrderBill& bill_;
  // The lookups' statements, made at the first add: each add runs them again.
  mutable QHash<QString, QString> statements_;
};

}  // namespace sp::pos
