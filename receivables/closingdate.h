#pragma once
// The closing date's refusals of the dated receipts (cash and advance receipts).
#include <QDate>
#include <QString>

namespace sp::receivables {

enum class ClosingAction { Edit, Delete, Save };
// "S日期小於關帳日(" + the closing date as the screen shows dates + ")無法修改" / ")無法刪除" /
// ")無法存檔"; empty when the date is after the closing date (or either is empty).
QString closingRefusal(const QDate& date, const QDate& closing, ClosingAction action);
// The same against the closing date of the settings.
QString closingRefusal(const QDate& date, ClosingAction action);

}  // namespace sp::receivables
