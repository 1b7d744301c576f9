#pragma once
// One fresh set of databases on each backend and one connection to it (more on demand, standing
// for other workstations), with helpers that create tables, add rows and read them back. It
// touches no program state: the program's globals, folder and messages are programstate.h's.
#include <gtest/gtest.h>

#include <QDate>
#include <QStringList>
#include <QVariant>
#include <initializer_list>
#include <memory>
#include <ostream>
#include <string>
#include <utility>

#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/db/decimal.h"
#include "support/testdb.h"

namespace sp::db {
inline void PrintTo(const Decimal& d, std::ostream* os) { *os << d.toString().toStdString(); }
}  // namespace sp::db

namespace sp::test {

// A field value of a test row: text, number, date or decimal.
struct Val {
  QVariant v;
  Val(const char* s) : v(QString::fromUtf8(s)) {}           // NOLINT
  Val(const QString& s) : v(s) {}                           // NOLINT
  Val(int i) : v(i) {}                                      // NOLINT
  Val(const QDate& d) : v(d) {}                             // NOLINT
  Val(const db::Decimal& d) : v(QVariant::fromValue(d)) {}  // NOLINT
  Val(const QVariant& x) : v(x) {}                          // NOLINT
};
using Row = std::initializer_list<std::pair<const char*, Val>>;

inline db::Decimal dec(const char* s) { return db::Decimal::fromString(QString::fromLatin1(s)); }

// How a row helper stores a text given for a number field: as given, or as the decimal it spells.
enum class TextNumbers { AsGiven, AsDecimals };

inline const QVariant& variantOf(const QVariant& v) { return v; }
inline const QVariant& variantOf(const Val& v) { return v.v; }

// Stores one row of `table` through `d` with the fields given, the rest blank.
template <class V>
void addRow(db::Database& d, const char* table, std::initializer_list<std::pair<const char*, V>> values,
            TextNumbers numbers = TextNumbers::AsGiven) {
  QString err;
  auto c = db::Cursor::openTable(d, QLatin1String(table), db::Buffering::Table, &err, QStringLiteral("1 = 0"));
  ASSERT_TRUE(c) << err.toStdString();
  c->append();
  for (const auto& [field, value] : values) {
    const int col = c->columnIndex(QLatin1String(field));
    ASSERT_GE(col, 0) << field;
    QVariant v = variantOf(value);
    if (numbers == TextNumbers::AsDecimals && v.typeId() == QMetaType::QString &&
        c->column(col).type.type == db::FieldType::Numeric)
      v = QVariant::fromValue(db::Decimal::fromString(v.toString()));
    ASSERT_TRUE(c->setValue(col, v)) << field;
  }
  ASSERT_TRUE(c->save(false, &err)) << err.toStdString();
}
// The empty tables of the registered definitions, through `d`.
inline void createTables(db::Database& d, std::initializer_list<const char*> tables) {
  for (const char* t : tables)
    ASSERT_TRUE(d.createTable(*d.tableDef(QLatin1String(t)))) << t << ": " << d.lastError().toStdString();
}

class DbFixture : public ::testing::TestWithParam<Backend> {
 protected:
  void SetUp() override {
    tdb_ = std::make_unique<TestDatabase>(GetParam());
    QString err;
    db_ = tdb_->connect(&err);
    ASSERT_TRUE(db_) << err.toStdString();
  }

  // Another workstation on the same databases.
  std::unique_ptr<db::Database> second() {
    QString err;
    auto d = tdb_->connect(&err);
    EXPECT_TRUE(d) << err.toStdString();
    return d;
  }
  void createTables(std::initializer_list<const char*> tables) { ::sp::test::createTables(*db_, tables); }
  // Stores a row through the given connection (the fixture's when none).
  void add(const char* table, Row values, db::Database* on = nullptr) { addRow(on ? *on : *db_, table, values); }
  void clear(const char* table) { ASSERT_TRUE(db_->exec(QString("DELETE FROM %1").arg(db_->qualified("ST", table)))); }
  // The stored rows of a table that match `where`, in stored order.
  std::unique_ptr<db::Cursor> rows(const char* table, const QString& where = {}, const QVariantList& binds = {}) {
    QString err;
    auto c = db::Cursor::openTable(*db_, QLatin1String(table), db::Buffering::Row, &err, where, binds);
    EXPECT_TRUE(c) << err.toStdString();
    return c;
  }
  // "a=b" for two fields of every row, stored order.
  QStringList pairs(const char* table, const char* a, const char* b) {
    auto c = rows(table);
    QStringList out;
    for (bool more = c && c->first(); more; more = c->next())
      out << c->value(a).toString() + "=" + c->value(b).toString();
    return out;
  }

  std::unique_ptr<TestDatabase> tdb_;
  std::unique_ptr<db::Database> db_;
};

// Runs a suite on every backend, named after it.
#define DATA_BACKENDS(Suite)                                                           \
  INSTANTIATE_TEST_SUITE_P(Backends, Suite, ::testing::ValuesIn(sp::test::backends()), \
                           [](const auto& info) { return std::string(sp::test::backendName(info.param)); })

}  // namespace sp::test
