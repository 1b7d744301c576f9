// The cash receipt form worked as a user would: opened from the menu, New, the customer, 代入未沖,
// 自動沖帳 and 存檔, then the stored receipt, its lines, the documents and the customer.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "frame/data/changelog.h"
#include "frame/menus/screens.h"
#include "frame/settings/settingscatalog.h"
#include "receivables/cashreceipts/cashreceiptscreen.h"
#include "schema/ck_builder.h"
#include "schema/ga_builder.h"
#include "support/fitcheck.h"
#include "support/programfixture.h"

namespace sp::receivables::test {
namespace {

using db::Decimal;
namespace st = frame::setting;

// Each test starts on 2024-03-05 with two customers, three unpaid documents and the cashin screen
// registered, and runs once for each database backend named at the end of the file.
class CashinScreenTest : public sp::test::ProgramFixture {
 protected:
  void SetUp() override {
    startProgram(QDate(2024, 3, 5));
    // A fatal failure inside startProgram returns from that call alone, so it is looked up here
    // before db_ is used.
    if (HasFatalFailure()) return;
    QString err;
    ASSERT_TRUE(schema::_indexst(*db_, {}, &err)) << err.toStdString();
    ASSERT_TRUE(schema::_indexga(*db_, {}, &err)) << err.toStdString();
    ASSERT_TRUE(schema::_indexck(*db_, {}, &err)) << err.toStdString();
    st::put(st::datemode, '0');
    // Scheme '0' with head R and no counter stored yet makes R00001 the first number. A test that
    // wants another scheme puts it before opening the screen.
    st::put(st::cashnoscheme, '0');
    st::put(st::cashnohead, QStringLiteral("R"));
    st::put(st::amtdecmode, '0');
    st::put(st::amtdec, 0);
    // The 2000 of credit and the salesperson E1 are read back after the save: the credit must fall
    // by the receipt's total, and E1 must reach the header untyped.
    add("ctm", {{"ctmno", QStringLiteral("C1")},
                {"ctmname", QStringLiteral("大同商行")},
                {"usecredit", 2000},
                {"salesno", QStringLiteral("E1")}});
    add("ctm", {{"ctmno", QStringLiteral("C2")}});
    // S1 and S2 give C1 1800 open. S3 belongs to C2, so it must neither be loaded nor posted when
    // C1 pays.
    doc("S1", "C1", 1000);
    doc("S2", "C1", 800);
    doc("S3", "C2", 300);
    registerCashin();
  }
  void TearDown() override {
    stopProgram();
    // The registry is one shared instance that outlives the test, so the entry is taken out again
    // before the next SetUp registers it.
    frame::ScreenRegistry::instance().unregisterScreen(QStringLiteral("cashin"));
  }
  // An unpaid document: unpay starts at the full tamount, while moneypay, discount and clsmark are
  // left unset.
  void doc(const char* no, const char* ctm, int tamount) {
    add("outp", {{"tradeno", QLatin1String(no)},
                 {"ctmno", QLatin1String(ctm)},
                 {"tamount", tamount},
                 {"amount", tamount},
                 {"unpay", tamount}});
  }
  // Searches all descendants by accessible name and returns the first match. A miss is recorded
  // with ADD_FAILURE, because the ASSERT macros need a function returning void; the caller then
  // receives null.
  template <typename W>
  static W* named(QWidget* s, const QString& name) {
    for (W* w : s->findChildren<W*>())
      if (w->accessibleName() == name) return w;
    ADD_FAILURE() << "no control " << name.toStdString();
    return nullptr;
  }
  // Types into a box and leaves it.
  static void type(QLineEdit* box, const QString& text) {
    ASSERT_TRUE(box);
    box->setFocus();
    // Selecting all first makes the typed keys replace what the box holds instead of adding to it.
    box->selectAll();
    QTest::keyClicks(box, text);
    // A key box must pass its leave check before the signal goes out. QLineEdit itself emits
    // editingFinished on Enter or loss of focus, and neither happens here, so it is emitted by
    // hand.
    if (auto* k = qobject_cast<forms::KeyBox*>(box)) {
      ASSERT_TRUE(k->runLeaveCheck());
    }
    emit box->editingFinished();
  }
};

// Cash 1200 and discount 100 make 1300 to spread over 1800 of open documents: S1 is settled in
// full and S2 in part.
TEST_P(CashinScreenTest, NewReceiptLoadsSpreadsAndSaves) {
  auto* w = frame::ScreenRegistry::instance().open(QStringLiteral("cashin"), frame::MenuPair{4, 2});
  auto* s = qobject_cast<CashReceiptScreen*>(w);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->windowTitle(), QStringLiteral("銷貨應收沖帳管理系統"));
  EXPECT_EQ(s->condFlag(), forms::EditState::Browse);

  QTest::mouseClick(s->bar()->button(forms::RecordBar::New), Qt::LeftButton);
  ASSERT_EQ(s->condFlag(), forms::EditState::Add);
  sp::test::expectFitsSmallScreen(s, QStringLiteral("cashin"));
  // The customer search of the "..." button fits as well.
  driveModals({on("ctmsfmt", [](QWidget* m) {
    sp::test::expectFitsSmallScreen(m, QStringLiteral("ctmsfmt"));
    // Queued, so that the dialog is released from its event loop after this handler has returned,
    // not from within it.
    QMetaObject::invokeMethod(
        m, [m] { qobject_cast<forms::FormSet*>(m)->release(); }, Qt::QueuedConnection);
  })});
  QTest::mouseClick(named<QPushButton>(s, QStringLiteral("客戶資料查詢")), Qt::LeftButton);
  // Zero steps left proves that the dialog did open; a button that did nothing would otherwise go
  // unnoticed.
  EXPECT_EQ(stepsLeft(), 0u);
  auto* key = named<QLineEdit>(s, QStringLiteral("沖帳序號"));
  ASSERT_TRUE(key);
  EXPECT_EQ(key->text().trimmed(), QStringLiteral("R00001"));  // peeked
  // Under a counted scheme the number cannot be typed; either a disabled or a read-only box will
  // do.
  EXPECT_FALSE(key->isEnabled() && !key->isReadOnly());

  type(named<QLineEdit>(s, QStringLiteral("客戶代號")), QStringLiteral("C1"));
  // Leaving the customer box fetches the open total, 1000 + 800; the 300 of C2 is not in it.
  EXPECT_EQ(s->receivableBox()->text(), QStringLiteral("1800"));
  type(named<QLineEdit>(s, QStringLiteral("現金")), QStringLiteral("1200"));
  type(named<QLineEdit>(s, QStringLiteral("折讓")), QStringLiteral("100"));
  EXPECT_EQ(named<QLineEdit>(s, QStringLiteral("沖帳總計"))->text().trimmed().toDouble(), 1300.0);

  QTest::mouseClick(named<QPushButton>(s, QStringLiteral("代入未沖")), Qt::LeftButton);
  // Nothing is written off yet, so the documents' total and their open amount agree.
  EXPECT_EQ(s->documentsTotalBox()->text(), QStringLiteral("1800"));
  EXPECT_EQ(s->documentsOpenBox()->text(), QStringLiteral("1800"));
  QTest::mouseClick(named<QPushButton>(s, QStringLiteral("自動沖帳")), Qt::LeftButton);
  EXPECT_TRUE(shown.isEmpty()) << shown.join(QLatin1Char(';')).toStdString();

  // The transfer's note dialog edits the receipt being added.
  driveModals({on("getttrem", [](QWidget* m) {
    sp::test::expectFitsSmallScreen(m, QStringLiteral("getttrem"));
    for (QLineEdit* e : m->findChildren<QLineEdit*>())
      if (e->accessibleName() == QStringLiteral("匯款單號")) {
        e->setFocus();
        QTest::keyClicks(e, QStringLiteral("TT-77"));
      }
    later(m->findChild<QAbstractButton*>(QStringLiteral("cmdok")));
  })});
  QTest::mouseClick(named<QPushButton>(s, QStringLiteral("匯款資料")), Qt::LeftButton);
  EXPECT_EQ(stepsLeft(), 0u);
  // The notes on the other two kinds, one box each.
  for (const auto& [button, dialog] : {std::pair{"其它1說明", "geto1rem"}, std::pair{"其它2說明", "geto2rem"}}) {
    driveModals({on(dialog, [dialog](QWidget* m) {
      sp::test::expectFitsSmallScreen(m, QLatin1String(dialog));
      EXPECT_TRUE(m->findChild<QLineEdit*>()) << dialog;
      later(m->findChild<QAbstractButton*>(QStringLiteral("cmdok")));
    })});
    QTest::mouseClick(named<QPushButton>(s, QString::fromUtf8(button)), Qt::LeftButton);
    EXPECT_EQ(stepsLeft(), 0u) << dialog;
  }
  // The answer is set before the click because the question comes up while the click is being
  // handled. No returns the form to Browse.
  answers = {frame::kMsgNo};  // not another receipt
  QTest::mouseClick(s->bar()->button(forms::RecordBar::Save), Qt::LeftButton);
  EXPECT_EQ(shown, QStringList{QStringLiteral("存檔完成,是否繼續")});
  EXPECT_EQ(s->condFlag(), forms::EditState::Browse);
  EXPECT_FALSE(s->receivableBox()->isVisible());

  auto head = rows("cashin");
  ASSERT_EQ(head->count(), 1);
  EXPECT_EQ(head->text("cashino"), QStringLiteral("R00001"));
  EXPECT_EQ(head->text("ctmno"), QStringLiteral("C1"));
  EXPECT_EQ(head->text("salesno"), QStringLiteral("E1"));
  EXPECT_EQ(head->text("curtype"), QStringLiteral("NTD"));
  EXPECT_EQ(head->date("datadate"), QDate(2024, 3, 5));
  // totpay includes the discount: 1200 + 100.
  EXPECT_EQ(head->num("totpay"), Decimal(1300));
  EXPECT_EQ(head->text("ttno"), QStringLiteral("TT-77"));
  EXPECT_EQ(head->num("tottdis"), Decimal(100));
  EXPECT_EQ(head->num("tottpay"), Decimal(1300));
  QStringList lines;
  for (auto l = rows("cashtra"); !l->eof(); l->next())
    lines << l->text("cashino") + ' ' + l->text("tradeno") + ' ' + l->num("tpay").toString(0) + '/' +
                 l->num("tdis").toString(0);
  // tpay includes tdis. S1 takes its full 1000, of which 100 is discount, and the remaining 300
  // goes to S2.
  EXPECT_EQ(lines, (QStringList{"R00001 S1 1000/100", "R00001 S2 300/0"}));
  QStringList docs;
  for (auto d = rows("outp"); !d->eof(); d->next())
    docs << d->text("tradeno") + ' ' + d->num("moneypay").toString(0) + '/' + d->num("discount").toString(0) + ' ' +
                d->text("clsmark");
  // moneypay is tpay less tdis, so S1 gets 900 and 100, which closes it with Y. S2 has 300 of 800
  // and stays N; S3 keeps its blank mark.
  EXPECT_EQ(docs, (QStringList{"S1 900/100 Y", "S2 300/0 N", "S3 0/0 "}));
  auto ctm = rows("ctm", QStringLiteral("\"ctmno\" = 'C1'"));
  ASSERT_TRUE(ctm->first());
  // The whole 1300, discount included, comes off the credit: 2000 - 1300.
  EXPECT_EQ(ctm->num("usecredit"), Decimal(700));
  // The counter moved only with the save.
  EXPECT_EQ(rows("seqno")->text("ocashseqno"), QStringLiteral("R00001"));
  s->release();
}

// Typed numbers: an empty one is missing (not taken), and the saved number stays in the key box.
TEST_P(CashinScreenTest, TypedNumberMissingThenSavedAndShown) {
  st::put(st::cashnoscheme, '1');
  auto* s = qobject_cast<CashReceiptScreen*>(
      frame::ScreenRegistry::instance().open(QStringLiteral("cashin"), frame::MenuPair{4, 2}));
  ASSERT_TRUE(s);
  QTest::mouseClick(s->bar()->button(forms::RecordBar::New), Qt::LeftButton);
  ASSERT_EQ(s->condFlag(), forms::EditState::Add);
  auto* key = named<QLineEdit>(s, QStringLiteral("沖帳序號"));
  ASSERT_TRUE(key);
  EXPECT_TRUE(key->text().trimmed().isEmpty());
  type(named<QLineEdit>(s, QStringLiteral("客戶代號")), QStringLiteral("C2"));
  type(named<QLineEdit>(s, QStringLiteral("現金")), QStringLiteral("300"));
  QTest::mouseClick(named<QPushButton>(s, QStringLiteral("代入未沖")), Qt::LeftButton);
  QTest::mouseClick(named<QPushButton>(s, QStringLiteral("自動沖帳")), Qt::LeftButton);
  QTest::mouseClick(s->bar()->button(forms::RecordBar::Save), Qt::LeftButton);
  // The missing number is reported at Save, not on leaving the form's other boxes, and the form
  // stays in Add with nothing stored.
  EXPECT_EQ(shown, QStringList{QStringLiteral("沖帳序號未輸入,請重新輸入")});
  EXPECT_EQ(s->condFlag(), forms::EditState::Add);
  EXPECT_EQ(rows("cashin")->count(), 0);

  // Messages pile up in shown, so it is emptied before the next exact comparison. The entry itself
  // is still on the form; just the number has to be added.
  shown.clear();
  type(key, QStringLiteral("T7"));
  answers = {frame::kMsgNo};
  QTest::mouseClick(s->bar()->button(forms::RecordBar::Save), Qt::LeftButton);
  EXPECT_EQ(shown, QStringList{QStringLiteral("存檔完成,是否繼續")});
  EXPECT_EQ(s->condFlag(), forms::EditState::Browse);
  EXPECT_EQ(key->text().trimmed(), QStringLiteral("T7"));
  auto head = rows("cashin");
  ASSERT_EQ(head->count(), 1);
  EXPECT_EQ(head->text("cashino"), QStringLiteral("T7"));
  s->release();
}

TEST_P(CashinScreenTest, OpenedFromASalesDocument) {
  st::put(st::collectmode, '1');
  auto& reg = frame::ScreenRegistry::instance();
  // No receipt made from S2 yet: a new one for its customer, document and salesperson, loaded.
  auto* s =
      qobject_cast<CashReceiptScreen*>(reg.open(QStringLiteral("cashin"), frame::MenuPair{4, 2},
                                                {QStringLiteral("C1"), QStringLiteral("S2"), QStringLiteral("E9")}));
  ASSERT_TRUE(s);
  EXPECT_EQ(s->condFlag(), forms::EditState::Add);
  db::Cursor* h = s->cursor(QStringLiteral("cashin_v"));
  EXPECT_EQ(h->text("ctmno"), QStringLiteral("C1"));
  EXPECT_EQ(h->text("otradeno"), QStringLiteral("S2"));
  // The salesperson passed by the caller wins over the customer's own E1.
  EXPECT_EQ(h->text("salesno"), QStringLiteral("E9"));
  // Both open documents of C1 are loaded, not S2 alone.
  EXPECT_EQ(s->cursor(QStringLiteral("cashtra_v"))->count(), 2);
  // F4 in 沖帳總額(含折讓) puts the document's open amount there.
  auto* grid = s->findChild<forms::LineGrid*>(QStringLiteral("xbrowse1"));
  ASSERT_TRUE(grid);
  // A widget gets the keyboard focus only while its window is active, hence this order.
  QApplication::setActiveWindow(s);
  grid->grid()->setFocus();
  // Rows count from 0, so row 1 is the second line, S2, and column 5 is the one that fills tpay.
  grid->grid()->setCurrentIndex(grid->model()->index(1, 5));
  QTest::keyClick(grid->grid(), Qt::Key_F4);
  EXPECT_EQ(s->cursor(QStringLiteral("cashtra_v"))->num("tpay"), Decimal(800));
  // The header total follows the line at once; S1 still has nothing, so it is 800.
  EXPECT_EQ(h->num("tottpay"), Decimal(800));
  // 1800 covers S1 and S2 exactly, so the save has no difference to ask about and a single answer
  // is enough.
  type(named<QLineEdit>(s, QStringLiteral("現金")), QStringLiteral("1800"));
  QTest::mouseClick(named<QPushButton>(s, QStringLiteral("自動沖帳")), Qt::LeftButton);
  answers = {frame::kMsgNo};
  QTest::mouseClick(s->bar()->button(forms::RecordBar::Save), Qt::LeftButton);
  EXPECT_EQ(shown, QStringList{QStringLiteral("存檔完成,是否繼續")});
  ASSERT_EQ(rows("cashin")->count(), 1);
  s->release();
  // Deferred deletes wait for an event loop that the test body does not return to. Flushing them
  // clears what the first screen left before the same screen is opened again.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  // Its receipt now exists: it is edited.
  s = qobject_cast<CashReceiptScreen*>(reg.open(QStringLiteral("cashin"), frame::MenuPair{4, 2},
                                                {QStringLiteral("C1"), QStringLiteral("S2"), QStringLiteral("E9")}));
  ASSERT_TRUE(s);
  // The same three arguments now lead to Edit, the stored receipt being recognised by its otradeno
  // S2.
  EXPECT_EQ(s->condFlag(), forms::EditState::Edit);
  EXPECT_EQ(s->cursor(QStringLiteral("cashin_v"))->text("otradeno"), QStringLiteral("S2"));
  s->release();
}

INSTANTIATE_TEST_SUITE_P(Backends, CashinScreenTest, ::testing::ValuesIn(sp::test::backends()), sp::test::backendParam);

}  // namespace
}  // namespace sp::receivables::test
