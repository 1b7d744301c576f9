// The shift, staff, card and goods sales details: their prepared rows on both backends (card
// kinds, names missing from their tables, blank staff, returns, a shift on file twice), and the
// screens from their menu entries and front-menu zones to a PDF read back.
#include <QAbstractButton>
#include <QApplication>
#include <QMainWindow>
#include <QRadioButton>

#include "frame/menus/frontmenu.h"
#include "frame/menus/menu.h"
#include "frame/menus/screens.h"
#include "reportfixture.h"
#include "reports/listings/cardsalesreport.h"
#include "reports/listings/cardsalesscreen.h"
#include "reports/listings/goodssalesreport.h"
#include "reports/listings/goodssalesscreen.h"
#include "reports/listings/salesdetails.h"
#include "reports/listings/shiftsalesreport.h"
#include "reports/listings/shiftsalesscreen.h"
#include "reports/listings/staffsalesreport.h"
#include "reports/listings/staffsalesscreen.h"

using namespace sp;
using namespace sp::reports;

namespace {

// Runs the four sales reports on one small data set and turns each prepared row into a line of
// text, so that a whole result can be compared with a list of strings. Tests that read rows call
// fill() first, and the row helpers then run a report in the default workspace. The suite is
// parameterised by backend, so the same expected lists must hold on each.
class SalesDetails : public sp::test::ReportFixture {
 protected:
  const QDate d1{2024, 5, 1}, d2{2024, 5, 2};

  // A failed ASSERT leaves only the function it stands in, so HasFatalFailure() is asked after
  // each step; without it the setup would go on with tables that were not created.
  void SetUp() override {
    ReportFixture::SetUp();
    if (HasFatalFailure()) return;
    // fill() also writes to outp, possch and sales, which therefore have to exist once the base
    // SetUp() is done; only these two are added here.
    createTables({"opitem", "goods"});
    if (HasFatalFailure()) return;
    // QFile::copy neither creates directories nor overwrites, so the rpt directory must exist and
    // must not yet hold a file of the same name.
    for (const char* l : {"rpclasssales", "rpsales", "rpcard", "rpgoodsales"})
      ASSERT_TRUE(QFile::copy(QStringLiteral(STOREPOS_SOURCE_DIR "/rpt/%1.layout").arg(QLatin1String(l)),
                              file(QStringLiteral("rpt/%1.layout").arg(QLatin1String(l)))));
  }

  frame::Workspace& ws() { return frame::defaultWorkspace(); }
  int pkno_ = 0;

  // Writes one bill. The amount goes into both amount and tamount, while cash, card and change are
  // given separately: B04 is a bill of 50, paid with 60 in cash and 10 returned.
  void sale(const char* no, QDate date, const char* shift, const char* staff, const char* amount, const char* cash,
            const char* card, int cardtype, const char* retcash = "0", const char* remark = "") {
    add("outp", {{"tradeno", QLatin1String(no)},
                 {"tradedate", date},
                 {"schno", QLatin1String(shift)},
                 {"salesno", QLatin1String(staff)},
                 {"remark", QLatin1String(remark)},
                 {"amount", dec(amount)},
                 {"tamount", dec(amount)},
                 {"cashpay", dec(cash)},
                 {"crdpay", dec(card)},
                 {"retcash", dec(retcash)},
                 {"cardtype", QVariant::fromValue(db::Decimal(cardtype))}});
  }
  // A line holds no date, shift or cashier, so the goods report can get these only through the
  // bill of the same number. pkno rises with each call, across bills, and so follows the stored
  // order.
  void line(const char* no, const char* goods, const char* price, const char* qty) {
    add("opitem", {{"tradeno", QLatin1String(no)},
                   {"goodno", QLatin1String(goods)},
                   {"saleprice", dec(price)},
                   {"tradeqty", dec(qty)},
                   {"pkno", ++pkno_}});
  }

  // Stored order differs from bill order: B02 is the first bill of 05-01 shift A.
  void fill() {
    // Shift A is stored twice under different names, and the tests expect the first one, 早班. A
    // join that matched both rows would turn the 500 of 05-01 into 1000.
    add("possch", {{"schno", QStringLiteral("A")}, {"schname", QStringLiteral("早班")}});
    add("possch", {{"schno", QStringLiteral("B")}, {"schname", QStringLiteral("晚班")}});
    add("possch", {{"schno", QStringLiteral("A")}, {"schname", QStringLiteral("重複班")}});  // on file twice
    add("sales", {{"salesno", QStringLiteral("S1")}, {"salesname", QStringLiteral("王大同")}});
    add("sales", {{"salesno", QStringLiteral("S2")}, {"salesname", QStringLiteral("李小華")}});
    add("goods", {{"goodno", QStringLiteral("G1")}, {"goodname", QStringLiteral("可樂")}});
    add("goods", {{"goodno", QStringLiteral("G2")}, {"goodname", QStringLiteral("漢堡")}});
    sale("B02", d1, "A", "S2", "200", "0", "200", 1, "0", "first of A");
    sale("B01", d1, "A", "S1", "300", "0", "300", 1);
    sale("B03", d1, "B", "", "100", "0", "100", 0);        // blank staff, card type 0
    sale("B04", d1, "Z", "S1", "50", "60", "0", 1, "10");  // shift not on file; VISA without a card amount
    sale("B05", d2, "A", "S9", "-40", "-40", "0", 0);      // a return by staff not on file
    // Together with B05 this makes shift A of 05-02: -40 in cash and 80 by card, 40 in all.
    sale("B07", d2, "A", "S2", "80", "0", "80", 2);
    sale("B06", d2, "", "S1", "20", "0", "20", 6);  // no shift; a card type above 5
    // Dated 04-30, a day before d1: it must stay out of the runs that start at d1 and come back in
    // those with an open start.
    sale("B00", d1.addDays(-1), "A", "S1", "999", "0", "999", 1);
    // The lines add up to their bills: B01 is 2 x 50 + 1 x 200 = 300, B05 is -2 x 20 = -40. B04,
    // B06 and B00 get no lines, so the goods report has no row for them.
    line("B01", "G1", "50", "2");
    line("B01", "G2", "200", "1");
    line("B02", "G1", "50", "4");
    line("B03", "GX", "100", "1");  // goods not on file
    line("B05", "G1", "20", "-2");
    line("B07", "G2", "80", "1");
    line("B99", "G1", "10", "1");  // no such bill
  }

  // Formats each row from first() until next() returns false. A failed report is recorded without
  // ending the test. With no cursor the list is empty, and the recorded failure keeps that from
  // passing as a result without rows.
  template <class F>
  QStringList rows(const ReportOutput& out, F fmt) {
    EXPECT_FALSE(out.failed()) << out.error.toStdString();
    QStringList r;
    if (!out.rows) return r;
    for (bool ok = out.rows->first(); ok; ok = out.rows->next()) r << fmt(*out.rows);
    return r;
  }
  static QString n(const db::Cursor& c, const char* f) { return c.num(QLatin1String(f)).toString(); }
  // The brackets make a blank value visible: a missing name reads as [], and stray trailing blanks
  // would show inside them.
  static QString t(const db::Cursor& c, const char* f) {
    return QLatin1Char('[') + c.text(QLatin1String(f)) + QLatin1Char(']');
  }

  QStringList shiftRows(const ShiftSalesSelection& s) {
    return rows(ShiftSalesReport::run(ws(), s), [](const db::Cursor& c) {
      return QStringList{c.date("tradedate").toString("MM-dd"),
                         t(c, "schno"),
                         c.text("tradeno"),
                         t(c, "schname"),
                         n(c, "amount"),
                         n(c, "cashpay"),
                         n(c, "crdpay"),
                         n(c, "retcash"),
                         n(c, "tamount")}
          .join(' ');
    });
  }
  QStringList staffRows(const StaffSalesSelection& s) {
    return rows(StaffSalesReport::run(ws(), s), [](const db::Cursor& c) {
      return QStringList{c.text("tradeno"), t(c, "salesname"), t(c, "schname")}.join(' ');
    });
  }
  QStringList cardRows(const CardSalesSelection& s) {
    return rows(CardSalesReport::run(ws(), s), [](const db::Cursor& c) {
      return QStringList{c.text("tradeno"), t(c, "cdname"), n(c, "crdpay")}.join(' ');
    });
  }
  QStringList goodsRows(const GoodsSalesSelection& s) {
    return rows(GoodsSalesReport::run(ws(), s), [](const db::Cursor& c) {
      return QStringList{c.text("tradeno"), t(c, "goodno"),    t(c, "goodname"), n(c, "saleprice"),
                         n(c, "tradeqty"),  t(c, "salesname"), t(c, "schname")}
          .join(' ');
    });
  }
};

TEST_P(SalesDetails, ShiftDetailsOneRowPerDateAndShift) {
  fill();
  // The empty lower limit lets in B06, whose shift is blank, and a blank sorts ahead of A. Shift Z
  // is not on file but lies within the range, so B04 keeps its row with an empty name.
  EXPECT_EQ(shiftRows({d1, d2, "", "Z"}), (QStringList{
                                              "05-01 [A] B02 [早班] 500 0 500 0 500",
                                              "05-01 [B] B03 [晚班] 100 0 100 0 100",
                                              "05-01 [Z] B04 [] 50 60 0 10 50",
                                              "05-02 [] B06 [] 20 0 20 0 20",
                                              "05-02 [A] B05 [早班] 40 -40 80 0 40",
                                          }))
      << "the same shift on two dates gives two rows; a shift on file twice doubles nothing";
  ReportOutput out = ShiftSalesReport::run(ws(), {d1, d1, "A", "A"});
  ASSERT_TRUE(out.rows && out.rows->first());
  EXPECT_EQ(out.rows->text("remark"), "first of A") << "the other columns come from the pair's first bill";
  EXPECT_EQ(out.layout, "rpclasssales");
  EXPECT_EQ(out.variables.get("dBdate").toDate(), d1);
  EXPECT_EQ(out.variables.get("cEschno").toString(), "A");
  // Measured against the five rows above: A..Z loses the blank shift of 05-02 and leaves 4. 05-02
  // up to A gives the blank shift and A. With an open start, shift A has one row for 04-30 and one
  // for 05-01.
  struct Case {
    QDate from, to;
    const char *a, *b;
    int rows;
  } cases[] = {
      {d1, d2, "A", "Z", 4},  // a "from" shift leaves out the bill without one
      {d2, d2, "", "A", 2},
      {{}, d1, "A", "A", 2},  // an empty start date: from the first day on file
      {d2, d1, "", "Z", 0},   // reversed
  };
  for (const Case& c : cases) EXPECT_EQ(shiftRows({c.from, c.to, c.a, c.b}).size(), c.rows) << c.a << ".." << c.b;
  EXPECT_EQ(tempTables(), 0);
}

TEST_P(SalesDetails, StaffDetailsOneRowPerBillWithNamesNeverNull) {
  fill();
  EXPECT_EQ(staffRows({d1, d2, "", "Z", "", "S9"}), (QStringList{
                                                        "B01 [王大同] [早班]",
                                                        "B02 [李小華] [早班]",
                                                        "B03 [] [晚班]",
                                                        "B04 [王大同] []",
                                                        "B05 [] [早班]",
                                                        "B06 [王大同] []",
                                                        "B07 [李小華] [早班]",
                                                    }))
      << "by date and bill number; blank staff, staff and shifts not on file keep their bills";
  // S1..S2 drops B03 (blank staff) and B05 (S9) but keeps B06, because the empty shift limit
  // admits its blank shift. A..B drops B04 (Z) and B06 (blank).
  struct Case {
    const char *shiftFrom, *shiftTo, *staffFrom, *staffTo;
    QStringList bills;
  } cases[] = {
      {"", "Z", "S1", "S2", {"B01", "B02", "B04", "B06", "B07"}},
      {"A", "B", "", "S9", {"B01", "B02", "B03", "B05", "B07"}},
      {"", "Z", "S2 ", "S2 ", {"B02", "B07"}},  // trailing blanks ignored
      {"", "Z", "S2", "S1", {}},
  };
  for (const Case& c : cases) {
    QStringList bills;
    for (const QString& r : staffRows({d1, d2, c.shiftFrom, c.shiftTo, c.staffFrom, c.staffTo}))
      bills << r.section(' ', 0, 0);
    EXPECT_EQ(bills, c.bills) << c.shiftFrom << ".." << c.shiftTo << " " << c.staffFrom << ".." << c.staffTo;
  }
  ReportOutput out = StaffSalesReport::run(ws(), {d1, d2, "", "Z", "S1", "S2"});
  EXPECT_EQ(out.variables.get("cBsalesno").toString(), "S1");
  EXPECT_EQ(out.variables.get("cEsalesno").toString(), "S2");
  EXPECT_EQ(tempTables(), 0);
}

TEST_P(SalesDetails, CardDetailsByKindNeverWithoutACardAmount) {
  fill();
  // The option is not simply compared with the stored card type: 6 takes all kinds, so it returns
  // the five bills with a card amount and not just B06, whose stored type happens to be 6. Types 0
  // and 6 have no kind name, and their bills show up only under that option.
  struct Case {
    int option;
    const char* name;
    QStringList rows;
  } cases[] = {
      {1, "VISA", {"B02 [VISA] 200", "B01 [VISA] 300"}},  // by date, then stored order; B04 has no card amount
      {2, "MASTER", {"B07 [MASTER] 80"}},
      {3, "JCB", {}},
      {6, "全部", {"B02 [VISA] 200", "B01 [VISA] 300", "B03 [] 100", "B07 [MASTER] 80", "B06 [] 20"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(cardRows({d1, d2, c.option}), c.rows) << c.option;
    // A second run, because cardRows() gives back only text. Option 3 finds no rows and must still
    // deliver its name and number.
    ReportOutput out = CardSalesReport::run(ws(), {d1, d2, c.option});
    EXPECT_EQ(out.variables.get("nCardname").toString(), QString::fromUtf8(c.name));
    EXPECT_EQ(report::toDecimal(out.variables.get("nCardtype")), db::Decimal(c.option));
  }
  EXPECT_TRUE(cardRows({d2, d1, 6}).isEmpty());
  EXPECT_EQ(tempTables(), 0);
}

TEST_P(SalesDetails, GoodsDetailsOneRowPerLineInTheChosenOrder) {
  fill();
  const char* b01g1 = "B01 [G1] [可樂] 50 2 [王大同] [早班]";
  const char* b01g2 = "B01 [G2] [漢堡] 200 1 [王大同] [早班]";
  const char* b02 = "B02 [G1] [可樂] 50 4 [李小華] [早班]";
  const char* b03 = "B03 [] [] 100 1 [] [晚班]";  // goods not on file, blank cashier
  const char* b05 = "B05 [G1] [可樂] 20 -2 [] [早班]";
  const char* b07 = "B07 [G2] [漢堡] 80 1 [李小華] [早班]";
  GoodsSalesSelection s{d1, d2, "", "Z", "", "S9", "", "GZ", 1};
  EXPECT_EQ(goodsRows(s), (QStringList{b01g1, b01g2, b02, b03, b05, b07})) << "the line without a bill never shows";
  // By cashier number: blank (B03), S1 (B01), S2 (B02, B07), S9 (B05). B05 comes last although its
  // name is empty, so the number decides and not the name.
  s.order = 2;
  EXPECT_EQ(goodsRows(s), (QStringList{b03, b01g1, b01g2, b02, b07, b05}));
  s.order = 3;
  EXPECT_EQ(goodsRows(s), (QStringList{b01g1, b01g2, b02, b05, b07, b03}));
  // By the goods number shown in the row: B03 leads with a blank one, whereas the GX stored on its
  // line would sort after G2.
  s.order = 4;
  EXPECT_EQ(goodsRows(s), (QStringList{b03, b01g1, b02, b05, b01g2, b07}));
  ReportOutput out = GoodsSalesReport::run(ws(), s);
  EXPECT_EQ(report::toDecimal(out.variables.get("nOpkey1")), db::Decimal(4));
  EXPECT_EQ(out.variables.get("cEgoodno").toString(), "GZ");

  s = {d1, d1, "A", "A", "S1", "S2", "G1", "G1", 1};
  EXPECT_EQ(goodsRows(s), (QStringList{b01g1, b02}));
  s = {d1, d2, "", "Z", "", "S9", "G2", "G2", 1};
  EXPECT_EQ(goodsRows(s), (QStringList{b01g2, b07}));
  // B03 is the one bill of shift B within the period and has a single line, so nothing else could
  // fill this result.
  s = {d1, d2, "B", "B", "", "S9", "G1", "G2", 1};
  EXPECT_TRUE(goodsRows(s).isEmpty()) << "GX lies outside G1..G2";
  EXPECT_EQ(tempTables(), 0);
}

// From the menu bar with the entry's rights: the kind typed into its options, the pages read back.
TEST_P(SalesDetails, CardReportFromItsMenuEntryToPdf) {
  fill();
  frame::setting::putStored(frame::setting::amtdec.id, "2");
  frame::setting::put(frame::setting::loginmode, '1');
  // The screen opened from the menu entry must carry this string as its userRight(). Its single 0
  // stands in fifth place, and the PrinterSetup button is expected to be hidden.
  frame::globals().setRights(3, 6, "1111011111");
  QMainWindow w;
  auto* s = openFromMenu<CardSalesScreen>(w, QStringLiteral("刷卡銷售明細"), "pcard");
  ASSERT_TRUE(s);
  EXPECT_EQ(s->windowTitle(), "信用卡刷卡明細表");
  EXPECT_EQ(s->userRight().trimmed(), "1111011111");
  EXPECT_TRUE(s->printPanel()->button(forms::PrintPanel::PrinterSetup)->isHidden());
  EXPECT_EQ(s->period()->beginValue().toDate(), d1.addDays(-1)) << "the earliest date on file";
  EXPECT_EQ(s->period()->endValue().toDate(), d2);
  EXPECT_EQ(s->cardKind()->accessibleName(), QStringLiteral("卡\u3000\u3000別"));
  EXPECT_EQ(s->cardKind()->value(), 1);
  // Moves the start from 04-30 to 05-01 to leave out B00; with it the total would be 1699.00 for
  // six bills instead of 700.00 for five.
  s->period()->beginBox()->setRangeValue(d1);
  s->cardKind()->button(6)->click();
  EXPECT_EQ(s->selection().cardType, 6);
  const QString pdf = file("tmp/pcard.pdf");
  ASSERT_TRUE(s->renderTo(pdf, report::OutputMode::Pdf).ok) << s->lastResult().message.toStdString();
  // NFKC folds full-width digits and punctuation into their plain forms, so the expected parts can
  // be written with ordinary ones whichever the page uses.
  const QString text = run("pdftotext", {"-layout", pdf, "-"}).normalized(QString::NormalizationForm_KC);
  for (const char* part :
       {"信用卡刷卡明細表", "卡別:全部", "VISA", "MASTER", "B03", "B06", "合計 5 筆", "700.00", "第 1 頁/共 1 頁"})
    EXPECT_TRUE(text.contains(QString::fromUtf8(part))) << part << "\n" << text.toStdString();
  EXPECT_FALSE(text.contains("B04")) << "no card amount";
  EXPECT_FALSE(text.contains("B00")) << "before the period";
  shown.clear();
  s->cardKind()->button(3)->click();
  s->run({2, 0, 0, {}, {}});
  EXPECT_EQ(shown, QStringList{"此期間內沒有資料"});
  EXPECT_TRUE(s->lastResult().files.isEmpty());
  // A date that cannot be read stops the run; a blank start means from the first day.
  s->cardKind()->button(1)->click();
  shown.clear();
  s->period()->beginBox()->setText("113.13.45");
  s->run({2, 0, 0, {}, {}});
  EXPECT_EQ(shown, QStringList{"營業期間 從「113.13.45」日期錯誤,請重新輸入"});
  EXPECT_TRUE(s->lastResult().files.isEmpty());
  s->period()->beginBox()->setText("");
  shown.clear();
  ASSERT_TRUE(s->renderTo(pdf, report::OutputMode::Pdf).ok) << s->lastResult().message.toStdString();
  EXPECT_TRUE(shown.isEmpty()) << shown.join('|').toStdString();
  // With an open start and kind 1 the VISA bill B00 is back in the period. The file name is the
  // same as before, so finding B00 also shows that the PDF was written anew.
  EXPECT_TRUE(run("pdftotext", {"-layout", pdf, "-"}).contains("B00"));
  EXPECT_EQ(tempTables(), 0);
  s->release();
}

// The other three screens: their controls and defaults, each layout printed with its totals.
TEST_P(SalesDetails, ShiftStaffAndGoodsReportsPrint) {
  fill();
  frame::setting::putStored(frame::setting::amtdec.id, "2");
  frame::setting::putStored(frame::setting::qtydec.id, "0");
  auto& reg = frame::ScreenRegistry::instance();

  auto* shift = qobject_cast<ShiftSalesScreen*>(reg.open("pclasssales"));
  ASSERT_TRUE(shift);
  EXPECT_EQ(shift->windowTitle(), "班別銷售明細表");
  EXPECT_EQ(&shift->ws(), &frame::defaultWorkspace()) << "the shared default workspace";
  EXPECT_EQ(shift->shiftRange()->beginValue().trimmed(), "A") << "the lowest shift on file";
  EXPECT_EQ(shift->shiftRange()->endValue().trimmed(), "B");
  shift->shiftRange()->endBox()->setText("Z");
  ASSERT_TRUE(shift->renderTo(file("tmp/c.pdf"), report::OutputMode::Pdf).ok)
      << shift->lastResult().message.toStdString();
  QString text = run("pdftotext", {"-layout", file("tmp/c.pdf"), "-"}).normalized(QString::NormalizationForm_KC);
  // Six rows: 999 for 04-30, then 500, 100 and 50 for 05-01, and 20 and 40 for 05-02, together
  // 1709. B06 without a shift is among them although the begin box shows A: left as filled, it
  // does not shut out blanks.
  for (const char* part : {"班別銷售明細表", "早班", "晚班", "500.00", "合計 6 班", "1709.00", "第 1 頁/共 1 頁"})
    EXPECT_TRUE(text.contains(QString::fromUtf8(part))) << part << "\n" << text.toStdString();
  shift->release();

  auto* staff = qobject_cast<StaffSalesScreen*>(reg.open("psales"));
  ASSERT_TRUE(staff);
  EXPECT_NE(&staff->ws(), &frame::defaultWorkspace());
  EXPECT_EQ(staff->staffRange()->beginValue().trimmed(), "S1");
  EXPECT_EQ(staff->staffRange()->endValue().trimmed(), "S2");
  EXPECT_EQ(staff->shiftRange()->beginValue().trimmed(), "A");
  staff->period()->beginBox()->setRangeValue(d1);
  staff->shiftRange()->endBox()->setText("Z");
  staff->staffRange()->beginBox()->setText("S1");  // typed: blank staff and S9 lie outside
  staff->staffRange()->endBox()->setText("S2");
  ASSERT_TRUE(staff->renderTo(file("tmp/s.pdf"), report::OutputMode::Pdf).ok)
      << staff->lastResult().message.toStdString();
  text = run("pdftotext", {"-layout", file("tmp/s.pdf"), "-"}).normalized(QString::NormalizationForm_KC);
  // B01 300, B02 200, B04 50, B06 20 and B07 80 make 650 for five bills; B06 counts because the
  // shift range's begin box was left as filled.
  for (const char* part : {"營業人員銷售表", "S1 王大同", "S2 李小華", "A 早班", "合計 5 筆", "650.00"})
    EXPECT_TRUE(text.contains(QString::fromUtf8(part))) << part << "\n" << text.toStdString();
  EXPECT_FALSE(text.contains("B03")) << "blank staff lies below S1";
  staff->release();

  auto* goods = qobject_cast<GoodsSalesScreen*>(reg.open("pgoodsales"));
  ASSERT_TRUE(goods);
  EXPECT_EQ(goods->shiftRange()->beginValue().trimmed(), "A");
  EXPECT_EQ(goods->goodsRange()->beginValue().trimmed(), "G1");
  EXPECT_EQ(goods->goodsRange()->endValue().trimmed(), "G2");
  EXPECT_EQ(goods->order()->accessibleName(), "排序方式");
  goods->cashierRange()->beginBox()->setText("");
  goods->cashierRange()->endBox()->setText("S9");
  goods->goodsRange()->beginBox()->setText("G1");  // typed: a line without goods lies outside
  goods->goodsRange()->endBox()->setText("G2");
  goods->order()->button(4)->click();
  ASSERT_TRUE(goods->renderTo(file("tmp/g.pdf"), report::OutputMode::Pdf).ok)
      << goods->lastResult().message.toStdString();
  text = run("pdftotext", {"-layout", file("tmp/g.pdf"), "-"}).normalized(QString::NormalizationForm_KC);
  // Five lines: 100 and 200 from B01, 200 from B02, -40 from B05 and 80 from B07 give 540. The
  // -40.00 needs the cashier range to reach S9.
  for (const char* part :
       {"期間貨品銷貨明細表", "排序方式:依貨品", "貨品代號:G1 至 G2", "可樂", "漢堡", "-40.00", "合計 5 筆", "540.00"})
    EXPECT_TRUE(text.contains(QString::fromUtf8(part))) << part << "\n" << text.toStdString();
  goods->release();
}

// The front menu's zones of three of them open them.
TEST_P(SalesDetails, FrontMenuZonesOpenTheDetails) {
  frame::FrontMenu front;
  for (const char* screen : {"pclasssales", "psales", "pcard"}) {
    QAbstractButton* zone = nullptr;
    for (QAbstractButton* b : front.zoneButtons())
      if (b->objectName() == QLatin1String(screen)) zone = b;
    ASSERT_TRUE(zone) << screen;
    EXPECT_TRUE(zone->isEnabled()) << screen;
    zone->click();
    QWidget* s = frame::ScreenRegistry::instance().openScreen(QLatin1String(screen));
    ASSERT_TRUE(s) << screen;
    qobject_cast<forms::FormSet*>(s)->release();
    // Qt carries out deleteLater() only when an event loop gets to it, and none runs between these
    // steps. Sending the pending deletions by hand clears them before the next zone is clicked.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

// Runs each test above once per backend. GoogleTest requires the generated suffixes to be unique
// and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Backends, SalesDetails, ::testing::ValuesIn(sp::test::backends()),
                         [](const auto& info) { return std::string(sp::test::backendName(info.param)); });

}  // namespace
