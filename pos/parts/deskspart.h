#pragma once
// The desk keys of the ordering screen: 點餐完畢 (hold), 桌況 (desk board and recall) and
// 設定桌號 (the desk entry mode).
namespace sp::pos {

class OrderingScreen;

void installDesks(OrderingScreen& screen);

}  // namespace sp::pos
