/*
 * Turns one list definition into a grid screen. setup attaches the data and gives the bar its test
 * for blank rows, build makes the columns, cell delegates and click and key handlers, and created
 * opens the list at once if the definition asks for it. Grid columns stand in the order of the
 * definition's columns, so one index serves both. Customer names shown beside their codes are
 * cached in names_, which is emptied on each refreshed signal.
 */
#include "masters/reflists/referencelistscreen.h"

#include <QHBoxLayout>
#include <QHeaderView>

#include "forms/framework/controls/keyfield.h"
#include "forms/framework/screens/linegrid.h"
#include "forms/framework/search/pickers.h"
#include "frame/data/lookups.h"
#include "frame/menus/screens.h"
#include "frame/messages/msgbox.h"
#include "frame/settings/settingscatalog.h"
#include "masters/addresses/addressscreens.h"
#include "masters/reflists/listcelldelegate.h"
#include "masters/reflists/projects.h"
#include "platform/db/cursor.h"
#include "platform/db/values.h"

namespace sp::masters {

ReferenceListScreen::ReferenceListScreen(const RefListDef& def, QWidget* parent)
    : ListScreen(def.formSet, def.caption, parent), def_(def) {
  // The employees' stop column is shown only when this is true as the grid is built.
  if (def_.screen == QLatin1String("sales")) declareProperty(QStringLiteral("pshowstop"), false);
}

bool ReferenceListScreen::setup() {
  db::Cursor* c = list(def_.view, def_.blankField);
  if (!c) return false;
  // The lambda keeps its own copy of the definition, so the test does not depend on this screen
  // still existing.
  const RefListDef d = def_;
  bar()->isBlankRow = [d](const db::Cursor& row) { return refRowIsBlank(d, row); };
  return true;
}

int ReferenceListScreen::columnOf(const QString& field) const {
  // An empty field never matches: it marks the computed name column, which cannot be looked up by
  // field.
  for (int i = 0; i < def_.columns.size(); ++i)
    if (!field.isEmpty() && def_.columns[i].field == field) return i;
  return -1;
}

bool ReferenceListScreen::columnShown(const RefColumn& c) const {
  if (c.field == QLatin1String("stopmark")) return prop(QStringLiteral("pshowstop")).toBool();
  if (c.field == QLatin1String("curdec"))
    return frame::setting::amountDecimals() == frame::setting::AmountDecimals::PerCurrency;
  return true;
}

QString ReferenceListScreen::customerName(const QString& code) {
  const QString key = db::keyText(code);
  if (key.isEmpty()) return {};
  auto it = names_.constFind(key);
  if (it != names_.constEnd()) return *it;
  const QString name = db::toText(
      frame::getfldname(key, QStringLiteral("ctm"), QStringLiteral("ctmno"), QStringLiteral("ctmname"), ws()));
  // The result is stored even when the lookup yields no name, so an unknown code is also looked up
  // just once until the next refresh.
  names_.insert(key, name);
  return name;
}

bool ReferenceListScreen::customerKnown(const QString& code) {
  // A blank code passes, so the customer can be left out or cleared.
  if (code.trimmed().isEmpty()) return true;
  return forms::lookupKey(ws(), forms::KeyLookup::customer(), code, forms::KeyMatch::Exact, false);
}

void ReferenceListScreen::lookupCustomer(int row) {
  db::Cursor* c = cursor(def_.view);
  const int column = columnOf(QStringLiteral("ctmno2"));
  // The move to the row comes last, so the cursor stays where it is when the column is missing or
  // not editable.
  if (!c || column < 0 || !lineGrid()->columnEditable(column) || !c->go(row)) return;
  forms::PickRequest r;
  r.caller = this;
  r.value = c->value(QStringLiteral("ctmno2"));
  const auto answer = forms::openPicker(QStringLiteral("seekctm"), r);
  // A cancelled, unshown or blank answer leaves the present code alone; the picker cannot be used
  // to clear it.
  if (!answer || forms::isNoShow(*answer) || answer->toString().trimmed().isEmpty()) return;
  // The row is sought again after the picker. The code goes straight to the cursor and bypasses
  // the delegate's accept check, and the grid is then refreshed to show it together with the
  // customer's name.
  if (c->go(row)) c->setValue(QStringLiteral("ctmno2"), db::keyText(answer->toString()));
  lineGrid()->refreshFromData();
}

void ReferenceListScreen::build() {
  QList<forms::GridColumn> columns;
  for (const RefColumn& rc : def_.columns) {
    if (rc.field.isEmpty()) {
      // The transfer customer's name, never edited.
      columns.append(forms::GridColumn(
          rc.caption, [this](const db::Cursor& c) { return QVariant(customerName(c.text(QStringLiteral("ctmno2")))); },
          rc.width));
    } else {
      columns.append(forms::GridColumn(rc.caption, rc.field, rc.width));
    }
  }
  QString mark;
  // One character per column, '0' for read only and '1' for editable: the stock list, whose fourth
  // and last column is read only, gives "1110".
  for (const RefColumn& rc : def_.columns) mark += rc.readOnly ? QLatin1Char('0') : QLatin1Char('1');
  forms::LineGrid* g = grid(columns, mark);
  g->setAccessibleName(def_.caption);
  hideButtons({forms::ListSaveBar::Print, forms::ListSaveBar::Search, forms::ListSaveBar::Adjust});
  auto* help = new forms::HelpBar(this);
  help->setObjectName(QStringLiteral("fhelp1"));
  bottomRow()->insertWidget(0, help);
  QTableView* view = g->grid();
  // Must come before the width is measured, because hidden columns add nothing to the header's
  // length. A header of 600 and row numbers of 30 give 600 + 30 + 24 = 654; anything above 980 is
  // cut to 980.
  setCellEditors(view);
  // Wide enough for every shown column, as far as the screen allows.
  view->setMinimumSize(std::min(view->horizontalHeader()->length() + view->verticalHeader()->width() + 24, 980), 300);
  connect(this, &forms::FormSet::refreshed, this, [this] { names_.clear(); });
  connect(view, &QAbstractItemView::clicked, this, [this](const QModelIndex& idx) {
    if (idx.column() < def_.columns.size() && def_.columns[idx.column()].kind == CellKind::Button)
      buttonClicked(idx.row(), def_.columns[idx.column()]);
  });
  connectCellSteps(view);
}

// Each column's editor by its kind; the columns a setting leaves out are hidden.
void ReferenceListScreen::setCellEditors(QTableView* view) {
  for (int i = 0; i < def_.columns.size(); ++i) {
    const RefColumn& rc = def_.columns[i];
    // The column is hidden, not left out, so that grid indexes still match def_.columns.
    if (!columnShown(rc)) view->setColumnHidden(i, true);
    // Text columns keep the view's own delegate.
    if (rc.kind == CellKind::Text) continue;
    auto* d = new ListCellDelegate(rc.kind, view);
    d->mask = columnMask(rc);
    if (rc.kind == CellKind::Button) d->buttonCaption = rc.caption;
    if (rc.kind == CellKind::Checked) {
      // The message is shown here and false is returned; the delegate then reopens the cell's
      // editor.
      d->accept = [this](const QString& code) {
        if (customerKnown(code)) return true;
        frame::msgbox(QStringLiteral("S此資料不在檔內"));
        return false;
      };
    }
    view->setItemDelegateForColumn(i, d);
  }
}

// The transfer customer's picker, and the numbering of a customer kind's item number.
void ReferenceListScreen::connectCellSteps(QTableView* view) {
  const int lookup = columnOf(QStringLiteral("ctmno2"));
  // The double-click trigger is removed for the whole view, so on a list with this column a
  // double-click starts no cell editor in the other columns either.
  if (lookup >= 0) {
    // Double-click or F2 on the transfer customer opens the customer picker.
    view->setEditTriggers(view->editTriggers() & ~QAbstractItemView::DoubleClicked);
    connect(view, &QAbstractItemView::doubleClicked, this, [this, lookup](const QModelIndex& idx) {
      if (idx.column() == lookup) lookupCustomer(idx.row());
    });
    forms::addCellKey(
        view, Qt::Key_F2, [lookup](const QModelIndex& idx) { return idx.isValid() && idx.column() == lookup; },
        [this](const QModelIndex& idx) { lookupCustomer(idx.row()); });
  }
  // Limited to the "ctmkind" list, because the "kind" list also has a line_no column and is not
  // numbered this way.
  const int lineNo = def_.screen == QLatin1String("ctmkind") ? columnOf(QStringLiteral("line_no")) : -1;
  if (lineNo >= 0) {
    // Entering the item number of a row numbered 0 numbers it by its place.
    connect(view->selectionModel(), &QItemSelectionModel::currentChanged, this, [this, lineNo](const QModelIndex& cur) {
      // Entering the third row (index 2) with the number 0 stores 3, while a number other than 0
      // is kept. Nothing is written unless the lines are open.
      db::Cursor* c = cursor(def_.view);
      if (!c || cur.column() != lineNo || !lineGrid()->linesOpen() || !c->go(cur.row())) return;
      if (c->num(QStringLiteral("line_no")) == db::Decimal(0))
        c->setValue(QStringLiteral("line_no"), QVariant::fromValue(db::Decimal(cur.row() + 1)));
    });
  }
}

void ReferenceListScreen::created() {
  if (def_.startOpen) bar()->startOpen();
}

}  // namespace sp::masters
