#pragma once
// plabelc "客戶郵寄標籤列印": mailing labels for a chosen set of customers on four label
// papers (lplabelt, lplabelc, lplabelm, lplabelm1) or a bulk-mail list (rppost2), and its list
// editor plabbroc "客戶標籤列印". The label list and the print table are plain functions.
#include <QDate>
#include <array>
#include <memory>

#include "forms/framework/controls/rangepicker.h"
#include "forms/framework/inputs/inputs.h"
#include "forms/framework/screens/formlayout.h"
#include "forms/framework/screens/formset.h"
#include "forms/framework/screens/linegrid.h"
#include "forms/framework/screens/printpanel.h"
#include "platform/db/cursor.h"
#include "platform/report/drivers.h"

namespace sp::masters {

struct LabelChoice {
  QString from, to;               // code range, both ends included
  int paper = 1;                  // 1..5 (紙張格式)
  int addressChoice = 1;          // 1 company, 2 invoice, 3 delivery 1, 4 delivery 2, 5 delivery 3
  QString address;                // contained in the company address; blank: all
  QString category;               // ctmkname; blank: all
  std::array<QString, 5> custom;  // udcname1..5 over 20 bytes; blank: all
  bool traded = false;            // only customers with sales documents in the period
  QDate tradeFrom, tradeTo;
};

// The columns of the label list and of the print table.
QList<db::FieldDef> labelColumns(db::Database& db);

// The label list before editing: one row per customer, one copy each or none (labelcopies "0": one),
// the chosen address in addressc.
std::unique_ptr<db::Cursor> gatherLabelList(db::Database& db, const LabelChoice& choice, bool oneCopyEach);

// What an address typed into the editor becomes: "#1".."#5" the customer's stored company,
// invoice, delivery 1, 2 or 3 address (empty when the code is no customer); anything else as typed.
QString labelAddress(db::Database& db, const QString& ctmno, const QString& typed);

// The print table: for each row with a code, in list order, `credit` rows (none for 0 or less).
std::unique_ptr<db::Cursor> labelPrintRows(db::Database& db, db::Cursor& list);

// lplabelt, lplabelc, lplabelm, lplabelm1, rppost2 for paper 1..5.
QString labelLayout(int paper);

// The sender block (xTitle .. xTel) from the company identity.
void setSenderVariables(report::Variables& vars);

class PlabelcScreen : public forms::FormSet {
  Q_OBJECT
 public:
  static constexpr char kName[] = "plabelc";
  explicit PlabelcScreen(QWidget* parent = nullptr);
  ~PlabelcScreen() override;

  forms::OptionGroup* paperChoice() const { return paper_; }
  forms::OptionGroup* addressChoice() const { return addrChoice_; }
  forms::LabeledText* addressBox() const { return address_; }
  forms::ComboBox* categoryBox() const { return category_; }
  forms::CodeRangePicker* range() const { return range_; }
  forms::CheckBox* tradedTick() const { return traded_; }
  forms::RangePicker* period() const { return period_; }
  forms::LabeledText* customBox(int n) const { return custom_[n - 1]; }
  forms::PrintPanel* printPanel() const { return panel_; }

  LabelChoice choice() const;
  void output(const forms::PrintRun& run);
  // The same run (editor included) into a PDF or text file instead of the printer or preview.
  report::ReportResult renderTo(const QString& file, report::OutputMode mode);
  const report::ReportResult& lastResult() const { return last_; }
  int lastLabelCount() const { return lastCount_; }

 protected:
  void created() override;

 private:
  void makePaperChoice();
  forms::Section choiceFields();
  report::ReportResult run(int mode, int firstPage, int lastPage, const QString& printer, const QString& file,
                           report::OutputMode fileMode);
  void tradedToggled(bool on);
  forms::OptionGroup *paper_ = nullptr, *addrChoice_ = nullptr;
  forms::LabeledText* address_ = nullptr;
  forms::ComboBox* category_ = nullptr;
  forms::CodeRangePicker* range_ = nullptr;
  forms::CheckBox* traded_ = nullptr;
  forms::RangePicker* period_ = nullptr;
  std::array<forms::LabeledText*, 5> custom_{};
  forms::PrintPanel* panel_ = nullptr;
  report::ReportResult last_;
  int lastCount_ = 0;
};

}  // namespace sp::masters
