#pragma once
// recphead (發票字軌建立系統): the periods and their track letters, header and lines.
#include "forms/framework/controls/buttons.h"
#include "forms/framework/screens/screens.h"

namespace sp::invoice {

class RecpHeadScreen : public forms::RecordScreen {
  Q_OBJECT
 public:
  static constexpr char kName[] = "recphead";  // its name in the screen registry
  explicit RecpHeadScreen(QWidget* parent = nullptr);
  forms::KeyField* period() const { return period_; }
  forms::LabeledText* fromDate() const { return from_; }
  forms::LabeledText* toDate() const { return to_; }
  forms::LineGrid* lineGrid() const { return grid_; }

 protected:
  bool setup() override;
  void build() override;

 private:
  // Entering the 項次 cell of a line without a number gives it its row number.
  void numberLine(const QModelIndex& current);
  forms::KeyField* period_ = nullptr;
  forms::LabeledText *from_ = nullptr, *to_ = nullptr;
  forms::CommandButton *fromCal_ = nullptr, *toCal_ = nullptr;
  forms::LineGrid* grid_ = nullptr;
};

// Registers recphead (modal) and recpheadtran.
void registerRecpHead();

}  // namespace sp::invoice
