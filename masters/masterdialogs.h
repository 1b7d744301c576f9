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

#include "forms/framework/formlayout.h"
#include "forms/framework/formset.h"
#include "forms/framework/keyfield.h"
#include "forms/framework/linegrid.h"
#include "forms/framework/pagedquery.h"
#include "forms/framework/seekwindow.h"

class QComboBox;

namespace sp::masters {

struct BrowseSpec {
  QString name;                      // lookposgsetbrs ...
  QString caption;                   // "商品目錄設定資料瀏覽"
  QList<forms::GridColumn> columns;  // the first column holds the code handed back
  // The sort chooser "排序欄位": caption and the field sorted on; the first is the start.
  QList<QPair<QString, QString>> sorts;
};

// A modal browse list over a snapshot the caller prepared, or over a list read a page at a time
// into `rows` (its orders those of the sorts). Choosing a row (double-click, Enter on the code,
// OK) hands its code back; quit hands back nothing.
class BrowseWindow : public forms::FormSet {
  Q_OBJECT
 public:
  BrowseWindow(const BrowseSpec& spec, std::unique_ptr<db::Cursor> snapshot, forms::FormSet* caller);
  BrowseWindow(const BrowseSpec& spec, std::unique_ptr<db::Cursor> rows, std::unique_ptr<forms::SortedPages> pages,
               forms::FormSet* caller);
  ~BrowseWindow() override;
  forms::SortedPages* pages() const { return pages_.get(); }
  const BrowseSpec& browseSpec() const { return spec_; }
  forms::PickGrid* pickGrid() const { return grid_; }
  QComboBox* sortChooser() const { return sort_; }
  forms::TextBox* quickFind() const { return find_; }
  db::Cursor* snapshot() const { return data_.get(); }
  // The chosen code, trimmed; blank when nothing was chosen.
  QString chosen() const;

  void sortBy(int index);
  void findText(const QString& text);

  // Opens the window modally over the snapshot and answers the chosen code (blank: none).
  static QString run(const BrowseSpec& spec, std::unique_ptr<db::Cursor> snapshot, forms::FormSet* caller);
  static QString run(const BrowseSpec& spec, std::unique_ptr<db::Cursor> rows,
                     std::unique_ptr<forms::SortedPages> pages, forms::FormSet* caller);

 private:
  void focusSortColumn();
  BrowseSpec spec_;
  std::unique_ptr<db::Cursor> data_;
  std::unique_ptr<forms::SortedPages> pages_;
  forms::PickGrid* grid_ = nullptr;
  QComboBox* sort_ = nullptr;
  forms::TextBox* find_ = nullptr;
  int sortIndex_ = 0;
};

// A dialog of one code box that must name a row of its table ("此資料不在檔內"), an optional
// "..." button opening the goods search dialog, OK and quit.
struct CodeDialogSpec {
  QString name, caption, label;
  forms::KeyLookup lookup;
  bool goodsSearch = false;  // the "..." button (tooltip "按此鈕可查詢貨品資料")
};

class CodeDialog : public forms::FormSet {
  Q_OBJECT
 public:
  CodeDialog(const CodeDialogSpec& spec, forms::FormSet* caller);
  forms::KeyField* codeField() const { return code_; }
  forms::CommandButton* okButton() const { return ok_; }
  forms::CommandButton* quitButton() const { return quit_; }
  forms::CommandButton* searchButton() const { return search_; }
  bool accepted() const { return accepted_; }
  QString code() const;  // the box's text, untrimmed

  // Opens modally; answers the typed code after OK, nullopt after quit.
  static std::optional<QString> run(const CodeDialogSpec& spec, forms::FormSet* caller);

 private:
  forms::KeyField* code_ = nullptr;
  forms::CommandButton *ok_ = nullptr, *quit_ = nullptr, *search_ = nullptr;
  bool accepted_ = false;
};

// The goods search dialog when one is registered ("goodsfmt"); blank when none or cancelled.
QString searchGoods(forms::FormSet* caller);

// The first row of the cursor, in its stored order, whose field equals the code (trailing blanks
// ignored); the first row when none does. False when the cursor is empty.
bool goToCode(db::Cursor& c, const QString& field, const QString& code);

// A line grid's cell editor that hands its text to the screen: a code the screen refuses shows
// "此資料不在檔內" once the editor has closed (so that the box does not commit it a second time)
// and the refused cell stays current; accepted text is entered into the row.
class CodeCellDelegate : public QStyledItemDelegate {
 public:
  using Accept = std::function<bool(int column, const QString& text)>;
  using Enter = std::function<bool(int row, int column, const QString& text)>;
  CodeCellDelegate(QWidget* screen, QTableView* view, Accept accept, Enter enter);
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

 private:
  QPointer<QWidget> screen_;
  QTableView* view_;
  Accept accept_;
  Enter enter_;
};

// The button row of the master screens with lines (combo meals, customer goods): 整批代入
// (Command2) and 複製 (Command1, access letter Q), each filling its member.
QList<forms::SideButton> bulkAndCopyButtons(std::function<void()> bulk, forms::CommandButton** bulkButton,
                                            std::function<void()> copy, forms::CommandButton** copyButton);

// The lines of such a screen stand between its fields and that button row, and the focus
// keeps that order: from `lastField` into the lines, then 複製 and 整批代入.
void placeLinesBeforeButtons(forms::FormSet& screen, forms::LineGrid* lines, QWidget* lastField,
                             forms::CommandButton* copy, forms::CommandButton* bulk);

}  // namespace sp::masters
