#pragma once
// preout: the advance receipt form "預收款管理系統". One receipt per record, numbered from its
// date at save (shown in advance, never typed), its cash and cheque parts credited to the
// customer's prepaid balances, the order it names and the cheque register (advancereceipt.h).
// The sales document form opens it with its customer, number, currency and rate.
#include <QVariantList>
#include <functional>

#include "forms/framework/screens/formlayout.h"
#include "forms/framework/screens/screens.h"
#include "receivables/advances/advancereceipts.h"

namespace sp::receivables {

class PreoutScreen : public forms::RecordScreen {
  Q_OBJECT
 public:
  static constexpr char kName[] = "preout";
  explicit PreoutScreen(QWidget* parent = nullptr);

  // Opened with customer, document number, currency and rate: a new receipt with those filled.
  void openWith(const QVariantList& params);

  // What the display boxes show; public for the tests.
  QString customerName() const;
  QString contact() const;
  QString accountName() const;
  QString customerOrder() const;

  // The steps the boxes run when left or pressed; public for the tests.
  bool dateLeft();
  void customerLeft();
  void currencyLeft();
  void amountsLeft();
  bool chequeLeft();
  // Whether leaving a box runs its step: open for input, moved by the user, and no other
  // step running (a step's questions move the focus).
  bool leaves(Qt::FocusReason why) const;
  bool runLeaving(const std::function<bool()>& step);
  void orderLinesToRemark();

 protected:
  bool setup() override;
  void build() override;
  void created() override;
  void onNew() override;
  void onEdit() override;

 private:
  db::Cursor* rec() const;
  AdvanceRecord record() const;
  void save();
  void remove();
  void search();
  void print();
  void browse();
  void goTo(const QString& cashino, bool lastWhenMissing);
  void showLookups();
  void toBrowse();
  // build()'s steps.
  forms::SideButton calendarFor(const char* name, forms::TextBox* const* box);
  forms::Section headFields();
  forms::Section chequeFields();
  void wireLeaving();
  void findCustomer();  // the customer picker "查詢客戶資料"
  void findOrder();     // the order picker "..."

  forms::TextBox* date_ = nullptr;
  forms::TextBox* number_ = nullptr;
  forms::KeyBox* customer_ = nullptr;
  forms::CommandButton* findCustomer_ = nullptr;
  forms::TextBox* customerName_ = nullptr;
  forms::TextBox* contact_ = nullptr;
  forms::ComboBox* currency_ = nullptr;
  forms::TextBox* rate_ = nullptr;
  forms::TextBox* cash_ = nullptr;
  forms::TextBox* cheques_ = nullptr;
  forms::TextBox* total_ = nullptr;
  forms::KeyBox* order_ = nullptr;
  forms::TextBox* customerOrder_ = nullptr;
  forms::TextBox* checkno_ = nullptr;
  forms::TextBox* face_ = nullptr;
  forms::TextBox* cashdate_ = nullptr;
  forms::ComboBox* account_ = nullptr;
  forms::TextBox* accountName_ = nullptr;
  forms::RemarkBox* remark_ = nullptr;
  QString chequeAccepted_;
  bool leaving_ =
      false;  // a leaving step runs (its questions move the focus)  // the cheque number whose questions were answered
};

void registerPreoutScreens();

}  // namespace sp::receivables
