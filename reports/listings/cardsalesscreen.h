/*
 * Declares the screen that asks for a period and a card kind and turns them into the selection of
 * the card sales listing.
 */
#pragma once
#include <QDate>
#include "reports/listings/salesdetails.h"

#include "forms/framework/controls/rangepicker.h"
#include "forms/framework/inputs/inputs.h"
#include "frame/data/workspace.h"
#include "reports/framework/reportscreen.h"

namespace sp::reports {

class CardSalesScreen : public ReportScreen {
  Q_OBJECT
 public:
  static constexpr char kName[] = "pcard";
  explicit CardSalesScreen(QWidget* parent = nullptr);
  forms::RangePicker* period() const { return period_; }
  forms::OptionGroup* cardKind() const { return kind_; }
  CardSalesSelection selection() const;
  ReportOutput prepare() override;

 protected:
  void buildSelection() override;
  void fillDefaults() override;

 private:
  // Both controls stay null until buildSelection has run, and selection() dereferences them, so it
  // must not be called earlier.
  forms::RangePicker* period_ = nullptr;
  forms::OptionGroup* kind_ = nullptr;
};

}  // namespace sp::reports
