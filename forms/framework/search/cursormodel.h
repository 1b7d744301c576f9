#pragma once
// A grid's view of a cursor: one row per visible row of the cursor, one column per
// declared grid column. Reading never moves the cursor's current row.
#include <QAbstractTableModel>
#include <functional>

#include "frame/settings/decimals.h"
#include "platform/db/cursor.h"

namespace sp::forms {

// How a column shows its numbers. Auto: a numeric field with its own decimals, a line-number
// field (or a 項次 column) as whole numbers. Quantity, Price, Amount, StandardAmount,
// DocumentAmount and Combo: with the decimals the settings give that kind of number
// (frame::Figure) when the columns are set, more only when the value has more; Fixed: with the
// column's `decimals` so. Given: the expression's text as it stands, right-aligned like any
// number. A number typed into a column of fixed decimals (any but Auto without a picture, and
// Given) is rounded to them, and never kept with more than its field holds.
enum class GridNumber { Auto, Whole, Quantity, Price, Amount, StandardAmount, DocumentAmount, Combo, Fixed, Given };

struct GridColumn {
  GridColumn() = default;
  GridColumn(const QString& header, const QString& field, int width = 0) : header(header), field(field), width(width) {}
  GridColumn(const QString& header, std::function<QVariant(const db::Cursor&)> expr, int width = 0)
      : header(header), expr(std::move(expr)), width(width) {}
  QString header;  // header caption
  QString field;   // the cursor column shown (and edited)
  // Shown instead of a field (an expression such as amount + tax); never edited, unless the
  // column names a field as well: then typing goes into that field.
  std::function<QVariant(const db::Cursor&)> expr;
  int width = 0;  // in characters; 0 lets the grid choose
  // A picture such as "99,999.99": its length sizes the column, its decimals are the number's.
  QString picture;
  GridNumber number = GridNumber::Auto;
  int decimals = 0;  // for Fixed

  GridColumn& shown(GridNumber n) {
    number = n;
    return *this;
  }
  // A number whose decimals the settings give.
  GridColumn& as(frame::Figure kind);
  GridColumn& withDecimals(int d) {
    number = GridNumber::Fixed;
    decimals = d;
    return *this;
  }
  GridColumn& withPicture(const QString& p) {
    picture = p;
    return *this;
  }
};

class CursorModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  // source: the cursor as it is now (a workspace may open it again under the same alias).
  explicit CursorModel(std::function<db::Cursor*()> source, QObject* parent = nullptr);
  void setColumns(const QList<GridColumn>& columns);
  const QList<GridColumn>& columns() const { return columns_; }
  db::Cursor* cursor() const { return source_ ? source_() : nullptr; }

  // Whether column n (0-based) takes typing now.
  std::function<bool(int column)> editable;
  // A background for a row (the pick grid's current-row colour).
  std::function<QVariant(int row)> background;
  // A list read as the grid scrolls: whether rows remain unread, and reading the next ones
  // into the cursor (answers how many were appended).
  std::function<bool()> hasMore;
  std::function<int()> fetchNext;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  QVariant headerData(int section, Qt::Orientation o, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool canFetchMore(const QModelIndex& parent) const override;
  void fetchMore(const QModelIndex& parent) override;

  // The value of a cell as the cursor holds it.
  QVariant value(int row, int column) const;
  // The type of column n's field; null for an expression or when there is no cursor.
  const db::FieldDef* fieldType(int column) const;
  // Whether column n shows numbers (right-aligned), and the decimals it shows them with
  // (-1: as the value has them; for a numeric field, its own).
  bool isNumber(int column) const;
  int shownDecimals(int column) const;
  // The text a cell shows.
  QString text(int row, int column) const;
  // A value typed into column n as the column keeps it: a number at the column's decimals.
  QVariant accepted(int column, const QVariant& typed) const;
  // The decimals its settings-given columns show and take: the settings' when the columns were set.
  const frame::Decimals& decimals() const { return decimals_; }
  void setDecimals(const frame::Decimals& d) { decimals_ = d; }
  // The cursor's rows changed (moved, added, removed): show them again.
  void reload();

 private:
  // The decimals a typed number keeps in column n; -1 for any.
  int acceptedDecimals(int column) const;

  std::function<db::Cursor*()> source_;
  QList<GridColumn> columns_;
  frame::Decimals decimals_;
};

}  // namespace sp::forms
