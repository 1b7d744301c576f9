// The tables of CK. No tag is unique: two cheques may carry one number, and nothing ties a
// cheque's account or customer to a row of the table it names.
#include "schema/ck_tables.h"

namespace sp::schema {

using namespace sp::db;

namespace {

// Starts a definition that belongs to CK; the maker adds fields and tags before handing it to the
// Builder.
TableDef ckTable(const char* name) { return newTable(QStringLiteral("CK"), QLatin1String(name)); }

// Adds numbered fields counting from 1 up to and including count: prefix "udfc" with 5 gives udfc1
// to udfc5. make receives the finished name and decides type and width.
void addRun(TableDef& t, const char* prefix, int count, const std::function<FieldDef(const QString&)>& make) {
  for (int i = 1; i <= count; ++i) t.add(make(QLatin1String(prefix) + QString::number(i)));
}

}  // namespace

// account_sv picks accno, accname, bkaccno, accuser and bankno by name and asserts that each
// exists, so renaming one here means changing that view's maker too.
void MakeTable_ACCOUNT(Builder& b) {
  TableDef t = ckTable("account");
  t.add(C("accno", 10)).add(C("accname", 30)).add(C("itemno", 8)).add(C("kindno", 5)).add(C("bkaccno", 25));
  t.add(C("baabbr", 20)).add(N("safecash", 14, 4)).add(N("cash", 14, 4)).add(C("contact", 20)).add(C("tel", 20));
  t.add(C("address", 60)).add(M("remark")).add(C("curtype", 3)).add(N("exrate", 10, 4)).add(C("accuser", 60));
  t.add(C("bankno", 8)).add(N("disamt", 14, 4)).add(N("discond", 10, 4)).add(N("bfinance", 14, 4));
  // Same key twice: the receipt screens order by one or the other.
  t.addTag("accountn", "accno");
  t.addTag("accn", "accno");
  // Fields and tags must all be on t before this call, which registers the definition and creates
  // the table from it as it stands.
  b.table(t);
}

// One cashino can cover several cheques: checkin_v and checkisv_v select by it the cheques of the
// document in their header cursor. ctmno is the code on which checkin_sv joins the customer's
// names.
void MakeTable_CHECKIN(Builder& b) {
  TableDef t = ckTable("checkin");
  t.add(C("cashino", 10)).add(C("checkno", 10)).add(N("amount", 14, 4)).add(D("cashdate")).add(C("paybank", 20));
  t.add(C("accno", 10)).add(N("outchk", 1, 0)).add(C("ctmno", 10)).add(D("datadate")).add(M("rem"));
  t.add(C("wbank", 10)).add(D("wdatadate")).add(L("outplace")).add(C("gaaccno", 10)).add(D("bkdate"));
  t.add(N("bkmark", 1, 0)).add(N("cashday", 3, 0)).add(D("pcashdate")).add(C("titleno", 10)).add(C("bkaccno", 25));
  t.add(C("bktradeno", 10)).add(N("disamt", 14, 4)).add(N("discond", 10, 4)).add(N("bfinance", 14, 4));
  t.add(D("trandate")).add(D("disdate")).add(D("backdate"));
  addRun(t, "udfc", 5, [](const QString& n) { return C(n, 50); });
  addRun(t, "udfn", 5, [](const QString& n) { return N(n, 14, 4); });
  addRun(t, "udfd", 5, [](const QString& n) { return D(n); });
  t.add(L("crossmk")).add(L("endorsemk")).add(C("supno", 10)).add(D("billdate")).add(C("agiobkacc", 25));
  t.add(D("agiobkdate"));
  t.addTag("checkinn", "cashino");
  t.addTag("checkind", "cashdate");
  t.addTag("checkindd", "datadate");
  t.addTag("checkino", "checkno");
  b.table(t);
}

// Mirrors checkin for the supplier side: supno takes the place of ctmno and is what checkout_sv
// joins to sup. That list seeks by checkno, whereas checkin_sv seeks by cashino.
void MakeTable_CHECKOUT(Builder& b) {
  TableDef t = ckTable("checkout");
  t.add(C("cashino", 10)).add(C("checkno", 10)).add(N("amount", 14, 4)).add(D("cashdate")).add(C("paybank", 20));
  t.add(C("accno", 10)).add(N("outchk", 1, 0)).add(C("supno", 10)).add(D("datadate")).add(C("chksname", 40));
  t.add(D("indate")).add(N("ckcond", 1, 0)).add(M("remark")).add(L("outplace")).add(C("gaaccno", 10));
  t.add(D("bkdate")).add(N("bkmark", 1, 0)).add(N("cashday", 3, 0)).add(D("pcashdate")).add(C("titleno", 10));
  t.add(C("bktradeno", 10)).add(L("crossmk")).add(L("endorsemk")).add(D("voiddate")).add(D("takedate"));
  t.add(N("taketype", 1, 0)).add(C("ptake", 20));
  t.addTag("checkoutn", "cashino");
  t.addTag("checkoutd", "cashdate");
  t.addTag("checkoutdd", "datadate");
  t.addTag("checkouto", "checkno");
  b.table(t);
}

// Header of a bank document; its lines are in bkioitem under the same tradeno. bankio_sv picks
// tradeno, accno, bkaccno, baabbr and tradedate by name, so these must keep their names.
void MakeTable_BANKIO(Builder& b) {
  TableDef t = ckTable("bankio");
  t.add(C("tradeno", 10)).add(C("accno", 10)).add(C("bkaccno", 25)).add(C("baabbr", 10)).add(M("rem"));
  t.add(D("tradedate"));
  t.addTag("bankion", "tradeno");
  b.table(t);
}

void MakeTable_BKIOITEM(Builder& b) {
  TableDef t = ckTable("bkioitem");
  t.add(C("tradeno", 10)).add(C("accno", 10)).add(N("line_no", 5, 1)).add(D("datadate")).add(C("bkmemo", 40));
  t.add(N("pricea", 14, 4)).add(N("priceb", 14, 4)).add(C("checkno", 10)).add(C("itemno", 8)).add(C("titleno", 10));
  t.addTag("bkioitemn", "tradeno");
  b.table(t);
}

// A single field without a tag; no view of CK reads this table.
void MakeTable_PCASEQNO(Builder& b) {
  TableDef t = ckTable("pcaseqno");
  t.add(C("seqno", 10));
  b.table(t);
}

// Header of the lines in pcashitem, tied by tradeno. deldate is a character field, unlike
// datadate, so it compares as text and not as a date.
void MakeTable_PCASHIO(Builder& b) {
  TableDef t = ckTable("pcashio");
  t.add(C("tradeno", 10)).add(C("titleno", 10)).add(D("datadate")).add(C("remark", 60)).add(C("psalesno", 10));
  t.add(C("delmark", 10)).add(C("deldate", 10));
  t.addTag("pcashion", "tradeno");
  b.table(t);
}

void MakeTable_PCASHITEM(Builder& b) {
  TableDef t = ckTable("pcashitem");
  t.add(C("tradeno", 10)).add(C("titleno", 10)).add(D("datadate")).add(N("line_no", 5, 1)).add(C("itemno", 8));
  t.add(C("accno", 10)).add(C("meno", 50)).add(N("pricea", 14, 4)).add(N("priceb", 14, 4)).add(N("clsmark", 3, 0));
  t.add(C("ctmno", 10)).add(C("supno", 10));
  // STR without width: ten characters, the line number rounded to a whole number.
  t.addTag("pcashitemn", "tradeno+STR(line_no)");
  b.table(t);
}

}  // namespace sp::schema
