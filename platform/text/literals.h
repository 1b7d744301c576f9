#pragma once
// Short spellings for text literals: U("中文") for the UTF-8 source text of captions and
// messages, F("goodno") for ASCII field and table names.
#include <QString>

namespace sp::text {

inline QString U(const char* s) { return QString::fromUtf8(s); }
inline QString F(const char* s) { return QString::fromLatin1(s); }

}  // namespace sp::text
