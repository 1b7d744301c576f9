#pragma once
// The search behind the search dialogs (supssfmt, conssfmt, ctmsfmt): one criterion over a
// table of the registry and the user-field filters, and the code taken from the rows that pass:
// none found, the caller's code stays; one, its code; more, the multi-hit list chooses. The hits
// are read a page at a time straight from the table in the list's order (the table's index of
// that order, see TableDef::listOrders), into a cursor of the caller's workspace that is closed
// on every way out; nothing is copied to a table.
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <array>
#include <functional>
#include <optional>

namespace sp::frame {
class Workspace;
}

namespace sp::forms {

struct HitQuery {
  enum class Test {
    All,         // every row
    StartsWith,  // field begins with value, a typed pattern ("%", "_")
    Contains,    // value occurs in field, a typed pattern
    Equals,      // field equals value (trailing blanks aside)
    Prefix,      // field begins with value, every character literal, case-sensitive
    Substring,   // value occurs in field, every character literal, case-sensitive
  };
  QString table;       // a table of the registry: sup, consumer ...
  QStringList fields;  // the hit table's fields, in order; empty: every field of the table
  Test test = Test::All;
  QString field;  // the criterion's field
  QString value;  // what was typed, trimmed
  QString order;  // the field the hits are ordered by (text in Big5 order)
};

// The user-field filters udcname1 .. udcname5: the first 20 characters of each typed text,
// trimmed at both ends; an empty one is not used.
using UserFilters = std::array<QString, 5>;
UserFilters userFilters(const QStringList& typed);

struct ListSearch {
  HitQuery query;
  UserFilters filters;
  QString codeField;  // the code handed back, at its full width
  // Opened over the list of hits (then the selected cursor of the workspace) when there are
  // more than one; answers the chosen code (blanks on quit).
  std::function<QString()> openList;
};

// The code found; nullopt when nothing was found (or the search could not run).
// keptRows, when given, receives the number of rows that passed the filters.
std::optional<QString> runListSearch(frame::Workspace& ws, const ListSearch& search, int* keptRows = nullptr);

// A search over a condition of the caller's own: `where` over the columns of `table` (a table of
// the registry), its values bound, the hits whole rows read a page at a time in `order`'s order
// as runListSearch reads them. The code of the only hit, the list's answer for several, nullopt
// for none or when the search could not run (failed then true). firstPage: the hits of the first
// page (0, 1, or more; nothing counts the others).
struct PagedSearch {
  QString table;
  QString where;
  QVariantList binds;
  QString order;
  QString codeField;
  std::function<QString()> openList;
};
std::optional<QString> runPagedSearch(frame::Workspace& ws, const PagedSearch& search, int* firstPage = nullptr,
                                      bool* failed = nullptr);

// While the multi-hit list is open, its cursor holds only the rows read so far (the first page
// at first); the list reads on a page at a time as it scrolls.
inline constexpr int kHitPage = 200;
// Whether the cursor `alias` of the workspace is such a list with rows still to read.
bool hitsToRead(const frame::Workspace& ws, const QString& alias);
// The number of hits of such a list, counted when first asked for (the cursor's count when it is
// not such a list).
int hitCount(const frame::Workspace& ws, const QString& alias);
// Reads the next page into the cursor; the rows added (0 at the end, -1 on error).
int readMoreHits(frame::Workspace& ws, const QString& alias);

// The code of the first row whose idno matches the first eight characters of `typed`
// (padded or cut to eight): startsWith compares the first eight characters of idno, in
// stored order; otherwise idno must equal them, the first in idno order. nullopt when none.
std::optional<QString> findByIdno(frame::Workspace& ws, const QString& table, const QString& codeField,
                                  const QString& typed, bool startsWith);

}  // namespace sp::forms
