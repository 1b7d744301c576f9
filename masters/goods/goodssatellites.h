#pragma once
// The small windows of the goods form. Each works in the goods form's data workspace; the
// editing ones are bound to its current buffered goods row, so what they change is saved or
// reverted with that row. They take the goods form's edit state: open only while it adds or
// edits. Opened by name through the pickers (registerGoodsSatellites):
//   goodref   the code of the item to copy from (a stored code, or empty)
//   goodadd   the code of a new item (a code not stored yet, or empty)
//   editdesc  a memo edited (value: the text; extra: edit state, goods code) -> the text
//   goodsn    further fields of the row         goodsusr  the thirty custom fields
//   moreprice the ten dealer prices             goodspg   the picture, large
//   looksqty  stock per warehouse (value: the alias of the prepared list)
//   looksqprice supplier quotations (value: the alias of the prepared list)
#include <memory>

#include "forms/framework/formlayout.h"
#include "forms/framework/formset.h"
#include "forms/framework/inputs.h"
#include "forms/framework/keyfield.h"

namespace sp::db {
class Cursor;
class Database;
}  // namespace sp::db

namespace sp::forms {
class PickGrid;
}

namespace sp::masters {

// stno and quantity of the item's dgoods rows, in stno order.
std::unique_ptr<db::Cursor> stockList(db::Database& db, const QString& goodno, QString* error = nullptr);
// The quotation list's columns, without rows: supno, supname, sgoodno, datadate, unit, curtype,
// saleprice. (Quotations are kept only by the linked inventory program's database.)
std::unique_ptr<db::Cursor> quotationList(const QString& goodno);

// A goods code prompt: goodref (the code must be stored) or goodadd (it must not be).
class GoodsCodePrompt : public forms::FormSet {
  Q_OBJECT
 public:
  enum class Kind { CopySource, NewCode };
  GoodsCodePrompt(Kind kind, forms::FormSet* caller);
  forms::KeyField* codeField() const { return code_; }
  void ok();           // the code blank-filled or cut to 20 characters, when the box accepts it
  void quit();         // empty text
  void searchGoods();  // "..." of goodref: the goods search dialog

 protected:
  void build() override;
  void created() override;

 private:
  Kind kind_;
  forms::KeyField* code_ = nullptr;
};

// editdesc: a memo editor; typing only while the caller adds or edits.
class MemoWindow : public forms::FormSet {
  Q_OBJECT
 public:
  MemoWindow(forms::FormSet* caller, forms::EditState state, const QString& text, const QString& code);
  forms::RemarkBox* box() const { return box_; }
  void close();  // hands back the text

 protected:
  void build() override;
  void created() override;

 private:
  forms::EditState state_;
  QString text_;
  forms::RemarkBox* box_ = nullptr;
};

// The windows bound to the caller's goods row: goodsn, goodsusr, moreprice, goodspg.
class GoodsRowWindow : public forms::FormSet {
  Q_OBJECT
 public:
  enum class Kind { More, CustomFields, DealerPrices, Picture };
  GoodsRowWindow(Kind kind, forms::FormSet* caller);
  void close();           // what was typed goes into the row
  void openDetailSpec();  // goodsn: 詳細規格 for desc11
  void openCalendar();    // goodsn: the calendar on datadate

 protected:
  void build() override;
  void created() override;

 private:
  forms::Section moreRows();
  forms::Section customFieldRows();
  forms::Section dealerPriceRows();
  void addMoreButtons();
  void addPicture();
  void showPicture();
  Kind kind_;
  forms::FormSet* caller_;
  forms::LabeledText* date_ = nullptr;
  forms::ImageField* photo_ = nullptr;
};

// looksqty and looksqprice: a list the goods form prepared; every button closes.
class GoodsListWindow : public forms::FormSet {
  Q_OBJECT
 public:
  enum class Kind { Stock, Quotations };
  GoodsListWindow(Kind kind, forms::FormSet* caller, const QString& alias);
  forms::PickGrid* list() const { return grid_; }

 protected:
  void build() override;

 private:
  Kind kind_;
  QString alias_;
  forms::PickGrid* grid_ = nullptr;
};

void registerGoodsSatellites();

}  // namespace sp::masters
