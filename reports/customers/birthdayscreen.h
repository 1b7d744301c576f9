/*
 * Declares the screen that collects the birthday report's selection and starts the report through
 * prepare(); the accessors hand out its controls for use from outside.
 */
#pragma once
#include <QDate>
#include "reports/customers/birthdays.h"

#include "forms/framework/controls/rangepicker.h"
#include "forms/framework/inputs/inputs.h"
#include "frame/data/workspace.h"
#include "reports/customers/birthdayreport.h"
#include "reports/framework/reportscreen.h"

namespace sp::reports {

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
  // Reads the controls anew at each call, so the report follows their present state.
  ReportOutput prepare() override { return BirthdayReport::run(ws(), selection()); }

 protected:
  void buildSelection() override;
  void fillDefaults() override;

 private:
  // The controls are null until buildSelection() has created them, so call selection() only after
  // that.
  forms::LabeledText* month_ = nullptr;
  forms::ComboBox* category_ = nullptr;
  forms::ComboBox* dept_ = nullptr;
  forms::RangePicker* dates_ = nullptr;
  forms::CodeRangePicker* customers_ = nullptr;
  forms::OptionGroup* sex_ = nullptr;
};

}  // namespace sp::reports
