// seeksi: the packed 165-character line and the window over the caller's open order lines.
#include "forms/framework/search/openorderlinepicker.h"
#include "support/fitcheck.h"

#include <QTimer>

#include "forms/framework/search/pickers.h"
#include "formstest.h"
#include "frame/procedures/format.h"
#include "platform/text/big5.h"

namespace sp::forms::test {
namespace {

using frame::DateMode;

// Checks how one open order line is packed into fixed-width text and how the picker window answers
// with it. The first test calls packOrderLine directly and compares whole strings. The window
// tests fill two tables, put a customer on the caller screen's workspace, open the modal picker
// and press its buttons from a queued callback. Both kinds meet in the same text: a confirmed pick
// returns the packed line, whose positions count Big5 bytes, so a Chinese character takes two.
QString blanks(int n) { return QString(n, QLatin1Char(' ')); }

// The widths add up to 165: 10 for the order number, 20 for the goods code, 3 x 14 for the
// numbers, 3 for the currency, 2 x 40 for the notes and 10 for the date.
TEST(OpenOrderLineText, PackedLayout) {
  OpenOrderLine base;
  base.salcno = QStringLiteral("S1");
  base.goodno = QStringLiteral(" G1");  // a code keeps its leading blank (a blank head)
  base.tradeqty = db::Decimal::fromString(QStringLiteral("5"));
  base.shipqty = db::Decimal::fromString(QStringLiteral("2"));
  base.saleprice = db::Decimal::fromString(QStringLiteral("12.5"));
  base.curtype = QStringLiteral("NT");
  base.rem = QStringLiteral("  紅色 ");  // its own blanks stay
  base.gnote15 = QStringLiteral(" 註");
  base.shipdate = QDate(2024, 3, 5);
  const QString head = QStringLiteral("S1         G1                 ");
  const QString nums = QStringLiteral("        5.0000        2.0000       12.5000NT ");
  const QString notes = text::big5Pad(QStringLiteral("  紅色 "), 40) + text::big5Pad(QStringLiteral(" 註"), 40);

  OpenOrderLine negative = base;
  negative.tradeqty = db::Decimal::fromString(QStringLiteral("-3.5"));
  struct Case {
    const char* what;
    OpenOrderLine line;
    DateMode mode;
    QString expected;
  };
  // An empty line still fills its columns: zeros for the numbers, 83 blanks for currency and notes
  // (3 + 40 + 40) and a date of bare separators. Under Roc, 2024 becomes 2024 - 1911 = 113,
  // written with four digits.
  const Case cases[] = {
      {"Republic of China date", base, DateMode::Roc, head + nums + notes + QStringLiteral("0113.03.05")},
      {"month/day/year", base, DateMode::Mdy, head + nums + notes + QStringLiteral(" 3/ 5/2024")},
      {"year/month/day", base, DateMode::Ymd, head + nums + notes + QStringLiteral("2024/ 3/ 5")},
      {"day/month/year", base, DateMode::Dmy, head + nums + notes + QStringLiteral(" 5/ 3/2024")},
      {"negative quantity", negative, DateMode::Roc,
       head + QStringLiteral("       -3.5000        2.0000       12.5000NT ") + notes + QStringLiteral("0113.03.05")},
      {"empty list", OpenOrderLine{}, DateMode::Roc,
       blanks(30) + QStringLiteral("        0.0000        0.0000        0.0000") + blanks(83) +
           QStringLiteral("    .  .  ")},
      {"empty list, month first", OpenOrderLine{}, DateMode::Mdy,
       blanks(30) + QStringLiteral("        0.0000        0.0000        0.0000") + blanks(83) +
           QStringLiteral("  /  /    ")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QString packed = packOrderLine(c.line, c.mode);
    EXPECT_EQ(packed, c.expected);
    // Width in Big5 bytes, not QString length: 紅色 is two characters but four bytes, so size()
    // would come out below 165 for the filled lines.
    EXPECT_EQ(text::big5Width(packed), 165);
    // The date reads back under the same date form.
    EXPECT_EQ(frame::parseDateText(text::big5Mid(packed, 156, 10), c.mode), c.line.shipdate);
  }
}

class SeeksiTest : public FormsTest {
 protected:
  void SetUp() override {
    FormsTest::SetUp();
    createTables({"sitem", "goods"});
    // A fatal failure inside a helper ends that helper, not SetUp, so it is tested before rows are
    // added.
    if (HasFatalFailure()) return;
    add("goods", {{"goodno", "G1"}, {"goodname", "紅茶"}, {"unit", "杯"}});
    auto line = [&](const char* salcno, const char* ctmno, const char* goodno, int ordered, int shipped) {
      add("sitem", {{"salcno", salcno},
                    {"ctmno", ctmno},
                    {"goodno", goodno},
                    {"tradeqty", ordered},
                    {"shipqty", shipped},
                    {"saleprice", QVariant::fromValue(db::Decimal::fromString(QStringLiteral("35.5")))},
                    {"curtype", "NT"},
                    {"rem", "  少冰"},
                    {"shipdate", QDate(2024, 3, 5)}});
    };
    line("S003", "C1", "G1", 10, 4);  // part shipped
    line("S001", "C1", "G9", 3, 0);   // goods not on file
    line("S002", "C1", "G1", 5, 5);   // shipped whole
    line("S000", "C2", "G1", 8, 0);   // another customer's
    caller_ = openScreen();
  }
  void TearDown() override {
    caller_.reset();
    FormsTest::TearDown();
  }
  // Opens seeksi for the customer; `act` runs on the open window and closes it.
  QVariant open(const char* customer, const std::function<void(OpenOrderLinePicker*)>& act) {
    caller_->ws().setProperty(QStringLiteral("cCtmtemp"), QString::fromLatin1(customer));
    // Queued before openPicker because that call returns once the modal window has closed; the
    // zero timer fires when the window's event loop runs. The callback is captured by copy.
    QTimer::singleShot(0, [act] {
      auto* w = qobject_cast<OpenOrderLinePicker*>(QApplication::activeModalWidget());
      ASSERT_TRUE(w);
      act(w);
    });
    return openPicker(QStringLiteral("seeksi"), {caller_.get(), QStringLiteral("S000"), 5, 5, {}}).value_or(QVariant());
  }
  std::unique_ptr<FixtureScreen> caller_;
};

TEST_F(SeeksiTest, ListsTheCustomersOpenLinesAndPacksThePick) {
  QStringList listed, openQty;
  QString title;
  const QVariant answer = open("C1", [&](OpenOrderLinePicker* w) {
    // What the test needs from the window is copied out here, while it is still open.
    title = w->windowTitle();
    sp::test::expectFitsSmallScreen(w, QStringLiteral("seeksi"));
    CursorModel* m = w->showGrid()->model();
    for (int r = 0; r < m->rowCount(); ++r) {
      listed << m->value(r, 0).toString();
      openQty << m->data(m->index(r, 8), Qt::DisplayRole).toString().trimmed();
    }
    // Row 1 is S003: the list runs in order-number order although S003 was stored first.
    w->showGrid()->grid()->setCurrentIndex(m->index(1, 3));
    w->showGrid()->okButton()->click();
  });
  EXPECT_EQ(title, "客戶未交訂單選擇視窗");
  EXPECT_EQ(listed, (QStringList{"S001", "S003"})) << "shipped lines and other customers' lines stay out";
  // Ordered less shipped: 3 - 0 for S001 and 10 - 4 for S003.
  EXPECT_EQ(openQty, (QStringList{"3", "6"}));
  const QString s = answer.toString();
  EXPECT_EQ(text::big5Width(s), 165);
  EXPECT_EQ(s.left(30), QStringLiteral("S003      G1                  "));
  EXPECT_EQ(text::big5Mid(s, 31, 45), QStringLiteral("       10.0000        4.0000       35.5000NT "));
  EXPECT_EQ(text::big5Mid(s, 76, 40), text::big5Pad(QStringLiteral("  少冰"), 40));
  EXPECT_EQ(text::big5Mid(s, 156, 10), QStringLiteral("0113.03.05"));
  EXPECT_FALSE(caller_->ws().isOpen(QStringLiteral("sitem_sv"))) << "the list goes with the window";
}

TEST_F(SeeksiTest, QuitAndTheEmptyList) {
  const QVariant quit = open("C1", [](OpenOrderLinePicker* w) { w->showGrid()->quitButton()->click(); });
  EXPECT_EQ(quit.toString(), "NOSHOW");
  // Starts at -1 so that a callback that did not run cannot pass for an empty list.
  int rows = -1;
  // Switches the date form to month/day/year, which shows in the separators of the empty date.
  setMark(31, "1");
  const QVariant empty = open("C9", [&](OpenOrderLinePicker* w) {
    rows = w->showGrid()->model()->rowCount();
    w->showGrid()->okButton()->click();
  });
  EXPECT_EQ(rows, 0);
  // OK on an empty list answers with a packed blank line, not with the NOSHOW of the quit button.
  EXPECT_EQ(empty.toString(), packOrderLine({}, DateMode::Mdy));
}

}  // namespace
}  // namespace sp::forms::test
