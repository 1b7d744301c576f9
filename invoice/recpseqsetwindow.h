#pragma once
// recpseqset "發票購買序號參數設定": which purchase record of recpseq this machine takes its
// invoice numbers from (recpsetno, third string from 92, ten characters). The change is
// written to sysinit.ovl at once and the next take uses it. Opened with the bill's machine
// number; lookrecpseq lists that machine's open records.
#include <QString>

#include "forms/framework/controls/keyfield.h"
#include "forms/framework/inputs/inputs.h"
#include "forms/framework/screens/formset.h"

namespace sp::invoice {

inline constexpr char kMsgNewSerialBlank[] = "S 新的購買序號未輸入,請檢查";
// The serial is read at every invoice take, so it is in force at once.
inline constexpr char kMsgSettingsSaved[] = "S系統參數更新完成";

// Stores the serial (trimmed, then padded or cut to ten) as recpsetno and saves the settings
// file. False for a blank serial (after its message) or a failed save.
bool storePurchaseSerial(const QString& serial);

// The on-screen keyboard command of this machine: keyboard/command in database.conf of the
// program folder; empty when none is set.
QString oskCommand();
// Starts that command detached, without a shell (program and arguments split as a command
// line); false when none is set or it could not be started.
bool startOsk();
// Replaces how the command is started (tests): program and arguments in.
void setOskLauncher(std::function<bool(const QString&, const QStringList&)> launcher);

class RecpseqSetWindow : public forms::FormSet {
  Q_OBJECT
 public:
  static constexpr char kName[] = "recpseqset";  // its name in the screen registry
  RecpseqSetWindow(const QString& machine, forms::FormSet* caller = nullptr);
  forms::TextBox* machineBox() const { return machine_; }
  forms::TextBox* currentBox() const { return current_; }
  forms::KeyField* serialField() const { return serial_; }

  void choose();    // double-click on 發票購買序號: lookrecpseq over the machine's open records
  void store();     // OK
  void keyboard();  // the keyboard button

 protected:
  bool setup() override;
  void build() override;

 private:
  QString machineNo_;
  forms::TextBox* machine_ = nullptr;
  forms::TextBox* current_ = nullptr;
  forms::KeyField* serial_ = nullptr;
  forms::CommandButton* keyboard_ = nullptr;
};

// Registers recpseqset (screen and picker, the machine number as the value; tillno when none)
// and lookrecpseq.
void registerRecpseqSet();

}  // namespace sp::invoice
