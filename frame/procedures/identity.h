#pragma once
// Identity numbers, cost codes and the settings comparison.
#include <QString>

#include "platform/db/decimal.h"

namespace sp::frame {

// Taiwan identity numbers, trimmed before the test. Kind "C": a uniform business
// number (統一編號) of exactly eight digits; kind "P": a national identification
// number, a letter and nine digits. Any other kind is false.
bool chkid(const QString& kind, const QString& number);

// The cost value written with `decimals` decimals (one digit; a non-digit counts
// as 0) and each of its characters replaced by the code character of the same
// place in `code` (cut or blank-filled to 13): characters 1..10 stand for the
// digits 0..9, 11 for ".", 12 for "+", 13 for "-".
QString ntop(const db::Decimal& value, const QString& code, const QString& decimals);

// "INIT" takes a snapshot of the ten flag strings and returns "INIT"; "COMP" lists
// every position changed since ("<參2>  31:0/1,"), shown and returned as
// "參數無異動" when nothing changed and setting 107 of the first string is "!".
// Any other mode does nothing and returns "INIT".
QString chksysMark(const QString& mode);

}  // namespace sp::frame
