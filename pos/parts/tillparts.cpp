/*
 * Fills a new TillParts with one do-nothing object per part, so none of its pointers is null once
 * the constructor has run. The do-nothing objects answer installed() with false, in contrast to
 * the default in TillPart.
 */
#include "pos/parts/tillparts.h"

namespace sp::pos {

namespace {

// The stand-ins before a part is installed: nothing happens, nothing is added.
struct NoAdding : LineAdding {
  bool installed() const override { return false; }
  // False for whatever is passed, since no line has been put on the bill.
  bool addGoods(const QString&, bool) override { return false; }
};
struct NoKeypad : Keypad {
  bool installed() const override { return false; }
  void enter(bool) override {}
};
struct NoQuantityPanel : QuantityPanel {
  bool installed() const override { return false; }
  void open() override {}
  void reload() override {}
  void gridFocused() override {}
};
struct NoDevices : Devices {
  bool installed() const override { return false; }
  void pole(const QString&, const QString&) override {}
  void openDrawer() override {}
  void play(const QString&) override {}
};
struct NoCustomer : CustomerPart {
  bool installed() const override { return false; }
  void customerChanged(const QString&) override {}
  void openPanel() override {}
  void dineMode() override {}
};
struct NoPads : Pads {
  bool installed() const override { return false; }
  bool packagePad() override { return false; }
  // Nullopt leaves the caller with no flavour to apply.
  std::optional<Flavour> flavourPad(const QString&, const db::Decimal&) override { return std::nullopt; }
};
struct NoPaging : CataloguePaging {
  bool installed() const override { return false; }
  void firstPage() override {}
};
struct NoPayment : PaymentPanel {
  bool installed() const override { return false; }
  void open() override {}
  void close() override {}
};

}  // namespace

// The initializers follow the order of the members in TillParts. Whoever copies one of these
// pointers before the real part is installed keeps the do-nothing object alive and goes on calling
// it, so fetch the part from the screen at each use.
TillParts::TillParts()
    : adding(std::make_shared<NoAdding>()),
      keypad(std::make_shared<NoKeypad>()),
      quantityPanel(std::make_shared<NoQuantityPanel>()),
      devices(std::make_shared<NoDevices>()),
      customer(std::make_shared<NoCustomer>()),
      pads(std::make_shared<NoPads>()),
      catalogue(std::make_shared<NoPaging>()),
      payment(std::make_shared<NoPayment>()) {}

}  // namespace sp::pos
