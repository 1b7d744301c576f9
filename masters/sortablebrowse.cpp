#include "masters/sortablebrowse.h"

#include <QComboBox>
#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTableView>

namespace sp::masters {

namespace {

// A header that paints every section in its browse colour; the styles' own header look
// ignores a model's background.
class ColouredHeader : public QHeaderView {
 public:
  ColouredHeader(const SortableBrowse* browse, QWidget* parent) : QHeaderView(Qt::Horizontal, parent), browse_(browse) {
    setSectionsClickable(false);
  }

 protected:
  void paintSection(QPainter* p, const QRect& rect, int logical) const override {
    p->save();
    p->fillRect(rect, browse_->headerColour(logical));
    p->setPen(palette().color(QPalette::Mid));
    p->drawLine(rect.topRight(), rect.bottomRight());
    p->drawLine(rect.bottomLeft(), rect.bottomRight());
    p->setPen(palette().color(QPalette::ButtonText));
    const QString text = model() ? model()->headerData(logical, Qt::Horizontal, Qt::DisplayRole).toString() : QString();
    p->drawText(rect.adjusted(3, 0, -3, 0), Qt::AlignCenter, text);
    p->restore();
  }

 private:
  const SortableBrowse* browse_;
};

// Cells in their column's colour, and no highlight on the current row.
class ColumnColours : public QStyledItemDelegate {
 public:
  ColumnColours(const SortableBrowse* browse, QTableView* view)
      : QStyledItemDelegate(view), browse_(browse), view_(view) {}

  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyledItemDelegate::paint(p, option, index);
    if (index != view_->currentIndex()) return;
    p->save();
    p->setPen(QPen(Qt::black, 1, Qt::DotLine));
    p->drawRect(option.rect.adjusted(1, 1, -2, -2));
    p->restore();
  }

 protected:
  void initStyleOption(QStyleOptionViewItem* o, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(o, index);
    o->backgroundBrush = browse_->cellColour(index.column());
    o->state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
  }

 private:
  const SortableBrowse* browse_;
  QTableView* view_;
};

}  // namespace

SortableBrowse::SortableBrowse(const BrowseSpec& spec, std::unique_ptr<db::Cursor> snapshot, forms::FormSet* caller)
    : SortableBrowse(spec, std::move(snapshot), nullptr, caller) {}

SortableBrowse::SortableBrowse(const BrowseSpec& spec, std::unique_ptr<db::Cursor> rows,
                               std::unique_ptr<forms::SortedPages> pages, forms::FormSet* caller)
    : BrowseWindow(spec, std::move(rows), std::move(pages), caller), spec_(spec) {
  setWindowFlags((windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint) &
                 ~(Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint));
  QTableView* g = pickGrid()->grid();
  g->setHorizontalHeader(new ColouredHeader(this, g));
  g->setItemDelegate(new ColumnColours(this, g));
  g->setEditTriggers(QAbstractItemView::NoEditTriggers);
  pickGrid()->model()->background = {};
  // Past the last row after a quick find no row is current, and nothing is chosen.
  pickGrid()->onPick = [this] {
    if (pickGrid()->grid()->currentIndex().isValid()) return pickGrid()->pick();
    if (onPickNone) return onPickNone();
    setKeyValue(QString());
    release();
  };
  // After the window's own sorting, which this connection follows.
  connect(sortChooser(), &QComboBox::activated, this, [this] { markSortColumn(); });
  markSortColumn();
}

void SortableBrowse::markSortColumn() {
  const QString field = spec_.sorts.value(sortChooser()->currentIndex()).second;
  const QList<forms::GridColumn> cols = pickGrid()->model()->columns();
  for (int i = 0; i < cols.size(); ++i)
    if (cols[i].field == field) sortColumn_ = i;
  pickGrid()->grid()->horizontalHeader()->viewport()->update();
  pickGrid()->grid()->viewport()->update();
}

QColor SortableBrowse::headerColour(int column) const {
  return column == sortColumn_ ? kBrowseSortHeader : kBrowseHeader;
}

QColor SortableBrowse::cellColour(int column) const { return column == sortColumn_ ? kBrowseSortCell : kBrowseCell; }

}  // namespace sp::masters
