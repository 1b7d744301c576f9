#include "masters/masterdialogs.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMetaProperty>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

#include "forms/framework/formlayout.h"
#include "forms/framework/pickers.h"
#include "forms/framework/support.h"
#include "platform/db/cursor.h"
#include "platform/db/values.h"
#include "platform/text/big5.h"

namespace sp::masters {

using forms::CommandButton;
using forms::FormSet;

// ---- BrowseWindow

BrowseWindow::BrowseWindow(const BrowseSpec& spec, std::unique_ptr<db::Cursor> snapshot, FormSet* caller)
    : BrowseWindow(spec, std::move(snapshot), nullptr, caller) {}

BrowseWindow::BrowseWindow(const BrowseSpec& spec, std::unique_ptr<db::Cursor> rows,
                           std::unique_ptr<forms::SortedPages> pages, FormSet* caller)
    : FormSet(spec.name, spec.caption, caller), spec_(spec), data_(std::move(rows)), pages_(std::move(pages)) {
  setCondFlag(forms::EditState::Edit);
  using forms::Field;
  Field sort = Field::combo(QStringLiteral("Combo1"), QStringLiteral("排序欄位"), {}, {}, {}, 16);
  sort.editable = false;
  const QString find = QStringLiteral("速        查");
  forms::FormLayout form;
  form.sections = {forms::Section{
      {}, {{sort.into(&sort_), Field::box(QStringLiteral("Text1"), find, {}, 22).labelled(find).into(&find_)}}}};
  forms::FormBuilder(this).build(form);
  for (const auto& s : spec_.sorts) sort_->addItem(s.first);
  grid_ = new forms::PickGrid(this);
  body()->addWidget(grid_, 1);
  // The code handed back is the row's code; quitting hands back nothing.
  grid_->onQuit = [this] {
    setKeyValue(QString());
    release();
  };
  grid_->setSource([this] { return data_.get(); }, spec_.columns);
  // The pick grid widens the window to its columns as it is shown.
  resize(qMin(sizeHint().width(), 1000), 460);
  connect(sort_, &QComboBox::activated, this, [this](int i) { sortBy(i); });
  connect(find_, &QLineEdit::editingFinished, this, [this] { findText(find_->text()); });
  if (pages_ && data_) forms::readsOnAsItScrolls(*grid_, data_.get(), pages_->query);
  sortBy(0);
}

BrowseWindow::~BrowseWindow() = default;

QString BrowseWindow::chosen() const {
  const QString k = keyValue().toString();
  return forms::isNoShow(k) ? QString() : db::keyText(k, 0);
}

void BrowseWindow::sortBy(int index) {
  if (index < 0 || index >= spec_.sorts.size() || !data_) return;
  sortIndex_ = index;
  QString err;
  if (!pages_) {
    data_->setOrder({spec_.sorts[index].second});
    data_->first();
  } else if (!pages_->sortBy(index, *data_, &err)) {  // at its first row, or the row it opens on
    qWarning("%s: %s", qPrintable(spec_.name), qPrintable(err));
  }
  grid_->model()->reload();
  focusSortColumn();
}

void BrowseWindow::focusSortColumn() {
  const QString field = spec_.sorts.value(sortIndex_).second;
  int col = 0;
  for (int i = 0; i < spec_.columns.size(); ++i)
    if (spec_.columns[i].field == field) col = i;
  // The header of the sort column is marked by colour.
  for (int i = 0; i < spec_.columns.size(); ++i)
    grid_->model()->setHeaderData(i, Qt::Horizontal, i == col ? QColor(Qt::blue) : QVariant(), Qt::ForegroundRole);
  const int row = data_ && !data_->eof() ? data_->position() : -1;
  if (row >= 0) grid_->grid()->setCurrentIndex(grid_->model()->index(row, col));
  else grid_->grid()->setCurrentIndex(QModelIndex());
  grid_->grid()->setFocus();
}

void BrowseWindow::findText(const QString& text) {
  if (!data_) return;
  if (pages_) {
    // The nearest match read from the list's order, with the page before it.
    QString err;
    if (pages_->find(text, *data_, &err) < 0 && !err.isEmpty())
      qWarning("%s: %s", qPrintable(spec_.name), qPrintable(err));
    grid_->model()->reload();
    if (data_->eof()) grid_->grid()->scrollToBottom();
  } else if (text.trimmed().isEmpty()) {
    data_->first();
  } else {
    // The nearest match in the current order: the first row at or after the text.
    const QString field = spec_.sorts.value(sortIndex_).second;
    const int ci = data_->columnIndex(field);
    const QByteArray want = text::toBig5(text.trimmed());
    bool found = false;
    for (bool ok = data_->first(); ok; ok = data_->next()) {
      const QByteArray have = text::toBig5(db::toText(data_->value(ci)).trimmed());
      if (have >= want) {
        found = true;
        break;
      }
    }
    if (!found) data_->last(), data_->next();  // past the last row: none current
  }
  focusSortColumn();
}

QString BrowseWindow::run(const BrowseSpec& spec, std::unique_ptr<db::Cursor> snapshot, FormSet* caller) {
  return run(spec, std::move(snapshot), nullptr, caller);
}

QString BrowseWindow::run(const BrowseSpec& spec, std::unique_ptr<db::Cursor> rows,
                          std::unique_ptr<forms::SortedPages> pages, FormSet* caller) {
  BrowseWindow w(spec, std::move(rows), std::move(pages), caller);
  if (!w.start()) return {};
  w.exec();
  return w.chosen();
}

// ---- CodeDialog

CodeDialog::CodeDialog(const CodeDialogSpec& spec, FormSet* caller) : FormSet(spec.name, spec.caption, caller) {
  forms::Field key = forms::Field::key(QStringLiteral("fgetkey1"), spec.label, {}, spec.lookup, 24).into(&code_);
  if (spec.goodsSearch) {
    const QString tip = QStringLiteral("按此鈕可查詢貨品資料");
    key.button(forms::SideButton(QStringLiteral("Command3"), QStringLiteral("..."), tip, tip, [this] {
                 const QString g = searchGoods(this);
                 if (!g.trimmed().isEmpty()) code_->box()->setText(g.trimmed());
               }).into(&search_));
  }
  forms::FormLayout form;
  form.sections = {forms::Section{{}, {{key}}}};
  forms::FormBuilder(this).build(form);
  ok_ = new CommandButton(QStringLiteral("確定"), this);
  ok_->setObjectName(QStringLiteral("Command1"));
  quit_ = new CommandButton(QStringLiteral("放棄"), this);
  quit_->setObjectName(QStringLiteral("Command2"));
  bottomRow()->addStretch(1);
  bottomRow()->addWidget(ok_);
  bottomRow()->addWidget(quit_);
  connect(ok_, &QPushButton::clicked, this, [this] {
    if (!checkPendingFields()) return;
    accepted_ = true;
    setKeyValue(code());
    release();
  });
  connect(quit_, &QPushButton::clicked, this, [this] {
    accepted_ = false;
    setKeyValue(QString::fromLatin1(forms::kNoShow));
    release();
  });
}

QString CodeDialog::code() const { return code_->box()->text(); }

std::optional<QString> CodeDialog::run(const CodeDialogSpec& spec, FormSet* caller) {
  CodeDialog d(spec, caller);
  if (!d.start()) return std::nullopt;
  d.setCondFlag(forms::EditState::Edit);  // always open for input
  d.code_->box()->setFocus();
  d.exec();
  if (!d.accepted()) return std::nullopt;
  return d.code();
}

QString searchGoods(FormSet* caller) {
  const auto answer = forms::openPicker(QStringLiteral("goodsfmt"), {caller, QString(), 5, 20, {}});
  if (!answer || forms::isNoShow(*answer)) return {};
  return answer->toString();
}

bool goToCode(db::Cursor& c, const QString& field, const QString& code) {
  const int ci = c.columnIndex(field);
  if (ci >= 0 && c.locate([&](const db::Cursor& r) { return db::sameKey(db::toText(r.value(ci)), code, 0); }))
    return true;
  return c.first();
}

CodeCellDelegate::CodeCellDelegate(QWidget* screen, QTableView* view, Accept accept, Enter enter)
    : QStyledItemDelegate(view), screen_(screen), view_(view), accept_(std::move(accept)), enter_(std::move(enter)) {}

void CodeCellDelegate::setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const {
  const QByteArray prop = editor->metaObject()->userProperty().name();
  const QString text = editor->property(prop.isEmpty() ? "text" : prop.constData()).toString();
  if (!accept_(index.column(), text)) {
    const QPersistentModelIndex cell(index);
    QPointer<QWidget> screen(screen_);
    QTableView* view = view_;
    // The view is still closing the editor (and may move on by its hint): the message and
    // the way back to the cell once it is done.
    QMetaObject::invokeMethod(
        view,
        [view, cell, screen] {
          if (screen) forms::platformBox(screen, QStringLiteral("此資料不在檔內"), forms::BoxIcon::Stop);
          if (!cell.isValid()) return;
          view->setCurrentIndex(cell);
          view->setFocus();
        },
        Qt::QueuedConnection);
    return;
  }
  // The entry may change other cells of the row, which the grid reads live from the cursor.
  if (enter_(index.row(), index.column(), text)) view_->viewport()->update();
}

QList<forms::SideButton> bulkAndCopyButtons(std::function<void()> bulk, CommandButton** bulkButton,
                                            std::function<void()> copy, CommandButton** copyButton) {
  // Both fill the open record's lines.
  return {
      forms::SideButton(QStringLiteral("Command2"), QStringLiteral("整批代入"), QStringLiteral("整批代入資料做代入"),
                        QStringLiteral("整批代入"), std::move(bulk))
          .actingIn(forms::ActsIn::Input)
          .into(bulkButton),
      forms::SideButton(QStringLiteral("Command1"), QStringLiteral("複製"), QStringLiteral("按此鈕可拷貝已存在資料"),
                        QStringLiteral("複製"), std::move(copy), {}, QLatin1Char('Q'))
          .actingIn(forms::ActsIn::Input)
          .into(copyButton)};
}

void placeLinesBeforeButtons(FormSet& screen, forms::LineGrid* lines, QWidget* lastField, CommandButton* copy,
                             CommandButton* bulk) {
  screen.body()->removeWidget(lines);
  screen.body()->insertWidget(screen.body()->count() - 1, lines, 1);
  QWidget::setTabOrder(lastField, lines);
  QWidget::setTabOrder(lines, copy);
  QWidget::setTabOrder(copy, bulk);
}

}  // namespace sp::masters
