// The calculator, price and rate windows driven as a user works them: boxes typed, try, OK and
// cancel pressed, and the answer compared with the form's texts character by character.
#include <QAbstractButton>
#include <QAbstractItemDelegate>
#include <QTableWidget>
#include <QValidator>

#include "calcdialogs_fixture.h"
#include "forms/framework/search/pickers.h"
#include "forms/framework/search/seekwindow.h"
#include "frame/settings/globals.h"
#include "sales/dialogs/calculators/calcdialogs.h"
#include "sales/dialogs/calculators/discountdialog.h"
#include "sales/dialogs/calculators/formuladialog.h"
#include "sales/dialogs/calculators/lastpricedialog.h"
#include "sales/dialogs/calculators/quantitydialog.h"
#include "sales/dialogs/calculators/ratedialog.h"
#include "sales/dialogs/calculators/ratedialogs.h"
#include "sales/dialogs/calculators/ratetexts.h"
#include "sales/dialogs/calculators/rowsdialog.h"
#include "sales/documents/calctexts.h"
#include "sales/documents/documentmoney.h"
#include "sales/documents/formulacalculator.h"
#include "sales/documents/linepricing.h"
#include "support/fitcheck.h"

namespace sp::sales::test {
namespace {

namespace st = frame::setting;
using CalcDialogs = SalesDialogTest;

// The factors block of the fourth string at `pos` (98 price, 173 quantity): the formula and
// the five names (four characters) with their decimals.
void putBlock(int pos, const char* formula, std::array<std::pair<const char*, char>, 5> factors) {
  // The reference is to the live settings, so a block must be put before anything reads the
  // factors, the request included, whose decimals come from the same block.
  QString& s = frame::globals().xsysmark4;
  // leftJustified pads but does not cut, so the formula may have at most 50 characters and a name
  // four; more would run into the next field.
  putAt(s, pos, QString::fromLatin1(formula).leftJustified(50, QLatin1Char(' ')));
  for (int i = 0; i < 5; ++i) {
    // Each factor takes five characters, a name of four and one digit of decimals, so a block is
    // 75 long: the price block covers 98 to 172 and the quantity block starts right after it at
    // 173.
    putAt(s, pos + 50 + 5 * i, QString::fromLatin1(factors[i].first).leftJustified(4, QLatin1Char(' ')));
    putAt(s, pos + 54 + 5 * i, QString(QLatin1Char(factors[i].second)));
  }
}

CalcTexts::QuantityRequest quantityRequest(QChar state) {
  CalcTexts::QuantityRequest r;
  r.goodno = QStringLiteral("A1");
  r.factors = {d("2"), d("1"), d("0"), d("12"), d("6")};  // pqty1, pqty2, pqty4, pquan1, pquan2
  r.punit1 = U("箱");
  r.punit2 = U("盒");
  r.unit = U("個");
  r.tradeqty = d("5");
  r.editState = state;
  return r;
}

TEST_P(CalcDialogs, ThreeUnitsAnswerThreeAndFourDecimalsWhateverTheSettings) {
  setDecimals(0, 0);
  // The form's decimals are already set when the window is built. At 0 decimals pqty1 shows 2,
  // while pquan1 shows 12.0000 because it keeps four decimals of its own.
  QuantityDialog w(form.get(), CalcTexts::threeUnitRequest(quantityRequest(QLatin1Char('3')), 0));
  ASSERT_TRUE(w.start());
  w.show();
  sp::test::expectFitsSmallScreen(&w, QStringLiteral("getoqty"));
  EXPECT_EQ(w.windowTitle(), U("出貨數量計算"));
  EXPECT_EQ(box(&w, "pqty1")->text(), "2");
  EXPECT_EQ(box(&w, "pquan1")->text(), "12.0000");
  EXPECT_EQ(box(&w, "punit2")->text(), U("盒"));
  EXPECT_EQ(box(&w, "tradeqty")->text(), "5");
  EXPECT_TRUE(box(&w, "tradeqty")->isReadOnly());
  type(&w, "pqty4", "3");
  press(&w, "trybtn");
  EXPECT_EQ(box(&w, "tradeqty")->text(), "33");
  EXPECT_TRUE(w.isVisible()) << "try does not close";
  press(&w, "okbtn");
  EXPECT_FALSE(w.isVisible());
  // The typed 3 makes the sum 24 + 6 + 3 = 33. The box shows it without decimals, yet the answer
  // carries 33.000, since the decimals of this text do not follow the settings.
  EXPECT_EQ(w.answer(),
            "Y" + sp(7) + "33.000" + sp(8) + "2.000" + sp(8) + "1.000" + sp(8) + "3.000" + "   12.0000" + "    6.0000");

  // One quantity decimal: the sum rounded to it, then written with three.
  setDecimals(1, 0);
  QuantityDialog w1(form.get(), CalcTexts::threeUnitRequest(quantityRequest(QLatin1Char('1')), 1));
  ASSERT_TRUE(w1.start());
  w1.show();
  // 1.5 x 2.5 = 3.75 becomes 3.8 and is written 3.800. pqty2 is set to 0 so that pquan2, still 6
  // in the answer, adds nothing. OK is pressed without a try, so it has to compute by itself.
  type(&w1, "pqty1", "1.5");
  type(&w1, "pquan1", "2.5");
  type(&w1, "pqty2", "0");
  press(&w1, "okbtn");
  EXPECT_EQ(w1.answer(),
            "Y" + sp(8) + "3.800" + sp(8) + "1.500" + sp(8) + "0.000" + sp(8) + "0.000" + "    2.5000" + "    6.0000");
}

TEST_P(CalcDialogs, CalculatorsOutsideAddingOrEditingOnlyCancel) {
  QuantityDialog q(form.get(), CalcTexts::threeUnitRequest(quantityRequest(QLatin1Char('2')), 0));
  ASSERT_TRUE(q.start());
  q.show();
  EXPECT_FALSE(child<QAbstractButton>(&q, "okbtn")->isEnabled());
  EXPECT_FALSE(child<QAbstractButton>(&q, "trybtn")->isEnabled());
  EXPECT_TRUE(box(&q, "pqty1")->isReadOnly());
  // press asserts that the button is enabled, so this also shows that cancel stays usable while OK
  // and try are off.
  press(&q, "cancelbtn");
  EXPECT_EQ(q.answer(), " ");

  putBlock(173, "nA", {{{"LEN", '0'}, {"WID", '0'}, {"PCS", '0'}, {"", '0'}, {"", '0'}}});
  FormulaDialog f(form.get(), FormulaCalculator::Kind::Quantity,
                  CalcTexts::formulaRequest(quantityRequest(QLatin1Char('2')), factorDecimals(st::quantityFactors())));
  ASSERT_TRUE(f.start());
  f.show();
  EXPECT_FALSE(child<QAbstractButton>(&f, "okbtn")->isEnabled());
  EXPECT_TRUE(box(&f, "formula")->isReadOnly());
  press(&f, "cancelbtn");
  EXPECT_EQ(f.answer(), " N");
}

TEST_P(CalcDialogs, FormulaQuantityHidesBlankFactorsAndStaysOpenOnAnError) {
  setDecimals(1, 0);
  putBlock(173, "nA*nc+NB", {{{"LEN", '2'}, {"WID", '0'}, {"PCS", '3'}, {"", '0'}, {"    ", '0'}}});
  CalcTexts::QuantityRequest r = quantityRequest(QLatin1Char('3'));
  // pquan1 is nA and pqty1 is nC, so LEN shows 2.5 and PCS holds 1.25. The 9s belong to nD and nE,
  // blank names whose values must not reach the answer.
  r.factors = {d("1.25"), d("9"), d("9"), d("2.5"), d("1")};
  FormulaDialog w(form.get(), FormulaCalculator::Kind::Quantity,
                  CalcTexts::formulaRequest(r, factorDecimals(st::quantityFactors())));
  ASSERT_TRUE(w.start());
  w.show();
  sp::test::expectFitsSmallScreen(&w, QStringLiteral("getoqtyw"));
  EXPECT_EQ(w.windowTitle(), U("出貨數量計算"));
  EXPECT_EQ(box(&w, "namenA")->text(), "LEN");
  EXPECT_EQ(child<forms::LabeledText>(&w, "valuenA")->caption(), "(nA)");
  EXPECT_EQ(box(&w, "valuenA")->text(), "2.50");
  EXPECT_TRUE(child(&w, "valuenD")->isHidden());
  EXPECT_TRUE(child(&w, "namenE")->isHidden());
  EXPECT_EQ(box(&w, "formula")->text(), "nA*nc+NB");

  // Errors: the message, the result box as it was, the window still open.
  for (const char* bad : {"", "nA;x", "nA/(nB-1)", "abs(nA)", "nA+", "nX"}) {
    // The messages are cleared on each pass, so the comparison proves exactly one message for this
    // formula and not a leftover.
    shown.clear();
    type(&w, "formula", QString::fromLatin1(bad));
    press(&w, "okbtn");
    EXPECT_EQ(shown, QStringList{U("自訂公式錯誤,請修改!")}) << bad;
    EXPECT_TRUE(w.isVisible()) << bad;
    // Until an OK succeeds the answer reads as a cancel, so closing the window after an error
    // passes nothing on.
    EXPECT_EQ(w.answer(), " N") << bad;
  }
  type(&w, "formula", "NA*nC+nb");
  press(&w, "trybtn");
  EXPECT_EQ(box(&w, "result")->text(), "4.1");  // 2.5 x 1.25 + 1 = 4.125
  shown.clear();
  type(&w, "formula", "nA/0");
  press(&w, "trybtn");
  EXPECT_EQ(shown, QStringList{U("自訂公式錯誤,請修改!")});
  EXPECT_EQ(box(&w, "result")->text(), "4.1") << "the result box keeps its value after a failed try";
  type(&w, "formula", "NA*nC+nb");
  // With nB at 2 the value is 2.5 x 1.25 + 2 = 5.125, so the 5.1 in the answer shows that OK
  // computes from the boxes again and does not return the 4.1 of the last try.
  type(&w, "valuenB", "2");
  press(&w, "okbtn");
  EXPECT_FALSE(w.isVisible());
  // The hidden nD and nE go back as 1.
  EXPECT_EQ(w.answer(),
            "Y" + sp(10) + "5.1" + sp(8) + "1.250" + sp(12) + "1" + sp(12) + "1" + sp(6) + "2.50" + sp(9) + "2");
  EXPECT_EQ(w.answer().size(), CalcTexts::kQuantityAnswerLength);
  EXPECT_EQ(st::quantityFactors().formula.trimmed(), "nA*nc+NB") << "the formula box is not written back";
}

TEST_P(CalcDialogs, FreshSettingsShowEveryFactorAsZerosAndGiveZero) {
  // The whole string is replaced before the request is built. The formula is then fifty zeros, a
  // valid 0 and not an error, and a name of "0000" is not blank, so its factor is shown.
  frame::globals().xsysmark4 = QString(500, QLatin1Char('0'));
  FormulaDialog w(form.get(), FormulaCalculator::Kind::Quantity,
                  CalcTexts::formulaRequest(quantityRequest(QLatin1Char('1')), factorDecimals(st::quantityFactors())));
  ASSERT_TRUE(w.start());
  w.show();
  for (const char* n : {"namenA", "namenB", "namenC", "namenD", "namenE"}) {
    EXPECT_FALSE(child(&w, n)->isHidden()) << n;
    EXPECT_EQ(box(&w, n)->text(), "0000") << n;
  }
  press(&w, "okbtn");
  EXPECT_EQ(CalcTexts::readQuantityAnswer(w.answer())->quantity, d("0"));
  EXPECT_EQ(CalcTexts::readQuantityAnswer(w.answer())->factors.pqty1, d("2"));
}

TEST_P(CalcDialogs, PriceFormulaMultipliesByTheListPriceAsItStandsInItsBox) {
  setDecimals(0, 2);
  // With nA at 1 the formula is exactly one third, so rounding too early would show: 100 / 3 gives
  // 33.33, but 0.33 x 100 gives 33.00.
  putBlock(98, "nA/3", {{{"nA", '0'}, {"nB", '0'}, {"nC", '0'}, {"nD", '0'}, {"nE", '0'}}});
  CalcTexts::PriceRequest r;
  r.goodno = QStringLiteral("A1");
  r.factors = {d("1"), d("1"), d("1"), d("1"), d("1")};
  r.listPrice = d("100");
  r.editState = QLatin1Char('1');
  FormulaDialog w(form.get(), FormulaCalculator::Kind::Price,
                  CalcTexts::priceRequest(r, factorDecimals(st::priceFactors()), 2));
  ASSERT_TRUE(w.start());
  w.show();
  sp::test::expectFitsSmallScreen(&w, QStringLiteral("getpricew"));
  EXPECT_EQ(w.windowTitle(), U("單價換算視窗"));
  EXPECT_EQ(child<forms::LabeledText>(&w, "listprice")->caption(), U("貨品單價"));
  EXPECT_EQ(box(&w, "listprice")->text(), "100.00");
  press(&w, "trybtn");
  EXPECT_EQ(box(&w, "result")->text(), "0.33");
  EXPECT_EQ(box(&w, "saleprice")->text(), "33.33");
  // The list price is typed after the try, and 120 / 3 = 40.00 in the answer shows that OK reads
  // the box, not the price in the request or the converted price on view.
  type(&w, "listprice", "120");
  press(&w, "okbtn");
  EXPECT_EQ(w.answer(), "Y" + sp(9) + "40.00" + sp(12) + "1" + sp(12) + "1" + sp(12) + "1" + sp(9) + "1" + sp(9) + "1");
  EXPECT_EQ(w.answer().size(), CalcTexts::kPriceAnswerLength);

  FormulaDialog zero(form.get(), FormulaCalculator::Kind::Price,
                     CalcTexts::priceRequest(r, factorDecimals(st::priceFactors()), 2));
  ASSERT_TRUE(zero.start());
  zero.show();
  type(&zero, "listprice", "0");
  press(&zero, "okbtn");
  // A list price of 0 gives an answer that reads back as price 0, which differs from a cancel,
  // where no answer can be read at all.
  EXPECT_EQ(CalcTexts::readPriceAnswer(zero.answer())->price, d("0"));
}

TEST_P(CalcDialogs, RowsCalculatorKeepsItsRowsWithTheLineAndAnswersTheCallersVariables) {
  const QString rem1 = QStringLiteral("#    2.5000    4.0000+   #    3.0000    2.0000-   #    1.0000    1.0000    #");
  // The window gets only the form and the row list. The coefficient 1, the quantity 9 and the
  // detail 2 expected below are the values the fixture stored in the current line, shown as they
  // are until a try.
  RowsDialog w(form.get(), rem1);
  ASSERT_TRUE(w.start());
  w.show();
  sp::test::expectFitsSmallScreen(&w, QStringLiteral("getoqtyf"));
  EXPECT_EQ(w.windowTitle(), U("運算式計算"));
  EXPECT_EQ(box(&w, "coefficient")->text(), "1.00000");  // the line's pquan1
  EXPECT_EQ(box(&w, "tradeqty")->text(), "9");
  EXPECT_EQ(box(&w, "detail")->text(), "2");
  QTableWidget* g = w.rowsGrid();
  ASSERT_EQ(g->rowCount(), 3);
  EXPECT_EQ(g->horizontalHeaderItem(3)->text(), U("運算(+/-)"));
  EXPECT_EQ(g->item(0, 2)->text(), "10");
  EXPECT_FALSE(g->item(0, 2)->flags() & Qt::ItemIsEditable);
  press(&w, "trybtn");
  EXPECT_EQ(box(&w, "tradeqty")->text(), "15");
  EXPECT_EQ(box(&w, "detail")->text(), "7");
  // The coefficient doubles 15 to 30, while the detail, the sum of the pieces 4 + 2 + 1, stays 7.
  type(&w, "coefficient", "2");
  press(&w, "okbtn");
  EXPECT_FALSE(w.isVisible());
  // The answer is left in properties of the opening form, so it can be read there after the window
  // has closed. lnPquan1 takes the coefficient and lnPqty1 the sum of the pieces.
  EXPECT_TRUE(form->prop("lCmark").toBool());
  EXPECT_EQ(form->prop("lnTradeqty").value<Decimal>(), d("30"));
  EXPECT_EQ(form->prop("lnPquan1").value<Decimal>(), d("2"));
  EXPECT_EQ(form->prop("lnPqty1").value<Decimal>(), d("7"));
  EXPECT_EQ(form->prop("lcRm").toString(), rem1);
  EXPECT_EQ(form->prop("lcRm").toString().size(), 76);
  const QVariantList answer = w.keyValue().toList();
  ASSERT_EQ(answer.size(), 5);
  EXPECT_TRUE(answer[0].toBool());
  EXPECT_EQ(answer[1].value<Decimal>(), d("30"));
}

TEST_P(CalcDialogs, RowsGridAddsRowsTakesTheDefaultOperatorAndDeletes) {
  form->setProp("lCmark", true);
  RowsDialog w(form.get(), QString());
  ASSERT_TRUE(w.start());
  w.show();
  QTableWidget* g = w.rowsGrid();
  EXPECT_EQ(g->rowCount(), 0);
  type(&w, "defaultop", "+");
  // Entering the grid while it has no rows adds one, which fill needs, since it writes into items
  // that must already exist.
  w.enterGrid();
  ASSERT_EQ(g->rowCount(), 1);
  // Columns 0 and 1 are the length and the pieces; the window reacts to the changed cells and
  // writes the subtotal in column 2 itself.
  auto fill = [&](int row, const char* length, const char* pieces) {
    g->item(row, 0)->setText(QString::fromLatin1(length));
    g->item(row, 1)->setText(QString::fromLatin1(pieces));
  };
  fill(0, "2.5", "4");
  EXPECT_EQ(g->item(0, 2)->text(), "10");
  // Typing in a length or pieces cell is held to the row list's slot.
  {
    // Setting an item's text, as fill does, involves no editor and so no validator; the delegate
    // has to create an editor to reach it. The unique_ptr destroys it at the end of this block,
    // before its parent viewport goes.
    std::unique_ptr<QWidget> ed(
        g->itemDelegate()->createEditor(g->viewport(), QStyleOptionViewItem(), g->model()->index(0, 1)));
    auto* le = qobject_cast<QLineEdit*>(ed.get());
    ASSERT_TRUE(le && le->validator());
    for (auto [text, state] : {std::pair{"99999.9999", QValidator::Acceptable},
                               std::pair{"-9999.5", QValidator::Acceptable}, std::pair{"100000", QValidator::Invalid},
                               std::pair{"1.23456", QValidator::Invalid}, std::pair{"abc", QValidator::Invalid}}) {
      // validate takes the text and the cursor position by reference and may change them, hence
      // fresh copies for each case. 100000 would need 11 characters with four decimals where the
      // slot has 10, and 1.23456 has one decimal too many.
      QString t = QString::fromLatin1(text);
      int pos = 0;
      EXPECT_EQ(le->validator()->validate(t, pos), state) << text;
    }
  }
  g->setCurrentCell(0, 3);  // entering a blank operator cell
  EXPECT_EQ(g->item(0, 3)->text(), "+");
  w.appendRow();  // moving down past the last row
  fill(1, "3", "2");
  g->item(1, 3)->setText("-");
  w.appendRow();
  fill(2, "1", "1");
  press(&w, "trybtn");
  EXPECT_EQ(box(&w, "tradeqty")->text(), "15");
  EXPECT_EQ(box(&w, "detail")->text(), "7");
  w.appendRow();  // a row of length 0 is dropped by OK
  fill(3, "0", "5");
  // The button deletes the row of the current cell. The 1 x 1 row goes first, the row of length 0
  // moves up to index 2, and the second press removes that one, which leaves the minus of row 1
  // with nothing after it.
  g->setCurrentCell(2, 0);
  press(&w, "deletebtn");
  EXPECT_EQ(g->rowCount(), 3);
  g->setCurrentCell(2, 0);
  press(&w, "deletebtn");
  press(&w, "trybtn");
  EXPECT_EQ(box(&w, "tradeqty")->text(), "0") << "a trailing operator gives 0, silently";
  EXPECT_TRUE(shown.isEmpty());
  press(&w, "okbtn");
  EXPECT_EQ(form->prop("lcRm").toString(), QStringLiteral("#    2.5000    4.0000+   #    3.0000    2.0000-   #"));
  EXPECT_EQ(form->prop("lnTradeqty").value<Decimal>(), d("0"));

  RowsDialog c(form.get(), QString());
  ASSERT_TRUE(c.start());
  c.show();
  press(&c, "cancelbtn");
  // lCmark was true before this window opened, so the false read here was written by cancel.
  EXPECT_FALSE(form->prop("lCmark").toBool());
  EXPECT_FALSE(c.keyValue().toList().value(0).toBool());
}

TEST_P(CalcDialogs, RowsAdjustPictureFollowsTheOpenersRightAndNamesAMissingHook) {
  {
    RowsDialog w(form.get(), QString());
    ASSERT_TRUE(w.start());
    w.show();
    EXPECT_EQ(child<QAbstractButton>(&w, "adjustbtn")->toolTip(), U("調整劃面"));
    press(&w, "adjustbtn");
    // The button looks for an adjustment file named after the window; when there is none the
    // message gives its full path, so the expected text is built from folder().
    EXPECT_EQ(shown, QStringList{U("欄位名稱及程式調整檔(") + folder() + "/prg/Scr_getoqtyf" + U("),不存在")});
    press(&w, "cancelbtn");
  }
  st::put(st::loginmode, '1');
  // The seventh character is the only 0. The rights and loginmode are both set before the window
  // is built, and the picture is then hidden, not merely disabled.
  form->setUserRight(QStringLiteral("1111110111"));
  RowsDialog w(form.get(), QString());
  ASSERT_TRUE(w.start());
  w.show();
  EXPECT_TRUE(child(&w, "adjustbtn")->isHidden());
}

TEST_P(CalcDialogs, DiscountRateOnTheUndiscountedPrice) {
  struct Case {
    const char* decimals;
    const char* rate;
    const char* boxShown;
    const char* answer;  // after "Y"
  } cases[] = {
      {"0", "85", "170", "      170.0000   85.0000"},
      {"0", "100", "200", "      200.0000  100.0000"},  // the undiscounted price
      {"0", "0", "0", "        0.0000    0.0000"},
      {"2", "33.3333", "66.67", "       66.6700   33.3333"},
      {"0", "150", "300", "      300.0000  150.0000"},
  };
  for (const Case& c : cases) {
    setDecimals(0, QString::fromLatin1(c.decimals).toInt());
    // The 85 is only the starting rate. The base is saleprice2 of the line, 200 in the fixture, so
    // 85 gives 170, and a rate above 100 raises the price: 150 gives 300.
    DiscountDialog w(form.get(), d("85"));
    ASSERT_TRUE(w.start());
    w.show();
    sp::test::expectFitsSmallScreen(&w, QStringLiteral("getprice"));
    EXPECT_EQ(w.windowTitle(), U("輸入折數"));
    EXPECT_EQ(child<forms::LabeledText>(&w, "saleprice2")->caption(), U("售        價"));
    EXPECT_EQ(box(&w, "discrate")->text(), "85.0000");
    type(&w, "discrate", QString::fromLatin1(c.rate));
    press(&w, "trybtn");
    // The price is rounded to the price decimals first and then written with four: 200 x 33.3333 /
    // 100 = 66.6666 becomes 66.67 in the box and 66.6700 in the answer.
    EXPECT_EQ(box(&w, "saleprice")->text(), QLatin1String(c.boxShown)) << c.rate;
    press(&w, "okbtn");
    EXPECT_EQ(w.answer(), "Y" + QLatin1String(c.answer)) << c.rate;
    EXPECT_EQ(w.answer().size(), CalcTexts::kDiscountAnswerLength);
  }
  DiscountDialog q(form.get(), d("0"));
  ASSERT_TRUE(q.start());
  q.show();
  EXPECT_EQ(box(&q, "discrate")->text(), "0.0000");
  press(&q, "cancelbtn");
  // This cancel gives an empty text, unlike the " " and " N" of the two quantity windows.
  EXPECT_EQ(q.answer(), QString());
}

TEST_P(CalcDialogs, EarlierPricesPickOneOrCancel) {
  // The form's workspace adopts the table as lastprice, where the window finds it, so the list
  // must be built before the window starts. The second call puts an empty table in place of the
  // filled one.
  auto makeList = [&](bool rows) {
    auto list =
        db::Cursor::inMemory({db::D(QStringLiteral("tradedate")), db::C(QStringLiteral("tradeno"), 10),
                              db::C(QStringLiteral("ctmno"), 10), db::C(QStringLiteral("ctmname"), 50),
                              db::N(QStringLiteral("saleprice"), 14, 4), db::N(QStringLiteral("tradeqty"), 13, 3)});
    if (rows) {
      for (auto [date, no, price] :
           {std::tuple{QDate(2024, 5, 1), "S009", "120.5"}, std::tuple{QDate(2024, 3, 1), "S002", "99"}}) {
        list->append();
        list->setValue(QStringLiteral("tradedate"), date);
        list->setValue(QStringLiteral("tradeno"), no);
        list->setValue(QStringLiteral("ctmno"), "C1");
        list->setValue(QStringLiteral("saleprice"), d(price));
        list->setValue(QStringLiteral("tradeqty"), d("3"));
      }
      list->first();
    }
    form->ws().adopt(std::move(list), QStringLiteral("lastprice"));
  };
  makeList(true);
  {
    LastPriceDialog w(form.get());
    ASSERT_TRUE(w.start());
    w.show();
    sp::test::expectFitsSmallScreen(&w, QStringLiteral("lookprice"));
    EXPECT_EQ(w.windowTitle(), U("最近銷貨售價"));
    EXPECT_EQ(w.hookName(), "Scr_stdforms");
    auto* m = w.grid()->model();
    ASSERT_EQ(m->rowCount(), 2);
    EXPECT_EQ(m->headerData(4, Qt::Horizontal, Qt::DisplayRole).toString(), U("售    價"));
    // The second row is chosen because the list stands on its first record, and an OK that ignored
    // the selection would give 120.5.
    w.grid()->grid()->setCurrentIndex(m->index(1, 0));
    w.grid()->okButton()->click();
    EXPECT_EQ(w.answer(), d("99"));
    EXPECT_EQ(form->prop("nSaleprice").value<Decimal>(), d("99"));
  }
  {
    LastPriceDialog w(form.get());
    ASSERT_TRUE(w.start());
    w.grid()->quitButton()->click();
    // The value -0.0009 marks a cancel in nSaleprice, since 0 could be taken for a price.
    EXPECT_EQ(form->prop("nSaleprice").value<Decimal>(), d("-0.0009"));
  }
  makeList(false);
  {
    LastPriceDialog w(form.get());
    ASSERT_TRUE(w.start());
    // A 5 is put there first, so the mark found afterwards was written by this window and not left
    // from the cancel above.
    form->setProp("nSaleprice", dv("5"));
    w.grid()->okButton()->click();
    EXPECT_EQ(w.answer(), d("-0.0009")) << "OK on an empty list is a cancel, not a price of 0";
    EXPECT_EQ(form->prop("nSaleprice").value<Decimal>(), d("-0.0009"));
  }
}

TEST_P(CalcDialogs, RateDialogsStartAnswerAndCancelEachTheirOwnWay) {
  struct Case {
    RateKind kind;
    const char* name;
    const char* caption;
    const char* label;
    const char* untouched;  // OK on the untouched box
    const char* cancel;
  } cases[] = {
      {RateKind::Discount, "getdiscount", "請輸入折數", "折數", "Y    0.00", "N"},
      {RateKind::PriceRate, "getdiscrate", "請輸入折數", "折數", "Y  100.00", " "},
      {RateKind::TaxRate, "getotax", "請輸入稅率", "稅率", "Y    5.00", " "},
  };
  for (const Case& c : cases) {
    {
      // Both buttons end the window, so an untouched OK, an OK after typing and a cancel each get
      // a window of their own. The starting rate differs by kind: 0, 100 and 5.
      RateDialog w(form.get(), c.kind);
      ASSERT_TRUE(w.start());
      w.show();
      sp::test::expectFitsSmallScreen(&w, w.hookName());
      EXPECT_EQ(w.objectName(), QLatin1String(c.name));
      EXPECT_EQ(w.windowTitle(), U(c.caption));
      EXPECT_EQ(child<forms::LabeledText>(&w, "rate")->caption(), U(c.label));
      press(&w, "okbtn");
      EXPECT_EQ(w.answer(), QLatin1String(c.untouched)) << c.name;
      EXPECT_EQ(w.answer().size(), RateTexts::kAnswerLength);
    }
    {
      RateDialog w(form.get(), c.kind);
      ASSERT_TRUE(w.start());
      w.show();
      type(&w, "rate", "12345.678");  // the mask "99999.99" keeps two decimals: rounded to them
      press(&w, "okbtn");
      EXPECT_EQ(w.answer(), "Y12345.68") << c.name;
      EXPECT_EQ(rateAnswer(w.answer()), d("12345.68")) << c.name;
    }
    {
      RateDialog w(form.get(), c.kind);
      ASSERT_TRUE(w.start());
      w.show();
      press(&w, "cancelbtn");
      EXPECT_EQ(w.answer(), QLatin1String(c.cancel)) << c.name;
      // The cancel texts differ, "N" or a blank, and rateAnswer gives no value for either, so
      // reading an answer does not depend on the kind.
      EXPECT_FALSE(rateAnswer(w.answer())) << c.name;
    }
  }
}

TEST_P(CalcDialogs, DealerLevelsGiveTheListPriceOfTheConversion) {
  QList<std::pair<const char*, QVariant>> prices{{"listprice", dv("100")}};
  add("goods", {{"goodno", "G1"},
                {"listprice", dv("100")},
                {"listprice1", dv("101")},
                {"listprice2", dv("102")},
                {"listprice3", dv("103")},
                {"listprice4", dv("104")},
                {"listprice5", dv("105")},
                {"listprice6", dv("106")},
                {"listprice7", dv("107")},
                {"listprice8", dv("108")},
                {"listprice9", dv("109")},
                {"listprice10", dv("110")}});
  // Customer Ln has level n and price n is 100 + n, so an expected price names the level that was
  // used. Levels 0 and 11 lie just outside the range 1 to 10.
  for (int level = 0; level <= 11; ++level)
    add("ctm", {{"ctmno", QStringLiteral("L%1").arg(level)}, {"outside", QVariant::fromValue(Decimal(level))}});
  struct Case {
    char setting;
    const char* ctmno;
    const char* goodno;
    const char* expected;
  } cases[] = {
      {'1', "L0", "G1", "100"},     {'1', "L1", "G1", "101"},    {'1', "L2", "G1", "102"},
      {'1', "L3", "G1", "103"},     {'1', "L4", "G1", "104"},    {'1', "L5", "G1", "105"},
      {'1', "L6", "G1", "106"},     {'1', "L7", "G1", "107"},    {'1', "L8", "G1", "108"},
      {'1', "L9", "G1", "109"},     {'1', "L10", "G1", "110"},   {'1', "L11", "G1", "100"},  // a level outside 1 to 10
      {'1', "NOBODY", "G1", "100"},                               // unknown customer: level 0
      {' ', "L7", "G1", "107"},                                   // any value but "0" takes the dealer price
      {'0', "L7", "G1", "100"},                                   // "0": the standard price whatever the customer
      {'0', "L0", "G1", "100"},     {'1', "L7", "NOGOODS", "0"},  // goods not found
  };
  for (const Case& c : cases) {
    // The setting is put before PricingSettings::read, and a new LinePricing is made for each
    // case, so no case works with the choice of the one before.
    st::put(st::pricecalclist, c.setting);
    const LinePricing pricing(db(), PricingSettings::read(2));
    // Unknown goods give 0, while an unknown customer or level falls back to the standard 100, so
    // the two lookups fail differently.
    EXPECT_EQ(pricing.multiplicationBase(QLatin1String(c.goodno), QLatin1String(c.ctmno)), d(c.expected))
        << c.setting << " " << c.ctmno << " " << c.goodno;
  }
}

TEST_P(CalcDialogs, OpenedByNameFromThePickerRegistry) {
  registerCalcDialogs();
  for (const char* name :
       {"getoqty", "getoqtyw", "getoqtyf", "getprice", "getpricew", "lookprice", "getdiscount", "getdiscrate",
        "getotax", "gattention", "editrem", "opitemrem", "getshipdate", "bigphoto", "showphoto"})
    EXPECT_TRUE(forms::hasPicker(QLatin1String(name))) << name;
  setDecimals(0, 0);
  // openPicker returns the answer of a finished window, so the step that drives it has to be
  // queued beforehand. The step returns false for a window that is not the one it waits for.
  driveModals({[](QWidget* m) {
    if (m->objectName() != QLatin1String("getprice")) return false;
    auto* rate = m->findChild<forms::LabeledText*>(QStringLiteral("rate"));
    if (!rate) rate = m->findChild<forms::LabeledText*>(QStringLiteral("discrate"));
    sp::test::typeInto(rate->box(), QStringLiteral("50"));
    later(m->findChild<QAbstractButton*>(QStringLiteral("okbtn")));
    return true;
  }});
  const auto a = forms::openPicker(QStringLiteral("getprice"), {form.get(), dv("85"), 5, 20, {}});
  ASSERT_TRUE(a);
  // The typed 50 replaces the 85 passed in, and 50 percent of the line's 200 is 100.
  EXPECT_EQ(a->toString(), "Y" + sp(6) + "100.0000" + "   50.0000");
  EXPECT_EQ(stepsLeft(), 0u);
}

// Without this line the TEST_P bodies would not run; with it each of them runs once per backend.
INSTANTIATE_TEST_SUITE_P(Backends, CalcDialogs, ::testing::ValuesIn(sp::test::backends()), sp::test::backendParam);

}  // namespace
}  // namespace sp::sales::test
