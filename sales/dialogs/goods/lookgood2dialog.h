#pragma once
// lookgood2, "貨品資料瀏覽視窗": the caller's selected list of candidate goods (goodno, goodname,
// spec, unit, quantity); the code picked goes into the caller's lcGoodno, 20 blanks when quit.
#include <QVariant>

#include "forms/framework/search/hitlist.h"
#include "forms/framework/search/pickers.h"

namespace sp::sales {

class LookGood2Dialog {
 public:
  // The list's columns: code, name with 規格, unit, stock on hand.
  static forms::HitListDef list();
  // The chosen code (20 characters) or 20 blanks, also left in the caller's lcGoodno.
  static QVariant run(const forms::PickRequest& request);
};

}  // namespace sp::sales
