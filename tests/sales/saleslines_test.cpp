// The line grid of a sales document over a workspace holding outp_v and opitem_v on each
// backend: keys and numbers, insert / delete / copy, bulk add, the whole-document rate, the
// warnings, the Enter rules, goods and order entry, and the calculators' answers.
#include <gtest/gtest.h>

#include <QSet>

#include "forms/framework/search/openorderlinepicker.h"
#include "frame/data/workspace.h"
#include "frame/messages/msgbox.h"
#include "frame/settings/globals.h"
#include "frame/settings/settings.h"
#include "frame/settings/settingscatalog.h"
#include "platform/db/cursor.h"
#include "platform/text/literals.h"
#include "sales/documents/calctexts.h"
#include "sales/documents/saleslines.h"
#include "schema/line_keys.h"
#include "schema/rules_fixture.h"
#include "support/programstate.h"

namespace sp::sales {
namespace {

using test::Val;
// Prices and quantities are written as text, so a value such as 175.255 is read from its decimal
// digits and not from a rounded binary double.
Decimal dec(const char* s) { return Decimal::fromString(QString::fromLatin1(s)); }
using sp::text::U;

// Fixture with one unsaved header row in outp_v and an empty opitem_v. Grids made in a test work
// on these two shared cursors, so a second grid sees the lines the first one left, and a loop over
// cases has to clear them itself.
class SalesLinesDb : public test::RulesDb {
 protected:
  // A fatal assertion in a called function leaves just that function, so the failure flag is
  // tested after the base setup and after the table creation. Without those returns the rows below
  // would be added to tables that may not exist.
  void SetUp() override {
    test::RulesDb::SetUp();
    if (HasFatalFailure()) return;
    createTables({"cgitem", "pitem", "currency"});
    if (HasFatalFailure()) return;
    // The figures of A are chosen to tell sources apart: 200 or 140 shows which list price was
    // taken, 120 or 90 which cost. Stock 10 against a safety level of 8 means that selling 3
    // leaves 7, just under the level.
    add("goods", {{"goodno", "A"},
                  {"listprice", dec("200")},
                  {"listprice7", dec("140")},
                  {"scost", dec("120")},
                  {"cost", dec("90")},
                  {"quantity", dec("10")},
                  {"safeqty", dec("8")},
                  {"unit", U("個")},
                  {"photopath", "pics/a.jpg"},
                  {"cobmk", 1}});
    // AB1 is the one goods starting with AB, while AC1 and AC2 share a prefix; the goods code
    // check relies on both facts. Another goods starting with AB or AC would change its results.
    add("goods", {{"goodno", "AB1"}, {"listprice", dec("50")}, {"gbarcode", "4710001"}});
    add("goods", {{"goodno", "AC1"}, {"listprice", dec("60")}});
    add("goods", {{"goodno", "AC2"}, {"listprice", dec("70")}});
    // The 7 in outside is what leads the price calculator to listprice7 when the base is not the
    // standard price.
    add("ctm", {{"ctmno", "C1"}, {"ctmname", U("甲公司")}, {"outside", 7}});
    ws_ = std::make_unique<frame::Workspace>(*db_);
    QString err;
    ASSERT_TRUE(ws_->open("outp_v", db::Buffering::Row, &err)) << err.toStdString();
    header()->append();
    header()->setValue("tradeno", "T1");
    header()->setValue("ctmno", "C1");
    header()->setValue("curtype", "NTD");
    header()->setValue("taxmark", 1);
    // The lines are opened with table buffering, so several new or changed rows can wait unsaved
    // at once. The tests use this to build a whole document, and revertAll to throw it away again.
    ASSERT_TRUE(ws_->open("opitem_v", db::Buffering::Table, &err)) << err.toStdString();
  }
  // The grids are locals of the test bodies and are gone by now, so nothing still refers to the
  // workspace when it is released.
  void TearDown() override { ws_.reset(); }

  db::Cursor* header() { return ws_->cursor("outp_v"); }
  db::Cursor* lines() { return ws_->cursor("opitem_v"); }

  // Just the date mode is set and the other settings keep their defaults. A test changes its own
  // copy before handing it to grid.
  LineSettings settings() {
    LineSettings s;
    s.dateMode = frame::DateMode::Ymd;
    return s;
  }
  // With standard price and standard cost and no dealer prices, goods A is priced at 200 and
  // costed at 120, the figures expected below.
  PricingSettings pricing() {
    PricingSettings p;
    p.priceRule = frame::setting::PriceRule::StandardPrice;
    p.dealerPrices = false;
    p.costRule = frame::setting::CostRule::StandardCost;
    p.giftKind = kNoGiftKind;
    return p;
  }
  // State 1 permits adding lines; the tests also use 0, where the grid does nothing, and 3 for
  // editing a stored document. The settings are taken by value, so changing the caller's copy
  // later does not reach a grid already made.
  std::unique_ptr<SalesLines> grid(LineSettings s, MoneyRules m = {}, int state = 1) {
    auto g = std::make_unique<SalesLines>(*ws_, std::move(s), m, pricing());
    g->setEditState(state);
    return g;
  }
  std::unique_ptr<SalesLines> grid() { return grid(settings()); }

  // A line appended through the grid with goods, quantity and price.
  void line(SalesLines& g, const char* goodno, const char* qty, const char* price) {
    // The line is appended and its number cell entered before any value is set, so it already has
    // its key and number. The values then go straight to the cursor, past the goods check and the
    // price defaults, which is why cost stays 0 on such a line until a grid method fills it.
    g.appendLine();
    g.enterLineNumber();
    lines()->setValue("goodno", goodno);
    lines()->setValue("tradeqty", dec(qty));
    lines()->setValue("saleprice", dec(price));
    // Both prices start equal. A document rate changes saleprice alone, so saleprice2 still shows
    // the price before the rate.
    lines()->setValue("saleprice2", dec(price));
  }
  // Reads one field over the lines in display order. Numeric fields go through num, so the
  // expected lists hold plain number text such as "1" on either backend.
  QStringList column(const char* field) {
    QStringList out;
    // The walk moves the shared cursor, and the grid methods act on the current line. Without
    // putting the position back, a check between two steps would change which line the next step
    // works on. With no current row there is nothing to restore.
    const int keep = lines()->position();
    for (bool more = lines()->first(); more; more = lines()->next())
      out << (lines()->column(lines()->columnIndex(field)).type.type == db::FieldType::Numeric
                  ? lines()->num(field).toString()
                  : lines()->text(field));
    if (keep >= 0) lines()->go(keep);
    return out;
  }

  test::ProgramState state_;  // fresh globals and flag strings, cleared at the end
  // Declared after state_, so C++ would destroy it first; TearDown has normally emptied it before
  // that.
  std::unique_ptr<frame::Workspace> ws_;
};

// Follows two numbers: pkno, drawn from the counter imaxno in the header and kept by its line, and
// line_no, which is rewritten to match the display order. An insert therefore leaves keys out of
// sequence, as in 1, 4, 2, 3, while the line numbers run 1 to 4.
TEST_P(SalesLinesDb, KeysNeverZeroAndUniqueAfterInsertDeleteCopyAndSave) {
  auto g = grid();
  line(*g, "A", "1", "10");
  line(*g, "AB1", "2", "20");
  line(*g, "AC1", "3", "30");
  EXPECT_EQ(column("pkno"), QStringList({"1", "2", "3"}));
  EXPECT_EQ(column("line_no"), QStringList({"1", "2", "3"}));

  // Entering the number cell again changes nothing.
  EXPECT_FALSE(g->enterLineNumber().changed);
  EXPECT_EQ(header()->integer("imaxno"), 3);

  // Insert after line 1: the blank line keyed 4, every line renumbered, focus on its number.
  lines()->go(0);
  LineAction a = g->insertLine();
  EXPECT_EQ(a.focusColumn, kColLineNo);
  EXPECT_EQ(lines()->position(), 1);
  EXPECT_EQ(column("pkno"), QStringList({"1", "4", "2", "3"}));
  EXPECT_EQ(column("line_no"), QStringList({"1", "2", "3", "4"}));

  // Insert on the last line appends at the end.
  lines()->go(3);
  g->insertLine();
  EXPECT_EQ(column("pkno"), QStringList({"1", "4", "2", "3", "5"}));
  EXPECT_EQ(lines()->position(), 4);

  // Delete the blank inserted lines (renumbering, as delrenumber "0" asks); the subtotal
  // follows over all lines.
  frame::setting::put(frame::setting::delrenumber, '0');
  // The cursor still stands on the line keyed 5 from the insert above, so that one goes first; the
  // line keyed 4 is then reached at position 1.
  g->deleteLine();
  lines()->go(1);
  g->deleteLine();
  EXPECT_EQ(column("pkno"), QStringList({"1", "2", "3"}));
  EXPECT_EQ(column("line_no"), QStringList({"1", "2", "3"}));
  // 1 x 10 + 2 x 20 + 3 x 30 = 140.
  EXPECT_EQ(header()->num("amount"), dec("140"));

  // Copy of line 2 of three: a fourth line numbered 4, new key, same goods and prices, subtotal unchanged.
  lines()->go(1);
  a = g->copyLine();
  EXPECT_EQ(a.focusColumn, kColLineNo);
  EXPECT_EQ(lines()->position(), 3);
  // Keys 4 and 5 went with the deleted lines and are not handed out again: the counter stood at 5,
  // so the copy takes 6.
  EXPECT_EQ(lines()->integer("pkno"), 6);
  EXPECT_EQ(lines()->num("line_no"), dec("4"));
  EXPECT_EQ(lines()->text("goodno"), "AB1");
  EXPECT_EQ(lines()->num("saleprice"), dec("20"));
  EXPECT_EQ(header()->num("amount"), dec("140"));

  // A line the grid appended on its own, never entered: keyed before the save.
  lines()->append();
  lines()->setValue("goodno", "AC2");
  lines()->setValue("tradeqty", dec("1"));
  QString msg;
  ASSERT_TRUE(g->keyAllLines(&msg)) << msg.toStdString();
  const QStringList keys = column("pkno");
  EXPECT_FALSE(keys.contains("0"));
  // A set drops duplicates, so equal sizes prove that no two lines share a key.
  EXPECT_EQ(QSet<QString>(keys.begin(), keys.end()).size(), keys.size());
  EXPECT_EQ(header()->integer("imaxno"), 7);

  // Stored: the primary key of the lines holds them apart.
  for (bool more = lines()->first(); more; more = lines()->next()) lines()->setValue("tradeno", "T1");
  ASSERT_TRUE(header()->save(false, &msg)) << msg.toStdString();
  ASSERT_TRUE(lines()->save(false, &msg)) << msg.toStdString();
  auto stored = rows("opitem", "\"tradeno\" = ?", {"T1"});
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->count(), 5);
}

// A document whose keys ran out adds no line on any path, and says so.
TEST_P(SalesLinesDb, UsedUpKeysAddNoLine) {
  auto g = grid();
  line(*g, "A", "1", "10");
  // With the counter one below the limit, the next key would be the limit itself, and that is
  // already refused. The highest key a line can carry is therefore kLineKeyLimit - 1.
  header()->setValue("imaxno", schema::kLineKeyLimit - 1);
  const QStringList full{schema::lineKeyLimitMessage()};
  EXPECT_EQ(g->appendLine().messages, full);
  EXPECT_EQ(g->insertLine().messages, full);
  EXPECT_EQ(g->copyLine().messages, full);
  // The cursor is on the last line, where Enter in the amount column would append another one, so
  // this path meets the same limit.
  EXPECT_FALSE(g->enterKey(kColAmount)->messages.isEmpty());
  auto table = SalesLines::bulkAddTable();
  table->append();
  // The row is ticked and has goods and a quantity, so nothing but the missing key can keep it
  // out.
  table->setValue("chktype", 1);
  table->setValue("goodno", "AC1");
  table->setValue("tradeqty", dec("1"));
  EXPECT_EQ(g->applyBulkAdd(*table).messages, full);
  EXPECT_EQ(column("goodno"), QStringList{"A"});
  EXPECT_EQ(header()->integer("imaxno"), schema::kLineKeyLimit - 1);
}

TEST_P(SalesLinesDb, NothingOutsideAddingAndEditing) {
  auto g = grid(settings(), {}, 0);
  EXPECT_FALSE(g->appendLine().changed);
  EXPECT_TRUE(lines()->isEmpty());
  EXPECT_FALSE(g->orderPicker().opens());
  // An empty optional says that the grid did not act on the key at all, unlike an action that
  // holds a message.
  EXPECT_FALSE(g->enterKey(kColAmount).has_value());
}

// The second rate works on the price the first one left: 100 x 0.90 = 90, then 90 x 0.90 = 81. The
// amount follows at 81, and the tax of 4 on top of it gives 85.
TEST_P(SalesLinesDb, WholeDocumentRateCompoundsAndDiscountLineNeedsGoodsZ) {
  auto g = grid();
  line(*g, "A", "1", "100");
  EXPECT_TRUE(g->applyWholeDocumentRate("Y   90.00").changed);
  EXPECT_TRUE(g->applyWholeDocumentRate("Y   90.00").changed);
  lines()->first();
  EXPECT_EQ(lines()->num("saleprice"), dec("81"));
  EXPECT_EQ(lines()->num("saleprice2"), dec("100"));
  EXPECT_EQ(header()->num("amount"), dec("81"));
  EXPECT_EQ(header()->num("tax"), dec("4"));
  EXPECT_EQ(header()->num("tamount"), dec("85"));
  // A blank answer stands for no rate chosen: it reports no change and the price stays at 81.
  EXPECT_FALSE(g->applyWholeDocumentRate(" ").changed);
  EXPECT_EQ(lines()->num("saleprice"), dec("81"));

  DialogRequest r = g->discountLineDialog();
  EXPECT_FALSE(r.opens());
  EXPECT_EQ(r.refusal, U("S 請先於貨品基本資料建立貨號Z"));
  // Z is added while the grid exists, and the next call finds it, so the goods are looked up at
  // the time of asking and not when the grid is made.
  add("goods", {{"goodno", "Z"}});
  r = g->discountLineDialog();
  EXPECT_EQ(r.name, "getdiscount");
  EXPECT_TRUE(g->applyDiscountLine("Y   50.00").changed);
  lines()->last();
  EXPECT_EQ(lines()->text("goodno"), "Z");
  // The discount line takes its key from the same counter as a goods line.
  EXPECT_EQ(lines()->integer("pkno"), 2);
}

TEST_P(SalesLinesDb, BulkAddKeysPricesAndDropsEmptyLines) {
  auto g = grid();
  line(*g, "A", "2", "150");
  line(*g, "AB1", "0", "50");  // goods but no quantity: goes
  line(*g, "", "3", "0");      // quantity but no goods: goes

  auto table = SalesLines::bulkAddTable();
  // With an empty table the call stops at the message. The two incomplete lines are still there,
  // so the clean-up belongs to a run that has rows to look at.
  EXPECT_EQ(g->applyBulkAdd(*table).messages, QStringList{U("S 無資料代入")});
  EXPECT_EQ(lines()->count(), 3);

  auto put = [&](const char* goodno, int tick, const char* qty, const char* listprice) {
    table->append();
    table->setValue("chktype", tick);
    table->setValue("goodno", goodno);
    table->setValue("tradeqty", dec(qty));
    table->setValue("listprice", dec(listprice));
  };
  put("AC1", 1, "4", "60");
  put("AC2", 0, "5", "70");
  put("A", 1, "1", "200");
  LineAction a = g->applyBulkAdd(*table);
  EXPECT_TRUE(a.messages.isEmpty());
  EXPECT_EQ(column("goodno"), QStringList({"A", "AC1", "A"}));
  // The dropped lines had the keys 2 and 3. These are not reused, so the added lines start at 4,
  // while line_no closes the gap and runs 1 to 3.
  EXPECT_EQ(column("pkno"), QStringList({"1", "4", "5"}));
  EXPECT_EQ(column("line_no"), QStringList({"1", "2", "3"}));
  EXPECT_EQ(column("saleprice"), QStringList({"150", "60", "200"}));
  // The first 0 is the line written past the defaults, the second is AC1, which has no standard
  // cost on file, and 120 is the scost of A.
  EXPECT_EQ(column("cost"), QStringList({"0", "0", "120"}));  // costrule 0: the standard cost
  EXPECT_EQ(header()->integer("imaxno"), 5);
  // 2 x 150 + 4 x 60 + 1 x 200 = 740. AC2 was not ticked and adds nothing.
  EXPECT_EQ(header()->num("amount"), dec("740"));
  EXPECT_EQ(lines()->position(), 0);

  // Through the workspace, as opgoodadd finds the table by cOldaliasy.
  DialogRequest r = g->bulkAddDialog();
  EXPECT_EQ(r.name, "opgoodadd");
  EXPECT_EQ(r.callerProps.value("cOldaliasy").toString(), kBulkAlias);
  db::Cursor* shared = ws_->cursor(r.callerProps.value("cOldaliasy").toString());
  ASSERT_TRUE(shared);
  // Filling the shared table here does what the dialog would do. bulkAddClosed then reads it, adds
  // the ticked rows and closes the alias, so the table must not be used after that call.
  shared->append();
  shared->setValue("chktype", 1);
  shared->setValue("goodno", "AC2");
  shared->setValue("tradeqty", dec("1"));
  shared->setValue("listprice", dec("70"));
  g->bulkAddClosed();
  EXPECT_FALSE(ws_->isOpen(kBulkAlias));
  EXPECT_EQ(column("goodno"), QStringList({"A", "AC1", "A", "AC2"}));
  EXPECT_EQ(column("pkno"), QStringList({"1", "4", "5", "6"}));
  // Removes AC2 again so that the last check starts from the same three lines as before.
  lines()->last();
  g->deleteLine();

  // Goods listed, none ticked: lines without quantity still go, no message.
  line(*g, "AB1", "0", "50");
  auto none = SalesLines::bulkAddTable();
  none->append();
  none->setValue("goodno", "AC2");
  EXPECT_TRUE(g->applyBulkAdd(*none).messages.isEmpty());
  EXPECT_EQ(column("goodno"), QStringList({"A", "AC1", "A"}));
}

// Imports a packed order line into an empty grid line. The quantity taken is what is still open on
// the order, 10 - 4 = 6, and the price 150.5 becomes 151 because no price decimals are set.
TEST_P(SalesLinesDb, OrderLineImport) {
  auto g = grid();
  g->appendLine();
  forms::OpenOrderLine o;
  o.salcno = "S001";
  o.goodno = "A";
  o.tradeqty = dec("10");
  o.shipqty = dec("4");
  o.saleprice = dec("150.5");
  o.curtype = "NTD";
  o.rem = U("急件備註");
  o.gnote15 = U("第十五註");
  o.shipdate = QDate(2024, 5, 20);
  const QString packed = forms::packOrderLine(o, frame::DateMode::Ymd);

  // Without a customer the picker does not open.
  header()->setValue("ctmno", "");
  EXPECT_EQ(g->orderPicker().refusal, U("S 請輸入客戶代號"));
  header()->setValue("ctmno", "C1");
  DialogRequest r = g->orderPicker();
  EXPECT_EQ(r.name, "seeksi");
  EXPECT_EQ(r.callerProps.value("cCtmtemp").toString(), "C1");

  // Another currency: refused, the line unchanged.
  header()->setValue("curtype", "USD");
  EXPECT_EQ(g->applyOrderLine(packed).messages, QStringList{U("S 代入的資料幣別與此銷貨單不一致,故無法代入")});
  // The currency is compared before anything is written, so a refused order leaves no half-filled
  // line.
  EXPECT_EQ(lines()->text("goodno"), "");
  header()->setValue("curtype", "NTD");
  // This answer means that nothing was chosen, and the line is left as it was.
  EXPECT_FALSE(g->applyOrderLine(QString::fromLatin1(forms::kNoShow)).changed);

  LineAction a = g->applyOrderLine(packed);
  EXPECT_EQ(a.focusColumn, kColGoodno);
  EXPECT_EQ(lines()->text("salcno"), "S001");
  EXPECT_EQ(lines()->text("goodno"), "A");
  EXPECT_EQ(lines()->num("tradeqty"), dec("6"));
  EXPECT_EQ(lines()->num("saleprice"), dec("151"));  // price decimals 0
  EXPECT_EQ(lines()->text("rem"), U("急件備註"));
  EXPECT_EQ(lines()->text("gnote15"), U("第十五註"));
  EXPECT_EQ(lines()->date("shipdate"), QDate(2024, 5, 20));
  EXPECT_EQ(lines()->integer("pkno"), 1);

  // Leaving the goods cell afterwards keeps the order's price.
  ASSERT_TRUE(g->checkGoods("A", false).accepted);
  g->goodsLeft();
  EXPECT_EQ(lines()->num("saleprice"), dec("151"));
  EXPECT_EQ(lines()->num("cost"), dec("0"));
}

// Runs typed codes through the lookup under different setups. In the table '0' switches an option
// off, and an answer of 0 means that the case expects no question; such a case does not look at
// the questions recorded.
TEST_P(SalesLinesDb, GoodsCodeCheck) {
  struct Case {
    const char* what;
    char match, onlineAdd, scheme;
    bool fuzzy;
    const char* typed;
    int answer;  // to the question, when one is asked
    bool accepted;
    const char* goodno;
    const char* message;
  };
  const Case cases[] = {
      {"found by code", '0', '0', '0', false, "AB1", 0, true, "AB1", ""},
      {"blank", '0', '0', '0', false, "", 0, true, "", ""},
      {"missing, no adding", '0', '0', '0', false, "XX", 0, false, "", "S 資料不存在,請重新輸入"},
      {"missing, serial codes: no adding offered", '0', '1', '0', false, "XX", 0, false, "", "S 資料不存,在請重新輸入"},
      {"missing, adding declined", '0', '1', '1', false, "XX", frame::kMsgNo, false, "", ""},
      {"missing, added", '0', '1', '1', false, "XX", frame::kMsgYes, true, "NEW1", ""},
      {"prefix matching one goods completes it", '0', '0', '0', true, "AB", 0, true, "AB1", ""},
      {"prefix matching two goods goes to the list", '0', '0', '0', true, "AC", 0, true, "AC2", ""},
      {"barcode replaced by its goods", '1', '0', '0', false, "4710001", 0, true, "AB1", ""},
      {"barcode setup, code found", '1', '0', '0', false, "A", 0, true, "A", ""},
      {"barcode setup, nothing", '1', '1', '1', false, "XX", 0, false, "", "S 資料不存,在請重新輸入"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LineSettings s = settings();
    s.barcodeFirst = c.match != '0';
    s.onlineAdd = c.onlineAdd != '0';
    s.typedCodes = c.scheme != '0';
    s.fuzzySeek = c.fuzzy;
    auto g = grid(s);
    g->appendLine();
    QStringList asked, listed;
    GoodsEntryHooks hooks;
    // The hooks take the place of the question box, the goods list and the goods form, and record
    // what they were given, so no window opens.
    hooks.ask = [&](const QString& q) {
      asked << q;
      return c.answer;
    };
    hooks.pickGoods = [&](db::Cursor& hits) {
      // The hits have to be the selected cursor by the time the hook runs, since a list that shows
      // the current selection would otherwise display other rows.
      EXPECT_EQ(ws_->selected(), &hits);
      for (bool more = hits.first(); more; more = hits.next()) listed << hits.text("goodno");
      return QStringLiteral("AC2");
    };
    // The returned code differs from the typed XX, so the result shows that the line takes the
    // code the form gives back.
    hooks.addGoods = [](const QString&) { return QStringLiteral("NEW1"); };
    const GoodsCheck r = g->checkGoods(QString::fromLatin1(c.typed), false, hooks);
    EXPECT_EQ(r.accepted, c.accepted);
    if (c.accepted) {
      EXPECT_EQ(r.goodno, QString::fromLatin1(c.goodno));
      EXPECT_EQ(lines()->text("goodno"), QString::fromLatin1(c.goodno));
    }
    // An empty list joins to an empty text, so a case without a message also proves that none was
    // given.
    EXPECT_EQ(r.messages.join("|"), U(c.message));
    if (c.answer) {
      EXPECT_EQ(asked, QStringList{U("Y 資料不在檔內,是否新增?")});
    }
    if (QByteArray(c.typed) == "AC") {
      EXPECT_EQ(listed, QStringList({"AC1", "AC2"}));
    }
    // The cursor is shared by the cases, so the unsaved line is dropped before the next grid
    // appends its own.
    lines()->revertAll();
  }
  // A picked code is taken as it is.
  auto g = grid();
  g->appendLine();
  // The second argument marks a code chosen from a list. NOTHERE is not in the goods table and is
  // still accepted, so the lookup is skipped for it.
  EXPECT_TRUE(g->checkGoods("NOTHERE", true).accepted);
}

TEST_P(SalesLinesDb, GoodsLeftAsksComboMarkPricesAndShowsPhoto) {
  LineSettings s = settings();
  s.comboOn = true;
  s.goodPhoto = true;
  auto g = grid(s);
  g->appendLine();
  ASSERT_TRUE(g->checkGoods("A", false).accepted);
  int asked = 0;
  GoodsEntryHooks hooks;
  hooks.ask = [&](const QString& q) {
    EXPECT_EQ(q, U("Y 此貨品在銷貨單中設定組合品與產品基本資料不一致是否重帶?"));
    ++asked;
    return int(frame::kMsgYes);
  };
  LineAction a = g->goodsLeft(hooks);
  EXPECT_EQ(asked, 1);
  // Yes copies the mark 1 from the goods to the line. The two are then equal, which is why the
  // second goodsLeft below asks nothing.
  EXPECT_EQ(lines()->num("cobmk"), dec("1"));
  EXPECT_EQ(lines()->num("saleprice"), dec("200"));
  EXPECT_EQ(a.photo, "pics/a.jpg");
  EXPECT_EQ(a.photoCaption, "A");
  // The mark already equal: no question.
  g->goodsLeft(hooks);
  EXPECT_EQ(asked, 1);
  lines()->setValue("goodno", "AB1");
  // AB1 has no photo path, so the substitute picture is shown in its place.
  EXPECT_EQ(g->goodsFocused().photo, "emplogo.bmp");
}

// In the table, Enter moves on from the last column shown in the order amount, cost, customer
// goods. Switching on a later column takes the move away from the earlier one; quantity and price
// do not move to another line.
TEST_P(SalesLinesDb, EnterRules) {
  struct Case {
    bool cost, custGood;
    int column;
    bool moves;
  };
  const Case cases[] = {
      {false, false, kColAmount, true},    {false, false, kColCost, false},  {false, false, kColCustGoodno, false},
      {true, false, kColAmount, false},    {true, false, kColCost, true},    {true, false, kColCustGoodno, false},
      {false, true, kColAmount, false},    {true, true, kColCost, false},    {true, true, kColCustGoodno, true},
      {false, false, kColQuantity, false}, {false, false, kColPrice, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.cost << c.custGood << " column " << c.column);
    LineSettings s = settings();
    s.costColumn = c.cost;
    s.custGoodColumn = c.custGood;
    // Both steps are needed between cases: the revert removes the old lines, and setting the
    // counter to 0 lets the keys start at 1 again. Without the second, the appended line would not
    // get key 3.
    lines()->revertAll();
    header()->setValue("imaxno", 0);
    auto g = grid(s);
    line(*g, "A", "1", "1");
    line(*g, "A", "1", "1");
    lines()->first();
    auto a = g->enterKey(c.column);
    EXPECT_EQ(a.has_value(), c.moves);
    // For a column that does not move there is no action to look at, and reading the optional
    // would be undefined.
    if (!a) continue;
    EXPECT_EQ(a->focusColumn, kColLineNo);
    EXPECT_EQ(lines()->position(), 1);
    // From the last line a new line is appended, with its key.
    g->enterKey(c.column);
    EXPECT_EQ(lines()->count(), 3);
    EXPECT_EQ(lines()->integer("pkno"), 3);
  }
}

// Walks one line through the cells in entry order. Stock 10 less the 3 sold is 7, under the safety
// level of 8; the price 100 lies below the cost of 120, which raises the two cost warnings.
TEST_P(SalesLinesDb, StockAndCostWarnings) {
  LineSettings s = settings();
  s.stockPeek = true;
  s.standardCostWarn = true;
  MoneyRules m;
  m.qtyDecimals = 2;
  auto g = grid(s, m);
  line(*g, "A", "3", "100");
  LineAction a = g->enterQuantity();
  EXPECT_EQ(a.messages, QStringList{U("S目前庫存:         10.00\n\n安全庫存:          8.00")});
  // The line helper left the cost unset, and entering the quantity fills it. leavePrice below
  // compares the price with this value, so the order of the calls matters.
  EXPECT_EQ(lines()->num("cost"), dec("120"));  // line defaults: costrule 0
  EXPECT_EQ(g->enterPrice().messages, QStringList{U("S注意!銷貨後,庫存量將小於安全庫存")});
  EXPECT_EQ(g->leavePrice().messages, QStringList{U("S 銷貨價低於單位成本")});
  EXPECT_EQ(header()->num("amount"), dec("300"));
  EXPECT_EQ(g->enterAmount().messages, QStringList{U("S單價小於標準成本")});

  // Editing a stored document: no safety-stock warning; nothing with the warnings off.
  g->setEditState(3);
  EXPECT_TRUE(g->enterPrice().messages.isEmpty());
  // This changes the local settings for the new grid; g keeps the warnings it was made with. Its
  // silence at the end therefore comes from the price 130 being above 120, not from a setting.
  s.costWarn = false;
  s.standardCostWarn = false;
  auto quiet = grid(s, m);
  EXPECT_TRUE(quiet->leavePrice().messages.isEmpty());
  EXPECT_TRUE(quiet->enterAmount().messages.isEmpty());
  lines()->setValue("saleprice", dec("130"));
  EXPECT_TRUE(g->leavePrice().messages.isEmpty());
}

TEST_P(SalesLinesDb, QuantityCalculators) {
  MoneyRules m;
  m.qtyDecimals = 0;
  auto g = grid(settings(), m);
  line(*g, "A", "1", "100");
  lines()->setValue("rem1", "#rows#");

  DialogRequest r = g->quantityCalculator();
  EXPECT_EQ(r.name, "getoqty");
  EXPECT_EQ(r.argument.toString().size(), CalcTexts::kQuantityRequestLength);
  EXPECT_EQ(r.argument.toString().right(1), "1");

  // 2 large of 12, 1 middle of 6 and 3 base units: 33.
  CalcTexts::QuantityAnswer q{dec("33"), {dec("2"), dec("1"), dec("3"), dec("12"), dec("6")}};
  LineAction a = g->applyQuantityAnswer(CalcTexts::threeUnitAnswer(q));
  EXPECT_EQ(a.focusColumn, kColQuantity);
  EXPECT_EQ(column("tradeqty"), QStringList{"33"});
  EXPECT_EQ(column("pqty1"), QStringList{"2"});
  EXPECT_EQ(column("pqty2"), QStringList{"1"});
  EXPECT_EQ(column("pqty4"), QStringList{"3"});
  EXPECT_EQ(column("pquan1"), QStringList{"12"});
  EXPECT_EQ(column("pquan2"), QStringList{"6"});
  // This is the answer of a cancelled calculator; the 33 stays.
  EXPECT_FALSE(g->applyQuantityAnswer(" N").changed);
  EXPECT_EQ(column("tradeqty"), QStringList{"33"});

  // With the price multiplication form on, only the row list opens.
  for (char qtycalc : {'0', '1', '2'}) {
    LineSettings s = settings();
    s.quantityCalc = chooseQuantityCalculator(frame::setting::option<frame::setting::QuantityCalc>(qtycalc),
                                              frame::setting::PriceCalc::BarsQuantity);
    s.priceCalc = PriceCalculator::Formula;
    r = grid(s, m)->quantityCalculator();
    if (qtycalc == '2') {
      EXPECT_EQ(r.name, "getoqtyf");
      EXPECT_EQ(r.argument.toString(), "#rows#");
    } else {
      EXPECT_FALSE(r.opens());
      EXPECT_EQ(r.refusal, U("S使用單價相乘式,不可同時使用數量計算輔助視窗!"));
    }
  }
  LineSettings w = settings();
  w.quantityCalc = {QuantityCalculator::Formula, {}};
  EXPECT_EQ(grid(w, m)->quantityCalculator().name, "getoqtyw");

  // The leading true marks a confirmed answer; quantity, pquan1, pqty1 and the new row text
  // follow. The quantity 12.5 is stored as given, although the grid has 0 quantity decimals.
  const RowsAnswer rows = RowsAnswer::fromAnswer(QVariantList{
      true, QVariant::fromValue(dec("12.5")), QVariant::fromValue(dec("2")), QVariant::fromValue(dec("5")), "#new#"});
  g->applyRowsAnswer(rows);
  EXPECT_EQ(lines()->num("pquan1"), dec("2"));
  EXPECT_EQ(lines()->num("pqty1"), dec("5"));
  EXPECT_EQ(column("tradeqty"), QStringList{"12.5"});
  EXPECT_EQ(column("rem1"), QStringList{"#new#"});
  // With false in front, the zeros and the blank text behind it are ignored, so a cancelled list
  // does not wipe the line.
  g->applyRowsAnswer(RowsAnswer::fromAnswer(QVariantList{false, 0, 0, 0, ""}));
  EXPECT_EQ(column("tradeqty"), QStringList{"12.5"});
}

TEST_P(SalesLinesDb, PriceCalculatorsAndEarlierPrices) {
  MoneyRules m;
  m.priceDecimals = 2;
  auto g = grid(settings(), m);
  line(*g, "A", "1", "200");
  lines()->setValue("discrate", dec("100"));
  DialogRequest r = g->priceCalculator();
  EXPECT_EQ(r.name, "getprice");
  EXPECT_EQ(r.argument.value<Decimal>(), dec("100"));
  // 170 is 85 percent of the list price 200, and both the price and the rate are written to the
  // line.
  LineAction a = g->applyPriceAnswer("getprice", CalcTexts::discountAnswer({dec("170"), dec("85")}));
  EXPECT_EQ(a.focusColumn, kColPrice);
  EXPECT_EQ(lines()->num("saleprice"), dec("170"));
  EXPECT_EQ(lines()->num("discrate"), dec("85"));
  g->applyPriceAnswer("getprice", "");
  EXPECT_EQ(lines()->num("saleprice"), dec("170"));

  // The multiplication form: the base by pricecalclist, dealer level 7 of the customer.
  LineSettings s = settings();
  s.priceCalc = PriceCalculator::Formula;
  for (bool standard : {true, false}) {
    PricingSettings p = pricing();
    p.calcBaseStandard = standard;
    // Built directly because the grid helper uses the fixture's pricing unchanged, and here the
    // base differs per round: 200 from listprice, then 140 from listprice7.
    SalesLines pw(*ws_, s, m, p);
    pw.setEditState(1);
    r = pw.priceCalculator();
    EXPECT_EQ(r.name, "getpricew");
    const auto req = CalcTexts::readPriceRequest(r.argument.toString());
    EXPECT_EQ(req.listPrice, standard ? dec("200") : dec("140"));
  }
  CalcTexts::PriceAnswer pa{dec("45.5"), {dec("1"), dec("2"), dec("3"), dec("4"), dec("5")}};
  // The name of the dialog decides how the answer is read, not the settings of g, which was made
  // without the formula. Of the five factors the second goes to pqty2 and the fifth to pquan2.
  g->applyPriceAnswer("getpricew", CalcTexts::priceAnswer(pa, 2, FactorDecimals{2, 2, 2, 2, 2}));
  EXPECT_EQ(lines()->num("saleprice"), dec("45.5"));
  EXPECT_EQ(lines()->num("pqty2"), dec("2"));
  EXPECT_EQ(lines()->num("pquan2"), dec("5"));
  g->applyPriceAnswer("getpricew", " N");
  EXPECT_EQ(lines()->num("saleprice"), dec("45.5"));

  // Earlier sales of A to C1, newest first; none for another customer.
  add("opitem", {{"tradeno", "O1"},
                 {"ctmno", "C1"},
                 {"goodno", "A"},
                 {"tradedate", QDate(2024, 5, 1)},
                 {"saleprice", dec("180")},
                 {"tradeqty", dec("2")},
                 {"pkno", 1}});
  // Added after O1 but sold later, so it must come first in the list. Its price has three
  // decimals, and taking it over rounds 175.255 to 175.26.
  add("opitem", {{"tradeno", "O2"},
                 {"ctmno", "C1"},
                 {"goodno", "A"},
                 {"tradedate", QDate(2024, 6, 1)},
                 {"saleprice", dec("175.255")},
                 {"tradeqty", dec("1")},
                 {"pkno", 1}});
  add("opitem", {{"tradeno", "O3"},
                 {"ctmno", "C2"},
                 {"goodno", "A"},
                 {"tradedate", QDate(2024, 7, 1)},
                 {"saleprice", dec("1")},
                 {"tradeqty", dec("1")},
                 {"pkno", 1}});
  QString err;
  auto list = g->earlierPrices(&err);
  ASSERT_TRUE(list) << err.toStdString();
  ASSERT_EQ(list->count(), 2) << err.toStdString();
  list->first();
  EXPECT_EQ(list->text("tradeno"), "O2");
  EXPECT_EQ(list->text("ctmname"), U("甲公司"));
  EXPECT_EQ(list->date("tradedate"), QDate(2024, 6, 1));
  g->applyEarlierPrice(list->num("saleprice"));
  EXPECT_EQ(lines()->num("saleprice"), dec("175.26"));
  // The cancel value is a number like a price, so it has to be recognised before it is written to
  // the line.
  g->applyEarlierPrice(dec(kLookPriceCancel));
  EXPECT_EQ(lines()->num("saleprice"), dec("175.26"));

  // Through the workspace: the list is the selected cursor while lookprice shows it.
  r = g->earlierPricesDialog(&err);
  EXPECT_EQ(r.name, "lookprice");
  // The window's price starts at the cancel value, so closing it without a choice hands that back
  // and changes nothing.
  EXPECT_EQ(decimalOf(r.callerProps.value("nSaleprice")), dec(kLookPriceCancel));
  EXPECT_EQ(ws_->selectedAlias(), kEarlierPricesAlias);
  EXPECT_EQ(ws_->selected()->count(), 2);
  g->earlierPricesClosed(QVariant::fromValue(dec("180")));
  EXPECT_EQ(lines()->num("saleprice"), dec("180"));
  EXPECT_FALSE(ws_->isOpen(kEarlierPricesAlias));
  // Closing puts the selection back on the lines; code that works on the selected cursor would
  // otherwise be left without its table.
  EXPECT_EQ(ws_->selectedAlias(), "opitem_v");
  g->earlierPricesDialog();
  // An invalid variant, as from a window that returned nothing, counts as a cancel too.
  g->earlierPricesClosed(QVariant());
  EXPECT_EQ(lines()->num("saleprice"), dec("180"));

  header()->setValue("ctmno", "C9");
  // A customer without sales gets an empty list, not a null pointer.
  EXPECT_EQ(g->earlierPrices()->count(), 0);
}

// Runs the fixture's tests once per backend, with the backend's name at the end of the test name.
INSTANTIATE_TEST_SUITE_P(Backends, SalesLinesDb, ::testing::ValuesIn(test::backends()),
                         [](const auto& info) { return std::string(test::backendName(info.param)); });

}  // namespace
}  // namespace sp::sales
