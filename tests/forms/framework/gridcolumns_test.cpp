// What a line grid's columns show and how wide they are: sized from their fields, widths and
// pictures in the grid's font, numbers with their own decimals and right-aligned.
#include <QHeaderView>
#include <QStyle>

#include "forms/framework/screens/linegrid.h"
#include "formstest.h"
#include "frame/procedures/format.h"
#include "frame/settings/settingscatalog.h"
#include "platform/text/literals.h"

namespace sp::forms::test {
namespace {

using db::Decimal;

using sp::text::U;

class GridColumnsTest : public FormsTest {
 protected:
  void SetUp() override {
    FormsTest::SetUp();
    screen_ = std::make_unique<FormSet>(QStringLiteral("fxgrid"), QStringLiteral("測試"));
    auto c = db::Cursor::inMemory({db::N("line_no", 5, 1), db::C("whno", 10), db::D("tdate"), db::N("tradeqty", 13, 3),
                                   db::N("saleprice", 14, 4), db::N("tpay", 14, 2), db::C("goodname", 40),
                                   db::L("mark"), db::N("amount", 12, 0)});
    lines_ = c.get();
    screen_->ws().adopt(std::move(c), QStringLiteral("lines"));
    grid_ = new LineGrid(QStringLiteral("lines"), screen_.get());
  }
  void TearDown() override {
    screen_.reset();
    FormsTest::TearDown();
  }
  void addLine(std::initializer_list<std::pair<const char*, QVariant>> values) {
    lines_->append();
    for (const auto& [f, v] : values) ASSERT_TRUE(lines_->setValue(QLatin1String(f), v)) << f;
  }
  // Room for a text in a cell: its advance in the grid's font and the view's text margins.
  int cellNeed(const QString& text) const {
    const int margin = grid_->grid()->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid_->grid()) + 1;
    return grid_->grid()->fontMetrics().horizontalAdvance(text) + 2 * margin;
  }
  QString shown(int row, int column) const {
    return grid_->model()->data(grid_->model()->index(row, column), Qt::DisplayRole).toString();
  }
  bool rightAligned(int row, int column) const {
    const QVariant a = grid_->model()->data(grid_->model()->index(row, column), Qt::TextAlignmentRole);
    return a.isValid() && (a.toInt() & Qt::AlignRight);
  }

  std::unique_ptr<FormSet> screen_;
  db::Cursor* lines_ = nullptr;
  LineGrid* grid_ = nullptr;
};

TEST_F(GridColumnsTest, TextsDecimalsAlignmentAndWidths) {
  namespace st = frame::setting;
  st::put(st::qtydec, 2);
  st::put(st::pricedec, 2);
  st::put(st::amtdec, 0);
  const QDate day(2026, 1, 15);
  const QList<GridColumn> columns{
      {QStringLiteral("項次"), QStringLiteral("line_no"), 4},
      {QStringLiteral("倉庫代號"), QStringLiteral("whno"), 10},
      {QStringLiteral("日期"), QStringLiteral("tdate"), 6},  // narrower than a date: the date wins
      GridColumn(QStringLiteral("數量"), QStringLiteral("tradeqty"), 8).shown(GridNumber::Quantity),
      GridColumn(QStringLiteral("單價"), QStringLiteral("saleprice"), 8).shown(GridNumber::Price),
      {QStringLiteral("沖帳總額(含折讓)"), QStringLiteral("tpay")},  // sized from its field
      {QStringLiteral("品名"), QStringLiteral("goodname"), 20},
      {QStringLiteral("記"), QStringLiteral("mark")},
      GridColumn(QStringLiteral("金額"),
                 [](const db::Cursor& c) {
                   return QVariant::fromValue(c.num(QStringLiteral("tradeqty")) * c.num(QStringLiteral("saleprice")));
                 })
          .shown(GridNumber::Amount),
      GridColumn(QStringLiteral("到期日"),
                 [](const db::Cursor& c) { return QVariant(c.date(QStringLiteral("tdate")).addDays(30)); }),
      GridColumn(QStringLiteral("餘額"), [](const db::Cursor&) { return QVariant(QStringLiteral("1,530.00")); })
          .shown(GridNumber::Given),
      GridColumn(QStringLiteral("數值"), QStringLiteral("amount")).withPicture(QStringLiteral("9999999.99")),
      GridColumn(QStringLiteral("沖帳"), QStringLiteral("tpay"), 12).withDecimals(0),
  };
  grid_->setColumns(columns);

  // Before any line: each column already holds its caption and the widest value its field takes.
  grid_->refreshFromData();
  QHeaderView* head = grid_->grid()->horizontalHeader();
  const QString date = frame::dateText(day);
  const struct {
    int column;
    QString widest;
  } empty[] = {{0, "999"},        {1, "A123456789"}, {1, "0000000001"},     {2, date},
               {3, "12345.00"},   {4, "12345.00"},   {5, "99999999999.99"}, {6, U("統一超商股份有限公司")},
               {11, "9999999.99"}};
  for (const auto& e : empty) {
    SCOPED_TRACE(e.widest.toStdString());
    EXPECT_GE(grid_->grid()->columnWidth(e.column), cellNeed(e.widest));
  }
  for (int i = 0; i < columns.size(); ++i) {
    SCOPED_TRACE(columns[i].header.toStdString());
    EXPECT_GE(grid_->grid()->columnWidth(i), head->sectionSizeHint(i)) << "the caption fits";
    EXPECT_GE(grid_->grid()->columnWidth(i), head->fontMetrics().horizontalAdvance(columns[i].header) +
                                                 2 * head->style()->pixelMetric(QStyle::PM_HeaderMargin));
  }

  addLine({{"line_no", QVariant::fromValue(Decimal(1))},
           {"whno", "WH00000001"},
           {"tdate", day},
           {"tradeqty", QVariant::fromValue(Decimal(170))},
           {"saleprice", QVariant::fromValue(Decimal(9))},
           {"tpay", QVariant::fromValue(*Decimal::parse("12345678.5"))},
           {"goodname", U("統一超商股份有限公司門市")},
           {"mark", true},
           {"amount", QVariant::fromValue(Decimal(1234567))}});
  addLine({{"line_no", QVariant::fromValue(Decimal(2))},
           {"whno", "W2"},
           {"tdate", QDate()},
           {"tradeqty", QVariant::fromValue(*Decimal::parse("1.125"))},
           {"saleprice", QVariant::fromValue(*Decimal::parse("12.3456"))},
           {"mark", false}});
  grid_->refreshFromData();

  const struct {
    int row, column;
    const char* text;
    bool right;
  } cases[] = {
      {0, 0, "1", true},  // a line number is whole, whatever its field's decimals
      {1, 0, "2", true},
      {0, 1, "WH00000001", false},
      {0, 2, "", false},       // filled below: the date in the settings' form
      {1, 2, "", false},       // no date: blank
      {0, 3, "170.00", true},  // the screen's quantity decimals, not the field's 170.000
      {1, 3, "1.125", true},   // more decimals than those: shown, not rounded away
      {0, 4, "9.00", true},    // the screen's price decimals, not 9.0000
      {1, 4, "12.3456", true},
      {0, 5, "12345678.50", true},  // the field's own decimals
      {0, 6, "統一超商股份有限公司門市", false},
      {0, 7, "Y", false},
      {0, 8, "1530", true},          // an expression's number with the amount decimals
      {1, 8, "13.8888", true},       // more decimals than the amount decimals: all shown
      {0, 10, "1,530.00", true},     // an expression's text kept as it is, right-aligned
      {0, 11, "1234567.00", true},   // the picture's decimals
      {1, 12, "0", true},            // decimals the screen gives
      {0, 12, "12345678.50", true},  // but not rounding a value that has more
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.row) + "/" + std::to_string(c.column));
    QString want = U(c.text);
    if (c.column == 2 && c.row == 0) want = date;
    EXPECT_EQ(shown(c.row, c.column), want);
    EXPECT_EQ(rightAligned(c.row, c.column), c.right);
  }
  EXPECT_EQ(shown(0, 9), frame::dateText(day.addDays(30))) << "an expression's date in the settings' form";
  EXPECT_EQ(shown(1, 9), "") << "no date";

  // Every text shown fits its column in full: nothing elided.
  for (int c = 0; c < columns.size(); ++c)
    for (int r = 0; r < lines_->count(); ++r) {
      SCOPED_TRACE(shown(r, c).toStdString());
      EXPECT_GE(grid_->grid()->columnWidth(c), cellNeed(shown(r, c)));
    }

  // A column widened by hand stays so at the next redisplay; a wider value widens a column.
  grid_->grid()->setColumnWidth(6, grid_->grid()->columnWidth(6) + 40);
  const int widened = grid_->grid()->columnWidth(6);
  lines_->first();
  lines_->setValue(QStringLiteral("whno"), QStringLiteral("MMMMMMMMMM"));
  grid_->refreshFromData();
  EXPECT_EQ(grid_->grid()->columnWidth(6), widened);
  EXPECT_GE(grid_->grid()->columnWidth(1), cellNeed(QStringLiteral("MMMMMMMMMM")));
}

}  // namespace
}  // namespace sp::forms::test
