// The goods list print: the selection its controls give, nothing printed when nothing matches,
// the seven layouts printed over the work table and read back, and the raw-rows export.
#include <QDirIterator>
#include <QRadioButton>

#include "forms/framework/screens/printpanel.h"
#include "frame/procedures/reportout.h"
#include "goodsscreens_fixture.h"
#include "masters/goods/pgoodsscreen.h"
#include "platform/report/drivers.h"
#include "platform/report/expression.h"
#include "support/fitcheck.h"

using namespace sp;
using namespace sp::forms;
using namespace sp::masters;
using namespace sp::masters::test;

namespace {

// Waits up to 60 seconds and hands back standard output only. A program that cannot be started
// gives an empty string, so the failure shows up in the caller's text checks and not here.
QString run(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  p.waitForFinished(60000);
  return QString::fromUtf8(p.readAllStandardOutput());
}

class PGoodsTest : public GoodsScreens {
 protected:
  void SetUp() override {
    GoodsScreens::SetUp();
    frame::globals().xsyspath = QStringLiteral(STOREPOS_SOURCE_DIR "/rpt");
    // The cost is half the price by integer division, so 30 gives 15 and 150 gives 75. An invalid
    // date leaves the goods item without a creation date.
    auto goods = [&](const char* code, const char* name, const char* kind, int price, const QDate& made) {
      add("goods", {{"goodno", code},
                    {"goodname", QString::fromUtf8(name)},
                    {"kindno", kind},
                    {"listprice", QVariant::fromValue(db::Decimal(price))},
                    {"datadate", made},
                    {"unit", "杯"},
                    {"spec", "大杯"},
                    {"cost", QVariant::fromValue(db::Decimal(price / 2))}});
    };
    // The checks below depend on these four rows: the prices 30, 50, 100 and 150 fall on or
    // between the tested bounds, two names contain 茶, and only G04 has no creation date. Changing
    // a row changes the expected lists.
    goods("G01", "紅茶", "DRINK-COLD-A", 30, QDate(2020, 5, 1));
    goods("G02", "綠茶", "DRINK-COLD-B", 50, QDate(2020, 6, 1));
    goods("G03", "牛肉麵", "FOOD", 100, QDate(2020, 7, 1));
    goods("G04", "套餐", "FOOD", 150, QDate());
    // DRINK-COLD-B gets no row in kind although G02 uses it, which is why the category box is
    // expected to offer two categories and a blank.
    add("kind", {{"kindno", "DRINK-COLD-A"}, {"line_no", "1"}});
    add("kind", {{"kindno", "FOOD"}, {"line_no", "2"}});
  }
  // The caller owns the screen. The start is checked with EXPECT because ASSERT cannot be used in
  // a function that returns a value.
  std::unique_ptr<PGoodsScreen> open() {
    auto s = std::make_unique<PGoodsScreen>();
    EXPECT_TRUE(s->start());
    s->show();
    QApplication::processEvents();
    return s;
  }
  // Runs the selection on the criteria the controls hold at this moment, so a test sets a control
  // and calls this again. The codes come back in row order, and the comparisons depend on that
  // order.
  QStringList selected(PGoodsScreen& s) {
    GoodsListSelection sel = selectGoodsForList(*db_, s.criteria());
    EXPECT_TRUE(sel.error.isEmpty()) << sel.error.toStdString();
    QStringList codes;
    // A null cursor or one without a first row ends the loop before it starts, which gives an
    // empty list. next() is reached only after first() has succeeded.
    for (bool more = sel.rows && sel.rows->first(); more; more = sel.rows->next())
      codes << sel.rows->text("goodno").trimmed();
    return codes;
  }
};

TEST_P(PGoodsTest, ControlsGiveTheSelection) {
  auto s = open();
  EXPECT_EQ(s->windowTitle(), "貨品基本資料列印");
  sp::test::expectFitsSmallScreen(s.get(), QStringLiteral("pgoods"));
  // The controls open with the bounds of the data: the lowest and highest code, and the latest
  // date, which is G03's. The date start is blank because of G04.
  EXPECT_EQ(s->codes()->beginValue().trimmed(), "G01");
  EXPECT_EQ(s->codes()->endValue().trimmed(), "G04");
  EXPECT_FALSE(s->dates()->beginValue().toDate().isValid());
  EXPECT_EQ(s->dates()->endValue().toDate(), QDate(2020, 7, 1));
  // Defaults: every goods item; a blank creation date comes before every date, so it passes the blank start.
  EXPECT_EQ(selected(*s), (QStringList{"G01", "G02", "G03", "G04"}));

  // Each pair is typed as text. Bounds given in reverse are swapped, so 100 and 50 keep the prices
  // 50 and 100, and "40元" counts as 40, which leaves only the price 50 up to 60.
  struct Case {
    const char* name;
    const char* from;
    const char* to;
    QStringList codes;
  } prices[] = {{"100 and 50: 50 to 100", "100", "50", {"G02", "G03"}},
                {"100 and 0: 0 to 100", "100", "0", {"G01", "G02", "G03"}},
                {"one bound 0, the other above every price", "0", "1000", {"G01", "G02", "G03", "G04"}},
                {"text after the number", "40元", "60", {"G02"}}};
  for (const Case& c : prices) {
    s->priceFrom()->setText(c.from);
    s->priceTo()->setText(c.to);
    EXPECT_EQ(selected(*s), c.codes) << c.name;
  }
  // With both bounds at 0 the price does not limit the list: the checks that follow expect goods
  // priced from 30 to 150.
  s->priceFrom()->setText("0");
  s->priceTo()->setText("0");

  // The category compares 10 positions: both cold drinks whichever is chosen.
  s->kind()->setEditText("DRINK-COLD-B");
  // The first ten characters of both codes are DRINK-COLD; the A and the B stand at position 12
  // and are not compared.
  EXPECT_EQ(selected(*s), (QStringList{"G01", "G02"}));
  s->kind()->setEditText("FOOD");
  EXPECT_EQ(selected(*s), (QStringList{"G03", "G04"}));
  EXPECT_EQ(s->kind()->count(), 3) << "a blank and the two categories";
  s->kind()->setEditText("");

  // An empty end date keeps only the goods without a creation date.
  s->dates()->endBox()->setText("");
  EXPECT_EQ(selected(*s), QStringList{"G04"});
  // The end date has to be put back before the name is tested, or only G04 could pass and neither
  // tea would be found.
  s->dates()->endBox()->setRangeValue(QVariant(QDate(2020, 7, 1)));
  s->goodname()->box()->setText("茶");
  // The name matches anywhere in the text: 茶 is the second character of both names.
  EXPECT_EQ(selected(*s), (QStringList{"G01", "G02"}));

  // Nothing matches: the message, and nothing is printed.
  s->goodname()->box()->setText("咖啡");
  QTest::mouseClick(s->panel()->button(PrintPanel::Preview), Qt::LeftButton);
  EXPECT_EQ(shown, QStringList{"無此資料"});
}

TEST_P(PGoodsTest, EveryLayoutPrintsTheWorkTable) {
  auto s = open();
  ASSERT_EQ(s->layout()->findChildren<QRadioButton*>().size(), 7);
  const QString out = file("tmp");
  // The report is run directly and not through the panel, so that the output goes to a file whose
  // text can be read back.
  for (int n = 1; n <= 7; ++n) {
    s->layout()->setValue(n);
    const GoodsListLayout& l = s->chosenLayout();
    GoodsListSelection sel = selectGoodsForList(*db_, s->criteria());
    ASSERT_TRUE(sel.rows);
    frame::CursorDataSource data(*sel.rows);
    report::Variables vars;
    // The layout's title goes in as cPtype and is looked for in the printed text further down,
    // which shows that the variable reached the page.
    vars.set("cPtype", l.title);
    vars.set("nTotpage", QVariant::fromValue(db::Decimal(1)));
    report::ReportRequest r;
    r.layout = l.layout;
    r.searchPath = frame::reportSearchPath();
    // The request holds plain pointers to data and vars, so both must live until runReport
    // returns.
    r.data = &data;
    r.variables = &vars;
    // Only the first layout is written as text and read directly; the other six become PDF files
    // and go through pdftotext.
    r.mode = n == 1 ? report::OutputMode::TextFile : report::OutputMode::Pdf;
    r.outputFile = out + "/" + l.layout + (n == 1 ? ".txt" : ".pdf");
    const report::ReportResult res = report::runReport(r);
    ASSERT_TRUE(res.ok) << l.layout.toStdString() << ": " << res.message.toStdString();
    QString text;
    if (n == 1) {
      QFile f(r.outputFile);
      ASSERT_TRUE(f.open(QIODevice::ReadOnly));
      text = QString::fromUtf8(f.readAll());
    } else {
      // pdftotext gives some ideographs as their radical forms.
      text = run("pdftotext", {"-layout", r.outputFile, "-"}).normalized(QString::NormalizationForm_KC);
    }
    // Spaces used to set out the page would split the words looked for: "合計 4 筆" has to become
    // "合計4筆" to match.
    text.remove(' ');
    EXPECT_TRUE(text.contains(l.title)) << l.layout.toStdString() << "\n" << text.toStdString();
    EXPECT_TRUE(text.contains("牛肉麵")) << l.layout.toStdString();
    EXPECT_TRUE(text.contains("合計4筆")) << l.layout.toStdString();
  }
}

TEST_P(PGoodsTest, ExportTakesTheRawRows) {
  auto s = open();
  s->goodname()->box()->setText("茶");
  answers = {frame::kMsgYes};  // no export program: the raw rows as a spreadsheet file
  QTest::mouseClick(s->panel()->button(PrintPanel::Export), Qt::LeftButton);
  ASSERT_FALSE(shown.isEmpty());
  EXPECT_TRUE(shown.first().startsWith("匯出格式檔未製作,檔名:ex_pgoods")) << shown.first().toStdString();
  QString csv;
  // The file name is not assumed: any csv in the directory is taken, and the last one visited if
  // there are several.
  for (QDirIterator it(file("tmp"), {"*.csv", "*.CSV"}, QDir::Files); it.hasNext();) csv = it.next();
  ASSERT_FALSE(csv.isEmpty());
  QFile f(csv);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray rows = f.readAll();
  // The codes are plain ASCII, so the bytes can be searched without knowing how the Chinese text
  // is encoded.
  EXPECT_TRUE(rows.contains("G01") && rows.contains("G02")) << rows.left(300).toStdString();
  EXPECT_FALSE(rows.contains("G03"));
}

TEST_P(PGoodsTest, IsRegisteredModalAndItsAdjustButtonOpensItsWindow) {
  EXPECT_TRUE(frame::ScreenRegistry::instance().exists("pgoods"));
  auto s = open();
  QString caption;
  QStringList groups;
  // Set up before the click, because the click does not return until the modal window has closed.
  // Returning false passes over any window other than scr_pgoods.
  driveModals({[&](QWidget* m) {
    if (m->objectName() != "scr_pgoods") return false;
    caption = m->windowTitle();
    for (QGroupBox* g : m->findChildren<QGroupBox*>()) groups << g->title();
    // The click is queued so that this handler can finish with the window before the window
    // closes.
    QMetaObject::invokeMethod(m->findChild<QAbstractButton*>("quitbtn"), "click", Qt::QueuedConnection);
    return true;
  }});
  QTest::mouseClick(s->panel()->button(PrintPanel::Adjust), Qt::LeftButton);
  EXPECT_EQ(caption, "調整處理視窗");
  EXPECT_EQ(groups, (QStringList{"調  整  項  目", "報表類型"}));
}

GOODS_SCREENS_BACKENDS(PGoodsTest);

}  // namespace
