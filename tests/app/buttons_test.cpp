// The buttons of every record screen and list editor, in each edit state it can be in (browsing,
// adding, editing), over the sample store: a button the user can press does something (opens a
// window, says something, changes what the screen shows or its state); one that cannot act in a
// state is disabled in it.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSet>
#include <QTabBar>
#include <QTimer>

#include "forms/framework/inputs/inputs.h"
#include "forms/framework/screens/linegrid.h"
#include "forms/framework/screens/listsavebar.h"
#include "forms/framework/screens/navigator.h"
#include "forms/framework/screens/printpanel.h"
#include "forms/framework/screens/recordbar.h"
#include "frame/menus/screens.h"
#include "samplestore.h"

using namespace sp;
using forms::EditState;

namespace {

class ScreenButtons : public test::SampleStore {};

const char* stateName(EditState s) {
  switch (s) {
    case EditState::Add: return "adding";
    case EditState::Edit: return "editing";
    default: return "browsing";
  }
}

// The screen's state: its edit state, what its boxes, lists and labels show, its grids' rows.
QStringList look(forms::FormSet* s) {
  QStringList out{QString::number(int(s->condFlag()))};
  for (QWidget* w : s->findChildren<QWidget*>()) {
    if (!w->isVisibleTo(s)) continue;
    if (auto* e = qobject_cast<QLineEdit*>(w)) out << e->text();
    else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) out << p->toPlainText();
    else if (auto* c = qobject_cast<QComboBox*>(w)) out << c->currentText();
    else if (auto* l = qobject_cast<QLabel*>(w)) out << l->text();
    else if (auto* b = qobject_cast<QAbstractButton*>(w); b && b->isCheckable()) out << QString::number(b->isChecked());
    else if (auto* v = qobject_cast<QAbstractItemView*>(w); v && v->model())
      out << QStringLiteral("%1:%2").arg(v->model()->rowCount()).arg(v->currentIndex().row());
  }
  return out;
}

// The buttons the screen itself offers: neither the bars' (their codes switch them) nor the
// help bar's, the grids' line keys, the tabs, the check and option boxes, nor the ones that close
// the screen.
bool offered(forms::FormSet* s, QAbstractButton* b) {
  if (!b->isVisibleTo(s) || b->isCheckable()) return false;
  for (QWidget* p = b->parentWidget(); p && p != s; p = p->parentWidget())
    if (qobject_cast<forms::RecordBar*>(p) || qobject_cast<forms::ListSaveBar*>(p) ||
        qobject_cast<forms::Navigator*>(p) || qobject_cast<forms::PrintPanel*>(p) || qobject_cast<forms::HelpBar*>(p) ||
        qobject_cast<forms::LineGrid*>(p) || qobject_cast<QTabBar*>(p) || qobject_cast<QAbstractItemView*>(p) ||
        qobject_cast<forms::FormSet*>(p))
      return false;
  static const QStringList closing = {QStringLiteral("離開"), QStringLiteral("結束"), QStringLiteral("結束離開"),
                                      QStringLiteral("放棄")};
  return !closing.contains(b->accessibleName().trimmed());
}

// Puts the screen into `want` through its bar: false when it cannot be in that state.
bool enter(forms::FormSet* s, EditState want) {
  if (s->condFlag() == want) return true;
  auto press = [](QAbstractButton* b) {
    if (!b || !b->isVisible() || !b->isEnabled()) return false;
    b->click();
    return true;
  };
  auto* bar = s->findChild<forms::RecordBar*>();
  auto* list = s->findChild<forms::ListSaveBar*>();
  if (inputOpen(s->condFlag())) {
    if (bar) press(bar->button(forms::RecordBar::Undo));
    if (list) press(list->button(forms::ListSaveBar::Undo));
  }
  if (want == EditState::Add && bar) press(bar->button(forms::RecordBar::New));
  if (want == EditState::Edit) {
    if (bar) press(bar->button(forms::RecordBar::Edit));
    if (list) press(list->button(forms::ListSaveBar::Edit));
  }
  return s->condFlag() == want;
}

// Every window that opens while it lives is noted and closed, the way a user would close it.
class WindowCloser {
 public:
  explicit WindowCloser(forms::FormSet* screen) : screen_(screen) {
    poll_.setInterval(10);
    QObject::connect(&poll_, &QTimer::timeout, [this] {
      QWidget* m = QApplication::activeModalWidget();
      if (!m || m == screen_) return;
      opened = true;
      if (auto* d = qobject_cast<QDialog*>(m); d && !qobject_cast<forms::FormSet*>(m)) d->reject();
      else test::closeWindow(m);
    });
    poll_.start();
  }
  bool opened = false;

 private:
  QPointer<forms::FormSet> screen_;
  QTimer poll_;
};

QSet<QWidget*> visibleWindows() {
  QSet<QWidget*> out;
  for (QWidget* t : QApplication::topLevelWidgets())
    if (t->isVisible()) out.insert(t);
  return out;
}

// Buttons that work on what the record holds, which the sample's records give them nothing to
// change: 自動沖帳 spreads the payment over the listed documents (none listed while adding, spread
// already on a stored receipt); 帶 writes the order's lines into the remark (no order chosen).
const QSet<QString> kActOnTheirData = {QStringLiteral("cashin cmdautopay"), QStringLiteral("preout cmdsitem")};

// The screens with edit states, each button in each state: the buttons enabled in a state act
// in it.
TEST_P(ScreenButtons, EveryEnabledButtonActsInEachEditState) {
  QStringList names = frame::ScreenRegistry::instance().names();
  names.sort();
  QStringList idle, swept;
  for (const QString& name : names) {
    test::onScreen(name, [&](QWidget* w) {
      auto* s = qobject_cast<forms::FormSet*>(w);
      if (!s || (!s->findChild<forms::RecordBar*>() && !s->findChild<forms::ListSaveBar*>())) return;
      swept << name;
      for (EditState state : {EditState::Browse, EditState::Add, EditState::Edit}) {
        if (!enter(s, state)) continue;
        QStringList seen;
        for (QAbstractButton* b : s->findChildren<QAbstractButton*>()) {
          if (!offered(s, b)) continue;
          const QString label = b->objectName() + QLatin1Char('(') + b->accessibleName() + QLatin1Char(')');
          if (seen.contains(label) || !enter(s, state) || !b->isEnabled()) continue;
          seen << label;
          const QStringList before = look(s);
          const qsizetype messages = shown.size();
          const QSet<QWidget*> windows = visibleWindows();
          answers.clear();
          WindowCloser closer(s);
          b->click();
          QApplication::processEvents();
          const QSet<QWidget*> opened = visibleWindows() - windows;
          const bool acted =
              closer.opened || shown.size() != messages || !opened.isEmpty() || !s->isVisible() || look(s) != before;
          if (!acted && !kActOnTheirData.contains(name + QLatin1Char(' ') + b->objectName()))
            idle << QStringLiteral("%1 %2: %3").arg(name, QLatin1String(stateName(state)), label);
          // What it opened beside the screen goes before the next button.
          for (QWidget* t : opened) test::closeWindow(t);
          QApplication::processEvents();
          if (!s->isVisible()) return;  // it closed the screen
        }
      }
      enter(s, EditState::Browse);
    });
  }
  std::printf("swept: %s\n", qPrintable(swept.join(QLatin1Char(' '))));
  EXPECT_GE(swept.size(), 20) << "the record screens and list editors were not reached";
  EXPECT_TRUE(idle.isEmpty()) << "enabled, yet doing nothing:\n" << idle.join(QLatin1Char('\n')).toStdString();
}

// The buttons that fill or pick for the open record are disabled while browsing and act while
// adding or editing; the browse key of a screen with no browse window is never on.
struct ButtonCase {
  const char* screen;
  const char* button;              // object name
  bool browsing, adding, editing;  // enabled in each state
};

const ButtonCase kCases[] = {
    {"ctm", "cmdcalendar", false, true, true},    {"ctm", "cmdaddr1", false, true, true},
    {"ctm", "cmdcopy", false, true, true},        {"company", "calbtn_datadate", false, true, true},
    {"recpseq", "cmdcal1", false, true, true},    {"cashin", "cmdcalendar", false, true, true},
    {"badrecp", "calbtn", false, true, true},     {"goods", "Scmdbtn1", false, true, true},
    {"ctmgood", "Command4", false, true, false},  {"phrase", "browbtn", false, false, false},
    {"phrase", "cmdcalendar", false, true, true},
};

TEST_P(ScreenButtons, PickersForTheOpenRecordFollowTheEditState) {
  for (const ButtonCase& c : kCases) {
    SCOPED_TRACE(std::string(c.screen) + " " + c.button);
    test::onScreen(QLatin1String(c.screen), [&](QWidget* w) {
      auto* s = qobject_cast<forms::FormSet*>(w);
      ASSERT_TRUE(s) << "not a form set";
      auto* b = s->findChild<QAbstractButton*>(QLatin1String(c.button));
      ASSERT_TRUE(b) << "no such button";
      const std::pair<EditState, bool> states[] = {
          {EditState::Browse, c.browsing}, {EditState::Add, c.adding}, {EditState::Edit, c.editing}};
      for (const auto& [state, on] : states) {
        ASSERT_TRUE(enter(s, state)) << stateName(state);
        EXPECT_EQ(b->isEnabled(), on) << stateName(state);
      }
      enter(s, EditState::Browse);
    });
  }
}

INSTANTIATE_TEST_SUITE_P(SQLite, ScreenButtons, ::testing::Values(test::Backend::SQLite), test::backendParam);

}  // namespace
