#pragma once
// Pick windows by name. A field opens the window its properties name (pshowform,
// pcalenform ...) with its value and the window's top row and left column, in
// character cells, and takes back the window's answer: a value, or "NOSHOW" when the
// user quit without choosing. The framework's seek windows and the calendar are
// registered here; the other subsystems register theirs (seekctm, seekgood ...).
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>

namespace sp::forms {

class FormSet;

inline constexpr char kNoShow[] = "NOSHOW";

struct PickRequest {
  FormSet* caller = nullptr;  // the pick window works in the caller's data workspace
  QVariant value;             // the field's value (a code untrimmed, a date ...)
  int row = 5;                // top of the window, in character rows
  int col = 20;               // left edge, in character columns
  QVariantList extra;         // further arguments some windows take (the photo form's type)
};

using Picker = std::function<QVariant(const PickRequest&)>;

// Replaces a window of the same name (names are not case-sensitive).
void registerPicker(const QString& name, Picker picker);
void unregisterPicker(const QString& name);
bool hasPicker(const QString& name);
// Every registered name, in lower case, sorted.
QStringList pickerNames();
// The window's answer; nullopt when no window of that name exists.
std::optional<QVariant> openPicker(const QString& name, const PickRequest& request);

bool isNoShow(const QVariant& answer);

// A window another part registers by name, as a picker (with a request) or as a screen.
bool hasWindow(const QString& name);
// Opens it: its picker when it has one, else its screen (with every right).
void openWindow(const QString& name, const PickRequest& request);

}  // namespace sp::forms
