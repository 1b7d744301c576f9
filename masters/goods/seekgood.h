#pragma once
// The goods pickers: seekgood ("貨品查詢視窗", the picker of every goods-code box), and the
// multi-hit lists lookgood (goodsfmt's hits) and lookgetg (getgoods' hits, into cSelgoodno).
// seekgood reads its list a page at a time as the grid scrolls: a store holds tens of
// thousands of goods and the window must open at once.
#include <QList>
#include <QString>
#include <functional>

#include "forms/framework/hitlist.h"
#include "forms/framework/seekwindow.h"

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

class GoodsSeekWindow : public forms::FormSet {
  Q_OBJECT
 public:
  static constexpr int kFirstPage = 60, kPage = 200;

  explicit GoodsSeekWindow(forms::FormSet* caller);
  // Lists the goods from the start value and places the window (row, col in character cells).
  bool begin(const QVariant& start, int row, int col);
  forms::PickGrid* showGrid() const { return grid_; }
  // goods_sv in the caller's workspace while the window is open.
  db::Cursor* list() const;
  QString alias() const { return alias_; }
  // The chosen goodno (20 characters), "NOSHOW", or the start value.
  QVariant result() const { return keyValue(); }

  // The columns: code, name/spec, unit, stock, then C1 and C2 when shown with a caption.
  static QList<forms::GridColumn> columns();

  static QVariant run(const forms::PickRequest& request);

 protected:
  bool setup() override;
  void build() override;

 private:
  forms::FormSet* caller_;
  QString alias_;
  std::unique_ptr<GoodsPages> pages_;
  forms::PickGrid* grid_ = nullptr;
  int row_ = 5, col_ = 20;
};

// lookgood and lookgetg over the caller's selected table of hits.
forms::HitListDef lookgoodList();
forms::HitListDef lookgetgList();
// lookgood: the chosen goodno (20 characters), or 10 blanks when quit.
QString runLookgood(const forms::PickRequest& request);
// lookgetg: the chosen goodno, or 20 blanks; also left in the caller's cSelgoodno.
QString runLookgetg(const forms::PickRequest& request);

// Hits that come a page at a time: while set, lookgetg's list reads on from them as it scrolls.
struct MoreHits {
  std::function<bool()> hasMore;
  std::function<int()> fetchNext;  // the rows added, -1 on error
};
// Set for as long as the object lives.
class LookgetgMoreHits {
 public:
  explicit LookgetgMoreHits(MoreHits more);
  ~LookgetgMoreHits();
  LookgetgMoreHits(const LookgetgMoreHits&) = delete;
  LookgetgMoreHits& operator=(const LookgetgMoreHits&) = delete;
};

// seekgood, lookgood, lookgetg in the picker registry.
void registerGoodsPickers();

}  // namespace sp::masters
