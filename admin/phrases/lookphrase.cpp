/*
 * Lets the user pick a phrase from a cursor the calling form has already filled and selected.
 * run() checks and sorts that cursor, opens the window over it and returns the window's key value.
 * That value starts as the "no choice" answer in the constructor and is replaced only in choose(),
 * so closing the window in another way needs no handling.
 */
#include "admin/phrases/lookphrase.h"

#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

#include "forms/framework/search/seekwindow.h"
#include "platform/db/cursor.h"

namespace sp::admin {

using namespace sp::forms;

LookPhrase::LookPhrase(FormSet* caller, const QString& alias, int row, int col)
    : FormSet(QStringLiteral("lookphrase"), QStringLiteral("片語參考檔查詢視窗"), caller),
      caller_(caller),
      alias_(alias),
      row_(row),
      col_(col) {
  setModal(true);
  setKeyValue(QString::fromLatin1(kNoShow));  // closed without a choice
}

void LookPhrase::build() {
  grid_ = new PickGrid(this);
  grid_->setObjectName(QStringLiteral("showgrid1"));
  const QString alias = alias_;
  // The cursor is looked up by its alias each time the grid asks, so no pointer to it is held
  // here.
  grid_->setSource([this, alias] { return cursor(alias); },
                   {{QStringLiteral("片      語       內        容"), QStringLiteral("phrasename"), 40},
                    {QStringLiteral("片語代號"), QStringLiteral("phraseno"), 12}});
  grid_->onPick = [this] { choose(); };
  body()->insertWidget(0, grid_, 1);
  resize(560, 360);
  // The window is placed relative to the caller's top-level window, or to the primary screen when
  // there is no caller.
  QWidget* main = caller_ ? caller_->window() : nullptr;
  const QRect area = main ? main->geometry() : QGuiApplication::primaryScreen()->availableGeometry();
  move(pickWindowPlace(this, area, row_, col_));
  grid_->grid()->setFocus();
}

void LookPhrase::choose() {
  db::Cursor* c = cursor(alias_);
  const QModelIndex at = grid_->grid()->currentIndex();
  if (!c || c->isEmpty()) return;  // nothing to choose: only the cancel button ends the list
  // With no cell current in the grid, the first row is taken.
  c->go(at.isValid() ? at.row() : 0);
  showMark = true;
  setKeyValue(c->text(QStringLiteral("phrasename")).trimmed());
  release();
}

QVariant LookPhrase::run(const PickRequest& r) {
  if (!r.caller) return QString::fromLatin1(kNoShow);
  const QString alias = r.caller->selectedAlias();
  db::Cursor* rows = r.caller->cursor(alias);
  // The selected cursor could be any of the caller's, so it must have the phrase column before it
  // is shown. The sort order set below stays on the caller's cursor after the window closes.
  if (!rows || rows->columnIndex(QStringLiteral("phrasename")) < 0) return QString::fromLatin1(kNoShow);
  // Groups together, each in the order its phrases were numbered.
  rows->setOrder({QStringLiteral("phmstno"), QStringLiteral("pkno")});
  rows->first();
  LookPhrase w(r.caller, alias, r.row, r.col);
  if (!w.start()) return QString::fromLatin1(kNoShow);
  w.exec();
  return w.keyValue();
}

}  // namespace sp::admin
