#pragma once
// A control's tie to one field of a cursor of its screen's workspace: "alias.field".
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

#include "forms/framework/screens/cursorplace.h"
#include "platform/db/cursor.h"

class QWidget;

namespace sp::forms {

class Binding {
 public:
  Binding() = default;
  explicit Binding(const QString& source) { set(source); }
  void set(const QString& source);
  bool isBound() const { return !alias_.isEmpty(); }
  QString alias() const { return alias_; }
  QString field() const { return field_; }
  QString source() const { return isBound() ? alias_ + QLatin1Char('.') + field_ : QString(); }

  // The cursor in the workspace of the control's form set; nullptr when not open.
  db::Cursor* cursor(const QWidget* control) const;
  // The column's type; nullptr when the cursor or the column is missing.
  const db::FieldDef* type(const QWidget* control) const;
  QVariant read(const QWidget* control) const;
  bool write(const QWidget* control, const QVariant& v) const;

 private:
  QString alias_, field_;
};

// A value as a text box shows it: numbers with the column's decimals, dates in the date
// form of the settings, logicals as "Y"/"N".
QString displayText(const db::FieldDef* type, const QVariant& v);
// What was typed, as a value of the column; nullopt when it cannot be read (a bad number).
std::optional<QVariant> parseText(const db::FieldDef* type, const QString& text);
// Whether a value of a numeric column fits its width (sign and point included, at the column's
// decimals); other values always do.
bool fitsColumn(const db::FieldDef* type, const QVariant& v);

}  // namespace sp::forms

namespace sp::forms {

// One column of every visible row, in cursor order; the current row is kept.
QList<QVariant> columnValues(db::Cursor* c, const QString& column);

// The choices of a selection drop-down over a table: a blank first (no limit), then per row in
// `order` the code, or the code and its name when `nameField` is given.
QStringList tableChoices(db::Database& db, const QString& table, const QString& order, const QString& codeField,
                         const QString& nameField = {});

}  // namespace sp::forms
