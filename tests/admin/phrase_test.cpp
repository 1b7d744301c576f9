// The phrase library as its users work it, on each backend: the phrase form opened as the menu
// opens it, a group typed and saved, two workstations numbering one group, and the pick lists
// of a phrase-enabled field appending what is picked.
#include <QApplication>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <algorithm>
#include <set>

#include "admin/admin.h"
#include "admin/phrases/lookphrase.h"
#include "admin/phrases/phrasenumbers.h"
#include "admin/phrases/phrasescreen.h"
#include "forms/framework/inputs/inputs.h"
#include "forms/framework/screens/linegrid.h"
#include "forms/framework/search/seekwindow.h"
#include "frame/data/workspace.h"
#include "frame/menus/screens.h"
#include "frame/settings/settingscatalog.h"
#include "platform/db/savetransaction.h"
#include "support/fitcheck.h"
#include "support/programfixture.h"
#include "support/typing.h"

namespace sp::admin {
namespace {

using forms::EditState;
using forms::RecordBar;

const QDate kToday(2026, 12, 27);

class PhraseTest : public sp::test::ProgramFixture {
 protected:
  void SetUp() override {
    startProgram(kToday);
    if (HasFatalFailure()) return;
    createTables({"phmst", "phrase"});
    frame::setting::put(frame::setting::phraselist, '1');
    registerAdminScreens();
  }
  void TearDown() override { stopProgram(); }

  void addGroup(const char* title, int imaxno, std::initializer_list<const char*> phrases) {
    add("phmst", {{"phmstno", QString::fromUtf8(title)}, {"imaxno", imaxno}, {"datadate", QDate(2026, 1, 2)}});
    int n = 0;
    for (const char* p : phrases)
      add("phrase", {{"phmstno", QString::fromUtf8(title)}, {"phrasename", QString::fromUtf8(p)}, {"pkno", ++n}});
  }
  PhraseScreen* open() {
    auto* s = qobject_cast<PhraseScreen*>(
        frame::ScreenRegistry::instance().open(QStringLiteral("phrase"), frame::MenuPair{7, 2}));
    EXPECT_TRUE(s);
    if (s) {
      QApplication::setActiveWindow(s);
      s->activateWindow();
    }
    return s;
  }
  static void click(PhraseScreen* s, RecordBar::Button b) {
    QAbstractButton* button = s->bar()->button(b);
    ASSERT_TRUE(button->isVisible() && button->isEnabled()) << button->objectName().toStdString();
    QTest::mouseClick(button, Qt::LeftButton);
    QApplication::processEvents();
  }
  // Moves to a cell of the phrase grid, types into it and leaves it with Enter.
  static void type(PhraseScreen* s, int row, int col, const QString& text) {
    QTableView* t = s->phraseGrid()->grid();
    t->setFocus();
    const QModelIndex idx = t->model()->index(row, col);
    ASSERT_TRUE(idx.isValid()) << row << "," << col;
    t->setCurrentIndex(idx);
    t->edit(idx);
    QLineEdit* editor = nullptr;
    for (QLineEdit* e : t->viewport()->findChildren<QLineEdit*>())
      if (e->isVisible()) editor = e;
    ASSERT_TRUE(editor) << "no editor at " << row << "," << col;
    editor->selectAll();
    QTest::keyClick(editor, Qt::Key_Delete);
    editor->insert(text);
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
  }
  static QString cell(PhraseScreen* s, int row, int col) {
    auto* m = s->phraseGrid()->model();
    return m->data(m->index(row, col), Qt::DisplayRole).toString().trimmed();
  }
  // A new phrase as the last row of the grid: a move down past the last row, then its text.
  static void addPhrase(PhraseScreen* s, const QString& text) {
    QTableView* t = s->phraseGrid()->grid();
    const int rows = t->model()->rowCount();
    if (rows == 0) {
      s->phraseGrid()->enter();
    } else {
      t->setFocus();
      t->setCurrentIndex(t->model()->index(rows - 1, 0));
      QTest::keyClick(t, Qt::Key_Down);
    }
    type(s, t->model()->rowCount() - 1, 0, text);
  }

  // "text=pkno" of the stored phrases of a group, in number order; and the group's counter.
  QStringList stored(const char* group) {
    auto c = rows("phrase");
    QList<QPair<qlonglong, QString>> out;
    for (bool ok = c && c->first(); ok; ok = c->next())
      if (c->text("phmstno") == QString::fromUtf8(group)) out.append({c->integer("pkno"), c->text("phrasename")});
    std::sort(out.begin(), out.end());
    QStringList texts;
    for (const auto& [n, t] : out) texts << t + "=" + QString::number(n);
    return texts;
  }
  qlonglong counter(const char* group) {
    auto c = rows("phmst");
    for (bool ok = c && c->first(); ok; ok = c->next())
      if (c->text("phmstno") == QString::fromUtf8(group)) return c->integer("imaxno");
    return -1;
  }
  static bool distinctNumbers(const QStringList& rows) {
    std::set<QString> seen;
    for (const QString& r : rows)
      if (!seen.insert(r.section('=', -1)).second) return false;
    return true;
  }

  // Another workstation's phrase form: the same views over its own connection.
  struct Station {
    explicit Station(db::Database& d, const char* group) : ws(d) {
      g = ws.open(QStringLiteral("phmst_v"));
      EXPECT_TRUE(g);
      EXPECT_TRUE(g && g->locate([&](const db::Cursor& c) { return c.text("phmstno") == QString::fromUtf8(group); }));
      p = ws.open(QStringLiteral("phrase_v"), db::Buffering::Table);
      EXPECT_TRUE(p);
    }
    void addPhrase(const char* text) {
      p->append();
      p->setValue("phrasename", QString::fromUtf8(text));
      p->setValue("phmstno", g->text("phmstno"));
      PhraseNumbers::numberCurrent(*g, *p);
    }
    bool save() {
      db::SaveTransaction tx(ws.db());
      tx.addCursor(g, false, false);
      tx.addCursor(p, true, true);
      return tx.run().ok;
    }
    frame::Workspace ws;
    db::Cursor* g = nullptr;
    db::Cursor* p = nullptr;
  };
};

TEST_P(PhraseTest, AGroupIsAddedWithItsPhrasesNumberedAndAPickAppendsOneOfThem) {
  addGroup("共用片語", 1, {"謝謝"});
  PhraseScreen* s = open();
  ASSERT_TRUE(s);
  sp::test::expectFitsSmallScreen(s, QStringLiteral("phrase"));
  EXPECT_EQ(s->windowTitle(), "片語資料建立系統");
  for (RecordBar::Button b : {RecordBar::Search, RecordBar::Print, RecordBar::Adjust})
    EXPECT_FALSE(s->bar()->button(b)->isVisible());

  auto* calendar = s->findChild<QAbstractButton*>(QStringLiteral("cmdcalendar"));
  ASSERT_TRUE(calendar);
  EXPECT_FALSE(calendar->isEnabled()) << "the calendar works only while adding or editing";
  click(s, RecordBar::New);
  EXPECT_EQ(s->condFlag(), EditState::Add);
  EXPECT_TRUE(calendar->isEnabled());
  EXPECT_EQ(s->dateField()->box()->value().toDate(), kToday);
  // The shared group's title is taken: refused by the title box.
  sp::test::typeInto(s->titleField()->box(), "共用片語");
  EXPECT_EQ(shown, QStringList{"此編號已存在檔內"});
  shown.clear();
  sp::test::typeInto(s->titleField()->box(), "飲      料");
  EXPECT_TRUE(shown.isEmpty()) << shown.join('|').toStdString();

  addPhrase(s, "少冰");
  EXPECT_EQ(cell(s, 0, 2), "1") << "a phrase reached takes the group's next number";
  type(s, 0, 1, "A1");
  addPhrase(s, "少糖");
  addPhrase(s, "");  // left blank: not saved, its number not given back
  addPhrase(s, "去冰");
  // The copy of 少糖 takes a number of its own.
  s->phraseGrid()->grid()->setCurrentIndex(s->phraseGrid()->model()->index(1, 0));
  QTest::mouseClick(s->phraseGrid()->copyButton(), Qt::LeftButton);
  QApplication::processEvents();
  const int last = s->phraseGrid()->model()->rowCount() - 1;
  EXPECT_EQ(cell(s, last, 0), "少糖");
  EXPECT_EQ(cell(s, last, 2), "5");

  answers = {frame::kMsgNo};  // "存檔完畢!是否繼續": back to browsing
  click(s, RecordBar::Save);
  EXPECT_EQ(shown, QStringList{"存檔完畢!是否繼續"});
  EXPECT_EQ(s->condFlag(), EditState::Browse);
  EXPECT_EQ(stored("飲      料"), (QStringList{"少冰=1", "少糖=2", "去冰=4", "少糖=5"}));
  EXPECT_EQ(counter("飲      料"), 5);
  auto group = rows("phmst", QStringLiteral("phmstno = '飲      料'"));
  ASSERT_TRUE(group && group->first());
  EXPECT_EQ(group->date("datadate"), kToday);
  auto a1 = rows("phrase", QStringLiteral("phraseno = 'A1'"));
  ASSERT_TRUE(a1 && a1->first());
  EXPECT_EQ(a1->text("phrasename"), "少冰");

  // A group whose phrases were all deleted keeps its counter; the next phrase continues after it.
  click(s, RecordBar::Edit);
  for (int i = s->phraseGrid()->model()->rowCount(); i > 0; --i) {
    s->phraseGrid()->grid()->setCurrentIndex(s->phraseGrid()->model()->index(0, 0));
    QTest::mouseClick(s->phraseGrid()->deleteButton(), Qt::LeftButton);
  }
  answers = {frame::kMsgNo};
  click(s, RecordBar::Save);
  EXPECT_TRUE(stored("飲      料").isEmpty());
  EXPECT_EQ(counter("飲      料"), 5);
  click(s, RecordBar::Edit);
  addPhrase(s, "熱飲");
  addPhrase(s, "溫飲");
  answers = {frame::kMsgNo};
  click(s, RecordBar::Save);
  EXPECT_EQ(stored("飲      料"), (QStringList{"熱飲=6", "溫飲=7"}));

  // A field captioned like the group offers its phrases and the shared ones; the pick is appended.
  forms::FormSet host(QStringLiteral("host"), QStringLiteral("host"));
  ASSERT_TRUE(host.start());
  auto* field = new forms::LabeledText(QStringLiteral(" 飲      料 "), QString(), &host);
  field->enablePhrase = true;
  host.addField(field);
  host.setCondFlag(EditState::Edit);
  host.show();
  field->box()->setText(QStringLiteral("  大杯 "));
  QStringList listed;
  driveModals({on("lookphrase", [&](QWidget* m) {
    sp::test::expectFitsSmallScreen(m, QStringLiteral("lookphrase"));
    auto* grid = m->findChild<QTableView*>(QStringLiteral("Grid1"));
    for (int r = 0; grid && r < grid->model()->rowCount(); ++r)
      listed << grid->model()->data(grid->model()->index(r, 0)).toString().trimmed();
    const int at = static_cast<int>(listed.indexOf(QStringLiteral("溫飲")));
    grid->setCurrentIndex(grid->model()->index(at, 0));
    later(m->findChild<QAbstractButton*>(QStringLiteral("Command1")));
  })});
  QTest::mouseDClick(field->box(), Qt::LeftButton);
  EXPECT_EQ(stepsLeft(), 0u);
  EXPECT_EQ(field->box()->text(), "大杯溫飲");
  listed.sort();
  QStringList expected{"溫飲", "熱飲", "謝謝"};
  expected.sort();
  EXPECT_EQ(listed, expected);
  host.release();
}

TEST_P(PhraseTest, TwoWorkstationsSavingOneGroupNeverGiveANumberTwice) {
  addGroup("飲料", 3, {"少冰", "少糖", "去冰"});
  connectOther();
  PhraseScreen* s = open();
  ASSERT_TRUE(s);
  ASSERT_EQ(s->titleField()->box()->text(), "飲料");

  // The other workstation saves first: this one's copy of the counter is stale, its save fails whole.
  click(s, RecordBar::Edit);
  addPhrase(s, "微糖");
  EXPECT_EQ(cell(s, 3, 2), "4");
  {
    Station other(this->other(), "飲料");
    other.addPhrase("半糖");
    EXPECT_EQ(other.p->integer("pkno"), 4);
    ASSERT_TRUE(other.save());
  }
  click(s, RecordBar::Save);
  ASSERT_EQ(shown.size(), 1);
  EXPECT_TRUE(shown.first().startsWith("存檔不成功!請檢查及重新輸入!(0")) << shown.first().toStdString();
  EXPECT_EQ(stored("飲料"), (QStringList{"少冰=1", "少糖=2", "去冰=3", "半糖=4"}));
  EXPECT_EQ(counter("飲料"), 4);

  // Edited again, the form reads the counter again and its phrase takes the next free number.
  shown.clear();
  click(s, RecordBar::Edit);
  addPhrase(s, "微糖");
  answers = {frame::kMsgNo};
  click(s, RecordBar::Save);
  EXPECT_EQ(shown, QStringList{"存檔完畢!是否繼續"});
  EXPECT_EQ(stored("飲料"), (QStringList{"少冰=1", "少糖=2", "去冰=3", "半糖=4", "微糖=5"}));

  // This workstation saves first: the other's stale copy fails and writes nothing.
  Station other(this->other(), "飲料");
  click(s, RecordBar::Edit);
  addPhrase(s, "無糖");
  answers = {frame::kMsgNo};
  click(s, RecordBar::Save);
  other.addPhrase("多冰");
  EXPECT_EQ(other.p->integer("pkno"), 6);
  EXPECT_FALSE(other.save());
  const QStringList all = stored("飲料");
  EXPECT_EQ(all, (QStringList{"少冰=1", "少糖=2", "去冰=3", "半糖=4", "微糖=5", "無糖=6"}));
  EXPECT_TRUE(distinctNumbers(all));
  EXPECT_EQ(counter("飲料"), 6);
}

// Each pick of a field: its text, the picker's answer, the text after.
struct PickCase {
  const char* name;
  bool list;           // phraselist "1" (lookphrase) or "0" (seekphra)
  const char* before;  // the field's text
  const char* choose;  // the phrase chosen, or nullptr to cancel
  const char* after;
};

TEST_P(PhraseTest, APickIsAppendedToTheFieldsTrimmedText) {
  addGroup("備    註", 2, {"  請盡快  ", "免找零"});
  addGroup("備註", 1, {"其他組"});
  addGroup("共用片語", 1, {"謝謝"});
  addGroup("COMMDATA", 1, {"公司資料"});
  const PickCase cases[] = {
      {"list, text kept", true, "  客人 ", "免找零", "客人免找零"},
      {"list, phrase trimmed", true, "", "請盡快", "請盡快"},
      {"list, shared group", true, "A", "公司資料", "A公司資料"},
      {"list, cancelled", true, "  客人 ", nullptr, "  客人 "},
      {"seek, text kept", false, " 客人", "其他組", "客人其他組"},
      {"seek, cancelled", false, "客人", nullptr, "客人"},
  };
  forms::FormSet host(QStringLiteral("host"), QStringLiteral("host"));
  ASSERT_TRUE(host.start());
  auto* field = new forms::LabeledText(QStringLiteral("備    註"), QString(), &host);
  field->enablePhrase = true;
  host.addField(field);
  host.setCondFlag(EditState::Edit);
  host.show();
  for (const PickCase& c : cases) {
    SCOPED_TRACE(c.name);
    frame::setting::put(frame::setting::phraselist, c.list ? '1' : '0');
    field->box()->setText(QString::fromUtf8(c.before));
    QStringList listed;
    const char* window = c.list ? "lookphrase" : "seekphra";
    driveModals({on(window, [&, c](QWidget* m) {
      auto* grid = m->findChild<QTableView*>(QStringLiteral("Grid1"));
      for (int r = 0; grid && r < grid->model()->rowCount(); ++r)
        listed << grid->model()->data(grid->model()->index(r, 0)).toString().trimmed();
      if (!c.choose) {
        later(m->findChild<QAbstractButton*>(QStringLiteral("Command2")));
        return;
      }
      const int at = static_cast<int>(listed.indexOf(QString::fromUtf8(c.choose)));
      grid->setCurrentIndex(grid->model()->index(at, 0));
      QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
      QApplication::sendEvent(grid, &enter);
    })});
    QTest::mouseDClick(field->box(), Qt::LeftButton);
    EXPECT_EQ(stepsLeft(), 0u);
    EXPECT_EQ(field->box()->text(), QString::fromUtf8(c.after));
    listed.sort();
    QStringList offered = c.list ? QStringList{"請盡快", "免找零", "謝謝", "公司資料"}
                                 : QStringList{"請盡快", "免找零", "其他組", "謝謝", "公司資料"};
    offered.sort();
    // The list offers the field's group (inner blanks kept) and the shared ones; the seek window every group.
    EXPECT_EQ(listed, offered);
  }

  // A field whose group has no phrases still offers the shared ones.
  frame::setting::put(frame::setting::phraselist, '1');
  field->setCaption(QStringLiteral("地址"));
  QStringList listed;
  driveModals({on("lookphrase", [&](QWidget* m) {
    auto* grid = m->findChild<QTableView*>(QStringLiteral("Grid1"));
    for (int r = 0; grid && r < grid->model()->rowCount(); ++r)
      listed << grid->model()->data(grid->model()->index(r, 0)).toString().trimmed();
    later(m->findChild<QAbstractButton*>(QStringLiteral("Command2")));
  })});
  QTest::mouseDClick(field->box(), Qt::LeftButton);
  listed.sort();
  QStringList shared{"謝謝", "公司資料"};
  shared.sort();
  EXPECT_EQ(listed, shared);
  host.release();
}

INSTANTIATE_TEST_SUITE_P(Backends, PhraseTest, ::testing::ValuesIn(sp::test::backends()), sp::test::backendParam);

}  // namespace
}  // namespace sp::admin
