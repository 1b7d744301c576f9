// The change-log browser: its query over a small log on each backend (contains against whole
// values, case, "%" and "_" as plain characters, the three orders, a missing log), and the
// screen worked as the administrator does, through the screen registry to the preview.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include "admin/admin.h"
#include "admin/changelogbrowser.h"
#include "admin/changelogquery.h"
#include "forms/framework/screens/printpanel.h"
#include "frame/data/changelog.h"
#include "frame/menus/screens.h"
#include "frame/procedures/reportout.h"
#include "frame/settings/globals.h"
#include "platform/report/preview.h"
#include "support/fitcheck.h"
#include "support/programfixture.h"
#include "support/typing.h"

namespace sp::admin {
namespace {

// One log entry in plain literals, which fillLog turns into a table row. It covers eight of the
// log's ten columns.
struct LogRow {
  const char* key;  // tradeno, also what the cases expect
  QDate date;
  const char* time;
  const char* sysname;
  const char* cmdname;
  const char* hostid;
  const char* osuser;
  const char* dbuser;
};

// The rows differ just where a filter could go wrong. PC1 and pc1, or ADMIN and admin, differ in
// case alone; "100%", "100_" and "1000" would match one another if % or _ acted as wildcards; P1
// has blanks before its computer name. X0 and X1 fall one day before and one day after May. G001
// stands after C001 but is an hour earlier, so the order stored is not the order expected.
const LogRow kRows[] = {
    {"C001", QDate(2024, 5, 3), "10:00:00", "客戶資料建立", "新增", "PC1", "amy", "ADMIN"},
    {"G001", QDate(2024, 5, 3), "09:00:00", "貨品資料建立", "修改", "pc1", "bob", "admin"},
    {"K01", QDate(2024, 5, 2), "12:00:00", "進入系統", "進入系統", "PC2", "amy", "ADMIN"},
    {"P1", QDate(2024, 5, 10), "08:00:00", "100%折扣", "刪除", "  PC3", "amy", "BOSS"},
    {"P2", QDate(2024, 5, 10), "08:30:00", "100_折扣", "存檔", "PC2", "cat", "BOSS"},
    {"P3", QDate(2024, 5, 11), "07:00:00", "POS1000折扣", "放棄", "PC1", "cat", "ADMIN"},
    {"X1", QDate(2024, 6, 1), "10:00:00", "客戶資料建立", "新增", "PC1", "amy", "ADMIN"},
    {"X0", QDate(2024, 4, 30), "10:00:00", "客戶資料建立", "新增", "PC1", "amy", "ADMIN"},
};

class PstlogTest : public test::ProgramFixture {
 protected:
  void SetUp() override {
    startProgram(QDate(2024, 5, 20));
    // A failed ASSERT inside startProgram ends that function alone, so the failure has to be asked
    // for here before the setup goes on.
    if (HasFatalFailure()) return;
    // The print test needs the report layouts, which are taken from the source tree.
    frame::globals().xsyspath = QStringLiteral(STOREPOS_SOURCE_DIR "/rpt");
    frame::registerReportFunctions();
  }
  void TearDown() override { stopProgram(); }

  // Kept out of SetUp because one test needs a database in which the log table was never created.
  // Callers check HasFatalFailure afterwards, as the ASSERT in here cannot stop them.
  void fillLog() {
    ASSERT_TRUE(frame::crtzqlog(*db_)) << db_->lastError().toStdString();
    for (const LogRow& r : kRows)
      add("syszqlog", {{"datadate", r.date},
                       {"starttime", r.time},
                       {"sysname", QString::fromUtf8(r.sysname)},
                       {"tradeno", r.key},
                       {"cmdname", QString::fromUtf8(r.cmdname)},
                       {"hostid", r.hostid},
                       {"osuser", r.osuser},
                       {"dbuser", r.dbuser}});
  }
  // Collects the document numbers in cursor order, so comparing the list checks the sorting along
  // with the filter. No rows gives an empty list.
  static QStringList keys(db::Cursor& c) {
    QStringList out;
    for (bool ok = c.first(); ok; ok = c.next()) out << c.text(QStringLiteral("tradeno"));
    return out;
  }
  // The whole of May 2024 with the other criteria at their defaults, which lets six of the eight
  // rows through.
  static ChangeLogCriteria may() {
    ChangeLogCriteria c;
    c.from = QDate(2024, 5, 1);
    c.to = QDate(2024, 5, 31);
    return c;
  }
  // Looks a control up by its accessible name and returns the first match. When there is none, it
  // records a failure and returns null, and the test carries on.
  template <class T>
  static T* byName(QWidget* in, const QString& accessible) {
    for (T* w : in->findChildren<T*>())
      if (w->accessibleName() == accessible) return w;
    ADD_FAILURE() << "no control named " << accessible.toStdString();
    return nullptr;
  }
};

TEST_P(PstlogTest, FiltersMatchInsideOrWholeCaseSensitiveAndLiterally) {
  fillLog();
  if (HasFatalFailure()) return;
  // set changes a fresh copy of the May criteria, so a case states just what it varies and nothing
  // passes from one case to the next.
  struct Case {
    const char* name;
    std::function<void(ChangeLogCriteria&)> set;
    QStringList expected;
  } cases[] = {
      {"the month, by date and time", [](ChangeLogCriteria&) {}, {"K01", "G001", "C001", "P1", "P2", "P3"}},
      {"function name inside", [](ChangeLogCriteria& c) { c.sysname = "資料"; }, {"G001", "C001"}},
      {"function name trimmed", [](ChangeLogCriteria& c) { c.sysname = "  資料建立 "; }, {"G001", "C001"}},
      {"% is a character", [](ChangeLogCriteria& c) { c.sysname = "%"; }, {"P1"}},
      {"_ is a character", [](ChangeLogCriteria& c) { c.sysname = "0_"; }, {"P2"}},
      {"no wildcard between", [](ChangeLogCriteria& c) { c.sysname = "100%折"; }, {"P1"}},
      {"computer whole value", [](ChangeLogCriteria& c) { c.hostid = "PC"; }, {}},
      {"computer case", [](ChangeLogCriteria& c) { c.hostid = "PC1"; }, {"C001", "P3"}},
      {"computer other case", [](ChangeLogCriteria& c) { c.hostid = "pc1"; }, {"G001"}},
      {"stored blanks ignored", [](ChangeLogCriteria& c) { c.hostid = " PC3 "; }, {"P1"}},
      {"user case", [](ChangeLogCriteria& c) { c.dbuser = "admin"; }, {"G001"}},
      {"document whole", [](ChangeLogCriteria& c) { c.tradeno = "C00"; }, {}},
      {"document", [](ChangeLogCriteria& c) { c.tradeno = "C001"; }, {"C001"}},
      {"os user", [](ChangeLogCriteria& c) { c.osuser = "cat"; }, {"P2", "P3"}},
      {"os user with user",
       [](ChangeLogCriteria& c) {
         // Both filters have to hold. In May amy also has P1, but under BOSS, so dbuser takes that
         // row out.
         c.osuser = "amy";
         c.dbuser = "ADMIN";
       },
       {"K01", "C001"}},
      {"action 新增", [](ChangeLogCriteria& c) { c.action = 1; }, {"C001"}},
      {"action 查詢 leaves out other words", [](ChangeLogCriteria& c) { c.action = 2; }, {}},
      {"action 存檔", [](ChangeLogCriteria& c) { c.action = 5; }, {"P2"}},
      {"function name case", [](ChangeLogCriteria& c) { c.sysname = "pos"; }, {}},
      {"function name capitals", [](ChangeLogCriteria& c) { c.sysname = "POS"; }, {"P3"}},
      {"reversed period", [](ChangeLogCriteria& c) { std::swap(c.from, c.to); }, {}},
      {"both ends included",
       [](ChangeLogCriteria& c) {
         // The two rows expected lie exactly on the first and the last day of the period.
         c.from = QDate(2024, 4, 30);
         c.to = QDate(2024, 5, 2);
       },
       {"X0", "K01"}},
      {"by computer", [](ChangeLogCriteria& c) { c.order = 2; }, {"P1", "C001", "P3", "K01", "P2", "G001"}},
      {"by user", [](ChangeLogCriteria& c) { c.order = 3; }, {"K01", "C001", "P3", "P1", "P2", "G001"}},
  };
  // Orders 2 and 3 sort by computer or user first, then by date and time. Capitals come before
  // small letters, so G001 with pc1 and admin is last in both. P1 leads by computer because the
  // blanks stored before PC3 count in sorting, although the filter ignores them.
  ChangeLogQuery q(*db_);
  for (const Case& c : cases) {
    ChangeLogCriteria crit = may();
    c.set(crit);
    ChangeLogResult r = q.run(crit);
    ASSERT_TRUE(r.ok()) << c.name << ": " << r.error.toStdString();
    // A filter that finds nothing must not be reported as a missing log; several cases above
    // expect no rows.
    EXPECT_FALSE(r.logMissing);
    EXPECT_EQ(keys(*r.rows), c.expected) << c.name;
  }
  // Every column of the log comes through.
  ChangeLogCriteria one = may();
  one.tradeno = "P1";
  auto r = q.run(one);
  ASSERT_TRUE(r.rows->first());
  // Ten columns come back although fillLog sets eight, so the two left unset are part of the
  // result as well.
  EXPECT_EQ(r.rows->columnCount(), 10);
  EXPECT_EQ(r.rows->date("datadate"), QDate(2024, 5, 10));
  EXPECT_EQ(r.rows->text("sysname"), "100%折扣");
  // The blanks ignored in matching are still there in the value returned.
  EXPECT_EQ(r.rows->text("hostid"), "  PC3");
  EXPECT_EQ(r.rows->text("starttime"), "08:00:00");
}

// fillLog is not called here, so the log table does not exist when the query runs.
TEST_P(PstlogTest, AMissingLogGivesAnEmptyResultAndIsNotCreated) {
  ChangeLogResult r = ChangeLogQuery(*db_).run(may());
  EXPECT_TRUE(r.ok()) << r.error.toStdString();
  EXPECT_TRUE(r.logMissing);
  // A missing log still gives a cursor, with no rows but the same ten columns, so a caller can
  // treat it like a query that found nothing.
  ASSERT_TRUE(r.rows);
  EXPECT_TRUE(r.rows->isEmpty());
  EXPECT_EQ(r.rows->columnCount(), 10);
  EXPECT_FALSE(db_->tableExists("ST", frame::kZqlogTable)) << "the browser only reads the log";
}

// Follows the screen through its states. At first the filters and the query button are open; a
// query closes them and opens clear, and print as well if rows were found; printing closes print
// again; clear leads back to the start.
TEST_P(PstlogTest, ScreenQueriesPrintsAndClears) {
  fillLog();
  if (HasFatalFailure()) return;
  registerAdminScreens();
  ASSERT_TRUE(frame::ScreenRegistry::instance().exists("pstlog"));

  // open hands back the screen itself, so the test works on it directly instead of queuing steps.
  auto* s = qobject_cast<ChangeLogBrowser*>(frame::ScreenRegistry::instance().open("pstlog", frame::MenuPair{7, 11}));
  ASSERT_TRUE(s);
  test::expectFitsSmallScreen(s, QStringLiteral("pstlog"));
  EXPECT_EQ(s->windowTitle(), "異動記錄查詢系統");
  // The period comes from the program date set in SetUp: 20 May 2024 gives the first to the last
  // day of that month.
  EXPECT_EQ(s->period()->beginValue().toDate(), QDate(2024, 5, 1));
  EXPECT_EQ(s->period()->endValue().toDate(), QDate(2024, 5, 31));
  // Choice 8 means no restriction by action; it is left alone below, and the printed page then
  // shows 異動別:全部.
  EXPECT_EQ(s->actionChoice()->value(), 8);
  EXPECT_EQ(s->orderChoice()->value(), 1);
  EXPECT_TRUE(s->queryButton()->isEnabled());
  EXPECT_TRUE(s->exitButton()->isEnabled());
  EXPECT_FALSE(s->printButton()->isEnabled());
  EXPECT_FALSE(s->clearButton()->isEnabled());

  // The accessible name has to match exactly, including the blanks inside it and the one at the
  // end.
  QLineEdit* tradeno = byName<QLineEdit>(s, "單         號 ");
  ASSERT_TRUE(tradeno);
  // No row has this document number, which leads to the message and an empty result.
  test::typeInto(tradeno, "NONE");
  QTest::mouseClick(s->queryButton(), Qt::LeftButton);
  EXPECT_EQ(shown, QStringList{"無此期間資料"});
  EXPECT_TRUE(s->result()->isEmpty());
  EXPECT_FALSE(tradeno->isEnabled()) << "the filters stay closed";
  EXPECT_FALSE(s->queryButton()->isEnabled());
  // After a query without rows, clear is the way back to the filters.
  QTest::mouseClick(s->clearButton(), Qt::LeftButton);
  EXPECT_TRUE(tradeno->isEnabled());
  EXPECT_TRUE(s->queryButton()->isEnabled());
  EXPECT_FALSE(s->clearButton()->isEnabled());
  // Lets the checks below for no messages see just what comes after this point.
  shown.clear();

  // The function name and the computer, typed; the order by computer clicked.
  test::typeInto(tradeno, "");
  test::typeInto(byName<QLineEdit>(s, "功能名稱"), "折扣");
  test::typeInto(byName<QLineEdit>(s, "電腦名稱"), "PC2");
  QTest::mouseClick(byName<QRadioButton>(s, "依電腦名稱+日期+時間"), Qt::LeftButton);
  EXPECT_EQ(s->orderChoice()->value(), 2);
  // Three rows have 折扣 in their function name, on PC3, PC2 and PC1, so the computer filter leaves
  // P2 alone.
  QTest::mouseClick(s->queryButton(), Qt::LeftButton);
  EXPECT_TRUE(shown.isEmpty()) << shown.join(';').toStdString();
  EXPECT_EQ(keys(*s->result()), QStringList{"P2"});
  EXPECT_EQ(s->grid()->model()->rowCount(), 1);
  EXPECT_EQ(s->grid()->model()->headerData(4, Qt::Horizontal).toString(), "異動別");
  // Column 1 holds the function name, and the text shown is the stored one with its underscore.
  EXPECT_EQ(s->grid()->model()->index(0, 1).data().toString(), "100_折扣");
  EXPECT_TRUE(s->printButton()->isEnabled());
  EXPECT_TRUE(s->clearButton()->isEnabled());

  // 列印: the printer choice (cancelled: the current printer stays), then the preview of
  // rpstlog over the result, with the filters and option captions.
  int choices = 0;
  forms::PrinterDialogs dialogs;
  // Returning nullopt plays a user who cancels the choice. The count lets the preview step below
  // check that the choice came before it.
  dialogs.choosePrinter = [&](QWidget*, const QString&) -> std::optional<QString> {
    ++choices;
    return std::nullopt;
  };
  forms::setPrinterDialogs(dialogs);
  QString page;
  int previews = 0;
  // Queued before the click, because the preview is expected to have come and gone when the click
  // returns. A false return means that this window is not the preview and the step is still to be
  // done.
  driveModals({[&](QWidget* m) {
    auto* p = qobject_cast<report::ZqPreview*>(m);
    if (!p) return false;
    ++previews;
    EXPECT_EQ(choices, 1) << "the printer is chosen first";
    // The text is copied out now, while the preview with its document is still open.
    page = p->document().pageText(0);
    // Queued, so that the step can return before the preview closes.
    QMetaObject::invokeMethod(p, "reject", Qt::QueuedConnection);
    return true;
  }});
  QTest::mouseClick(s->printButton(), Qt::LeftButton);
  // The replacement refers to the local counter choices, so it is taken out before the test ends.
  forms::setPrinterDialogs({});
  EXPECT_EQ(previews, 1);
  EXPECT_TRUE(shown.isEmpty()) << shown.join(';').toStdString();
  // Blanks are dropped so that the padding between columns and captions does not matter. The texts
  // looked for are therefore written without blanks too, such as 合計1筆.
  page.remove(QLatin1Char(' '));
  for (const char* t : {"異動記錄查詢表", "100_折扣", "P2", "08:30:00", "存檔", "PC2", "cat", "BOSS", "異動別:全部",
                        "排列方式:依電腦名稱+日期+時間", "功能名稱:折扣", "電腦名稱:PC2", "合計1筆"})
    EXPECT_TRUE(page.contains(QString::fromUtf8(t))) << t << " in " << page.toStdString();
  // P1 also has 折扣 in its name but is from PC3, so its presence would mean that the report ignored
  // the filter.
  EXPECT_FALSE(page.contains("100%折扣"));
  EXPECT_FALSE(s->queryButton()->isEnabled());
  EXPECT_FALSE(s->printButton()->isEnabled()) << "a second print needs a new query";
  EXPECT_TRUE(s->clearButton()->isEnabled());

  QTest::mouseClick(s->clearButton(), Qt::LeftButton);
  // Clearing has to empty the result as well as the grid that shows it.
  EXPECT_TRUE(s->result()->isEmpty());
  EXPECT_EQ(s->grid()->model()->rowCount(), 0);
  // Read before the exit button is pressed, as the screen may no longer exist afterwards.
  const QString alias = s->resultAlias();
  QTest::mouseClick(s->exitButton(), Qt::LeftButton);
  // Lets the pending events of the close run before the registry and the workspace are asked.
  QApplication::processEvents();
  EXPECT_FALSE(frame::ScreenRegistry::instance().isOpen("pstlog"));
  EXPECT_FALSE(frame::defaultWorkspace().isOpen(alias)) << "the result table goes with the browser";
}

INSTANTIATE_TEST_SUITE_P(Backends, PstlogTest, ::testing::ValuesIn(sp::test::backends()),
                         [](const auto& info) { return std::string(sp::test::backendName(info.param)); });

}  // namespace
}  // namespace sp::admin
