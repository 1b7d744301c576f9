#pragma once
// The parameter editor's counter boxes: each shows one field of a one-row counter table and
// writes it at once, under the counters' lock, when it is left changed.
#include <QString>

namespace sp::db {
class Database;
}

namespace sp::admin {

// The six counter fields the editor edits directly.
enum class CounterBoxKind { MealNumber, SalesBill, CustomerCode, SupplierCode, GoodsCode, InvoiceSetting };

struct CounterBoxField {
  const char* table;
  const char* field;
  bool number;  // a number (the meal number) rather than head + serial text
};
CounterBoxField counterBoxField(CounterBoxKind kind);

inline constexpr char kMsgCounterShape[] = "W目前編號格式不符,請輸入起始字元及流水號數字!";
inline constexpr char kMsgCounterNumber[] = "W目前編號須為數字,請重新輸入!";
inline constexpr char kMsgCounterNotSaved[] = "W目前編號存檔不成功!請重新輸入!";

// True when the text may stand in the counter: blank, or for a number field digits that fit, for
// a text field one head character followed by the serial digits the takes read (five; customer
// codes five or six).
bool counterShapeOk(CounterBoxKind kind, const QString& value);

// One counter box: shows the field of the first row and writes it when it is left changed.
class CounterBox {
 public:
  explicit CounterBox(CounterBoxKind kind, db::Database* db = nullptr) : kind_(kind), db_(db) {}
  CounterBoxKind kind() const { return kind_; }

  // Reads the stored value again (a table without its row reads blank); false when it cannot.
  bool reload();
  QString shown() const { return shown_; }

  enum class Leave { Unchanged, Written, Refused, Failed };
  // The box left with `typed`: unchanged text (trailing blanks aside) writes nothing; a wrongly
  // shaped value is refused with its message; otherwise it is written under the counters' lock,
  // the row appended when missing. Refused and Failed keep shown() as it was.
  Leave leave(const QString& typed);

 private:
  CounterBoxKind kind_;
  db::Database* db_;
  QString shown_;
};

}  // namespace sp::admin
