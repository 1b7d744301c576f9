/*
 * Moves a row of kTabs slots through the list of catalogue pages. The position is not kept as an
 * index: previous() and next() search the list passed in for the key of an edge slot, so they
 * still work after pages were added or removed. That search needs the list sorted by
 * catalogPageBefore. The flag in the outcome is true where the slots were filled anew.
 */
#include "pos/rules/cataloguepager.h"

#include <algorithm>

namespace sp::pos {

using masters::CatalogPage;
using masters::catalogPageBefore;

CatalogPage CataloguePager::keyOf(const Slot& s) {
  CatalogPage p;
  p.thno = s.thno;
  p.tindex = s.tindex;
  return p;
}

void CataloguePager::show(const QList<CatalogPage>& pages, int from, int count) {
  slots_ = {};
  for (int i = 0; i < count && i < kTabs && from + i < pages.size(); ++i) {
    const CatalogPage& p = pages[from + i];
    slots_[i] = Slot{true, p.thno, p.thname.trimmed(), p.tindex};
  }
}

CataloguePager::Outcome CataloguePager::first(const QList<CatalogPage>& pages) {
  show(pages, 0, kTabs);
  return {true, {}};
}

CataloguePager::Outcome CataloguePager::previous(const QList<CatalogPage>& pages) {
  int before = 0;
  if (slots_[0].filled) {
    const CatalogPage key = keyOf(slots_[0]);
    // Counts the pages that sort before the first slot, which is also the index where the current
    // row begins.
    before = int(std::partition_point(pages.begin(), pages.end(),
                                      [&](const CatalogPage& p) { return catalogPageBefore(p, key); }) -
                 pages.begin());
  }
  if (before == 0) {
    show(pages, 0, kTabs);
    return {true, QString::fromUtf8(kFirstPage)};
  }
  const int from = std::max(0, before - kTabs);
  // Near the start fewer pages may remain: with 10 tabs and before at 4, pages 0 to 3 are shown
  // and the other slots stay empty.
  show(pages, from, before - from);
  return {true, {}};
}

CataloguePager::Outcome CataloguePager::next(const QList<CatalogPage>& pages) {
  if (!slots_[0].filled) return {};
  // An empty last slot means the row already reached the end of the list.
  if (!slots_[kTabs - 1].filled) return {false, QString::fromUtf8(kLastPage)};
  const CatalogPage key = keyOf(slots_[kTabs - 1]);
  const int after = int(std::partition_point(pages.begin(), pages.end(),
                                             [&](const CatalogPage& p) { return !catalogPageBefore(key, p); }) -
                        pages.begin());
  if (after >= pages.size()) return {false, QString::fromUtf8(kLastPage)};
  show(pages, after, kTabs);
  return {true, {}};
}

CataloguePager::Outcome CataloguePager::last(const QList<CatalogPage>& pages) {
  const int n = int(pages.size());
  int r = n % kTabs;
  // With 10 tabs, 23 pages leave 3 for the last row; 20 leave no remainder, so a full row of 10 is
  // shown. An empty list keeps 0.
  if (r == 0 && n > 0) r = kTabs;
  show(pages, n - r, r);
  return {true, {}};
}

}  // namespace sp::pos
