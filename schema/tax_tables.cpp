// The tables of TAX. No tag of the nine is unique: a purchase serial may be stored twice, and
// only the purchase screen's own check keeps it single. The number log is the one exception.
#include "schema/tax_tables.h"

namespace sp::schema {

using namespace sp::db;

namespace {

// Every table below starts here, so the database name TAX is set in one place. The name goes
// through QLatin1String, so it has to stay plain ASCII.
TableDef taxTable(const char* name) { return newTable(QStringLiteral("TAX"), QLatin1String(name)); }

}  // namespace

void MakeTable_RPHEAD(Builder& b) {
  TableDef t = taxTable("rphead");
  t.add(C("monthno", 10)).add(D("rpbdate")).add(D("rpedate"));
  t.addTag("rpheadn", "monthno");
  b.table(t);
}

// The tag holds monthno alone, so the lines of one month share a key and the tag does not order
// them. rphitem_v and rphitem_cv therefore sort by line_no as well.
void MakeTable_RPHITEM(Builder& b) {
  TableDef t = taxTable("rphitem");
  t.add(C("monthno", 10)).add(D("rpbdate")).add(D("rpedate")).add(N("line_no", 5, 1)).add(C("taxtype", 1));
  t.add(C("recphead", 2)).add(C("rem", 20));
  t.addTag("rphitemn", "monthno");
  b.table(t);
}

void MakeTable_BUSITYPE(Builder& b) {
  TableDef t = taxTable("busitype");
  t.add(C("busitypeno", 1)).add(C("busitypena", 20));
  t.addTag("busitypen", "busitypeno");
  b.table(t);
}

void MakeTable_TAXAREA(Builder& b) {
  TableDef t = taxTable("taxarea");
  t.add(C("areano", 10)).add(C("areaname", 20));
  t.addTag("taxarean", "areano");
  b.table(t);
}

// Column order matters here: recpseq_sv takes the first 16 columns by position, tradeno to
// rpdate2. A column put in before rfixmark would push rpdate2 out of that view, so new ones belong
// at the end.
void MakeTable_RECPSEQ(Builder& b) {
  TableDef t = taxTable("recpseq");
  t.add(C("tradeno", 10)).add(D("datadate")).add(C("titleno", 10)).add(C("brecpmoth", 6)).add(C("erecpmoth", 6));
  t.add(C("rphead3", 2)).add(C("rphead2", 2)).add(C("init3", 8)).add(C("init2", 8)).add(C("final3", 8));
  t.add(C("final2", 8)).add(C("nowcount3", 8)).add(C("nowcount2", 8)).add(C("monthno", 10)).add(D("rpdate3"));
  t.add(D("rpdate2")).add(I("rfixmark")).add(I("clsmark")).add(C("machno", 10));
  t.addTag("recpseqd", "datadate");
  t.addTag("recpseqn", "tradeno");
  b.table(t);
}

// This table has no tag, so nothing in its definition orders or looks up its rows.
void MakeTable_TSEQNO(Builder& b) {
  TableDef t = taxTable("tseqno");
  t.add(C("astseqna", 20)).add(C("astseqno", 20)).add(C("astrseqna", 20)).add(C("astrseqno", 10));
  t.add(C("astaseqna", 20)).add(C("astaseqno", 10)).add(C("accna", 20)).add(C("accno", 10));
  t.add(C("recpseqno", 10)).add(C("outpseqno", 10)).add(C("outpbseqno", 10)).add(C("inpseqno", 10));
  t.add(C("inpbseqno", 10));
  b.table(t);
}

void MakeTable_RECPITEM(Builder& b) {
  TableDef t = taxTable("recpitem");
  t.add(C("tradeno", 10)).add(N("line_no", 6, 1)).add(N("taxmark", 1, 0)).add(C("taxno", 1)).add(C("brecpno", 8));
  t.add(C("erecpno", 8)).add(C("wakerno", 10)).add(C("mnote", 20)).add(C("typeno", 2)).add(C("titleno", 10));
  t.add(C("brecpmonth", 6)).add(C("erecpmonth", 6));
  // STR pads line_no to six places, so that text order follows number order within a tradeno: 2
  // becomes "   2.0" and sorts before "  10.0". Width and decimals repeat those of the column,
  // N(6,1).
  t.addTag("recpitemn", "tradeno+STR(line_no,6,1)");
  b.table(t);
}

void MakeTable_SALETYPE(Builder& b) {
  TableDef t = taxTable("saletype");
  t.add(C("typeno", 2)).add(C("tname", 10));
  t.addTag("saletypen", "typeno");
  b.table(t);
}

void MakeTable_TPAY(Builder& b) {
  TableDef t = taxTable("tpay");
  t.add(C("tpayno", 1)).add(C("tpayname", 30));
  t.addTag("tpayn", "tpayno");
  b.table(t);
}

void MakeTable_RECPLOG(Builder& b) {
  TableDef t = taxTable("recplog");
  // recpno: track and eight digits; tradeno: the purchase serial it came from; billno: the bill
  // whose save took it (blank for a take outside a save).
  t.add(C("recpno", 10)).add(C("tradeno", 10)).add(C("machno", 10)).add(C("userno", 10)).add(T("takenat"));
  t.add(C("billno", 10));
  // Candidate makes the key unique, so a second row with the same recpno is refused by the table
  // itself.
  t.addTag("recplogn", "recpno", TagKind::Candidate);
  b.table(t);
}

// Both _indextax and registerTax read this one list, so a table added here reaches the build and
// the registration alike.
const QList<BuildStep>& taxTableSteps() {
  static const QList<BuildStep> steps = {
      {"RPHEAD", &MakeTable_RPHEAD},     {"RPHITEM", &MakeTable_RPHITEM},   {"BUSITYPE", &MakeTable_BUSITYPE},
      {"TAXAREA", &MakeTable_TAXAREA},   {"RECPSEQ", &MakeTable_RECPSEQ},   {"TSEQNO", &MakeTable_TSEQNO},
      {"RECPITEM", &MakeTable_RECPITEM}, {"SALETYPE", &MakeTable_SALETYPE}, {"TPAY", &MakeTable_TPAY},
      {"RECPLOG", &MakeTable_RECPLOG},
  };
  return steps;
}

bool _indextax(db::Database& database, const Builder::Status& displayStatus, QString* error) {
  // The view makers copy their columns from the base table's definition in the Builder, so a
  // table's step has to run before the steps of its views.
  return runBuild(database, taxTableSteps(), taxViewSteps(), displayStatus, error);
}

void registerTax() {
  // The flag is set before registerSteps runs, so the steps are handed over once per process and
  // later calls return at once.
  static bool done = false;
  if (done) return;
  done = true;
  registerSteps(taxTableSteps(), taxViewSteps());
}

}  // namespace sp::schema
