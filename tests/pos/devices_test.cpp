// The ordering screen's devices: the pole display and the drawer on the ports the screen's
// properties name, and what the cashier sees when a device cannot be opened.
#include "pos_fixture.h"

#include "platform/devices/ptypair.h"
#include "pos/parts/devicespart.h"
#include "pos/rules/siteports.h"
#include "pos/rules/tillports.h"

namespace sp::pos::test {

using DevicesTest = PosFixture;

namespace st = frame::setting;

// Maps a port number to a device path through the _xcomport entry in the globals, e.g. port 2
// becomes "_xcomport2". An unmapped port 1 resolves to /dev/ttyS0, and port 0 to an empty path,
// meaning no device.
void pointPort(int port, const QString& path) {
  frame::globals().extras.insert(QStringLiteral("_xcomport%1").arg(port), frame::StoredValue::ofText(path));
}

TEST_P(DevicesTest, PoleAndDrawerGoToThePortsOfTheScreen) {
  EXPECT_EQ(serialDevicePath(1, frame::globals()), QStringLiteral("/dev/ttyS0"));
  EXPECT_EQ(serialDevicePath(0, frame::globals()), QString());
  // Pseudo-terminals stand in for the hardware: the screen opens path(), and the test reads what
  // was written from the other end.
  sp::test::PtyPair display, drawer;
  ASSERT_TRUE(display.ok() && drawer.ok());
  pointPort(2, display.path());
  pointPort(3, drawer.path());
  OrderingScreen* s = openScreen();
  ASSERT_TRUE(s);
  Devices& sv = *s->parts().devices;
  ASSERT_TRUE(sv.installed());

  // No display: port 0, or poledisp other than "1".
  st::put(st::poledisp, '1');
  s->setProp(QStringLiteral("pdispport"), 0);
  sv.pole(QStringLiteral("A"), QStringLiteral("B"));
  s->setProp(QStringLiteral("pdispport"), 2);  // read at each use
  st::put(st::poledisp, '0');
  sv.pole(QStringLiteral("C"), QStringLiteral("D"));
  st::put(st::poledisp, '1');
  sv.pole(QStringLiteral("  E"), QString());
  // 62 bytes are the two-byte prefix, the E without its leading blanks, and 59 spaces that fill
  // the text up to 60 characters. Had the A/B or C/D calls written anything, it would come first
  // and break this match.
  EXPECT_EQ(display.read(62), QByteArray("\x1b\x40") + "E" + QByteArray(59, ' '));

  // The port is given as a Decimal here and as an int for the display. Both kinds of value have to
  // work.
  s->setProp(QStringLiteral("pboxport"), QVariant::fromValue(db::Decimal::fromString(QStringLiteral("3"))));
  st::put(st::invprintmode, '2');
  sv.openDrawer();
  EXPECT_EQ(drawer.read(8), QByteArray("\x1b\x70\x30\x32\xfa\x0a\x05\x01", 8));
  st::put(st::invprintmode, '4');
  sv.openDrawer();
  // The explicit length matters: the literal contains a zero byte, and without the 8 the array
  // would end after two bytes.
  EXPECT_EQ(drawer.read(8), QByteArray("\x1b\x70\x00\x19\xfa\x0a\x05\x01", 8));
  // The checkout's own pulse goes the same way.
  tillPorts(*s).sendToBoxPort({QByteArray("\x1b\x70\x30\x32\xfa", 5)});
  // Only the five pulse bytes are sent this way. openDrawer() adds three more after them.
  EXPECT_EQ(drawer.read(5), QByteArray("\x1b\x70\x30\x32\xfa", 5));

  // Gives late messages time to arrive, since an immediate check for none would prove little.
  QTest::qWait(50);
  EXPECT_TRUE(shown.isEmpty()) << shown.join(QLatin1Char('|')).toStdString();
  EXPECT_TRUE(display.read(1, 100).isEmpty());
}

TEST_P(DevicesTest, AnUnopenableDeviceIsReportedAndNeverStopsTheScreen) {
  // A path in the test's own folder that is never created, so opening it fails on any machine.
  // Port 5 gets a different name so that the two messages can be told apart.
  const QString gone = folder() + QStringLiteral("/no-such-tty");
  pointPort(1, gone);
  pointPort(5, gone + QStringLiteral("5"));
  st::put(st::poledisp, '1');
  OrderingScreen* s = openScreen();
  ASSERT_TRUE(s);
  s->setProp(QStringLiteral("pdispport"), 5);
  // pboxport keeps its default, port 1.
  s->parts().devices->openDrawer();
  s->parts().devices->openDrawer();
  // Three texts for the pole must give one message in total, while each of the two drawer calls
  // above reports its own failure.
  for (int i = 0; i < 3; ++i) s->parts().devices->pole(QStringLiteral("x"), QStringLiteral("y"));
  const QString drawerMsg = QStringLiteral("錢櫃無法開啟,請檢查連接埠:") + gone;
  const QString poleMsg = QStringLiteral("客戶顯示器無法開啟,請檢查連接埠:") + gone + QStringLiteral("5");
  QTRY_COMPARE(shown.count(drawerMsg), 2);
  QTRY_COMPARE(shown.count(poleMsg), 1);
  QTest::qWait(100);
  // 2 for the drawer and 1 for the pole make 3. The wait before it would let a surplus message
  // show up.
  EXPECT_EQ(shown.size(), 3) << shown.join(QLatin1Char('|')).toStdString();
}

TEST_P(DevicesTest, SoundsAndTheKeyboardStartTheConfiguredPrograms) {
  // Stand-ins that leave a trace: the "player" copies the file it is given.
  const QString played = folder() + QStringLiteral("/played");
  // Neither cp -t nor touch creates a missing folder, so it has to exist before the programs
  // start.
  ASSERT_TRUE(QDir().mkpath(played));
  QFile wav(folder() + QStringLiteral("/zqwel.wav"));
  ASSERT_TRUE(wav.open(QIODevice::WriteOnly));
  wav.write("RIFF");
  wav.close();
  auto& extras = frame::globals().extras;
  // The setting may hold arguments, and the sound file is added at the end: "cp -t <played>"
  // becomes a copy of zqwel.wav into that folder.
  extras.insert(QStringLiteral("_xsoundplayer"), frame::StoredValue::ofText(QStringLiteral("cp -t ") + played));
  extras.insert(QStringLiteral("_xoskcommand"), frame::StoredValue::ofText(QStringLiteral("touch ") + played + "/osk"));
  OrderingScreen* s = openScreen();
  ASSERT_TRUE(s);
  s->parts().devices->play(QStringLiteral("zqwel.wav"));  // a file of the program folder
  startOnScreenKeyboard();
  // The programs run as separate processes, so their traces are polled for instead of being
  // checked at once.
  QTRY_VERIFY(QFile::exists(played + QStringLiteral("/zqwel.wav")));
  QTRY_VERIFY(QFile::exists(played + QStringLiteral("/osk")));
  // Missing programs and files: nothing, and no message.
  extras.insert(QStringLiteral("_xsoundplayer"), frame::StoredValue::ofText(QStringLiteral("no-such-player")));
  extras.insert(QStringLiteral("_xoskcommand"), frame::StoredValue::ofText(QStringLiteral("no-such-keyboard")));
  s->parts().devices->play(QStringLiteral("zqwel.wav"));
  startOnScreenKeyboard();
  EXPECT_TRUE(shown.isEmpty());
}

// Without this the TEST_P cases would not run at all. Each one is repeated for every backend.
INSTANTIATE_TEST_SUITE_P(Backends, DevicesTest, ::testing::ValuesIn(sp::test::backends()), backendParamName);

}  // namespace sp::pos::test
