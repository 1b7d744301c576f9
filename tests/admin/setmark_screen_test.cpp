// The parameter editor screen opened from the registry: typing into its named controls, the counter
// box written when it is left, confirm storing the settings, leave dropping them, the colour dialog
// and the layout designer started from the receipt template.
#include <gtest/gtest.h>

#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

#include "admin/admin.h"
#include "admin/setmarkscreen.h"
#include "frame/data/counters.h"
#include "frame/menus/menu.h"
#include "frame/menus/screens.h"
#include "frame/settings/globals.h"
#include "frame/settings/settings.h"
#include "frame/settings/settingscatalog.h"
#include "invoice/invoice.h"
#include "support/fitcheck.h"
#include "support/programfixture.h"
#include "support/typing.h"

using namespace sp;
using namespace sp::admin;
namespace st = sp::frame::setting;

namespace {

// Drives the settings editor through its real widgets and checks what ends up in the globals, the
// settings file and the counter table. A test opens the screen from the registry, finds controls
// by object name, types or clicks, then presses surebtn or quitbtn. Two storage paths are kept
// apart: a counter box writes its table when it is left, while the other items wait in the editor
// until confirm. File checks read into a fresh Globals, so a value that only reached memory cannot
// pass for a stored one. Dialogs are answered by steps queued before the click that opens them.
class SetmarkScreenTest : public sp::test::ProgramFixture {
 protected:
  void SetUp() override {
    startProgram(QDate(2024, 5, 20));
    createTables({"seqno", "baseqno"});
    registerAdminScreens();
    // A known starting colour; the cancel check in the colour test compares against this same
    // constant.
    frame::globals().xformrgb = frame::kDefaultFormRgb;
  }
  void TearDown() override { stopProgram(); }

  // Gives null after a non-fatal failure, so callers assert on the result before using it. The
  // window is made active because the boxes depend on keyboard focus coming and going.
  SetmarkScreen* open() {
    auto* s = qobject_cast<SetmarkScreen*>(frame::ScreenRegistry::instance().open("setmark", frame::MenuPair{7, 4}));
    EXPECT_TRUE(s);
    if (s) QApplication::setActiveWindow(s);
    return s;
  }
  // A missing name is reported here and comes back as null; pick and type test for that before
  // touching the control.
  template <class T>
  static T* child(QWidget* w, const char* name) {
    T* c = w->findChild<T*>(QLatin1String(name));
    EXPECT_TRUE(c) << name;
    return c;
  }
  // Options count from 1 while the stored flag counts from 0: picking 3 in datemode is stored as
  // "2", picking 2 in changelogon as "1".
  static void pick(QWidget* s, const char* group, int option) {
    auto* g = child<forms::OptionGroup>(s, group);
    if (g) g->button(option)->click();
  }
  // Callers look at the counter table right after this returns, so they rely on the typing ending
  // with the box being left.
  void type(QWidget* s, const char* box, const QString& text) {
    auto* b = child<QLineEdit>(s, box);
    if (!b) return;
    b->window()->activateWindow();
    sp::test::typeInto(b, text);
  }
  // Pictures of the seven pages for a look at them (STOREPOS_SHOTS names the folder).
  static void shots(SetmarkScreen* s) {
    const QByteArray dir = qgetenv("STOREPOS_SHOTS");
    if (dir.isEmpty()) return;
    for (int i = 0; i < s->pages()->count(); ++i) {
      s->pages()->setCurrentIndex(i);
      s->adjustSize();
      s->grab().save(QDir(QString::fromLocal8Bit(dir)).filePath(QStringLiteral("setmark%1.png").arg(i + 1)));
    }
    // Back to the first page, so a run with pictures continues from the same page as a run without
    // them.
    s->pages()->setCurrentIndex(0);
  }
  // Keeps the event loop turning until the queued dialog steps are used up, for about 5 seconds at
  // most (500 waits of 10 ms). Running out of time is not reported here; the expectations after
  // the call show it.
  void waitForSteps() {
    for (int i = 0; i < 500 && stepsLeft() > 0; ++i) QTest::qWait(10);
  }
};

TEST_P(SetmarkScreenTest, TypedItemsAreStoredByConfirmAndTheCounterWhenItsBoxIsLeft) {
  add("seqno", {{"outseqno", QStringLiteral("S00007")}});
  // Logging starts off, so that the confirm below is what turns it on and the log rows counted at
  // the end belong to that switch.
  st::put(st::changelogon, '0');
  SetmarkScreen* s = open();
  ASSERT_TRUE(s);
  EXPECT_EQ(s->windowTitle(), "系統參數設定處理");
  EXPECT_EQ(s->condFlag(), forms::EditState::Edit);
  EXPECT_EQ(s->pages()->count(), 7);
  EXPECT_EQ(s->pages()->tabText(6), "單號設定");
  // Every control carries its caption.
  for (QWidget* w : s->findChildren<QWidget*>()) {
    if (qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractButton*>(w) || qobject_cast<forms::OptionGroup*>(w)) {
      // A spin box holds a line edit of its own; the caption sits on the spin box, so the inner
      // edit is passed over.
      if (qobject_cast<QLineEdit*>(w) && qobject_cast<QSpinBox*>(w->parentWidget())) continue;
      EXPECT_FALSE(w->accessibleName().isEmpty())
          << w->metaObject()->className() << " " << w->objectName().toStdString();
    }
  }
  shots(s);
  EXPECT_EQ(child<QLineEdit>(s, "rcpform1")->text(), "rpoutfmtg");
  EXPECT_EQ(child<QLineEdit>(s, "outseqno")->text(), "S00007");
  EXPECT_EQ(child<QSpinBox>(s, "goodnodigits")->value(), 0);

  pick(s, "datemode", 3);
  pick(s, "changelogon", 2);
  type(s, "tillno", "T01");
  type(s, "dlrname1", "特價");  // two Chinese characters: only the first fits
  type(s, "taxpath", "s:\\zqsys\\purnem\\data");
  type(s, "xtemppath", "c:\\tmp");
  type(s, "gudcap2", " 產地");
  child<QCheckBox>(s, "rcplabel2")->click();
  // The box shows 0 until it is touched, and its minimum is 1 afterwards. Two steps up go 0, 1, 2,
  // which is the "2" found in the file.
  auto* digits = child<QSpinBox>(s, "goodnodigits");
  digits->setFocus();
  QTest::keyClick(digits, Qt::Key_Up);
  QTest::keyClick(digits, Qt::Key_Up);
  EXPECT_EQ(digits->minimum(), 1);

  // The counter box writes when it is left, before any confirm; a wrongly shaped value is refused.
  type(s, "outseqno", "S12");
  // The message constant has one leading character that is not part of the text shown, hence
  // mid(1).
  EXPECT_EQ(shown, QStringList{QString::fromUtf8(kMsgCounterShape).mid(1)});
  EXPECT_EQ(rows("seqno")->value("outseqno").toString(), "S00007");
  EXPECT_EQ(child<QLineEdit>(s, "outseqno")->text(), "S00007");
  shown.clear();
  type(s, "outseqno", "S00300");
  EXPECT_EQ(rows("seqno")->value("outseqno").toString(), "S00300");
  type(s, "usesno", "88");
  // The "?" stands in when there is no value, so a missing row fails the comparison instead of
  // being dereferenced.
  EXPECT_EQ(frame::oneRowValue("seqno", "usesno").value_or("?"), "88");
  // Writing a second counter must update the existing row, not add another.
  EXPECT_EQ(rows("seqno")->count(), 1);
  EXPECT_TRUE(shown.isEmpty());
  EXPECT_EQ(st::stored(st::datemode), " ") << "nothing stored before confirm";

  QTest::mouseClick(child<QAbstractButton>(s, "surebtn"), Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_EQ(shown, QStringList{QString::fromUtf8(kMsgSetmarkDone).mid(1)});
  EXPECT_FALSE(frame::ScreenRegistry::instance().isOpen("setmark"));

  frame::Globals file;
  ASSERT_EQ(frame::restoreSettings(file), frame::SettingsReadStatus::Ok);
  EXPECT_EQ(st::stored(st::datemode, file), "2");
  EXPECT_EQ(st::stored(st::changelogon, file), "1");
  // Never picked in this test, yet confirm stores a definite "0" for it.
  EXPECT_EQ(st::stored(st::loginmode, file), "0");
  EXPECT_EQ(st::stored(st::tillno, file), "T01       ");
  EXPECT_EQ(st::stored(st::dlrname1, file), "特");
  // One typed path is kept in two settings of 15 characters each: the first 15 go to taxpath, and
  // the rest, "\data", goes to taxpath2 padded with blanks. Reading either one alone gives a
  // broken path.
  EXPECT_EQ(st::stored(st::taxpath, file), "s:\\zqsys\\purnem");
  EXPECT_EQ(st::stored(st::taxpath2, file), "\\data          ");
  // The leading blank typed is dropped and the value padded on the right. A Chinese character
  // counts as two, so two of them plus four blanks fill the width of 8.
  EXPECT_EQ(st::stored(st::gudcap2, file), "產地    ");
  EXPECT_EQ(st::stored(st::rcplabel2, file), "1");
  EXPECT_EQ(st::stored(st::goodnodigits, file), "2");
  EXPECT_EQ(st::stored(st::rcpform1, file), "rpoutfmtg           ");
  // A closing separator is added to the folder as typed.
  EXPECT_EQ(file.xtemppath, "c:\\tmp\\");
  EXPECT_EQ(file.xsysmark, frame::globals().xsysmark);
  // Switched on by this confirm: only the END row.
  auto log = rows("syszqlog");
  ASSERT_EQ(log->count(), 1);
  EXPECT_EQ(log->value("okmark").toString(), "END");
}

// At 1024 x 768 every page fits with 確定 and 離開 below it, each item is numbered once, and an
// untouched name shows blank yet is stored back as it was read.
TEST_P(SetmarkScreenTest, EveryPageFitsTheSmallScreenAndReadsRight) {
  SetmarkScreen* s = open();
  ASSERT_TRUE(s);
  auto* ordering = child<QTabWidget>(s, "orderingparts");
  ASSERT_TRUE(ordering);
  for (int i = 0; i < s->pages()->count(); ++i) {
    s->pages()->setCurrentIndex(i);
    // The ordering page holds its parts on tabs of its own.
    const int parts = s->pages()->currentWidget()->isAncestorOf(ordering) ? ordering->count() : 1;
    // A page without inner tabs goes round once; the ordering page goes round once per tab, since
    // a hidden tab would not be measured.
    for (int k = 0; k < parts; ++k) {
      SCOPED_TRACE(QStringLiteral("page %1.%2").arg(i + 1).arg(k + 1).toStdString());
      if (parts > 1) ordering->setCurrentIndex(k);
      sp::test::expectFitsSmallScreen(
          s, QStringLiteral("setmark%1%2").arg(i + 1).arg(parts > 1 ? QString::number(k + 1) : QString()));
      for (const char* b : {"surebtn", "quitbtn"}) EXPECT_TRUE(child<QWidget>(s, b)->isVisible()) << b;
    }
    // Each item number once on its page, and no caption left in English.
    QStringList numbers;
    for (QLabel* l : s->pages()->currentWidget()->findChildren<QLabel*>()) {
      EXPECT_FALSE(l->text().contains(QLatin1String("Speak"))) << l->text().toStdString();
      // Item labels start with a bracketed number, and their first four characters, such as
      // "[12]", serve as the key. The search also reaches labels on inner tabs, so a number may
      // not repeat across the tabs of one page.
      if (l->text().size() > 3 && l->text().at(0) == QLatin1Char('[') && l->text().at(1).isDigit()) {
        const QString n = l->text().left(4);
        EXPECT_FALSE(numbers.contains(n)) << l->text().toStdString();
        numbers << n;
      }
    }
  }
  EXPECT_EQ(child<QLineEdit>(s, "rcpprn1")->text(), "");
  EXPECT_EQ(child<QLineEdit>(s, "gudcap1")->text(), "");
  EXPECT_EQ(child<QLineEdit>(s, "cudcap5")->text(), "");

  // Confirmed untouched, the screen stores what the editor's rules store from the strings read:
  // the names shown blank keep their fill.
  frame::Globals expected = frame::globals();
  SettingsEditor rules;
  rules.load(expected);
  ASSERT_TRUE(rules.storeInto(expected));
  std::vector<QString> before;
  for (int n = 0; n < 10; ++n) before.push_back(*expected.flagString(n));
  QTest::mouseClick(child<QAbstractButton>(s, "surebtn"), Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_FALSE(frame::ScreenRegistry::instance().isOpen("setmark"));
  frame::Globals file;
  ASSERT_EQ(frame::restoreSettings(file), frame::SettingsReadStatus::Ok);
  for (int n = 0; n < 10; ++n) EXPECT_EQ(*file.flagString(n), before[n]) << n;
  EXPECT_EQ(st::stored(st::rcpprn1, file), "0000000000");
  EXPECT_EQ(st::stored(st::gudcap1, file), "00000000");
}

TEST_P(SetmarkScreenTest, TheMaintenanceMenuEntryOpensTheEditor) {
  const frame::MenuEntry* e = frame::menuEntryForScreen("setmark");
  ASSERT_TRUE(e);
  EXPECT_EQ(e->caption, "系統參數設定");
  // The same pair that open() passes to the registry.
  EXPECT_EQ(e->pair, (frame::MenuPair{7, 4}));
  EXPECT_TRUE(frame::menuEntryEnabled(*e));
}

TEST_P(SetmarkScreenTest, LeaveDropsTheSettingsButKeepsACounterAlreadyWritten) {
  const QString before = frame::globals().xsysmark7;
  SetmarkScreen* s = open();
  ASSERT_TRUE(s);
  pick(s, "stlink", 2);
  type(s, "stpath", "s:\\zqsys\\tirel\\data");
  type(s, "usesno", "41");
  QTest::mouseClick(child<QAbstractButton>(s, "quitbtn"), Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_FALSE(frame::ScreenRegistry::instance().isOpen("setmark"));
  EXPECT_EQ(frame::globals().xsysmark7, before);
  // No settings file exists until something is stored, so its absence shows that leaving wrote
  // none.
  EXPECT_FALSE(QFile::exists(frame::settingsFilePath()));
  EXPECT_EQ(frame::oneRowValue("seqno", "usesno").value_or("?"), "41");
}

TEST_P(SetmarkScreenTest, ColourDialogAndTheLayoutDesignerFromTheTemplate) {
  SetmarkScreen* s = open();
  ASSERT_TRUE(s);
  auto* colour = child<QAbstractButton>(s, "colorbtn");
  // Queued before the click, because the modal dialog runs its own event loop and the click does
  // not return until it closes. The accept is queued too, so this step finishes before the dialog
  // goes away.
  driveModals({on("zqcolor", [](QWidget* m) {
    auto* d = static_cast<QColorDialog*>(m);
    d->setCurrentColor(QColor(10, 20, 30));
    QMetaObject::invokeMethod(d, "accept", Qt::QueuedConnection);
  })});
  QTest::mouseClick(colour, Qt::LeftButton);
  waitForSteps();
  // Red is the lowest byte, then green, then blue: 10 + 5120 + 1966080 = 1971210.
  EXPECT_EQ(s->editor().formRgb(), 10 + 256 * 20 + 65536 * 30);
  EXPECT_EQ(child<QLabel>(s, "colorsample")->palette().color(QPalette::Window), QColor(10, 20, 30));
  // Cancelled after a choice: the stored colour again.
  driveModals({on("zqcolor", [](QWidget* m) { QMetaObject::invokeMethod(m, "reject", Qt::QueuedConnection); })});
  QTest::mouseClick(colour, Qt::LeftButton);
  waitForSteps();
  // Cancel returns to the colour set in SetUp, not to the 10, 20, 30 accepted just before.
  EXPECT_EQ(s->editor().formRgb(), frame::kDefaultFormRgb);

  // A receipt layout that does not exist opens on the receipt template; leaving stores nothing.
  QDir(folder()).mkpath("rpt");
  ASSERT_TRUE(QFile::copy(QStringLiteral(STOREPOS_SOURCE_DIR "/rpt/rpoutfmtg.layout"), file("rpt/rpoutfmtg.layout")));
  QFile tpl(file("rpt/rpoutfmtg.layout"));
  ASSERT_TRUE(tpl.open(QIODevice::ReadOnly));
  const QString templateText = QString::fromUtf8(tpl.readAll());
  type(s, "rcpform2", "myrcp");
  QString opened, title;
  // The step captures locals by reference, so they must outlive it; they are read only after
  // waitForSteps.
  driveModals({on("zqedit", [&](QWidget* m) {
    opened = m->findChild<QPlainTextEdit*>("editor")->toPlainText();
    title = m->windowTitle();
    later(m->findChild<QAbstractButton*>("quitbtn"));
  })});
  QTest::mouseClick(child<QAbstractButton>(s, "rcpformbtn2"), Qt::LeftButton);
  waitForSteps();
  EXPECT_EQ(opened, templateText);
  EXPECT_TRUE(title.endsWith(QDir::toNativeSeparators("rpt/myrcp.layout"))) << title.toStdString();
  EXPECT_FALSE(QFile::exists(file("rpt/myrcp.layout")));
  // A name with folder parts opens nothing.
  shown.clear();
  type(s, "rcpform3", "../x");
  QTest::mouseClick(child<QAbstractButton>(s, "rcpformbtn3"), Qt::LeftButton);
  EXPECT_EQ(shown, QStringList{"報表檔名有誤,請修正:../x"});
  // A name beginning with the ten-zero fill counts as not set, even with characters after it, and
  // the given template is used instead.
  EXPECT_EQ(SetmarkScreen::layoutFor("0000000000xyz", "rpoutfmtlb"), "rpoutfmtlb");

  // 調整劃面: the invoice layouts window, modal; the editor goes on when it closes.
  sp::invoice::registerInvoiceScreens();
  QString invoiceWindow;
  // This window belongs to the invoice screens registered just above; SetUp registers only the
  // admin ones.
  driveModals({on("scr_poutput3", [&](QWidget* m) {
    invoiceWindow = m->windowTitle();
    later(m->findChild<QAbstractButton*>("quitbtn"));
  })});
  QTest::mouseClick(child<QAbstractButton>(s, "poutput3btn"), Qt::LeftButton);
  waitForSteps();
  EXPECT_EQ(invoiceWindow, "調整處理視窗");
  EXPECT_TRUE(frame::ScreenRegistry::instance().isOpen("setmark"));
}

// Runs every SetmarkScreenTest case once for each database backend.
INSTANTIATE_TEST_SUITE_P(Backends, SetmarkScreenTest, ::testing::ValuesIn(sp::test::backends()),
                         sp::test::backendParam);

}  // namespace
