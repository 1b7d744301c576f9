#pragma once
// The entry modes on the ordering screen: the keypad's 確認 and the input box's leaving, the
// keys that switch to the tax-ID and machine modes, and the quantity and price panel.
namespace sp::pos {

class OrderingScreen;

void installEntryModes(OrderingScreen& screen);

}  // namespace sp::pos
