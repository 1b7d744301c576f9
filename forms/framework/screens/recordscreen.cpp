/*
 * Ties a navigator and a record bar to one header cursor and its line cursors, so that both act on
 * the same record. header() has to run before lines() and the field builders, because they use the
 * alias it stores. When saving, the lines are first brought into step with the header, then
 * beforeSave() may refuse, and only then does the bar write.
 */
#include "forms/framework/screens/recordscreen.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include "platform/db/values.h"

namespace sp::forms {

RecordScreen::RecordScreen(const QString& name, const QString& caption, QWidget* parent, Data data)
    : FormSet(name, caption, parent, data) {
  nav_ = new Navigator(this);
  bar_ = new RecordBar(this);
  setPointer(nav_);
  bottomRow()->addWidget(nav_);
  bottomRow()->addStretch(1);
  bottomRow()->addWidget(bar_);
  // The lambdas call the virtual handlers when a button is used, not now, so a derived screen's
  // override is reached although that part of the object does not exist yet. onSave() is not
  // virtual; screens add their steps through beforeSave().
  bar_->setHandler(RecordBar::New, [this] { onNew(); });
  bar_->setHandler(RecordBar::Edit, [this] { onEdit(); });
  bar_->setHandler(RecordBar::Delete, [this] { onDelete(); });
  bar_->setHandler(RecordBar::Undo, [this] { onUndo(); });
  bar_->setHandler(RecordBar::Search, [this] { onSearch(); });
  bar_->setHandler(RecordBar::Print, [this] { onPrint(); });
  bar_->setHandler(RecordBar::Close, [this] { onClose(); });
  bar_->setHandler(RecordBar::Save, [this] { onSave(); });
}

db::Cursor* RecordScreen::header(const QString& name, const QString& key, db::Buffering buffering) {
  db::Cursor* c = openCursor(name, buffering);
  if (!c) return nullptr;
  headerAlias_ = c->alias();
  headerKey_ = key;
  // Both tests must hold: a cursor that reports a view under a name the registry does not list as
  // one is treated as a table.
  const bool view = c->view() && db::Registry::instance().view(name) != nullptr;
  bar_->tableName = nav_->tableName = headerAlias_;
  bar_->mainField = nav_->mainKey = key;
  bar_->viewDbf = nav_->viewDbf = view;
  return c;
}

db::Cursor* RecordScreen::lines(const QString& view, const QString& parentField, const QString& blankField) {
  // Tested before opening, so a view too many leaves no cursor and no half-made link behind.
  if (bar_->itemTables.size() >= RecordBar::kLineSlots) return nullptr;
  db::Cursor* c = openCursor(view, db::Buffering::Table);
  if (!c) return nullptr;
  bar_->potom = nav_->potom = true;
  bar_->itemTables << c->alias();
  nav_->itemTables << c->alias();
  links_.append({c->alias(), parentField, blankField});
  // Opening a line view must not leave it selected, so the header is selected again once there is
  // one.
  if (!headerAlias_.isEmpty()) select(headerAlias_);
  return c;
}

KeyField* RecordScreen::keyField(const QString& name, const QString& caption, const QString& field,
                                 const KeyLookup& lookup, int row, int col) {
  // A name with a dot is taken as qualified already; a bare one gets the header's alias, so field
  // "no" under alias "ord" becomes "ord.no".
  auto* k =
      new KeyField(caption, field.contains(QLatin1Char('.')) ? field : headerAlias_ + QLatin1Char('.') + field, this);
  k->setObjectName(name);
  k->lookup() = lookup;
  // The first key field built becomes the key input by default; a later one replaces it only if
  // its lookup is marked as main key.
  if (lookup.mainKey || !keyInput()) setKeyInput(k->box());
  addField(k, row, col);
  return k;
}

LabeledText* RecordScreen::text(const QString& name, const QString& caption, const QString& field, int row, int col) {
  auto* t = new LabeledText(caption, field.contains(QLatin1Char('.')) ? field : headerAlias_ + QLatin1Char('.') + field,
                            this);
  t->setObjectName(name);
  addField(t, row, col);
  return t;
}

LineGrid* RecordScreen::grid(const QString& name, const QString& view, const QList<GridColumn>& columns,
                             const QString& mask) {
  auto* g = new LineGrid(view, this);
  g->setObjectName(name);
  if (!mask.isEmpty()) g->browMark = mask;
  g->setColumns(columns);
  body()->addWidget(g, 1);
  return g;
}

void RecordScreen::prepareLines() {
  db::Cursor* head = cursor(headerAlias_);
  if (!head) return;
  // Taken once from the header's current row. This pass is not repeated after beforeSave(), so a
  // key changed there is not copied to the lines from here.
  const QVariant key = head->value(headerKey_);
  for (const LineLink& l : links_) {
    db::Cursor* c = cursor(l.view);
    if (!c) continue;
    const int blank = c->columnIndex(l.blankField);
    const int parent = c->columnIndex(l.parentField);
    for (c->first(); !c->eof();) {
      if (blank >= 0 && db::isBlank(c->column(blank).type, c->value(blank))) {
        // The state is read before remove(), since the row may be gone afterwards. Removing an
        // appended row already brings up the following one, so next() would skip a line; other
        // rows still need the step.
        const bool appended = c->state() == db::RowState::Appended;
        c->remove();
        if (appended) continue;
        c->next();
        continue;
      }
      if (parent >= 0 && !db::sameValue(c->column(parent).type, c->value(parent), key)) c->setValue(parent, key);
      c->next();
    }
    c->first();
  }
}

void RecordScreen::onSave() {
  if (!inputOpen(condFlag())) return;
  // prepareLines() reads the cursors, so the pending input has to be checked and flushed first.
  // Stopping at this check leaves the lines untouched, whereas a refusal by beforeSave() comes
  // after the blank lines were removed, and nothing here brings them back.
  if (!checkPendingFields()) return;
  flush();
  prepareLines();
  if (!beforeSave()) return;
  bar_->doSave();
}

}  // namespace sp::forms
