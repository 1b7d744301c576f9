#pragma once
#include "masters/goods/browserows.h"

namespace sp::masters {

class BrowseModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit BrowseModel(BrowseRows* rows, QObject* parent = nullptr) : QAbstractTableModel(parent), rows_(rows) {}
  int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : rows_->count(); }
  int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : kBrowseColumns; }
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation o, int role) const override;
  // The tinted sort column (0-based), -1 for none.
  void setTint(int column);
  int tint() const { return tint_; }
  void reorder();
  bool canFetchMore(const QModelIndex& parent) const override;
  void fetchMore(const QModelIndex& parent) override;
  // Puts the page before row 0 in front; the rows it added.
  int fetchBefore();

 private:
  BrowseRows* rows_;
  int tint_ = 0;
};

}  // namespace sp::masters
