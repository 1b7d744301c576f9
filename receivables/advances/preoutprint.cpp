/*
 * Registers the receipt print with the framework: a picker that opens the print window, and two
 * adjust windows, one for the report and one for the entry form. It runs as part of registering
 * the screen.
 */
#include "receivables/advances/preoutprint.h"

#include <QBoxLayout>

#include "forms/framework/inputs/inputs.h"
#include "forms/framework/screens/formlayout.h"
#include "forms/framework/search/pickers.h"
#include "frame/messages/msgbox.h"
#include "frame/procedures/reportout.h"
#include "frame/settings/globals.h"
#include "frame/settings/settingscatalog.h"
#include "masters/adjustwindow.h"
#include "platform/db/database.h"
#include "platform/db/values.h"
#include "platform/report/value.h"
#include "receivables/advances/advanceprintout.h"
#include "receivables/advances/ppreoutdialog.h"

namespace sp::receivables {

using namespace sp::forms;
namespace st = frame::setting;

void registerPreoutPrint() {
  registerPicker(QLatin1String(PpreoutDialog::kName), [](const PickRequest& r) {
    // The picker shows the window modally and picks nothing, so it returns an empty value; the
    // dialog lives on the stack and ends with the call.
    PpreoutDialog d(r.caller, r.value.toString());
    if (d.start()) d.exec();
    return QVariant();
  });
  masters::AdjustPart print;
  print.name = QStringLiteral("scr_ppreout");
  print.caption = QStringLiteral("調整處理視窗");
  print.screen = QLatin1String(PpreoutDialog::kName);
  print.items = {masters::AdjustPart::Report, masters::AdjustPart::Screen, masters::AdjustPart::Export};
  // Names the same layout the printout uses, so both point at one report.
  print.layouts = {QString::fromLatin1(AdvancePrintout::kLayout)};
  print.exportProgram = QStringLiteral("ex_ppreout");
  masters::AdjustPart form;
  form.name = QStringLiteral("scr_preout");
  form.caption = QStringLiteral("調整視窗");
  form.screen = QStringLiteral("preout");
  form.items = {masters::AdjustPart::Screen};
  masters::addAdjustParts({print, form});
}

}  // namespace sp::receivables
