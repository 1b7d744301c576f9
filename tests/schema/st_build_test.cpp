// Building ST on each backend: the progress texts in order, and every table, tag and view as defined.
#include <gtest/gtest.h>

#include "build_check.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "schema/st_builder.h"
#include "schema/st_tables.h"
#include "support/testdb.h"

using namespace sp;

namespace {

// Builds ST from nothing on each backend and compares the result with the registered definitions.
// The first test collects the progress texts to check the order of the steps, then goes through
// the table and view steps to compare columns and indexes and to open each view. The second uses a
// built database to see how the document key treats deleted rows and what another build does to
// stored data.
class StBuild : public ::testing::TestWithParam<test::Backend> {};

TEST_P(StBuild, BuildsEveryTableTagAndViewInOrder) {
  test::TestDatabase tdb(GetParam());
  QString err;
  auto d = tdb.connect(&err);
  ASSERT_TRUE(d) << err.toStdString();
  QStringList status;
  ASSERT_TRUE(schema::_indexst(
      *d, [&](const QString& s) { status << s; }, &err))
      << err.toStdString();

  // One opening text, 71 tables, 67 views and one closing text make 140. Tables therefore fill
  // positions 1 to 71 and the first view sits at 72.
  ASSERT_EQ(status.size(), 1 + 71 + 67 + 1);
  EXPECT_EQ(status.first(), "Creating database...");
  EXPECT_EQ(status[1], "Creating table SALES...");
  EXPECT_EQ(status[71], "Creating table GPPRICE...");
  EXPECT_EQ(status[72], "Creating view SALES_V...");
  const int helpzq = status.indexOf("Creating view HELPZQ_SV...");
  EXPECT_EQ(status[helpzq - 1], "Creating view USERMARK_SV...");
  EXPECT_EQ(status[helpzq + 1], "Creating view POSSCH_SV...");
  EXPECT_EQ(status[status.size() - 2], "Creating view ENDSALES_V...");
  EXPECT_EQ(status.last(), "Finished.");

  for (const auto& step : schema::stTableSteps()) {
    const db::TableDef* t = db::Registry::instance().table(QString(step.name).toLower(), "ST");
    ASSERT_TRUE(t) << step.name;
    // The built table has _rowid as its first column, which the definition does not list among its
    // fields, so it is added before comparing order and names.
    QStringList want{"_rowid"};
    for (const auto& f : t->fields) want << f.name;
    EXPECT_EQ(test::columnsOf(*d, *t), want) << step.name;
    EXPECT_EQ(test::indexesOf(*d, *t), test::definedIndexes(*d, *t)) << step.name;
  }

  // Every view runs on the empty database with its parameters blank.
  db::ParamSource blank = [](const QString&) -> std::optional<QVariant> { return QVariant(QString()); };
  for (const auto& step : schema::stViewSteps()) {
    const db::ViewDef* v = db::Registry::instance().view(QString(step.name).toLower());
    ASSERT_TRUE(v) << step.name;
    auto c = db::Cursor::openView(*d, *v, blank, db::Buffering::Row, &err);
    EXPECT_TRUE(c) << step.name << ": " << err.toStdString();
    if (c) {
      // The result set must have as many columns as the definition, since a view that opens could
      // still return the wrong number.
      EXPECT_EQ(c->columnCount(), v->columns.size()) << step.name;
    }
  }
}

TEST_P(StBuild, PrimaryKeyIgnoresDeletedDocumentsAndRebuildEmpties) {
  test::TestDatabase tdb(GetParam());
  QString err;
  auto d = tdb.connect(&err);
  ASSERT_TRUE(d);
  ASSERT_TRUE(schema::_indexst(*d, {}, &err)) << err.toStdString();
  auto outp = db::Cursor::openTable(*d, "outp", db::Buffering::Table, &err);
  ASSERT_TRUE(outp);
  outp->append();
  outp->setValue("tradeno", "A000000001");
  ASSERT_TRUE(outp->save());
  outp->append();
  outp->setValue("tradeno", "A000000001");
  // A second live document with the same tradeno is refused by the key.
  EXPECT_FALSE(outp->save());
  // Once the stored document is deleted its number is free again, so the same tradeno can be
  // appended and saved.
  outp->first();
  outp->remove();
  outp->append();
  outp->setValue("tradeno", "A000000001");
  EXPECT_TRUE(outp->save());

  // Another build on the same database succeeds and leaves outp empty: it replaces the tables and
  // does not keep their rows.
  ASSERT_TRUE(schema::_indexst(*d, {}, &err));
  auto again = db::Cursor::openTable(*d, "outp", db::Buffering::Table, &err);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->count(), 0);
}

INSTANTIATE_TEST_SUITE_P(Backends, StBuild, ::testing::ValuesIn(test::backends()),
                         [](const auto& info) { return std::string(test::backendName(info.param)); });

}  // namespace
