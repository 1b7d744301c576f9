#include "pos/widgets/historywindow.h"

#include <QAction>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QScreen>
#include <QTableView>

#include "forms/framework/buttons.h"
#include "forms/framework/linegrid.h"
#include "frame/procedures/format.h"
#include "platform/db/database.h"
#include "platform/db/values.h"
#include "platform/text/big5.h"

namespace sp::pos {

using db::Database;

namespace {

QVariant textBind(const QString& s) { return s.isNull() ? QVariant(QString(QLatin1String(""))) : QVariant(s); }

const char* const kHeaders[] = {"銷貨單號", "銷貨日期", "發票號碼", "統一編號", "貨品名稱",
                                "備註",     "數量",     "單價",     "小計"};
constexpr int kColumns = 9;

}  // namespace

// ---- CustomerHistory

CustomerHistory::CustomerHistory(db::Database& db, const QString& ctmno) : db_(db), code_(text::rtrim(ctmno)) {}

bool CustomerHistory::hasLines(QString* error) const {
  const db::TableDef* lines = db_.tableDef(QStringLiteral("opitem"));
  if (!lines) {
    if (error) *error = QStringLiteral("no table opitem");
    return false;
  }
  QList<QVariantList> rows;
  if (!db_.select(QStringLiteral("SELECT 1 FROM %1 WHERE \"ctmno\" = ?%2").arg(db_.qualified(*lines), db_.limit(1)),
                  {textBind(code_)}, &rows)) {
    if (error) *error = db_.lastError();
    return false;
  }
  return !rows.isEmpty();
}

int CustomerHistory::fetch(int n, QList<HistoryLine>* out, QString* error) {
  if (atEnd_ || n <= 0) return 0;
  const db::TableDef* lines = db_.tableDef(QStringLiteral("opitem"));
  const db::TableDef* heads = db_.tableDef(QStringLiteral("outp"));
  const db::TableDef* goods = db_.tableDef(QStringLiteral("goods"));
  if (!lines || !heads || !goods) {
    if (error) *error = QStringLiteral("no table opitem, outp or goods");
    return -1;
  }
  auto q = [](const char* f) { return Database::quote(QLatin1String(f)); };
  // A line without its document or its goods keeps those values blank; one row per line,
  // whatever the other tables hold.
  auto one = [&](const db::TableDef* t, const char* f, const char* key) {
    return QStringLiteral("COALESCE((SELECT x.%1 FROM %2 x WHERE x.%3 = o.%3 ORDER BY x.\"_rowid\"%4), '')")
        .arg(q(f), db_.qualified(*t), q(key), db_.limit(1));
  };
  const QString cols = QStringList{QStringLiteral("o.\"_rowid\""),        QStringLiteral("o.") + q("tradeno"),
                                   QStringLiteral("o.") + q("line_no"),   QStringLiteral("o.") + q("ctmno"),
                                   QStringLiteral("o.") + q("goodno"),    QStringLiteral("o.") + q("rem"),
                                   QStringLiteral("o.") + q("tradedate"), QStringLiteral("o.") + q("tradeqty"),
                                   QStringLiteral("o.") + q("saleprice"), one(heads, "recpno", "tradeno"),
                                   one(heads, "idno", "tradeno"),         one(goods, "goodname", "goodno")}
                           .join(QStringLiteral(", "));
  const QString tradeno = QStringLiteral("o.") + q("tradeno");
  const QString lineNo = QStringLiteral("o.") + q("line_no");
  QString where = QStringLiteral("o.%1 = ?").arg(q("ctmno"));
  QVariantList binds{textBind(code_)};
  if (started_) {
    // After the last line read, in (tradeno, line_no, stored order).
    where += QStringLiteral(" AND (%1 > %2 OR (%3 = ? AND (%4 > ? OR (%4 = ? AND o.\"_rowid\" > ?))))")
                 .arg(db_.big5Order(tradeno), db_.big5Order(QStringLiteral("CAST(? AS TEXT)")), tradeno, lineNo);
    binds << lastTradeno_ << lastTradeno_ << lastLineNo_ << lastLineNo_ << lastRowid_;
  }
  const QString sql = QStringLiteral("SELECT %1 FROM %2 o WHERE %3 ORDER BY %4, %5, o.\"_rowid\"%6")
                          .arg(cols, db_.qualified(*lines), where, db_.big5Order(tradeno), lineNo, db_.limit(n));
  QList<QVariantList> rows;
  if (!db_.select(sql, binds, &rows)) {
    if (error) *error = db_.lastError();
    return -1;
  }
  started_ = true;
  if (rows.size() < n) atEnd_ = true;
  auto field = [&](const db::TableDef* t, const char* f) { return *t->field(QLatin1String(f)); };
  const db::FieldDef fLine = field(lines, "line_no"), fDate = field(lines, "tradedate"),
                     fQty = field(lines, "tradeqty"), fPrice = field(lines, "saleprice");
  for (const QVariantList& r : rows) {
    HistoryLine l;
    l.tradeno = text::rtrim(r.value(1).toString());
    l.lineNo = db::toDecimal(db::fromStorage(fLine, r.value(2)));
    l.ctmno = text::rtrim(r.value(3).toString());
    l.goodno = text::rtrim(r.value(4).toString());
    l.rem = text::rtrim(r.value(5).toString());
    l.tradedate = db::fromStorage(fDate, r.value(6)).toDate();
    l.qty = db::toDecimal(db::fromStorage(fQty, r.value(7)));
    l.price = db::toDecimal(db::fromStorage(fPrice, r.value(8)));
    l.recpno = text::rtrim(r.value(9).toString());
    l.idno = text::rtrim(r.value(10).toString());
    l.goodname = text::rtrim(r.value(11).toString());
    out->append(l);
    lastRowid_ = r.value(0);
    lastTradeno_ = r.value(1);
    lastLineNo_ = r.value(2);
  }
  return static_cast<int>(rows.size());
}

// ---- HistoryModel

HistoryModel::HistoryModel(std::unique_ptr<CustomerHistory> history, const Decimals& decimals, QObject* parent)
    : QAbstractTableModel(parent), history_(std::move(history)), dec_(decimals) {
  QString err;
  if (history_ && history_->fetch(kPage, &rows_, &err) < 0) qWarning("lookoutph: %s", qPrintable(err));
}

int HistoryModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int HistoryModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kColumns; }

Decimal HistoryModel::subtotal(int row) const {
  const HistoryLine& l = rows_[row];
  return (l.qty * l.price).rounded(dec_.amount);
}

QVariant HistoryModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rows_.size()) return {};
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
  if (history_->fetch(kPage, &more, &err) < 0) {
    qWarning("lookoutph: %s", qPrintable(err));
    return;
  }
  if (more.isEmpty()) return;
  const int first = static_cast<int>(rows_.size());
  beginInsertRows({}, first, first + static_cast<int>(more.size()) - 1);
  rows_ += more;
  endInsertRows();
}

// ---- HistoryWindow

HistoryWindow::HistoryWindow(forms::FormSet* caller, const QString& ctmno)
    : FormSet(QString::fromLatin1(kName), QStringLiteral("客戶歷史銷售瀏覽視窗"), caller),
      caller_(caller),
      code_(ctmno) {
  setModal(true);
}

void HistoryWindow::build() {
  grid_ = new QTableView(this);
  grid_->setObjectName(QStringLiteral("Showgrid1"));
  grid_->setAccessibleName(QStringLiteral("客戶歷史銷售"));
  model_ = new HistoryModel(std::make_unique<CustomerHistory>(database(), code_), Decimals::fromSettings(), this);
  grid_->setModel(model_);
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  grid_->verticalHeader()->hide();
  const int widths[] = {10, 10, 10, 10, 20, 14, 9, 9, 10};
  for (int i = 0; i < kColumns; ++i)
    grid_->setColumnWidth(i, grid_->fontMetrics().horizontalAdvance(QString(widths[i], QLatin1Char('0'))) + 16);
  // Enter on the first column (or with no row) closes the window.
  for (const QKeySequence& key : {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)})
    forms::addCellKey(
        grid_, key, [](const QModelIndex& cell) { return !cell.isValid() || cell.column() == 0; },
        [this](const QModelIndex&) { release(); });
  body()->addWidget(grid_, 1);
  // Every way out closes the window; the subtotal column alone takes no double-click.
  connect(grid_, &QTableView::doubleClicked, this, [this](const QModelIndex& i) {
    if (i.column() != kColumns - 1) release();
  });
  ok_ = new forms::CommandButton(QStringLiteral("確定"), this);
  ok_->setObjectName(QStringLiteral("Command1"));
  quit_ = new forms::CommandButton(QStringLiteral("放棄"), this);
  quit_->setObjectName(QStringLiteral("Command2"));
  bottomRow()->addStretch(1);
  for (forms::CommandButton* b : {ok_, quit_}) {
    b->setAccessibleName(b->caption());
    bottomRow()->addWidget(b);
    connect(b, &QPushButton::clicked, this, [this] { release(); });
  }
  if (model_->rowCount() > 0) grid_->setCurrentIndex(model_->index(0, 0));

  int width = 40;
  for (int i = 0; i < kColumns; ++i) width += grid_->columnWidth(i);
  resize(std::min(width, 1000), 420);
  QWidget* main = caller_ ? caller_->window() : nullptr;
  const QRect area =
      main && main->isVisible() ? main->geometry() : QGuiApplication::primaryScreen()->availableGeometry();
  move(area.center() - QPoint(this->width() / 2, height() / 2));
  grid_->setFocus();
}

QVariant HistoryWindow::run(const forms::PickRequest& request) {
  HistoryWindow w(request.caller, request.value.toString());
  if (w.start()) w.exec();
  return QString();
}

}  // namespace sp::pos
