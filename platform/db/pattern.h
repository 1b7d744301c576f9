#pragma once
// Typed search patterns: "%" stands for any run of characters and "_" for any one
// character; every other character, letters included, matches only itself, upper and
// lower case apart. The same rule on both backends (SQLite's LIKE ignores ASCII case,
// PostgreSQL's LIKE takes "\" as an escape), always as a bound value.
#include <QString>
#include <QVariantList>

namespace sp::db {

class Database;

enum class PatternAnchor {
  Start,     // the text begins with the pattern
  Anywhere,  // the pattern occurs in the text
  Whole,     // the whole text matches the pattern
};

// An SQL condition that `expr` (a quoted column or an expression) matches `typed` as a
// pattern; its one bound value is appended to binds.
QString patternCondition(const Database& db, const QString& expr, const QString& typed, PatternAnchor anchor,
                         QVariantList* binds);

}  // namespace sp::db
