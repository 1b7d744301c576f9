// The invoice database TAX: its definitions, a build on each backend with the messages in order,
// every view running on the empty tables, a build over rows leaving every table empty.
#include <gtest/gtest.h>

#include "build_check.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "schema/builder.h"
#include "schema/tax_tables.h"
#include "support/testdb.h"

using namespace sp;

namespace {

// Checks the registered TAX definitions against lists written out by hand, then builds the
// database from them on each backend. The TaxDefs tests read only the registry and the build list
// and open no database. TaxBuild creates one, compares the messages and tables, opens every view,
// puts rows in and builds again. Since the lists are complete for table and view names, a table or
// view that is added, dropped or moved has to be changed here as well, in the message list too.
TEST(TaxDefs, TablesTagsAndViews) {
  // Has to come before the lookups, which read the registry it fills.
  schema::registerTax();
  // Tags are written as name=expression, with "!" added for a unique one. Only recplogn has it;
  // recpseqn does not, which is why the build test can store one tradeno twice.
  const struct {
    const char* name;
    int fields;
    QStringList tags;
  } want[] = {
      {"rphead", 3, {"rpheadn=monthno"}},
      {"rphitem", 7, {"rphitemn=monthno"}},
      {"busitype", 2, {"busitypen=busitypeno"}},
      {"taxarea", 2, {"taxarean=areano"}},
      {"recpseq", 19, {"recpseqd=datadate", "recpseqn=tradeno"}},
      {"tseqno", 13, {}},
      {"recpitem", 12, {"recpitemn=tradeno+STR(line_no,6,1)"}},
      {"saletype", 2, {"saletypen=typeno"}},
      {"tpay", 2, {"tpayn=tpayno"}},
      {"recplog", 6, {"recplogn=recpno!"}},
  };
  // The loop further down finds tables by name and would miss an extra table or a changed order,
  // so the whole sequence is compared here.
  QStringList order;
  for (const db::TableDef* t : db::Registry::instance().tables("TAX")) order << t->name;
  EXPECT_EQ(order, QStringList({"rphead", "rphitem", "busitype", "taxarea", "recpseq", "tseqno", "recpitem", "saletype",
                                "tpay", "recplog"}));
  for (const auto& w : want) {
    const db::TableDef* t = db::Registry::instance().table(w.name, "TAX");
    ASSERT_TRUE(t) << w.name;
    EXPECT_EQ(t->fields.size(), w.fields) << w.name;
    QStringList tags;
    // Brings each tag into the notation of the list above, so that name, expression and uniqueness
    // are compared in one go.
    for (const auto& tag : t->tags) tags << tag.name + "=" + tag.expression + (tag.unique() ? "!" : "");
    EXPECT_EQ(tags, w.tags) << w.name;
  }
  const db::TableDef& seq = *db::Registry::instance().table("recpseq", "TAX");
  // Only the first entry names its type; the entries in bare braces are converted to the same
  // pair. This is a sample of the 19 fields, not the full list.
  for (auto [f, type] : {std::pair{"tradeno", "C(10)"},
                         {"brecpmoth", "C(6)"},
                         {"nowcount3", "C(8)"},
                         {"rpdate2", "D"},
                         {"rfixmark", "I"},
                         {"clsmark", "I"},
                         {"machno", "C(10)"}})
    EXPECT_EQ(seq.field(f)->typeText(), type) << f;
  EXPECT_EQ(db::Registry::instance().table("rphitem", "TAX")->field("line_no")->typeText(), "N(5,1)");
  // One digit wider than in rphitem. The recpitemn tag formats the number with STR(line_no,6,1),
  // so field and tag expression have to change together.
  EXPECT_EQ(db::Registry::instance().table("recpitem", "TAX")->field("line_no")->typeText(), "N(6,1)");

  struct ViewWant {
    const char* name;
    db::ViewKind kind;
    int columns;
    QString filter;
    QStringList order, keys;
    // Two separate settings: rphitem_cv has updatable columns but sends no updates, while
    // recpseq_sv has neither.
    bool updatable, sends;
  };
  // The filters of rphitem_v and recpitem_v take their parameter from a column of the head view,
  // such as ?rphead_v.monthno. Renaming that view or column breaks the item view.
  const ViewWant views[] = {
      {"rphead_v", db::ViewKind::Edit, 3, "", {"rphead.monthno"}, {"monthno"}, true, true},
      {"rphitem_v",
       db::ViewKind::Edit,
       7,
       "rphitem.monthno = ?rphead_v.monthno",
       {"rphitem.monthno", "rphitem.line_no"},
       {"monthno", "line_no"},
       true,
       true},
      {"recpseq_sv",
       db::ViewKind::Seek,
       16,
       "FROMKEY(recpseq.tradeno, ?pkeyvalue)",
       {"recpseq.tradeno"},
       {},
       false,
       false},
      {"recpseq_v", db::ViewKind::Edit, 19, "", {"recpseq.tradeno"}, {"tradeno"}, true, true},
      {"recpitem_v",
       db::ViewKind::Edit,
       12,
       "recpitem.tradeno = ?recpseq_v.tradeno",
       {"recpitem.line_no"},
       {"tradeno", "line_no"},
       true,
       true},
      {"saletype_v", db::ViewKind::Edit, 2, "", {"saletype.typeno"}, {"typeno"}, true, true},
      {"rphitem_cv", db::ViewKind::Combo, 7, "", {"rphitem.monthno", "rphitem.line_no"}, {}, true, false},
  };
  QStringList viewOrder;
  for (const db::ViewDef* v : db::Registry::instance().views("TAX")) viewOrder << v->name;
  EXPECT_EQ(viewOrder, QStringList({"rphead_v", "rphitem_v", "recpseq_sv", "recpseq_v", "recpitem_v", "saletype_v",
                                    "rphitem_cv"}));
  for (const ViewWant& w : views) {
    // Looked up by view name alone, without the database that the table lookup takes.
    const db::ViewDef* v = db::Registry::instance().view(w.name);
    ASSERT_TRUE(v) << w.name;
    EXPECT_EQ(v->kind, w.kind) << w.name;
    EXPECT_EQ(v->columns.size(), w.columns) << w.name;
    EXPECT_EQ(v->filter, w.filter) << w.name;
    EXPECT_EQ(v->order, w.order) << w.name;
    EXPECT_EQ(v->keyColumns(), w.keys) << w.name;
    EXPECT_EQ(v->sendUpdates, w.sends) << w.name;
    // Holds for the views that send nothing as well: each names its base table with the tax!
    // prefix.
    EXPECT_EQ(v->updateTables, QStringList{"tax!" + v->baseTable}) << w.name;
    for (const auto& c : v->columns) EXPECT_EQ(c.updatable, w.updatable) << w.name << "." << c.name.toStdString();
    // These three settings are the same for all seven views, so they are checked here and have no
    // column in the list.
    EXPECT_EQ(v->updateType, 1);
    EXPECT_EQ(v->whereType, 3);
    EXPECT_EQ(v->fetchSize, 100);
  }
  const db::ViewDef& sv = *db::Registry::instance().view("recpseq_sv");
  // The seek view carries 16 of the table's 19 fields, so its last column is pinned by name.
  EXPECT_EQ(sv.columns.last().name, "rpdate2");
  EXPECT_EQ(schema::updateName(sv.columns.first()), "tax!recpseq.tradeno");
  EXPECT_EQ(schema::dataType(db::Registry::instance().view("rphitem_cv")->columns[3]), "N(5,1)");
}

// TAX goes first in a whole build.
TEST(TaxDefs, BuildsFirst) {
  // Stops here on an empty list, because first() must not be called on one.
  ASSERT_FALSE(schema::databaseBuilds().isEmpty());
  EXPECT_EQ(schema::databaseBuilds().first().database, "TAX");
}

// Takes only the backend as parameter; the test makes its own database, because the build itself
// is what is being tested.
class TaxBuild : public ::testing::TestWithParam<test::Backend> {};

TEST_P(TaxBuild, BuildsEmptyWithTheMessagesInOrderAndEmptiesAFilledTax) {
  test::TestDatabase tdb(GetParam());
  QString err;
  auto d = tdb.connect(&err);
  ASSERT_TRUE(d) << err.toStdString();
  // Collects the progress messages in the order they are sent.
  QStringList said;
  ASSERT_TRUE(schema::_indextax(
      *d, [&](const QString& s) { said << s; }, &err))
      << err.toStdString();
  // 19 messages: one for the database, ten tables and seven views in registry order, and a closing
  // one. Names appear in upper case although they are registered in lower case.
  EXPECT_EQ(said, QStringList({"Creating database...", "Creating table RPHEAD...", "Creating table RPHITEM...",
                               "Creating table BUSITYPE...", "Creating table TAXAREA...", "Creating table RECPSEQ...",
                               "Creating table TSEQNO...", "Creating table RECPITEM...", "Creating table SALETYPE...",
                               "Creating table TPAY...", "Creating table RECPLOG...", "Creating view RPHEAD_V...",
                               "Creating view RPHITEM_V...", "Creating view RECPSEQ_SV...",
                               "Creating view RECPSEQ_V...", "Creating view RECPITEM_V...",
                               "Creating view SALETYPE_V...", "Creating view RPHITEM_CV...", "Finished."}));
  test::expectTablesAsDefined(*d, "TAX");

  // Answers every parameter name with a value, so views that depend on a head view can be opened
  // on their own.
  db::ParamSource blank = [](const QString&) -> std::optional<QVariant> { return QVariant(QString()); };
  for (const db::ViewDef* v : db::Registry::instance().views("TAX")) {
    auto c = db::Cursor::openView(*d, *v, blank, db::Buffering::Row, &err);
    ASSERT_TRUE(c) << v->name.toStdString() << ": " << err.toStdString();
    EXPECT_EQ(c->count(), 0);
  }

  // Two records with one serial are accepted; a build over rows leaves every table empty.
  for (const db::TableDef* t : db::Registry::instance().tables("TAX")) {
    // Two rows with the serial 0001 for recpseq, one row for each other table.
    const int times = t->name == "recpseq" ? 2 : 1;
    for (int i = 0; i < times; ++i) {
      // The condition matches no row, so the cursor starts empty and only the appended record is
      // saved.
      auto c = db::Cursor::openTable(*d, t->name, db::Buffering::Table, &err, "1 = 0");
      ASSERT_TRUE(c) << err.toStdString();
      c->append();
      // Only the first field is set, so the save also shows that a record is accepted with all its
      // other fields untouched.
      c->setValue(t->fields.first().name, t->name == "recpseq" ? QVariant("0001") : QVariant(QString::number(i)));
      ASSERT_TRUE(c->save(false, &err)) << t->name.toStdString() << ": " << err.toStdString();
    }
  }
  // Makes sure the duplicates really are stored; otherwise the zero counts after the second build
  // would prove less.
  EXPECT_EQ(d->scalar("SELECT COUNT(*) FROM " + d->qualified("TAX", "recpseq")).toInt(), 2);
  // Builds over the filled tables, this time without a message callback, which has to be accepted.
  ASSERT_TRUE(schema::_indextax(*d, {}, &err)) << err.toStdString();
  for (const db::TableDef* t : db::Registry::instance().tables("TAX"))
    EXPECT_EQ(d->scalar("SELECT COUNT(*) FROM " + d->qualified(*t)).toInt(), 0) << t->name.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Backends, TaxBuild, ::testing::ValuesIn(sp::test::backends()),
                         [](const auto& info) { return std::string(sp::test::backendName(info.param)); });

}  // namespace
