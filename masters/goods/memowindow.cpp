/*
 * Shows a memo text in a window of its own and hands the text back as the window's key value. The
 * constructor only keeps the text and the edit state; build fills the box, and created applies the
 * state to the window.
 */
#include "masters/goods/memowindow.h"
#include "masters/goods/goodscodeprompt.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPixmap>
#include <QVBoxLayout>

#include "forms/framework/controls/support.h"
#include "forms/framework/screens/formlayout.h"
#include "forms/framework/search/pickers.h"
#include "forms/framework/search/seekwindow.h"
#include "frame/settings/globals.h"
#include "frame/settings/settings.h"
#include "frame/settings/settingscatalog.h"
#include "masters/footbuttons.h"
#include "masters/goods/goodsrecord.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/db/values.h"
#include "platform/text/big5.h"

namespace sp::masters {

using namespace sp::forms;
using namespace satellites;
namespace st = frame::setting;

MemoWindow::MemoWindow(FormSet* caller, EditState state, const QString& text, const QString& code)
    : FormSet(QStringLiteral("editdesc"), code.trimmed() + QStringLiteral(" 貨品規格說明"), caller),
      state_(state),
      text_(text) {
  scrPrg = QStringLiteral("Scr_stdforms");
}

void MemoWindow::build() {
  box_ = new RemarkBox({}, this);
  box_->setObjectName(QStringLiteral("edit1"));
  box_->setAccessibleName(QStringLiteral("貨品規格說明"));
  box_->setMinimumSize(480, 260);
  box_->setPlainText(text_);
  body()->insertWidget(0, box_, 1);
  bottomRow()->addStretch(1);
  bottomRow()->addWidget(closeButton(this, QStringLiteral("離開"), [this] { close(); }));
}

void MemoWindow::created() { setCondFlag(state_); }

// Stores the text before release, so that it is in place when the window is let go. This happens
// in every edit state, browsing included. Needs build to have run, since box_ is null until then.
void MemoWindow::close() {
  setKeyValue(box_->toPlainText());
  release();
}

}  // namespace sp::masters
