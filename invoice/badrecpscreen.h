#pragma once
// badrecp "發票作廢作業處理": the register of voided invoice numbers, one row per number with the
// void date and a note. It works in the shared workspace over the table itself, in number order,
// and shows, read-only, the bill that carries the number. Its windows: the pick window
// seekbadrecp, the search dialog badrecpsfmt and the adjust window scr_badrecp.
#include <QString>

#include "forms/framework/screens/formlayout.h"
#include "forms/framework/screens/screens.h"

namespace sp::invoice {

class BadRecpScreen : public forms::RecordScreen {
  Q_OBJECT
 public:
  static constexpr char kName[] = "badrecp";  // its name in the screen registry
  explicit BadRecpScreen(QWidget* parent = nullptr);
  forms::KeyField* numberField() const { return number_; }
  void showNumber(const QString& recpno);
  void search();

 protected:
  bool setup() override;
  void build() override;

 private:
  forms::Section fields();
  void save();
  void showBill();
  forms::KeyField* number_ = nullptr;
  forms::CommandButton* calendar_ = nullptr;
  forms::LabeledText *date_ = nullptr, *tradeno_ = nullptr, *amount_ = nullptr, *idno_ = nullptr;
};

// The screen, its pick window and search dialog, by name.
void registerBadRecp();

}  // namespace sp::invoice
