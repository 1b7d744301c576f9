#pragma once
// The till's devices on the ordering screen: the customer pole display (port pdispport), the
// cash drawer (port pboxport), the sounds and the on-screen keyboard. The ports are the
// screen's properties, read at each use, so the hook file may set them.
//
// Where each COM port lies is a site setting of the settings file: `_xcomport<n>` holds the
// device of port n (default /dev/ttyS<n-1>); `_xsoundplayer` the sound player (default
// "aplay"); `_xoskcommand` the on-screen keyboard (default "onboard"). See
// docs/settings-file.md.
#include <QByteArray>
#include <QList>
#include <QString>

namespace sp::pos {

class OrderingScreen;

// The device path of COM port n (1 and up); empty for a port below 1.
QString serialDevicePath(int port);

// The sound file as the hook names it ("zqwel.wav", "D:\POS\zqwel.wav") as a file of this
// system, and the player started on it; silent when either is missing.
void playSound(const QString& file);

// Starts the on-screen keyboard without waiting; nothing when it is not installed.
void startOnScreenKeyboard();

// Writes to the drawer's port (pboxport) in the drawer key's queue: the checkout's own pulses
// and the invoice printer's stream keep their order with the key's.
void sendToBoxPort(OrderingScreen& screen, const QList<QByteArray>& outputs);
// The same after a stored bill: a port that will not open gives a status note that does not
// wait, so the next bill starts at once.
void noteToBoxPort(OrderingScreen& screen, const QList<QByteArray>& outputs);

// Fills the screen's services pole, openDrawer and play.
void installDevices(OrderingScreen& screen);

}  // namespace sp::pos
