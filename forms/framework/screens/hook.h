#pragma once
// Hook files: prg/Scr_<form>, a list of property assignments a site writes to rename
// captions and set properties of one screen without changing the program. Nothing in a
// hook file runs as code: each line names an object by its member names, one property of
// an allow-list, and a literal value (format in docs/hook-files.md).
#include <QColor>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

#include "platform/db/decimal.h"

namespace sp::forms {

// A property a screen lets its hook set (taste captions and prices, device ports ...),
// with its initial value; the value's type (text, number, logical, colour) is the type
// the hook must give.
void declareHookProperty(QObject* object, const QString& name, const QVariant& initial);
QStringList hookProperties(const QObject* object);
bool isHookProperty(const QObject* object, const QString& name);

struct HookValue {
  enum class Kind { Text, Number, Logical, Color };
  Kind kind = Kind::Text;
  QString text;
  db::Decimal number;
  bool logical = false;
  QColor color;
};

// One literal: "text", 'text', [text], a number, .T./.F./true/false, RGB(r,g,b).
std::optional<HookValue> parseHookValue(const QString& literal);

struct HookError {
  int line = 0;     // 1-based line of the file
  QString message;  // what was wrong, for the log
};

// Applies the assignments of `text` in order to the objects under `root`, whose own name
// in paths may be any of rootNames (and "ookey", "thisform", "thisformset"). Stops at the
// first line that cannot be read or applied; the lines before it stay applied.
std::optional<HookError> runHookText(QObject* root, const QString& text, const QStringList& rootNames = {});

// The same reading without setting anything: whether every line would apply to `root`
// (the object, a property its hook may set, a readable value). The adjust window checks
// a hook with it before saving. With no root (the screen is not at hand) only the form of
// each line is checked: an assignment to a member path of a readable value.
std::optional<HookError> checkHookText(QObject* root, const QString& text, const QStringList& rootNames = {});

// The hook file of a screen in the prg folder of the program folder; the name is matched
// without regard to case. Empty when there is none.
QString hookFilePath(const QString& hookName);

// Runs the file when it exists. On an error shows "W調整程式" + path + "有誤,請修正" and
// returns false; the screen opens all the same.
bool runHookFile(QObject* root, const QString& path, const QStringList& rootNames = {});

}  // namespace sp::forms
