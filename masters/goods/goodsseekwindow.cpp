#include "masters/goods/goodsseekwindow.h"
#include "masters/goods/goodspages.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QVBoxLayout>

#include "forms/framework/screens/linegrid.h"
#include "forms/framework/search/pickers.h"
#include "frame/data/workspace.h"
#include "frame/messages/msgbox.h"
#include "masters/goods/customfields.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/db/values.h"
#include "platform/text/big5.h"

namespace sp::masters {

using db::Database;

GoodsSeekWindow::GoodsSeekWindow(forms::FormSet* caller)
    : FormSet(QStringLiteral("seekgood"), QStringLiteral("貨品查詢視窗"), caller), caller_(caller) {
  setModal(true);
  scrPrg = QStringLiteral("Scr_stdforms");  // the window keeps the base form set's name
}

db::Cursor* GoodsSeekWindow::list() const { return alias_.isEmpty() ? nullptr : cursor(alias_); }

bool GoodsSeekWindow::begin(const QVariant& start, int row, int col) {
  setKeyValue(start.isValid() ? start : QVariant(QString()));
  row_ = row;
  col_ = col;
  return this->start();
}

QList<forms::GridColumn> GoodsSeekWindow::columns() {
  auto nameSpec = [](const db::Cursor& c) {
    return QVariant(c.text(QStringLiteral("goodname")).trimmed() + QLatin1Char(' ') +
                    c.text(QStringLiteral("spec")).trimmed());
  };
  QList<forms::GridColumn> cols{
      {QStringLiteral("貨品代號"), QStringLiteral("goodno"), 20},
      forms::GridColumn(QStringLiteral("貨品名稱／貨品規格"), nameSpec, 40),
      {QStringLiteral("單位"), QStringLiteral("unit"), 6},
      forms::GridColumn(QStringLiteral("目前庫存量"), QStringLiteral("quantity"), 12).as(frame::Figure::Quantity)};
  for (const PickColumn& p : seekgoodCustomColumns(static_cast<int>(cols.size())))
    cols.append({p.caption, p.name, std::max(12, text::big5Width(p.caption) + 2)});
  return cols;
}

bool GoodsSeekWindow::setup() {
  auto c = db::Cursor::inMemory(GoodsPages::fields(database()));
  pages_ = std::make_unique<GoodsPages>(database(), keyValue().toString());
  QString err;
  if (pages_->fetch(*c, kFirstPage, &err) < 0) {
    qWarning("seekgood: %s", qPrintable(err));
    return false;
  }
  const QString view = QStringLiteral("goods_sv");
  alias_ = ws().isOpen(view) ? frame::tempfile(QStringLiteral("C")) : view;
  ws().adopt(std::move(c), alias_);
  ownAlias(alias_);
  return true;
}

void GoodsSeekWindow::build() {
  grid_ = new forms::PickGrid(this);
  body()->addWidget(grid_, 1);
  const QString alias = alias_;
  grid_->setSource([this, alias] { return cursor(alias); }, columns());
  forms::CursorModel* m = grid_->model();
  m->hasMore = [this] { return pages_ && !pages_->atEnd(); };
  m->fetchNext = [this, alias] {
    db::Cursor* c = cursor(alias);
    QString err;
    const int n = c ? pages_->fetch(*c, kPage, &err) : -1;
    if (n < 0) qWarning("seekgood: %s", qPrintable(err));
    return n;
  };
  // F7 takes the code, F8 leaves: on the code column (or before any cell is current).
  auto codeColumn = [](const QModelIndex& cur) { return !cur.isValid() || cur.column() == 0; };
  forms::addCellKey(grid_->grid(), Qt::Key_F7, codeColumn, [this](const QModelIndex&) { grid_->pick(); });
  forms::addCellKey(grid_->grid(), Qt::Key_F8, codeColumn, [this](const QModelIndex&) { grid_->quit(); });
  // Wide enough for every column, the row marks and the scroll bar.
  int width = 90 + grid_->grid()->verticalHeader()->sizeHint().width();
  for (int i = 0; i < m->columnCount(); ++i) width += grid_->grid()->columnWidth(i);
  resize(std::min(std::max(width, 560), 1000), 400);
  QWidget* main = caller_ ? caller_->window() : nullptr;
  const QRect area = main ? main->geometry() : QGuiApplication::primaryScreen()->availableGeometry();
  const QFontMetrics fm(font());
  move(area.topLeft() + QPoint(col_ * fm.averageCharWidth(), row_ * fm.height()));
  grid_->grid()->setFocus();
}

QVariant GoodsSeekWindow::run(const forms::PickRequest& request) {
  GoodsSeekWindow w(request.caller);
  if (!w.begin(request.value, request.row, request.col)) return request.value;
  w.exec();
  return w.result();
}

}  // namespace sp::masters
