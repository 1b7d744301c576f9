#include "pos/parts/devicespart.h"

#include <QObject>
#include <QPrinterInfo>
#include <optional>

#include "frame/messages/msgbox.h"
#include "frame/settings/globals.h"
#include "frame/settings/settingscatalog.h"
#include "frame/startup/startup.h"
#include "platform/db/decimal.h"
#include "platform/devices/devicebytes.h"
#include "platform/devices/launcher.h"
#include "platform/devices/serialsink.h"
#include "pos/orderingscreen.h"
#include "pos/rules/siteports.h"
#include "pos/rules/tillports.h"

namespace sp::pos {

namespace {

namespace st = frame::setting;

const QString kPole = QStringLiteral("pole");
const QString kDrawer = QStringLiteral("drawer");
const QString kBox = QStringLiteral("box");
const QString kBoxNote = QStringLiteral("boxnote");

QString siteText(const QString& name, const QString& fallback) {
  return pos::siteText(frame::globals(), name, fallback);
}

// Before the devices are installed: nothing is written.
class NoPorts : public TillPorts {
 public:
  void openDrawer() override {}
  void sendToBoxPort(const QList<QByteArray>&) override {}
  void noteToBoxPort(const QList<QByteArray>&) override {}
  QString parallelDevicePath() const override { return {}; }
};

// The devices of one opening of the screen: their writer threads end with it.
class TillDevices : public QObject, public TillPorts, public Devices {
 public:
  explicit TillDevices(OrderingScreen& screen) : QObject(&screen), screen_(screen), sink_(this) {
    connect(&sink_, &devices::SerialSink::failed, this,
            [this](const QString& kind, const QString& path, const QString&) { failed(kind, path); });
  }

  void pole(const QString& line1, const QString& line2) override {
    const int port = portOf("pdispport", 0);
    if (port < 1 || st::poleDisplay() != st::PoleDisplay::Com) return;
    sink_.send(serialDevicePath(port, frame::globals()), {devices::poleBytes(line1, line2)}, kPole, true);
  }

  void play(const QString& file) override { playSound(file); }

  void openDrawer() override {
    boxPort(devices::drawerOutputs(st::invoicePrinting() == st::InvoicePrinting::InvoicePrinter), kDrawer);
  }
  void sendToBoxPort(const QList<QByteArray>& outputs) override { boxPort(outputs, kBox); }
  void noteToBoxPort(const QList<QByteArray>& outputs) override { boxPort(outputs, kBoxNote); }
  QString parallelDevicePath() const override {
    QString port = screen_.prop(QStringLiteral("pportname")).toString().trimmed();
    if (port.isEmpty()) port = QStringLiteral("lpt1");
    return pos::parallelDevicePath(port, frame::globals());
  }

  void boxPort(const QList<QByteArray>& outputs, const QString& kind) {
    const int port = portOf("pboxport", 1);
    if (port < 1) return;
    sink_.send(serialDevicePath(port, frame::globals()), outputs, kind);
  }

 private:
  int portOf(const char* property, int fallback) const {
    // The hook file sets a port as the property was declared: a whole number or a Decimal.
    const QVariant v = screen_.prop(QString::fromLatin1(property));
    if (!v.isValid()) return fallback;
    if (v.metaType() == QMetaType::fromType<db::Decimal>()) return int(v.value<db::Decimal>().toLongLong());
    bool ok = false;
    const int n = v.toString().trimmed().toInt(&ok);
    return ok ? n : fallback;
  }

  // An unopenable device never stops the cashier: the drawer says so at every press, the
  // display once per opening of the screen (it is written at every add).
  void failed(const QString& kind, const QString& path) {
    if (kind == kDrawer) {
      frame::msgbox(QStringLiteral("S 錢櫃無法開啟,請檢查連接埠:") + path);
    } else if (kind == kBoxNote) {
      frame::msgbox(QStringLiteral("C錢櫃無法開啟,請檢查連接埠:") + path);
    } else if (kind == kBox) {
      frame::msgbox(QStringLiteral("S 發票機或錢櫃無法開啟,請檢查連接埠:") + path);
    } else if (kind == kPole && !poleReported_) {
      poleReported_ = true;
      frame::msgbox(QStringLiteral("S 客戶顯示器無法開啟,請檢查連接埠:") + path);
    }
  }

  OrderingScreen& screen_;
  devices::SerialSink sink_;
  bool poleReported_ = false;
};

}  // namespace

void playSound(const QString& file) {
  if (file.trimmed().isEmpty()) return;
  const QString local =
      frame::mapLegacyPath(file.trimmed(), frame::PathRoots::fromEnvironment(), frame::programFolder());
  devices::playSound(siteText(QStringLiteral("_xsoundplayer"), QStringLiteral("aplay")), local);
}

QString siteInvoicePrinter() { return invoicePrinter(frame::globals()); }

QString machineInvoicePrinter() {
  const QString name = siteInvoicePrinter();
  return name.isEmpty() ? QPrinterInfo::defaultPrinterName() : name;
}

void startOnScreenKeyboard() {
  devices::startDetached(siteText(QStringLiteral("_xoskcommand"), QStringLiteral("onboard")));
}

TillPorts& tillPorts(OrderingScreen& screen) {
  if (QObject* d = screen.findChild<QObject*>(QStringLiteral("tillDevices"), Qt::FindDirectChildrenOnly))
    return *static_cast<TillDevices*>(d);
  static NoPorts none;
  return none;
}

void installDevices(OrderingScreen& screen) {
  auto* d = new TillDevices(screen);
  d->setObjectName(QStringLiteral("tillDevices"));
  // The screen owns the devices as its child; the parts reach them through a handle that
  // leaves the object to the screen.
  screen.parts().devices = std::shared_ptr<Devices>(std::shared_ptr<Devices>(), d);
}

}  // namespace sp::pos
