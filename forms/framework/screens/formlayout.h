#pragma once
// A declared layout: a screen states its fields as data (object name, caption, bound field,
// width in characters, kind, tooltip, buttons beside it) and their arrangement as rows of
// cells, optionally in titled sections; FormBuilder makes the controls of inputs.h and
// keyfield.h from it, sizes each box from its width in the screen's font, lines captions and
// boxes up on one grid and, when the whole does not fit the screen, wraps the sections into
// column groups, pages or a scrolling area. See docs/screens.md.
#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

#include "forms/framework/controls/keyfield.h"
#include "forms/framework/screens/memberslot.h"
#include "frame/settings/decimals.h"

class QFontMetrics;
class QGridLayout;
class QHBoxLayout;
class QPushButton;

namespace sp::forms {

class FormSet;

// A button beside a field or in the form's button row.
struct SideButton {
  SideButton() = default;
  SideButton(QString name, QString caption, QString tip = {}, QString accessible = {},
             std::function<void()> clicked = {}, QString icon = {}, QChar letter = {})
      : name(std::move(name)),
        caption(std::move(caption)),
        tip(std::move(tip)),
        accessible(std::move(accessible)),
        clicked(std::move(clicked)),
        icon(std::move(icon)),
        letter(letter) {}
  QString name;        // object name
  QString caption;     // its text ("..." for a picker); blank with an icon
  QString tip;         // tooltip
  QString accessible;  // accessible name: blank takes the caption, else the tip
  std::function<void()> clicked;
  QString icon;                  // a picture of the jpg folder, shown instead of the caption when present
  QChar letter;                  // access letter after the caption
  ActsIn acts = ActsIn::Always;  // disabled in the edit states it cannot act in
  bool shown = true;             // false: made hidden
  MemberSlot member;             // the member it fills

  SideButton& actingIn(ActsIn when) {
    acts = when;
    return *this;
  }
  // Made hidden unless `on` (a button of a setting or of a window this build may lack).
  SideButton& shownWhen(bool on) {
    shown = on;
    return *this;
  }
  template <class T>
  SideButton& into(T** m) {
    member = MemberSlot(m);
    return *this;
  }
};

enum class FieldKind {
  Text,     // LabeledText
  Key,      // KeyField with its KeyLookup
  Number,   // LabeledText held to a picture
  Date,     // LabeledText with the calendar on double-click
  Check,    // CheckBox (its caption is its own text)
  Combo,    // ComboBox over one column of a cursor
  Remark,   // RemarkBox of some lines
  Options,  // OptionGroup
  Spin,     // SpinBox
  Box,      // a bare TextBox (a part beside another field)
  Note,     // a plain label: a unit or a hint beside a box
  Widget,   // a ready-made control placed as it is
};

struct Field {
  FieldKind kind = FieldKind::Text;
  QString name;                         // object name
  QString caption;                      // caption in the grid; also the accessible name
  QString source;                       // bound field "alias.field"
  int width = 0;                        // Big5 bytes (a Chinese character counts two); 0 = the bound column's width
  int span = 1;                         // columns of the row the cell takes
  int rowSpan = 1;                      // rows it takes (a picture beside several rows); later rows skip its columns
  QString tip;                          // tooltip of the box
  QString accessible;                   // the box's accessible name when it is not the caption
  KeyLookup lookup;                     // Key
  QString picture;                      // Number: a fixed picture "99999.99"
  std::optional<frame::Figure> figure;  // Number: the picture and decimals the settings give it
  QStringList options;                  // Options: the buttons' captions
  QString listAlias, listColumn;        // Combo: the choices
  int lines = 3;                        // Remark: the lines shown
  int maxChars = 0;                     // the characters a box takes; 0: no limit
  int minimum = 0, maximum = 999;       // Spin
  bool phrase = false;                  // double-click opens the phrase pickers
  bool readOnly = false;                // shows only
  bool editable = true;                 // Combo: typing allowed
  QWidget* widget = nullptr;            // Widget
  QWidget* ownCaption = nullptr;        // Widget: its own leading caption label, put in the caption column
  QList<Field> parts;                   // further controls in the same cell (a spinner, a unit)
  QList<SideButton> buttons;            // buttons at the right of the cell
  MemberSlot member;                    // the member it fills
  bool shown = true;                    // false: the control is made hidden (a hook may show it)
  bool todayWhenBlank = false;          // entering it empty puts the working date in
  std::function<QVariant(const QDate&)> todayAs;  // what it stores of that date (blank: the date)

  static Field text(const QString& name, const QString& caption, const QString& source, int width = 0);
  static Field key(const QString& name, const QString& caption, const QString& source, const KeyLookup& lookup,
                   int width = 0);
  static Field number(const QString& name, const QString& caption, const QString& source, const QString& picture);
  static Field number(const QString& name, const QString& caption, const QString& source, frame::Figure kind,
                      int width = 0);
  static Field date(const QString& name, const QString& caption, const QString& source);
  static Field check(const QString& name, const QString& caption, const QString& source);
  static Field combo(const QString& name, const QString& caption, const QString& source, const QString& listAlias,
                     const QString& listColumn, int width = 0);
  static Field remark(const QString& name, const QString& caption, const QString& source, int lines = 3);
  static Field optionGroup(const QString& name, const QString& caption, const QString& source,
                           const QStringList& options);
  static Field spin(const QString& name, const QString& caption, const QString& source, int minimum, int maximum);
  static Field box(const QString& name, const QString& accessible, const QString& source, int width = 0);
  static Field note(const QString& text, const QString& name = QStringLiteral("hint"));
  static Field control(QWidget* widget, const QString& caption = {});

  // Chained settings, for declaring a field in one expression.
  Field& spans(int columns) {
    span = columns;
    return *this;
  }
  Field& tall(int rows) {
    rowSpan = rows;
    return *this;
  }
  Field& labelled(const QString& c) {
    caption = c;
    return *this;
  }
  Field& tooltip(const QString& t) {
    tip = t;
    return *this;
  }
  Field& named(const QString& accessibleName) {
    accessible = accessibleName;
    return *this;
  }
  Field& withPhrase(bool on = true) {
    phrase = on;
    return *this;
  }
  Field& shownOnly(bool on = true) {
    readOnly = on;
    return *this;
  }
  Field& wide(int bytes) {
    width = bytes;
    return *this;
  }
  // Typing is held to this many characters (a criterion counted to its field's width).
  Field& maxLength(int chars) {
    maxChars = chars;
    return *this;
  }
  // A text or a bare box that holds a number of this kind: its picture (width and decimals) and
  // the decimals it keeps of the typing come from the settings when the form opens.
  Field& as(frame::Figure kind) {
    if (this->kind == FieldKind::Text) this->kind = FieldKind::Number;
    figure = kind;
    picture.clear();
    return *this;
  }
  // The same held to a fixed picture (a rate "99999.9999", points "999999999").
  Field& withPicture(const QString& p) {
    if (this->kind == FieldKind::Text) this->kind = FieldKind::Number;
    figure.reset();
    picture = p;
    return *this;
  }
  Field& with(const Field& part) {
    parts << part;
    return *this;
  }
  // A ready-made control whose first part is its caption (a range's "從" label): that label
  // takes the column's caption width, so the control's box lines up with the others.
  Field& captionedBy(QWidget* label) {
    ownCaption = label;
    return *this;
  }
  Field& button(const SideButton& b) {
    buttons << b;
    return *this;
  }
  // The member the control fills (see MemberSlot): Field::text(...).into(&nameBox_).
  template <class T>
  Field& into(T** m) {
    member = MemberSlot(m);
    return *this;
  }
  // Made hidden unless `on`: a custom field not in use, a column a setting leaves out.
  Field& shownWhen(bool on) {
    shown = on;
    return *this;
  }
  // A box that, entered empty while the record is open, takes the working date: the date
  // itself, or what `as` makes of it for a field that stores the date otherwise.
  Field& todayWhenEmpty(std::function<QVariant(const QDate&)> as = {}) {
    todayWhenBlank = true;
    todayAs = std::move(as);
    return *this;
  }
};

using Row = QList<Field>;

// How a section's controls take the focus: along each row, or down each column.
enum class TabFlow { ByRows, ByColumns };

struct Section {
  QString title;  // blank: no heading (the section joins the grid of the one before)
  QList<Row> rows;
  TabFlow tabFlow = TabFlow::ByRows;
  QString name = {};     // object name of its group box (a titled section), for the hook and the tests
  bool ownGrid = false;  // untitled, yet on a grid of its own (a table of boxes under the fields)
};

struct FormLayout {
  QList<Section> sections;
  QList<SideButton> commands;  // the form's button row, above the command bars
  bool helpBar = false;        // the help bar fhelp1 at the right of that row
  bool atTop = false;          // the fields go above what the body holds already (a row over a base's)
};

}  // namespace sp::forms

// The builder has its own header; this one brings it.
#include "forms/framework/screens/formbuilder.h"
