/*
 * Registers the customer master's small windows under picker names, so that a caller opens them by
 * name and needs no knowledge of their classes. Each picker runs its window modally through
 * runModal and hands the window's key value back as its answer. The customer table name and the
 * column-name helper that the windows share are also defined here.
 */
#include "masters/customers/ctmsatellites.h"
#include "masters/customers/customercopydialog.h"
#include "masters/customers/customerrowwindow.h"
#include "masters/customers/customersaleswindow.h"

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "forms/framework/controls/support.h"
#include "forms/framework/screens/formlayout.h"
#include "forms/framework/search/pickers.h"
#include "forms/framework/search/seekwindow.h"
#include "frame/messages/msgbox.h"
#include "frame/settings/decimals.h"
#include "frame/settings/globals.h"
#include "frame/settings/settingscatalog.h"
#include "masters/customers/customerrules.h"
#include "masters/footbuttons.h"
#include "platform/db/cursor.h"
#include "platform/db/schema.h"
#include "platform/text/big5.h"

namespace sp::masters {

using ctm_windows::field;
using ctm_windows::kCtm;

using namespace sp::forms;
namespace st = frame::setting;

namespace ctm_windows {

// The extern declaration in the header gives this const external linkage; without it the name
// would be local to this file and the other windows would not link.
const QString kCtm = QStringLiteral("ctm");
QString field(const QString& name) { return kCtm + QLatin1Char('.') + name; }

}  // namespace ctm_windows

namespace {

// An invalid QVariant means the window did not start. The key value is read after exec ends but
// before w is destroyed on return.
template <class W, class... Args>
QVariant runModal(Args&&... args) {
  W w(std::forward<Args>(args)...);
  if (!w.start()) return QVariant();
  w.exec();
  return w.keyValue();
}

}  // namespace

// ---- ctmm, attention, ctmsusr, ctmpict

// ---- ctmcopy

// ---- lookctmprice

// ---- registration

void registerCustomerSatellites() {
  const std::pair<const char*, CustomerRowWindow::Kind> rows[] = {{"ctmm", CustomerRowWindow::Kind::More},
                                                                  {"attention", CustomerRowWindow::Kind::Contacts},
                                                                  {"ctmsusr", CustomerRowWindow::Kind::CustomFields},
                                                                  {"ctmpict", CustomerRowWindow::Kind::Pictures}};
  // The init capture gives each picker its own copy of the kind, which must outlive the loop.
  for (const auto& [name, kind] : rows)
    registerPicker(QLatin1String(name),
                   [k = kind](const PickRequest& r) { return runModal<CustomerRowWindow>(k, r.caller); });
  registerPicker(QStringLiteral("ctmcopy"),
                 [](const PickRequest& r) { return runModal<CustomerCopyDialog>(r.caller); });
  registerPicker(QStringLiteral("lookctmprice"),
                 [](const PickRequest& r) { return runModal<CustomerSalesWindow>(r.caller, r.value.toString()); });
}

}  // namespace sp::masters
