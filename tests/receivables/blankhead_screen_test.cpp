// 銷貨調整處理 and 收款調整處理 worked as a user would on a fresh install, whose blank heads number
// documents and receipts " 00001": a document saved and edited, written off by a receipt, then
// both deleted, with the stored rows checked after each step.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "forms/framework/screens/linegrid.h"
#include "forms/framework/screens/screens.h"
#include "frame/data/changelog.h"
#include "frame/menus/screens.h"
#include "frame/settings/settingscatalog.h"
#include "receivables/cashreceipts/cashreceiptscreen.h"
#include "sales/documents/outputscreen.h"
#include "schema/ck_builder.h"
#include "schema/ga_builder.h"
#include "support/programfixture.h"
#include "support/typing.h"

namespace sp::receivables::test {
namespace {

using db::Decimal;
using forms::EditState;
using forms::RecordBar;
namespace st = frame::setting;

const QDate kDay(2024, 5, 20);

class BlankHeadScreenTest : public sp::test::ProgramFixture {
 protected:
  void SetUp() override {
    startProgram(kDay);
    // A fatal failure in startProgram() ends only that function, so the steps below must not go on
    // without a started program.
    if (HasFatalFailure()) return;
    QString err;
    ASSERT_TRUE(schema::_indexst(*db_, {}, &err)) << err.toStdString();
    ASSERT_TRUE(schema::_indexga(*db_, {}, &err)) << err.toStdString();
    ASSERT_TRUE(schema::_indexck(*db_, {}, &err)) << err.toStdString();
    ASSERT_TRUE(frame::crtzqlog(*db_));
    // The heads stay as a fresh install leaves them: blank. Serial numbers for both.
    st::put(st::billnoscheme, '0');
    st::put(st::cashnoscheme, '0');
    // With no decimals the figures compare as plain text in postings(), such as "stock 53 01 53".
    st::put(st::amtdec, 0);
    st::put(st::qtydec, 0);
    st::put(st::pricedec, 0);
    // The same 63 stands in the goods row and in the row of warehouse 01, because a posting has to
    // move both alike.
    add("goods", {{"goodno", QStringLiteral("B001")},
                  {"goodname", QStringLiteral("雞腿便當")},
                  {"quantity", QVariant::fromValue(Decimal(63))}});
    add("dgoods", {{"stno", QStringLiteral("01")},
                   {"goodno", QStringLiteral("B001")},
                   {"quantity", QVariant::fromValue(Decimal(63))}});
    add("stock", {{"stno", QStringLiteral("01")}, {"stname", QStringLiteral("一號收銀機")}});
    add("ctm", {{"ctmno", QStringLiteral("000002")},
                {"ctmname", QStringLiteral("大同科技股份有限公司")},
                {"idno", QStringLiteral("53212539")},
                {"credit", QVariant::fromValue(Decimal(100000))}});
    sales::registerOutputScreen();
    registerCashin();
  }
  void TearDown() override {
    stopProgram();
    // The registry is a single shared instance that outlives the test, so the screens registered
    // in SetUp are taken out again before the next test registers them.
    for (const char* n : {"output", "cashin"}) frame::ScreenRegistry::instance().unregisterScreen(QLatin1String(n));
  }

  template <class S>
  S* open(const char* name, int bar) {
    // The cast gives null for a screen of another type. The failure is not fatal here, because
    // ASSERT cannot be used in a function that returns a value, so the caller has to check the
    // pointer.
    auto* s = qobject_cast<S*>(frame::ScreenRegistry::instance().open(QLatin1String(name), frame::MenuPair{4, bar}));
    EXPECT_TRUE(s) << name;
    // focusWidget() finds a widget only in the active window, and typeCell() takes its editor from
    // there.
    if (s) QApplication::setActiveWindow(s);
    return s;
  }
  static void settle() {
    // Handling one event can post others, so the queue is run several times.
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
  }
  // The box of a control found by its object name or its caption.
  static QLineEdit* box(QWidget* s, const char* name) {
    // The object name is tried first, then the caption, which is read as UTF-8 because captions
    // are in Chinese.
    if (QLineEdit* b = sp::test::fieldBox(s->findChild<QWidget*>(QLatin1String(name)))) return b;
    for (QLineEdit* e : s->findChildren<QLineEdit*>())
      if (e->accessibleName() == QString::fromUtf8(name)) return e;
    ADD_FAILURE() << "no box " << name;
    return nullptr;
  }
  static void type(QWidget* s, const char* name, const QString& text) {
    QLineEdit* b = box(s, name);
    ASSERT_TRUE(b);
    sp::test::typeInto(b, text);
    settle();
  }
  static void click(forms::RecordScreen* s, RecordBar::Button b) {
    s->bar()->button(b)->click();
    settle();
  }
  static void press(QWidget* s, const char* caption) {
    for (QPushButton* p : s->findChildren<QPushButton*>())
      if (p->accessibleName() == QString::fromUtf8(caption)) {
        QTest::mouseClick(p, Qt::LeftButton);
        settle();
        return;
      }
    ADD_FAILURE() << "no button " << caption;
  }
  // One cell of a line grid (1-based column): its editor opened, the text typed, then closed.
  static void typeCell(forms::LineGrid* g, int row, int column, const QString& text) {
    forms::LineTable* t = g->grid();
    // Callers count columns from 1 and the model counts from 0, so column 6 becomes index 5. The
    // row is counted from 0 by both.
    const QModelIndex index = t->model()->index(row, column - 1);
    t->setFocus();
    t->setCurrentIndex(index);
    settle();
    t->edit(index);
    // The editor is taken to be the widget that has the focus after edit(), so the grid gets the
    // focus and the current cell beforehand.
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_TRUE(editor) << "no editor in column " << column;
    editor->setText(text);
    t->commitCurrent();
    settle();
  }

  Decimal num(const char* table, const char* filter, const char* field) {
    auto c = rows(table, QString::fromUtf8(filter));
    Decimal sum;
    // Adds up the field over the matching rows. No cursor or no row gives 0, so a 0 does not prove
    // that a row exists; count() is there for that.
    for (bool more = c && c->first(); more; more = c->next()) sum += c->num(QLatin1String(field));
    return sum;
  }
  int count(const char* table, const char* filter = "") {
    auto c = rows(table, QString::fromUtf8(filter));
    // -1 sets a query that gave no cursor apart from a table without matching rows, which gives 0.
    return c ? c->count() : -1;
  }
  // Stock, warehouse row and used credit in one line.
  QString postings() {
    return QStringLiteral("stock %1 01 %2 used %3")
        .arg(num("goods", "\"goodno\" = 'B001'", "quantity").toString(),
             num("dgoods", "\"stno\" = '01' AND \"goodno\" = 'B001'", "quantity").toString(),
             num("ctm", "\"ctmno\" = '000002'", "usecredit").toString());
  }
};

TEST_P(BlankHeadScreenTest, DocumentSavedEditedWrittenOffAndBothDeleted) {
  auto* out = open<sales::OutputScreen>("output", 1);
  ASSERT_TRUE(out);
  click(out, RecordBar::New);
  ASSERT_EQ(out->condFlag(), EditState::Add);
  EXPECT_EQ(box(out, "fgetkey1")->text(), QStringLiteral(" 00001"));
  type(out, "fgetkey2", QStringLiteral("000002"));
  type(out, "combo2", QStringLiteral("01"));
  forms::LineGrid* g = out->lineGrid();
  g->enter();
  settle();
  typeCell(g, 0, 3, QStringLiteral("B001"));
  typeCell(g, 0, 6, QStringLiteral("10"));
  typeCell(g, 0, 7, QStringLiteral("95"));
  // The answer has to be waiting before the click, since the question comes up while the save is
  // running.
  answers = {frame::kMsgNo};  // no further document
  click(out, RecordBar::Save);
  // Being back in Browse means that the save went through; if not, the messages collected in shown
  // tell why.
  ASSERT_EQ(out->condFlag(), EditState::Browse) << shown.join(QLatin1Char('|')).toStdString();
  // The leading blank belongs to the number, so the filter has to carry it to find the row.
  const char* doc = "\"tradeno\" = ' 00001'";
  ASSERT_EQ(count("outp", doc), 1);
  EXPECT_EQ(rows("outp")->text(QStringLiteral("idno")), QStringLiteral("53212539"));
  EXPECT_EQ(count("opitem", doc), 1);
  // The total is read from the stored row and not worked out here, so the used credit is compared
  // with what the screen saved.
  const Decimal total = num("outp", doc, "tamount");
  EXPECT_EQ(postings(), QStringLiteral("stock 53 01 53 used %1").arg(total.toString()));

  // Edited from 10 to 12: the stored 10 go back before the 12 go out.
  click(out, RecordBar::Edit);
  ASSERT_EQ(out->condFlag(), EditState::Edit) << shown.join(QLatin1Char('|')).toStdString();
  typeCell(out->lineGrid(), 0, 6, QStringLiteral("12"));
  click(out, RecordBar::Save);
  ASSERT_EQ(out->condFlag(), EditState::Browse) << shown.join(QLatin1Char('|')).toStdString();
  const Decimal edited = num("outp", doc, "tamount");
  EXPECT_GT(edited, total);
  // 53 + 10 - 12 = 51. Taking off the 12 without giving back the 10 would leave 41.
  EXPECT_EQ(postings(), QStringLiteral("stock 51 01 51 used %1").arg(edited.toString()));

  // A receipt writes it off: 代入未沖 finds it with its amounts, 自動沖帳 spreads the cash.
  shown.clear();
  auto* in = open<CashReceiptScreen>("cashin", 2);
  ASSERT_TRUE(in);
  click(in, RecordBar::New);
  ASSERT_EQ(in->condFlag(), EditState::Add);
  EXPECT_EQ(box(in, "沖帳序號")->text(), QStringLiteral(" 00001"));
  type(in, "客戶代號", QStringLiteral("000002"));
  // The cash equals the document's total, so the write-off leaves nothing unpaid.
  type(in, "現金", edited.toString());
  press(in, "代入未沖");
  EXPECT_EQ(in->documentsOpenBox()->text(), edited.toString());
  auto* lines = in->findChild<forms::LineGrid*>(QStringLiteral("xbrowse1"));
  ASSERT_TRUE(lines);
  const QAbstractItemModel* m = lines->model();
  ASSERT_EQ(m->rowCount(), 1);
  EXPECT_EQ(m->data(m->index(0, 0)).toString(), QStringLiteral(" 00001"));
  EXPECT_FALSE(m->data(m->index(0, 1)).toString().trimmed().isEmpty());  // its date
  press(in, "自動沖帳");
  // The amount is checked here in the working cursor, before the save; the stored cashtra row is
  // checked after it.
  EXPECT_EQ(in->cursor(QStringLiteral("cashtra_v"))->num(QStringLiteral("tpay")), edited);
  EXPECT_TRUE(shown.isEmpty()) << shown.join(QLatin1Char('|')).toStdString();
  answers = {frame::kMsgNo};
  click(in, RecordBar::Save);
  ASSERT_EQ(in->condFlag(), EditState::Browse) << shown.join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(box(in, "沖帳序號")->text(), QStringLiteral(" 00001"));
  const char* receipt = "\"cashino\" = ' 00001'";
  ASSERT_EQ(count("cashin", receipt), 1);
  auto line = rows("cashtra", QString::fromUtf8(receipt));
  ASSERT_TRUE(line->first());
  EXPECT_EQ(line->text(QStringLiteral("tradeno")), QStringLiteral(" 00001"));
  EXPECT_EQ(line->num(QStringLiteral("tpay")), edited);
  EXPECT_EQ(num("outp", doc, "moneypay"), edited);
  EXPECT_EQ(num("outp", doc, "unpay"), Decimal(0));
  // The payment gives the customer's credit back and leaves the stock alone.
  EXPECT_EQ(postings(), QStringLiteral("stock 51 01 51 used 0"));

  // The receipt deleted: the document is open again.
  answers = {frame::kMsgYes};
  shown.clear();
  // The receipt goes first and the document after it, the reverse of the order in which they were
  // made.
  click(in, RecordBar::Delete);
  EXPECT_FALSE(shown.contains(QStringLiteral("存檔不成功,請重存!"))) << shown.join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(count("cashin") + count("cashtra"), 0);
  EXPECT_EQ(num("outp", doc, "moneypay"), Decimal(0));
  // With the payment taken back, the used credit returns to the document's total.
  EXPECT_EQ(postings(), QStringLiteral("stock 51 01 51 used %1").arg(edited.toString()));
  in->release();

  // The document deleted: stock, warehouse and credit as before it.
  answers = {frame::kMsgYes};
  shown.clear();
  // This screen still stands on the document it saved, so Delete acts on that one without a
  // search.
  click(out, RecordBar::Delete);
  EXPECT_FALSE(shown.contains(QStringLiteral("存檔不成功,請重存!"))) << shown.join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(count("outp") + count("opitem"), 0);
  // 51 + 12 = 63, the quantity that SetUp stored, in both the goods row and the warehouse row.
  EXPECT_EQ(postings(), QStringLiteral("stock 63 01 63 used 0"));
  out->release();
}

INSTANTIATE_TEST_SUITE_P(Backends, BlankHeadScreenTest, ::testing::ValuesIn(sp::test::backends()),
                         sp::test::backendParam);

}  // namespace
}  // namespace sp::receivables::test
