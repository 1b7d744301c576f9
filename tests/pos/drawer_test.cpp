// The cash drawer's senders: which checkout step writes pulse A, pulse B and the key tail, byte
// for byte on the box port, and a port that will not open after the commit.
#include "pos_fixture.h"

#include <optional>

#include "platform/devices/ptypair.h"
#include "pos/parts/devicespart.h"
#include "pos/rules/drawer.h"
#include "pos/rules/tillports.h"

namespace sp::pos::test {

namespace st = frame::setting;

const QByteArray kPulseA("\x1b\x70\x30\x32\xfa", 5);
const QByteArray kPulseB("\x1b\x70\x00\x19\xfa", 5);
const QByteArray kTail("\x0a\x05\x01", 3);

// The settings as their digits are stored (blank or any other character: none of the options).
DrawerSettings digits(const char* mode, const char* rcpprint = "", const char* invport = "") {
  auto at = [](const char* v) { return char16_t(*v ? *v : ' '); };
  return {st::option<st::InvoicePrinting>(at(mode)), st::option<st::ReceiptPrint>(at(rcpprint)),
          st::option<st::InvoicePort>(at(invport))};
}
// The senders on the screen's ports with the settings as they stand.
void send(OrderingScreen& s, DrawerSender sender) { sendDrawer(tillPorts(s), sender, DrawerSettings::read()); }

TEST(DrawerSenders, TheTableOfSenders) {
  struct Case {
    DrawerSender sender;
    const char *mode, *rcpprint, *invport;
    DrawerPort port;
    QList<QByteArray> bytes;
  };
  const QByteArray eject("\x0c", 1);
  const Case cases[] = {
      {DrawerSender::DrawerKey, "2", "", "", DrawerPort::Box, {kPulseA, kTail}},
      {DrawerSender::DrawerKey, "4", "", "", DrawerPort::Box, {kPulseB, kTail}},
      {DrawerSender::DrawerKey, " ", "", "", DrawerPort::Box, {kPulseB, kTail}},
      {DrawerSender::AfterSave, "2", "2", "", DrawerPort::Box, {kPulseA, kTail}},
      {DrawerSender::AfterSave, "4", "2", "", DrawerPort::Box, {kPulseB, kTail}},
      {DrawerSender::AfterSave, "4", "1", "", DrawerPort::None, {}},
      {DrawerSender::Confirmation, "4", "0", "", DrawerPort::Box, {kPulseA}},
      {DrawerSender::Confirmation, "2", "0", "", DrawerPort::None, {}},
      {DrawerSender::NothingToPrint, "2", "", "0", DrawerPort::Box, {kPulseA}},
      {DrawerSender::NothingToPrint, "2", "", "1", DrawerPort::Parallel, {kPulseA, eject}},
      {DrawerSender::NothingToPrint, "4", "", "0", DrawerPort::None, {}},
      {DrawerSender::Ticket, "3", "", "", DrawerPort::Box, {kPulseA}},
      {DrawerSender::QuickCash, "4", "", "", DrawerPort::Box, {kPulseB, kTail}},
      {DrawerSender::QuickCash, "2", "", "", DrawerPort::None, {}},
  };
  int i = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(i++);
    const DrawerUse u = drawerUse(c.sender, digits(c.mode, c.rcpprint, c.invport));
    EXPECT_EQ(u.port, c.port);
    EXPECT_EQ(u.outputs, c.bytes);
  }
  // Mode "4" with rcpprint "2": the drawer key's bytes from the save, then pulse A; quick cash
  // sends B and the tail before its save.
  const QList<DrawerUse> confirm = checkoutDrawerUses(false, digits("4", "2"));
  ASSERT_EQ(confirm.size(), 2);
  EXPECT_EQ(confirm[0].outputs, QList<QByteArray>({kPulseB, kTail}));
  EXPECT_EQ(confirm[1].outputs, QList<QByteArray>({kPulseA}));
  const QList<DrawerUse> quick = checkoutDrawerUses(true, digits("4", "0"));
  ASSERT_EQ(quick.size(), 1);
  EXPECT_EQ(quick[0].outputs, QList<QByteArray>({kPulseB, kTail}));
}

using DrawerTest = PosFixture;

TEST_P(DrawerTest, CheckoutSendersWriteTheirBytesOnTheBoxPort) {
  sp::test::PtyPair box;
  ASSERT_TRUE(box.ok());
  frame::globals().extras.insert(QStringLiteral("_xcomport2"), frame::StoredValue::ofText(box.path()));
  OrderingScreen* s = openScreen();
  ASSERT_TRUE(s);
  s->setProp(QStringLiteral("pboxport"), 2);

  st::put(st::invprintmode, '4');
  st::put(st::rcpprint, '2');
  send(*s, DrawerSender::QuickCash);  // before the save
  send(*s, DrawerSender::AfterSave);  // after the receipts
  send(*s, DrawerSender::Confirmation);
  EXPECT_EQ(box.read(21), kPulseB + kTail + kPulseB + kTail + kPulseA);

  st::put(st::invprintmode, '2');
  st::put(st::rcpprint, '1');
  send(*s, DrawerSender::AfterSave);     // nothing: receipts only
  send(*s, DrawerSender::Confirmation);  // nothing in mode "2"
  send(*s, DrawerSender::DrawerKey);
  EXPECT_EQ(box.read(8), kPulseA + kTail);
  EXPECT_TRUE(box.read(1, 100).isEmpty());
  EXPECT_TRUE(shown.isEmpty()) << shown.join(QLatin1Char('|')).toStdString();
}

TEST_P(DrawerTest, AfterTheCommitAnUnopenablePortIsANoteThatDoesNotWait) {
  const QString gone = folder() + QStringLiteral("/no-such-tty");
  frame::globals().extras.insert(QStringLiteral("_xcomport1"), frame::StoredValue::ofText(gone));
  OrderingScreen* s = openScreen();
  ASSERT_TRUE(s);
  QStringList notes, waits;
  frame::ScopedMessageSink capture([&](const frame::Message& m) {
    (m.kind == frame::MsgKind::Status ? notes : waits) << m.text;
    return 0;
  });
  st::put(st::invprintmode, '4');
  st::put(st::rcpprint, '2');
  send(*s, DrawerSender::AfterSave);
  send(*s, DrawerSender::Confirmation);
  QTRY_COMPARE(notes.size(), 2);
  EXPECT_EQ(notes[0], QStringLiteral("錢櫃無法開啟,請檢查連接埠:") + gone);
  // The cashier's own key still says so plainly.
  send(*s, DrawerSender::DrawerKey);
  QTRY_COMPARE(waits.size(), 1);
  EXPECT_EQ(waits[0], QStringLiteral("錢櫃無法開啟,請檢查連接埠:") + gone);
}

INSTANTIATE_TEST_SUITE_P(Backends, DrawerTest, ::testing::ValuesIn(sp::test::backends()), backendParamName);

}  // namespace sp::pos::test
