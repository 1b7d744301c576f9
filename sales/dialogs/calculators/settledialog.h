#pragma once
// The two settle dialogs "結帳收款視窗" over the caller's current outp_v row: getmoney takes cash
// and a card number, getmoney2 eight kinds of payment. Both carry the form-set name getmoney, so
// they share one hook. They write nothing: OK leaves what was typed in the caller's variables
// (nCashpay, nTtpay, nCheckpay, nDispay, nPrepay, nBackpay, nOth1pay, nOth2pay, nTotpay, cCrdno)
// for the posting, which settles against the document as stored at that moment.
#include <QLabel>
#include <optional>

#include "forms/framework/controls/buttons.h"
#include "forms/framework/inputs/inputs.h"
#include "forms/framework/screens/formset.h"
#include "sales/documents/salessettle.h"

namespace sp::sales {

class SettleDialog : public forms::FormSet {
  Q_OBJECT
 public:
  enum class Kind { Cash, EightKinds };
  // balance: the customer's prepaid balance in the document's currency (getmoney2's "預收").
  SettleDialog(Kind kind, forms::FormSet* caller, const Decimal& balance = {});

  Kind kind() const { return kind_; }
  forms::LabeledText* field(const QString& caption) const;
  forms::CommandButton* okButton() const { return ok_; }
  forms::CommandButton* quitButton() const { return quit_; }
  Decimal openAmount() const { return open_; }  // 未收: what the document still owes
  // What the boxes hold now.
  SettlePayment payment() const;
  // Recomputes "總計" and "找零金額" (leaving a box does it).
  void recompute();
  // OK: a refusal keeps the dialog open; else the answer and the caller's variables.
  void confirm();
  void quit();
  // "Y" + the applied cash (getmoney), "Y" (getmoney2), "N0" when quit.
  QString answer() const { return keyValue().toString(); }

  // Opens the dialog modally and answers; the caller's variables are set after OK.
  static QString run(Kind kind, forms::FormSet* caller, const Decimal& balance);

 private:
  void setUpAmount(forms::LabeledText* f, const Decimal& value, int decimals, bool typed);
  Decimal amountOf(const QString& caption) const;

  Kind kind_;
  forms::FormSet* caller_;
  Decimal balance_, tamount_, open_;
  int dec_ = 0;        // the form's amount decimals
  int changeDec_ = 0;  // amtdec
  QList<forms::LabeledText*> fields_;
  forms::CommandButton *ok_ = nullptr, *quit_ = nullptr;
};

// The caller's variables as OK left them; nullopt when the answer is not an OK.
std::optional<SettlePayment> settlePaymentOf(forms::FormSet* caller, const QString& answer);

// getmoney (the caller's row) and getmoney2 (request.value: the prepaid balance).
void registerGetMoneyDialogs();

}  // namespace sp::sales
