#pragma once
#include "platform/db/cursor.h"

namespace sp::forms {

// Keeps a cursor's current row while code walks its rows.
class CursorPlace {
 public:
  explicit CursorPlace(db::Cursor* c) : c_(c), recno_(c ? c->recno() : 0) {}
  ~CursorPlace() { restore(); }
  void restore() {
    if (!c_) return;
    if (recno_ == 0 || !c_->goRecno(recno_)) c_->go(-1);
  }

 private:
  db::Cursor* c_;
  int recno_;
};

}  // namespace sp::forms
