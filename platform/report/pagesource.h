#pragma once
#include <QString>

namespace sp::report {

struct DocPage;

// The pages of a document drawn only as they are asked for (a preview of a long report): laid out
// at once, so that their count and breaks are known, drawn one by one when shown.
class PageSource {
 public:
  virtual ~PageSource() = default;
  virtual int pageCount() const = 0;
  // Page `index` (0-based), drawn at its first use; a page that cannot be drawn says why on it.
  virtual const DocPage& page(int index) = 0;
  // The fault of the last page that could not be drawn; empty when every page drew.
  virtual QString error() const { return {}; }
};

}  // namespace sp::report
