#pragma once
// ogoodadd, "貨品基本檔整批代入": goods gathered by criteria into the opener's work table (loads
// add up), ticked and given a quantity, and handed back. Only the tick and "本次數量" take typing.
#include <QTableView>

#include "forms/framework/controls/buttons.h"
#include "forms/framework/controls/keyfield.h"
#include "forms/framework/inputs/inputs.h"
#include "forms/framework/screens/formlayout.h"
#include "forms/framework/screens/formset.h"
#include "forms/framework/search/cursormodel.h"
#include "forms/framework/search/pickers.h"
#include "masters/goods/bulk/bulkgoods.h"
#include "masters/goods/bulk/bulkgoodsselection.h"

namespace sp::masters {

// The opener's side: makes the empty work table (tempfile name, bulkWorkFields) in the opener's
// workspace, opens the dialog over it and leaves the work table selected. Answers its alias, or
// an empty text when it could not be made. The opener then keeps the ticked rows
// (BulkGoodsSelection::keepTicked), appends them and erases the table (frame::erasetemp).
QString openBulkGoods(forms::FormSet* opener);

// The whole round for an opener that only wants the ticked goods codes, in list order: the
// work table is made, the dialog run, the ticked rows kept and the table erased again.
QStringList pickBulkGoods(forms::FormSet* opener);

// What a grid's 整批代入 does: asks the bulk selection (by its window name) for the ticked
// codes; none shows "S 無資料代入" and answers an empty list.
QStringList askBulkGoods(forms::FormSet* opener);

}  // namespace sp::masters
