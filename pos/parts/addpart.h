#pragma once
// The ordering screen's adds: a tile touch or a confirmed keypad entry runs the add rule and
// shows what follows it (the current-line boxes, the pole display, the quantity panel).
namespace sp::pos {

class OrderingScreen;

// The screen's LineAdding (parts().adding).
void installAddRule(OrderingScreen& screen);

}  // namespace sp::pos
