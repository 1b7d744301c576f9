#pragma once
// The structure maintenance screen `autondx` "系統資料索引管理系統": the maintenance panel
// `gendbc` (notice, folder box, progress display, buttons) over admin::Maintenance (執行維護)
// and admin::StructureUpdate (結構更新, 載入範例). Opened from the menu (7, 1) and by the
// start-up's version step; it refuses to open while another screen is open.
#include "forms/framework/screens/formlayout.h"
#include "forms/framework/screens/formset.h"

class QFrame;

namespace sp::forms {
class CommandButton;
class LabeledText;
class TextBox;
}  // namespace sp::forms

namespace sp::admin {

inline constexpr char kAutondx[] = "autondx";
inline constexpr char kSampleQuestion[] = "Y載入範例將會覆蓋原有資料,無法回覆";

class AutondxScreen : public forms::FormSet {
  Q_OBJECT
 public:
  explicit AutondxScreen(QWidget* parent = nullptr);

  forms::LabeledText* folderBox() const { return folder_; }
  QString folderText() const;
  QString percentText() const;
  int barWidth() const;
  int fullWidth() const;
  bool repairMode() const;

  // The buttons.
  void runMaintenance();                        // 執行維護
  void runStructureUpdate(bool asked = false);  // 結構更新; `asked`: its question was answered
  void loadSample();                            // 載入範例

 protected:
  void build() override;
  void created() override;

 private:
  forms::Section notice();
  void makeProgress();
  void showProgress(int done, int total);

  forms::LabeledText* folder_ = nullptr;
  forms::TextBox* percent_ = nullptr;
  QFrame* frame_ = nullptr;  // shape1
  QFrame* bar_ = nullptr;    // shape2
};

void registerAutondx();

}  // namespace sp::admin
