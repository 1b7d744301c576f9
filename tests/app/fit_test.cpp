// Every screen and pick window of the program on a store's 1024x768 screen: each registered screen
// and each registered picker opens over the sample store, and its window, its minimum size and
// every visible control lie inside 1024x768, with every caption fitting its control.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QSet>
#include <QTabBar>
#include <QTableView>
#include <QTextDocument>
#include <QTimer>

#include "admin/admin.h"
#include "admin/carryoversample.h"
#include "admin/structureupdate.h"
#include "forms/framework/formset.h"
#include "forms/framework/pickers.h"
#include "frame/screens.h"
#include "invoice/invoice.h"
#include "masters/gppricescreen.h"
#include "masters/masters.h"
#include "pos/pos.h"
#include "receivables/receivables.h"
#include "reports/reports.h"
#include "sales/sales.h"
#include "schema/builder.h"
#include "support/fitcheck.h"
#include "support/programfixture.h"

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

class ScreensFit : public test::ProgramFixture {
 protected:
  void SetUp() override {
    startProgram(QDate(2024, 3, 1));
    if (HasFatalFailure()) return;
    schema::registerAll();
    for (const schema::DatabaseBuild& b : schema::databaseBuilds()) {
      QString err;
      ASSERT_TRUE(b.build(*db_, {}, &err)) << b.database.toStdString() << ": " << err.toStdString();
    }
    QString err;
    ASSERT_TRUE(admin::makeSample(QStringLiteral(STOREPOS_SOURCE_DIR "/admin/smp/sample.json"),
                                  file(QStringLiteral("SMP")), &err))
        << err.toStdString();
    admin::StructureUpdate su(*db_, folder());
    QString msg;
    ASSERT_TRUE(su.run(QStringLiteral("SMP\\"), &msg)) << msg.toStdString();
    masters::registerMastersScreens();
    invoice::registerInvoiceScreens();
    pos::registerPosScreens();
    reports::registerReportsScreens();
    sales::registerSalesScreens();
    receivables::registerReceivablesScreens();
    admin::registerAdminScreens();
  }
  void TearDown() override { stopProgram(); }
};

// Screens that still do not fit: each is moved to the declared layout and taken off this list.
const QStringList kNotYetFitting = {};

TEST_P(ScreensFit, EveryRegisteredScreenFitsTheStoreScreen) {
  ASSERT_EQ(QGuiApplication::primaryScreen()->size(), kScreen);
  QStringList names = frame::ScreenRegistry::instance().names();
  names.sort();
  QStringList report, notOpened, stillFailing, sizes;
  for (const QString& name : names) {
    QStringList problems;
    bool measured = false;
    // A modal screen is measured from inside its own loop, then closed.
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
      QWidget* m = QApplication::activeModalWidget();
      if (!m) return;
      if (!measured) {
        problems = test::fitProblems(m);
        sizes << sizeLine(name, m);
        measured = true;
      }
      if (auto* f = qobject_cast<forms::FormSet*>(m)) f->release();
      else m->close();
    });
    poll.start();
    answers.clear();
    if (name == QLatin1String("gpprice")) masters::setPackagePricesGoods(QStringLiteral("A001"));
    QWidget* w = frame::ScreenRegistry::instance().open(name, frame::MenuPair{1, 1});
    if (w && !measured) {
      QApplication::processEvents();
      problems = test::fitProblems(w->window());
      sizes << sizeLine(name, w->window());
      measured = true;
    }
    poll.stop();
    if (w) {
      if (auto* f = qobject_cast<forms::FormSet*>(w)) f->release();
      else w->close();
    }
    // Whatever else it opened goes too.
    for (QWidget* t : QApplication::topLevelWidgets()) {
      if (!t->isVisible()) continue;
      if (auto* f = qobject_cast<forms::FormSet*>(t)) f->release();
      else t->close();
    }
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    if (!measured) {
      notOpened << name;
      continue;
    }
    if (problems.isEmpty()) continue;
    report << name + QStringLiteral(":\n    ") + problems.join(QStringLiteral("\n    "));
    if (!kNotYetFitting.contains(name)) stillFailing << name;
  }
  std::printf("%s\n", qPrintable(sizes.join(QLatin1Char('\n'))));
  std::printf("%s\n",
              qPrintable(QStringLiteral("not opened over the sample store: ") + notOpened.join(QLatin1Char(' '))));
  std::printf("%s\n", qPrintable(report.join(QLatin1Char('\n'))));
  for (const QString& n : kNotYetFitting)
    if (!report.join(QLatin1Char('\n')).contains(n + QLatin1Char(':')))
      ADD_FAILURE() << n.toStdString() << " fits now: take it off the list";
  EXPECT_TRUE(stillFailing.isEmpty()) << "do not fit 1024x768: " << stillFailing.join(QLatin1Char(' ')).toStdString();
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

// Every visible window goes, its own steps first.
void closeAll() {
  for (QWidget* t : QApplication::topLevelWidgets()) {
    if (!t->isVisible()) continue;
    if (auto* f = qobject_cast<forms::FormSet*>(t)) f->release();
    else t->close();
  }
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QApplication::processEvents();
}

TEST_P(ScreensFit, EveryRegisteredPickerFitsTheStoreScreen) {
  // The caller: a form over the sample store, as a screen that opens the window would be.
  forms::FormSet caller(QStringLiteral("fitcaller"), QStringLiteral("呼叫畫面"));
  ASSERT_TRUE(caller.start());
  caller.show();
  const QStringList names = forms::pickerNames();
  ASSERT_FALSE(names.isEmpty());
  QStringList report, notShown, stillFailing, sizes;
  for (const QString& name : names) {
    QStringList problems;
    bool measured = false;
    // The window is measured from inside its own loop, then closed: first the window itself,
    // then whatever it opens meanwhile, until the picker returns.
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
      QWidget* m = QApplication::activeModalWidget();
      if (!m) return;
      if (!measured) {
        problems = test::fitProblems(m);
        sizes << sizeLine(name, m);
        measured = true;
      }
      if (auto* f = qobject_cast<forms::FormSet*>(m)) f->release();
      else m->close();
    });
    poll.start();
    answers.clear();
    QSet<QWidget*> before;
    for (QWidget* t : QApplication::topLevelWidgets())
      if (t->isVisible()) before.insert(t);
    const QStringList cursors = kCallerCursors.value(name);
    for (const QString& c : cursors) ASSERT_TRUE(caller.openCursor(c)) << c.toStdString();
    if (!cursors.isEmpty()) caller.select(cursors.last());
    forms::openPicker(name, {&caller, QString(), 5, 20, {}});
    poll.stop();
    for (const QString& c : cursors) caller.ws().close(c);
    // A window left open without a loop of its own (a satellite beside its caller).
    if (!measured)
      for (QWidget* t : QApplication::topLevelWidgets())
        if (t->isVisible() && !before.contains(t) && t != &caller) {
          QApplication::processEvents();
          problems = test::fitProblems(t);
          sizes << sizeLine(name, t);
          measured = true;
          break;
        }
    for (QWidget* t : QApplication::topLevelWidgets())
      if (t != &caller && t->isVisible() && !before.contains(t)) {
        if (auto* f = qobject_cast<forms::FormSet*>(t)) f->release();
        else t->close();
      }
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    if (!measured) {
      notShown << name;
      continue;
    }
    if (problems.isEmpty()) continue;
    report << name + QStringLiteral(":\n    ") + problems.join(QStringLiteral("\n    "));
    if (!kPickersNotYetFitting.contains(name)) stillFailing << name;
  }
  caller.release();
  closeAll();
  std::printf("%s\n", qPrintable(sizes.join(QLatin1Char('\n'))));
  std::printf("%s\n",
              qPrintable(QStringLiteral("shown no window over the sample store: ") + notShown.join(QLatin1Char(' '))));
  std::printf("%s\n", qPrintable(report.join(QLatin1Char('\n'))));
  for (const QString& n : kPickersNotYetFitting)
    if (!report.join(QLatin1Char('\n')).contains(n + QLatin1Char(':')))
      ADD_FAILURE() << n.toStdString() << " fits now: take it off the list";
  EXPECT_TRUE(stillFailing.isEmpty()) << "do not fit 1024x768: " << stillFailing.join(QLatin1Char(' ')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(SQLite, ScreensFit, ::testing::Values(test::Backend::SQLite), test::backendParam);

}  // namespace
