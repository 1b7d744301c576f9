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

// The goods meeting base criteria alone, read a page at a time in goodno order (each page goes on
// after the last row read, along the code's index): what the list of hits shows first costs the
// same among a thousand goods as among a million. Rows as find() gives them (blank ctmgno and
// sgoodno1).
class GoodsHitPages {
 public:
  static constexpr int kPage = 200;
  GoodsHitPages(db::Database& db, const GoodsQueryCriteria& c);
  // Appends up to n further hits to `into` (a cursor of GoodsQuery::resultFields()), keeping its
  // current row; the rows appended, -1 when the read failed.
  int fetch(db::Cursor& into, int n, QString* error = nullptr);
  bool atEnd() const { return atEnd_; }

 private:
  db::Database& db_;
  QStringList terms_;
  QVariantList binds_;
  QString lastCode_;
  qlonglong lastRowid_ = 0;
  bool started_ = false, atEnd_ = false;
};

}  // namespace sp::sales
