// Definitions of the sales document, held order, return and cash receipt tables
// and their views, checked against the counts and facts the layouts depend on.
#include <gtest/gtest.h>

#include "platform/db/schema.h"
#include "schema/st_tables.h"

namespace sp::schema {
namespace {

using db::FieldDef;
using db::Registry;
using db::TableDef;
using db::TagKind;
using db::ViewDef;
using db::ViewKind;

// The fixture holds no state of its own: the tests read the definitions back from the process-wide
// Registry through the static helpers below. The helpers differ in how they treat a missing name:
// table() and view() throw, while type() and columnType() return a marker text that fails the
// comparison.
class SalesDefs : public ::testing::Test {
 protected:
  // GoogleTest calls this once before the first test of the suite, not before each test, so the
  // tests must leave the registered definitions unchanged.
  static void SetUpTestSuite() {
    Builder b;
    for (auto make : {&MakeTable_OUTP, &MakeTable_OPITEM, &MakeTable_OPITEMBL, &MakeTable_TKIND, &MakeTable_TOUTP,
                      &MakeTable_TOPITEM, &MakeTable_OUTBACK, &MakeTable_OBITEM, &MakeTable_CASHIN, &MakeTable_CASHTRA,
                      &MakeTable_CASHTRB, &MakeTable_PREOUT, &MakeTable_CPREPAY})
      make(b);
    // Tables are made first, then the views over them. The views also name ctm and dtg, which are
    // not among the thirteen tables made above; this affects what columnType() can resolve for
    // their columns.
    for (auto make :
         {&MakeView_OUTP_V, &MakeView_OPITEM_V, &MakeView_OPITEMBL_V, &MakeView_OUTP_SV, &MakeView_TKIND_CV,
          &MakeView_DTG_SV, &MakeView_CASHIN_V, &MakeView_CASHTRA_V, &MakeView_CASHTRB_V, &MakeView_CASHIN_SV})
      make(b);
    // ASSERT_TRUE returns from the enclosing function, which is why it can stand here in a void
    // function but not in the value-returning helpers below.
    ASSERT_TRUE(b.ok()) << b.error().toStdString();
  }

  // Returns a reference, so an unknown name cannot be reported as a null result. The exception
  // ends the running test with the table's name in the message instead of letting a null pointer
  // be dereferenced.
  static const TableDef& table(const char* name) {
    const TableDef* t = Registry::instance().table(QString::fromLatin1(name), QStringLiteral("ST"));
    if (!t) throw std::runtime_error(std::string("table not registered: ") + name);
    return *t;
  }
  // Works like table(), except that views are looked up by name alone, without the database name.
  static const ViewDef& view(const char* name) {
    const ViewDef* v = Registry::instance().view(QString::fromLatin1(name));
    if (!v) throw std::runtime_error(std::string("view not registered: ") + name);
    return *v;
  }
  // An unknown field yields the text "missing", which equals no type such as C(10). The comparison
  // then fails with a readable value and the surrounding loop goes on to the next case.
  static QString type(const TableDef& t, const char* field) {
    const FieldDef* f = t.field(QString::fromLatin1(field));
    return f ? f->typeText() : QStringLiteral("missing");
  }
  static QStringList names(const TableDef& t) {
    QStringList out;
    for (const auto& f : t.fields) out.append(f.name);
    return out;
  }
  // The DataType a view column reports: its override, else its source field's type.
  static QString columnType(const ViewDef& v, const QString& column) {
    // Two texts keep the failures apart: "missing" means that the view has no such column,
    // "unknown" that the column exists but its source table or field was not found.
    const int i = v.columnIndex(column);
    if (i < 0) return QStringLiteral("missing");
    const auto& c = v.columns[i];
    if (c.typeOverride) return c.typeOverride->typeText();
    // The lookup uses the column's own table rather than the view's base table, so that a joined
    // column is resolved against the table it comes from.
    const TableDef* t = Registry::instance().table(c.table, QStringLiteral("ST"));
    const FieldDef* f = t ? t->field(c.field) : nullptr;
    return f ? f->typeText() : QStringLiteral("unknown");
  }
};

struct TagCase {
  const char* table;
  const char* tag;
  // Written without any spaces, because expectTags() strips them from the registered expression
  // before comparing. Upper and lower case still have to match.
  const char* expression;
  TagKind kind;
};

// Compares the whole list of tag names first, so an extra, absent or reordered tag fails even if
// the tags named in the cases are right. The ASSERT inside leaves only this helper; the calling
// test continues with its next check.
void expectTags(const TableDef& t, const QList<TagCase>& cases) {
  QStringList expected;
  for (const auto& c : cases) expected.append(QString::fromLatin1(c.tag));
  QStringList actual;
  for (const auto& tag : t.tags) actual.append(tag.name);
  EXPECT_EQ(actual, expected) << t.name.toStdString();  // names and creation order
  for (const auto& c : cases) {
    const auto* tag = t.tag(QString::fromLatin1(c.tag));
    ASSERT_NE(tag, nullptr) << c.tag;
    // simplified() turns tabs and line breaks into single spaces and remove() then drops those, so
    // "tradeno + STR(pkno, 5, 0)" and "tradeno+STR(pkno,5,0)" count as equal.
    EXPECT_EQ(tag->expression.simplified().remove(QLatin1Char(' ')), QString::fromLatin1(c.expression)) << c.tag;
    EXPECT_EQ(tag->kind, c.kind) << c.tag;
    // Primary and Candidate tags must leave deleted rows out of the index, and Regular tags must
    // not. A new tag of either unique kind therefore needs filterDeleted set as well.
    EXPECT_EQ(tag->filterDeleted, c.kind != TagKind::Regular) << c.tag;
    // Without this check a tag with no parts would pass the loop below, which would have nothing
    // to test. The loop then makes sure that each part names a field the table really has.
    EXPECT_FALSE(tag->parts.isEmpty()) << c.tag;
    for (const auto& p : tag->parts) EXPECT_GE(t.fieldIndex(p.field), 0) << c.tag << " " << p.field.toStdString();
  }
}

// Pins the layout from several sides: the number of fields, the position and type of selected
// ones, which fields accept null, and the tags.
TEST_F(SalesDefs, SalesDocumentTables) {
  struct {
    const char* table;
    int fields;
  } counts[] = {{"outp", 94}, {"opitem", 48}, {"opitembl", 13}, {"tkind", 5}};
  for (const auto& c : counts) {
    EXPECT_EQ(table(c.table).fields.size(), c.fields) << c.table;
    EXPECT_EQ(table(c.table).database, QStringLiteral("ST"));
  }

  // A sample rather than the full layout. A field inserted or dropped shifts those after it, so
  // the later positions catch it: rctmno2 at 94, rem2 at 48 and makedate at 13 are the last fields
  // of their tables.
  struct {
    const char* table;
    const char* field;
    int position;  // 1-based
    const char* type;
  } fields[] = {
      {"outp", "tradeno", 1, "C(10)"},      {"outp", "addresss", 6, "C(80)"},
      {"outp", "taxmark", 7, "N(1)"},       {"outp", "unpay", 18, "N(13,3)"},
      {"outp", "sendtype", 21, "C(100)"},   {"outp", "cardtype", 50, "N(1)"},
      {"outp", "imaxno", 62, "I"},          {"outp", "rem", 63, "M"},
      {"outp", "stmark", 70, "I"},          {"outp", "dtgno", 74, "C(20)"},
      {"outp", "erpuser", 75, "C(20)"},     {"outp", "addpoint", 87, "N(13,3)"},
      {"outp", "pointnote", 89, "M"},       {"outp", "pchanger", 90, "C(10)"},
      {"outp", "rctmno2", 94, "C(10)"},     {"opitem", "line_no", 4, "N(7,1)"},
      {"opitem", "tradeqty", 8, "N(13,3)"}, {"opitem", "pquan1", 12, "N(11,5)"},
      {"opitem", "rem1", 32, "M"},          {"opitem", "bommark", 39, "N(2)"},
      {"opitem", "pkno", 40, "I"},          {"opitem", "dtgno", 45, "C(20)"},
      {"opitem", "erpuser", 46, "C(20)"},   {"opitem", "rem2", 48, "C(100)"},
      {"opitembl", "line_no", 4, "N(5,1)"}, {"opitembl", "tradeqty", 7, "N(14,4)"},
      {"opitembl", "pkno", 11, "I"},        {"opitembl", "makedate", 13, "D"},
      {"tkind", "tkindname", 2, "C(20)"},   {"tkind", "deldate", 4, "D"},
  };
  for (const auto& c : fields) {
    const auto& t = table(c.table);
    // fieldIndex() counts from 0 and is negative for an unknown field, so adding 1 gives the
    // position used in the cases, and an absent field gives at most 0, which matches none of them.
    EXPECT_EQ(t.fieldIndex(QString::fromLatin1(c.field)) + 1, c.position) << c.table << "." << c.field;
    EXPECT_EQ(type(t, c.field), QString::fromLatin1(c.type)) << c.table << "." << c.field;
  }

  // Only the two fields of tkind accept null, across every table of this area.
  for (const char* name : {"outp", "opitem", "opitembl", "tkind", "toutp", "topitem", "outback", "obitem", "cashin",
                           "cashtra", "cashtrb", "preout", "cprepay"}) {
    for (const auto& f : table(name).fields) {
      // The table name is part of the condition, so a deldate in another table would still have to
      // refuse null. Wrapping name in QLatin1String compares the text; comparing two const char
      // pointers with == would compare addresses.
      const bool expected = QLatin1String(name) == QLatin1String("tkind") &&
                            (f.name == QLatin1String("tkindname") || f.name == QLatin1String("deldate"));
      EXPECT_EQ(f.nullable, expected) << name << "." << f.name.toStdString();
    }
  }

  // The order of the cases matters: the primary tag comes last here because expectTags() also
  // checks the order of creation.
  expectTags(table("outp"), {{"outp", "outpd", "tradedate", TagKind::Regular},
                             {"outp", "outpr", "recpno", TagKind::Regular},
                             {"outp", "outpn", "tradeno", TagKind::Primary}});
  // STR pads to a fixed width, so that the text sorts like the number: pkno 12 becomes three
  // spaces and "12" with STR(pkno,5,0), and sorts after pkno 9, four spaces and "9".
  // STR(line_no,7,1) has the width and decimals of line_no, which is N(7,1).
  expectTags(table("opitem"), {{"opitem", "opitemn", "tradeno+goodno", TagKind::Regular},
                               {"opitem", "opitempk", "tradeno+STR(pkno,5,0)", TagKind::Primary},
                               {"opitem", "opitemng", "tradeno+STR(line_no,7,1)", TagKind::Regular}});
  // The formats differ from those of opitem: line_no is written without decimals and pkno with
  // one, so pkno 12 becomes a space and "12.0". A key built for one line table does not fit the
  // other.
  expectTags(table("opitembl"), {{"opitembl", "opitembln", "tradeno+goodno", TagKind::Regular},
                                 {"opitembl", "opitemblng", "tradeno+STR(line_no,5,0)", TagKind::Regular},
                                 {"opitembl", "opitemblpk", "tradeno+STR(pkno,5,1)", TagKind::Primary}});
  expectTags(table("tkind"), {{"tkind", "tkindno", "tkindno", TagKind::Regular}});
}

// The expected layouts are derived from outp and opitem instead of being listed again, so a change
// to a sales table has to be carried over to the tables modelled on it.
TEST_F(SalesDefs, HeldOrderAndReturnTables) {
  const auto& outp = table("outp");
  const auto& opitem = table("opitem");

  // Held orders copy the bill field by name: same layout, less the tail of outp and rem2 of opitem.
  struct {
    const char* held;
    const TableDef* source;
    int dropped;
  } held[] = {{"toutp", &outp, 4}, {"topitem", &opitem, 1}};
  // Only the tail may be dropped: field i of the held table is compared with field i of its
  // source. With 94 - 4 = 90 fields for toutp and 48 - 1 = 47 for topitem, the sizes must agree
  // before the loop indexes both lists, hence the ASSERT.
  for (const auto& h : held) {
    const auto& t = table(h.held);
    ASSERT_EQ(t.fields.size(), h.source->fields.size() - h.dropped) << h.held;
    for (int i = 0; i < t.fields.size(); ++i) {
      EXPECT_EQ(t.fields[i].name, h.source->fields[i].name) << h.held << " #" << i + 1;
      EXPECT_EQ(t.fields[i].typeText(), h.source->fields[i].typeText()) << h.held << " #" << i + 1;
    }
  }
  // The fixed numbers catch a change made to source and copy alike, which the relative comparison
  // above would accept. pchanger is field 90 of outp and so the last one kept.
  EXPECT_EQ(table("toutp").fields.size(), 90);
  EXPECT_EQ(table("topitem").fields.size(), 47);
  EXPECT_EQ(table("toutp").fields.last().name, QStringLiteral("pchanger"));
  EXPECT_EQ(table("topitem").fields.last().name, QStringLiteral("prodno"));
  expectTags(table("toutp"), {{"toutp", "toutpn", "tradeno", TagKind::Regular}});
  expectTags(table("topitem"), {{"topitem", "topitemn", "tradeno+STR(line_no,5,1)", TagKind::Regular}});

  // outback: 36 fields of outp in their relative order, plus otradeno (2nd) and paymark (23rd).
  const auto& outback = table("outback");
  ASSERT_EQ(outback.fields.size(), 38);
  EXPECT_EQ(outback.fieldIndex(QStringLiteral("otradeno")), 1);
  EXPECT_EQ(outback.fieldIndex(QStringLiteral("paymark")), 22);
  EXPECT_EQ(type(outback, "paymark"), QStringLiteral("N(1)"));
  // Only these nine fields may differ in type from outp. The loop below falls back to the outp
  // type for any name not listed, so a deliberate difference has to be entered here.
  const QMap<QString, QString> returnTypes = {{"amount", "N(14,3)"}, {"moneypay", "N(14,3)"}, {"discount", "N(14,3)"},
                                              {"tpay", "N(14,3)"},   {"tdis", "N(14,3)"},     {"tamount", "N(14,3)"},
                                              {"tax", "N(14,4)"},    {"addresss", "C(50)"},   {"sendtype", "C(12)"}};
  // Starts below the first index so that a field matching outp at index 0 passes the strict
  // comparison. Because each index must exceed the one before, a swapped pair or a repeated field
  // fails.
  int last = -1;
  int shared = 0;
  for (const auto& f : outback.fields) {
    if (f.name == QLatin1String("otradeno") || f.name == QLatin1String("paymark")) continue;
    const int at = outp.fieldIndex(f.name);
    // Fatal, because the position found is used as an index into outp.fields a few lines further
    // down.
    ASSERT_GE(at, 0) << "outback." << f.name.toStdString() << " has no counterpart in outp";
    EXPECT_GT(at, last) << f.name.toStdString();
    last = at;
    ++shared;
    EXPECT_EQ(f.typeText(), returnTypes.value(f.name, outp.fields[at].typeText())) << f.name.toStdString();
  }
  EXPECT_EQ(shared, 36);
  // tradeno is a Candidate key here, whereas in outp it is the Primary one. Both kinds are
  // expected to filter deleted rows.
  expectTags(outback, {{"outback", "outbd", "tradedate", TagKind::Regular},
                       {"outback", "outbn", "tradeno", TagKind::Candidate}});

  // obitem: the opitem fields less twelve, pquan1/pquan2 narrower, cost and currency after the units.
  const auto& obitem = table("obitem");
  // 48 fields of opitem less the twelve named below make 36. Together with the loop that finds
  // each remaining field in opitem, this settles which fields are present, though not their order.
  ASSERT_EQ(obitem.fields.size(), 36);
  for (const char* missing : {"osaleprice", "gcost", "smark", "ctmgno", "shipdate", "goodno2", "goodno3", "bommark",
                              "pkno", "cobmk", "prodno", "rem2"})
    EXPECT_LT(obitem.fieldIndex(QString::fromLatin1(missing)), 0) << missing;
  for (const auto& f : obitem.fields) {
    const FieldDef* o = opitem.field(f.name);
    ASSERT_NE(o, nullptr) << f.name.toStdString();
    // The two exceptions to the rule that types equal those of opitem: pquan1, for one, is N(11,5)
    // there and N(10,4) here.
    const bool narrow = f.name == QLatin1String("pquan1") || f.name == QLatin1String("pquan2");
    EXPECT_EQ(f.typeText(), narrow ? QStringLiteral("N(10,4)") : o->typeText()) << f.name.toStdString();
  }
  EXPECT_EQ(obitem.fieldIndex(QStringLiteral("cost")), 16);
  EXPECT_EQ(obitem.fields.last().name, QStringLiteral("gamount"));
  expectTags(obitem, {{"obitem", "obitemn", "tradeno", TagKind::Regular},
                      {"obitem", "obitemng", "tradeno+STR(line_no,5,0)", TagKind::Regular}});
}

// Checks the properties common to the six views through one list of cases, then looks at the
// columns, filters and joins in which single views differ.
TEST_F(SalesDefs, SalesDocumentViews) {
  struct {
    const char* view;
    ViewKind kind;
    const char* base;
    int columns;
    bool sendUpdates;
    const char* tables;
    // Lists are written as comma-separated text. The line views are keyed by tradeno and pkno but
    // take outp_v.tradeno as parameter, which ties them to the header view; the list views mark no
    // key at all.
    const char* keys;
    const char* order;
    const char* parameters;
  } views[] = {
      {"outp_v", ViewKind::Edit, "outp", 94, true, "st!outp", "tradeno", "outp.tradeno", "_xdtgmark,_xdtglist"},
      {"opitem_v", ViewKind::Edit, "opitem", 48, true, "st!opitem", "tradeno,pkno", "opitem.tradeno,opitem.line_no",
       "outp_v.tradeno"},
      {"opitembl_v", ViewKind::Edit, "opitembl", 13, true, "st!opitembl", "tradeno,pkno", "opitembl.line_no",
       "outp_v.tradeno"},
      {"outp_sv", ViewKind::Seek, "outp", 14, false, "st!outp", "", "outp.tradeno", "pkeyvalue,_xdtgmark,_xdtglist"},
      {"tkind_cv", ViewKind::Combo, "tkind", 5, false, "st!tkind", "", "tkind.tkindno", ""},
      {"dtg_sv", ViewKind::Seek, "dtg", 2, false, "st!dtg", "", "dtg.dtgno", "pkeyvalue"},
  };
  for (const auto& c : views) {
    const auto& v = view(c.view);
    EXPECT_EQ(v.database, QStringLiteral("ST"));
    EXPECT_EQ(v.kind, c.kind) << c.view;
    EXPECT_EQ(v.baseTable, QString::fromLatin1(c.base)) << c.view;
    EXPECT_EQ(v.columns.size(), c.columns) << c.view;
    EXPECT_EQ(v.sendUpdates, c.sendUpdates) << c.view;
    // The tables are named even for views with sendUpdates off, so a filled updateTables list does
    // not mean that a view writes.
    EXPECT_EQ(v.updateTables.join(QLatin1Char(',')), QString::fromLatin1(c.tables)) << c.view;
    EXPECT_EQ(v.keyColumns().join(QLatin1Char(',')), QString::fromLatin1(c.keys)) << c.view;
    EXPECT_EQ(v.order.join(QLatin1Char(',')), QString::fromLatin1(c.order)) << c.view;
    // Both lists are sorted because the order in which parameters are reported does not matter
    // here. SkipEmptyParts turns the empty text of tkind_cv into an empty list; without it the
    // split would give a list holding one empty string.
    QStringList params = v.parameters();
    params.sort();
    QStringList expected = QString::fromLatin1(c.parameters).split(QLatin1Char(','), Qt::SkipEmptyParts);
    expected.sort();
    EXPECT_EQ(params, expected) << c.view;
  }

  // The edit views write every column back; the header view follows the table exactly.
  const auto& outp = table("outp");
  const auto& outpV = view("outp_v");
  // The view's column count is the bound and the index also goes into outp.fields, so the view
  // must not have more columns than the table has fields; both are expected to be 94.
  for (int i = 0; i < outpV.columns.size(); ++i) {
    EXPECT_EQ(outpV.columns[i].name, outp.fields[i].name);
    EXPECT_TRUE(outpV.columns[i].updatable) << outpV.columns[i].name.toStdString();
  }
  EXPECT_TRUE(outpV.filter.contains(QLatin1String("DATAGROUP(outp.dtgno)")));
  EXPECT_EQ(columnType(outpV, "taxmark"), QStringLiteral("N(1)"));
  EXPECT_EQ(columnType(outpV, "stmark"), QStringLiteral("I"));
  EXPECT_EQ(columnType(outpV, "pointnote"), QStringLiteral("M"));

  // opitem_v puts erpuser before dtgno; otherwise the table's order.
  const auto& opitemV = view("opitem_v");
  const auto& opitem = table("opitem");
  QStringList expectedLine;
  for (const auto& f : opitem.fields) expectedLine.append(f.name);
  // In the table dtgno is field 45 and erpuser field 46, at indexes 44 and 45. After the swap
  // erpuser is expected at 44 and dtgno at 45, as the fixed numbers below confirm.
  expectedLine.swapItemsAt(expectedLine.indexOf("dtgno"), expectedLine.indexOf("erpuser"));
  QStringList lineColumns;
  for (const auto& c : opitemV.columns) {
    lineColumns.append(c.name);
    EXPECT_TRUE(c.updatable) << c.name.toStdString();
    EXPECT_EQ(c.table, QStringLiteral("opitem"));
  }
  EXPECT_EQ(lineColumns, expectedLine);
  EXPECT_EQ(lineColumns.indexOf("erpuser"), 44);
  EXPECT_EQ(lineColumns.indexOf("dtgno"), 45);
  EXPECT_EQ(columnType(opitemV, "line_no"), QStringLiteral("N(7,1)"));
  EXPECT_EQ(columnType(opitemV, "bommark"), QStringLiteral("N(2)"));
  EXPECT_EQ(columnType(view("opitembl_v"), "line_no"), QStringLiteral("N(5,1)"));
  EXPECT_EQ(columnType(view("opitembl_v"), "tradeqty"), QStringLiteral("N(14,4)"));

  // The seek list: 13 document fields and the customer's name by a left join.
  const auto& sv = view("outp_sv");
  // The join is optional, so it has to be present before the lines below reach into it; a plain
  // EXPECT would let them run on an empty value.
  ASSERT_TRUE(sv.join.has_value());
  EXPECT_EQ(sv.join->table, QStringLiteral("ctm"));
  EXPECT_EQ(sv.join->localField, QStringLiteral("ctmno"));
  EXPECT_EQ(sv.join->foreignField, QStringLiteral("ctmno"));
  EXPECT_TRUE(sv.filter.contains(QLatin1String("FROMKEY(outp.tradeno, ?pkeyvalue)")));
  // One row for each of the 14 columns, in view order. The last three are marked updatable
  // although the view has sendUpdates off: the mark on a column and the switch on the view are
  // separate settings.
  struct {
    const char* column;
    const char* table;
    const char* type;
    bool updatable;
  } seek[] = {
      {"tradeno", "outp", "C(10)", false},   {"salcno", "outp", "C(10)", false},   {"ctmno", "outp", "C(10)", false},
      {"tradedate", "outp", "D", false},     {"recpno", "outp", "C(10)", false},   {"ctmname", "ctm", "", false},
      {"tamount", "outp", "N(14,4)", false}, {"amount", "outp", "N(14,4)", false}, {"tax", "outp", "N(14,4)", false},
      {"deptno", "outp", "C(2)", false},     {"caseno", "outp", "C(10)", false},   {"dtgno", "outp", "C(20)", true},
      {"erpuser", "outp", "C(20)", true},    {"titleno", "outp", "C(10)", true}};
  for (int i = 0; i < int(std::size(seek)); ++i) {
    // value(i) returns a default column when the index is past the end, so a view with too few
    // columns fails by name instead of reading outside the list.
    const auto& c = sv.columns.value(i);
    EXPECT_EQ(c.name, QString::fromLatin1(seek[i].column)) << i;
    EXPECT_EQ(c.field, QString::fromLatin1(seek[i].column)) << i;
    EXPECT_EQ(c.table, QString::fromLatin1(seek[i].table)) << i;
    EXPECT_EQ(c.updatable, seek[i].updatable) << seek[i].column;
    // An empty type means that none is checked. This applies to ctmname, whose table ctm is not
    // made by this suite.
    if (*seek[i].type) {
      EXPECT_EQ(columnType(sv, c.name), QString::fromLatin1(seek[i].type)) << seek[i].column;
    }
  }

  const auto& kinds = view("tkind_cv");
  // As in outp_sv, the columns carry the updatable mark while the view itself does not send
  // updates.
  for (const auto& c : kinds.columns) EXPECT_TRUE(c.updatable) << c.name.toStdString();
  EXPECT_TRUE(kinds.filter.isEmpty());
  EXPECT_EQ(columnType(kinds, "delmark"), QStringLiteral("N(1)"));

  const auto& groups = view("dtg_sv");
  EXPECT_EQ(groups.columns.value(0).name, QStringLiteral("dtgno"));
  EXPECT_EQ(groups.columns.value(1).name, QStringLiteral("dtgname"));
  // This suite does not make the table dtg, so these types do not depend on it only if the view's
  // columns carry their own type overrides.
  EXPECT_EQ(columnType(groups, "dtgno"), QStringLiteral("C(20)"));
  EXPECT_EQ(columnType(groups, "dtgname"), QStringLiteral("C(50)"));
  // One check covers two rules: it fails if a column is updatable, if it is a key, or both.
  for (const auto& c : groups.columns) EXPECT_FALSE(c.updatable || c.key);
  EXPECT_TRUE(groups.filter.contains(QLatin1String("FROMKEY(dtg.dtgno, ?pkeyvalue)")));
}

// Same method as for the sales documents: field counts, a sample of positions and types, then the
// tags. The sample includes the last field of cashin, cashtra, cashtrb, preout and cprepay, so a
// shift anywhere before them shows.
TEST_F(SalesDefs, CashReceiptAndPrepaymentTables) {
  struct {
    const char* table;
    int fields;
  } counts[] = {{"cashin", 37}, {"cashtra", 4}, {"cashtrb", 3}, {"preout", 19}, {"cprepay", 3}};
  for (const auto& c : counts) EXPECT_EQ(table(c.table).fields.size(), c.fields) << c.table;

  struct {
    const char* table;
    const char* field;
    int position;
    const char* type;
  } fields[] = {
      {"cashin", "cashino", 1, "C(10)"},    {"cashin", "totpay", 8, "N(14,4)"},  {"cashin", "remark", 12, "M"},
      {"cashin", "exrate", 14, "N(10,4)"},  {"cashin", "ttno", 24, "C(25)"},     {"cashin", "ttrem", 26, "C(60)"},
      {"cashin", "tottpay", 32, "N(14,4)"}, {"cashin", "ctm2mark", 36, "I"},     {"cashin", "titleno", 37, "C(10)"},
      {"cashtra", "tdis", 4, "N(14,4)"},    {"cashtrb", "cashmark", 3, "L"},     {"preout", "preamt", 7, "N(14,4)"},
      {"preout", "outplace", 12, "L"},      {"preout", "rem", 14, "M"},          {"preout", "titleno", 19, "C(10)"},
      {"cprepay", "curtype", 2, "C(3)"},    {"cprepay", "prepay", 3, "N(14,4)"},
  };
  for (const auto& c : fields) {
    const auto& t = table(c.table);
    EXPECT_EQ(t.fieldIndex(QString::fromLatin1(c.field)) + 1, c.position) << c.table << "." << c.field;
    EXPECT_EQ(type(t, c.field), QString::fromLatin1(c.type)) << c.table << "." << c.field;
  }

  // totpay adds up eight kinds of payment, all of them amounts of the header.
  for (const char* kind : {"cashpay", "ttpay", "checkpay", "dispay", "prepay", "backpay", "oth1pay", "oth2pay"})
    EXPECT_EQ(type(table("cashin"), kind), QStringLiteral("N(14,4)")) << kind;

  expectTags(table("cashin"),
             {{"cashin", "cashinn", "cashino", TagKind::Primary}, {"cashin", "cashind", "datadate", TagKind::Regular}});
  expectTags(table("cashtra"), {{"cashtra", "cashtran", "cashino", TagKind::Regular}});
  expectTags(table("cashtrb"), {{"cashtrb", "cashtrbn", "cashino", TagKind::Regular}});
  expectTags(table("preout"), {{"preout", "preoutn", "cashino", TagKind::Regular}});
  // The tag is Regular, so the index does not keep two rows with the same ctmno and curtype apart.
  // The same goes for the cashino tags of cashtra, cashtrb and preout.
  expectTags(table("cprepay"), {{"cprepay", "cprepayn", "ctmno+curtype", TagKind::Regular}});
}

// The child views cashtra_v and cashtrb_v depend on cashin_v, whose cashino is their only
// parameter. Their keys are cashino and tradeno, though the tables have no unique tag over the
// two.
TEST_F(SalesDefs, CashReceiptViews) {
  struct {
    const char* view;
    ViewKind kind;
    const char* base;
    int columns;
    bool sendUpdates;
    const char* tables;
    const char* keys;
    // A count instead of a yes or no: for the edit views it equals the number of columns, for the
    // seek view it is 0.
    int updatable;
    const char* order;
    const char* parameter;
  } views[] = {
      {"cashin_v", ViewKind::Edit, "cashin", 37, true, "st!cashin", "cashino", 37, "cashin.cashino", ""},
      {"cashtra_v", ViewKind::Edit, "cashtra", 4, true, "st!cashtra", "cashino,tradeno", 4,
       "cashtra.cashino,cashtra.tradeno", "cashin_v.cashino"},
      {"cashtrb_v", ViewKind::Edit, "cashtrb", 3, true, "st!cashtrb", "cashino,tradeno", 3,
       "cashtrb.cashino,cashtrb.tradeno", "cashin_v.cashino"},
      {"cashin_sv", ViewKind::Seek, "cashin", 38, false, "st!cashin,st!ctm", "", 0, "cashin.cashino", "pkeyvalue"},
  };
  for (const auto& c : views) {
    const auto& v = view(c.view);
    EXPECT_EQ(v.kind, c.kind) << c.view;
    EXPECT_EQ(v.baseTable, QString::fromLatin1(c.base)) << c.view;
    EXPECT_EQ(v.columns.size(), c.columns) << c.view;
    EXPECT_EQ(v.sendUpdates, c.sendUpdates) << c.view;
    // cashin_sv names both joined tables here, whereas outp_sv, which also joins ctm, names only
    // its base table.
    EXPECT_EQ(v.updateTables.join(QLatin1Char(',')), QString::fromLatin1(c.tables)) << c.view;
    EXPECT_EQ(v.keyColumns().join(QLatin1Char(',')), QString::fromLatin1(c.keys)) << c.view;
    int updatable = 0;
    for (const auto& col : v.columns) updatable += col.updatable ? 1 : 0;
    EXPECT_EQ(updatable, c.updatable) << c.view;
    EXPECT_EQ(v.order.join(QLatin1Char(',')), QString::fromLatin1(c.order)) << c.view;
    // Compared without sorting, since none of these views has more than one parameter. A case with
    // two would need the sorted comparison used for the sales views.
    EXPECT_EQ(v.parameters().join(QLatin1Char(',')), QString::fromLatin1(c.parameter)) << c.view;
    // Columns follow the base table's fields in order.
    const auto& base = table(c.base);
    // The bound is the table's field count, not the view's. For cashin_sv this covers the first 37
    // columns and leaves out the 38th, the joined ctmname, which is checked on its own below.
    for (int i = 0; i < base.fields.size(); ++i) {
      EXPECT_EQ(v.columns.value(i).name, base.fields[i].name) << c.view << " #" << i + 1;
      EXPECT_EQ(v.columns.value(i).table, base.name) << c.view << " #" << i + 1;
    }
  }

  const auto& sv = view("cashin_sv");
  ASSERT_TRUE(sv.join.has_value());
  EXPECT_EQ(sv.join->table, QStringLiteral("ctm"));
  EXPECT_EQ(sv.join->localField, QStringLiteral("ctmno"));
  EXPECT_EQ(sv.columns.last().name, QStringLiteral("ctmname"));
  EXPECT_EQ(sv.columns.last().table, QStringLiteral("ctm"));
  EXPECT_TRUE(sv.filter.contains(QLatin1String("FROMKEY(cashin.cashino, ?pkeyvalue)")));
  // With no filter cashin_v is not limited to one receipt, whereas cashtra_v is bound to the
  // cashino on which cashin_v stands.
  EXPECT_TRUE(view("cashin_v").filter.isEmpty());
  EXPECT_TRUE(view("cashtra_v").filter.contains(QLatin1String("cashtra.cashino = ?cashin_v.cashino")));
}

}  // namespace
}  // namespace sp::schema
