#pragma once
// ctmgood "客戶貨品管理系統": a customer's special-price list (header ctmgood_v, lines
// cgitem_v) with bulk add, copy from another customer, the end-date carry, its browse window
// lookcgdbrs and its print pctmgood.
#include <QHash>

#include "forms/framework/screens/screens.h"

namespace sp::masters {

class CtmgoodScreen : public forms::RecordScreen {
  Q_OBJECT
 public:
  // Grid columns (0-based).
  enum Column {
    GoodsCode,
    GoodsName,
    CustomerGoodsNo,
    EndDate,
    Unit,
    Currency,
    Price,
    LowestPrice,
    CustomerName,
    CustomerSpec,
    Remark,
    Supplier,
    SupplierName,
    Currency2,
    InPrice,
    BatchQty
  };

  static constexpr char kName[] = "ctmgood";
  explicit CtmgoodScreen(QWidget* parent = nullptr);
  db::Cursor* head() const;
  db::Cursor* items() const;
  forms::KeyField* codeField() const { return code_; }
  forms::LabeledText* dateField() const { return date_; }
  forms::TextBox* nameBox() const { return name_; }
  forms::LineGrid* lineGrid() const { return grid_; }
  forms::CommandButton* copyButton() const { return copy_; }
  forms::CommandButton* bulkButton() const { return bulk_; }
  forms::CommandButton* searchButton() const { return search_; }

  // A cell typed as the user would; false (after "此資料不在檔內") for an unknown goods or supplier code.
  bool enterCell(int row, int column, const QString& text);
  bool codeAccepted(int column, const QString& text) const;
  void copyFrom();   // 複製
  void bulkAdd();    // the grid's bulk add
  void search();     // 查詢
  void browse();     // the navigator's browse: lookcgdbrs
  void printList();  // 列印: pctmgood with the header's code
  // The goods (seekgood) or supplier (seeksup) picker of a cell; false when none opened.
  bool pickCell(int row, int column);
  QStringList currencyCodes() const;

 protected:
  bool setup() override;
  void build() override;
  void created() override;
  void onNew() override;
  void onUndo() override;
  bool beforeSave() override;

 private:
  void buildLines();
  void connectLineKeys();
  void connectSteps();
  void showName();
  void moveTo(const QString& code);
  QString goodsColumn(const QString& code, int which) const;
  QString supplierName(const QString& code) const;
  forms::KeyField* code_ = nullptr;
  forms::LabeledText* date_ = nullptr;
  forms::TextBox* name_ = nullptr;
  forms::RemarkBox* remark_ = nullptr;
  forms::LineGrid* grid_ = nullptr;
  forms::CommandButton *copy_ = nullptr, *bulk_ = nullptr, *search_ = nullptr, *calendar_ = nullptr;
  mutable QHash<QString, QStringList> goodsCache_;
  mutable QHash<QString, QString> supCache_;
};

}  // namespace sp::masters
