#pragma once
// The parts of the ordering screen, installed in this order when the screen is built (before
// its hook file runs): each adds its keys, panels and its interface (tillparts.h) to the screen.
namespace sp::pos {

class OrderingScreen;

void installParts(OrderingScreen& screen);

}  // namespace sp::pos
