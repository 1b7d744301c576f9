#pragma once
#include <QDate>
#include <QLineEdit>
#include <QWidget>
#include <functional>
#include <optional>

#include "forms/framework/controls/controlbase.h"
#include "forms/framework/screens/binding.h"
#include "frame/settings/decimals.h"

namespace sp::forms {

// stextbox: a text box bound to a field. Double-click opens the phrase picker
// (enablePhrase) or the calendar (enableCalendar); right-click the edit menu.
class TextBox : public QLineEdit, public StateControl, public DataControl {
  Q_OBJECT
 public:
  explicit TextBox(QWidget* parent = nullptr);
  void bind(const QString& source) { binding_.set(source); }
  const Binding& binding() const { return binding_; }

  // A main-key box is open only while adding; an always-closed box only shows.
  void setMainKey(bool on) { mainKey_ = on; }
  bool mainKey() const { return mainKey_; }
  void setAlwaysClosed(bool on) { alwaysClosed_ = on; }
  bool isOpen() const;

  bool enablePhrase = false;                         // penablephrase
  bool enableCalendar = false;                       // penablecalendar
  QString showForm = QStringLiteral("seekphra");     // pshowform
  QString calenForm = QStringLiteral("zqcalendar");  // pcalenform
  int showRow = 5, showCol = 20;                     // pshowrow, pshowcol

  // The value as the column types it (text when unbound).
  QVariant value() const;
  void setValue(const QVariant& v);
  const db::FieldDef* fieldType() const { return binding_.type(this); }
  // Shows a number with this many decimals instead of its column's (amounts in the screen's
  // amount decimals) when it has no more than that; -1 keeps the column's.
  void setDisplayDecimals(int decimals) { displayDecimals_ = decimals; }
  // A number box held to a picture such as "99999.9999": typing is held to the picture's whole
  // digits and a point (and a sign when `negative`); the number shows with the picture's
  // decimals, and one typed with more is rounded to them (halves away from zero) when it is
  // written or the box is left. A bound box never takes more decimals than its column holds.
  void setNumberPicture(const QString& picture, bool negative = false);
  // A number box of a kind whose decimals the settings give: the kind's picture with the
  // decimals `d` holds (read when the form opens); such a number may be negative.
  void setFigure(frame::Figure kind, const frame::Decimals& d);
  // The kind it was given; none for a fixed picture or a box that holds no number.
  std::optional<frame::Figure> figure() const { return figure_; }
  // The decimals a number typed here keeps; -1 when it is no number box.
  int acceptedDecimals() const;
  // An unbound number box: the typed number (what its text begins with) at the accepted
  // decimals, and a number shown with them.
  db::Decimal number() const;
  void setNumber(const db::Decimal& v);

  // What a double-click does (a labelled field replaces it with its own pickers).
  std::function<void()> onDoubleClick;
  void defaultDoubleClick();

  void applyState(EditState state) override;
  void refreshFromData() override;
  void flushToData() override;

 signals:
  // The focus came into the open box (the reason says whether a window or popup coming
  // back brought it); sent before the box takes it, so a value put in now shows as entered.
  void entered(Qt::FocusReason reason);
  // The focus left the box: sent while Qt is still moving it, after what was typed is
  // written; a receiver that brings the focus back or opens a window takes left() instead.
  void focusLeft(Qt::FocusReason reason);
  // The user moved the focus out of the box and what was typed is written: sent once the
  // focus change is over, so a receiver may bring the focus back or open a window. A code
  // box sends it only after its code was accepted.
  void left();

 protected:
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  void contextMenuEvent(QContextMenuEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  // Sends left() once the current focus change is over.
  void announceLeft();
  bool dirty_ = false;  // typed since it was last read or written

 private:
  QString shown(const QVariant& v) const;

  // A number of a number box at the accepted decimals.
  QVariant accepted(const QVariant& v) const;

  Binding binding_;
  bool mainKey_ = false;
  bool alwaysClosed_ = false;
  int displayDecimals_ = -1;
  int pictureDecimals_ = -1;  // a number box's, -1 for any other box
  std::optional<frame::Figure> figure_;
};

// An empty box entered by the user while it is open (the record being added or edited) takes
// the working date: the date itself, or what `as` makes of it for a field that stores the date
// otherwise. A bound box writes it into its row (none: nothing); an unbound one only shows it.
void takeTodayWhenEmpty(TextBox* box, std::function<QVariant(const QDate&)> as = {});

// Appends the answer of the phrase pickers to the field: the phrase rows of `group` (and
// of "共用片語" and "COMMDATA") selected for the lookphrase window, or the seekphra window
// when setting 106 is "0". `trimAnswer` trims the chosen phrase before appending it.
void pickPhrase(TextBox* box, const QString& group, const QString& showForm, const QString& lookForm, int row, int col,
                bool trimAnswer);
// The calendar: a chosen date (not empty) becomes the box's value.
void pickCalendar(TextBox* box, const QString& calenForm);

}  // namespace sp::forms
