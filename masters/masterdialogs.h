#pragma once
// The small windows the catalogue and combo screens share: the browse window over a
// snapshot of a table (look...brs) with its sort chooser and quick find, and the one-code
// dialogs (search dialogs, the combo copy window).
#include <QList>
#include <QPair>
#include <QPointer>
#include <QStyledItemDelegate>
#include <functional>
#include <memory>

#include "forms/framework/controls/keyfield.h"
#include "forms/framework/screens/formlayout.h"
#include "forms/framework/screens/formset.h"
#include "forms/framework/screens/linegrid.h"
#include "forms/framework/search/pagedquery.h"
#include "forms/framework/search/seekwindow.h"

class QComboBox;

namespace sp::masters {

struct BrowseSpec {
  QString name;                      // lookposgsetbrs ...
  QString caption;                   // "商品目錄設定資料瀏覽"
  QList<forms::GridColumn> columns;  // the first column holds the code handed back
  // The sort chooser "排序欄位": caption and the field sorted on; the first is the start.
  QList<QPair<QString, QString>> sorts;
};

// A dialog of one code box that must name a row of its table ("此資料不在檔內"), an optional
// "..." button opening the goods search dialog, OK and quit.
struct CodeDialogSpec {
  QString name, caption, label;
  forms::KeyLookup lookup;
  bool goodsSearch = false;  // the "..." button (tooltip "按此鈕可查詢貨品資料")
};

// The goods search dialog when one is registered ("goodsfmt"); blank when none or cancelled.
QString searchGoods(forms::FormSet* caller);

// The first row of the cursor, in its stored order, whose field equals the code (trailing blanks
// ignored); the first row when none does. False when the cursor is empty.
bool goToCode(db::Cursor& c, const QString& field, const QString& code);

// The button row of the master screens with lines (combo meals, customer goods): 整批代入
// (Command2) and 複製 (Command1, access letter Q), each filling its member.
QList<forms::SideButton> bulkAndCopyButtons(std::function<void()> bulk, forms::CommandButton** bulkButton,
                                            std::function<void()> copy, forms::CommandButton** copyButton);

// The lines of such a screen stand between its fields and that button row, and the focus
// keeps that order: from `lastField` into the lines, then 複製 and 整批代入.
void placeLinesBeforeButtons(forms::FormSet& screen, forms::LineGrid* lines, QWidget* lastField,
                             forms::CommandButton* copy, forms::CommandButton* bulk);

}  // namespace sp::masters
