#pragma once
// ogoodadd, "貨品基本檔整批代入": goods gathered by criteria into the opener's work table (loads
// add up), ticked and given a quantity, and handed back. Only the tick and "本次數量" take typing.
#include <QTableView>

#include "forms/framework/buttons.h"
#include "forms/framework/cursormodel.h"
#include "forms/framework/formlayout.h"
#include "forms/framework/formset.h"
#include "forms/framework/inputs.h"
#include "forms/framework/keyfield.h"
#include "forms/framework/pickers.h"
#include "masters/goods/bulkgoods.h"

namespace sp::masters {

// The list: "選擇" a check box, "本次數量" typed, every other cell read-only.
class BulkListModel : public forms::CursorModel {
  Q_OBJECT
 public:
  using forms::CursorModel::CursorModel;
  QVariant data(const QModelIndex& index, int role) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  static constexpr int kTick = 0, kQuantity = 4;
};

class BulkGoodsDialog : public forms::FormSet {
  Q_OBJECT
 public:
  // workAlias: the opener's work table (cOldaliasy) in the opener's workspace.
  BulkGoodsDialog(forms::FormSet* caller, const QString& workAlias, const QString& workFile = {});

  db::Cursor* work() const;
  forms::KeyField* fromCode() const { return from_; }
  forms::KeyField* toCode() const { return to_; }
  forms::ComboBox* kindFrom() const { return kindFrom_; }
  forms::ComboBox* kindTo() const { return kindTo_; }
  forms::LabeledText* nameBox() const { return name_; }
  forms::LabeledText* specBox() const { return spec_; }
  forms::LabeledText* barcodeBox() const { return barcode_; }
  forms::KeyField* supplierField() const { return sup_; }
  forms::LabeledText* itemNoBox() const { return item_; }
  forms::LabeledText* customBox(int k) const { return custom_[k - 1]; }
  QTableView* grid() const { return grid_; }
  BulkListModel* model() const { return model_; }
  forms::CommandButton* loadButton() const { return load_; }
  forms::CommandButton* customButton() const { return customBtn_; }
  forms::CommandButton* okButton() const { return ok_; }
  forms::CommandButton* closeButton() const { return close_; }
  BulkGoodsCriteria criteria() const;

  static void run(const forms::PickRequest& request);

 protected:
  bool setup() override;
  void build() override;
  void created() override;

 private:
  forms::Section criteriaFields();
  void makeCustomBoxes();
  void makeList();
  void makeButtons();
  void loadRows();
  void showCustom();

  forms::FormSet* caller_;
  QString alias_;
  QStringList kinds_;
  BulkGoodsDefaults defaults_;
  forms::KeyField *from_ = nullptr, *to_ = nullptr, *sup_ = nullptr;
  forms::ComboBox *kindFrom_ = nullptr, *kindTo_ = nullptr;
  forms::LabeledText *name_ = nullptr, *spec_ = nullptr, *barcode_ = nullptr, *item_ = nullptr;
  forms::LabeledText* custom_[15] = {};
  QWidget* fieldArea_ = nullptr;  // the criteria's area the builder placed
  QWidget* customArea_ = nullptr;
  QTableView* grid_ = nullptr;
  BulkListModel* model_ = nullptr;
  forms::CommandButton *load_ = nullptr, *customBtn_ = nullptr, *ok_ = nullptr, *close_ = nullptr;
};

// The opener's side: makes the empty work table (tempfile name, bulkWorkFields) in the opener's
// workspace, opens the dialog over it and leaves the work table selected. Answers its alias, or
// an empty text when it could not be made. The opener then keeps the ticked rows
// (BulkGoodsSelection::keepTicked), appends them and erases the table (frame::erasetemp).
QString openBulkGoods(forms::FormSet* opener);

// The whole round for an opener that only wants the ticked goods codes, in list order: the
// work table is made, the dialog run, the ticked rows kept and the table erased again.
QStringList pickBulkGoods(forms::FormSet* opener);

// What a grid's 整批代入 does: asks the bulk selection (by its window name) for the ticked
// codes; none shows "S 無資料代入" and answers an empty list.
QStringList askBulkGoods(forms::FormSet* opener);

}  // namespace sp::masters
