/*
 * Serves a customer's sales lines to a table view page by page. The constructor reads the first
 * page, then the view calls canFetchMore() and fetchMore() while history_ has not reached its end.
 * rows_ only grows, so row numbers stay valid.
 */
#include "pos/widgets/historymodel.h"

#include "frame/procedures/format.h"

namespace sp::pos {

namespace {

// In the order of the cases in data(); kColumns must equal the number of entries.
const char* const kHeaders[] = {"銷貨單號", "銷貨日期", "發票號碼", "統一編號", "貨品名稱",
                                "備註",     "數量",     "單價",     "小計"};

}  // namespace

// No insert signals are needed, as no view can be attached yet. A failed read is logged and leaves
// the model without an error for the caller.
HistoryModel::HistoryModel(std::unique_ptr<CustomerHistory> history, const Decimals& decimals, QObject* parent)
    : QAbstractTableModel(parent), history_(std::move(history)), dec_(decimals) {
  QString err;
  if (history_ && history_->fetch(kPage, &rows_, &err) < 0) qWarning("lookoutph: %s", qPrintable(err));
}

// A valid parent has no children, since the table is flat.
int HistoryModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int HistoryModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kColumns; }

// With one amount decimal, 3 x 1.26 = 3.78 becomes 3.8. The row must exist; it is not checked
// here.
Decimal HistoryModel::subtotal(int row) const {
  const HistoryLine& l = rows_[row];
  return (l.qty * l.price).rounded(dec_.amount);
}

QVariant HistoryModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rows_.size()) return {};
  // Columns 6 to 8 hold the numbers and align right.
  if (role == Qt::TextAlignmentRole)
    return index.column() >= 6 ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                               : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
  if (role != Qt::DisplayRole) return {};
  const HistoryLine& l = rows_[index.row()];
  switch (index.column()) {
    case 0: return l.tradeno;
    case 1: return frame::dateText(l.tradedate);
    case 2: return l.recpno;
    case 3: return l.idno;
    case 4: return l.goodname;
    case 5: return l.rem;
    case 6: return l.qty.toString(dec_.qty);
    case 7: return l.price.toString(dec_.price);
    case 8: return subtotal(index.row()).toString(dec_.amount);
  }
  return {};
}

QVariant HistoryModel::headerData(int section, Qt::Orientation o, int role) const {
  if (o != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= kColumns) return {};
  return QString::fromUtf8(kHeaders[section]);
}

bool HistoryModel::canFetchMore(const QModelIndex& parent) const {
  return !parent.isValid() && history_ && !history_->atEnd();
}

void HistoryModel::fetchMore(const QModelIndex& parent) {
  if (!canFetchMore(parent)) return;
  QList<HistoryLine> more;
  QString err;
  // The page is read before the insert is announced, because Qt must be told the exact range. A
  // failed read keeps the rows already shown.
  if (history_->fetch(kPage, &more, &err) < 0) {
    qWarning("lookoutph: %s", qPrintable(err));
    return;
  }
  if (more.isEmpty()) return;
  const int first = static_cast<int>(rows_.size());
  // The last index is inclusive: 100 rows held and 40 read announce 100 to 139.
  beginInsertRows({}, first, first + static_cast<int>(more.size()) - 1);
  rows_ += more;
  endInsertRows();
}

}  // namespace sp::pos
