#include "forms/framework/inputs/textbox.h"

#include <QContextMenuEvent>
#include <QRegularExpressionValidator>
#include <algorithm>

#include "forms/framework/controls/support.h"
#include "forms/framework/inputs/areakeeper.h"
#include "forms/framework/screens/formset.h"
#include "forms/framework/search/pickers.h"
#include "frame/messages/msgbox.h"
#include "frame/settings/globals.h"
#include "frame/settings/settingscatalog.h"
#include "platform/db/cursor.h"
#include "platform/db/values.h"

namespace sp::forms {

namespace {

// Decimals a number box takes from the keys before rounding them to its own.
constexpr int kTypedDecimals = 9;

// Empty as its column holds it: no date in a date column (a blank date may still show its
// separators), else no text; a bound box without a row to write to is not.
bool holdsNothing(const TextBox* box) {
  if (!box->binding().isBound()) return box->text().trimmed().isEmpty();
  const db::Cursor* c = box->binding().cursor(box);
  if (!c || c->eof()) return false;
  const QVariant v = box->binding().read(box);
  const db::FieldDef* type = box->fieldType();
  if (type && (type->type == db::FieldType::Date || type->type == db::FieldType::DateTime))
    return !v.toDate().isValid();
  return v.toString().trimmed().isEmpty();
}

}  // namespace

TextBox::TextBox(QWidget* parent) : QLineEdit(parent) {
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
  const bool open = isOpen();
  setReadOnly(!open);
  setFocusPolicy(open ? Qt::StrongFocus : Qt::NoFocus);
  if (!open && hasFocus()) clearFocus();
}

QVariant TextBox::value() const {
  auto v = parseText(fieldType(), text());
  return v ? *v : QVariant();
}

QString TextBox::shown(const QVariant& v) const {
  const db::FieldDef* type = fieldType();
  if (displayDecimals_ >= 0 && type && type->type == db::FieldType::Numeric) {
    // A value with more decimals than that (stored so) shows them all rather than a rounded one.
    const db::Decimal d = db::toDecimal(v);
    const int places = std::min(displayDecimals_, type->decimals);
    if (d.rounded(places) == d) return d.toString(places);
  }
  return forms::displayText(type, v);
}

int TextBox::acceptedDecimals() const {
  if (pictureDecimals_ < 0) return -1;
  const db::FieldDef* type = binding_.isBound() ? fieldType() : nullptr;
  return type && type->type == db::FieldType::Numeric ? std::min(pictureDecimals_, type->decimals) : pictureDecimals_;
}

QVariant TextBox::accepted(const QVariant& v) const {
  const int places = acceptedDecimals();
  const db::FieldDef* type = fieldType();
  if (places < 0 || !type || type->type != db::FieldType::Numeric) return v;
  return QVariant::fromValue(db::toDecimal(v).rounded(places));
}

db::Decimal TextBox::number() const {
  const db::Decimal d = db::Decimal::fromString(text());
  return pictureDecimals_ >= 0 ? d.rounded(acceptedDecimals()) : d;
}

void TextBox::setNumber(const db::Decimal& v) {
  const int places = displayDecimals_ >= 0 ? displayDecimals_ : pictureDecimals_;
  setText(places >= 0 && v.rounded(places) == v ? v.toString(places) : v.toString());
}

void TextBox::setValue(const QVariant& v) {
  setText(shown(v));
  dirty_ = true;
  flushToData();
}

void TextBox::setNumberPicture(const QString& picture, bool negative) {
  const qsizetype point = picture.indexOf(QLatin1Char('.'));
  const int whole = int(picture.left(point < 0 ? picture.size() : point).count(QLatin1Char('9')));
  const int decimals = point < 0 ? 0 : int(picture.mid(point + 1).count(QLatin1Char('9')));
  // A point and decimals past the picture's may be typed: they are rounded away on leaving,
  // never dropped key by key (1.5 must not become 15).
  const QString pattern = QStringLiteral("^\\s*%1\\d{0,%2}(\\.\\d{0,%3})?\\s*$")
                              .arg(negative ? QStringLiteral("-?") : QString())
                              .arg(whole)
                              .arg(kTypedDecimals);
  delete validator();
  setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), this));
  setDisplayDecimals(decimals);
  pictureDecimals_ = decimals;
  figure_.reset();
}

void TextBox::setFigure(frame::Figure kind, const frame::Decimals& d) {
  setNumberPicture(frame::picture(kind, d), true);
  figure_ = kind;
}

void TextBox::refreshFromData() {
  if (!binding_.isBound()) return;
  setText(shown(binding_.read(this)));
  dirty_ = false;
}

void TextBox::flushToData() {
  if (!binding_.isBound() || !dirty_) return;
  dirty_ = false;
  if (!isOpen()) return;
  auto v = parseText(fieldType(), text());
  if (!v) {
    refreshFromData();  // a number or date that cannot be read keeps the stored value
    return;
  }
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

void TextBox::focusInEvent(QFocusEvent* e) {
  if (!isOpen()) {
    focusNextChild();
    return;
  }
  emit entered(e->reason());
  QLineEdit::focusInEvent(e);
  // Entered with all its text selected (not by a click, which places the cursor): the selection
  // runs back to the first character, so that the box shows its text from there.
  if (hasSelectedText() && selectionStart() == 0 && selectedText().size() == text().size())
    setSelection(int(text().size()), -int(text().size()));
}

void takeTodayWhenEmpty(TextBox* box, std::function<QVariant(const QDate&)> as) {
  QObject::connect(box, &TextBox::entered, box, [box, as = std::move(as)](Qt::FocusReason why) {
    const QDate today = frame::globals().xtoday;
    if (!userFocusChange(why) || !box->isOpen() || !today.isValid() || !holdsNothing(box)) return;
    const QVariant v = as ? as(today) : QVariant(today);
    if (!box->binding().isBound()) {
      box->setValue(v);
      return;
    }
    if (box->binding().write(box, v)) box->refreshFromData();
  });
}

void TextBox::focusOutEvent(QFocusEvent* e) {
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
  if (onDoubleClick) onDoubleClick();
  else defaultDoubleClick();
}

void TextBox::defaultDoubleClick() {
  if (enablePhrase) pickPhrase(this, QString(), showForm, QString(), showRow, showCol, false);
  else if (enableCalendar) pickCalendar(this, calenForm);
}

// ---- pickers of the text classes

void pickPhrase(TextBox* box, const QString& group, const QString& showForm, const QString& lookForm, int row, int col,
                bool trimAnswer) {
  FormSet* f = FormSet::of(box);
  AreaKeeper keep(f);
  const QString value = box->text().trimmed();
  std::optional<QVariant> answer;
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
    auto rows = db::Cursor::openTable(d, QStringLiteral("phrase"), db::Buffering::Row, &err, cond,
                                      {g, g, common, common, data, data});
    if (!rows) {
      qWarning("phrase list: %s", qPrintable(err));
      return;
    }
    const QString alias = frame::tempfile(QStringLiteral("C"));
    f->ws().adopt(std::move(rows), alias);
    answer = openPicker(lookForm, {f, value, row, col, {}});
    f->ws().close(alias);
  }
  if (answer && !isNoShow(*answer)) {
    const QString chosen = trimAnswer ? answer->toString().trimmed() : answer->toString();
    box->setValue(value + chosen);
  }
  box->setFocus();
}

void pickCalendar(TextBox* box, const QString& calenForm) {
  FormSet* f = FormSet::of(box);
  AreaKeeper keep(f);
  const auto answer = openPicker(calenForm, {f, box->value(), 5, 20, {}});
  if (answer && answer->typeId() == QMetaType::QDate && !answer->toDate().isNull()) box->setValue(*answer);
  box->setFocus();
}

}  // namespace sp::forms
