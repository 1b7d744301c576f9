#pragma once
#include "masters/goods/goodsfmtdialog.h"

namespace sp::masters {

class GoodsSearchDialog : public forms::FormSet {
  Q_OBJECT
 public:
  explicit GoodsSearchDialog(forms::FormSet* caller);

  // The caller's cGoodno as the dialog leaves it (20 blanks until OK finds something).
  QString code() const { return code_; }
  forms::KeyField* codeField() const { return code_f_; }
  forms::KeyField* supplierField() const { return sup_f_; }
  forms::LabeledText* nameBox() const { return name_; }
  forms::LabeledText* specBox() const { return spec_; }
  forms::LabeledText* itemNoBox() const { return item_; }
  forms::LabeledText* barcodeBox() const { return barcode_; }
  forms::ComboBox* categoryBox() const { return kind_; }
  forms::LabeledText* customBox(int k) const { return custom_[k - 1]; }  // C1 .. C15
  forms::CommandButton* okButton() const { return ok_; }
  forms::CommandButton* quitButton() const { return quit_; }
  // The box widget of the enabling rule's order (code, six criteria, C1 .. C15).
  QWidget* box(int n) const;
  int columnsShown() const { return columns_; }
  GoodsSearchCriteria criteria() const;

  static QString run(forms::FormSet* caller);

 protected:
  bool setup() override;
  void build() override;
  void created() override;

 private:
  void makeFields();
  forms::Section fieldColumns() const;
  void makeButtons();
  void connectEnabling();
  void changed(int box, const QString& text);
  void onOk();
  void onQuit();

  forms::FormSet* caller_;
  QString code_ = QString(20, QLatin1Char(' '));
  forms::KeyField *code_f_ = nullptr, *sup_f_ = nullptr;
  forms::LabeledText *name_ = nullptr, *spec_ = nullptr, *item_ = nullptr, *barcode_ = nullptr;
  forms::ComboBox* kind_ = nullptr;
  forms::LabeledText* custom_[15] = {};
  forms::CommandButton *ok_ = nullptr, *quit_ = nullptr;
  QStringList kinds_;
  int columns_ = 1;
};

}  // namespace sp::masters
