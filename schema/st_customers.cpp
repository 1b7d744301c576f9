// Customer, supplier and staff tables of ST, and the delivery-staff seek list.
// The customer and supplier layouts are shared with the linked inventory program,
// so unused fields stay in place; no table here has a unique key.
#include "schema/st_defs.h"
#include "schema/st_tables.h"

namespace sp::schema {

using namespace sp::db;

namespace {}  // namespace

// The fields are added in stretches, with the numbered runs between them, because a field's place
// in the table follows the order of the add calls. Moving a run moves every field after it.
void MakeTable_CTM(Builder& b) {
  TableDef t = stTable("ctm");
  t.add(C("ctmno", 10))
      .add(C("ctmname", 50))
      .add(C("shortname", 50))
      .add(C("tel1", 20))
      .add(C("tel2", 20))
      .add(C("fax1", 20))
      .add(C("fax2", 20))
      .add(C("mobtel", 20))
      .add(C("email", 50))
      .add(C("addresss", 60))
      .add(C("addresss2", 60))
      .add(C("addresss3", 60))
      .add(C("addressc", 60))
      .add(C("addressr", 60))
      .add(C("attention", 30));
  // The first contact is the unnumbered attention just above, so the run starts at 2 and adds nine
  // fields, attention2 to attention10.
  addCharRun(t, "attention", 2, 10, 30);
  t.add(C("president", 30))
      .add(C("payment", 40))
      .add(N("paytype", 1, 0))
      .add(N("payday", 3, 0))
      .add(C("idno", 10))
      .add(N("debtday", 2, 0))
      .add(N("credit", 10, 0))
      .add(N("usecredit", 10, 0))
      .add(N("debt", 14, 3))
      .add(M("rem"))
      .add(N("initdebt", 14, 3))
      .add(N("discrate", 10, 4))
      .add(C("areano", 10))
      .add(C("salesno", 10))
      .add(N("outside", 2, 0))
      .add(C("placeno", 10))
      .add(D("datadate"))
      .add(C("kindno", 10))
      .add(N("ctmkindno", 1, 0))
      .add(C("ectmname", 50))
      .add(C("abbrname", 10));
  // Each call finishes its prefix before the next begins: contact1 to contact3, then sendtel1 to
  // sendtel3, then addr1 to addr4, ten fields in all.
  addCharRun(t, "contact", 1, 3, 20);
  addCharRun(t, "sendtel", 1, 3, 20);
  addCharRun(t, "addr", 1, 4, 80);
  t.add(N("basevalue", 10, 0))
      .add(D("startdate"))
      .add(C("curtype", 3))
      .add(M("tbkname"))
      .add(C("taccount", 20))
      .add(C("cur_p", 3))
      .add(N("prepay", 14, 4))
      .add(C("dts", 12))
      .add(C("website", 50))
      .add(C("gradeno", 10))
      .add(C("markno", 10))
      .add(C("comeinno", 10))
      .add(N("okrate", 14, 4))
      .add(C("countryno", 10))
      .add(C("seqno", 4));
  // Numbered 2 to 10 like the attention run above, so there is no atel1 or aemail1 to read.
  addCharRun(t, "atel", 2, 10, 20);
  addCharRun(t, "aemail", 2, 10, 50);
  t.add(N("taxmark", 1, 0))
      .add(N("ctmtype", 1, 0))
      .add(D("birthdate"))
      .add(N("sex", 1, 0))
      .add(D("enddate"))
      .add(N("smark", 1, 0))
      .add(C("srem", 40))
      .add(C("cidno", 10))
      .add(N("tax", 10, 0))
      .add(C("ctmkname", 20));
  addCharRun(t, "udcname", 1, 5, 20);
  // Written out one by one because addCharRun puts no leading zero in a number: it would make
  // photo1, not photo01.
  t.add(C("photo01", 50)).add(C("photo02", 50)).add(C("photo03", 50)).add(C("photo04", 50));
  t.add(C("ctmnote", 50))
      .add(C("ctmnamer", 80))
      .add(C("ctmnamer2", 80))
      .add(C("ctmnamer3", 80))
      .add(C("ctmidno", 10))
      .add(C("ctmidno2", 10))
      .add(C("ctmidno3", 10))
      .add(C("sender", 10))
      .add(C("deptno", 10))
      .add(N("paymday", 5, 0))
      .add(I("tax3in"))
      .add(C("paytrem", 20))
      .add(C("salesno2", 10))
      .add(C("deptno2", 10))
      .add(C("dtgno", 20))
      .add(C("ctmno2", 10))
      .add(C("ctmname2", 80));
  // The leading zero rules out addCharRun here as well.
  t.add(C("sysfld01", 30)).add(C("sysfld02", 30)).add(C("sysfld03", 30)).add(C("sysfld04", 30));
  t.add(N("blood", 1, 0))
      .add(N("marrymk", 1, 0))
      .add(C("hobby", 50))
      .add(C("aceseundem", 10))
      .add(C("eundem", 20))
      .add(C("birthplace", 30))
      .add(C("qseqno", 4))
      .add(N("pointqty", 13, 3))
      .add(C("rctmno1", 10))
      .add(C("rctmno2", 10));
  // Plain tags serve lookups and refuse nothing, so customers may share a name, a telephone or an
  // address.
  t.addTag("ctmm", "ctmname");
  t.addTag("ctmt", "tel1");
  t.addTag("ctmad", "addressc");
  // Customer codes are unique: two workstations adding one code at once cannot both store it.
  t.addTag("ctmn", "ctmno", TagKind::Candidate);
  // Also a plain tag: customers with the same idno, or with none, can stand side by side.
  t.addTag("ctmid", "idno");
  // The orders of ctmsfmt's hit lists.
  for (const char* f : {"ctmno", "ctmname", "tel1", "shortname", "addressc"}) t.addListOrder(QLatin1String(f));
  // The document browses' sorts by the customer's name or contact: equal names by code.
  for (const char* f : {"ctmname", "attention"}) t.addPageOrder({QLatin1String(f), QStringLiteral("ctmno")});
  b.table(t);
}

// line_no keeps one decimal, so a row numbered 3.5 fits between 3 and 4 without renumbering the
// others.
void MakeTable_CTMKIND(Builder& b) {
  TableDef t = stTable("ctmkind");
  t.add(N("line_no", 5, 1)).add(C("ctmkname", 20));
  t.addTag("ctmkindn", "line_no");
  b.table(t);
}

// The header carries only a date and a remark; the prices themselves are cgitem rows with the same
// ctmno.
void MakeTable_CTMGOOD(Builder& b) {
  TableDef t = stTable("ctmgood");
  t.add(C("ctmno", 10)).add(D("indate")).add(M("rem"));
  // One special-price header per customer.
  t.addTag("ctmgoodn", "ctmno", TagKind::Candidate);
  b.table(t);
}

// The two indexes hold the same pair in opposite orders, since a seek can use only the leading
// part of a key. In cgitemgc the goods code fills 20 characters, so A12 is followed by 17 spaces
// and the customer code starts at character 21. A goods code given without that padding would not
// line up with the customer code.
void MakeTable_CGITEM(Builder& b) {
  TableDef t = stTable("cgitem");
  t.add(C("ctmno", 10))
      .add(C("goodno", 20))
      .add(C("ctmgno", 30))
      .add(N("saleprice", 14, 4))
      .add(C("curtype", 3))
      .add(D("edate"))
      .add(C("remark", 20))
      .add(N("limitprice", 14, 4))
      .add(C("ctmgname", 98))
      .add(C("ctmgspec", 98))
      .add(C("supno", 10))
      .add(C("curtype2", 3))
      .add(N("inprice", 14, 4))
      .add(C("smarkno", 10))
      .add(N("maxqty", 14, 4));
  // Goods first: the special price of goods g for customer c is a seek on g then c.
  t.addTag("cgitemgc", "goodno+ctmno");
  // A search by the customer's own goods code reads that customer's lines alone.
  t.addIndex("cgitemcg", "ctmno+goodno");
  b.table(t);
}

// salesno has the same width as the salesno fields of ctm, sup and the documents, so a code
// compares equal without cutting or padding.
void MakeTable_SALES(Builder& b) {
  TableDef t = stTable("sales");
  t.add(C("salesno", 10)).add(C("salesname", 10)).add(N("comrate", 10, 4)).add(I("stopmark"));
  t.addTag("salesn", "salesno");
  b.table(t);
}

void MakeTable_ADDR(Builder& b) {
  // Read by scanning the tree (children by fatherno); no index.
  TableDef t = stTable("addr");
  // A row is the child of the row whose serno equals its fatherno: with serno 00012 on a parent,
  // its children carry fatherno 00012. Both are C(5), so the two compare as they stand.
  t.add(C("serno", 5)).add(C("fatherno", 5)).add(C("name", 16)).add(C("areano", 3)).add(C("type", 4));
  b.table(t);
}

// Unlike cgitem this table has no tag or index, so finding the rows of one customer or date means
// reading through it.
void MakeTable_CPITEM(Builder& b) {
  TableDef t = stTable("cpitem");
  t.add(C("ctmno", 10))
      .add(D("datadate"))
      .add(N("line_no", 5, 1))
      .add(C("goodno", 10))
      .add(C("goodname", 40))
      .add(N("tradeqty", 14, 4))
      .add(D("qskdate"))
      .add(C("rem1", 40))
      .add(C("curtype", 3))
      .add(N("saleprice", 14, 4));
  b.table(t);
}

// ctm.gradeno holds these codes in the same width; the tag finds the name for a customer's grade.
void MakeTable_CTMGRADE(Builder& b) {
  TableDef t = stTable("ctmgrade");
  t.add(C("gradeno", 10)).add(C("gradename", 20));
  t.addTag("ctmgraden", "gradeno");
  b.table(t);
}

// scbdate and scedate are five-character text, not D fields, so they compare and sort character by
// character and need one fixed layout throughout.
void MakeTable_POSSCH(Builder& b) {
  TableDef t = stTable("possch");
  t.add(N("line_no", 5, 1))
      .add(C("schno", 10))
      .add(C("schname", 20))
      .add(C("scbdate", 5))
      .add(C("scedate", 5))
      .add(C("rem", 20));
  t.addTag("posschn", "schno");
  b.table(t);
}

// Built like ctm but with its own widths: attention has 20 characters against 30, shortname 10
// against 50, addresss 50 against 60. A value that fits a customer may be too long for a supplier.
void MakeTable_SUP(Builder& b) {
  TableDef t = stTable("sup");
  t.add(C("supno", 10))
      .add(C("supname", 50))
      .add(C("shortname", 10))
      .add(C("tel1", 20))
      .add(C("tel2", 20))
      .add(C("fax1", 20))
      .add(C("fax2", 20))
      .add(C("mobtel", 20))
      .add(C("email", 50))
      .add(C("addresss", 50))
      .add(C("addressc", 50))
      .add(C("addressr", 50))
      .add(C("attention", 20));
  // Adds three fields, attention2 to attention4, where ctm runs on to attention10.
  addCharRun(t, "attention", 2, 4, 20);
  t.add(C("president", 20))
      .add(C("payment", 40))
      .add(C("idno", 10))
      .add(N("credit", 10, 0))
      .add(N("debt", 14, 3))
      .add(M("rem"))
      .add(N("initdebt", 14, 3))
      .add(C("areano", 10))
      .add(C("salesno", 10))
      .add(N("paytype", 1, 0))
      .add(N("payday", 3, 0))
      .add(N("debtday", 2, 0))
      .add(C("sterm", 60))
      .add(C("shipment", 60))
      .add(C("lcbank", 200))
      .add(C("ttbank", 200))
      .add(C("mainprd", 250))
      .add(C("countryno", 10))
      .add(C("for1", 200))
      .add(C("esupname", 50))
      .add(C("abbrname", 10));
  // Four lines of 60 characters, 20 fewer each than the addr fields of ctm.
  addCharRun(t, "addr", 1, 4, 60);
  t.add(C("curtype", 3))
      .add(D("datadate"))
      .add(C("dts", 12))
      .add(C("rem1", 50))
      .add(C("rem2", 50))
      .add(N("prepay", 14, 4))
      .add(N("discrate", 10, 4));
  addCharRun(t, "udcname", 1, 5, 20);
  t.add(N("taxmark", 1, 0)).add(N("pshipday", 4, 0)).add(C("ctnshort", 10));
  // A plain tag, unlike the Candidate tag ctmn on customers: it finds a supplier code but does not
  // refuse a second row with the same one.
  t.addTag("supn", "supno");
  t.addTag("supid", "idno");
  // The orders of supssfmt's hit list.
  for (const char* f : {"supno", "supname", "tel1", "addressc"}) t.addListOrder(QLatin1String(f));
  b.table(t);
}

void MakeTable_DESK(Builder& b) {
  TableDef t = stTable("desk");
  t.add(C("deskno", 10)).add(C("deskname", 20)).add(I("clsmark")).add(C("desknote1", 100)).add(C("desknote2", 100));
  t.addTag("deskn", "deskno");
  b.table(t);
}

// The code field has the same name as its table, hence the sender.sender in the filter and order
// of sender_sv.
void MakeTable_SENDER(Builder& b) {
  TableDef t = stTable("sender");
  t.add(C("sender", 10)).add(C("sendername", 10)).add(C("deptno", 10)).add(C("email", 50));
  t.addTag("sendern", "sender");
  b.table(t);
}

// Seek list of the delivery-staff picker: codes from the typed start key on.
// The columns carry update names like an edit view, but nothing is sent back.
void MakeView_SENDER_SV(Builder& b) {
  // Sets by hand the same members that stView fills when it is given the Seek kind and sendUpdates
  // false.
  ViewDef v;
  v.name = QStringLiteral("sender_sv");
  v.kind = ViewKind::Seek;
  v.baseTable = QStringLiteral("sender");
  // Columns come from the table's definition, so a field added to sender reaches the picker
  // without a change here.
  v.columns = allColumns(b.tableDef(QStringLiteral("sender")), true);
  v.filter = QStringLiteral("FROMKEY(sender.sender, ?pkeyvalue)");
  v.order = {QStringLiteral("sender.sender")};
  v.sendUpdates = false;
  v.updateTables = {QStringLiteral("st!sender")};
  b.view(v);
}

}  // namespace sp::schema
