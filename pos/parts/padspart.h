#pragma once
// The pads of the ordering screen: the taste panel drinktype on the main window, the flavour pad
// outprem and the taste and package price pad outprem3, and the taste-and-package action on the
// current line that the package key and the tiles of packaged goods run.
//
// The windows answer through the picker registry, so the keys that open them need only their
// names:
//   outprem   value: the line's unit price (Decimal); extra: {the line's rem}
//   outprem3  value: the line's goods code; extra: {rem, rem2, unit price}
// Each answers a map of lChk (bool), cRem, cRem2, lnNewprice (Decimal) and, for outprem3,
// cOldgoodno: the new values when lChk is true, the line's own otherwise.
namespace sp::pos {

class OrderingScreen;

// The taste panel and the packagePad service.
void installPads(OrderingScreen& screen);
// outprem and outprem3 by name.
void registerPads();

// The taste-and-package key on the current line: the pad over the line's values, written back
// when confirmed, then the line shown, the quantity panel loaded and the totals recomputed. False
// without a current line or when the pad was cancelled.
bool runPackagePad(OrderingScreen& screen);

}  // namespace sp::pos
