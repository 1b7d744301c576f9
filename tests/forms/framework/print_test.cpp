// The print panel of the report screens and the page-range picker getppage.
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <functional>

#include "forms/framework/screens/printpanel.h"
#include "forms/framework/search/pickers.h"
#include "formstest.h"
#include "platform/report/preview.h"

namespace sp::forms::test {
namespace {

// A report screen: the edit state preset to 3, one panel whose hook records its arguments.
class ReportFixture : public FormSet {
 public:
  explicit ReportFixture(const QString& name = QStringLiteral("pdateclass"))
      : FormSet(name, QStringLiteral("測試報表")) {
    setCondFlag(EditState::Edit);
  }
  // Null until build() has run. The form owns the panel through its Qt parent, so the pointer is
  // dead once the form is gone.
  PrintPanel* panel = nullptr;
  QList<PrintRun> runs;
  QList<bool> boyShown;  // runboy visible while each run ran

 protected:
  void build() override {
    panel = new PrintPanel(this);
    bottomRow()->addWidget(panel);
    // The visibility of runboy is read inside the hook because the panel hides it again before the
    // click returns. Both lists grow together, so boyShown[i] belongs to runs[i].
    panel->setRunHandler([this](const PrintRun& r) {
      runs << r;
      boyShown << panel->runBoy()->isVisible();
    });
  }
};

// One run as "mode,first,last", with the export program as a fourth part when there is one: a
// range of 5-12 to the printer reads "1,5,12", an export "6,0,0,ex_pdateclass".
QString runText(const PrintRun& r) {
  QString s = QStringLiteral("%1,%2,%3").arg(r.mode).arg(r.firstPage).arg(r.lastPage);
  if (!r.exportProgram.isEmpty()) s += QLatin1Char(',') + r.exportProgram;
  return s;
}

QStringList runTexts(const QList<PrintRun>& runs) {
  QStringList out;
  for (const PrintRun& r : runs) out << runText(r);
  return out;
}

// sendEvent delivers the event before it returns, so a modal window opened by the click has
// already been answered and closed when the caller goes on.
void rightClick(QWidget* w) {
  QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(2, 2), w->mapToGlobal(QPoint(2, 2)));
  QApplication::sendEvent(w, &e);
}

// Answers the next modal getppage window with `act` (run on the picker and its window).
void answerPicker(std::function<void(report::GetPPage*, QWidget*)> act) {
  // Call this before the step that opens the window. That step blocks in the window's own event
  // loop, and the zero timer fires there. The lambda holds a copy of `act`, since the parameter is
  // gone by then.
  QTimer::singleShot(0, [act] {
    QWidget* w = QApplication::activeModalWidget();
    auto* p = w ? w->findChild<report::GetPPage*>() : nullptr;
    if (!p) {
      // A missing picker is a failure, and whatever other window is up gets closed; left open, it
      // would block the test for good.
      ADD_FAILURE() << "no page-range window";
      if (w) w->close();
      return;
    }
    act(p, w);
  });
}

// Chooses the page option first, because the range box is disabled until then. The box is emptied
// and the cursor put at 0 so that the keys start in the first number's columns and not after the
// default 1-100.
void typeRange(report::GetPPage* p, const char* range) {
  p->option(2)->click();
  QLineEdit* box = p->rangeBox();
  box->clear();
  box->setCursorPosition(0);
  QTest::keyClicks(box, QString::fromLatin1(range));
}

class PrintPanelTest : public FormsTest {
 protected:
  std::unique_ptr<ReportFixture> open(const QString& name = QStringLiteral("pdateclass")) {
    auto s = std::make_unique<ReportFixture>(name);
    EXPECT_TRUE(s->start());
    s->show();
    QApplication::setActiveWindow(s.get());
    return s;
  }
  void TearDown() override {
    // The dialogs and the chosen printer are set through free functions and would outlive the
    // test. The dialogs hold references to a test's local variables, so they must be dropped
    // before the next test runs.
    setPrinterDialogs({});
    setOutputPrinter(QString());
    FormsTest::TearDown();
  }
};

TEST_F(PrintPanelTest, PageRangeRightClickHandsTheHookThePagesAsTyped) {
  using Act = std::function<void(report::GetPPage*, QWidget*)>;
  const struct {
    const char* name;
    Act act;
    QStringList runs;
  } cases[] = {
      {"全部", [](report::GetPPage* p, QWidget*) { p->okButton()->click(); }, {"1,0,0"}},
      {"頁數 left at its default",
       [](report::GetPPage* p, QWidget*) {
         p->option(2)->click();
         EXPECT_EQ(p->rangeBox()->displayText().trimmed(), "1-100");
         // The first number has five columns and the default 1 stands at their right end, hence
         // four spaces before it.
         EXPECT_TRUE(p->rangeBox()->displayText().startsWith("    1-100"));
         p->okButton()->click();
       },
       {"1,1,100"}},
      {"5-12",
       [](report::GetPPage* p, QWidget*) {
         typeRange(p, "5-12");
         p->okButton()->click();
       },
       {"1,5,12"}},
      {"12-5 is passed as typed",
       [](report::GetPPage* p, QWidget*) {
         typeRange(p, "12-5");
         p->okButton()->click();
       },
       {"1,12,5"}},
      {"7 and a dash",
       [](report::GetPPage* p, QWidget*) {
         typeRange(p, "7-");
         p->okButton()->click();
       },
       {"1,7,0"}},
      {"Enter is 確定列印",
       [](report::GetPPage* p, QWidget* w) {
         typeRange(p, "3-4");
         QTest::keyClick(w, Qt::Key_Return);
       },
       {"1,3,4"}},
      {"取消列印", [](report::GetPPage* p, QWidget*) { p->cancelButton()->click(); }, {}},
      {"Esc", [](report::GetPPage*, QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); }, {}},
      {"the close box", [](report::GetPPage*, QWidget* w) { w->close(); }, {"1,0,0"}},
  };
  // One screen serves every case, which is why the recorded runs are cleared at the start of each
  // round.
  auto s = open();
  QPushButton* prt = s->panel->button(PrintPanel::Print);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    s->runs.clear();
    s->boyShown.clear();
    // The answer must be queued before the right-click, which does not return until the picker has
    // closed.
    answerPicker(c.act);
    rightClick(prt);
    EXPECT_EQ(runTexts(s->runs), c.runs);
    // Inside this loop `shown` is the recorded visibility; on the line after it, the name means
    // the fixture's list of messages again. A case that prints nothing has an empty list and
    // passes the loop.
    for (bool shown : s->boyShown) EXPECT_FALSE(shown) << "runboy stays hidden on the page-range path";
    EXPECT_TRUE(shown.isEmpty()) << shown.join(QLatin1Char('\n')).toStdString();
  }
}

TEST_F(PrintPanelTest, GetppageOpensByNameWithItsMembers) {
  QString caption, label;
  // The starting values are the opposite of what is expected below, so the checks fail if the
  // answer never runs.
  bool rangeOpenAtStart = true, allChosen = false;
  int maxLength = 0;
  QSize size;
  // The picker's properties are copied into locals while it is open and checked after openPicker
  // returns. Capturing by reference is sound here because the answer runs inside that call.
  answerPicker([&](report::GetPPage* p, QWidget* w) {
    caption = w->windowTitle();
    size = w->size();
    label = p->label()->text();
    rangeOpenAtStart = p->rangeBox()->isEnabled();
    allChosen = p->option(1)->isChecked() && p->optionValue() == 1;
    maxLength = p->rangeBox()->maxLength();
    EXPECT_EQ(p->okButton()->accessibleName(), "確定列印");
    EXPECT_EQ(p->cancelButton()->accessibleName(), "取消列印");
    EXPECT_TRUE(p->okButton()->isDefault());
    typeRange(p, "3-4");
    EXPECT_TRUE(p->rangeBox()->isEnabled());
    p->option(2)->click();  // already chosen: the typed range stays
    // The typed dash jumps to its fixed place after the five columns of the first number, so "3-4"
    // shows as 3, four spaces, the dash and 4. Five columns, a dash and five more make the maximum
    // length of 11 checked below.
    EXPECT_EQ(p->rangeBox()->displayText().trimmed(), "3    -4");
    // Going back to the first option closes the box again, and the answer is "ALL" although a
    // range was typed before.
    p->option(1)->click();
    EXPECT_FALSE(p->rangeBox()->isEnabled());
    p->okButton()->click();
  });
  const auto answer = openPicker(QStringLiteral("getppage"), PickRequest{});
  ASSERT_TRUE(answer.has_value());
  EXPECT_EQ(answer->toString(), "ALL");
  EXPECT_EQ(caption, "列印頁數選擇視窗");
  EXPECT_EQ(size, QSize(240, 180));
  EXPECT_EQ(label, "請輸入頁數範圍   [例: 1-20]");
  EXPECT_FALSE(rangeOpenAtStart);
  EXPECT_TRUE(allChosen);
  EXPECT_EQ(maxLength, 11);

  // The answers themselves: the range trimmed, "NOPRT", and empty from the close box.
  answerPicker([](report::GetPPage* p, QWidget*) {
    typeRange(p, "12-5");
    p->okButton()->click();
  });
  EXPECT_EQ(pageChoiceOf(openPicker(QStringLiteral("getppage"), PickRequest{})->toString()).firstPage, 12);
  answerPicker([](report::GetPPage*, QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); });
  EXPECT_EQ(openPicker(QStringLiteral("getppage"), PickRequest{})->toString(), "NOPRT");
  answerPicker([](report::GetPPage*, QWidget* w) { w->close(); });
  EXPECT_EQ(openPicker(QStringLiteral("getppage"), PickRequest{})->toString(), "");
}

TEST(PageChoice, ReadsTheAnswerAsTheRightClickDoes) {
  const struct {
    const char* answer;
    bool print;
    int first, last;
  } cases[] = {{"ALL", true, 0, 0},      {"", true, 0, 0},       {"NOPRT", false, 0, 0}, {"1-100", true, 1, 100},
               {"12   -5", true, 12, 5}, {"7    -", true, 7, 0}, {"-", true, 0, 0},      {"  3-  9", true, 3, 9}};
  // The numbers are read on either side of the dash with the blanks dropped: "12   -5" gives 12
  // and 5, "7    -" gives 7 and 0. A missing number is 0, so "-" reads the same as "ALL", and so
  // does an empty answer. The order is not corrected.
  for (const auto& c : cases) {
    const PageChoice p = pageChoiceOf(QLatin1String(c.answer));
    EXPECT_EQ(p.print, c.print) << c.answer;
    EXPECT_EQ(p.firstPage, c.first) << c.answer;
    EXPECT_EQ(p.lastPage, c.last) << c.answer;
  }
}

TEST_F(PrintPanelTest, TheOutputButtonsRunTheHookWithRunboyShown) {
  auto s = open();
  PrintPanel* p = s->panel;
  EXPECT_TRUE(p->runButton()->isHidden());
  EXPECT_EQ(p->runButton()->accessibleName(), "執行程序");
  EXPECT_EQ(p->button(PrintPanel::Print)->toolTip(), "按左鍵列印至印表機,按右鍵可選擇列印頁數");
  EXPECT_EQ(p->button(PrintPanel::Exit)->accessibleName(), " 結束離開");
  for (PrintPanel::Button b : {PrintPanel::Preview, PrintPanel::ToFile, PrintPanel::Print, PrintPanel::Export})
    p->button(b)->click();
  // The runs stand in the order of the clicks: preview is mode 2, file 3, printer 1 and export 6.
  // A left click asks for no range, so both pages are 0.
  EXPECT_EQ(runTexts(s->runs), (QStringList{"2,0,0", "3,0,0", "1,0,0", "6,0,0,ex_pdateclass"}));
  EXPECT_EQ(s->boyShown, (QList<bool>{true, true, true, true}));
  EXPECT_TRUE(p->runBoy()->isHidden());
  EXPECT_EQ(s->condFlag(), EditState::Edit) << "the panel leaves the edit state alone";
}

TEST_F(PrintPanelTest, RightsHideEachGuardedButton) {
  const struct {
    int position;
    PrintPanel::Button button;
  } cases[] = {{2, PrintPanel::Print},        {3, PrintPanel::Preview}, {4, PrintPanel::ToFile},
               {5, PrintPanel::PrinterSetup}, {6, PrintPanel::Export},  {7, PrintPanel::Adjust}};
  // The rights string counts only with login on, which is what this mark switches.
  setMark(40, "1");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.position);
    // Each case gets a new screen, so a button hidden by the case before cannot blur the result.
    auto s = open();
    QString rights = QStringLiteral("1111111111");
    // Positions count from 1 and the string from 0: position 2, the print button, gives
    // "1011111111".
    rights[c.position - 1] = QLatin1Char('0');
    s->setUserRight(rights);
    s->rightsPass();
    // Every button is checked, not just the denied one, so a right that also touched a neighbour
    // would show.
    for (int b = 0; b < PrintPanel::kButtons; ++b) {
      QPushButton* btn = s->panel->button(PrintPanel::Button(b));
      const bool denied = b == c.button;
      EXPECT_EQ(btn->isHidden(), denied) << btn->objectName().toStdString();
      EXPECT_EQ(btn->isEnabled(), !denied) << btn->objectName().toStdString();
    }
  }
  // Without 印表列印 neither the left click nor the page range prints.
  auto s = open();
  s->setUserRight(QStringLiteral("1011111111"));
  s->rightsPass();
  s->panel->print();
  // No answer is queued for a page-range window. If one opened in spite of the missing right, the
  // call would wait in it, so the refusal has to come before the picker.
  rightClick(s->panel->button(PrintPanel::Print));
  s->panel->printPageRange();
  EXPECT_TRUE(s->runs.isEmpty());
  s->panel->preview();
  EXPECT_EQ(runTexts(s->runs), QStringList{"2,0,0"});

  // Login off: nothing is hidden whatever the string says.
  setMark(40, "0");
  auto off = open();
  off->setUserRight(QStringLiteral("0000000000"));
  off->rightsPass();
  for (int b = 0; b < PrintPanel::kButtons; ++b) EXPECT_FALSE(off->panel->button(PrintPanel::Button(b))->isHidden());
}

TEST_F(PrintPanelTest, ExportAndAdjustFollowTheirSettings) {
  // Both marks are set before the screen opens. The first hides the export button but leaves it
  // enabled; the second hides the adjust button and disables it too.
  setMark(108, "!");
  setMark(111, "1");
  auto s = open();
  GuardedButton* exp = s->panel->button(PrintPanel::Export);
  GuardedButton* adj = s->panel->button(PrintPanel::Adjust);
  EXPECT_TRUE(exp->isHidden());
  EXPECT_TRUE(exp->isEnabled()) << "exporthide only hides";
  EXPECT_TRUE(adj->isHidden());
  EXPECT_FALSE(adj->isEnabled());
  bool opened = false;
  // An adjust window is registered under the screen's name, so that adjust() has something to open
  // and the flag shows that the setting stopped it.
  registerPicker(QStringLiteral("scr_pdateclass"), [&](const PickRequest&) {
    opened = true;
    return QVariant();
  });
  s->panel->adjust();
  EXPECT_FALSE(opened) << "adjusthide: no adjust window whatever the rights";
  // The registered function refers to a local of this test and has to be taken out before the test
  // ends.
  unregisterPicker(QStringLiteral("scr_pdateclass"));
}

TEST_F(PrintPanelTest, PdateclassExportsThroughItsProgramAndAdjustsWithItsName) {
  auto s = open();
  QVariant argument;
  FormSet* caller = nullptr;
  // Stands in for the adjust window and records what the screen hands over: its own name as the
  // value and itself as the caller.
  registerPicker(QStringLiteral("scr_pdateclass"), [&](const PickRequest& r) {
    argument = r.value;
    caller = r.caller;
    return QVariant();
  });
  s->panel->button(PrintPanel::Export)->click();
  EXPECT_EQ(runTexts(s->runs), QStringList{"6,0,0,ex_pdateclass"});
  s->panel->button(PrintPanel::Adjust)->click();
  EXPECT_EQ(argument.toString(), "pdateclass");
  EXPECT_EQ(caller, s.get());
  unregisterPicker(QStringLiteral("scr_pdateclass"));

  // A screen without its adjust window says so; nothing else opens.
  auto other = open(QStringLiteral("pnowindow"));
  // Nothing is registered for this name, so adjust() ends in the warning, which names the window
  // it looked for.
  other->panel->adjust();
  EXPECT_EQ(shown, QStringList{"警示視窗|程式調整視窗 Scr_pnowindow 未建立"});

  s->panel->button(PrintPanel::Exit)->click();
  EXPECT_FALSE(s->isVisible());
}

TEST_F(PrintPanelTest, PrinterSetupAndChoiceGoThroughTheirDialogs) {
  QStringList opened;
  // The dialog reads this variable by reference at each call, so resetting it later turns the same
  // dialog into a cancelled one.
  std::optional<QString> choice = QStringLiteral("廚房印表機");
  PrinterDialogs d;
  d.pageSetup = [&](QWidget*) {
    opened << "pagesetup";
    return false;
  };
  d.printSetup = [&](QWidget*) {
    opened << "printsetup";
    return false;
  };
  d.choosePrinter = [&](QWidget*, const QString& current) {
    opened << "choose:" + current;
    return choice;
  };
  setPrinterDialogs(d);
  auto s = open();
  GuardedButton* set = s->panel->button(PrintPanel::PrinterSetup);
  set->click();
  // The mark is read at each click and not when the screen opens: the same button asks for the
  // print setup before this line and for the page setup after it.
  setMark(85, "1");
  set->click();
  rightClick(set);
  // Nothing follows "choose:" because no printer has been chosen yet; the second right-click below
  // passes the chosen one.
  EXPECT_EQ(opened, (QStringList{"printsetup", "pagesetup", "choose:"}));
  EXPECT_EQ(outputPrinter(), "廚房印表機");
  s->panel->print();
  ASSERT_EQ(s->runs.size(), 1);
  EXPECT_EQ(s->runs[0].printer, "廚房印表機") << "the chosen printer takes the following prints";
  choice.reset();  // a cancelled choice keeps the printer
  rightClick(set);
  EXPECT_EQ(opened.last(), "choose:廚房印表機");
  EXPECT_EQ(outputPrinter(), "廚房印表機");
}

TEST_F(PrintPanelTest, PreviewerPrintAsksThroughGetppage) {
  report::ZqPreview w(report::ReportDocument{}, report::ZqPreview::Kind::Previewer);
  bool picker = false;
  // The timer is set before the prompt opens its modal window. It notes whether the picker is
  // inside and closes the window, which gives the empty answer expected below.
  QTimer::singleShot(0, [&] {
    QWidget* m = QApplication::activeModalWidget();
    picker = m && m->findChild<report::GetPPage*>();
    if (m) m->close();
  });
  EXPECT_EQ(w.pageScopePrompt(), "");
  EXPECT_TRUE(picker);
}

}  // namespace
}  // namespace sp::forms::test
