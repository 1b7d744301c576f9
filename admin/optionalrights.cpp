/*
 * Keeps the fixed grid of 380 rights rows in shape and applies ticks to it. prepare() asks
 * isFullSet() first and rebuilds when the rows are not exactly the numbered set; both take their
 * numbers from funno(), so the check and the rebuild agree. Nothing is stored between calls: the
 * work is done on the caller's cursor, whose position matters because setFlag() acts on the
 * current row.
 */
#include "admin/optionalrights.h"

#include "admin/rightsrows.h"

#include <QHash>
#include <array>

namespace sp::admin {

namespace {

const QString kFunno = QStringLiteral("funno");
const QString kFunname = QStringLiteral("funname");
const QString kMenucol = QStringLiteral("menucol");
const QString kMenurow = QStringLiteral("menurow");

struct Kept {
  QString funname;
  std::array<bool, OptionalRights::kFlags> flags{};
};

// Visits the visible rows from the top, leaving the cursor where it was.
template <typename Fn>
void eachRow(db::Cursor& c, Fn fn) {
  const int keep = c.recno();
  for (bool ok = c.first(); ok; ok = c.next()) fn(c);
  if (keep == 0 || !c.goRecno(keep)) c.first();
}

}  // namespace

QString OptionalRights::funno(int main, int sub) {
  return QStringLiteral("%1-%2").arg(main, 2, 10, QLatin1Char('0')).arg(sub, 2, 10, QLatin1Char('0'));
}

QString OptionalRights::flagField(int flag) { return QStringLiteral("ok%1").arg(flag); }

bool OptionalRights::isFullSet(const db::Cursor& rows) {
  if (rows.count() != kRows) return false;
  // The check has to walk the rows, so constness is cast away and the position is put back before
  // returning.
  auto& c = const_cast<db::Cursor&>(rows);
  const int keep = c.recno();
  bool same = true;
  int i = 0;
  for (bool ok = c.first(); ok && same; ok = c.next(), ++i) {
    // Turns the running index into the pair, sub item running fastest: i = 18 gives 01-19, i = 19
    // gives 02-01, i = 379 gives 20-19.
    const int m = i / kSubItems + 1, s = i % kSubItems + 1;
    same = c.text(kFunno) == funno(m, s) && c.num(kMenucol).toLongLong() == m && c.num(kMenurow).toLongLong() == s;
  }
  if (keep == 0 || !c.goRecno(keep)) c.go(-1);
  return same;
}

void OptionalRights::prepare(db::Cursor& c, forms::EditState state) {
  if (forms::inputOpen(state) && !isFullSet(c)) {
    // The first row of each number keeps its flags and description.
    QHash<QString, Kept> kept;
    for (bool ok = c.first(); ok; ok = c.next()) {
      const QString no = c.text(kFunno).trimmed();
      if (no.isEmpty() || kept.contains(no)) continue;
      Kept k;
      k.funname = c.text(kFunname);
      for (int f = 0; f < kFlags; ++f) k.flags[f] = c.flag(flagField(f));
      kept.insert(no, k);
    }
    c.first();
    while (!c.eof()) {
      // The state must be read before remove(). After an appended row is removed the loop does not
      // step on, while for any other row next() is needed to get past it.
      const bool appended = c.state() == db::RowState::Appended;
      c.remove();
      if (!appended) c.next();
    }
    for (int m = 1; m <= kMainItems; ++m) {
      for (int s = 1; s <= kSubItems; ++s) {
        const QString no = funno(m, s);
        c.append();
        c.setValue(kFunno, no);
        c.setValue(kMenucol, m);
        c.setValue(kMenurow, s);
        // A number that had no row before starts with an empty description and all ten flags
        // false.
        const auto k = kept.constFind(no);
        c.setValue(kFunname, k == kept.cend() ? QString() : k->funname);
        for (int f = 0; f < kFlags; ++f) c.setValue(flagField(f), QVariant(k != kept.cend() && k->flags[f]));
      }
    }
  }
  c.first();
}

void OptionalRights::setFlag(db::Cursor& c, int flag, bool on) { RightsRows::setFlag(c, flag, on); }

bool OptionalRights::invertColumn(db::Cursor& rows, int flag, forms::EditState state) {
  if (!forms::inputOpen(state) || flag < 0 || flag >= kFlags) return false;
  const QString field = flagField(flag);
  eachRow(rows, [&](db::Cursor& c) {
    // The new value is worked out once per row, so with flag 0 the nine others follow ok0 whatever
    // they held before.
    const bool v = !c.flag(field);
    c.setValue(field, QVariant(v));
    if (flag == 0)
      for (int f = 1; f < kFlags; ++f) c.setValue(flagField(f), QVariant(v));
  });
  return true;
}

}  // namespace sp::admin
