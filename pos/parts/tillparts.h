#pragma once
// What the parts of the ordering screen offer one another, one interface per part. A part
// implements its interface and hands it to the screen when it is installed
// (OrderingScreen::parts()); until then the screen holds one that does nothing and says it is
// not installed, so a caller never checks for an empty service.
//
// A goods price's trail: a tile, a scan or the keypad's 新增項目 calls LineAdding::addGoods
// (pos/parts/addpart.cpp), which runs AddRule::add (pos/rules/addrule.h) with the settings and
// the session; the price is rulePrice's, by pospricerule.
//
// Each interface has its header (pos/parts/lineadding.h, keypad.h, quantitypanel.h, devices.h,
// customerpart.h, pads.h, cataloguepaging.h, paymentpanel.h; their base tillpart.h).
#include <memory>

#include "pos/parts/cataloguepaging.h"
#include "pos/parts/customerpart.h"
#include "pos/parts/devices.h"
#include "pos/parts/keypad.h"
#include "pos/parts/lineadding.h"
#include "pos/parts/pads.h"
#include "pos/parts/paymentpanel.h"
#include "pos/parts/quantitypanel.h"

namespace sp::pos {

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
