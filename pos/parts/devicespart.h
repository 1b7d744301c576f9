#pragma once
// The till's devices on the ordering screen: the customer pole display (port pdispport), the
// cash drawer (port pboxport), the sounds and the on-screen keyboard. The ports are the
// screen's properties, read at each use, so the hook file may set them.
//
// Where each port lies is a site setting of the settings file (pos/rules/siteports.h);
// `_xsoundplayer` is the sound player (default "aplay"), `_xoskcommand` the on-screen keyboard
// (default "onboard"). See docs/settings-file.md.
#include <QByteArray>
#include <QList>
#include <QString>

namespace sp::pos {

class OrderingScreen;
class TillPorts;

// The sound file as the hook names it ("zqwel.wav", "D:\POS\zqwel.wav") as a file of this
// system, and the player started on it; silent when either is missing.
void playSound(const QString& file);

// The invoice printer of the layouts (`_xinvprinter`), blank for none; and the machine's invoice
// printer, which falls back on the system's default printer.
QString siteInvoicePrinter();
QString machineInvoicePrinter();

// Starts the on-screen keyboard without waiting; nothing when it is not installed.
void startOnScreenKeyboard();

// The ports of the screen's devices, for the checkout rules; before installDevices, ports
// that write nothing.
TillPorts& tillPorts(OrderingScreen& screen);

// The screen's Devices (parts().devices) and TillPorts.
void installDevices(OrderingScreen& screen);

}  // namespace sp::pos
