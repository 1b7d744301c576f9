#pragma once
// ctm: the customer master "客戶基本資料管理系統". One customer row at a time, buffered and
// written optimistically; new codes are numbered at save by ctmnoscheme inside the save's
// transaction, which also checks that no other workstation stored the code meanwhile. The
// satellite windows (ctmsatellites.h) edit further fields of the same buffered row.
#include <array>

#include "forms/framework/screens/formlayout.h"
#include "forms/framework/screens/screens.h"

namespace sp::masters {

class CustomerScreen : public forms::RecordScreen {
  Q_OBJECT
 public:
  // showCode: the customer to show first (the sales document passes its customer); blank: the first.
  explicit CustomerScreen(const QString& showCode = {}, QWidget* parent = nullptr);

  // The buttons of the form, also what the tests press.
  void copyFromOther();        // 複製
  void openMore();             // MORE
  void openContacts();         // the contacts picture button
  void openCustomFields();     // 自定頁
  void openPictures();         // 照　片
  void openCalendar();         // the calendar beside 建檔日期
  void openSalesHistory();     // 銷貨記錄
  void openAddressPad(int n);  // "..." beside address n (0 發票地址 .. 4 送貨地址 3)

  // Moves to the first customer with this code (trimmed); none: no customer is current.
  void showCustomer(const QString& code);

 protected:
  bool setup() override;
  void build() override;
  void created() override;
  void onNew() override;
  void onEdit() override;
  void onDelete() override;
  bool beforeSave() override;

 private:
  forms::Section headFields();
  forms::Section addressFields();
  forms::Section termFields();
  QList<forms::SideButton> commandButtons();
  void connectChecks();
  db::Cursor* customers() const;
  QString currentCode() const;
  void save();
  bool numberInTransaction(QString* refusal);
  void search();
  void browseAll();
  void goToCode(const QString& code);
  void nameLeft();
  QVariant openSatellite(const QString& name, const QVariant& value = {});

  QString showCode_;
  forms::KeyField* code_ = nullptr;
  forms::LabeledText* name_ = nullptr;
  forms::LabeledText* taxId_ = nullptr;
  forms::LabeledText* date_ = nullptr;
  forms::LabeledText* dtg_ = nullptr;
  forms::LabeledText* dealerLevel_ = nullptr;  // 盤商等級
  forms::CommandButton* userFields_ = nullptr;
  forms::CommandButton* contacts_ = nullptr;
  std::array<forms::LabeledText*, 5> addresses_{};
  std::array<forms::CommandButton*, 5> pads_{};
  QString typedBeforeNumbering_;  // the code box as typed, given back when the save is refused
  QString numberedCode_;          // the code the running save writes
};

// Registers the screen "ctm" with the frame and the satellite windows with the pickers.
void registerCustomerScreens();

// Opens the customer master showing `code` (the ordering screen and the sales document form),
// with the rights of its menu entry (1, 1); an open customer master moves to the code instead.
void openCustomer(const QString& code);
// The code the next opening of the registered screen shows (openCustomer sets it).
QString takeCustomerToShow();

}  // namespace sp::masters
