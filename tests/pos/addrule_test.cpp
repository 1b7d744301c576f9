// Adding an order line: the price rules, composite barcodes, stop-sale from tiles only, line
// keys of combo meals, the pole lines, and the screen's tile add.
#include "pos_fixture.h"

#include <QSignalSpy>
#include <QTableView>

#include "forms/framework/inputs/goodstile.h"
#include "frame/data/workspace.h"
#include "masters/stoplist/stopsale.h"
#include "partspies.h"
#include "platform/text/big5.h"
#include "platform/text/literals.h"
#include "pos/rules/addrule.h"
#include "pos/tillsessionnow.h"
#include "pos/widgets/orderlinesmodel.h"
#include "schema/line_keys.h"

namespace sp::pos::test {

namespace st = frame::setting;

namespace {
// Takes the number as text, so that an amount such as 1.23456 is parsed straight into a Decimal
// and never passes through a double.
QVariant dec(const char* v) { return QVariant::fromValue(db::Decimal::fromString(QString::fromLatin1(v))); }
using sp::text::U;
}  // namespace

// Each test starts with an empty bill without decimals whose key counter stands at 0, so the
// expected line numbers and keys can be written out as plain figures.
class AddRuleTest : public BillFixture {
 protected:
  void SetUp() override {
    BillFixture::SetUp();
    // A failed ASSERT in the base SetUp only returns from that function; without this check the
    // lines below would go on with a bill_ that may not have been made.
    if (HasFatalFailure()) return;
    bill_->setDecimals(Decimals{0, 0, 0});
    bill_->setTaxKind(QString::fromUtf8(kDuplicate));
    // imaxno is the last line key given: from 0 the first line added gets key 1.
    bill_->setField(QStringLiteral("imaxno"), QVariant(0));
    rule_ = std::make_unique<AddRule>(*bill_);
  }
  void TearDown() override {
    // The rule was built over *bill_, so it goes before the base fixture takes its own state down.
    rule_.reset();
    BillFixture::TearDown();
  }
  // Stores one goods row with a standard price; more sets further fields by name. A failing ASSERT
  // in here ends this helper only, not the test that called it.
  void goods(const char* code, const char* name, const char* price,
             std::initializer_list<std::pair<const char*, QVariant>> more = {}) {
    // The condition matches no row, so the cursor opens empty and serves only to append.
    auto c = rows("goods", QStringLiteral("1 = 0"));
    ASSERT_TRUE(c);
    c->append();
    c->setValue(QStringLiteral("goodno"), QVariant(U(code)));
    c->setValue(QStringLiteral("goodname"), QVariant(U(name)));
    c->setValue(QStringLiteral("listprice"), dec(price));
    for (const auto& [f, v] : more) ASSERT_TRUE(c->setValue(QLatin1String(f), v)) << f;
    QString err;
    ASSERT_TRUE(c->save(false, &err)) << err.toStdString();
  }
  // The line at a row as "goodno line_no/pkno qty price okind".
  QString line(int row) {
    // Moves the bill's cursor and leaves it on that row. Several tests rely on this and read the
    // cost or the remark of the same line right after calling line().
    db::Cursor& l = bill_->lines();
    l.go(row);
    // An empty okind leaves a blank at the end, which the last trimmed() drops: an ordinary line
    // reads "P 9/9 1 40", a side line ends in its okind.
    return QStringLiteral("%1 %2/%3 %4 %5 %6")
        .arg(l.text(QStringLiteral("goodno")).trimmed(), l.num(QStringLiteral("line_no")).toString(),
             QString::number(l.integer(QStringLiteral("pkno"))), l.num(QStringLiteral("tradeqty")).toString(),
             l.num(QStringLiteral("saleprice")).toString(), l.text(QStringLiteral("okind")).trimmed())
        .trimmed();
  }

  std::unique_ptr<AddRule> rule_;
};

// Goods, customers and special prices of the price cases.
TEST_P(AddRuleTest, PricesByTheRuleTheSettingsChoose) {
  goods("470835", "紅茶", "120");
  // The figures differ so that a result shows which rule made it: 120 is the standard price, 100
  // the price of level 3, 85 is 85 percent of that 100 (of 120 it would be 102).
  goods("D1", "綠茶", "120",
        {{"listprice3", dec("100")}, {"discrate", dec("85")}, {"cost", dec("30")}, {"scost", dec("20")}});
  // Without a discrate of its own, so rule 2 gives the full level price of 100.
  goods("D2", "奶茶", "110", {{"listprice3", dec("100")}});
  // Keeps its -50 under the rules tried on it, 0, 1, 2 and 4, although C3's level would otherwise
  // lead to the 100 in listprice3.
  goods("DISC", "折價", "-50", {{"kindno", U("折扣商品")}, {"listprice3", dec("100")}});
  goods("B1", "可樂", "30", {{"gbarcode", U("4710001")}});
  goods("B2", "雪碧", "70", {{"gbarcode", U("123456")}});
  // Characters 2 to 7 are 470835, the code of another goods. With composite codes on, the entry
  // sells that one at 120; with them off, X470835 itself at 99.
  goods("X470835", "長碼", "99");
  add("ctm", {{"ctmno", U("C3")}, {"outside", dec("3")}});
  // The customer's own rate: under rule 3 D1 costs 90 percent of the level price 100, so 90.
  add("ctm", {{"ctmno", U("C4")}, {"outside", dec("3")}, {"discrate", dec("90")}});
  // Special prices end by the computer's date, not by the working date of 2024-05-20 that the
  // stop-sale test uses, so these end dates are counted from today.
  const QDate today = QDate::currentDate();
  add("cgitem", {{"ctmno", U("C3")}, {"goodno", U("D1")}, {"saleprice", dec("77")}});
  add("cgitem",
      {{"ctmno", U("C3")}, {"goodno", U("D2")}, {"saleprice", dec("66")}, {"edate", QVariant(today.addDays(-1))}});
  // The end date itself still counts: ending today gives 55, while D2's line that ended yesterday
  // falls back to the standard price of 110.
  add("cgitem", {{"ctmno", U("C3")}, {"goodno", U("470835")}, {"saleprice", dec("55")}, {"edate", QVariant(today)}});

  struct Case {
    const char *rule, *dlr, *composite, *ctm, *entry, *goodno, *price, *rem;
  };
  // Traced for 2470835001509: characters 2 to 7 are the goods 470835, 8 to 12 are 00150 and so the
  // price 150, and character 13 is the remark 9.
  const Case cases[] = {
      // Composite: goods part at 2 for 6, price at 8 for 5, remark at 13 for 1.
      {"0", "1", "1", "", "2470835001509", "470835", "150", "9"},
      {"0", "1", "1", "", "2470835000009", "470835", "120", "9"},  // an embedded 0: the standard price
      {"0", "1", "1", "", "2123456000309", "B2", "30", "9"},       // the goods part as a barcode
      {"0", "1", "1", "", "X470835", "470835", "120", ""},         // a code whose goods part is another goods
      {"0", "1", "0", "", "X470835", "X470835", "99", ""},
      {"0", "1", "0", "", "4710001", "B1", "30", ""},  // by barcode
      {"1", "1", "0", "C3", "D1", "D1", "100", ""},
      {"1", "0", "0", "C3", "D1", "D1", "120", ""},  // every customer at level 0
      {"2", "1", "0", "C3", "D1", "D1", "85", ""},
      {"2", "1", "0", "C3", "D2", "D2", "100", ""},
      {"3", "1", "0", "C4", "D1", "D1", "90", ""},
      {"3", "1", "0", "NOSUCH", "D1", "D1", "120", ""},     // unknown customer: level 0, factor 1
      {"4", "1", "0", "C3", "D1", "D1", "77", ""},          // no end date
      {"4", "1", "0", "C3", "D2", "D2", "110", ""},         // ended yesterday
      {"4", "1", "0", "C3", "470835", "470835", "55", ""},  // ends today
      {"4", "1", "0", "C4", "D1", "D1", "120", ""},         // no line for the customer
      {"9", "1", "0", "C3", "D1", "D1", "120", ""},
      {"0", "1", "0", "C3", "DISC", "DISC", "-50", ""},
      {"1", "1", "0", "C3", "DISC", "DISC", "-50", ""},
      {"2", "1", "0", "C3", "DISC", "DISC", "-50", ""},
      {"4", "1", "0", "C3", "DISC", "DISC", "-50", ""},
  };
  AddSettings s;
  // After the switch come three pairs of start and length, starts counted from 1: goods, price,
  // remark. The loop sets the switch for each case.
  s.composite = {false, 2, 6, 8, 5, 13, 1};
  s.standardCost = true;
  // All cases add to the same bill and nothing is deleted, so n is the line count and also the
  // expected line number and key of the newest line.
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.rule) + " " + c.ctm + " " + c.entry);
    s.priceRule = st::option<st::PosPriceRule>(c.rule[0]);
    s.dealerPrices = c.dlr[0] != '0';
    s.composite.on = c.composite[0] == '1';
    bill_->setField(QStringLiteral("ctmno"), QVariant(U(c.ctm)));
    const AddRule::Result r = rule_->add(QString::fromLatin1(c.entry), false, {}, s);
    ASSERT_TRUE(r.added) << r.message.toStdString();
    ++n;
    EXPECT_EQ(
        line(r.row),
        QStringLiteral("%1 %2/%2 1 %3").arg(QString::fromLatin1(c.goodno)).arg(n).arg(QString::fromLatin1(c.price)));
    // line() above has put the cursor on the new line. Both price fields start out equal when a
    // line is added.
    EXPECT_EQ(bill_->lines().num(QStringLiteral("saleprice2")).toString(), QString::fromLatin1(c.price));
    EXPECT_EQ(bill_->lines().text(QStringLiteral("rem")).trimmed(), QString::fromLatin1(c.rem));
  }
  EXPECT_EQ(bill_->lineCount(), n);
  EXPECT_EQ(bill_->num(QStringLiteral("imaxno")).toLongLong(), n);
  // The line's cost by costrule: "0" the standard cost.
  ASSERT_TRUE(bill_->goLineNo(db::Decimal(7)));
  EXPECT_EQ(bill_->lines().num(QStringLiteral("cost")).toString(), QStringLiteral("20"));
  s.standardCost = false;
  ASSERT_TRUE(rule_->add(QStringLiteral("D1"), false, {}, s).added);
  // Read without moving the cursor, as an add leaves the new line current.
  EXPECT_EQ(bill_->lines().num(QStringLiteral("cost")).toString(), QStringLiteral("30"));
  // The totals follow every add.
  EXPECT_EQ(bill_->totals().lines, n + 1);
}

TEST_P(AddRuleTest, UnknownCodesAddNothing) {
  goods("470835", "紅茶", "120", {{"gbarcode", U("4711111111111")}});
  goods("ABCDEFGHIJKLMNOPQRST", "長碼", "1");
  // Near misses, since a code must match whole: one character short, one too many, a barcode
  // lacking its last digit, an unknown code, and 21 letters whose first 20 are a stored code,
  // which a lookup that cut the entry to 20 would find.
  for (const char* entry : {"47083", "4708351", "471111111111", "ZZZ", "ABCDEFGHIJKLMNOPQRSTU"}) {
    SCOPED_TRACE(entry);
    const AddRule::Result r = rule_->add(QString::fromLatin1(entry), true);
    EXPECT_FALSE(r.added);
    EXPECT_EQ(r.message, U(kMsgNoSuchGoods));
  }
  // A blank entry is no mistake to report: nothing is added, and the message stays empty too.
  const AddRule::Result blank = rule_->add(QStringLiteral("   "), true);
  EXPECT_FALSE(blank.added);
  EXPECT_TRUE(blank.message.isEmpty());
  EXPECT_EQ(bill_->lineCount(), 0);
  // Refused entries use up no key.
  EXPECT_EQ(bill_->num(QStringLiteral("imaxno")).toLongLong(), 0);
}

TEST_P(AddRuleTest, StopSaleRefusesTilesOnlyByTheFirstRow) {
  // The working date is 2024-05-20.
  goods("S1", "停賣", "10");
  goods("S2", "復賣", "10");
  goods("S3", "過期", "10");
  // Stopped up to and including the working date, the last day of its period.
  add("endsales", {{"goodno", U("S1")}, {"gmark", 0}, {"besdate", QDate(2024, 5, 1)}, {"eesdate", QDate(2024, 5, 20)}});
  // With two rows for S2 the first one decides. Its gmark 1 lifts the stop, though the second row
  // covers the working date, so the order of these two adds matters.
  add("endsales", {{"goodno", U("S2")}, {"gmark", 1}});
  add("endsales", {{"goodno", U("S2")}, {"gmark", 0}, {"besdate", QDate(2024, 5, 1)}, {"eesdate", QDate(2024, 5, 31)}});
  add("endsales", {{"goodno", U("S3")}, {"gmark", 0}, {"besdate", QDate(2024, 5, 1)}, {"eesdate", QDate(2024, 5, 19)}});

  const AddSettings onTheDay = AddSettings::read(tillSessionNow());
  const AddRule::Result refused = rule_->add(QStringLiteral("S1"), true, {}, onTheDay);
  EXPECT_FALSE(refused.added);
  EXPECT_EQ(refused.message, masters::stopSaleMessage(QDate(2024, 5, 1), QDate(2024, 5, 20)));
  // Pins the kind letter and blank at the start of the message; the screen test below cuts these
  // two characters off with mid(2).
  EXPECT_TRUE(refused.message.startsWith(U("S 此商品目前於")));
  EXPECT_EQ(bill_->lineCount(), 0);
  // The second argument tells a tile from a typed or scanned code, and the same stopped goods is
  // sold when typed.
  EXPECT_TRUE(rule_->add(QStringLiteral("S1"), false, {}, onTheDay).added);  // typed or scanned
  EXPECT_TRUE(rule_->add(QStringLiteral("S2"), true, {}, onTheDay).added);
  EXPECT_TRUE(rule_->add(QStringLiteral("S3"), true, {}, onTheDay).added);
  EXPECT_EQ(bill_->lineCount(), 3);
}

TEST_P(AddRuleTest, ComboSideLinesTakeTheNextKeys) {
  goods("P", "薯條", "40");
  goods("CB", "套餐", "150", {{"cobmk", 1}});
  goods("C1", "漢堡", "0", {{"cost", dec("12")}, {"scost", dec("10")}});
  goods("C2", "可樂", "0", {{"cost", dec("5")}});
  add("bom", {{"prodno", U("CB")}});
  // Stored out of order: the side lines follow line_no; CX is no goods item.
  add("bitem", {{"prodno", U("CB")}, {"goodno", U("C2")}, {"bomqty", dec("2")}, {"line_no", dec("2")}});
  add("bitem", {{"prodno", U("CB")}, {"goodno", U("C1")}, {"bomqty", dec("1")}, {"line_no", dec("1")}});
  add("bitem", {{"prodno", U("CB")}, {"goodno", U("CX")}, {"bomqty", dec("0.5")}, {"line_no", dec("3")}});
  AddSettings combos;
  combos.comboAuto = true;
  combos.standardCost = false;

  // The model watches the bill during the adds, so that the spies can tell single row inserts from
  // a reset, which would make a view lose its selection and scroll position.
  OrderLinesModel model(*bill_);
  QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
  QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(rule_->add(QStringLiteral("P"), false, {}, combos).added);
  AddRule::Result r = rule_->add(QStringLiteral("CB"), false, {}, combos);
  ASSERT_TRUE(r.added);
  // The side lines are added after the main line, yet the main line must be the current one again
  // at the end.
  EXPECT_EQ(bill_->currentRow(), r.row);  // the main line is current
  EXPECT_EQ(line(r.row), QStringLiteral("CB 5/5 1 150"));
  ASSERT_EQ(r.sideRows.size(), 3);
  EXPECT_EQ(line(r.sideRows[0]), U("C1 6/6 1 0 附"));
  EXPECT_EQ(line(r.sideRows[1]), U("C2 7/7 2 0 附"));
  EXPECT_EQ(line(r.sideRows[2]), U("CX 8/8 0.5 0 附"));
  bill_->lines().go(r.sideRows[0]);
  EXPECT_EQ(bill_->lines().num(QStringLiteral("cost")).toString(), QStringLiteral("12"));
  bill_->lines().go(r.sideRows[2]);
  // CX has no goods row to take a cost from: its line is still added, at cost 0.
  EXPECT_EQ(bill_->lines().num(QStringLiteral("cost")).toString(), QStringLiteral("0"));
  EXPECT_EQ(bill_->num(QStringLiteral("imaxno")).toLongLong(), 8);
  // One insert for each line: four P, the main line and three side lines.
  EXPECT_EQ(inserted.count(), 8);
  EXPECT_EQ(reset.count(), 0);
  EXPECT_EQ(model.rowCount(), 8);
  // 4 x 40 + 150 = 310; the side lines are priced 0 and add nothing.
  EXPECT_EQ(bill_->totals().total.toString(), QStringLiteral("310"));

  // With the switch off the same combo is an ordinary line and takes just one key.
  combos.comboAuto = false;
  r = rule_->add(QStringLiteral("CB"), false, {}, combos);
  EXPECT_EQ(line(r.row), QStringLiteral("CB 9/9 1 150"));
  EXPECT_TRUE(r.sideRows.isEmpty());
}

TEST_P(AddRuleTest, ComboSideLinesNeedTheHeaderAndCostByTheCostRule) {
  goods("CB", "套餐", "150", {{"cobmk", 1}});
  // Marked as a combo and given a bitem row below, but no bom row: it sells as a single line.
  goods("CN", "無表頭", "90", {{"cobmk", 1}});
  goods("C1", "漢堡", "0", {{"cost", dec("12")}, {"scost", dec("10")}});
  add("bom", {{"prodno", U("CB")}});
  // The quantity is rounded to three decimals on the line, 1.23456 to 1.235.
  add("bitem", {{"prodno", U("CB")}, {"goodno", U("C1")}, {"bomqty", dec("1.23456")}, {"line_no", dec("1")}});
  add("bitem", {{"prodno", U("CN")}, {"goodno", U("C1")}, {"bomqty", dec("1")}, {"line_no", dec("1")}});
  AddSettings combos;
  combos.comboAuto = true;
  combos.standardCost = true;
  AddRule::Result r = rule_->add(QStringLiteral("CB"), false, {}, combos);
  ASSERT_TRUE(r.added);
  ASSERT_EQ(r.sideRows.size(), 1);
  EXPECT_EQ(line(r.sideRows[0]), U("C1 2/2 1.235 0 附"));
  EXPECT_EQ(bill_->lines().num(QStringLiteral("cost")).toString(), QStringLiteral("10"));
  // Lines without a combo header are no combo.
  r = rule_->add(QStringLiteral("CN"), false, {}, combos);
  ASSERT_TRUE(r.added);
  EXPECT_TRUE(r.sideRows.isEmpty());
}

TEST_P(AddRuleTest, AfterADeletionTheKeysStillRise) {
  goods("P", "薯條", "40");
  goods("CB", "套餐", "150", {{"cobmk", 1}});
  add("bom", {{"prodno", U("CB")}});
  for (int i = 1; i <= 3; ++i)
    add("bitem", {{"prodno", U("CB")}, {"goodno", U("P")}, {"bomqty", dec("1")}, {"line_no", QVariant(i)}});
  // The adds in this test pass no AddSettings, so the switch has to come from the stored setting.
  st::put(st::comboauto, '1');
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(rule_->add(QStringLiteral("P"), false).added);
  // Line 2 deleted and the lines numbered 1 to 3 again, as the delete key leaves them.
  ASSERT_TRUE(bill_->removeLine(1));
  // The lines left have keys 1, 3 and 4 and now the numbers 1, 2 and 3: only line_no is rewritten,
  // the keys in pkno stay with their lines.
  for (int i = 0; i < bill_->lineCount(); ++i) {
    bill_->lines().go(i);
    bill_->lines().setValue(QStringLiteral("line_no"), db::Decimal(i + 1));
  }
  const AddRule::Result r = rule_->add(QStringLiteral("CB"), false);
  ASSERT_TRUE(r.added);
  // Number and key part here: line_no follows the highest number left, 3, while the key follows
  // imaxno, 4. Key 2 is not given out again.
  EXPECT_EQ(line(r.row), QStringLiteral("CB 4/5 1 150"));
  ASSERT_EQ(r.sideRows.size(), 3);
  // A side line takes its key as its line number as well, so the third one is 8/8 and not 7/8.
  EXPECT_EQ(line(r.sideRows[2]), U("P 8/8 1 0 附"));

  // Keys that would pass the key tags' limit: nothing is added, not even the main line.
  bill_->setField(QStringLiteral("imaxno"), QVariant(99997));
  // The combo needs four keys, here 99998 to 100001. The whole run has to be checked before the
  // first line is written, or the bill would keep a combo without all its side lines.
  const int before = bill_->lineCount();
  const AddRule::Result full = rule_->add(QStringLiteral("CB"), false);
  EXPECT_FALSE(full.added);
  EXPECT_EQ(full.message, schema::lineKeyLimitMessage());
  EXPECT_EQ(bill_->lineCount(), before);

  // A bill whose imaxno lags behind its keys (a recalled order) never gives a key twice.
  bill_->setField(QStringLiteral("imaxno"), QVariant(2));
  // Counting from imaxno alone would give key 3, which a line already has. The highest key on the
  // bill is 8, so the next is 9.
  EXPECT_EQ(line(rule_->add(QStringLiteral("P"), false).row), QStringLiteral("P 9/9 1 40"));
}

TEST_P(AddRuleTest, TileAddShowsTheLineAndThePoleLines) {
  goods("T1", "珍珠奶", "120");
  st::put(st::poledisp, '1');
  st::put(st::qtypanel, '1');
  AddRule::Result r = rule_->add(QStringLiteral("T1"), true);
  ASSERT_TRUE(r.added);
  EXPECT_TRUE(r.showLastLine);
  EXPECT_TRUE(r.openQuantityPanel);
  EXPECT_EQ(r.lastName, U("珍珠奶"));
  ASSERT_TRUE(r.pole);
  // The name takes 16 bytes, here 6 and ten blanks; then come X, five places for the quantity and
  // eight for the price, 30 in all.
  EXPECT_EQ(r.pole->line1, U("珍珠奶") + QString(10, QLatin1Char(' ')) + QStringLiteral("X    1     120"));
  EXPECT_EQ(r.pole->line2, U("小計:") + QString(22, QLatin1Char(' ')) + QStringLiteral("120"));
  EXPECT_EQ(text::big5Width(r.pole->line1), 30);
  EXPECT_EQ(text::big5Width(r.pole->line2), 30);
  // Typed: no boxes, no panel.
  r = rule_->add(QStringLiteral("T1"), false);
  EXPECT_FALSE(r.showLastLine);
  EXPECT_FALSE(r.openQuantityPanel);
  st::put(st::poledisp, '0');
  EXPECT_FALSE(rule_->add(QStringLiteral("T1"), true).pole);
  // With login on, neither the quantity nor the price right: the line is added, the panel refused.
  st::put(st::loginmode, '1');
  // Both rights are taken away; the settings are read again after this, so that the next add sees
  // them.
  frame::globals().xnqtymark = 0;
  frame::globals().xnpricemark = 0;
  r = rule_->add(QStringLiteral("T1"), true, {}, AddSettings::read(tillSessionNow()));
  EXPECT_TRUE(r.added);
  EXPECT_FALSE(r.openQuantityPanel);
  EXPECT_EQ(r.panelMessage, U(kMsgNoEditRight));
  // One of the two rights is enough: the price right alone opens the panel.
  frame::globals().xnpricemark = 1;
  EXPECT_TRUE(rule_->add(QStringLiteral("T1"), true, {}, AddSettings::read(tillSessionNow())).openQuantityPanel);

  // A long name is cut to 16 bytes without splitting a character, and a number too wide
  // for its place takes the room from the name.
  const PoleLines wide =
      poleLines(U("一二三四五六七八九"), db::Decimal(1), db::Decimal::fromString(QStringLiteral("12345678")),
                db::Decimal(1), Decimals{0, 0, 0});
  // Eight digits and the blank before them need nine places instead of eight, so the name keeps 15
  // bytes: seven characters and a blank. 15 + 1 + 5 + 9 is 30 again.
  EXPECT_EQ(wide.line1, U("一二三四五六七") + QStringLiteral(" X    1 12345678"));
  const PoleLines odd = poleLines(QStringLiteral("A") + U("一二三四五六七八"), db::Decimal(1), db::Decimal(5),
                                  db::Decimal(5), Decimals{0, 0, 0});
  // The A shifts the characters by one byte, so byte 16 is the first half of the eighth one. That
  // character is dropped whole and a blank fills its place.
  EXPECT_EQ(odd.line1, QStringLiteral("A") + U("一二三四五六七") + QStringLiteral(" X    1       5"));
}

using AddPartTest = PosFixture;

TEST_P(AddPartTest, TileOnTheScreenAddsOneGridRowAndRunsThePads) {
  add("goods", {{"goodno", U("PK")}, {"goodname", U("包裝茶")}, {"listprice", dec("50")}, {"pgmark", dec("1")}});
  // No start date: the stop has an open beginning and still holds on its last day.
  add("endsales", {{"goodno", U("PK")}, {"gmark", 0}, {"eesdate", QDate(2024, 5, 20)}});
  st::put(st::qtypanel, '1');
  st::put(st::poledisp, '1');
  OrderingScreen* s = openScreen();
  ASSERT_TRUE(s);
  shown.clear();  // the opening's warnings
  s->bill().setTaxKind(QString::fromUtf8(kDuplicate));
  SpyPads& pads = spyOn<SpyPads>(s->parts().pads);
  // Stands in for the package pad and changes the price from 50 to 60. Every later 60 shows that
  // the grid, the boxes and the pole were filled from the line after the pad had run.
  pads.package = [&] {
    EXPECT_EQ(s->lines().text(QStringLiteral("goodno")).trimmed(), QStringLiteral("PK"));
    s->lines().setValue(QStringLiteral("saleprice"), db::Decimal(60));
    return true;
  };
  const SpyQuantityPanel& panel = spyOn<SpyQuantityPanel>(s->parts().quantityPanel);
  // A reference to the spy's own list, so texts sent to the pole later show up in it.
  const QStringList& pole = spyOn<SpyDevices>(s->parts().devices).poles;
  QSignalSpy reset(s->linesModel(), &QAbstractItemModel::modelReset);

  // Half-typed input that a touched tile must neither use nor clear.
  s->setInputText(QStringLiteral("12"));
  emit s->tile(1)->touched(QStringLiteral("PK"));
  // (the sink records a message without its kind letter)
  EXPECT_EQ(shown, QStringList{masters::stopSaleMessage(QDate(), QDate(2024, 5, 20)).mid(2)});
  EXPECT_EQ(s->bill().lineCount(), 0);

  auto c = rows("endsales");
  ASSERT_TRUE(c && c->first());
  // Turns the only stop-sale row into a lifted one, so the same tile sells now.
  c->setValue(QStringLiteral("gmark"), 1);
  ASSERT_TRUE(c->save());
  emit s->tile(1)->touched(QStringLiteral("PK"));
  ASSERT_EQ(s->grid()->model()->rowCount(), 1);
  EXPECT_EQ(reset.count(), 0);
  EXPECT_EQ(pads.packages, 1);
  EXPECT_EQ(panel.opened, 1);
  EXPECT_EQ(s->boxText(QStringLiteral("Stextbox1")), U("包裝茶"));
  EXPECT_EQ(s->boxText(QStringLiteral("Stextbox2")), QStringLiteral("1"));
  EXPECT_EQ(s->grid()->model()->index(0, 5).data().toString(), QStringLiteral("60"));
  EXPECT_EQ(s->boxText(QStringLiteral("Stextbox3")), QStringLiteral("60"));  // the pad's price
  // One tile sends two pole lines, and the second ends in the new total.
  ASSERT_EQ(pole.size(), 2);
  EXPECT_TRUE(pole[1].endsWith(QStringLiteral(" 60")));
  // The tile leaves the half-typed entry alone.
  EXPECT_EQ(s->inputText(), QStringLiteral("12"));

  // The keypad's add: no pad, no panel, the boxes stay.
  ASSERT_TRUE(s->parts().adding->addGoods(QStringLiteral("PK"), false));
  EXPECT_EQ(pads.packages, 1);
  EXPECT_EQ(panel.opened, 1);
  // Two lines are on the bill by now, but the boxes still show what the tile left there.
  EXPECT_EQ(s->boxText(QStringLiteral("Stextbox2")), QStringLiteral("1"));
  EXPECT_FALSE(s->parts().adding->addGoods(QStringLiteral("NONE"), false));
  EXPECT_EQ(shown.last(), U(kMsgNoSuchGoods).mid(2));
}

// A TEST_P suite runs only where it is instantiated, so each of the two needs its own line here;
// every test then runs once for each backend in the list.
INSTANTIATE_TEST_SUITE_P(Backends, AddRuleTest, ::testing::ValuesIn(sp::test::backends()), backendParamName);
INSTANTIATE_TEST_SUITE_P(Backends, AddPartTest, ::testing::ValuesIn(sp::test::backends()), backendParamName);

}  // namespace sp::pos::test
