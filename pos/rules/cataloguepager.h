#pragma once
// The catalogue pages on the five tabs, paged five at a time in catalogue order (tindex,
// then thno, as text). Paging goes by position in that order: each tab slot keeps the sort
// key its page had when the group was shown, so a page deleted or re-sorted on another
// workstation meanwhile pages on from where its group stood.
#include <QList>
#include <QString>
#include <array>

#include "masters/catalogue/catalogue.h"

namespace sp::pos {

class CataloguePager {
 public:
  static constexpr int kTabs = 5;

  struct Slot {
    bool filled = false;
    QString thno, thname, tindex;  // thname trimmed
  };
  // What a key did: the slots were filled again (`shown`), and the message to show first.
  struct Outcome {
    bool shown = false;
    QString message;
  };

  // Each key takes every page, in catalogue order, as read at the key press.
  Outcome first(const QList<masters::CatalogPage>& pages);
  Outcome previous(const QList<masters::CatalogPage>& pages);
  Outcome next(const QList<masters::CatalogPage>& pages);
  Outcome last(const QList<masters::CatalogPage>& pages);

  const std::array<Slot, kTabs>& tabSlots() const { return slots_; }
  const Slot& slot(int n) const { return slots_[n - 1]; }  // 1-based

  static constexpr char kLastPage[] = "S 已為最後一頁";
  static constexpr char kFirstPage[] = "S 已為最前頁";

 private:
  // Fills the slots from pages[from, from + count).
  void show(const QList<masters::CatalogPage>& pages, int from, int count);
  static masters::CatalogPage keyOf(const Slot& s);

  std::array<Slot, kTabs> slots_;
};

}  // namespace sp::pos
