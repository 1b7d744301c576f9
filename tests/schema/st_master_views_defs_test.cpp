// Definitions of the master-data views of ST: kind, columns, keys, updatable
// marks, update tables, order, parameters and the particular columns and
// filters the screens depend on.
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/db/schema.h"
#include "schema/st_tables.h"
#include "support/dbfixture.h"

using namespace sp::schema;
using sp::db::Registry;
using sp::db::ViewDef;
using sp::db::ViewKind;

namespace {

// Expected values for one view, paired with the function that defines it. The fixtures call make
// for the rows in turn, and the tests then look each view up by name in the Registry and compare
// it with its row. StMasterViews does this on the definitions alone, StMasterViewsOnDatabase on
// tables and cursors of a real database, so a changed definition must be matched here before
// either passes.
struct ViewFacts {
  const char* name;
  void (*make)(Builder&);
  // Counts from 1, so the test reads steps[place - 1]: kind_v at 3 is steps[2]. Rows are grouped
  // by area, so places do not rise down the list.
  int place;  // among the builder's 67 views, from 1
  ViewKind kind;
  const char* base;
  // Joined columns count too: bom_v has 8, of which 6 come from bom and 2 from goods. The number
  // is checked against the definition and again against the opened cursor.
  int columns;
  // Filled for the Edit and Full rows, empty for Seek and Combo.
  QStringList keys;
  // How many columns carry the updatable mark. A mark alone does not make a view write: kind_sv
  // marks both its columns and still has sendUpdates false.
  int updatable;
  // Independent of the marks: kind_sv2 names st!kind with no column marked, while bom_sv names no
  // table.
  QStringList updateTables;
  // Qualified as table.field. For a Seek row the first entry also builds the expected start of the
  // filter, so that row needs at least one.
  QStringList order;
  // Names without the question mark of the filter text. A child view's parameter is the parent's
  // name and field, such as bom_v.prodno, and open() must be given it under exactly that name.
  QStringList parameters;
};

// The single parameter of the Seek rows: the value the list starts from.
const QStringList kStartKey = {QStringLiteral("pkeyvalue")};
// Short names that keep the rows below readable. Edit and Full are the two kinds whose views send
// updates.
const auto Edit = ViewKind::Edit;
const auto Seek = ViewKind::Seek;
const auto Combo = ViewKind::Combo;
const auto Full = ViewKind::FullEdit;

// One row per view, grouped by the screens' areas.
const QList<ViewFacts>& facts() {
  // Built once, on the first call, and returned by reference, so the tests and fixtures loop over
  // the same rows. The fixtures also define the views in this order. A row added or removed
  // changes the count of 51 asserted below.
  static const QList<ViewFacts> rows = {
      // Goods and goods categories.
      {"kind_v", &MakeView_KIND_V, 3, Edit, "kind", 32, {"kindno", "line_no"}, 32, {"st!kind"}, {"kind.line_no"}, {}},
      {"goods_sv", &MakeView_GOODS_SV, 12, Seek, "goods", 111, {}, 6, {"st!goods"}, {"goods.goodno"}, kStartKey},
      {"goods_uv", &MakeView_GOODS_UV, 40, Full, "goods", 119, {"goodno"}, 119, {"st!goods"}, {"goods.goodno"}, {}},
      {"kind_sv", &MakeView_KIND_SV, 48, Seek, "kind", 2, {}, 2, {"st!kind"}, {"kind.line_no"}, kStartKey},
      {"kind_sv2", &MakeView_KIND_SV2, 49, Seek, "kind", 2, {}, 0, {"st!kind"}, {"kind.kindno"}, kStartKey},
      // Combo meals, catalogue pages, stopped sales.
      {"bom_v", &MakeView_BOM_V, 6, Edit, "bom", 8, {"prodno"}, 6, {"st!bom"}, {"bom.prodno"}, {}},
      {"bitem_v",
       &MakeView_BITEM_V,
       7,
       Edit,
       "bitem",
       13,
       {"prodno", "goodno"},
       13,
       {"st!bitem"},
       {"bitem.prodno", "bitem.line_no"},
       {"bom_v.prodno"}},
      {"bom_sv", &MakeView_BOM_SV, 8, Seek, "bom", 5, {}, 0, {}, {"bom.prodno"}, kStartKey},
      {"posgset_sv",
       &MakeView_POSGSET_SV,
       53,
       Seek,
       "posgset",
       33,
       {},
       33,
       {"st!posgset"},
       {"posgset.thno"},
       kStartKey},
      {"endsales_v",
       &MakeView_ENDSALES_V,
       67,
       Edit,
       "endsales",
       7,
       {"line_no", "goodno"},
       7,
       {"st!endsales"},
       {"endsales.goodno", "endsales.line_no"},
       {}},
      // Customers.
      {"ctm_sv", &MakeView_CTM_SV, 2, Seek, "ctm", 22, {}, 19, {"st!ctm"}, {"ctm.ctmno"}, kStartKey},
      {"ctmkind_cv", &MakeView_CTMKIND_CV, 16, Combo, "ctmkind", 2, {}, 0, {}, {"ctmkind.line_no"}, {}},
      {"ctmkind_v",
       &MakeView_CTMKIND_V,
       17,
       Edit,
       "ctmkind",
       2,
       {"line_no"},
       2,
       {"st!ctmkind"},
       {"ctmkind.line_no"},
       {}},
      {"ctmgood_v", &MakeView_CTMGOOD_V, 21, Edit, "ctmgood", 3, {"ctmno"}, 3, {"st!ctmgood"}, {"ctmgood.ctmno"}, {}},
      {"ctmgood_sv", &MakeView_CTMGOOD_SV, 22, Seek, "ctmgood", 3, {}, 0, {}, {"ctmgood.ctmno"}, kStartKey},
      {"cgitem_v",
       &MakeView_CGITEM_V,
       23,
       Edit,
       "cgitem",
       15,
       {"ctmno", "goodno", "remark", "supno"},
       15,
       {"st!cgitem"},
       {"cgitem.ctmno", "cgitem.goodno"},
       {"ctmgood_v.ctmno"}},
      {"cpitem_v",
       &MakeView_CPITEM_V,
       30,
       Edit,
       "cpitem",
       10,
       {"ctmno", "line_no", "goodno"},
       10,
       {"st!cpitem"},
       {"cpitem.ctmno", "cpitem.line_no", "cpitem.goodno"},
       {"ctmp_v.ctmno"}},
      {"ctmgrade_v",
       &MakeView_CTMGRADE_V,
       31,
       Edit,
       "ctmgrade",
       2,
       {"gradeno"},
       2,
       {"st!ctmgrade"},
       {"ctmgrade.gradeno"},
       {}},
      {"ctmgrade_sv", &MakeView_CTMGRADE_SV, 32, Seek, "ctmgrade", 2, {}, 0, {}, {"ctmgrade.gradeno"}, kStartKey},
      {"ctm_uv", &MakeView_CTM_UV, 43, Full, "ctm", 138, {"ctmno"}, 138, {"st!ctm"}, {"ctm.ctmno"}, {}},
      {"cgitem2_v",
       &MakeView_CGITEM2_V,
       51,
       Edit,
       "cgitem",
       15,
       {"ctmno", "goodno", "remark", "supno"},
       15,
       {"st!cgitem"},
       {"cgitem.ctmno", "cgitem.goodno"},
       {"goods.goodno"}},
      // Users and rights.
      {"usermark_v",
       &MakeView_USERMARK_V,
       33,
       Edit,
       "usermark",
       17,
       {"logno"},
       17,
       {"st!usermark"},
       {"usermark.logno"},
       {}},
      {"useritem_v",
       &MakeView_USERITEM_V,
       34,
       Edit,
       "useritem",
       18,
       {"logno", "funno"},
       18,
       {"st!useritem"},
       {"useritem.logno", "useritem.funno"},
       {"usermark_v.logno"}},
      {"usermark_sv", &MakeView_USERMARK_SV, 35, Seek, "usermark", 2, {}, 0, {}, {"usermark.logno"}, kStartKey},
      {"useritem2_v",
       &MakeView_USERITEM2_V,
       45,
       Edit,
       "useritem2",
       18,
       {"logno", "funno"},
       18,
       {"st!useritem2"},
       {"useritem2.funno"},
       {"usermark_v.logno"}},
      {"psusermark_v",
       &MakeView_PSUSERMARK_V,
       55,
       Edit,
       "psusermark",
       20,
       {"logno"},
       20,
       {"st!psusermark"},
       {"psusermark.logno"},
       {}},
      {"psuseritem_v",
       &MakeView_PSUSERITEM_V,
       56,
       Edit,
       "psuseritem",
       18,
       {"logno", "funno"},
       18,
       {"st!psuseritem"},
       {"psuseritem.logno", "psuseritem.funno"},
       {"psusermark_v.logno"}},
      {"psusermark_sv",
       &MakeView_PSUSERMARK_SV,
       57,
       Seek,
       "psusermark",
       20,
       {},
       0,
       {"st!psusermark"},
       {"psusermark.logno"},
       kStartKey},
      {"psuseritem2_v",
       &MakeView_PSUSERITEM2_V,
       64,
       Edit,
       "psuseritem2",
       18,
       {"logno", "funno"},
       18,
       {"st!psuseritem2"},
       {"psuseritem2.logno", "psuseritem2.funno"},
       {"psusermark_v.logno"}},
      // Reference lists and system tables.
      {"sales_v", &MakeView_SALES_V, 1, Edit, "sales", 4, {"salesno"}, 4, {"st!sales"}, {"sales.salesno"}, {}},
      {"sales_sv", &MakeView_SALES_SV, 11, Seek, "sales", 4, {}, 0, {"st!sales"}, {"sales.salesno"}, kStartKey},
      {"sales_cv", &MakeView_SALES_CV, 18, Combo, "sales", 4, {}, 0, {"st!sales"}, {"sales.salesno"}, {}},
      {"cur_v", &MakeView_CUR_V, 4, Edit, "currency", 5, {"curtype"}, 5, {"st!currency"}, {"currency.curtype"}, {}},
      {"cur_sv", &MakeView_CUR_SV, 9, Seek, "currency", 5, {}, 5, {"st!currency"}, {"currency.curtype"}, kStartKey},
      {"currency_cv", &MakeView_CURRENCY_CV, 19, Combo, "currency", 2, {}, 0, {}, {"currency.curtype"}, {}},
      {"stock_v", &MakeView_STOCK_V, 5, Edit, "stock", 3, {"stno"}, 3, {"st!stock"}, {"stock.stno"}, {}},
      {"stock_sv", &MakeView_STOCK_SV, 10, Seek, "stock", 3, {}, 0, {"st!stock"}, {"stock.stno"}, kStartKey},
      {"stock_cv", &MakeView_STOCK_CV, 20, Combo, "stock", 3, {}, 0, {"st!stock"}, {"stock.stno"}, {}},
      {"sup_sv", &MakeView_SUP_SV, 52, Seek, "sup", 56, {}, 0, {"st!sup"}, {"sup.supno"}, kStartKey},
      {"tkind_v", &MakeView_TKIND_V, 41, Edit, "tkind", 5, {"tkindno"}, 5, {"st!tkind"}, {"tkind.tkindno"}, {}},
      {"desk_v", &MakeView_DESK_V, 54, Edit, "desk", 5, {"deskno"}, 5, {"st!desk"}, {"desk.deskno"}, {}},
      {"sender_v", &MakeView_SENDER_V, 66, Edit, "sender", 4, {"sender"}, 4, {"st!sender"}, {"sender.sender"}, {}},
      {"possch_v",
       &MakeView_POSSCH_V,
       38,
       Edit,
       "possch",
       6,
       {"line_no", "schno"},
       6,
       {"st!possch"},
       {"possch.schno", "possch.line_no"},
       {}},
      {"possch_sv",
       &MakeView_POSSCH_SV,
       37,
       Seek,
       "possch",
       6,
       {},
       0,
       {"st!possch"},
       {"possch.schno", "possch.line_no"},
       kStartKey},
      {"phmst_v", &MakeView_PHMST_V, 44, Edit, "phmst", 3, {"phmstno"}, 3, {"st!phmst"}, {"phmst.phmstno"}, {}},
      {"phrase_v",
       &MakeView_PHRASE_V,
       14,
       Edit,
       "phrase",
       4,
       {"phmstno", "pkno"},
       4,
       {"st!phrase"},
       {"phrase.phrasename"},
       {"phmst_v.phmstno"}},
      {"phrase_sv", &MakeView_PHRASE_SV, 13, Seek, "phrase", 4, {}, 0, {"st!phrase"}, {"phrase.phrasename"}, kStartKey},
      {"addr_sv", &MakeView_ADDR_SV, 15, Seek, "addr", 5, {}, 0, {}, {"addr.serno"}, kStartKey},
      {"helpzq_sv", &MakeView_HELPZQ_SV, 36, Seek, "helpzq", 4, {}, 0, {}, {"helpzq.helpno"}, kStartKey},
      {"com_sv", &MakeView_COM_SV, 39, Seek, "com", 11, {}, 11, {"st!com"}, {"com.comno"}, kStartKey},
      {"badrecp_sv",
       &MakeView_BADRECP_SV,
       65,
       Seek,
       "badrecp",
       3,
       {},
       3,
       {"st!badrecp"},
       {"badrecp.recpno"},
       kStartKey},
  };
  return rows;
}

// Readable failure output for lists of names.
std::string text(const QStringList& l) { return l.join(QLatin1Char(',')).toStdString(); }

// Checks definitions without a database: the Builder here is given none, and what it registers is
// read back through Registry::instance().
class StMasterViews : public ::testing::Test {
 protected:
  // Runs once for the suite. The Builder is local and gone when the tests start, so they depend on
  // the Registry keeping the definitions. The tables are made too because the column test looks up
  // each column's table and field there.
  static void SetUpTestSuite() {
    Builder b;
    for (const auto& s : stTableSteps()) s.make(b);
    for (const auto& f : facts()) f.make(b);
    // The make functions return nothing; a failure is held by the builder, so one check after the
    // loops covers the tables and the views together.
    ASSERT_TRUE(b.ok()) << b.error().toStdString();
  }

  // Throws on an unknown name because it has to return a reference, which leaves no room for a
  // null result. GoogleTest reports the exception as a failure of the running test.
  static const ViewDef& view(const char* name) {
    const ViewDef* v = Registry::instance().view(QLatin1String(name));
    if (!v) throw std::runtime_error(std::string("view not registered: ") + name);
    return *v;
  }

  // Keeps definition order, which lets tests check positions with mid(), indexOf() and last().
  static QStringList columnNames(const ViewDef& v) {
    QStringList out;
    for (const auto& c : v.columns) out.append(c.name);
    return out;
  }
};

TEST_F(StMasterViews, EachViewHasItsKindColumnsKeysMarksOrderAndParameters) {
  // Pins the number of rows, so a row lost from the list fails here instead of quietly shrinking
  // what the loops check.
  ASSERT_EQ(facts().size(), 51);
  const auto& steps = stViewSteps();
  // Asserted before the loop because place - 1 indexes this list; with 67 steps the places 1 to 67
  // stay in range.
  ASSERT_EQ(steps.size(), 67);
  for (const auto& f : facts()) {
    // Adds the view's name to a failure inside the loop, since the checks themselves do not show
    // which row they came from.
    SCOPED_TRACE(f.name);
    const ViewDef& v = view(f.name);
    EXPECT_EQ(v.database.toStdString(), "ST");
    // Step names are upper case and view names lower case: kind_v is compared as KIND_V.
    EXPECT_EQ(std::string(steps[f.place - 1].name), QString::fromLatin1(f.name).toUpper().toStdString());
    // Compares function pointers, which catches a step that has the right name but runs another
    // view's function.
    EXPECT_EQ(steps[f.place - 1].make, f.make);
    EXPECT_EQ(v.kind, f.kind);
    EXPECT_EQ(v.baseTable.toStdString(), f.base);
    EXPECT_EQ(v.columns.size(), f.columns);
    // Joined into one string, so the order of the keys counts as well as their names: useritem_v
    // must give "logno,funno".
    EXPECT_EQ(text(v.keyColumns()), text(f.keys));
    // Counts marks instead of naming columns: bom_v must reach 6 of 8. Which columns hold them is
    // checked by name only for particular views further down.
    int updatable = 0;
    for (const auto& c : v.columns) updatable += c.updatable ? 1 : 0;
    EXPECT_EQ(updatable, f.updatable);
    EXPECT_EQ(text(v.updateTables), text(f.updateTables));
    EXPECT_EQ(text(v.order), text(f.order));
    EXPECT_EQ(text(v.parameters()), text(f.parameters));
    // Follows from the kind, not from the marks or update tables. Seek and Combo views must have
    // it false even where a row lists an update table.
    EXPECT_EQ(v.sendUpdates, f.kind == Edit || f.kind == Full);
    // The thirteen stored properties shared by every view.
    EXPECT_EQ(v.updateType, 1);
    EXPECT_EQ(v.whereType, 3);
    EXPECT_EQ(v.useMemoSize, 255);
    EXPECT_EQ(v.fetchSize, 100);
    EXPECT_EQ(v.maxRecords, -1);
    EXPECT_EQ(v.batchUpdateCount, 1);
    EXPECT_TRUE(v.fetchMemo && v.compareMemo);
    // One true value among the four is enough to fail this line.
    EXPECT_FALSE(v.prepared || v.fetchAsNeeded || v.shareConnection || v.allowSimultaneousFetch);
    EXPECT_TRUE(v.comment.isEmpty());
  }
}

// Every column names a real field; its type is the field's except where a list
// is stored narrower; a seek list starts at its first order field.
TEST_F(StMasterViews, ColumnsTakeTheirFieldsTypesAndSeekListsStartAtTheirKey) {
  // Keyed by view.column, with the narrower type as typeText() writes it. A column not listed here
  // must have no override.
  const QMap<QString, QString> overrides = {{"bom_sv.goodname", "C(40)"}, {"phrase_sv.phraseno", "C(5)"}};
  // Proves that both listed columns were met. If one were renamed, its id would no longer match,
  // the else branch would accept it and only this count would fall to 1.
  int overridden = 0;
  for (const auto& f : facts()) {
    SCOPED_TRACE(f.name);
    const ViewDef& v = view(f.name);
    for (const auto& c : v.columns) {
      // The view may name a table the Registry lacks, so the pointer is asserted before t->field()
      // uses it; the field pointer is asserted in the same way.
      const auto* t = Registry::instance().table(c.table, QStringLiteral("ST"));
      ASSERT_NE(t, nullptr) << c.table.toStdString();
      const auto* field = t->field(c.field);
      ASSERT_NE(field, nullptr) << (c.table + "." + c.field).toStdString();
      // A column may come from the base table or from the one joined table. The join is optional
      // and is tested before its table is read.
      EXPECT_TRUE(c.table == v.baseTable || (v.join && c.table == v.join->table)) << c.name.toStdString();
      const QString id = v.name + "." + c.name;
      if (overrides.contains(id)) {
        ASSERT_TRUE(c.typeOverride.has_value()) << id.toStdString();
        EXPECT_EQ(c.typeOverride->typeText().toStdString(), overrides[id].toStdString());
        ++overridden;
      } else {
        EXPECT_FALSE(c.typeOverride.has_value()) << id.toStdString();
      }
    }
    // removeDuplicates() returns how many entries it dropped from this temporary list, so 0 means
    // the names are unique.
    EXPECT_EQ(columnNames(v).removeDuplicates(), 0) << "column names repeat";
    // phrase_sv is left out because it filters by title and orders by phrase text, so its first
    // order field is not its start key.
    if (f.kind == Seek && QString(f.name) != "phrase_sv") {
      // For kind_sv the expected start is "FROMKEY(kind.line_no, ?pkeyvalue)", for kind_sv2 the
      // same with kind.kindno. A prefix test is used because some filters go on, as goods_sv does
      // with its stopmark condition.
      EXPECT_TRUE(v.filter.startsWith("FROMKEY(" + f.order[0] + ", ?pkeyvalue)")) << v.filter.toStdString();
    }
  }
  EXPECT_EQ(overridden, 2);
}

TEST_F(StMasterViews, GoodsPickerListLeavesOutSomeFieldsAndTakesRgoodnoTwice) {
  const ViewDef& v = view("goods_sv");
  const QStringList names = columnNames(v);
  // Index 105 is the 106th column. With the five names after it the list ends at 111, the count in
  // the view's row.
  EXPECT_EQ(names.indexOf("mgoodno"), 105);
  EXPECT_EQ(text(names.mid(105)),
            text(QStringList({"mgoodno", "scqty", "rgoodno_a", "rgoodno_b", "lminqty", "gverno"})));
  // The marks sit on the last six columns, indexes 105 to 110, and nowhere before; this gives the
  // 6 updatable columns of the row.
  for (const auto& c : v.columns) EXPECT_EQ(c.updatable, v.columnIndex(c.name) >= 105) << c.name.toStdString();
  // columnIndex() gives -1 for an absent name. Plain rgoodno is absent because the field appears
  // under two other names, so code reading this list must use rgoodno_a or rgoodno_b.
  for (const char* missing : {"rgoodno", "listprice6", "listprice10", "cobmk", "mrate", "gtaxmark", "pgmark"})
    EXPECT_EQ(v.columnIndex(missing), -1) << missing;
  // Column name and source field differ here: both columns read goods.rgoodno, and the suffix
  // keeps the names unique within the view.
  for (const char* twice : {"rgoodno_a", "rgoodno_b"}) {
    const auto& c = v.columns[v.columnIndex(twice)];
    EXPECT_EQ(c.table.toStdString(), "goods");
    EXPECT_EQ(c.field.toStdString(), "rgoodno");
  }
  // Searched for within the filter, since the start-key test stands in front of it.
  EXPECT_TRUE(v.filter.contains("goods.stopmark = 0"));
}

TEST_F(StMasterViews, ParticularColumnsFiltersAndJoins) {
  // The customer picker's own column order: outside third, addressc last.
  const QStringList ctm = columnNames(view("ctm_sv"));
  EXPECT_EQ(text(ctm.mid(0, 3)), text(QStringList({"ctmno", "ctmname", "outside"})));
  EXPECT_EQ(ctm.last().toStdString(), "addressc");
  // The first three columns are unmarked and the other 19 of 22 marked, which agrees with the
  // view's row.
  for (const auto& c : view("ctm_sv").columns)
    EXPECT_EQ(c.updatable, !QStringList({"ctmno", "ctmname", "outside"}).contains(c.name)) << c.name.toStdString();

  // Combo headers look up goods by code and never write the looked-up columns.
  for (const char* name : {"bom_v", "bom_sv"}) {
    // Asserts the join before reading it. prodno of bom is matched with goodno of goods, two
    // differently named fields holding the same code.
    const ViewDef& v = view(name);
    ASSERT_TRUE(v.join.has_value()) << name;
    EXPECT_EQ(v.join->table.toStdString(), "goods");
    EXPECT_EQ(v.join->localField.toStdString(), "prodno");
    EXPECT_EQ(v.join->foreignField.toStdString(), "goodno");
  }
  // Indexes 0 to 5 are the combo's own columns; the two joined ones follow at 6 and 7. A column
  // inserted earlier would shift them and break the index checks below.
  EXPECT_EQ(text(columnNames(view("bom_v")).mid(6)), text(QStringList({"goodname", "unit"})));
  EXPECT_EQ(view("bom_v").columns[6].table.toStdString(), "goods");
  EXPECT_FALSE(view("bom_v").columns[6].updatable || view("bom_v").columns[7].updatable);
  // Here the joined goodname stands in the middle, unlike in bom_v, so indexes from one view do
  // not carry over to the other.
  EXPECT_EQ(text(columnNames(view("bom_sv"))),
            text(QStringList({"prodno", "datadate", "goodname", "quantity", "unit"})));

  EXPECT_EQ(text(columnNames(view("currency_cv"))), text(QStringList({"curtype", "exrate"})));
  EXPECT_EQ(text(columnNames(view("usermark_sv"))), text(QStringList({"logno", "logname"})));
  EXPECT_EQ(columnNames(view("usermark_v")).last().toStdString(), "salesno");
  // The first 17 places are skipped and the last three named, which together make the 20 columns
  // of the view.
  EXPECT_EQ(text(columnNames(view("psusermark_v")).mid(17)), text(QStringList({"posmark", "pricemark", "qtymark"})));

  // Title equality with the shorter-operand rule, not a start-key test.
  EXPECT_EQ(view("phrase_sv").filter.toStdString(), "STARTS(phrase.phmstno, ?pkeyvalue)");
  // Stopped employees: left out of the lists, shown by the edit view.
  EXPECT_TRUE(view("sales_sv").filter.contains("sales.stopmark <> 1"));
  EXPECT_EQ(view("sales_cv").filter.toStdString(), "sales.stopmark <> 1");
  // No filter, so a stopped employee can still be opened and changed.
  EXPECT_TRUE(view("sales_v").filter.isEmpty());
  // Lines of the parent's current row.
  EXPECT_EQ(view("bitem_v").filter.toStdString(), "bitem.prodno = ?bom_v.prodno");
  // Reads the same cgitem table as cgitem_v, but by goods instead of by customer: one goods code
  // with the prices of its customers.
  EXPECT_EQ(view("cgitem2_v").filter.toStdString(), "cgitem.goodno = ?goods.goodno");
  EXPECT_EQ(view("phrase_v").filter.toStdString(), "phrase.phmstno = ?phmst_v.phmstno");
}

// The definitions run on a real database: every view opens, and the filters,
// joins and narrowed columns give the rows and values the screens rely on.
class StMasterViewsOnDatabase : public sp::test::DbFixture {
 protected:
  // Runs before each test, for each backend, so a test finds the tables and views made and no rows
  // from another test. The base SetUp comes first because db_ is used right after it.
  void SetUp() override {
    DbFixture::SetUp();
    // A failed ASSERT in the base SetUp returns from that function alone. Without this check the
    // code below would go on to build on a database that was not set up.
    if (HasFatalFailure()) return;
    // Given the database, unlike the builder of StMasterViews, so that the tests can insert into
    // the tables and open the views.
    Builder b(db_.get());
    for (const auto& s : stTableSteps()) s.make(b);
    for (const auto& f : facts()) f.make(b);
    ASSERT_TRUE(b.ok()) << b.error().toStdString();
  }

  // Adds rows through a table cursor and writes them with one save() at the end. Fields a row
  // leaves out keep what append() gives them; goods without a stopmark, for instance, pass the
  // "stopmark = 0" filter.
  void insert(const char* table, const QList<QVariantMap>& rows) {
    QString err;
    auto c = sp::db::Cursor::openTable(*db_, QLatin1String(table), sp::db::Buffering::Table, &err);
    ASSERT_TRUE(c) << err.toStdString();
    for (const auto& r : rows) {
      c->append();
      for (auto it = r.begin(); it != r.end(); ++it) ASSERT_TRUE(c->setValue(it.key(), it.value())) << table;
    }
    ASSERT_TRUE(c->save(false, &err)) << err.toStdString();
  }

  // Opens a view with every parameter empty but those given.
  std::unique_ptr<sp::db::Cursor> open(const char* name, const QVariantMap& params = {}) {
    QString err;
    // The callback answers a parameter by its name, and a name missing from params becomes an
    // empty string. An empty start key lets a seek list begin at its first row, while an empty
    // parent code matches no line.
    auto c = sp::db::Cursor::openView(
        *db_, *Registry::instance().view(QLatin1String(name)),
        [params](const QString& p) -> std::optional<QVariant> { return params.value(p, QString()); },
        sp::db::Buffering::Table, &err);
    // EXPECT, not ASSERT, because this function returns a value and ASSERT works only in void
    // functions. Callers that go on using the cursor check it for null.
    EXPECT_TRUE(c) << name << ": " << err.toStdString();
    return c;
  }

  // Walks the whole cursor and leaves it past the last row, so a caller must call first() before
  // reading fields again. Values are trimmed so that the padding of fixed-width fields does not
  // enter the comparison.
  static QStringList column(sp::db::Cursor& c, const char* name) {
    QStringList out;
    for (bool ok = c.first(); ok; ok = c.next()) out.append(c.text(QLatin1String(name)).trimmed());
    return out;
  }
};

TEST_P(StMasterViewsOnDatabase, EveryViewOpensWithItsColumns) {
  for (const auto& f : facts()) {
    // Nothing has been inserted in this test and no parameter is given, so child views open too
    // and each result must be empty with its full set of columns.
    auto c = open(f.name);
    ASSERT_TRUE(c) << f.name;
    EXPECT_EQ(c->columnCount(), f.columns) << f.name;
    EXPECT_TRUE(c->isEmpty()) << f.name;
  }
}

TEST_P(StMasterViewsOnDatabase, SeekListsFiltersJoinsAndNarrowColumns) {
  // Fifty characters: longer than the 40 that bom_sv keeps, so a cut shows, and short enough for
  // goods.goodname to hold whole.
  const QString longName = QString(50, QLatin1Char('N'));
  insert("goods", {{{"goodno", "G001"}, {"goodname", "Tea"}, {"rgoodno", "R1"}},
                   {{"goodno", "G002"}, {"goodname", "Old"}, {"stopmark", 1}},
                   {{"goodno", "G003"}, {"goodname", longName}, {"unit", "CUP"}}});
  // G003 has a goods row and X999 has none, which shows whether the join keeps a combo without a
  // match.
  insert("bom", {{{"prodno", "G003"}}, {{"prodno", "X999"}}});
  insert("bitem", {{{"prodno", "G003"}, {"goodno", "G001"}, {"line_no", 1}}});
  // S3 with stopmark 2 tells "<> 1" apart from a test for zero: it must stay in the lists while S2
  // drops out.
  insert("sales", {{{"salesno", "S1"}}, {{"salesno", "S2"}, {"stopmark", 1}}, {{"salesno", "S3"}, {"stopmark", 2}}});
  // The phrases go in as b, a, c so that a result in text order cannot come from insertion order.
  // T12 begins with T1, which separates the prefix test from plain equality.
  insert("phrase", {{{"phraseno", "ABCDEFGH"}, {"phrasename", "b"}, {"phmstno", "T1"}},
                    {{"phraseno", "X"}, {"phrasename", "a"}, {"phmstno", "T12"}},
                    {{"phraseno", "Y"}, {"phrasename", "c"}, {"phmstno", "U1"}}});

  // Discontinued goods never come; rgoodno comes twice.
  auto goods = open("goods_sv");
  ASSERT_TRUE(goods);
  EXPECT_EQ(text(column(*goods, "goodno")), "G001,G003");
  // column() has run to the end, so the cursor goes back to G001 before its fields are read.
  ASSERT_TRUE(goods->first());
  EXPECT_EQ(goods->text("rgoodno_a").trimmed().toStdString(), "R1");
  EXPECT_EQ(goods->text("rgoodno_b").trimmed().toStdString(), "R1");
  // The start key itself is a stopped item, so the list begins at the next code, G003; G001 sorts
  // before the key.
  goods = open("goods_sv", {{"pkeyvalue", "G002"}});
  EXPECT_EQ(text(column(*goods, "goodno")), "G003");
  // H sorts after the G codes, so nothing is left and the list opens empty without an error.
  goods = open("goods_sv", {{"pkeyvalue", "H"}});
  EXPECT_TRUE(goods->isEmpty());

  // A combo without a goods row still comes; the pick list cuts the name to 40.
  auto bomSv = open("bom_sv");
  ASSERT_TRUE(bomSv);
  EXPECT_EQ(text(column(*bomSv, "prodno")), "G003,X999");
  ASSERT_TRUE(bomSv->first());
  // Of the 50 characters the first 40 remain, by the C(40) override; bom_v below has no override
  // and returns all 50.
  EXPECT_EQ(bomSv->text("goodname").trimmed(), longName.left(40));
  EXPECT_EQ(bomSv->text("unit").trimmed().toStdString(), "CUP");
  auto bomV = open("bom_v");
  ASSERT_TRUE(bomV && bomV->first());
  EXPECT_EQ(bomV->text("goodname").trimmed(), longName);

  // Lines of the parent's code only; a blank parent shows none.
  EXPECT_EQ(open("bitem_v", {{"bom_v.prodno", "G003"}})->count(), 1);
  EXPECT_TRUE(open("bitem_v")->isEmpty());

  // Stopped employees (1) are left out of the lists, not out of the edit view.
  EXPECT_EQ(text(column(*open("sales_sv"), "salesno")), "S1,S3");
  EXPECT_EQ(text(column(*open("sales_cv"), "salesno")), "S1,S3");
  EXPECT_EQ(text(column(*open("sales_v"), "salesno")), "S1,S2,S3");

  // Title equality with the shorter operand, in phrase-text order; phraseno cut to 5.
  auto phrases = open("phrase_sv", {{"pkeyvalue", "T1"}});
  ASSERT_TRUE(phrases);
  EXPECT_EQ(text(column(*phrases, "phrasename")), "a,b");
  // Same row order as the names above: phrase a has X, phrase b has ABCDEFGH cut to ABCDE.
  EXPECT_EQ(text(column(*phrases, "phraseno")), "X,ABCDE");
  // An empty key is the shorter operand for every title, so all three phrases match.
  EXPECT_EQ(text(column(*open("phrase_sv"), "phrasename")), "a,b,c");
  // The edit view compares for equality: T12 is left out, and phraseno comes back in full, not cut
  // to 5.
  EXPECT_EQ(text(column(*open("phrase_v", {{"phmst_v.phmstno", "T1"}}), "phraseno")), "ABCDEFGH");
}

TEST_P(StMasterViewsOnDatabase, EditViewsOrderAndWriteBackTheirOwnRows) {
  // kind_v orders by the text of the item number.
  insert("kind", {{{"kindno", "Drinks"}, {"line_no", "9"}}, {{"kindno", "Cakes"}, {"line_no", "10"}}});
  // line_no is text here, and "1" sorts before "9", so 10 precedes 9. Numeric order would give
  // "9,10".
  EXPECT_EQ(text(column(*open("kind_v"), "line_no")), "10,9");

  // Two special prices of one customer for the same goods, told apart by remark.
  insert("cgitem", {{{"ctmno", "C1"}, {"goodno", "G1"}, {"remark", "A"}, {"saleprice", 10}},
                    {{"ctmno", "C1"}, {"goodno", "G1"}, {"remark", "B"}, {"saleprice", 20}},
                    {{"ctmno", "C2"}, {"goodno", "G1"}, {"saleprice", 30}}});
  auto lines = open("cgitem_v", {{"ctmgood_v.ctmno", "C1"}});
  ASSERT_TRUE(lines);
  ASSERT_EQ(lines->count(), 2);
  // Both rows share ctmno and goodno. remark is part of the view's key, and without it the update
  // below could not single out row B.
  ASSERT_TRUE(lines->locate([](const sp::db::Cursor& c) { return c.text("remark").trimmed() == "B"; }));
  ASSERT_TRUE(lines->setValue("saleprice", 25));
  QString err;
  ASSERT_TRUE(lines->save(false, &err)) << err.toStdString();
  // Reads the rows back through another view and a new cursor, so the result shows what was stored
  // and not what the first cursor still holds.
  auto all = open("cgitem2_v", {{"goods.goodno", "G1"}});
  ASSERT_TRUE(all);
  QStringList prices;
  for (bool ok = all->first(); ok; ok = all->next())
    prices << all->text("ctmno").trimmed() + all->text("remark").trimmed() + "=" + all->num("saleprice").toString(0);
  // The view orders by ctmno and goodno, which are equal for the two C1 rows; sorting here makes
  // their sequence certain.
  prices.sort();
  // B went from 20 to 25, A kept 10 and C2 kept 30, so the save touched one row. C2 has a blank
  // remark, hence no letter before the equals sign.
  EXPECT_EQ(text(prices), "C1A=10,C1B=25,C2=30");
}

// Runs each TEST_P above once per backend and puts the backend's name into the test name, so a
// failure shows which one it belongs to.
INSTANTIATE_TEST_SUITE_P(Backends, StMasterViewsOnDatabase, ::testing::ValuesIn(sp::test::backends()),
                         [](const auto& info) { return std::string(sp::test::backendName(info.param)); });

}  // namespace
