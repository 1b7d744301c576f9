#pragma once
// The line grid's model (Xbrowse1) over the bill's lines: 項次, 餐點名稱 (goods name and the
// line's remark), 數量, 單價, 附, 總價. It follows the bill's signals row by row, so an add
// inserts one row and never resets the grid. Goods names are read once per code.
#include <QAbstractTableModel>
#include <QHash>

namespace sp::pos {

class OrderBill;

class OrderLinesModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit OrderLinesModel(OrderBill& bill, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

  // Only 附 (column 5) takes typing, and only while adding or editing.
  void setEditable(bool on) { editable_ = on; }
  // The goods name of a code (trimmed; blank when it is not in goods), cached.
  QString goodsName(const QString& goodno) const;
  void forgetNames() { names_.clear(); }

 private:
  OrderBill& bill_;
  mutable QHash<QString, QString> names_;
  bool editable_ = true;
};

}  // namespace sp::pos
