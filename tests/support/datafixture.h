#pragma once
// A fresh program state over a fresh ST on each backend: a temporary program folder, the globals
// and flag strings of a new install, a message recorder, the registered definitions and one
// connection; the test creates the tables it needs and adds rows to them.
#include <gtest/gtest.h>

#include <QDate>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>
#include <initializer_list>
#include <memory>
#include <ostream>
#include <utility>

#include "frame/globals.h"
#include "frame/msgbox.h"
#include "frame/settings.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/db/decimal.h"
#include "schema/st_builder.h"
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

class DataFixture : public ::testing::TestWithParam<Backend> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    frame::setProgramFolder(dir_.path());
    frame::globals() = frame::Globals{};
    frame::fillFlagStrings(frame::globals());
    frame::setMessageSink([this](const frame::Message& m) {
      shown.append(m.text);
      return answer;
    });
    schema::registerSt();
    tdb_ = std::make_unique<TestDatabase>(GetParam());
    QString err;
    db_ = tdb_->connect(&err);
    ASSERT_TRUE(db_) << err.toStdString();
  }
  void TearDown() override {
    frame::setMessageSink({});
    frame::globals() = frame::Globals{};
    frame::setProgramFolder(QString());
  }

  // Tables of the registered definitions, empty.
  void createTables(std::initializer_list<const char*> tables) {
    for (const char* t : tables)
      ASSERT_TRUE(db_->createTable(*db_->tableDef(QLatin1String(t)))) << t << db_->lastError().toStdString();
  }
  void add(const char* table, Row values) {
    QString err;
    auto c = db::Cursor::openTable(*db_, QLatin1String(table), db::Buffering::Table, &err, QStringLiteral("1 = 0"));
    ASSERT_TRUE(c) << err.toStdString();
    c->append();
    for (const auto& [field, val] : values) ASSERT_TRUE(c->setValue(QString::fromLatin1(field), val.v)) << field;
    ASSERT_TRUE(c->save(false, &err)) << err.toStdString();
  }
  void clear(const char* table) { ASSERT_TRUE(db_->exec(QString("DELETE FROM %1").arg(db_->qualified("ST", table)))); }
  // "a=b" for two fields of every row, stored order.
  QStringList pairs(const char* table, const char* a, const char* b) {
    QString err;
    auto c = db::Cursor::openTable(*db_, QLatin1String(table), db::Buffering::Row, &err);
    EXPECT_TRUE(c) << err.toStdString();
    QStringList out;
    for (bool more = c && c->first(); more; more = c->next())
      out << c->value(a).toString() + "=" + c->value(b).toString();
    return out;
  }

  std::unique_ptr<TestDatabase> tdb_;
  std::unique_ptr<db::Database> db_;
  QStringList shown;  // text of every message, without its letter
  int answer = frame::kMsgOk;
  QTemporaryDir dir_;  // the program folder
};

// Runs a suite on every backend, named after it.
#define DATA_BACKENDS(Suite)                                                           \
  INSTANTIATE_TEST_SUITE_P(Backends, Suite, ::testing::ValuesIn(sp::test::backends()), \
                           [](const auto& info) { return std::string(sp::test::backendName(info.param)); })

}  // namespace sp::test
