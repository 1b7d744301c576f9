/*
 * Checks how a message reaches the mail program and how report rows become a chart. The mail test
 * replaces the hooks of MailLauncher with lambdas that record what they are given, so no program
 * is started and no address is opened. The chart test follows the data along its path: rows become
 * tab-separated text, gengraph puts that text into a table, parseChartData reads it back and
 * drawChart paints it.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QTemporaryFile>

#include "platform/report/chart.h"
#include "platform/report/mail.h"
#include "report_test_support.h"

namespace sp::report {
namespace {

using testing::dec;

TEST(Mail, HandsTheMessageToTheMailProgramOrSaysWhyNot) {
  // The hooks below write into these three by reference, so they show the latest call only and
  // keep old values when a hook is not called.
  QString started;
  QStringList args;
  QUrl opened;
  MailLauncher l;
  // A path that is not empty means the program is installed, which selects the xdg-email way.
  // Returning an empty text later in the test selects the mailto: way.
  l.findProgram = [](const QString& p) { return QStringLiteral("/usr/bin/") + p; };
  l.start = [&](const QString& p, const QStringList& a) {
    started = p;
    args = a;
    return true;
  };
  l.openUrl = [&](const QUrl& u) {
    opened = u;
    return true;
  };
  EXPECT_TRUE(
      zqmail({QStringLiteral("boss@example.com"), QStringLiteral("日報"), QStringLiteral("附上"), QString()}, l).ok);
  EXPECT_EQ(started, QStringLiteral("/usr/bin/xdg-email"));
  // The four entries are address, subject, body and attachment. The address goes last, after the
  // options, and the blank attachment adds no argument.
  EXPECT_EQ(args, (QStringList{QStringLiteral("--utf8"), QStringLiteral("--subject"), QStringLiteral("日報"),
                               QStringLiteral("--body"), QStringLiteral("附上"), QStringLiteral("boss@example.com")}));
  EXPECT_TRUE(zqmail({}, l).ok);  // four blanks: an empty new message
  EXPECT_EQ(args, QStringList{QStringLiteral("--utf8")});

  // Without xdg-email a mailto: address serves, but it cannot carry an attachment.
  l.findProgram = [](const QString&) { return QString(); };
  EXPECT_TRUE(zqmail({QStringLiteral("a@b.tw"), QStringLiteral("報表 1"), QString(), QString()}, l).ok);
  EXPECT_EQ(opened.scheme(), QStringLiteral("mailto"));
  EXPECT_EQ(opened.path(), QStringLiteral("a@b.tw"));
  // Decoded first, because the blank and the Chinese characters are percent-encoded inside the
  // URL.
  EXPECT_TRUE(opened.toString(QUrl::FullyDecoded).contains(QStringLiteral("subject=報表 1")));
  QTemporaryFile attachment;
  // A QTemporaryFile has no file name until it is opened, and an empty name would count as no
  // attachment.
  ASSERT_TRUE(attachment.open());
  MailResult r = zqmail({QString(), QString(), QString(), attachment.fileName()}, l);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.message, QStringLiteral("電子郵件服務程式未安裝完整,請洽硬體資訊人員"));
  l.openUrl = [](const QUrl&) { return false; };
  EXPECT_EQ(zqmail({}, l).message, mailUnavailableMessage());
}

TEST(Chart, DataTextTemplatesAndDrawing) {
  // Drawing text on the image further down needs a running Qt application.
  testing::app();
  MemoryDataSource d({{QStringLiteral("ctmno"), ColumnType::Text},
                      {QStringLiteral("tamount"), ColumnType::Number},
                      {QStringLiteral("tax"), ColumnType::Number}});
  // The values test the rounding to whole numbers: 806.5 becomes 807, 0.4 becomes 0 and -1.5
  // becomes -2, so halves move away from zero.
  d.addRow({QStringLiteral("C01"), dec("806.5"), dec("40.3")});
  d.addRow({QStringLiteral("C02"), dec("0.4"), dec("-1.5")});
  QString err;
  // The title stands once in the heading even with two series, each row ends with CRLF, and a
  // source without rows still gives the heading.
  EXPECT_EQ(chartDataText(d, QStringLiteral("銷貨額"), QStringLiteral("ctmno"),
                          {QStringLiteral("tamount"), QStringLiteral("tax")}, nullptr, &err),
            QStringLiteral(" \t銷貨額\r\nC01\t807\t40\r\nC02\t0\t-2\r\n"));
  MemoryDataSource empty(
      QList<Column>{{QStringLiteral("ctmno"), ColumnType::Text}, {QStringLiteral("tamount"), ColumnType::Number}});
  EXPECT_EQ(chartDataText(empty, QStringLiteral("銷貨額"), QStringLiteral("ctmno"), {QStringLiteral("tamount")},
                          nullptr, &err),
            QStringLiteral(" \t銷貨額\r\n"));
  EXPECT_EQ(splitSeriesExpressions(QStringLiteral(" tamount "), 1), QStringList{QStringLiteral("tamount")});
  EXPECT_EQ(splitSeriesExpressions(QStringLiteral("a, b"), 2), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));

  // The last argument picks the chart kind: 0 gives one row for each of the 11 kinds, 3 gives only
  // that kind, and 12 gives an empty table rather than an error.
  GengraphResult all = gengraph(d, 1, QStringLiteral("銷貨額"), QStringLiteral("ctmno"), QStringLiteral("tamount"), 0);
  ASSERT_TRUE(all.ok);
  EXPECT_EQ(all.table->rowCount(), 11);
  GengraphResult three =
      gengraph(d, 1, QStringLiteral("銷貨額"), QStringLiteral("ctmno"), QStringLiteral("tamount"), 3);
  ASSERT_EQ(three.table->rowCount(), 1);
  EXPECT_EQ(toText(three.table->value(0, 1), DateStyle::Roc), QStringLiteral("長條圖"));
  ChartData parsed = parseChartData(three.table->value(0, 2).toString());
  EXPECT_EQ(parsed.categories, (QStringList{QStringLiteral("C01"), QStringLiteral("C02")}));
  // The series holds 807 and 0, not 806.5 and 0.4: the chart is drawn from the rounded text.
  EXPECT_EQ(parsed.series, (QList<QList<double>>{{807, 0}}));
  EXPECT_EQ(gengraph(d, 1, QString(), QStringLiteral("ctmno"), QStringLiteral("tamount"), 12).table->rowCount(), 0);
  EXPECT_FALSE(gengraph(d, 1, QString(), QStringLiteral("nosuch"), QStringLiteral("tamount"), 0).ok);
  EXPECT_EQ(chartKindCaptions().size(), 12);

  // Every kind draws something inside its rectangle.
  for (int kind = 1; kind <= 11; ++kind) {
    QImage img(300, 200, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    drawChart(p, QRectF(0, 0, 300, 200), kind, parsed);
    // Painting has to be finished before the pixels are read.
    p.end();
    int coloured = 0;
    for (int y = 0; y < img.height(); y += 2)
      for (int x = 0; x < img.width(); x += 2) {
        QColor c = img.pixelColor(x, y);
        // White, black and grey have no saturation, so the background, axes and captions in those
        // colours do not count. Only every second pixel in each direction is looked at, 15000 in
        // all, and more than 20 must be coloured.
        coloured += c.saturation() > 60;
      }
    EXPECT_GT(coloured, 20) << "kind " << kind;
  }
}

}  // namespace
}  // namespace sp::report
