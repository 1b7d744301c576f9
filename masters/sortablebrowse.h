#pragma once
// A browse window whose sorted column is marked by colour: its header and cells take the sort
// colours, the other sortable columns their normal ones, and the current row is not
// highlighted (a dotted frame round the current cell shows where the user is). The window has
// no maximise, minimise or close button. The browse lists of every area are made from it.
#include <QColor>

#include "masters/browsewindow.h"
#include "masters/masterdialogs.h"

namespace sp::masters {

// The colours of the sortable columns: normal, and the one sorted on.
inline const QColor kBrowseHeader(236, 233, 216), kBrowseSortHeader(236, 236, 255);
inline const QColor kBrowseCell(255, 255, 255), kBrowseSortCell(128, 255, 128);

class SortableBrowse : public BrowseWindow {
  Q_OBJECT
 public:
  SortableBrowse(const BrowseSpec& spec, std::unique_ptr<db::Cursor> snapshot, forms::FormSet* caller);
  // Over a list read a page at a time into `rows`.
  SortableBrowse(const BrowseSpec& spec, std::unique_ptr<db::Cursor> rows, std::unique_ptr<forms::SortedPages> pages,
                 forms::FormSet* caller);
  int sortColumn() const { return sortColumn_; }  // the grid column sorted on
  QColor headerColour(int column) const;
  QColor cellColour(int column) const;
  // A pick with no current row (after a quick find past every value).
  std::function<void()> onPickNone;

 private:
  void markSortColumn();
  BrowseSpec spec_;
  int sortColumn_ = 0;
};

}  // namespace sp::masters
