/*
 * Decides whether inputs and actions are open, from the edit state and a string of right digits,
 * and builds that string when a screen is created. Denial needs password login and an explicit
 * "0"; gaps in the data allow.
 */
#include "forms/framework/screens/rights.h"

#include "frame/settings/globals.h"
#include "frame/settings/settings.h"
#include "frame/settings/settingscatalog.h"

namespace sp::forms {

bool inputOpen(EditState s) { return s == EditState::Add || s == EditState::Edit; }

bool keyInputOpen(EditState s, bool mainKey) { return mainKey ? s == EditState::Add : inputOpen(s); }

bool rightsEnforced() { return frame::setting::loginMode() == frame::setting::LoginMode::Passwords; }

bool rightInString(const QString& rights, int position) {
  const QString r = rights.trimmed();
  // With "101", position 2 is denied, 3 is allowed, and 4 is allowed because it lies past the end.
  return position < 1 || position > r.size() || r.at(position - 1) != QLatin1Char('0');
}

bool rightAllowed(const QString& rights, int position) { return !rightsEnforced() || rightInString(rights, position); }

namespace {
// Pads through the hundreds: 7 becomes 107 and then "07".
QString twoDigits(int n) { return QString::number(n + 100).right(2); }
}  // namespace

CreationRights rightsForMenu(int pad, int bar) {
  CreationRights r;
  if (bar == 0) {
    r.menuCol = QString::number(pad);
    r.menuRow = QStringLiteral("0");
    if (rightsEnforced()) {
      r.userRight = QLatin1String(kAllRights);
      for (const QStringList& row : frame::globals().xurt) {
        // The first row for this number decides, and its empty fourth column keeps every right.
        if (row.size() < 4 || row.at(1).trimmed() != QString::number(pad)) continue;
        if (!row.at(3).isEmpty()) r.userRight = row.at(3);
        break;
      }
    }
    return r;
  }
  r.menuCol = twoDigits(pad);
  r.menuRow = twoDigits(bar);
  if (rightsEnforced()) {
    // An element never filled at login, or one outside the matrix, leaves every right.
    const QString held = frame::globals().rights(pad, bar);
    r.userRight = held.isEmpty() ? QString::fromLatin1(kAllRights) : held;
  }
  return r;
}

CreationRights rightsWithoutMenu() {
  CreationRights r;
  r.userRight = QLatin1String(kAllRights);
  return r;
}

}  // namespace sp::forms
