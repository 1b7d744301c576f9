// The goods dialogs of the sales document, in a caller's workspace holding outp_v, opitem_v and
// goods_uv, on both backends: getgoods' criteria as bound values (equal, begins with, contains;
// quotes and "%" literal), customer codes and supplier quotations, its answer in cSelgoodno;
// lookgood2; newgoods' group numbering, refusals and its own save (two workstations at once);
// opgoodadd's past-sales source; bompart through its window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTableView>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <functional>

#include "forms/framework/screens/binding.h"
#include "forms/framework/search/hitlist.h"
#include "forms/framework/search/pickers.h"
#include "frame/data/tableaccess.h"
#include "frame/settings/settings.h"
#include "masters/masters.h"
#include "platform/text/big5.h"
#include "sales/dialogs/goods/bompartdialog.h"
#include "sales/dialogs/goods/getgoods.h"
#include "sales/dialogs/goods/getgoodsdialog.h"
#include "sales/dialogs/goods/goodshitpages.h"
#include "sales/dialogs/goods/goodsquery.h"
#include "sales/dialogs/goods/lookgood2dialog.h"
#include "sales/dialogs/goods/newgoods.h"
#include "sales/dialogs/goods/newgoodsdialog.h"
#include "sales/dialogs/goods/opgoodadd.h"
#include "sales/dialogs/goods/salesbulkgoodsdialog.h"
#include "support/fitcheck.h"
#include "support/programfixture.h"

namespace sp::sales {
namespace {

using db::Decimal;
using forms::PickRequest;

// Prices and quantities go through text, so a value such as "1.5" is compared exactly and not as a
// rounded double.
Decimal dec(const char* s) { return Decimal::fromString(QString::fromLatin1(s)); }
QVariant d(const char* s) { return QVariant::fromValue(dec(s)); }
// Counts characters and leaves text longer than 20 uncut, so it suits the plain ASCII codes of
// these tests. Codes with Chinese characters are padded with text::big5Pad instead.
QString pad20(const QString& s) { return s.leftJustified(20, QLatin1Char(' ')); }

// Every test here plays the form that calls a dialog. It stores rows, sets the caller's variables,
// queues what the user will do, opens the dialog through the caller, and then reads the caller's
// variables and workspace. caller_ holds both the input and the answer, so one test can open
// several dialogs in a row on the same state.
class GoodsDialogs : public sp::test::ProgramFixture {
 protected:
  // The order matters: the program and its database come first, then the tables, then the screens
  // and pickers that are opened by name, and the caller last. sqitem is left out of the tables on
  // purpose, because the supplier test first checks what happens without it.
  void SetUp() override {
    startProgram(QDate(2024, 5, 20));
    createTables({"goods", "kind", "sup", "cgitem", "goodkseq", "bitem", "pitem", "opitem", "outp"});
    masters::registerMastersScreens();
    registerGoodsDialogs();
    caller_ = std::make_unique<forms::FormSet>(QStringLiteral("output"), QStringLiteral("客戶銷貨資料管理系統"));
    // The dialogs exchange values with the caller through these names: getgoods answers in
    // cSelgoodno and lookgood2 in lcGoodno, while opgoodadd reads the customer from cCtmtemp and
    // leaves its table's alias in cOldaliasy. They are declared before start().
    for (const char* v : {"cSelgoodno", "cSelctmno", "lcGoodno", "cCtmtemp", "cOldaliasy"})
      caller_->declareProperty(QLatin1String(v), QString());
    ASSERT_TRUE(caller_->start());
  }
  void TearDown() override {
    // The caller goes first, so that its workspace and the cursors in it are released while the
    // program is still up.
    caller_.reset();
    stopProgram();
  }

  // Writes one goods row straight to the table, outside the caller's workspace. An ASSERT in a
  // helper leaves only the helper, so the test itself goes on after a failure here; a field name
  // that setValue refuses is printed.
  void goods(const char* code, std::initializer_list<std::pair<const char*, QVariant>> more = {}) {
    QString err;
    // The condition "1 = 0" matches no row, so the buffer starts empty and save() writes just the
    // appended row.
    auto c = db::Cursor::openTable(*db_, QStringLiteral("goods"), db::Buffering::Table, &err, QStringLiteral("1 = 0"));
    ASSERT_TRUE(c) << err.toStdString();
    c->append();
    c->setValue(QStringLiteral("goodno"), QString::fromUtf8(code));
    for (const auto& [f, v] : more) ASSERT_TRUE(c->setValue(QLatin1String(f), v)) << f;
    ASSERT_TRUE(c->save(false, &err)) << err.toStdString();
  }
  static QStringList codes(db::Cursor* c) {
    QStringList out;
    // A failed query gives a marker and not an empty list, otherwise it would pass in the cases
    // that expect no hits.
    if (!c) return {"<failed>"};
    for (bool more = c->first(); more; more = c->next()) out << c->text(QStringLiteral("goodno"));
    return out;
  }
  QStringList stored(const char* table, const char* field, const QString& filter = {}) {
    QStringList out;
    auto c = rows(table, filter);
    for (bool more = c && c->first(); more; more = c->next()) out << c->text(QLatin1String(field));
    return out;
  }
  // Runs `act` on the modal window of type W once it is up.
  template <typename W>
  static void whenOpen(std::function<void(W*)> act) {
    // The zero timer fires once an event loop runs, which here is the loop of the modal window. So
    // whenOpen must be called before the call that opens the window, and `act` has to end the
    // window, or the opening call never returns.
    QTimer::singleShot(0, [act] {
      // The cast gives null both when no window is up and when another type of window is on top,
      // and either one fails the test. The ASSERT leaves only this lambda.
      auto* w = qobject_cast<W*>(QApplication::activeModalWidget());
      ASSERT_TRUE(w) << "window not open";
      act(w);
    });
  }
  static void type(QLineEdit* box, const QString& text) {
    // setText raises textChanged but not textEdited, which Qt keeps for the user's own typing. It
    // is emitted by hand so that slots waiting for typed input run as well.
    box->setText(text);
    emit box->textEdited(text);
  }

  std::unique_ptr<forms::FormSet> caller_;
};

// ---- getgoods

TEST_P(GoodsDialogs, GetgoodsCriteriaMatchAsBoundValues) {
  frame::set2mark(220, 1, "1");  // C1 shown
  goods("G01", {{"sgoodno", "A1"},
                {"goodname", "XABY"},
                {"udcname1", "AB"},
                {"spec", "紅色"},
                {"kindno", "K1"},
                {"gbarcode", "471001"}});
  // The names are chosen so that a wrong match shows. If "%" were a wildcard, "50%" would also
  // find 500折扣 in G04; if "_" were one, it would find every named row and not just G05.
  goods("G02", {{"sgoodno", "A12"}, {"goodname", "O'Brien茶"}, {"udcname1", "ABC"}, {"spec", "藍色"}});
  goods("G03", {{"goodname", "50%折扣"}, {"udcname1", "XAB"}});
  goods("G04", {{"goodname", "500折扣"}});
  goods("G05", {{"goodname", "A_B"}});
  // Each case sets its fields on a fresh GoodsQueryCriteria, so no criterion carries over from the
  // case before.
  struct Case {
    const char* what;
    std::function<void(GoodsQueryCriteria&)> set;
    QStringList expected;
  };
  const QList<Case> cases = {
      {"maker's code A1 is not A12", [](auto& c) { c.sgoodno = "A1"; }, {"G01"}},
      {"maker's code A12", [](auto& c) { c.sgoodno = "A12"; }, {"G02"}},
      {"C1 AB begins AB and ABC, not XAB", [](auto& c) { c.custom[0] = "AB"; }, {"G01", "G02"}},
      {"name AB inside XABY", [](auto& c) { c.name = "AB"; }, {"G01"}},
      {"a quote is a character", [](auto& c) { c.name = "O'B"; }, {"G02"}},
      {"% is a character", [](auto& c) { c.name = "50%"; }, {"G03"}},
      {"% alone", [](auto& c) { c.name = "%"; }, {"G03"}},
      {"_ is a character", [](auto& c) { c.name = "_"; }, {"G05"}},
      {"spec contained, trimmed", [](auto& c) { c.spec = " 藍 "; }, {"G02"}},
      {"category equal", [](auto& c) { c.kindno = "K1"; }, {"G01"}},
      {"barcode equal", [](auto& c) { c.gbarcode = "471001"; }, {"G01"}},
      {"barcode prefix is no match", [](auto& c) { c.gbarcode = "47100"; }, {}},
      {"criteria together",
       [](auto& c) {
         // The criteria narrow each other: the name alone fits G03 and G04, and C1 beginning with
         // XAB leaves G03.
         c.name = "折扣";
         c.custom[0] = "XAB";
       },
       {"G03"}},
      {"hostile text", [](auto& c) { c.name = "'; DROP TABLE goods; --"; }, {}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    GoodsQueryCriteria c;
    k.set(c);
    QString err;
    EXPECT_EQ(codes(GoodsQuery(*db_).find(c, &err).get()), k.expected) << err.toStdString();
  }
  // All five rows are still there after the hostile text, so it was compared as a value and not
  // run as SQL.
  EXPECT_EQ(stored("goods", "goodno").size(), 5);
  // A hidden custom field is no criterion.
  frame::set2mark(220, 1, "0");
  GoodsQueryCriteria hidden;
  hidden.custom[0] = "AB";
  EXPECT_FALSE(GoodsQuery::hasBaseCriteria(hidden));
}

TEST_P(GoodsDialogs, GetgoodsCustomerCodesAndSupplierQuotations) {
  // All goods have the main supplier MAIN, so a blank or another code in the supno column of the
  // results shows that the query replaced it.
  for (const char* g : {"G01", "G02", "G03", "G04"}) goods(g, {{"supno", "MAIN"}});
  add("cgitem", {{"ctmno", "C1"}, {"goodno", "G01"}, {"ctmgno", "CX-100"}});
  add("cgitem", {{"ctmno", "C1"}, {"goodno", "G01"}, {"ctmgno", "ZZ-9"}});  // not the first line
  // This code has 23 characters, and the result shows its first 20, up to the M. The N is
  // character 21, which is why searching for "KLMN" below finds nothing.
  add("cgitem", {{"ctmno", "C1"}, {"goodno", "G02"}, {"ctmgno", "CX-200-ABCDEFGHIJKLMNOP"}});
  add("cgitem", {{"ctmno", ""}, {"goodno", "G03"}, {"ctmgno", "CX-300"}});
  add("cgitem", {{"ctmno", "C2"}, {"goodno", "G04"}, {"ctmgno", "CX-400"}});
  // Gives each hit as "goodno|ctmgno|supno|sgoodno1". The empty places matter as much as the
  // filled ones: they show which columns a criterion fills and which it leaves blank.
  auto find = [&](std::function<void(GoodsQueryCriteria&)> set) {
    GoodsQueryCriteria c;
    set(c);
    QString err;
    auto r = GoodsQuery(*db_).find(c, &err);
    EXPECT_TRUE(r) << err.toStdString();
    QStringList out;
    for (bool more = r && r->first(); more; more = r->next())
      out << QStringLiteral("%1|%2|%3|%4")
                 .arg(r->text("goodno"), r->text("ctmgno"), r->text("supno"), r->text("sgoodno1"));
    return out;
  };
  EXPECT_EQ(find([](auto& c) {
              c.ctmno = "C1";
              c.ctmgno = "CX";
            }),
            (QStringList{"G01|CX-100||", "G02|CX-200-ABCDEFGHIJKLM||"}));
  EXPECT_EQ(find([](auto& c) {
              c.ctmno = "C1";
              c.ctmgno = "ZZ";
            }),
            QStringList{});  // the first line only
  EXPECT_EQ(find([](auto& c) {
              c.ctmno = "C1";
              c.ctmgno = "KLMN";
            }),
            QStringList{});                                                        // past 20 characters
  EXPECT_EQ(find([](auto& c) { c.ctmgno = "CX"; }), QStringList{"G03|CX-300||"});  // no customer: blank lines
  EXPECT_EQ(find([](auto& c) {
              c.ctmno = "C1";
              c.ctmgno = "CX-200-ABCDEFGHIJKLMN";
            }),
            QStringList{});  // 21 typed

  // No linked quotation table: a supplier criterion finds nothing.
  EXPECT_EQ(find([](auto& c) { c.supno = "S1"; }), QStringList{});
  // From here the same supplier criterion that found nothing above has a table to search. It is
  // created as a temporary table on this connection from the definition the query code provides.
  ASSERT_TRUE(db_->createTemp(sqitemDefinition())) << db_->lastError().toStdString();
  add("sqitem", {{"supno", "S1"}, {"sgoodno", "SP-77"}, {"goodno", "G02"}});
  add("sqitem", {{"supno", "S2"}, {"sgoodno", "SP-88"}, {"goodno", "G04"}});
  // Quoted by S1 but with a code that does not begin with SP. It belongs in the result for the
  // supplier alone and must drop out once the supplier's code is given too.
  add("sqitem", {{"supno", "S1"}, {"sgoodno", "QQ"}, {"goodno", "G03"}});
  // supno is filled because the supplier was the criterion. When only the supplier's code is
  // given, supno stays blank and sgoodno1 carries the text as typed, "SP", and not the stored
  // SP-77.
  EXPECT_EQ(find([](auto& c) { c.supno = "S1"; }), (QStringList{"G02||S1|", "G03||S1|"}));
  // The main supplier gives way to the matched one, or to blank.
  EXPECT_EQ(find([](auto& c) { c.supgoodno = "SP"; }), (QStringList{"G02|||SP", "G04|||SP"}));
  EXPECT_EQ(find([](auto& c) {
              c.supgoodno = "SP";
              c.supno = "S1";
            }),
            QStringList{"G02||S1|SP"});
  EXPECT_EQ(find([](auto& c) { c.supgoodno = "P-7"; }), QStringList{});  // begins with, not contains
}

TEST_P(GoodsDialogs, GetgoodsAnswersThroughCSelgoodno) {
  goods("G01", {{"goodname", "紅茶"}});
  goods("G02", {{"goodname", "紅豆"}});
  goods("G03", {{"goodname", "綠茶"}});

  // Nothing typed: refused, the dialog stays; then one hit is taken without a list.
  caller_->setProp("cSelgoodno", pad20(""));
  bool stayed = false;
  // One visit to the window covers both steps. The first OK has no criterion and must leave the
  // dialog visible; then 綠 fits G03 alone, so the second OK ends the dialog without a list.
  whenOpen<GetGoodsDialog>([&](GetGoodsDialog* g) {
    sp::test::expectFitsSmallScreen(g, QStringLiteral("getgoods"));
    g->okButton()->click();
    stayed = g->isVisible();
    type(g->nameBox()->box(), "綠");
    g->okButton()->click();
  });
  QVariant answer = forms::openPicker("getgoods", PickRequest{caller_.get(), {}, 5, 20, {}}).value();
  EXPECT_TRUE(stayed);
  EXPECT_EQ(shown, QStringList{"未輸入任何條件"});
  EXPECT_EQ(caller_->prop("cSelgoodno").toString(), pad20("G03"));
  EXPECT_EQ(answer.toString(), pad20("G03"));

  // Several: the list of hits, in code order; the row picked there is the answer.
  QStringList listed;
  // Taken before the list opens, to compare with afterwards: the caller's workspace must end with
  // the same aliases it had.
  const QStringList aliasesBefore = caller_->ws().aliases();
  // Two windows follow each other here, so the steps are queued by window name. stepsLeft() at 0
  // afterwards shows that both windows came up and had their step run.
  driveModals({on("getgoods",
                  [](QWidget* m) {
                    auto* g = static_cast<GetGoodsDialog*>(m);
                    type(g->nameBox()->box(), "紅");
                    later(g->okButton());
                  }),
               on("lookgetg", [&](QWidget* m) {
                 auto* l = static_cast<forms::HitList*>(m);
                 forms::CursorModel* model = l->showGrid()->model();
                 for (int r = 0; r < model->rowCount(); ++r) listed << model->value(r, 0).toString();
                 // Row 1 is the second hit, G02. Picking the first row could not tell a real pick
                 // from a default.
                 l->showGrid()->grid()->setCurrentIndex(model->index(1, 0));
                 later(l->showGrid()->okButton());
               })});
  forms::openPicker("getgoods", PickRequest{caller_.get(), {}, 5, 20, {}});
  EXPECT_EQ(stepsLeft(), 0u);
  EXPECT_EQ(listed, (QStringList{"G01", "G02"}));
  EXPECT_EQ(caller_->prop("cSelgoodno").toString(), pad20("G02"));
  EXPECT_EQ(caller_->ws().aliases(), aliasesBefore);  // the table of hits is gone

  // No match: the variable stays as the caller set it; quit: 20 blanks.
  caller_->setProp("cSelgoodno", pad20("KEEP"));
  whenOpen<GetGoodsDialog>([&](GetGoodsDialog* g) {
    type(g->nameBox()->box(), "咖啡");
    g->okButton()->click();
  });
  forms::openPicker("getgoods", PickRequest{caller_.get(), {}, 5, 20, {}});
  EXPECT_EQ(caller_->prop("cSelgoodno").toString(), pad20("KEEP"));
  whenOpen<GetGoodsDialog>([&](GetGoodsDialog* g) { g->quitButton()->click(); });
  forms::openPicker("getgoods", PickRequest{caller_.get(), {}, 5, 20, {}});
  EXPECT_EQ(caller_->prop("cSelgoodno").toString(), pad20(""));
}

// More hits than a page: the list shows them as it scrolls, in Big5 code order (Chinese codes
// too) and only those whose name holds the text; the pick beyond the first page answers its own code.
TEST_P(GoodsDialogs, GetgoodsListReadsOnAsItScrolls) {
  // Two of every three rows match the search below. With n = 3 * kPage + 57 that makes 2 * kPage +
  // 38 hits, so the list needs a third page whatever the page size is.
  const int n = 3 * GoodsHitPages::kPage + 57;
  const QString prefixes = QStringLiteral("A甲乙B");
  // Sorting the pairs orders them by the Big5 bytes first, which is the order expected from the
  // list; the code travels along as the second member.
  QList<std::pair<QByteArray, QString>> kept;  // Big5 key, code
  // One transaction spans all the inserts, which spares a commit for each row.
  db_->begin();
  const QString sql = QStringLiteral("INSERT INTO %1 (\"goodno\", \"goodname\") VALUES (?, ?)")
                          .arg(db_->qualified(QStringLiteral("ST"), QStringLiteral("goods")));
  for (int i = 0; i < n; ++i) {
    // The prefix goes round by i % 4 and the number is scrambled, so rows are not stored in code
    // order and the list has to sort. As 137 is prime, the numbers below n do not repeat unless n
    // is a multiple of 137; check this when kPage changes.
    const QString code =
        prefixes.at(i % prefixes.size()) + QStringLiteral("%1").arg((i * 137) % n, 4, 10, QLatin1Char('0'));
    // Every third row is 綠茶 and must not be listed. Such rows lie between the matching ones, so a
    // page that failed to filter would show.
    const QString name = i % 3 == 0 ? QStringLiteral("綠茶%1").arg(i) : QStringLiteral("紅茶%1").arg(i);
    ASSERT_TRUE(db_->exec(sql, {code, name})) << db_->lastError().toStdString();
    if (i % 3 != 0) kept << std::pair{text::big5Key(code), code};
  }
  db_->commit();
  std::sort(kept.begin(), kept.end());
  QStringList expected;
  for (const auto& k : kept) expected << k.second;
  ASSERT_GT(expected.size(), 2 * GoodsHitPages::kPage);
  QStringList listed;
  int firstRows = 0;
  // Rows count from 0, so this row lies past the first page and exists in the model only after it
  // has read on.
  const int at = GoodsHitPages::kPage + 30;
  driveModals({on("getgoods",
                  [](QWidget* m) {
                    auto* g = static_cast<GetGoodsDialog*>(m);
                    type(g->nameBox()->box(), "紅");
                    later(g->okButton());
                  }),
               on("lookgetg", [&](QWidget* m) {
                 auto* l = static_cast<forms::HitList*>(m);
                 forms::CursorModel* model = l->showGrid()->model();
                 QTableView* grid = l->showGrid()->grid();
                 // Read before any scrolling, to prove that the list did not load all its hits at
                 // the start.
                 firstRows = model->rowCount();
                 // Scrolls to the end until a pass adds no rows. Starting `last` at -1 guarantees
                 // one pass, and processEvents lets the work that the scrolling caused run before
                 // the count is compared.
                 for (int last = -1; model->rowCount() != last;) {
                   last = model->rowCount();
                   grid->scrollToBottom();
                   QCoreApplication::processEvents();
                 }
                 for (int r = 0; r < model->rowCount(); ++r) listed << model->value(r, 0).toString().trimmed();
                 grid->setCurrentIndex(model->index(at, 0));
                 later(l->showGrid()->okButton());
               })});
  forms::openPicker("getgoods", PickRequest{caller_.get(), {}, 5, 20, {}});
  EXPECT_EQ(stepsLeft(), 0u);
  EXPECT_LT(firstRows, expected.size()) << "the list opens with its first page";
  EXPECT_EQ(listed, expected);
  // The blanks are counted in Big5 bytes, where a Chinese character takes two. A code such as
  // 甲0137 has 5 characters but 6 bytes, so it gets 14 blanks, where pad20 would add 15.
  EXPECT_EQ(caller_->prop("cSelgoodno").toString(), text::big5Pad(expected.value(at), 20));
}

TEST_P(GoodsDialogs, GetgoodsShowsTheCustomBoxesBySetting) {
  frame::set2mark(221, 1, "1");      // C2
  frame::set2mark(188, 8, "顏色");   // its caption
  frame::setnmark("3", 81, 1, "0");  // C6 .. C15 hidden: narrow
  // Each flag starts as the opposite of what is expected at the end, so the test fails if the code
  // in the window never runs.
  bool narrowC2 = false, narrowC3 = true, wideAfter = false;
  QString caption;
  whenOpen<GetGoodsDialog>([&](GetGoodsDialog* g) {
    // isVisibleTo asks whether the box would show inside the dialog, so it answers for the box's
    // own setting and not for the state of the window on the screen.
    narrowC2 = g->customBox(2)->isVisibleTo(g) && !g->wide();
    narrowC3 = g->customBox(3)->isVisibleTo(g);
    caption = g->customBox(2)->caption();
    g->quitButton()->click();
  });
  forms::openPicker("getgoods", PickRequest{caller_.get(), {}, 5, 20, {}});
  // C9 alone is switched on, and this one box of the C6 to C15 group is enough to make the dialog
  // wide.
  frame::setnmark("3", 84, 1, "1");  // C9: wide
  whenOpen<GetGoodsDialog>([&](GetGoodsDialog* g) {
    sp::test::expectFitsSmallScreen(g, QStringLiteral("getgoods-wide"));
    wideAfter = g->wide() && g->customBox(9)->isVisibleTo(g);
    g->quitButton()->click();
  });
  forms::openPicker("getgoods", PickRequest{caller_.get(), {}, 5, 20, {}});
  EXPECT_TRUE(narrowC2);
  EXPECT_FALSE(narrowC3);
  EXPECT_EQ(caption, "顏色");
  EXPECT_TRUE(wideAfter);
}

// ---- lookgood2

TEST_P(GoodsDialogs, Lookgood2PutsThePickInLcGoodno) {
  // The candidates exist only in memory and need no database table. Name and spec are given so
  // that the list's second column can be checked: " 紅茶 " and "大杯" must show as "紅茶 大杯", with the
  // outer blanks gone.
  auto list = db::Cursor::inMemory(
      {db::C("goodno", 20), db::C("goodname", 98), db::C("spec", 98), db::C("unit", 4), db::N("quantity", 13, 3)});
  for (const char* g : {"AB1", "AB2"}) {
    list->append();
    list->setValue("goodno", g);
    list->setValue("goodname", " 紅茶 ");
    list->setValue("spec", "大杯");
    list->setValue("quantity", dec("12.5"));
  }
  // The workspace takes over the cursor, so `list` must not be used after this line.
  caller_->ws().adopt(std::move(list), "cands");
  QString nameShown;
  whenOpen<forms::HitList>([&](forms::HitList* l) {
    sp::test::expectFitsSmallScreen(l, QStringLiteral("lookgood2"));
    nameShown = l->showGrid()->model()->data(l->showGrid()->model()->index(0, 1), Qt::DisplayRole).toString();
    l->showGrid()->grid()->setCurrentIndex(l->showGrid()->model()->index(1, 0));
    l->showGrid()->okButton()->click();
  });
  EXPECT_EQ(forms::openPicker("lookgood2", PickRequest{caller_.get(), {}, 5, 20, {}})->toString(), pad20("AB2"));
  EXPECT_EQ(caller_->prop("lcGoodno").toString(), pad20("AB2"));
  EXPECT_EQ(nameShown, "紅茶 大杯");
  // The request carries no alias, so the table of candidates is made the caller's current one
  // again before the second opening.
  caller_->select("cands");
  whenOpen<forms::HitList>([&](forms::HitList* l) { l->showGrid()->quitButton()->click(); });
  forms::openPicker("lookgood2", PickRequest{caller_.get(), {}, 5, 20, {}});
  EXPECT_EQ(caller_->prop("lcGoodno").toString(), pad20(""));
}

// ---- newgoods

class NewGoodsDialogs : public GoodsDialogs {
 protected:
  // The form's side: a blank row appended to goods_uv, then newgoods with the typed code; the
  // dialog's OK, and its quit when it stayed open. Answers what the dialog answered.
  QString enter(const QString& typed, const QString& name = QStringLiteral("新品"), bool ok = true) {
    // Later calls in a test reuse the goods_uv that is already open and append another row to it,
    // as a form does when the user enters one new code after another.
    db::Cursor* uv = caller_->cursor("goods_uv");
    if (!uv) uv = caller_->ws().openEmpty("goods_uv");
    EXPECT_TRUE(uv);
    uv->append();
    stayedOpen = false;
    whenOpen<NewGoodsDialog>([this, name, ok](NewGoodsDialog* n) {
      sp::test::expectFitsSmallScreen(n, QStringLiteral("newgoods"));
      // The code box is read before anything is typed or confirmed, so codeShown is the code as
      // the caller passed it, such as "?AB", and not the number given later.
      codeShown = n->codeBox()->box()->text();
      codeOpen = !n->codeBox()->box()->isReadOnly() && n->codeBox()->box()->isEnabled();
      type(n->box("goodname")->box(), name);
      if (ok) n->okButton()->click();
      stayedOpen = n->isVisible();
      // A refused save leaves the dialog open. Quitting it here lets openPicker return, and the
      // answer is then empty, so stayedOpen is what tells a refusal from a save that failed and
      // closed the dialog.
      if (stayedOpen) n->quitButton()->click();
    });
    return forms::openPicker("newgoods", PickRequest{caller_.get(), typed, 5, 20, {}})->toString();
  }
  QString codeShown;
  bool codeOpen = true, stayedOpen = false;
};

TEST_P(NewGoodsDialogs, GroupCodesByGroupserial) {
  frame::set2mark(122, 1, "2");  // group input
  frame::set2mark(239, 1, "3");
  // The "?" marks a group: the prefix AB is followed by a serial of as many digits as setting 239
  // says, here three. The box keeps showing "?AB" and is locked.
  EXPECT_EQ(enter("?AB", "甲"), "AB001");
  EXPECT_EQ(codeShown, "?AB");
  EXPECT_FALSE(codeOpen);
  EXPECT_EQ(enter("?AB", "乙"), "AB002");
  EXPECT_EQ(stored("goods", "goodno"), (QStringList{"AB001", "AB002"}));
  EXPECT_EQ(stored("goods", "goodname"), (QStringList{"甲", "乙"}));
  EXPECT_EQ(stored("goods", "datadate").size(), 2);
  EXPECT_EQ(rows("goods")->date("datadate"), QDate(2024, 5, 20));
  // The group's row holds the last serial given, as text with its zeros, so the next code would be
  // AB003.
  EXPECT_EQ(stored("goodkseq", "seqno"), QStringList{"002"});
  EXPECT_TRUE(shown.isEmpty()) << shown.join(';').toStdString();

  // A prefix of 18 leaves no room for three digits; 17 does.
  const QString p18 = QStringLiteral("ABCDEFGHIJKLMNOPQR"), p17 = p18.left(17);
  EXPECT_EQ(enter("?" + p18), "");
  EXPECT_TRUE(stayedOpen);
  EXPECT_EQ(shown, QStringList{p18 + "長度超過允許範圍,請修正!"});
  EXPECT_EQ(enter("?" + p17), p17 + "001");

  // A group stored with another serial length is refused.
  add("goodkseq", {{"ckno", "CD"}, {"seqno", "01"}});
  shown.clear();
  EXPECT_EQ(enter("?CD"), "");
  EXPECT_EQ(shown, QStringList{"此群組流水碼應為2碼,不可變更為3碼,請重新輸入群組代號!"});
  // A full serial is refused, not wrapped to 000.
  add("goodkseq", {{"ckno", "EF"}, {"seqno", "999"}});
  shown.clear();
  EXPECT_EQ(enter("?EF"), "");
  EXPECT_EQ(shown, QStringList{"此群組流水碼已達上限,請重新輸入群組代號!"});
  // A code typed by hand earlier is stepped over.
  goods("GH001");
  EXPECT_EQ(enter("?GH"), "GH002");
  // A plain code under the group scheme is saved as typed.
  EXPECT_EQ(enter("PLAIN1"), "PLAIN1");
  // The refused groups have left no goods behind.
  EXPECT_EQ(stored("goods", "goodno", "\"goodno\" LIKE 'CD%' OR \"goodno\" LIKE 'EF%'"), QStringList{});
}

TEST_P(NewGoodsDialogs, SchemesDigitsExistingCodesAndQuit) {
  frame::set2mark(122, 1, "1");  // typed codes: no numbering
  frame::set2mark(239, 1, "3");
  // Under this scheme the "?" has no special meaning and is stored as part of the code.
  EXPECT_EQ(enter("?AB"), "?AB");
  frame::set2mark(122, 1, "2");
  frame::set2mark(239, 1, "0");
  // With 0 digits the serial falls away and the "?" is dropped, so the code is the bare prefix.
  EXPECT_EQ(enter("?EF"), "EF");
  // The prefix is the group's one code: a second one is refused before anything is written.
  shown.clear();
  EXPECT_EQ(enter("?EF"), "");
  EXPECT_TRUE(stayedOpen);
  EXPECT_EQ(shown, QStringList{"此編號已存在檔內"});

  // A code already in goods: refused inside the save, nothing written, the dialog stays.
  goods("X1", {{"goodname", "原有"}});
  shown.clear();
  EXPECT_EQ(enter("X1", "重複"), "");
  EXPECT_TRUE(stayedOpen);
  EXPECT_EQ(shown, QStringList{"此編號已存在檔內"});
  EXPECT_EQ(stored("goods", "goodname", "\"goodno\" = 'X1'"), QStringList{"原有"});

  // Quit: no row is left, in the table or the caller's buffer.
  const int before = stored("goods", "goodno").size();
  EXPECT_EQ(enter("NEW9", "放棄的", false), "");
  EXPECT_EQ(stored("goods", "goodno").size(), before);
  EXPECT_FALSE(caller_->cursor("goods_uv")->hasChanges());

  // A save the database refuses: said so, the row discarded, an empty answer for the line.
  ASSERT_TRUE(db_->dropTable("ST", "goods"));
  shown.clear();
  EXPECT_EQ(enter("NEW10"), "");
  EXPECT_FALSE(stayedOpen);
  EXPECT_EQ(shown, QStringList{"存檔不成功,請重試!"});
  EXPECT_FALSE(caller_->cursor("goods_uv")->hasChanges());
}

TEST_P(NewGoodsDialogs, BarcodeWarningAndDealerPrices) {
  frame::set2mark(122, 1, "1");
  frame::setmark(274, 1, "1");  // dealer prices
  frame::setmark(296, 2, "批發");
  frame::setmark(271, 1, "6");
  goods("OLD", {{"gbarcode", "4710001"}});
  // enter() fills in just the name, so this test appends the row and drives the dialog itself.
  db::Cursor* uv = caller_->ws().openEmpty("goods_uv");
  uv->append();
  QString heading;
  whenOpen<NewGoodsDialog>([&](NewGoodsDialog* n) {
    sp::test::expectFitsSmallScreen(n, QStringLiteral("newgoods-dealer"));
    heading = n->dealerHeading();
    type(n->box("gbarcode")->box(), "4710001");
    // setText does not raise editingFinished either. It is emitted by hand to stand for the user
    // leaving the barcode box.
    emit n->box("gbarcode")->box()->editingFinished();
    type(n->box("listprice1")->box(), "88");
    n->okButton()->click();
  });
  EXPECT_EQ(forms::openPicker("newgoods", PickRequest{caller_.get(), "NEW1", 5, 20, {}})->toString(), "NEW1");
  EXPECT_EQ(heading, "折數%");
  // Exactly one message is expected: the OK that follows must not repeat the warning, nor may the
  // warning stop the save.
  EXPECT_EQ(shown, QStringList{"有相同之條碼編號,貨品代號為 OLD"});
  auto saved = rows("goods", "\"goodno\" = 'NEW1'");
  ASSERT_TRUE(saved && saved->first());
  EXPECT_EQ(saved->text("gbarcode"), "4710001");  // a warning only
  EXPECT_EQ(saved->num("listprice1"), dec("88"));
}

// Two workstations numbering the same group at once each get codes of their own.
TEST_P(NewGoodsDialogs, TwoWorkstationsGetTwoCodes) {
  frame::set2mark(122, 1, "2");
  frame::set2mark(239, 1, "3");
  constexpr int kSaves = 5;
  std::atomic<int> ready{0};
  QStringList got[2];
  QString errors[2];
  // Runs in two threads. Each has its own connection and writes to its own got[i] and errors[i],
  // so the results need no lock; `ready` is the one variable both change.
  auto station = [&](int i) {
    // Counted before connecting, and both wait for 2, so that the saves overlap. A station that
    // cannot connect has already been counted and does not leave the other one waiting.
    ++ready;
    while (ready < 2) QThread::yieldCurrentThread();
    QString err;
    auto d = testDatabase().connect(&err);
    if (!d) {
      errors[i] = err;
      return;
    }
    // The handler answers by itself, because a worker thread must not open a window to ask the
    // user.
    d->setLockWaitHandler([](db::LockKind) { return true; });
    auto uv = db::Cursor::openTable(*d, "goods", db::Buffering::Row, &err, "1 = 0");
    for (int n = 0; uv && n < kSaves; ++n) {
      uv->append();
      NewGoods::begin(*uv, "?AB", QDate(2024, 5, 20));
      // save() both picks the number and stores the row, so the code is known only from its
      // result. Any result other than Saved leaves a text in errors[i], which fails the test.
      const NewGoodsResult r = NewGoods(*d).save(*uv);
      if (r.step == NewGoodsResult::Step::Saved) got[i] << r.code;
      else errors[i] += "not saved;";
    }
  };
  auto* a = QThread::create([&] { station(0); });
  auto* b = QThread::create([&] { station(1); });
  a->start();
  b->start();
  // got and errors are read only after both threads have ended.
  a->wait();
  b->wait();
  delete a;
  delete b;
  EXPECT_TRUE(errors[0].isEmpty() && errors[1].isEmpty()) << errors[0].toStdString() << errors[1].toStdString();
  // Which station gets which number depends on timing, so the lists are joined and sorted. The
  // result must be AB001 to AB010, with no number missing or given twice, and the table must hold
  // the same ten codes.
  QStringList all = got[0] + got[1];
  all.sort();
  QStringList expected;
  for (int n = 1; n <= 2 * kSaves; ++n) expected << QStringLiteral("AB%1").arg(n, 3, 10, QLatin1Char('0'));
  EXPECT_EQ(all, expected);
  QStringList table = stored("goods", "goodno");
  table.sort();
  EXPECT_EQ(table, expected);
}

// ---- opgoodadd

TEST_P(GoodsDialogs, OpgoodaddLoadsPastSalesOncePerGoods) {
  goods("G01", {{"goodname", "紅茶"}, {"listprice", d("30")}, {"kindno", "K1"}});
  goods("G02", {{"goodname", "綠茶"}, {"listprice", d("25")}});
  goods("G03", {{"goodname", "紅豆"}, {"listprice", d("20")}});
  int key = 0;
  // The past price is 99 in every line and differs from all list prices, so a price taken from the
  // sale would show in the checks below. `key` gives each line its own pkno.
  auto line = [&](const char* ctm, const char* g, QDate day) {
    add("opitem", {{"tradeno", "T1"},
                   {"pkno", ++key},
                   {"ctmno", ctm},
                   {"goodno", g},
                   {"tradedate", day},
                   {"saleprice", d("99")}});
  };
  line("C1", "G01", QDate(2024, 5, 1));
  line("C1", "G01", QDate(2024, 5, 3));
  line("C1", "G015", QDate(2024, 5, 2));  // no longer in goods
  line("C1", "G02", QDate(2024, 4, 30));  // before the range
  line("C2", "G03", QDate(2024, 5, 2));   // another customer
  caller_->setProp("cCtmtemp", "C1");

  const db::FieldDef date = db::D("tradedate");
  QStringList first, second, heads;
  whenOpen<SalesBulkGoodsDialog>([&](SalesBulkGoodsDialog* g) {
    sp::test::expectFitsSmallScreen(g, QStringLiteral("opgoodadd"));
    for (int c = 0; c < g->model()->columnCount(); ++c)
      heads << g->model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    g->sourceGroup()->setValue(2);
    // The dates are written with the program's own display format for a date field, so the test
    // does not depend on how dates are shown.
    g->dateFromBox()->box()->setText(forms::displayText(&date, QDate(2024, 5, 1)));
    g->dateToBox()->box()->setText(forms::displayText(&date, QDate(2024, 5, 31)));
    g->loadButton()->click();
    for (int r = 0; r < g->model()->rowCount(); ++r) first << g->model()->value(r, 1).toString();
    // Column 0 is the tick and column 1 the goods code. The first row is ticked between the two
    // loads to see whether loading again keeps it.
    EXPECT_TRUE(g->model()->setData(g->model()->index(0, 0), Qt::Checked, Qt::CheckStateRole));
    type(g->nameBox()->box(), "紅");  // a goods-field criterion: the missing goods gives no row
    g->loadButton()->click();
    for (int r = 0; r < g->model()->rowCount(); ++r) second << g->model()->value(r, 1).toString();
    g->okButton()->click();
  });
  const QString alias = openSalesBulkGoods(caller_.get());
  ASSERT_FALSE(alias.isEmpty());
  EXPECT_EQ(caller_->prop("cOldaliasy").toString(), alias);
  EXPECT_EQ(heads.value(4), "本次出貨數");
  EXPECT_EQ(first, (QStringList{"G01", "G015"}));
  // A load adds to the rows already there. G01 was sold twice in the range but comes once per
  // load: two rows from the first load and one from the second, which wants 紅 in the name.
  EXPECT_EQ(second, (QStringList{"G01", "G015", "G01"}));
  db::Cursor* work = caller_->cursor(alias);
  ASSERT_TRUE(work && work->first());
  EXPECT_EQ(work->num("chktype"), dec("1"));  // ticks stay across loads
  // From the past sales the unit price stays 0, and the list price of 30 goes to saleprice2.
  EXPECT_EQ(work->num("saleprice"), dec("0"));
  EXPECT_EQ(work->num("saleprice2"), dec("30"));
  EXPECT_EQ(work->text("kindno"), "K1");
  EXPECT_EQ(caller_->selectedAlias(), alias);

  // The goods master as source: the list price as unit price; close empties the table.
  whenOpen<SalesBulkGoodsDialog>([&](SalesBulkGoodsDialog* g) {
    g->loadButton()->click();
    // The three rows of the first opening are still in the table, and the three goods of the
    // master are added. The last one is G03, with a list price of 20.
    EXPECT_EQ(g->work()->count(), 6);
    g->work()->last();
    EXPECT_EQ(g->work()->num("saleprice"), dec("20"));
    g->closeButton()->click();
  });
  // Opened by name with the pair of file name and alias.
  forms::openPicker("opgoodadd", PickRequest{caller_.get(), QVariantList{QString(), alias}, 5, 20, {}});
  // Closing removes the rows but keeps the cursor with its columns, so the caller can go on using
  // the alias.
  EXPECT_TRUE(caller_->cursor(alias)->isEmpty());
  EXPECT_TRUE(caller_->cursor(alias)->columnIndex("pkno") >= 0);
}

// ---- bompart

class BomPartDialogs : public GoodsDialogs {
 protected:
  // Builds a parts chain of two levels: one A takes 2 B, and one B takes 3 C. X is in goods but on
  // no line, for the refusal test. The document has one line, 5 of A for order SO1.
  void SetUp() override {
    GoodsDialogs::SetUp();
    // A failed ASSERT in the base SetUp returns only from there, so it has to be asked for before
    // going on.
    if (HasFatalFailure()) return;
    goods("A", {{"scost", d("10")}, {"cost", d("12")}});
    goods("B", {{"scost", d("3")}, {"cost", d("4")}});
    goods("C", {{"scost", d("1")}, {"cost", d("1.5")}});
    goods("X", {{"scost", d("5")}, {"cost", d("6")}});
    add("bitem", {{"prodno", "A"}, {"goodno", "B"}, {"bomqty", d("2")}});
    add("bitem", {{"prodno", "B"}, {"goodno", "C"}, {"bomqty", d("3")}});
    QString err;
    // The workspace owns both cursors. The pointers hold until TearDown releases the caller.
    header_ = caller_->ws().openEmpty("outp_v", db::Buffering::Row, &err);
    lines_ = caller_->ws().openEmpty("opitem_v", db::Buffering::Table, &err);
    ASSERT_TRUE(header_ && lines_) << err.toStdString();
    header_->append();
    header_->setValue("exrate", dec("1"));
    lines_->append();
    lines_->setValue("goodno", "A");
    lines_->setValue("tradeqty", dec("5"));
    lines_->setValue("salcno", "SO1");
    lines_->setValue("pkno", 1);
    lines_->setValue("line_no", 1);
    // imaxno is the highest line number in use. It must agree with the line_no above, as lines
    // that are added count on from it.
    header_->setValue("imaxno", 1);
  }
  // Opens bompart, chooses on it and confirms; the lines after, as "goods qty salcno bommark".
  QStringList explode(const QString& code, int method, int totalling, const QVariant& rate = QString("1")) {
    // Method 1 takes the parts one level down and 2 those of the last level; totalling 1 keeps the
    // order number and 2 adds up without it. If the code is refused the window stays open, and
    // quitting it here lets the call return with "NOSHOW".
    whenOpen<BomPartDialog>([code, method, totalling](BomPartDialog* b) {
      sp::test::expectFitsSmallScreen(b, QStringLiteral("bompart"));
      type(b->goodsField()->box(), code);
      b->methodGroup()->setValue(method);
      b->totallingGroup()->setValue(totalling);
      b->okButton()->click();
      if (b->isVisible()) b->quitButton()->click();
    });
    answer = forms::openPicker("bompart", PickRequest{caller_.get(), rate, 5, 20, {}})->toString();
    return shownLines();
  }
  QStringList shownLines() {
    QStringList out;
    for (bool more = lines_->first(); more; more = lines_->next())
      out << QStringLiteral("%1 %2 %3 %4")
                 .arg(lines_->text("goodno"), lines_->num("tradeqty").toString(), lines_->text("salcno"),
                      lines_->num("bommark").toString());
    return out;
  }
  Decimal costOf(const char* g) {
    // Moves lines_ to the line found and then reads from that row, so the line must be there for
    // the cost to mean anything.
    EXPECT_TRUE(lines_->locate([g](const db::Cursor& c) { return c.text("goodno") == QLatin1String(g); })) << g;
    return lines_->num("cost");
  }
  db::Cursor *header_ = nullptr, *lines_ = nullptr;
  QString answer;
};

TEST_P(BomPartDialogs, SingleAndLastLevelThroughTheWindow) {
  frame::setmark(266, 2, "02");
  // 5 of A at 2 B each gives 10 B. The new line is number 2, and imaxno follows.
  EXPECT_EQ(explode("", 1, 1), (QStringList{"A 5 SO1 0", "B 10 SO1 1"}));
  EXPECT_EQ(answer, "Y");
  EXPECT_EQ(header_->integer("imaxno"), 2);
  // 10 B at 3 C each gives 30 C. B is no longer listed, so a new explosion replaces the parts of
  // the one before and does not add to them.
  EXPECT_EQ(explode("", 2, 1), (QStringList{"A 5 SO1 0", "C 30 SO1 1"}));
  // One level down at most: the last level is the single level.
  frame::setmark(266, 2, "01");
  EXPECT_EQ(explode("", 2, 1), (QStringList{"A 5 SO1 0", "B 10 SO1 1"}));
  // Totalled: the order number goes.
  EXPECT_EQ(explode("", 1, 2), (QStringList{"A 5 SO1 0", "B 10  1"}));
  EXPECT_TRUE(shown.isEmpty()) << shown.join(';').toStdString();
}

TEST_P(BomPartDialogs, ACodeNotOnTheLinesIsRefusedAndQuitChangesNothing) {
  const QStringList before = shownLines();
  // X exists in goods, so the refusal comes from the document's lines and not from the goods
  // table.
  EXPECT_EQ(explode("X", 1, 1), before);
  EXPECT_EQ(shown, QStringList{"明細中無此貨品代號,請重新輸入!"});
  EXPECT_EQ(answer, "NOSHOW");
  whenOpen<BomPartDialog>([](BomPartDialog* b) {
    b->methodGroup()->setValue(2);
    b->quitButton()->click();
  });
  EXPECT_EQ(forms::openPicker("bompart", PickRequest{caller_.get(), QString("1"), 5, 20, {}})->toString(), "NOSHOW");
  EXPECT_EQ(shownLines(), before);
  // The line counter must not move either, or the next line would skip a number.
  EXPECT_EQ(header_->integer("imaxno"), 1);
}

TEST_P(BomPartDialogs, RecostsByCostRuleWithRateZeroAsOne) {
  add("pitem",
      {{"salcno", "SO1"}, {"goodno", "B"}, {"saleprice", d("7")}, {"exrate", d("0")}, {"datadate", QDate(2024, 1, 1)}});
  // Under rule 2, B costs 8 * 2 = 16, which is this later purchase and not the one of January. A
  // was never purchased and costs 0.
  add("pitem",
      {{"salcno", "SO1"}, {"goodno", "B"}, {"saleprice", d("8")}, {"exrate", d("2")}, {"datadate", QDate(2024, 2, 1)}});
  frame::set2mark(177, 1, "0");  // every line re-costed
  frame::setmark(251, 1, "2");
  struct Case {
    const char* rule;
    const char* a;
    const char* b;
  };
  // Rule 0 takes scost, 1 takes cost and 2 the purchase price. The three differ for both goods, so
  // a mixed-up rule shows.
  for (const Case& k : {Case{"0", "10", "3"}, Case{"1", "12", "4"}, Case{"2", "0", "16"}}) {
    // A rate of 0 must give the same costs as 1; it is neither divided by nor allowed to clear
    // them.
    for (const char* rate : {"0", "1"}) {
      SCOPED_TRACE(std::string(k.rule) + " rate " + rate);
      frame::setmark(328, 1, k.rule);
      explode("", 1, 1, QString::fromLatin1(rate));
      EXPECT_EQ(costOf("A"), dec(k.a));
      EXPECT_EQ(costOf("B"), dec(k.b));
    }
  }
  // Rate 2 halves the goods' costs.
  frame::setmark(328, 1, "1");
  // 12 / 2 = 6 for A under rule 1.
  explode("", 1, 1, QString("2"));
  EXPECT_EQ(costOf("A"), dec("6"));
}

// A fixture class derived from another does not take over its TEST_P cases, so each of the three
// needs its own line here. Each case then runs once per backend.
INSTANTIATE_TEST_SUITE_P(Backends, GoodsDialogs, ::testing::ValuesIn(sp::test::backends()), sp::test::backendParam);
INSTANTIATE_TEST_SUITE_P(Backends, NewGoodsDialogs, ::testing::ValuesIn(sp::test::backends()), sp::test::backendParam);
INSTANTIATE_TEST_SUITE_P(Backends, BomPartDialogs, ::testing::ValuesIn(sp::test::backends()), sp::test::backendParam);

}  // namespace
}  // namespace sp::sales
