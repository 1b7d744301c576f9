/*
 * Adapts the general cursor model to the bulk list, where the tick column shows as a check box and
 * the quantity is the one typed cell. Reads and writes of the tick are translated between check
 * states and the stored number, and the rest goes through CursorModel. The rules on input stand
 * both in flags, which guides the view, and in setData, which also holds for calls made from code.
 */
#include "masters/goods/bulk/bulklistmodel.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPoint>
#include <QScreen>
#include <QVBoxLayout>
#include <tuple>

#include "forms/framework/controls/support.h"
#include "forms/framework/screens/formlayout.h"
#include "frame/data/tableaccess.h"
#include "frame/data/workspace.h"
#include "frame/messages/msgbox.h"
#include "masters/goods/customfields.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/db/values.h"
#include "platform/text/big5.h"

namespace sp::masters {

QVariant BulkListModel::data(const QModelIndex& index, int role) const {
  if (index.isValid() && index.column() == kTick) {
    // Any non-zero number counts as ticked, the same test keepTicked uses to decide which rows
    // stay.
    const bool ticked = !db::toDecimal(value(index.row(), kTick)).isZero();
    if (role == Qt::CheckStateRole) return ticked ? Qt::Checked : Qt::Unchecked;
    // Without this the stored 0 or 1 would be drawn as text beside the check box.
    if (role == Qt::DisplayRole || role == Qt::EditRole) return {};
  }
  return CursorModel::data(index, role);
}

bool BulkListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (index.isValid() && index.column() == kTick && role == Qt::CheckStateRole) {
    // Only the full check state stores "1"; a partial one stores "0". The write goes on under the
    // edit role, as for a typed value.
    const bool on = value.toInt() == Qt::Checked;
    return CursorModel::setData(index, on ? QStringLiteral("1") : QStringLiteral("0"), Qt::EditRole);
  }
  // A tick written under any role but the check state also ends here and is refused.
  if (!index.isValid() || index.column() != kQuantity) return false;
  return CursorModel::setData(index, value, role);
}

Qt::ItemFlags BulkListModel::flags(const QModelIndex& index) const {
  // A plain table cell: only the tick and the quantity take input.
  if (!index.isValid()) return Qt::NoItemFlags;
  // Built from scratch and not from the base class flags, so no other column can become editable
  // through them.
  Qt::ItemFlags f = Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
  if (index.column() == kTick) f |= Qt::ItemIsUserCheckable;
  if (index.column() == kQuantity) f |= Qt::ItemIsEditable;
  return f;
}

}  // namespace sp::masters
