// The void register: the number's form and case, the blank refusal, one number saved from two
// workstations, the bill shown, the hook and its adjust window.
#include <QCalendarWidget>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>

#include "company_fixture.h"
#include "forms/framework/search/pickers.h"
#include "invoice/badrecprules.h"
#include "invoice/badrecpscreen.h"
#include "masters/adjustwindow.h"
#include "support/fitcheck.h"

namespace sp::invoice::test {
namespace {

using forms::RecordBar;

TEST(BadRecpRules, NumberForm) {
  struct Case {
    const char *typed, *stored;
    bool ok;
  } cases[] = {
      {"KM12345678", "KM12345678", true},  {" km12345678 ", "KM12345678", true},    {"", "", false},
      {"K12345678", "K12345678", false},   {"KM1234567", "KM1234567", false},       {"KM1234567A", "KM1234567A", false},
      {"1M12345678", "1M12345678", false}, {"ＫＭ12345678", "ＫＭ12345678", false},
  };
  for (const Case& c : cases) {
    const QString n = BadRecpRules::normalise(QString::fromUtf8(c.typed));
    EXPECT_EQ(n, QString::fromUtf8(c.stored)) << c.typed;
    EXPECT_EQ(BadRecpRules::wellFormed(n), c.ok) << c.typed;
  }
}

class BadRecpScreenTest : public CompanyScreens {
 protected:
  BadRecpScreen* openRegister() { return open<BadRecpScreen>("badrecp", 4, 3); }
  QLineEdit* box(QWidget* s, const char* name) {
    auto* t = s->findChild<forms::LabeledText*>(QLatin1String(name));
    return t ? t->box() : nullptr;
  }
};

// A user voids a number typed in lower case: stored upper-cased with today's date; the bill with the
// lower bill number is shown.
TEST_P(BadRecpScreenTest, TypedNumberIsStoredUpperCasedWithItsBill) {
  add("outp", {{"tradeno", "B0000009"}, {"recpno", "KM12345678"}, {"tamount", 99}, {"idno", "99999999"}});
  add("outp", {{"tradeno", "B0000002"}, {"recpno", "KM12345678"}, {"tamount", 1234.5}, {"idno", "12345675"}});
  setMark(252, 1, "2");  // amounts with two decimals
  BadRecpScreen* s = openRegister();
  ASSERT_TRUE(s);
  EXPECT_EQ(s->windowTitle(), QStringLiteral("發票作廢作業處理"));
  sp::test::expectFitsSmallScreen(s, QStringLiteral("badrecp"));
  s->bar()->click(RecordBar::New);
  type(s->numberField()->box(), QStringLiteral("km12345678"));
  EXPECT_EQ(s->numberField()->box()->text(), QStringLiteral("KM12345678"));
  QTest::keyClick(s->numberField()->box(), Qt::Key_Tab);
  EXPECT_EQ(box(s, "getkey2")->text(), QStringLiteral("B0000002")) << "the lower bill number";
  EXPECT_EQ(box(s, "getkey3")->text(), QStringLiteral("1,234.50"));
  EXPECT_EQ(box(s, "getkey4")->text(), QStringLiteral("12345675"));
  box(s, "getkey1")->setFocus();
  QApplication::processEvents();
  auto* rem = s->findChild<QPlainTextEdit*>(QStringLiteral("textget1"));
  rem->setFocus();
  QTest::keyClicks(rem, QStringLiteral("paper jam"));
  shot(s, "badrecp");
  s->bar()->click(RecordBar::Save);
  EXPECT_EQ(shown, QStringList{"存檔完畢!是否繼續"});
  EXPECT_EQ(s->condFlag(), forms::EditState::Browse);
  auto r = rows("badrecp");
  ASSERT_TRUE(r && r->first());
  EXPECT_EQ(r->text("recpno"), QStringLiteral("KM12345678"));
  EXPECT_EQ(r->date("datadate"), QDate(2026, 12, 27)) << "entering the empty date fills today";
  EXPECT_EQ(r->text("rem"), QStringLiteral("paper jam"));
  // A number no bill carries: blank bill fields, amount 0.
  s->bar()->click(RecordBar::New);
  type(s->numberField()->box(), QStringLiteral("AB00000001"));
  QTest::keyClick(s->numberField()->box(), Qt::Key_Tab);
  EXPECT_EQ(box(s, "getkey2")->text(), QString());
  EXPECT_EQ(box(s, "getkey3")->text(), QStringLiteral("0.00"));
  s->bar()->click(RecordBar::Undo);
}

TEST_P(BadRecpScreenTest, BlankOrMisformedNumberIsRefused) {
  BadRecpScreen* s = openRegister();
  ASSERT_TRUE(s);
  for (const char* typed : {"", "KM1234", "K123456789"}) {
    shown.clear();
    s->bar()->click(RecordBar::New);
    type(s->numberField()->box(), QLatin1String(typed));
    s->bar()->click(RecordBar::Save);
    EXPECT_EQ(shown, QStringList{"發票號碼格式不正確,請檢查"}) << typed;
    EXPECT_EQ(s->condFlag(), forms::EditState::Add) << "the typing stays";
    s->bar()->click(RecordBar::Undo);
  }
  EXPECT_EQ(count("badrecp"), 0);
}

// Two workstations type the same number; the second save finds it stored inside its transaction.
TEST_P(BadRecpScreenTest, OneNumberFromTwoWorkstationsIsStoredOnce) {
  BadRecpScreen* s = openRegister();
  ASSERT_TRUE(s);
  s->bar()->click(RecordBar::New);
  type(s->numberField()->box(), QStringLiteral("KM00000077"));
  QTest::keyClick(s->numberField()->box(), Qt::Key_Tab);
  EXPECT_TRUE(shown.isEmpty()) << "not stored yet when typed";
  add("badrecp", {{"recpno", "KM00000077"}});  // the other workstation saves first
  s->bar()->click(RecordBar::Save);
  EXPECT_EQ(shown, QStringList{"此編號已存在檔內"});
  EXPECT_EQ(s->condFlag(), forms::EditState::Add);
  EXPECT_EQ(s->numberField()->box()->text(), QStringLiteral("KM00000077"));
  EXPECT_EQ(count("badrecp"), 1);
  s->bar()->click(RecordBar::Undo);
}

// Carried-over data may hold a number twice: the register opens and searches over it.
TEST_P(BadRecpScreenTest, SearchShowsTheNumberOrTheFirst) {
  add("badrecp", {{"recpno", "KM00000005"}});
  add("badrecp", {{"recpno", "KM00000002"}});
  add("badrecp", {{"recpno", "KM00000002"}});
  BadRecpScreen* s = openRegister();
  ASSERT_TRUE(s);
  EXPECT_EQ(s->numberField()->box()->text().trimmed(), QStringLiteral("KM00000002"));
  s->showNumber(QStringLiteral("KM00000005"));
  EXPECT_EQ(s->numberField()->box()->text().trimmed(), QStringLiteral("KM00000005"));
  s->showNumber(QString());
  EXPECT_EQ(s->numberField()->box()->text().trimmed(), QStringLiteral("KM00000002"));
}

// The adjust window edits prg/scr_badrecp (the hook the register runs), else says it is missing.
TEST_P(BadRecpScreenTest, AdjustWindowEditsTheHookOrSaysItIsMissing) {
  BadRecpScreen* s = openRegister();
  ASSERT_TRUE(s);
  bool opened = false;
  onModal([&](QWidget* w) {
    opened = true;
    EXPECT_EQ(w->windowTitle(), QStringLiteral("調整視窗"));
    auto* a = qobject_cast<masters::AdjustWindow*>(w);
    ASSERT_TRUE(a);
    shot(a, "scr_badrecp");
    a->okButton()->click();
    a->release();
  });
  forms::openPicker(QStringLiteral("scr_badrecp"), {s, {}, 5, 20, {}});
  EXPECT_TRUE(opened);
  const QString path = QDir::toNativeSeparators(QDir(folder()).filePath(QStringLiteral("prg/Scr_badrecp")));
  EXPECT_EQ(shown, QStringList{QStringLiteral("欄位名稱調整檔(") + path + QStringLiteral("),不存在")});
}

INSTANTIATE_TEST_SUITE_P(Backends, BadRecpScreenTest, ::testing::ValuesIn(sp::test::backends()),
                         [](const auto& info) { return std::string(sp::test::backendName(info.param)); });

}  // namespace
}  // namespace sp::invoice::test

namespace sp::invoice::test {
namespace {

// The register runs prg/scr_badrecp (any case) when it opens; the adjust window edits that file and
// stores only a text the hook parser accepts.
TEST_P(BadRecpScreenTest, HookRunsAndItsEditorRefusesAFaultyText) {
  QDir(folder()).mkpath(QStringLiteral("prg"));
  const QString path = QDir(folder()).filePath(QStringLiteral("prg/scr_badrecp"));
  {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("form1.caption = \"作廢發票\"\n");
  }
  BadRecpScreen* s = openRegister();
  ASSERT_TRUE(s);
  EXPECT_EQ(s->windowTitle(), QStringLiteral("作廢發票"));
  onModal([&](QWidget* w) {
    auto* a = qobject_cast<masters::AdjustWindow*>(w);
    ASSERT_TRUE(a);
    onModal([&](QWidget* e) {
      e->findChild<QPlainTextEdit*>(QStringLiteral("editor"))->setPlainText(QStringLiteral("nonsense here\n"));
      onModal([&](QWidget* e2) { e2->findChild<QPushButton*>(QStringLiteral("quitbtn"))->click(); });
      e->findChild<QPushButton*>(QStringLiteral("okbtn"))->click();
    });
    a->okButton()->click();
    a->release();
  });
  forms::openPicker(QStringLiteral("scr_badrecp"), {s, {}, 5, 20, {}});
  EXPECT_EQ(shown, (QStringList{"請按確定鈕開始編譯程式!", QStringLiteral("調整程式") + QDir::toNativeSeparators(path) +
                                                               QStringLiteral("有誤,請修正")}));
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), QByteArray("form1.caption = \"作廢發票\"\n")) << "the refused text is not stored";
}

}  // namespace
}  // namespace sp::invoice::test

namespace sp::invoice::test {
namespace {

// The calendar key sets the void date while editing; editing changes only the date and the note.
TEST_P(BadRecpScreenTest, CalendarKeySetsTheDateOnlyWhileEditing) {
  add("badrecp", {{"recpno", "KM00000001"}, {"datadate", QDate(2026, 1, 2)}});
  BadRecpScreen* s = openRegister();
  ASSERT_TRUE(s);
  auto* key = s->findChild<QPushButton*>(QStringLiteral("calbtn"));
  ASSERT_TRUE(key);
  key->click();  // browsing: nothing opens
  s->bar()->click(RecordBar::Edit);
  onModal([](QWidget* w) {
    auto* cal = w->findChild<QCalendarWidget*>();
    ASSERT_TRUE(cal);
    cal->setSelectedDate(QDate(2026, 3, 4));
    emit cal->activated(QDate(2026, 3, 4));
  });
  key->click();
  s->bar()->click(RecordBar::Save);
  auto r = rows("badrecp");
  ASSERT_TRUE(r && r->first());
  EXPECT_EQ(r->date("datadate"), QDate(2026, 3, 4));
  EXPECT_EQ(r->text("recpno"), QStringLiteral("KM00000001"));
  EXPECT_EQ(r->count(), 1);
}

}  // namespace
}  // namespace sp::invoice::test
