// The goods pickers and windows opened by name, on both backends: seekgood from a blank and a
// middle start (paging included), its C1/C2 columns; goodsfmt's hits, patterns and hostile text;
// the browse's sorts and quick find in Big5 order; ogoodadd's loads; getgw's formula.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFocusEvent>
#include <QHeaderView>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>

#include "forms/framework/search/hitlist.h"
#include "forms/framework/search/pickers.h"
#include "forms/framework/search/seekwindow.h"
#include "frame/data/tableaccess.h"
#include "frame/data/workspace.h"
#include "frame/messages/msgbox.h"
#include "frame/settings/globals.h"
#include "frame/settings/settings.h"
#include "frame/settings/settingscatalog.h"
#include "masters/goods/browsemodel.h"
#include "masters/goods/browserows.h"
#include "masters/goods/bulk/bulkgoodsdialog.h"
#include "masters/goods/bulk/bulklistmodel.h"
#include "masters/goods/bulk/ogoodadd.h"
#include "masters/goods/customfields.h"
#include "masters/goods/goodsbrowse.h"
#include "masters/goods/goodsfmtdialog.h"
#include "masters/goods/goodssearchdialog.h"
#include "masters/goods/goodsseekwindow.h"
#include "masters/goods/grossweightwindow.h"
#include "masters/goods/seekgood.h"
#include "masters/masters.h"
#include "platform/db/cursor.h"
#include "platform/db/pattern.h"
#include "platform/text/big5.h"
#include "schema/st_builder.h"
#include "support/fitcheck.h"
#include "support/programfixture.h"

namespace sp::masters {
namespace {

using forms::PickRequest;

// Runs the pickers as a screen would: caller_ is the form set that opens them, and its workspace
// receives the lists and work tables they make. A test stores goods, queues with whenOpen what to
// do in the window, and then opens the picker, which returns only when that window has closed.
// After that it compares the answer and what is left in the workspace.
class GoodsPick : public sp::test::ProgramFixture {
 protected:
  void SetUp() override {
    unqueued = frame::kMsgOk;            // every question answered OK
    startProgram(QDate(), Record::All);  // no working day: the pickers take none
    // A fatal assertion inside startProgram leaves only that function, so the failure has to be
    // asked for here before anything uses the program.
    if (HasFatalFailure()) return;
    registerMastersScreens();
    createTables({"goods", "sup", "kind"});
    if (HasFatalFailure()) return;
    caller_ = std::make_unique<forms::FormSet>(QStringLiteral("caller"), QStringLiteral("呼叫畫面"));
    ASSERT_TRUE(caller_->start());
  }
  void TearDown() override {
    // The form set was started inside the running program, so it goes first.
    caller_.reset();
    stopProgram();
  }

  // Stores one goods row through a cursor. The pairs in more are set after code and name, and a
  // column that refuses its value fails the test with the column's name.
  void goods(const char* code, const char* name, std::initializer_list<std::pair<const char*, QVariant>> more = {}) {
    QString err;
    // The condition 1 = 0 opens the cursor without any rows, so the save writes only the row
    // appended here.
    auto c = db::Cursor::openTable(*db_, QStringLiteral("goods"), db::Buffering::Table, &err, QStringLiteral("1 = 0"));
    ASSERT_TRUE(c) << err.toStdString();
    c->append();
    c->setValue(QStringLiteral("goodno"), QString::fromUtf8(code));
    c->setValue(QStringLiteral("goodname"), QString::fromUtf8(name));
    for (const auto& [f, v] : more) ASSERT_TRUE(c->setValue(QLatin1String(f), v)) << f;
    ASSERT_TRUE(c->save(false, &err)) << err.toStdString();
  }
  // Each field has a one-character flag at 219 + k and an eight-character caption from 180 + 8 *
  // (k - 1). Field 1 uses 220 and 180 to 187, field 2 uses 221 and 188 to 195. The caption of
  // field 5 ends at 219, right before the first flag, so k must stay within 1 to 5; showAnyCustom
  // takes the higher ones.
  static void showCustom(int k, const QString& caption) {
    frame::set2mark(219 + k, 1, QStringLiteral("1"));
    frame::set2mark(180 + 8 * (k - 1), 8, caption);
  }
  // Any of the fifteen, through the catalogue (their flags stand in two setting strings).
  static void showAnyCustom(int k, const QString& caption) {
    namespace st = frame::setting;
    st::put(st::customShownKey(st::FieldOwner::Goods, k), '1');
    st::put(st::customCaptionKey(st::FieldOwner::Goods, k), caption);
  }

  // Runs `act` on the modal window that `open` brings up, then answers what `open` answered.
  template <typename W>
  static void whenOpen(std::function<void(W*)> act) {
    // A modal window blocks its opener, so the work is queued first and the zero timer fires once
    // the window's own event loop runs. This must therefore be called before the line that opens
    // the window, and act has to close it or the opener never returns. Lambdas may capture locals
    // by reference, since the opening call is still on the stack when they run.
    QTimer::singleShot(0, [act] {
      auto* w = qobject_cast<W*>(QApplication::activeModalWidget());
      ASSERT_TRUE(w) << "window not open";
      act(w);
    });
  }
  // setText alone does not emit textEdited, the signal Qt keeps for the user's typing, so it is
  // sent by hand for code that listens to it.
  static void type(QLineEdit* box, const QString& text) {
    box->setText(text);
    emit box->textEdited(text);
  }
  // Reads only the rows the model has loaded so far; a list that pages must be fetched to its end
  // first.
  static QStringList codes(forms::CursorModel* m) {
    QStringList out;
    for (int r = 0; r < m->rowCount(); ++r) out << m->value(r, 0).toString().trimmed();
    return out;
  }

  std::unique_ptr<forms::FormSet> caller_;
};

// ---- seekgood

TEST_P(GoodsPick, SeekgoodListsFromTheStartAndPicks) {
  // The spec has blanks on both sides to show that they are cut where name and spec share a
  // column. G003 is stopped, so it must stay out of every list, even as the start code.
  goods("G001", "甲", {{"spec", " 大 "}, {"unit", "個"}});
  goods("G002", "乙");
  goods("G003", "丙", {{"stopmark", 1}});
  goods("G004", "丁");
  goods("G005", "戊");
  struct Case {
    const char* what;
    const char* start;
    int pick;  // row to pick, -1 quit, -2 F8
    QStringList listed;
    QString answer;
  };
  // The start need not be a stored code: G00 begins at G001, and G003 at G004, the next one not
  // stopped. H lies past every code, so the list is empty and OK answers twenty blanks, while
  // quitting answers NOSHOW. A picked code comes back padded to twenty characters.
  const Case cases[] = {
      {"blank start: every goods not stopped", "", 0, {"G001", "G002", "G004", "G005"}, "G001                "},
      {"middle start, a stopped start code is not listed", "G003", 1, {"G004", "G005"}, "G005                "},
      {"a part of a code starts there", "G00", -1, {"G001", "G002", "G004", "G005"}, "NOSHOW"},
      {"F8 in the code column quits", "G002", -2, {"G002", "G004", "G005"}, "NOSHOW"},
      {"after the last code: empty, OK answers blanks", "H", 0, {}, QString(20, ' ')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QStringList seen, firstRow;
    whenOpen<GoodsSeekWindow>([&](GoodsSeekWindow* w) {
      seen = codes(w->showGrid()->model());
      EXPECT_EQ(w->windowTitle(), "貨品查詢視窗");
      EXPECT_TRUE(caller_->ws().isOpen("goods_sv"));
      if (!seen.isEmpty())
        firstRow << w->showGrid()->model()->data(w->showGrid()->model()->index(0, 1), Qt::DisplayRole).toString();
      QTableView* g = w->showGrid()->grid();
      if (c.pick >= 0) {
        // With an empty list there is no row to make current, and OK is pressed as it stands.
        if (!seen.isEmpty()) g->setCurrentIndex(w->showGrid()->model()->index(c.pick, 0));
        w->showGrid()->okButton()->click();
      } else if (c.pick == -1) {
        w->showGrid()->quitButton()->click();
      } else {
        // The F8 case is about the code column, so a cell of column 0 is made current and the grid
        // gets the focus before the key is sent.
        g->setCurrentIndex(w->showGrid()->model()->index(0, 0));
        QApplication::setActiveWindow(w);
        g->setFocus();
        QTest::keyClick(g, Qt::Key_F8);
      }
    });
    // openPicker returns an optional, and value() throws if it is empty, so a picker that gives no
    // answer fails the test here.
    const QVariant answer =
        forms::openPicker("seekgood", PickRequest{caller_.get(), QString::fromUtf8(c.start), 5, 20, {}}).value();
    EXPECT_EQ(seen, c.listed);
    EXPECT_EQ(answer.toString(), c.answer);
    if (QString::fromUtf8(c.start).isEmpty()) {
      // The blank between the two is the separator; the blanks stored around the spec are gone.
      EXPECT_EQ(firstRow.value(0), "甲 大");
    }
    EXPECT_FALSE(caller_->ws().isOpen("goods_sv")) << "the list closes with the window";
  }
}

TEST_P(GoodsPick, SeekgoodReadsPagesAsTheGridScrolls) {
  db_->begin();
  for (int i = 0; i < 500; ++i)
    db_->exec(
        QStringLiteral("INSERT INTO %1 (\"goodno\", \"goodname\", \"stopmark\") VALUES (?, ?, ?)")
            .arg(db_->qualified("ST", "goods")),
        {QStringLiteral("P%1").arg(i, 4, 10, QLatin1Char('0')), QStringLiteral("貨品%1").arg(i), i % 7 == 3 ? 1 : 0});
  db_->commit();
  int expected = 0;
  // Every seventh goods is stopped, beginning with P0003. From P0120 on there are 380 codes, 54 of
  // them stopped (P0122, P0129 and so on), which leaves 326 to list.
  for (int i = 120; i < 500; ++i) expected += i % 7 == 3 ? 0 : 1;
  QStringList all;
  int firstCount = 0;
  whenOpen<GoodsSeekWindow>([&](GoodsSeekWindow* w) {
    forms::CursorModel* m = w->showGrid()->model();
    // The count is taken before anything is fetched, because it has to show the first page alone.
    firstCount = m->rowCount();
    while (m->canFetchMore({})) m->fetchMore({});
    all = codes(m);
    // The last row exists in the model only after the fetching above. F7 on it must answer its
    // code, which shows that rows from later pages can be picked like those of the first.
    w->showGrid()->grid()->setCurrentIndex(m->index(m->rowCount() - 1, 0));
    QApplication::setActiveWindow(w);
    w->showGrid()->grid()->setFocus();
    QTest::keyClick(w->showGrid()->grid(), Qt::Key_F7);
  });
  const QVariant answer =
      forms::openPicker("seekgood", PickRequest{caller_.get(), QStringLiteral("P0120"), 5, 20, {}}).value();
  EXPECT_EQ(firstCount, GoodsSeekWindow::kFirstPage);
  ASSERT_EQ(all.size(), expected);
  EXPECT_EQ(all.first(), "P0120");
  // Sorting and dropping duplicates must change nothing. Together with the count this shows that
  // no row is lost or repeated where two pages meet.
  QStringList sorted = all;
  sorted.sort();
  sorted.removeDuplicates();
  EXPECT_EQ(sorted, all) << "in code order, each once";
  EXPECT_EQ(answer.toString().trimmed(), all.last());
}

TEST_P(GoodsPick, SeekgoodKeepsBig5OrderForChineseCodes) {
  goods("丙1", "b");  // UTF-8 puts 丙 (U+4E19) before 乙 (U+4E59); Big5 has 乙 (A441) first
  goods("乙1", "a");
  goods("Z9", "z");
  // The start code must be compared in Big5 order too. From 乙 on, 丙1 still follows and Z9 lies
  // before; a comparison in UTF-8 order would leave 丙1 out.
  for (const char* start : {"", "乙"}) {
    SCOPED_TRACE(start);
    QStringList seen;
    whenOpen<GoodsSeekWindow>([&](GoodsSeekWindow* w) {
      seen = codes(w->showGrid()->model());
      w->showGrid()->quitButton()->click();
    });
    forms::openPicker("seekgood", PickRequest{caller_.get(), QString::fromUtf8(start), 5, 20, {}});
    EXPECT_EQ(seen, *start ? (QStringList{"乙1", "丙1"}) : (QStringList{"Z9", "乙1", "丙1"}));
  }
}

TEST_P(GoodsPick, SeekgoodCustomColumnsAndTheCodeBox) {
  goods("G001", "甲", {{"udcname1", "紅"}, {"udcname2", "XL"}});
  // Opens a new window on each call, so the columns follow the settings as they stand at that
  // moment. Each entry joins a column's heading and the first row's text.
  auto headers = [&] {
    QStringList h;
    whenOpen<GoodsSeekWindow>([&](GoodsSeekWindow* w) {
      forms::CursorModel* m = w->showGrid()->model();
      for (int i = 0; i < m->columnCount(); ++i)
        h << m->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString() + "=" +
                 m->data(m->index(0, i), Qt::DisplayRole).toString();
      w->showGrid()->quitButton()->click();
    });
    forms::openPicker("seekgood", PickRequest{caller_.get(), QString(), 5, 20, {}});
    return h;
  };
  // A fresh install's blank quantity decimals: none.
  const QStringList fixed{"貨品代號=G001", "貨品名稱／貨品規格=甲 ", "單位=", "目前庫存量=0"};
  EXPECT_EQ(headers(), fixed);
  // Field 2 is switched on before field 1 on purpose: once both have captions, the columns stand
  // in field order and not in the order they were set.
  showCustom(2, "尺寸");
  showCustom(1, "        ");  // shown without a caption: no column
  EXPECT_EQ(headers(), fixed + QStringList{"尺寸=XL"});
  showCustom(1, "顏色");
  EXPECT_EQ(headers(), fixed + (QStringList{"顏色=紅", "尺寸=XL"}));

  // A goods-code box names seekgood: a pick goes into the box, a quit leaves it.
  forms::KeyField field(QStringLiteral("貨品代號"), {}, caller_.get());
  // These four settings tell the box which picker to open and what it looks up; pick() then runs
  // the picker as the box's user would.
  field.lookup().showForm = "seekgood";
  field.lookup().showSelect = "goods";
  field.lookup().showOrder = "goodn";
  field.lookup().showKey = "goodno";
  caller_->setCondFlag(forms::EditState::Edit);
  whenOpen<GoodsSeekWindow>([](GoodsSeekWindow* w) { w->showGrid()->okButton()->click(); });
  field.box()->pick();
  EXPECT_EQ(field.box()->text().trimmed(), "G001");
  // A quit answers NOSHOW, as the first seekgood test shows. That text must not reach the box,
  // which still holds the earlier pick.
  whenOpen<GoodsSeekWindow>([](GoodsSeekWindow* w) { w->showGrid()->quitButton()->click(); });
  field.box()->pick();
  EXPECT_EQ(field.box()->text().trimmed(), "G001");
}

TEST_P(GoodsPick, LookgetgLeavesTheCodeInCSelgoodno) {
  QStringList defs{"goodno C(20)",  "goodname C(98)", "spec C(98)",       "supno C(10)",
                   "sgoodno C(30)", "gbarcode C(25)", "quantity N(13,3)", "ctmgno C(20)"};
  ASSERT_TRUE(frame::createdbf(frame::tempfile("F"), defs, caller_->ws()));
  // createdbf leaves the new table's name in the global xalias, and the workspace is asked for it
  // in lower case.
  db::Cursor* hits = caller_->ws().cursor(frame::globals().xalias.toLower());
  ASSERT_TRUE(hits);
  for (const char* code : {"A1", "A2"}) {
    hits->append();
    hits->setValue("goodno", code);
  }
  // The request below names no table, so the hits are made the selected one before the picker
  // opens.
  caller_->ws().select(frame::globals().xalias.toLower());
  int columns = 0;
  whenOpen<forms::HitList>([&](forms::HitList* w) {
    columns = w->showGrid()->model()->columnCount();
    // Row 1 is A2. Picking a row other than the first shows that the current row is answered and
    // not simply the top one.
    w->showGrid()->grid()->setCurrentIndex(w->showGrid()->model()->index(1, 0));
    w->showGrid()->okButton()->click();
  });
  EXPECT_EQ(forms::openPicker("lookgetg", PickRequest{caller_.get(), {}, 5, 20, {}})->toString(),
            "A2                  ");
  EXPECT_EQ(columns, 8);
  EXPECT_EQ(caller_->ws().property("cSelgoodno").toString(), "A2                  ");
  whenOpen<forms::HitList>([](forms::HitList* w) { w->showGrid()->quitButton()->click(); });
  forms::openPicker("lookgetg", PickRequest{caller_.get(), {}, 5, 20, {}});
  // Quitting writes twenty blanks over the earlier A2, so an opener that reads the property cannot
  // mistake an old pick for a new one.
  EXPECT_EQ(caller_->ws().property("cSelgoodno").toString(), QString(20, ' '));
}

// ---- goodsfmt

TEST_P(GoodsPick, GoodsfmtHitsPatternsAndHostileText) {
  // The goods come in pairs that differ in one point: 電子 is in two names, abc and ABC differ in
  // case, AB1 begins with AB while XAB only contains it, and A_B and AxB both fit the pattern A_B.
  // G07 and G08 carry quotes and a percent sign as plain text.
  add("sup", {{"supno", "S1"}, {"supname", "供應商"}});
  goods("G01", "台北電子", {{"supno", "S1"}, {"spec", "紅色"}});
  goods("G02", "台中電子", {{"supno", "S1"}, {"udcname1", "AB1"}});
  goods("G03", "abc", {{"udcname1", "XAB"}});
  goods("G04", "ABC", {{"gbarcode", "471"}});
  goods("G05", "A_B");
  goods("G06", "AxB");
  goods("G07", "x' OR '1'='1");
  goods("G08", "50%off");
  showCustom(1, "材質");
  struct Typed {
    const char* box;  // object name
    const char* text;
  };
  // One run of the dialog. The input is typed in the given order, pick says whether a hit list may
  // open and what happens in it, and message is the expected text with a leading letter that is
  // cut before comparing.
  struct Case {
    const char* what;
    std::vector<Typed> input;
    int pick;  // -2 no list may open, -1 quit the list, else the row
    QStringList listed;
    QString answer;
    const char* message = "";
  };
  const QString blanks20(20, ' ');
  // The number of hits decides the way: none gives a message and twenty blanks, one answers at
  // once, and several open the list, where quitting answers ten blanks. Here _ and % work as
  // wildcards, unlike in the goods list print, where % finds only itself. A filled code box
  // overrides the rest: G04 is answered although its name does not contain 電子.
  const Case cases[] = {
      {"no criterion: refused, the dialog stays", {}, -2, {}, "", "S 未輸入任何條件"},
      {"no hit", {{"Getkey1", "沒有"}}, -2, {}, blanks20, "W查無此資料"},
      {"one hit needs no list", {{"Getkey2", "紅"}}, -2, {}, "G01                 "},
      {"several: the list chooses", {{"Getkey1", "電子"}}, 1, {"G01", "G02"}, "G02                 "},
      {"several, list quit: ten blanks", {{"Fgetkey2", "S1"}}, -1, {"G01", "G02"}, QString(10, ' ')},
      {"case counts", {{"Getkey1", "abc"}}, -2, {}, "G03                 "},
      {"_ is any one character", {{"Getkey1", "A_B"}}, 0, {"G05", "G06"}, "G05                 "},
      {"% is any run", {{"Getkey1", "台%子"}}, 0, {"G01", "G02"}, "G01                 "},
      {"quotes and SQL text find only themselves", {{"Getkey1", "x' OR '1'='1"}}, -2, {}, "G07                 "},
      {"a custom field begins with the text", {{"Getkeyc1", "AB"}}, -2, {}, "G02                 "},
      {"barcode equals", {{"Getkey4", "471"}}, -2, {}, "G04                 "},
      {"criteria joined by AND", {{"Getkey1", "電子"}, {"Getkey2", "紅"}}, -2, {}, "G01                 "},
      {"the code box wins", {{"Getkey1", "電子"}, {"Fgetkey1", "G04"}}, -2, {}, "G04                 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    shown.clear();
    QStringList listed;
    bool listOpened = false;
    whenOpen<GoodsSearchDialog>([&](GoodsSearchDialog* d) {
      sp::test::expectFitsSmallScreen(d, QStringLiteral("goodsfmt"));
      for (const Typed& t : c.input) {
        QLineEdit* box = nullptr;
        // The named control is either a key field or a labelled text, so both kinds are tried; a
        // misspelt name finds neither and fails.
        if (auto* k = d->findChild<forms::KeyField*>(t.box)) box = k->box();
        else if (auto* l = d->findChild<forms::LabeledText*>(t.box)) box = l->box();
        ASSERT_TRUE(box) << t.box;
        // By now the name typed before has closed the code box. setText still fills a disabled
        // box, and no textEdited is sent, so the other criteria stay as they are.
        if (QString(t.box) == "Fgetkey1") box->setText(QString::fromUtf8(t.text));  // as the picker puts it
        else type(box, QString::fromUtf8(t.text));
      }
      if (c.pick != -2)
        whenOpen<forms::HitList>([&](forms::HitList* list) {
          listOpened = true;
          listed = codes(list->showGrid()->model());
          EXPECT_EQ(list->windowTitle(), "貨品資料瀏覽視窗");
          sp::test::expectFitsSmallScreen(list, QStringLiteral("lookgood"));
          if (c.pick >= 0) {
            list->showGrid()->grid()->setCurrentIndex(list->showGrid()->model()->index(c.pick, 0));
            list->showGrid()->okButton()->click();
          } else {
            list->showGrid()->quitButton()->click();
          }
        });
      d->okButton()->click();
      // A refusal leaves the dialog open, and without this quit openPicker would never return. The
      // other cases have closed it already.
      if (d->isVisible()) d->quitButton()->click();  // refused: still open
    });
    const QString answer = forms::openPicker("goodsfmt", PickRequest{caller_.get(), QString(), 5, 20, {}})->toString();
    EXPECT_EQ(listOpened, c.pick != -2);
    EXPECT_EQ(listed, c.listed);
    if (*c.message) EXPECT_EQ(shown, QStringList{QString::fromUtf8(c.message).mid(1).trimmed()});  // without its letter
    else EXPECT_TRUE(shown.isEmpty()) << shown.join("|").toStdString();
    // The refused case ends by quitting the dialog and so answers twenty blanks. It is recognised
    // by its title, so the text here and the one in the table must stay the same.
    EXPECT_EQ(answer, QString::fromUtf8(c.what) == QLatin1String("no criterion: refused, the dialog stays") ? blanks20
                                                                                                            : c.answer);
  }
  EXPECT_TRUE(QDir(frame::globals().xtemppath).entryList(QDir::Files).isEmpty())
      << "no temporary table outlives a search";
  // The hits were listed from the caller's workspace, so no alias may stay open there after any of
  // the cases.
  EXPECT_EQ(caller_->ws().aliases().size(), 0);
}

// A name search reads the name's piece index: it finds the same goods in the same order as the
// plain test of every row, for short and long texts, wildcards, letter case and names changed
// or deleted after they were stored; without the index (a database built before it, or an owner
// lacking the rights) the plain test answers alike and nothing is said.
TEST_P(GoodsPick, GoodsfmtNameSearchByPiecesFindsWhatTheWholeTableDoes) {
  // The names run from N00 in this order, which the expected lists below rely on. Among them are
  // single characters, an empty name, blanks inside, the wildcards as plain text and 𠀋, which
  // takes two UTF-16 units.
  const char* names[] = {"珍珠奶茶", "奶茶", "茶",       "紅茶拿鐵", "珍奶", "珠", "abcAB", "ABC",  "a b",
                         "A_B",      "x%y",  "大杯珍珠", "奶 茶",    "珍珠", "珍", "",      "𠀋茶", "拿鐵珍珠奶茶大杯",
                         "Tea 紅茶", "tea"};
  int k = 0;
  for (const char* n : names) goods(QStringLiteral("N%1").arg(k++, 2, 10, QLatin1Char('0')).toUtf8().constData(), n);
  // Changed and deleted after they were stored: the index follows.
  const QString table = db_->qualified(QStringLiteral("ST"), QStringLiteral("goods"));
  // N01 changes from 奶茶 to 烏龍珍珠, so it has to leave the hits for the old name and join those for
  // 珍珠.
  ASSERT_TRUE(db_->exec(QStringLiteral("UPDATE %1 SET \"goodname\" = ? WHERE \"goodno\" = ?").arg(table),
                        {QStringLiteral("烏龍珍珠"), QStringLiteral("N01")}));
  ASSERT_TRUE(db_->exec(QStringLiteral("DELETE FROM %1 WHERE \"goodno\" = ?").arg(table), {QStringLiteral("N13")}));
  goods("N13", "珍珠");  // the same code again, a new row
  const char* typed[] = {"珍珠", "奶茶",      "茶",   "珍",   "珠奶", "珍珠奶茶", "奶 茶", "a",     "A",
                         "AB",   "b",         "A_B",  "a%B",  "x%y",  "%",        "_",     "珍%茶", "𠀋",
                         "𠀋茶", "紅茶拿鐵X", "龍珍", "烏龍", "tea",  "Tea 紅",   "沒有"};
  // Collects the codes a search finds. With several hits searchGoods calls the function given,
  // which reads them from the selected work table in their order; a single hit comes back in
  // r.goodno without that call, so it is added afterwards.
  auto hits = [&](const QString& text) {
    GoodsSearchCriteria c;
    c.name = text;
    QStringList listed;
    const GoodsSearchResult r = searchGoods(caller_->ws(), goodsSearchOk(c).conditions, [&] {
      db::Cursor* cur = caller_->ws().cursor(caller_->ws().selectedAlias());
      for (bool more = cur && cur->first(); more; more = cur->next()) listed << cur->text("goodno").trimmed();
      return lookgoodAnswer(false);
    });
    if (r.hits == 1) listed << r.goodno.trimmed();
    return listed;
  };
  // The yardstick: the same conditions as one WHERE clause over the whole table, in Big5 code
  // order with the row id settling ties. Building both sides from goodsSearchOk means only the way
  // of searching differs.
  auto plain = [&](const QString& text) {
    GoodsSearchCriteria c;
    c.name = text;
    QVariantList binds;
    const QString where = goodsConditionSql(*db_, goodsSearchOk(c).conditions, &binds);
    QList<QVariantList> rows;
    EXPECT_TRUE(db_->select(QStringLiteral("SELECT \"goodno\" FROM %1 WHERE %2 ORDER BY %3, \"_rowid\"")
                                .arg(table, where, db_->big5Order(QStringLiteral("\"goodno\""))),
                            binds, &rows));
    QStringList out;
    for (const QVariantList& row : rows) out << row.value(0).toString().trimmed();
    return out;
  };
  QStringList wanted;
  for (const char* t : typed) {
    const QStringList p = plain(QString::fromUtf8(t));
    wanted << p.join(',');
    EXPECT_EQ(hits(QString::fromUtf8(t)), p) << t;
  }
  // Two lists are written out, because equal answers alone would also hold if both searches found
  // nothing. N01 is here only because of its new name, and N13 as the row stored again.
  EXPECT_EQ(wanted.value(0), "N00,N01,N11,N13,N17") << "fixture";
  EXPECT_EQ(wanted.value(3), "N00,N01,N04,N11,N13,N14,N17");
  // The search reads the piece index, not every row.
  QVariantList binds;
  const QString candidates =
      db::pieceCandidates(*db_, *db_->tableDef(QStringLiteral("goods")), "goodname", "%珍珠%", &binds);
  ASSERT_FALSE(candidates.isEmpty());
  if (!db_->isSqlite()) {
    ASSERT_TRUE(db_->exec("SET enable_seqscan = off"));  // a few rows: the plan, not the size
  }
  QString sql = QStringLiteral("SELECT \"goodno\" FROM %1 WHERE %2").arg(table, candidates);
  // The binds go in from left to right, each taking the first question mark left. The quotes are
  // added by hand, which suits the plain pieces of this one pattern.
  for (const QVariant& b : binds) sql.replace(sql.indexOf('?'), 1, "'" + b.toString() + "'");  // no plan of binds
  QList<QVariantList> plan;
  ASSERT_TRUE(db_->select((db_->isSqlite() ? "EXPLAIN QUERY PLAN " : "EXPLAIN ") + sql, {}, &plan))
      << db_->lastError().toStdString();
  // SQLite gives the readable part of a plan in its fourth column, PostgreSQL in its first.
  QStringList lines;
  for (const QVariantList& r : plan) lines << (db_->isSqlite() ? r.value(3) : r.value(0)).toString();
  EXPECT_TRUE(lines.join('\n').contains("goods_goodpcna")) << lines.join('\n').toStdString();
  // The setting belongs to the connection, which the searches below still use.
  if (!db_->isSqlite()) db_->exec("RESET enable_seqscan");
  // Without the index.
  const QString drop = db_->isSqlite() ? QStringLiteral("DROP TRIGGER \"goods__side_upd\"")
                                       : QStringLiteral("DROP INDEX %1.\"goods_goodpcna\"").arg(db_->schemaOf("ST"));
  // On SQLite the trigger is dropped, on PostgreSQL the index itself. In both cases
  // pieceCandidates must notice and return nothing, which sends the search to the plain test.
  ASSERT_TRUE(db_->exec(drop)) << db_->lastError().toStdString();
  binds.clear();
  EXPECT_TRUE(
      db::pieceCandidates(*db_, *db_->tableDef(QStringLiteral("goods")), "goodname", "%珍珠%", &binds).isEmpty());
  shown.clear();
  // The lists in wanted were made before the drop, and no goods have changed since, so they must
  // come out the same.
  for (int i = 0; i < static_cast<int>(std::size(typed)); ++i)
    EXPECT_EQ(hits(QString::fromUtf8(typed[i])).join(','), wanted[i]) << typed[i];
  // Texts without a hit rightly report that nothing was found. With those removed, anything left
  // would be a remark about the lost index.
  shown.removeAll(QStringLiteral("查無此資料"));
  EXPECT_TRUE(shown.isEmpty()) << shown.join('|').toStdString();
}

TEST_P(GoodsPick, GoodsfmtEnablingRule) {
  GoodsSearchDialog d(caller_.get());
  ASSERT_TRUE(d.start());
  // One digit for each box, 1 for open. The code box is the first digit and the category box the
  // last, so 0111111 means that only the code box is closed.
  auto enabled = [&] {
    QString s;
    for (int i = 0; i <= kBoxCategory; ++i) s += d.box(i)->isEnabled() ? '1' : '0';
    return s;
  };
  EXPECT_EQ(enabled(), "1111111");
  type(d.nameBox()->box(), "A");
  EXPECT_EQ(enabled(), "0111111");
  type(d.specBox()->box(), "B");
  // The name box still holds A at this point, yet the code box opens: emptying any one criterion
  // is enough, not only the last.
  type(d.specBox()->box(), "");
  EXPECT_EQ(enabled(), "1111111") << "emptying one criterion opens the code box again";
  EXPECT_EQ(d.nameBox()->box()->text(), "A");
  // It works in the other direction too: a typed code closes the six others, and their texts are
  // kept.
  type(d.codeField()->box(), "G1");
  EXPECT_EQ(enabled(), "1000000");
  EXPECT_EQ(d.nameBox()->box()->text(), "A") << "disabling keeps the text";
  EXPECT_EQ(d.columnsShown(), 1);

  // With every custom field shown the boxes need three columns in place of one. The settings are
  // changed first and a new dialog is started, which must still fit a small screen.
  for (int k = 1; k <= kPickCustomFields; ++k) showAnyCustom(k, QStringLiteral("欄%1").arg(k));
  GoodsSearchDialog wide(caller_.get());
  ASSERT_TRUE(wide.start());
  EXPECT_EQ(wide.columnsShown(), 3);
  sp::test::expectFitsSmallScreen(&wide, QStringLiteral("goodsfmt-wide"));
}

// ---- lookgoodbrs

TEST_P(GoodsPick, BrowseSortsAndQuickFindInBig5Order) {
  add("sup", {{"supno", "S2"}, {"supname", "二號商"}});
  add("sup", {{"supno", "S1"}, {"supname", "一號商"}});
  // The codes mix upper and lower case, and capitals come first, so b01 stands last. Two goods
  // have no supplier, and S9 names one that is not stored.
  goods("b01", "甲", {{"supno", "S2"}, {"gbarcode", "9"}});
  goods("B02", "乙", {{"supno", "S1"}, {"stopmark", 1}});
  goods("B03", "張三", {{"sgoodno", "Z"}});
  goods("A04", "丙", {{"supno", "S9"}});
  goods("A05", "張");
  // The steps run in one window and build on each other: a step with no sort item keeps the order
  // of the one before, and order, current row and tint are checked after each.
  struct Step {
    const char* sort;   // typed into the sort box; nullptr keeps it
    const char* find;   // the quick find; nullptr none
    QStringList order;  // codes in the grid's order
    int current;        // the current row, -1 none
    int tint;           // tinted column, -1 none
  };
  // A find goes to the first row not below the text: B gives B02 in row 2, while a sorts after the
  // capitals and gives b01 in row 4. Past the last value, as with c, no row is current. Choosing
  // another sort goes back to row 0 although the find box keeps its text. A text that is no sort
  // item removes the tint but leaves the order, so 張三 is still looked up by name.
  const Step steps[] = {
      {nullptr, nullptr, {"A04", "A05", "B02", "B03", "b01"}, 0, 0},
      {nullptr, "B", {"A04", "A05", "B02", "B03", "b01"}, 2, 0},
      {nullptr, "a", {"A04", "A05", "B02", "B03", "b01"}, 4, 0},  // case counts: "a" after "B"
      {nullptr, "c", {"A04", "A05", "B02", "B03", "b01"}, -1, 0},
      {"貨品名稱", nullptr, {"B02", "A04", "b01", "A05", "B03"}, 0, 1},  // 乙 丙 甲 張 張三
      {nullptr, "張", {"B02", "A04", "b01", "A05", "B03"}, 3, 1},
      {nullptr, "丁", {"B02", "A04", "b01", "A05", "B03"}, 1, 1},  // 丁 (A442) right after 乙 (A441)
      {nullptr, "", {"B02", "A04", "b01", "A05", "B03"}, 0, 1},
      {"規", "張三", {"B02", "A04", "b01", "A05", "B03"}, 4, -1},         // no item: the name order stays
      {"主供應商", nullptr, {"A05", "B03", "B02", "b01", "A04"}, 0, 10},  // blanks first, in code order
  };
  QStringList problems;
  QString picked;
  whenOpen<GoodsBrowse>([&](GoodsBrowse* w) {
    sp::test::expectFitsSmallScreen(w, QStringLiteral("lookgoodbrs"));
    EXPECT_EQ(w->model()->columnCount(), 19);
    EXPECT_EQ(w->model()->headerData(11, Qt::Horizontal, Qt::DisplayRole).toString(), "廠商名稱");
    int n = 0;
    for (const Step& s : steps) {
      ++n;
      if (s.sort) w->sortBox()->setEditText(QString::fromUtf8(s.sort));
      if (s.find) {
        w->findBox()->box()->setText(QString::fromUtf8(s.find));
        // The quick find runs when its box loses the focus. The event is sent straight to the box,
        // so the test does not depend on which window has the focus.
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(w->findBox()->box(), &out);
      }
      QStringList order;
      for (int r = 0; r < w->model()->rowCount(); ++r)
        order << w->model()->data(w->model()->index(r, 0), Qt::DisplayRole).toString();
      // Differences are collected with the number of their step and shown together after the
      // window has closed.
      if (order != s.order) problems << QStringLiteral("step %1 order %2").arg(n).arg(order.join(","));
      if (w->currentRow() != s.current) problems << QStringLiteral("step %1 current %2").arg(n).arg(w->currentRow());
      if (w->model()->tint() != s.tint) problems << QStringLiteral("step %1 tint %2").arg(n).arg(w->model()->tint());
    }
    if (w->model()->tint() >= 0) {
      EXPECT_EQ(w->model()->headerData(w->model()->tint(), Qt::Horizontal, Qt::BackgroundRole).value<QColor>(),
                QColor(236, 236, 255));
    }
    // The last step sorted by main supplier, column 10. Its cells carry the colour and those of
    // the code column stay white.
    EXPECT_EQ(w->model()->data(w->model()->index(0, 10), Qt::BackgroundRole).value<QColor>(), QColor(128, 255, 128));
    EXPECT_EQ(w->model()->data(w->model()->index(0, 0), Qt::BackgroundRole).value<QColor>(), QColor(255, 255, 255));
    // In supplier order row 4 is A04 with the unknown S9, and row 3 is b01 with S2.
    EXPECT_EQ(w->model()->data(w->model()->index(4, 11), Qt::DisplayRole).toString(), "")
        << "no such supplier: no name";
    EXPECT_EQ(w->model()->data(w->model()->index(3, 11), Qt::DisplayRole).toString(), "二號商");
    // Earlier messages are removed so that the count below concerns the hook button alone.
    shown.clear();
    w->hookButton()->click();  // no hook file yet
    EXPECT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.value(0).startsWith("欄位名稱及程式調整檔(") &&
                shown.value(0).endsWith("Scr_lookgoodbrs),不存在"))
        << shown.value(0).toStdString();
    // Row 1 in supplier order is B03. In code order it would be A05, so the answer shows that the
    // pick follows the sort on screen.
    w->grid()->setCurrentIndex(w->model()->index(1, 0));
    w->okButton()->click();
  });
  picked = forms::openPicker("lookgoodbrs", PickRequest{caller_.get(), QString(20, ' '), 5, 20, {}})->toString();
  EXPECT_TRUE(problems.isEmpty()) << problems.join("\n").toStdString();
  EXPECT_EQ(picked, "B03                 ");

  // Past every value no row is current: OK writes blanks; quit leaves cGoodno.
  whenOpen<GoodsBrowse>([](GoodsBrowse* w) {
    w->findBox()->box()->setText("zzz");
    w->quickFind();
    w->okButton()->click();
  });
  EXPECT_EQ(forms::openPicker("lookgoodbrs", PickRequest{caller_.get(), QString("B03"), 5, 20, {}})->toString(),
            QString(20, ' '));
  // Quitting hands back the code the opener passed, unpadded, whereas OK without a current row
  // replaces it with blanks.
  whenOpen<GoodsBrowse>([](GoodsBrowse* w) { w->quitButton()->click(); });
  EXPECT_EQ(forms::openPicker("lookgoodbrs", PickRequest{caller_.get(), QString("B03"), 5, 20, {}})->toString(), "B03");
}

// The browse reads its rows a page at a time: it opens with the first page and reads on as the
// grid scrolls to every row, scrolling down and back up across pages keeps the order, a quick
// find lands beyond the pages read, and the pick answers the row shown.
TEST_P(GoodsPick, BrowsePagesKeepTheOrderAcrossPages) {
  const QString names = QStringLiteral("甲乙丙丁張三");
  struct Row {
    QString code, name;
  };
  QList<Row> rows;
  // Four full pages and a part of a fifth, so the end of the list does not fall on a page's edge.
  const int n = 4 * masters::BrowseRows::kPage + 57;
  db_->begin();
  const QString sql = QStringLiteral("INSERT INTO %1 (\"goodno\", \"goodname\") VALUES (?, ?)")
                          .arg(db_->qualified(QStringLiteral("ST"), QStringLiteral("goods")));
  for (int i = 0; i < n; ++i) {
    // Codes stored out of order, names with many ties.
    const Row r{QStringLiteral("P%1").arg((i * 137) % n, 3, 10, QLatin1Char('0')),
                QString(names.at(i % names.size())) + QString::number(i % 7)};
    ASSERT_TRUE(db_->exec(sql, {r.code, r.name})) << db_->lastError().toStdString();
    rows << r;
  }
  db_->commit();
  auto byCode = rows, byName = rows;
  std::sort(byCode.begin(), byCode.end(), [](const Row& a, const Row& b) { return a.code < b.code; });
  // The order the browse has to keep: names by their Big5 bytes, equal names by code. Without the
  // second part, rows with the same name could change places between pages.
  std::stable_sort(byName.begin(), byName.end(), [](const Row& a, const Row& b) {
    const QByteArray ka = text::big5Key(a.name), kb = text::big5Key(b.name);
    return ka != kb ? ka < kb : a.code < b.code;
  });
  QStringList problems;
  QString picked, expected;
  whenOpen<GoodsBrowse>([&](GoodsBrowse* w) {
    BrowseModel* m = w->model();
    auto code = [m](int r) { return m->data(m->index(r, 0), Qt::DisplayRole).toString(); };
    // Scrolled to the end again and again, as far as it reads.
    auto scrollToTheEnd = [w, m] {
      // Reaching the bottom makes the grid ask for more rows, and processEvents lets that happen.
      // The loop ends when a round brings no new row.
      for (int last = -1; m->rowCount() != last;) {
        last = m->rowCount();
        w->grid()->scrollToBottom();
        QCoreApplication::processEvents();
      }
    };
    if (m->rowCount() != masters::BrowseRows::kPage)
      problems << QStringLiteral("opened with %1 rows").arg(m->rowCount());
    scrollToTheEnd();
    if (m->rowCount() != n) problems << QStringLiteral("rows %1").arg(m->rowCount());
    for (int r = 0; r < n; ++r)
      if (code(r) != byCode[r].code) problems << QStringLiteral("code order row %1: %2").arg(r).arg(code(r));
    w->sortBox()->setEditText(QStringLiteral("貨品名稱"));
    // A quick find lands past the first page, then the rows above it are read going up.
    // A name beyond the first page and far from the end.
    QString target;
    int at = -1;
    // Looks for a name that starts past the first page with more than three pages after it. It
    // must differ from the name before it, because a quick find lands on the first of equal names.
    // If none fits, at stays -1 and the next check reports it.
    for (int k = 0; k < byName.size() && target.isEmpty(); ++k)
      if (k > masters::BrowseRows::kPage && k + 3 * masters::BrowseRows::kPage < n &&
          byName[k - 1].name != byName[k].name) {
        target = byName[k].name;
        at = k;
      }
    if (at <= masters::BrowseRows::kPage) problems << QStringLiteral("fixture: %1 on the first page").arg(at);
    w->findBox()->box()->setText(target);
    w->quickFind();
    if (w->currentRow() != at) problems << QStringLiteral("quick find row %1, wanted %2").arg(w->currentRow()).arg(at);
    // The list must know the rows down to the one found, but not all of them; a count of n would
    // mean that the find had read the whole table.
    if (m->rowCount() <= at || m->rowCount() >= n)
      problems << QStringLiteral("after the quick find %1 rows known").arg(m->rowCount());
    // Reading upwards from the found row asks for the pages in reverse, and they must still join
    // without a gap.
    for (int r = at; r >= 0; --r)
      if (code(r) != byName[r].code) problems << QStringLiteral("name order going up, row %1: %2").arg(r).arg(code(r));
    scrollToTheEnd();
    if (m->rowCount() != n) problems << QStringLiteral("rows after the quick find %1").arg(m->rowCount());
    for (int r = at; r < n; ++r)
      if (code(r) != byName[r].code)
        problems << QStringLiteral("name order going down, row %1: %2").arg(r).arg(code(r));
    // Past every value: every row known, none current.
    w->sortBox()->setEditText(QStringLiteral("貨品代號"));
    // Every code begins with P, so Z lies past them all. The row count is then complete, and the
    // two last rows must be right without scrolling there.
    w->findBox()->box()->setText(QStringLiteral("Z"));
    w->quickFind();
    if (m->rowCount() != n || w->currentRow() != -1)
      problems << QStringLiteral("past the end: %1 rows, row %2").arg(m->rowCount()).arg(w->currentRow());
    if (code(n - 1) != byCode[n - 1].code || code(n - 2) != byCode[n - 2].code)
      problems << QStringLiteral("the last rows");
    w->sortBox()->setEditText(QStringLiteral("貨品名稱"));
    w->findBox()->box()->setText(target);
    w->quickFind();
    // The position is the same as before, although the list was sorted by code in between and read
    // to its end.
    expected = byName[at].code;
    w->okButton()->click();
  });
  picked = forms::openPicker("lookgoodbrs", PickRequest{caller_.get(), QString(20, ' '), 5, 20, {}})->toString();
  EXPECT_TRUE(problems.isEmpty()) << problems.mid(0, 10).join("\n").toStdString();
  EXPECT_EQ(picked, text::big5Pad(expected, 20));
}

// A quick find far down the list counts no further than its limit: the found row stands one page
// down a list that starts a page above it, current and shown; scrolling up reads the pages above
// until the list starts at its first row again, scrolling down reads on to the end, in order, in
// either sort; an empty find goes back to the first row, and a text past every value leaves no
// row current.
TEST_P(GoodsPick, BrowseQuickFindFarDownReadsAroundTheFoundRow) {
  constexpr int kPage = masters::BrowseRows::kPage;
  const int n = 5 * kPage + 57;
  struct Row {
    QString code, name;
  };
  QList<Row> rows;
  db_->begin();
  const QString sql = QStringLiteral("INSERT INTO %1 (\"goodno\", \"goodname\") VALUES (?, ?)")
                          .arg(db_->qualified(QStringLiteral("ST"), QStringLiteral("goods")));
  for (int i = 0; i < n; ++i) {
    // The codes are spread as in the test before, here with the prime 211 and four digits. The
    // names repeat every 97 rows and differ only in their digits, so plain text comparison gives
    // their order.
    const Row r{QStringLiteral("Q%1").arg((i * 211) % n, 4, 10, QLatin1Char('0')),
                QStringLiteral("品%1").arg(i % 97, 2, 10, QLatin1Char('0'))};
    ASSERT_TRUE(db_->exec(sql, {r.code, r.name})) << db_->lastError().toStdString();
    rows << r;
  }
  db_->commit();
  auto byCode = rows, byName = rows;
  std::sort(byCode.begin(), byCode.end(), [](const Row& a, const Row& b) { return a.code < b.code; });
  std::sort(byName.begin(), byName.end(),
            [](const Row& a, const Row& b) { return a.name != b.name ? a.name < b.name : a.code < b.code; });
  QStringList problems;
  whenOpen<GoodsBrowse>([&](GoodsBrowse* w) {
    // The rows looked for below lie beyond three pages; the low limit makes the find give up
    // counting and start the list near the row instead.
    w->setFindCountLimit(50);
    BrowseModel* m = w->model();
    auto code = [m](int r) { return m->data(m->index(r, 0), Qt::DisplayRole).toString(); };
    // The events are processed so that scrolling and reading set off by the find are done before
    // the checks.
    auto find = [w](const QString& text) {
      w->findBox()->box()->setText(text);
      w->quickFind();
      QCoreApplication::processEvents();
    };
    struct Sort {
      const char* item;
      const QList<Row>* order;
      int at;  // the row found, far down
      QString text;
    };
    const int at = 3 * kPage + 17;
    const Sort sorts[] = {{"貨品代號", &byCode, at, byCode[at].code},
                          {"貨品名稱", &byName,
                           static_cast<int>(std::find_if(byName.begin(), byName.end(),
                                                         [&](const Row& r) { return r.name == byName[at].name; }) -
                                            byName.begin()),
                           byName[at].name}};
    for (const Sort& s : sorts) {
      const QString what = QString::fromUtf8(s.item) + QLatin1Char(' ');
      const QList<Row>& order = *s.order;
      w->sortBox()->setEditText(QString::fromUtf8(s.item));
      find(s.text);
      const int cur = w->currentRow();
      // The list now starts one page above the row found. With at = 3 * kPage + 17, row 0 shows
      // the goods at 2 * kPage + 17 of the full order, and the one found stands at row kPage.
      if (cur != kPage || code(cur) != order[s.at].code)
        problems << what + QStringLiteral("found at row %1: %2").arg(cur).arg(code(cur));
      if (m->rowCount() < 2 * kPage || code(0) != order[s.at - kPage].code || !w->rows().canReadBefore())
        problems << what + QStringLiteral("%1 rows from %2").arg(m->rowCount()).arg(code(0));
      if (!w->grid()->viewport()->rect().intersects(w->grid()->visualRect(m->index(cur, 0))))
        problems << what + QStringLiteral("the found row not shown");
      // Each scroll to the top puts another page in front, until the list starts at its true first
      // row. The guard ends the loop after twenty rounds, so a list that never gets there fails
      // and does not hang.
      for (int guard = 0; w->rows().canReadBefore() && guard < 20; ++guard) {
        w->grid()->scrollToTop();
        QCoreApplication::processEvents();
      }
      // Rows put in front move the current one down. It must still be the same goods, now at its
      // place in the full order.
      if (w->currentRow() != s.at || code(w->currentRow()) != order[s.at].code)
        problems << what + QStringLiteral("after scrolling up the current row %1").arg(w->currentRow());
      for (int last = -1; m->rowCount() != last;) {
        last = m->rowCount();
        w->grid()->scrollToBottom();
        QCoreApplication::processEvents();
      }
      if (m->rowCount() != n) problems << what + QStringLiteral("%1 rows at the end").arg(m->rowCount());
      // The smaller of the two counts keeps the comparison inside both lists when the row count is
      // already wrong.
      for (int r = 0; r < std::min(n, m->rowCount()); ++r)
        if (code(r) != order[r].code) problems << what + QStringLiteral("row %1: %2").arg(r).arg(code(r));
    }
    w->sortBox()->setEditText(QStringLiteral("貨品代號"));
    // The find goes far down first, so that the empty one has to bring back a list that no longer
    // starts at its first row.
    find(byCode[at].code);
    find(QString());
    if (w->currentRow() != 0 || code(0) != byCode[0].code || w->rows().canReadBefore())
      problems << QStringLiteral("an empty find: row %1, %2").arg(w->currentRow()).arg(code(0));
    find(QStringLiteral("Z"));
    if (w->currentRow() != -1 || code(m->rowCount() - 1) != byCode[n - 1].code)
      problems << QStringLiteral("past the end: row %1").arg(w->currentRow());
    w->quitButton()->click();
  });
  forms::openPicker("lookgoodbrs", PickRequest{caller_.get(), QString(20, ' '), 5, 20, {}});
  EXPECT_TRUE(problems.isEmpty()) << problems.mid(0, 10).join("\n").toStdString();
}

// Every page of every sort is a read of an index in its order, never a sort of the goods: with
// sorting and whole-table scans made dear, the plan still shows the index and no sort.
TEST_P(GoodsPick, BrowsePagesAreRangesOfAnIndex) {
  goods("A1", "甲");
  BrowseRows rows;
  ASSERT_TRUE(rows.load(*db_));
  const bool pg = !db_->isSqlite();
  // These settings make PostgreSQL avoid sorts and table scans where it has another way. If one
  // still appears in the plan, no index could serve the page.
  if (pg) {
    ASSERT_TRUE(db_->exec("SET enable_sort = off"));
    ASSERT_TRUE(db_->exec("SET enable_seqscan = off"));
  }
  for (const QString& item : BrowseRows::sortItems()) {
    rows.sortBy(BrowseRows::sortColumn(item));
    const QStringList statements = rows.pageStatements();
    ASSERT_EQ(statements.size(), 4);
    for (int k = 0; k < statements.size(); ++k) {
      // Values written in: a row's key ends in its row id.
      QString sql = statements[k];
      const qsizetype marks = sql.count(QLatin1Char('?'));
      // The placeholders are replaced from left to right. In statements 1 and 2 the last one is
      // compared with the row id and gets a number; the others take a text.
      for (qsizetype m = 0; m < marks; ++m)
        sql.replace(sql.indexOf(QLatin1Char('?')), 1, k == 1 || k == 2 ? (m + 1 == marks ? "1" : "'A'") : "'A'");
      QList<QVariantList> plan;
      ASSERT_TRUE(db_->select((pg ? "EXPLAIN " : "EXPLAIN QUERY PLAN ") + sql, {}, &plan))
          << db_->lastError().toStdString();
      QStringList lines;
      for (const QVariantList& r : plan) lines << (pg ? r.value(0) : r.value(3)).toString();
      const QString text = lines.join('\n');
      const std::string what = (item + QStringLiteral(" #%1\n").arg(k) + text).toStdString();
      if (pg) {
        EXPECT_FALSE(text.contains("Sort")) << what;
        EXPECT_TRUE(text.contains(QRegularExpression("Index Scan( Backward)? using goods_\\w+ on goods g"))) << what;
        // Statement 0 reads from the beginning and has no bound. The others start from a given
        // place, so the index must narrow them: an Index Cond in PostgreSQL, a SEARCH and not a
        // SCAN in SQLite.
        if (k > 0) {
          EXPECT_TRUE(text.contains("Index Cond")) << what;
        }
      } else {
        // SQLite names a temporary B-tree in its plan when it has to sort rows itself.
        EXPECT_FALSE(text.contains("TEMP B-TREE")) << what;
        EXPECT_TRUE(
            text.contains(QRegularExpression(k > 0 ? "SEARCH g USING INDEX goods_" : "SCAN g USING INDEX goods_")))
            << what;
      }
    }
  }
  if (pg) {
    db_->exec("RESET enable_sort");
    db_->exec("RESET enable_seqscan");
  }
}

// ---- ogoodadd

TEST_P(GoodsPick, BulkLoadsAddUpAndOnlyTickAndQuantityTakeTyping) {
  for (const char* k : {"K1", "K2", "K3"}) add("kind", {{"kindno", k}});
  goods("G1", "紅茶", {{"kindno", "K1"}, {"listprice", 30}});
  goods("G2", "綠茶", {{"kindno", "K2"}, {"listprice", 25}});
  // Stopped goods are loaded here all the same, unlike in seekgood.
  goods("G3", "奶茶", {{"kindno", "K3"}, {"stopmark", 1}});
  QStringList first, second, third, flags;
  QString defaults;
  const QString alias = [&] {
    whenOpen<BulkGoodsDialog>([&](BulkGoodsDialog* d) {
      // The dialog opens with the lowest and the highest goods code; of the categories only the
      // upper bound is filled, with the highest one.
      defaults = d->fromCode()->box()->text() + "-" + d->toCode()->box()->text() + "/" + d->kindFrom()->currentText() +
                 "-" + d->kindTo()->currentText();
      auto rows = [d] {
        QStringList out;
        for (int r = 0; r < d->model()->rowCount(); ++r) out << d->model()->value(r, 1).toString();
        return out;
      };
      sp::test::expectFitsSmallScreen(d, QStringLiteral("ogoodadd"));
      d->kindFrom()->setEditText("K2");  // with the upper bound K3: K2 and K3
      d->loadButton()->click();
      first = rows();
      // The lower bound still says K2, but without an upper one it counts for nothing. So 紅 finds
      // G1 of category K1, which is added below the two goods already listed.
      d->kindTo()->setEditText("");  // no upper bound: no category filter at all
      type(d->nameBox()->box(), "紅");
      d->loadButton()->click();
      second = rows();
      type(d->nameBox()->box(), "咖啡");
      d->loadButton()->click();  // nothing: nothing added
      third = rows();
      BulkListModel* m = d->model();
      // E marks a cell that can be edited and C one that can be ticked: only column 0 takes a tick
      // and only column 4, the quantity, takes typing. setData must refuse the other columns as
      // well, as the name shows.
      for (int c = 0; c < m->columnCount(); ++c)
        flags << QStringLiteral("%1%2").arg(m->flags(m->index(0, c)) & Qt::ItemIsEditable ? "E" : "-",
                                            m->flags(m->index(0, c)) & Qt::ItemIsUserCheckable ? "C" : "-");
      EXPECT_FALSE(m->setData(m->index(0, 2), "改名", Qt::EditRole));
      // Row 2 is G1, the goods loaded last. Ticking it shows that a later load can be picked from
      // like the first.
      EXPECT_TRUE(m->setData(m->index(2, 0), Qt::Checked, Qt::CheckStateRole));
      EXPECT_TRUE(m->setData(m->index(2, 4), "3", Qt::EditRole));
      EXPECT_EQ(m->data(m->index(2, 0), Qt::CheckStateRole).toInt(), Qt::Checked);
      d->okButton()->click();
    });
    return openBulkGoods(caller_.get());
  }();
  EXPECT_EQ(defaults, "G1-G3/-K3");
  EXPECT_EQ(first, (QStringList{"G2", "G3"}));
  EXPECT_EQ(second, (QStringList{"G2", "G3", "G1"}));
  EXPECT_EQ(third, second);
  EXPECT_EQ(flags, (QStringList{"-C", "--", "--", "--", "E-", "--", "--"}));
  ASSERT_FALSE(alias.isEmpty());
  db::Cursor* work = caller_->ws().cursor(alias);
  ASSERT_TRUE(work);
  EXPECT_EQ(caller_->selectedAlias(), alias);
  QString message;
  // Removes the rows without a tick from the work table. What stays has the quantity typed and the
  // list price, 30, as its sale price.
  ASSERT_TRUE(BulkGoodsSelection::keepTicked(*work, &message));
  ASSERT_EQ(work->count(), 1);
  EXPECT_EQ(work->text("goodno"), "G1");
  EXPECT_EQ(work->num("tradeqty").toString(3), "3.000");
  EXPECT_EQ(work->num("saleprice").toString(0), "30");
  // With openBulkGoods the work table belongs to the opener, who erases it after use; asked for by
  // name, the picker does that itself.
  frame::erasetemp(alias, caller_->ws());

  // Close empties the list: the opener finds nothing. Shown custom fields come in three to a row.
  for (int k : {1, 2, 4, 9, 15}) showAnyCustom(k, QStringLiteral("自定%1").arg(k));
  whenOpen<BulkGoodsDialog>([](BulkGoodsDialog* d) {
    d->findChild<QPushButton*>(QStringLiteral("Command4"))->click();
    QStringList shownBoxes;
    // isVisibleTo tells whether a box would show with the dialog, so fields switched off in the
    // settings are left out.
    for (int k = 1; k <= kPickCustomFields; ++k)
      if (auto* t = d->findChild<forms::LabeledText*>(QStringLiteral("Getkeyc%1").arg(k)); t && t->isVisibleTo(d))
        shownBoxes << t->objectName();
    EXPECT_EQ(shownBoxes, (QStringList{"Getkeyc1", "Getkeyc2", "Getkeyc4", "Getkeyc9", "Getkeyc15"}));
    sp::test::expectFitsSmallScreen(d, QStringLiteral("ogoodadd-custom"));
    // The list is filled before closing, so the message about no data comes from the closing and
    // not from a list that was empty anyway.
    d->loadButton()->click();
    d->closeButton()->click();
  });
  const QString again = openBulkGoods(caller_.get());
  ASSERT_TRUE(caller_->ws().cursor(again));
  EXPECT_FALSE(BulkGoodsSelection::keepTicked(*caller_->ws().cursor(again), &message));
  EXPECT_EQ(message, "S 無資料代入");
}

// An opener that wants only the codes asks by name without a work table: the ticked codes in
// list order come back and no table is left in its workspace.
TEST_P(GoodsPick, BulkPickByNameAnswersTheTickedCodes) {
  goods("G1", "紅茶");
  goods("G2", "綠茶");
  goods("G3", "奶茶");
  // Remembered before the dialog opens, so that the comparison at the end covers whatever the
  // caller had open.
  const QStringList before = caller_->ws().aliases();
  whenOpen<BulkGoodsDialog>([&](BulkGoodsDialog* d) {
    d->loadButton()->click();
    BulkListModel* m = d->model();
    ASSERT_EQ(m->rowCount(), 3);
    // G2 is left without a tick between the two others, so an answer that took a range or the
    // whole list would fail.
    EXPECT_TRUE(m->setData(m->index(0, 0), Qt::Checked, Qt::CheckStateRole));
    EXPECT_TRUE(m->setData(m->index(2, 0), Qt::Checked, Qt::CheckStateRole));
    d->okButton()->click();
  });
  const std::optional<QVariant> answer = forms::openPicker("ogoodadd", {caller_.get(), QString(), 5, 20, {}});
  ASSERT_TRUE(answer);
  QStringList codes;
  for (const QString& c : answer->toStringList()) codes << c.trimmed();
  EXPECT_EQ(codes, (QStringList{"G1", "G3"}));
  EXPECT_EQ(caller_->ws().aliases(), before) << "the work table is erased";
}

// ---- getgw

TEST_P(GoodsPick, GrossWeightFormula) {
  // The window takes and gives its values packed into one text: toText builds the request and
  // GwAnswer::fromText takes the answer apart again.
  GwPassed in;
  in.formula = QStringLiteral("1");
  in.editState = 3;
  in.unitgw = db::Decimal::fromString("1.5");
  QString tried, afterBad;
  whenOpen<GrossWeightWindow>([&](GrossWeightWindow* w) {
    EXPECT_EQ(w->resultBox()->text(), "1.5000");
    sp::test::expectFitsSmallScreen(w, QStringLiteral("getgw"));
    w->formulaBox()->box()->setText("(12.5+0.75)*2");
    w->tryButton()->click();
    tried = w->resultBox()->text();
    // The divisor comes to zero only when the formula is worked out. That counts as a bad formula:
    // a message is shown and the result of the try before, (12.5 + 0.75) * 2 = 26.5, stays.
    w->formulaBox()->box()->setText("3/(1-1)");
    w->tryButton()->click();
    afterBad = w->resultBox()->text();
    // The bad formula is still in the box, so a good one is put back before OK; the answer carries
    // both the weight and this text.
    w->formulaBox()->box()->setText("(12.5+0.75)*2");
    w->okButton()->click();
  });
  const QString answer = forms::openPicker("getgw", PickRequest{caller_.get(), in.toText(), 5, 20, {}})->toString();
  EXPECT_EQ(tried, "26.5000");
  EXPECT_EQ(afterBad, "26.5000") << "a bad formula keeps the result";
  EXPECT_EQ(shown, QStringList{"計算式有誤,請修正!"});
  ASSERT_EQ(answer.size(), 65);
  const GwAnswer a = GwAnswer::fromText(answer);
  EXPECT_TRUE(a.confirmed);
  EXPECT_EQ(a.unitgw.toString(4), "26.5000");
  EXPECT_EQ(a.formula, "(12.5+0.75)*2");

  // Browsing: only quit works, and it answers one blank.
  in.editState = 2;
  // Both begin as true, so the checks below can pass only if the handler ran and found the buttons
  // closed.
  bool okOpen = true, tryOpen = true;
  whenOpen<GrossWeightWindow>([&](GrossWeightWindow* w) {
    okOpen = w->okButton()->isEnabled();
    tryOpen = w->tryButton()->isEnabled();
    w->quitButton()->click();
  });
  EXPECT_EQ(forms::openPicker("getgw", PickRequest{caller_.get(), in.toText(), 5, 20, {}})->toString(), " ");
  EXPECT_FALSE(okOpen);
  EXPECT_FALSE(tryOpen);
}

// Runs each TEST_P of the suite once for every backend and ends the test's name with that of the
// backend. GoogleTest needs these endings to be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Backends, GoodsPick, ::testing::ValuesIn(sp::test::backends()),
                         [](const auto& info) { return std::string(sp::test::backendName(info.param)); });

}  // namespace
}  // namespace sp::masters
