#pragma once
// Shifts at the till: the ordering screen's shift key, which changes cashier and shift through
// class2 and writes them on the bill, and the registration of the shift windows.
#include <QString>
#include <optional>
#include <utility>

namespace sp::pos {

class OrderingScreen;

inline constexpr char kMsgShiftIncomplete[] = "S 請輸入正確的登入資訊及班別,否則無法使用結帳系統";

// What the shift key does with one answer of class2 (nullopt: cancelled).
enum class ShiftKeyStep {
  Keep,   // cancelled: the bill keeps its cashier and shift
  Apply,  // the bill takes the employee and the shift
  Again,  // login on and a code missing: the message, and the pad opens again
};
ShiftKeyStep shiftKeyStep(bool loginOn, const std::optional<std::pair<QString, QString>>& answer);

// The shift key 換班.
void installShift(OrderingScreen& screen);
// Presses it: class2 until it gives what the bill needs or is cancelled.
void shiftKey(OrderingScreen& screen);

// class, class2, possch and scr_possch.
void registerShiftScreens();

}  // namespace sp::pos
