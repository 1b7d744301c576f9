#pragma once
// A fresh ST (the tables the posting rules touch) on each backend, with helpers to add rows and
// read one value back, and a second connection for a second workstation.
#include <gtest/gtest.h>

#include <QDate>
#include <QVariantMap>
#include <initializer_list>
#include <utility>

#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/db/decimal.h"
#include "platform/db/savetx.h"
#include "schema/st_builder.h"
#include "support/datafixture.h"
#include "support/testdb.h"

namespace sp::test {

class RulesDb : public ::testing::TestWithParam<Backend> {
 protected:
  void SetUp() override {
    schema::registerSt();
    tdb_ = std::make_unique<TestDatabase>(GetParam());
    QString err;
    db_ = tdb_->connect(&err);
    ASSERT_TRUE(db_) << err.toStdString();
    for (const char* t : {"outp", "opitem", "opitembl", "goods", "dgoods", "bgoods", "ctm", "cprepay", "cashin",
                          "cashtra", "cashtrb", "outback", "preout", "salc", "toutp", "topitem", "desk"})
      ASSERT_TRUE(db_->createTable(*db_->tableDef(t))) << db_->lastError().toStdString();
  }

  std::unique_ptr<db::Database> second() {
    QString err;
    auto d = tdb_->connect(&err);
    EXPECT_TRUE(d) << err.toStdString();
    return d;
  }

  void add(const char* table, Row values) {
    QString err;
    auto c = db::Cursor::openTable(*db_, table, db::Buffering::Table, &err, "1 = 0");
    ASSERT_TRUE(c) << err.toStdString();
    c->append();
    for (const auto& [field, val] : values) ASSERT_TRUE(c->setValue(QString::fromLatin1(field), val.v)) << field;
    ASSERT_TRUE(c->save(false, &err)) << err.toStdString();
  }

  // The rows of a table that match `where`, in stored order.
  std::unique_ptr<db::Cursor> rows(const char* table, const QString& where = {}, const QVariantList& binds = {}) {
    QString err;
    auto c = db::Cursor::openTable(*db_, table, db::Buffering::Row, &err, where, binds);
    EXPECT_TRUE(c) << err.toStdString();
    return c;
  }

  // One field of the first row whose key field holds key, as text ("" when there is no row).
  QString value(const char* table, const char* keyField, const QString& key, const char* field, int decimals = -1) {
    auto c = rows(table, QStringLiteral("\"%1\" = ?").arg(keyField), {key});
    if (!c || !c->first()) return QStringLiteral("<none>");
    const int col = c->columnIndex(field);
    if (c->column(col).type.type == db::FieldType::Numeric)
      return decimals < 0 ? c->num(field).toString() : c->num(field).toString(decimals);
    if (c->column(col).type.type == db::FieldType::Date) return c->date(field).toString(Qt::ISODate);
    return c->value(field).toString();
  }

  // Runs work in a transaction of its own; commits when it succeeds.
  bool inTransaction(const std::function<bool()>& work, db::Database* d = nullptr) {
    db::SaveTransaction tx(d ? *d : *db_);
    tx.addWork(work);
    return tx.run().ok;
  }

  std::unique_ptr<TestDatabase> tdb_;
  std::unique_ptr<db::Database> db_;
};

}  // namespace sp::test
