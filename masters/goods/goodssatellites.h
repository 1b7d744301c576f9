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

#include "forms/framework/controls/keyfield.h"
#include "forms/framework/inputs/inputs.h"
#include "forms/framework/screens/formlayout.h"
#include "forms/framework/screens/formset.h"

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

void registerGoodsSatellites();

// What the goods' small windows share.
namespace satellites {
extern const QString kGoods;
// A goods column by its name ("goods.goodname").
QString field(const char* name);
forms::EditState stateOfCaller(const forms::FormSet* caller);
forms::CommandButton* closeButton(forms::FormSet* f, const QString& caption, std::function<void()> fn);
forms::Field text(const char* name, const char* caption, const char* fld);
forms::Field remark(const char* name, const char* caption, const char* fld);
}  // namespace satellites

}  // namespace sp::masters
