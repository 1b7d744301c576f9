// The definitions of the cheque database CK and the company database GA: fields, tags, the
// views in building order and the properties each view stores.
#include <gtest/gtest.h>

#include "platform/db/schema.h"
#include "schema/ck_builder.h"
#include "schema/ck_tables.h"
#include "schema/ga_builder.h"
#include "schema/ga_tables.h"

namespace sp::schema {
namespace {

using db::Registry;
using db::TableDef;
using db::ViewDef;
using db::ViewKind;

// Registers the definitions of GA and CK once for the suite, then compares the registry with
// expected values written out in the tests. Small helpers look up a table or view and turn field
// types and tags into short text, so a mismatch can be read straight from the failure message.
// Only definitions are examined; no database is opened. The tests read the shared registry without
// changing it, so they do not depend on each other's order.
class CompanionDefs : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    registerGa();
    registerCk();
  }
  // Throws instead of returning null, so callers can use the reference unchecked; googletest
  // reports the exception, with the table's name, as a failure of that test.
  static const TableDef& table(const char* db, const char* name) {
    const TableDef* t = Registry::instance().table(QLatin1String(name), QLatin1String(db));
    if (!t) throw std::runtime_error(std::string("table not registered: ") + name);
    return *t;
  }
  static const ViewDef& view(const QString& name) {
    const ViewDef* v = Registry::instance().view(name);
    if (!v) throw std::runtime_error("view not registered: " + name.toStdString());
    return *v;
  }
  // An unknown field gives "missing" instead of throwing, so the comparison fails with a readable
  // value and the remaining fields are still checked.
  static QString type(const TableDef& t, const char* f) {
    const auto* fd = t.field(QLatin1String(f));
    return fd ? fd->typeText() : QStringLiteral("missing");
  }
  // Writes each tag as name=expression, with "!" added for a unique one and "~" for one that
  // filters deleted rows: dept's tag reads "deptn=deptno~".
  static QStringList tags(const TableDef& t) {
    QStringList out;
    for (const auto& tag : t.tags)
      out << tag.name + "=" + tag.expression + (tag.unique() ? "!" : "") + (tag.filterDeleted ? "~" : "");
    return out;
  }
};

TEST_F(CompanionDefs, CkTablesFieldByField) {
  const struct {
    const char* name;
    int fields;
    QStringList tags;
  } want[] = {
      {"account", 19, {"accountn=accno", "accn=accno"}},
      {"checkin", 48, {"checkinn=cashino", "checkind=cashdate", "checkindd=datadate", "checkino=checkno"}},
      {"checkout", 27, {"checkoutn=cashino", "checkoutd=cashdate", "checkoutdd=datadate", "checkouto=checkno"}},
      {"bankio", 6, {"bankion=tradeno"}},
      {"bkioitem", 10, {"bkioitemn=tradeno"}},
      {"pcaseqno", 1, {}},
      {"pcashio", 7, {"pcashion=tradeno"}},
      {"pcashitem", 12, {"pcashitemn=tradeno+STR(line_no)"}},
  };
  QStringList order;
  for (const auto* t : Registry::instance().tables("CK")) order << t->name;
  // Compared as a whole and in order, because registration order is also the order in which the
  // build announces its tables.
  ASSERT_EQ(order,
            QStringList({"account", "checkin", "checkout", "bankio", "bkioitem", "pcaseqno", "pcashio", "pcashitem"}));
  for (const auto& w : want) {
    const TableDef& t = table("CK", w.name);
    EXPECT_EQ(t.fields.size(), w.fields) << w.name;
    EXPECT_EQ(tags(t), w.tags) << w.name;
    // No field of CK accepts null, so a value that was not entered has to be stored as a blank.
    for (const auto& f : t.fields) EXPECT_FALSE(f.nullable) << w.name << "." << f.name.toStdString();
  }
  const TableDef& in = table("CK", "checkin");
  EXPECT_EQ(in.fields[0].name, "cashino");
  // Index 47 is the last of 48 fields. Together with index 0 and the count, this catches a field
  // inserted, dropped or moved past the end.
  EXPECT_EQ(in.fields[47].name, "agiobkdate");
  for (auto [f, ty] : {std::pair{"outchk", "N(1)"},
                       {"cashday", "N(3)"},
                       {"amount", "N(14,4)"},
                       {"rem", "M"},
                       {"outplace", "L"},
                       {"udfc5", "C(50)"},
                       {"udfn1", "N(14,4)"},
                       {"udfd3", "D"},
                       {"agiobkacc", "C(25)"},
                       {"discond", "N(10,4)"}})
    EXPECT_EQ(type(in, f), ty) << f;
  EXPECT_EQ(type(table("CK", "account"), "baabbr"), "C(20)");
  // The same field name has different widths in two tables: 20 characters in account, 10 here. A
  // change to one must not be copied to the other.
  EXPECT_EQ(type(table("CK", "bankio"), "baabbr"), "C(10)");
  EXPECT_EQ(type(table("CK", "pcashio"), "deldate"), "C(10)");  // text, not a date
  EXPECT_EQ(type(table("CK", "checkout"), "ptake"), "C(20)");
  EXPECT_EQ(table("CK", "checkout").fields[26].name, "ptake");
  EXPECT_EQ(type(table("CK", "pcashitem"), "clsmark"), "N(3)");
  // The line number enters the key as ten characters without decimals.
  const auto& part = table("CK", "pcashitem").tags[0].parts[1];
  // The expression STR(line_no) gives neither width nor decimals, so the parsed part must supply
  // 10 and 0 itself. Both determine the stored key: other values would change its length or its
  // rounding.
  EXPECT_EQ(part.kind, db::TagPart::Str);
  EXPECT_EQ(part.width, 10);
  EXPECT_EQ(part.decimals, 0);
}

TEST_F(CompanionDefs, GaTablesFieldByField) {
  QStringList order;
  for (const auto* t : Registry::instance().tables("GA")) order << t->name;
  ASSERT_EQ(order, QStringList({"company", "case", "dept"}));
  const TableDef& company = table("GA", "company");
  ASSERT_EQ(company.fields.size(), 20);
  // The field name ends in three s; code that reads this column must spell it the same way.
  EXPECT_EQ(company.fields[5].name, "addresss");
  EXPECT_EQ(company.fields[19].name, "ap401no");
  EXPECT_EQ(type(company, "chkrpno"), "N(2)");
  EXPECT_EQ(type(company, "idno"), "C(14)");
  // Two tags share one expression, and both names must stay available for look-ups by tag.
  EXPECT_EQ(tags(company), QStringList({"titlen=titleno", "companyn=titleno"}));
  const TableDef& cs = table("GA", "case");
  ASSERT_EQ(cs.fields.size(), 12);
  EXPECT_EQ(type(cs, "budget"), "N(15,4)");
  EXPECT_EQ(type(cs, "memo"), "M");
  EXPECT_EQ(cs.fields[11].name, "datadate");
  EXPECT_EQ(tags(cs), QStringList({"casen=caseno"}));
  const TableDef& dept = table("GA", "dept");
  EXPECT_EQ(type(dept, "deptno"), "C(2)");
  EXPECT_EQ(type(dept, "deptname"), "C(14)");
  EXPECT_EQ(tags(dept), QStringList({"deptn=deptno~"}));  // the only filtered tag of GA
}

TEST_F(CompanionDefs, ViewsInBuildingOrderWithTheirStoredProperties) {
  const struct {
    const char* name;
    // Seek views are lists to pick from and Edit views write back; in the rows below only the
    // latter have keys and send updates.
    ViewKind kind;
    int columns;
    // checkisv_v reads the same table as checkin_v but is keyed by cashino alone, so its key does
    // not single out one cheque of a receipt.
    QStringList keys;
    // Independent of the updatable count: case_sv and dept_sv mark all their columns updatable and
    // still send nothing. It takes this flag to make a view write.
    bool sends;
    QStringList tables;
    int updatable;  // columns marked updatable
  } want[] = {
      {"account_sv", ViewKind::Seek, 5, {}, false, {"ck!account"}, 0},
      {"account_v", ViewKind::Edit, 19, {"accno"}, true, {"ck!account"}, 19},
      {"checkin_v", ViewKind::Edit, 48, {"cashino", "checkno"}, true, {"ck!checkin"}, 48},
      {"checkin_sv", ViewKind::Seek, 50, {}, false, {"ck!checkin", "st!ctm"}, 0},
      {"checkout_v", ViewKind::Edit, 27, {"cashino", "checkno"}, true, {"ck!checkout"}, 27},
      {"checkout_sv", ViewKind::Seek, 29, {}, false, {"ck!checkout", "st!sup"}, 0},
      {"bankio_sv", ViewKind::Seek, 5, {}, false, {"ck!bankio"}, 0},
      {"bankio_v", ViewKind::Edit, 6, {"tradeno"}, true, {"ck!bankio"}, 6},
      {"bkioitem_v", ViewKind::Edit, 10, {"tradeno", "line_no"}, true, {"ck!bkioitem"}, 10},
      {"checkisv_v", ViewKind::Edit, 48, {"cashino"}, true, {"ck!checkin"}, 48},
      {"pcashio_v", ViewKind::Edit, 7, {"tradeno"}, true, {"ck!pcashio"}, 7},
      {"pcashitem_v", ViewKind::Edit, 12, {"tradeno", "line_no"}, true, {"ck!pcashitem"}, 12},
      {"pcashio_sv", ViewKind::Seek, 7, {}, false, {"ck!pcashio"}, 0},
      {"company_sv", ViewKind::Seek, 20, {}, false, {}, 0},
      {"case_sv", ViewKind::Seek, 12, {}, false, {"ga!case"}, 12},
      {"case_v", ViewKind::Edit, 12, {"caseno"}, true, {"ga!case"}, 12},
      {"dept_sv", ViewKind::Seek, 2, {}, false, {"ga!dept"}, 2},
      {"dept_v", ViewKind::Edit, 2, {"deptno"}, true, {"ga!dept"}, 2},
  };
  QStringList order;
  for (const auto* v : Registry::instance().views("CK")) order << v->name;
  for (const auto* v : Registry::instance().views("GA")) order << v->name;
  QStringList wantOrder;
  for (const auto& w : want) wantOrder << w.name;
  // Views of CK come first, then those of GA, matching the order in which the two lists were
  // appended. Fatal, because the loop below looks the views up by these names.
  ASSERT_EQ(order, wantOrder);
  QStringList steps;
  // Step names are lowered because view names are registered in lower case, while the build
  // announces them in capitals.
  for (const auto& s : ckViewSteps()) steps << QString(s.name).toLower();
  for (const auto& s : gaViewSteps()) steps << QString(s.name).toLower();
  EXPECT_EQ(steps, wantOrder);  // each maker is announced by its own view's name

  for (const auto& w : want) {
    const ViewDef& v = view(w.name);
    SCOPED_TRACE(w.name);
    EXPECT_EQ(v.kind, w.kind);
    EXPECT_EQ(v.columns.size(), w.columns);
    EXPECT_EQ(v.keyColumns(), w.keys);
    EXPECT_EQ(v.sendUpdates, w.sends);
    EXPECT_EQ(v.updateTables, w.tables);
    int updatable = 0;
    for (const auto& c : v.columns) {
      // A bool adds 1 or 0, so this counts the marked columns for the comparison after the loop.
      updatable += c.updatable;
      EXPECT_FALSE(dataType(c).isEmpty()) << c.name.toStdString();
      // Each column writes back to its field of its own table, qualified by the database.
      const QString db = v.database.toLower();
      // Columns joined in from another table are left out, as their update name carries that
      // table's database. For a base column of checkin_v the result is, for instance,
      // "ck!checkin.amount".
      if (c.table == v.baseTable) {
        EXPECT_EQ(updateName(c), db + "!" + v.baseTable + "." + c.name);
      }
    }
    EXPECT_EQ(updatable, w.updatable);
    // The thirteen properties every view stores alike.
    EXPECT_EQ(v.updateType, 1);
    EXPECT_EQ(v.whereType, 3);
    EXPECT_TRUE(v.fetchMemo);
    EXPECT_EQ(v.useMemoSize, 255);
    EXPECT_EQ(v.fetchSize, 100);
    EXPECT_EQ(v.maxRecords, -1);
    EXPECT_FALSE(v.prepared);
    EXPECT_TRUE(v.compareMemo);
    EXPECT_FALSE(v.fetchAsNeeded);
    EXPECT_TRUE(v.comment.isEmpty());
    EXPECT_EQ(v.batchUpdateCount, 1);
    EXPECT_FALSE(v.shareConnection);
    EXPECT_FALSE(v.allowSimultaneousFetch);
  }

  // The names of the seek lists of cheques come from ST.
  const ViewDef& sv = view("checkin_sv");
  // The 48 fields of checkin take indexes 0 to 47, so 48 and 49 are the two customer columns,
  // which makes the 50 expected above.
  EXPECT_EQ(updateName(sv.columns[48]), "st!ctm.ctmname");
  EXPECT_EQ(dataType(sv.columns[49]), "C(50)");
  const ViewDef& out = view("checkout_sv");
  // Here the 27 fields of checkout end at index 26, so 28 is the second supplier column and the
  // last of 29.
  EXPECT_EQ(updateName(out.columns[28]), "st!sup.shortname");
  // Ten characters, against fifty for the last column of checkin_sv: the two seek lists do not
  // share a width.
  EXPECT_EQ(dataType(out.columns[28]), "C(10)");
  EXPECT_EQ(dataType(view("checkin_v").columns[6]), "N(1)");
  // Lists five columns where the table has six fields, so the names are spelled out in order; the
  // lambda is called on the spot to collect them.
  EXPECT_EQ(QStringList({"tradeno", "accno", "bkaccno", "baabbr", "tradedate"}), [] {
    QStringList n;
    for (const auto& c : view("bankio_sv").columns) n << c.name;
    return n;
  }());
  // Seven columns for the table's seven fields, so the last column of the list is also the last
  // field.
  EXPECT_EQ(view("pcashio_sv").columns.last().name, "deldate");  // every field, the remark too
}

}  // namespace
}  // namespace sp::schema
