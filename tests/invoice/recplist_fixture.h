#pragma once
// The invoice lists and the track import over a fresh ST and TAX on each backend.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

#include "frame/globals.h"
#include "frame/settings.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/db/decimal.h"
#include "schema/st_builder.h"
#include "schema/tax_tables.h"
#include "support/testdb.h"

namespace sp::invoice::test {

class RecpData : public ::testing::TestWithParam<sp::test::Backend> {
 protected:
  void SetUp() override {
    frame::globals() = frame::Globals{};
    frame::fillFlagStrings(frame::globals());
    tdb_ = std::make_unique<sp::test::TestDatabase>(GetParam());
    QString err;
    db_ = tdb_->connect(&err);
    ASSERT_TRUE(db_) << err.toStdString();
    ASSERT_TRUE(schema::_indextax(*db_, {}, &err)) << err.toStdString();
    schema::registerSt();
    for (const char* t : {"outp", "opitem", "goods", "badrecp"})
      ASSERT_TRUE(db_->createTable(*db::Registry::instance().table(QLatin1String(t), "ST")))
          << db_->lastError().toStdString();
  }
  void TearDown() override { frame::globals() = frame::Globals{}; }

  void add(const char* table, std::initializer_list<std::pair<const char*, QVariant>> values) {
    QString err;
    auto c = db::Cursor::openTable(*db_, QLatin1String(table), db::Buffering::Table, &err, QStringLiteral("1 = 0"));
    ASSERT_TRUE(c) << err.toStdString();
    c->append();
    for (const auto& [f, v] : values) ASSERT_TRUE(c->setValue(QLatin1String(f), v)) << f;
    ASSERT_TRUE(c->save(false, &err)) << err.toStdString();
  }
  static QVariant dec(const char* s) { return QVariant::fromValue(db::Decimal::fromString(QLatin1String(s))); }
  void bill(const char* tradeno, QDate d, int taxmark, const char* recpno, const char* pay, const char* crd = "0") {
    add("outp", {{"tradeno", tradeno},
                 {"tradedate", d},
                 {"taxmark", dec(QByteArray::number(taxmark).constData())},
                 {"recpno", recpno},
                 {"moneypay", dec(pay)},
                 {"crdpay", dec(crd)}});
  }
  void range(const char* tradeno, const char* titleno, const char* bm, const char* em, const char* h3, const char* i3,
             const char* f3, const char* h2 = "", const char* i2 = "", const char* f2 = "") {
    add("recpseq", {{"tradeno", tradeno},
                    {"titleno", titleno},
                    {"brecpmoth", bm},
                    {"erecpmoth", em},
                    {"rphead3", h3},
                    {"init3", i3},
                    {"final3", f3},
                    {"rphead2", h2},
                    {"init2", i2},
                    {"final2", f2}});
  }
  void voidNumber(const char* recpno) { add("badrecp", {{"recpno", recpno}}); }

  std::unique_ptr<sp::test::TestDatabase> tdb_;
  std::unique_ptr<db::Database> db_;
};

}  // namespace sp::invoice::test
