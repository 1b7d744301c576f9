// Save and delete of a sales document through the form's workspace, and what they post to
// goods, dgoods, sitem, ctm and case, on both backends.
#include <gtest/gtest.h>

#include <thread>

#include "frame/data/changelog.h"
#include "frame/data/counters.h"
#include "frame/data/workspace.h"
#include "frame/settings/settingscatalog.h"
#include "sales/documents/salesdocumentsave.h"
#include "schema/ga_builder.h"
#include "schema/shippedqty.h"
#include "schema/st_builder.h"
#include "support/programfixture.h"

namespace sp::sales::test {

namespace st = frame::setting;
using db::Cursor;
using db::Decimal;
using Outcome = DocumentSaveResult::Outcome;

// Every document, order line and closing date in these tests uses this one day, so dates never
// decide a result unless a test sets out to check them.
const QDate kDay(2024, 5, 20);
QVariant dec(int v) { return QVariant::fromValue(Decimal(v)); }

// A line as typed: goods, quantity, price and the sales order it ships against. An empty salcno
// means no order. Lot and line numbers are not here; tests set them on the cursor afterwards.
struct Line {
  const char* goodno;
  Decimal qty;
  Decimal price;
  const char* salcno = "";
};

// The form's workspace: the header, its lines and its component lines.
struct Form {
  // The checks are EXPECT because gtest's ASSERT macros return from the function and cannot be
  // used in a constructor. A failed open is therefore reported while construction goes on.
  explicit Form(db::Database& db) : ws(db) {
    QString err;
    EXPECT_TRUE(ws.open(QStringLiteral("outp_v"), db::Buffering::Row, &err)) << err.toStdString();
    EXPECT_TRUE(ws.open(QStringLiteral("opitem_v"), db::Buffering::Table, &err)) << err.toStdString();
    EXPECT_TRUE(ws.open(QStringLiteral("opitembl_v"), db::Buffering::Table, &err)) << err.toStdString();
  }
  Cursor& h() { return *ws.cursor(QStringLiteral("outp_v")); }
  Cursor& l() { return *ws.cursor(QStringLiteral("opitem_v")); }
  Cursor& b() { return *ws.cursor(QStringLiteral("opitembl_v")); }
  // Call this after add(), which requeries the component cursor. A ttype of "+" puts the quantity
  // into the batch and "-" takes it out: in ProjectRowAndBatchStock, "+" 4 gives a batch of 4, and
  // "-" 1 lowers its batch by 1.
  void addComponent(const char* goodno, const char* ttype, int qty, const char* lotno, const char* stno) {
    b().append();
    b().setValue(QStringLiteral("goodno"), goodno);
    b().setValue(QStringLiteral("ttype"), ttype);
    b().setValue(QStringLiteral("tradeqty"), Decimal(qty));
    b().setValue(QStringLiteral("lotno"), lotno);
    b().setValue(QStringLiteral("stno"), stno);
  }
  // New: a header and its lines, as the user typed them.
  void add(const char* ctmno, const char* stno, std::initializer_list<Line> lines, int taxmark = 2) {
    // The header row has to exist before the two requeries below, because they fetch the lines for
    // the header that is current. The typed lines come last, so that they land in the refreshed
    // cursors.
    h().append();
    h().setValue(QStringLiteral("tradedate"), kDay);
    h().setValue(QStringLiteral("ctmno"), ctmno);
    h().setValue(QStringLiteral("stno"), stno);
    h().setValue(QStringLiteral("taxmark"), taxmark);
    h().setValue(QStringLiteral("exrate"), Decimal(1));
    // New shows the new document's lines only.
    l().requery();
    ws.cursor(QStringLiteral("opitembl_v"))->requery();
    for (const Line& x : lines) addLine(x);
  }
  // The appended row stays current, which is why the setValue calls fill it. After add() the
  // cursor is on the last line typed, so a test that wants the first line calls first().
  void addLine(const Line& x) {
    l().append();
    l().setValue(QStringLiteral("goodno"), x.goodno);
    l().setValue(QStringLiteral("tradeqty"), x.qty);
    l().setValue(QStringLiteral("saleprice"), x.price);
    l().setValue(QStringLiteral("salcno"), x.salcno);
    // Must equal the shipdate of the seeded sitem row: goods, order and ship date together pick
    // the order line.
    l().setValue(QStringLiteral("shipdate"), kDay);
  }
  // Search: the stored document on screen.
  void show(const QString& tradeno) {
    // The header is re-read and located first, because the line requeries follow the current
    // header. A failed ASSERT leaves only show(), not the calling test, which then runs on with
    // whatever row is current.
    h().requery();
    ASSERT_TRUE(h().locate([&](const Cursor& c) { return c.text(QStringLiteral("tradeno")) == tradeno; }));
    l().requery();
    ws.cursor(QStringLiteral("opitembl_v"))->requery();
  }
  // A new SalesDocumentSave is made for each call, so only the workspace carries the entry from
  // one save or delete to the next.
  DocumentSaveResult save(bool adding) { return SalesDocumentSave(ws).save(adding); }
  DocumentSaveResult remove() { return SalesDocumentSave(ws).remove(); }

  // Holds the unsaved entry. Tests that save again after a refusal or failure rely on its cursors
  // keeping what was typed.
  frame::Workspace ws;
};

class DocumentSaveTest : public sp::test::ProgramFixture {
 protected:
  void SetUp() override {
    startProgram(kDay);
    // startProgram() can fail with a fatal failure that only ends its own function, so the test
    // stops here before db_ is used.
    if (HasFatalFailure()) return;
    QString err;
    ASSERT_TRUE(schema::_indexst(*db_, {}, &err)) << err.toStdString();
    ASSERT_TRUE(schema::_indexga(*db_, {}, &err)) << err.toStdString();
    ASSERT_TRUE(frame::crtzqlog(*db_));
    st::put(st::datemode, '0');
    st::put(st::billnoscheme, '0');
    st::put(st::billnohead, QStringLiteral("A"));
    st::put(st::amtdec, '2');
    st::put(st::qtydec, '3');
    st::put(st::pricedec, '2');
    st::put(st::amtdecmode, '0');
    // With the head "A" and the counter at A00000, the first save in a test gets A00001. The
    // expected numbers throughout rest on this row.
    add("seqno", {{"outseqno", QStringLiteral("A00000")}});
    // Both goods start at 10 in total and 10 in warehouse S1, so the two figures move together
    // until a document uses another warehouse. S2 gets no rows, and its stock reads as 0.
    for (const char* g : {"G1", "G2"}) add("goods", {{"goodno", QString::fromLatin1(g)}, {"quantity", dec(10)}});
    add("dgoods", {{"stno", QStringLiteral("S1")}, {"goodno", QStringLiteral("G1")}, {"quantity", dec(10)}});
    add("dgoods", {{"stno", QStringLiteral("S1")}, {"goodno", QStringLiteral("G2")}, {"quantity", dec(10)}});
    // The limits are far above any amount the tests sell, so credit only matters for customers a
    // test adds itself.
    add("ctm", {{"ctmno", QStringLiteral("C1")}, {"credit", dec(100000)}});
    add("ctm", {{"ctmno", QStringLiteral("C2")}, {"credit", dec(100000)}});
    // The only order line: O1 for G1. A line for G2, or one naming another order, finds nothing
    // here to post to.
    add("sitem", {{"salcno", QStringLiteral("O1")},
                  {"goodno", QStringLiteral("G1")},
                  {"shipdate", kDay},
                  {"tradeqty", dec(10)}});
  }
  void TearDown() override { stopProgram(); }

  // Adds the field up over every matching row, so an empty filter totals the table. No rows gives
  // 0, so a missing row and a zero quantity look the same; use count() to tell them apart.
  Decimal num(const char* table, const QString& filter, const char* field) {
    auto c = rows(table, filter);
    Decimal sum;
    for (bool more = c && c->first(); more; more = c->next()) sum += c->num(QLatin1String(field));
    return sum;
  }
  int count(const char* table, const QString& filter = {}) {
    auto c = rows(table, filter);
    // -1 marks a query that failed, so a test expecting 0 rows does not pass by accident.
    return c ? c->count() : -1;
  }
  Decimal goods(const char* g) {
    return num("goods", QStringLiteral("\"goodno\" = '%1'").arg(QLatin1String(g)), "quantity");
  }
  Decimal dgoods(const char* s, const char* g) {
    return num("dgoods",
               QStringLiteral("\"stno\" = '%1' AND \"goodno\" = '%2'").arg(QLatin1String(s), QLatin1String(g)),
               "quantity");
  }
  Decimal used(const char* c) {
    return num("ctm", QStringLiteral("\"ctmno\" = '%1'").arg(QLatin1String(c)), "usecredit");
  }
  // Reads order O1 only. Tests that must show no other order line moved total sitem without a
  // filter.
  Decimal shipped() { return num("sitem", QStringLiteral("\"salcno\" = 'O1'"), "shipqty"); }
  // Reads the counter as stored, not the number on the form, so it shows whether a save used a
  // number up or gave it back.
  QString counter() {
    auto c = rows("seqno");
    return c && c->first() ? c->text(QStringLiteral("outseqno")) : QString();
  }
  // Everything a save posts, in one line for comparisons.
  QString postings() {
    // S2 is shown for G1 only, so a test that moves G2 there checks dgoods("S2", "G2") as well.
    return QStringLiteral("goods %1/%2 S1 %3/%4 S2 %5 ship %6 used %7/%8")
        .arg(goods("G1").toString(), goods("G2").toString(), dgoods("S1", "G1").toString(),
             dgoods("S1", "G2").toString(), dgoods("S2", "G1").toString(), shipped().toString(), used("C1").toString(),
             used("C2").toString());
  }
};

// Walks one document through add, unchanged edit, changed edit and delete. Each step must first
// take back what the stored version posted, then post the new one.
TEST_P(DocumentSaveTest, SaveEditAndDeletePostAndTakeBack) {
  Form f(db());
  // Two lines count: 3 x 10 + 2 x 5 = 40. The line without goods and the line with quantity 0 are
  // dropped before the total and the postings; otherwise the first would add 4 to the amount.
  f.add("C1", "S1", {{"G1", 3, 10, "O1"}, {"G2", 2, 5}, {"", 4, 1}, {"G2", 0, 1}});
  const DocumentSaveResult r = f.save(true);
  ASSERT_TRUE(r.ok()) << r.error.toStdString();
  EXPECT_EQ(r.tradeno, QStringLiteral("A00001"));
  EXPECT_EQ(counter(), QStringLiteral("A00001"));
  // The blank and empty lines are gone; the rest carry the header and their keys.
  EXPECT_EQ(count("opitem", QStringLiteral("\"tradeno\" = 'A00001' AND \"ctmno\" = 'C1' AND \"pkno\" > 0")), 2);
  EXPECT_EQ(num("outp", {}, "tamount"), Decimal(40));
  const QString saved = postings();
  // G1 falls 10 - 3 = 7 and G2 10 - 2 = 8, in total and in S1. Only the G1 line names O1, so 3 is
  // shipped.
  EXPECT_EQ(saved, QStringLiteral("goods 7/8 S1 7/8 S2 0 ship 3 used 40/0"));
  EXPECT_EQ(f.h().text(QStringLiteral("tradeno")), QStringLiteral("A00001"));

  // An edit that changes nothing is neutral.
  f.show(QStringLiteral("A00001"));
  ASSERT_TRUE(f.save(false).ok());
  // Posting without taking back would give goods 4/6 and used 80 here.
  EXPECT_EQ(postings(), saved);

  // The customer and the warehouse changed: credit and stock move with them.
  f.h().setValue(QStringLiteral("ctmno"), "C2");
  f.h().setValue(QStringLiteral("stno"), "S2");
  ASSERT_TRUE(f.save(false).ok());
  // Goods totals cover all warehouses and stay at 7/8, while S1 returns to 10/10. S2 had no stock
  // rows and goes to -3, as the stock check is not on in this test.
  EXPECT_EQ(postings(), QStringLiteral("goods 7/8 S1 10/10 S2 -3 ship 3 used 0/40"));
  EXPECT_EQ(dgoods("S2", "G2"), Decimal(-2));

  // Delete restores everything and removes the document whole.
  f.show(QStringLiteral("A00001"));
  const DocumentSaveResult d = f.remove();
  ASSERT_TRUE(d.ok()) << d.error.toStdString();
  EXPECT_EQ(postings(), QStringLiteral("goods 10/10 S1 10/10 S2 0 ship 0 used 0/0"));
  EXPECT_EQ(dgoods("S2", "G2"), Decimal(0));
  EXPECT_EQ(count("outp"), 0);
  EXPECT_EQ(count("opitem"), 0);
  // The change log has the marks around both.
  EXPECT_EQ(count("syszqlog", QStringLiteral("\"okmark\" = 'COMMIT'")), 4);
  EXPECT_GE(count("syszqlog", QStringLiteral("\"okmark\" = 'START'")), 4);
}

// 1 x 10.5 on top of 100 makes 111, so the half is rounded up to 11. The delete must take back
// that same 11: rounding 111 - 10.5 = 100.5 up would leave 101.
TEST_P(DocumentSaveTest, UsedCreditOfAHalfMovesAndComesBack) {
  add("ctm", {{"ctmno", QStringLiteral("C3")}, {"credit", dec(1000)}, {"usecredit", dec(100)}});
  Form f(db());
  f.add("C3", "S1", {{"G1", 1, Decimal::fromScaled(105, 1)}});
  ASSERT_TRUE(f.save(true).ok());
  EXPECT_EQ(used("C3"), Decimal(111));
  f.show(QStringLiteral("A00001"));
  ASSERT_TRUE(f.remove().ok());
  EXPECT_EQ(used("C3"), Decimal(100));
}

// Three documents in a row on one form. Each check builds on what the earlier ones left, so the
// order of the blocks matters.
TEST_P(DocumentSaveTest, StockMarkAndInvoiceNumberLimitWhatIsPosted) {
  Form f(db());
  // Not counted in stock: lastout, shipped quantities and credit still move.
  f.add("C1", "S1", {{"G1", 3, 10, "O1"}});
  f.h().setValue(QStringLiteral("stmark"), 1);
  ASSERT_TRUE(f.save(true).ok());
  EXPECT_EQ(postings(), QStringLiteral("goods 10/10 S1 10/10 S2 0 ship 3 used 30/0"));
  EXPECT_EQ(rows("goods", QStringLiteral("\"goodno\" = 'G1'"))->date(QStringLiteral("lastout")), kDay);
  // An INVOICE number ships against no order, saved or deleted.
  f.add("C1", "S1", {{"G1", 2, 10, "O1"}});
  f.h().setValue(QStringLiteral("invono"), "INV1");
  ASSERT_TRUE(f.save(true).ok());
  // Still the 3 from the first document, though this line names O1 too. Stock does move: 10 - 2 =
  // 8.
  EXPECT_EQ(shipped(), Decimal(3));
  EXPECT_EQ(goods("G1"), Decimal(8));
  f.show(QStringLiteral("A00002"));
  ASSERT_TRUE(f.remove().ok());
  // The delete has to apply the same INVOICE rule as the save; taking back 2 that were never
  // posted would leave 1.
  EXPECT_EQ(shipped(), Decimal(3));
  EXPECT_EQ(goods("G1"), Decimal(10));
  // An order line that does not exist changes nothing, and does not stop the save.
  f.add("C1", "S1", {{"G2", 1, 10, "O9"}});
  ASSERT_TRUE(f.save(true).ok());
  // Totals all of sitem, so it would also show a quantity posted to a new row for O9.
  EXPECT_EQ(num("sitem", {}, "shipqty"), Decimal(3));
}

TEST_P(DocumentSaveTest, StockCheckComparesEachLineWithTheWholeStock) {
  st::put(st::stockcheck, '1');
  Form f(db());
  // Each line asks for 6 of 10 and passes by itself, although together they need 12. The stock
  // ends at -2, and the last case below expects that figure in its message.
  f.add("C1", "S1", {{"G1", 6, 1}, {"G1", 6, 1}});
  ASSERT_TRUE(f.save(true).ok());
  EXPECT_EQ(dgoods("S1", "G1"), Decimal(-2));

  struct Case {
    const char* name;
    std::initializer_list<Line> lines;
    QStringList messages;
  };
  // The message names the stock when the warehouse has a row for the goods and leaves the number
  // out when it has none. The last case shows that checking goes on after the first shortage.
  const Case cases[] = {
      {"short", {{"G2", 11, 1}}, {QStringLiteral("S 目前G2的庫存數為10不足")}},
      {"no row", {{"G2", 1, 1}, {"G3", 1, 1}}, {QStringLiteral("S 目前G3的庫存數不足")}},
      {"every line",
       {{"G1", 1, 1}, {"G3", 1, 1}},
       {QStringLiteral("S 目前G1的庫存數為-2不足"), QStringLiteral("S 目前G3的庫存數不足")}},
  };
  // G3 exists as goods but has no dgoods row, so the refusals come from the missing warehouse
  // stock and not from unknown goods.
  add("goods", {{"goodno", QStringLiteral("G3")}});
  for (const Case& c : cases) {
    Form g(db());
    g.add("C1", "S1", c.lines);
    const DocumentSaveResult r = g.save(true);
    EXPECT_EQ(r.outcome, Outcome::Refused) << c.name;
    EXPECT_EQ(r.messages, c.messages) << c.name;
    EXPECT_EQ(g.l().count(), int(c.lines.size())) << c.name;  // the entry stays
  }
  // Refused saves use up no number: the counter still stands at the one document saved above.
  EXPECT_EQ(counter(), QStringLiteral("A00001"));

  // Editing: the document's own stored quantities count as stock again.
  add("dgoods", {{"stno", QStringLiteral("S2")}, {"goodno", QStringLiteral("G2")}, {"quantity", dec(10)}});
  Form e(db());
  e.add("C1", "S2", {{"G2", 8, 1}});
  ASSERT_TRUE(e.save(true).ok());
  e.show(QStringLiteral("A00002"));
  ASSERT_TRUE(e.l().first());
  // The first save left 10 - 8 = 2 in S2. The edit asks for 10 and passes because the stored 8
  // count again: 2 + 8 = 10. Compared with 2 alone it would be refused.
  e.l().setValue(QStringLiteral("tradeqty"), Decimal(10));
  ASSERT_TRUE(e.save(false).ok());
  EXPECT_EQ(dgoods("S2", "G2"), Decimal(0));
  // Not checked when the setting is off.
  st::put(st::stockcheck, '0');
  Form o(db());
  o.add("C1", "S1", {{"G2", 50, 1}});
  EXPECT_TRUE(o.save(true).ok());
}

// A failure halfway through posting must undo everything in the database, number included, while
// the form keeps its entry so the user can correct the cause and save again.
TEST_P(DocumentSaveTest, FailedSaveKeepsTheEntryAndGivesTheNumberBack) {
  Form f(db());
  f.add("C1", "S1", {{"G1", 1, 10}, {"GX", 1, 10}});    // GX is no goods: the stock posting fails
  f.h().setValue(QStringLiteral("tradeno"), "A00001");  // the number New showed
  const DocumentSaveResult r = f.save(true);
  EXPECT_EQ(r.outcome, Outcome::Failed);
  EXPECT_EQ(r.messages, QStringList{QString::fromUtf8(kMsgSaveFailed)});
  EXPECT_EQ(counter(), QStringLiteral("A00000"));
  EXPECT_EQ(count("outp"), 0);
  // G1 is a good line, yet its stock is back at 10 too: the lines of a document are posted
  // together or not at all.
  EXPECT_EQ(postings(), QStringLiteral("goods 10/10 S1 10/10 S2 0 ship 0 used 0/0"));
  // Still adding, with what was typed.
  EXPECT_EQ(f.h().state(), db::RowState::Appended);
  EXPECT_EQ(f.h().text(QStringLiteral("ctmno")), QStringLiteral("C1"));
  EXPECT_EQ(f.h().text(QStringLiteral("tradeno")), QStringLiteral("A00001"));
  ASSERT_EQ(f.l().count(), 2);
  EXPECT_EQ(count("syszqlog", QStringLiteral("\"okmark\" = 'REVERT'")), 1);

  // Put right and saved again: stored once, with the number given back.
  add("goods", {{"goodno", QStringLiteral("GX")}, {"quantity", dec(5)}});
  // The same form is saved again without retyping anything, which only works if the failed save
  // left the rows in their appended state.
  const DocumentSaveResult again = f.save(true);
  ASSERT_TRUE(again.ok()) << again.error.toStdString();
  EXPECT_EQ(again.tradeno, QStringLiteral("A00001"));
  EXPECT_EQ(count("outp"), 1);
  EXPECT_EQ(count("opitem"), 2);
  EXPECT_EQ(goods("GX"), Decimal(4));

  // A full serial is refused by the counter and shown after the rollback; the entry stays.
  ASSERT_TRUE(
      db().exec(QStringLiteral("UPDATE %1 SET \"outseqno\" = 'A99999'").arg(db().qualified(*db().tableDef("seqno")))));
  f.add("C1", "S1", {{"G1", 1, 10}});
  const DocumentSaveResult full = f.save(true);
  // The outcome is Refused with the counter's own message, unlike the Failed and general message
  // of a posting error, so a caller can tell the two apart.
  EXPECT_EQ(full.outcome, Outcome::Refused);
  EXPECT_EQ(full.messages, QStringList{QString::fromUtf8(frame::kMsgDocumentNumberFull)});
  EXPECT_EQ(f.h().state(), db::RowState::Appended);
  EXPECT_EQ(f.l().count(), 1);
}

// Each case builds a valid entry and changes one thing that makes save() refuse it. After all of
// them there must be no document and no number used.
TEST_P(DocumentSaveTest, RefusalsBeforeAnythingIsWritten) {
  struct Case {
    const char* name;
    std::function<void(Form&, SaveSettings&)> setup;
    QString message;
  };
  const Case cases[] = {
      {"closing date", [](Form&, SaveSettings& s) { s.closing = kDay; },
       QStringLiteral("S日期小於關帳日(0113.05.20)無法存檔")},
      {"line limit", [](Form&, SaveSettings& s) { s.maxLines = 1; }, QString::fromUtf8(kMsgTooManyLines)},
      {"credit",
       [](Form& f, SaveSettings& s) {
         // C9 is given a credit of 0, so the entry's 20 is over its limit.
         s.creditCheck = schema::CreditRule::Refused;
         f.h().setValue(QStringLiteral("ctmno"), "C9");
       },
       QString::fromUtf8(kMsgCreditRefused)},
      {"no customer",
       [](Form& f, SaveSettings& s) {
         s.creditCheck = schema::CreditRule::Refused;
         f.h().setValue(QStringLiteral("ctmno"), "");
       },
       QString::fromUtf8(kMsgCreditRefused)},
      {"typed blank", [](Form&, SaveSettings&) { st::put(st::billnoscheme, '1'); },
       QString::fromUtf8(kMsgNoTypedNumber)},
  };
  add("ctm", {{"ctmno", QStringLiteral("C9")}, {"credit", dec(0)}});
  for (const Case& c : cases) {
    // The globals are copied before each case and put back after it, so what one case changes
    // there does not reach the next.
    frame::Globals saved = frame::globals();
    Form f(db());
    f.add("C1", "S1", {{"G1", 1, 10}, {"G2", 1, 10}});
    // Settings are read, altered by the case and handed to save() directly, so closing date, line
    // limit and credit rule change for this one call only.
    SaveSettings settings = SaveSettings::read();
    c.setup(f, settings);
    const DocumentSaveResult r = SalesDocumentSave(f.ws, {NumberCopies::current()}).save(true, settings);
    EXPECT_EQ(r.outcome, Outcome::Refused) << c.name;
    EXPECT_EQ(r.messages, QStringList{c.message}) << c.name;
    EXPECT_EQ(f.h().state(), db::RowState::Appended) << c.name;
    frame::globals() = saved;
  }
  EXPECT_EQ(count("outp"), 0);
  EXPECT_EQ(counter(), QStringLiteral("A00000"));
  // A closing date refusal leaves its own mark in the change log although no document was written.
  // One case of the five triggers it.
  EXPECT_EQ(count("syszqlog", QStringLiteral("\"okmark\" = '小於關帳日'")), 1);
  // "2" warns and saves.
  st::put(st::creditcheck, '2');
  Form f(db());
  f.add("C9", "S1", {{"G1", 1, 10}});
  const DocumentSaveResult w = f.save(true);
  EXPECT_TRUE(w.ok());
  // The save succeeds and still carries a message, so ok() alone does not mean there is nothing to
  // show the user.
  EXPECT_EQ(w.messages, QStringList{QString::fromUtf8(kMsgCreditWarned)});
  // A blank customer posts no credit.
  Form n(db());
  n.add("", "S1", {{"G1", 1, 10}});
  EXPECT_TRUE(n.save(true).ok());
}

// Checks the refusal from both sides, the row on screen and the row in the database, and that a
// refused delete leaves the form and the postings as they were.
TEST_P(DocumentSaveTest, DeleteRefusesADocumentWithMoneyWrittenOff) {
  Form f(db());
  f.add("C1", "S1", {{"G1", 3, 10, "O1"}});
  ASSERT_TRUE(f.save(true).ok());
  const QString saved = postings();
  // Written off on the screen's row, and meanwhile by another workstation.
  for (bool onScreen : {true, false}) {
    ASSERT_TRUE(db().exec(QStringLiteral("UPDATE %1 SET \"moneypay\" = %2")
                              .arg(db().qualified(*db().tableDef("outp")))
                              .arg(onScreen ? 100000 : 0)));
    f.show(QStringLiteral("A00001"));
    if (!onScreen) {
      ASSERT_TRUE(
          db().exec(QStringLiteral("UPDATE %1 SET \"discount\" = 50000").arg(db().qualified(*db().tableDef("outp")))));
    }
    const DocumentSaveResult r = f.remove();
    EXPECT_EQ(r.outcome, Outcome::Refused) << onScreen;
    EXPECT_EQ(r.messages, QStringList{QString::fromUtf8(kMsgWrittenOff)}) << onScreen;
    EXPECT_EQ(count("outp"), 1);
    EXPECT_EQ(f.h().text(QStringLiteral("tradeno")), QStringLiteral("A00001"));
    EXPECT_EQ(f.l().count(), 1);
    EXPECT_EQ(postings(), saved);
  }
  // Not written off, but the user answers No: nothing happens.
  ASSERT_TRUE(db().exec(
      QStringLiteral("UPDATE %1 SET \"moneypay\" = 0, \"discount\" = 0").arg(db().qualified(*db().tableDef("outp")))));
  f.show(QStringLiteral("A00001"));
  // The callback is the user's answer. False gives Aborted, not Refused, and changes neither the
  // document nor the postings.
  const DocumentSaveResult no = SalesDocumentSave(f.ws).remove([] { return false; });
  EXPECT_EQ(no.outcome, Outcome::Aborted);
  EXPECT_EQ(count("outp"), 1);
  EXPECT_EQ(postings(), saved);
  EXPECT_EQ(count("syszqlog", QStringLiteral("\"okmark\" = 'ABORT'")), 2);
  // A closing date on or after the document's refuses the delete.
  st::put(st::closingdate, kDay);
  EXPECT_EQ(f.remove().messages, QStringList{QStringLiteral("S日期小於關帳日(0113.05.20)無法刪除")});
  EXPECT_EQ(count("outp"), 1);
}

// Two threads, each with its own connection and form, save five documents for the same goods,
// order line and customer, so they compete for the same rows and the same counter.
TEST_P(DocumentSaveTest, TwoWorkstationsSavingTheSameGoodsBothLand) {
  std::vector<std::thread> threads;
  // One slot per thread, so the threads share no container. The results are checked after both
  // have been joined.
  QStringList numbers[2];
  QString errors[2];
  for (int i = 0; i < 2; ++i)
    threads.emplace_back([&, i] {
      // i is captured by value because the loop variable changes while the thread runs.
      QString err;
      auto conn = testDatabase().connect(&err);
      if (!conn) {
        errors[i] = err;
        return;
      }
      conn->setLockWaitHandler([](db::LockKind) { return true; });
      {
        // The block ends the form, and with it the workspace, before the connection it works on
        // goes away.
        Form f(*conn);
        for (int n = 0; n < 5; ++n) {
          f.add("C1", "S1", {{"G1", 1, 10, "O1"}});
          const DocumentSaveResult r = f.save(true);
          if (!r.ok()) errors[i] += r.error + QLatin1Char(';');
          numbers[i] << r.tradeno;
        }
      }
    });
  for (auto& t : threads) t.join();
  EXPECT_TRUE(errors[0].isEmpty()) << errors[0].toStdString();
  EXPECT_TRUE(errors[1].isEmpty()) << errors[1].toStdString();
  QStringList all = numbers[0] + numbers[1];
  all.removeDuplicates();
  // Ten saves must give ten different numbers; had both threads read the same counter value,
  // removing duplicates would leave fewer.
  EXPECT_EQ(all.size(), 10);
  // Ten documents of 1 x 10 use up the 10 in stock and on the order and make 100 of credit. A lost
  // update would leave goods above 0 or the others below these figures.
  EXPECT_EQ(postings(), QStringLiteral("goods 0/10 S1 0/10 S2 0 ship 10 used 100/0"));
}

// Under the blank head of a fresh install the numbers begin with a blank: a document numbered so is
// edited and deleted, each time taking back what its stored version posted.
TEST_P(DocumentSaveTest, NumbersOfEitherHeadEditAndDeleteTakeBackWhatWasPosted) {
  st::put(st::caseon, '1');
  st::put(st::casebybill, '1');
  st::put(st::batchstockon, '1');
  add("bgoods", {{"goodno", QStringLiteral("G1")},
                 {"lotno", QStringLiteral("L1")},
                 {"stno", QStringLiteral("S1")},
                 {"quantity", dec(10)}});
  auto batch = [&] { return num("bgoods", QStringLiteral("\"lotno\" = 'L1'"), "quantity").toString(); };
  // The second head starts from the stock the first one left, so the loop also depends on the
  // delete at its end putting everything back to 10.
  for (const char* head : {" ", "A"}) {
    SCOPED_TRACE(head);
    st::put(st::billnohead, QLatin1String(head));
    Form f(db());
    f.add("C1", "S1", {{"G1", 10, 5, "O1"}});
    ASSERT_TRUE(f.l().first());
    f.l().setValue(QStringLiteral("lotno"), "L1");
    DocumentSaveResult r = f.save(true);
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    const QString no = r.tradeno;
    // Checks the first character and the length of 6, so a leading blank trimmed anywhere on the
    // way is noticed.
    EXPECT_EQ(no.left(1), QLatin1String(head));
    EXPECT_EQ(no.size(), 6);
    const QString key = QStringLiteral("\"tradeno\" = '%1'").arg(no);
    EXPECT_EQ(count("opitem", key), 1);
    EXPECT_EQ(count("case", QStringLiteral("\"caseno\" = '%1'").arg(no)), 1);
    EXPECT_EQ(postings(), QStringLiteral("goods 0/10 S1 0/10 S2 0 ship 10 used 50/0"));
    EXPECT_EQ(batch(), QStringLiteral("0"));

    // 10 becomes 12: the stored 10 go back first.
    f.show(no);
    ASSERT_TRUE(f.l().first());
    // Correct is 10 + 10 - 12 = -2 in stock and 12 shipped. If the stored version were not found
    // under its number, stock would be -12 and 22 would be shipped.
    f.l().setValue(QStringLiteral("tradeqty"), Decimal(12));
    r = f.save(false);
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_EQ(postings(), QStringLiteral("goods -2/10 S1 -2/10 S2 0 ship 12 used 60/0"));
    EXPECT_EQ(batch(), QStringLiteral("-2"));
    EXPECT_EQ(count("outp", key), 1);

    f.show(no);
    r = f.remove();
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_EQ(postings(), QStringLiteral("goods 10/10 S1 10/10 S2 0 ship 0 used 0/0"));
    EXPECT_EQ(batch(), QStringLiteral("10"));
    EXPECT_EQ(count("outp") + count("opitem"), 0);
  }
}

// The buyer's tax ID follows the customer the form shows, and one taken at the till stays with it.
TEST_P(DocumentSaveTest, TheBuyersTaxIdIsTheCustomers) {
  add("ctm", {{"ctmno", QStringLiteral("C5")}, {"idno", QStringLiteral("53212539")}, {"credit", dec(100000)}});
  // Reads the stored header, not the form. It needs no filter because this test keeps a single
  // document.
  auto idno = [&] { return rows("outp")->text(QStringLiteral("idno")); };
  Form f(db());
  f.add("C5", "S1", {{"G1", 1, 10}});
  ASSERT_TRUE(f.save(true).ok());
  // The form never sets idno, so the save itself took it from the customer's row.
  EXPECT_EQ(idno(), QStringLiteral("53212539"));
  // A tax ID typed at the till is kept while the customer stays.
  ASSERT_TRUE(
      db().exec(QStringLiteral("UPDATE %1 SET \"idno\" = '12345675'").arg(db().qualified(*db().tableDef("outp")))));
  f.show(QStringLiteral("A00001"));
  ASSERT_TRUE(f.save(false).ok());
  EXPECT_EQ(idno(), QStringLiteral("12345675"));
  // Another customer brings its own (none).
  f.show(QStringLiteral("A00001"));
  // C2 has no tax ID, so the field must become empty; keeping the one from the till would put
  // another buyer's ID on the document.
  f.h().setValue(QStringLiteral("ctmno"), "C2");
  ASSERT_TRUE(f.save(false).ok());
  EXPECT_EQ(idno(), QString());
}

// Batch quantities are kept per goods, lot and warehouse, and both main lines and component lines
// move them.
TEST_P(DocumentSaveTest, ProjectRowAndBatchStock) {
  st::put(st::caseon, '1');
  st::put(st::casebybill, '1');
  st::put(st::batchstockon, '1');
  add("bgoods", {{"goodno", QStringLiteral("G1")},
                 {"lotno", QStringLiteral("L1")},
                 {"stno", QStringLiteral("S1")},
                 {"quantity", dec(5)}});
  Form f(db());
  f.add("C1", "S1", {{"G1", 2, 10}, {"G2", 1, 10}});
  ASSERT_TRUE(f.l().first());
  f.l().setValue(QStringLiteral("lotno"), "L1");
  ASSERT_TRUE(f.l().next());
  f.l().setValue(QStringLiteral("lotno"), "L9");  // no such batch: none is made for a main line
  f.addComponent("G2", "+", 4, "L7", "S2");       // a component puts its new batch in
  f.addComponent("G1", "-", 1, "L1", "S1");
  const DocumentSaveResult r = f.save(true);
  ASSERT_TRUE(r.ok()) << r.error.toStdString();
  EXPECT_EQ(count("case", QStringLiteral("\"caseno\" = 'A00001'")), 1);
  EXPECT_EQ(rows("outp")->text(QStringLiteral("caseno")), QStringLiteral("A00001"));
  // The main line takes 2 and the "-" component takes 1 from the same batch: 5 - 2 - 1 = 2.
  EXPECT_EQ(num("bgoods", QStringLiteral("\"lotno\" = 'L1'"), "quantity"), Decimal(2));
  EXPECT_EQ(count("bgoods", QStringLiteral("\"lotno\" = 'L9'")), 0);
  EXPECT_EQ(num("bgoods", QStringLiteral("\"lotno\" = 'L7' AND \"stno\" = 'S2'"), "quantity"), Decimal(4));
  EXPECT_EQ(count("opitembl", QStringLiteral("\"tradeno\" = 'A00001' AND \"pkno\" > 0")), 2);
  // Saved again: the project is there already.
  f.show(QStringLiteral("A00001"));
  ASSERT_TRUE(f.save(false).ok());
  EXPECT_EQ(count("case"), 1);
  // An unchanged save is neutral for batches as well. Posting again without taking back would give
  // 2 - 3 = -1.
  EXPECT_EQ(num("bgoods", QStringLiteral("\"lotno\" = 'L1'"), "quantity"), Decimal(2));
  // The batch check, main and component lines, every shortage shown.
  st::put(st::stockcheck, '1');
  Form g(db());
  // 3 are asked for and the batch holds 2, while the component names a batch that does not exist.
  // Both shortages are expected, each with its own wording.
  g.add("C1", "S1", {{"G1", 3, 10}});
  ASSERT_TRUE(g.l().first());
  g.l().setValue(QStringLiteral("lotno"), "L1");
  g.addComponent("G2", "-", 1, "L5", "S1");
  const DocumentSaveResult s = g.save(true);
  EXPECT_EQ(s.outcome, Outcome::Refused);
  EXPECT_EQ(s.messages, (QStringList{QStringLiteral("S 目前G1的批號庫存數為2不足"),
                                     QStringLiteral("S 配件明細目前G2的批號庫存數不足")}));
  // Delete takes back every batch the document moved.
  ASSERT_TRUE(f.remove().ok());
  EXPECT_EQ(num("bgoods", QStringLiteral("\"lotno\" = 'L1'"), "quantity"), Decimal(5));
  EXPECT_EQ(num("bgoods", QStringLiteral("\"lotno\" = 'L7'"), "quantity"), Decimal(0));
  EXPECT_EQ(count("opitembl"), 0);
}

TEST_P(DocumentSaveTest, CommissionSalespersonAndLineNumbers) {
  add("sales", {{"salesno", QStringLiteral("P1")}, {"comrate", dec(10)}});
  st::put(st::renumberlines, '1');
  frame::globals().xnowuser = QStringLiteral("U1");
  Form f(db());
  // 60 + 45 = 105, chosen so that taking out 5 % tax gives exactly 100. The default taxmark of
  // add() makes this a duplicate invoice.
  f.add("C1", "S1", {{"G1", 1, 60}, {"G2", 1, 45}});
  f.h().setValue(QStringLiteral("curtype"), "USD");
  ASSERT_TRUE(f.l().first());
  // The line typed first gets the higher number, so renumbering by line_no must put G2 first.
  // Renumbering in typing order would give G2 a 2.
  f.l().setValue(QStringLiteral("line_no"), Decimal(5));
  ASSERT_TRUE(f.l().next());
  f.l().setValue(QStringLiteral("line_no"), Decimal(2));
  DocumentSaveOptions o;
  o.pcalmark = true;
  o.pkeysales = true;
  // The refused save leaves the entry in place, so filling in the salesperson is enough for the
  // next one to succeed.
  EXPECT_EQ(SalesDocumentSave(f.ws, o).save(true).messages, QStringList{QString::fromUtf8(kMsgNoSalesperson)});
  f.h().setValue(QStringLiteral("salesno"), "P1");
  ASSERT_TRUE(SalesDocumentSave(f.ws, o).save(true).ok());
  auto h = rows("outp");
  // A duplicate invoice's amount is taken out of tax before the rate: 105 / 1.05 x 10 %.
  EXPECT_EQ(h->num(QStringLiteral("comamt")), Decimal(10));
  EXPECT_EQ(h->text(QStringLiteral("erpuser")), QStringLiteral("U1"));
  auto l = rows("opitem", QStringLiteral("\"goodno\" = 'G2'"));
  ASSERT_TRUE(l && l->first());
  EXPECT_EQ(l->num(QStringLiteral("line_no")), Decimal(1));  // it came first by its number
  // Currency, user and trade date were never typed on the line; the save copies them there along
  // with the header's.
  EXPECT_EQ(l->text(QStringLiteral("curtype")), QStringLiteral("USD"));
  EXPECT_EQ(l->text(QStringLiteral("erpuser")), QStringLiteral("U1"));
  EXPECT_EQ(l->date(QStringLiteral("tradedate")), kDay);
}

// O1/G1 is 3 before and after, so it yields no move. O1/G2 goes from 2 to 5, a move of 3, and
// O2/G1 is new, a move of 1. The line without an order is left out, and the moves come sorted with
// O1 before O2.
TEST(ShippedMoves, MergedPerOrderLineInKeyOrder) {
  const QDate d(2024, 5, 20);
  const QList<schema::ShippedLine> stored{{"O1", "G1", d, 3}, {"O1", "G2", d, 2}, {"", "G3", d, 9}};
  const QList<schema::ShippedLine> current{{"O1", "G1", d, 3}, {"O1", "G2", d, 5}, {"O2", "G1", d, 1}};
  const QList<schema::ShippedMove> m = schema::planShippedMoves(stored, current);
  ASSERT_EQ(m.size(), 2);
  EXPECT_EQ(m[0].goodno, QStringLiteral("G2"));
  EXPECT_EQ(m[0].delta, Decimal(3));
  EXPECT_EQ(m[1].salcno, QStringLiteral("O2"));
  EXPECT_EQ(m[1].delta, Decimal(1));
}

// Runs each TEST_P once for every backend that backends() returns. ShippedMoves is a plain TEST
// without a database and runs once.
INSTANTIATE_TEST_SUITE_P(Backends, DocumentSaveTest, ::testing::ValuesIn(sp::test::backends()), sp::test::backendParam);

}  // namespace sp::sales::test
