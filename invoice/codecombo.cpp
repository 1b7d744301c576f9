/*
 * Keeps a drop-down list and one field of a form's cursor in step. setEntries() fills the list,
 * refreshFromData() selects the entry that matches the stored value, and flushToData() writes the
 * current choice back. Filling and redisplay both block the signal that sets off the write, so
 * neither of them changes the cursor.
 */
#include "invoice/codecombo.h"

#include "forms/framework/screens/formset.h"
#include "platform/db/cursor.h"
#include "platform/db/values.h"

namespace sp::invoice {

using namespace sp::forms;

namespace {

int wholeNumber(const db::Cursor& c, const QString& field) { return int(qint64(c.num(field).scaledTo(0))); }

}  // namespace

CodeCombo::CodeCombo(const QString& alias, const QString& field, bool numeric, QWidget* parent)
    : ComboBox(QString(), parent), alias_(alias), field_(field), numeric_(numeric) {
  // Every change the user makes (keys, wheel or the list) is written; the redisplay blocks it.
  connect(this, &QComboBox::currentIndexChanged, this, [this] { flushToData(); });
}

void CodeCombo::setEntries(const QStringList& captions, const QStringList& codes) {
  const QSignalBlocker block(this);
  clear();
  addItems(captions);
  codes_ = codes;
  setCurrentIndex(-1);
}

QString CodeCombo::code() const {
  const int i = currentIndex();
  if (i < 0) return {};
  return numeric_ ? QString::number(i + 1) : codes_.value(i);
}

void CodeCombo::refreshFromData() {
  const QSignalBlocker block(this);
  FormSet* f = FormSet::of(this);
  db::Cursor* c = f ? f->cursor(alias_) : nullptr;
  if (!c || c->isEmpty()) {
    setCurrentIndex(-1);
    return;
  }
  if (numeric_) {
    const int v = wholeNumber(*c, field_);
    // With 5 entries a stored 3 selects index 2, while 0 or 6 selects nothing.
    setCurrentIndex(v >= 1 && v <= count() ? v - 1 : -1);
  } else {
    setCurrentIndex(codes_.indexOf(db::keyText(c->text(field_))));
  }
}

void CodeCombo::flushToData() {
  FormSet* f = FormSet::of(this);
  if (!f || (f->condFlag() != EditState::Add && f->condFlag() != EditState::Edit)) return;
  db::Cursor* c = f->cursor(alias_);
  // No selection writes nothing, so a stored code that the list lacks survives while other fields
  // are edited.
  if (!c || currentIndex() < 0) return;
  if (numeric_) c->setValue(field_, currentIndex() + 1);
  else c->setValue(field_, codes_.value(currentIndex()));
}

}  // namespace sp::invoice
