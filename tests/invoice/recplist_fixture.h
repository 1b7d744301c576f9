/*
 * Builds the tables the list calculations read and offers one-line helpers that insert bills,
 * number ranges and voided numbers. The TAX tables are made in one step, then the four ST tables
 * one by one from their registered definitions, all of them before a helper may insert. A derived
 * fixture therefore runs this SetUp first and adds its rows after it.
 */
#pragma once
// The invoice lists and the track import over a fresh ST and TAX on each backend.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

#include "frame/settings/globals.h"
#include "frame/settings/settings.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/db/decimal.h"
#include "schema/st_builder.h"
#include "schema/tax_tables.h"
#include "support/datafixture.h"

namespace sp::invoice::test {

class RecpData : public sp::test::DataFixture {
 protected:
  void SetUp() override {
    DataFixture::SetUp();
    // A fatal failure in the base returns only from the base's SetUp, so it has to be asked for
    // here before the database is used.
    if (HasFatalFailure()) return;
    QString err;
    ASSERT_TRUE(schema::_indextax(*db_, {}, &err)) << err.toStdString();
    for (const char* t : {"outp", "opitem", "goods", "badrecp"})
      ASSERT_TRUE(db_->createTable(*db::Registry::instance().table(QLatin1String(t), "ST")))
          << db_->lastError().toStdString();
  }
  static QVariant dec(const char* s) { return QVariant::fromValue(db::Decimal::fromString(QLatin1String(s))); }
  // Amounts come as text so that they become exact decimals. The temporary bytes made from taxmark
  // live until the whole call ends, long enough for dec to read them.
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
};

}  // namespace sp::invoice::test
