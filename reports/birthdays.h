#pragma once
// pbirth "客戶壽星名冊表": the customers born in a month, within a code range and an entry-date
// range, optionally of one category, one department and one sex. Modal; it counts its pages
// itself before the output.
#include <QDate>

#include "forms/framework/inputs.h"
#include "forms/framework/rangepicker.h"
#include "frame/data/workspace.h"
#include "reports/reportscreen.h"

namespace sp::reports {

struct BirthdaySelection {
  QString month;     // as typed: "05"; "00" or blank selects the customers without a birth date
  QString category;  // ctmkname; blank: all
  QString dept;      // deptno; blank: all
  QDate from, to;    // entry date (ctm.datadate); an invalid "from": no lower bound
  QString fromCtm;   // blank: from the lowest code
  QString toCtm;
  int sex = 3;  // 1 male, 2 female, 3 all
  OpenEnds dates{}, customers{};
};

// Every column of ctm, one row per selected customer, by customer code.
class Pbirth {
 public:
  static constexpr char kLayout[] = "rpbirth";
  // The month box's number: a blank or unreadable text counts as 0.
  static int monthNumber(const QString& month);
  // With rows, nTotpage holds the page count of rpbirth over them (a layout that cannot be
  // rendered fails the run with the runtime's message).
  static ReportOutput run(frame::Workspace& ws, const BirthdaySelection& s);
};

class BirthdayScreen : public ReportScreen {
  Q_OBJECT
 public:
  static constexpr char kName[] = "pbirth";
  explicit BirthdayScreen(QWidget* parent = nullptr);
  forms::LabeledText* monthBox() const { return month_; }
  forms::ComboBox* categoryBox() const { return category_; }
  forms::ComboBox* deptBox() const { return dept_; }
  forms::RangePicker* entryDates() const { return dates_; }
  forms::CodeRangePicker* customers() const { return customers_; }
  forms::OptionGroup* sexGroup() const { return sex_; }
  BirthdaySelection selection() const;
  ReportOutput prepare() override { return Pbirth::run(ws(), selection()); }

 protected:
  void buildSelection() override;
  void fillDefaults() override;

 private:
  forms::LabeledText* month_ = nullptr;
  forms::ComboBox* category_ = nullptr;
  forms::ComboBox* dept_ = nullptr;
  forms::RangePicker* dates_ = nullptr;
  forms::CodeRangePicker* customers_ = nullptr;
  forms::OptionGroup* sex_ = nullptr;
};

void registerBirthdayReports();

}  // namespace sp::reports
