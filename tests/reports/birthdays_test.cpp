// The customer birthday list: who is born in the month within the ranges and choices, on both
// backends, its own page count, and the modal screen from its menu entry to a PDF.
#include <QFile>
#include <QMainWindow>
#include <QRadioButton>

#include "frame/menus/menu.h"
#include "frame/menus/screens.h"
#include "frame/procedures/format.h"
#include "platform/report/value.h"
#include "reportfixture.h"
#include "reports/customers/birthdayreport.h"
#include "reports/customers/birthdays.h"
#include "reports/customers/birthdayscreen.h"
#include "schema/ga_builder.h"

using namespace sp;
using namespace sp::reports;

namespace {

class Birthdays : public sp::test::ReportFixture {
 protected:
  // An ASSERT that fails inside the base SetUp or createTables returns only from that function, so
  // the checks are needed to stop here as well. The layout is copied in because a run renders it
  // to count its pages and fails without it.
  void SetUp() override {
    ReportFixture::SetUp();
    if (HasFatalFailure()) return;
    schema::registerGa();
    createTables({"ctmkind", "dept"});
    if (HasFatalFailure()) return;
    ASSERT_TRUE(QFile::copy(QStringLiteral(STOREPOS_SOURCE_DIR "/rpt/rpbirth.layout"), file("rpt/rpbirth.layout")));
  }

  void customer(const char* no, const char* name, QDate entered, QDate born, const char* kind, const char* dept,
                int sex) {
    add("ctm", {{"ctmno", QLatin1String(no)},
                {"ctmname", QString::fromUtf8(name)},
                {"datadate", entered},
                {"birthdate", born},
                {"ctmkname", QString::fromUtf8(kind)},
                {"deptno", QLatin1String(dept)},
                {"sex", QVariant::fromValue(db::Decimal(sex))}});
  }

  // B04 was entered before 2024; B03 has no birth date; B06's sex is neither 1 nor 2.
  void fillCustomers() {
    // Rows go in out of order: line_no 2 before 1, department 02 before 01, B06 before B01. The
    // sorted lists the tests expect therefore cannot come from the order of entry.
    add("ctmkind", {{"line_no", dec("2")}, {"ctmkname", QStringLiteral("一般")}});
    add("ctmkind", {{"line_no", dec("1")}, {"ctmkname", QStringLiteral("VIP")}});
    add("dept", {{"deptno", QStringLiteral("02")}, {"deptname", QStringLiteral("業務部")}});
    add("dept", {{"deptno", QStringLiteral("01")}, {"deptname", QStringLiteral("門市部")}});
    customer("B06", "己", QDate(2024, 4, 2), QDate(1999, 5, 20), "", "", 3);
    customer("B01", "甲", QDate(2024, 1, 5), QDate(1990, 5, 3), "VIP", "01", 1);
    customer("B02", "乙", QDate(2024, 2, 1), QDate(1985, 5, 31), "一般", "02", 2);
    customer("B03", "丙", QDate(2024, 3, 1), QDate(), "VIP", "01", 1);
    customer("B04", "丁", QDate(2023, 12, 31), QDate(1970, 5, 1), "VIP", "01", 1);
    customer("B05", "戊", QDate(2024, 4, 1), QDate(2000, 6, 15), "VIP", "02", 1);
  }

  static qlonglong number(const ReportOutput& out, const char* name) {
    return report::toDecimal(out.variables.get(QLatin1String(name))).toLongLong();
  }

  // Returns the customer numbers in row order, or an empty list if the run gave no rows. keep
  // takes over the output only after the walk, so its rows stand past the end and need first()
  // before they are read again.
  QStringList codes(const BirthdaySelection& s, ReportOutput* keep = nullptr) {
    ReportOutput out = BirthdayReport::run(frame::defaultWorkspace(), s);
    EXPECT_FALSE(out.failed()) << out.error.toStdString();
    QStringList r;
    if (out.rows)
      for (bool ok = out.rows->first(); ok; ok = out.rows->next()) r << out.rows->text("ctmno");
    if (keep) *keep = std::move(out);
    return r;
  }
};

TEST_P(Birthdays, MonthRangesAndChoicesSelectTheCustomers) {
  fillCustomers();
  const QDate y0(2024, 1, 1), y1(2024, 12, 31);
  struct Case {
    const char *month, *kind, *dept;
    QDate from;
    const char *fromCtm, *toCtm;
    int sex;
    QStringList expected;
  } cases[] = {
      {"05", "", "", y0, "", "Z", 3, {"B01", "B02", "B06"}},  // B04 entered before the range
      {"5", "", "", y0, "", "Z", 3, {"B01", "B02", "B06"}},   // the month's numeric value
      {"05", "", "", {}, "", "Z", 3, {"B01", "B02", "B04", "B06"}},
      {"05", "", "", y0, "", "Z", 1, {"B01"}},  // B06 only under 全部
      {"05", "", "", y0, "", "Z", 2, {"B02"}},
      {"05", "VIP       ", "", y0, "", "Z", 3, {"B01"}},  // trailing blanks ignored
      {"05", "", "02", y0, "", "Z", 3, {"B02"}},
      {"05", "VIP", "02", y0, "", "Z", 3, {}},
      {"05", "", "", y0, "B02", "B06", 3, {"B02", "B06"}},
      {"06", "", "", y0, "", "Z", 3, {"B05"}},
      {"00", "", "", y0, "", "Z", 3, {"B03"}},  // no birth date: month 0
      {"", "", "", y0, "", "Z", 3, {"B03"}},
      {"13", "", "", y0, "", "Z", 3, {}},
      {"05", "", "", y1, "", "Z", 3, {}},  // reversed dates
  };
  for (const Case& c : cases) {
    // The upper entry date is y1 in all cases; only the lower one varies. Left empty it sets no
    // limit, so B04, entered on 31 December 2023, joins the list.
    const BirthdaySelection s{c.month, QString::fromUtf8(c.kind), c.dept, c.from, y1, c.fromCtm, c.toCtm, c.sex};
    EXPECT_EQ(codes(s), c.expected) << c.month << " kind '" << c.kind << "' dept " << c.dept << " sex " << c.sex;
  }
  EXPECT_EQ(tempTables(), 0);
}

TEST_P(Birthdays, RunSetsTheVariablesAndCountsItsOwnPages) {
  fillCustomers();
  ReportOutput out;
  // The category loses its trailing blank, while the two customer codes are padded to ten
  // characters in the variables.
  ASSERT_EQ(codes({"05", "VIP ", "", QDate(2024, 1, 1), QDate(2024, 12, 31), "B01", "B02", 1}, &out),
            QStringList{"B01"});
  EXPECT_EQ(out.layout, "rpbirth");
  EXPECT_EQ(out.variables.get("cBctmno").toString(), "B01       ");
  EXPECT_EQ(out.variables.get("cEctmno").toString(), "B02       ");
  EXPECT_EQ(out.variables.get("cMonthb").toString(), "05");
  EXPECT_EQ(out.variables.get("ckindno").toString(), "VIP");
  EXPECT_EQ(out.variables.get("cDeptno").toString(), "");
  EXPECT_EQ(number(out, "nSextype"), 1);
  EXPECT_EQ(number(out, "nTotpage"), 1);
  EXPECT_FALSE(out.variables.contains("camodec")) << "the list sets no decimals";

  // The day 1 + i % 28 runs from 1 to 28, so every date is valid. These 70 customers and B02 have
  // sex 2, which makes 71 rows, enough for a second page.
  for (int i = 0; i < 70; ++i)
    customer(qPrintable(QStringLiteral("M%1").arg(i, 3, 10, QLatin1Char('0'))), "壽星", QDate(2024, 3, 1),
             QDate(1980, 5, 1 + i % 28), "", "", 2);
  ASSERT_EQ(codes({"05", "", "", {}, QDate(2024, 12, 31), "", "Z", 2}, &out).size(), 71);
  EXPECT_EQ(number(out, "nTotpage"), 2);
  // Pages are counted by way of a file that must be gone after the run, as must the temporary
  // tables, even while the output is still held in out.
  EXPECT_TRUE(tempFiles().isEmpty()) << "the page-count file is gone";
  EXPECT_EQ(tempTables(), 0);

  ASSERT_TRUE(QFile::remove(file("rpt/rpbirth.layout")));
  // With the layout gone the run fails, and the temporary tables must be dropped on this path too.
  out = BirthdayReport::run(frame::defaultWorkspace(), {"05", "", "", {}, QDate(2024, 12, 31), "", "Z", 3});
  EXPECT_TRUE(out.failed()) << "a layout that cannot be rendered fails the run";
  EXPECT_EQ(tempTables(), 0);
}

TEST_P(Birthdays, ModalScreenFromItsMenuEntryToPdf) {
  fillCustomers();
  frame::setting::put(frame::setting::loginmode, '1');
  frame::globals().setRights(1, 8, "1111111111");
  QMainWindow w;
  auto* s = openFromMenu<BirthdayScreen>(w, QStringLiteral("客戶壽星名冊明細報表"), "pbirth");
  ASSERT_TRUE(s);
  EXPECT_EQ(s->windowTitle(), "客戶壽星名冊表");
  EXPECT_TRUE(s->isModal());
  EXPECT_EQ(s->condFlag(), forms::EditState::Edit);
  // Defaults: this month, every category and department, every entry date and code, 全部.
  const BirthdaySelection d = s->selection();
  EXPECT_EQ(d.month, "05");
  EXPECT_EQ(d.category, "");
  EXPECT_EQ(d.dept, "");
  // The ranges start as the extremes on file: 31 December 2023 is B04's entry and 2 April 2024 is
  // B06's. They cut nobody off, so the defaults list all four customers born in May.
  EXPECT_EQ(d.from, QDate(2023, 12, 31));
  EXPECT_EQ(d.to, QDate(2024, 4, 2));
  EXPECT_EQ(d.fromCtm.trimmed(), "B01");
  EXPECT_EQ(d.toCtm.trimmed(), "B06");
  EXPECT_EQ(d.sex, 3);
  QStringList kinds, depts;
  for (int i = 0; i < s->categoryBox()->count(); ++i) kinds << s->categoryBox()->itemText(i);
  for (int i = 0; i < s->deptBox()->count(); ++i) depts << s->deptBox()->itemText(i);
  // The blank first entry stands for every category or department; the categories follow their
  // line_no.
  EXPECT_EQ(kinds, (QStringList{"", "VIP", "一般"}));
  EXPECT_EQ(depts, (QStringList{"", "01", "02"}));
  EXPECT_EQ(s->monthBox()->box()->accessibleName(), "生日月份");
  EXPECT_EQ(s->deptBox()->accessibleName(), "部        門");
  EXPECT_EQ(codes(d), (QStringList{"B01", "B02", "B04", "B06"})) << "the defaults: everyone born this month";

  // Index 0 is the blank entry, so 1 is department 01. Of its customers, B01 and B04 were born in
  // May and B03 has no birth date, hence the total of 2; B02 belongs to department 02 and must be
  // missing.
  s->deptBox()->setCurrentIndex(1);
  const QString pdf = file("tmp/pbirth.pdf");
  const report::ReportResult r = s->renderTo(pdf, report::OutputMode::Pdf);
  ASSERT_TRUE(r.ok) << r.message.toStdString();
  const QString text = run("pdftotext", {"-layout", pdf, "-"}).normalized(QString::NormalizationForm_KC);
  for (const char* part :
       {"客戶壽星名冊表", "生日月份:05", "部門:01", "B01", "B04", "01 門市部", "男", "第 1 頁/共 1 頁", "合計 2 人"})
    EXPECT_TRUE(text.contains(QString::fromUtf8(part))) << part << "\n" << text.toStdString();
  EXPECT_FALSE(text.contains("B02"));

  // The export sees the run's own page count (the driver counts none in mode 6).
  QFile profile(file("prg/ex_pbirth"));
  // The profile has to be written and closed before exportData() reads its columns. STR(nTotpage,
  // 3) pads to three places, so one page is exported as two blanks and a 1.
  ASSERT_TRUE(profile.open(QIODevice::WriteOnly));
  profile.write("format=csv\ncolumn field=ctmno caption=\"代號\"\ncolumn expr=\"STR(nTotpage, 3)\" caption=\"頁數\"\n");
  profile.close();
  shown.clear();
  s->printPanel()->exportData();
  EXPECT_TRUE(shown.isEmpty()) << shown.join("|").toStdString();
  ASSERT_EQ(s->lastResult().files.size(), 1);
  QFile csv(s->lastResult().files[0]);
  ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
  const QString rows = QString::fromUtf8(csv.readAll());
  EXPECT_TRUE(rows.contains("\"B04\",\"  1\"")) << rows.toStdString();

  shown.clear();
  s->monthBox()->box()->setText("13");
  // Nobody is born in month 13, so the run ends with a message. lastResult is replaced as well, so
  // the file of the export before is no longer listed.
  s->run({2, 0, 0, {}, {}});
  ASSERT_EQ(shown.size(), 1);
  EXPECT_EQ(shown[0].trimmed(), "查無資料");
  EXPECT_TRUE(s->lastResult().files.isEmpty());
  EXPECT_EQ(tempTables(), 0);
  s->release();
}

// Each test runs once per backend and carries the backend's name as its suffix, so a failure shows
// which one it belongs to.
INSTANTIATE_TEST_SUITE_P(Backends, Birthdays, ::testing::ValuesIn(sp::test::backends()),
                         [](const auto& info) { return std::string(sp::test::backendName(info.param)); });

}  // namespace
