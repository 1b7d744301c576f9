/*
 * Shows rows from a cursor in a pick grid, under a sort chooser and a quick find box, and hands
 * back the code of the row taken. sortBy and findText move the same cursor the grid reads from,
 * reload the model or scan the rows, and finish in focusSortColumn, which puts the grid's current
 * cell on the cursor's row. When a pages object is present, ordering and finding are left to it;
 * otherwise the cursor itself is sorted and scanned. run keeps the window alive for the length of
 * one modal call and reads the answer once exec() has returned.
 */
#include "masters/browsewindow.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMetaProperty>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

#include "forms/framework/controls/support.h"
#include "forms/framework/screens/formlayout.h"
#include "forms/framework/search/pickers.h"
#include "platform/db/cursor.h"
#include "platform/db/values.h"
#include "platform/text/big5.h"

namespace sp::masters {

using forms::CommandButton;
using forms::FormSet;

// Passes null pages, which is what makes sortBy and findText work on the cursor directly.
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
  // The builder fills sort_ and find_ through their into() pointers, so anything that uses them
  // has to come after this call.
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
  // editingFinished comes on Enter and also when the box loses the focus, so merely leaving the
  // box runs the find.
  connect(find_, &QLineEdit::editingFinished, this, [this] { findText(find_->text()); });
  if (pages_ && data_) forms::readsOnAsItScrolls(*grid_, data_.get(), pages_->query);
  // The window opens in the spec's first order. With no sorts or no cursor the call returns at
  // once.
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
  // The model is reloaded before focusSortColumn, which builds its index from the row's place in
  // the new order.
  grid_->model()->reload();
  focusSortColumn();
}

void BrowseWindow::focusSortColumn() {
  // A sort field that no column shows leaves the cell in column 0. With columns prodno, goodname
  // and a sort on goodname, col becomes 1 and that header turns blue; the others get an empty
  // QVariant, which takes off the colour of an earlier sort.
  const QString field = spec_.sorts.value(sortIndex_).second;
  int col = 0;
  for (int i = 0; i < spec_.columns.size(); ++i)
    if (spec_.columns[i].field == field) col = i;
  // The header of the sort column is marked by colour.
  for (int i = 0; i < spec_.columns.size(); ++i)
    grid_->model()->setHeaderData(i, Qt::Horizontal, i == col ? QColor(Qt::blue) : QVariant(), Qt::ForegroundRole);
  // The cursor's position serves as the model row, so the two must count alike. At the end of the
  // data there is no row to mark and the current cell is cleared.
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
    // A negative answer without an error text just means that nothing matched; only a real error
    // is logged.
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
    // Both sides are trimmed and compared as Big5 bytes, so the scan depends on the rows being in
    // that order. With A01, A05 and B02, typing A03 stops at A05, while C passes every row. Digits
    // compare as text too: "10" lies before "2".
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
  // A window that does not start gives the same empty answer as quitting, so callers cannot tell
  // the two apart.
  if (!w.start()) return {};
  w.exec();
  return w.chosen();
}

}  // namespace sp::masters
