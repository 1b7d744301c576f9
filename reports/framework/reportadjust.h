#pragma once
// The adjust windows of the report screens ("調整處理視窗"): one family over the adjust-window
// class of the masters, each member editing its screen's layout (Report), hook program (Screen)
// and export program (Export). A member is described here and registered by name as a picker
// scr_<screen>, opened by the screen's print panel (程式調整) with the screen's name.
#include <QList>
#include <QString>
#include <QStringList>

#include "masters/adjustwindow.h"

namespace sp::reports {

// A member of the family.
struct ReportAdjust {
  QString screen;          // pdateclass: the window scr_pdateclass, export program ex_pdateclass
  QStringList layouts;     // one, or one per choice of the second option group
  QString choiceCaption;   // the second option group's caption, when there are two layouts
  QStringList choices;     // its options (表格 / 圖表), the first chosen when the window opens
  bool screenItem = true;  // false: the Screen option is not offered
  bool exportItem = true;  // false: the Export option is not offered (no screen name to form it from)
};

// The window of a member: its items, its layouts, and a layout that is missing opens empty
// (the designer makes a new layout).
masters::AdjustPart reportAdjustPart(const ReportAdjust& member);

// The members: every report screen, the rights printout and the ordering screen.
QList<ReportAdjust> reportAdjustMembers();

// Registers the members as pickers; the window keeps the name it is given in pfuture2.
void registerReportAdjustWindows(const QList<ReportAdjust>& members);

}  // namespace sp::reports
