// The daily shift and daily sales reports: their prepared rows on both backends, and one of
// them from its menu entry to a PDF read back.
#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <deque>
#include <functional>

#include "frame/menus/frontmenu.h"
#include "frame/menus/menu.h"
#include "frame/menus/screens.h"
#include "frame/procedures/format.h"
#include "platform/report/preview.h"
#include "platform/report/report_test_support.h"
#include "reportfixture.h"
#include "reports/daily/dailyreports.h"
#include "reports/daily/dailyreportscreen.h"
#include "reports/daily/salesdayreport.h"
#include "reports/daily/salesdayreportscreen.h"
#include "reports/daily/shiftdayreport.h"
#include "reports/daily/shiftdayreportscreen.h"
#include "reports/framework/preparedtable.h"
#include "reports/framework/reportrun.h"
#include "support/typing.h"

using namespace sp;
using namespace sp::reports;

namespace {

class DailyReports : public sp::test::ReportFixture {
 protected:
  frame::Workspace& ws() { return frame::defaultWorkspace(); }
  struct Row {
    QString schno, tradeno, schname, remark, amount, cashpay, crdpay, a, b;
    bool operator==(const Row&) const = default;
  };
  static QString n(const db::Cursor& c, const char* f) { return c.num(QLatin1String(f)).toString(); }
  std::vector<Row> shiftRows(const DailySelection& s) {
    ReportOutput out = ShiftDayReport::run(ws(), s);
    EXPECT_FALSE(out.failed()) << out.error.toStdString();
    std::vector<Row> rows;
    if (!out.rows) return rows;
    for (bool ok = out.rows->first(); ok; ok = out.rows->next())
      rows.push_back({out.rows->text("schno"), out.rows->text("tradeno"), out.rows->text("schname"),
                      out.rows->text("remark"), n(*out.rows, "amount"), n(*out.rows, "cashpay"), n(*out.rows, "crdpay"),
                      n(*out.rows, "a"), n(*out.rows, "b")});
    return rows;
  }
};

TEST_P(DailyReports, ShiftTotalsTakeTheGroupsFirstBillItsSumsAndCount) {
  fillDay();
  const std::vector<Row> all = shiftRows({day(), "", "Z"});
  const std::vector<Row> expected{
      {"A", "T003", "早班", "first of A", "150.5", "100", "50.5", "2", "0"},
      {"B", "T004", "晚班", "", "30", "30", "0", "1", "0"},
      {"Z", "T002", "", "", "12.25", "12.25", "0", "1", "0"},
  };
  EXPECT_EQ(all, expected);
  EXPECT_EQ(tempTables(), 0) << "the prepared table is gone once read";
}

TEST_P(DailyReports, ShiftRangeBoundsTheRows) {
  fillDay();
  struct Case {
    const char *from, *to;
    QStringList shifts;
  } cases[] = {
      {"B", "Z", {"B", "Z"}}, {"A", "A", {"A"}}, {"A ", "B  ", {"A", "B"}},  // trailing blanks ignored
      {"", "B", {"A", "B"}},                                                 // blank from: from the lowest
      {"Z", "A", {}},                                                        // reversed: nothing
  };
  for (const Case& c : cases) {
    QStringList got;
    for (const Row& r : shiftRows({day(), c.from, c.to})) got << r.schno;
    EXPECT_EQ(got, c.shifts) << c.from << ".." << c.to;
  }
  EXPECT_TRUE(shiftRows({day().addDays(1), "", "Z"}).empty());
}

TEST_P(DailyReports, SalesDayListsTheBillsByNumberWithTheirCustomersOnly) {
  fillDay();
  ReportOutput out = SalesDayReport::run(ws(), {day(), "A", "B"});
  ASSERT_FALSE(out.failed()) << out.error.toStdString();
  QStringList bills;
  for (bool ok = out.rows->first(); ok; ok = out.rows->next()) bills << out.rows->text("tradeno");
  EXPECT_EQ(bills, (QStringList{"T001", "T003", "T004"}));
  EXPECT_EQ(out.layout, "rpdatesales");
  EXPECT_EQ(out.variables.get("dDate").toDate(), day());
  EXPECT_EQ(out.variables.get("cBschno").toString(), "A");
  ASSERT_EQ(out.lookups.size(), 1u);
  EXPECT_EQ(out.lookups[0]->rows->count(), 1) << "only the customers the bills name";
  EXPECT_EQ(tempTables(), 0);
}

// A relation reads the rows of exactly the codes the prepared rows name, once each, in stored
// order, whatever characters the codes hold (quotes, Chinese, blank) and only the columns asked for.
TEST_P(DailyReports, RelationReadsTheNamedCodesWhateverTheirCharacters) {
  // A blank text, never a NULL.
  auto text = [](const char* s) { return *s ? QString::fromUtf8(s) : QStringLiteral(""); };
  for (const char* no : {"X1", "C'1", "C\"2", "客戶", "", "C'1x"})
    add("ctm", {{"ctmno", text(no)}, {"ctmname", QStringLiteral("名") + text(no)}});
  db::Database& db = frame::defaultWorkspace().db();
  PreparedTable t(db);
  ASSERT_TRUE(t.create({db::C(QStringLiteral("ctmno"), 10)}));
  for (const char* no : {"客戶", "C'1", "NONE", "", "C'1", "C\"2"})
    ASSERT_TRUE(t.fill(QStringLiteral("SELECT ?"), {text(no)})) << t.error().toStdString();
  auto rows = t.related(QStringLiteral("ctm"), QStringLiteral("ctmno"), QStringLiteral("ctmno"), {"ctmname"});
  ASSERT_TRUE(rows) << t.error().toStdString();
  QStringList got;
  for (bool ok = rows->first(); ok; ok = rows->next()) got << rows->text("ctmno") + "=" + rows->text("ctmname");
  EXPECT_EQ(got, (QStringList{"C'1=名C'1", "C\"2=名C\"2", "客戶=名客戶", "=名"}));
  EXPECT_EQ(rows->columnIndex("addresss"), -1) << "only the columns asked for";
  EXPECT_EQ(tempTables(), 0);
}

// From the menu bar with the entry's rights to the printed pages.
TEST_P(DailyReports, ShiftReportFromItsMenuEntryToPdf) {
  fillDay();
  frame::setting::putStored(frame::setting::amtdec.id, "2");
  frame::setting::put(frame::setting::loginmode, '1');
  frame::globals().setRights(3, 2, "1101111111");  // no preview
  QMainWindow w;
  QAction* bar = menuEntry(w, QStringLiteral("每日交班日報"));
  ASSERT_TRUE(bar);
  bar->trigger();
  auto* s = qobject_cast<ShiftDayReportScreen*>(frame::ScreenRegistry::instance().openScreen("pdateclass"));
  ASSERT_TRUE(s);
  EXPECT_EQ(s->windowTitle(), "每日交班日報表");
  EXPECT_EQ(s->userRight().trimmed(), "1101111111");
  EXPECT_EQ(s->condFlag(), forms::EditState::Edit);
  EXPECT_EQ(s->dateBox()->box()->text(), frame::dateText(day()));
  EXPECT_EQ(s->shiftRange()->beginValue().trimmed(), "A");
  EXPECT_EQ(s->shiftRange()->endValue().trimmed(), "B");
  EXPECT_TRUE(s->printPanel()->button(forms::PrintPanel::Preview)->isHidden());
  EXPECT_FALSE(bar->isEnabled() && frame::menuEntryEnabled(*frame::menuEntryForScreen("pdateclass")))
      << "the bar is off while its screen is open";
  s->shiftRange()->endBox()->setText("Z");
  const QString pdf = file("tmp/pdateclass.pdf");
  const report::ReportResult r = s->renderTo(pdf, report::OutputMode::Pdf);
  ASSERT_TRUE(r.ok) << r.message.toStdString();
  // The PDF's CJK glyphs may read back as their compatibility forms.
  const QString text = run("pdftotext", {"-layout", pdf, "-"}).normalized(QString::NormalizationForm_KC);
  for (const char* part :
       {"每日交班日報表", "早班", "晚班", "150.50", "12.25", "第 1 頁/共 1 頁", "合 計", "192.75", "142.25"})
    EXPECT_TRUE(text.contains(QString::fromUtf8(part))) << part << "\n" << text.toStdString();
  s->release();
}

// The front menu's zones of the three screens open them; refused without the right to open.
TEST_P(DailyReports, FrontMenuZonesOpenTheReports) {
  frame::FrontMenu front;
  const auto& zones = front.zoneButtons();
  for (const char* screen : {"pdateclass", "pdatesales", "pmonthsales"}) {
    QAbstractButton* zone = nullptr;
    for (QAbstractButton* b : zones)
      if (b->objectName() == QLatin1String(screen)) zone = b;
    ASSERT_TRUE(zone) << screen;
    EXPECT_TRUE(zone->isEnabled()) << screen;
    zone->click();
    QWidget* s = frame::ScreenRegistry::instance().openScreen(QLatin1String(screen));
    ASSERT_TRUE(s) << screen;
    EXPECT_EQ(qobject_cast<forms::FormSet*>(s)->userRight(), "1111111111") << "no pair: every right";
    qobject_cast<forms::FormSet*>(s)->release();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  frame::setting::put(frame::setting::loginmode, '1');
  frame::globals().setRights(3, 3, "0111111111");
  for (QAbstractButton* b : zones)
    if (b->objectName() == QLatin1String("pdatesales")) b->click();
  EXPECT_FALSE(frame::ScreenRegistry::instance().isOpen("pdatesales"));
  EXPECT_EQ(shown, QStringList{"使用權限不足,不可使用此功能"});
}

// A selection the engine refuses shows the engine's message, prints nothing and leaves nothing.
TEST_P(DailyReports, FailedQueryShowsTheEnginesMessage) {
  fillDay();
  auto* s = qobject_cast<ShiftDayReportScreen*>(frame::ScreenRegistry::instance().open("pdateclass"));
  ASSERT_TRUE(s);
  ASSERT_TRUE(db().dropTable("ST", "outp"));
  shown.clear();
  s->run({2, 0, 0, {}, {}});
  ASSERT_EQ(shown.size(), 1);
  EXPECT_FALSE(shown[0].isEmpty());
  EXPECT_NE(shown[0], "此期間內沒有資料");
  EXPECT_FALSE(shown[0].contains("SELECT")) << "the statement goes to the log, not to the user";
  EXPECT_TRUE(s->lastResult().files.isEmpty());
  EXPECT_EQ(tempTables(), 0);
  s->release();
}

TEST_P(DailyReports, SalesDayReportPrintsTheBillsWithTheirCustomers) {
  fillDay();
  frame::setting::putStored(frame::setting::amtdec.id, "2");
  auto* s = qobject_cast<SalesDayReportScreen*>(frame::ScreenRegistry::instance().open("pdatesales"));
  ASSERT_TRUE(s);
  EXPECT_EQ(s->windowTitle(), "每日銷售日報表");
  EXPECT_EQ(s->dateBox()->caption(), "銷售日期");
  s->shiftRange()->endBox()->setText("Z");
  const QString pdf = file("tmp/pdatesales.pdf");
  ASSERT_TRUE(s->renderTo(pdf, report::OutputMode::Pdf).ok) << s->lastResult().message.toStdString();
  const QString text = run("pdftotext", {"-layout", pdf, "-"}).normalized(QString::NormalizationForm_KC);
  for (const char* part : {"每日銷售日報表", "T001", "T002", "T003", "T004", "C01 王小明", "合計 4 筆", "192.75"})
    EXPECT_TRUE(text.contains(QString::fromUtf8(part))) << part << "\n" << text.toStdString();
  EXPECT_FALSE(text.contains("T000")) << "the day before";
  s->release();
}

// The drawer of a day: a bill paid with 500 for 215 gave 285 back, so the cash kept is 215; a
// back-office document of the same day and shift is neither a guest nor the drawer's money.
// The shift report counts its guests and the invoices issued, and both print what the drawer
// holds beside what was handed over.
TEST_P(DailyReports, TheDrawerHoldsTheCashLessTheChangeOfTheBillsOnly) {
  add("possch", {{"schno", QStringLiteral("A")}, {"schname", QStringLiteral("早班")}});
  auto sale = [&](const char* no, const char* tkname, const char* total, const char* cash, const char* card,
                  const char* change, const char* voucher, const char* recpno) {
    add("outp", {{"tradeno", QLatin1String(no)},
                 {"tradedate", day()},
                 {"schno", QStringLiteral("A")},
                 {"amount", dec(total)},
                 {"tamount", dec(total)},
                 {"cashpay", dec(cash)},
                 {"crdpay", dec(card)},
                 {"retcash", dec(change)},
                 {"billpay", dec(voucher)},
                 {"recpno", QString::fromUtf8(recpno)},
                 {"tkname", QString::fromUtf8(tkname)}});
  };
  sale("T001", "前台收銀", "215", "500", "0", "285", "0", "CD20000000");
  sale("T002", "前台收銀", "120", "0", "120", "0", "0", "");
  sale("T003", "前台收銀", "66", "20", "0", "4", "50", "CD20000001");
  sale("D001", "", "9000", "9000", "0", "0", "0", "AB10000000");  // entered in the back office

  ReportOutput shift = ShiftDayReport::run(ws(), {day(), "", "Z"});
  ASSERT_FALSE(shift.failed()) << shift.error.toStdString();
  ASSERT_EQ(shift.rows->count(), 1);
  shift.rows->first();
  const struct {
    const char *column, *value;
  } sums[] = {{"a", "3"},         {"recpcount", "2"},  {"amount", "401"}, {"tamount", "401"}, {"cashpay", "520"},
              {"retcash", "289"}, {"cashkept", "231"}, {"crdpay", "120"}, {"billpay", "50"}};
  for (const auto& c : sums) EXPECT_EQ(n(*shift.rows, c.column), c.value) << c.column;

  ReportOutput sales = SalesDayReport::run(ws(), {day(), "", "Z"});
  ASSERT_FALSE(sales.failed()) << sales.error.toStdString();
  QStringList kept;
  for (bool ok = sales.rows->first(); ok; ok = sales.rows->next())
    kept << sales.rows->text("tradeno") + QLatin1Char(' ') + n(*sales.rows, "cashkept");
  EXPECT_EQ(kept, (QStringList{"T001 215", "T002 0", "T003 16"}));

  // Printed: the columns the drawer is counted against, and their totals.
  for (const char* name : {"pdateclass", "pdatesales"}) {
    SCOPED_TRACE(name);
    auto* s = qobject_cast<DailyReportScreen*>(frame::ScreenRegistry::instance().open(QLatin1String(name)));
    ASSERT_TRUE(s);
    s->shiftRange()->endBox()->setText("Z");
    const QString pdf = file(QStringLiteral("tmp/%1.pdf").arg(QLatin1String(name)));
    ASSERT_TRUE(s->renderTo(pdf, report::OutputMode::Pdf).ok) << s->lastResult().message.toStdString();
    const QString text = run("pdftotext", {"-layout", pdf, "-"}).normalized(QString::NormalizationForm_KC);
    const bool byShift = QLatin1String(name) == QLatin1String("pdateclass");
    const QStringList parts =
        byShift ? QStringList{"來客數", "發票張數", "現金收款", "找零", "現金實收", "禮券", "520", "289", "231"}
                : QStringList{"收取現金", "找零", "現金實收", "合計 3 筆", "285", "520", "289", "231", "401"};
    for (const QString& part : parts)
      EXPECT_TRUE(text.contains(part)) << part.toStdString() << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains("9000")) << "the back-office document";
    // 轉EXCEL: the drawer's total is a number the workbook adds up, as the report prints it.
    const QString book = file(QStringLiteral("tmp/%1.xlsx").arg(QLatin1String(name)));
    ASSERT_TRUE(s->renderTo(book, report::OutputMode::Export, report::ExportKind::Xls).ok);
    const QStringList drawer = report::testing::xlsxFind(report::testing::xlsxCells(book), "231");
    ASSERT_EQ(drawer.size(), byShift ? 2 : 1)
        << drawer.join(QLatin1Char('|')).toStdString();  // the shift and the total
    for (const QString& c : drawer) EXPECT_TRUE(c.endsWith(" n 0")) << c.toStdString();
    s->release();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

// A store without shift login keeps its bills with a blank shift. Both screens, left as they
// open, report them; a typed shift range that leaves them out says so.
TEST_P(DailyReports, BillsWithoutAShiftInTheRangeTheScreenFills) {
  add("possch", {{"schno", QStringLiteral("1")}, {"schname", QStringLiteral("早班")}});
  add("possch", {{"schno", QStringLiteral("2")}, {"schname", QStringLiteral("晚班")}});
  bill("T101", day(), "", "40", "40", "0");
  bill("T102", day(), "", "60", "60", "0");
  bill("T100", day().addDays(-1), "1", "9", "9", "0");
  for (const char* name : {"pdateclass", "pdatesales"}) {
    SCOPED_TRACE(name);
    auto* s = qobject_cast<DailyReportScreen*>(frame::ScreenRegistry::instance().open(QLatin1String(name)));
    ASSERT_TRUE(s);
    EXPECT_EQ(s->shiftRange()->beginValue().trimmed(), "1") << "the screen shows what is on file";
    EXPECT_EQ(s->shiftRange()->endValue().trimmed(), "2");
    ReportOutput out = s->prepare();
    ASSERT_FALSE(out.failed()) << out.error.toStdString();
    ASSERT_TRUE(out.rows);
    EXPECT_EQ(out.rows->count(), QLatin1String(name) == QLatin1String("pdateclass") ? 1 : 2);
    // The range typed: the same shifts by hand leave the bills out, and the message says why.
    test::typeInto(s->shiftRange()->beginBox(), QStringLiteral("1"));
    test::typeInto(s->shiftRange()->endBox(), QStringLiteral("2"));
    shown.clear();
    s->run({2, 0, 0, {}, {}});
    EXPECT_EQ(
        shown,
        QStringList{QStringLiteral("此班別範圍內沒有資料,另有2筆單據的班別不在範圍內(未設班別的單據,班別為空白)")});
    // A day without any bill keeps the plain message.
    test::typeInto(s->dateBox()->box(), frame::dateText(day().addDays(1)));
    shown.clear();
    s->run({2, 0, 0, {}, {}});
    EXPECT_EQ(shown, QStringList{"此期間內沒有資料"});
    s->release();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

namespace {
// A button's default action through the accessibility interface, which a modal window open over
// it does not hold off; it lands a moment later, as a user's does.
bool press(QWidget* w) {
  QAccessibleInterface* a = w ? QAccessible::queryAccessibleInterface(w) : nullptr;
  if (!a || !a->actionInterface()) return false;
  a->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  return true;
}
// A click on a button that opens a window, from the event queue (a press lands from a timer,
// under which the window's own loop would see no timer of the test's steps).
bool clickLater(QAbstractButton* b) {
  return b && QMetaObject::invokeMethod(b, &QAbstractButton::click, Qt::QueuedConnection);
}
}  // namespace

// 報表轉檔 > 轉EXCEL with the message "本機沒有可開啟此檔的程式…" open over the previewer, then the
// previewer's 結束 and the screen's 結束離開: the screen waits for the previewer's loop, which waits
// for the message; once it is answered, all three go in turn and nothing is freed twice. The
// report's status note goes with the run.
TEST_P(DailyReports, LeavingWithAMessageOverThePreviewerClosesInTurn) {
  fillDay();
  frame::ScopedMessageSink windows({});  // the real boxes
  QMainWindow host;                      // the messages' window, as the program's main window
  host.show();
  QMainWindow w;
  auto* s = openFromMenu<SalesDayReportScreen>(w, QStringLiteral("每日銷售日報"), "pdatesales");
  ASSERT_TRUE(s);
  const QPointer<SalesDayReportScreen> screen(s);
  QPointer<report::ZqPreview> preview;
  QPointer<QMessageBox> box;
  QString told;
  bool waited = false;
  // Each step once the window it works on is up.
  std::deque<std::function<bool()>> steps{
      [&] {
        preview = s->findChild<report::ZqPreview*>();
        if (!preview || !preview->isVisible()) return false;
        // No program on this computer takes the workbook; it goes where it was suggested.
        preview->fileOpener = [](const QString&) { return false; };
        preview->optionsPrompt = [](report::ExportOptions& o, const QString&) {
          o.outputFile += QStringLiteral(".xlsx");  // 產生檔案 with the name the window offers
          return true;
        };
        preview->savePrompt = [](const QString& suggested) { return suggested; };
        return clickLater(preview->findChild<QToolButton*>(QStringLiteral("轉EXCEL")));
      },
      [&] {
        box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return false;
        told = box->text();
        return press(preview->findChild<QToolButton*>(QStringLiteral("結束"))) &&
               press(s->printPanel()->button(forms::PrintPanel::Exit));
      },
      [&] {
        if (preview && preview->isVisible()) return false;  // 結束 has landed
        QTest::qWait(300);                                  // and 結束離開 too
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        waited = screen && preview && box && box->isVisible();
        for (QAbstractButton* b : box ? box->buttons() : QList<QAbstractButton*>())
          if (b->text() == QStringLiteral("確定")) return press(b);
        return true;
      },
  };
  QTimer stepper;
  stepper.setInterval(20);
  QObject::connect(&stepper, &QTimer::timeout, [&] {
    if (!steps.empty() && steps.front()()) steps.pop_front();
  });
  stepper.start();
  // A stuck window would keep the test waiting for ever: every modal one is shut after a while.
  QTimer guard;
  QObject::connect(&guard, &QTimer::timeout, [] {
    if (QWidget* m = QApplication::activeModalWidget()) m->close();
  });
  guard.start(10000);
  ASSERT_TRUE(clickLater(s->printPanel()->button(forms::PrintPanel::ToFile)));  // opens the previewer
  EXPECT_TRUE(QTest::qWaitFor([&] { return screen.isNull(); }, 20000)) << "the screen went in the end";
  EXPECT_EQ(steps.size(), 0u) << "preview " << bool(preview) << (preview && preview->isVisible()) << " box "
                              << bool(box);
  EXPECT_TRUE(told.startsWith(QStringLiteral("本機沒有可開啟此檔的程式,檔案已存於:"))) << told.toStdString();
  EXPECT_TRUE(waited) << "the screen and the previewer stayed while the message was open";
  EXPECT_TRUE(preview.isNull());
  EXPECT_TRUE(QFileInfo::exists(file("tmp/output.xlsx"))) << tempFiles().join(' ').toStdString();
  EXPECT_FALSE(frame::statusShown()) << frame::statusText().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Backends, DailyReports, ::testing::ValuesIn(sp::test::backends()),
                         [](const auto& info) { return std::string(sp::test::backendName(info.param)); });

}  // namespace
