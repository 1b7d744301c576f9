#include "masters/goodsbrowse.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QDir>
#include <QAction>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

#include "forms/framework/hook.h"
#include "forms/framework/support.h"
#include "frame/msgbox.h"
#include "frame/format.h"
#include "frame/globals.h"
#include "platform/db/database.h"
#include "platform/db/values.h"
#include "platform/text/big5.h"

namespace sp::masters {

using db::Database;

namespace {

const QColor kSortHeader(236, 236, 255), kSortCells(128, 255, 128), kHeader(236, 233, 216), kCells(255, 255, 255);

int decimalsOf(const QString& setting, int fallback) {
  bool ok = false;
  const int d = setting.trimmed().toInt(&ok);
  return ok ? d : fallback;
}

}  // namespace

// ---- BrowseRows

const QList<BrowseRows::Column>& BrowseRows::columns() {
  static const QList<Column> cols = {
      {QStringLiteral("貨品代號"), QStringLiteral("goodno")},
      {QStringLiteral("貨  品  名  稱"), QStringLiteral("goodname")},
      {QStringLiteral("貨  品  規  格"), QStringLiteral("spec")},
      {QStringLiteral("單位"), QStringLiteral("unit")},
      {QStringLiteral("標準售價"), QStringLiteral("listprice"), true},
      {QStringLiteral("目前庫存"), QStringLiteral("quantity"), true},
      {QStringLiteral("安全庫存"), QStringLiteral("safeqty"), true},
      {QStringLiteral("存放位置"), QStringLiteral("stocks")},
      {QStringLiteral("平均成本"), QStringLiteral("cost"), true},
      {QStringLiteral("標準成本"), QStringLiteral("scost"), true},
      {QStringLiteral("主供應商"), QStringLiteral("supno")},
      {QStringLiteral("廠商名稱"), QStringLiteral("supname")},
      {QStringLiteral("廠牌"), QStringLiteral("model")},
      {QStringLiteral("型別"), QStringLiteral("size1")},
      {QStringLiteral("條碼編號"), QStringLiteral("gbarcode")},
      {QStringLiteral("原商貨號"), QStringLiteral("sgoodno")},
      {QStringLiteral("最近入庫日"), QStringLiteral("lastin")},
      {QStringLiteral("最近出庫日"), QStringLiteral("lastout")},
      {QStringLiteral("類別"), QStringLiteral("kindno")},
  };
  return cols;
}

QStringList BrowseRows::sortItems() {
  return {QStringLiteral("貨品代號"), QStringLiteral("貨品名稱"), QStringLiteral("規格"),
          QStringLiteral("主供應商"), QStringLiteral("原廠貨號"), QStringLiteral("條碼編號")};
}

int BrowseRows::sortColumn(const QString& item) {
  static const int cols[] = {0, 1, 2, 10, 15, 14};
  const int i = static_cast<int>(sortItems().indexOf(item));
  return i < 0 ? -1 : cols[i];
}

bool BrowseRows::load(Database& db, QString* error) {
  const db::TableDef* goods = db.tableDef(QStringLiteral("goods"), QStringLiteral("ST"));
  const db::TableDef* sup = db.tableDef(QStringLiteral("sup"), QStringLiteral("ST"));
  if (!goods || !sup) {
    if (error) *error = QStringLiteral("no table goods or sup");
    return false;
  }
  QStringList sel;
  QList<const db::FieldDef*> types;
  for (const Column& c : columns()) {
    if (c.field == QLatin1String("supname")) {
      sel << QStringLiteral("s.\"supname\"");
      types << sup->field(c.field);
    } else {
      sel << QStringLiteral("g.") + Database::quote(c.field);
      types << goods->field(c.field);
    }
  }
  // One name per supplier code, so that a code stored twice never doubles a goods.
  const QString names = QStringLiteral("(SELECT \"supno\", MIN(\"supname\") AS \"supname\" FROM %1 GROUP BY \"supno\")")
                            .arg(db.qualified(*sup));
  const QString sql = QStringLiteral("SELECT %1 FROM %2 AS g LEFT JOIN %3 AS s ON s.\"supno\" = g.\"supno\" ORDER BY %4, g.\"_rowid\"")
                          .arg(sel.join(QStringLiteral(", ")), db.qualified(*goods), names,
                               db.big5Order(QStringLiteral("g.\"goodno\"")));
  QList<QVariantList> fetched;
  if (!db.select(sql, {}, &fetched)) {
    if (error) *error = db.lastError();
    return false;
  }
  // Kept as read; a cell is shown from its stored value when the grid paints it.
  types_.clear();
  for (int i = 0; i < kBrowseColumns; ++i) types_ << (types[i] ? *types[i] : db::C(columns()[i].field, 50));
  qtyDec_ = decimalsOf(frame::globals().cqtydec, 3);
  priDec_ = decimalsOf(frame::globals().cpridec, 4);
  rows_ = std::move(fetched);
  order_.resize(rows_.size());
  for (int i = 0; i < order_.size(); ++i) order_[i] = i;
  keys_ = QVector<QVector<QByteArray>>(kBrowseColumns);
  sorted_ = 0;
  return true;
}

QString BrowseRows::cell(int row, int column) const {
  const QVariant& v = rows_[order_[row]].at(column);
  const db::FieldDef& t = types_[column];
  switch (t.type) {
    case db::FieldType::Numeric: {
      const bool qty = column == 5 || column == 6;  // 目前庫存, 安全庫存
      return db::toDecimal(db::fromStorage(t, v)).toString(qty ? qtyDec_ : priDec_);
    }
    case db::FieldType::Date: {
      const QDate d = db::fromStorage(t, v).toDate();
      return d.isNull() ? QString() : frame::dateText(d);
    }
    default: return text::rtrim(v.toString());
  }
}

const QVector<QByteArray>& BrowseRows::keys(int column) {
  QVector<QByteArray>& k = keys_[column];
  if (k.size() != rows_.size()) {
    k.resize(rows_.size());
    for (int i = 0; i < rows_.size(); ++i) k[i] = text::big5Key(rows_[i].at(column).toString());
  }
  return k;
}

void BrowseRows::sortBy(int column) {
  if (column < 0 || column >= kBrowseColumns) return;
  const QVector<QByteArray>& k = keys(column);
  // From code order, so that equal values stand in code order whatever the previous sort.
  for (int i = 0; i < order_.size(); ++i) order_[i] = i;
  if (column != 0) std::stable_sort(order_.begin(), order_.end(), [&k](int a, int b) { return k[a] < k[b]; });
  sorted_ = column;
}

int BrowseRows::find(const QString& text) {
  const QVector<QByteArray>& k = keys(sorted_);
  const QByteArray key = text::big5Key(text);
  const auto it = std::lower_bound(order_.begin(), order_.end(), key, [&k](int row, const QByteArray& v) { return k[row] < v; });
  return static_cast<int>(it - order_.begin());
}

// ---- BrowseModel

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
  if (rowCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, kBrowseColumns - 1), {Qt::BackgroundRole});
}

void BrowseModel::reorder() {
  beginResetModel();
  endResetModel();
}

// ---- the window

GoodsBrowse::GoodsBrowse(forms::FormSet* caller, const QString& cGoodno)
    : FormSet(QStringLiteral("lookgoodbrs"), QStringLiteral("貨品基本資料瀏覽"), caller), caller_(caller), code_(cGoodno) {
  setModal(true);
  // Neither close nor minimise nor maximise: a pick or a quit ends it.
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
}

bool GoodsBrowse::setup() {
  QString err;
  if (!rows_.load(database(), &err)) {
    qWarning("lookgoodbrs: %s", qPrintable(err));
    return false;
  }
  return true;
}

void GoodsBrowse::build() {
  auto* top = new QHBoxLayout;
  auto* sortLabel = new forms::Label(QStringLiteral("排序欄位"), this);
  sortLabel->setObjectName(QStringLiteral("Label1"));
  sort_ = new forms::ComboBox({}, this);
  sort_->setObjectName(QStringLiteral("Combo1"));
  sort_->setAccessibleName(QStringLiteral("排序欄位"));
  sort_->setEditable(true);
  sort_->setInsertPolicy(QComboBox::NoInsert);
  sort_->setItems(BrowseRows::sortItems());
  sort_->setMinimumContentsLength(10);
  find_ = new forms::LabeledText(QStringLiteral("速        查"), {}, this);
  find_->setObjectName(QStringLiteral("Getkey1"));
  find_->box()->setMinimumWidth(220);
  hook_ = new forms::CommandButton(QStringLiteral("程式調整"), this);
  hook_->setObjectName(QStringLiteral("Command3"));
  const QIcon hookIcon = forms::jpgIcon(QStringLiteral("zqedit.bmp"));
  if (!hookIcon.isNull()) hook_->setIcon(hookIcon);
  top->addWidget(sortLabel);
  top->addWidget(sort_);
  top->addSpacing(16);
  top->addWidget(find_);
  top->addStretch(1);
  top->addWidget(hook_);
  body()->addLayout(top);

  model_ = new BrowseModel(&rows_, this);
  grid_ = new QTableView(this);
  grid_->setObjectName(QStringLiteral("Grid1"));
  grid_->setModel(model_);
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->setSelectionMode(QAbstractItemView::NoSelection);
  grid_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  grid_->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
  // Enter on the grid picks the row from its code column (or with no row); elsewhere it does nothing.
  auto* enter = new QAction(grid_);
  enter->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
  enter->setShortcutContext(Qt::WidgetShortcut);
  connect(enter, &QAction::triggered, this, [this] {
    if (currentRow() < 0 || grid_->currentIndex().column() == 0) pick();
  });
  grid_->addAction(enter);
  QStringList heads;
  const int cw = fontMetrics().averageCharWidth();
  const int widths[kBrowseColumns] = {20, 30, 24, 6, 13, 12, 12, 10, 13, 13, 10, 20, 12, 12, 16, 16, 11, 11, 12};
  for (int i = 0; i < kBrowseColumns; ++i) {
    grid_->setColumnWidth(i, std::max(widths[i] * cw, fontMetrics().horizontalAdvance(BrowseRows::columns()[i].header)) + 12);
    heads << BrowseRows::columns()[i].header;
  }
  grid_->setAccessibleName(heads.join(QLatin1Char(' ')));
  body()->addWidget(grid_, 1);

  auto* buttons = new QHBoxLayout;
  ok_ = new forms::CommandButton(QStringLiteral("確定"), this);
  ok_->setObjectName(QStringLiteral("Command1"));
  quit_ = new forms::CommandButton(QStringLiteral("放棄"), this);
  quit_->setObjectName(QStringLiteral("Command2"));
  for (auto [b, icon] : {std::pair{ok_, "zqsure.bmp"}, std::pair{quit_, "zqquit.bmp"}}) {
    const QIcon ic = forms::jpgIcon(QLatin1String(icon));
    if (!ic.isNull()) {
      b->setIcon(ic);
      b->setText(QString());
    }
    buttons->addWidget(b);
  }
  buttons->addStretch(1);
  body()->addLayout(buttons);

  connect(ok_, &QPushButton::clicked, this, [this] { pick(); });
  connect(quit_, &QPushButton::clicked, this, [this] { release(); });
  connect(grid_, &QTableView::doubleClicked, this, [this](const QModelIndex& idx) {
    grid_->setCurrentIndex(idx);
    pick();
  });
  connect(sort_, &QComboBox::currentTextChanged, this, [this](const QString& t) { sortChanged(t); });
  connect(find_->box(), &forms::TextBox::focusLeft, this, [this](Qt::FocusReason why) {
    // Leaving the box, not the window losing the focus to another one or a popup.
    if (forms::userFocusChange(why)) quickFind();
  });
  connect(hook_, &QPushButton::clicked, this, [this] { editHook(); });

  resize(1000, 560);
  QWidget* main = caller_ ? caller_->window() : nullptr;
  const QRect area = main && main->isVisible() ? main->geometry() : QGuiApplication::primaryScreen()->availableGeometry();
  move(area.center() - QPoint(width() / 2, height() / 2));
}

void GoodsBrowse::created() {
  setCondFlag(forms::EditState::Edit);
  sort_->setCurrentIndex(0);
  model_->setTint(0);
  if (rows_.count() > 0) grid_->setCurrentIndex(model_->index(0, 0));
  grid_->setFocus();
}

int GoodsBrowse::currentRow() const {
  const QModelIndex cur = grid_->currentIndex();
  return cur.isValid() ? cur.row() : -1;
}

void GoodsBrowse::sortChanged(const QString& text) {
  if (!model_) return;
  const int column = BrowseRows::sortColumn(text);
  if (column < 0) {
    model_->setTint(-1);  // none of the six: no tint, the order stays
  } else {
    rows_.sortBy(column);
    model_->reorder();
    model_->setTint(column);
    grid_->setFocus();
  }
  if (rows_.count() > 0) {
    grid_->setCurrentIndex(model_->index(0, column < 0 ? 0 : column));
    grid_->scrollToTop();
  }
}

void GoodsBrowse::quickFind() {
  const QString t = find_->box()->text().trimmed();
  const int column = rows_.sortedBy();
  int row = 0;
  if (!t.isEmpty()) row = rows_.find(t);
  if (row < rows_.count()) {
    grid_->setCurrentIndex(model_->index(row, column));
    grid_->scrollTo(model_->index(row, column), QAbstractItemView::PositionAtTop);
  } else {
    grid_->setCurrentIndex(QModelIndex());  // past the last row
    grid_->scrollToBottom();
  }
  grid_->setFocus();  // into the sort column
  grid_->viewport()->update();
}

void GoodsBrowse::pick() {
  const int row = currentRow();
  code_ = text::big5Pad(row >= 0 && row < rows_.count() ? rows_.goodno(row) : QString(), 20);
  release();
}

void GoodsBrowse::editHook() {
  // The window's hook in the adjust window, which checks it before storing it.
  if (forms::hookFilePath(hookName()).isEmpty()) {
    const QString path = QDir(frame::programFolder()).filePath(QStringLiteral("prg/") + hookName());
    frame::msgbox(QStringLiteral("S欄位名稱及程式調整檔(") + QDir::toNativeSeparators(path) + QStringLiteral("),不存在"));
    return;
  }
  forms::openPicker(QStringLiteral("scr_stdadj"), forms::PickRequest{this, hookName(), 5, 20, {}});
}

QString GoodsBrowse::run(const forms::PickRequest& request) {
  GoodsBrowse w(request.caller, request.value.toString());
  if (!w.start()) return request.value.toString();
  w.exec();
  return w.code();
}

}  // namespace sp::masters
