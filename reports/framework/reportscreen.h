#pragma once
// The frame of every report screen: a form set opened in edit state 3 with its own workspace
// (or the shared one), a selection panel of the screen's own and the print panel prtseter1,
// whose hidden runbtn runs the screen's rules class: the decimals, the prepared rows, the
// screen's message when there are none, xreport2 with the layout and the variables, and
// nothing of the run left behind on any way out. A run is long work (frame::LongWork): its
// preparation and rendering show how far they are, and 取消 ends the run with nothing shown.
#include "forms/framework/controls/keyfield.h"
#include "forms/framework/controls/rangepicker.h"
#include "forms/framework/screens/formlayout.h"
#include "forms/framework/screens/formset.h"
#include "forms/framework/screens/printpanel.h"
#include "frame/menus/screens.h"
#include "platform/report/drivers.h"
#include "reports/framework/reportrun.h"
#include "reports/framework/selection.h"

namespace sp::reports {

struct ReportScreenInfo {
  QString name;     // pdateclass: also the hook Scr_pdateclass, the adjust window and ex_pdateclass
  QString caption;  // the window's caption
  AmountDecimals decimals = AmountDecimals::Amtdec;
  QString emptyMessage;  // with its msgbox letter ("S此期間內沒有資料")
  bool modal = false;
  bool sharedWorkspace = false;
  QString panelName = QStringLiteral("prtseter1");
};

class ReportScreen : public forms::FormSet {
  Q_OBJECT
 public:
  explicit ReportScreen(ReportScreenInfo info, QWidget* parent = nullptr);
  const ReportScreenInfo& info() const { return info_; }
  forms::PrintPanel* printPanel() const { return panel_; }

  // runbtn: one output of the print panel.
  void run(const forms::PrintRun& run);
  // The same rows rendered straight into a file (PDF, text, an export of `kind` ...); false after
  // the screen's message.
  report::ReportResult renderTo(const QString& file, report::OutputMode mode,
                                report::ExportKind kind = report::ExportKind::Pdf);
  const report::ReportResult& lastResult() const { return last_; }

  // Steps 2 to 4: the controls' values through the screen's rules class.
  virtual ReportOutput prepare() = 0;

  // The message for the first shown date range box holding a date that cannot be read (empty
  // when every one can); the run stops on it before anything is selected.
  QString unreadableDate() const;
  static QString dateMessage(const QString& caption, const QString& typed);

 protected:
  bool setup() override;
  void build() override;
  void created() override;
  // The selection: buildSelection() makes the screen's controls and declares them row by row
  // with addRow(); the form builder lays the rows out above the print panel. Every range is
  // filled when the screen opens (see created()); fillDefaults() sets the rest.
  virtual void buildSelection() = 0;
  virtual void fillDefaults() {}
  void addRow(const forms::Row& row) { rows_ << row; }
  // A ready-made control as a cell of a row; a range or a captioned box puts its own caption in
  // the caption column, so every box of the selection starts at one x.
  static forms::Field cell(QWidget* control, const QString& caption = {});

  // A range "caption 從 … 至": the begin box takes the caption, the end box "caption 至".
  // Its dates are what the screen gives (fillFromTable() or its fillDefaults()).
  forms::RangePicker* dateRange(const QString& objectName, const QString& caption, int widthChars = 12);
  // A code range opens from the lowest code of the lookup's table to the highest (blank ends
  // over an empty table), on every report screen alike.
  forms::CodeRangePicker* codeRange(const QString& objectName, const QString& caption, const forms::KeyLookup& lookup,
                                    int widthChars = 12);

 private:
  // Decimals, rows, and the empty or failed message: false when nothing is to be printed. The
  // preparation's statements are watched by `work`; after a stop nothing more is said.
  bool prepared(ReportOutput& out, db::Progress& work);

  ReportScreenInfo info_;
  QList<forms::Row> rows_;
  forms::PrintPanel* panel_ = nullptr;
  report::ReportResult last_;
};

// The ends of a range picker that still show what the picker filled in by itself.
OpenEnds openEnds(const forms::RangePicker* range);
OpenEnds openEnds(const forms::CodeRangePicker* range);

// Opens a report screen for the screen registry (menu pair or none); nullptr when refused.
QWidget* startReportScreen(ReportScreen* s, const std::optional<std::pair<int, int>>& pair);
QWidget* startReportScreen(ReportScreen* s, const frame::ScreenArgs& args);

// The driver's request over the prepared rows read through data: the layout, its relations and
// the variables, the page total 0 until it is counted.
report::ReportRequest outputRequest(ReportOutput& out, const frame::CursorDataSource& data);

// Registers a report screen under its name, opened with the menu pair it is called with.
template <class Screen>
void registerReportScreen(const QString& name, frame::ScreenMode mode = frame::ScreenMode::Modeless) {
  frame::ScreenRegistry::instance().registerScreen(
      name, [](const frame::ScreenArgs& a) { return startReportScreen(new Screen, a); }, mode);
}

// fill() puts the lowest value of table.field on file in the begin box, the highest in the end box.
void fillFromTable(forms::RangePicker* range, const QString& field, const QString& table);

// The search of a code box: its seek form over a table, in an order, by a key.
forms::KeyLookup seekLookup(const QString& form, const QString& table, const QString& order, const QString& key);
forms::KeyLookup goodsLookup();  // seekgood over goods by goodno
forms::KeyLookup shiftLookup();  // seekpossch over possch by schno
forms::KeyLookup salesLookup();  // seeksales over sales by salesno

// A right-click on a code box opens the search dialog (ctmsfmt, goodsfmt ...) with the box's text
// when seedWithText; a code it finds replaces the box's.
void searchOnRightClick(forms::KeyBox* box, forms::FormSet* form, const QString& dialog, const QString& tip,
                        bool seedWithText = false);
// The same on both boxes of a code range.
void searchOnRightClick(forms::CodeRangePicker* range, forms::FormSet* form, const QString& dialog, const QString& tip,
                        bool seedWithText = false);
// The customer range's search (ctmsfmt) with its tool tip.
void customerSearchOnRightClick(forms::CodeRangePicker* range, forms::FormSet* form, bool seedWithText = false);

}  // namespace sp::reports
