#pragma once
// Carrying the rows of an old table into its rebuilt table by field name: one INSERT … SELECT
// over the common fields, each converted to the new field's type (text cut to its Big5 width on a
// character boundary, numbers rescaled to the new decimals, dates and logicals read from text).
// A value that cannot become the new field's value (a number too wide, a text that is no number)
// fails the table, naming the table and the field, before anything is written.
#include <QString>
#include <QStringList>
#include <optional>

#include "platform/db/schema.h"

namespace sp::db {
class Database;
}

namespace sp::admin {

// The table of each database that records how its tables were written, so that a later
// carry-over knows a field's old type (the column types alone do not give a number's decimals).
inline constexpr const char* kStructureTable = "_fields";
db::TableDef structureTableDef(const QString& database);
// Writes the catalogue of `database` from the registry's definitions into the connection's
// schema of that database (replacing an earlier one).
bool writeStructure(db::Database& conn, const QString& database, QString* error);
// The same for the given definitions of its tables (an older structure, a table or two).
bool writeStructure(db::Database& conn, const QString& database, const QList<db::TableDef>& tables, QString* error);

// The fields a stored table was written with, read from `schema` of `conn` (an attached file's
// schema or a PostgreSQL schema): the catalogue of that schema when it names the table, else the
// columns typed by their storage, with the registry's definition of the same field where the two
// agree. nullopt when the table is not there.
std::optional<db::TableDef> storedTable(db::Database& conn, const QString& schema, const QString& table,
                                        const QString& database);

struct CarryCount {
  qlonglong source = 0;   // rows of the source
  qlonglong carried = 0;  // rows of the target afterwards
};

class CarryOver {
 public:
  explicit CarryOver(db::Database& conn);

  // The conversions' functions on this connection (text cuts and numbers read from text).
  bool install(QString* error);

  // The SELECT expression that gives `to`'s stored value from the column `column` of a source
  // field `from`; NULL for a value that cannot be converted. `checked` answers whether it can be NULL.
  QString convert(const db::FieldDef& to, const db::FieldDef& from, const QString& column, bool* checked) const;

  // The one statement that fills `targetName` (a qualified name) from `sourceName`.
  QString statement(const QString& targetName, const db::TableDef& target, const QString& sourceName,
                    const db::TableDef& source) const;

  // Checks every converted field, runs the statement and counts the rows of both tables.
  // false with `error` naming the table and the field.
  bool carry(const QString& targetName, const db::TableDef& target, const QString& sourceName,
             const db::TableDef& source, CarryCount* count, QString* error);

 private:
  db::Database& conn_;
};

// The passwords of this program's users (psusermark) carried over readable become the sign-in's
// verifiers, and the rights rows (psuseritem, psuseritem2) keep no copy, inside the caller's
// transaction. The inventory program's own users (usermark, useritem) are that program's to read
// and stay as they came.
bool hashCarriedPasswords(db::Database& conn, QString* error);

// Loads a source the connection cannot read in place into a temporary table `tempName` of `conn`,
// typed as the source was: a DBF table file (its memo beside it; rows marked deleted are left out),
// or a table of one of our SQLite database files. `def` answers the temporary table's definition.
bool loadDbf(db::Database& conn, const QString& path, const QString& tempName, db::TableDef* def, QString* error);
bool loadDatabaseFileTable(db::Database& conn, const QString& file, const QString& table, const QString& database,
                           const QString& tempName, db::TableDef* def, QString* error);
// Whether a SQLite database file holds a table of that name.
bool databaseFileHolds(const QString& file, const QString& table);

// A file of `folder` named `name` in any case (with one of `suffixes`, "" for none); empty when missing.
QString findFile(const QString& folder, const QString& name, const QStringList& suffixes);

}  // namespace sp::admin
