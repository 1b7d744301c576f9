#pragma once
#include "masters/goods/seekgood.h"

namespace sp::masters {

// The rows of seekgood: the goods whose code is at or after the start code and whose
// stopmark is 0, in code order, read in pages (keyset: each page starts after the last row read).
class GoodsPages {
 public:
  GoodsPages(db::Database& db, const QString& start);
  // The list's fields: goodno, goodname, spec, unit, quantity, udcname1, udcname2.
  static QList<db::FieldDef> fields(const db::Database& db);
  // Appends up to n further rows to `into` (a cursor of fields()), keeping its current row.
  // Answers the rows appended, -1 when the query failed.
  int fetch(db::Cursor& into, int n, QString* error = nullptr);
  bool atEnd() const { return atEnd_; }

 private:
  db::Database& db_;
  QString start_;
  QString lastCode_;
  qlonglong lastRowid_ = 0;
  bool started_ = false, atEnd_ = false;
};

}  // namespace sp::masters
