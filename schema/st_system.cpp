// Users and rights, phrases, help topics, voided invoices, document footers and the
// system tables that ST shares with the linked inventory program.
#include "platform/db/schema.h"
#include "schema/st_defs.h"
#include "schema/st_tables.h"

namespace sp::schema {

using namespace sp::db;

namespace {

// The inventory program's password width; this system's own tables hold a salted verifier,
// which needs more room.
constexpr int kSharedLogidWidth = 20;
constexpr int kVerifierWidth = 100;

// The account layout; usermark is the inventory program's copy without the three
// ordering-screen flags.
void addUserFields(TableDef& t, bool withOrderingFlags, int logidWidth) {
  t.add(C("logno", 20));
  t.add(C("logname", 20));
  // Holds a one-way verifier of the password, never the password itself.
  t.add(C("logid", logidWidth));
  t.add(C("deptno", 10));
  for (int i = 2; i <= 5; ++i) t.add(C(numbered("logname", i), 20));
  t.add(C("rem", 120));
  t.add(C("address", 40));
  t.add(C("tel", 15));
  t.add(C("vexno", 2));
  t.add(I("costmark"));
  t.add(I("hintmark"));
  t.add(C("hintright", 20));
  t.add(C("dtgno", 20));
  t.add(C("salesno", 10));
  if (withOrderingFlags) {
    t.add(I("posmark"));
    t.add(I("pricemark"));
    t.add(I("qtymark"));
  }
}

// One rights row: account, function code "PP-BB", ten flags and their "1"/"0" string.
void addRightsRowFields(TableDef& t, int logidWidth) {
  t.add(C("logno", 20));
  t.add(C("logid", logidWidth));
  t.add(C("funno", 5));
  t.add(C("funname", 30));
  for (int i = 0; i <= 9; ++i) t.add(L(numbered("ok", i)));
  t.add(C("usright", 10));
  t.add(N("menucol", 2, 0));
  t.add(N("menurow", 2, 0));
  t.add(C("rem", 25));
}

}  // namespace

void MakeTable_USERMARK(Builder& b) {
  TableDef t = stTable("usermark");
  addUserFields(t, false, kSharedLogidWidth);
  b.table(t);
}

void MakeTable_USERITEM(Builder& b) {
  TableDef t = stTable("useritem");
  addRightsRowFields(t, kSharedLogidWidth);
  b.table(t);
}

void MakeTable_USERITEM2(Builder& b) {
  TableDef t = stTable("useritem2");
  addRightsRowFields(t, kSharedLogidWidth);
  b.table(t);
}

void MakeTable_PSUSERMARK(Builder& b) {
  TableDef t = stTable("psusermark");
  addUserFields(t, true, kVerifierWidth);
  b.table(t);
}

void MakeTable_PSUSERITEM(Builder& b) {
  TableDef t = stTable("psuseritem");
  addRightsRowFields(t, kVerifierWidth);
  b.table(t);
}

void MakeTable_PSUSERITEM2(Builder& b) {
  TableDef t = stTable("psuseritem2");
  addRightsRowFields(t, kVerifierWidth);
  b.table(t);
}

void MakeTable_HELPZQ(Builder& b) {
  TableDef t = stTable("helpzq");
  t.add(N("context", 6, 1));
  t.add(C("topic", 40));
  t.add(M("details"));
  t.add(C("helpno", 10));
  t.addTag("helpzqn", "helpno");
  b.table(t);
}

void MakeTable_BADRECP(Builder& b) {
  TableDef t = stTable("badrecp");
  t.add(C("recpno", 10));
  t.add(D("datadate"));
  t.add(M("rem"));
  // Not unique: the void register keeps the number unique itself.
  t.addTag("badrecpn", "recpno");
  b.table(t);
}

void MakeTable_COM(Builder& b) {
  TableDef t = stTable("com");
  t.add(C("comno", 10));
  t.add(C("title", 60));
  t.add(C("address", 70));
  t.add(C("tel", 30));
  t.add(C("fax", 30));
  t.add(C("mail", 70));
  t.add(C("ip", 70));
  t.add(C("etitle", 70));
  for (int i = 1; i <= 3; ++i) t.add(C(numbered("eaddress", i), 70));
  t.addTag("comn", "comno");
  t.addTag("comen", "etitle");
  t.addTag("comcn", "title");
  b.table(t);
}

void MakeTable_RECP(Builder& b) {
  TableDef t = stTable("recp");
  t.add(C("brecpno", 10));
  t.add(C("erecpno", 10));
  t.add(C("brecpa", 2));
  t.add(C("recpno", 10));
  b.table(t);
}

void MakeTable_PHMST(Builder& b) {
  TableDef t = stTable("phmst");
  t.add(C("phmstno", 40));
  t.add(I("imaxno"));
  t.add(D("datadate"));
  t.addTag("phmstn", "phmstno", TagKind::Primary);
  b.table(t);
}

void MakeTable_PHRASE(Builder& b) {
  TableDef t = stTable("phrase");
  t.add(C("phraseno", 20));
  t.add(C("phrasename", 60));
  t.add(C("phmstno", 40));
  t.add(I("pkno"));
  // Lines of a group in serial order; deleted lines stay out of the pick lists.
  t.addTag("phrasen", "phmstno+STR(pkno,10,0)", TagKind::Regular, true);
  b.table(t);
}

void MakeTable_DTG(Builder& b) {
  TableDef t = stTable("dtg");
  t.add(C("dtgno", 20));
  t.add(C("dtgname", 50));
  t.add(D("datadate"));
  for (int i = 1; i <= 15; ++i) t.add(C(QStringLiteral("dtgno%1").arg(i, 2, 10, QLatin1Char('0')), 20));
  t.add(M("dtglist"));
  t.addTag("dtgn", "dtgno");
  b.table(t);
}

void MakeTable_ID_RECP(Builder& b) {
  TableDef t = stTable("id_recp");
  t.add(C("recpno", 10));
  t.add(C("tradeno", 10));
  t.add(D("datadate"));
  t.add(C("dbuser", 20));
  t.addTag("id_recpn", "recpno", TagKind::Primary);
  b.table(t);
}

void MakeTable_SIG(Builder& b) {
  TableDef t = stTable("sig");
  t.add(C("signo", 2));
  for (int i = 1; i <= 8; ++i) t.add(C(numbered("line_", i), 101));
  t.addTag("sign", "signo");
  b.table(t);
}

}  // namespace sp::schema
