#include "masters/goods/seekgood.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QVBoxLayout>

#include "forms/framework/linegrid.h"
#include "forms/framework/pickers.h"
#include "frame/data/workspace.h"
#include "frame/messages/msgbox.h"
#include "masters/goods/customfields.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/db/values.h"
#include "platform/text/big5.h"

namespace sp::masters {

using db::Database;

// ---- GoodsPages

GoodsPages::GoodsPages(Database& db, const QString& start) : db_(db), start_(text::rtrim(start)) {}

QList<db::FieldDef> GoodsPages::fields(const Database& db) {
  QList<db::FieldDef> out;
  const db::TableDef* goods = db.tableDef(QStringLiteral("goods"));
  for (const char* name : {"goodno", "goodname", "spec", "unit", "quantity", "udcname1", "udcname2"})
    if (const db::FieldDef* f = goods ? goods->field(QLatin1String(name)) : nullptr) out << *f;
  return out;
}

int GoodsPages::fetch(db::Cursor& into, int n, QString* error) {
  if (atEnd_ || n <= 0) return 0;
  const db::TableDef* goods = db_.tableDef(QStringLiteral("goods"));
  if (!goods) {
    if (error) *error = QStringLiteral("no table goods");
    return -1;
  }
  const QList<db::FieldDef> f = fields(db_);
  QStringList cols{QStringLiteral("\"_rowid\"")};
  for (const db::FieldDef& d : f) cols << Database::quote(d.name);
  const QString code = Database::quote(QStringLiteral("goodno"));
  // Big5 order from the start code: a range of the code's index (on PostgreSQL the goods' index
  // of the codes' Big5 bytes), whatever the codes hold.
  QString where = QStringLiteral("\"stopmark\" = 0 AND ") + db_.fromKey(code, QStringLiteral("?"));
  // Never a null text: a null bound value compares as unknown and lists nothing.
  auto text = [](const QString& s) { return s.isNull() ? QString(QLatin1String("")) : s; };
  QVariantList binds{text(started_ ? lastCode_ : start_)};
  if (started_) {
    // From the last row read on, without it and the rows of the same code read before it.
    where += QStringLiteral(" AND NOT (%1 = ? AND \"_rowid\" <= ?)").arg(code);
    binds << text(lastCode_) << lastRowid_;
  }
  const QString sql =
      QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY %4, \"_rowid\"%5")
          .arg(cols.join(QStringLiteral(", ")), db_.qualified(*goods), where, db_.big5Order(code), db_.limit(n));
  QList<QVariantList> rows;
  if (!db_.select(sql, binds, &rows)) {
    if (error) *error = db_.lastError();
    return -1;
  }
  started_ = true;
  if (rows.size() < n) atEnd_ = true;
  const int keep = into.recno();
  QList<int> target;
  for (const db::FieldDef& d : f) target << into.columnIndex(d.name);
  for (const QVariantList& raw : rows) {
    into.append();
    for (int i = 0; i < f.size(); ++i)
      if (target[i] >= 0) into.setValue(target[i], db::fromStorage(f[i], raw.value(i + 1)));
    lastRowid_ = raw.value(0).toLongLong();
    lastCode_ = text::rtrim(raw.value(1).toString());
  }
  if (keep == 0 || !into.goRecno(keep)) into.first();
  return static_cast<int>(rows.size());
}

// ---- seekgood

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

// ---- lookgood, lookgetg

namespace {

forms::GridColumn col(const char* header, const char* field, int width) {
  return forms::GridColumn(QString::fromUtf8(header), QString::fromLatin1(field), width);
}

QList<forms::GridColumn> hitColumns() {
  return {col("貨品代號", "goodno", 20), col("貨品名稱", "goodname", 30), col("規     格", "spec", 24),
          col("主供應商", "supno", 10),  col("原廠貨號", "sgoodno", 20),  col("條碼編號", "gbarcode", 16)};
}

MoreHits& lookgetgMore() {
  static MoreHits more;
  return more;
}

QString runList(const forms::HitListDef& def, const forms::PickRequest& r, const QString& hook,
                const MoreHits* more = nullptr) {
  forms::HitList w(def, r.caller);
  w.scrPrg = hook;
  if (!w.start()) return QString(10, QLatin1Char(' '));
  if (more && more->hasMore && more->fetchNext) {
    w.showGrid()->model()->hasMore = more->hasMore;
    w.showGrid()->model()->fetchNext = more->fetchNext;
  }
  // Wider than the framework's lists: six columns of goods; still centred where the list stood.
  const QPoint centre = w.geometry().center();
  w.resize(900, 380);
  w.move(centre - QPoint(w.width() / 2, w.height() / 2));
  w.exec();
  return w.result();
}

}  // namespace

forms::HitListDef lookgoodList() {
  return {QStringLiteral("lookgood"), QStringLiteral("貨品資料瀏覽視窗"), hitColumns(), false};
}

forms::HitListDef lookgetgList() {
  QList<forms::GridColumn> cols = hitColumns();
  cols << col("目前庫存", "quantity", 12).as(frame::Figure::Quantity) << col("客戶貨品代號", "ctmgno", 20);
  return {QStringLiteral("lookgetg"), QStringLiteral("貨品資料瀏覽視窗"), cols, false};
}

QString runLookgood(const forms::PickRequest& request) {
  return runList(lookgoodList(), request, QStringLiteral("Scr_stdforms"));
}

QString runLookgetg(const forms::PickRequest& request) {
  QString code = runList(lookgetgList(), request, QString(), &lookgetgMore());  // its hook is named after lookgetg
  if (code.trimmed().isEmpty()) code = QString(20, QLatin1Char(' '));
  if (request.caller) request.caller->ws().setProperty(QStringLiteral("cSelgoodno"), code);
  return code;
}

LookgetgMoreHits::LookgetgMoreHits(MoreHits more) { lookgetgMore() = std::move(more); }
LookgetgMoreHits::~LookgetgMoreHits() { lookgetgMore() = {}; }

void registerGoodsPickers() {
  forms::registerPicker(QStringLiteral("seekgood"), GoodsSeekWindow::run);
  forms::registerPicker(QStringLiteral("lookgood"),
                        [](const forms::PickRequest& r) { return QVariant(runLookgood(r)); });
  forms::registerPicker(QStringLiteral("lookgetg"),
                        [](const forms::PickRequest& r) { return QVariant(runLookgetg(r)); });
}

}  // namespace sp::masters
