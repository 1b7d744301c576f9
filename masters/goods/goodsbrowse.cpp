#include "masters/goods/goodsbrowse.h"
#include "masters/goods/browsemodel.h"
#include "masters/goods/browserows.h"

#include <QAction>
#include <QDir>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

#include "forms/framework/controls/support.h"
#include "forms/framework/screens/formlayout.h"
#include "forms/framework/screens/hook.h"
#include "frame/messages/msgbox.h"
#include "frame/procedures/format.h"
#include "frame/settings/decimals.h"
#include "platform/db/database.h"
#include "platform/db/values.h"
#include "platform/text/big5.h"

namespace sp::masters {

using db::Database;

// ---- BrowseRows

// ---- BrowseModel

// ---- the window

GoodsBrowse::GoodsBrowse(forms::FormSet* caller, const QString& cGoodno)
    : FormSet(QStringLiteral("lookgoodbrs"), QStringLiteral("貨品基本資料瀏覽"), caller),
      caller_(caller),
      code_(cGoodno) {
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
  using forms::Field;
  using forms::SideButton;
  // The sort and find row over the grid, 確定 and 放棄 under it.
  hook_ = new forms::CommandButton(QStringLiteral("程式調整"), this);
  hook_->setObjectName(QStringLiteral("Command3"));
  const QIcon hookIcon = forms::jpgIcon(QStringLiteral("zqedit.bmp"));
  if (!hookIcon.isNull()) hook_->setIcon(hookIcon);
  forms::FormLayout form;
  form.atTop = true;
  form.sections = {
      forms::Section{{},
                     {{Field::combo(QStringLiteral("Combo1"), QStringLiteral("排序欄位"), {}, {}, {}, 20).into(&sort_),
                       Field::text(QStringLiteral("Getkey1"), QStringLiteral("速        查"), {}, 30)
                           .with(Field::control(hook_))
                           .into(&find_)}}}};
  form.commands = {
      SideButton(
          QStringLiteral("Command1"), QStringLiteral("確定"), {}, {}, [this] { pick(); }, QStringLiteral("zqsure.bmp"))
          .into(&ok_),
      SideButton(
          QStringLiteral("Command2"), QStringLiteral("放棄"), {}, {}, [this] { release(); },
          QStringLiteral("zqquit.bmp"))
          .into(&quit_)};
  forms::FormBuilder(this).build(form);
  sort_->setInsertPolicy(QComboBox::NoInsert);
  sort_->setItems(BrowseRows::sortItems());
  buildGrid();
  body()->insertWidget(1, grid_, 1);  // between the find row and the buttons
  QWidget::setTabOrder(hook_, grid_);
  QWidget::setTabOrder(grid_, ok_);
  connectSteps();
  resize(1000, 560);
  QWidget* main = caller_ ? caller_->window() : nullptr;
  const QRect area =
      main && main->isVisible() ? main->geometry() : QGuiApplication::primaryScreen()->availableGeometry();
  move(area.center() - QPoint(width() / 2, height() / 2));
}

void GoodsBrowse::buildGrid() {
  model_ = new BrowseModel(&rows_, this);
  grid_ = new QTableView(this);
  grid_->setObjectName(QStringLiteral("Grid1"));
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->setSelectionMode(QAbstractItemView::NoSelection);
  grid_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  grid_->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
  grid_->setModel(model_);  // after the row height: set later, every row would be resized one by one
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
    grid_->setColumnWidth(
        i, std::max(widths[i] * cw, fontMetrics().horizontalAdvance(BrowseRows::columns()[i].header)) + 12);
    heads << BrowseRows::columns()[i].header;
  }
  grid_->setAccessibleName(heads.join(QLatin1Char(' ')));
}

void GoodsBrowse::connectSteps() {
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
  // At the top of rows that start in the middle of the order (a quick find far down), the page
  // above is read and put in front, the rows shown staying where they stand.
  connect(grid_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int v) {
    if (finding_ || v != grid_->verticalScrollBar()->minimum() || !rows_.canReadBefore()) return;
    const int top = std::max(0, grid_->rowAt(0));
    const int added = model_->fetchBefore();
    if (added > 0) grid_->scrollTo(model_->index(top + added, 0), QAbstractItemView::PositionAtTop);
  });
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
  const int known = rows_.count(), numbering = rows_.numbering();
  finding_ = true;
  if (!t.isEmpty()) row = rows_.find(t);
  else if (rows_.canReadBefore()) rows_.sortBy(rows_.sortedBy());  // from the first row of the whole list again
  // The rows up to the found one are known now, or numbered from a row near it.
  if (rows_.count() != known || rows_.numbering() != numbering) model_->reorder();
  if (row < rows_.count()) {
    grid_->setCurrentIndex(model_->index(row, column));
    grid_->scrollTo(model_->index(row, column), QAbstractItemView::PositionAtTop);
  } else {
    grid_->setCurrentIndex(QModelIndex());  // past the last row
    grid_->scrollToBottom();
  }
  finding_ = false;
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
    frame::msgbox(QStringLiteral("S欄位名稱及程式調整檔(") + QDir::toNativeSeparators(path) +
                  QStringLiteral("),不存在"));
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
