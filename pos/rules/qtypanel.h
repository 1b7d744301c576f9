#pragma once
// The rules of the quantity and price panel (qtyset) over the bill: the current line's quantity
// and unit price, then the lines renumbered and the totals recomputed. The sample load applies
// them as the panel does. Who may change which is the session's (TillSession::mayChangeQuantity,
// mayChangePrice).
#include <QString>
#include <optional>

#include "pos/rules/orderbill.h"

namespace sp::pos {

class QtyPanel {
 public:
  struct Values {
    Decimal qty, price, total, lineNo;
    QString lineText;  // "name  X qty"
  };

  static Decimal total(const Decimal& qty, const Decimal& price, const Decimals& d);
  // The line box: the name cut to 12 bytes, two blanks, "X " and the quantity written with the
  // unit-price decimals.
  static QString lineText(const QString& goodName, const Decimal& qty, const Decimals& d);
  // The current line's values; none without a current line.
  static std::optional<Values> load(OrderBill& bill, const QString& goodName);
  // What a box holds after 確定 takes the typed number: the box's own value (rounded) when
  // nothing but 0 was typed and the box is not 0, else the typed number.
  static Decimal take(const QString& typed, const Decimal& box, int decimals);
  // 確定: the line numbered lineNo takes the quantity and price, the lines are numbered 1..n
  // and the totals recomputed, the line staying current. Without such a line nothing is
  // written and the first line becomes current (false).
  static bool apply(OrderBill& bill, const Decimal& lineNo, const Decimal& qty, const Decimal& price);
  // 取消: the same renumbering and totals without writing the line.
  static bool settle(OrderBill& bill, const Decimal& lineNo);
  static void renumber(OrderBill& bill);
};

}  // namespace sp::pos
