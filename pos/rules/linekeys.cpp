/*
 * Carries out the ordering screen's line keys on the bill's lines cursor. An edit takes one path:
 * set the fields of the current line, report the row through lineEdited, then run billtotals so
 * that the total follows. The keys work on the row the bill calls current, and a negative row
 * means there is none. The flag hadLines_, kept up by the bill's signals, tells a bill emptied
 * again from one not yet begun. Here only a deletion refreshes the pole display.
 */
#include "pos/rules/linekeys.h"

#include "frame/settings/settingscatalog.h"
#include "platform/db/cursor.h"
#include "platform/text/big5.h"

namespace sp::pos {

namespace {

const QString kOkind = QStringLiteral("okind");
const QString kPrice = QStringLiteral("saleprice");
const QString kLineNo = QStringLiteral("line_no");

bool poleOn() { return frame::setting::poleDisplay() == frame::setting::PoleDisplay::Com; }

}  // namespace

LineKeys::LineKeys(OrderBill& bill, Hooks hooks, QObject* parent)
    : QObject(parent), bill_(bill), hooks_(std::move(hooks)) {
  connect(&bill_, &OrderBill::lineInserted, this, [this] { hadLines_ = true; });
  // A new bill starts with no line; a recalled one with its own.
  connect(&bill_, &OrderBill::linesReset, this, [this] { hadLines_ = bill_.lineCount() > 0; });
}

std::pair<QString, QString> LineKeys::poleText(const QString& goodName, const Decimal& qty, const Decimal& amount,
                                               const Decimal& total, const Decimals& d) {
  // 16 + 1 + 5 + 1 + 7 makes 30 columns. The name is padded by Big5 bytes because a Chinese
  // character fills two columns but is one QChar.
  const QString line1 = text::big5Pad(goodName.trimmed(), 16) + QStringLiteral("X") +
                        qty.toString(d.qty).rightJustified(5) + QStringLiteral(" ") +
                        amount.toString(d.amount).rightJustified(7);
  const QString head = QStringLiteral("小計:");
  // The padding is 30 less the label's Big5 width; taking its QString length instead would push
  // the total past column 30.
  const QString line2 = head + total.toString(d.amount).rightJustified(30 - text::big5Width(head));
  return {line1, line2};
}

// Reads the line the cursor stands on and the bill's present total, so the caller first moves to
// the wanted line and runs billtotals.
void LineKeys::sendCurrentLine() {
  if (!hooks_.pole || !poleOn()) return;
  db::Cursor& l = bill_.lines();
  if (l.eof()) return;
  const Decimals d = bill_.decimals();
  const Decimal qty = l.num(QStringLiteral("tradeqty"));
  const QString name = hooks_.goodsName ? hooks_.goodsName(l.text(QStringLiteral("goodno"))) : QString();
  const auto [one, two] =
      poleText(name, qty, BillTotals::lineAmount(qty, l.num(kPrice), d.amount), bill_.totals().total, d);
  hooks_.pole(one, two);
}

LineKeys::Deleted LineKeys::deleteLine() {
  if (bill_.lineCount() == 0) {
    // When the bill had lines before, an empty one still goes on to the reset below and answers
    // Emptied.
    if (!hadLines()) return Deleted::Refused;
  } else {
    const int row = bill_.currentRow();
    if (row < 0) return Deleted::NoLine;
    if (!bill_.removeLine(row)) return Deleted::NoLine;
    db::Cursor& l = bill_.lines();
    const int n = bill_.lineCount();
    if (n > 0) {
      // The others are numbered 1, 2, 3 .. in their order; nothing else of them changes.
      for (int r = 0; r < n; ++r) {
        l.go(r);
        const Decimal no(r + 1);
        if (l.num(kLineNo) != no) {
          l.setValue(kLineNo, no);
          bill_.lineEdited(r);
        }
      }
      bill_.billtotals();
      // The line before the deleted one (the new first line when the first went).
      bill_.goLineNo(Decimal(row > 0 ? row : 1));
      sendCurrentLine();
      return Deleted::Line;
    }
  }
  // No line left: the bill starts over as 二聯 with zero totals.
  bill_.setTaxKind(QString::fromUtf8(kDuplicate));
  bill_.billtotals();
  if (hooks_.pole && poleOn()) hooks_.pole(QString(30, QLatin1Char(' ')), QString(30, QLatin1Char(' ')));
  return Deleted::Emptied;
}

bool LineKeys::giveAway(const QString& kind) {
  // Asked before the row is looked at, so a refusal leaves even the current line as it was.
  if (hooks_.priceRight && !hooks_.priceRight()) return false;
  const int row = bill_.currentRow();
  if (row < 0) {
    if (bill_.lineCount() > 0) bill_.setCurrentRow(0);
    return false;
  }
  db::Cursor& l = bill_.lines();
  l.setValue(kOkind, kind);
  l.setValue(kPrice, Decimal(0));
  bill_.lineEdited(row);
  bill_.billtotals();
  return true;
}

bool LineKeys::repricingMode(const QString& mode) {
  const QString m = mode.trimmed();
  return m == QString::fromUtf8(kModeOrderDisc) || m == QString::fromUtf8(kModeItemDisc) ||
         m == QString::fromUtf8(kModeAllow);
}

// A blank okind, the normal line, may be repriced; trimming lets a kind padded with blanks still
// match.
bool LineKeys::repriceable(const QString& okind) {
  const QString k = okind.trimmed();
  return k != QString::fromUtf8(kGift) && k != QString::fromUtf8(kTreat);
}

bool LineKeys::modeKey(const QString& mode) const {
  // The mode is tested first because the hook shows its own refusal: kModeCustomer must pass
  // without asking.
  if (repricingMode(mode) && hooks_.priceRight && !hooks_.priceRight()) return false;
  return true;
}

bool LineKeys::flavour(const FlavourPad& pad) {
  const int row = bill_.currentRow();
  if (row < 0 || !pad) return false;
  db::Cursor& l = bill_.lines();
  const std::optional<Flavour> got = pad(l.text(QStringLiteral("rem")), l.num(kPrice));
  if (!got) return false;
  // The pad may have moved nothing, but be sure the answer lands on the line it was opened for.
  bill_.setCurrentRow(row);
  l.setValue(QStringLiteral("rem"), text::big5Left(got->rem, 40));
  l.setValue(kPrice, got->price);
  bill_.lineEdited(row);
  bill_.billtotals();
  return true;
}

}  // namespace sp::pos
