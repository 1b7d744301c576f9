// Definitions of the goods, stock, catalogue, customer, supplier and staff tables
// and of the delivery-staff seek list.
#include <gtest/gtest.h>

#include <QSet>

#include "schema/st_tables.h"

using namespace sp::db;
using namespace sp::schema;

namespace {

// Compares table definitions with facts written out by hand, without opening a database. The make
// functions run once into one Builder, which the tests then read. One test checks the shape of
// each table, its field count, names and tags; another checks chosen fields by position and type;
// the last reads the sender seek list from the registry, where the shared setup has put it. The
// expected values stand apart from the code that makes the tables, so a change to a definition has
// to be made in both places.
struct TagFact {
  const char* name;
  const char* expression;
};

// What is expected of one table, together with the function that makes it, so that one list drives
// both the setup and the checks. Tags are compared by index, which makes their order count.
struct TableFact {
  const char* table;
  void (*make)(Builder&);
  int fieldCount;
  QList<TagFact> tags;  // in creation order
};

// Ties a name and type to a place in the table. The field count alone would not notice two fields
// that had changed places.
struct FieldFact {
  const char* table;
  int position;  // 1-based
  const char* name;
  const char* type;
};

class GoodsCustomersDefs : public ::testing::Test {
 protected:
  // Runs once before the first test of the suite. The Builder is a function-local static so that
  // it outlives this call and the pointer kept to it stays valid for all the tests. A table added
  // to the list below is made here without further change.
  static void SetUpTestSuite() {
    static Builder b;
    for (const auto& t : tables()) t.make(b);
    MakeView_SENDER_SV(b);
    builder = &b;
  }

  // An empty tag list, as for addr and cpitem, states that the table has no tags at all; it is
  // checked like the others. An expression with a plus, such as stno+goodno, is one tag over
  // several fields.
  static const QList<TableFact>& tables() {
    static const QList<TableFact> list = {
        {"goods", &MakeTable_GOODS, 119, {{"goodn", "goodno"}, {"goodbc", "gbarcode"}, {"goodna", "goodname"}}},
        {"endsales", &MakeTable_ENDSALES, 7, {{"endsalesn", "goodno"}}},
        {"dgoods", &MakeTable_DGOODS, 3, {{"dgoodsg", "stno+goodno"}, {"dgoodsn", "goodno"}}},
        {"bom", &MakeTable_BOM, 6, {{"bomn", "prodno"}}},
        {"bitem", &MakeTable_BITEM, 13, {{"bitemn", "prodno"}, {"bitemng", "prodno+goodno"}}},
        {"kind", &MakeTable_KIND, 32, {{"kindk", "kindno"}, {"kindn", "line_no"}}},
        {"stock", &MakeTable_STOCK, 3, {{"stockn", "stno"}}},
        {"currency", &MakeTable_CURRENCY, 5, {{"curtypen", "curtype"}}},
        {"bgoods",
         &MakeTable_BGOODS,
         8,
         {{"bgoodsn", "lotno+goodno+stno"}, {"bgoodsl", "lotno+goodno"}, {"bgoodl", "lotno"}}},
        {"posgset", &MakeTable_POSGSET, 33, {{"posgsetn", "thno"}}},
        {"gpprice", &MakeTable_GPPRICE, 61, {{"gppricen", "goodno"}}},
        {"ctm",
         &MakeTable_CTM,
         138,
         {{"ctmm", "ctmname"}, {"ctmt", "tel1"}, {"ctmad", "addressc"}, {"ctmn", "ctmno"}, {"ctmid", "idno"}}},
        {"ctmkind", &MakeTable_CTMKIND, 2, {{"ctmkindn", "line_no"}}},
        {"ctmgood", &MakeTable_CTMGOOD, 3, {{"ctmgoodn", "ctmno"}}},
        {"cgitem", &MakeTable_CGITEM, 15, {{"cgitemgc", "goodno+ctmno"}}},
        {"sales", &MakeTable_SALES, 4, {{"salesn", "salesno"}}},
        {"addr", &MakeTable_ADDR, 5, {}},
        {"cpitem", &MakeTable_CPITEM, 10, {}},
        {"ctmgrade", &MakeTable_CTMGRADE, 2, {{"ctmgraden", "gradeno"}}},
        {"possch", &MakeTable_POSSCH, 6, {{"posschn", "schno"}}},
        {"sup", &MakeTable_SUP, 56, {{"supn", "supno"}, {"supid", "idno"}}},
        {"desk", &MakeTable_DESK, 5, {{"deskn", "deskno"}}},
        {"sender", &MakeTable_SENDER, 4, {{"sendern", "sender"}}},
    };
    return list;
  }

  // Usable once SetUpTestSuite has run, because the pointer is null until then.
  static const TableDef& def(const char* name) { return builder->tableDef(QString::fromLatin1(name)); }

  static Builder* builder;
};

Builder* GoodsCustomersDefs::builder = nullptr;

// Goes through all the listed tables. The size checks are ASSERTs, so a wrong count ends the test
// at that table and the ones after it are not looked at; the other checks carry on and report each
// mismatch.
TEST_F(GoodsCustomersDefs, TablesHaveTheirFieldCountsAndOrdinaryTags) {
  for (const auto& fact : tables()) {
    SCOPED_TRACE(fact.table);
    const TableDef& t = def(fact.table);
    EXPECT_EQ(t.database, "ST");
    EXPECT_EQ(t.name, QString::fromLatin1(fact.table));
    ASSERT_EQ(t.fields.size(), fact.fieldCount);

    QSet<QString> names;
    for (const auto& f : t.fields) {
      EXPECT_FALSE(names.contains(f.name)) << "duplicate field " << f.name.toStdString();
      names.insert(f.name);
      // Names have to be in lower case already, since the lookups in these tests use lower-case
      // names.
      EXPECT_EQ(f.name, f.name.toLower());
      EXPECT_FALSE(f.nullable) << f.name.toStdString();
    }

    // The loop reads both lists by the same index, so their sizes must agree before it starts.
    ASSERT_EQ(t.tags.size(), fact.tags.size());
    for (int i = 0; i < fact.tags.size(); ++i) {
      EXPECT_EQ(t.tags[i].name, QString::fromLatin1(fact.tags[i].name));
      EXPECT_EQ(t.tags[i].expression, QString::fromLatin1(fact.tags[i].expression));
      // Master tables carry no unique key (the screens keep codes unique), except the goods and
      // customer codes and the special-price header's customer, which two workstations adding
      // at once must not both store.
      const std::pair<const char*, const char*> keys[] = {{"goods", "goodn"}, {"ctm", "ctmn"}, {"ctmgood", "ctmgoodn"}};
      bool unique = false;
      // Table and tag have to match as a pair: goodn on goods is unique, while endsalesn and
      // gppricen, also over goodno, are ordinary tags.
      for (const auto& [table, tag] : keys)
        unique = unique || (t.name == QLatin1String(table) && t.tags[i].name == QLatin1String(tag));
      EXPECT_EQ(t.tags[i].kind, unique ? TagKind::Candidate : TagKind::Regular) << t.tags[i].name.toStdString();
      // The unique keys leave deleted rows out, so a deleted code does not block a new row with
      // the same code. Ordinary tags cover all rows.
      EXPECT_EQ(t.tags[i].filterDeleted, unique);
    }
  }
}

// Checking the first and last field of a numbered run fixes the whole run's length. In goods,
// udcname1 at 73 and udcname15 at 87 leave room for exactly fifteen; udcname16 starts again at 91,
// after other fields, and ends with udcname30 at 105. In gpprice three runs of twenty follow each
// other, 2 to 21, 22 to 41 and 42 to 61, which is also its field count.
TEST_F(GoodsCustomersDefs, FieldsSitAtTheirPositionsWithTheirTypes) {
  // The boundaries of the numbered runs and the fields the postings and price rules use.
  const FieldFact facts[] = {
      {"goods", 1, "goodno", "C(20)"},
      {"goods", 4, "quantity", "N(13,3)"},
      {"goods", 7, "listprice", "N(14,4)"},
      {"goods", 21, "desc1", "M"},
      {"goods", 23, "lastout", "D"},
      {"goods", 33, "listprice1", "N(14,4)"},
      {"goods", 37, "listprice5", "N(14,4)"},
      {"goods", 38, "sgoodno", "C(30)"},
      {"goods", 39, "gbarcode", "C(25)"},
      {"goods", 40, "poday", "N(10)"},
      {"goods", 65, "scost", "N(14,4)"},
      {"goods", 67, "stopmark", "N(1)"},
      {"goods", 73, "udcname1", "C(20)"},
      {"goods", 87, "udcname15", "C(20)"},
      {"goods", 88, "unitgw", "N(14,4)"},
      {"goods", 91, "udcname16", "C(20)"},
      {"goods", 105, "udcname30", "C(20)"},
      {"goods", 106, "mgoodno", "C(20)"},
      {"goods", 107, "listprice6", "N(14,4)"},
      {"goods", 111, "listprice10", "N(14,4)"},
      {"goods", 112, "cobmk", "I"},
      {"goods", 118, "gtaxmark", "I"},
      {"goods", 119, "pgmark", "N(1)"},
      {"bitem", 3, "bomqty", "N(13,6)"},
      {"bitem", 7, "line_no", "N(5,1)"},
      {"bitem", 11, "mbomqty", "N(10,6)"},
      {"kind", 2, "line_no", "C(5)"},
      {"kind", 3, "cname1", "C(20)"},
      {"kind", 18, "cfun1", "C(150)"},
      {"kind", 32, "cfun15", "C(150)"},
      {"currency", 5, "curdec", "I"},
      {"endsales", 1, "line_no", "N(5)"},
      {"endsales", 3, "gmark", "I"},
      {"bgoods", 5, "inprice", "N(14,4)"},
      {"bgoods", 8, "makedate", "D"},
      {"posgset", 3, "goodno1", "C(20)"},
      {"posgset", 32, "goodno30", "C(20)"},
      {"posgset", 33, "tindex", "C(4)"},
      {"gpprice", 2, "gpname1", "C(20)"},
      {"gpprice", 21, "gpname20", "C(20)"},
      {"gpprice", 22, "gprice1", "N(14,4)"},
      {"gpprice", 41, "gprice20", "N(14,4)"},
      {"gpprice", 42, "goodno1", "C(20)"},
      {"gpprice", 61, "goodno20", "C(20)"},
      {"ctm", 16, "attention2", "C(30)"},
      {"ctm", 24, "attention10", "C(30)"},
      {"ctm", 30, "debtday", "N(2)"},
      {"ctm", 31, "credit", "N(10)"},
      {"ctm", 32, "usecredit", "N(10)"},
      {"ctm", 39, "outside", "N(2)"},
      {"ctm", 52, "addr1", "C(80)"},
      {"ctm", 59, "tbkname", "M"},
      {"ctm", 62, "prepay", "N(14,4)"},
      {"ctm", 71, "atel2", "C(20)"},
      {"ctm", 80, "aemail2", "C(50)"},
      {"ctm", 88, "aemail10", "C(50)"},
      {"ctm", 98, "ctmkname", "C(20)"},
      {"ctm", 104, "photo01", "C(50)"},
      {"ctm", 118, "tax3in", "I"},
      {"ctm", 122, "dtgno", "C(20)"},
      {"ctm", 125, "sysfld01", "C(30)"},
      {"ctm", 136, "pointqty", "N(13,3)"},
      {"ctm", 137, "rctmno1", "C(10)"},
      {"ctm", 138, "rctmno2", "C(10)"},
      {"ctmkind", 1, "line_no", "N(5,1)"},
      {"cgitem", 6, "edate", "D"},
      {"cgitem", 15, "maxqty", "N(14,4)"},
      {"cpitem", 4, "goodno", "C(10)"},
      {"sales", 4, "stopmark", "I"},
      {"addr", 5, "type", "C(4)"},
      {"possch", 4, "scbdate", "C(5)"},
      {"sup", 16, "attention4", "C(20)"},
      {"sup", 31, "lcbank", "C(200)"},
      {"sup", 33, "mainprd", "C(250)"},
      {"sup", 38, "addr1", "C(60)"},
      {"sup", 49, "udcname1", "C(20)"},
      {"sup", 56, "ctnshort", "C(10)"},
      {"desk", 3, "clsmark", "I"},
      {"desk", 5, "desknote2", "C(100)"},
      {"sender", 4, "email", "C(50)"},
  };
  for (const auto& f : facts) {
    // Names the table and position in a failure, for example goods #4, as the checks below are the
    // same for each fact.
    SCOPED_TRACE(QStringLiteral("%1 #%2").arg(f.table).arg(f.position).toStdString());
    const TableDef& t = def(f.table);
    // Positions count from 1 and the list from 0, so position 119 of goods reads index 118. The
    // check stops a position past the end before it is used as an index.
    ASSERT_LE(f.position, t.fields.size());
    const FieldDef& field = t.fields[f.position - 1];
    EXPECT_EQ(field.name, QString::fromLatin1(f.name));
    EXPECT_EQ(field.typeText(), QString::fromLatin1(f.type));
  }
}

// Checks the view as a definition and runs no query. Its rows begin at the code typed by the user
// and follow the order of that same field, which is what makes the list a seek list.
TEST_F(GoodsCustomersDefs, SenderSeekListStartsAtTheTypedCodeAndSendsNothing) {
  const ViewDef* v = Registry::instance().view(QStringLiteral("sender_sv"));
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->kind, ViewKind::Seek);
  EXPECT_EQ(v->baseTable, "sender");
  EXPECT_FALSE(v->join.has_value());
  // The loop below reads four columns by index, so the count has to hold first.
  ASSERT_EQ(v->columns.size(), 4);
  const char* names[] = {"sender", "sendername", "deptno", "email"};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(v->columns[i].name, QString::fromLatin1(names[i]));
    EXPECT_EQ(v->columns[i].table, "sender");
    EXPECT_EQ(v->columns[i].field, QString::fromLatin1(names[i]));
    // The columns are marked updatable although the view sends no updates; sendUpdates, checked
    // below, is the setting that turns sending off. There are no key columns either.
    EXPECT_TRUE(v->columns[i].updatable);
    EXPECT_FALSE(v->columns[i].typeOverride.has_value());
  }
  EXPECT_TRUE(v->keyColumns().isEmpty());
  EXPECT_EQ(v->filter, "FROMKEY(sender.sender, ?pkeyvalue)");
  // The parameter name comes from the filter text, without its question mark. It is the name a
  // caller's parameter source is asked for.
  EXPECT_EQ(v->parameters(), QStringList{"pkeyvalue"});
  EXPECT_EQ(v->order, QStringList{"sender.sender"});
  EXPECT_FALSE(v->sendUpdates);
  // Written as database and table joined by an exclamation mark, unlike baseTable, which holds the
  // bare table name.
  EXPECT_EQ(v->updateTables, QStringList{"st!sender"});
}

}  // namespace
