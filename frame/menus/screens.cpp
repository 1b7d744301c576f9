#include "frame/menus/screens.h"

#include <QWidget>

namespace sp::frame {

bool isnullobj(const QString& path) {
  const QString name = path.section(QLatin1Char('.'), 0, 0);
  return !name.trimmed().isEmpty() && ScreenRegistry::instance().isOpen(name);
}

}  // namespace sp::frame
