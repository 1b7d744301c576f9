// lookctmbrs over a few customers on both backends, opened by name as the customer master
// opens it: the six sorts with their colours, the quick find by the nearest value (past the
// last value no row is current), the payment text, choosing and quitting.
#include <QComboBox>
#include <QHeaderView>
#include <QInputMethodEvent>

#include "forms/framework/search/pickers.h"
#include "masters/customers/customerbrowse.h"
#include "screens_fixture.h"

namespace sp::masters::test {
namespace {

// The browse hands back a code filled to ten characters. Ten blanks are the value it is opened
// with, and so the answer when nothing is chosen.
const QString kBlank10(10, QLatin1Char(' '));

// Four customers whose names, tax numbers, phones, fax numbers and addresses are chosen so that
// each of the six sorts gives a different order. caller_ plays the form that opens the browse.
class CustomerBrowseTest : public ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    createTables({"ctm"});
    if (HasFatalFailure()) return;
    add("ctm", {{"ctmno", "B01"},
                {"ctmname", "王大明"},
                {"tel1", "0933"},
                {"fax1", "02-9"},
                {"idno", "30000000"},
                {"addressc", "台北市"},
                {"paytype", 1},
                {"payday", 30}});
    add("ctm", {{"ctmno", "B02"},
                {"ctmname", "李小華"},
                {"tel1", "0911"},
                {"fax1", "02-1"},
                {"idno", "10000000"},
                {"addressc", "高雄市"},
                {"paytype", 2},
                {"payday", 0}});
    // B03 and B04 have neither fax nor address, and B04 has no tax number. These blanks sort
    // first, which the expected orders below rely on.
    add("ctm", {{"ctmno", "B03"}, {"ctmname", "王小明"}, {"tel1", "0922"}, {"idno", "20000000"}});
    add("ctm", {{"ctmno", "B04"}, {"ctmname", "陳一"}, {"tel1", "0944"}});
    caller_ = std::make_unique<forms::FormSet>(QStringLiteral("ctm"), QStringLiteral("客戶基本資料管理系統"));
    ASSERT_TRUE(caller_->start());
  }
  void TearDown() override {
    // The calling form goes first, while what ScreensTest set up still stands.
    caller_.reset();
    ScreensTest::TearDown();
  }
  // Opens the browse by name with cCtmno at 10 blanks; `act` works the open window.
  QString browse(const std::function<void(CustomerBrowse*)>& act) {
    // Opening the picker blocks until the window closes, so the work on it is queued beforehand
    // and runs inside the modal event loop. `act` must close the window, or the call below never
    // returns.
    QTimer::singleShot(0, [act] {
      auto* w = qobject_cast<CustomerBrowse*>(QApplication::activeModalWidget());
      ASSERT_TRUE(w);
      act(w);
    });
    // "none" marks a picker that gave no answer at all, which differs from an answer of ten
    // blanks.
    return forms::openPicker(QStringLiteral("lookctmbrs"), {caller_.get(), kBlank10, 5, 20, {}})
        .value_or(QStringLiteral("none"))
        .toString();
  }
  static QStringList codes(CustomerBrowse* w) {
    QStringList out;
    for (int r = 0; r < w->pickGrid()->model()->rowCount(); ++r)
      out << w->pickGrid()->model()->value(r, 0).toString().trimmed();
    return out;
  }
  static void choose(CustomerBrowse* w, int sort) {
    // Setting the index from code does not emit activated(), which Qt keeps for a choice made by
    // the user, so the signal is sent by hand.
    w->sortChooser()->setCurrentIndex(sort);
    emit w->sortChooser()->activated(sort);
  }
  static void find(CustomerBrowse* w, const QString& text) {
    // Typing replaces the selected old text. An empty search types nothing, so Delete has to clear
    // the box instead.
    w->quickFind()->selectAll();
    if (text.isEmpty()) QTest::keyClick(w->quickFind(), Qt::Key_Delete);
    for (const QChar ch : text) {
      // QTest types Latin characters only; the ideographs go in as text committed by an input
      // method.
      if (ch.unicode() < 0x80) {
        QTest::keyClicks(w->quickFind(), QString(ch));
      } else {  // as the input method commits it
        QInputMethodEvent e;
        e.setCommitString(QString(ch));
        QApplication::sendEvent(w->quickFind(), &e);
      }
    }
    // Return starts the look-up.
    QTest::keyClick(w->quickFind(), Qt::Key_Return);
  }
  static QModelIndex current(CustomerBrowse* w) { return w->pickGrid()->grid()->currentIndex(); }

  std::unique_ptr<forms::FormSet> caller_;
};

TEST_P(CustomerBrowseTest, SortsColoursAndQuickFind) {
  const QString answer = browse([](CustomerBrowse* w) {
    EXPECT_EQ(w->windowTitle(), "客戶基本資料瀏覽");
    QStringList sorts;
    for (int i = 0; i < w->sortChooser()->count(); ++i) sorts << w->sortChooser()->itemText(i);
    EXPECT_EQ(sorts, (QStringList{"客戶代號", "客戶名稱", "統一編號", "電話", "傳真", "公司地址"}));
    EXPECT_EQ(codes(w), (QStringList{"B01", "B02", "B03", "B04"}));
    EXPECT_EQ(w->pickGrid()->model()->columnCount(), 15);
    // The text joins the payment type and the days: type 1 with 30 days, then type 2 with 0 days.
    // A zero is printed, not left out.
    EXPECT_EQ(w->pickGrid()->model()->value(0, 12).toString(), "貨到30期票");
    EXPECT_EQ(w->pickGrid()->model()->value(1, 12).toString(), "月結0期票");
    EXPECT_EQ(w->headerColour(0), kBrowseSortHeader);
    EXPECT_EQ(w->cellColour(0), kBrowseSortCell);
    EXPECT_EQ(w->pickGrid()->model()->data(w->pickGrid()->model()->index(0, 1), Qt::BackgroundRole), QVariant())
        << "the current row is not highlighted";

    // The position in the sort chooser and the grid column differ: choice 2, the tax number, sorts
    // on column 4.
    struct Sort {
      int choice;
      int column;  // the grid column sorted on
      QStringList order;
    };
    // 王 sorts before 李 here, as in Big5; by Unicode code points it would be the other way round.
    // The last entry goes back to the code order, so returning to the first sort is covered too.
    for (const Sort& s : {Sort{1, 1, {"B01", "B03", "B02", "B04"}}, Sort{2, 4, {"B04", "B02", "B03", "B01"}},
                          Sort{3, 2, {"B02", "B03", "B01", "B04"}}, Sort{4, 3, {"B03", "B04", "B02", "B01"}},
                          Sort{5, 5, {"B03", "B04", "B01", "B02"}}, Sort{0, 0, {"B01", "B02", "B03", "B04"}}}) {
      SCOPED_TRACE(s.choice);
      choose(w, s.choice);
      EXPECT_EQ(codes(w), s.order);
      EXPECT_EQ(w->sortColumn(), s.column);
      EXPECT_EQ(current(w), w->pickGrid()->model()->index(0, s.column)) << "first row, in the sort column";
      // All six sortable columns are checked after each change, so a colour left behind on the
      // previous sort column shows up.
      for (int c : {0, 1, 2, 3, 4, 5}) {
        EXPECT_EQ(w->headerColour(c), c == s.column ? kBrowseSortHeader : kBrowseHeader);
        EXPECT_EQ(w->cellColour(c), c == s.column ? kBrowseSortCell : kBrowseCell);
      }
    }

    choose(w, 1);  // by name
    struct Find {
      const char* text;
      int row;  // -1: past the last row, none current
    };
    // The look-up stops at the first name not before the text. 王小 lies after 王大明, so it lands on
    // 王小明 in row 1; 陳二 lies after the last name, 陳一, and leaves no current row. An empty text goes
    // to row 0.
    for (const Find& f : {Find{"王小", 1}, Find{"李", 2}, Find{"王", 0}, Find{"陳二", -1}, Find{"", 0}}) {
      SCOPED_TRACE(f.text);
      find(w, QString::fromUtf8(f.text));
      if (f.row < 0) EXPECT_FALSE(current(w).isValid());
      else EXPECT_EQ(current(w), w->pickGrid()->model()->index(f.row, 1));
    }
    choose(w, 0);  // by code the same text is looked up among the codes
    find(w, QStringLiteral("王"));
    EXPECT_FALSE(current(w).isValid());
    w->pickGrid()->okButton()->click();  // no current row: nothing chosen
  });
  EXPECT_EQ(answer, kBlank10);
}

TEST_P(CustomerBrowseTest, ChoosingHandsTheCodeBackAndQuitKeepsIt) {
  EXPECT_EQ(browse([](CustomerBrowse* w) {
              choose(w, 1);
              find(w, QStringLiteral("陳"));
              QTableView* g = w->pickGrid()->grid();
              // visualRect gives viewport coordinates, so the double click goes to the viewport
              // and not to the grid itself.
              QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(current(w)).center());
            }),
            "B04       ");
  EXPECT_EQ(browse([](CustomerBrowse* w) {
              // No sort is chosen here, so the text is looked up among the codes, the order the
              // browse opens in.
              find(w, QStringLiteral("B02"));
              QTest::keyClick(w->pickGrid()->grid(), Qt::Key_Return);
            }),
            "B02       ");
  EXPECT_EQ(browse([](CustomerBrowse* w) { w->pickGrid()->quitButton()->click(); }), kBlank10);
}

// The tests above run once per backend only through this instantiation; the lambda puts the
// backend's name into the test name in place of a number.
INSTANTIATE_TEST_SUITE_P(Backends, CustomerBrowseTest, ::testing::ValuesIn(sp::test::backends()),
                         [](const auto& info) { return std::string(sp::test::backendName(info.param)); });

}  // namespace
}  // namespace sp::masters::test
