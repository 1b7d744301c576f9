#pragma once
// cashin: the cash receipt form. A receipt of one customer in eight payment kinds, written off
// against the customer's open sales documents (銷貨沖帳), its cheques (票據明細) and the returns
// it sets off (退貨沖帳). Modeless, in a private workspace; the rules are CashReceiptSave and
// openitems.h.
#include "forms/framework/screens.h"

namespace sp::receivables {

void registerCashin();

}  // namespace sp::receivables
