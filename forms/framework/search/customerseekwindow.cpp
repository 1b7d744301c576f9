/*
 * Offers a modal list of customers that starts at a given code and grows as the user nears its
 * end. run() drives one use: begin() stores the key and position and starts the form, setup()
 * reads the first rows, and build() puts the grid over them. At the end of the list readOn() reads
 * it again at double length and swaps the cursor, which the grid finds through its callback.
 */
#include "forms/framework/search/customerseekwindow.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QScrollBar>
#include <QTableView>
#include <tuple>

#include "forms/framework/controls/support.h"
#include "forms/framework/screens/formlayout.h"
#include "forms/framework/search/hitlist.h"
#include "forms/framework/search/openorderlinepicker.h"
#include "forms/framework/search/pickers.h"
#include "forms/framework/search/seekwindow.h"
#include "frame/messages/msgbox.h"
#include "frame/settings/settings.h"
#include "frame/settings/settingscatalog.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/text/big5.h"
#include "schema/cs_consumer.h"

namespace sp::forms {

CustomerSeekWindow::CustomerSeekWindow(FormSet* caller)
    : FormSet(QStringLiteral("seekctm"), QStringLiteral("客戶查詢視窗"), caller), caller_(caller) {
  setModal(true);
}

CustomerSeekWindow::~CustomerSeekWindow() = default;

bool CustomerSeekWindow::begin(const QVariant& from, int row, int col) {
  start_ = from.isValid() ? from.toString() : QString();
  setKeyValue(start_);
  // Position of the window in text rows and columns, not to be confused with rows_, the number of
  // records to read. It has to be set before start(), since build() uses it.
  row_ = row;
  col_ = col;
  return start();
}

std::unique_ptr<db::Cursor> CustomerSeekWindow::read(int rows, QString* err) const {
  // What ctm_sv lists, from the key on in code order, as far as `rows`.
  db::Database& d = database();
  const db::TableDef* ctm = db::Registry::instance().table(QStringLiteral("ctm"));
  if (!ctm) return nullptr;
  QList<db::FieldDef> cols;
  QStringList names;
  for (const char* f : {"ctmno", "ctmname", "outside"}) {
    cols << *ctm->field(QLatin1String(f));
    names << db::Database::quote(QLatin1String(f));
  }
  const QString code = db::Database::quote(QStringLiteral("ctmno"));
  // "_rowid" settles ties between equal codes, so a longer reading of unchanged data repeats the
  // earlier rows in the same places. readOn() relies on this to restore the current row by number.
  const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY %4, \"_rowid\"%5")
                          .arg(names.join(QStringLiteral(", ")), d.qualified(*ctm),
                               d.fromKey(code, QStringLiteral("?")), d.big5Order(code), d.limit(rows));
  QString key = text::rtrim(start_);
  if (key.isNull()) key = QLatin1String("");  // a null text binds as NULL, which no code is at or after
  return db::Cursor::fromQuery(d, sql, {key}, cols, err);
}

bool CustomerSeekWindow::setup() {
  QString err;
  list_ = read(rows_, &err);
  if (!list_) qWarning("seekctm: %s", qPrintable(err));
  return list_ != nullptr;
}

bool CustomerSeekWindow::readOn() {
  // Fewer rows than asked for means the last reading already reached the end of the table.
  if (!list_ || list_->count() < rows_) return false;
  const QModelIndex at = grid_->grid()->currentIndex();
  const int scrolled = grid_->grid()->verticalScrollBar()->value();
  QString err;
  auto more = read(rows_ * 2, &err);  // twice as many: reading down to row n costs about 2n rows
  if (!more) {
    qWarning("seekctm: %s", qPrintable(err));
    return false;
  }
  // The count and the list change only after a successful read, so a failure leaves the present
  // list in use and a later scroll can try again.
  rows_ *= 2;
  list_ = std::move(more);
  // The reset drops the current cell and may move the scroll bar, so both are restored. Only the
  // row and column numbers of the old index are used, to make a fresh one.
  grid_->model()->reload();
  if (at.isValid()) grid_->grid()->setCurrentIndex(grid_->model()->index(at.row(), at.column()));
  grid_->grid()->verticalScrollBar()->setValue(scrolled);
  return true;
}

void CustomerSeekWindow::build() {
  grid_ = new PickGrid(this);
  body()->addWidget(grid_, 1);
  grid_->setSource([this] { return list_.get(); }, {{QStringLiteral("客戶代號"), QStringLiteral("ctmno"), 10},
                                                    {QStringLiteral("客  戶  名  稱"), QStringLiteral("ctmname"), 30},
                                                    {QStringLiteral("*"), QStringLiteral("outside"), 3}});
  QTableView* g = grid_->grid();
  auto atEnd = [this] {
    const QModelIndex cur = grid_->grid()->currentIndex();
    // A list that fits without scrolling has its bar at 0 with a maximum of 0. Without the test
    // for a positive maximum that would count as the end at each signal; there, only reaching the
    // last row asks for more.
    QScrollBar* bar = grid_->grid()->verticalScrollBar();
    const int n = grid_->model()->rowCount();
    // After the signal: reading on resets the model under the view.
    if ((cur.isValid() && cur.row() == n - 1) || (bar->maximum() > 0 && bar->value() == bar->maximum()))
      QMetaObject::invokeMethod(
          this, [this] { readOn(); }, Qt::QueuedConnection);
  };
  connect(g->verticalScrollBar(), &QScrollBar::valueChanged, this, atEnd);
  // Catches keyboard moves, which need not scroll. It has to come after the view gets its model,
  // because Qt gives a view a new selection model whenever its model is set.
  connect(g->selectionModel(), &QItemSelectionModel::currentChanged, this, atEnd);
  resize(560, 360);
  QWidget* main = caller_ ? caller_->window() : nullptr;
  const QRect area = main ? main->geometry() : QGuiApplication::primaryScreen()->availableGeometry();
  const QFontMetrics fm(font());
  // Turns text cells into pixels from the top left of the caller's window, or of the primary
  // screen without one: row 5 in a font 16 pixels high lands 80 pixels down.
  move(area.topLeft() + QPoint(col_ * fm.averageCharWidth(), row_ * fm.height()));
  g->setFocus();
}

QVariant CustomerSeekWindow::run(const PickRequest& request) {
  CustomerSeekWindow w(request.caller);
  // If the window cannot start, the caller gets its own value back unchanged.
  if (!w.begin(request.value, request.row, request.col)) return request.value;
  w.exec();
  return w.result();
}

QVariant seekCustomer(const PickRequest& request) { return CustomerSeekWindow::run(request); }

}  // namespace sp::forms
