// Definitions of the order, quotation and purchase tables with their seek lists, the
// users, rights and system tables, and the counter tables.
#include <gtest/gtest.h>

#include <QSet>
#include <stdexcept>

#include "schema/st_tables.h"

using namespace sp::db;
using namespace sp::schema;

namespace {

// Expected name, key expression and options of one index tag. Rows of these sit inside TableFact;
// the fixture makes the tables and five seek lists once with a shared Builder, and the tests then
// compare tables from that builder, and views from the Registry, with the lists in this file.
struct TagFact {
  const char* name;
  const char* expression;
  // The defaults describe a plain tag, so {"salcn", "salcno"} is a complete row. phrasen has to
  // spell out Regular because the values are positional and it needs the true that follows.
  TagKind kind = TagKind::Regular;
  bool filterDeleted = false;
};

// Drives both sides of the test: make defines the table and the other members say what must come
// out.
struct TableFact {
  const char* table;
  void (*make)(Builder&);
  // An exact count. The position tests rely on it, since a field too many or too few shifts those
  // after it.
  int fieldCount;
  // Compared index by index, so a tag that is present but created in another place fails. An empty
  // list means the table must have no tag.
  QList<TagFact> tags;  // in creation order
};

// One field at a fixed place. Places matter as well as names because the seek lists repeat the
// fields of their base table in table order.
struct FieldFact {
  const char* table;
  int position;  // 1-based
  const char* name;
  // Written as typeText() gives it: width and decimals in brackets, as in N(14,3), a width alone
  // as in N(7), or just the letter for types such as D, M and I.
  const char* type;
};

// Short names for the rows below; Regular tags need none because it is the default.
constexpr TagKind Candidate = TagKind::Candidate;
constexpr TagKind Primary = TagKind::Primary;

const QList<TableFact>& tableFacts() {
  // Built once on the first call. A table listed here is made by the fixture and checked without
  // further code, and def() can then find it by name.
  static const QList<TableFact> list = {
      // Customer orders.
      {"salc", &MakeTable_SALC, 76, {{"salcn", "salcno"}, {"salcc", "ctmpo"}}},
      {"sitem",
       &MakeTable_SITEM,
       95,
       {{"sitemn", "salcno"}, {"sitemng", "salcno+goodno"}, {"sitemngp", "salcno+goodno+DTOS(shipdate)"}}},
      // Quotations and purchases.
      {"quot", &MakeTable_QUOT, 67, {{"quotn", "quotno", Candidate, true}}},
      {"qitem",
       &MakeTable_QITEM,
       87,
       {{"qitemn", "quotno+goodno"}, {"qitempk", "quotno+STR(pkno,5,0)", Candidate, true}}},
      {"inp", &MakeTable_INP, 67, {{"inpd", "tradedate"}, {"inpn", "tradeno", Candidate, true}, {"inpv", "invono"}}},
      {"ipitem", &MakeTable_IPITEM, 36, {{"ipitemn", "tradeno"}, {"ipitemng", "tradeno+STR(line_no,5,0)"}}},
      {"po", &MakeTable_PO, 69, {{"posn", "salcno"}, {"pon", "pono"}}},
      {"pitem",
       &MakeTable_PITEM,
       114,
       {{"pitemn", "pono"}, {"pitemng", "pono+goodno"}, {"pitemngp", "pono+goodno+DTOS(shipdate)"}}},
      // Users, rights and system tables.
      {"usermark", &MakeTable_USERMARK, 17, {}},
      {"useritem", &MakeTable_USERITEM, 18, {}},
      {"helpzq", &MakeTable_HELPZQ, 4, {{"helpzqn", "helpno"}}},
      {"badrecp", &MakeTable_BADRECP, 3, {{"badrecpn", "recpno"}}},
      {"com", &MakeTable_COM, 11, {{"comn", "comno"}, {"comen", "etitle"}, {"comcn", "title"}}},
      {"recp", &MakeTable_RECP, 4, {}},
      {"phmst", &MakeTable_PHMST, 3, {{"phmstn", "phmstno", Primary, true}}},
      {"phrase", &MakeTable_PHRASE, 4, {{"phrasen", "phmstno+STR(pkno,10,0)", TagKind::Regular, true}}},
      {"useritem2", &MakeTable_USERITEM2, 18, {}},
      {"dtg", &MakeTable_DTG, 19, {{"dtgn", "dtgno"}}},
      {"id_recp", &MakeTable_ID_RECP, 4, {{"id_recpn", "recpno", Primary, true}}},
      {"psusermark", &MakeTable_PSUSERMARK, 20, {}},
      {"psuseritem", &MakeTable_PSUSERITEM, 18, {}},
      {"psuseritem2", &MakeTable_PSUSERITEM2, 18, {}},
      {"sig", &MakeTable_SIG, 9, {{"sign", "signo"}}},
      // Counters.
      {"seqno", &MakeTable_SEQNO, 32, {}},
      {"oseqno", &MakeTable_OSEQNO, 1, {}},
      {"choseqno", &MakeTable_CHOSEQNO, 1, {}},
      {"chiseqno", &MakeTable_CHISEQNO, 1, {}},
      {"ctmkseq", &MakeTable_CTMKSEQ, 2, {{"ctmkseqn", "ckno"}}},
      {"goodkseq", &MakeTable_GOODKSEQ, 2, {{"goodkseqn", "ckno"}}},
      {"baseqno", &MakeTable_BASEQNO, 3, {}},
      {"opseqno", &MakeTable_OPSEQNO, 1, {}},
      {"lotdseqno", &MakeTable_LOTDSEQNO, 2, {}},
      {"lotsseqno", &MakeTable_LOTSSEQNO, 2, {}},
      {"lotgseqno", &MakeTable_LOTGSEQNO, 2, {}},
      {"preoseqno", &MakeTable_PREOSEQNO, 1, {}},
  };
  return list;
}

// Shares one set of definitions among the tests, which read them and change nothing. No database
// is involved.
class OrdersSystemDefs : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Static so that it outlives this function: the builder pointer set below is used by def() in
    // the tests, after SetUpTestSuite has returned.
    static Builder b;
    for (const auto& t : tableFacts()) t.make(b);
    MakeTable_GOODS(b);  // joined by the open-line list
    // Follows the tables, goods included, since sitem_sv draws columns from both sitem and goods.
    for (auto make : {&MakeView_SALC_SV, &MakeView_SITEM2_SV, &MakeView_QUOT_SV, &MakeView_INP_SV, &MakeView_SITEM_SV})
      make(b);
    builder = &b;
  }

  // Tables come from the builder, views from the Registry. The name is the lower-case one used in
  // the fact lists.
  static const TableDef& def(const char* name) { return builder->tableDef(QString::fromLatin1(name)); }

  // Throws for an unknown view, as it must return a reference; GoogleTest turns the exception into
  // a failure of that test.
  static const ViewDef& view(const char* name) {
    const ViewDef* v = Registry::instance().view(QString::fromLatin1(name));
    if (!v) throw std::runtime_error(std::string("view not registered: ") + name);
    return *v;
  }

  // Characters of a tag's key: fields at full width, STR at its width, DTOS as eight.
  static int keyWidth(const TableDef& t, const TagDef& tag) {
    // Sums the parts of the key. For pitemngp that is pono 20 + goodno 20 + DTOS 8 = 48.
    int w = 0;
    for (const auto& p : tag.parts) {
      // A number turned into text counts at the width given to STR, not at the field's own:
      // STR(pkno,5,0) adds 5. In the last branch the field is used without a null check, so a
      // tag's parts must name fields of t.
      if (p.kind == TagPart::Str) w += p.width;
      else if (p.kind == TagPart::Dtos) w += 8;
      else w += t.field(p.field)->width;
    }
    return w;
  }

  static Builder* builder;
};

// Null until SetUpTestSuite points it at the static Builder, so def() may be called only after
// that.
Builder* OrdersSystemDefs::builder = nullptr;

TEST_F(OrdersSystemDefs, TablesHaveTheirFieldCountsTagsAndKeys) {
  for (const auto& fact : tableFacts()) {
    SCOPED_TRACE(fact.table);
    // Found through def() by the same name that the row expects in t.name.
    const TableDef& t = def(fact.table);
    EXPECT_EQ(t.database, "ST");
    EXPECT_EQ(t.name, QString::fromLatin1(fact.table));
    // Stops the test at the first table with a wrong count, before its fields and tags are looked
    // at.
    ASSERT_EQ(t.fields.size(), fact.fieldCount);

    QSet<QString> names;
    for (const auto& f : t.fields) {
      // Tested before the insert on the next line; the other way round, each name would find
      // itself.
      EXPECT_FALSE(names.contains(f.name)) << "duplicate field " << f.name.toStdString();
      names.insert(f.name);
      // Names must be lower case, the form in which the tests look fields up.
      EXPECT_EQ(f.name, f.name.toLower());
      // Holds for the fields of all the listed tables: none may accept null.
      EXPECT_FALSE(f.nullable) << f.name.toStdString();
    }

    // Must hold before the loop, which uses one index for both lists. Tables without tags, such as
    // the counter seqno, pass here and skip the loop.
    ASSERT_EQ(t.tags.size(), fact.tags.size());
    for (int i = 0; i < fact.tags.size(); ++i) {
      const TagDef& tag = t.tags[i];
      // Nested inside the table's trace, so a failure shows the table and the tag.
      SCOPED_TRACE(fact.tags[i].name);
      EXPECT_EQ(tag.name, QString::fromLatin1(fact.tags[i].name));
      EXPECT_EQ(tag.expression, QString::fromLatin1(fact.tags[i].expression));
      EXPECT_EQ(tag.kind, fact.tags[i].kind);
      EXPECT_EQ(tag.filterDeleted, fact.tags[i].filterDeleted);
      // The expression text and its parsed parts are checked separately. A tag without parts would
      // make the loop below pass without testing anything.
      ASSERT_FALSE(tag.parts.isEmpty());
      // For quotno+STR(pkno,5,0) both quotno and pkno must be fields of the table. keyWidth()
      // depends on this when it reads the field's width.
      for (const auto& p : tag.parts) EXPECT_NE(t.field(p.field), nullptr) << p.field.toStdString();
    }
  }
}

// Samples fields instead of listing each one. Together with the exact field counts, a sampled
// place catches a field slipped in or dropped before it.
TEST_F(OrdersSystemDefs, FieldsSitAtTheirPositionsWithTheirTypes) {
  // Run boundaries, odd widths and the fields the imports, postings and sign-in use.
  const FieldFact facts[] = {
      {"salc", 5, "tamount", "N(14,3)"},
      {"salc", 10, "amount", "N(14,3)"},
      {"salc", 26, "shipmark", "C(250)"},
      {"salc", 33, "ctmpo", "C(30)"},
      {"salc", 36, "aitem1", "C(40)"},
      {"salc", 47, "pamt3", "N(14,4)"},
      {"salc", 49, "moneypay", "N(14,4)"},
      {"salc", 51, "clspremark", "C(1)"},
      {"salc", 55, "nwrate", "N(10,5)"},
      {"salc", 58, "addresss", "C(40)"},
      {"salc", 63, "udfkey5", "C(40)"},
      {"salc", 66, "dtgno", "C(20)"},
      {"salc", 68, "imaxno", "I"},
      {"salc", 71, "shipmark2", "M"},
      {"salc", 75, "deleivery", "C(60)"},
      {"salc", 76, "caseno", "C(10)"},
      {"sitem", 5, "shipdate", "D"},
      {"sitem", 8, "shipqty", "N(13,3)"},
      {"sitem", 19, "unit", "C(4)"},
      {"sitem", 24, "line_no", "N(5,1)"},
      {"sitem", 27, "pquan", "N(7)"},
      {"sitem", 31, "gnote1", "C(40)"},
      {"sitem", 45, "gnote15", "C(40)"},
      {"sitem", 46, "rem", "C(40)"},
      {"sitem", 47, "rem1", "M"},
      {"sitem", 48, "gcolor1", "C(20)"},
      {"sitem", 77, "ctmgno15", "C(20)"},
      {"sitem", 78, "gqty1", "N(13,3)"},
      {"sitem", 92, "gqty15", "N(13,3)"},
      {"sitem", 93, "dtgno", "C(20)"},
      {"sitem", 95, "gctmpo", "C(30)"},
      {"quot", 6, "vaidity", "C(40)"},
      {"quot", 22, "freight", "N(10,2)"},
      {"quot", 29, "destinatio", "C(10)"},
      {"quot", 31, "container", "N(10)"},
      {"quot", 33, "indata", "D"},
      {"quot", 53, "udf1", "C(40)"},
      {"quot", 61, "condtype", "I"},
      {"quot", 64, "dtgno", "C(20)"},
      {"quot", 67, "titleno", "C(10)"},
      {"qitem", 7, "saleprice", "N(14,5)"},
      {"qitem", 24, "gains", "N(6,2)"},
      {"qitem", 30, "gnote1", "C(40)"},
      {"qitem", 45, "rem", "C(60)"},
      {"qitem", 76, "ctmgno15", "C(20)"},
      {"qitem", 83, "pkno", "I"},
      {"qitem", 85, "iqty", "N(5)"},
      {"qitem", 87, "boserno", "C(10)"},
      {"po", 1, "pono", "C(20)"},
      {"po", 26, "pline1", "C(60)"},
      {"po", 31, "shipmark", "C(250)"},
      {"po", 36, "clsmark", "N(1)"},
      {"po", 48, "shipmark1", "M"},
      {"po", 51, "imaxno", "I"},
      {"po", 64, "chaamt", "N(14,4)"},
      {"po", 69, "photofile2", "C(70)"},
      {"pitem", 7, "saleprice", "N(14,4)"},
      {"pitem", 21, "salcno", "C(10)"},
      {"pitem", 23, "mark", "C(101)"},
      {"pitem", 25, "exrate", "N(10,4)"},
      {"pitem", 30, "ctmgno1", "C(20)"},
      {"pitem", 45, "gnote1", "C(40)"},
      {"pitem", 89, "gqty15", "N(13,3)"},
      {"pitem", 90, "ctmno1", "C(10)"},
      {"pitem", 104, "ctmno15", "C(10)"},
      {"pitem", 105, "line_no", "N(5,1)"},
      {"pitem", 111, "chkrem", "C(100)"},
      {"pitem", 114, "boutdate", "D"},
      {"inp", 5, "recpno", "C(10)"},
      {"inp", 25, "carcost", "N(12,2)"},
      {"inp", 44, "rem", "M"},
      {"inp", 46, "udfkey1", "C(40)"},
      {"inp", 58, "iweigth", "N(14,4)"},
      {"inp", 67, "titleno", "C(10)"},
      {"ipitem", 3, "line_no", "N(5)"},
      {"ipitem", 26, "gnote1", "C(40)"},
      {"ipitem", 30, "gnote5", "C(40)"},
      {"ipitem", 31, "gnote15", "C(40)"},
      {"ipitem", 36, "okind", "C(16)"},
      {"psusermark", 3, "logid", "C(100)"},
      {"psusermark", 5, "logname2", "C(20)"},
      {"psusermark", 9, "rem", "C(120)"},
      {"psusermark", 13, "costmark", "I"},
      {"psusermark", 17, "salesno", "C(10)"},
      {"psusermark", 18, "posmark", "I"},
      {"psusermark", 19, "pricemark", "I"},
      {"psusermark", 20, "qtymark", "I"},
      {"psuseritem", 2, "logid", "C(100)"},
      {"psuseritem", 3, "funno", "C(5)"},
      {"psuseritem", 5, "ok0", "L"},
      {"psuseritem", 14, "ok9", "L"},
      {"psuseritem", 15, "usright", "C(10)"},
      {"psuseritem", 16, "menucol", "N(2)"},
      {"psuseritem", 18, "rem", "C(25)"},
      {"phmst", 2, "imaxno", "I"},
      {"phrase", 2, "phrasename", "C(60)"},
      {"phrase", 4, "pkno", "I"},
      {"helpzq", 1, "context", "N(6,1)"},
      {"helpzq", 3, "details", "M"},
      {"badrecp", 3, "rem", "M"},
      {"com", 7, "ip", "C(70)"},
      {"com", 11, "eaddress3", "C(70)"},
      {"recp", 3, "brecpa", "C(2)"},
      {"id_recp", 4, "dbuser", "C(20)"},
      {"sig", 2, "line_1", "C(101)"},
      {"sig", 9, "line_8", "C(101)"},
      {"dtg", 4, "dtgno01", "C(20)"},
      {"dtg", 18, "dtgno15", "C(20)"},
      {"dtg", 19, "dtglist", "M"},
      {"seqno", 1, "outseqno", "C(10)"},
      {"seqno", 2, "ocashseqno", "C(10)"},
      {"seqno", 6, "poseqno", "C(20)"},
      {"seqno", 25, "recpseqno", "C(10)"},
      {"seqno", 31, "sinseqno", "C(10)"},
      {"seqno", 32, "usesno", "N(13)"},
      {"baseqno", 1, "ctmseqno", "C(10)"},
      {"baseqno", 2, "supseqno", "C(10)"},
      {"baseqno", 3, "goodseqno", "C(20)"},
      {"oseqno", 1, "seqno", "C(10)"},
      {"chiseqno", 1, "seqno", "C(10)"},
      {"preoseqno", 1, "seqno", "C(10)"},
      {"choseqno", 1, "seqno", "C(10)"},
      {"opseqno", 1, "seqno", "C(10)"},
      {"goodkseq", 1, "ckno", "C(20)"},
      {"goodkseq", 2, "seqno", "C(20)"},
      {"ctmkseq", 1, "ckno", "C(10)"},
      {"ctmkseq", 2, "seqno", "C(10)"},
      {"lotdseqno", 1, "dayno", "C(10)"},
      {"lotsseqno", 1, "supno", "C(10)"},
      {"lotgseqno", 1, "goodno", "C(30)"},
      {"lotgseqno", 2, "seqno", "C(10)"},
  };
  // Checking both ends of a run holds its length: gnote1 at 31 and gnote15 at 45 leave exactly
  // fifteen places in sitem. In ipitem, by contrast, gnote5 at 30 is followed directly by gnote15
  // at 31.
  for (const auto& f : facts) {
    // Gives a trace such as "salc #5", the table and the 1-based place.
    SCOPED_TRACE(QStringLiteral("%1 #%2").arg(f.table).arg(f.position).toStdString());
    const TableDef& t = def(f.table);
    // Guards the index on the next line against a place beyond the last field.
    ASSERT_LE(f.position, t.fields.size());
    // Places count from 1 and the list from 0, so salc's place 5, tamount, is fields[4].
    const FieldDef& field = t.fields[f.position - 1];
    EXPECT_EQ(field.name, QString::fromLatin1(f.name));
    EXPECT_EQ(field.typeText(), QString::fromLatin1(f.type));
  }
}

// Seeking with a compound key means joining its values at full width, so a field that grows or
// shrinks changes what a caller has to build. These totals make such a change visible.
TEST_F(OrdersSystemDefs, CompoundKeysHaveTheirFullWidth) {
  struct KeyFact {
    const char* table;
    const char* tag;
    int width;
  };
  // The delivered-quantity posting seeks order (10) + goods (20) + date (8).
  const KeyFact facts[] = {{"sitem", "sitemngp", 38},  {"pitem", "pitemngp", 48}, {"qitem", "qitempk", 15},
                           {"ipitem", "ipitemng", 15}, {"phrase", "phrasen", 50}, {"sitem", "sitemng", 30}};
  // qitempk is 10 for quotno plus 5 for STR, 15 in all; sitemng is sitemngp without its 8 date
  // characters, 38 - 8 = 30.
  for (const auto& f : facts) {
    SCOPED_TRACE(f.tag);
    const TableDef& t = def(f.table);
    // A missing tag gives null, which is asserted before the tag is passed on by reference.
    const TagDef* tag = t.tag(QString::fromLatin1(f.tag));
    ASSERT_NE(tag, nullptr);
    EXPECT_EQ(keyWidth(t, *tag), f.width);
  }
}

TEST_F(OrdersSystemDefs, AccountAndRightsTablesShareTheirLayouts) {
  // usermark is psusermark without the three ordering-screen flags.
  // This system's tables hold a salted password verifier in logid, C(100); the shared
  // schema's copies keep the inventory program's C(20).
  const TableDef& ps = def("psusermark");
  const TableDef& plain = def("usermark");
  // Runs over the 17 fields of usermark. psusermark has 20, so the index stays in range there and
  // its last three, posmark, pricemark and qtymark, are not visited.
  for (int i = 0; i < plain.fields.size(); ++i) {
    EXPECT_EQ(plain.fields[i].name, ps.fields[i].name);
    // The one field whose type may differ between the two tables; the rest must agree in name,
    // order and type.
    if (plain.fields[i].name == QLatin1String("logid")) EXPECT_EQ(plain.fields[i].typeText(), QStringLiteral("C(20)"));
    else EXPECT_EQ(plain.fields[i].typeText(), ps.fields[i].typeText());
  }
  // Every rights table has the layout of psuseritem; the flags ok0..ok9 feed usright in order.
  const TableDef& rights = def("psuseritem");
  for (const char* other : {"useritem", "useritem2", "psuseritem2"}) {
    SCOPED_TRACE(other);
    const TableDef& t = def(other);
    // True for useritem and useritem2, whose logid must be C(20). psuseritem2 has to match
    // psuseritem fully, logid C(100) included.
    const bool shared = QLatin1String(other) != QLatin1String("psuseritem2");
    // Equal lengths are asserted first because the loop reads both tables with one index.
    ASSERT_EQ(t.fields.size(), rights.fields.size());
    for (int i = 0; i < t.fields.size(); ++i) {
      EXPECT_EQ(t.fields[i].name, rights.fields[i].name);
      if (shared && t.fields[i].name == QLatin1String("logid"))
        EXPECT_EQ(t.fields[i].typeText(), QStringLiteral("C(20)"));
      else EXPECT_EQ(t.fields[i].typeText(), rights.fields[i].typeText());
    }
  }
  // Indexes 4 to 13, that is places 5 to 14, must be ok0 to ok9 without a gap.
  for (int i = 0; i < 10; ++i) EXPECT_EQ(rights.fields[4 + i].name, QStringLiteral("ok%1").arg(i));
  // Ten characters for ten flags, one place for each of ok0 to ok9.
  EXPECT_EQ(rights.field("usright")->width, 10);
  // The rights rows carry a copy of the account's password verifier.
  EXPECT_EQ(rights.field("logid")->typeText(), ps.field("logid")->typeText());
}

TEST_F(OrdersSystemDefs, SeekListsStartAtTheKeyOrFilterOpenLines) {
  // Expected form of one seek list. The first columns are compared with the base table itself, so
  // only the total count has to be written down.
  struct ViewFact {
    const char* name;
    const char* base;
    // Joined columns are included: sitem_sv has the 95 of sitem plus 2 from goods, 97.
    int columns;
    bool updatable;  // every column marked so (no update is sent either way)
    const char* filter;
    // In the order the filter uses them. DATAGROUP adds two names that its text does not show.
    QStringList parameters;
    QStringList order;
    QStringList tables;
  };
  // The pair that DATAGROUP(...) brings in. For salc_sv the full list becomes pkeyvalue,
  // _xdtgmark, _xdtglist; inp_sv has no such condition and keeps pkeyvalue alone.
  const QStringList group = {"_xdtgmark", "_xdtglist"};
  const ViewFact facts[] = {
      {"salc_sv",
       "salc",
       76,
       true,
       "FROMKEY(salc.salcno, ?pkeyvalue) AND DATAGROUP(salc.dtgno)",
       QStringList{"pkeyvalue"} + group,
       {"salc.salcno"},
       {"st!salc"}},
      {"sitem2_sv",
       "sitem",
       95,
       true,
       "sitem.tradeqty > sitem.shipqty AND sitem.ctmno = ?cCtmtemp AND sitem.goodno = ?cGoodtemp AND "
       "DATAGROUP(sitem.dtgno)",
       QStringList{"cCtmtemp", "cGoodtemp"} + group,
       {"sitem.salcno", "sitem.line_no"},
       {"st!sitem"}},
      {"sitem_sv",
       "sitem",
       97,
       true,
       "sitem.tradeqty > sitem.shipqty AND sitem.ctmno = ?cCtmtemp AND DATAGROUP(sitem.dtgno)",
       QStringList{"cCtmtemp"} + group,
       {"sitem.salcno"},
       {"st!sitem", "st!goods"}},
      {"quot_sv",
       "quot",
       67,
       false,
       "FROMKEY(quot.quotno, ?pkeyvalue) AND DATAGROUP(quot.dtgno)",
       QStringList{"pkeyvalue"} + group,
       {"quot.quotno"},
       {"st!quot"}},
      // Purchase receipts carry no data group.
      {"inp_sv", "inp", 67, true, "FROMKEY(inp.tradeno, ?pkeyvalue)", {"pkeyvalue"}, {"inp.tradeno"}, {"st!inp"}},
  };
  for (const auto& f : facts) {
    SCOPED_TRACE(f.name);
    const ViewDef& v = view(f.name);
    const TableDef& base = def(f.base);
    EXPECT_EQ(v.database, "ST");
    EXPECT_EQ(v.kind, ViewKind::Seek);
    EXPECT_EQ(v.baseTable, QString::fromLatin1(f.base));
    // Holds even where the columns are marked updatable and update tables are named: these lists
    // are for picking, not for writing.
    EXPECT_FALSE(v.sendUpdates);
    EXPECT_TRUE(v.keyColumns().isEmpty());
    // Compares the whole text, so a changed condition, order of conditions or spacing fails.
    EXPECT_EQ(v.filter, QString::fromLatin1(f.filter));
    EXPECT_EQ(v.parameters(), f.parameters);
    EXPECT_EQ(v.order, f.order);
    EXPECT_EQ(v.updateTables, f.tables);
    // Asserted before the loop, which reads v.columns by the base table's indexes. None of the
    // views may have fewer columns than its base table.
    ASSERT_EQ(v.columns.size(), f.columns);
    // Every field of the base table first, in table order.
    for (int i = 0; i < base.fields.size(); ++i) {
      EXPECT_EQ(v.columns[i].table, base.name);
      // Compares the source field, not the column's name, because sitem_sv shows the field unit
      // under the name unit_a.
      EXPECT_EQ(v.columns[i].field, base.fields[i].name);
      EXPECT_EQ(v.columns[i].updatable, f.updatable);
      EXPECT_FALSE(v.columns[i].typeOverride.has_value());
    }
  }
}

// Covers what the loop over base fields leaves open in sitem_sv: the join, the renamed unit and
// the two columns after sitem's own.
TEST_F(OrdersSystemDefs, OpenLineListTellsTheTwoUnitsApart) {
  const ViewDef& v = view("sitem_sv");
  // Asserted first because the lines below read through the optional join.
  ASSERT_TRUE(v.join.has_value());
  EXPECT_EQ(v.join->table, "goods");
  EXPECT_EQ(v.join->localField, "goodno");
  EXPECT_EQ(v.join->foreignField, "goodno");

  // Both tables have a field unit, so neither column keeps the bare name. A caller has to choose
  // unit_a for the order line or unit_b for the goods.
  EXPECT_EQ(v.columnIndex("unit"), -1);
  EXPECT_EQ(v.columnIndex("unit_a"), 18);  // the order line's unit keeps position 19
  EXPECT_EQ(v.columns[18].field, "unit");
  EXPECT_EQ(v.columns[18].table, "sitem");

  struct Joined {
    int index;
    const char* name;
    const char* field;
    const char* type;
  };
  const TableDef& goods = def("goods");
  // sitem fills indexes 0 to 94, so the goods columns stand at 95 and 96.
  for (const Joined& j : {Joined{95, "goodname", "goodname", "C(98)"}, Joined{96, "unit_b", "unit", "C(4)"}}) {
    SCOPED_TRACE(j.name);
    const ViewColumn& c = v.columns[j.index];
    EXPECT_EQ(c.name, QString::fromLatin1(j.name));
    EXPECT_EQ(c.table, "goods");
    EXPECT_EQ(c.field, QString::fromLatin1(j.field));
    EXPECT_TRUE(c.updatable);
    // The type is looked up in the goods table, which the fixture makes in addition to the listed
    // tables.
    const FieldDef* f = goods.field(c.field);
    ASSERT_NE(f, nullptr);
    // Takes the column's own type if it has one and the field's type otherwise, so the check is on
    // the type the list ends up with, whichever way it was set.
    EXPECT_EQ(c.typeOverride ? c.typeOverride->typeText() : f->typeText(), QString::fromLatin1(j.type));
  }
}

}  // namespace
