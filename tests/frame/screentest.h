#pragma once
// Stand-in screens for the menu tests: each records how it was opened and is a plain
// window that the test closes.
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "frame/menus/screens.h"

namespace sp::frame::test {

struct OpenedScreen {
  QString name;
  ScreenArgs args;
};

class StandInScreens {
 public:
  ~StandInScreens() {
    ScreenRegistry& r = ScreenRegistry::instance();
    for (const QString& n : registered_) {
      if (QWidget* w = r.openScreen(n)) delete w;
      r.unregisterScreen(n);
    }
  }

  void add(const QString& name) {
    registered_ << name;
    ScreenRegistry::instance().registerScreen(name, [this, name](const ScreenArgs& args) -> QWidget* {
      opened << OpenedScreen{name, args};
      auto* w = new QWidget;
      w->setWindowTitle(name);
      return w;
    });
  }
  void add(const QStringList& names) {
    for (const QString& n : names) add(n);
  }
  void close(const QString& name) {
    if (QWidget* w = ScreenRegistry::instance().openScreen(name)) delete w;
  }

  QList<OpenedScreen> opened;

 private:
  QStringList registered_;
};

}  // namespace sp::frame::test
