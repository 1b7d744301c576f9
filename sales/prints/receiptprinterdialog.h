#pragma once
// The two receipt-printer windows of a sales document, opened by the form's print button with
// the document number: poutpute "銷貨單收據列印" (the small printer, port 1) and poutpute2
// "銷貨單收據機列印(WP-T800)" (the printer with the cutter, port 3). Both print the document
// current in the caller's workspace and write nothing.
#include <QString>

#include "forms/framework/screens/formset.h"

class QToolButton;

namespace sp::forms {
class CommandButton;
class TextBox;
}  // namespace sp::forms

namespace sp::sales {

class ReceiptPrinterDialog : public forms::FormSet {
  Q_OBJECT
 public:
  enum class Kind { Receipt, Cutter };
  ReceiptPrinterDialog(Kind kind, forms::FormSet* caller, const QString& tradeno);

  // pcomport, as the hook may have set it.
  int port() const;
  // "列印": one use of the port. False (after a stop message naming the device) when it failed.
  bool print();
  // The picture "註冊通訊元件mscomm32": the serial ports found and the configured one.
  void listPorts();
  // The picture "調整劃面".
  void adjust();
  // The receipt template of the cutter printer.
  static QString templatePath();

 protected:
  void build() override;
  void created() override;

 private:
  Kind kind_;
  forms::FormSet* caller_;
  QString tradeno_;
  QToolButton* adjust_ = nullptr;
};

void registerReceiptPrinters();

}  // namespace sp::sales
