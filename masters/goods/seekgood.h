#pragma once
// The goods pickers: seekgood ("貨品查詢視窗", the picker of every goods-code box), and the
// multi-hit lists lookgood (goodsfmt's hits) and lookgetg (getgoods' hits, into cSelgoodno).
// seekgood reads its list a page at a time as the grid scrolls: a store holds tens of
// thousands of goods and the window must open at once.
#include <QList>
#include <QString>
#include <functional>

#include "forms/framework/search/hitlist.h"
#include "forms/framework/search/seekwindow.h"

namespace sp::masters {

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
// seekgood, lookgood, lookgetg in the picker registry.
void registerGoodsPickers();

// What seekgood and its more-hits hook share.
namespace seek {
// The hook the lookgetg list calls for more hits (empty when none is set).
MoreHits& lookgetgMore();
}  // namespace seek

}  // namespace sp::masters
