#pragma once
// pcashi, "應收沖帳資料列印": one cash receipt printed with the layout rpcashi. The receipt's
// header goes to the layout as named values; its sales documents, cheques and returns as the
// rows of a table of eight text columns, each section a caption row (field08 "01"), a heading
// row, its lines and a total row. Amount cells keep the amount decimals and every total is the
// exact sum of the cells above it.
#include <memory>

#include "forms/framework/controls/keyfield.h"
#include "forms/framework/screens/formset.h"
#include "forms/framework/screens/printpanel.h"
#include "platform/db/cursor.h"
#include "platform/report/expression.h"

namespace sp::receivables {

struct ReceiptPrint {
  report::Variables header;          // cCashino, dDatadate, cCtmno, cCtmname ... nTotpay
  std::unique_ptr<db::Cursor> rows;  // field01 .. field08
  bool empty() const { return !rows || rows->isEmpty(); }
};

// The print of receipt `cashino` with amounts of `decimals` places. False with the engine's
// error when the tables cannot be read.
bool buildReceiptPrint(db::Database& db, const QString& cashino, int decimals, ReceiptPrint* out,
                       QString* error = nullptr);

// An amount cell: the amount rounded to `decimals`, right-aligned in 14 characters.
QString amountCell(const db::Decimal& amount, int decimals);

class ReceiptPrintScreen : public forms::FormSet {
  Q_OBJECT
 public:
  static constexpr char kName[] = "pcashi";
  ReceiptPrintScreen(const QString& cashino, QWidget* parent);
  forms::KeyField* numberField() const { return number_; }
  forms::PrintPanel* panel() const { return panel_; }
  // One output of the print panel; false when nothing was printed.
  bool output(const forms::PrintRun& run);

 protected:
  void build() override;
  void created() override;

 private:
  QString start_;
  forms::KeyField* number_ = nullptr;
  forms::PrintPanel* panel_ = nullptr;
};

// pcashi (screen and picker, with the receipt number) and the adjust windows scr_pcashi and scr_cashin.
void registerReceiptPrint();

}  // namespace sp::receivables
