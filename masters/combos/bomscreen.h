#pragma once
// bom "貨品組立管理系統": combo meals as a header (bom_v, by row) with its component lines
// (bitem_v, as a table) saved in one transaction. Fills a line's unit cost by the cost rule,
// rolls the cost up into tcost only when a quantity or unit cost cell is entered, rebuilds the
// remark at save, copies another combo, and adds goods in bulk. Its windows: seekbom, bomsfmt,
// lookbombrs, bomcopy.
#include <QHash>
#include <QStringList>

#include "forms/framework/screens/formlayout.h"
#include "forms/framework/screens/screens.h"

namespace sp::masters {

class BomScreen : public forms::RecordScreen {
  Q_OBJECT
 public:
  static constexpr char kName[] = "bom";
  explicit BomScreen(QWidget* parent = nullptr);

  forms::KeyField* codeField() const { return code_; }
  forms::LineGrid* lineGrid() const { return grid_; }
  forms::CommandButton* copyButton() const { return copy_; }
  forms::CommandButton* bulkButton() const { return bulk_; }
  forms::CommandButton* calendarButton() const { return calendar_; }

  // The grid's columns, 0-based.
  enum Column { GoodsCode, Description, Quantity, Unit, UnitCost, Note, Material, MaterialQuantity };
  // A cell as the grid's editor commits it: the code columns refuse a code that is no goods code
  // ("此資料不在檔內"); the quantity fills the unit cost and material; quantity and unit cost roll up tcost.
  bool enterCell(int row, int column, const QString& text);
  // A blank code or a goods code passes the code columns; every other column passes.
  bool codeAccepted(int column, const QString& text) const;

  void copyFrom();   // "複製"
  void bulkAdd();    // the grid's bulk add
  void search();     // 查詢
  void browse();     // 瀏覽
  void printList();  // 列印: the combo list of the shown code

 protected:
  bool setup() override;
  void build() override;
  void onNew() override;
  void onUndo() override;
  bool beforeSave() override;

 private:
  forms::Section headerFields();
  void buildLines();
  void connectSteps();
  void codeLeft();
  void showGoods();
  void moveTo(const QString& code);
  void rollUp();
  db::Cursor* head() const;
  db::Cursor* items() const;
  QStringList goodsColumns(const QString& code) const;  // the grid's name/spec/brand/type and unit
  mutable QHash<QString, QStringList> goodsCache_;
  forms::KeyField* code_ = nullptr;
  forms::TextBox* goodsName_ = nullptr;
  forms::Label* unit_ = nullptr;
  forms::LabeledText* date_ = nullptr;
  forms::LabeledText* cost_ = nullptr;
  forms::RemarkBox* lastRemark_ = nullptr;  // 附註, the last field before the lines
  forms::LineGrid* grid_ = nullptr;
  forms::CommandButton *copy_ = nullptr, *bulk_ = nullptr, *calendar_ = nullptr;
};

// The combo picker, by name.
void registerBomWindows();

}  // namespace sp::masters
