/*
 * Holds one bill as two cursors passed in by the caller, the header row and the lines, and turns
 * each edit into a cursor write followed by a signal. The lines cursor's own position serves as
 * the current line, so walking the lines also moves the selection. Totals are computed from the
 * lines and the tax kind, cached in totals_ and, by billtotals(), written to the header. Neither
 * setTaxKind() nor the line edits recompute them, so the caller runs billtotals() afterwards.
 */
#include "pos/rules/orderbill.h"

#include "frame/settings/settingscatalog.h"
#include "platform/db/cursor.h"

namespace sp::pos {

OrderBill::OrderBill(db::Database& db, db::Cursor& header, db::Cursor& lines, QObject* parent)
    : QObject(parent), db_(db), header_(header), lines_(lines), dec_(Decimals::fromSettings()) {}

void OrderBill::setTaxKind(const QString& kind) {
  taxKind_ = kind.trimmed();
  emit fieldChanged(QStringLiteral("稅別"));
}

QVariant OrderBill::field(const QString& name) const { return header_.eof() ? QVariant() : header_.value(name); }
QString OrderBill::text(const QString& name) const { return header_.eof() ? QString() : header_.text(name); }
Decimal OrderBill::num(const QString& name) const { return header_.eof() ? Decimal(0) : header_.num(name); }

// Without a header row the write is dropped and no signal goes out.
void OrderBill::setField(const QString& name, const QVariant& value) {
  if (header_.eof()) return;
  header_.setValue(name, value);
  emit fieldChanged(name);
}

int OrderBill::lineCount() const { return lines_.count(); }

int OrderBill::currentRow() const { return lines_.eof() ? -1 : lines_.position(); }

void OrderBill::setCurrentRow(int row) {
  if (row < 0 || row >= lines_.count()) return;
  if (lines_.position() == row) return;
  lines_.go(row);
  emit currentChanged(row);
}

bool OrderBill::goLineNo(const Decimal& lineNo) {
  for (int r = 0; r < lines_.count(); ++r) {
    lines_.go(r);
    if (lines_.num(QStringLiteral("line_no")) == lineNo) {
      emit currentChanged(r);
      return true;
    }
  }
  return false;
}

int OrderBill::appendLine() {
  lines_.append();
  const int row = lines_.position();
  emit lineInserted(row);
  emit currentChanged(row);
  return row;
}

void OrderBill::lineEdited(int row) {
  if (row >= 0) emit lineChanged(row);
}

bool OrderBill::removeLine(int row) {
  if (row < 0 || row >= lines_.count()) return false;
  // The cursor deletes the row it stands on, so it moves there first.
  lines_.go(row);
  if (!lines_.remove()) return false;
  emit lineRemoved(row);
  const int n = lines_.count();
  if (n > 0) {
    // With three lines, removing row 2 leaves n = 2 and selects row 1; removing row 0 selects the
    // new row 0.
    const int next = row < n ? row : n - 1;
    lines_.go(next);
    emit currentChanged(next);
  } else {
    emit currentChanged(-1);
  }
  return true;
}

void OrderBill::linesReplaced() {
  emit linesReset();
  emit currentChanged(currentRow());
}

Totals OrderBill::billtotals() {
  totals_ = BillTotals::compute(lines_, taxKind_, dec_);
  if (!header_.eof()) {
    // Written straight to the cursor, so these three fields raise totalsChanged but no
    // fieldChanged.
    header_.setValue(QStringLiteral("amount"), totals_.amount);
    header_.setValue(QStringLiteral("tax"), totals_.tax);
    header_.setValue(QStringLiteral("tamount"), totals_.total);
  }
  emit totalsChanged();
  return totals_;
}

Totals OrderBill::recount() {
  const Totals t = BillTotals::compute(lines_, taxKind_, dec_);
  totals_.lines = t.lines;
  totals_.qty = t.qty;
  // The money comes back from the header, so a stored bill keeps its figures even where the lines
  // would now add up differently.
  totals_.amount = num(QStringLiteral("amount"));
  totals_.tax = num(QStringLiteral("tax"));
  totals_.total = num(QStringLiteral("tamount"));
  emit totalsChanged();
  return totals_;
}

}  // namespace sp::pos
