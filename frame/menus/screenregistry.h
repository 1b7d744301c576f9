#pragma once
// The screens by form name: what makes each, which are open, and the window above which they open.
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "frame/menus/screens.h"

class QWidget;

namespace sp::frame {

class ScreenRegistry : public QObject {
  Q_OBJECT
 public:
  static ScreenRegistry& instance();

  // A second registration under the same name replaces the first.
  void registerScreen(const QString& name, ScreenFactory factory, ScreenMode mode = ScreenMode::Modeless);
  void unregisterScreen(const QString& name);
  bool exists(const QString& name) const;
  QStringList names() const;

  // Makes and shows the screen and keeps it under its name until its window is
  // destroyed. A modal screen is waited for; then nullptr is returned. nullptr
  // also when the name is unknown or the factory refused.
  QWidget* open(const QString& name, const ScreenArgs& args = std::nullopt);
  // The same with arguments that the screen reads while it is made (the caller's customer,
  // document number ...): its factory finds them in openingParams().
  QWidget* open(const QString& name, const ScreenArgs& args, const QVariantList& params);
  // The arguments of the screen being made now; empty outside a factory.
  QVariantList openingParams() const { return opening_; }

  bool isOpen(const QString& name) const;
  QWidget* openScreen(const QString& name) const;
  QStringList openScreens() const;
  // Brings an open screen to the front; false when it is not open.
  bool raise(const QString& name) const;

  // The window that owns the screens' windows (the main window), so that they stay above it.
  void setHost(QWidget* host);
  QWidget* host() const { return host_; }

 signals:
  void openScreensChanged();

 private:
  ScreenRegistry() = default;
  struct Entry {
    ScreenFactory factory;
    ScreenMode mode = ScreenMode::Modeless;
  };
  QHash<QString, Entry> entries_;
  QHash<QString, QPointer<QWidget>> open_;
  QPointer<QWidget> host_;
  QVariantList opening_;
};

}  // namespace sp::frame
