/*
 * Shows a modal panel with one command that opens the re-check window and a button that leaves.
 * The command goes through the screen registry by name, so registerDataCheck must have run before
 * it is used.
 */
#include "receivables/checks/datacheckpanel.h"
#include "receivables/checks/chkall.h"

#include <QBoxLayout>
#include <tuple>

#include "forms/framework/controls/support.h"
#include "forms/framework/screens/formlayout.h"
#include "forms/framework/search/pickers.h"
#include "forms/framework/search/seekwindow.h"
#include "frame/menus/screens.h"
#include "frame/messages/msgbox.h"
#include "frame/procedures/format.h"
#include "platform/db/database.h"
#include "platform/db/values.h"
#include "platform/text/big5.h"
#include "platform/text/literals.h"
#include "receivables/checks/recheck.h"
#include "receivables/checks/recheckwindow.h"
#include "receivables/customerrange.h"

namespace sp::receivables {

using sp::text::F;
using sp::text::U;
using namespace checkparts;

using sp::text::F;
using sp::text::U;

namespace {

forms::CommandButton* button(QWidget* parent, const char* name, const char* caption, const char* icon = nullptr) {
  auto* b = new forms::CommandButton(U(caption), parent);
  b->setObjectName(F(name));
  // The accessible name keeps the caption, so the button can still be identified when an icon
  // replaces its text.
  b->setAccessibleName(U(caption));
  if (icon) {
    const QIcon ic = forms::jpgIcon(F(icon));
    // The text is cleared only once an icon has really loaded; otherwise the caption stays and the
    // button is not left blank.
    if (!ic.isNull()) {
      b->setIcon(ic);
      b->setText(QString());
    }
  }
  return b;
}

}  // namespace

// ---- chkall

DataCheckPanel::DataCheckPanel(QWidget* parent) : FormSet(QLatin1String(kName), U("資料檢核處理"), parent) {
  setModal(true);
}

void DataCheckPanel::build() {
  forms::FormLayout form;
  form.commands = {forms::SideButton(F("Command1"), U("應收沖帳檢核"), {}, {}, [] {
                     // Captures nothing from the panel: the registry builds the window on its own
                     // host.
                     frame::ScreenRegistry::instance().open(QLatin1String(RecheckWindow::kName));
                   }).into(&recheck_)};
  forms::FormBuilder(this).build(form);
  close_ = button(this, "Command2", "結束離開", "zqquit.bmp");
  bottomRow()->addStretch(1);
  bottomRow()->addWidget(close_);
  connect(close_, &QPushButton::clicked, this, [this] { release(); });
  // With the close box gone, the button connected above is the visible way out of the panel.
  noCloseBox(this);
}

}  // namespace sp::receivables
