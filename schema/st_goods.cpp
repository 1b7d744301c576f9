// Goods, stock and catalogue tables of ST. The layouts are shared with the linked
// inventory program, so every field stays in place even where this program never
// reads it; none of these tables carries a unique key (the forms keep codes unique).
#include "schema/st_defs.h"
#include "schema/st_tables.h"

namespace sp::schema {

using namespace sp::db;

namespace {}  // namespace

// The listprice and udcname runs are each split in two, with other fields between the halves.
// Joining the halves into one run would shift the fields in between, and the layout has to keep
// its order.
void MakeTable_GOODS(Builder& b) {
  TableDef t = stTable("goods");
  t.add(C("goodno", 20))
      .add(C("goodname", 98))
      .add(C("spec", 98))
      .add(N("quantity", 13, 3))
      .add(N("safeqty", 13, 3))
      .add(C("stocks", 15))
      .add(N("listprice", 14, 4))
      .add(C("cur_c", 3))
      .add(N("cost", 14, 4))
      .add(C("cur_s", 3))
      .add(C("unit", 4))
      .add(C("unitf", 4))
      .add(C("supno", 10))
      .add(C("kindno", 25))
      .add(N("initqty", 13, 3))
      .add(N("pquan", 10, 4))
      .add(N("pquan1", 10, 4))
      .add(C("punit1", 4))
      .add(N("pquan2", 10, 4))
      .add(C("punit2", 4))
      .add(M("desc1"))
      .add(M("desc2"))
      .add(D("lastout"))
      .add(D("lastin"))
      .add(M("rem"))
      .add(N("nw", 8, 3))
      .add(N("gw", 8, 3))
      .add(C("gwunit", 4))
      .add(N("gweight", 8, 3))
      .add(N("meas", 8, 3))
      .add(C("photopath", 50))
      .add(N("discrate", 10, 4));
  // These five stand beside the unnumbered listprice above; listprice6 to listprice10 follow much
  // further down.
  addNumRun(t, "listprice", 1, 5, 14, 4);
  t.add(C("sgoodno", 30))
      .add(C("gbarcode", 25))
      .add(N("poday", 10, 0))
      .add(N("poqty", 13, 3))
      .add(N("lowqty", 13, 3))
      .add(N("upqty", 13, 3))
      .add(N("lastpri", 14, 4))
      .add(N("lastcost", 14, 4))
      .add(N("artcost", 14, 4))
      .add(N("mancost", 14, 4))
      .add(N("manucost", 14, 4))
      .add(N("oemcost", 14, 4))
      .add(N("levelman", 14, 4))
      .add(N("levelmau", 14, 4))
      .add(N("leveloem", 14, 4))
      .add(C("model", 40))
      .add(C("size1", 40))
      .add(C("mark1", 40))
      .add(C("cur_li", 3))
      .add(C("cur_lc", 3))
      .add(N("totcost", 14, 4))
      .add(N("totlevel", 14, 4))
      .add(N("grate", 10, 4))
      .add(C("packing", 40))
      .add(C("dts", 12))
      .add(D("datadate"))
      .add(N("measunit", 10, 4))
      .add(N("scost", 14, 4))
      .add(N("pkqty", 13, 4))
      .add(N("stopmark", 1, 0))
      .add(M("desc11"))
      .add(M("desc12"))
      .add(C("packing2", 40))
      .add(N("pdcost", 14, 3))
      .add(N("pdcost1", 14, 3));
  // First half of thirty fields; three others come before udcname16.
  addCharRun(t, "udcname", 1, 15, 20);
  t.add(N("unitgw", 14, 4)).add(C("ugwexpress", 50)).add(N("limitprice", 14, 4));
  addCharRun(t, "udcname", 16, 30, 20);
  t.add(C("mgoodno", 20));
  // Continues the run that stopped at listprice5, with the same type, so the ten prices can be
  // handled alike by number.
  addNumRun(t, "listprice", 6, 10, 14, 4);
  t.add(I("cobmk"))
      .add(N("scqty", 13, 3))
      .add(C("rgoodno", 20))
      .add(N("lminqty", 13, 3))
      .add(C("gverno", 20))
      .add(N("mrate", 10, 4))
      .add(I("gtaxmark"))
      .add(N("pgmark", 1, 0));
  // Goods codes are unique: two counters saving a new code at once cannot both store it.
  t.addTag("goodn", "goodno", TagKind::Candidate);
  // Barcode and name are plain tags: several goods may share a value or leave it empty.
  t.addTag("goodbc", "gbarcode");
  t.addTag("goodna", "goodname");
  // The goods browse reads a page at a time in each of its sorts: the value in Big5 order, then
  // the code, then stored order.
  t.addIndex("goodbrno", "goodno", true, false);
  // Goods often share a name, a spec or a supplier, so goodno follows the value to fix their
  // order. With one supplier's goods A2 and A10, A10 comes first, since codes compare as text.
  // goodbrno needs no second field because goodno is itself unique.
  t.addIndex("goodbrna", "goodname+goodno", true);
  t.addIndex("goodbrsp", "spec+goodno", true);
  t.addIndex("goodbrsu", "supno+goodno", true);
  t.addIndex("goodbrsg", "sgoodno+goodno", true);
  t.addIndex("goodbrbc", "gbarcode+goodno", true);
  // The search dialogs find names holding the typed text.
  t.addPieceIndex("goodpcna", "goodname");
  b.table(t);
}

// line_no is a whole number here, without the decimal that bitem keeps; rows are looked up by
// goods code.
void MakeTable_ENDSALES(Builder& b) {
  TableDef t = stTable("endsales");
  t.add(N("line_no", 5, 0))
      .add(C("goodno", 20))
      .add(I("gmark"))
      .add(D("besdate"))
      .add(D("eesdate"))
      .add(D("datadate"))
      .add(C("rem", 20));
  t.addTag("endsalesn", "goodno");
  b.table(t);
}

// One quantity per stock place and goods. dgoodsg leads with stno and so cannot serve a seek by
// goods alone; dgoodsn does that and gathers a goods item's rows from all places.
void MakeTable_DGOODS(Builder& b) {
  TableDef t = stTable("dgoods");
  t.add(C("stno", 10)).add(C("goodno", 20)).add(N("quantity", 13, 3));
  t.addTag("dgoodsg", "stno+goodno");
  t.addTag("dgoodsn", "goodno");
  b.table(t);
}

// Header of a product's parts list; the parts are the bitem rows with the same prodno.
void MakeTable_BOM(Builder& b) {
  TableDef t = stTable("bom");
  t.add(C("prodno", 20)).add(D("datadate")).add(N("stdqty", 10, 4)).add(N("tcost", 14, 4)).add(M("rem")).add(M("rem2"));
  t.addTag("bomn", "prodno");
  b.table(t);
}

// bitemn gathers all the parts of a product, and bitemng goes straight to one part by two
// 20-character codes. Neither is unique, so a part can be listed twice under one product.
void MakeTable_BITEM(Builder& b) {
  TableDef t = stTable("bitem");
  t.add(C("prodno", 20))
      .add(C("goodno", 20))
      .add(N("bomqty", 13, 6))
      .add(N("unitcost", 14, 4))
      .add(C("desc2", 40))
      .add(N("badrate", 10, 4))
      .add(N("line_no", 5, 1))
      .add(N("bomlevel", 2, 0))
      .add(C("bomfinal", 1))
      .add(C("mgoodno", 20))
      .add(N("mbomqty", 10, 6))
      .add(C("supno", 10))
      .add(N("lminqty", 13, 3));
  t.addTag("bitemn", "prodno");
  t.addTag("bitemng", "prodno+goodno");
  b.table(t);
}

// line_no is text in this table, so kindn sorts it character by character: 10 comes before 9
// unless the shorter number is padded to the same length.
void MakeTable_KIND(Builder& b) {
  TableDef t = stTable("kind");
  t.add(C("kindno", 25)).add(C("line_no", 5));
  addCharRun(t, "cname", 1, 15, 20);
  addCharRun(t, "cfun", 1, 15, 150);
  t.addTag("kindk", "kindno");
  t.addTag("kindn", "line_no");
  b.table(t);
}

void MakeTable_STOCK(Builder& b) {
  TableDef t = stTable("stock");
  t.add(C("stno", 10)).add(C("stname", 20)).add(C("ctmno2", 10));
  t.addTag("stockn", "stno");
  b.table(t);
}

void MakeTable_CURRENCY(Builder& b) {
  TableDef t = stTable("currency");
  t.add(C("curtype", 3)).add(N("exrate", 10, 4)).add(D("datadate")).add(C("curname", 10)).add(I("curdec"));
  t.addTag("curtypen", "curtype");
  b.table(t);
}

// The three tags narrow step by step: a lot, a lot of one goods item, and that lot in one stock
// place. The full key is 30 + 20 + 10 = 60 characters, each part padded to its width.
void MakeTable_BGOODS(Builder& b) {
  TableDef t = stTable("bgoods");
  t.add(C("goodno", 20))
      .add(C("lotno", 30))
      .add(C("stno", 10))
      .add(N("quantity", 13, 3))
      .add(N("inprice", 14, 4))
      .add(D("lastin"))
      .add(D("limitdate"))
      .add(D("makedate"));
  t.addTag("bgoodsn", "lotno+goodno+stno");
  t.addTag("bgoodsl", "lotno+goodno");
  t.addTag("bgoodl", "lotno");
  b.table(t);
}

// Button n sits in row (n - 1) / 5 + 1, counted in whole numbers, so goodno7 is the second button
// of the second row. Changing the width of a row would move the goods already stored.
void MakeTable_POSGSET(Builder& b) {
  TableDef t = stTable("posgset");
  t.add(C("thno", 10)).add(C("thname", 20));
  // Thirty buttons, six rows of five, row by row.
  addCharRun(t, "goodno", 1, 30, 20);
  t.add(C("tindex", 4));
  t.addTag("posgsetn", "thno");
  b.table(t);
}

// Twenty entries spread over three runs: entry 3 is gpname3, gprice3 and goodno3. The unnumbered
// goodno is the goods item the row belongs to, and the only one of the codes that is indexed.
void MakeTable_GPPRICE(Builder& b) {
  TableDef t = stTable("gpprice");
  t.add(C("goodno", 20));
  addCharRun(t, "gpname", 1, 20, 20);
  addNumRun(t, "gprice", 1, 20, 14, 4);
  addCharRun(t, "goodno", 1, 20, 20);
  t.addTag("gppricen", "goodno");
  b.table(t);
}

}  // namespace sp::schema
