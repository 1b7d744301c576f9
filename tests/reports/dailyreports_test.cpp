// The daily shift and daily sales reports: their prepared rows on both backends, and one of
// them from its menu entry to a PDF read back.
#include <QAbstractButton>
#include <QApplication>
#include <QMainWindow>
#include <QTemporaryDir>

#include "frame/format.h"
#include "frame/frontmenu.h"
#include "frame/menu.h"
#include "frame/screens.h"
#include "reportfixture.h"
#include "reports/dailyreports.h"
#include "reports/reportrun.h"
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
    ReportOutput out = Pdateclass::run(ws(), s);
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
  ReportOutput out = Pdatesales::run(ws(), {day(), "A", "B"});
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

INSTANTIATE_TEST_SUITE_P(Backends, DailyReports, ::testing::ValuesIn(sp::test::backends()),
                         [](const auto& info) { return std::string(sp::test::backendName(info.param)); });

}  // namespace
