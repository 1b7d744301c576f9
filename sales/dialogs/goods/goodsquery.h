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

class GoodsQuery {
 public:
  explicit GoodsQuery(db::Database& db);

  // Base criteria: the goods' own fields; extra: customer code, supplier, supplier code.
  static bool hasBaseCriteria(const GoodsQueryCriteria& c);
  static bool hasExtraCriteria(const GoodsQueryCriteria& c);

  // The goods fields the list of hits shows (goodno, goodname, spec, unit, quantity, supno,
  // sgoodno, gbarcode) with kindno and listprice, then ctmgno C(20) and sgoodno1 C(20).
  static QList<db::FieldDef> resultFields(const db::Database& db);

  // The goods meeting every criterion given, in goodno order, in a cursor of resultFields().
  // With an extra criterion each row carries the customer's code found, the supplier code typed
  // when a quotation matches it, and in supno the typed supplier when it quotes the goods (blank
  // otherwise). nullptr with *error when a read failed.
  std::unique_ptr<db::Cursor> find(const GoodsQueryCriteria& c, QString* error = nullptr);

 private:
  db::Database& db_;
};

}  // namespace sp::sales
