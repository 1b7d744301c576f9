/*
 * Declares the bulk selection window: a set of criteria boxes, a grid over the work table named by
 * an alias, and the buttons that act on them. The control pointers start out null, so an accessor
 * gives null until its control has been made. The load itself takes a BulkGoodsCriteria and not
 * the controls, which keeps the query in BulkGoodsSelection independent of this window.
 */
#pragma once
#include "masters/goods/bulk/bulklistmodel.h"

namespace sp::masters {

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
  // k counts from 1 as in C1 to C15, so customBox(1) reads custom_[0] and customBox(15) reads
  // custom_[14]. The index is not checked, so k must stay within 1 to 15.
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
  // Its size has to match kPickCustomFields, the bound up to which the criteria are read. A slot
  // without a box stays null.
  forms::LabeledText* custom_[15] = {};
  QWidget* fieldArea_ = nullptr;  // the criteria's area the builder placed
  QWidget* customArea_ = nullptr;
  QTableView* grid_ = nullptr;
  BulkListModel* model_ = nullptr;
  forms::CommandButton *load_ = nullptr, *customBtn_ = nullptr, *ok_ = nullptr, *close_ = nullptr;
};

}  // namespace sp::masters
