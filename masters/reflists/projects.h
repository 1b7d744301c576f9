#pragma once
// The project list (case of GA): a reference list with a memo per project, edited in the
// dialog editcase, a 30-byte summary of it in remark, and a save that refuses a code on two rows.
#include <optional>

#include "masters/reflists/reflists.h"

namespace sp::masters {

// remark: the first 30 bytes of the memo, never half a character.
QString projectRemark(const QString& memo);
// The lowest code that more than one row holds (blank rows included); nullopt when none does.
std::optional<QString> repeatedProjectCode(db::Cursor& c);
// The refusal for a repeated code.
QString repeatedProjectMessage(const QString& code);

// The picker "editcase": value the memo, extra[0] the list's edit state (int); answers the text.
void registerProjectDialogs();

}  // namespace sp::masters
