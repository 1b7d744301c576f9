/*
 * Shows the rows of a BrowseRows in a Qt view and lets them grow at both ends. Qt asks for rows at
 * the end through canFetchMore() and fetchMore(), while fetchBefore() has to be called explicitly.
 * Either way the rows are read first and join the set between the begin and end calls, because Qt
 * must be told the exact range before the count changes.
 */
#include "masters/goods/browsemodel.h"
#include "masters/goods/browserows.h"

#include <QAction>
#include <QDir>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

#include "forms/framework/controls/support.h"
#include "forms/framework/screens/formlayout.h"
#include "forms/framework/screens/hook.h"
#include "frame/messages/msgbox.h"
#include "frame/procedures/format.h"
#include "frame/settings/decimals.h"
#include "platform/db/database.h"
#include "platform/db/values.h"
#include "platform/text/big5.h"

namespace sp::masters {

using db::Database;

namespace {

const QColor kSortHeader(236, 236, 255), kSortCells(128, 255, 128), kHeader(236, 233, 216), kCells(255, 255, 255);

}  // namespace

QVariant BrowseModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  switch (role) {
    case Qt::DisplayRole: return rows_->cell(index.row(), index.column());
    case Qt::BackgroundRole: return index.column() == tint_ ? kSortCells : kCells;
    case Qt::TextAlignmentRole:
      return BrowseRows::columns()[index.column()].number ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant();
    default: return {};
  }
}

QVariant BrowseModel::headerData(int section, Qt::Orientation o, int role) const {
  if (o != Qt::Horizontal || section < 0 || section >= kBrowseColumns) return {};
  if (role == Qt::DisplayRole) return BrowseRows::columns()[section].header;
  if (role == Qt::BackgroundRole) return section == tint_ ? kSortHeader : kHeader;
  return {};
}

void BrowseModel::setTint(int column) {
  tint_ = column;
  emit headerDataChanged(Qt::Horizontal, 0, kBrowseColumns - 1);
  // With no rows, the last index would be invalid.
  if (rowCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, kBrowseColumns - 1), {Qt::BackgroundRole});
}

// The rows themselves are not touched here; the reset makes attached views read everything again.
void BrowseModel::reorder() {
  beginResetModel();
  endResetModel();
}

bool BrowseModel::canFetchMore(const QModelIndex& parent) const { return !parent.isValid() && rows_->canReadMore(); }

void BrowseModel::fetchMore(const QModelIndex& parent) {
  if (parent.isValid()) return;
  const int n = rows_->readAhead();
  if (n <= 0) return;
  // With 100 rows shown and 40 read ahead, the new ones are 100 to 139.
  beginInsertRows({}, rows_->count(), rows_->count() + n - 1);
  rows_->grow(n);
  endInsertRows();
}

// Returns how many rows were put in front, which is how far the existing row numbers move down.
int BrowseModel::fetchBefore() {
  const int n = rows_->readBefore();
  if (n <= 0) {
    // takeBefore() is called here too, but without insert signals as no row is added.
    rows_->takeBefore();
    return 0;
  }
  beginInsertRows({}, 0, n - 1);
  rows_->takeBefore();
  endInsertRows();
  return n;
}

}  // namespace sp::masters
