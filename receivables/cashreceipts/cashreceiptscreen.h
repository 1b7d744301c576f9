#pragma once
// cashin: the cash receipt form. A receipt of one customer in eight payment kinds, written off
// against the customer's open sales documents (銷貨沖帳), its cheques (票據明細) and the returns
// it sets off (退貨沖帳). Modeless, in a private workspace; the rules are CashReceiptSave and
// openitems.h, the screen only wires them to its boxes and grids.
#include <QHash>
#include <QVariantList>
#include <array>

#include "forms/framework/screens/formlayout.h"
#include "forms/framework/screens/screens.h"
#include "platform/db/decimal.h"
#include "receivables/cashreceipts/cashreceiptdata.h"

class QLineEdit;
class QLabel;

namespace sp::receivables {

class CodeList;

class CashReceiptScreen : public forms::RecordScreen {
  Q_OBJECT
 public:
  static constexpr char kName[] = "cashin";
  explicit CashReceiptScreen(QWidget* parent = nullptr);

  // What the sales document form hands over: customer, document, salesperson. With a
  // document, its stored receipt is edited, else a new receipt is started prefilled.
  void openFor(const QVariantList& params);

  // The actions of the buttons and boxes (the tests and the hook reach them by name too).
  void loadOpenItems();             // 代入未沖
  void autoWriteOff();              // 自動沖帳
  void customerLeft();              // leaving 客戶代號
  void currencyLeft();              // leaving 幣別
  bool dateConfirmed();             // the date's check while adding
  void paymentLeft(bool received);  // leaving one of the eight boxes (現金, 匯款, 期票, 預收: received)
  void profitLeft();                // leaving 實收, 實收稅額 or 成本
  void fillOpenAmount();            // F4 on the current sales line
  void openNote(const QString& dialog);

  QLineEdit* receivableBox() const { return unpay_; }
  QLineEdit* documentsTotalBox() const { return docTotal_; }
  QLineEdit* documentsOpenBox() const { return docOpen_; }

 protected:
  bool setup() override;
  void build() override;
  void created() override;
  void onNew() override;
  void onEdit() override;
  void onDelete() override;
  void onUndo() override;
  void onSearch() override;
  void onPrint() override;

 private:
  db::Cursor* head() const;
  db::Cursor* lineCursor() const;
  db::Cursor* returnCursor() const;
  db::Cursor* chequeCursor() const;
  void saveReceipt();
  void toBrowse();
  void showReceivables(bool all);
  void hideReceivables();
  void recomputeLineTotals();
  void recomputeDocumentTotals();
  void gridEntered(int page);
  void showReceipt(const QString& cashino);
  void keyClosed(bool closed);
  void namesChanged();
  // build()'s steps: the declared fields, the three pages of lines, the wiring.
  CodeList* codeList(const char* object, const char* field, const char* alias, const char* column,
                     const QStringList& shown, int bytes);
  forms::Section headerFields();
  forms::Section paymentSection();
  void wirePayments();
  void buildLinesPage(const CashReceiptData& data);
  QWidget* lineSums();
  void buildChequesPage(const CashReceiptData& data);
  void buildReturnsPage(const CashReceiptData& data);
  void wireHeader();
  void pickDate();                                   // 萬年曆
  void findCustomer();                               // "..." beside the customer code
  void browseReceipts();                             // the navigator's browse button
  ReceiptDocument document(const QString& tradeno);  // read once, kept until the lines change
  ReceiptReturn saleReturn(const QString& tradeno);

  forms::KeyField *key_ = nullptr, *customer_ = nullptr, *caseField_ = nullptr, *dept_ = nullptr;
  forms::LabeledText* date_ = nullptr;
  std::array<forms::LabeledText*, 8> payments_{};     // the eight kinds, in the order of paymentFields()
  std::array<forms::LabeledText*, 4> profitBoxes_{};  // 實收, 實收稅額, 成本, 毛利
  CodeList *kind_ = nullptr, *salesman_ = nullptr, *currency_ = nullptr;
  QLabel *customerName_ = nullptr, *caseName_ = nullptr, *deptName_ = nullptr;
  forms::PageFrame* pages_ = nullptr;
  forms::LineGrid *linesGrid_ = nullptr, *chequesGrid_ = nullptr, *returnsGrid_ = nullptr;
  forms::LabeledText *tottdis_ = nullptr, *tottpay_ = nullptr;
  QLabel* receivableLabel_ = nullptr;
  QLineEdit *unpay_ = nullptr, *docTotal_ = nullptr, *docOpen_ = nullptr;
  QHash<QString, ReceiptDocument> docs_;
  QHash<QString, ReceiptReturn> returns_;
  bool customerCheckWaits_ = false;  // the customer box was left with its code still to check
};

// Registers the screen `cashin` and its note dialogs.
void registerCashin();

}  // namespace sp::receivables
