#pragma once
// What the parts of the ordering screen offer one another, one interface per part. A part
// implements its interface and hands it to the screen when it is installed
// (OrderingScreen::parts()); until then the screen holds one that does nothing and says it is
// not installed, so a caller never checks for an empty service.
//
// A goods price's trail: a tile, a scan or the keypad's 新增項目 calls LineAdding::addGoods
// (pos/parts/addpart.cpp), which runs AddRule::add (pos/rules/addrule.h) with the settings and
// the session; the price is rulePrice's, by pospricerule.
#include <QString>
#include <memory>
#include <optional>

#include "platform/db/decimal.h"

namespace sp::pos {

class TillPart {
 public:
  virtual ~TillPart() = default;
  // False for the stand-in before the part is installed: its keys stay disabled.
  virtual bool installed() const { return true; }
};

// Adding lines (adding part): a goods code, barcode or composite barcode typed or scanned, or a
// tile's code; false after its message when nothing was added.
class LineAdding : public TillPart {
 public:
  virtual bool addGoods(const QString& code, bool fromTile) = 0;
};

// The keypad (entry modes part): 確認 (keypadEnter true) or leaving the input box (false) in the
// current mode.
class Keypad : public TillPart {
 public:
  virtual void enter(bool keypadEnter) = 0;
};

// The quantity and price panel (entry modes part).
class QuantityPanel : public TillPart {
 public:
  // Opens the panel on the current line.
  virtual void open() = 0;
  // Loads the boxes from the current line (quantity, unit price, amount), shown or hidden as
  // the panel is.
  virtual void reload() = 0;
  // The line grid took the focus: the panel hides without applying.
  virtual void gridFocused() = 0;
};

// The till's devices (devices part): the pole display, the drawer key and the sounds.
class Devices : public TillPart {
 public:
  // The display's two lines; nothing without a display.
  virtual void pole(const QString& line1, const QString& line2) = 0;
  // The drawer key; an unopenable drawer says so.
  virtual void openDrawer() = 0;
  // A sound file of the program folder; silent without a player.
  virtual void play(const QString& file) = 0;
};

// The customer (customer part).
class CustomerPart : public TillPart {
 public:
  // The bill's customer changed: unpaid, points, prepaid, billing month.
  virtual void customerChanged(const QString& ctmno) = 0;
  // The customer panel ctmsfmt: the customer keys, the taste panel's shortcut.
  virtual void openPanel() = 0;
  // The dining-mode key: outpstype over the bill's sendtype, the answer into 用餐.
  virtual void dineMode() = 0;
};

// The pads (pads part).
class Pads : public TillPart {
 public:
  struct Flavour {
    QString rem, rem2;
    db::Decimal price;
  };
  // The taste-and-package key on the current line; false when cancelled.
  virtual bool packagePad() = 0;
  // The flavour pad outprem: the line's flavour text and unit price in; the new flavour text,
  // price note and unit price out, nothing when cancelled.
  virtual std::optional<Flavour> flavourPad(const QString& rem, const db::Decimal& price) = 0;
};

// Catalogue paging (catalogue part): the five tabs filled with the first pages, tab 1 open; the
// opening runs it before the first New.
class CataloguePaging : public TillPart {
 public:
  virtual void firstPage() = 0;
};

// The payment panel pospay (payment part): shown over the catalogue with the tiles hidden, and
// put back to rest with the tiles shown again.
class PaymentPanel : public TillPart {
 public:
  virtual void open() = 0;
  virtual void close() = 0;
};

struct TillParts {
  TillParts();
  std::shared_ptr<LineAdding> adding;
  std::shared_ptr<Keypad> keypad;
  std::shared_ptr<QuantityPanel> quantityPanel;
  std::shared_ptr<Devices> devices;
  std::shared_ptr<CustomerPart> customer;
  std::shared_ptr<Pads> pads;
  std::shared_ptr<CataloguePaging> catalogue;
  std::shared_ptr<PaymentPanel> payment;
};

}  // namespace sp::pos
