#pragma once
// getbarcode: the barcode entry panel of the sales document, a modal window over the form's
// buffered document. Each code scanned into "條碼編號" (a scanner ends it with Enter) becomes a
// line or counts onto one; "修改數量" corrects the last scanned line; "結束輸入" closes it.
#include <QPointer>
#include <memory>

#include "forms/framework/screens/formset.h"
#include "sales/documents/barcodepanel.h"

class QLineEdit;
class QPushButton;

namespace sp::sales {

class BarcodeWindow : public forms::FormSet {
  Q_OBJECT
 public:
  // caller: the sales document form, with outp_v and opitem_v open.
  explicit BarcodeWindow(forms::FormSet* caller);

  QLineEdit* codeBox() const { return code_; }
  QLineEdit* qtyBox() const { return qty_; }
  QLineEdit* goodsBox() const { return goods_; }
  QLineEdit* lotBox() const { return lot_; }
  BarcodePanel& panel() { return *panel_; }
  int scans() const { return scans_; }

  // Leaving "條碼編號".
  void scanTyped();
  // "修改數量".
  void startCorrection();
  // Enter in "銷貨數量".
  void finishCorrection();

 protected:
  void created() override;

 private:
  bool inputOpen() const;
  void backToCode();
  forms::FormSet* caller_;
  std::unique_ptr<BarcodePanel> panel_;
  QLineEdit *code_ = nullptr, *qty_ = nullptr, *goods_ = nullptr, *lot_ = nullptr;
  bool busy_ = false;
  int scans_ = 0;
};

// Registers getbarcode as a picker: shows "S 請先輸入客戶代號" for a document without customer,
// else opens the window; answers how many scans changed the document.
void registerGetBarcode();

}  // namespace sp::sales
