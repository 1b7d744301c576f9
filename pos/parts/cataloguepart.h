#pragma once
// The catalogue of the ordering screen (tabs M1 .. M5 over the tiles Thobj1 .. Thobj30, the
// four paging keys) and the checkout keys 結帳, 現金結帳 and 快速結帳, which hand the bill to
// the screen's checkout.
#include "pos/rules/checkout.h"

namespace sp::pos {

class OrderingScreen;

// Opens tab n (1 .. 5): the tiles show the goods of the page on it. A tab without a page, or
// whose page has gone, leaves the tiles as they were.
void openCatalogueTab(OrderingScreen& screen, int n);

// The two cash keys (exact cash, quick cash; also on the taste panel): a bill of TOTAL 0 is
// refused; else the pole shows the amount due and the bill goes to the checkout.
void cashCheckout(OrderingScreen& screen, Checkout::Kind kind);

void installCatalogue(OrderingScreen& screen);

}  // namespace sp::pos
