#pragma once
#include <QAbstractTableModel>
#include <QByteArray>
#include <QTableView>
#include <QVector>
#include <algorithm>
#include <array>

#include "forms/framework/controls/buttons.h"
#include "forms/framework/inputs/inputs.h"
#include "forms/framework/screens/formset.h"
#include "forms/framework/search/pickers.h"
#include "platform/db/schema.h"

namespace sp::masters {

inline constexpr int kBrowseColumns = 19;

// The browse rows, read a page at a time from the goods table in the current order as the grid
// asks for them: opening and sorting read one page, and nothing counts or reads the whole table.
class BrowseRows {
 public:
  struct Column {
    QString header, field;
    bool number = false;
  };
  static const QList<Column>& columns();
  // The sort items in the sort box's order and the column (0-based) each sorts by.
  static QStringList sortItems();
  static int sortColumn(const QString& item);  // -1 for any other text

  // Reads the first page in code order; false with the engine's error.
  bool load(db::Database& db, QString* error = nullptr);
  // The rows known so far: those read, and every row before one a quick find went to. The
  // list grows a page at a time as the grid scrolls on. A quick find far down the list starts it
  // a page above the found row instead, without counting the rows before it: row 0 is then a
  // row in the middle of the order, and the rows above it are read a page at a time going up.
  int count() const { return known_; }
  bool canReadMore() const { return !atEnd_; }
  bool canReadBefore() const { return headless_; }
  // Reads the page before row 0 (the rows it holds; 0 at the start of the order or on a failed
  // read), which takeBefore() then puts in front, every known row moving down by as many.
  int readBefore();
  void takeBefore();
  // Changes each time the rows are numbered anew (a sort, a quick find far down, the list's start).
  int numbering() const { return numbering_; }
  // The rows a quick find counts at most to stand the found row at its place in the whole list.
  void setFindCountLimit(int rows) { countLimit_ = std::max(rows, 1); }
  // Reads the page after the known rows; the rows it holds (0 at the end or on a failed read),
  // known once grow() has taken them.
  int readAhead();
  void grow(int n);
  // The cell of the n-th row in the current order (its page read when first needed).
  QString cell(int row, int column) const;
  QString goodno(int row) const { return cell(row, 0); }

  // Orders the rows by a column (Big5 byte order, trailing blanks ignored; equal values stand
  // in code order).
  void sortBy(int column);
  int sortedBy() const { return sorted_; }
  // The first row whose sort value equals `text` or, failing that, comes after it; count() (the
  // last rows then known) when none. Far down the list the rows are numbered anew from a page
  // above the found row (numbering() changes).
  int find(const QString& text);

  static constexpr int kPage = 200;

  // The reads of a page in the current sort, for a look at their plans: the first page, the page
  // after a row, the page before a row, the page from a quick find's value. The row's key is
  // bound as (value, code, row id), the value alone for the quick find; (code, row id) in code order.
  QStringList pageStatements() const;

 private:
  // A run of rows read together: the 19 columns and the row id, from row `start` on.
  struct Chunk {
    int start = 0;
    QList<QVariantList> rows;
  };
  bool restart();  // the first page of the current order
  int findFarDown(const QString& where, const QString& text);
  const QVariantList* row(int n) const;    // a known row
  const QVariantList* fetch(int n) const;  // row n, read with its page when not at hand
  QList<QVariantList> read(const QString& where, const QVariantList& binds, bool backwards, int limit,
                           int offset) const;
  QString pageSql(const QString& where, bool backwards, int limit, int offset) const;
  QString orderBy(bool backwards) const;
  QString keyTuple() const;   // the order's key of a goods row
  QString bindTuple() const;  // the same for bound values
  QVariantList keyOf(const QVariantList& r) const;
  QString valueExpr(const QString& column) const;  // a column in the order's collation
  QString bindExpr() const;                        // a bound text in the same
  db::Database* db_ = nullptr;
  QString select_, from_;
  QList<db::FieldDef> types_;
  int qtyDec_ = 3, priDec_ = 4;
  int known_ = 0;
  bool atEnd_ = false;
  // Row 0 is the row of this key (empty: the first of the order); headless_: rows stand before it.
  QVariantList origin_;
  bool headless_ = false;
  QList<QVariantList> before_;  // the page read by readBefore()
  int numbering_ = 0;
  int countLimit_ = 20000;
  mutable bool failed_ = false;  // a read failed since the order began
  int sorted_ = 0;
  mutable QList<Chunk> chunks_;
};

}  // namespace sp::masters
