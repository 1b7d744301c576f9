/*
 * Shows the cash-desk shifts as one editable grid over a view and registers the screen together
 * with its adjust window. setup() opens the list that build() then lays out in columns, and
 * entering a cell can number a new row. The column order, the Column enum and the view's name have
 * to stay in step.
 */
#include "pos/widgets/shiftmasterscreen.h"

#include <QBoxLayout>
#include <QItemSelectionModel>

#include "frame/menus/screens.h"
#include "masters/adjustwindow.h"
#include "platform/db/cursor.h"

namespace sp::pos {

using namespace sp::forms;

namespace {
// Names the list in setup() and finds its cursor again in cellEntered(), so both must use this one
// constant.
const QString kView = QStringLiteral("possch_v");
}

ShiftMasterScreen::ShiftMasterScreen(QWidget* parent)
    : ListScreen(QString::fromLatin1(kName), QStringLiteral("班別資料建立系統"), parent) {}

// Shift codes need not be unique and the times are free text: only a blank code is dropped.
bool ShiftMasterScreen::setup() { return list(kView, QStringLiteral("schno")) != nullptr; }

void ShiftMasterScreen::build() {
  // The columns follow the order of the Column enum; cellEntered() compares against LineNo, so the
  // item number has to stay first.
  LineGrid* g = grid({{QStringLiteral("項次"), QStringLiteral("line_no"), 6},
                      {QStringLiteral("班別代號"), QStringLiteral("schno"), 10},
                      {QStringLiteral("名稱"), QStringLiteral("schname"), 20},
                      {QStringLiteral("起始時間"), QStringLiteral("scbdate"), 8},
                      {QStringLiteral("終止時間"), QStringLiteral("scedate"), 8},
                      {QStringLiteral("備註"), QStringLiteral("rem"), 20}},
                     QStringLiteral("111111"));
  connect(g->grid()->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current) { cellEntered(current); });
  hideButtons({ListSaveBar::Print, ListSaveBar::Search});
  auto* help = new HelpBar(this);
  help->setObjectName(QStringLiteral("fhelp1"));
  bottomRow()->insertWidget(0, help);
  resize(760, 460);
}

// A row whose item number is still 0 takes its place in the list when its first column is entered.
void ShiftMasterScreen::cellEntered(const QModelIndex& index) {
  // The index is invalid when the grid loses its current cell, and nothing is numbered while the
  // lines are closed to editing.
  if (!index.isValid() || index.column() != LineNo || !lineGrid()->linesOpen()) return;
  db::Cursor* c = cursor(kView);
  if (!c || !c->go(index.row())) return;
  // Rows count from 0 and item numbers from 1, so the third row, index 2, gets 3. A number already
  // set is kept, and the grid is repainted only when the new value was accepted.
  if (c->num(QStringLiteral("line_no")).isZero() && c->setValue(QStringLiteral("line_no"), index.row() + 1))
    lineGrid()->grid()->viewport()->update();
}

void registerShiftMaster() {
  frame::ScreenRegistry::instance().registerScreen(
      QString::fromLatin1(ShiftMasterScreen::kName), [](const frame::ScreenArgs& a) -> QWidget* {
        auto* s = new ShiftMasterScreen(frame::ScreenRegistry::instance().host());
        s->setAttribute(Qt::WA_DeleteOnClose);
        // Opened from a menu, the screen starts with that entry's pad and entry numbers; otherwise
        // it starts without them.
        const bool ok = a ? s->start(a->pad, a->entry) : s->start();
        if (ok) return s;
        delete s;
        return nullptr;
      });
  masters::AdjustPart adjust;
  adjust.name = QStringLiteral("scr_possch");
  adjust.caption = QStringLiteral("調整視窗");
  adjust.screen = QString::fromLatin1(ShiftMasterScreen::kName);
  adjust.items = {masters::AdjustPart::Screen};
  masters::addAdjustParts({adjust});
}

}  // namespace sp::pos
