/*
 * Finds the smallest or largest value on file for the ends of a range and puts it into their boxes
 * when the picker is first shown. Both pickers take the same path: showEvent calls fill, which
 * works once and hands each end to fillEnd, and the text put there is noted for later comparison.
 * RangePicker gets its values from fieldExtreme; CodeRangePicker prefers a cursor the screen has
 * open and queries otherwise. The screen must set fills and lookups before the first showing, as
 * later changes are not picked up by fill.
 */
#include "forms/framework/controls/rangepicker.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>

#include "forms/framework/controls/support.h"
#include "forms/framework/screens/binding.h"
#include "forms/framework/screens/formset.h"
#include "frame/data/workspace.h"
#include "frame/settings/settings.h"
#include "frame/settings/settingscatalog.h"
#include "platform/db/database.h"
#include "platform/db/values.h"
#include "platform/text/big5.h"

namespace sp::forms {

std::optional<QVariant> fieldExtreme(db::Database& d, const QString& table, const QString& field, bool largest,
                                     QString* error) {
  // Names come from the registry only, never from the screen's text.
  const db::TableDef* t = db::Registry::instance().table(table.trimmed().toLower());
  const db::FieldDef* f = t ? t->field(field.trimmed()) : nullptr;
  if (!f) {
    if (error) *error = QStringLiteral("no field %1 of a table %2").arg(field, table);
    return std::nullopt;
  }
  const QString col = db::Database::quote(f->name);
  const bool text = f->type == db::FieldType::Char || f->type == db::FieldType::Memo;
  // The largest datadate of outp becomes, names quoted, SELECT datadate FROM outp WHERE datadate
  // IS NOT NULL ORDER BY datadate DESC with a limit of one row. Nulls are left out because
  // databases differ on whether they sort first or last, and one could otherwise be taken for the
  // extreme.
  const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %1 IS NOT NULL ORDER BY %3%4%5")
                          .arg(col, d.qualified(*t), text ? d.big5Order(col) : col,
                               largest ? QStringLiteral(" DESC") : QString(), d.limit(1));
  QList<QVariantList> rows;
  if (!d.select(sql, {}, &rows)) {
    if (error) *error = d.lastError();
    return std::nullopt;
  }
  // Success without a value, unlike the nullopt of a failure. Rows with a null field were filtered
  // out, so a table holding only such rows counts as empty too.
  if (rows.isEmpty() || rows.first().isEmpty()) return QVariant();
  return db::fromStorage(*f, rows.first().first());
}

namespace {

// The work area selected when a fill starts is selected again when it ends.
class AreaKept {
 public:
  explicit AreaKept(const QWidget* w) : f_(FormSet::of(w)), alias_(f_ ? f_->selectedAlias() : QString()) {}
  // Done in the destructor so that the early returns of a fill bring the area back as well.
  ~AreaKept() {
    if (f_ && !alias_.isEmpty()) f_->select(alias_);
  }
  FormSet* form() const { return f_; }

 private:
  FormSet* f_;
  QString alias_;
};

// A picker outside a form set can still fill, from the frame's database. The result may be null,
// which both fillEnd methods test.
db::Database* databaseOf(const QWidget* w) {
  if (FormSet* f = FormSet::of(w)) return &f->database();
  return frame::database();
}

QHBoxLayout* rowLayout(QWidget* w) {
  auto* lay = new QHBoxLayout(w);
  lay->setContentsMargins(0, 0, 0, 0);
  return lay;
}

}  // namespace

// ---- RangePicker

RangePicker::RangePicker(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("pchoice_x1"));
  auto* lay = rowLayout(this);
  label1_ = new Label(QStringLiteral("查詢範圍 從"), this);
  label1_->setObjectName(QStringLiteral("Slabel1"));
  begin_ = new RangeBox(this);
  begin_->setObjectName(QStringLiteral("xbeginno"));
  label2_ = new Label(QStringLiteral("至"), this);
  label2_->setObjectName(QStringLiteral("Slabel2"));
  end_ = new RangeBox(this);
  end_->setObjectName(QStringLiteral("xendno"));
  end_->setAccessibleName(label2_->text());
  label1_->setBuddy(begin_);
  label2_->setBuddy(end_);
  // The casts give the braced list one element type; with Label and RangeBox pointers mixed, the
  // loop could not deduce it.
  for (QWidget* w : {static_cast<QWidget*>(label1_), static_cast<QWidget*>(begin_), static_cast<QWidget*>(label2_),
                     static_cast<QWidget*>(end_)})
    lay->addWidget(w);
  lay->addStretch(1);
  // A right-click on either caption copies the beginning into the end.
  for (QWidget* l : {static_cast<QWidget*>(label1_), static_cast<QWidget*>(label2_)}) {
    l->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(l, &QWidget::customContextMenuRequested, this, [this] { copyBeginToEnd(); });
  }
  // Only the end gets this handler; the start keeps its edit menu.
  end_->onRightClick = [this](const QPoint&) { copyBeginToEnd(); };
  // setText does not emit textEdited, so a fill leaves both touched flags down, and copyBeginToEnd
  // has to raise endTouched_ itself.
  connect(begin_, &QLineEdit::textEdited, this, [this] { beginTouched_ = true; });
  connect(end_, &QLineEdit::textEdited, this, [this] { endTouched_ = true; });
  setCaption(label1_->text());
}

void RangePicker::setCaption(const QString& caption) {
  label1_->setCaption(caption);
  begin_->setAccessibleName(caption);
  setAccessibleName(caption);
}

void RangePicker::copyBeginToEnd() {
  // Without a type the end would return the copy as plain text: from a start holding a date,
  // beginValue would give a date and endValue a string. An end that has a type keeps its own.
  if (begin_->type() && !end_->type()) end_->setType(*begin_->type());
  end_->setText(begin_->text());
  endTouched_ = true;
}

void RangePicker::showEvent(QShowEvent* e) {
  fill();
  QWidget::showEvent(e);
}

void RangePicker::fill() {
  if (filled_) return;
  // Set before the work, so a fill that fails is not tried again, and showing the picker a second
  // time does not overwrite what the user has typed.
  filled_ = true;
  fillEnd(begin_, beginFill, &beginText_);
  fillEnd(end_, endFill, &endText_);
}

void RangePicker::fillEnd(RangeBox* box, const RangeFill& f, std::optional<QString>* filledText) {
  // Any other dispValue leaves the box alone and filledText unset, so beginAsFilled or endAsFilled
  // answers false for that end.
  if (f.dispValue != 1 && f.dispValue != 2) return;
  AreaKept keep(this);
  db::Database* d = databaseOf(this);
  if (!d) return;
  QString err;
  const std::optional<QVariant> v = fieldExtreme(*d, f.select, f.key, f.dispValue == 2, &err);
  if (!v) {
    qWarning("range picker %s: %s", qPrintable(objectName()), qPrintable(err));
    return;
  }
  // Neither pointer needs a test here: fieldExtreme has just found the same names, trimmed and
  // lowered in the same way, or v would be nullopt. Keep the two lookups alike.
  const db::FieldDef* type = db::Registry::instance().table(f.select.trimmed().toLower())->field(f.key.trimmed());
  // The type goes in before the value, so that setRangeValue formats by the field's definition and
  // does not derive a type from the value.
  box->setType(*type);
  // An empty table: the field's empty value.
  box->setRangeValue(v->isNull() ? db::blankValue(*type) : *v);
  *filledText = box->text();
}

// ---- CodeRangePicker (declared in coderangepicker.h; it shares this file's fill helpers)

CodeRangePicker::CodeRangePicker(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("pchoice_w1"));
  auto* lay = rowLayout(this);
  label1_ = new Label(QStringLiteral("查詢代號 從"), this);
  label1_->setObjectName(QStringLiteral("Slabel1"));
  begin_ = new BareKeyField({}, this);
  begin_->setObjectName(QStringLiteral("xbeginno"));
  label2_ = new Label(QStringLiteral("至"), this);
  label2_->setObjectName(QStringLiteral("Slabel2"));
  end_ = new BareKeyField({}, this);
  end_->setObjectName(QStringLiteral("xendno"));
  end_->setAccessibleName(label2_->text());
  label1_->setBuddy(begin_);
  label2_->setBuddy(end_);
  for (QWidget* w : {static_cast<QWidget*>(label1_), static_cast<QWidget*>(begin_), static_cast<QWidget*>(label2_),
                     static_cast<QWidget*>(end_)})
    lay->addWidget(w);
  lay->addStretch(1);
  // A right-click on either caption copies the beginning into the end.
  for (QWidget* l : {static_cast<QWidget*>(label1_), static_cast<QWidget*>(label2_)}) {
    l->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(l, &QWidget::customContextMenuRequested, this, [this] { copyBeginToEnd(); });
  }
  end_->onRightClick = [this](const QPoint&) { copyBeginToEnd(); };
  connect(begin_, &QLineEdit::textEdited, this, [this] { beginTouched_ = true; });
  connect(end_, &QLineEdit::textEdited, this, [this] { endTouched_ = true; });
  setCaption(label1_->text());
}

// Call this before the fill: fillEnd takes the table and the key from each box's lookup, and a
// fill that did not find them is not repeated.
void CodeRangePicker::setLookup(const KeyLookup& lookup) {
  begin_->lookup = lookup;
  end_->lookup = lookup;
}

void CodeRangePicker::setCaption(const QString& caption) {
  label1_->setCaption(caption);
  begin_->setAccessibleName(caption);
  setAccessibleName(caption);
}

void CodeRangePicker::copyBeginToEnd() {
  // Only the text is copied; unlike fillEnd, this does not mark the code as accepted.
  end_->setText(begin_->text());
  endTouched_ = true;
}

void CodeRangePicker::showEvent(QShowEvent* e) {
  fill();
  QWidget::showEvent(e);
}

void CodeRangePicker::fill() {
  if (filled_) return;
  // As in RangePicker, the attempt counts even when it fails.
  filled_ = true;
  fillEnd(begin_, beginDispValue, &beginText_);
  fillEnd(end_, endDispValue, &endText_);
}

void CodeRangePicker::fillEnd(BareKeyField* box, int dispValue, std::optional<QString>* filledText) {
  if (dispValue != 1 && dispValue != 2) return;
  const bool largest = dispValue == 2;
  AreaKept keep(this);
  db::Database* d = databaseOf(this);
  if (!d) return;
  const KeyLookup& lk = box->lookup;
  const db::TableDef* t = db::Registry::instance().table(lk.showSelect.trimmed().toLower());
  const db::FieldDef* key = t ? t->field(lk.showKey.trimmed()) : nullptr;
  if (!key) {
    qWarning("range picker %s: no field %s of %s", qPrintable(objectName()), qPrintable(lk.showKey),
             qPrintable(lk.showSelect));
    return;
  }
  QString code;
  // Without a form set there is no open area to read, so the query answers.
  db::Cursor* open = keep.form() ? keep.form()->cursor(lk.showSelect.trimmed()) : nullptr;
  if (frame::setting::codeLookup() != frame::setting::CodeLookup::ByQuery && open &&
      open->columnIndex(key->name) >= 0) {
    // The first or last row in the order the screen set for the table; its place is kept.
    CursorPlace place(open);
    // The row is read while place is alive, and code holds the text after the cursor has gone
    // back. If first or last finds no row, code stays empty.
    if (largest ? open->last() : open->first()) code = open->text(key->name);
  } else {
    // By a query: setting 61, or a table the screen has not opened.
    QString err;
    // The query takes the extreme of the key itself, while the open cursor follows the order the
    // screen set; the two can differ when that order is not by the key.
    const std::optional<QVariant> v = fieldExtreme(*d, lk.showSelect, lk.showKey, largest, &err);
    if (!v) {
      qWarning("range picker %s: %s", qPrintable(objectName()), qPrintable(err));
      return;
    }
    // An empty code is turned into one blank below, whichever way it was read. A code "A1" for a
    // key of width 6 gets four blanks after it instead.
    code = v->isNull() ? QString() : db::toText(*v);
  }
  // An empty table gives one blank; a code comes at its full width, as a pick gives it.
  box->setText(text::rtrim(code).isEmpty() ? QStringLiteral(" ") : text::big5Pad(code, key->width));
  // This must follow setText, since it is the text then in the box that becomes the accepted one.
  box->refreshFromData();  // the filled code stands as accepted
  *filledText = box->text();
}

}  // namespace sp::forms
