/*
 * Expands short descriptions of report screens into full adjust parts, adds these to the shared
 * list and registers for each a picker that opens the adjust window.
 */
#include "reports/reportadjust.h"

#include "forms/framework/pickers.h"

namespace sp::reports {

masters::AdjustPart reportAdjustPart(const ReportAdjust& m) {
  using masters::AdjustPart;
  AdjustPart p;
  p.name = QStringLiteral("scr_") + m.screen;
  p.caption = QStringLiteral("調整處理視窗");
  p.screen = m.screen;
  p.items = m.screenItem ? QList<AdjustPart::Item>{AdjustPart::Report, AdjustPart::Screen, AdjustPart::Export}
                         : QList<AdjustPart::Item>{AdjustPart::Report, AdjustPart::Export};
  p.layouts = m.layouts;
  // With a single layout there is nothing to choose, so the option group stays unset; two layouts
  // bring choiceCaption and choices into play.
  if (m.layouts.size() > 1) {
    p.layoutGroup = m.choiceCaption;
    p.layoutOptions = m.choices;
  }
  p.exportProgram = QStringLiteral("ex_") + m.screen;
  p.createMissingLayout = true;
  return p;
}

QList<ReportAdjust> reportAdjustMembers() {
  ReportAdjust rights;
  rights.screen = QStringLiteral("pusermark");
  rights.layouts = {QStringLiteral("rpumark")};
  rights.screenItem = false;
  return {rights};
}

void registerReportAdjustWindows(const QList<ReportAdjust>& members) {
  QList<masters::AdjustPart> parts;
  for (const ReportAdjust& m : members) parts << reportAdjustPart(m);
  masters::addAdjustParts(parts);
  // Each handler copies its part, because the local list is gone when a window is opened later; it
  // hands back an empty value whatever the user does there.
  for (const masters::AdjustPart& p : parts) {
    // As addAdjustParts does, keeping the screen's name the window is opened with.
    forms::registerPicker(p.name, [p](const forms::PickRequest& r) {
      masters::AdjustWindow w(p, r.caller);
      w.future2 = r.value.toString().trimmed();
      if (w.start()) w.exec();
      return QVariant();
    });
  }
}

}  // namespace sp::reports
