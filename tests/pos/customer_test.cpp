// The ordering screen's customer part: finding the customer, adding one on the spot, the header
// boxes a customer change fills, the history window and the dining-mode window.
#include "pos_fixture.h"
#include "support/fitcheck.h"

#include <QKeyEvent>
#include <QRadioButton>
#include <QTableView>
#include <QTimer>

#include "forms/framework/controls/keyfield.h"
#include "forms/framework/inputs/inputs.h"
#include "forms/framework/search/pickers.h"
#include "pos/rules/customerpanel.h"
#include "pos/widgets/customerhistory.h"
#include "pos/widgets/customerpanelwidget.h"
#include "pos/widgets/dinemodewindow.h"
#include "pos/widgets/historymodel.h"
#include "pos/widgets/historywindow.h"

namespace sp::pos::test {

namespace {

db::Decimal dec(const char* s) { return db::Decimal::fromString(QString::fromLatin1(s)); }

// Runs `body` on the modal window of type W once it is up.
template <class W>
void onModal(std::function<void(W*)> body) {
  QTimer::singleShot(0, [body] {
    auto* w = qobject_cast<W*>(QApplication::activeModalWidget());
    ASSERT_TRUE(w);
    body(w);
  });
}

// Types any text (QTest's key clicks take only ASCII) as one key press.
void typeText(QWidget* w, const QString& text) {
  QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, text);
  QApplication::sendEvent(w, &press);
}

}  // namespace

class CustomerTest : public PosFixture {
 protected:
  void SetUp() override {
    PosFixture::SetUp();
    if (HasFatalFailure()) return;
    // C2 before C1 in stored order, so that the field order, not the stored order, decides.
    add("ctm", {{"ctmno", "C2"}, {"ctmname", "王小明"}, {"tel1", "5555"}, {"attention", "陳"}, {"mobtel", "0911"}});
    add("ctm", {{"ctmno", "C1"},
                {"ctmname", "王小明"},
                {"tel1", "0299"},
                {"tel2", "5555"},
                {"mobtel", "0922"},
                {"attention", " 林"},
                {"addresss", "台北市一路1號"},
                {"idno", "12345678"},
                {"debtday", QVariant::fromValue(dec("25"))},
                {"pointqty", QVariant::fromValue(dec("12.6"))}});
  }
  CustomerPanel rules() { return CustomerPanel(db()); }
  QString found(const CustomerEntry& e, CustomerPanel::Match m = CustomerPanel::Match::Stored) {
    const auto c = rules().find(e, m);
    return c ? c->ctmno : QStringLiteral("-");
  }
};

TEST_P(CustomerTest, LookUpTakesTheFirstFilledBoxInItsOrder) {
  struct Case {
    CustomerEntry entry;
    const char* expect;
  } cases[] = {
      {{"C2", "", "", "0299", "", ""}, "C2"},    // code before telephone
      {{"", "", "", "5555", "", ""}, "C1"},      // tel2 of C1, tel1 of C2: tel1 "0299" comes first
      {{"", "", "", " 0299 ", "", ""}, "C1"},    // typed text trimmed
      {{"", "", "陳", "", "0922", ""}, "C1"},    // mobile before contact
      {{"", "王小明", "陳", "", "", ""}, "C2"},  // contact before name
      {{"", "王小明", "", "", "", ""}, "C2"},    // equal names: stored order
      {{"C3", "", "", "0299", "", ""}, "-"},     // only the deciding box counts
      {{"  ", " ", "", "", "", ""}, "-"},        // nothing filled
  };
  for (const Case& c : cases)
    EXPECT_EQ(found(c.entry), QString::fromUtf8(c.expect))
        << c.entry.code.toStdString() << "/" << c.entry.tel.toStdString();
  // Attaching compares the stored value trimmed; filling compares it as stored.
  EXPECT_EQ(found({"", "", "林", "", "", ""}, CustomerPanel::Match::Stored), "-");
  EXPECT_EQ(found({"", "", "林", "", "", ""}, CustomerPanel::Match::Trimmed), "C1");
  const auto c1 = rules().find({"", "", "", "5555", "", ""}, CustomerPanel::Match::Stored);
  ASSERT_TRUE(c1);
  EXPECT_EQ(c1->tel1, "0299");  // found by tel2, shown with tel1
}

TEST_P(CustomerTest, AddRefusesABlankOrStoredCodeAndWritesUnderTheLock) {
  const QDate today(2024, 5, 20);
  EXPECT_EQ(rules().add({"  ", "新客", "", "", "", ""}, today), CustomerPanel::AddResult::BlankCode);
  EXPECT_EQ(rules().add({"C1", "新客", "", "", "", ""}, today), CustomerPanel::AddResult::Exists);
  EXPECT_EQ(rows("ctm")->count(), 2);

  ASSERT_EQ(rules().add({"N1", "新客", "李", "0233", "0933", "新北市"}, today), CustomerPanel::AddResult::Added);
  auto n1 = rows("ctm", QStringLiteral("\"ctmno\" = 'N1'"));
  ASSERT_EQ(n1->count(), 1);
  n1->first();
  EXPECT_EQ(n1->text("ctmname"), "新客");
  EXPECT_EQ(n1->text("attention"), "李");
  EXPECT_EQ(n1->text("tel1"), "0233");
  EXPECT_EQ(n1->text("mobtel"), "0933");
  EXPECT_EQ(n1->text("addresss"), "新北市");
  EXPECT_EQ(n1->num("taxmark"), dec("2"));
  EXPECT_EQ(n1->date("datadate"), today);

  // Another till is adding N2 and holds ctm: this one waits, then finds the code taken.
  QString err;
  auto row = db::Cursor::openTable(other(), QStringLiteral("ctm"), db::Buffering::Table, &err, QStringLiteral("1 = 0"));
  ASSERT_TRUE(row) << err.toStdString();
  ASSERT_TRUE(other().begin());
  ASSERT_TRUE(other().lockTables({QStringLiteral("ctm")}));
  row->append();
  row->setValue(QStringLiteral("ctmno"), "N2");
  ASSERT_TRUE(row->write(true, true, &err)) << err.toStdString();
  int asked = 0;
  db().setLockWaitHandler([&](db::LockKind k) {
    EXPECT_EQ(k, db::LockKind::File);
    if (++asked == 1) {
      EXPECT_TRUE(other().commit());
    }
    return asked < 5;
  });
  EXPECT_EQ(rules().add({"N2", "另一位", "", "", "", ""}, today), CustomerPanel::AddResult::Exists);
  db().setLockWaitHandler({});
  EXPECT_GE(asked, 1);
  EXPECT_EQ(rows("ctm", QStringLiteral("\"ctmno\" = 'N2'"))->count(), 1);
}

TEST_P(CustomerTest, ACustomerChangeFillsTheHeaderBoxes) {
  frame::setting::put(frame::setting::homecur, QStringLiteral("NTD"));
  add("cprepay", {{"ctmno", "C1"}, {"curtype", "USD"}, {"prepay", QVariant::fromValue(dec("9"))}});
  add("cprepay", {{"ctmno", "C1"}, {"curtype", "NTD"}, {"prepay", QVariant::fromValue(dec("300"))}});
  add("outp", {{"tradeno", "S1"},
               {"ctmno", "C1"},
               {"tamount", QVariant::fromValue(dec("500"))},
               {"moneypay", QVariant::fromValue(dec("100"))}});
  OrderingScreen* s = openScreen();
  ASSERT_TRUE(s);
  ASSERT_TRUE(s->parts().customer->installed());
  s->bill().setField(QStringLiteral("tradedate"), QVariant(QDate(2024, 4, 26)));  // after the 25th: next month
  s->bill().setField(QStringLiteral("ctmno"), QStringLiteral("C1"));
  s->parts().customer->customerChanged(QStringLiteral("C1"));
  EXPECT_EQ(s->boxText("Getkey4"), "王小明");
  EXPECT_EQ(s->boxText("Getkey14"), "400");
  EXPECT_EQ(s->boxText("Getkey15"), "13");
  EXPECT_EQ(s->boxText("Getkey16"), "300");
  EXPECT_EQ(s->bill().text("monthsec"), "1305");

  // A code not on file: name and points follow it, the other figures stay.
  s->bill().setField(QStringLiteral("ctmno"), QStringLiteral("ZZ"));
  s->parts().customer->customerChanged(QStringLiteral("ZZ"));
  EXPECT_EQ(s->boxText("Getkey4"), "");
  EXPECT_EQ(s->boxText("Getkey15"), "0");
  EXPECT_EQ(s->boxText("Getkey14"), "400");
  EXPECT_EQ(s->bill().text("monthsec"), "1305");
}

TEST_P(CustomerTest, PanelFindsAttachesAndAddsCustomers) {
  OrderingScreen* s = openScreen();
  ASSERT_TRUE(s);
  ASSERT_TRUE(s->parts().customer->installed());
  s->setEntryMode(QStringLiteral("客戶代號"));
  s->parts().customer->openPanel();
  auto* panel = s->findChild<CustomerPanelWidget*>(QStringLiteral("ctmsfmt"));
  ASSERT_TRUE(panel);
  EXPECT_TRUE(panel->isVisible());
  EXPECT_EQ(panel->diningOption(), 0);
  sp::test::expectFitsSmallScreen(s, QStringLiteral("output3-ctmsfmt"));

  // By code, no dining option, no address: both blank what the bill held.
  s->bill().setField(QStringLiteral("sendtype"), QStringLiteral("內用"));
  s->bill().setField(QStringLiteral("addresss"), QStringLiteral("舊址"));
  QTest::keyClicks(panel->codeBox(), QStringLiteral("C1"));
  press(panel, QStringLiteral("確定"));
  EXPECT_EQ(s->bill().text("ctmno"), "C1");
  EXPECT_EQ(s->bill().text("sendtype"), "");
  EXPECT_EQ(s->bill().text("addresss"), "");
  s->bill().setField(QStringLiteral("ctmno"), QStringLiteral("C2"));
  s->parts().customer->openPanel();

  // A telephone typed and 確定 pressed: leaving the box fills the panel (外送), then it attaches.
  QTest::keyClicks(named<QLineEdit>(panel, QStringLiteral("電話")), QStringLiteral("5555"));
  press(panel, QStringLiteral("確定"));
  EXPECT_FALSE(panel->isVisible());
  EXPECT_EQ(s->bill().text("ctmno"), "C1");
  EXPECT_EQ(s->boxText("Fgetkey2"), "C1");
  EXPECT_EQ(s->bill().text("idno"), "12345678");
  EXPECT_EQ(s->boxText("Getkey4"), "王小明");
  EXPECT_EQ(s->boxText("Getkey15"), "13");
  EXPECT_EQ(s->bill().text("monthsec"), "1305");  // 20 May, closing on the 25th: its own month
  EXPECT_EQ(s->bill().text("sendtype"), "外送");
  EXPECT_EQ(s->boxText("Getkey12"), "外送");
  EXPECT_EQ(s->bill().text("addresss"), "台北市一路1號");
  EXPECT_EQ(s->entryMode(), "新增項目");
  EXPECT_EQ(named<QLineEdit>(panel, QStringLiteral("電話"))->text(), "");

  // Nothing matches: the message, the boxes cleared, the panel stays.
  s->parts().customer->openPanel();
  QTest::keyClicks(panel->codeBox(), QStringLiteral("N1"));
  press(panel, QStringLiteral("確定"));
  EXPECT_EQ(shown.last(), "查無此客戶");
  EXPECT_TRUE(panel->isVisible());
  EXPECT_EQ(panel->codeBox()->text(), "");

  // A new customer typed box by box: leaving a box that finds nobody keeps the typing.
  QTest::keyClicks(panel->codeBox(), QStringLiteral("N1"));
  named<QLineEdit>(panel, QStringLiteral("客戶名稱"))->setFocus(Qt::MouseFocusReason);
  typeText(named<QLineEdit>(panel, QStringLiteral("客戶名稱")), QStringLiteral("新客"));
  QTest::keyClick(named<QLineEdit>(panel, QStringLiteral("客戶名稱")), Qt::Key_Return);
  EXPECT_EQ(panel->codeBox()->text(), "N1");
  press(panel, QStringLiteral("新增"));
  EXPECT_EQ(shown.last(), "新增客戶基本資料成功");
  EXPECT_FALSE(panel->isVisible());
  EXPECT_EQ(s->bill().text("ctmno"), "N1");
  EXPECT_EQ(s->bill().text("idno"), "12345678");  // the tax ID is not changed by an add
  EXPECT_EQ(s->boxText("Getkey4"), "新客");
  EXPECT_EQ(s->boxText("Getkey15"), "0");
  EXPECT_EQ(s->bill().text("monthsec"), "1305");
  EXPECT_EQ(s->bill().text("sendtype"), "外送");  // the option kept from the last opening
  EXPECT_EQ(s->bill().text("addresss"), "");

  // Adding it again is refused; the panel keeps the typing.
  s->parts().customer->openPanel();
  QTest::keyClicks(panel->codeBox(), QStringLiteral("N1"));
  press(panel, QStringLiteral("新增"));
  EXPECT_EQ(shown.last(), "此客戶編號已存在,請檢查後再新增");
  EXPECT_TRUE(panel->isVisible());
  EXPECT_EQ(panel->codeBox()->text(), "N1");
  press(panel, QStringLiteral("取消"));
  EXPECT_FALSE(panel->isVisible());
  EXPECT_EQ(panel->codeBox()->text(), "");
  EXPECT_EQ(s->bill().text("ctmno"), "N1");
}

TEST_P(CustomerTest, HistoryListsTheCustomersLinesInDocumentAndLineOrder) {
  add("goods", {{"goodno", "G1"}, {"goodname", "紅茶"}});
  add("outp", {{"tradeno", "B2"}, {"ctmno", "C1"}, {"recpno", "AB00000001"}, {"idno", "87654321"}});
  int pkno = 0;
  auto line = [&](const char* bill, const char* lineNo, const char* good, const char* ctm) {
    add("opitem", {{"tradeno", bill},
                   {"pkno", ++pkno},
                   {"line_no", QVariant::fromValue(dec(lineNo))},
                   {"goodno", good},
                   {"ctmno", ctm},
                   {"tradeqty", QVariant::fromValue(dec("3"))},
                   {"saleprice", QVariant::fromValue(dec("33.35"))}});
  };
  line("B2", "2", "G1", "C1");
  line("B1", "1", "GONE", "C1");  // its bill is gone too
  line("B2", "1", "G1", "C1");
  line("B2", "2", "G1", "C1");  // the same line number twice: stored order
  line("B3", "1", "G1", "");
  line("B1", "2", "G1", "C2");

  CustomerHistory h(db(), QStringLiteral("C1"));
  ASSERT_TRUE(h.hasLines());
  QList<HistoryLine> got;
  while (!h.atEnd()) ASSERT_GE(h.fetch(2, &got), 0);  // pages of two cross the bill boundaries
  ASSERT_EQ(got.size(), 4);
  QStringList order;
  for (const HistoryLine& l : got) order << l.tradeno + QLatin1Char('/') + l.lineNo.toString(0);
  EXPECT_EQ(order, QStringList({"B1/1", "B2/1", "B2/2", "B2/2"}));
  EXPECT_EQ(got[0].goodname, "");
  EXPECT_EQ(got[0].recpno, "");
  EXPECT_EQ(got[1].goodname, "紅茶");
  EXPECT_EQ(got[1].recpno, "AB00000001");
  EXPECT_EQ(got[1].idno, "87654321");
  EXPECT_FALSE(CustomerHistory(db(), QStringLiteral("C9")).hasLines());
  EXPECT_TRUE(CustomerHistory(db(), QString()).hasLines());  // the lines of no customer

  // The key on the screen: the window over the bill's customer, the subtotal rounded.
  OrderingScreen* s = openScreen();
  ASSERT_TRUE(s);
  s->bill().setField(QStringLiteral("ctmno"), QStringLiteral("C1"));
  int rowsShown = 0;
  QString subtotal;
  onModal<HistoryWindow>([&](HistoryWindow* w) {
    sp::test::expectFitsSmallScreen(w, QStringLiteral("history"));
    rowsShown = w->model()->rowCount();
    subtotal = w->model()->data(w->model()->index(1, 8), Qt::DisplayRole).toString();
    QTest::mouseClick(named<QAbstractButton>(w, QStringLiteral("確定")), Qt::LeftButton);
  });
  press(s, QStringLiteral("歷史資料"));
  EXPECT_EQ(rowsShown, 4);
  EXPECT_EQ(subtotal, "100");
  EXPECT_FALSE(QApplication::activeModalWidget());

  s->bill().setField(QStringLiteral("ctmno"), QStringLiteral("C9"));
  press(s, QStringLiteral("歷史資料"));
  EXPECT_EQ(shown.last(), "目前尚無歷史資料");
}

TEST_P(CustomerTest, HistoryModelReadsAPageAtATime) {
  QString err;
  auto c = db::Cursor::openTable(db(), QStringLiteral("opitem"), db::Buffering::Table, &err, QStringLiteral("1 = 0"));
  ASSERT_TRUE(c) << err.toStdString();
  for (int i = 0; i < HistoryModel::kPage + 30; ++i) {
    c->append();
    c->setValue(QStringLiteral("tradeno"), QStringLiteral("T%1").arg(i, 4, 10, QLatin1Char('0')));
    c->setValue(QStringLiteral("ctmno"), "C1");
    c->setValue(QStringLiteral("line_no"), 1);
  }
  ASSERT_TRUE(c->save(false, &err)) << err.toStdString();
  HistoryModel m(std::make_unique<CustomerHistory>(db(), QStringLiteral("C1")), Decimals{});
  EXPECT_EQ(m.rowCount(), HistoryModel::kPage);
  ASSERT_TRUE(m.canFetchMore({}));
  m.fetchMore({});
  EXPECT_EQ(m.rowCount(), HistoryModel::kPage + 30);
  EXPECT_FALSE(m.canFetchMore({}));
  EXPECT_EQ(m.line(HistoryModel::kPage).tradeno,
            QStringLiteral("T%1").arg(HistoryModel::kPage, 4, 10, QLatin1Char('0')));
}

TEST_P(CustomerTest, DiningModeWindowAnswersTheChoiceOrTheCurrentMode) {
  struct Case {
    const char* current;
    int option;  // 0: none touched
    const char* key;
    const char* expect;
  } cases[] = {
      {"內用", 0, "確定", "內用"},
      {"內用", 3, "確定", "外送"},
      {"外帶", 3, "取消", "外帶"},
      {"", 0, "取消", ""},
  };
  for (const Case& c : cases) {
    QString shownMode;
    onModal<DineModeWindow>([&](DineModeWindow* w) {
      shownMode = w->currentBox()->text();
      EXPECT_EQ(w->options()->value(), 0);
      if (c.option) QTest::mouseClick(w->options()->button(c.option), Qt::LeftButton);
      QTest::mouseClick(named<QAbstractButton>(w, QString::fromUtf8(c.key)), Qt::LeftButton);
    });
    const auto a = forms::openPicker(QStringLiteral("outpstype"), {nullptr, QString::fromUtf8(c.current), 5, 20, {}});
    ASSERT_TRUE(a);
    EXPECT_EQ(shownMode, QString::fromUtf8(c.current));
    EXPECT_EQ(a->toString(), QString::fromUtf8(c.expect)) << c.current << " " << c.option << " " << c.key;
  }

  // The dining-mode key writes the answer into the bill and its 用餐 box.
  OrderingScreen* s = openScreen();
  ASSERT_TRUE(s);
  ASSERT_TRUE(s->parts().customer->installed());
  onModal<DineModeWindow>([&](DineModeWindow* w) {
    sp::test::expectFitsSmallScreen(w, QStringLiteral("outpstype"));
    QTest::mouseClick(w->options()->button(2), Qt::LeftButton);
    QTest::mouseClick(named<QAbstractButton>(w, QStringLiteral("確定")), Qt::LeftButton);
  });
  s->parts().customer->dineMode();
  EXPECT_EQ(s->bill().text("sendtype"), "外帶");
  EXPECT_EQ(s->boxText("Getkey12"), "外帶");
}

INSTANTIATE_TEST_SUITE_P(Backends, CustomerTest, ::testing::ValuesIn(sp::test::backends()), backendParamName);

}  // namespace sp::pos::test
