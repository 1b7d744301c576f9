// The help bar's calculator and calendar: our own exact calculator when the desktop has none,
// and a calendar that is Traditional Chinese with seven readable columns on any computer.
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QCalendarWidget>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>

#include "forms/framework/controls/calculator.h"
#include "forms/framework/controls/calculatordialog.h"
#include "forms/framework/inputs/inputs.h"

namespace sp::forms {
namespace {

// Sums must be exact in decimal: 0.1+0.2 gives 0.3, which binary floating point would miss.
// Division runs from left to right, 12/(1+1)/3 being 6/3 = 2, and 1/3 stops at ten decimals. A
// divisor is judged by its value, so 2-2 and -0.0 are refused like a plain 0.
TEST(Calculator, WorksOutArithmeticExactlyAndRefusesTheRest) {
  struct Case {
    const char* formula;
    const char* value;  // empty: refused with `message`
    const char* message;
  } cases[] = {
      {"1+2*3", "7", ""},
      {" (1 + 2) * 3 ", "9", ""},
      {"0.1+0.2", "0.3", ""},
      {"10/4", "2.5", ""},
      {"1/3", "0.3333333333", ""},
      {"-5+2", "-3", ""},
      {"2*-3", "-6", ""},
      {"12/(1+1)/3", "2", ""},
      {"5/0", "", "除數不可為零"},
      {"5/(2-2)", "", "除數不可為零"},
      {"5/-0.0", "", "除數不可為零"},
      {"1+", "", "算式有誤,請重新輸入"},
      {"(1+2", "", "算式有誤,請重新輸入"},
      {"'1'+2", "", "算式只能有數字、+ - * / 及括號"},
      {"goods.price*2", "", "算式只能有數字、+ - * / 及括號"},
      {"", "", "請輸入算式"},
  };
  for (const Case& c : cases) {
    const CalcResult r = calculate(QString::fromUtf8(c.formula));
    // Looks at the first character of the expected value: an empty text means that the formula
    // must be refused.
    EXPECT_EQ(r.ok, *c.value != 0) << c.formula;
    // Compared as text, so surplus zeros would fail too: 10/4 must read 2.5, not 2.50.
    if (r.ok) EXPECT_EQ(r.value.toString(), QLatin1String(c.value)) << c.formula;
    else EXPECT_EQ(r.message, QString::fromUtf8(c.message)) << c.formula;
  }
}

// Replaces PATH for one scope. The destructor puts the old value back even when an ASSERT leaves
// the test early, so later tests in the same process are not affected.
class PathGuard {
 public:
  explicit PathGuard(const QString& path) : old_(qgetenv("PATH")) { qputenv("PATH", path.toLocal8Bit()); }
  ~PathGuard() { qputenv("PATH", old_); }

 private:
  QByteArray old_;
};

TEST(Calculator, FallsBackToOurOwnWhenTheDesktopHasNone) {
  QTemporaryDir bin;
  ASSERT_TRUE(bin.isValid());
  {
    // A desktop calculator on the path is the one used.
    QFile fake(QDir(bin.path()).filePath("galculator"));
    ASSERT_TRUE(fake.open(QIODevice::WriteOnly));
    fake.write("#!/bin/sh\n");
    fake.close();
    fake.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // PATH holds this folder alone, so a calculator installed on the computer cannot be the one
    // found.
    PathGuard path(bin.path());
    EXPECT_EQ(desktopCalculator(), QDir(bin.path()).filePath("galculator"));
  }
  QTemporaryDir empty;
  // The first guard has ended with its block, so this one saves the real PATH. It stays in force
  // until the test ends and so covers the click below.
  PathGuard path(empty.path());
  ASSERT_TRUE(desktopCalculator().isEmpty());
  HelpBar bar;
  QString note, result;
  // The click below returns only when the modal dialog closes, so the checks are queued first and
  // run inside the dialog's own event loop. The locals captured by reference are still alive then.
  QTimer::singleShot(0, [&] {
    auto* d = qobject_cast<CalculatorDialog*>(QApplication::activeModalWidget());
    ASSERT_TRUE(d) << "our calculator did not open";
    EXPECT_EQ(d->windowTitle(), "計算機");
    note = d->noteLabel()->text();
    // Each key button is found by its object name, "key" plus its character. Together they enter
    // 12*(3+0.5), which is 12 * 3.5 = 42.
    for (const char* key : {"1", "2", "*", "(", "3", "+", "0", ".", "5", ")", "="})
      d->findChild<QPushButton*>(QStringLiteral("key") + QString::fromUtf8(key))->click();
    result = d->resultLabel()->text();
    // A picture is saved only when the environment names a folder for it; otherwise the test
    // writes none.
    if (const QByteArray dir = qgetenv("STOREPOS_SHOTS"); !dir.isEmpty())
      d->grab().save(QDir(QString::fromLocal8Bit(dir)).filePath("calculator.png"));
    EXPECT_EQ(d->formulaEdit()->text(), "42") << "the result is the next formula";
    for (QPushButton* b : d->findChildren<QPushButton*>()) EXPECT_FALSE(b->accessibleName().isEmpty());
    // Closes the dialog, without which the click that opened it would not return.
    d->reject();
  });
  bar.calcButton()->click();
  EXPECT_EQ(note, "本機未安裝計算機程式,使用本系統的計算機");
  EXPECT_EQ(result, "12*(3+0.5) = 42");
}

TEST(Calendar, TraditionalChineseWithSevenReadableColumnsUnderAnyLocale) {
  // A default-constructed QLocale takes the current default, which is put back at the end because
  // it holds for the whole process.
  const QLocale before;
  // Set before the window is made, so a calendar that merely followed the default would show
  // English day names and fail.
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  {
    CalendarWindow w(nullptr);
    w.show();
    // Lets the layout run first, as the sizes and column widths are measured below.
    QApplication::processEvents();
    QCalendarWidget* cal = w.calendar();
    const QLocale tw(QLocale::Chinese, QLocale::TraditionalChineseScript, QLocale::Taiwan);
    EXPECT_EQ(cal->locale(), tw);
    EXPECT_EQ(cal->firstDayOfWeek(), Qt::Sunday);
    EXPECT_GE(cal->width(), 300);
    EXPECT_GE(cal->height(), 192);
    // This is the name Qt gives the table inside QCalendarWidget; there is no public accessor for
    // it.
    auto* view = cal->findChild<QTableView*>("qt_calendar_calendarview");
    ASSERT_TRUE(view);
    QAbstractItemModel* m = view->model();
    ASSERT_EQ(m->columnCount(), 7) << "no week-number column";
    int used = 0;
    for (int c = 0; c < 7; ++c) {
      const QString day = m->data(m->index(0, c)).toString();
      // Row 0 holds the day names. QLocale numbers Monday 1 to Sunday 7, so column 0, Sunday, asks
      // for day 7 and columns 1 to 6 for their own number.
      EXPECT_EQ(day, tw.dayName(c == 0 ? 7 : c, QLocale::ShortFormat)) << c;
      EXPECT_GE(view->columnWidth(c), view->fontMetrics().horizontalAdvance(day)) << day.toStdString();
      used += view->columnWidth(c);
    }
    EXPECT_LE(used, view->viewport()->width()) << "the last column is cut";
    if (const QByteArray dir = qgetenv("STOREPOS_SHOTS"); !dir.isEmpty())
      w.grab().save(QDir(QString::fromLocal8Bit(dir)).filePath("calendar.png"));
  }
  QLocale::setDefault(before);
}

// The cell highlighted is the date selected: today as the calendar opens, and a date set later
// (a date field's), in the calendar window and in a bare calendar.
TEST(Calendar, HighlightsTheSelectedDate) {
  // Gives the text of the highlighted cell, or an empty text when there is no table or not exactly
  // one cell is selected, so those cases fail the comparison with a day number.
  const auto highlighted = [](QCalendarWidget* cal) {
    auto* view = cal->findChild<QTableView*>("qt_calendar_calendarview");
    if (!view) return QString();
    const QModelIndexList sel = view->selectionModel()->selectedIndexes();
    return sel.size() == 1 ? view->model()->data(sel.first()).toString() : QString();
  };
  CalendarWindow w(nullptr);
  w.show();
  QApplication::processEvents();
  // Made without a parent, so the pointer here owns it, while the other calendar is reached
  // through its window. This one is never shown, so its highlight must be right without that.
  std::unique_ptr<QCalendarWidget> bare(makeCalendar(nullptr));
  for (QCalendarWidget* cal : {w.calendar(), bare.get()}) {
    EXPECT_EQ(highlighted(cal), QString::number(QDate::currentDate().day()));
    // The last step goes from March 2026 to a leap day in 2024, so both the month and the year on
    // view have to change.
    for (const QDate d : {QDate(2026, 3, 29), QDate(2026, 3, 1), QDate(2024, 2, 29)}) {
      cal->setSelectedDate(d);
      EXPECT_EQ(cal->selectedDate(), d);
      EXPECT_EQ(highlighted(cal), QString::number(d.day())) << d.toString(Qt::ISODate).toStdString();
    }
  }
}

}  // namespace
}  // namespace sp::forms
