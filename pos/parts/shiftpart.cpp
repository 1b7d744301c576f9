/*
 * Runs the shift-change key: a picker asks for two codes, shiftKeyStep judges the answer, and
 * shiftKey stores them in the bill, asks again or leaves the bill alone.
 */
#include "pos/parts/shiftpart.h"

#include <QPushButton>

#include "forms/framework/search/pickers.h"
#include "frame/messages/msgbox.h"
#include "frame/settings/settingscatalog.h"
#include "pos/orderingscreen.h"
#include "pos/widgets/shiftlogin.h"
#include "pos/widgets/shiftmasterscreen.h"

namespace sp::pos {

ShiftKeyStep shiftKeyStep(bool loginOn, const std::optional<std::pair<QString, QString>>& answer) {
  if (!answer) return ShiftKeyStep::Keep;
  // With login on both codes are needed and blanks do not count: "A1" with " " asks again, while
  // with login off the same pair is applied.
  if (loginOn && (answer->first.trimmed().isEmpty() || answer->second.trimmed().isEmpty())) return ShiftKeyStep::Again;
  return ShiftKeyStep::Apply;
}

void shiftKey(OrderingScreen& s) {
  namespace st = frame::setting;
  for (;;) {
    forms::PickRequest r;
    r.caller = &s;
    r.value = s.bill().text(QStringLiteral("stno"));
    const QVariant a = forms::openPicker(QString::fromLatin1(kShiftChangeName), r).value_or(QVariant());
    std::optional<std::pair<QString, QString>> answer;
    // A picker without a result, a null answer and a no-show all leave answer empty, which ends in
    // Keep.
    if (!a.isNull() && !forms::isNoShow(a)) {
      const QStringList codes = a.toStringList();
      answer = std::make_pair(codes.value(0), codes.value(1));
    }
    switch (shiftKeyStep(st::loginMode() == st::LoginMode::Passwords, answer)) {
      case ShiftKeyStep::Keep: return;
      // This continue belongs to the for loop, not the switch: the picker opens afresh after the
      // message.
      case ShiftKeyStep::Again: frame::msgbox(QString::fromUtf8(kMsgShiftIncomplete)); continue;
      case ShiftKeyStep::Apply:
        s.bill().setField(QStringLiteral("salesno"), answer->first);
        s.bill().setField(QStringLiteral("schno"), answer->second);
        s.focusInput();
        return;
    }
  }
}

void installShift(OrderingScreen& s) {
  s.addKey(KeyArea::Function, QStringLiteral("classbtn"), QStringLiteral("換班"), [&s] { shiftKey(s); });
}

void registerShiftScreens() {
  registerShiftLogin();
  registerShiftMaster();
}

}  // namespace sp::pos
