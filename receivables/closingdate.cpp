/*
 * Words the refusal to change, delete or save a record dated on or before the closing date.
 */
#include "receivables/closingdate.h"

#include "frame/procedures/format.h"
#include "frame/settings/settingscatalog.h"

namespace sp::receivables {

namespace st = frame::setting;

// The closing day itself is closed: with a closing date of 31 March, 31 March is refused and 1
// April passes.
QString closingRefusal(const QDate& date, const QDate& closing, ClosingAction action) {
  if (!closing.isValid() || !date.isValid() || date > closing) return {};
  const char* end = action == ClosingAction::Edit     ? ")無法修改"
                    : action == ClosingAction::Delete ? ")無法刪除"
                                                      : ")無法存檔";
  return QStringLiteral("S日期小於關帳日(") + frame::dateText(closing) + QString::fromUtf8(end);
}

QString closingRefusal(const QDate& date, ClosingAction action) {
  return closingRefusal(date, st::date(st::closingdate), action);
}

}  // namespace sp::receivables
