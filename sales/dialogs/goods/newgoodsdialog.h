/*
 * Declares the window that edits one new goods row and answers the code it was saved under. The
 * opener normally goes through run(), while the accessors give access to the controls once build()
 * has made them. Before that the control pointers are null and the box map is empty.
 */
#pragma once
#include <QDate>
#include <QString>
#include <QVariant>
#include <map>
#include "sales/dialogs/goods/newgoods.h"

#include "forms/framework/controls/keyfield.h"
#include "forms/framework/inputs/inputs.h"
#include "forms/framework/screens/formlayout.h"
#include "forms/framework/screens/formset.h"
#include "forms/framework/search/pickers.h"

namespace sp::db {
class Cursor;
class Database;
}  // namespace sp::db

namespace sp::sales {

class NewGoodsDialog : public forms::FormSet {
  Q_OBJECT
 public:
  NewGoodsDialog(forms::FormSet* caller, const QString& typed);

  db::Cursor* row() const;
  forms::LabeledText* codeBox() const { return code_; }
  // Null for a field without an entry in boxes_; the case of the name does not matter.
  forms::LabeledText* box(const QString& field) const;
  forms::KeyField* supplierField() const { return sup_; }
  forms::ComboBox* kindBox() const { return kind_; }
  forms::RemarkBox* descBox() const { return desc_; }
  // Null when the settings do not keep dealer prices.
  QWidget* dealerBlock() const { return dealer_; }
  QString dealerHeading() const { return dealerHeading_; }
  forms::CommandButton* okButton() const { return ok_; }
  forms::CommandButton* quitButton() const { return quit_; }
  QString result() const { return keyValue().toString(); }

  // The typed code from request.value, else the caller's lcGoodno; the answer is the code saved
  // or an empty text.
  static QVariant run(const forms::PickRequest& request);

 protected:
  // Fills kinds_ and makes sure of the appended row, both of which the later steps rely on.
  bool setup() override;
  void build() override;
  void created() override;

 private:
  void confirm();
  void quit();
  void warnBarcode();
  forms::Field goodsField(const char* field, const QString& caption, int width, int shown);
  forms::Section goodsFields();
  forms::Section dealerPrices();

  forms::FormSet* caller_;
  // The code as the user typed it, kept until created() writes it into the row.
  QString typed_;
  QStringList kinds_;
  std::map<QString, forms::LabeledText*> boxes_;  // by field; a map, as the declaration fills its entries
  forms::LabeledText* code_ = nullptr;
  forms::KeyField* sup_ = nullptr;
  forms::ComboBox* kind_ = nullptr;
  forms::RemarkBox* desc_ = nullptr;
  QWidget* dealer_ = nullptr;
  QString dealerHeading_;
  forms::CommandButton *ok_ = nullptr, *quit_ = nullptr;
};

}  // namespace sp::sales
