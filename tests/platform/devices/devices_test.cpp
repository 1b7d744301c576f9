#include <gtest/gtest.h>

#include <QTest>

#include "platform/devices/devicebytes.h"
#include "platform/devices/ptypair.h"
#include "platform/devices/serialsink.h"
#include "platform/text/big5.h"

namespace sp::devices {
namespace {

QByteArray blanks(int n) { return QByteArray(n, ' '); }

// The sink's outcomes as they reach the test's thread (they come from the writer threads).
struct Outcomes : QObject {
  explicit Outcomes(SerialSink& sink) {
    connect(&sink, &SerialSink::sent, this, [this](const QString& kind, const QString& path) {
      sent << QStringList{kind, path};
    });
    connect(&sink, &SerialSink::failed, this, [this](const QString& kind, const QString& path, const QString&) {
      failed << QStringList{kind, path};
    });
  }
  QList<QStringList> sent, failed;
};

TEST(PoleBytes, LinesAreTrimmedCutAndPaddedToThirtyBig5Bytes) {
  const QString name = QStringLiteral("牛肉麵");
  struct Case {
    QString line1, line2;
    QByteArray text;  // after 1B 40
  } cases[] = {
      // The add's line: the name to 16 bytes, "X", quantity in 5, a blank, amount in 7.
      {QString(name + QString(10, ' ') + "X" + "    1" + " " + "    120"), QStringLiteral("小計:") + "   120",
       text::toBig5(name) + blanks(10) + "X    1     120" + text::toBig5(QStringLiteral("小計:")) + "   120" +
           blanks(19)},
      // Leading blanks go before the padding.
      {QStringLiteral("   120"), QString(), "120" + blanks(27) + blanks(30)},
      {QString(), QString(), blanks(60)},
  };
  for (const Case& c : cases) {
    const QByteArray b = poleBytes(c.line1, c.line2);
    EXPECT_EQ(b.left(2), QByteArray("\x1b\x40"));
    EXPECT_EQ(b.mid(2), c.text) << c.line1.toStdString();
  }
  // A 16-byte cut never splits a character: "A" and seven of "一" fill 15 bytes, then a blank.
  EXPECT_EQ(poleLine(QString(9, QChar(0x4E00)), 16), text::toBig5(QString(8, QChar(0x4E00))));
  EXPECT_EQ(poleLine(QStringLiteral("A") + QString(9, QChar(0x4E00)), 16),
            "A" + text::toBig5(QString(7, QChar(0x4E00))) + " ");
}

TEST(PoleBytes, LabelledAmountEndsAtTheLastByte) {
  EXPECT_EQ(poleLine(labelled(QStringLiteral("應收總計:"), QStringLiteral("1234"), 30)),
            text::toBig5(QStringLiteral("應收總計:")) + blanks(17) + "1234");
  // No room: no blanks, cut at the width.
  EXPECT_EQ(labelled(QStringLiteral("收款:"), QStringLiteral("1234567890123"), 15),
            QStringLiteral("收款:1234567890123"));
}

// Which mode takes which pulse is the till's drawer table (tests/pos/drawer_test.cpp).
TEST(DrawerBytes, LongAndShortPulseWithTheKeyTail) {
  EXPECT_EQ(drawerOutputs(true),
            (QList<QByteArray>{QByteArray("\x1b\x70\x30\x32\xfa", 5), QByteArray("\x0a\x05\x01", 3)}));
  EXPECT_EQ(drawerOutputs(false),
            (QList<QByteArray>{QByteArray("\x1b\x70\x00\x19\xfa", 5), QByteArray("\x0a\x05\x01", 3)}));
}

TEST(SerialSink, WritesEachUseInOrderToTheDevice) {
  sp::test::PtyPair pty;
  ASSERT_TRUE(pty.ok());
  SerialSink sink;
  Outcomes out(sink);
  sink.send(pty.path(), {poleBytes(QStringLiteral("A"), QStringLiteral("B"))}, QStringLiteral("pole"));
  sink.send(pty.path(), drawerOutputs(false), QStringLiteral("drawer"));
  const QByteArray expected =
      poleBytes(QStringLiteral("A"), QStringLiteral("B")) + QByteArray("\x1b\x70\x00\x19\xfa\x0a\x05\x01", 8);
  EXPECT_EQ(pty.read(expected.size()), expected);
  ASSERT_TRUE(sink.waitIdle(3000));
  QTRY_COMPARE(out.sent.size(), 2);
  EXPECT_EQ(out.sent.at(1), (QStringList{QStringLiteral("drawer"), pty.path()}));
}

TEST(SerialSink, ANewerPolePairReplacesOneStillWaiting) {
  sp::test::PtyPair pty;
  ASSERT_TRUE(pty.ok());
  SerialSink sink;
  // Many pairs queued faster than the device takes them: the last one always arrives, and
  // what arrives is whole pairs in the order given.
  for (int i = 0; i < 50; ++i)
    sink.send(pty.path(), {poleBytes(QString::number(i), QString())}, QStringLiteral("pole"), true);
  ASSERT_TRUE(sink.waitIdle(10000));
  const QByteArray got = pty.read(62);
  ASSERT_EQ(got.size() % 62, 0);
  EXPECT_LT(got.size(), 50 * 62);
  EXPECT_EQ(got.right(62), poleBytes(QStringLiteral("49"), QString()));
  int last = -1;
  for (int at = 0; at < got.size(); at += 62) {
    const int n = got.mid(at + 2, 30).trimmed().toInt();
    EXPECT_GT(n, last);
    last = n;
  }
}

TEST(SerialSink, AnUnopenableDeviceIsReportedWithItsPath) {
  SerialSink sink;
  Outcomes out(sink);
  const QString path = QStringLiteral("/nonexistent/ttyS9");
  sink.send(path, drawerOutputs(true), QStringLiteral("drawer"));
  QTRY_COMPARE(out.failed.size(), 1);
  EXPECT_EQ(out.failed.at(0), (QStringList{QStringLiteral("drawer"), path}));
}

}  // namespace
}  // namespace sp::devices
