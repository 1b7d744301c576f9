/*
 * The input controls of the forms, each moving a value between the screen and a bound cursor
 * field. refreshFromData reads the field into the control and flushToData writes it back, the
 * latter only when the form set's edit state leaves the control open. Text and remark boxes
 * collect typing under a dirty mark and write it later, while check boxes, drop-downs, options and
 * spin boxes write at each change; their refreshes therefore block signals, or reading would write
 * back. Pickers for phrases, dates and photos put their answer in through TextBox::setValue. The
 * rest are composite widgets, the calendar window, the help bar and the page frame, which refresh
 * the form set after a choice or a page change.
 */
#include "forms/framework/inputs.h"

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QFileDialog>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLocale>
#include <QPixmap>
#include <QProcess>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>

#include "forms/framework/calculator.h"
#include "forms/framework/formset.h"
#include "forms/framework/pickers.h"
#include "forms/framework/support.h"
#include "frame/messages/help.h"
#include "frame/messages/msgbox.h"
#include "frame/settings/globals.h"
#include "frame/settings/settings.h"
#include "frame/settings/settingscatalog.h"
#include "platform/db/cursor.h"
#include "platform/db/values.h"

namespace sp::forms {

EditState stateOf(const QWidget* control) {
  FormSet* f = FormSet::of(control);
  return f ? f->condFlag() : EditState::Edit;
}

namespace {

// Decimals a number box takes from the keys before rounding them to its own.
constexpr int kTypedDecimals = 9;

// A closed control keeps its look but takes neither the focus nor the mouse.
void setInputOpen(QWidget* w, bool open, Qt::FocusPolicy openPolicy = Qt::StrongFocus) {
  w->setFocusPolicy(open ? openPolicy : Qt::NoFocus);
  w->setAttribute(Qt::WA_TransparentForMouseEvents, !open);
  // Changing the policy does not take away focus already held, so it is cleared here.
  if (!open && w->hasFocus()) w->clearFocus();
}

// Picks run with the work area noted and selected again afterwards.
class AreaKeeper {
 public:
  // The alias is read at construction, so this has to be created before a picker can select
  // another area. Without a form set, or with no area selected, it does nothing.
  explicit AreaKeeper(FormSet* f) : f_(f), alias_(f ? f->selectedAlias() : QString()) {}
  ~AreaKeeper() {
    if (f_ && !alias_.isEmpty()) f_->select(alias_);
  }

 private:
  FormSet* f_;
  QString alias_;
};

}  // namespace

// ---- Label

Label::Label(const QString& caption, QWidget* parent) : QLabel(parent) { setCaption(caption); }

void Label::setCaption(const QString& caption) {
  setText(caption);
  setAccessibleName(caption);
}

// ---- TextBox

TextBox::TextBox(QWidget* parent) : QLineEdit(parent) {
  // textEdited comes from typing only, not from setText, so a refresh does not mark the box dirty.
  connect(this, &QLineEdit::textEdited, this, [this] { dirty_ = true; });
  // A text set (not typed) while the box has no focus shows from its first character, not
  // scrolled to its end (a name padded with blanks would show only its tail).
  connect(this, &QLineEdit::textChanged, this, [this] {
    if (!hasFocus() && !isModified()) setCursorPosition(0);
  });
  connect(this, &QLineEdit::editingFinished, this, [this] {
    // An unbound number box shows what it keeps of the typing; a bound one shows the value written.
    if (!binding_.isBound() && pictureDecimals_ >= 0 && !text().trimmed().isEmpty()) setNumber(number());
    flushToData();
  });
}

bool TextBox::isOpen() const { return !alwaysClosed_ && keyInputOpen(stateOf(this), mainKey_); }

void TextBox::applyState(EditState) {
  // The state passed in is not used: isOpen reads it from the form set again and adds the box's
  // own alwaysClosed_ and mainKey_.
  const bool open = isOpen();
  setReadOnly(!open);
  setFocusPolicy(open ? Qt::StrongFocus : Qt::NoFocus);
  if (!open && hasFocus()) clearFocus();
}

QVariant TextBox::value() const {
  // Text that cannot be read as the field's type gives an invalid QVariant, not an error.
  auto v = parseText(fieldType(), text());
  return v ? *v : QVariant();
}

QString TextBox::shown(const QVariant& v) const {
  const db::FieldDef* type = fieldType();
  if (displayDecimals_ >= 0 && type && type->type == db::FieldType::Numeric) {
    // A value with more decimals than that (stored so) shows them all rather than a rounded one.
    const db::Decimal d = db::toDecimal(v);
    const int places = std::min(displayDecimals_, type->decimals);
    // With two display decimals on a field of four, 1.5 shows as 1.50, while 1.2345 differs from
    // its rounding and falls through to the plain display text.
    if (d.rounded(places) == d) return d.toString(places);
  }
  return forms::displayText(type, v);
}

int TextBox::acceptedDecimals() const {
  // A result of -1 means that no picture is set and nothing is rounded. A bound numeric field caps
  // the picture: four picture decimals on a field of two accept two.
  if (pictureDecimals_ < 0) return -1;
  const db::FieldDef* type = binding_.isBound() ? fieldType() : nullptr;
  return type && type->type == db::FieldType::Numeric ? std::min(pictureDecimals_, type->decimals) : pictureDecimals_;
}

QVariant TextBox::accepted(const QVariant& v) const {
  const int places = acceptedDecimals();
  const db::FieldDef* type = fieldType();
  if (places < 0 || !type || type->type != db::FieldType::Numeric) return v;
  // Rounds a typed value before it is stored: 1.256 with two places becomes 1.26. Values of other
  // types, or without a picture, pass through unchanged.
  return QVariant::fromValue(db::toDecimal(v).rounded(places));
}

db::Decimal TextBox::number() const {
  const db::Decimal d = db::Decimal::fromString(text());
  // Rounded by the same rule as flushToData, so a caller working with the number gets the figure
  // that would be stored.
  return pictureDecimals_ >= 0 ? d.rounded(acceptedDecimals()) : d;
}

void TextBox::setNumber(const db::Decimal& v) {
  // Display decimals win over the picture's. A number that has more decimals than that is shown in
  // full, as rounding would hide part of it. This sets the text only and does not mark the box
  // dirty.
  const int places = displayDecimals_ >= 0 ? displayDecimals_ : pictureDecimals_;
  setText(places >= 0 && v.rounded(places) == v ? v.toString(places) : v.toString());
}

void TextBox::setValue(const QVariant& v) {
  setText(shown(v));
  // setText does not raise textEdited, so the mark is set by hand; without it flushToData would
  // return at once and nothing would be written.
  dirty_ = true;
  flushToData();
}

void TextBox::setNumberPicture(const QString& picture, bool negative) {
  const qsizetype point = picture.indexOf(QLatin1Char('.'));
  // Only the nines are counted, separators are not: 99,999.99 gives five whole digits and two
  // decimals. With a sign allowed, the pattern takes an optional minus, up to five digits and up
  // to nine decimals.
  const int whole = int(picture.left(point < 0 ? picture.size() : point).count(QLatin1Char('9')));
  const int decimals = point < 0 ? 0 : int(picture.mid(point + 1).count(QLatin1Char('9')));
  // A point and decimals past the picture's may be typed: they are rounded away on leaving,
  // never dropped key by key (1.5 must not become 15).
  const QString pattern = QStringLiteral("^\\s*%1\\d{0,%2}(\\.\\d{0,%3})?\\s*$")
                              .arg(negative ? QStringLiteral("-?") : QString())
                              .arg(whole)
                              .arg(kTypedDecimals);
  // setValidator does not delete the validator it replaces, so the old one would stay a child of
  // the box after each change of picture.
  delete validator();
  setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), this));
  setDisplayDecimals(decimals);
  pictureDecimals_ = decimals;
  figure_.reset();
}

void TextBox::setFigure(frame::Figure kind, const frame::Decimals& d) {
  setNumberPicture(frame::picture(kind, d), true);
  // Set after setNumberPicture, which clears figure_ because a picture given directly belongs to
  // no figure.
  figure_ = kind;
}

void TextBox::refreshFromData() {
  if (!binding_.isBound()) return;
  setText(shown(binding_.read(this)));
  // Typing not yet written is replaced by the stored value, so nothing is left to flush.
  dirty_ = false;
}

void TextBox::flushToData() {
  if (!binding_.isBound() || !dirty_) return;
  // Cleared before anything else, so that a second call made while the message box takes the focus
  // finds nothing to do.
  dirty_ = false;
  if (!isOpen()) return;
  auto v = parseText(fieldType(), text());
  if (!v) {
    refreshFromData();  // a number or date that cannot be read keeps the stored value
    return;
  }
  // Rounding comes before the width check because it can add a digit: 99.999 at two decimals
  // becomes 100.00, which a field of two whole digits cannot hold.
  v = accepted(*v);
  if (!fitsColumn(fieldType(), *v)) {
    // Wider than its field: it could not be stored, nor what is worked out from it.
    frame::msgbox(QString::fromUtf8(frame::kAmountOutOfRange));
    refreshFromData();
    return;
  }
  binding_.write(this, *v);
  if (pictureDecimals_ >= 0 && text() != shown(*v)) setText(shown(*v));  // what it keeps of the typing
}

void Label::mouseDoubleClickEvent(QMouseEvent* e) {
  QLabel::mouseDoubleClickEvent(e);
  emit doubleClicked();
}

void Picture::mouseDoubleClickEvent(QMouseEvent* e) {
  QLabel::mouseDoubleClickEvent(e);
  emit doubleClicked();
}

void TextBox::focusInEvent(QFocusEvent* e) {
  // Tabbing can still reach a closed box before its policy is updated; the focus is passed on, and
  // neither entered nor the base handler runs.
  if (!isOpen()) {
    focusNextChild();
    return;
  }
  // Emitted before the base handler, so that a receiver such as takeTodayWhenEmpty fills the box
  // first and the base class then selects the new text.
  emit entered(e->reason());
  QLineEdit::focusInEvent(e);
  // Entered with all its text selected (not by a click, which places the cursor): the selection
  // runs back to the first character, so that the box shows its text from there.
  if (hasSelectedText() && selectionStart() == 0 && selectedText().size() == text().size())
    setSelection(int(text().size()), -int(text().size()));
}

namespace {

// Empty as its column holds it: no date in a date column (a blank date may still show its
// separators), else no text; a bound box without a row to write to is not.
bool holdsNothing(const TextBox* box) {
  if (!box->binding().isBound()) return box->text().trimmed().isEmpty();
  const db::Cursor* c = box->binding().cursor(box);
  // With no row there is nowhere to put a default, so the box does not count as empty.
  if (!c || c->eof()) return false;
  const QVariant v = box->binding().read(box);
  const db::FieldDef* type = box->fieldType();
  if (type && (type->type == db::FieldType::Date || type->type == db::FieldType::DateTime))
    return !v.toDate().isValid();
  return v.toString().trimmed().isEmpty();
}

}  // namespace

void takeTodayWhenEmpty(TextBox* box, std::function<QVariant(const QDate&)> as) {
  // Works on each entry by the user, not once: a box emptied again gets the date again. Nothing
  // happens while the box is closed or the shared date is invalid. The optional as function turns
  // the date into the form the field needs.
  QObject::connect(box, &TextBox::entered, box, [box, as = std::move(as)](Qt::FocusReason why) {
    const QDate today = frame::globals().xtoday;
    if (!userFocusChange(why) || !box->isOpen() || !today.isValid() || !holdsNothing(box)) return;
    const QVariant v = as ? as(today) : QVariant(today);
    if (!box->binding().isBound()) {
      box->setValue(v);
      return;
    }
    // A bound box is written as a value rather than through its text, and the text is read back
    // only if the write succeeded.
    if (box->binding().write(box, v)) box->refreshFromData();
  });
}

void ComboBox::focusInEvent(QFocusEvent* e) {
  emit entered(e->reason());
  QComboBox::focusInEvent(e);
}

void ComboBox::focusOutEvent(QFocusEvent* e) {
  QComboBox::focusOutEvent(e);
  emit focusLeft(e->reason());
}

void TextBox::focusOutEvent(QFocusEvent* e) {
  // The base handler comes first because it raises editingFinished, which flushes the typing;
  // receivers of focusLeft and left then find the value already written.
  QLineEdit::focusOutEvent(e);
  emit focusLeft(e->reason());
  if (!userFocusChange(e->reason())) return;
  // A code not yet accepted is announced by its check.
  if (const auto* checked = dynamic_cast<const LeaveChecked*>(this); checked && checked->checkPending()) return;
  announceLeft();
}

void TextBox::announceLeft() {
  // Qt is still moving the focus: a receiver that sets it back or opens a modal window must
  // wait until that is done.
  QMetaObject::invokeMethod(
      this, [this] { emit left(); }, Qt::QueuedConnection);
}

void TextBox::contextMenuEvent(QContextMenuEvent* e) { showEditMenu(this, e->globalPos()); }

void TextBox::mouseDoubleClickEvent(QMouseEvent* e) {
  QLineEdit::mouseDoubleClickEvent(e);
  if (!isOpen()) return;
  // A handler set from outside replaces the default pickers altogether; LabeledText uses this to
  // run its own pick.
  if (onDoubleClick) onDoubleClick();
  else defaultDoubleClick();
}

void TextBox::defaultDoubleClick() {
  // The phrase picker wins when both are enabled. It is called here without a list form, so the
  // phrase table is not opened.
  if (enablePhrase) pickPhrase(this, QString(), showForm, QString(), showRow, showCol, false);
  else if (enableCalendar) pickCalendar(this, calenForm);
}

// ---- pickers of the text classes

void pickPhrase(TextBox* box, const QString& group, const QString& showForm, const QString& lookForm, int row, int col,
                bool trimAnswer) {
  FormSet* f = FormSet::of(box);
  // Lives until the function returns, so the work area is also selected again when the phrase
  // table fails to open.
  AreaKeeper keep(f);
  const QString value = box->text().trimmed();
  std::optional<QVariant> answer;
  // The phrase list needs a list form from the caller, a setting that does not ask for the seek
  // form, and a form set to hold the cursor; otherwise the plain picker form opens.
  const bool list = !lookForm.isEmpty() && frame::setting::phrasePick() != frame::setting::PhrasePick::SeekForm;
  if (!list || !f) {
    answer = openPicker(showForm, {f, value, row, col, {}});
  } else {
    db::Database& d = f->database();
    const QString key = db::Database::quote(QStringLiteral("phmstno"));
    const QString cond = QStringLiteral("%1 OR %2 OR %3")
                             .arg(d.startsWith(key, QStringLiteral("?")), d.startsWith(key, QStringLiteral("?")),
                                  d.startsWith(key, QStringLiteral("?")));
    const QString g = group.trimmed();
    const QString common = QStringLiteral("共用片語"), data = QStringLiteral("COMMDATA");
    QString err;
    // The three conditions test the same key for three beginnings: the caller's group, the common
    // phrases and the shared data. Each beginning is passed twice, which makes six parameters.
    auto rows = db::Cursor::openTable(d, QStringLiteral("phrase"), db::Buffering::Row, &err, cond,
                                      {g, g, common, common, data, data});
    if (!rows) {
      qWarning("phrase list: %s", qPrintable(err));
      return;
    }
    const QString alias = frame::tempfile(QStringLiteral("C"));
    // The form set's workspace holds the rows under a temporary alias while the picker runs; they
    // are closed only after it has returned.
    f->ws().adopt(std::move(rows), alias);
    answer = openPicker(lookForm, {f, value, row, col, {}});
    f->ws().close(alias);
  }
  if (answer && !isNoShow(*answer)) {
    const QString chosen = trimAnswer ? answer->toString().trimmed() : answer->toString();
    // The phrase is added to the text already there, not put in its place: AB followed by the
    // choice CD gives ABCD. The old text was trimmed, so blanks at its end are lost.
    box->setValue(value + chosen);
  }
  box->setFocus();
}

void pickCalendar(TextBox* box, const QString& calenForm) {
  FormSet* f = FormSet::of(box);
  AreaKeeper keep(f);
  const auto answer = openPicker(calenForm, {f, box->value(), 5, 20, {}});
  // Only a real date is accepted; a cancelled picker, or an answer of another type, leaves the box
  // as it was.
  if (answer && answer->typeId() == QMetaType::QDate && !answer->toDate().isNull()) box->setValue(*answer);
  box->setFocus();
}

// ---- LabeledText

LabeledText::LabeledText(const QString& caption, const QString& source, QWidget* parent) : QWidget(parent) {
  auto* lay = new QHBoxLayout(this);
  lay->setContentsMargins(0, 0, 0, 0);
  label_ = new Label(caption, this);
  label_->setObjectName(QStringLiteral("Label1"));
  box_ = new TextBox(this);
  box_->setObjectName(QStringLiteral("Text1"));
  box_->setAccessibleName(caption);
  box_->bind(source);
  // Replaces the box's own double click, so the picker switches that count are those of this
  // widget, not of the box inside it.
  box_->onDoubleClick = [this] { pick(); };
  label_->setBuddy(box_);
  lay->addWidget(label_);
  lay->addWidget(box_, 1);
  setAccessibleName(caption);
}

void LabeledText::setCaption(const QString& caption) {
  label_->setCaption(caption);
  box_->setAccessibleName(caption);
  setAccessibleName(caption);
}

void LabeledText::pick() {
  if (enablePhrase) {
    // The switches are tried in order and the first one set decides. For phrases the label's
    // caption serves as the group to search, so changing the caption changes the phrases offered.
    pickPhrase(box_, label_->text(), showForm, lookForm, showRow, showCol, true);
  } else if (enableCalendar) {
    pickCalendar(box_, calenForm);
  } else if (enablePhoto) {
    FormSet* f = FormSet::of(this);
    AreaKeeper keep(f);
    QString name = box_->text().trimmed();
    // The file dialog opens only for an empty field; a name already there goes straight to the
    // photo form.
    if (name.isEmpty()) name = QFileDialog::getOpenFileName(this);
    const auto answer = openPicker(photoForm, {f, name, showRow, showCol, {photoType}});
    if (answer && !isNoShow(*answer)) box_->setValue(answer->toString().trimmed());
    box_->setFocus();
  } else if (enableExcel) {
    QString name = box_->text().trimmed();
    if (name.isEmpty()) name = QFileDialog::getOpenFileName(this);
    if (!name.isEmpty()) QDesktopServices::openUrl(QUrl::fromLocalFile(name));
    box_->setValue(name);  // a cancelled dialog empties the field
    box_->setFocus();
  }
}

// ---- CheckBox

CheckBox::CheckBox(const QString& caption, const QString& source, QWidget* parent) : QCheckBox(parent) {
  setCaption(caption);
  bind(source);
  // toggled also comes from setChecked in code, which is why refreshFromData blocks signals while
  // it sets the mark.
  connect(this, &QCheckBox::toggled, this, [this] { flushToData(); });
}

void CheckBox::setCaption(const QString& caption) {
  setText(caption);
  setAccessibleName(caption);
}

void CheckBox::applyState(EditState s) { setInputOpen(this, inputOpen(s)); }

void CheckBox::refreshFromData() {
  if (!binding_.isBound()) return;
  const QSignalBlocker block(this);
  const QVariant v = binding_.read(this);
  const db::FieldDef* t = binding_.type(this);
  // In a numeric field any value but zero shows as checked. A stored 5 stays 5 until the box is
  // toggled, which writes 0 or 1.
  setChecked(t && t->type == db::FieldType::Logical ? v.toBool() : !db::toDecimal(v).isZero());
}

void CheckBox::flushToData() {
  if (!binding_.isBound() || !inputOpen(stateOf(this))) return;
  const db::FieldDef* t = binding_.type(this);
  if (!t) return;
  binding_.write(this, t->type == db::FieldType::Logical ? QVariant(isChecked())
                                                         : QVariant::fromValue(db::Decimal(isChecked() ? 1 : 0)));
}

// ---- ComboBox

namespace {

constexpr int kNameRole = Qt::UserRole + 1;

// The open list of a code drop-down: each code with its name beside it.
class CodeNameItems : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    // The name is added only to what the list paints. The item's own text stays the bare code,
    // which findText and currentText work with.
    const QString name = index.data(kNameRole).toString();
    if (!name.isEmpty()) option->text = option->text + QStringLiteral("  ") + name;
  }
};

}  // namespace

ComboBox::ComboBox(const QString& source, QWidget* parent) : QComboBox(parent) {
  bind(source);
  // activated is raised by a user's choice only, so filling the list or setting the index in code
  // writes nothing.
  connect(this, &QComboBox::activated, this, [this] { flushToData(); });
}

void ComboBox::setList(const QString& alias, const QString& column, const QString& nameColumn) {
  listAlias_ = alias;
  listColumn_ = column;
  nameColumn_ = nameColumn;
  // The delegate is a child of the view; the cast keeps a repeated call from adding another one.
  if (!nameColumn.isEmpty() && !dynamic_cast<CodeNameItems*>(view()->itemDelegate()))
    view()->setItemDelegate(new CodeNameItems(view()));
}

void ComboBox::setItems(const QStringList& items) {
  const QSignalBlocker block(this);
  // clear would lose the choice, so it is found again by its text. If the new list lacks it,
  // findText gives -1 and nothing is selected.
  const QString keep = currentText();
  clear();
  addItems(items);
  setCurrentIndex(findText(keep));
}

void ComboBox::applyState(EditState s) { setInputOpen(this, inputOpen(s)); }

void ComboBox::refreshFromData() {
  if (!listAlias_.isEmpty()) {
    FormSet* f = FormSet::of(this);
    QStringList items;
    if (f)
      for (const QVariant& v : columnValues(f->cursor(listAlias_), listColumn_)) items << db::toText(v);
    // The list is rebuilt before the bound value is looked up, since the search below must run on
    // the current items.
    setItems(items);
    db::Cursor* list = f && !nameColumn_.isEmpty() ? f->cursor(listAlias_) : nullptr;
    const int ci = list ? list->columnIndex(nameColumn_) : -1;
    if (ci >= 0) {
      const db::FieldDef* type = &list->column(ci).type;  // a rate shows its four decimals
      const QList<QVariant> names = columnValues(list, nameColumn_);
      // Names are matched to codes by position, as both come from the same cursor. The loop ends
      // at the shorter of the two lists.
      for (int i = 0; i < count() && i < names.size(); ++i) {
        const QString name = displayText(type, names[i]).trimmed();
        setItemData(i, name, kNameRole);
        // The painted name is not part of the item text, so screen readers are given code and name
        // together.
        setItemData(i, itemText(i).trimmed() + QLatin1Char(' ') + name, Qt::AccessibleTextRole);
      }
    }
  }
  if (!binding_.isBound()) return;
  const QSignalBlocker block(this);
  const QString v = db::toText(binding_.read(this));
  int i = findText(v);
  if (i < 0 && !v.isEmpty()) {
    addItem(v);  // a stored value outside the list still shows
    i = count() - 1;
  }
  setCurrentIndex(i);
}

void ComboBox::flushToData() {
  if (binding_.isBound() && inputOpen(stateOf(this))) binding_.write(this, currentText());
}

// ---- OptionGroup

OptionGroup::OptionGroup(const QStringList& captions, const QString& source, QWidget* parent) : QGroupBox(parent) {
  bind(source);
  auto* lay = new QHBoxLayout(this);
  for (int i = 0; i < captions.size(); ++i) {
    auto* b = new QRadioButton(captions[i], this);
    b->setObjectName(QStringLiteral("Option%1").arg(i + 1));
    b->setAccessibleName(captions[i]);
    b->setAutoFillBackground(false);  // transparent, as the group's own background
    lay->addWidget(b);
    buttons_ << b;
    connect(b, &QRadioButton::toggled, this, [this, i](bool on) {
      // A change raises toggled twice, for the button going off and the one coming on. Only the
      // second is handled, so the field is written once, and before valueChanged tells the
      // receivers.
      if (!on) return;
      flushToData();
      emit valueChanged(i + 1);
    });
  }
  setValue(1);
}

void OptionGroup::arrange(int columns) {
  // A widget takes a new layout only after its old one is gone. The buttons are children of the
  // group, not of the layout, and survive.
  delete layout();
  auto* lay = new QGridLayout(this);
  // Filled row by row: with two columns the fourth button, index 3, goes to row 1, column 1. A
  // column count below 1 is taken as 1.
  for (int i = 0; i < buttons_.size(); ++i)
    lay->addWidget(buttons_[i], i / std::max(columns, 1), i % std::max(columns, 1));
}

int OptionGroup::value() const {
  for (int i = 0; i < buttons_.size(); ++i)
    if (buttons_[i]->isChecked()) return i + 1;
  // Numbers start at 1, so 0 is free to mean that no option is marked.
  return 0;
}

void OptionGroup::setValue(int v) {
  if (v >= 1 && v <= buttons_.size()) {
    buttons_[v - 1]->setChecked(true);
    return;
  }
  // A value of no option (a new row's 0) shows no option marked, so that it is written back as it is.
  for (QRadioButton* b : buttons_) {
    // Qt does not let the marked button of an exclusive set be unmarked, so exclusiveness is
    // lifted for the moment and put back.
    b->setAutoExclusive(false);
    b->setChecked(false);
    b->setAutoExclusive(true);
  }
}

QRadioButton* OptionGroup::button(int n) const { return n >= 1 && n <= buttons_.size() ? buttons_[n - 1] : nullptr; }

void OptionGroup::applyState(EditState s) {
  for (QRadioButton* b : buttons_) setInputOpen(b, inputOpen(s));
}

void OptionGroup::refreshFromData() {
  if (!binding_.isBound()) return;
  const QSignalBlocker block(this);
  // Blocking the group alone is not enough: toggled is raised by the buttons, and its handler
  // would write the value back.
  for (QRadioButton* b : buttons_) b->blockSignals(true);
  setValue(int(db::toDecimal(binding_.read(this)).toLongLong()));
  for (QRadioButton* b : buttons_) b->blockSignals(false);
}

void OptionGroup::flushToData() {
  if (binding_.isBound() && inputOpen(stateOf(this))) binding_.write(this, QVariant::fromValue(db::Decimal(value())));
}

// ---- SpinBox

SpinBox::SpinBox(const QString& source, QWidget* parent) : QSpinBox(parent) {
  bind(source);
  // The default range of a QSpinBox ends at 99, and a larger stored value would be cut to it on
  // refresh.
  setRange(-999999999, 999999999);
  connect(this, &QSpinBox::valueChanged, this, [this] { flushToData(); });
}

void SpinBox::applyState(EditState s) {
  // WheelFocus is the policy a spin box has by default; the usual StrongFocus would take the wheel
  // focus away.
  setInputOpen(this, inputOpen(s), Qt::WheelFocus);
  setReadOnly(!inputOpen(s));
}

void SpinBox::refreshFromData() {
  if (!binding_.isBound()) return;
  // valueChanged is also raised by setValue in code, so without the block each refresh would write
  // to the field.
  const QSignalBlocker block(this);
  setValue(int(db::toDecimal(binding_.read(this)).toLongLong()));
}

void SpinBox::flushToData() {
  if (binding_.isBound() && inputOpen(stateOf(this))) binding_.write(this, QVariant::fromValue(db::Decimal(value())));
}

// ---- RemarkBox

RemarkBox::RemarkBox(const QString& source, QWidget* parent) : QPlainTextEdit(parent) {
  bind(source);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // Unlike textEdited of a line edit, textChanged is also raised by setPlainText. The refresh
  // therefore blocks it, while the phrase picker relies on it to mark its change.
  connect(this, &QPlainTextEdit::textChanged, this, [this] { dirty_ = true; });
}

void RemarkBox::applyState(EditState s) {
  const bool open = inputOpen(s);
  setReadOnly(!open);
  setFocusPolicy(open ? Qt::StrongFocus : Qt::NoFocus);
  if (!open && hasFocus()) clearFocus();
}

void RemarkBox::refreshFromData() {
  if (!binding_.isBound()) return;
  const QSignalBlocker block(this);
  setPlainText(db::toText(binding_.read(this)));
  dirty_ = false;
}

void RemarkBox::flushToData() {
  // The state is tested before the mark is cleared, so typing met by a closed state stays marked.
  if (!binding_.isBound() || !dirty_ || !inputOpen(stateOf(this))) return;
  dirty_ = false;
  binding_.write(this, toPlainText());
}

void RemarkBox::focusInEvent(QFocusEvent* e) {
  if (!inputOpen(stateOf(this))) {
    // As in a text box, a closed field hands the focus on instead of showing a cursor.
    focusNextChild();
    return;
  }
  setReadOnly(false);
  QPlainTextEdit::focusInEvent(e);
}

void RemarkBox::contextMenuEvent(QContextMenuEvent* e) { showEditMenu(this, e->globalPos()); }

void RemarkBox::mouseDoubleClickEvent(QMouseEvent* e) {
  QPlainTextEdit::mouseDoubleClickEvent(e);
  if (!enablePhrase || !inputOpen(stateOf(this))) return;
  // The phrase picker of a text box, over the remark box's text.
  TextBox proxy(this);
  // pickPhrase works on a TextBox, so an unbound one stands in for this widget. As a child it
  // finds the same form set, and what is chosen changes only its text until it is copied back
  // below.
  proxy.setText(toPlainText());
  pickPhrase(&proxy, phraseFilter, showForm, lookForm, showRow, showCol, false);
  if (proxy.text() != toPlainText().trimmed()) setPlainText(proxy.text());
  // Written at once, as setPlainText has marked the text dirty.
  flushToData();
  setFocus();
}

// ---- ImageField

ImageField::ImageField(const QString& source, QWidget* parent) : QWidget(parent) {
  auto* lay = new QVBoxLayout(this);
  lay->setContentsMargins(0, 0, 0, 0);
  auto* top = new QHBoxLayout;
  name_ = new LabeledText(QStringLiteral("照片檔名"), source, this);
  name_->setObjectName(QStringLiteral("Getkey1"));
  button_ = new CommandButton(QStringLiteral("選擇"), this);
  button_->setObjectName(QStringLiteral("Scmdbtn1"));
  button_->setActsIn(ActsIn::Input);
  top->addWidget(name_, 1);
  top->addWidget(button_);
  picture_ = new Picture(this);
  picture_->setObjectName(QStringLiteral("Image1"));
  picture_->setScaledContents(true);  // stretched to fit
  picture_->setMinimumSize(120, 90);
  picture_->setAccessibleName(QStringLiteral("照片"));
  lay->addLayout(top);
  lay->addWidget(picture_, 1);
  connect(button_, &QPushButton::clicked, this, [this] { chooseFile(); });
  // The box connected its own handler first, so the typed name has been flushed when the picture
  // is loaded.
  connect(name_->box(), &QLineEdit::editingFinished, this, [this] { showPicture(); });
}

void ImageField::showPicture() {
  const QString path = name_->box()->text().trimmed();
  // An empty name, a missing file and one that cannot be read all leave the pixmap null, and the
  // old picture is cleared.
  QPixmap p;
  if (!path.isEmpty()) p.load(path);
  if (p.isNull()) picture_->clear();
  else picture_->setPixmap(p);
}

void ImageField::applyState(EditState s) { button_->followState(s); }

void ImageField::refreshFromData() {
  name_->box()->refreshFromData();
  showPicture();
}

void ImageField::chooseFile() {
  FormSet* f = FormSet::of(this);
  // Checked again at the click; outside a form set the choice is open.
  if (f && !inputOpen(f->condFlag())) return;
  QFileDialog dlg(this, QStringLiteral("請選一張圖形檔:"));
  dlg.setNameFilter(QStringLiteral("JPG (*.jpg *.jpeg)"));
  dlg.setLabelText(QFileDialog::Accept, QStringLiteral("選擇"));
  dlg.setFileMode(QFileDialog::ExistingFile);
  if (dlg.exec() == QDialog::Accepted && !dlg.selectedFiles().isEmpty()) {
    name_->box()->setValue(dlg.selectedFiles().first());
    // setValue does not raise editingFinished, so the picture has to be loaded here.
    showPicture();
  }
  if (f) f->refresh();
}

// ---- CalendarWindow

QCalendarWidget* makeCalendar(QWidget* parent) {
  auto* cal = new QCalendarWidget(parent);
  // The calendar is the store's: Traditional Chinese whatever the computer's language.
  cal->setLocale(QLocale(QLocale::Chinese, QLocale::TraditionalChineseScript, QLocale::Taiwan));
  cal->setFirstDayOfWeek(Qt::Sunday);
  cal->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
  cal->setHorizontalHeaderFormat(QCalendarWidget::ShortDayNames);
  cal->setGridVisible(true);
  // The set-up above moves the grid's columns under its highlighted cell: the date is set again
  // after it, so that the cell highlighted is the date selected.
  cal->setSelectedDate(cal->selectedDate());
  cal->setAccessibleName(QStringLiteral("萬年曆"));
  // Seven columns wide enough for their day names and dates.
  const QSize hint = cal->sizeHint();
  // The size hint may exceed the minimum with larger fonts: a hint of 280 by 210 gives 300 by 210.
  cal->setMinimumSize(std::max(300, hint.width()), std::max(192, hint.height()));
  return cal;
}

CalendarWindow::CalendarWindow(QWidget* caller) : QDialog(caller) {
  setWindowTitle(QStringLiteral("萬年曆"));
  setAccessibleName(QStringLiteral("萬年曆"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint |
                 Qt::MSWindowsFixedSizeDialogHint);
  setWindowIcon(jpgIcon(QStringLiteral("zqicon.ico")));
  auto* lay = new QVBoxLayout(this);
  lay->setContentsMargins(0, 0, 0, 0);
  calendar_ = makeCalendar(this);
  calendar_->resize(calendar_->minimumSize());
  lay->addWidget(calendar_);
  QPalette p = palette();
  // Takes the caller's background so that the window matches the form it was opened from, or the
  // shared form colour without a caller.
  p.setColor(QPalette::Window, caller ? caller->palette().color(QPalette::Window) : formBackColor());
  setPalette(p);
  setAutoFillBackground(true);
  const QSize size = calendar_->minimumSize();
  setFixedSize(size);
  const QRect area = caller ? caller->window()->geometry() : QGuiApplication::primaryScreen()->availableGeometry();
  // Centred by half its fixed size: at 300 by 192 the corner lies 150 left of the centre and 96
  // above it. Without a caller the centre is that of the primary screen.
  move(area.center() - QPoint(size.width() / 2, size.height() / 2));
}

// ---- HelpBar

namespace {
class ClickPicture : public QLabel {
 public:
  ClickPicture(const QString& name, const QString& caption, QWidget* parent, std::function<void()> fn)
      : QLabel(parent), fn_(std::move(fn)) {
    setObjectName(name);
    setAccessibleName(caption);
    setToolTip(caption);
  }

 protected:
  // A QLabel has no clicked signal, so the release of the mouse runs the function given.
  void mouseReleaseEvent(QMouseEvent*) override { fn_(); }

 private:
  std::function<void()> fn_;
};
}  // namespace

HelpBar::HelpBar(QWidget* parent) : QWidget(parent) {
  auto* lay = new QHBoxLayout(this);
  lay->setContentsMargins(0, 0, 0, 0);
  auto make = [&](const char* name, const QString& caption, QChar letter, const QString& tip) {
    auto* b = new CommandButton(caption, this, letter);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(tip);
    lay->addWidget(b);
    return b;
  };
  calc_ = make("cacul", QStringLiteral("計算"), QLatin1Char('X'), QStringLiteral("計算機"));
  cale_ = make("cale", QStringLiteral("日曆"), QLatin1Char('Y'), QStringLiteral("萬年曆"));
  help_ = make("zqhelp", QStringLiteral("說明"), QLatin1Char('Z'), QStringLiteral("操作說明"));
  connect(calc_, &QPushButton::clicked, this, &HelpBar::openCalculator);
  connect(cale_, &QPushButton::clicked, this, &HelpBar::openCalendar);
  connect(help_, &QPushButton::clicked, this, &HelpBar::openHelp);
  lay->addWidget(
      new ClickPicture(QStringLiteral("Image1"), QStringLiteral("計算機"), this, [this] { openCalculator(); }));
  lay->addWidget(
      new ClickPicture(QStringLiteral("Image2"), QStringLiteral("萬年曆"), this, [this] { openCalendar(); }));
  lay->addWidget(new ClickPicture(QStringLiteral("Image3"), QStringLiteral("操作說明"), this, [this] { openHelp(); }));
}

void HelpBar::openCalculator() {
  const QString desktop = desktopCalculator();
  // A desktop calculator runs as a separate process and does not block the form. The built-in
  // dialog is the fallback, and its text tells whether none was installed or the one found did not
  // start.
  if (!desktop.isEmpty() && QProcess::startDetached(desktop, {})) return;
  CalculatorDialog d(desktop.isEmpty() ? QStringLiteral("本機未安裝計算機程式,使用本系統的計算機")
                                       : QStringLiteral("計算機程式無法啟動,使用本系統的計算機"),
                     window());
  d.exec();
}

void HelpBar::openCalendar() {
  CalendarWindow w(window());
  w.exec();
  // exec returns only when the calendar is closed, so the form set is refreshed after that.
  if (FormSet* f = FormSet::of(this)) f->refresh();
}

void HelpBar::openHelp() {
  // A topic of blanks counts as none; the help is then looked up from the screen this bar stands
  // on.
  if (!topic.trimmed().isEmpty()) frame::showHelp(topic.trimmed(), window());
  else frame::showScreenHelp(this);
}

// ---- PageFrame

PageFrame::PageFrame(QWidget* parent, int pages) : QTabWidget(parent) {
  for (int i = 1; i <= pages; ++i) {
    auto* p = new QWidget(this);
    p->setObjectName(QStringLiteral("Page%1").arg(i));
    QPalette pal = p->palette();
    pal.setColor(QPalette::Window, formBackColor());
    p->setPalette(pal);
    // Without this the page would not paint the palette colour set above.
    p->setAutoFillBackground(true);
    addTab(p, QStringLiteral("Page%1").arg(i));
  }
  // Connected after the pages are added, because adding the first tab already raises
  // currentChanged and would refresh the form set during construction.
  connect(this, &QTabWidget::currentChanged, this, [this] {
    if (FormSet* f = FormSet::of(this)) f->refresh();
  });
}

}  // namespace sp::forms
