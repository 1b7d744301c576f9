// A screen hands a cursor, a layout name and its variables to xreport and gets a report;
// the layouts can call the frame's formatting procedures.
#include <QDir>
#include <QFile>

#include "frame/procedures/reportout.h"
#include "frametest.h"
#include "platform/db/cursor.h"

using namespace sp;
using sp::frame::test::FrameTest;

namespace {

class ReportOut : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    frame::registerReportFunctions();
    QDir(folder()).mkpath("rpt");
    QDir(folder()).mkpath("temp");
    frame::globals().xtemppath = folder() + "/temp/";
    frame::globals().xtoday = QDate(2026, 12, 27);
    QFile f(folder() + "/rpt/amounts.layout");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(R"L([report]
font=Noto Sans CJK TC
[paper]
PAPERSIZE=9
[band detail height=6]
field x=0 y=0 w=30 h=5 expr=goodno
field x=32 y=0 w=60 h=5 expr="getcomma(amount, 12, 0)"
[band summary height=6]
field x=0 y=0 w=150 h=5 expr="capprice(nTotal) + ' ' + cTitle"
)L");
  }
  std::unique_ptr<db::Cursor> table() {
    auto c = db::Cursor::inMemory({db::C("goodno", 20), db::N("amount", 14, 4)});
    for (auto [g, a] : {std::pair{"G001", "1234567"}, {"G002", "89"}}) {
      c->append();
      c->setValue("goodno", g);
      c->setValue("amount", db::Decimal::fromString(a));
    }
    c->first();
    return c;
  }
};

TEST_F(ReportOut, TextFileReportUsesFrameFunctionsAndSays) {
  auto t = table();
  frame::ReportCall call;
  call.table = t.get();
  call.variables.set("nTotal", QVariant::fromValue(db::Decimal(1234656)));
  call.variables.set("cTitle", QString::fromUtf8("測試"));
  auto r = frame::xreport(call, 3, "amounts", 3);
  ASSERT_TRUE(r.ok) << r.message.toStdString();
  ASSERT_EQ(r.files.size(), 1);
  QFile out(r.files.first());
  ASSERT_TRUE(out.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(out.readAll());
  EXPECT_TRUE(text.contains("G001")) << text.toStdString();
  EXPECT_TRUE(text.contains("1,234,567")) << text.toStdString();
  EXPECT_TRUE(text.contains(QString::fromUtf8("壹佰貳拾參萬肆仟陸佰伍拾陸圓整"))) << text.toStdString();
  EXPECT_TRUE(shown.last().endsWith(QString::fromUtf8("  轉檔完成"))) << shown.join('\n').toStdString();
  EXPECT_EQ(t->recno(), 1);  // the screen's cursor stays where it was
}

// Layout and program names from the settings and the screens: only a file directly inside its folder.
TEST(ReportFiles, BareNames) {
  for (const char* ok : {"udfrpt1", "my_layout.layout", "銷貨單A", " rpoutfmtg  "})
    EXPECT_TRUE(frame::isBareFileName(QString::fromUtf8(ok))) << ok;
  for (const char* bad : {"", "  ", "../rpoutfmt", "..", ".", "a/b", "a\\b", "/etc/passwd", "c:x", "x..y", "a\tb"})
    EXPECT_FALSE(frame::isBareFileName(QString::fromUtf8(bad))) << bad;
  EXPECT_TRUE(frame::layoutFile(QStringLiteral("/etc/passwd")).isEmpty());
}

TEST_F(ReportOut, MissingLayoutIsOneClearMessage) {
  auto t = table();
  frame::ReportCall call;
  call.table = t.get();
  auto r = frame::xreport(call, 3, "nosuchlayout", 3);
  EXPECT_FALSE(r.ok);
  ASSERT_FALSE(shown.isEmpty());
  EXPECT_TRUE(shown.last().contains("nosuchlayout")) << shown.join('\n').toStdString();
  EXPECT_EQ(shown.filter("nosuchlayout").size(), 1) << shown.join('\n').toStdString();
}

// Widths a layout passes the frame's procedures are held in int and at the longest text.
TEST_F(ReportOut, FrameFunctionsHoldHugeWidths) {
  const struct {
    const char* expr;
    const char* want;
  } cases[] = {
      {"LEN(getcomma(1234.5, 1000000000, 2))", "65535"},
      {"LEN(getimk(1000000000, 'x'))", "65535"},
      {"LEN(getimk(99999999999, '2'))", "65535"},  // past int: held, not wrapped to a small width
      {"getimk(-99999999999, 'x')", ""},
  };
  for (const auto& c : cases) {
    QString err;
    const QVariant v = report::evaluateText(QString::fromUtf8(c.expr), {}, &err);
    EXPECT_TRUE(err.isEmpty()) << c.expr << ": " << err.toStdString();
    EXPECT_EQ(report::toText(v, report::DateStyle::Roc).toStdString(), c.want) << c.expr;
  }
}

}  // namespace
