#pragma once
// Where the site's devices lie: named values of the settings file (docs/settings-file.md), read
// from the globals the caller passes. `_xcomport<n>` is the device of COM port n (default
// /dev/ttyS<n-1>), `_xlpt<n>` that of printer port n (default /dev/lp<n-1>), `_xinvprinter`
// the invoice printer of the layouts.
#include <QString>

namespace sp::frame {
struct Globals;
}

namespace sp::pos {

// A named text of the settings file, trimmed; the fallback when missing, blank or no text.
QString siteText(const frame::Globals& g, const QString& name, const QString& fallback = {});

// The device path of COM port n (1 and up); empty for a port below 1.
QString serialDevicePath(int port, const frame::Globals& g);

// The printer port's device: "lpt<n>" is `_xlpt<n>`; any other name is taken as the device's
// path.
QString parallelDevicePath(const QString& portName, const frame::Globals& g);

// The invoice printer of the layouts, blank for none.
QString invoicePrinter(const frame::Globals& g);

}  // namespace sp::pos
