#pragma once
// pctmde "客戶對帳單明細表": one statement per customer of a range for a billing month, in the
// standard layouts or the colour-and-size one. The figures and lines come from
// CustomerStatement; the screen reads its boxes, prints and stops between customers on F4.
#include <functional>
#include <memory>

#include "forms/framework/controls/rangepicker.h"
#include "forms/framework/inputs/inputs.h"
#include "forms/framework/screens/formset.h"
#include "forms/framework/screens/printpanel.h"
#include "platform/report/drivers.h"
#include "platform/report/expression.h"
#include "receivables/statements/customerstatement.h"

namespace sp::receivables {

class PctmdeScreen : public forms::FormSet {
  Q_OBJECT
 public:
  static constexpr char kName[] = "pctmde";
  explicit PctmdeScreen(QWidget* parent = nullptr);

  forms::LabeledText* monthBox() const { return month_; }
  forms::CodeRangePicker* range() const { return range_; }
  forms::ComboBox* kindBox() const { return kind_; }
  forms::ComboBox* deptBox() const { return dept_; }
  forms::CheckBox* componentsBox() const { return components_; }
  forms::PrintPanel* printPanel() const { return panel_; }

  StatementChoice choice() const;
  // One output of the panel: a run over the customers of the range.
  void output(const forms::PrintRun& run);
  // The same run into files (the first customer into `file`, the next ones beside it with
  // their number); `mode` is the panel's print mode the amounts follow. Also used by the tests.
  QList<report::ReportResult> renderTo(const QString& file, report::OutputMode output, int mode = forms::PrintPreview);
  // Asks the running print to stop after the current customer (what F4 does).
  void requestStop() { stop_ = true; }

 protected:
  bool setup() override;
  void build() override;
  void created() override;

 private:
  using Send =
      std::function<report::ReportResult(db::Cursor& table, report::Variables& vars, const QString& layout, int index)>;
  QList<report::ReportResult> run(int mode, const Send& send);
  bool stopped();

  forms::LabeledText* month_ = nullptr;
  forms::CodeRangePicker* range_ = nullptr;
  forms::ComboBox *kind_ = nullptr, *dept_ = nullptr;
  forms::CheckBox* components_ = nullptr;
  forms::PrintPanel* panel_ = nullptr;
  bool stop_ = false;
};

// Registers pctmde and its adjust window scr_pctmde.
void registerStatementWindows();

}  // namespace sp::receivables
