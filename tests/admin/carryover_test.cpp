/*
 * Checks how a stored value is carried from an old table layout to a new one when the field's
 * type, width or decimals change. Each case builds two temporary tables, puts one row in the
 * source, lets CarryOver copy it and reads the destination back. Numbers in N fields are stored as
 * whole numbers scaled by their decimals, so 1234 in a field with two decimals is 12.34. install
 * has to succeed on the connection before the first carry.
 */
#include <gtest/gtest.h>

#include "admin/carryover.h"
#include "admin/phrases/phrasefix.h"
#include "platform/db/database.h"
#include "support/dbfixture.h"

using namespace sp;

namespace {

class CarryOverTest : public test::DbFixture {};

// Both values are in storage form, not as a user would see them: stored is bound unchanged into
// the INSERT, and expected is compared with what a plain SELECT returns.
struct Conversion {
  db::FieldDef from;
  QVariant stored;  // the old field's stored value
  db::FieldDef to;
  QVariant expected;  // the new field's stored value; invalid: the table fails, naming the field
};

TEST_P(CarryOverTest, EachFieldIsConvertedToItsNewTypeOrTheTableFails) {
  using db::C;
  using db::N;
  // An invalid QVariant marks a case that must fail. An empty string or 0 would not do, as both
  // are proper results in the list.
  const QVariant fails;
  // Widths count a Chinese character as two: "A王小明王" takes 9 of 10, and one more would make 11. A
  // number's width includes the decimal point: 9999900 with four decimals is 999.99 and just fits
  // N(6, 2), while 10000000 is 1000.00 and fails. Rounding 12350 from four decimals to two takes
  // 1.2350 to 1.24, stored as 124.
  const QList<Conversion> cases = {
      // Text: narrowed on a character boundary (a width not known is cut as well).
      {C("v", 20), QStringLiteral("A王小明王小明"), C("v", 10), QStringLiteral("A王小明王")},
      {C("v", 0), QStringLiteral("ABCDEF"), C("v", 4), QStringLiteral("ABCD")},
      {C("v", 4), QStringLiteral("王小"), C("v", 10), QStringLiteral("王小")},
      // Numbers: decimals added, dropped half away from zero, and too wide for the new field.
      {N("v", 10, 2), 1234, N("v", 10, 4), 123400},
      {N("v", 10, 4), 12345, N("v", 10, 2), 123},
      {N("v", 10, 4), 12350, N("v", 10, 2), 124},
      {N("v", 10, 4), -12350, N("v", 10, 2), -124},
      {N("v", 20, 4), 9999900, N("v", 6, 2), 99999},
      {N("v", 20, 4), 10000000, N("v", 6, 2), fails},
      {db::I("v"), 1234, N("v", 3, 0), fails},
      {db::I("v"), 12, N("v", 5, 1), 120},
      {N("v", 10, 2), 1250, db::I("v"), 13},
      // Between text and numbers.
      {N("v", 10, 2), -1234, C("v", 10), QStringLiteral("-12.34")},
      {N("v", 10, 2), 5, C("v", 10), QStringLiteral("0.05")},
      {N("v", 10, 2), 123456, C("v", 3), fails},
      {C("v", 10), QStringLiteral(" 12.345 "), N("v", 10, 2), 1235},
      {C("v", 10), QStringLiteral(""), N("v", 10, 2), 0},
      {C("v", 10), QStringLiteral("abc"), N("v", 10, 2), fails},
      {C("v", 1), QStringLiteral("7"), db::I("v"), 7},
      {db::B("v"), 2.5, N("v", 10, 2), 250},
      // Dates and logicals.
      {C("v", 10), QStringLiteral("20240131"), db::D("v"), QStringLiteral("2024-01-31")},
      {C("v", 10), QStringLiteral("2024-01-31"), db::D("v"), QStringLiteral("2024-01-31")},
      {C("v", 10), QStringLiteral(""), db::D("v"), QStringLiteral("")},
      {C("v", 10), QStringLiteral("31/01/2024"), db::D("v"), fails},
      {db::D("v"), QStringLiteral("2024-01-31"), C("v", 10), QStringLiteral("2024-01-31")},
      {db::L("v"), 1, C("v", 1), QStringLiteral("T")},
      {C("v", 1), QStringLiteral("Y"), db::L("v"), 1},
      {C("v", 1), QStringLiteral("N"), db::L("v"), 0},
      {N("v", 10, 2), 5, db::L("v"), 1},
      {db::M("v"), QStringLiteral("很長的備註"), C("v", 4), QStringLiteral("很長")},
  };
  admin::CarryOver carry(*db_);
  QString err;
  ASSERT_TRUE(carry.install(&err)) << err.toStdString();
  int n = 0;
  for (const Conversion& c : cases) {
    // Names the case in a failure message, since the checks below are the same lines for the whole
    // list.
    SCOPED_TRACE(QStringLiteral("case %1: %2 -> %3").arg(n++).arg(c.from.typeText(), c.to.typeText()).toStdString());
    db::TableDef src, dst;
    src.database = dst.database = QStringLiteral("TEMP");
    src.name = QStringLiteral("src");
    dst.name = QStringLiteral("dst");
    // The two tables have their fields in opposite order, so a copy by position instead of by name
    // would put "x" into v.
    src.add(c.from).add(db::C("k", 4));
    dst.add(db::C("k", 4)).add(c.to);
    ASSERT_TRUE(db_->createTemp(src) && db_->createTemp(dst)) << db_->lastError().toStdString();
    ASSERT_TRUE(db_->exec(QStringLiteral("INSERT INTO %1 (\"v\", \"k\") VALUES (?, 'x')")
                              .arg(db_->qualified(QStringLiteral("TEMP"), "src")),
                          {c.stored}))
        << db_->lastError().toStdString();
    admin::CarryCount count;
    QString error;
    // The destination and its definition come before the source.
    const bool ok = carry.carry(db_->qualified(QStringLiteral("TEMP"), "dst"), dst,
                                db_->qualified(QStringLiteral("TEMP"), "src"), src, &count, &error);
    // A failing value must name the new field, in capitals, and leave the destination without
    // rows.
    if (!c.expected.isValid()) {
      EXPECT_FALSE(ok);
      EXPECT_TRUE(error.startsWith(QStringLiteral("DST.V"))) << error.toStdString();
      EXPECT_EQ(
          db_->scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(db_->qualified(QStringLiteral("TEMP"), "dst")))
              .toInt(),
          0);
    } else {
      ASSERT_TRUE(ok) << error.toStdString();
      EXPECT_EQ(count.source, 1);
      EXPECT_EQ(count.carried, 1);
      const QVariant got =
          db_->scalar(QStringLiteral("SELECT \"v\" FROM %1").arg(db_->qualified(QStringLiteral("TEMP"), "dst")));
      // Text is compared as text and the rest as whole numbers, so it does not matter in which
      // numeric type a backend returns the value.
      if (c.expected.typeId() == QMetaType::QString) EXPECT_EQ(got.toString(), c.expected.toString());
      else EXPECT_EQ(got.toLongLong(), c.expected.toLongLong());
      // The neighbouring field has to arrive unchanged beside the converted one.
      EXPECT_EQ(db_->scalar(QStringLiteral("SELECT \"k\" FROM %1").arg(db_->qualified(QStringLiteral("TEMP"), "dst")))
                    .toString(),
                QStringLiteral("x"));
    }
    // The next case creates tables of the same names with other fields, so both have to go first.
    db_->dropTemp(QStringLiteral("src"));
    db_->dropTemp(QStringLiteral("dst"));
  }
}

INSTANTIATE_TEST_SUITE_P(Backends, CarryOverTest, ::testing::ValuesIn(test::backends()),
                         [](const auto& info) { return std::string(test::backendName(info.param)); });

}  // namespace
