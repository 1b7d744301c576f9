/*
 * Turns port numbers and names into device paths, letting a named site value override the built-in
 * default through siteText.
 */
#include "pos/rules/siteports.h"

#include <optional>

#include "frame/settings/globals.h"

namespace sp::pos {

QString siteText(const frame::Globals& g, const QString& name, const QString& fallback) {
  const std::optional<frame::StoredValue> v = g.variable(name);
  if (!v || v->type != frame::StoredValue::Type::Text || v->text.trimmed().isEmpty()) return fallback;
  return v->text.trimmed();
}

// Port 3 reads _xcomport3 and falls back to /dev/ttyS2, as the device files count from 0.
QString serialDevicePath(int port, const frame::Globals& g) {
  if (port < 1) return {};
  return siteText(g, QStringLiteral("_xcomport%1").arg(port), QStringLiteral("/dev/ttyS%1").arg(port - 1));
}

// "LPT2" reads _xlpt2, else /dev/lp1; "lpt", "lpt0" and "lptx" come back as they are, trimmed.
QString parallelDevicePath(const QString& portName, const frame::Globals& g) {
  const QString name = portName.trimmed();
  if (name.size() > 3 && name.left(3).compare(QLatin1String("lpt"), Qt::CaseInsensitive) == 0) {
    bool ok = false;
    const int n = name.mid(3).toInt(&ok);
    if (ok && n >= 1) return siteText(g, QStringLiteral("_xlpt%1").arg(n), QStringLiteral("/dev/lp%1").arg(n - 1));
  }
  return name;
}

QString invoicePrinter(const frame::Globals& g) { return siteText(g, QStringLiteral("_xinvprinter")); }

}  // namespace sp::pos
