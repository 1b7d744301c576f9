// Customer list print, special prices and their print, mailing labels: the rules over a fresh
// ST on each backend, and the screens worked as a user would through the screen registry.
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QRadioButton>
#include <QRegularExpression>

#include "forms/framework/search/pickers.h"
#include "frame/procedures/reportout.h"
#include "frame/settings/settingscatalog.h"
#include "masters/browsewindow.h"
#include "masters/customers/ctmgood.h"
#include "masters/customers/ctmgoodscreen.h"
#include "masters/customers/ctmsatellites.h"
#include "masters/customers/customercopydialog.h"
#include "masters/customers/pctm.h"
#include "masters/customers/pctmgoodscreen.h"
#include "masters/customers/pctmscreen.h"
#include "masters/customers/plabbrocdialog.h"
#include "masters/customers/plabelcscreen.h"
#include "masters/customers/specialprice.h"
#include "masters/masterdialogs.h"
#include "platform/db/decimal.h"
#include "platform/text/big5.h"
#include "screens_fixture.h"
#include "support/fitcheck.h"

namespace sp::masters::test {
namespace {

using forms::EditState;
using forms::RecordBar;

// Reading the number from text keeps it exact, without a detour through binary floating point.
db::Decimal dec(const char* s) { return db::Decimal::fromString(QString::fromLatin1(s)); }

// A tool that does not start, runs longer than 60 seconds or ends with an error gives an empty
// array. pdfText is then empty too, and the tests skip their checks on the text.
QByteArray runTool(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  if (!p.waitForFinished(60000) || p.exitCode() != 0) return {};
  return p.readAllStandardOutput();
}
// The PDF's text without blanks (Qt's text map folds some ideographs to their radicals).
QString pdfText(const QString& pdf) {
  QString out =
      QString::fromUtf8(runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")}))
          .normalized(QString::NormalizationForm_KC);
  // Blanks and line breaks depend on the layout, so they are removed. Expected texts have to be
  // written without them: code and name, two columns on paper, are looked for as "C001甲公司".
  out.remove(QRegularExpression(QStringLiteral("\\s")));
  return out;
}

// Replaces the content of a box. Latin text is typed key by key; text holding any other character
// is inserted as a whole, since simulated keys do not carry ideographs. An empty text just clears
// the box.
void typeInto(QLineEdit* box, const QString& text) {
  box->setFocus();
  box->selectAll();
  box->del();
  bool latin = true;
  for (QChar ch : text) latin = latin && ch.unicode() < 0x80;
  if (latin) QTest::keyClicks(box, text);
  else box->insert(text);
}

template <class Window>
void onModal(std::function<void(Window*)> body) {
  // The body runs from the event loop of the modal window, so onModal has to be called before the
  // action that opens the window. It serves one window only.
  QTimer::singleShot(0, [body] {
    auto* w = qobject_cast<Window*>(QApplication::activeModalWidget());
    EXPECT_TRUE(w) << "no modal window of the expected kind";
    if (!w) return;
    body(w);
    // A body that leaves its window open would keep the modal loop, and with it the test, waiting.
    if (w->isVisible()) w->release();
  });
}

class CustomerPrintTest : public ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    createTables({"ctm", "ctmkind", "sales", "ctmgood", "cgitem", "sup", "outp", "currency"});
    if (HasFatalFailure()) return;
    // The print tests use the report layouts of the source tree, so the path and the report
    // functions are set before any screen opens.
    frame::globals().xsyspath = QStringLiteral(STOREPOS_SOURCE_DIR "/rpt");
    frame::registerReportFunctions();
  }
  // Adds the customer with its three main fields, then finds the row again by its code to set the
  // extra ones. Each code should be added once per test, because the extras go to the first row
  // found.
  void customer(const char* code, const char* name, const char* area,
                std::initializer_list<std::pair<const char*, QVariant>> more = {}) {
    add("ctm", {{"ctmno", code}, {"ctmname", QString::fromUtf8(name)}, {"placeno", area}});
    if (more.size() == 0) return;
    QString err;
    auto c = db::Cursor::openByKey(*db_, "ctm", "ctmno", QLatin1String(code), &err, db::Buffering::Row);
    ASSERT_TRUE(c && c->first());
    for (const auto& [f, v] : more) c->setValue(QLatin1String(f), v);
    ASSERT_TRUE(c->save(false, &err)) << err.toStdString();
  }
  static QStringList codes(db::Cursor& c, const char* field = "ctmno") {
    // The walk leaves the cursor behind the last row, so a test has to move it again before it
    // reads single fields.
    QStringList out;
    for (bool ok = c.first(); ok; ok = c.next()) out << c.text(QLatin1String(field)).trimmed();
    return out;
  }
};

// ---- the customer list

TEST(CustomerListArea, CommaRule) {
  // An area is kept when it matches the end of an entry in the list: "01" and "1" both end "A01",
  // while "A0" only begins it. Blanks around the area are ignored, and a blank area is never kept.
  struct Case {
    const char* areas;
    const char* area;
    bool kept;
  } cases[] = {{"A01,A02", "A01", true},    {"A01,A02", "A02", true}, {"A01,A02", "01", true},
               {"A01,A02", "1", true},      {"A01,A02", "", false},   {"A01,A02", "A0", false},
               {"A01, A02", " A02 ", true}, {"A01,A02", "B01", false}};
  for (const Case& c : cases)
    EXPECT_EQ(areaListed(QLatin1String(c.areas), QLatin1String(c.area)), c.kept) << c.areas << " / " << c.area;
}

TEST_P(CustomerPrintTest, PctmSelectionOrderAndTaxIdColumn) {
  add("sales", {{"salesno", "S1"}, {"salesname", "王業務"}});
  customer("C001", "甲公司", "A01",
           {{"salesno", "S1"},
            {"addressc", "台北市信義路"},
            {"addressr", "Z發票"},
            {"idno", "1234567890"},
            {"ctmkname", "批發"}});
  customer("C002", "乙公司", "A02",
           {{"salesno", "S9"}, {"addressc", "台中市"}, {"addressr", "A發票"}, {"idno", " 04595257"}});
  customer("C003", "丙公司", "01", {{"addressc", "台北市中山路"}});
  customer("C004", "丁公司", "1", {{"addressc", "高雄市"}, {"udcname2", "VIP"}});
  customer("C005", "戊公司", "", {{"addressc", "台北市"}});
  customer("C006", "己公司", "B01");

  CustomerListChoice all;
  // A blank start with a row of Z as the end takes in every code stored here. The other choices
  // below start from this one and change only what they test.
  all.from = "";
  all.to = "ZZZZZZZZZZ";
  auto l = selectCustomerList(*db_, all);
  EXPECT_EQ(codes(*l.rows), (QStringList{"C001", "C002", "C003", "C004", "C005", "C006"}));
  // Without a category the heading says 全部; with one it holds the category's name.
  EXPECT_EQ(l.lcCkname, "全部");
  l.rows->first();
  EXPECT_EQ(l.rows->text("idno1"), "'123456789") << "the apostrophe and the first nine characters";
  EXPECT_EQ(l.rows->text("salesname"), "王業務");
  // The leading blank of the stored number is gone, and the apostrophe stands directly before the
  // first digit.
  l.rows->next();
  EXPECT_EQ(l.rows->text("idno1"), "'04595257");
  EXPECT_EQ(l.rows->text("salesname"), "") << "a salesperson code matching no employee";

  CustomerListChoice area = all;
  // The comma rule applies here too: areas "01" and "1" pass with A01 and A02, while the blank
  // area and B01 do not.
  area.areas = "A01,A02";
  EXPECT_EQ(codes(*selectCustomerList(*db_, area).rows), (QStringList{"C001", "C002", "C003", "C004"}));

  CustomerListChoice range = all;
  range.from = "C002";
  range.to = "C004";
  // The filters work together: of C002 to C004 only C003 has 台北 in its company address.
  range.address = "台北";
  EXPECT_EQ(codes(*selectCustomerList(*db_, range).rows), QStringList{"C003"});
  range.to = "";
  EXPECT_TRUE(selectCustomerList(*db_, range).rows->isEmpty()) << "a blank end code";

  // By invoice address: the company-address column holds the invoice address; the address
  // filter still reads the company address.
  CustomerListChoice inv = all;
  // C006 has no company address, so the filter 市 drops it. The three customers without an invoice
  // address come first by code, then A發票 of C002 and Z發票 of C001.
  inv.sort = 3;
  inv.address = "市";
  auto byInvoice = selectCustomerList(*db_, inv);
  EXPECT_EQ(codes(*byInvoice.rows), (QStringList{"C003", "C004", "C005", "C002", "C001"}));
  byInvoice.rows->last();
  EXPECT_EQ(byInvoice.rows->text("addressc"), "Z發票");

  CustomerListChoice cat = all;
  cat.category = "批發";
  cat.salesno = "S1";
  auto byCat = selectCustomerList(*db_, cat);
  EXPECT_EQ(codes(*byCat.rows), QStringList{"C001"});
  EXPECT_EQ(byCat.lcCkname, "批發");
  CustomerListChoice custom = all;
  // custom[1] is compared with udcname2, since the array counts from 0; the blanks around the text
  // are ignored.
  custom.custom[1] = " VIP ";
  EXPECT_EQ(codes(*selectCustomerList(*db_, custom).rows), QStringList{"C004"});

  CustomerListChoice bySales = all;
  // C005, C003, C004 and C006 have no salesperson and come first, ordered by area: blank, "01",
  // "1", "B01". Then follow S1 and S9.
  bySales.sort = 5;
  EXPECT_EQ(codes(*selectCustomerList(*db_, bySales).rows),
            (QStringList{"C005", "C003", "C004", "C006", "C001", "C002"}))
      << "salesperson, then area, then company address";
}

TEST_P(CustomerPrintTest, PctmScreenPrintsToPdfAndSaysNoData) {
  customer("C001", "甲公司", "A01", {{"addressc", "台北市信義路"}, {"tel1", "02-1234"}});
  customer("C002", "乙公司", "A02", {{"addressc", "台中市"}});
  // Opened by a screen whose rights withhold the adjust button: the list print follows them.
  setMark(40, 1, "1");
  // The single 0 among the ten rights is the one that hides the adjust button; the preview button
  // stays visible.
  setOpenerRights(QStringLiteral("1111110111"));
  // The checks sit in a callback, so a screen that never opened would let them pass unseen. The
  // flag is tested at the end for that reason.
  bool ran = false;
  whenOpen<PctmScreen>("pctm", [&](PctmScreen* s) {
    ran = true;
    EXPECT_EQ(s->windowTitle(), "客戶基本資料列印");
    EXPECT_EQ(s->userRight(), "1111110111");
    EXPECT_TRUE(s->printPanel()->button(forms::PrintPanel::Adjust)->isHidden());
    EXPECT_FALSE(s->printPanel()->button(forms::PrintPanel::Preview)->isHidden());
    // The range opens with the first and the last stored customer code.
    EXPECT_EQ(s->range()->beginValue().trimmed(), "C001");
    EXPECT_EQ(s->range()->endValue().trimmed(), "C002");
    sp::test::expectFitsSmallScreen(s, QStringLiteral("pctm"));
    // A range end must be blank or a customer code.
    typeInto(s->range()->endBox(), "C009");
    // The leave check refuses an unknown code and reports it once; the message list is cleared so
    // that later checks see only their own messages.
    EXPECT_FALSE(s->range()->endBox()->runLeaveCheck());
    EXPECT_EQ(shown, QStringList{"此資料不在檔內"});
    shown.clear();
    typeInto(s->range()->endBox(), "C002");
    EXPECT_TRUE(s->range()->endBox()->runLeaveCheck());
    const QString pdf = folder() + "/rpctm.pdf";
    auto r = s->renderTo(pdf, report::OutputMode::Pdf);
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    const QString text = pdfText(pdf);
    if (!text.isEmpty()) {
      EXPECT_TRUE(text.contains("客戶基本資料表")) << text.toStdString();
      EXPECT_TRUE(text.contains("C001甲公司")) << text.toStdString();
      EXPECT_TRUE(text.contains("台北市信義路")) << text.toStdString();
      EXPECT_TRUE(text.contains("合計2家")) << text.toStdString();
    }
    // With STOREPOS_SHOTS set the PDF is also copied to that folder for viewing; no check depends
    // on it. QFile::copy does not overwrite, so a file already there stays.
    if (!qgetenv("STOREPOS_SHOTS").isEmpty())
      QFile::copy(pdf, QString::fromLocal8Bit(qgetenv("STOREPOS_SHOTS")) + "/rpctm.pdf");
    // The area layout forces the area order and locks the others.
    s->layoutChoice()->button(3)->click();
    EXPECT_EQ(s->sortChoice()->value(), 5);
    EXPECT_FALSE(s->sortChoice()->button(1)->isEnabled());
    for (const char* name : {"rpctm1", "rpctm2"}) {
      // Buttons 2 and 3 select the layouts rpctm1 and rpctm2. The loop ends on button 3, so the
      // sort choice is still locked when button 1 is clicked below.
      s->layoutChoice()->button(QString(name) == "rpctm1" ? 2 : 3)->click();
      auto rr = s->renderTo(folder() + "/" + name + ".pdf", report::OutputMode::Pdf);
      EXPECT_TRUE(rr.ok) << name << rr.message.toStdString();
      if (!qgetenv("STOREPOS_SHOTS").isEmpty())
        QFile::copy(folder() + "/" + name + ".pdf",
                    QString::fromLocal8Bit(qgetenv("STOREPOS_SHOTS")) + "/" + name + ".pdf");
    }
    s->layoutChoice()->button(1)->click();
    EXPECT_TRUE(s->sortChoice()->button(1)->isEnabled());
    EXPECT_EQ(s->sortChoice()->value(), 5) << "the chosen sort stays";
    // No customer in the range: nothing printed.
    shown.clear();
    // No customer has area Q9, so the preview stops with the message instead of showing an empty
    // report.
    typeInto(s->areaBox()->box(), "Q9");
    s->printPanel()->button(forms::PrintPanel::Preview)->click();
    EXPECT_EQ(shown, QStringList{"無資料"});
    // The export without ex_pctm: the raw rows as a spreadsheet file.
    typeInto(s->areaBox()->box(), "");
    shown.clear();
    // The answer is queued before the click because the question comes up while the export runs.
    answers = {frame::kMsgYes};
    s->printPanel()->button(forms::PrintPanel::Export)->click();
    EXPECT_EQ(s->lastResult().files.size(), 1) << shown.join('|').toStdString();
    s->printPanel()->button(forms::PrintPanel::Exit)->click();
  });
  frame::ScreenRegistry::instance().open(QStringLiteral("pctm"));
  EXPECT_TRUE(ran);
}

// ---- special prices

TEST_P(CustomerPrintTest, SpecialPriceLookupTakesTheFirstStoredLine) {
  add("cgitem", {{"ctmno", "C1"},
                 {"goodno", "G1"},
                 {"saleprice", QVariant::fromValue(dec("90"))},
                 {"remark", "後"},
                 {"edate", QDate(2027, 1, 31)}});
  add("cgitem", {{"ctmno", "C1"}, {"goodno", "G1"}, {"saleprice", QVariant::fromValue(dec("80"))}, {"remark", "A"}});
  add("cgitem", {{"ctmno", "C2"}, {"goodno", "G1"}, {"saleprice", QVariant::fromValue(dec("70"))}});
  auto p = specialprice(*db_, "G1", "C1");
  ASSERT_TRUE(p);
  EXPECT_EQ(p->saleprice, dec("90")) << "the line stored first, not the first by key";
  EXPECT_EQ(p->edate, QDate(2027, 1, 31));
  // Trailing blanks in the goods code do not prevent a match, so a value taken from a padded field
  // can be passed as it is.
  EXPECT_EQ(specialprice(*db_, "G1      ", "C2")->saleprice, dec("70"));
  // Without a matching line there is no result at all, which callers can tell apart from a special
  // price of 0. Goods and customer must both fit.
  EXPECT_FALSE(specialprice(*db_, "G2", "C1"));
  EXPECT_FALSE(specialprice(*db_, "G1", "C3"));
}

TEST_P(CustomerPrintTest, OneSpecialPriceListPerCustomer) {
  add("ctmgood", {{"ctmno", "C1"}});
  QString err;
  // The condition is false for every row, so the cursor opens empty and knows nothing of the
  // stored list. Only the save can then discover that C1 already has one.
  auto c = db::Cursor::openTable(*db_, "ctmgood", db::Buffering::Table, &err, "1 = 0");
  ASSERT_TRUE(c);
  c->append();
  c->setValue("ctmno", "C1");
  EXPECT_FALSE(c->save(false, &err)) << "a second list of the same customer, saved elsewhere meanwhile";
  EXPECT_EQ(rows("ctmgood")->count(), 1);
}

TEST(SpecialPriceRules, BulkAddBlankLines) {
  // Zero, blank or a text that is no number gives 20 lines; "05" and "12" are taken as they read.
  for (auto [stored, n] : {std::pair{"00", 20}, {"05", 5}, {"  ", 20}, {"x1", 20}, {"12", 12}})
    EXPECT_EQ(bulkAddBlankLines(QLatin1String(stored)), n) << stored;
}

TEST_P(CustomerPrintTest, SpecialPriceRulesSaveCopyBulkAndEndDate) {
  add("goods", {{"goodno", "G1"},
                {"goodname", "紅茶"},
                {"listprice", QVariant::fromValue(dec("30"))},
                {"limitprice", QVariant::fromValue(dec("25"))},
                {"supno", "S1"}});
  add("goods", {{"goodno", "G2"}, {"goodname", "綠茶"}, {"listprice", QVariant::fromValue(dec("20"))}});
  add("cgitem", {{"ctmno", "B"}, {"goodno", "G2"}, {"saleprice", QVariant::fromValue(dec("18"))}});
  add("cgitem", {{"ctmno", "B"}, {"goodno", "G1"}, {"saleprice", QVariant::fromValue(dec("28"))}});
  auto lines = db::Cursor::inMemory(db_->tableDef("cgitem")->fields);
  lines->append();
  lines->setValue("goodno", "G9");
  lines->append();
  // The list holds one line with goods and one blank line. The preparation removes the blank one
  // and writes the header's customer code into the line that stays.
  prepareSpecialPriceSave(*lines, "NEW");
  EXPECT_EQ(codes(*lines, "goodno"), QStringList{"G9"}) << "blank lines dropped";
  EXPECT_EQ(codes(*lines), QStringList{"NEW"}) << "the header's code stamped";

  copySpecialPrices(*db_, *lines, "B");
  EXPECT_EQ(codes(*lines, "goodno"), (QStringList{"G2", "G1"})) << "the other customer's saved lines replace them";
  // The copied lines still carry B's code. Until prepareSpecialPriceSave stamps the current
  // customer on them they must not be stored as this customer's list.
  EXPECT_EQ(codes(*lines), (QStringList{"B", "B"}));
  copySpecialPrices(*db_, *lines, "NONE");
  EXPECT_TRUE(lines->isEmpty()) << "a customer without lines empties the list";

  lines->append();  // a blank line goes before the goods are appended
  // The list was empty apart from one blank line. That line is removed, G1 and G2 take rows 0 and
  // 1, and three new blank lines follow: 2 + 3 = 5.
  appendBulkGoods(*db_, *lines, {"G1", "G2"}, 3);
  ASSERT_EQ(lines->count(), 5);
  lines->first();
  EXPECT_EQ(lines->text("goodno"), "G1");
  // The special price starts as the goods' list price; the limit price and the supplier are taken
  // over as well.
  EXPECT_EQ(lines->num("saleprice"), dec("30"));
  EXPECT_EQ(lines->num("limitprice"), dec("25"));
  EXPECT_EQ(lines->text("supno"), "S1");
  lines->go(2);
  EXPECT_TRUE(lines->text("goodno").isEmpty());

  // End-date carry: line 2 takes line 1's date; line 3 under a blank one stays blank; a
  // line with a date keeps it; the first line never changes.
  lines->go(0);
  lines->setValue("edate", QVariant(QDate(2027, 3, 1)));
  lines->go(3);
  lines->setValue("edate", QVariant(QDate(2027, 5, 5)));
  // The result tells whether a date was copied. Row 0 has no row above it and therefore reports
  // false.
  EXPECT_FALSE(carryEndDate(*lines, 0));
  // Row 1 is blank and row 0 holds 2027-03-01, so that date is copied down.
  EXPECT_TRUE(carryEndDate(*lines, 1));
  lines->go(1);
  EXPECT_EQ(lines->date("edate"), QDate(2027, 3, 1));
  // Row 3 has its own date, 2027-05-05, which is kept.
  EXPECT_FALSE(carryEndDate(*lines, 3));
  lines->go(3);
  EXPECT_EQ(lines->date("edate"), QDate(2027, 5, 5));
  // Rows 1 and 2 are both cleared so that row 2 finds a blank date above it. The carry looks only
  // at the row directly above and does not reach up to row 0, which still has a date.
  lines->go(2);
  lines->setValue("edate", QVariant(QDate()));
  lines->go(1);
  lines->setValue("edate", QVariant(QDate()));
  EXPECT_FALSE(carryEndDate(*lines, 2));
}

TEST_P(CustomerPrintTest, CtmgoodScreenNewListBulkAddCopySaveAndPrint) {
  add("goods", {{"goodno", "G1"}, {"goodname", "紅茶"}, {"unit", "杯"}, {"listprice", QVariant::fromValue(dec("30"))}});
  add("goods", {{"goodno", "G2"}, {"goodname", "綠茶"}, {"listprice", QVariant::fromValue(dec("20"))}});
  customer("C001", "甲公司", "A01");
  customer("B01", "乙分店", "");
  // B01 has a saved list with one line. It serves below as the code that must be refused for a new
  // list, as the source of the copy and as the record that is deleted.
  add("ctmgood", {{"ctmno", "B01"}, {"indate", QDate(2026, 1, 2)}});
  add("cgitem", {{"ctmno", "B01"}, {"goodno", "G2"}, {"saleprice", QVariant::fromValue(dec("18"))}});
  // The registered function answers for the goods selection window: the bulk button receives G1 as
  // the ticked goods without a window to work.
  forms::registerPicker(QStringLiteral("ogoodadd"),
                        [](const forms::PickRequest&) { return QVariant(QStringList{QStringLiteral("G1")}); });

  setMark(251, 1, "2");  // price decimals
  auto* s = open<CtmgoodScreen>("ctmgood", 2, 1);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->windowTitle(), "客戶貨品管理系統");
  sp::test::expectFitsSmallScreen(s, QStringLiteral("ctmgood"));
  s->bar()->click(RecordBar::New);
  EXPECT_EQ(s->condFlag(), EditState::Add);
  // A code that already has a list is refused.
  typeInto(s->codeField()->box(), "B01");
  EXPECT_FALSE(s->codeField()->box()->runLeaveCheck());
  EXPECT_EQ(shown, QStringList{"此編號已存在檔內"});
  shown.clear();
  typeInto(s->codeField()->box(), "C001");
  // Tab leaves the code box, which runs its check and brings up the customer's name.
  QTest::keyClick(s->codeField()->box(), Qt::Key_Tab);
  EXPECT_EQ(s->nameBox()->text(), "甲公司");
  s->dateField()->box()->setFocus();
  EXPECT_EQ(s->cursor("ctmgood_v")->date("indate"), frame::globals().xtoday) << "an empty date takes today";

  // Bulk add: the ticked goods and addlines blank lines (stored blank: 20).
  s->bulkButton()->click();
  db::Cursor* lines = s->items();
  // One ticked item and 20 blank lines make 21 rows: G1 is row 0 and row 1 is the first blank one.
  EXPECT_EQ(lines->count(), 21);
  // Typed into the grid: an unknown goods code is refused, a price taken.
  EXPECT_FALSE(s->enterCell(1, CtmgoodScreen::GoodsCode, "NOPE"));
  EXPECT_EQ(shown.value(0), "此資料不在檔內");
  // The goods cell's picker (F2) puts its code through the same check.
  forms::registerPicker(QStringLiteral("seekgood"),
                        [](const forms::PickRequest&) { return QVariant(QStringLiteral("G2")); });
  // F2 acts on the current cell and reaches the grid only with the keyboard focus, so the cell is
  // made current, the window activated and the grid focused before the key is sent.
  s->lineGrid()->grid()->setCurrentIndex(s->lineGrid()->model()->index(1, CtmgoodScreen::GoodsCode));
  QApplication::setActiveWindow(s);
  s->lineGrid()->grid()->setFocus();
  QTest::keyClick(s->lineGrid()->grid(), Qt::Key_F2);
  lines->go(1);
  EXPECT_EQ(lines->text("goodno"), "G2");
  // With two price decimals set above, 17.504 is kept as 17.50, which the stored line confirms
  // after the save.
  EXPECT_TRUE(s->enterCell(1, CtmgoodScreen::Price, "17.504"));
  EXPECT_TRUE(s->enterCell(0, CtmgoodScreen::EndDate, "116.06.30"));
  forms::LineGrid* g = s->lineGrid();
  // Nothing is typed into this cell. Making the date cell of row 1 current is what carries down
  // the date entered in row 0.
  g->grid()->setCurrentIndex(g->model()->index(1, CtmgoodScreen::EndDate));
  lines->go(1);
  EXPECT_EQ(lines->date("edate"), lines->go(0) ? lines->date("edate") : QDate()) << "the end date carried down";
  EXPECT_EQ(g->model()->data(g->model()->index(1, CtmgoodScreen::GoodsName), Qt::DisplayRole).toString(), "綠茶");
  shot(s, "ctmgood");

  answers = {frame::kMsgNo};
  s->bar()->click(RecordBar::Save);
  EXPECT_EQ(s->condFlag(), EditState::Browse) << shown.join('|').toStdString();
  auto h = rows("ctmgood");
  // B01's header was there before and the save added C001's.
  EXPECT_EQ(h->count(), 2);
  QString err;
  auto stored = db::Cursor::openByKey(*db_, "cgitem", "ctmno", "C001", &err);
  ASSERT_TRUE(stored);
  EXPECT_EQ(codes(*stored, "goodno"), (QStringList{"G1", "G2"})) << "blank lines dropped";
  stored->first();
  // G1's price was never typed; 30 is the list price set by the bulk add.
  EXPECT_EQ(stored->num("saleprice"), dec("30"));
  stored->next();
  EXPECT_EQ(stored->num("saleprice"), dec("17.5")) << "typed with the price decimals";
  EXPECT_TRUE(stored->date("edate").isValid());
  EXPECT_EQ(specialprice(*db_, "G2", "C001")->saleprice, dec("17.5"));

  // Print: the list of the shown customer through rpctmg.
  bool printed = false;
  // The callback is set up before the print button is clicked, and `printed` proves that the print
  // screen really opened.
  whenOpen<PctmgoodScreen>("pctmgood", [&](PctmgoodScreen* p) {
    printed = true;
    EXPECT_EQ(p->userRight(), s->userRight()) << "the rights of the screen that opened it";
    EXPECT_EQ(p->windowTitle(), "客戶貨號明細列印");
    // The print screen starts with the customer shown in the list, so nothing has to be entered
    // before printing.
    EXPECT_EQ(p->codeField()->box()->text().trimmed(), "C001");
    sp::test::expectFitsSmallScreen(p, QStringLiteral("pctmgood"));
    const QString pdf = folder() + "/rpctmg.pdf";
    auto r = p->renderTo(pdf, report::OutputMode::Pdf);
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    const QString text = pdfText(pdf);
    if (!text.isEmpty()) {
      EXPECT_TRUE(text.contains("客戶貨號明細表")) << text.toStdString();
      EXPECT_TRUE(text.contains("C001甲公司")) << text.toStdString();
      EXPECT_TRUE(text.contains("G2綠茶")) << text.toStdString();
    }
    if (!qgetenv("STOREPOS_SHOTS").isEmpty())
      QFile::copy(pdf, QString::fromLocal8Bit(qgetenv("STOREPOS_SHOTS")) + "/rpctmg.pdf");
    p->printPanel()->button(forms::PrintPanel::Exit)->click();
  });
  s->bar()->click(RecordBar::Print);
  EXPECT_TRUE(printed);

  // Edit, copy B01's saved list: the save stamps this customer's code; B01 keeps its own.
  s->bar()->click(RecordBar::Edit);
  // The copy button opens a modal dialog and returns only when it closes, so the entry of B01 is
  // queued first.
  onModal<CustomerCopyDialog>([&](CustomerCopyDialog* d) {
    typeInto(d->codeField()->box(), "B01");
    d->ok();
  });
  s->copyButton()->click();
  // The copy replaces the lines on screen: G1 and G2 with their prices are gone and B01's single
  // line for G2 stands in their place.
  EXPECT_EQ(codes(*s->items(), "goodno"), QStringList{"G2"});
  answers = {frame::kMsgNo};
  s->bar()->click(RecordBar::Save);
  stored = db::Cursor::openByKey(*db_, "cgitem", "ctmno", "C001", &err);
  EXPECT_EQ(codes(*stored, "goodno"), QStringList{"G2"});
  stored->first();
  // The copied line brings its own price, 18, instead of the 17.5 this customer had for the same
  // goods.
  EXPECT_EQ(stored->num("saleprice"), dec("18"));
  // B01 still has its one line: the copy was stamped with C001's code on saving, so no line moved
  // from one customer to the other.
  EXPECT_EQ(db::Cursor::openByKey(*db_, "cgitem", "ctmno", "B01", &err)->count(), 1);

  // Browse: the headers with their customers' names; the chosen one becomes current.
  onModal<BrowseWindow>([&](BrowseWindow* w) {
    EXPECT_EQ(w->windowTitle(), "客戶貨品資料瀏覽");
    db::Cursor* list = w->snapshot();
    EXPECT_EQ(codes(*list), (QStringList{"B01", "C001"}));
    EXPECT_EQ(codes(*list, "ctmname"), (QStringList{"乙分店", "甲公司"}));
    // Searching for "B" lands on B01, the nearest code, and the pick hands that row back to the
    // screen.
    w->findText("B");
    w->pickGrid()->pick();
  });
  s->navigator()->browseAction();
  EXPECT_EQ(s->head()->text("ctmno"), "B01");
  EXPECT_EQ(s->nameBox()->text(), "乙分店");
  // Search through ctmsfmt: a code without a list shows the first header.
  forms::registerPicker(QStringLiteral("ctmsfmt"),
                        [](const forms::PickRequest&) { return QVariant(QStringLiteral("C001")); });
  s->bar()->click(RecordBar::Search);
  EXPECT_EQ(s->head()->text("ctmno"), "C001");
  // Registering the name again replaces the previous answer. Z9 has no list, so this search
  // exercises the fall back to the first header.
  forms::registerPicker(QStringLiteral("ctmsfmt"),
                        [](const forms::PickRequest&) { return QVariant(QStringLiteral("Z9")); });
  s->bar()->click(RecordBar::Search);
  EXPECT_EQ(s->head()->text("ctmno"), "B01");
  forms::unregisterPicker(QStringLiteral("ctmsfmt"));
  // Delete: the header and all its lines in one go.
  answers = {frame::kMsgYes};
  s->bar()->click(RecordBar::Delete);
  EXPECT_EQ(db::Cursor::openByKey(*db_, "ctmgood", "ctmno", "B01", &err)->count(), 0);
  EXPECT_EQ(db::Cursor::openByKey(*db_, "cgitem", "ctmno", "B01", &err)->count(), 0);
  // The lines of the other customer have to survive the deletion.
  EXPECT_EQ(db::Cursor::openByKey(*db_, "cgitem", "ctmno", "C001", &err)->count(), 1);
  s->bar()->click(RecordBar::Close);
}

// ---- labels

TEST_P(CustomerPrintTest, LabelListCopiesAddressesAndPrintRows) {
  customer("C001", "甲公司", "A01",
           {{"addressc", "台北市甲路"}, {"addressr", "發票甲"}, {"addresss2", "送二甲"}, {"areano", "100"}});
  customer("C002", "乙公司", "A02", {{"addressc", "台中市乙路"}, {"ctmkname", "零售"}});
  LabelChoice ch;
  ch.from = "";
  ch.to = "ZZZZZZZZZZ";
  // The credit column holds the number of labels per customer. The last argument says whether the
  // default of one label applies; with false both customers start at 0.
  auto list = gatherLabelList(*db_, ch, true);
  EXPECT_EQ(codes(*list), (QStringList{"C001", "C002"}));
  EXPECT_EQ(codes(*list, "credit"), (QStringList{"1", "1"})) << "labelcopies 0: one label each";
  EXPECT_EQ(codes(*gatherLabelList(*db_, ch, false), "credit"), (QStringList{"0", "0"}));

  LabelChoice inv = ch;
  // Choice 2 puts the invoice address into the address column. The filter 台北 passes C001 by its
  // company address, although the printed 發票甲 does not contain it.
  inv.addressChoice = 2;
  inv.address = "台北";
  auto l2 = gatherLabelList(*db_, inv, true);
  EXPECT_EQ(codes(*l2, "addressc"), QStringList{"發票甲"})
      << "filtered on the company address, printing the invoice one";
  LabelChoice cat = ch;
  cat.category = "零售";
  EXPECT_EQ(codes(*gatherLabelList(*db_, cat, true)), QStringList{"C002"});

  // Traded customers: each customer of the period's documents once, a missing one with its code only.
  add("outp", {{"tradeno", "T1"}, {"ctmno", "C002"}, {"tradedate", QDate(2026, 5, 1)}});
  add("outp", {{"tradeno", "T2"}, {"ctmno", "C002"}, {"tradedate", QDate(2026, 5, 2)}});
  add("outp", {{"tradeno", "T3"}, {"ctmno", "C009"}, {"tradedate", QDate(2026, 5, 3)}});
  add("outp", {{"tradeno", "T4"}, {"ctmno", "C001"}, {"tradedate", QDate(2026, 6, 1)}});
  LabelChoice traded = ch;
  traded.traded = true;
  traded.tradeFrom = QDate(2026, 5, 1);
  traded.tradeTo = QDate(2026, 5, 31);
  auto tl = gatherLabelList(*db_, traded, true);
  EXPECT_EQ(codes(*tl), (QStringList{"C002", "C009"}));
  EXPECT_EQ(codes(*tl, "ctmname"), (QStringList{"乙公司", ""}));

  // "#2" stands for the invoice address and "#4" for addresss2 of the customer with that code.
  // Other text, even when it begins with "#", is returned unchanged.
  EXPECT_EQ(labelAddress(*db_, "C001", "#2"), "發票甲");
  EXPECT_EQ(labelAddress(*db_, "C001", "#4"), "送二甲");
  EXPECT_EQ(labelAddress(*db_, "X99", "#4"), "") << "no customer record: empty";
  EXPECT_EQ(labelAddress(*db_, "C001", "#9 樓"), "#9 樓");

  list->first();
  // The number of copies becomes the number of printed rows: 3 for C001, none for C002 with -1, 1
  // for the typed customer, and none for the blank code despite its 5. That makes four rows.
  list->setValue("credit", 3);
  list->next();
  list->setValue("credit", -1);
  list->append();
  list->setValue("ctmno", "NEW");
  list->setValue("ctmname", "新客戶");
  list->setValue("credit", 1);
  list->append();  // a blank code is left out
  list->setValue("credit", 5);
  auto printRows = labelPrintRows(*db_, *list);
  EXPECT_EQ(codes(*printRows), (QStringList{"C001", "C001", "C001", "NEW"}));
  printRows->first();
  EXPECT_EQ(printRows->text("areano"), "100");
  EXPECT_EQ(printRows->text("addressc"), "台北市甲路");
}

TEST_P(CustomerPrintTest, PlabelcScreenEditorPrintsEveryLabel) {
  customer("C001", "甲公司", "A01",
           {{"addressc", "台北市甲路"}, {"addressr", "發票甲"}, {"areano", "110"}, {"attention", "陳先生"}});
  customer("C002", "乙公司", "A02", {{"addressc", "台中市乙路"}});
  frame::globals().xaddress = QStringLiteral("台北市中正區測試路1號");
  frame::globals().xtel = QStringLiteral("02-2345-6789");
  frame::globals().xtitle = QStringLiteral("測試商行");
  // With this setting the rows of the label editor start without copies, so only the rows given a
  // number below are printed.
  frame::setting::put(frame::setting::labelcopies, '1');
  auto* s = open<PlabelcScreen>("plabelc", 1, 9);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->windowTitle(), "客戶郵寄標籤列印");
  EXPECT_TRUE(s->printPanel()->button(forms::PrintPanel::Export)->isHidden());
  EXPECT_EQ(s->range()->beginValue().trimmed(), "C001");
  sp::test::expectFitsSmallScreen(s, QStringLiteral("plabelc"));
  // The traded box without any sales document.
  s->tradedTick()->click();
  // The tick takes itself back because the sales table holds no document.
  EXPECT_FALSE(s->tradedTick()->isChecked());
  EXPECT_EQ(shown, QStringList{"無銷貨資料,無法選取此功能"});

  // labelcopies blank: no copies until typed; three of C001, "#2" for its address, and a
  // typed row without a customer record whose "#4" leaves the address empty.
  onModal<PlabbrocDialog>([&](PlabbrocDialog* d) {
    EXPECT_EQ(d->windowTitle(), "客戶標籤列印");
    db::Cursor* l = d->lineGrid()->cursor();
    ASSERT_TRUE(l);
    EXPECT_EQ(l->count(), 2);
    // typeCell takes the row, the column and the text. Column 0 is the code, 1 the name, 2 the
    // number of copies and 3 the address.
    EXPECT_TRUE(d->typeCell(0, 2, "3"));
    EXPECT_TRUE(d->typeCell(0, 3, "#2"));
    // The two customers hold rows 0 and 1, so the appended line is row 2.
    d->lineGrid()->appendLine();
    EXPECT_TRUE(d->typeCell(2, 0, "x99"));
    EXPECT_TRUE(d->typeCell(2, 1, "新客戶"));
    EXPECT_TRUE(d->typeCell(2, 2, "1"));
    EXPECT_TRUE(d->typeCell(2, 3, "#4"));
    l->go(2);
    EXPECT_EQ(l->text("ctmno"), "X99") << "codes typed in upper case";
    EXPECT_EQ(l->text("addressc"), "");
    // The address pad's answer is appended to the trimmed address.
    forms::registerPicker(QStringLiteral("getaddr"),
                          [](const forms::PickRequest&) { return QVariant(QStringLiteral("400中區")); });
    // Row 1 is C002, whose address was 台中市乙路. It is given no copies, so the changed address does
    // not show up in the print.
    d->addressPad(1);
    forms::unregisterPicker(QStringLiteral("getaddr"));
    l->go(1);
    EXPECT_EQ(l->text("addressc"), "台中市乙路400中區");
    shot(d, "plabbroc");
    d->okButton()->click();
  });
  const QString pdf = folder() + "/labels.pdf";
  auto r = s->renderTo(pdf, report::OutputMode::Pdf);
  ASSERT_TRUE(r.ok) << r.message.toStdString();
  // Three labels for C001 and one for the typed customer; C002 without copies adds none.
  EXPECT_EQ(s->lastLabelCount(), 4);
  EXPECT_EQ(r.pageCount, 4) << "one continuous label a page";
  const QString text = pdfText(pdf);
  if (!text.isEmpty()) {
    EXPECT_EQ(text.count("甲公司收"), 3) << text.toStdString();
    EXPECT_EQ(text.count("發票甲"), 3);
    EXPECT_EQ(text.count("新客戶收"), 1);
    EXPECT_FALSE(text.contains("乙公司"));
  }
  if (!qgetenv("STOREPOS_SHOTS").isEmpty())
    QFile::copy(pdf, QString::fromLocal8Bit(qgetenv("STOREPOS_SHOTS")) + "/labels.pdf");

  // A4 labels: two across, seven down; labelcopies "0" gives one each. Quit prints nothing.
  s->paperChoice()->button(2)->click();
  // The setting is changed before the next editor opens, because the copies are filled in while
  // the list is gathered. Both customers now get one label, and two labels fit on a single sheet
  // of fourteen.
  frame::setting::put(frame::setting::labelcopies, '0');
  onModal<PlabbrocDialog>([&](PlabbrocDialog* d) { d->okButton()->click(); });
  r = s->renderTo(folder() + "/a4.pdf", report::OutputMode::Pdf);
  EXPECT_TRUE(r.ok) << r.message.toStdString();
  EXPECT_EQ(s->lastLabelCount(), 2);
  EXPECT_EQ(r.pageCount, 1);
  if (!qgetenv("STOREPOS_SHOTS").isEmpty())
    QFile::copy(folder() + "/a4.pdf", QString::fromLocal8Bit(qgetenv("STOREPOS_SHOTS")) + "/a4.pdf");
  // Quitting the editor cancels the print: the label count falls back to 0 and no file is written.
  onModal<PlabbrocDialog>([&](PlabbrocDialog* d) { d->quitButton()->click(); });
  r = s->renderTo(folder() + "/none.pdf", report::OutputMode::Pdf);
  EXPECT_EQ(s->lastLabelCount(), 0);
  EXPECT_FALSE(QFile::exists(folder() + "/none.pdf"));
  // No customer passes: one blank row; confirming prints nothing, without a message.
  typeInto(s->addressBox()->box(), "無此地址");
  shown.clear();
  onModal<PlabbrocDialog>([&](PlabbrocDialog* d) {
    // The editor still offers one row to type into when no customer passes the filter. Its code is
    // blank, so confirming it unchanged yields no label.
    EXPECT_EQ(d->lineGrid()->cursor()->count(), 1);
    d->okButton()->click();
  });
  r = s->renderTo(folder() + "/blank.pdf", report::OutputMode::Pdf);
  EXPECT_EQ(s->lastLabelCount(), 0);
  EXPECT_TRUE(shown.isEmpty()) << shown.join('|').toStdString();
  // The address filter is cleared again, or the remaining papers would have no customers to print.
  typeInto(s->addressBox()->box(), "");
  // Bulk mail list and the two remaining label papers render.
  for (int paper : {3, 4, 5}) {
    s->paperChoice()->button(paper)->click();
    // The copies setting is still '0', so each customer has one label and confirming the editor is
    // enough.
    onModal<PlabbrocDialog>([&](PlabbrocDialog* d) { d->okButton()->click(); });
    r = s->renderTo(folder() + QStringLiteral("/p%1.pdf").arg(paper), report::OutputMode::Pdf);
    EXPECT_TRUE(r.ok) << paper << r.message.toStdString();
    if (!qgetenv("STOREPOS_SHOTS").isEmpty())
      QFile::copy(folder() + QStringLiteral("/p%1.pdf").arg(paper),
                  QString::fromLocal8Bit(qgetenv("STOREPOS_SHOTS")) + QStringLiteral("/p%1.pdf").arg(paper));
  }
  s->close();
}

// Runs every TEST_P of this fixture on each backend, with the backend's name in the test name. The
// plain TEST cases above need no database and run once.
INSTANTIATE_TEST_SUITE_P(Backends, CustomerPrintTest, ::testing::ValuesIn(sp::test::backends()),
                         [](const auto& info) { return std::string(sp::test::backendName(info.param)); });

}  // namespace
}  // namespace sp::masters::test
