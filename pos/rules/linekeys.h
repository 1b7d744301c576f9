#pragma once
// The line and function keys of the ordering screen as rules on the bill: deleting the current
// line, giving it away as a gift or on the house, the flavour pad's answer, and which mode keys
// may start their mode. The screen part (linekeyspart) only places the keys, moves the focus
// and opens the windows; everything a key does to the bill is here, so the tests run it
// without a window.
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

#include "pos/rules/orderbill.h"

namespace sp::pos {

class LineKeys : public QObject {
  Q_OBJECT
 public:
  static constexpr char kGift[] = "贈品";
  static constexpr char kTreat[] = "招待";
  static constexpr char kMsgNoLines[] = "W未輸入明細";
  // The mode keys' texts.
  static constexpr char kModeOrderDisc[] = "輸入折扣%";
  static constexpr char kModeItemDisc[] = "單品折扣%";
  static constexpr char kModeAllow[] = "折讓";
  static constexpr char kModeCustomer[] = "客戶修改";

  struct Hooks {
    // The price right; shows its own refusal. Absent: granted.
    std::function<bool()> priceRight;
    // The pole display's two lines; absent: no display.
    std::function<void(const QString& line1, const QString& line2)> pole;
    // The goods name of a code (the grid's cache); absent: blank.
    std::function<QString(const QString& goodno)> goodsName;
  };

  // What the flavour pad hands back when confirmed.
  struct Flavour {
    QString rem, rem2;
    Decimal price;
  };
  using FlavourPad = std::function<std::optional<Flavour>(const QString& rem, const Decimal& price)>;

  LineKeys(OrderBill& bill, Hooks hooks, QObject* parent = nullptr);

  enum class Deleted {
    Refused,  // the bill never had a line ("W未輸入明細")
    NoLine,   // lines but none current: nothing happens
    Line,     // a line went; the one before it is current
    Emptied,  // no line is left: zero totals, 二聯, a blank pole display
  };
  // The delete-line key on the current line.
  Deleted deleteLine();

  // The gift and on-the-house keys: the current line becomes that kind at price 0. Without a
  // current line the first line becomes current and nothing else changes. False when nothing
  // changed (no line, or the price right refused).
  bool gift() { return giveAway(QString::fromUtf8(kGift)); }
  bool treat() { return giveAway(QString::fromUtf8(kTreat)); }
  bool giveAway(const QString& kind);

  // A mode key: true when its mode may start (the discount and allowance modes reprice, so
  // they need the price right).
  bool modeKey(const QString& mode) const;
  static bool repricingMode(const QString& mode);
  // Gift and treat lines keep their price 0: no discount or allowance reprices them.
  static bool repriceable(const QString& okind);

  // The flavour key: the pad opened on the current line's flavour text and price; a confirmed
  // answer goes into the line (the text cut to its 40 bytes) and the totals follow. False when
  // there is no current line or the pad was cancelled.
  bool flavour(const FlavourPad& pad);

  // True once the bill has had a line since it was started or recalled (deleting them all
  // again does not undo it).
  bool hadLines() const { return hadLines_ || bill_.lineCount() > 0; }

  // The two pole lines for a line and the bill's total: the name cut or filled to 16 bytes,
  // "X", the quantity in 5, a blank and the amount in 7; then "小計:" and the total ending at
  // byte 30.
  static std::pair<QString, QString> poleText(const QString& goodName, const Decimal& qty, const Decimal& amount,
                                              const Decimal& total, const Decimals& d);

 private:
  void sendCurrentLine();

  OrderBill& bill_;
  Hooks hooks_;
  bool hadLines_ = false;
};

}  // namespace sp::pos
