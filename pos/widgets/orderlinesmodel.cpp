/*
 * Shows the bill's order lines in a table without copying them: each cell is read from the bill's
 * own line cursor when the view asks for it. In the other direction, the bill's four line signals
 * are turned into the matching model notifications. The cursor is shared with the bill, so a cell
 * that has been read puts it back where it stood, while an edit makes the edited row current.
 * Goods names are the only line data held here, in a cache filled on first use.
 */
#include "pos/widgets/orderlinesmodel.h"

#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/db/schema.h"
#include "platform/db/values.h"
#include "pos/rules/orderbill.h"

namespace sp::pos {

namespace {

const char* const kHeaders[] = {"項次", "餐點名稱", "數量", "單價", "附", "總價"};

}  // namespace

OrderLinesModel::OrderLinesModel(OrderBill& bill, QObject* parent) : QAbstractTableModel(parent), bill_(bill) {
  connect(&bill_, &OrderBill::lineInserted, this, [this](int row) {
    // The cursor already holds the row: announce it where it stands.
    beginInsertRows({}, row, row);
    endInsertRows();
  });
  connect(&bill_, &OrderBill::lineChanged, this,
          [this](int row) { emit dataChanged(index(row, 0), index(row, columnCount() - 1)); });
  connect(&bill_, &OrderBill::lineRemoved, this, [this](int row) {
    beginRemoveRows({}, row, row);
    endRemoveRows();
  });
  connect(&bill_, &OrderBill::linesReset, this, [this] {
    beginResetModel();
    endResetModel();
  });
}

// A valid parent is a cell, and cells of a table have no children, hence zero rows and columns
// below one.
int OrderLinesModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : bill_.lineCount(); }

int OrderLinesModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 6; }

QString OrderLinesModel::goodsName(const QString& goodno) const {
  const QString code = db::keyText(goodno, 20);
  auto it = names_.constFind(code);
  if (it != names_.constEnd()) return *it;
  QString name;
  if (!code.isEmpty()) {
    db::Database& d = bill_.db();
    if (const db::TableDef* t = d.tableDef(QStringLiteral("goods"))) {
      name = d.scalar(QStringLiteral("SELECT \"goodname\" FROM %1 WHERE \"goodno\" = ?").arg(d.qualified(*t)), {code})
                 .toString()
                 .trimmed();
    }
  }
  // Blank results are stored too, so a code that is not in goods costs one query and is not asked
  // for again until forgetNames() empties the cache.
  names_.insert(code, name);
  return name;
}

QVariant OrderLinesModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole && role != Qt::TextAlignmentRole)) return {};
  // Columns 2, 3 and 5 (quantity, price, amount) are right-aligned; the others keep the view's
  // default.
  if (role == Qt::TextAlignmentRole)
    return index.column() >= 2 && index.column() != 4 ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant();
  db::Cursor& c = bill_.lines();
  // The view may ask for cells at any moment, so the bill's current row is remembered before the
  // cursor is moved to the requested one.
  const int keep = c.position();
  if (!c.go(index.row())) return {};
  const Decimals d = bill_.decimals();
  QVariant v;
  switch (index.column()) {
    case 0: v = c.num(QStringLiteral("line_no")).toString(); break;
    case 1: v = goodsName(c.text(QStringLiteral("goodno"))) + c.text(QStringLiteral("rem")).trimmed(); break;
    case 2: v = c.num(QStringLiteral("tradeqty")).toString(d.qty); break;
    case 3: v = c.num(QStringLiteral("saleprice")).toString(d.price); break;
    case 4: v = c.text(QStringLiteral("okind")); break;
    // The amount is worked out from quantity and price at each read, so it cannot lag behind a
    // change to either.
    case 5:
      v = BillTotals::lineAmount(c.num(QStringLiteral("tradeqty")), c.num(QStringLiteral("saleprice")), d.amount)
              .toString(d.amount);
      break;
  }
  // A remembered position below zero is no row to go back to; the cursor is then sent to count(),
  // one past the last row, as rows count from zero.
  if (keep >= 0) c.go(keep);
  else c.go(c.count());
  return v;
}

QVariant OrderLinesModel::headerData(int section, Qt::Orientation o, int role) const {
  if (o == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < 6)
    return QString::fromUtf8(kHeaders[section]);
  return QAbstractTableModel::headerData(section, o, role);
}

Qt::ItemFlags OrderLinesModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  if (editable_ && index.column() == 4) f |= Qt::ItemIsEditable;
  return f;
}

bool OrderLinesModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  // The same test as in flags(), so a call from code is refused just as typing is.
  if (role != Qt::EditRole || !editable_ || index.column() != 4) return false;
  db::Cursor& c = bill_.lines();
  if (!c.go(index.row())) return false;
  c.setValue(QStringLiteral("okind"), value.toString());
  bill_.setCurrentRow(index.row());
  emit dataChanged(index, index);
  return true;
}

}  // namespace sp::pos
