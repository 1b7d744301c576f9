// The time-of-day goods analysis: the slot every bill time falls in, the totals per goods and
// slot with exact line values, the empty and failed runs, and the screen from its menu entry
// to a PDF read back.
#include <QMainWindow>
#include <QRadioButton>

#include "frame/menus/menu.h"
#include "frame/menus/screens.h"
#include "frame/procedures/format.h"
#include "reportfixture.h"
#include "reports/statistics/timeslotreport.h"
#include "reports/statistics/timeslots.h"
#include "reports/statistics/timeslotscreen.h"
#include "support/typing.h"

using namespace sp;
using namespace sp::reports;

namespace {

const char kLongName[] = "CoffeeBeansOfTheLongNameThatRunsPastFortyCharacters";

class TimeSlots : public sp::test::ReportFixture {
 protected:
  void SetUp() override {
    ReportFixture::SetUp();
    if (HasFatalFailure()) return;
    createTables({"opitem", "goods"});
    if (HasFatalFailure()) return;
    ASSERT_TRUE(QFile::copy(QStringLiteral(STOREPOS_SOURCE_DIR "/rpt/rpterp.layout"), file("rpt/rpterp.layout")));
    frame::setting::putStored(frame::setting::amtdec.id, "2");
  }

  void timedBill(const QString& no, QDate date, const QString& time, const char* rate) {
    add("outp", {{"tradeno", no}, {"tradedate", date}, {"tradetime", time}, {"exrate", dec(rate)}});
  }
  void line(const QString& no, const QString& goods, const char* qty, const char* price) {
    add("opitem",
        {{"tradeno", no}, {"pkno", ++pkno_}, {"goodno", goods}, {"tradeqty", dec(qty)}, {"saleprice", dec(price)}});
  }
  int pkno_ = 0;

  // Rates 0, 1 and 30, values on a .5 boundary, a goods code not on file, lines outside the
  // period and at a blank time.
  void fillLines() {
    add("goods", {{"goodno", QStringLiteral("A01")}, {"goodname", QStringLiteral("咖啡")}});
    add("goods", {{"goodno", QStringLiteral("A02")}, {"goodname", QStringLiteral("三明治")}});
    add("goods", {{"goodno", QStringLiteral("A03")}, {"goodname", QLatin1String(kLongName)}});
    timedBill("P01", day(), "07:30", "0");
    line("P01", "A01", "1", "2.675");  // 2.68, not binary 2.67
    line("P01", "A02", "2", "50");
    timedBill("P02", day(), "10:59", "1");
    line("P02", "A01", "3", "10.005");  // 30.015 -> 30.02
    timedBill("P03", day(), "12:00", "30");
    line("P03", "A01", "2", "1.5");  // x 30 = 90
    timedBill("P04", day(), "23:30", "0");
    line("P04", "A02", "1", "40");
    timedBill("P05", day(), "01:15", "0");
    line("P05", "A02", "2", "40");
    timedBill("P06", day(), "14:31", "0");
    line("P06", "Z99", "1", "0.005");  // each line rounds to 0.01 before the sum
    line("P06", "Z99", "1", "0.005");
    timedBill("P07", day(), "15:00", "0");
    line("P07", "A03", "1", "5");
    timedBill("P08", day().addDays(-1), "08:00", "0");
    line("P08", "A01", "100", "1");
    timedBill("P09", day(), "", "0");
    line("P09", "A01", "7", "1");
  }

  // "tgno|tgname|tline|tname|ttime|tqty|tprice" per prepared row.
  QStringList rows(const TimeSlotSelection& s) {
    ReportOutput out = TimeSlotReport::run(frame::defaultWorkspace(), s);
    EXPECT_FALSE(out.failed()) << out.error.toStdString();
    QStringList got;
    if (!out.rows) return got;
    for (bool ok = out.rows->first(); ok; ok = out.rows->next())
      got << QStringList{out.rows->text("tgno"),
                         out.rows->text("tgname"),
                         out.rows->text("tline"),
                         out.rows->text("tname"),
                         out.rows->text("ttime"),
                         out.rows->num("tqty").toString(),
                         out.rows->num("tprice").toString()}
                 .join(QLatin1Char('|'));
    return got;
  }
  TimeSlotSelection sel(int mode, int order, const char* from = "", const char* to = "ZZZ") const {
    TimeSlotSelection s;
    s.mode = mode;
    s.order = order;
    s.fromGoods = QLatin1String(from);
    s.toGoods = QLatin1String(to);
    s.from = s.to = day();
    return s;
  }
};

const QString kCut = QString::fromLatin1(kLongName).left(40);

TEST_P(TimeSlots, EveryBoundaryTimeFallsInItsSlot) {
  struct Case {
    const char *time, *meal, *hour;  // "" in no slot
  } cases[] = {
      {"00:00", "5", "01"}, {"00:05", "5", "01"}, {"02:59", "5", "03"}, {"03:00", "1", "04"}, {"07:59", "1", "08"},
      {"8:00", "1", "09"},  {"08:00", "1", "09"}, {"10:59", "1", "11"}, {"11:00", "2", "12"}, {"14:30", "2", "15"},
      {"14:31", "3", "15"}, {"17:29", "3", "18"}, {"17:30", "4", "18"}, {"22:00", "4", "23"}, {"22:01", "5", "23"},
      {"23:59", "5", "24"}, {"24:00", "5", ""},   {"", "", ""},         {"ab:cd", "", ""},
  };
  int n = 0;
  for (const Case& c : cases) {
    const QString no = QStringLiteral("S%1").arg(++n, 2, 10, QLatin1Char('0'));
    timedBill(no, day(), QLatin1String(c.time), "0");
    line(no, no, "1", "1");  // one goods code per time
  }
  for (int mode : {1, 2}) {
    QMap<QString, QString> slotOf;
    for (const QString& r : rows(sel(mode, 2))) slotOf[r.section('|', 0, 0)] = r.section('|', 2, 2);
    n = 0;
    for (const Case& c : cases) {
      const QString no = QStringLiteral("S%1").arg(++n, 2, 10, QLatin1Char('0'));
      EXPECT_EQ(slotOf.value(no), QLatin1String(mode == 1 ? c.meal : c.hour))
          << "time '" << c.time << "' mode " << mode;
    }
  }
  EXPECT_EQ(tempTables(), 0);
}

TEST_P(TimeSlots, MealPeriodsTotalEachGoodsPerSlotInEitherOrder) {
  fillLines();
  const QStringList bySlot{
      "A01|咖啡|1|早餐時間|03:00~10:59|4|32.7",  "A02|三明治|1|早餐時間|03:00~10:59|2|100",
      "A01|咖啡|2|午餐時間|11:00~14:30|2|90",    "A03|" + kCut + "|3|午茶時間|14:31~17:29|1|5",
      "Z99||3|午茶時間|14:31~17:29|2|0.02",
      "A02|三明治|5|宵夜時間|22:01~02:59|3|120",  // 23:30 and 01:15 in one row
  };
  EXPECT_EQ(rows(sel(1, 1)), bySlot);
  EXPECT_EQ(rows(sel(1, 2)), (QStringList{bySlot[0], bySlot[2], bySlot[1], bySlot[5], bySlot[3], bySlot[4]}));
  // The goods range, both ends included; a blank start from the lowest; reversed: nothing.
  EXPECT_EQ(rows(sel(1, 1, "A02", "A03")), (QStringList{bySlot[1], bySlot[3], bySlot[5]}));
  EXPECT_EQ(rows(sel(1, 1, "", "A01")), (QStringList{bySlot[0], bySlot[2]}));
  EXPECT_TRUE(rows(sel(1, 1, "Z", "A")).isEmpty());
  TimeSlotSelection before = sel(1, 1);
  before.from = before.to = day().addDays(-1);
  EXPECT_EQ(rows(before), QStringList{"A01|咖啡|1|早餐時間|03:00~10:59|100|100"});
  EXPECT_EQ(tempTables(), 0);
}

TEST_P(TimeSlots, HourSlotsNameTheHour) {
  fillLines();
  EXPECT_EQ(rows(sel(2, 1)), (QStringList{
                                 "A02|三明治|02|01|01:00~01:59|2|80",
                                 "A01|咖啡|08|07|07:00~07:59|1|2.68",
                                 "A02|三明治|08|07|07:00~07:59|2|100",
                                 "A01|咖啡|11|10|10:00~10:59|3|30.02",
                                 "A01|咖啡|13|12|12:00~12:59|2|90",
                                 "Z99||15|14|14:00~14:59|2|0.02",
                                 "A03|" + kCut + "|16|15|15:00~15:59|1|5",
                                 "A02|三明治|24|23|23:00~23:59|1|40",
                             }));
  frame::setting::putStored(frame::setting::amtdec.id, "0");
  EXPECT_EQ(rows(sel(2, 2, "A01", "A01")),
            (QStringList{"A01|咖啡|08|07|07:00~07:59|1|3", "A01|咖啡|11|10|10:00~10:59|3|30",
                         "A01|咖啡|13|12|12:00~12:59|2|90"}))
      << "rounded to amtdec";
}

// Lines in the selection whose times lie in no slot give the empty message, not an empty report.
TEST_P(TimeSlots, NoLineInAnySlotShowsTheEmptyMessage) {
  fillLines();
  auto* s = new TimeSlotScreen;
  s->setAttribute(Qt::WA_DeleteOnClose);  // as the registry opens it: its release frees it
  ASSERT_TRUE(s->start());
  s->goodsRange()->beginBox()->setText("A01");
  s->goodsRange()->endBox()->setText("A01");
  s->period()->beginBox()->setRangeValue(day().addDays(-1));
  s->period()->endBox()->setRangeValue(day());
  shown.clear();
  ASSERT_TRUE(s->renderTo(file("tmp/full.pdf"), report::OutputMode::Pdf).ok) << s->lastResult().message.toStdString();
  EXPECT_TRUE(shown.isEmpty());
  timedBill("Q01", day().addDays(1), "", "0");
  line("Q01", "A01", "1", "1");
  timedBill("Q02", day().addDays(1), "24:00", "0");
  line("Q02", "A01", "1", "1");
  s->period()->beginBox()->setRangeValue(day().addDays(1));
  s->period()->endBox()->setRangeValue(day().addDays(1));
  s->modeGroup()->setValue(2);
  s->run({2, 0, 0, {}, {}});
  EXPECT_EQ(shown, QStringList{"查無資料"});
  EXPECT_TRUE(s->lastResult().files.isEmpty());
  EXPECT_EQ(tempTables(), 0);
  shown.clear();
  s->modeGroup()->setValue(1);  // 24:00 is late night
  ASSERT_TRUE(s->renderTo(file("tmp/night.pdf"), report::OutputMode::Pdf).ok);
  EXPECT_TRUE(shown.isEmpty());
  s->release();
}

// From the menu bar with the entry's rights: the defaults, the typed selection, the pages.
TEST_P(TimeSlots, FromItsMenuEntryToPdf) {
  fillLines();
  frame::setting::put(frame::setting::loginmode, '1');
  frame::globals().setRights(5, 4, "1111101111");  // no export
  QMainWindow w;
  QAction* bar = menuEntry(w, QStringLiteral("商品時段銷售分析"));
  ASSERT_TRUE(bar);
  QString text;
  bool acted = false;
  driveModals({on("pterp",
                  [&](QWidget* m) {
                    acted = true;
                    auto* s = qobject_cast<TimeSlotScreen*>(m);
                    ASSERT_TRUE(s);
                    EXPECT_TRUE(s->isModal());
                    EXPECT_EQ(s->windowTitle(), "貨品時段別統計報表");
                    EXPECT_EQ(s->userRight().trimmed(), "1111101111");
                    EXPECT_TRUE(s->printPanel()->button(forms::PrintPanel::Export)->isHidden());
                    EXPECT_FALSE(s->printPanel()->button(forms::PrintPanel::Preview)->isHidden());
                    EXPECT_EQ(s->modeGroup()->value(), 1);
                    EXPECT_EQ(s->orderGroup()->value(), 1);
                    EXPECT_EQ(s->modeGroup()->accessibleName(), "統計方式");
                    EXPECT_EQ(s->orderGroup()->button(2)->accessibleName(), "依貨號");
                    const TimeSlotSelection d = s->selection();
                    EXPECT_EQ(d.fromGoods.trimmed(), "A01");
                    EXPECT_EQ(d.toGoods.trimmed(), "A03");
                    EXPECT_EQ(d.from, day()) << "today only";
                    EXPECT_EQ(d.to, day());
                    QRadioButton* byGoods = s->orderGroup()->button(2);
                    QTest::mouseClick(byGoods, Qt::LeftButton, {}, QPoint(6, byGoods->height() / 2));  // on its mark
                    test::typeInto(s->goodsRange()->endBox(), "A02");
                    test::typeInto(s->period()->beginBox(), frame::dateText(day().addDays(-1)));
                    const TimeSlotSelection t = s->selection();
                    EXPECT_EQ(t.order, 2);
                    EXPECT_EQ(t.toGoods.trimmed(), "A02");
                    EXPECT_EQ(t.from, day().addDays(-1));
                    const QString pdf = file("tmp/pterp.pdf");
                    const report::ReportResult r = s->renderTo(pdf, report::OutputMode::Pdf);
                    ASSERT_TRUE(r.ok) << r.message.toStdString();
                    text = run("pdftotext", {"-layout", pdf, "-"}).normalized(QString::NormalizationForm_KC);
                  }),
               pressIn("pterp", "exitbtn")});
  bar->trigger();
  EXPECT_TRUE(acted);
  EXPECT_EQ(stepsLeft(), 0u);
  EXPECT_FALSE(frame::ScreenRegistry::instance().isOpen("pterp"));
  for (const char* part : {"貨品時段別統計報表", "依貨號", "五段式", "第 1 頁/共 1 頁", "早餐時間", "宵夜時間",
                           "三明治", "132.70", "貨品小計 A01", "222.70", "220.00", "442.70", "合計 4 筆"})
    EXPECT_TRUE(text.contains(QString::fromUtf8(part))) << part << "\n" << text.toStdString();
  EXPECT_FALSE(text.contains("A03"));
}

INSTANTIATE_TEST_SUITE_P(Backends, TimeSlots, ::testing::ValuesIn(sp::test::backends()),
                         [](const auto& info) { return std::string(sp::test::backendName(info.param)); });

}  // namespace
