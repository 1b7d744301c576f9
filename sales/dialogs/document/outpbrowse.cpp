/*
 * Lets the user browse sales documents and answers the number of the one chosen. run() decides
 * where the rows come from: the caller's own list if it has the needed columns, otherwise pages
 * read from the database in sort order. ctradeno_ holds the wanted number throughout; clicks,
 * quick find and picking update it, and toCtradeno() returns the highlight to it after a change of
 * sort. Quitting blanks it, and run() passes its final value on to the globals.
 */
#include "sales/dialogs/document/outpbrowse.h"
#include "sales/dialogs/document/outpsearch.h"

#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QHBoxLayout>
#include <QHash>
#include <QMouseEvent>
#include <QStyledItemDelegate>
#include <QTableView>
#include <algorithm>

#include "forms/framework/controls/support.h"
#include "forms/framework/screens/formlayout.h"
#include "forms/framework/screens/hook.h"
#include "forms/framework/search/pickers.h"
#include "forms/framework/search/searchdialogs.h"
#include "frame/messages/msgbox.h"
#include "frame/procedures/format.h"
#include "frame/settings/globals.h"
#include "frame/settings/settingscatalog.h"
#include "masters/customers/customerbrowse.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/db/values.h"
#include "platform/text/big5.h"
#include "sales/documents/documentmoney.h"

namespace sp::sales {

using namespace outpparts;

using db::Cursor;
using db::Database;

using db::Cursor;
using db::Database;

namespace {

// The cells of the sort column in the browse's sort colour.
class SortColumnCells : public QStyledItemDelegate {
 public:
  // The delegate asks the browse for its sort column at each paint, so it holds no copy that could
  // go stale; toCtradeno() triggers the repaint after a new sort.
  SortColumnCells(const OutpBrowse* browse, QObject* parent) : QStyledItemDelegate(parent), browse_(browse) {}

 protected:
  void initStyleOption(QStyleOptionViewItem* o, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(o, index);
    // Set after the base call, which assigns the background brush itself and would overwrite it.
    if (index.column() == browse_->sortColumn()) o->backgroundBrush = masters::kBrowseSortCell;
  }

 private:
  const OutpBrowse* browse_;
};

// The pages opening on the document of the number.
std::unique_ptr<forms::SortedPages> openingOn(std::unique_ptr<forms::SortedPages> pages, const QString& ctradeno) {
  const QString want = trimmed(ctradeno);
  // Missing pages, a blank number or an unknown table leave the pages as they came, opening at
  // their usual start.
  const db::TableDef* outp = pages && !want.isEmpty() ? pages->query.db->tableDef(QStringLiteral("outp")) : nullptr;
  if (outp) {
    const db::FieldDef& no = *outp->field(QStringLiteral("tradeno"));
    // The number is normalised and converted as the field itself would be, so that it compares
    // equal to the stored key.
    pages->openOn(QStringLiteral("o.\"tradeno\" = ?"), {db::toStorage(no, db::normalize(no, want))});
  }
  return pages;
}

}  // namespace

// ---- lookoutpbrs

masters::BrowseSpec OutpBrowse::spec() {
  using frame::Figure;
  auto col = [](const char* header, const char* field, int width) {
    return forms::GridColumn(QString::fromUtf8(header), QString::fromLatin1(field), width);
  };
  auto sort = [](const char* caption, const char* field) {
    return QPair<QString, QString>(QString::fromUtf8(caption), QString::fromLatin1(field));
  };
  // The number must stay the first column, because picking, clicking and quick find read it from
  // column 0. The sorts stand in the chooser's order, and each of their fields also appears among
  // the columns so that sortColumn() can find it.
  return {
      QStringLiteral("stdforms"),
      QStringLiteral("客戶銷貨資料瀏覽"),
      {col("銷貨單號", "tradeno", 10), col("銷貨日期", "tradedate", 10), col("客戶代號", "ctmno", 10),
       col("客戶名稱", "ctmname", 24), col("帳款月份", "monthsec", 6), col("發票號碼", "recpno", 10),
       col("出貨庫別", "stno", 8), col("加值稅", "taxmark", 6), col("幣別", "curtype", 4),
       col("匯率", "exrate", 8).withPicture(QStringLiteral("99999.9999")),
       col("金額小計", "amount", 12).as(Figure::DocumentAmount), col("營業稅", "tax", 10).as(Figure::DocumentAmount),
       col("銷貨總計", "tamount", 12).as(Figure::DocumentAmount), col("業務代號", "salesno", 8),
       col("業務人員", "salesname", 10), col("專案代號", "caseno", 8), col("專案名稱", "casename", 16),
       col("部門代號", "deptno", 6), col("部門名稱", "deptname", 12)},
      {sort("銷貨單號", "tradeno"), sort("銷貨日期", "tradedate"), sort("客戶代號", "ctmno"),
       sort("客戶名稱", "ctmname"), sort("帳款月份", "monthsec"), sort("發票號碼", "recpno")}};
}

OutpBrowse::OutpBrowse(std::unique_ptr<forms::SortedPages> pages, forms::FormSet* caller, const QString& ctradeno)
    : OutpBrowse(OutpSearch::browseList(), openingOn(std::move(pages), ctradeno), caller, ctradeno) {}

OutpBrowse::OutpBrowse(std::unique_ptr<db::Cursor> rows, forms::FormSet* caller, const QString& ctradeno)
    : OutpBrowse(std::move(rows), nullptr, caller, ctradeno) {}

// The other two constructors end here. Null pages mean that the rows are the whole list, and
// toCtradeno() then searches them in memory.
OutpBrowse::OutpBrowse(std::unique_ptr<db::Cursor> rows, std::unique_ptr<forms::SortedPages> pages,
                       forms::FormSet* caller, const QString& ctradeno)
    : BrowseWindow(spec(), std::move(rows), std::move(pages), caller), ctradeno_(ctradeno) {
  setWindowFlags((windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint) & ~Qt::WindowMinMaxButtonsHint);
  pickGrid()->grid()->setEditTriggers(QAbstractItemView::NoEditTriggers);
  pickGrid()->grid()->setItemDelegate(new SortColumnCells(this, pickGrid()->grid()));
  auto numberAt = [this](int row) { return trimmed(pickGrid()->model()->value(row, 0).toString()); };
  pickGrid()->onPick = [this, numberAt] {
    const QModelIndex cur = pickGrid()->grid()->currentIndex();
    ctradeno_ = cur.isValid() ? numberAt(cur.row()) : QString();
    setKeyValue(ctradeno_);
    release();
  };
  pickGrid()->onQuit = [this] {
    ctradeno_.clear();
    setKeyValue(QString());
    release();
  };
  // Only a click on the number column changes the wanted document; a click elsewhere moves the
  // highlight, but a later sort goes back to the earlier number.
  connect(pickGrid()->grid(), &QTableView::clicked, this, [this, numberAt](const QModelIndex& at) {
    if (at.column() == 0) ctradeno_ = numberAt(at.row());
  });
  // After the window's own sort and quick find, which these connections follow.
  connect(sortChooser(), &QComboBox::activated, this, [this] { toCtradeno(); });
  connect(quickFind(), &QLineEdit::editingFinished, this, [this, numberAt] {
    if (trimmed(quickFind()->text()).isEmpty()) return;
    // The quick find has already moved the highlight, so the row it found becomes the wanted
    // document. A blank search text keeps the old one.
    const QModelIndex cur = pickGrid()->grid()->currentIndex();
    ctradeno_ = cur.isValid() ? numberAt(cur.row()) : QString();
  });
  // The pages were set by openingOn() to start at the number, so false avoids reading them a
  // second time.
  toCtradeno(false);  // a list read a page at a time opened on it
}

// Goes from the chooser's entry to its field and then to the column with that field, so columns
// and sorts need not share positions. Entry 5 gives recpno, which is column 5. With no entry
// chosen the field is empty, no column matches, and the answer is 0.
int OutpBrowse::sortColumn() const {
  const QString field = spec().sorts.value(sortChooser()->currentIndex()).second;
  const QList<forms::GridColumn> cols = spec().columns;
  for (int i = 0; i < cols.size(); ++i)
    if (cols[i].field == field) return i;
  return 0;
}

// Puts the highlight on the wanted document, or on the first row when it is blank or not in the
// list. With pages, read tells whether to fetch the document's page again, as a new sort order
// requires; without pages, the rows at hand are searched.
void OutpBrowse::toCtradeno(bool read) {
  db::Cursor* c = snapshot();
  if (!c) return;
  const QString want = trimmed(ctradeno_);
  const db::TableDef* outp = pages() ? database().tableDef(QStringLiteral("outp")) : nullptr;
  if (outp && !want.isEmpty() && !read) {
    if (c->eof()) c->first();  // the number is gone
  } else if (outp && !want.isEmpty()) {
    // The document's page and the one before it, read in the current order.
    const db::FieldDef& no = *outp->field(QStringLiteral("tradeno"));
    QString err;
    pages()->locate(QStringLiteral("o.\"tradeno\" = ?"), {db::toStorage(no, db::normalize(no, want))}, *c, &err);
    if (!err.isEmpty()) qWarning("lookoutpbrs: %s", qPrintable(err));
    // locate() has put other rows into the cursor, so the model must reload before an index is
    // made from its position.
    pickGrid()->model()->reload();
    if (c->eof()) c->first();
  } else if (want.isEmpty() ||
             !c->locate([&](const Cursor& r) { return trimmed(r.text(QStringLiteral("tradeno"))) == want; })) {
    c->first();
  }
  // Still at the end after first() means an empty list; -1 then clears the current index.
  const int row = c->eof() ? -1 : c->position();
  QTableView* g = pickGrid()->grid();
  g->setCurrentIndex(row >= 0 ? pickGrid()->model()->index(row, sortColumn()) : QModelIndex());
  // The sort colour may have moved to another column, which affects every visible row and not just
  // the current one.
  g->viewport()->update();
  g->setFocus();
}

QString OutpBrowse::run(forms::FormSet* caller, const QString& listAlias, const QString& ctradeno) {
  if (!caller) return {};
  std::unique_ptr<db::Cursor> rows;
  const QString alias = listAlias.isEmpty() ? caller->selectedAlias() : listAlias;
  db::Cursor* list = alias.isEmpty() ? nullptr : caller->cursor(alias);
  // Both columns are required; a list lacking either is passed over and the documents are read
  // from the database.
  if (list && list->columnIndex(QStringLiteral("tradeno")) >= 0 && list->columnIndex(QStringLiteral("ctmname")) >= 0) {
    rows = OutpSearch::browseRows(*list);
  }
  std::unique_ptr<forms::SortedPages> pages;
  if (!rows) {
    QString err;
    pages = OutpSearch::browsePages(caller->database(), &err);
    // Leaves the global number untouched, as does a window that does not start.
    if (!pages) {
      qWarning("lookoutpbrs: %s", qPrintable(err));
      return {};
    }
  }
  // Just one source is live here: with the caller's rows the pages are null and openingOn() hands
  // the null on.
  OutpBrowse w(rows ? std::move(rows) : OutpSearch::browseList(), openingOn(std::move(pages), ctradeno), caller,
               ctradeno);
  if (!w.start()) return {};
  w.exec();
  // Set after a quit as well, which leaves the global number blank.
  frame::globals().ctradeno = w.ctradeno();
  return w.ctradeno();
}

}  // namespace sp::sales
