#pragma once
// The frame of every report screen: a form set opened in edit state 3 with its own workspace
// (or the shared one), a selection panel of the screen's own and the print panel prtseter1,
// whose hidden runbtn runs the screen's rules class: the decimals, the prepared rows, the
// screen's message when there are none, xreport2 with the layout and the variables, and
// nothing of the run left behind on any way out.
#include "forms/framework/formset.h"
#include "forms/framework/printpanel.h"
#include "platform/report/drivers.h"
#include "reports/reportrun.h"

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
  // The same rows rendered straight into a file (PDF, text ...); false after the screen's message.
  report::ReportResult renderTo(const QString& file, report::OutputMode mode);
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
  // The selection controls, placed in fieldGrid(); defaults are set in fillDefaults().
  virtual void buildSelection() = 0;
  virtual void fillDefaults() {}

 private:
  // Decimals, rows, and the empty or failed message: false when nothing is to be printed.
  bool prepared(ReportOutput& out);

  ReportScreenInfo info_;
  forms::PrintPanel* panel_ = nullptr;
  report::ReportResult last_;
};

// Opens a report screen for the screen registry (menu pair or none); nullptr when refused.
QWidget* startReportScreen(ReportScreen* s, const std::optional<std::pair<int, int>>& pair);

}  // namespace sp::reports
