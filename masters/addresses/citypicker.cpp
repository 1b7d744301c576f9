/*
 * Shows one level of the address tree in a grid and answers with the chosen node. The rows come
 * from a cursor that the calling form has already opened, found by alias each time it is needed.
 * Picking moves that cursor to the grid row, packs its fields with addressPickAnswer and releases
 * the window; pickLevel in the address pad unpacks them with parseAddressPick.
 */
#include "masters/addresses/citypicker.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <array>

#include "forms/framework/controls/support.h"
#include "forms/framework/screens/formlayout.h"
#include "forms/framework/search/pickers.h"
#include "frame/menus/screens.h"
#include "frame/messages/msgbox.h"
#include "masters/reflists/listcelldelegate.h"
#include "platform/db/cursor.h"
#include "platform/db/values.h"
#include "platform/text/big5.h"

namespace sp::masters {

using address_windows::kLevelList;

CityPicker::CityPicker(forms::FormSet* caller)
    : forms::FormSet(QStringLiteral("seekcity1"), QStringLiteral("縣市資料瀏覽"), caller), caller_(caller) {
  setModal(true);
}

void CityPicker::build() {
  grid_ = new forms::PickGrid(this);
  grid_->setObjectName(QStringLiteral("showgrid1"));
  // The caller's selected list comes first; without a caller or a selection it is the list that
  // pickFrom fills.
  const QString alias = caller_ && !caller_->selectedAlias().isEmpty() ? caller_->selectedAlias() : kLevelList;
  grid_->setSource([this, alias] { return cursor(alias); }, {{QStringLiteral("縣市名稱"), QStringLiteral("name"), 20},
                                                             {QStringLiteral("編號"), QStringLiteral("serno"), 9}});
  grid_->okButton()->setAccessibleName(QStringLiteral("確定"));
  grid_->quitButton()->setAccessibleName(QStringLiteral("放棄"));
  grid_->onPick = [this, alias] {
    db::Cursor* c = cursor(alias);
    const QModelIndex idx = grid_->grid()->currentIndex();
    if (!c || c->isEmpty()) return;  // nothing to pick: only quit leaves
    // The grid row serves directly as the cursor position, so both must keep the same order. With
    // no current row the first record is taken.
    c->go(idx.isValid() ? idx.row() : 0);
    AddressNode n{c->text(QStringLiteral("serno")), c->text(QStringLiteral("fatherno")),
                  c->text(QStringLiteral("name")), c->text(QStringLiteral("areano")), c->text(QStringLiteral("type"))};
    setKeyValue(addressPickAnswer(n));
    release();
  };
  body()->addWidget(grid_, 1);
  resize(360, 420);
}

}  // namespace sp::masters
