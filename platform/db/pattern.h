#pragma once
// Typed search patterns: "%" stands for any run of characters and "_" for any one
// character; every other character, letters included, matches only itself, upper and
// lower case apart. The same rule on both backends (SQLite's LIKE ignores ASCII case,
// PostgreSQL's LIKE takes "\" as an escape), always as a bound value.
#include <QString>
#include <QVariantList>

namespace sp::db {

class Database;
struct TableDef;

enum class PatternAnchor {
  Start,     // the text begins with the pattern
  Anywhere,  // the pattern occurs in the text
  Whole,     // the whole text matches the pattern
};

// An SQL condition that `expr` (a quoted column or an expression) matches `typed` as a
// pattern; its one bound value is appended to binds.
QString patternCondition(const Database& db, const QString& expr, const QString& typed, PatternAnchor anchor,
                         QVariantList* binds);

// For a search of `field` of `table` against `typed` (a pattern as above, matched Whole): a
// condition on the table's rows (columns unqualified) that holds for every row the pattern can
// match and for few others, read from the field's piece index (schema.h); its values are appended
// to binds. Empty when it cannot help: no piece index on this database, no character in the
// pattern but wildcards, or (PostgreSQL, by the index's statistics) pieces that so many rows hold
// that reading along the caller's order finds a page of hits sooner. The caller keeps its own
// test of the pattern beside it.
QString pieceCandidates(Database& db, const TableDef& table, const QString& field, const QString& typed,
                        QVariantList* binds);

}  // namespace sp::db
