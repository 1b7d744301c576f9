#pragma once
// The screens of the program by name: each area registers its screens with a factory;
// the menus open them by name with their menu pair, and find them while they are
// open, so that a bar is disabled while its screen is open.
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>

class QWidget;

namespace sp::frame {

// The two numbers a menu bar hands its screen: its coordinates in the rights matrix.
struct MenuPair {
  int pad = 0;
  int entry = 0;
  bool operator==(const MenuPair& o) const = default;
};

// A screen opened without arguments holds every right.
using ScreenArgs = std::optional<MenuPair>;

enum class ScreenMode {
  Modeless,  // opens beside the others; open() returns at once
  Modal,     // holds the input; open() returns when it has closed
};

// Makes the screen's window (nullptr to refuse opening, after the screen's own message).
// The registry owns nothing of it: the window is deleted when it closes.
using ScreenFactory = std::function<QWidget*(const ScreenArgs& args)>;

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

// True when the screen named by the part of `path` before its first "." is open
// ("ctm.form1.name" asks for the screen ctm).
bool isnullobj(const QString& path);

}  // namespace sp::frame
