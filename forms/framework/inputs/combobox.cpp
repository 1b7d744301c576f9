/*
 * Fills a drop-down from a cursor column or a fixed list and keeps its choice in step with a bound
 * field. A redisplay rebuilds the list first and only then selects the field's value, because
 * rebuilding clears the items. Names travel beside the codes in an item role of their own, so that
 * lookup and writing work on the code alone.
 */
#include "forms/framework/inputs/combobox.h"

#include <QAbstractItemView>
#include <QContextMenuEvent>
#include <QStyledItemDelegate>

#include "forms/framework/screens/formset.h"
#include "frame/messages/msgbox.h"
#include "platform/db/cursor.h"
#include "platform/db/values.h"

namespace sp::forms {

namespace {

constexpr int kNameRole = Qt::UserRole + 1;

// The open list of a code drop-down: each code with its name beside it.
class CodeNameItems : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    const QString name = index.data(kNameRole).toString();
    // Only the painted text changes: code A1 with name Red is drawn as "A1  Red", while the item's
    // own text stays A1 for findText and currentText.
    if (!name.isEmpty()) option->text = option->text + QStringLiteral("  ") + name;
  }
};

}  // namespace

ComboBox::ComboBox(const QString& source, QWidget* parent) : QComboBox(parent) {
  bind(source);
  // activated comes from a user's choice and not from setCurrentIndex, so a redisplay does not
  // write the field.
  connect(this, &QComboBox::activated, this, [this] { flushToData(); });
}

void ComboBox::setList(const QString& alias, const QString& column, const QString& nameColumn) {
  listAlias_ = alias;
  listColumn_ = column;
  nameColumn_ = nameColumn;
  if (!nameColumn.isEmpty() && !dynamic_cast<CodeNameItems*>(view()->itemDelegate()))
    view()->setItemDelegate(new CodeNameItems(view()));
}

void ComboBox::setItems(const QStringList& items) {
  const QSignalBlocker block(this);
  const QString keep = currentText();
  clear();
  addItems(items);
  // findText gives -1 when the kept text is not among the new items, which leaves the box with no
  // selection.
  setCurrentIndex(findText(keep));
}

void ComboBox::applyState(EditState s) { setInputOpen(this, inputOpen(s)); }

void ComboBox::refreshFromData() {
  if (!listAlias_.isEmpty()) {
    FormSet* f = FormSet::of(this);
    QStringList items;
    if (f)
      for (const QVariant& v : columnValues(f->cursor(listAlias_), listColumn_)) items << db::toText(v);
    setItems(items);
    db::Cursor* list = f && !nameColumn_.isEmpty() ? f->cursor(listAlias_) : nullptr;
    const int ci = list ? list->columnIndex(nameColumn_) : -1;
    if (ci >= 0) {
      const db::FieldDef* type = &list->column(ci).type;  // a rate shows its four decimals
      const QList<QVariant> names = columnValues(list, nameColumn_);
      // Codes and names are paired by row position, so both columns must come back in the same row
      // order; the shorter of the two ends the loop.
      for (int i = 0; i < count() && i < names.size(); ++i) {
        const QString name = displayText(type, names[i]).trimmed();
        setItemData(i, name, kNameRole);
        setItemData(i, itemText(i).trimmed() + QLatin1Char(' ') + name, Qt::AccessibleTextRole);
      }
    }
  }
  if (!binding_.isBound()) return;
  const QSignalBlocker block(this);
  const QString v = db::toText(binding_.read(this));
  int i = findText(v);
  if (i < 0 && !v.isEmpty()) {
    // With a cursor list the added item lasts until the next redisplay, when setItems clears it;
    // with fixed items it stays.
    addItem(v);  // a stored value outside the list still shows
    i = count() - 1;
  }
  setCurrentIndex(i);
}

void ComboBox::flushToData() {
  if (binding_.isBound() && inputOpen(stateOf(this))) binding_.write(this, currentText());
}

void ComboBox::focusInEvent(QFocusEvent* e) {
  emit entered(e->reason());
  QComboBox::focusInEvent(e);
}

void ComboBox::focusOutEvent(QFocusEvent* e) {
  QComboBox::focusOutEvent(e);
  emit focusLeft(e->reason());
}

}  // namespace sp::forms
