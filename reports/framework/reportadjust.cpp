/*
 * Turns short descriptions of report screens into adjust windows that can be opened by name.
 * reportAdjustMembers builds the descriptions, reportAdjustPart translates one of them into the
 * part the window class works from, and registerReportAdjustWindows hands over the parts and adds
 * a picker for each. The window itself is built when its picker is called, from the part captured
 * at registration.
 */
#include "reports/framework/reportadjust.h"

#include "forms/framework/search/pickers.h"
#include "reports/framework/exportprofile.h"

namespace sp::reports {

masters::AdjustPart reportAdjustPart(const ReportAdjust& m) {
  using masters::AdjustPart;
  AdjustPart p;
  p.name = QStringLiteral("scr_") + m.screen;
  p.caption = QStringLiteral("調整處理視窗");
  p.screen = m.screen;
  p.items = {AdjustPart::Report};
  if (m.screenItem) p.items << AdjustPart::Screen;
  if (m.exportItem) p.items << AdjustPart::Export;
  p.layouts = m.layouts;
  // A single layout leaves the group caption and options unset. With two, choices and layouts pair
  // up by position: for pdayci the first choice, 不分張, goes with rpdayci2.
  if (m.layouts.size() > 1) {
    p.layoutGroup = m.choiceCaption;
    p.layoutOptions = m.choices;
  }
  // The name is formed even for a member without the Export item; p.items decides what is offered.
  p.exportProgram = QStringLiteral("ex_") + m.screen;
  // The result is the reverse of parse: nullopt means the text has no fault, a pair carries the
  // message and its line.
  p.exportCheck = [](const QString& text) -> std::optional<std::pair<QString, int>> {
    QString err;
    if (ExportProfile::parse(text, &err)) return std::nullopt;
    // The line number is the second word of the message: "第 3 行:..." split at spaces gives "3". A
    // message without a number there gives 0.
    return std::make_pair(err, err.section(QLatin1Char(' '), 1, 1).toInt());
  };
  p.createMissingLayout = true;
  return p;
}

QList<ReportAdjust> reportAdjustMembers() {
  auto one = [](const char* screen, const char* layout) {
    ReportAdjust m;
    m.screen = QLatin1String(screen);
    m.layouts = {QLatin1String(layout)};
    return m;
  };
  // The choice opening the window comes first: the table layout, or the unticked box's layout.
  auto two = [](const char* screen, const QString& caption, const QStringList& choices, const QStringList& layouts) {
    ReportAdjust m;
    m.screen = QLatin1String(screen);
    m.layouts = layouts;
    m.choiceCaption = caption;
    m.choices = choices;
    return m;
  };
  const QString kind = QStringLiteral("報表型態");
  const QStringList tableChart{QStringLiteral("表格"), QStringLiteral("圖表")};
  QList<ReportAdjust> members{
      one("pbirth", "rpbirth"),
      one("pdateclass", "rpdateclass"),
      one("pdatesales", "rpdatesales"),
      one("pclasssales", "rpclasssales"),
      one("psales", "rpsales"),
      one("pcard", "rpcard"),
      one("pgoodsales", "rpgoodsales"),
      one("pdatesales1", "rpdatesales1"),
      one("pmonthsales", "rpmonthsales"),
      two("pdayci", QStringLiteral("分張列印"), {QStringLiteral("不分張"), QStringLiteral("分張列印")},
          {QStringLiteral("rpdayci2"), QStringLiteral("rpdayci")}),
      two("pdayoa", QStringLiteral("總計表"), {QStringLiteral("明細表"), QStringLiteral("總計表")},
          {QStringLiteral("rpdayoa"), QStringLiteral("rpdayoat")}),
      one("pdayogk", "rpdayogk"),
      two("pctmtot", kind, tableChart, {QStringLiteral("rpctmtot"), QStringLiteral("rpctmtoo")}),
      two("psaltot", kind, tableChart, {QStringLiteral("rpsaltot"), QStringLiteral("rpsaltoo")}),
      two("pogtot", kind, tableChart, {QStringLiteral("rpogtot"), QStringLiteral("rpogtoto")}),
      one("pgktot", "rpgktot"),
      one("ptotcard", "rptotcard"),
      one("pweek", "rpweek"),
      one("pterp", "rpterp"),
  };
  ReportAdjust rights = one("pusermark", "rpumark");
  // Changed on the copy before it is appended, since the list takes the member by value.
  rights.screenItem = false;
  members << rights;
  // Opened by the ordering screen's record bar without a screen name: no export to name.
  ReportAdjust ordering = one("output3", "rpoutfmtg");
  ordering.exportItem = false;
  members << ordering;
  return members;
}

void registerReportAdjustWindows(const QList<ReportAdjust>& members) {
  QList<masters::AdjustPart> parts;
  for (const ReportAdjust& m : members) parts << reportAdjustPart(m);
  masters::addAdjustParts(parts);
  // The lambda copies p, because parts is gone once this function returns while the picker can be
  // called much later.
  for (const masters::AdjustPart& p : parts) {
    // As addAdjustParts does, keeping the screen's name the window is opened with.
    forms::registerPicker(p.name, [p](const forms::PickRequest& r) {
      masters::AdjustWindow w(p, r.caller);
      // Set before start, so the window has the caller's value from the beginning; exec runs only
      // when start succeeds.
      w.future2 = r.value.toString().trimmed();
      if (w.start()) w.exec();
      return QVariant();
    });
  }
}

}  // namespace sp::reports
