#pragma once
// The input family every screen takes its fields from. Each follows the edit state of
// its form set (open only while adding or editing), shows a field of a cursor of the
// screen's workspace and writes what is typed back into the cursor's current row.
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QWidget>
#include <functional>
#include <optional>

#include "forms/framework/binding.h"
#include "forms/framework/buttons.h"
#include "forms/framework/controlbase.h"
#include "frame/settings/decimals.h"

class QCalendarWidget;
class QRadioButton;

namespace sp::forms {

// The edit state a control follows: its form set's, or open when it stands alone.
EditState stateOf(const QWidget* control);
// A focus change the user made, not a window or popup coming and going.
inline bool userFocusChange(Qt::FocusReason reason) {
  return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

// slabel: the plain label.
class Label : public QLabel {
  Q_OBJECT
 public:
  explicit Label(const QString& caption = QStringLiteral("欄位說明"), QWidget* parent = nullptr);
  Q_INVOKABLE void setCaption(const QString& caption);
 signals:
  void doubleClicked();

 protected:
  void mouseDoubleClickEvent(QMouseEvent* e) override;
};

// A picture that answers a double-click (the goods photo beside a document's lines).
class Picture : public QLabel {
  Q_OBJECT
 public:
  explicit Picture(QWidget* parent = nullptr) : QLabel(parent) {}
 signals:
  void doubleClicked();

 protected:
  void mouseDoubleClickEvent(QMouseEvent* e) override;
};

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

// getkey: a caption label and a text box, with the phrase, calendar, photo and
// spreadsheet pickers on double-click (the first flag that is on chooses).
class LabeledText : public QWidget {
  Q_OBJECT
 public:
  LabeledText(const QString& caption, const QString& source = {}, QWidget* parent = nullptr);
  Label* label() const { return label_; }
  TextBox* box() const { return box_; }
  QString caption() const { return label_->text(); }
  Q_INVOKABLE void setCaption(const QString& caption);

  bool enablePhrase = false, enableCalendar = false, enablePhoto = false, enableExcel = false;
  QString showForm = QStringLiteral("seekphra");
  QString lookForm = QStringLiteral("lookphrase");  // plookform
  QString calenForm = QStringLiteral("zqcalendar");
  QString photoForm = QStringLiteral("showphoto");  // pphotoform
  int showRow = 5, showCol = 20, photoType = 1;

  void pick();  // what a double-click on the box does

 private:
  Label* label_;
  TextBox* box_;
};

// Appends the answer of the phrase pickers to the field: the phrase rows of `group` (and
// of "共用片語" and "COMMDATA") selected for the lookphrase window, or the seekphra window
// when setting 106 is "0". `trimAnswer` trims the chosen phrase before appending it.
void pickPhrase(TextBox* box, const QString& group, const QString& showForm, const QString& lookForm, int row, int col,
                bool trimAnswer);
// The calendar: a chosen date (not empty) becomes the box's value.
void pickCalendar(TextBox* box, const QString& calenForm);

// chkbox
class CheckBox : public QCheckBox, public StateControl, public DataControl {
  Q_OBJECT
 public:
  explicit CheckBox(const QString& caption = QStringLiteral("說明"), const QString& source = {},
                    QWidget* parent = nullptr);
  void bind(const QString& source) { binding_.set(source); }
  Q_INVOKABLE void setCaption(const QString& caption);
  void applyState(EditState state) override;
  void refreshFromData() override;
  void flushToData() override;

 private:
  Binding binding_;
};

// combo: a drop-down list of one column of a cursor (a _cv list), bound to a field.
class ComboBox : public QComboBox, public StateControl, public DataControl {
  Q_OBJECT
 public:
  explicit ComboBox(const QString& source = {}, QWidget* parent = nullptr);
  void bind(const QString& source) { binding_.set(source); }
  // The choices: column `column` of every row of the cursor `alias` (read at every redisplay).
  // With `nameColumn` the open list shows each code with its name beside it; the box and the
  // field still take the code alone.
  void setList(const QString& alias, const QString& column, const QString& nameColumn = {});
  void setItems(const QStringList& items);
  void applyState(EditState state) override;
  void refreshFromData() override;
  void flushToData() override;

 signals:
  // The focus came into or left the box (the reason says whether a window or popup coming
  // and going moved it); sent while Qt is still moving it.
  void entered(Qt::FocusReason reason);
  void focusLeft(Qt::FocusReason reason);

 protected:
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;

 private:
  Binding binding_;
  QString listAlias_, listColumn_, nameColumn_;
};

// opkey: an option group; its value is the number of the chosen button (1 ...).
class OptionGroup : public QGroupBox, public StateControl, public DataControl {
  Q_OBJECT
 public:
  explicit OptionGroup(const QStringList& captions = {QStringLiteral("Option1"), QStringLiteral("Option2")},
                       const QString& source = {}, QWidget* parent = nullptr);
  void bind(const QString& source) { binding_.set(source); }
  int value() const;
  void setValue(int v);
  QRadioButton* button(int n) const;  // 1-based
  // The options in rows of `columns` (one line of them when made).
  void arrange(int columns);
  void applyState(EditState state) override;
  void refreshFromData() override;
  void flushToData() override;

 signals:
  void valueChanged(int value);

 private:
  Binding binding_;
  QList<QRadioButton*> buttons_;
};

// spin
class SpinBox : public QSpinBox, public StateControl, public DataControl {
  Q_OBJECT
 public:
  explicit SpinBox(const QString& source = {}, QWidget* parent = nullptr);
  void bind(const QString& source) { binding_.set(source); }
  void applyState(EditState state) override;
  void refreshFromData() override;
  void flushToData() override;

 private:
  Binding binding_;
};

// textget: a remark box, read-only outside the input states, with the phrase picker of
// the group pphrasefilter on double-click.
class RemarkBox : public QPlainTextEdit, public StateControl, public DataControl {
  Q_OBJECT
 public:
  explicit RemarkBox(const QString& source = {}, QWidget* parent = nullptr);
  void bind(const QString& source) { binding_.set(source); }
  bool enablePhrase = false;
  QString phraseFilter = QStringLiteral("備註片語");  // pphrasefilter
  QString showForm = QStringLiteral("seekphra"), lookForm = QStringLiteral("lookphrase");
  int showRow = 5, showCol = 20;
  void applyState(EditState state) override;
  void refreshFromData() override;
  void flushToData() override;

 protected:
  void focusInEvent(QFocusEvent* e) override;
  void contextMenuEvent(QContextMenuEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;

 private:
  Binding binding_;
  bool dirty_ = false;
};

// getimage: a picture file name with its picture and a button that chooses a JPG file.
class ImageField : public QWidget, public StateControl, public DataControl {
  Q_OBJECT
 public:
  explicit ImageField(const QString& source = {}, QWidget* parent = nullptr);
  LabeledText* nameField() const { return name_; }
  Picture* picture() const { return picture_; }
  CommandButton* fileButton() const { return button_; }
  void showPicture();
  void applyState(EditState state) override;
  void refreshFromData() override;

 private:
  void chooseFile();
  LabeledText* name_;
  Picture* picture_;
  CommandButton* button_;
};

// The month calendar of the help bar and the date fields: Traditional Chinese, Sunday first,
// every column wide enough to read.
QCalendarWidget* makeCalendar(QWidget* parent);

// The perpetual-calendar window "萬年曆" of the help bar.
class CalendarWindow : public QDialog {
  Q_OBJECT
 public:
  explicit CalendarWindow(QWidget* caller);
  QCalendarWidget* calendar() const { return calendar_; }

 private:
  QCalendarWidget* calendar_;
};

// fhelp: calculator, calendar window and help topic.
class HelpBar : public QWidget {
  Q_OBJECT
 public:
  explicit HelpBar(QWidget* parent = nullptr);
  QString topic;  // ptopic: blank takes the screen's topic
  CommandButton* calcButton() const { return calc_; }
  CommandButton* calendarButton() const { return cale_; }
  CommandButton* helpButton() const { return help_; }
  void openCalculator();
  void openCalendar();
  // The topic of the bar when it names one, else the topic of its screen (frame/messages/help.h).
  void openHelp();

 private:
  CommandButton *calc_, *cale_, *help_;
};

// stdpage: a page frame whose pages take the shared back colour and redisplay their
// contents when activated.
class PageFrame : public QTabWidget {
  Q_OBJECT
 public:
  explicit PageFrame(QWidget* parent = nullptr, int pages = 2);
  QWidget* page(int n) const { return widget(n - 1); }  // 1-based
};

}  // namespace sp::forms
