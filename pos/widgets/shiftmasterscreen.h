#pragma once
// possch: the shift master "班別資料建立系統", the cash-desk shifts the shift login offers and
// every bill carries, kept as one list and saved as a whole; its adjust window scr_possch edits
// the screen's hook file.
#include "forms/framework/screens/screens.h"

namespace sp::pos {

class ShiftMasterScreen : public forms::ListScreen {
  Q_OBJECT
 public:
  static constexpr char kName[] = "possch";
  explicit ShiftMasterScreen(QWidget* parent = nullptr);

  enum Column { LineNo, Schno, Schname, Begin, End, Remark };

 protected:
  bool setup() override;
  void build() override;

 private:
  void cellEntered(const QModelIndex& index);
};

// Registers possch and scr_possch.
void registerShiftMaster();

}  // namespace sp::pos
