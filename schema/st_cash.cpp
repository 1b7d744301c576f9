// Cash receipts of ST with their write-off lines, advance receipts and prepaid
// balances, and the views of the cash receipt screen.
#include "platform/db/schema.h"
#include "schema/st_defs.h"
#include "schema/st_tables.h"

namespace sp::schema {

using namespace sp::db;

namespace {

// A line view of the current receipt: its lines are written back by receipt and document.
void makeReceiptLineView(Builder& b, const char* name, const char* table) {
  // The four-argument stView also names the base table as the update table, so edited lines go
  // back to the table they came from.
  ViewDef v = stView(name, ViewKind::Edit, table, true);
  // Receipt and document together identify a line on write-back: a receipt settling documents A
  // and B has two rows with one cashino, and only tradeno tells them apart.
  v.columns = allColumns(b.tableDef(v.baseTable), true, {QStringLiteral("cashino"), QStringLiteral("tradeno")});
  // The parameter is read from cashin_v, so that view has to stand on the wanted receipt before
  // the lines are fetched.
  v.filter = v.baseTable + QStringLiteral(".cashino = ?cashin_v.cashino");
  v.order = {v.baseTable + QStringLiteral(".cashino"), v.baseTable + QStringLiteral(".tradeno")};
  b.view(v);
}

}  // namespace

void MakeTable_CASHIN(Builder& b) {
  TableDef t = stTable("cashin");
  t.add(C("cashino", 10)).add(D("datadate")).add(C("ctmno", 10)).add(C("monthsec", 4));
  t.add(N("cashpay", 14, 4)).add(N("checkpay", 14, 4)).add(N("dispay", 14, 4)).add(N("totpay", 14, 4));
  t.add(C("curtype", 3)).add(N("prepay", 14, 4)).add(N("backpay", 14, 4)).add(M("remark")).add(C("accno", 10));
  t.add(N("exrate", 10, 4)).add(C("deptno", 2)).add(C("caseno", 10)).add(N("amount", 14, 4)).add(N("cost", 14, 4));
  t.add(N("profit", 14, 4)).add(C("salesno", 10)).add(N("taxpay", 14, 4)).add(C("tkindno", 10));
  t.add(N("ttpay", 14, 4)).add(C("ttno", 25)).add(D("ttdate")).add(C("ttrem", 60));
  t.add(N("oth1pay", 14, 4)).add(N("oth2pay", 14, 4)).add(C("oth1rem", 60)).add(C("oth2rem", 60));
  t.add(N("tottdis", 14, 4)).add(N("tottpay", 14, 4)).add(N("totckamt", 14, 4)).add(N("totobamt", 14, 4));
  t.add(C("otradeno", 10)).add(I("ctm2mark")).add(C("titleno", 10));
  // Primary refuses a second receipt with the same number, which lets cashin_v write back by
  // cashino alone.
  t.addTag("cashinn", "cashino", TagKind::Primary);
  t.addTag("cashind", "datadate");
  // The order of cashinsfmt's result list.
  t.addPageOrder({QStringLiteral("datadate"), QStringLiteral("cashino")});
  // The browse window's sorts.
  t.addPageOrder({QStringLiteral("cashino")});
  // Many receipts share a customer or a monthsec, so the unique cashino comes second to settle
  // ties: receipts 0012 and 0015 of one customer keep that order on every page.
  for (const char* f : {"ctmno", "monthsec"}) t.addPageOrder({QLatin1String(f), QStringLiteral("cashino")});
  t.addShownDateOrder(QStringLiteral("datadate"), QStringLiteral("cashino"));
  // The name sort's receipts of no customer on file.
  t.addStrayCodes(QStringLiteral("ctmno"), QStringLiteral("ctm"), QStringLiteral("ctmno"));
  b.table(t);
}

// Many lines belong to one receipt, so the cashino tag is not unique. cashtra_v writes a line back
// by cashino and tradeno, so a receipt should hold a document once.
void MakeTable_CASHTRA(Builder& b) {
  TableDef t = stTable("cashtra");
  t.add(C("cashino", 10)).add(C("tradeno", 10)).add(N("tpay", 14, 4)).add(N("tdis", 14, 4));
  t.addTag("cashtran", "cashino");
  b.table(t);
}

// Same key pair as cashtra, with a logical mark in place of the amounts; makeReceiptLineView needs
// both fields in either table.
void MakeTable_CASHTRB(Builder& b) {
  TableDef t = stTable("cashtrb");
  t.add(C("cashino", 10)).add(C("tradeno", 10)).add(L("cashmark"));
  t.addTag("cashtrbn", "cashino");
  b.table(t);
}

void MakeTable_PREOUT(Builder& b) {
  TableDef t = stTable("preout");
  t.add(C("cashino", 10)).add(C("ctmno", 10)).add(D("datadate")).add(C("curtype", 3));
  t.add(N("cashpay", 14, 4)).add(N("chkpay", 14, 4)).add(N("preamt", 14, 4)).add(C("salcno", 10));
  t.add(C("checkno", 10)).add(N("amount", 14, 4)).add(D("cashdate")).add(L("outplace")).add(C("paybank", 20));
  t.add(M("rem")).add(N("exrate", 10, 4)).add(C("accno", 10)).add(C("gaaccno", 10)).add(C("otradeno", 10));
  t.add(C("titleno", 10));
  // Not unique: the numbers come from the per-day counter.
  t.addTag("preoutn", "cashino");
  // The order of preoutsfmt's result list.
  t.addPageOrder({QStringLiteral("cashino")});
  // The browse windows' sorts.
  for (const char* f : {"datadate", "ctmno", "salcno", "checkno", "cashdate"})
    t.addPageOrder({QLatin1String(f), QStringLiteral("cashino")});
  for (const char* f : {"datadate", "cashdate"}) t.addShownDateOrder(QLatin1String(f), QStringLiteral("cashino"));
  // The name and contact sorts' receipts of no customer on file.
  t.addStrayCodes(QStringLiteral("ctmno"), QStringLiteral("ctm"), QStringLiteral("ctmno"));
  b.table(t);
}

// Balances are found by customer and currency. The tag joins a 10-character code and a 3-character
// currency, so a seek key pads the code first: C001, six spaces, then USD.
void MakeTable_CPREPAY(Builder& b) {
  TableDef t = stTable("cprepay");
  t.add(C("ctmno", 10)).add(C("curtype", 3)).add(N("prepay", 14, 4));
  t.addTag("cprepayn", "ctmno+curtype");
  b.table(t);
}

// Header view of the receipt being edited. It sets no filter of its own, while cashtra_v and
// cashtrb_v take their cashino from its current row.
void MakeView_CASHIN_V(Builder& b) {
  ViewDef v = stView("cashin_v", ViewKind::Edit, "cashin", true);
  v.columns = allColumns(b.tableDef("cashin"), true, {QStringLiteral("cashino")});
  v.order = {QStringLiteral("cashin.cashino")};
  b.view(v);
}

void MakeView_CASHTRA_V(Builder& b) { makeReceiptLineView(b, "cashtra_v", "cashtra"); }

void MakeView_CASHTRB_V(Builder& b) { makeReceiptLineView(b, "cashtrb_v", "cashtrb"); }

void MakeView_CASHIN_SV(Builder& b) {
  ViewDef v = stView("cashin_sv", ViewKind::Seek, "cashin", false);
  // Replaces the single st!cashin that stView filled in. Both joined tables are named, yet nothing
  // is sent because sendUpdates is false.
  v.updateTables = {QStringLiteral("st!cashin"), QStringLiteral("st!ctm")};
  v.join = ViewJoin{QStringLiteral("ctm"), QStringLiteral("ctmno"), QStringLiteral("ctmno")};
  v.columns = allColumns(b.tableDef("cashin"), false);
  // cashin has no ctmname field, so the joined column can keep its own name without a clash; it
  // lands after the last cashin column.
  ViewColumn name;
  name.name = name.field = QStringLiteral("ctmname");
  name.table = QStringLiteral("ctm");
  v.columns.append(name);
  // The order below runs on the same field as this start key, so the receipts nearest the typed
  // number head the list.
  v.filter = QStringLiteral("FROMKEY(cashin.cashino, ?pkeyvalue)");
  v.order = {QStringLiteral("cashin.cashino")};
  b.view(v);
}

}  // namespace sp::schema
