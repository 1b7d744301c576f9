#pragma once
// The goods search dialog goodsfmt: which of its 22 boxes take input after a change, what OK
// does with the boxes (the code itself, a refusal, or a search), the search as a list of
// conditions with the typed texts as values, and what the hits leave in cGoodno.
#include <QList>
#include <QString>
#include <array>

namespace sp::masters {

inline constexpr char kMsgSearchNoCriteria[] = "S 未輸入任何條件";
inline constexpr char kMsgSearchNoHit[] = "W查無此資料";

// The boxes in their order on the dialog: the code, six standard criteria, C1 .. C15.
enum GoodsSearchBox : int {
  kBoxCode = 0,
  kBoxName,
  kBoxSpec,
  kBoxSupplier,
  kBoxItemNo,
  kBoxBarcode,
  kBoxCategory,
  kBoxCustom1,  // C1; C<k> is kBoxCustom1 + k - 1
};
inline constexpr int kGoodsSearchBoxes = kBoxCustom1 + 15;
using BoxEnabling = std::array<bool, kGoodsSearchBoxes>;

// After the user changed `box` (typing, deleting, pasting, choosing a category) so that it holds
// `text`: a code that is not blank disables every other box; a criterion that is not blank
// disables the code box and enables every other box; a box left blank enables all 22. A value
// put in by a picker runs no change, so the caller keeps its enabling as it was.
BoxEnabling goodsSearchEnabling(int box, const QString& text);

// The columns of boxes the dialog stands in, which sets its width: 1 when no custom field of
// C1 .. C15 is shown, 2 when none of C9 .. C15 is, else 3.
int goodsSearchColumns();

// One term of the search, for the screen to render over `goods`:
//   Like        the field matches the value as an SQL LIKE pattern: % any run of characters,
//               _ any one character, every other character literal; case-sensitive.
//   Equals      the field equals the value (trailing blanks never count).
//   StartsWith  the field begins with the value (compared over the value's length).
struct GoodsCondition {
  enum class Op { Like, Equals, StartsWith };
  QString field;
  Op op = Op::Equals;
  QString value;
  bool operator==(const GoodsCondition&) const = default;
};

struct GoodsSearchCriteria {
  QString goodno, name, spec, supno, sgoodno, gbarcode, kindno;
  std::array<QString, 15> custom;  // C1 .. C15 as typed
};

struct GoodsSearchOk {
  enum class Step { Code, NoCriteria, Search };
  Step step = Step::NoCriteria;
  QString goodno;                    // Code: the code padded or cut to 20
  QList<GoodsCondition> conditions;  // Search: the terms, all to hold, in dialog order
  QString message;                   // NoCriteria: kMsgSearchNoCriteria; the dialog stays open
};
// OK over the boxes. A code wins over every criterion. Otherwise one term per criterion that is
// not blank: name and spec (規格) as LIKE "%text%" (trimmed), supplier, item number and
// barcode equal to the text taken as 10, 30 and 25 characters, the category equal, and each
// shown custom field C1 .. C15 beginning with its text; a hidden custom field adds nothing.
GoodsSearchOk goodsSearchOk(const GoodsSearchCriteria& criteria);

// What the hits leave in cGoodno: none, 20 blanks and kMsgSearchNoHit; one, its code; several,
// openList and the list window's answer (lookgoodAnswer) decides.
struct GoodsSearchHits {
  QString goodno;
  QString message;
  bool openList = false;
};
GoodsSearchHits goodsSearchHits(int count, const QString& onlyGoodno);
// The list window: the chosen code (20 characters), or 10 blanks when quit.
QString lookgoodAnswer(bool chosen, const QString& goodno = {});
// Quit of the dialog: 20 blanks.
QString goodsSearchQuit();

}  // namespace sp::masters
