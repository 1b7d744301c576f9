// The points formula, the points window at checkout and the meal-number window.
#include <QFile>
#include <QInputMethodEvent>
#include <QPlainTextEdit>

#include "frame/data/counters.h"
#include "pos/parts/fixtures.h"
#include "pos/rules/pointsformula.h"
#include "pos/widgets/snosetwindow.h"
#include "pos/widgets/wzpointwindow.h"
#include "pos_fixture.h"
#include "support/fitcheck.h"
#include "support/typing.h"

namespace sp::pos::test {
namespace {

namespace st = frame::setting;
using db::Decimal;

void writeFile(const QString& path, const QString& text) {
  QDir().mkpath(QFileInfo(path).path());
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(text.toUtf8());
}

QString formulaPath() { return PointsFormula::defaultPath(); }
// A message as shown: without its kind letter.
QString shownText(const QString& m) { return m.mid(1); }

using PointsFormulaTest = BillFixture;

TEST_P(PointsFormulaTest, RunsTheAssignmentsOverTheBill) {
  head_->setValue("amount", Decimal(1250));
  head_->setValue("ctmno", "C001");
  struct Case {
    const char* text;
    const char* newPoints;
    const char* cashPoints;
    bool ok;
    bool compiles;
  };
  const Case cases[] = {
      // Comments, a continued line, a helper name, a field of the bill, the inputs.
      {"* points\nbase = INT(nOut_amt / 100) && per hundred\nnNew_point = base + ;\n  nOut_qty\n"
       "nCash_point = IIF(outp_v.amount >= 1000, 10, 0)\n",
       "15", "10", true, true},
      {"NOTE nothing assigned\n", "0", "0", true, true},
      {"nNew_point = IIF(ALLTRIM(cOut_ctmno) == 'C001', 7, 0)\nnNew_point = nNew_point * 2\n", "14", "0", true, true},
      {"nNew_point = (nOut_amt / 100\n", "0", "0", false, false},  // does not parse
      {"nNew_point = nOut_amount\n", "0", "0", false, false},      // unknown name
      {"RUN del *.*\n", "0", "0", false, false},                   // not an assignment
      {"amount = 0\n", "0", "0", false, false},                    // the bill is not the formula's
      {"nCash_point = 'ten'\n", "0", "0", false, true},            // not a number when run
  };
  for (const Case& c : cases) {
    writeFile(formulaPath(), QString::fromUtf8(c.text));
    PointsFormula f;
    EXPECT_EQ(f.load(), c.compiles) << c.text;
    const PointsResult r = f.evaluate(*head_, {Decimal(1250), Decimal(3), QStringLiteral("C001")});
    EXPECT_EQ(r.ok, c.ok) << c.text;
    EXPECT_EQ(r.newPoints, Decimal::fromString(QString::fromLatin1(c.newPoints))) << c.text;
    EXPECT_EQ(r.cashPoints, Decimal::fromString(QString::fromLatin1(c.cashPoints))) << c.text;
    if (!c.ok) {
      EXPECT_EQ(r.message,
                QStringLiteral("W程式") + QDir::toNativeSeparators(formulaPath()) + QStringLiteral("編寫錯誤,請修正"));
    }
    EXPECT_EQ(PointsFormula::check(QString::fromUtf8(c.text)).ok, c.compiles) << c.text;
  }
  EXPECT_EQ(PointsFormula::check(QStringLiteral("nNew_point = 1\nnCash_point = (\n")).line, 2);
}

TEST_P(PointsFormulaTest, TheSaveStepComputesOnTheAmountBeforeTax) {
  head_->setValue("amount", Decimal(1000));
  head_->setValue("tamount", Decimal(1050));
  head_->setValue("addpoint", Decimal(99));
  // Typed points stay as typed.
  writeFile(formulaPath(), QStringLiteral("nNew_point = nOut_amt / 100\nnCash_point = 3\n"));
  st::put(st::pointmode, '0');
  EXPECT_EQ(applyPointsFormula(*bill_), QString());
  EXPECT_EQ(head_->num("addpoint"), Decimal(99));

  st::put(st::pointmode, '1');
  EXPECT_EQ(applyPointsFormula(*bill_), QString());
  EXPECT_EQ(head_->num("addpoint"), Decimal(10));
  EXPECT_EQ(head_->num("addcash"), Decimal(3));

  // A faulty formula stores no points and says so, without stopping the sale.
  writeFile(formulaPath(), QStringLiteral("nNew_point = nOut_amt /\n"));
  EXPECT_EQ(applyPointsFormula(*bill_), PointsFormula::faultMessage(formulaPath()));
  EXPECT_EQ(head_->num("addpoint"), Decimal(0));
  EXPECT_EQ(head_->num("addcash"), Decimal(0));

  // No formula file: no points.
  QFile::remove(formulaPath());
  head_->setValue("addpoint", Decimal(5));
  EXPECT_EQ(applyPointsFormula(*bill_), QString());
  EXPECT_EQ(head_->num("addpoint"), Decimal(0));
}

// The window over the ordering screen's bill.
class PointWindowTest : public PosFixture {
 protected:
  OrderingScreen* openWithBill() {
    add("ctm",
        {{"ctmno", "C001"}, {"ctmname", QStringLiteral("王小明")}, {"pointqty", QVariant::fromValue(Decimal(50))}});
    add("ctm", {{"ctmno", "C002"}, {"ctmname", QStringLiteral("李大同")}});
    addGoods("G1", QStringLiteral("牛肉麵"), "500");
    writeFile(formulaPath(), QStringLiteral("nNew_point = INT(nOut_amt / 100)\nnCash_point = nOut_qty\n"));
    OrderingScreen* s = openScreen();
    if (!s) return nullptr;
    OrderBill& b = s->bill();
    b.setTaxKind(QString::fromUtf8(kTriplicate));
    b.setField("ctmno", QStringLiteral("C001"));
    for (int i = 0; i < 2; ++i) {
      const int row = b.appendLine();
      b.lines().setValue("goodno", "G1");
      b.lines().setValue("tradeqty", Decimal(1));
      b.lines().setValue("saleprice", Decimal(500));
      b.lines().setValue("line_no", i + 1);
      b.lines().setValue("pkno", i + 1);
      b.lineEdited(row);
    }
    b.billtotals();  // 1000, tax 50, TOTAL 1050
    return s;
  }
  QString boxOf(QWidget* w, const char* caption) {
    auto* e = named<QLineEdit>(w, QString::fromUtf8(caption));
    return e ? e->text().trimmed() : QString();
  }
  void type(QWidget* w, const char* caption, const QString& text) {
    auto* e = named<QLineEdit>(w, QString::fromUtf8(caption));
    ASSERT_TRUE(e);
    ASSERT_FALSE(e->isReadOnly()) << caption;
    e->setFocus();
    e->selectAll();
    // Chinese comes in as an input method commits it.
    QInputMethodEvent im;
    im.setCommitString(text);
    QApplication::sendEvent(e, &im);
  }
};

TEST_P(PointWindowTest, TypedPointsOpenEditableAndStayInTheBill) {
  st::put(st::pointmode, '0');
  OrderingScreen* s = openWithBill();
  ASSERT_TRUE(s);
  ASSERT_TRUE(named<QPushButton>(s, QStringLiteral("點數精靈"))->isEnabled());
  bool seen = false;
  onModals({{"getwzpoint", [&](QWidget* m) {
               seen = true;
               EXPECT_EQ(m->windowTitle(), QStringLiteral("點數精靈處理視窗"));
               sp::test::expectFitsSmallScreen(m, QStringLiteral("getwzpoint"));
               EXPECT_EQ(boxOf(m, "客戶代號"), "C001");
               EXPECT_EQ(boxOf(m, "客戶名稱"), QStringLiteral("王小明"));
               EXPECT_EQ(boxOf(m, "目前點數"), "50");
               EXPECT_EQ(boxOf(m, "本次總額"), "1050");
               EXPECT_EQ(boxOf(m, "本次總數"), "2");
               EXPECT_EQ(Decimal::fromString(boxOf(m, "新增點數")), Decimal(0));
               // Compute runs on the total the key handed in; the results stay editable.
               QTest::mouseClick(named<QPushButton>(m, QStringLiteral("點數計算")), Qt::LeftButton);
               EXPECT_EQ(Decimal::fromString(boxOf(m, "新增點數")), Decimal(10));
               EXPECT_EQ(Decimal::fromString(boxOf(m, "現金點數")), Decimal(2));
               type(m, "新增點數", "12");
               type(m, "使用點數", "30");
               // A point customer not in the customer master is refused.
               type(m, "點數客戶", "C999");
               QTest::mouseClick(named<QPushButton>(m, QStringLiteral("確定")), Qt::LeftButton);
               EXPECT_TRUE(m->isVisible());
               EXPECT_FALSE(shown.isEmpty());
               type(m, "點數客戶", "C002");
               type(m, "兌  換  人", QStringLiteral("一二三四五六七八九十甲乙"));
               EXPECT_FALSE(m->findChild<QWidget*>(QStringLiteral("Image2")));  // no sysinit.set
               later(named<QPushButton>(m, QStringLiteral("確定")));
             }}});
  press(s, QStringLiteral("點數精靈"));
  EXPECT_TRUE(seen);
  EXPECT_EQ(stepsLeft(), 0u);
  OrderBill& b = s->bill();
  EXPECT_EQ(b.num("addpoint"), Decimal(12));
  EXPECT_EQ(b.num("addcash"), Decimal(2));
  EXPECT_EQ(b.num("usepoint"), Decimal(30));
  EXPECT_EQ(b.text("rctmno1").trimmed(), "C002");
  EXPECT_EQ(b.text("pchanger").trimmed(), QStringLiteral("一二三四五"));  // ten bytes
  EXPECT_EQ(rows("outp")->count(), 0);                                    // nothing stored here

  // Opened again: the values entered the first time.
  onModals({{"getwzpoint", [&](QWidget* m) {
               EXPECT_EQ(Decimal::fromString(boxOf(m, "新增點數")), Decimal(12));
               EXPECT_EQ(boxOf(m, "點數客戶"), "C002");
               later(named<QPushButton>(m, QStringLiteral("確定")));
             }}});
  press(s, QStringLiteral("點數精靈"));
  EXPECT_EQ(stepsLeft(), 0u);
}

TEST_P(PointWindowTest, BoxesShowAndKeepTheDecimalsOfTheSettings) {
  st::put(st::pointmode, '0');
  OrderingScreen* s = openWithBill();
  ASSERT_TRUE(s);
  struct Case {
    const char* decimals;  // qtydec and amtdec as the settings string holds them
    const char* total;     // 本次總額 1050, 本次總數 2 as shown
    const char* qty;
    const char* added;  // a typed 1.5 of 新增點數, shown and kept
    const char* kept;
  } cases[] = {
      {" ", "1050", "2", "2", "2"},  // a fresh install: no decimals
      {"0", "1050", "2", "2", "2"},
      {"2", "1050.00", "2.00", "1.50", "1.5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("'") + c.decimals + "'");
    frame::setmark(250, 1, QLatin1String(c.decimals));
    frame::setmark(252, 1, QLatin1String(c.decimals));
    onModals({{"getwzpoint", [&](QWidget* m) {
                 QApplication::setActiveWindow(m);  // Tab leaves a box only in the active window
                 EXPECT_EQ(boxOf(m, "目前點數"), "50");
                 EXPECT_EQ(boxOf(m, "本次總額"), c.total);
                 EXPECT_EQ(boxOf(m, "本次總數"), c.qty);
                 sp::test::typeInto(named<QLineEdit>(m, QStringLiteral("新增點數")), QStringLiteral("1.5"));
                 sp::test::typeInto(named<QLineEdit>(m, QStringLiteral("使用點數")), QStringLiteral("2.5"));
                 EXPECT_EQ(boxOf(m, "新增點數"), c.added);
                 EXPECT_EQ(boxOf(m, "使用點數"), "3") << "points are whole";
                 later(named<QPushButton>(m, QStringLiteral("確定")));
               }}});
    press(s, QStringLiteral("點數精靈"));
    EXPECT_EQ(stepsLeft(), 0u);
    EXPECT_EQ(s->bill().num("addpoint"), Decimal::fromString(QLatin1String(c.kept)));
    EXPECT_EQ(s->bill().num("usepoint"), Decimal(3));
  }
}

TEST_P(PointWindowTest, ComputedPointsShowWhatTheSaveStores) {
  st::put(st::pointmode, '1');
  OrderingScreen* s = openWithBill();
  ASSERT_TRUE(s);
  onModals({{"getwzpoint", [&](QWidget* m) {
               // Computed at opening on the amount before tax (1000, not 1050), and locked.
               EXPECT_EQ(Decimal::fromString(boxOf(m, "新增點數")), Decimal(10));
               EXPECT_EQ(Decimal::fromString(boxOf(m, "現金點數")), Decimal(2));
               EXPECT_TRUE(named<QLineEdit>(m, QStringLiteral("新增點數"))->isReadOnly());
               EXPECT_TRUE(named<QLineEdit>(m, QStringLiteral("現金點數"))->isReadOnly());
               later(named<QPushButton>(m, QStringLiteral("確定")));
             }}});
  press(s, QStringLiteral("點數精靈"));
  EXPECT_EQ(stepsLeft(), 0u);
  EXPECT_EQ(s->bill().num("addpoint"), Decimal(10));
  applyPointsFormula(s->bill());
  EXPECT_EQ(s->bill().num("addpoint"), Decimal(10));

  // A faulty formula: the message, and no points.
  writeFile(formulaPath(), QStringLiteral("nNew_point = \n"));
  onModals({{"getwzpoint", [&](QWidget* m) {
               EXPECT_EQ(Decimal::fromString(boxOf(m, "新增點數")), Decimal(0));
               later(named<QPushButton>(m, QStringLiteral("確定")));
             }}});
  press(s, QStringLiteral("點數精靈"));
  EXPECT_TRUE(shown.contains(shownText(PointsFormula::faultMessage(formulaPath()))));
}

TEST_P(PointWindowTest, TheAdjustPictureNeedsTheAdjustRight) {
  st::put(st::pointmode, '0');
  writeFile(QDir(folder()).filePath("sysinit.set"), "1");
  st::put(st::loginmode, '1');
  OrderingScreen* s = openWithBill();
  ASSERT_TRUE(s);
  const auto pressAdjust = [&] {
    onModals({{"getwzpoint", [&](QWidget* m) {
                 QTest::mouseClick(named<QPushButton>(m, QStringLiteral("調整劃面")), Qt::LeftButton);
                 later(named<QPushButton>(m, QStringLiteral("確定")));
               }}});
    press(s, QStringLiteral("點數精靈"));
    EXPECT_EQ(stepsLeft(), 0u);
  };
  s->setUserRight(QStringLiteral("1111110111"));
  pressAdjust();
  EXPECT_EQ(shown, QStringList{shownText(QString::fromUtf8(kMsgAdjustNotAllowed))});

  shown.clear();
  s->setUserRight(QStringLiteral("1111111111"));
  QFile::remove(formulaPath());
  pressAdjust();
  EXPECT_EQ(shown, QStringList{QStringLiteral("欄位名稱及程式調整檔(") + QDir::toNativeSeparators(formulaPath()) +
                               QStringLiteral("),不存在")});

  // Compiling refuses a faulty text, which opens again at its fault; a good one is stored.
  writeFile(formulaPath(), QStringLiteral("nNew_point = 1\n"));
  shown.clear();
  const auto edit = [](const char* text, int cursorLine) {
    return std::pair<QString, Step>{QStringLiteral("zqedit"), [text, cursorLine](QWidget* m) {
                                      auto* e = m->findChild<QPlainTextEdit*>(QStringLiteral("editor"));
                                      ASSERT_TRUE(e);
                                      EXPECT_EQ(e->textCursor().blockNumber() + 1, cursorLine);
                                      e->setPlainText(QString::fromUtf8(text));
                                      later(m->findChild<QAbstractButton*>(QStringLiteral("okbtn")));
                                    }};
  };
  const auto click = [this](const char* caption) {
    return std::pair<QString, Step>{QStringLiteral("getwzpoint"), [this, caption](QWidget* m) {
                                      later(named<QPushButton>(m, QString::fromUtf8(caption)));
                                    }};
  };
  onModals({click("調整劃面"), edit("nNew_point = 2\nnCash_point = (\n", 1),
            edit("nNew_point = 2\nnCash_point = 1\n", 2), click("確定")});
  press(s, QStringLiteral("點數精靈"));
  EXPECT_EQ(stepsLeft(), 0u);
  const QString p = QDir::toNativeSeparators(formulaPath());
  EXPECT_EQ(shown,
            (QStringList{QStringLiteral("按確定編譯程式") + p, shownText(PointsFormula::faultMessage(formulaPath())),
                         QStringLiteral("按確定編譯程式") + p}));
  QFile f(formulaPath());
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(QString::fromUtf8(f.readAll()), "nNew_point = 2\nnCash_point = 1\n");
}

// The meal number.
using SnosetTest = PosFixture;

TEST_P(SnosetTest, SetsTheCounterUnderItsLock) {
  EXPECT_EQ(mealCounter(db()), 0);
  ASSERT_TRUE(setMealCounter(db(), 100));  // the row appended
  EXPECT_EQ(mealCounter(db()), 100);
  EXPECT_EQ(frame::getusesno(), 101);
  for (qlonglong bad : {-1LL, 10000000000000LL}) {
    EXPECT_FALSE(setMealCounter(db(), bad)) << bad;
    EXPECT_EQ(mealCounter(db()), 101);
  }
  // The other workstation sees it at once.
  EXPECT_EQ(frame::getusesno(QStringLiteral("seqno"), QStringLiteral("usesno"), &other()), 102);
}

TEST_P(SnosetTest, TheMealNumberKeyOpensTheWindow) {
  OrderingScreen* s = openScreen();
  ASSERT_TRUE(s);
  ASSERT_TRUE(named<QPushButton>(s, QStringLiteral("用餐編號"))->isEnabled());
  ASSERT_TRUE(setMealCounter(db(), 7));
  onModals({{"snoset", [&](QWidget* m) {
               EXPECT_EQ(m->windowTitle(), QStringLiteral("用餐起始編號設定"));
               sp::test::expectFitsSmallScreen(m, QStringLiteral("snoset"));
               auto* box = named<QLineEdit>(m, QStringLiteral("目前編號"));
               ASSERT_TRUE(box);
               EXPECT_EQ(box->text(), "7");
               box->setFocus();
               box->clear();
               QTest::keyClicks(box, "ab-");  // not a number: nothing typed
               EXPECT_EQ(box->text(), "");
               QTest::mouseClick(named<QPushButton>(m, QStringLiteral("確定")), Qt::LeftButton);
               EXPECT_EQ(shown, QStringList{QStringLiteral("存檔不成功!請重存!")});
               EXPECT_TRUE(m->isVisible());
               QTest::keyClicks(box, "100");
               later(named<QPushButton>(m, QStringLiteral("確定")));
             }}});
  press(s, QStringLiteral("用餐編號"));
  EXPECT_EQ(stepsLeft(), 0u);
  EXPECT_EQ(mealCounter(db()), 100);
  EXPECT_EQ(frame::getusesno(), 101);
}

INSTANTIATE_TEST_SUITE_P(Backends, PointsFormulaTest, ::testing::ValuesIn(sp::test::backends()), backendParamName);
INSTANTIATE_TEST_SUITE_P(Backends, PointWindowTest, ::testing::ValuesIn(sp::test::backends()), backendParamName);
INSTANTIATE_TEST_SUITE_P(Backends, SnosetTest, ::testing::ValuesIn(sp::test::backends()), backendParamName);

}  // namespace
}  // namespace sp::pos::test
