#pragma once
// A fresh ST (the tables the posting rules touch) on each backend over the shared DbFixture, with
// helpers to read one value back and to run work in a transaction. The rules read no program
// globals; a test that runs frame code over it adds a ProgramState.
#include <gtest/gtest.h>

#include <QDate>
#include <QVariantMap>
#include <initializer_list>
#include <utility>

#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/db/decimal.h"
#include "platform/db/savetransaction.h"
#include "schema/st_builder.h"
#include "support/dbfixture.h"

namespace sp::test {

class RulesDb : public DbFixture {
 protected:
  void SetUp() override {
    schema::registerSt();
    DbFixture::SetUp();
    createTables({"outp", "opitem", "opitembl", "goods", "dgoods", "bgoods", "ctm", "cprepay", "cashin", "cashtra",
                  "cashtrb", "outback", "preout", "salc", "toutp", "topitem", "desk"});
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
};

}  // namespace sp::test
