// Hook files: property assignments applied before the screen's creation code.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include "forms/framework/screens/hook.h"
#include "forms/framework/screens/navigator.h"
#include "forms/framework/search/pickers.h"
#include "formstest.h"

namespace sp::forms::test {
namespace {

class HookTest : public FormsTest {
 protected:
  // Writes the file under prg in the test's folder, replacing one of the same name, and returns
  // its full path for stopMessage. The file closes on return, so the text is on disk before a
  // screen opens.
  QString writeHook(const QString& name, const QString& text) {
    QDir(folder()).mkpath(QStringLiteral("prg"));
    const QString path = QDir(folder()).filePath(QStringLiteral("prg/") + name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text.toUtf8());
    return path;
  }
  // The expected text is the message's title, a bar and its wording, with the path in the
  // platform's own separators.
  QString stopMessage(const QString& path) const {
    return QStringLiteral("警示視窗|調整程式") + QDir::toNativeSeparators(path) + QStringLiteral("有誤,請修正");
  }
};

TEST_F(HookTest, AGoodHookSetsPropertiesBeforeTheCreationCode) {
  // The lines cover the forms a hook may use: a comment line with *, a trailing one after &&,
  // texts in double quotes, single quotes or square brackets, plain numbers, .F. and RGB(). The
  // value set through ookey is read back below from the screen itself.
  writeHook(QStringLiteral("scr_FXHEAD"),  // the name is matched without regard to case
            QStringLiteral("* 本店的字樣\n"
                           "form1.cmdmenu1.newbtn.caption = \"開新單\"\n"
                           "form1.fgetkey1.caption = '客戶代號'   && the label and the box\n"
                           "thisformset.ptaste1 = [去冰]\n"
                           "ookey.pprice1 = 7.5\n"
                           "fpointer1.browbtn.visible = .F.\n"
                           "getkey1.text1.tooltiptext = \"名稱\"\n"
                           "form1.backcolor = RGB(255,255,0)\n"
                           "form1.pshortcut1 = \"計算機@calc\"\n"));
  // The hook is read while the screen opens, so the file has to be written before this.
  auto s = openScreen();
  EXPECT_TRUE(shown.isEmpty()) << shown.join(';').toStdString();
  EXPECT_EQ(s->bar()->button(RecordBar::New)->caption(), "開新單");
  // The hook sets only the caption; the access key &A is still there afterwards.
  EXPECT_EQ(s->bar()->button(RecordBar::New)->text(), "開新單&A");
  EXPECT_EQ(s->key->label()->text(), "客戶代號");
  // One caption assignment reaches both the visible label and the name that access tools read from
  // the box.
  EXPECT_EQ(s->key->box()->accessibleName(), "客戶代號");
  EXPECT_EQ(s->tasteAtCreation, "去冰") << "the creation code reads what the hook set";
  EXPECT_EQ(s->prop("pprice1").value<db::Decimal>(), db::Decimal::fromString("7.5"));
  EXPECT_FALSE(s->navigator()->browseButton()->isVisible());
  EXPECT_EQ(s->name->box()->toolTip(), "名稱");
  EXPECT_EQ(s->palette().color(QPalette::Window), QColor(255, 255, 0));
  // The text before the @ is the shortcut's caption.
  EXPECT_EQ(s->shortcutItems().value(0).first, "計算機");
  // The bar button is as wide as the hook's longer caption needs.
  s->show();
  QApplication::processEvents();
  QPushButton* b = s->bar()->button(RecordBar::New);
  // A second button with the same text and font gives the width to expect, so the test holds
  // whatever font the computer has.
  QPushButton probe(QStringLiteral("開新單&A"));
  probe.setFont(b->font());
  fitToCaption(&probe);
  EXPECT_EQ(b->width(), probe.width());
}

TEST_F(HookTest, AnErrorStopsAtItsLineAndTheScreenOpensAllTheSame) {
  struct Case {
    const char* what;
    const char* badLine;
  };
  // Each bad line stands between two good ones, which shows where the run stops. The call to
  // system() must be refused as a value like any other unreadable text, and pprice1 takes a
  // number, so a text is refused.
  const Case cases[] = {
      {"unreadable line", "form1.cmdmenu1.savebtn.caption \"存\""},
      {"unknown property", "form1.cmdmenu1.savebtn.onclick = \"x\""},
      {"unknown object", "form1.cmdmenu9.savebtn.caption = \"存\""},
      {"wrong type", "thisformset.pprice1 = \"五\""},
      {"code is no value", "form1.caption = system(\"rm\")"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Messages add up over the cases, and each one expects exactly its own.
    shown.clear();
    // Every case writes to the same name, so the hook of the case before is replaced.
    const QString path =
        writeHook(QStringLiteral("Scr_fxhead"), QStringLiteral("form1.cmdmenu1.newbtn.caption = \"開新單\"\n") +
                                                    QString::fromUtf8(c.badLine) +
                                                    QStringLiteral("\nform1.cmdmenu1.editbtn.caption = \"改單\"\n"));
    auto s = openScreen();
    EXPECT_EQ(shown, QStringList{stopMessage(path)});
    EXPECT_EQ(s->bar()->button(RecordBar::New)->caption(), "開新單") << "the lines before stay applied";
    EXPECT_EQ(s->bar()->button(RecordBar::Edit)->caption(), "修改") << "the lines after are not run";
    EXPECT_EQ(s->bar()->button(RecordBar::Save)->caption(), "存檔");
    EXPECT_TRUE(s->isOpened());
  }
}

// The general adjust window stores a hook only when every line would apply to its screen.
TEST_F(HookTest, TheAdjustWindowKeepsABadHookOutOfTheFile) {
  const QString path =
      writeHook(QStringLiteral("Scr_fxhead"), QStringLiteral("form1.cmdmenu1.newbtn.caption = \"開新單\"\n"));
  auto s = openScreen();
  shown.clear();
  // The text typed into the window, then what the file must hold and which messages must have come
  // up once the window has closed.
  struct Step {
    QString text;
    QString fileAfter;
    QStringList messages;
  };
  const QString good = QStringLiteral("form1.cmdmenu1.editbtn.caption = \"改單\"\n");
  const QString bad = QStringLiteral("form1.cmdmenu9.savebtn.caption = \"存\"\n");
  const QString before = QStringLiteral("form1.cmdmenu1.newbtn.caption = \"開新單\"\n");
  // The order matters because the file carries over from step to step. The refused text must leave
  // the first hook whole, without even its good line being stored; only then does the good text
  // replace it.
  const QList<Step> steps = {
      {good + bad, before, {stopMessage(path)}},
      {good, good, {QStringLiteral("訊息視窗|存檔完畢!")}},
  };
  for (const Step& step : steps) {
    shown.clear();
    // openPicker returns only after the window closes, so the typing and the clicks are queued to
    // run while it is open.
    QTimer::singleShot(0, [&] {
      QWidget* d = QApplication::activeModalWidget();
      ASSERT_TRUE(d);
      auto* edit = d->findChild<QPlainTextEdit*>();
      ASSERT_TRUE(edit);
      EXPECT_EQ(edit->accessibleName(), "Scr_fxhead");
      edit->setPlainText(step.text);
      for (auto* b : d->findChildren<QPushButton*>())
        if (b->accessibleName() == QStringLiteral("存檔")) b->click();
      // Leaving is a separate click after the save, so that openPicker returns in the refused step
      // as well.
      for (auto* b : d->findChildren<QPushButton*>())
        if (b->accessibleName() == QStringLiteral("離開")) b->click();
    });
    openPicker(QStringLiteral("scr_stdadj"), {s.get(), QStringLiteral("Scr_fxhead"), 5, 20, {}});
    QFile f(path);
    // Read back from disk, since the file is what the next opening of the screen will use.
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(f.readAll()), step.fileAfter);
    EXPECT_EQ(shown, step.messages);
  }
  // The hook just stored renames this button, yet the open screen keeps its old caption, because
  // hooks are applied as a screen opens.
  EXPECT_EQ(s->bar()->button(RecordBar::Edit)->caption(), "修改") << "checking applies nothing";
}

// The check applies the setters' own rules: what it passes runs, what it refuses the run refuses.
TEST_F(HookTest, TheCheckAndTheRunAgreeOnEveryLine) {
  auto s = openScreen();
  shown.clear();
  // A value must have the property's own type and range: a width given as text, 1 for a logical
  // value and a font size of 0 are all refused, while 80 and .T. pass.
  const struct {
    const char* line;
    bool good;
  } cases[] = {
      {"form1.cmdmenu1.newbtn.width = 'wide'", false},
      {"getkey1.text1.caption = '名稱'", false},  // a text box has no caption
      {"getkey1.text1.text = 5", false},
      {"form1.cmdmenu1.newbtn.visible = 1", false},
      {"form1.cmdmenu1.newbtn.fontsize = 0", false},
      {"form1.backcolor = 'red'", false},
      {"form1.cmdmenu1.newbtn.width = 80", true},
      {"getkey1.text1.text = 'abc'", true},
      {"form1.cmdmenu1.newbtn.caption = '開新單'", true},
      {"form1.caption = '客戶'", true},
      {"form1.fontbold = .T.", true},
  };
  for (const auto& c : cases) {
    const QString text = QString::fromUtf8(c.line);
    // Both functions return an error or nothing, so the negation means accepted. The check comes
    // first because the run really changes the screen, which all the cases share.
    const bool checks = !checkHookText(s.get(), text, s->hookRootNames());
    const bool runs = !runHookText(s.get(), text, s->hookRootNames());
    EXPECT_EQ(checks, c.good) << c.line;
    EXPECT_EQ(runs, checks) << c.line;
  }
}

TEST(HookText, ReportsTheFailingLine) {
  QObject root;
  // The starting value is a whole number, and later values are held to that: 3 and 4 are taken,
  // 2.5 is refused.
  declareHookProperty(&root, QStringLiteral("pcomport"), 1);
  // Blank lines are skipped, and thisform stands for the object passed in, so no screen is needed.
  EXPECT_FALSE(runHookText(&root, QStringLiteral("\n\nthisform.pcomport = 3\n")));
  EXPECT_EQ(root.property("pcomport").toInt(), 3);
  const auto err = runHookText(&root, QStringLiteral("thisform.pcomport = 4\n\nthisform.pcomport = 2.5\n"));
  ASSERT_TRUE(err);
  EXPECT_EQ(err->line, 3);
  EXPECT_EQ(root.property("pcomport").toInt(), 4);
}

}  // namespace
}  // namespace sp::forms::test
