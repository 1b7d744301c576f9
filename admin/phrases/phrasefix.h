#pragma once
// Phrases from before phrase groups existed (a blank group) join the group "共用片語": numbered
// on from that group's counter, which is written afterwards (the group row is made when missing).
#include <QString>

namespace sp::db {
class Database;
}

namespace sp::admin {

inline constexpr const char* kCommonPhraseGroup = "共用片語";

// Works on the tables `phmst` and `phrase` of the ST schema that `phmstName` and `phraseName`
// name (qualified names on `conn`). `moved` answers the number of phrases moved.
bool fixPhrases(db::Database& conn, const QString& phmstName, const QString& phraseName, int* moved, QString* error);

}  // namespace sp::admin
