// Every screen and pick window of the program on a store's 1024x768 screen: each registered screen
// and each registered picker opens over the sample store, and its window, its minimum size and
// every visible control lie inside 1024x768, with every caption fitting its control and every
// column of its grids shown while the screen has room for them; and every box and column of a
// quantity, price, amount or combo quantity takes its settings' decimals.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QSet>
#include <QTabBar>
#include <QTableView>
#include <QTextDocument>
#include <QTimer>

#include "admin/carryoversample.h"
#include "forms/framework/screens/formset.h"
#include "forms/framework/search/cursormodel.h"
#include "forms/framework/search/pickers.h"
#include "frame/menus/screens.h"
#include "masters/goods/gppricescreen.h"
#include "masters/masters.h"
#include "numberboxes.h"
#include "pos/pos.h"
#include "receivables/receivables.h"
#include "reports/reports.h"
#include "sales/sales.h"
#include "samplestore.h"
#include "schema/builder.h"
#include "support/fitcheck.h"

using namespace sp;

namespace {

const QSize kScreen(1024, 768);

// The window's name, title and size, and whether the cap to the screen had to scroll its body.
QString sizeLine(const QString& name, QWidget* w) {
  QString line = QStringLiteral("%1 %2 %3x%4").arg(name, w->windowTitle()).arg(w->width()).arg(w->height());
  if (auto* body = w->findChild<QAbstractScrollArea*>(QStringLiteral("bodyscroll")); body && body->isVisible()) {
    const auto* area = qobject_cast<QScrollArea*>(body);
    if (area && area->widget() && area->widget()->sizeHint().height() > area->viewport()->height())
      line += QStringLiteral(" (scrolled)");
  }
  return line;
}

class ScreensFit : public test::SampleStore {};

using test::closeAll;
using test::closeWindow;

// A grid that cuts off columns while its window could still grow on the screen: the grid with
// how many of its columns it shows.
QStringList cutColumns(QWidget* window) {
  QStringList out;
  if (window->frameGeometry().width() >= kScreen.width() - 24) return out;
  for (QTableView* v : window->findChildren<QTableView*>()) {
    if (!v->isVisibleTo(window) || !v->model()) continue;
    const QHeaderView* h = v->horizontalHeader();
    int columns = 0, shown = 0;
    for (int i = 0; i < h->count(); ++i) {
      if (h->isSectionHidden(i)) continue;
      ++columns;
      if (h->sectionPosition(i) + h->sectionSize(i) <= v->viewport()->width()) ++shown;
    }
    if (shown < columns)
      out << QStringLiteral("%1 shows %2 of %3 columns in a window %4 wide")
                 .arg(test::describe(v))
                 .arg(shown)
                 .arg(columns)
                 .arg(window->width());
  }
  return out;
}

// A column of numbers shown left-aligned: a grid column over the cursor whose field is no text
// (a number field, or an expression) and whose first row reads as a number.
QStringList leftNumbers(QWidget* window) {
  static const QRegularExpression number(QStringLiteral("^-?[0-9,]*[0-9](\\.[0-9]+)?$"));
  QStringList out;
  for (QTableView* v : window->findChildren<QTableView*>()) {
    const auto* m = qobject_cast<const forms::CursorModel*>(v->model());
    if (!v->isVisibleTo(window) || !m || m->rowCount() == 0) continue;
    for (int c = 0; c < m->columnCount(); ++c) {
      const db::FieldDef* t = m->fieldType(c);
      if (v->isColumnHidden(c) || (t && t->type == db::FieldType::Char)) continue;
      const QModelIndex i = m->index(0, c);
      if (!number.match(i.data().toString().trimmed()).hasMatch()) continue;
      if (!(Qt::Alignment(i.data(Qt::TextAlignmentRole).toInt()) & Qt::AlignRight))
        out << QStringLiteral("%1 column %2 shows numbers left-aligned").arg(test::describe(v), m->columns()[c].header);
    }
  }
  return out;
}

// The first window measured for a name, and the fit problems found in it.
struct Measured {
  QStringList problems;
  QStringList numbers;  // its number boxes that show their field's decimals where a setting gives them
  bool done = false;
  void take(const QString& name, QWidget* w, QStringList& sizes) {
    problems = test::fitProblems(w) + cutColumns(w) + leftNumbers(w);
    numbers = test::ownDecimalNumbers(w);
    if (!numbers.isEmpty()) numbers.prepend(name + QLatin1Char(':'));
    sizes << sizeLine(name, w);
    done = true;
    // With STOREPOS_SHOTS set, a picture of each window for a look at it.
    if (const QByteArray dir = qgetenv("STOREPOS_SHOTS"); !dir.isEmpty())
      w->grab().save(QDir(QString::fromLocal8Bit(dir)).filePath(QStringLiteral("fit-%1.png").arg(name)));
  }
};

// While it lives, a modal window that opens is measured from inside its own loop (the first
// one only), then closed.
class ModalMeasure {
 public:
  ModalMeasure(const QString& name, QStringList& sizes) {
    poll_.setInterval(20);
    QObject::connect(&poll_, &QTimer::timeout, [this, name, &sizes] {
      QWidget* m = QApplication::activeModalWidget();
      if (!m) return;
      if (!result.done) result.take(name, m, sizes);
      closeWindow(m);
    });
    poll_.start();
  }
  void stop() { poll_.stop(); }
  Measured result;

 private:
  QTimer poll_;
};

// The sizes and problems printed; a listed window that fits now, or one not listed that does
// not fit, fails.
void reportFits(const QStringList& sizes, const QString& unopenedCaption, const QStringList& unopened,
                const QStringList& report, const QStringList& notYetFitting, const QStringList& stillFailing) {
  std::printf("%s\n", qPrintable(sizes.join(QLatin1Char('\n'))));
  std::printf("%s\n", qPrintable(unopenedCaption + unopened.join(QLatin1Char(' '))));
  std::printf("%s\n", qPrintable(report.join(QLatin1Char('\n'))));
  for (const QString& n : notYetFitting)
    if (!report.join(QLatin1Char('\n')).contains(n + QLatin1Char(':')))
      ADD_FAILURE() << n.toStdString() << " fits now: take it off the list";
  EXPECT_TRUE(stillFailing.isEmpty()) << "do not fit 1024x768: " << stillFailing.join(QLatin1Char(' ')).toStdString();
}

// Screens that still do not fit: each is moved to the declared layout and taken off this list.
const QStringList kNotYetFitting = {};

TEST_P(ScreensFit, EveryRegisteredScreenFitsTheStoreScreen) {
  ASSERT_EQ(QGuiApplication::primaryScreen()->size(), kScreen);
  QStringList names = frame::ScreenRegistry::instance().names();
  names.sort();
  QStringList report, notOpened, stillFailing, sizes, numbers;
  for (const QString& name : names) {
    // A modal screen is measured from inside its own loop.
    ModalMeasure modal(name, sizes);
    Measured& measured = modal.result;
    answers.clear();
    if (name == QLatin1String("gpprice")) masters::setPackagePricesGoods(QStringLiteral("A001"));
    QWidget* w = frame::ScreenRegistry::instance().open(name, frame::MenuPair{1, 1});
    if (w && !measured.done) {
      QApplication::processEvents();
      measured.take(name, w->window(), sizes);
    }
    modal.stop();
    if (w) closeWindow(w);
    // Whatever else it opened goes too.
    closeAll();
    if (!measured.done) {
      notOpened << name;
      continue;
    }
    numbers << measured.numbers;
    if (measured.problems.isEmpty()) continue;
    report << name + QStringLiteral(":\n    ") + measured.problems.join(QStringLiteral("\n    "));
    if (!kNotYetFitting.contains(name)) stillFailing << name;
  }
  reportFits(sizes, QStringLiteral("not opened over the sample store: "), notOpened, report, kNotYetFitting,
             stillFailing);
  EXPECT_TRUE(numbers.isEmpty()) << "numbers without their settings' decimals:\n"
                                 << numbers.join(QStringLiteral("\n    ")).toStdString();
}

// Pick windows of the areas still being moved to the declared layout.
const QStringList kPickersNotYetFitting = {};

// What a picker finds in its caller's workspace when a screen opens it: the cursors, the last
// one selected.
const QHash<QString, QStringList> kCallerCursors = {
    {QStringLiteral("lookcons"), {QStringLiteral("consumer")}},
    {QStringLiteral("lookcsales"), {QStringLiteral("ctm")}},
    {QStringLiteral("lookctm"), {QStringLiteral("ctm")}},
    {QStringLiteral("lookphrase"), {QStringLiteral("phrase")}},
    {QStringLiteral("looksup"), {QStringLiteral("sup")}},
    {QStringLiteral("usermark2"), {QStringLiteral("psusermark_v"), QStringLiteral("psuseritem2_v")}},
};

TEST_P(ScreensFit, EveryRegisteredPickerFitsTheStoreScreen) {
  // The caller: a form over the sample store, as a screen that opens the window would be.
  forms::FormSet caller(QStringLiteral("fitcaller"), QStringLiteral("呼叫畫面"));
  ASSERT_TRUE(caller.start());
  caller.show();
  const QStringList names = forms::pickerNames();
  ASSERT_FALSE(names.isEmpty());
  QStringList report, notShown, stillFailing, sizes, numbers;
  for (const QString& name : names) {
    // The window is measured from inside its own loop, then closed: first the window itself,
    // then whatever it opens meanwhile, until the picker returns.
    ModalMeasure modal(name, sizes);
    Measured& measured = modal.result;
    answers.clear();
    QSet<QWidget*> before;
    for (QWidget* t : QApplication::topLevelWidgets())
      if (t->isVisible()) before.insert(t);
    const QStringList cursors = kCallerCursors.value(name);
    for (const QString& c : cursors) ASSERT_TRUE(caller.openCursor(c)) << c.toStdString();
    if (!cursors.isEmpty()) caller.select(cursors.last());
    forms::openPicker(name, {&caller, QString(), 5, 20, {}});
    modal.stop();
    for (const QString& c : cursors) caller.ws().close(c);
    // A window left open without a loop of its own (a satellite beside its caller).
    if (!measured.done)
      for (QWidget* t : QApplication::topLevelWidgets())
        if (t->isVisible() && !before.contains(t) && t != &caller) {
          QApplication::processEvents();
          measured.take(name, t, sizes);
          break;
        }
    for (QWidget* t : QApplication::topLevelWidgets())
      if (t != &caller && t->isVisible() && !before.contains(t)) closeWindow(t);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    if (!measured.done) {
      notShown << name;
      continue;
    }
    numbers << measured.numbers;
    if (measured.problems.isEmpty()) continue;
    report << name + QStringLiteral(":\n    ") + measured.problems.join(QStringLiteral("\n    "));
    if (!kPickersNotYetFitting.contains(name)) stillFailing << name;
  }
  caller.release();
  closeAll();
  reportFits(sizes, QStringLiteral("shown no window over the sample store: "), notShown, report, kPickersNotYetFitting,
             stillFailing);
  EXPECT_TRUE(numbers.isEmpty()) << "numbers without their settings' decimals:\n"
                                 << numbers.join(QStringLiteral("\n    ")).toStdString();
}

INSTANTIATE_TEST_SUITE_P(SQLite, ScreensFit, ::testing::Values(test::Backend::SQLite), test::backendParam);

}  // namespace
