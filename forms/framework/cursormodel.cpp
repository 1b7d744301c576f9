/*
 * A table model that keeps no rows of its own: each call asks source_ for the cursor and reads the
 * row wanted from it, so a null cursor shows as an empty table. Columns come from setColumns and
 * hold either a field, which can be edited, or an expression. Colouring, edit permission and
 * fetching of further rows are optional hooks, tested before they are called. When the cursor's
 * rows change outside the model, reload must be called so that the views read them again.
 */
#include "forms/framework/cursormodel.h"

#include "forms/framework/binding.h"
#include "frame/msgbox.h"
#include "platform/db/values.h"

namespace sp::forms {

CursorModel::CursorModel(std::function<db::Cursor*()> source, QObject* parent)
    : QAbstractTableModel(parent), source_(std::move(source)) {}

void CursorModel::setColumns(const QList<GridColumn>& columns) {
  beginResetModel();
  columns_ = columns;
  endResetModel();
}

int CursorModel::rowCount(const QModelIndex& parent) const {
  if (parent.isValid()) return 0;
  db::Cursor* c = cursor();
  return c ? c->count() : 0;
}

int CursorModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : columns_.size(); }

QVariant CursorModel::value(int row, int column) const {
  db::Cursor* c = cursor();
  if (!c || column < 0 || column >= columns_.size()) return {};
  // The cursor is shared with its other users, so its place is taken in hand before go moves it.
  // An expression is called with the cursor already on the row asked for.
  CursorPlace keep(c);
  if (!c->go(row)) return {};
  const GridColumn& gc = columns_[column];
  return gc.expr ? gc.expr(*c) : c->value(gc.field);
}

QVariant CursorModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  if (role == Qt::BackgroundRole) return background ? background(index.row()) : QVariant();
  if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
  db::Cursor* c = cursor();
  if (!c) return {};
  const GridColumn& gc = columns_[index.column()];
  const QVariant v = value(index.row(), index.column());
  // An expression has no column definition, so its type stays null and a decimal result is written
  // out by its own toString.
  const int ci = gc.expr ? -1 : c->columnIndex(gc.field);
  const db::FieldDef* type = ci >= 0 ? &c->column(ci).type : nullptr;
  if (gc.expr && v.metaType() == QMetaType::fromType<db::Decimal>()) return v.value<db::Decimal>().toString();
  return displayText(type, v);
}

bool CursorModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || role != Qt::EditRole) return false;
  db::Cursor* c = cursor();
  const GridColumn& gc = columns_[index.column()];
  if (!c || gc.field.isEmpty()) return false;
  const int ci = c->columnIndex(gc.field);
  if (ci < 0) return false;
  // Text is parsed and measured against the column before the cursor moves, so a refused entry
  // leaves both row and position alone.
  const auto parsed = parseText(&c->column(ci).type, value.toString());
  if (!parsed) return false;
  if (!fitsColumn(&c->column(ci).type, *parsed)) {
    frame::msgbox(QString::fromUtf8(frame::kAmountOutOfRange));
    return false;
  }
  CursorPlace keep(c);
  if (!c->go(index.row()) || !c->setValue(ci, *parsed)) return false;
  // The whole row is announced, since expression columns may depend on the value just written.
  emit dataChanged(this->index(index.row(), 0), this->index(index.row(), columnCount() - 1));
  return true;
}

QVariant CursorModel::headerData(int section, Qt::Orientation o, int role) const {
  if (o == Qt::Horizontal && role == Qt::DisplayRole && section < columns_.size()) return columns_[section].header;
  if (o == Qt::Vertical && role == Qt::DisplayRole) return {};
  return QAbstractTableModel::headerData(section, o, role);
}

Qt::ItemFlags CursorModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags f = QAbstractTableModel::flags(index);
  // Without the editable hook, or without a field to write to, a column stays read-only.
  if (index.isValid() && !columns_[index.column()].field.isEmpty() && editable && editable(index.column()))
    f |= Qt::ItemIsEditable;
  return f;
}

bool CursorModel::canFetchMore(const QModelIndex& parent) const {
  return !parent.isValid() && hasMore && fetchNext && hasMore();
}

void CursorModel::fetchMore(const QModelIndex& parent) {
  if (!canFetchMore(parent)) return;
  // The count is taken before fetching because rowCount reads the live cursor. With 40 rows and 20
  // added, rows 40 to 59 are announced.
  const int before = rowCount();
  const int added = fetchNext();
  if (added <= 0) return;
  beginInsertRows({}, before, before + added - 1);
  endInsertRows();
}

void CursorModel::reload() {
  beginResetModel();
  endResetModel();
}

}  // namespace sp::forms
