// Customer orders, quotations, purchase orders and purchase receipts of ST. Their rows
// come from the linked inventory program; this program reads them to fill sales
// documents and writes back only delivered quantities and advances on orders.
#include "platform/db/schema.h"
#include "schema/st_defs.h"
#include "schema/st_tables.h"

namespace sp::schema {

using namespace sp::db;

namespace {

// The seek lists over these tables send no updates and mark no key.
ViewDef newSeekView(const char* name, const char* base, QStringList updateTables) {
  // Filled member by member because the callers give their own update tables, which may be more
  // than the base table, as in sitem_sv. Columns, filter and order are left for the caller to set
  // before the view goes to the builder.
  ViewDef v;
  v.name = QString::fromLatin1(name);
  v.kind = ViewKind::Seek;
  v.baseTable = QString::fromLatin1(base);
  v.sendUpdates = false;
  v.updateTables = std::move(updateTables);
  return v;
}

// Open order lines of one customer (cCtmtemp is padded to the code's width by the caller).
const char* const kOpenLinesOfCustomer = "sitem.tradeqty > sitem.shipqty AND sitem.ctmno = ?cCtmtemp";

}  // namespace

// Order header; its lines are the sitem rows with the same salcno.
void MakeTable_SALC(Builder& b) {
  TableDef t = stTable("salc");
  t.add(C("salcno", 10));
  t.add(D("datadate"));
  t.add(C("ctmno", 10));
  t.add(N("taxmark", 1, 0));
  t.add(N("tamount", 14, 3));
  t.add(N("tax", 14, 4));
  t.add(M("rem"));
  t.add(C("salesno", 10));
  t.add(C("payment", 50));
  t.add(N("amount", 14, 3));
  t.add(N("discrate", 10, 4));
  t.add(C("contacter", 30));
  t.add(C("buyno", 15));
  t.add(C("curtype", 3));
  t.add(N("exrate", 10, 4));
  t.add(C("priterm", 50));
  t.add(C("shipway", 20));
  t.add(C("ordtype", 10));
  t.add(N("commission", 10, 4));
  t.add(C("loadport", 20));
  t.add(C("destport", 20));
  t.add(C("agentno", 10));
  t.add(C("installer", 10));
  t.add(M("remark"));
  t.add(D("indate"));
  t.add(C("shipmark", 250));
  t.add(C("quotno", 10));
  t.add(C("shipto", 20));
  t.add(C("shipfrom", 20));
  t.add(N("prepay", 14, 4));
  t.add(C("dts", 12));
  t.add(C("titleno", 10));
  t.add(C("ctmpo", 30));
  t.add(C("photopath", 70));
  t.add(N("oamount", 14, 4));
  // Four separate loops keep each run together: aitem1 to aitem3, then amt1 to amt3, then the
  // pitem and pamt runs. A single loop over i would interleave the names and change the order of
  // the twelve fields.
  for (int i = 1; i <= 3; ++i) t.add(C(numbered("aitem", i), 40));
  for (int i = 1; i <= 3; ++i) t.add(N(numbered("amt", i), 14, 4));
  for (int i = 1; i <= 3; ++i) t.add(C(numbered("pitem", i), 40));
  for (int i = 1; i <= 3; ++i) t.add(N(numbered("pamt", i), 14, 4));
  t.add(N("chaamt", 14, 4));
  t.add(N("moneypay", 14, 4));
  t.add(N("unpay", 14, 4));
  t.add(C("clspremark", 1));
  t.add(C("clsmark", 1));
  t.add(C("nwunit", 6));
  t.add(C("measunit", 6));
  t.add(N("nwrate", 10, 5));
  t.add(N("measrate", 10, 5));
  t.add(C("signo", 2));
  t.add(C("addresss", 40));
  for (int i = 1; i <= 5; ++i) t.add(C(numbered("udfkey", i), 40));
  t.add(C("deptno", 2));
  t.add(C("tkindno", 10));
  // The DATAGROUP test of salc_sv reads this field, so the view depends on it.
  t.add(C("dtgno", 20));
  t.add(C("erpuser", 20));
  t.add(I("imaxno"));
  t.add(C("notifyno", 10));
  t.add(C("subctmno", 10));
  t.add(M("shipmark2"));
  t.add(C("photopath2", 70));
  t.add(I("pomaxno"));
  t.add(C("validity", 60));
  t.add(C("deleivery", 60));
  t.add(C("caseno", 10));
  // Plain tags both: they find orders by number or by ctmpo, and several orders may carry the same
  // ctmpo.
  t.addTag("salcn", "salcno");
  t.addTag("salcc", "ctmpo");
  // The order of salcsfmt's result list.
  t.addPageOrder({QStringLiteral("datadate"), QStringLiteral("salcno")});
  b.table(t);
}

// One row per ordered goods line. Customer and data group are repeated from the header, so
// sitem_sv and sitem2_sv can pick lines without joining salc.
void MakeTable_SITEM(Builder& b) {
  TableDef t = stTable("sitem");
  t.add(C("salcno", 10));
  t.add(D("datadate"));
  t.add(C("ctmno", 10));
  t.add(C("goodno", 20));
  t.add(D("shipdate"));
  t.add(N("tradeqty", 13, 3));
  t.add(N("saleprice", 14, 4));
  // Compared with tradeqty to tell whether a line is still open, so the two share one type. With
  // 10 ordered and 4 shipped the line is open; at 10 shipped, or more, it drops out of the seek
  // lists.
  t.add(N("shipqty", 13, 3));
  t.add(C("clsmark", 1));
  t.add(N("discrate", 10, 4));
  t.add(N("saleprice2", 14, 4));
  t.add(N("pquan1", 10, 4));
  t.add(N("pquan2", 10, 4));
  // The numbering goes 1, 2, 4 with no pqty3, so these are added singly and code looping over them
  // must skip 3.
  t.add(N("pqty1", 13, 3));
  t.add(N("pqty2", 13, 3));
  t.add(N("pqty4", 13, 3));
  t.add(C("punit1", 4));
  t.add(C("punit2", 4));
  t.add(C("unit", 4));
  t.add(C("curtype", 3));
  t.add(M("desc2"));
  t.add(C("packing", 40));
  t.add(N("cost", 14, 4));
  t.add(N("line_no", 5, 1));
  t.add(N("poqty", 13, 3));
  t.add(N("exrate", 10, 4));
  t.add(N("pquan", 7, 0));
  t.add(N("nw", 8, 3));
  t.add(N("gw", 8, 3));
  t.add(N("meas", 8, 3));
  // gnote, gcolor, ctmgno and gqty run to 15 each, sixty fields in all, with rem and rem1 standing
  // between the first run and the second.
  for (int i = 1; i <= 15; ++i) t.add(C(numbered("gnote", i), 40));
  t.add(C("rem", 40));
  t.add(M("rem1"));
  for (int i = 1; i <= 15; ++i) t.add(C(numbered("gcolor", i), 20));
  for (int i = 1; i <= 15; ++i) t.add(C(numbered("ctmgno", i), 20));
  for (int i = 1; i <= 15; ++i) t.add(N(numbered("gqty", i), 13, 3));
  // Held on the line itself because the sitem views test the data group here and not on the
  // header.
  t.add(C("dtgno", 20));
  t.add(C("erpuser", 20));
  t.add(C("gctmpo", 30));
  t.addTag("sitemn", "salcno");
  // The three tags extend one another: order, order and goods, then the delivery date as well.
  // DTOS turns 5 March 2024 into 20240305, so the text order of the key is also date order, and
  // the full key is 10 + 20 + 8 = 38 characters. A change of shipdate moves the line to another
  // key.
  t.addTag("sitemng", "salcno+goodno");
  // Delivered quantities are posted to the line found by order, goods and delivery date.
  t.addTag("sitemngp", "salcno+goodno+DTOS(shipdate)");
  b.table(t);
}

// Header of a quotation. It has much in common with salc, but the widths and decimals are its own,
// so the two lists of fields cannot be swapped.
void MakeTable_QUOT(Builder& b) {
  TableDef t = stTable("quot");
  t.add(C("quotno", 10));
  t.add(C("quotno2", 10));
  t.add(D("datadate"));
  t.add(C("ctmno", 10));
  t.add(C("salesno", 10));
  // vaidity and validity below are two separate fields, and each is reached by exactly the name
  // given here.
  t.add(C("vaidity", 40));
  t.add(C("payment", 40));
  t.add(N("amount", 14, 4));
  t.add(N("taxmark", 1, 0));
  t.add(N("tax", 14, 4));
  t.add(N("tamount", 14, 4));
  t.add(N("totcost", 14, 4));
  t.add(N("totprofit", 14, 4));
  t.add(N("prate", 10, 4));
  t.add(M("rem"));
  t.add(N("discrate", 10, 4));
  t.add(C("contacter", 30));
  t.add(C("inqno", 15));
  t.add(C("term", 40));
  t.add(C("deleivery", 40));
  t.add(C("validity", 40));
  t.add(N("freight", 10, 2));
  t.add(N("insurance", 10, 2));
  t.add(N("profit", 10, 2));
  t.add(N("commission", 10, 2));
  t.add(C("curtype", 3));
  t.add(N("exrate", 10, 4));
  t.add(C("loadport", 10));
  t.add(C("destinatio", 10));
  t.add(C("agentno", 10));
  t.add(N("container", 10, 0));
  t.add(C("installer", 10));
  t.add(D("indata"));
  t.add(C("dts", 12));
  // Same four runs and types as in salc, kept in the same order.
  for (int i = 1; i <= 3; ++i) t.add(C(numbered("aitem", i), 40));
  for (int i = 1; i <= 3; ++i) t.add(N(numbered("amt", i), 14, 4));
  for (int i = 1; i <= 3; ++i) t.add(C(numbered("pitem", i), 40));
  for (int i = 1; i <= 3; ++i) t.add(N(numbered("pamt", i), 14, 4));
  t.add(N("chaamt", 14, 4));
  t.add(N("oamount", 14, 4));
  t.add(C("nwunit", 6));
  t.add(C("measunit", 6));
  t.add(N("nwrate", 10, 5));
  t.add(N("measrate", 10, 5));
  // Named udf1 to udf5 here, while salc and inp call their five udfkey1 to udfkey5.
  for (int i = 1; i <= 5; ++i) t.add(C(numbered("udf", i), 40));
  t.add(N("tlimitamo", 14, 4));
  t.add(C("tkindno", 10));
  t.add(C("quotrem", 60));
  t.add(I("condtype"));
  t.add(C("modimark", 10));
  t.add(C("erpuser", 20));
  // Read by the DATAGROUP test of quot_sv.
  t.add(C("dtgno", 20));
  t.add(I("imaxno"));
  t.add(M("rem2"));
  t.add(C("titleno", 10));
  // Candidate refuses a second quotation with the same number; the order tag salcn on salc does
  // not.
  t.addTag("quotn", "quotno", TagKind::Candidate);
  b.table(t);
}

// Lines of a quotation. A goods item may appear more than once, so pkno, and not the goods code,
// tells the lines of one quotation apart.
void MakeTable_QITEM(Builder& b) {
  TableDef t = stTable("qitem");
  t.add(C("quotno", 10));
  t.add(D("datadate"));
  t.add(C("ctmno", 10));
  t.add(C("goodno", 20));
  t.add(N("line_no", 5, 1));
  t.add(N("tradeqty", 13, 3));
  // Price, cost and profit keep five decimals here, one more than sitem.saleprice: a quoted
  // 1.23456 does not fit an order line unchanged.
  t.add(N("saleprice", 14, 5));
  t.add(N("cost", 14, 5));
  t.add(N("profit", 14, 5));
  t.add(M("desc2"));
  t.add(N("saleprice2", 14, 4));
  t.add(N("discrate", 10, 4));
  t.add(N("pquan1", 10, 4));
  t.add(N("pquan2", 10, 4));
  t.add(N("pqty1", 13, 3));
  t.add(N("pqty2", 13, 3));
  t.add(N("pqty4", 13, 3));
  t.add(C("punit1", 4));
  t.add(C("punit2", 4));
  t.add(C("unit", 4));
  t.add(C("packing", 40));
  t.add(C("curtype", 3));
  t.add(N("exrate", 10, 4));
  t.add(N("gains", 6, 2));
  // A field of its own beside the run ctmgno1 to ctmgno15 added below.
  t.add(C("ctmgno", 20));
  t.add(N("nw", 8, 3));
  t.add(N("gw", 8, 3));
  t.add(N("meas", 8, 3));
  t.add(N("pquan", 7, 0));
  for (int i = 1; i <= 15; ++i) t.add(C(numbered("gnote", i), 40));
  t.add(C("rem", 60));
  t.add(M("rem1"));
  for (int i = 1; i <= 15; ++i) t.add(C(numbered("gcolor", i), 20));
  for (int i = 1; i <= 15; ++i) t.add(C(numbered("ctmgno", i), 20));
  t.add(N("limitprice", 14, 4));
  t.add(C("sterm", 60));
  t.add(C("supno", 10));
  t.add(N("supprice", 14, 4));
  t.add(C("erpuser", 20));
  t.add(C("dtgno", 20));
  // Part of the unique key qitempk, so it needs a value not yet used in the same quotation before
  // the line is stored.
  t.add(I("pkno"));
  t.add(C("combwzno", 20));
  t.add(N("iqty", 5, 0));
  t.add(C("note1", 60));
  t.add(C("boserno", 10));
  t.addTag("qitemn", "quotno+goodno");
  // STR right-aligns the number in five characters, so 7 becomes four spaces and a 7 and sorts
  // before 12. That holds for numbers of up to five digits. The same pkno may occur again in
  // another quotation, since quotno leads the key.
  t.addTag("qitempk", "quotno+STR(pkno,5,0)", TagKind::Candidate);
  b.table(t);
}

// Header of a purchase receipt, found by number, by date or by invono; its lines are the ipitem
// rows with the same tradeno.
void MakeTable_INP(Builder& b) {
  TableDef t = stTable("inp");
  t.add(C("tradeno", 10));
  t.add(C("pono", 20));
  t.add(C("supno", 10));
  t.add(D("tradedate"));
  t.add(C("recpno", 10));
  t.add(C("addresss", 50));
  t.add(N("taxmark", 1, 0));
  t.add(N("amount", 14, 4));
  t.add(N("tax", 14, 4));
  t.add(C("salesno", 10));
  t.add(C("stno", 10));
  t.add(N("moneypay", 14, 4));
  t.add(N("discount", 14, 4));
  t.add(N("tpay", 14, 4));
  t.add(N("tdis", 14, 4));
  t.add(C("clsmark", 1));
  t.add(N("tamount", 14, 4));
  t.add(N("unpay", 14, 4));
  t.add(C("remark", 50));
  t.add(C("monthsec", 4));
  t.add(C("sendtype", 12));
  t.add(N("exrate", 10, 4));
  t.add(C("curtype", 3));
  t.add(C("accno", 10));
  t.add(N("carcost", 12, 2));
  t.add(N("toolcost", 12, 2));
  t.add(N("elsecost", 12, 2));
  t.add(N("payamo", 14, 4));
  t.add(C("payment", 60));
  t.add(C("invono", 10));
  t.add(N("discrate", 10, 4));
  t.add(N("postage", 10, 2));
  t.add(N("commission", 14, 4));
  t.add(N("profit", 14, 4));
  t.add(C("sgateno", 20));
  t.add(C("billno", 15));
  t.add(C("ctmno", 10));
  t.add(N("stmark", 1, 0));
  t.add(C("tkindno", 10));
  t.add(C("deptno", 2));
  t.add(C("caseno", 10));
  t.add(N("transmark", 1, 0));
  t.add(C("dts", 12));
  t.add(M("rem"));
  t.add(D("invdate"));
  // Same five names and widths as in salc.
  for (int i = 1; i <= 5; ++i) t.add(C(numbered("udfkey", i), 40));
  t.add(C("orderno", 20));
  t.add(D("pcashdate"));
  t.add(C("rctmname", 50));
  t.add(C("rattention", 30));
  t.add(C("rtel1", 20));
  t.add(C("rctmno", 10));
  t.add(C("ictnno", 25));
  t.add(N("iweigth", 14, 4));
  t.add(N("ilength", 14, 4));
  t.add(N("iwidth", 14, 4));
  t.add(N("icontant", 14, 4));
  t.add(N("imeas", 14, 4));
  t.add(C("iwunit", 10));
  t.add(C("imunit", 10));
  t.add(M("packrem"));
  t.add(C("oinvono", 10));
  t.add(C("titleno", 10));
  t.addTag("inpd", "tradedate");
  // The receipt number alone is unique; many receipts may share a tradedate or an invono.
  t.addTag("inpn", "tradeno", TagKind::Candidate);
  t.addTag("inpv", "invono");
  b.table(t);
}

// Lines of a purchase receipt, read in line order through ipitemng.
void MakeTable_IPITEM(Builder& b) {
  TableDef t = stTable("ipitem");
  t.add(C("tradeno", 10));
  t.add(C("supno", 10));
  t.add(N("line_no", 5, 0));
  t.add(D("tradedate"));
  t.add(C("goodno", 20));
  t.add(D("shipdate"));
  t.add(N("saleprice", 14, 4));
  t.add(N("tradeqty", 13, 3));
  t.add(N("shipqty", 13, 3));
  t.add(C("pono", 20));
  t.add(N("pquan1", 10, 4));
  t.add(N("pquan2", 10, 4));
  t.add(N("pqty1", 13, 3));
  t.add(N("pqty2", 13, 3));
  t.add(N("pqty4", 13, 3));
  t.add(C("punit1", 4));
  t.add(C("punit2", 4));
  t.add(C("unit", 4));
  t.add(C("sgateno", 20));
  t.add(C("gmark", 1));
  t.add(C("curtype", 3));
  t.add(N("exrate", 10, 4));
  t.add(C("recpno", 10));
  t.add(C("rem", 40));
  t.add(M("rem1"));
  for (int i = 1; i <= 5; ++i) t.add(C(numbered("gnote", i), 40));
  // After gnote5 the numbering jumps to gnote15, so a loop over fifteen notes, as sitem allows,
  // would ask for fields this table does not have.
  t.add(C("gnote15", 40));
  t.add(N("orgsalepri", 14, 4));
  // lotno, limitdate and makedate have the same types as in bgoods, so lot details pass between
  // the two unchanged.
  t.add(C("lotno", 30));
  t.add(D("limitdate"));
  t.add(D("makedate"));
  t.add(C("okind", 16));
  t.addTag("ipitemn", "tradeno");
  t.addTag("ipitemng", "tradeno+STR(line_no,5,0)");
  b.table(t);
}

// Purchase order header. pono is 20 characters wide, twice the width of the other document numbers
// in these tables, and the same width is used in pitem, inp and ipitem; the four have to stay
// equal for the numbers to match.
void MakeTable_PO(Builder& b) {
  TableDef t = stTable("po");
  t.add(C("pono", 20));
  t.add(D("datadate"));
  t.add(C("supno", 10));
  t.add(N("taxmark", 1, 0));
  t.add(N("amount", 14, 3));
  t.add(N("tamount", 14, 3));
  t.add(N("tax", 14, 4));
  t.add(M("rem"));
  t.add(C("salesno", 10));
  t.add(C("payment", 60));
  t.add(N("exrate", 10, 4));
  t.add(C("curtype", 3));
  t.add(C("term", 60));
  t.add(C("dts", 12));
  t.add(M("for1"));
  t.add(C("salcno", 10));
  t.add(C("ctmno", 10));
  t.add(D("cfmdate"));
  t.add(N("commission", 10, 4));
  t.add(N("discrate", 10, 4));
  t.add(N("prepay", 14, 4));
  t.add(M("remark"));
  t.add(D("shipdate"));
  t.add(C("dstn", 60));
  t.add(C("loaddstn", 60));
  for (int i = 1; i <= 5; ++i) t.add(C(numbered("pline", i), 60));
  t.add(C("shipmark", 250));
  t.add(C("installer", 20));
  t.add(D("indate"));
  t.add(C("checker", 20));
  t.add(C("shipment", 60));
  // clsmark is a number on this table but a single character in salc, inp and the line tables, so
  // a test written for one does not carry over to the other.
  t.add(N("clsmark", 1, 0));
  t.add(N("workcost", 14, 4));
  t.add(C("titleno", 10));
  t.add(C("prepono", 10));
  t.add(N("clomark", 1, 0));
  t.add(N("moneypay", 14, 4));
  t.add(N("unpay", 14, 4));
  t.add(C("clspremark", 1));
  t.add(C("nwunit", 6));
  t.add(C("measunit", 6));
  t.add(N("nwrate", 10, 5));
  t.add(N("measrate", 10, 5));
  t.add(M("shipmark1"));
  t.add(C("addresss", 50));
  t.add(C("tkindno", 10));
  t.add(I("imaxno"));
  // The same twelve fields as in salc and quot, run by run.
  for (int i = 1; i <= 3; ++i) t.add(C(numbered("aitem", i), 40));
  for (int i = 1; i <= 3; ++i) t.add(N(numbered("amt", i), 14, 4));
  for (int i = 1; i <= 3; ++i) t.add(C(numbered("pitem", i), 40));
  for (int i = 1; i <= 3; ++i) t.add(N(numbered("pamt", i), 14, 4));
  t.add(N("chaamt", 14, 4));
  t.add(C("photopath", 70));
  t.add(C("photopath2", 70));
  t.add(C("caseno", 10));
  t.add(C("photofile", 70));
  t.add(C("photofile2", 70));
  // Finds the purchase orders raised for a customer order by its salcno; several may share one.
  t.addTag("posn", "salcno");
  t.addTag("pon", "pono");
  b.table(t);
}

// Lines of a purchase order, laid out much like sitem, with supplier and purchase number in place
// of customer and order number.
void MakeTable_PITEM(Builder& b) {
  TableDef t = stTable("pitem");
  t.add(C("pono", 20));
  t.add(D("datadate"));
  t.add(C("supno", 10));
  t.add(C("goodno", 20));
  t.add(D("shipdate"));
  t.add(N("tradeqty", 13, 3));
  t.add(N("saleprice", 14, 4));
  t.add(N("shipqty", 13, 3));
  t.add(C("clsmark", 1));
  t.add(N("pquan1", 10, 4));
  t.add(N("pquan2", 10, 4));
  // pqty3 is missing here too, as in sitem, qitem and ipitem.
  t.add(N("pqty1", 13, 3));
  t.add(N("pqty2", 13, 3));
  t.add(N("pqty4", 13, 3));
  t.add(C("punit1", 4));
  t.add(C("punit2", 4));
  t.add(C("unit", 4));
  t.add(C("curtype", 3));
  t.add(M("desc2"));
  t.add(C("packing", 40));
  t.add(C("salcno", 10));
  t.add(C("prodno", 20));
  t.add(C("mark", 101));
  t.add(D("lastin"));
  t.add(N("exrate", 10, 4));
  t.add(N("pquan", 7, 0));
  t.add(N("nw", 8, 3));
  t.add(N("gw", 8, 3));
  t.add(N("meas", 8, 3));
  // Five runs of fifteen, 75 fields, in another order than sitem has them, and with ctmno1 to
  // ctmno15 added. Code that goes by field position cannot treat the two tables alike.
  for (int i = 1; i <= 15; ++i) t.add(C(numbered("ctmgno", i), 20));
  for (int i = 1; i <= 15; ++i) t.add(C(numbered("gnote", i), 40));
  for (int i = 1; i <= 15; ++i) t.add(C(numbered("gcolor", i), 20));
  for (int i = 1; i <= 15; ++i) t.add(N(numbered("gqty", i), 13, 3));
  for (int i = 1; i <= 15; ++i) t.add(C(numbered("ctmno", i), 10));
  t.add(N("line_no", 5, 1));
  t.add(C("rem", 40));
  t.add(M("rem1"));
  t.add(C("goodno2", 30));
  t.add(C("ssalesno", 10));
  t.add(D("chkdate"));
  t.add(C("chkrem", 100));
  t.add(D("pshipdate"));
  t.add(C("shiprem", 40));
  t.add(D("boutdate"));
  t.addTag("pitemn", "pono");
  t.addTag("pitemng", "pono+goodno");
  // Same nesting as the sitem tags with the longer number in front: 20 + 20 + 8 = 48 characters,
  // the date again written year first.
  t.addTag("pitemngp", "pono+goodno+DTOS(shipdate)");
  b.table(t);
}

void MakeView_SALC_SV(Builder& b) {
  // Order picker over the headers alone, without a join.
  ViewDef v = newSeekView("salc_sv", "salc", {QStringLiteral("st!salc")});
  // Marked updatable in the stored view; harmless, the view sends no update.
  v.columns = allColumns(b.tableDef(QStringLiteral("salc")), true);
  // Both tests must hold: the order number lies at or after the typed key, and the row passes the
  // data group test. The list can therefore start later than the first stored number that matches
  // the key.
  v.filter = QStringLiteral("FROMKEY(salc.salcno, ?pkeyvalue) AND DATAGROUP(salc.dtgno)");
  v.order = {QStringLiteral("salc.salcno")};
  b.view(v);
}

// Open lines of one customer for one goods item. The caller has to set cCtmtemp and cGoodtemp
// before the view is queried; with no start key, every matching line is listed.
void MakeView_SITEM2_SV(Builder& b) {
  ViewDef v = newSeekView("sitem2_sv", "sitem", {QStringLiteral("st!sitem")});
  v.columns = allColumns(b.tableDef(QStringLiteral("sitem")), true);
  // The shared condition ends without a space, so the added text begins with one. All the tests
  // are joined by AND, which lets more be appended without brackets; an OR in the shared text
  // would change what the whole filter means.
  v.filter = QString::fromLatin1(kOpenLinesOfCustomer) +
             QStringLiteral(" AND sitem.goodno = ?cGoodtemp AND DATAGROUP(sitem.dtgno)");
  // An order can hold the same goods on several lines, so line_no settles their order within it.
  v.order = {QStringLiteral("sitem.salcno"), QStringLiteral("sitem.line_no")};
  b.view(v);
}

// Open lines of one customer over all goods, with the name and unit from the goods table joined
// in. It shares its first condition with sitem2_sv, so a change to what counts as open reaches
// both lists.
void MakeView_SITEM_SV(Builder& b) {
  ViewDef v = newSeekView("sitem_sv", "sitem", {QStringLiteral("st!sitem"), QStringLiteral("st!goods")});
  // goodno is the linking field on both sides, C(20) in either table.
  v.join = ViewJoin{QStringLiteral("goods"), QStringLiteral("goodno"), QStringLiteral("goodno")};
  // Only the column's name is changed below, not its field, so unit_a still reads sitem.unit. The
  // rename comes before the goods columns are appended, and a missing unit column is simply passed
  // over.
  v.columns = allColumns(b.tableDef(QStringLiteral("sitem")), true);
  // The line's unit and the goods' unit share a name: the line's keeps its place as unit_a.
  if (const int unit = v.columnIndex(QStringLiteral("unit")); unit >= 0)
    v.columns[unit].name = QStringLiteral("unit_a");
  // The stored types are goodname C(98) and unit_b C(4); they are given here only when
  // the goods table says otherwise or is not registered yet.
  const TableDef& goods = b.tableDef(QStringLiteral("goods"));
  // One row per column taken from goods: its name in the view, the field it reads, and the type
  // the view must show.
  struct Joined {
    const char* column;
    const char* field;
    FieldDef type;
  };
  for (const Joined& j : {Joined{"goodname", "goodname", C("goodname", 98)}, Joined{"unit_b", "unit", C("unit", 4)}}) {
    // Filled by hand because viewColumn asserts that the field exists, and here the goods table
    // may not be registered yet.
    ViewColumn c;
    c.name = QString::fromLatin1(j.column);
    c.table = QStringLiteral("goods");
    c.field = QString::fromLatin1(j.field);
    c.updatable = true;
    const FieldDef* f = goods.field(c.field);
    // A missing field or a different type text brings in the stated type. With goodname at C(98)
    // in goods the texts agree and nothing is overridden; were it C(60), the view would still
    // declare C(98).
    if (!f || f->typeText() != j.type.typeText()) c.typeOverride = j.type;
    v.columns.append(c);
  }
  // Same as the sitem2_sv filter without the goods test, so cGoodtemp is not needed here.
  v.filter = QString::fromLatin1(kOpenLinesOfCustomer) + QStringLiteral(" AND DATAGROUP(sitem.dtgno)");
  v.order = {QStringLiteral("sitem.salcno")};
  b.view(v);
}

// Quotation picker. Its columns are marked not updatable, unlike those of the other seek lists
// here, which makes no difference to what is sent: newSeekView has already turned updates off.
void MakeView_QUOT_SV(Builder& b) {
  ViewDef v = newSeekView("quot_sv", "quot", {QStringLiteral("st!quot")});
  v.columns = allColumns(b.tableDef(QStringLiteral("quot")), false);
  // Needs quot.dtgno as well as the number; a quotation outside the data group stays off the list
  // even when its number is typed in full.
  v.filter = QStringLiteral("FROMKEY(quot.quotno, ?pkeyvalue) AND DATAGROUP(quot.dtgno)");
  v.order = {QStringLiteral("quot.quotno")};
  b.view(v);
}

// Purchase receipts carry no data group.
void MakeView_INP_SV(Builder& b) {
  ViewDef v = newSeekView("inp_sv", "inp", {QStringLiteral("st!inp")});
  v.columns = allColumns(b.tableDef(QStringLiteral("inp")), true);
  // Start key alone: inp has no dtgno field for a DATAGROUP test to read. The key runs on tradeno,
  // the field of the unique tag inpn, so each number appears once.
  v.filter = QStringLiteral("FROMKEY(inp.tradeno, ?pkeyvalue)");
  v.order = {QStringLiteral("inp.tradeno")};
  b.view(v);
}

}  // namespace sp::schema
