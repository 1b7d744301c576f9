/*
 * Shows a snapshot of the ctm table in a read-only grid and answers a customer code. The picker
 * registered as lookctmbrs calls run, which opens the snapshot, hands it to a window on the stack,
 * runs that window modally and returns either the chosen code or the one it was given. sortColumn_
 * ties the painting together: markSortColumn sets it from the sort chooser, and the header and the
 * cell delegate ask the window for their colours as they paint.
 */
#include "masters/ctmbrowse.h"

#include <QComboBox>
#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTableView>

#include "forms/framework/pickers.h"
#include "platform/db/cursor.h"
#include "platform/text/big5.h"

namespace sp::masters {

namespace {

// The six sortable columns, by field.
const QStringList kSortable = {QStringLiteral("ctmno"), QStringLiteral("ctmname"), QStringLiteral("tel1"),
                               QStringLiteral("fax1"),  QStringLiteral("idno"),    QStringLiteral("addressc")};

// A header that paints every section in its browse colour; the styles' own header look
// ignores a model's background.
class ColouredHeader : public QHeaderView {
 public:
  ColouredHeader(const CustomerBrowse* browse, QWidget* parent)
      : QHeaderView(Qt::Horizontal, parent), browse_(browse) {
    setSectionsClickable(false);
  }

 protected:
  // The base painting is not called, so what a section shows has to be drawn here: the fill, a
  // right and a bottom edge, then the text. Without the restore the changed pen would carry over
  // into whatever is painted next.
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
  const CustomerBrowse* browse_;
};

// Cells in their column's colour, and no highlight on the current row: only a frame round
// the current cell shows where the user is.
class ColumnColours : public QStyledItemDelegate {
 public:
  ColumnColours(const CustomerBrowse* browse, QTableView* view) : QStyledItemDelegate(view), browse_(browse), view_(view) {}

  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyledItemDelegate::paint(p, option, index);
    if (index != view_->currentIndex()) return;
    p->save();
    p->setPen(QPen(Qt::black, 1, Qt::DotLine));
    // Qt draws a one-pixel outline one pixel wider and taller than the rectangle given, hence -2
    // against 1: a cell covering 0 to 99 across gets a frame from 1 to 98.
    p->drawRect(option.rect.adjusted(1, 1, -2, -2));
    p->restore();
  }

 protected:
  void initStyleOption(QStyleOptionViewItem* o, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(o, index);
    // Set after the base call, which fills the option from the model and could otherwise overwrite
    // it.
    o->backgroundBrush = browse_->cellColour(index.column());
    o->state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
  }

 private:
  const CustomerBrowse* browse_;
  QTableView* view_;
};

}  // namespace

// A paytype other than 1, zero included, reads as the monthly wording: (2, 30) gives 月結30期票 and
// (1, 0) gives 貨到0期票.
QString customerPayTerms(int paytype, int payday) {
  return (paytype == 1 ? QStringLiteral("貨到") : QStringLiteral("月結")) + QString::number(payday) +
         QStringLiteral("期票");
}

// The order of the sort entries at the end matters: markSortColumn uses the sort chooser's index
// to look a field up in them.
BrowseSpec CustomerBrowse::spec() {
  using forms::GridColumn;
  auto pay = [](const db::Cursor& c) {
    return QVariant(customerPayTerms(int(c.num(QStringLiteral("paytype")).toLongLong()),
                                     int(c.num(QStringLiteral("payday")).toLongLong())));
  };
  return {QStringLiteral("lookctmbrs"),
          QStringLiteral("客戶基本資料瀏覽"),
          {{QStringLiteral("客戶代號"), QStringLiteral("ctmno"), 10},
           {QStringLiteral("客  戶  名  稱"), QStringLiteral("ctmname"), 30},
           {QStringLiteral("電      話"), QStringLiteral("tel1"), 14},
           {QStringLiteral("傳       真"), QStringLiteral("fax1"), 14},
           {QStringLiteral("統一編號"), QStringLiteral("idno"), 10},
           {QStringLiteral("公司地址"), QStringLiteral("addressc"), 30},
           {QStringLiteral("發票地址"), QStringLiteral("addressr"), 30},
           {QStringLiteral("送 貨 地 址 1"), QStringLiteral("addresss"), 30},
           {QStringLiteral("送 貨 地 址 2"), QStringLiteral("addresss2"), 30},
           {QStringLiteral("送 貨 地 址 3"), QStringLiteral("addresss3"), 30},
           {QStringLiteral("聯絡人"), QStringLiteral("attention"), 12},
           {QStringLiteral("行動電話"), QStringLiteral("mobtel"), 14},
           GridColumn(QStringLiteral("付款方式"), pay, 12),
           {QStringLiteral("結帳日"), QStringLiteral("debtday"), 6},
           {QStringLiteral("E-MAIL"), QStringLiteral("email"), 24}},
          {{QStringLiteral("客戶代號"), QStringLiteral("ctmno")},
           {QStringLiteral("客戶名稱"), QStringLiteral("ctmname")},
           {QStringLiteral("統一編號"), QStringLiteral("idno")},
           {QStringLiteral("電話"), QStringLiteral("tel1")},
           {QStringLiteral("傳真"), QStringLiteral("fax1")},
           {QStringLiteral("公司地址"), QStringLiteral("addressc")}}};
}

CustomerBrowse::CustomerBrowse(std::unique_ptr<db::Cursor> snapshot, forms::FormSet* caller)
    : BrowseWindow(spec(), std::move(snapshot), caller) {
  // CustomizeWindowHint lets Qt drop single title bar buttons, so the title stays while minimise,
  // maximise and close go.
  setWindowFlags((windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint) &
                 ~(Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint));
  QTableView* g = pickGrid()->grid();
  g->setHorizontalHeader(new ColouredHeader(this, g));
  // setItemDelegate does not take ownership, so the delegate is made a child of the grid and goes
  // with it.
  g->setItemDelegate(new ColumnColours(this, g));
  g->setEditTriggers(QAbstractItemView::NoEditTriggers);
  pickGrid()->model()->background = {};
  // Past the last row after a quick find no row is current, and nothing is chosen.
  pickGrid()->onPick = [this] {
    if (pickGrid()->grid()->currentIndex().isValid()) return pickGrid()->pick();
    setKeyValue(QString());
    release();
  };
  // After the window's own sorting, which this connection follows.
  connect(sortChooser(), &QComboBox::activated, this, [this] { markSortColumn(); });
  // activated fires on a user's choice and not at start, so the first marking is made by hand.
  markSortColumn();
}

// Goes from the chooser's index to a field and from the field to a column, as the two orders
// differ: tel1 is sort entry 3 but grid column 2, counted from 0. If no column has the field, the
// earlier mark stays.
void CustomerBrowse::markSortColumn() {
  const QString field = spec().sorts.value(sortChooser()->currentIndex()).second;
  const QList<forms::GridColumn> cols = pickGrid()->model()->columns();
  for (int i = 0; i < cols.size(); ++i)
    if (cols[i].field == field) sortColumn_ = i;
  pickGrid()->grid()->horizontalHeader()->viewport()->update();
  pickGrid()->grid()->viewport()->update();
}

QColor CustomerBrowse::headerColour(int column) const {
  return column == sortColumn_ ? kBrowseSortHeader : kBrowseHeader;
}

QColor CustomerBrowse::cellColour(int column) const { return column == sortColumn_ ? kBrowseSortCell : kBrowseCell; }

// The code passed in comes back unchanged when there is no caller, the table cannot be opened, the
// window does not start or nothing is chosen.
QString CustomerBrowse::run(forms::FormSet* caller, const QString& ctmno) {
  if (!caller) return ctmno;
  // A snapshot of every field of every stored customer, in stored order.
  QString err;
  auto snap = db::Cursor::openTable(caller->database(), QStringLiteral("ctm"), db::Buffering::Row, &err);
  if (!snap) {
    qWarning("lookctmbrs: %s", qPrintable(err));
    return ctmno;
  }
  CustomerBrowse w(std::move(snap), caller);
  if (!w.start()) return ctmno;
  w.exec();
  // Copied out before w, and the snapshot it took over, are destroyed on return.
  const QString code = w.chosen();
  return code.isEmpty() ? ctmno : text::big5Pad(code, 10);
}

void registerCustomerBrowse() {
  forms::registerPicker(QStringLiteral("lookctmbrs"), [](const forms::PickRequest& r) {
    return QVariant(CustomerBrowse::run(r.caller, r.value.toString()));
  });
}

}  // namespace sp::masters
