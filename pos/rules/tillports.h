#pragma once
// The till's ports as the checkout rules write to them. An opened ordering screen gives its own
// (the devices part, over the port properties pboxport and pportname); a test gives a fake.
#include <QByteArray>
#include <QList>
#include <QString>

namespace sp::pos {

class TillPorts {
 public:
  virtual ~TillPorts() = default;
  // The drawer key: the drawer's pulses by invprintmode on the box port; an unopenable port
  // says so plainly.
  virtual void openDrawer() = 0;
  // Writes to the drawer's port (pboxport) in the drawer key's queue, so the checkout's pulses
  // and the invoice printer's stream keep their order with the key's.
  virtual void sendToBoxPort(const QList<QByteArray>& outputs) = 0;
  // The same after a stored bill: a port that will not open gives a status note that does not
  // wait, so the next bill starts at once.
  virtual void noteToBoxPort(const QList<QByteArray>& outputs) = 0;
  // The invoice printer's parallel device: the port the screen names (pportname, "lpt1" when
  // blank) as the site lays its ports out (siteports.h).
  virtual QString parallelDevicePath() const = 0;
};

}  // namespace sp::pos
