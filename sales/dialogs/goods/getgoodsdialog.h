/*
 * Declares the modal goods search form, which run() opens over a caller and which answers with one
 * goods code. The form's controls are reached through accessors, valid once build() has filled the
 * pointers behind them. The answer lives in the base form's key value, and result() reads it from
 * there.
 */
#pragma once
#include <QList>
#include <QString>
#include <QVariantList>
#include <array>
#include <memory>
#include "sales/dialogs/goods/getgoods.h"

#include "forms/framework/controls/keyfield.h"
#include "forms/framework/inputs/inputs.h"
#include "forms/framework/screens/formlayout.h"
#include "forms/framework/screens/formset.h"
#include "forms/framework/search/pickers.h"
#include "platform/db/schema.h"

namespace sp::db {
class Cursor;
class Database;
}  // namespace sp::db

namespace sp::sales {

class GetGoodsDialog : public forms::FormSet {
  Q_OBJECT
 public:
  explicit GetGoodsDialog(forms::FormSet* caller);

  forms::LabeledText* makerCodeBox() const { return sgoodno_; }
  forms::LabeledText* barcodeBox() const { return barcode_; }
  forms::LabeledText* customerCodeBox() const { return ctmgno_; }
  forms::KeyField* supplierField() const { return sup_; }
  forms::LabeledText* supplierCodeBox() const { return supgood_; }
  forms::ComboBox* kindBox() const { return kind_; }
  forms::LabeledText* specBox() const { return spec_; }
  forms::LabeledText* nameBox() const { return name_; }
  // k counts from 1 to 15 and isn't checked; hidden fields have a box as well.
  forms::LabeledText* customBox(int k) const { return custom_[k - 1]; }
  forms::CommandButton* okButton() const { return ok_; }
  forms::CommandButton* quitButton() const { return quit_; }
  // Two columns of boxes when any of C8 .. C15 is shown.
  bool wide() const { return wide_; }

  // Needs the built controls, and takes the texts as typed, without trimming.
  GoodsQueryCriteria criteria() const;
  // The answer: a goods code (20 characters), or 20 blanks.
  QString result() const { return keyValue().toString(); }

  // Opens the dialog over request.caller and leaves the answer in its cSelgoodno.
  static QVariant run(const forms::PickRequest& request);

 protected:
  bool setup() override;
  void build() override;
  void created() override;

 private:
  forms::Section criteriaFields();
  void confirm();
  void answer(const QString& code);

  // Not owned; build() copes with null when placing the dialog.
  forms::FormSet* caller_;
  QStringList kinds_;
  // Only setup() changes it, before criteriaFields() splits the boxes into columns.
  bool wide_ = false;
  forms::LabeledText *sgoodno_ = nullptr, *barcode_ = nullptr, *ctmgno_ = nullptr, *supgood_ = nullptr,
                     *spec_ = nullptr, *name_ = nullptr;
  // Index 0 holds C1, index 14 holds C15.
  forms::LabeledText* custom_[15] = {};
  forms::KeyField* sup_ = nullptr;
  forms::ComboBox* kind_ = nullptr;
  forms::CommandButton *ok_ = nullptr, *quit_ = nullptr;
};

}  // namespace sp::sales
