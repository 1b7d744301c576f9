// Sales documents of ST: headers, lines, extra stock lines, document kinds, held
// orders and sales returns, with the views the sales screens work through.
#include "platform/db/schema.h"
#include "schema/st_defs.h"
#include "schema/st_tables.h"

namespace sp::schema {

using namespace sp::db;

namespace {

// The header layout shared by outp and toutp; toutp stops before the last four.
void addHeaderFields(TableDef& t, bool withPointsTail) {
  // Both callers start from an empty definition, so outp and toutp agree column by column, in
  // name, width and position, up to pchanger. A width changed here changes both tables at once.
  // The return tables are declared separately in MakeTable_OUTBACK and do not follow.
  t.add(C("tradeno", 10)).add(C("salcno", 10)).add(C("ctmno", 10)).add(D("tradedate")).add(C("recpno", 10));
  t.add(C("addresss", 80)).add(N("taxmark", 1, 0)).add(N("amount", 14, 4)).add(N("tax", 14, 4));
  t.add(C("salesno", 10)).add(C("stno", 10)).add(N("moneypay", 14, 4)).add(N("discount", 14, 4));
  t.add(N("tpay", 14, 4)).add(N("tdis", 14, 4)).add(C("clsmark", 1)).add(N("tamount", 14, 4));
  // unpay holds three decimals, while the amounts around it hold four.
  t.add(N("unpay", 13, 3)).add(C("remark", 50)).add(C("monthsec", 4)).add(C("sendtype", 100));
  t.add(C("signo", 2)).add(C("sender", 10)).add(N("discrate", 10, 4)).add(C("accno", 10)).add(C("invono", 10));
  t.add(C("curtype", 3)).add(N("exrate", 10, 4)).add(N("oamount", 14, 4)).add(C("payment", 30));
  t.add(C("rpmonth", 6)).add(C("tradetime", 5)).add(C("schno", 10)).add(C("machno", 10)).add(C("idno", 10));
  t.add(N("cashamount", 14, 4)).add(N("cashpay", 14, 4)).add(N("retcash", 14, 4)).add(N("samt", 14, 4));
  t.add(N("epamt", 14, 4)).add(N("damt", 14, 4)).add(N("edamt", 14, 4)).add(C("crdno", 20)).add(C("pcardno", 20));
  t.add(N("crdpay", 14, 4)).add(N("ckpay", 14, 4)).add(N("billpay", 14, 4)).add(N("pcardpay", 14, 4));
  t.add(N("debtamt", 14, 4)).add(N("cardtype", 1, 0)).add(C("tkindno", 10)).add(N("prepay", 14, 4));
  t.add(D("paydate")).add(C("udfkey1", 40)).add(C("udfkey2", 40)).add(C("udfkey3", 40)).add(C("udfkey4", 40));
  t.add(C("udfkey5", 40)).add(C("deptno", 2)).add(C("caseno", 10)).add(D("paymdate")).add(I("imaxno"));
  t.add(M("rem")).add(C("pcashdate", 10)).add(C("rctmname", 50)).add(C("rattention", 30)).add(C("rtel1", 20));
  t.add(C("rctmno", 10)).add(I("imaxno2")).add(I("stmark")).add(C("upno", 10)).add(C("ctmgkno", 10));
  t.add(C("attention", 30)).add(C("dtgno", 20)).add(C("erpuser", 20)).add(N("totqty", 14, 4));
  t.add(N("fprepay", 14, 4)).add(N("comamt", 14, 4)).add(C("remail", 50)).add(C("rmobtel", 20));
  t.add(C("udfkey6", 40)).add(C("udfkey7", 40)).add(C("udfkey8", 40)).add(C("titleno", 10));
  t.add(C("deskno", 10)).add(C("useno", 10)).add(N("addpoint", 13, 3)).add(N("usepoint", 13, 3));
  t.add(M("pointnote")).add(C("pchanger", 10));
  // These four have to stay at the end. A column placed after them would sit at a different
  // position in outp than in toutp.
  if (withPointsTail) t.add(N("addcash", 14, 4)).add(C("tkname", 10)).add(C("rctmno1", 10)).add(C("rctmno2", 10));
}

// The line layout shared by opitem and topitem; a held line has no price note.
void addLineFields(TableDef& t, bool withPriceNote) {
  t.add(C("tradeno", 10)).add(C("salcno", 10)).add(C("ctmno", 10)).add(N("line_no", 7, 1)).add(D("tradedate"));
  t.add(C("goodno", 20)).add(N("saleprice", 14, 4)).add(N("tradeqty", 13, 3)).add(N("cost", 14, 4));
  t.add(N("discrate", 10, 4)).add(N("saleprice2", 14, 4)).add(N("pquan1", 11, 5)).add(N("pquan2", 11, 5));
  t.add(N("pqty1", 13, 3)).add(N("pqty2", 13, 3)).add(N("pqty4", 13, 3));
  t.add(C("punit1", 4)).add(C("punit2", 4)).add(C("unit", 4)).add(C("rem", 40));
  t.add(N("osaleprice", 14, 4)).add(N("gcost", 14, 4)).add(N("smark", 1, 0)).add(C("ctmgno", 20)).add(C("gmark", 1));
  t.add(N("exrate", 10, 4)).add(C("curtype", 3)).add(D("shipdate")).add(C("recpno", 10));
  t.add(C("goodno2", 20)).add(C("goodno3", 20)).add(M("rem1"));
  t.add(C("gnote1", 40)).add(C("gnote2", 40)).add(C("gnote3", 40)).add(C("gnote4", 40)).add(C("gnote5", 40));
  t.add(C("gnote15", 40)).add(N("bommark", 2, 0)).add(I("pkno")).add(C("lotno", 30)).add(N("cobmk", 1, 0));
  t.add(C("okind", 16)).add(N("gamount", 14, 4)).add(C("dtgno", 20)).add(C("erpuser", 20)).add(C("prodno", 20));
  // rem2 comes last for the same reason as the header's tail: topitem is then opitem without its
  // final column, and the positions before it match.
  if (withPriceNote) t.add(C("rem2", 100));
}

// Builds one view column by hand, for views that pick fields instead of taking a whole table
// through allColumns. The column keeps its field's name in the view. Nothing here checks that the
// field exists in the table, so a misspelt name passes through unnoticed.
ViewColumn column(const QString& table, const QString& field, bool updatable = false) {
  ViewColumn c;
  c.name = field;
  c.table = table;
  c.field = field;
  c.updatable = updatable;
  return c;
}

}  // namespace

void MakeTable_OUTP(Builder& b) {
  TableDef t = stTable("outp");
  addHeaderFields(t, true);
  t.addTag("outpd", "tradedate");
  t.addTag("outpr", "recpno");
  // The primary tag makes tradeno unique. That is why outp_v can use it as its sole key and why
  // the page orders below can end on it.
  t.addTag("outpn", "tradeno", TagKind::Primary);
  // The order of outpsfmt's result list.
  t.addPageOrder({QStringLiteral("tradedate"), QStringLiteral("tradeno")});
  // The browse window's sorts.
  t.addPageOrder({QStringLiteral("tradeno")});
  // Gives three orders: ctmno with tradeno, monthsec with tradeno, and recpno with tradeno. Many
  // bills can share the first field, and the unique tradeno settles their order, so a page
  // boundary inside one customer's bills falls at a definite row.
  for (const char* f : {"ctmno", "monthsec", "recpno"}) t.addPageOrder({QLatin1String(f), QStringLiteral("tradeno")});
  t.addShownDateOrder(QStringLiteral("tradedate"), QStringLiteral("tradeno"));
  // The name sort's bills of no customer on file.
  t.addStrayCodes(QStringLiteral("ctmno"), QStringLiteral("ctm"), QStringLiteral("ctmno"));
  b.table(t);
}

void MakeTable_OPITEM(Builder& b) {
  TableDef t = stTable("opitem");
  addLineFields(t, true);
  // The tag is not declared unique, so the same goods may stand on several lines of one bill.
  t.addTag("opitemn", "tradeno+goodno");
  // STR pads on the left, so pkno 9 becomes four blanks and a 9, and sorts before 12. The ten
  // characters of tradeno and these five form the key. pkno has to stay within 99999, because a
  // longer number does not fit in five characters.
  t.addTag("opitempk", "tradeno+STR(pkno,5,0)", TagKind::Primary);
  // Width and decimals repeat those of the line_no field, so 2.5 keeps its place between 2.0 and
  // 3.0.
  t.addTag("opitemng", "tradeno+STR(line_no,7,1)");
  b.table(t);
}

void MakeTable_OPITEMBL(Builder& b) {
  TableDef t = stTable("opitembl");
  // line_no is narrower than in opitem: N(5,1) reaches 999.9.
  t.add(C("tradeno", 10)).add(D("tradedate")).add(C("ctmno", 10)).add(N("line_no", 5, 1)).add(C("goodno", 20));
  t.add(C("ttype", 1)).add(N("tradeqty", 14, 4)).add(C("lotno", 30)).add(C("stno", 10)).add(N("cost", 14, 4));
  t.add(I("pkno")).add(D("limitdate")).add(D("makedate"));
  // These widths differ from opitem's on purpose: the keys are shared with the inventory program.
  t.addTag("opitembln", "tradeno+goodno");
  // With no decimals the number is rounded, so 2.6 and 3 give the same key text. The tag is not
  // declared unique and accepts both.
  t.addTag("opitemblng", "tradeno+STR(line_no,5,0)");
  // One decimal is written even though pkno is an integer: 12 becomes a blank and 12.0, where
  // opitempk has three blanks and 12. A search in this tag must build its text with the same 5,1
  // format or it finds nothing.
  t.addTag("opitemblpk", "tradeno+STR(pkno,5,1)", TagKind::Primary);
  b.table(t);
}

void MakeTable_TKIND(Builder& b) {
  TableDef t = stTable("tkind");
  // The two nullable fields are built apart because the flag has to be set on the FieldDef before
  // it is added. Code that reads tkindname or deldate must be ready for null.
  FieldDef name = C("tkindname", 20);
  name.nullable = true;
  FieldDef delDate = D("deldate");
  delDate.nullable = true;
  t.add(C("tkindno", 10)).add(name).add(N("delmark", 1, 0)).add(delDate).add(C("psalesni", 10));
  t.addTag("tkindno", "tkindno");
  b.table(t);
}

void MakeTable_TOUTP(Builder& b) {
  TableDef t = stTable("toutp");
  addHeaderFields(t, false);
  // Held keys come from unique temporary names, so the tag need not be unique.
  t.addTag("toutpn", "tradeno");
  b.table(t);
}

void MakeTable_TOPITEM(Builder& b) {
  TableDef t = stTable("topitem");
  addLineFields(t, false);
  // The decimal is kept but the width is five, not the seven of opitemng. A search text built for
  // one of these tags does not match the other.
  t.addTag("topitemn", "tradeno+STR(line_no,5,1)");
  b.table(t);
}

void MakeTable_OUTBACK(Builder& b) {
  TableDef t = stTable("outback");
  t.add(C("tradeno", 10)).add(C("otradeno", 10)).add(C("salcno", 10)).add(C("ctmno", 10)).add(D("tradedate"));
  // amount has three decimals here and four in outp, while tax has four in both. addresss is also
  // shorter, 50 against 80, so values copied from a sales header may not fit unchanged.
  t.add(C("recpno", 10)).add(C("addresss", 50)).add(N("taxmark", 1, 0)).add(N("amount", 14, 3)).add(N("tax", 14, 4));
  t.add(C("salesno", 10)).add(C("stno", 10)).add(N("moneypay", 14, 3)).add(N("discount", 14, 3));
  t.add(N("tpay", 14, 3)).add(N("tdis", 14, 3)).add(C("clsmark", 1)).add(N("tamount", 14, 3));
  t.add(N("unpay", 13, 3)).add(C("remark", 50)).add(C("monthsec", 4)).add(C("sendtype", 12));
  t.add(N("paymark", 1, 0)).add(C("accno", 10)).add(C("curtype", 3)).add(N("exrate", 10, 4));
  t.add(C("tkindno", 10)).add(D("paydate"));
  t.add(C("udfkey1", 40)).add(C("udfkey2", 40)).add(C("udfkey3", 40)).add(C("udfkey4", 40)).add(C("udfkey5", 40));
  t.add(C("deptno", 2)).add(C("caseno", 10)).add(C("dtgno", 20)).add(C("erpuser", 20)).add(C("titleno", 10));
  t.addTag("outbd", "tradedate");
  // A candidate tag enforces unique values as a primary one does, so two returns cannot share a
  // tradeno.
  t.addTag("outbn", "tradeno", TagKind::Candidate);
  b.table(t);
}

void MakeTable_OBITEM(Builder& b) {
  TableDef t = stTable("obitem");
  // Similar to opitem but in its own column order and without pkno. Copy between the two by field
  // name, not by position.
  t.add(C("tradeno", 10)).add(C("salcno", 10)).add(C("ctmno", 10)).add(N("line_no", 7, 1)).add(D("tradedate"));
  t.add(C("goodno", 20)).add(N("saleprice", 14, 4)).add(N("tradeqty", 13, 3));
  // These two have four decimals, against five in opitem.
  t.add(N("pquan1", 10, 4)).add(N("pquan2", 10, 4));
  t.add(N("pqty1", 13, 3)).add(N("pqty2", 13, 3)).add(N("pqty4", 13, 3));
  t.add(C("punit1", 4)).add(C("punit2", 4)).add(C("unit", 4));
  t.add(N("cost", 14, 4)).add(C("curtype", 3)).add(C("gmark", 1)).add(N("exrate", 10, 4)).add(C("recpno", 10));
  t.add(N("saleprice2", 14, 4)).add(N("discrate", 10, 4)).add(C("rem", 40)).add(M("rem1"));
  t.add(C("gnote1", 40)).add(C("gnote2", 40)).add(C("gnote3", 40)).add(C("gnote4", 40)).add(C("gnote5", 40));
  t.add(C("gnote15", 40)).add(C("lotno", 30)).add(C("okind", 16)).add(C("dtgno", 20)).add(C("erpuser", 20));
  t.add(N("gamount", 14, 4));
  // Neither tag is declared unique, so the table itself does not stop two lines of one return from
  // carrying the same line_no.
  t.addTag("obitemn", "tradeno");
  t.addTag("obitemng", "tradeno+STR(line_no,5,0)");
  b.table(t);
}

void MakeView_OUTP_V(Builder& b) {
  ViewDef v = stView("outp_v", ViewKind::Edit, "outp", true);
  // The columns are read from the registered definition of outp, so MakeTable_OUTP has to run
  // before this. A field added to the table then reaches the view without a change here.
  v.columns = allColumns(b.tableDef("outp"), true, {QStringLiteral("tradeno")});
  // The line views carry no such condition. They are limited through the tradeno of the outp_v row
  // they follow.
  v.filter = QStringLiteral("DATAGROUP(outp.dtgno)");
  v.order = {QStringLiteral("outp.tradeno")};
  b.view(v);
}

void MakeView_OPITEM_V(Builder& b) {
  ViewDef v = stView("opitem_v", ViewKind::Edit, "opitem", true);
  // The key pair matches the primary tag opitempk. line_no is left out of it, so renumbering a
  // line does not change which row an update finds.
  v.columns = allColumns(b.tableDef("opitem"), true, {QStringLiteral("tradeno"), QStringLiteral("pkno")});
  // The stored view lists erpuser before dtgno, unlike the table.
  const int dtg = v.columnIndex(QStringLiteral("dtgno"));
  const int user = v.columnIndex(QStringLiteral("erpuser"));
  // In table order dtgno stands at index 44 and erpuser at 45, and the two trade places. The swap
  // is skipped unless they are neighbours. The first test matters too: with dtgno absent at -1, an
  // erpuser at 0 would otherwise pass as its neighbour.
  if (dtg >= 0 && user == dtg + 1) v.columns.swapItemsAt(dtg, user);
  // The parameter is read from the outp_v cursor, so that view must be open and on the wanted bill
  // before the lines are fetched.
  v.filter = QStringLiteral("opitem.tradeno = ?outp_v.tradeno");
  v.order = {QStringLiteral("opitem.tradeno"), QStringLiteral("opitem.line_no")};
  b.view(v);
}

void MakeView_OPITEMBL_V(Builder& b) {
  ViewDef v = stView("opitembl_v", ViewKind::Edit, "opitembl", true);
  // The same pair as the primary tag opitemblpk.
  v.columns = allColumns(b.tableDef("opitembl"), true, {QStringLiteral("tradeno"), QStringLiteral("pkno")});
  v.filter = QStringLiteral("opitembl.tradeno = ?outp_v.tradeno");
  // line_no alone is enough, since the filter leaves the lines of a single bill.
  v.order = {QStringLiteral("opitembl.line_no")};
  b.view(v);
}

void MakeView_OUTP_SV(Builder& b) {
  ViewDef v = stView("outp_sv", ViewKind::Seek, "outp", false);
  // ctm is joined for the customer name alone. The ctmno column below is taken from outp, the
  // bill's own copy of the code.
  v.join = ViewJoin{QStringLiteral("ctm"), QStringLiteral("ctmno"), QStringLiteral("ctmno")};
  const QString outp = QStringLiteral("outp");
  for (const char* f : {"tradeno", "salcno", "ctmno", "tradedate", "recpno"})
    v.columns.append(column(outp, QString::fromLatin1(f)));
  v.columns.append(column(QStringLiteral("ctm"), QStringLiteral("ctmname")));
  for (const char* f : {"tamount", "amount", "tax", "deptno", "caseno"})
    v.columns.append(column(outp, QString::fromLatin1(f)));
  // Marked updatable in the stored view; harmless, the view sends no update.
  for (const char* f : {"dtgno", "erpuser", "titleno"}) v.columns.append(column(outp, QString::fromLatin1(f), true));
  // The start key and the sort use the same column; change them together.
  v.filter = QStringLiteral("FROMKEY(outp.tradeno, ?pkeyvalue) AND DATAGROUP(outp.dtgno)");
  v.order = {QStringLiteral("outp.tradeno")};
  b.view(v);
}

void MakeView_TKIND_CV(Builder& b) {
  ViewDef v = stView("tkind_cv", ViewKind::Combo, "tkind", false);
  // No filter is set, so kinds with delmark or deldate filled in are listed as well.
  v.columns = allColumns(b.tableDef("tkind"), true);
  v.order = {QStringLiteral("tkind.tkindno")};
  b.view(v);
}

void MakeView_DTG_SV(Builder& b) {
  ViewDef v = stView("dtg_sv", ViewKind::Seek, "dtg", false);
  // dtg belongs to another maker; when it is not registered yet the types are given here.
  const bool known = Registry::instance().table(QStringLiteral("dtg"), QStringLiteral("ST")) != nullptr;
  const QString dtg = QStringLiteral("dtg");
  ViewColumn no = column(dtg, QStringLiteral("dtgno"));
  ViewColumn name = column(dtg, QStringLiteral("dtgname"));
  if (known) {
    const TableDef& t = b.tableDef(dtg);
    // A field that is missing or of another type gets the fixed type. When dtg is registered as
    // C(20) and C(50), neither override is set, and the view has the same two types on both paths.
    if (const FieldDef* f = t.field(no.field); !f || f->typeText() != QLatin1String("C(20)"))
      no.typeOverride = C(no.field, 20);
    if (const FieldDef* f = t.field(name.field); !f || f->typeText() != QLatin1String("C(50)"))
      name.typeOverride = C(name.field, 50);
  } else {
    no.typeOverride = C(no.field, 20);
    name.typeOverride = C(name.field, 50);
  }
  // Filled last because the list holds copies: an override set on no or name after this would not
  // reach the view.
  v.columns = {no, name};
  v.filter = QStringLiteral("FROMKEY(dtg.dtgno, ?pkeyvalue)");
  v.order = {QStringLiteral("dtg.dtgno")};
  b.view(v);
}

}  // namespace sp::schema
