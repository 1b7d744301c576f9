#pragma once
// The project row a sales document opens when projects follow document numbers: a `case` row
// of GA whose code is the document's number, added when there is none (nothing else filled).
#include <QString>

namespace sp::db {
class Database;
}

namespace sp::schema {

// Adds the project `caseno` in the open transaction unless it exists; false with the error when
// a statement fails. A blank code adds nothing.
bool ensureProject(db::Database& db, const QString& caseno, QString* error = nullptr);

}  // namespace sp::schema
