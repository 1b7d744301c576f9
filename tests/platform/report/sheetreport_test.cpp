#include <gtest/gtest.h>

#include <QXmlStreamReader>

#include "platform/report/sheetreport.h"
#include "report_test_support.h"

namespace sp::report {
namespace {

using testing::dec;

QString text(const SheetGrid& g, int row, int col) {
  const SheetCell* c = g.find(row, col);
  return c && c->hasValue ? toText(c->value, DateStyle::Roc) : QString();
}

class SheetReportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::app();
    ASSERT_TRUE(dir_.isValid());
    data_ = MemoryDataSource({{QStringLiteral("ctmno"), ColumnType::Text},
                              {QStringLiteral("tradeno"), ColumnType::Text},
                              {QStringLiteral("amount"), ColumnType::Number},
                              {QStringLiteral("note"), ColumnType::Text}});
    data_.addRow({QStringLiteral("C01"), QStringLiteral("T1"), dec("10.255"), QStringLiteral("a")});
    data_.addRow({QStringLiteral("C01"), QStringLiteral("T2"), QStringLiteral("12.50"),
                  QStringLiteral("b")});  // text counts as a number
    data_.addRow({QStringLiteral("C01"), QStringLiteral("T3"), dec("1"), QStringLiteral("c")});
    data_.addRow({QStringLiteral("C02"), QStringLiteral("T4"), dec("100"), QStringLiteral("d")});
    req_.columns = {QStringLiteral("C,0,10.5,12,10,00,客戶,ctmno"), QStringLiteral("C,0,   0,11,10,00,單號,tradeno"),
                    QStringLiteral("S,2,12.5,12,10,00,金額,amount"), QStringLiteral("X,0,0008,11,10,00,備註,note")};
    req_.lineType = 3;
    req_.headLines = {QStringLiteral("期間:113.01.01-113.01.31"), QStringLiteral("!備註")};
    req_.midCol = 2;
    req_.function = QStringLiteral("客戶銷售明細表");
    req_.companyTitle = QStringLiteral("測試門市  ");
    req_.address = QStringLiteral("台北市");
    req_.tel = QStringLiteral("02-1234");
    req_.fax = QStringLiteral("02-5678");
    req_.today = QDate(2024, 1, 31);
    req_.data = &data_;
    req_.open = false;
    req_.outputFile = QDir(dir_.path()).filePath(QStringLiteral("sheet.xlsx"));
  }
  QTemporaryDir dir_;
  MemoryDataSource data_;
  SheetReportRequest req_;
};

TEST_F(SheetReportTest, WritesTitleRowsGroupsSubtotalsAndTotal) {
  req_.subMark = QStringLiteral("1");
  req_.subtotal = SheetStep::star();
  req_.end = SheetStep::star();
  SheetGrid g;
  ReportResult r = eprint(req_, &g);
  ASSERT_TRUE(r.ok) << r.message.toStdString();
  // Title block: company, address line, date, title, two header lines, captions.
  EXPECT_EQ(text(g, 1, 2), QStringLiteral("測試門市"));
  EXPECT_EQ(g.find(1, 2)->fontStyle, QStringLiteral("粗體"));
  EXPECT_EQ(g.find(1, 2)->size, 18);
  EXPECT_EQ(text(g, 2, 2), QStringLiteral("台北市     TEL:02-1234     FAX:02-5678"));
  EXPECT_EQ(text(g, 3, 1), QStringLiteral("列印日期:113.01.31/頁次:0"));
  EXPECT_EQ(text(g, 4, 2), QStringLiteral("客戶銷售明細表"));
  EXPECT_EQ(text(g, 6, 1), QStringLiteral("備註"));
  EXPECT_TRUE(g.find(6, 1)->wrap);
  EXPECT_FALSE(g.find(5, 1)->wrap);
  EXPECT_EQ(text(g, 7, 4), QStringLiteral("備註"));  // a hidden column keeps its caption
  EXPECT_EQ(g.find(7, 1)->top, Border::Medium);
  EXPECT_DOUBLE_EQ(g.columnWidth(2), 8.38);
  EXPECT_DOUBLE_EQ(g.columnWidth(4), 0.01);
  // Group C01: the customer only on its first row, then the subtotal row.
  EXPECT_EQ(text(g, 8, 1), QStringLiteral("C01"));
  EXPECT_EQ(text(g, 9, 1), QString());
  EXPECT_EQ(text(g, 9, 2), QStringLiteral("T2"));
  EXPECT_EQ(text(g, 9, 3), QStringLiteral("12.50"));  // the text as the row gives it
  EXPECT_EQ(text(g, 11, 2), QStringLiteral("小計:共   3 筆"));
  EXPECT_EQ(text(g, 11, 3), QStringLiteral("23.76"));  // 10.26 + 12.5 + 1, each rounded first
  EXPECT_TRUE(isNumberVariant(g.find(11, 3)->value));
  EXPECT_EQ(text(g, 12, 1), QStringLiteral("C02"));
  EXPECT_EQ(text(g, 13, 3), QStringLiteral("100"));
  EXPECT_EQ(text(g, 14, 1), QStringLiteral("總計:共   4 筆"));
  EXPECT_EQ(text(g, 14, 3), QStringLiteral("123.76"));
  EXPECT_EQ(g.find(8, 1)->left, Border::Thin);
  EXPECT_EQ(text(g, 8, 5), QStringLiteral(" "));  // the blank after the last column

  // The workbook is a real file a spreadsheet reads.
  const QByteArray strings = testing::zipEntry(req_.outputFile, QStringLiteral("xl/sharedStrings.xml"));
  EXPECT_TRUE(QString::fromUtf8(strings).contains(QStringLiteral("小計:共   3 筆")));
  const QByteArray sheet = testing::zipEntry(req_.outputFile, QStringLiteral("xl/worksheets/sheet1.xml"));
  EXPECT_TRUE(sheet.contains("123.76"));
  EXPECT_TRUE(sheet.contains("showGridLines=\"0\""));
}

// The workbook adds its amounts up: numbers, also those a column writes as text, are number
// cells shown with their column's decimals, the total row too; codes stay texts.
TEST_F(SheetReportTest, NumbersAreNumberCellsWithTheirColumnsDecimals) {
  MemoryDataSource d({{QStringLiteral("tradeno"), ColumnType::Text}, {QStringLiteral("amount"), ColumnType::Number}});
  d.addRow({QStringLiteral("T1"), dec("10.255")});
  d.addRow({QStringLiteral("T2"), dec("13.5")});
  d.addRow({QStringLiteral("T3"), dec("100")});
  req_.data = &d;
  req_.columns = {QStringLiteral("C,0,10.5,12,10,00,單號,tradeno"), QStringLiteral("S,2,12.5,12,10,00,金額,amount"),
                  QStringLiteral("C,1,12.5,12,10,00,金額(文字),ALLTRIM(STR(amount, 10, 1))")};
  req_.end = SheetStep::star();
  ASSERT_TRUE(eprint(req_).ok);
  const QMap<QString, testing::XlsxCell> cells = testing::xlsxCells(req_.outputFile);
  auto kinds = [&](const char* value) {
    QStringList out;
    for (const QString& c : testing::xlsxFind(cells, QString::fromUtf8(value))) out << c.section(QLatin1Char(' '), 1);
    return out;
  };
  EXPECT_EQ(kinds("10.255"), QStringList{"n #,##0.00"});
  EXPECT_EQ(kinds("10.3"), QStringList{"n #,##0.0"});
  EXPECT_EQ(kinds("100"), (QStringList{"n #,##0.00", "n #,##0.0"}));
  EXPECT_EQ(kinds("123.76"), QStringList{"n #,##0.00"});  // the total row: 10.26 + 13.5 + 100
  EXPECT_EQ(kinds("T1"), QStringList{"s General"});
}

TEST_F(SheetReportTest, EdgeCasesOfTheRequest) {
  // A definition with fewer than seven commas stops before anything is written.
  req_.columns << QStringLiteral("S,2,12.5,12,10,金額");
  ReportResult bad = eprint(req_);
  EXPECT_FALSE(bad.ok);
  EXPECT_EQ(bad.message, QStringLiteral("欄位設定格式錯誤!S,2,12.5,12,10,金額"));
  EXPECT_FALSE(QFile::exists(req_.outputFile));
  req_.columns.removeLast();

  // An end condition true on the first row leaves the title and a total of 0 rows.
  req_.endStatus = QStringLiteral("ctmno = 'C01'");
  req_.end = SheetStep::star();
  SheetGrid g;
  ASSERT_TRUE(eprint(req_, &g).ok);
  EXPECT_EQ(text(g, 8, 1), QStringLiteral("總計:共   0 筆"));
  EXPECT_EQ(g.lastRow(), 8);

  // Line type -99: wrapped, top-aligned, no borders; hooks see the run state.
  req_.endStatus.clear();
  req_.lineType = -99;
  QStringList seen;
  req_.plist = [&](SheetReport& rep) {
    rep.csavedata.replace(QStringLiteral(",tradeno#"), QStringLiteral(",'No.' + tradeno#"));
  };
  req_.list = [&](SheetReport& rep) { seen << QString::number(rep.ncounter); };
  req_.end = SheetStep{false, [&](SheetReport& rep) { seen << QStringLiteral("end") + QString::number(rep.nrow); }};
  ASSERT_TRUE(eprint(req_, &g).ok);
  EXPECT_EQ(seen, (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
                               QStringLiteral("end12")}));
  const SheetCell* cell = g.find(8, 3);
  ASSERT_TRUE(cell);
  EXPECT_TRUE(cell->wrap && cell->alignTop);
  EXPECT_EQ(cell->left, Border::None);
  EXPECT_EQ(g.find(8, 5), nullptr);
  EXPECT_EQ(text(g, 9, 2), QStringLiteral("No.T2"));  // the row string as the hook left it

  // Sixty columns all get their borders.
  QStringList many;
  for (int i = 0; i < 60; ++i) many << QStringLiteral("C,0,   4,11,10,00,c%1,tradeno").arg(i);
  req_.columns = many;
  req_.lineType = 3;
  req_.plist = nullptr;
  ASSERT_TRUE(eprint(req_, &g).ok);
  for (int col : {26, 27, 52, 53, 60}) EXPECT_EQ(g.find(8, col)->right, Border::Thin) << col;
}

}  // namespace
}  // namespace sp::report
