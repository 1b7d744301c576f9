#pragma once
// posgset "商品目錄設定": the pages of the ordering catalogue, one row of posgset each, with
// thirty goods slots in six rows of five. Works in the shared workspace over the table itself,
// in stored order. Its windows: the page picker seekposgset, the search dialog posgsetsfmt and
// the browse window lookposgsetbrs.
#include <array>

#include "forms/framework/screens/screens.h"
#include "masters/catalogue/catalogue.h"

namespace sp::masters {

class PosgsetScreen : public forms::RecordScreen {
  Q_OBJECT
 public:
  static constexpr char kName[] = "posgset";
  explicit PosgsetScreen(QWidget* parent = nullptr);
  // The box of row r (1..6), column c (1..5).
  forms::KeyField* slotField(int row, int column) const;
  forms::KeyField* codeField() const { return code_; }

  // What search and browse do with the code their window handed back.
  void showCode(const QString& code);
  void browse();
  void search();

 protected:
  bool setup() override;
  void build() override;

 private:
  forms::KeyField* code_ = nullptr;
  std::array<forms::KeyField*, kCatalogSlots> slots_{};
};

// The page picker, search dialog and browse window, by name.
void registerPosgsetWindows();

}  // namespace sp::masters
