// The sales detail query and its goods print: the prepared rows on both backends (the totals on
// each document's last selected line, returns, goods and customers not on file, categories),
// and pdayoa from its menu entry to a PDF, with pdayogk opened from its right-click menu.
#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>

#include "forms/framework/search/pickers.h"
#include "frame/menus/menu.h"
#include "frame/menus/screens.h"
#include "reportfixture.h"
#include "reports/listings/goodsdetailreport.h"
#include "reports/listings/goodsdetailscreen.h"
#include "reports/listings/salesquery.h"
#include "reports/listings/salesqueryreport.h"
#include "reports/listings/salesqueryscreen.h"

using namespace sp;
using namespace sp::reports;

namespace {

// Compares the rows prepared by SalesQueryReport and GoodsDetailReport with expected text on each
// backend, then drives the two screens over the same data. fill() comes first in a test; all() is
// a selection wide enough for every line that has a document, and the cases narrow it.
class SalesQuery : public sp::test::ReportFixture {
 protected:
  void SetUp() override {
    ReportFixture::SetUp();
    if (HasFatalFailure()) return;
    createTables({"opitem", "goods", "ctmkind", "kind"});
    if (HasFatalFailure()) return;
    for (const char* l : {"rpdayoa", "rpdayoat", "rpdayogk"})
      ASSERT_TRUE(QFile::copy(QStringLiteral(STOREPOS_SOURCE_DIR "/rpt/%1.layout").arg(QLatin1String(l)),
                              file(QStringLiteral("rpt/%1.layout").arg(QLatin1String(l)))));
  }
  frame::Workspace& ws() { return frame::defaultWorkspace(); }
  QDate d(int day) const { return QDate(2024, 5, day); }

  void doc(const char* no, int day, const char* ctmno, const char* salesno, const char* recpno, const char* amount,
           const char* tax, const char* tamount) {
    add("outp", {{"tradeno", QLatin1String(no)},
                 {"tradedate", d(day)},
                 {"ctmno", QLatin1String(ctmno)},
                 {"salesno", QLatin1String(salesno)},
                 {"recpno", QLatin1String(recpno)},
                 {"remark", QStringLiteral("備註") + QLatin1String(no)},
                 {"amount", dec(amount)},
                 {"tax", dec(tax)},
                 {"tamount", dec(tamount)}});
  }
  // LINE and DBUSER mark where a column comes from. Prepared rows must show the document's recpno,
  // so LINE never appears in an expected row, not even for D003 whose own number is blank, while
  // DBUSER does come through from the line.
  void line(const char* no, int day, const char* ctmno, const char* goodno, const char* qty, const char* price) {
    add("opitem", {{"tradeno", QLatin1String(no)},
                   {"tradedate", d(day)},
                   {"ctmno", QLatin1String(ctmno)},
                   {"goodno", QLatin1String(goodno)},
                   {"tradeqty", dec(qty)},
                   {"saleprice", dec(price)},
                   {"recpno", QStringLiteral("LINE")},
                   {"dtgno", QStringLiteral("DBUSER")},
                   {"pkno", ++pkno_}});
  }
  void goods(const char* no, const QString& name, const QString& kind, const char* model, const char* size) {
    add("goods", {{"goodno", QLatin1String(no)},
                  {"goodname", name},
                  {"kindno", kind},
                  {"model", QLatin1String(model)},
                  {"size1", QLatin1String(size)},
                  {"unit", QStringLiteral("個")}});
  }

  // Three documents of the 20th stored out of number order (D001 of three lines, one with goods
  // not on file), a return, a customer not on file, a document without lines and a line whose
  // document is missing.
  void fill() {
    add("ctm", {{"ctmno", QStringLiteral("C01")},
                {"shortname", QStringLiteral("王小明")},
                {"ctmkname", QStringLiteral("零售")}});
    add("ctm", {{"ctmno", QStringLiteral("C02")},
                {"shortname", QStringLiteral("李大華")},
                {"ctmkname", QStringLiteral("批發")}});
    // Stored against their line numbers, so that the category box can be seen to sort by line_no.
    // The kind rows further down are expected in the order they are stored.
    add("ctmkind", {{"line_no", dec("2")}, {"ctmkname", QStringLiteral("批發")}});
    add("ctmkind", {{"line_no", dec("1")}, {"ctmkname", QStringLiteral("零售")}});
    add("sales", {{"salesno", QStringLiteral("S1")}, {"salesname", QStringLiteral("甲")}});
    add("sales", {{"salesno", QStringLiteral("S2")}, {"salesname", QStringLiteral("乙")}});
    goods("G01", QStringLiteral("紅茶"), QStringLiteral("飲料"), "ACME", "L");
    goods("G02", QStringLiteral("綠茶"), QStringLiteral("飲料"), "ACME", "M");
    goods("G03", QStringLiteral("蛋糕"), QStringLiteral("點心"), "ACMEX", "L");
    add("kind", {{"kindno", QStringLiteral("點心")}});
    add("kind", {{"kindno", QStringLiteral("飲料")}});
    doc("D003", 20, "C99", "S1", "", "50", "0", "50");
    doc("D001", 20, "C01", "S1", "AB00000001", "300", "15", "315");
    doc("D002", 19, "C02", "S2", "AB00000002", "80", "4", "84");
    doc("R001", 20, "C01", "S2", "", "-100", "-5", "-105");
    doc("D004", 21, "C01", "S1", "", "10", "0.5", "10.5");
    // D001's lines make 100 + 100 + 100 = 300, its amount before the tax of 15. D004 has no line
    // and X999 no document, so D004 can show only in the document list and X999 only in the goods
    // print.
    line("D003", 20, "C99", "G01", "1", "50");
    line("D001", 20, "C01", "G02", "1", "100");
    line("D001", 20, "C01", "G01", "2", "50");
    line("D001", 20, "C01", "G99", "1", "100");
    line("D002", 19, "C02", "G03", "2", "40");
    line("R001", 20, "C01", "G02", "-1", "100");
    line("X999", 20, "C01", "G01", "3", "50");
  }

  int pkno_ = 0;

  // C99 and G99 are codes in use that are missing from their tables, and they serve as upper
  // limits here so that their lines are selected; S9 lies above both employees. The empty lower
  // limits leave the ranges open downwards.
  SalesQuerySelection all() const { return {d(1), d(31), "", "C99", "", "G99", "", "S9", false, ""}; }

  // Formats each row until next() returns false. An error is recorded without ending the test, so
  // a case that expects no rows still fails when the report did.
  QStringList rowsOf(ReportOutput& out, const std::function<QString(const db::Cursor&)>& fmt) {
    EXPECT_FALSE(out.failed()) << out.error.toStdString();
    QStringList rows;
    if (!out.rows) return rows;
    for (bool ok = out.rows->first(); ok; ok = out.rows->next()) rows << fmt(*out.rows);
    return rows;
  }
  QStringList lines(const SalesQuerySelection& s) {
    ReportOutput out = SalesQueryReport::run(ws(), s);
    EXPECT_EQ(out.layout, "rpdayoa");
    return rowsOf(out, [](const db::Cursor& c) {
      // This arg() call replaces all markers in one pass, so a value holding a percent sign and a
      // digit is not expanded again. A blank recpno leaves two blanks in a row, as in "D003 G01 1
      // 0 50 50 S1".
      return QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8")
          .arg(c.text("tradeno"), c.text("goodno"), c.num("tradeqty").toString(), c.text("recpno"),
               c.num("tax").toString(), c.num("amount").toString(), c.num("tamount").toString(), c.text("salesno"));
    });
  }
  // Takes the selection by value: setting totals stays inside, and the caller can go on changing
  // and reusing its own.
  QStringList documents(SalesQuerySelection s) {
    s.totals = true;
    ReportOutput out = SalesQueryReport::run(ws(), s);
    EXPECT_EQ(out.layout, "rpdayoat");
    return rowsOf(out, [](const db::Cursor& c) {
      return QStringLiteral("%1 %2 %3")
          .arg(c.text("tradeno"), c.date("tradedate").toString("dd"), c.num("tamount").toString());
    });
  }
  // Separated by bars because goods not on file have a blank category and name: their row begins
  // with |G99||, and each field keeps its place.
  QStringList goodsLines(const GoodsDetailSelection& s) {
    ReportOutput out = GoodsDetailReport::run(ws(), s);
    return rowsOf(out, [](const db::Cursor& c) {
      return QStringLiteral("%1|%2|%3|%4|%5|%6")
          .arg(c.text("kindno"), c.text("goodno"), c.text("goodname"), c.text("tradeno"),
               c.date("tradedate").toString("dd"), c.num("tradeqty").toString());
    });
  }
};

// With 15, 300 and 315 on one line of D001 and zeros on its other two, a plain sum over the rows
// counts each document once, whatever its number of lines.
TEST_P(SalesQuery, LinesCarryTheirDocumentsTotalsOnTheLastLineOnly) {
  fill();
  ReportOutput out = SalesQueryReport::run(ws(), all());
  ASSERT_FALSE(out.failed()) << out.error.toStdString();
  ASSERT_EQ(out.lookups.size(), 2u);
  EXPECT_EQ(out.lookups[0]->rows->count(), 2) << "C01 and C02: the customers the lines name and ctm holds";
  EXPECT_EQ(out.lookups[1]->rows->count(), 3) << "G01 to G03; G99 is not on file";
  ASSERT_TRUE(out.rows->first());
  EXPECT_EQ(out.rows->text("remark"), "備註D002");
  EXPECT_EQ(out.rows->text("recpno1"), "AB00000002");
  EXPECT_EQ(out.rows->text("dtgno"), "DBUSER");
  // By date, then document; a document's lines in stored order; X999 has no document.
  EXPECT_EQ(lines(all()), (QStringList{"D002 G03 2 AB00000002 4 80 84 S2", "D001 G02 1 AB00000001 0 0 0 S1",
                                       "D001 G01 2 AB00000001 0 0 0 S1", "D001 G99 1 AB00000001 15 300 315 S1",
                                       "D003 G01 1  0 50 50 S1", "R001 G02 -1  -5 -100 -105 S2"}));
  EXPECT_EQ(tempTables(), 0);
}

TEST_P(SalesQuery, SelectionNarrowsTheLinesBeforeTheTotalsArePlaced) {
  fill();
  // Each case changes a fresh copy of all(), so none affects another. The first drops G99, the
  // line that bore D001's totals, and these must then stand on the G01 line; placed before the
  // selection, they would be lost with G99. In the category case the blanks around 零售 are ignored.
  struct Case {
    const char* what;
    std::function<void(SalesQuerySelection&)> set;
    QStringList rows;
  } cases[] = {
      {"goods range: D001's totals on its last selected line",
       [](SalesQuerySelection& s) {
         s.fromGoods = "G01";
         s.toGoods = "G02 ";
       },
       {"D001 G02 1 AB00000001 0 0 0 S1", "D001 G01 2 AB00000001 15 300 315 S1", "D003 G01 1  0 50 50 S1",
        "R001 G02 -1  -5 -100 -105 S2"}},
      {"category: C99 is not on file, D002 is 批發",
       [](SalesQuerySelection& s) { s.category = " 零售 "; },
       {"D001 G02 1 AB00000001 0 0 0 S1", "D001 G01 2 AB00000001 0 0 0 S1", "D001 G99 1 AB00000001 15 300 315 S1",
        "R001 G02 -1  -5 -100 -105 S2"}},
      {"employees from blank",
       [](SalesQuerySelection& s) { s.toSales = "S1"; },
       {"D001 G02 1 AB00000001 0 0 0 S1", "D001 G01 2 AB00000001 0 0 0 S1", "D001 G99 1 AB00000001 15 300 315 S1",
        "D003 G01 1  0 50 50 S1"}},
      {"employees",
       [](SalesQuerySelection& s) { s.fromSales = "S2"; },
       {"D002 G03 2 AB00000002 4 80 84 S2", "R001 G02 -1  -5 -100 -105 S2"}},
      {"customers",
       [](SalesQuerySelection& s) {
         s.fromCtm = "C02";
         s.toCtm = "C02";
       },
       {"D002 G03 2 AB00000002 4 80 84 S2"}},
      {"period",
       [](SalesQuerySelection& s) {
         s.from = {};
         s.to = QDate(2024, 5, 19);
       },
       {"D002 G03 2 AB00000002 4 80 84 S2"}},
      {"a category nobody has", [](SalesQuerySelection& s) { s.category = "團購"; }, {}},
      {"a reversed range",
       [](SalesQuerySelection& s) {
         s.fromGoods = "G03";
         s.toGoods = "G01";
       },
       {}},
  };
  for (const Case& c : cases) {
    SalesQuerySelection s = all();
    c.set(s);
    EXPECT_EQ(lines(s), c.rows) << c.what;
  }
  EXPECT_EQ(tempTables(), 0);
}

TEST_P(SalesQuery, DocumentListIgnoresTheGoodsAndKeepsDocumentsWithoutLines) {
  fill();
  SalesQuerySelection s = all();
  s.fromGoods = "G03";
  s.toGoods = "G01";  // would select nothing
  // D003 precedes D001 because it was stored first, whereas the line listing puts D001 ahead by
  // number. D004 shows although it has no lines, and X999 is absent because outp has no such
  // document.
  EXPECT_EQ(documents(s), (QStringList{"D002 19 84", "D003 20 50", "D001 20 315", "R001 20 -105", "D004 21 10.5"}))
      << "by date, stored order within a date";
  s.category = "零售";
  EXPECT_EQ(documents(s), (QStringList{"D001 20 315", "R001 20 -105", "D004 21 10.5"}));
  s.category.clear();
  s.toSales = "S1";
  EXPECT_EQ(documents(s), (QStringList{"D003 20 50", "D001 20 315", "D004 21 10.5"}));
  ReportOutput out = SalesQueryReport::run(ws(), {d(21), d(21), "", "C99", "", "", "", "S9", true, ""});
  ASSERT_FALSE(out.empty());
  ASSERT_EQ(out.lookups.size(), 1u) << "ctm only";
  EXPECT_EQ(out.variables.get("ldBdayno").toDate(), d(21));
  EXPECT_EQ(out.variables.get("lcEsalesno").toString(), "S9");
  EXPECT_EQ(tempTables(), 0);
}

TEST_P(SalesQuery, GoodsDetailByCategoryGoodsAndDate) {
  fill();
  const QDate from = d(1), to = d(31);
  // Goods not on file first (no category), then 飲料 before 點心 in Big5 order; every line of
  // the period, its document on file or not.
  EXPECT_EQ(
      goodsLines({from, to, "", "", ""}),
      (QStringList{"|G99||D001|20|1", "飲料|G01|紅茶|D003|20|1", "飲料|G01|紅茶|D001|20|2", "飲料|G01|紅茶|X999|20|3",
                   "飲料|G02|綠茶|D001|20|1", "飲料|G02|綠茶|R001|20|-1", "點心|G03|蛋糕|D002|19|2"}));
  // The selection's fields and the goods columns are named crosswise: brand is matched with the
  // column model, and model with size1. Hence ACME finds G01 and G02, L finds G01 and G03, and the
  // two values end up in cModel and cSize.
  struct Case {
    GoodsDetailSelection s;
    QStringList goods;
  } cases[] = {
      {{from, to, "點心", "", ""}, {"G03"}},
      {{from, to, "", "ACME", ""}, {"G01", "G01", "G01", "G02", "G02"}},  // ACMEX is another brand
      {{from, to, "", "ACM", ""}, {}},                                    // a part selects nothing
      {{from, to, "", "", "L  "}, {"G01", "G01", "G01", "G03"}},
      {{from, to, "飲料", "ACME", "M"}, {"G02", "G02"}},
      {{d(19), d(19), "", "", ""}, {"G03"}},
      {{from, to, "雜貨", "", ""}, {}},
  };
  for (const Case& c : cases) {
    QStringList got;
    // section() counts empty fields too, so index 1 is the goods number even in a row that starts
    // with a blank category.
    for (const QString& r : goodsLines(c.s)) got << r.section(QLatin1Char('|'), 1, 1);
    EXPECT_EQ(got, c.goods) << c.s.kind.toStdString() << "/" << c.s.brand.toStdString() << "/"
                            << c.s.model.toStdString();
  }
  ReportOutput out = GoodsDetailReport::run(ws(), {from, to, "飲料", "ACME", "M"});
  EXPECT_EQ(out.layout, "rpdayogk");
  EXPECT_EQ(out.variables.get("cModel").toString(), QStringLiteral("ACME").leftJustified(40));
  EXPECT_EQ(out.variables.get("cSize").toString().size(), 40);
  EXPECT_EQ(out.variables.get("cKindno").toString(), "飲料");
  EXPECT_EQ(tempTables(), 0);
}

// From the menu bar with the entry's rights to the printed pages; the goods print from the
// right-click menu under the same rights.
TEST_P(SalesQuery, QueryFromItsMenuEntryToPdfAndTheGoodsPrintFromItsMenu) {
  fill();
  frame::setting::putStored(frame::setting::amtdec.id, "2");
  frame::setting::put(frame::setting::loginmode, '1');
  // Both screens must carry this string. Its one 0 stands in fourth place, and the ToFile button
  // is expected to be hidden on each.
  frame::globals().setRights(3, 11, "1110111111");  // no report file
  QMainWindow w;
  auto* s = openFromMenu<SalesQueryScreen>(w, QStringLiteral("銷貨明細查詢"), "pdayoa");
  ASSERT_TRUE(s);
  EXPECT_EQ(s->windowTitle(), "銷貨明細查詢表");
  EXPECT_EQ(s->userRight().trimmed(), "1110111111");
  EXPECT_TRUE(s->printPanel()->button(forms::PrintPanel::ToFile)->isHidden());
  // Defaults: every date and code on file, every category.
  const SalesQuerySelection def = s->selection();
  EXPECT_EQ(def.from, d(19));
  EXPECT_EQ(def.to, d(21));
  EXPECT_EQ(def.fromCtm.trimmed(), "C01");
  EXPECT_EQ(def.toCtm.trimmed(), "C02");
  EXPECT_EQ(def.fromGoods.trimmed(), "G01");
  EXPECT_EQ(def.toGoods.trimmed(), "G03");
  EXPECT_EQ(def.fromSales.trimmed(), "S1");
  EXPECT_TRUE(def.sales.from) << "left as filled: bills without an employee are in";
  EXPECT_EQ(def.toSales.trimmed(), "S2");
  EXPECT_FALSE(def.totals);
  QStringList categories;
  for (int i = 0; i < s->categoryBox()->count(); ++i) categories << s->categoryBox()->itemText(i);
  EXPECT_EQ(categories, (QStringList{"", "零售", "批發"})) << "by line number";
  EXPECT_EQ(s->categoryBox()->accessibleName(), "客戶類別");
  EXPECT_EQ(s->goods()->endBox()->accessibleName(), "貨品代號 至");

  // The defaults end at the highest codes on file, C02 and G03. Raising them brings in D003 of
  // customer C99 and D001's line for G99, which makes six lines instead of four.
  s->customers()->endBox()->setText("C99");
  s->goods()->endBox()->setText("G99");
  const QString pdf = file("tmp/pdayoa.pdf");
  ASSERT_TRUE(s->renderTo(pdf, report::OutputMode::Pdf).ok) << s->lastResult().message.toStdString();
  QString text = run("pdftotext", {"-layout", pdf, "-"}).normalized(QString::NormalizationForm_KC);
  // 330.00 is 80 + 300 + 50 - 100, and 344.00 is 84 + 315 + 50 - 105: each document once, although
  // D001 has three lines.
  for (const char* part : {"銷貨明細查詢表", "第 1 頁/共 1 頁", "王小明", "綠茶", "300.00", "315.00", "-105.00",
                           "合計 6 筆", "330.00", "344.00", "全部"})
    EXPECT_TRUE(text.contains(QString::fromUtf8(part))) << part << "\n" << text.toStdString();
  EXPECT_FALSE(text.contains("X999"));

  // 總計表 hides the goods range; the category narrows the documents.
  s->show();
  s->totalsBox()->setChecked(true);
  // isVisible() is false for a widget whose window is not shown, so the screen has to be on view
  // before this check can tell anything, and before the later one that the range returns.
  EXPECT_FALSE(s->goods()->isVisible());
  s->categoryBox()->setCurrentText("零售");
  ASSERT_TRUE(s->renderTo(pdf, report::OutputMode::Pdf).ok) << s->lastResult().message.toStdString();
  text = run("pdftotext", {"-layout", pdf, "-"}).normalized(QString::NormalizationForm_KC);
  // 315 - 105 + 10.5 = 220.5 for D001, R001 and D004, the documents of C01. D002 belongs to 批發,
  // and D003 to a customer not on file.
  for (const char* part : {"D001", "R001", "D004", "合計 3 筆", "220.50", "客戶類別:零售"})
    EXPECT_TRUE(text.contains(QString::fromUtf8(part))) << part << "\n" << text.toStdString();
  EXPECT_FALSE(text.contains("D002"));
  s->totalsBox()->setChecked(false);
  EXPECT_TRUE(s->goods()->isVisible());

  // C02 is the only customer of 批發, so asking for that category within C01..C01 selects nothing
  // and the run ends with a message.
  s->categoryBox()->setCurrentText("批發");
  s->customers()->beginBox()->setText("C01");
  s->customers()->endBox()->setText("C01");
  shown.clear();
  s->run({2, 0, 0, {}, {}});
  EXPECT_EQ(shown, QStringList{"無資料"});
  EXPECT_EQ(tempTables(), 0);

  // The unique_ptr takes over the menu and deletes it at the end of the test; item is looked up
  // among the menu's own actions and is used while m is alive.
  std::unique_ptr<QMenu> m(s->contextMenu());
  QAction* item = nullptr;
  for (QAction* a : m->actions())
    if (a->text() == QStringLiteral("貨品銷貨明細列印")) item = a;
  ASSERT_TRUE(item);
  item->trigger();
  auto* g = qobject_cast<GoodsDetailScreen*>(frame::ScreenRegistry::instance().openScreen("pdayogk"));
  ASSERT_TRUE(g);
  EXPECT_EQ(g->windowTitle(), "貨品銷貨明細列印");
  EXPECT_EQ(g->userRight().trimmed(), "1110111111") << "pdayoa's rights";
  EXPECT_TRUE(g->printPanel()->button(forms::PrintPanel::ToFile)->isHidden());
  EXPECT_EQ(g->brandBox()->box()->accessibleName(), "廠        牌");
  QStringList kinds;
  for (int i = 0; i < g->kindBox()->count(); ++i) kinds << g->kindBox()->itemText(i);
  EXPECT_EQ(kinds, (QStringList{"", "點心", "飲料"})) << "stored order";
  EXPECT_EQ(s->openGoodsDetail(), g) << "a second choice raises the open one";
  g->kindBox()->setCurrentText("飲料");
  const QString gpdf = file("tmp/pdayogk.pdf");
  ASSERT_TRUE(g->renderTo(gpdf, report::OutputMode::Pdf).ok) << g->lastResult().message.toStdString();
  text = run("pdftotext", {"-layout", gpdf, "-"}).normalized(QString::NormalizationForm_KC);
  // Five lines in 飲料: G01 with 1, 2 and 3 pieces at 50 makes 300, and G02 with 1 and -1 at 100
  // cancels out. X999 is printed because the goods print takes lines whether or not their document
  // is on file.
  for (const char* part :
       {"貨品銷貨明細列印", "貨品類別:飲料", "紅茶", "綠茶", "X999", "類別小計", "合計 5 筆", "300.00"})
    EXPECT_TRUE(text.contains(QString::fromUtf8(part))) << part << "\n" << text.toStdString();
  EXPECT_FALSE(text.contains("蛋糕"));
  g->brandBox()->box()->setText("ACM");
  shown.clear();
  g->run({2, 0, 0, {}, {}});
  EXPECT_EQ(shown, QStringList{"無資料"});
  g->release();
  s->release();
}

// A right-click on a customer or goods box opens the search dialog; only a code it finds
// replaces the box's value.
TEST_P(SalesQuery, RightClickOnACodeBoxTakesTheSearchDialogsCode) {
  fill();
  // One answer for each of the three right-clicks below: a customer code, what a quit dialog gives
  // back, and blanks. takeFirst() needs a list that is not empty, so a further click would need a
  // further answer.
  QStringList answers{"C02", "NOSHOW", "  "};
  QVariant asked;
  // The lambda holds answers and asked by reference, so it may be called only while these locals
  // exist; unregisterPicker() takes it out at the end.
  forms::registerPicker("ctmsfmt", [&](const forms::PickRequest& r) {
    asked = r.value;
    return QVariant(answers.takeFirst());
  });
  forms::registerPicker("goodsfmt", [](const forms::PickRequest&) { return QVariant("G77"); });
  auto* s = qobject_cast<SalesQueryScreen*>(frame::ScreenRegistry::instance().open("pdayoa"));
  ASSERT_TRUE(s);
  EXPECT_EQ(s->customers()->beginBox()->toolTip(), "按滑鼠二下可瀏覽資料,按滑鼠右鍵可查詢客戶資料");
  EXPECT_EQ(s->goods()->endBox()->toolTip(), "按滑鼠二下可瀏覽資料,按滑鼠右鍵可查詢貨品資料");
  forms::KeyBox* end = s->customers()->endBox();
  // The first click puts C02 into the box and the next two must not change it. asked keeps the
  // value of the last request, which is empty although the box held C02 by then.
  for (int i = 0; i < 3; ++i) end->onRightClick({});
  EXPECT_EQ(end->text(), "C02") << "a quit or blank answer leaves the box";
  EXPECT_TRUE(asked.toString().isEmpty()) << "the dialog starts cleared";
  s->goods()->beginBox()->onRightClick({});
  EXPECT_EQ(s->goods()->beginBox()->text(), "G77") << "a goods code not on file is taken";
  forms::unregisterPicker("ctmsfmt");
  forms::unregisterPicker("goodsfmt");
  s->release();
}

// Repeats each test above for each backend and names it after that backend, so a failure shows
// where it belongs.
INSTANTIATE_TEST_SUITE_P(Backends, SalesQuery, ::testing::ValuesIn(sp::test::backends()),
                         [](const auto& info) { return std::string(sp::test::backendName(info.param)); });

}  // namespace
