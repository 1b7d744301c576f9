// The advance receipt form opened as the sales document form opens it: a new receipt with the
// document's customer, number, currency and rate, an amount and a cheque typed, saved and deleted.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>

#include "forms/framework/screens/recordbar.h"
#include "forms/framework/search/pickers.h"
#include "forms/framework/search/seekwindow.h"
#include "frame/menus/screens.h"
#include "frame/settings/settingscatalog.h"
#include "masters/browsewindow.h"
#include "masters/masterdialogs.h"
#include "receivables/advances/preoutscreen.h"
#include "receivables/receivables.h"
#include "schema/ck_builder.h"
#include "schema/ga_builder.h"
#include "support/fitcheck.h"
#include "support/programfixture.h"
#include "support/typing.h"

namespace sp::receivables::test {

namespace st = frame::setting;
using db::Decimal;

namespace {

// Builds the expected amounts from their decimal text, so the equality checks never pass through a
// binary floating-point value.
Decimal D(const char* s) { return Decimal::fromString(QString::fromLatin1(s)); }

// Finds an input by its accessible name, which must equal the caption exactly; the first match
// wins. The caption is UTF-8 because the labels are Chinese. A miss is recorded with ADD_FAILURE,
// since the fatal ASSERT macros work only in functions returning void, and null is returned.
QLineEdit* box(QWidget* screen, const char* caption) {
  for (QLineEdit* b : screen->findChildren<QLineEdit*>())
    if (b->accessibleName() == QString::fromUtf8(caption)) return b;
  ADD_FAILURE() << "no box " << caption;
  return nullptr;
}

}  // namespace

// Runs against the backend given as the test parameter. Each test starts with one customer, C1,
// and one currency, USD at 32, and adds whatever else it needs itself.
class PreoutScreenTest : public sp::test::ProgramFixture {
 protected:
  void SetUp() override {
    startProgram(QDate(2024, 3, 5));
    // A fatal assertion inside startProgram only returns from that function, so SetUp has to look
    // for the failure itself before it touches the database.
    if (HasFatalFailure()) return;
    QString err;
    ASSERT_TRUE(schema::_indexst(db(), {}, &err)) << err.toStdString();
    ASSERT_TRUE(schema::_indexck(db(), {}, &err)) << err.toStdString();
    ASSERT_TRUE(schema::_indexga(db(), {}, &err)) << err.toStdString();
    // The settings are put before any screen is opened, so the form under test starts with them in
    // place.
    st::put(st::datemode, '0');
    st::put(st::curmode, '1');
    frame::globals().camodec = QStringLiteral("0");
    add("ctm", {{"ctmno", QStringLiteral("C1")},
                {"ctmname", QStringLiteral("大同商行")},
                {"attention", QStringLiteral("王小明")}});
    // The rate of 32 differs on purpose from the 30.5 the first test passes in, so a rate taken
    // from the wrong source shows up.
    add("currency", {{"curtype", QStringLiteral("USD")}, {"exrate", QVariant::fromValue(D("32"))}});
    // The tests open the form by name through ScreenRegistry, so the screens must be registered
    // first.
    registerReceivablesScreens();
  }
  void TearDown() override { stopProgram(); }

  // Reads one numeric field of the first row whose key matches. It answers -1 when the cursor
  // can't be opened or finds no row, so a missing row can't be mistaken for a stored zero.
  Decimal num(const char* table, const char* key, const QString& value, const char* field) {
    auto c = db::Cursor::openByKey(db(), QLatin1String(table), QLatin1String(key), value, nullptr);
    return c && c->first() ? c->num(QLatin1String(field)) : Decimal(-1);
  }
};

TEST_P(PreoutScreenTest, OpenedFromTheSalesDocumentSavesAndDeletes) {
  // The arguments go by position: customer, sales document number, currency, rate. The later
  // checks find the number in otradeno and the rate in exrate.
  QWidget* w = frame::ScreenRegistry::instance().open(
      QString::fromLatin1(PreoutScreen::kName), frame::MenuPair{7, 1},
      {QStringLiteral("C1"), QStringLiteral("S00001"), QStringLiteral("USD"), QVariant::fromValue(D("30.5"))});
  auto* s = qobject_cast<PreoutScreen*>(w);
  ASSERT_TRUE(s);
  QApplication::setActiveWindow(s);
  // Opened with arguments, the form is already adding a receipt; opened without them, as in the
  // next test, it starts in Browse.
  EXPECT_EQ(s->condFlag(), forms::EditState::Add);
  sp::test::expectFitsSmallScreen(s, QStringLiteral("preout"));
  // The number is the date in the Republic of China calendar plus a serial: 2024 - 1911 = 113, so
  // 5 March 2024 gives 0113, 03, 05 and then 01.
  EXPECT_EQ(box(s, "收款單號")->text().trimmed(), QStringLiteral("0113030501"));  // shown, not taken
  // Passes when the box is disabled or read-only; either one keeps the user from typing a number.
  EXPECT_FALSE(box(s, "收款單號")->isEnabled() && !box(s, "收款單號")->isReadOnly());
  EXPECT_EQ(s->customerName(), QStringLiteral("大同商行"));
  EXPECT_EQ(s->contact(), QStringLiteral("王小明"));
  s->currencyLeft();  // the currency's own rate does not replace the document's
  EXPECT_EQ(D(box(s, "匯率NT$")->text().trimmed().toLatin1().constData()), D("30.5"));
  // The currency list gives each code with its rate; the rate takes five digits, and four
  // decimals of what is typed (more are rounded away on leaving).
  auto* cur = s->findChild<QComboBox*>(QStringLiteral("combo1"));
  ASSERT_TRUE(cur);
  const int usd = cur->findText(QStringLiteral("USD"));
  ASSERT_GE(usd, 0);
  EXPECT_EQ(cur->itemData(usd, Qt::AccessibleTextRole).toString(), QStringLiteral("USD 32.0000"));
  for (const auto& [typed, taken] :
       {std::pair{"12345.6789", true}, {"123456", false}, {"1.23456", true}, {"-1", false}}) {
    // validate() takes its text and cursor position by non-const reference, so each case needs its
    // own variables.
    QString t = QLatin1String(typed);
    int pos = 0;
    // Only Acceptable counts as taken; an Intermediate answer counts as a refusal.
    EXPECT_EQ(box(s, "匯率NT$")->validator()->validate(t, pos) == QValidator::Acceptable, taken) << typed;
  }

  // Cash of 100 and cheques of 50 make the total of 150 that the stored rows are checked against
  // below. The cheque's face amount repeats the 50.
  sp::test::typeInto(box(s, "預收現金"), QStringLiteral("100"));
  sp::test::typeInto(box(s, "預收期票"), QStringLiteral("50"));
  EXPECT_EQ(D(box(s, "合計預收")->text().trimmed().toLatin1().constData()), D("150"));
  sp::test::typeInto(box(s, "支票號碼"), QStringLiteral("K1"));
  sp::test::typeInto(box(s, "票面金額"), QStringLiteral("50"));
  // The reply has to be queued before the click, because the question comes up while click() is
  // still running. Answering No leaves the form in Browse on the receipt just saved.
  answers = {frame::kMsgNo};  // "存檔完成,是否繼續"
  s->bar()->button(forms::RecordBar::Save)->click();
  EXPECT_EQ(shown, QStringList{QStringLiteral("存檔完成,是否繼續")});
  EXPECT_EQ(s->condFlag(), forms::EditState::Browse);

  auto p = rows("preout");
  ASSERT_EQ(p->count(), 1);
  ASSERT_TRUE(p->first());
  EXPECT_EQ(p->text(QStringLiteral("cashino")), QStringLiteral("0113030501"));
  EXPECT_EQ(p->text(QStringLiteral("otradeno")), QStringLiteral("S00001"));
  EXPECT_EQ(p->num(QStringLiteral("exrate")), D("30.5"));
  EXPECT_EQ(p->num(QStringLiteral("preamt")), D("150"));
  EXPECT_EQ(p->date(QStringLiteral("datadate")), QDate(2024, 3, 5));
  EXPECT_EQ(box(s, "收款單號")->text().trimmed(), QStringLiteral("0113030501"));
  auto cp = rows("cprepay");
  ASSERT_EQ(cp->count(), 1);
  ASSERT_TRUE(cp->first());
  EXPECT_EQ(cp->text(QStringLiteral("curtype")), QStringLiteral("USD"));
  // The advance is kept twice: here as 150 in the receipt's own currency, and on the customer's
  // row converted at the receipt's rate.
  EXPECT_EQ(cp->num(QStringLiteral("prepay")), D("150"));
  EXPECT_EQ(num("ctm", "ctmno", QStringLiteral("C1"), "prepay"), D("4575"));  // 150 x 30.5
  auto ck = rows("checkin");
  ASSERT_EQ(ck->count(), 1);
  ASSERT_TRUE(ck->first());
  EXPECT_EQ(ck->text(QStringLiteral("checkno")), QStringLiteral("K1"));
  // A cheque taken with an advance carries 0000 here, not the number of its receipt. The cheque K9
  // in the next test carries a real number, R00001.
  EXPECT_EQ(ck->text(QStringLiteral("cashino")), QStringLiteral("0000"));
  EXPECT_EQ(ck->num(QStringLiteral("amount")), D("50"));

  // 列印 opens the receipt's print window on its number.
  QString printed;
  // The step is set up before the click that opens the window. If the number box isn't found,
  // printed stays empty and the comparison below fails.
  driveModals({on("ppreout", [&](QWidget* m) {
    sp::test::expectFitsSmallScreen(m, QStringLiteral("ppreout"));
    if (auto* n = m->findChild<QLineEdit*>(QStringLiteral("getkey1"))) printed = n->text();
    later(m->findChild<QAbstractButton*>(QStringLiteral("exitbtn")));
  })});
  s->bar()->button(forms::RecordBar::Print)->click();
  EXPECT_EQ(stepsLeft(), 0u);
  EXPECT_EQ(printed, QStringLiteral("0113030501"));

  // The list of messages keeps growing, so it is emptied before each new exact comparison.
  shown.clear();
  answers = {frame::kMsgYes};  // "確定刪除本筆資料"
  s->bar()->button(forms::RecordBar::Delete)->click();
  EXPECT_EQ(shown, QStringList{QStringLiteral("確定刪除本筆資料")});
  EXPECT_EQ(rows("preout")->count(), 0);
  EXPECT_EQ(rows("checkin")->count(), 0);
  // Deleting takes the 150 back but leaves the balance row in place: a removed row would read as
  // -1, not 0.
  EXPECT_EQ(num("cprepay", "ctmno", QStringLiteral("C1"), "prepay"), D("0"));
  EXPECT_EQ(num("ctm", "ctmno", QStringLiteral("C1"), "prepay"), D("0"));
}

// The cheque questions on leaving 支票號碼, and refusals that keep what was typed.
TEST_P(PreoutScreenTest, ChequeQuestionsAndRefusalsKeepTheTyping) {
  // K9 is already registered, and to customer C2 while the receipt will be for C1, so leaving the
  // cheque number raises both questions.
  add("checkin", {{"checkno", QStringLiteral("K9")},
                  {"cashino", QStringLiteral("R00001")},
                  {"ctmno", QStringLiteral("C2")},
                  {"amount", QVariant::fromValue(D("777"))},
                  {"paybank", QStringLiteral("土地銀行")}});
  // The last number used for 5 March ends in 99, the highest two-digit serial, so that day has
  // none left.
  add("preoseqno", {{"seqno", QStringLiteral("0113030599")}});
  auto* s =
      qobject_cast<PreoutScreen*>(frame::ScreenRegistry::instance().open(QString::fromLatin1(PreoutScreen::kName)));
  ASSERT_TRUE(s);
  QApplication::setActiveWindow(s);
  EXPECT_EQ(s->condFlag(), forms::EditState::Browse);
  s->bar()->click(forms::RecordBar::New);
  sp::test::typeInto(box(s, "客戶代號"), QStringLiteral("C1"));
  EXPECT_EQ(s->customerName(), QStringLiteral("大同商行"));
  sp::test::typeInto(box(s, "預收期票"), QStringLiteral("777"));
  // The replies are used in the order asked. No to the second question means the registered
  // cheque's bank is not copied in.
  answers = {frame::kMsgYes, frame::kMsgNo};  // registered: yes; another customer's: no
  sp::test::typeInto(box(s, "支票號碼"), QStringLiteral("K9"));
  EXPECT_EQ(shown, (QStringList{QStringLiteral("此支票號碼已存在,確認嗎?"),
                                QStringLiteral("此支票號碼的客戶名稱與預收款的客戶不同,確認嗎?")}));
  EXPECT_EQ(box(s, "付款銀行")->text().trimmed(), QString());
  shown.clear();
  answers = {frame::kMsgYes, frame::kMsgYes};
  // Runs the same check again on the K9 still in the box; with Yes to both questions the bank is
  // filled in.
  ASSERT_TRUE(s->chequeLeft());
  EXPECT_EQ(box(s, "付款銀行")->text().trimmed(), QStringLiteral("土地銀行"));

  // The order's lines replace the remark.
  add("salc", {{"salcno", QStringLiteral("S1")}, {"ctmpo", QStringLiteral("PO-77")}});
  add("goods", {{"goodno", QStringLiteral("G1")}, {"goodname", QStringLiteral("烏龍茶")}});
  add("sitem",
      {{"salcno", QStringLiteral("S1")}, {"goodno", QStringLiteral("G1")}, {"tradeqty", QVariant::fromValue(D("2"))}});
  // G9 has no row in goods, so its line in the remark has an empty name: "G9,,1.5".
  add("sitem", {{"salcno", QStringLiteral("S1")},
                {"goodno", QStringLiteral("G9")},
                {"tradeqty", QVariant::fromValue(D("1.5"))}});
  // One decimal for quantities turns the stored 2 into "2.0" in the remark.
  st::put(st::qtydec, 1);
  sp::test::typeInto(box(s, "訂單單號"), QStringLiteral("S1"));
  EXPECT_EQ(s->customerOrder(), QStringLiteral("PO-77"));
  s->findChild<QAbstractButton*>(QStringLiteral("cmdsitem"))->click();
  // Line breaks are removed before comparing, so the two order lines run together in the expected
  // text.
  EXPECT_EQ(s->findChild<QPlainTextEdit*>(QStringLiteral("edit1"))
                ->toPlainText()
                .remove(QLatin1Char('\n'))
                .remove(QLatin1Char('\r')),
            QStringLiteral("G1,烏龍茶,2.0G9,,1.5"));

  // The day's serial is full: refused with the counter's message, nothing stored, the typing stays.
  shown.clear();
  s->bar()->button(forms::RecordBar::Save)->click();
  EXPECT_EQ(shown, QStringList{QStringLiteral("單據號碼已達上限,請調整單據編號設定")});
  EXPECT_EQ(s->condFlag(), forms::EditState::Add);
  EXPECT_EQ(box(s, "客戶代號")->text().trimmed(), QStringLiteral("C1"));
  EXPECT_EQ(rows("preout")->count(), 0);
  // The one row is K9 from the setup; the refused save added no cheque.
  EXPECT_EQ(rows("checkin")->count(), 1);

  // Another day saves, and leaves the cash receipt's cheque as it was.
  sp::test::typeInto(box(s, "收款日期"), QStringLiteral("113.03.06"));
  EXPECT_EQ(box(s, "收款單號")->text().trimmed(), QStringLiteral("0113030601"));
  shown.clear();
  s->bar()->button(forms::RecordBar::Save)->click();
  EXPECT_EQ(shown, QStringList{QStringLiteral("存檔完成,是否繼續")});
  auto saved = rows("preout");
  ASSERT_EQ(saved->count(), 1);
  ASSERT_TRUE(saved->first());
  EXPECT_TRUE(saved->text(QStringLiteral("rem")).startsWith(QStringLiteral("G1,烏龍茶,2.0")))
      << saved->text(QStringLiteral("rem")).toStdString();
  auto ck = rows("checkin");
  ASSERT_TRUE(ck->first());
  EXPECT_EQ(ck->text(QStringLiteral("cashino")), QStringLiteral("R00001"));
  EXPECT_EQ(ck->text(QStringLiteral("ctmno")), QStringLiteral("C2"));

  // Edits on or before the closing date are refused.
  ASSERT_TRUE(st::put(st::closingdate, QDate(2024, 3, 6)));
  shown.clear();
  s->bar()->click(forms::RecordBar::Edit);
  EXPECT_EQ(shown, QStringList{QStringLiteral("日期小於關帳日(0113.03.06)無法修改")});
  EXPECT_EQ(s->condFlag(), forms::EditState::Browse);
}

// 查詢 with a typed number goes to it; 瀏覽 lists every receipt and goes to the one chosen.
TEST_P(PreoutScreenTest, SearchAndBrowseFindAReceipt) {
  for (const char* no : {"0113030501", "0113030502", "0113030503"})
    add("preout",
        {{"cashino", QLatin1String(no)}, {"datadate", QVariant(QDate(2024, 3, 5))}, {"ctmno", QStringLiteral("C1")}});
  auto* s =
      qobject_cast<PreoutScreen*>(frame::ScreenRegistry::instance().open(QString::fromLatin1(PreoutScreen::kName)));
  ASSERT_TRUE(s);
  EXPECT_EQ(box(s, "收款單號")->text().trimmed(), QStringLiteral("0113030501"));  // the first in number order

  driveModals({on("preoutsfmt", [](QWidget* m) {
    for (QLineEdit* b : m->findChildren<QLineEdit*>())
      if (b->accessibleName() == QStringLiteral("收款單號")) b->setText(QStringLiteral("0113030502"));
    later(m->findChild<QAbstractButton*>(QStringLiteral("cmdok")));
  })});
  s->bar()->click(forms::RecordBar::Search);
  EXPECT_EQ(stepsLeft(), 0u);
  EXPECT_EQ(box(s, "收款單號")->text().trimmed(), QStringLiteral("0113030502"));
  EXPECT_EQ(s->customerName(), QStringLiteral("大同商行"));

  int columns = 0;
  driveModals({on("lookpreoutbrs", [&](QWidget* m) {
    auto* b = qobject_cast<masters::BrowseWindow*>(m);
    if (!b) return;
    columns = b->pickGrid()->model()->columnCount();
    // Rows count from zero, so row 2 is the third receipt, 0113030503.
    b->pickGrid()->grid()->setCurrentIndex(b->pickGrid()->model()->index(2, 0));
    later(b->pickGrid()->okButton());
  })});
  s->navigator()->browseButton()->click();
  EXPECT_EQ(stepsLeft(), 0u);
  EXPECT_EQ(columns, 17);
  EXPECT_EQ(box(s, "收款單號")->text().trimmed(), QStringLiteral("0113030503"));

  // The number's pick window answers the number picked, or NOSHOW when quit.
  driveModals({pressIn("seekpreout", "Command2")});
  const auto quit = forms::openPicker(QStringLiteral("seekpreout"), {s, QString(), 5, 20, {}});
  // Quitting still gives a result, holding the text NOSHOW, so a caller can't take the presence of
  // a result as a pick.
  ASSERT_TRUE(quit);
  EXPECT_EQ(quit->toString(), QStringLiteral("NOSHOW"));
  driveModals({on("seekpreout", [](QWidget* m) {
    auto* b = qobject_cast<masters::BrowseWindow*>(m);
    if (!b) return;
    b->pickGrid()->grid()->setCurrentIndex(b->pickGrid()->model()->index(1, 0));
    later(b->pickGrid()->okButton());
  })});
  EXPECT_EQ(forms::openPicker(QStringLiteral("seekpreout"), {s, QString(), 5, 20, {}})->toString().trimmed(),
            QStringLiteral("0113030502"));
}

// Runs every test above once for each backend; without this line the parameterised tests would
// have no instances to run.
INSTANTIATE_TEST_SUITE_P(Backends, PreoutScreenTest, ::testing::ValuesIn(sp::test::backends()), sp::test::backendParam);

}  // namespace sp::receivables::test
