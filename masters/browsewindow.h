#pragma once
#include "masters/masterdialogs.h"

namespace sp::masters {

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

}  // namespace sp::masters
