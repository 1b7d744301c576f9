/*
 * Presents a cursor to Qt's views as a table, turning cell values into text and typed text back
 * into field values. The cursor is asked for through a callback at each use, so its owner may
 * replace it between calls. For display, data() calls text(), which combines the value, the field
 * type and the decimals; for editing, setData() parses, rounds and checks before it writes. The
 * model does not watch the cursor, so code that changes its rows elsewhere has to call reload().
 */
#include "forms/framework/search/cursormodel.h"

#include <algorithm>

#include "forms/framework/screens/binding.h"
#include "forms/framework/screens/linegrid.h"
#include "frame/messages/msgbox.h"
#include "frame/procedures/format.h"
#include "frame/settings/globals.h"
#include "platform/db/values.h"

namespace sp::forms {

GridColumn& GridColumn::as(frame::Figure kind) {
  using frame::Figure;
  switch (kind) {
    case Figure::Quantity: number = GridNumber::Quantity; break;
    case Figure::Price: number = GridNumber::Price; break;
    case Figure::Amount: number = GridNumber::Amount; break;
    case Figure::StandardAmount: number = GridNumber::StandardAmount; break;
    case Figure::DocumentAmount: number = GridNumber::DocumentAmount; break;
    case Figure::Combo: number = GridNumber::Combo; break;
  }
  return *this;
}

CursorModel::CursorModel(std::function<db::Cursor*()> source, QObject* parent)
    : QAbstractTableModel(parent), source_(std::move(source)) {}

void CursorModel::setColumns(const QList<GridColumn>& columns) {
  beginResetModel();
  columns_ = columns;
  decimals_ = frame::Decimals::fromSettings();
  endResetModel();
}

int CursorModel::rowCount(const QModelIndex& parent) const {
  // Only the invisible root has rows; a cell has no children, as Qt expects of a table.
  if (parent.isValid()) return 0;
  db::Cursor* c = cursor();
  return c ? c->count() : 0;
}

int CursorModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : columns_.size(); }

QVariant CursorModel::value(int row, int column) const {
  db::Cursor* c = cursor();
  if (!c || column < 0 || column >= columns_.size()) return {};
  // Puts the cursor back on its former row when the scope ends, on the failing return as well.
  CursorPlace keep(c);
  if (!c->go(row)) return {};
  const GridColumn& gc = columns_[column];
  // The expression wins when a column has both, and it is evaluated while the cursor stands on the
  // requested row.
  return gc.expr ? gc.expr(*c) : c->value(gc.field);
}

namespace {

bool numericType(const db::FieldDef* t) {
  return t &&
         (t->type == db::FieldType::Numeric || t->type == db::FieldType::Integer || t->type == db::FieldType::Double);
}

bool numericValue(const QVariant& v) {
  const QMetaType m = v.metaType();
  return m == QMetaType::fromType<db::Decimal>() || m == QMetaType::fromType<int>() ||
         m == QMetaType::fromType<qlonglong>() || m == QMetaType::fromType<double>();
}

}  // namespace

const db::FieldDef* CursorModel::fieldType(int column) const {
  db::Cursor* c = cursor();
  // A column with an expression has no type here even if it also names a field. accepted()
  // therefore passes its typed values on unrounded, while setData() looks up the field's type
  // itself.
  if (!c || column < 0 || column >= columns_.size() || columns_[column].expr) return nullptr;
  const int ci = c->columnIndex(columns_[column].field);
  return ci >= 0 ? &c->column(ci).type : nullptr;
}

int CursorModel::shownDecimals(int column) const {
  if (column < 0 || column >= columns_.size()) return -1;
  const GridColumn& gc = columns_[column];
  using frame::Figure;
  // The first source that applies decides: the declared kind, then the picture, then the
  // line-number rule, then the field's own decimals. A picture therefore has no say over decimals
  // once a kind other than Auto is set.
  switch (gc.number) {
    case GridNumber::Whole: return 0;
    case GridNumber::Quantity: return decimals_.of(Figure::Quantity);
    case GridNumber::Price: return decimals_.of(Figure::Price);
    case GridNumber::Amount: return decimals_.of(Figure::Amount);
    case GridNumber::StandardAmount: return decimals_.of(Figure::StandardAmount);
    case GridNumber::DocumentAmount: return decimals_.of(Figure::DocumentAmount);
    case GridNumber::Combo: return decimals_.of(Figure::Combo);
    case GridNumber::Fixed: return std::max(gc.decimals, 0);
    case GridNumber::Given: return -1;
    case GridNumber::Auto: break;
  }
  if (!gc.picture.isEmpty()) {
    // In "99,999.99" the point is at index 6 of 9 characters, which gives 9 - 6 - 1 = 2 decimals;
    // a picture without a point gives 0.
    const qsizetype point = gc.picture.indexOf(QLatin1Char('.'));
    return point < 0 ? 0 : int(gc.picture.size() - point - 1);
  }
  // Line numbers are counted, never fractions, whatever their field's decimals.
  if (gc.header.simplified().remove(QLatin1Char(' ')) == QStringLiteral("項次")) return 0;
  db::Cursor* c = cursor();
  if (c && !gc.expr && !gc.field.isEmpty() && gc.field.compare(LineOps::lineNumberField(*c), Qt::CaseInsensitive) == 0)
    return 0;
  const db::FieldDef* t = fieldType(column);
  return t && t->type == db::FieldType::Numeric ? t->decimals : -1;
}

QVariant CursorModel::accepted(int column, const QVariant& typed) const {
  const db::FieldDef* t = fieldType(column);
  const int places = acceptedDecimals(column);
  if (!t || t->type != db::FieldType::Numeric || places < 0) return typed;
  // The smaller count wins. Typing 1.2372 into a column of 2 decimals over a field of 4 keeps
  // 1.24, and a column of 4 over a field of 2 keeps the same.
  return QVariant::fromValue(db::toDecimal(typed).rounded(std::min(places, t->decimals)));
}

int CursorModel::acceptedDecimals(int column) const {
  if (column < 0 || column >= columns_.size()) return -1;
  const GridColumn& gc = columns_[column];
  // These columns may still be shown with a set number of decimals, but that must not round what
  // is typed, so shownDecimals() is not asked.
  if (gc.number == GridNumber::Given || (gc.number == GridNumber::Auto && gc.picture.isEmpty())) return -1;
  return shownDecimals(column);
}

bool CursorModel::isNumber(int column) const {
  if (column < 0 || column >= columns_.size()) return false;
  const GridColumn& gc = columns_[column];
  // A declared kind or a picture settles it without a cursor, which also covers expression columns
  // that have no field type.
  if (gc.number != GridNumber::Auto || !gc.picture.isEmpty()) return true;
  return numericType(fieldType(column));
}

QString CursorModel::text(int row, int column) const {
  if (column < 0 || column >= columns_.size()) return {};
  const GridColumn& gc = columns_[column];
  const QVariant v = value(row, column);
  const db::FieldDef* type = fieldType(column);
  if (type && type->type == db::FieldType::Logical) return displayText(type, v);
  const int decimals = gc.number == GridNumber::Given ? -1 : shownDecimals(column);
  if (decimals >= 0 && (numericType(type) || isNumber(column) || numericValue(v))) {
    std::optional<db::Decimal> d;
    // Numbers convert directly and text is parsed. Blank text leaves d empty, so the cell falls
    // through to plain text instead of showing a zero.
    if (numericType(type) || numericValue(v)) d = db::toDecimal(v);
    else if (!v.toString().trimmed().isEmpty()) d = db::Decimal::parse(v.toString().trimmed());
    if (d) {
      // A value with more decimals than shown (typed so) keeps them rather than being rounded.
      if (d->rounded(decimals) == *d) return d->toString(decimals);
      // Such a value takes its field's decimals if those are more: 2.125 in a column of 2 over a
      // field of 4 is shown as 2.1250. Without such a field it is shown with the decimals it has.
      const int own = type && type->type == db::FieldType::Numeric ? type->decimals : -1;
      return own > decimals ? d->toString(own) : d->toString();
    }
  }
  // With no field type to guide displayText(), decimals and dates from expressions are formatted
  // by their value type, and a null date shows as empty.
  if (!type) {
    if (v.metaType() == QMetaType::fromType<db::Decimal>()) return v.value<db::Decimal>().toString();
    if (v.metaType() == QMetaType::fromType<QDate>())
      return v.toDate().isNull() ? QString() : frame::dateText(v.toDate());
  }
  return displayText(type, v);
}

QVariant CursorModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  if (role == Qt::BackgroundRole) return background ? background(index.row()) : QVariant();
  if (role == Qt::TextAlignmentRole) {
    // An expression's numbers are known by their values.
    const bool number =
        isNumber(index.column()) || (columns_[index.column()].expr && numericValue(value(index.row(), index.column())));
    return number ? QVariant(int(Qt::AlignRight | Qt::AlignVCenter)) : QVariant();
  }
  // An editor starts from the same text the cell displays, so setData() has to be able to parse
  // that form again.
  if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
  if (!cursor()) return {};
  return text(index.row(), index.column());
}

bool CursorModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || role != Qt::EditRole) return false;
  db::Cursor* c = cursor();
  const GridColumn& gc = columns_[index.column()];
  if (!c || gc.field.isEmpty()) return false;
  const int ci = c->columnIndex(gc.field);
  if (ci < 0) return false;
  auto parsed = parseText(&c->column(ci).type, value.toString());
  if (!parsed) return false;
  // Rounding comes before the range check, so the check judges the value that would be stored. Up
  // to that point the cursor has not been moved, and a refusal leaves the row as it was.
  parsed = accepted(index.column(), *parsed);
  if (!fitsColumn(&c->column(ci).type, *parsed)) {
    frame::msgbox(QString::fromUtf8(frame::kAmountOutOfRange));
    return false;
  }
  CursorPlace keep(c);
  if (!c->go(index.row()) || !c->setValue(ci, *parsed)) return false;
  // The whole row is announced, because expression columns may be computed from the field just
  // changed.
  emit dataChanged(this->index(index.row(), 0), this->index(index.row(), columnCount() - 1));
  return true;
}

QVariant CursorModel::headerData(int section, Qt::Orientation o, int role) const {
  if (o == Qt::Horizontal && role == Qt::DisplayRole && section < columns_.size()) return columns_[section].header;
  // Keeps the base class from numbering the rows.
  if (o == Qt::Vertical && role == Qt::DisplayRole) return {};
  return QAbstractTableModel::headerData(section, o, role);
}

Qt::ItemFlags CursorModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags f = QAbstractTableModel::flags(index);
  // Without an editable callback the whole model is read-only, and a column that names no field is
  // read-only in any case.
  if (index.isValid() && !columns_[index.column()].field.isEmpty() && editable && editable(index.column()))
    f |= Qt::ItemIsEditable;
  return f;
}

bool CursorModel::canFetchMore(const QModelIndex& parent) const {
  return !parent.isValid() && hasMore && fetchNext && hasMore();
}

void CursorModel::fetchMore(const QModelIndex& parent) {
  if (!canFetchMore(parent)) return;
  // Counted before fetchNext() adds to the cursor, because the rows are announced only after they
  // exist: with 50 rows and 20 added, the view is told of rows 50 to 69.
  const int before = rowCount();
  const int added = fetchNext();
  if (added <= 0) return;
  beginInsertRows({}, before, before + added - 1);
  endInsertRows();
}

void CursorModel::reload() {
  // An empty reset makes the views read everything again. They lose their current cell and
  // selection, so a caller that wants to keep these must save them first.
  beginResetModel();
  endResetModel();
}

}  // namespace sp::forms
