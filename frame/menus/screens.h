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

// True when the screen named by the part of `path` before its first "." is open
// ("ctm.form1.name" asks for the screen ctm).
bool isnullobj(const QString& path);

}  // namespace sp::frame

// The registry has its own header; this one brings it.
#include "frame/menus/screenregistry.h"
