/*
 * Keeps one process-wide map from a window's name to the function that runs it, and opens windows
 * through that map. Names are trimmed and lower-cased when stored and when looked up, so " SeekCtm
 * " finds seekctm. openWindow tries the map first, dropping the picker's answer, and falls back to
 * the screen registry.
 */
#include "forms/framework/search/pickers.h"

#include <QHash>
#include <QWidget>

#include "frame/menus/screens.h"

namespace sp::forms {

void registerBuiltinPickers();  // seek windows and the calendar (seekwindows.cpp)
void registerPrintPickers();    // getppage (printpanel.cpp)

namespace {

QHash<QString, Picker>& table() {
  static QHash<QString, Picker> t;
  static bool builtins = false;
  if (!builtins) {
    // Set before the two calls below: what they register comes back through table(), which would
    // otherwise recurse without end.
    builtins = true;
    registerBuiltinPickers();
    registerPrintPickers();
  }
  return t;
}

}  // namespace

void registerPicker(const QString& name, Picker picker) { table()[name.trimmed().toLower()] = std::move(picker); }

void unregisterPicker(const QString& name) { table().remove(name.trimmed().toLower()); }

bool hasPicker(const QString& name) { return table().contains(name.trimmed().toLower()); }

QStringList pickerNames() {
  QStringList names = table().keys();
  names.sort();
  return names;
}

std::optional<QVariant> openPicker(const QString& name, const PickRequest& request) {
  auto it = table().constFind(name.trimmed().toLower());
  if (it == table().constEnd()) return std::nullopt;
  const Picker p = *it;  // a window may register others while it runs
  return p(request);
}

// Only a string counts, and it must match the marker exactly, in case and without padding.
bool isNoShow(const QVariant& answer) {
  return answer.typeId() == QMetaType::QString && answer.toString() == QLatin1String(kNoShow);
}

bool hasWindow(const QString& name) { return hasPicker(name) || frame::ScreenRegistry::instance().exists(name); }

void openWindow(const QString& name, const PickRequest& request) {
  if (hasPicker(name)) {
    openPicker(name, request);
    return;
  }
  frame::ScreenRegistry::instance().open(name);
}

}  // namespace sp::forms
