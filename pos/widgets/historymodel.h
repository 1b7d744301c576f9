#pragma once
// The history window's grid model (HistoryWindow): a customer's lines, read as the grid scrolls.
#include <QAbstractTableModel>
#include <QList>
#include <memory>

#include "pos/rules/orderbill.h"
#include "pos/widgets/customerhistory.h"

namespace sp::pos {

// The grid's rows: read in pages of kPage as the grid asks for more.
class HistoryModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  static constexpr int kPage = 100;
  static constexpr int kColumns = 9;
  HistoryModel(std::unique_ptr<CustomerHistory> history, const Decimals& decimals, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation o, int role) const override;
  bool canFetchMore(const QModelIndex& parent) const override;
  void fetchMore(const QModelIndex& parent) override;

  const HistoryLine& line(int row) const { return rows_[row]; }
  // round(qty x price) to the amount decimals.
  Decimal subtotal(int row) const;

 private:
  std::unique_ptr<CustomerHistory> history_;
  Decimals dec_;
  QList<HistoryLine> rows_;
};

}  // namespace sp::pos
