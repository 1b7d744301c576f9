/*
 * Keeps a user's rights rows in step with the function list and the ten flags in step with each
 * other. When editing begins, the view is compared with the list and, if it lags, emptied and
 * refilled with flags carried over from the stored rows. Before saving, the flags are condensed
 * into usright. The methods move the cursor they are given, and those that refill or stamp rows
 * leave it on the first one.
 */
#include "admin/rightsrows.h"

#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/text/big5.h"

namespace sp::admin {

namespace {

// List entries are cut to these widths before being compared with rows. Without the cut, a longer
// name would differ from its own stored row each time and force a rebuild at every edit.
constexpr int kFunnoWidth = 5;
constexpr int kFunnameWidth = 30;

// Every row of the view goes (the save deletes the stored ones).
void removeAll(db::Cursor& c) {
  c.first();
  while (!c.eof()) {
    // The state is read before the removal: an appended row is gone at once and the cursor needs
    // no step, while a stored row is only marked and must be stepped over.
    const bool appended = c.state() == db::RowState::Appended;
    c.remove();
    if (!appended) c.next();
  }
}

// What a function's number and name become in their fields.
QString storedNumber(const QString& funno) { return text::big5Left(funno.trimmed(), kFunnoWidth).trimmed(); }
QString storedName(const QString& funname) { return text::rtrim(text::big5Left(funname, kFunnameWidth)); }

RightsRows::Flags flagsOf(const db::Cursor& c) {
  RightsRows::Flags f{};
  for (int i = 0; i < RightsRows::kFlags; ++i) f[i] = c.flag(RightsRows::flagField(i));
  return f;
}

void appendFunction(db::Cursor& c, const MenuFunction& fn, const RightsRows::Flags& flags) {
  c.append();
  c.setValue(QStringLiteral("funno"), fn.funno);
  c.setValue(QStringLiteral("funname"), fn.funname);
  c.setValue(QStringLiteral("rem"), fn.rem);
  c.setValue(QStringLiteral("menucol"), fn.menucol);
  c.setValue(QStringLiteral("menurow"), fn.menurow);
  for (int i = 0; i < RightsRows::kFlags; ++i) c.setValue(RightsRows::flagField(i), QVariant(flags[i]));
}

RightsRows::Flags allOn() {
  RightsRows::Flags f;
  f.fill(true);
  return f;
}

}  // namespace

RightsRows::RightsRows(QList<MenuFunction> functions) : functions_(std::move(functions)) {}

QString RightsRows::flagField(int n) { return QStringLiteral("ok") + QString::number(n); }

void RightsRows::fillNew(db::Cursor& rights) const {
  removeAll(rights);
  for (const MenuFunction& fn : functions_) appendFunction(rights, fn, allOn());
  rights.first();
}

// Moves the cursor: locate leaves it on the row found, whose name is then compared. Only the
// list's functions are looked up, so a surplus row alone does not cause a rebuild.
bool RightsRows::needsRebuild(db::Cursor& rights) const {
  for (const MenuFunction& fn : functions_) {
    const QString number = storedNumber(fn.funno);
    if (!rights.locate([&](const db::Cursor& c) { return c.text(QStringLiteral("funno")).trimmed() == number; }))
      return true;
    if (text::rtrim(rights.text(QStringLiteral("funname"))) != storedName(fn.funname)) return true;
  }
  return false;
}

// Flags follow the name, not the number: a function moved from 00101 to 00205 under the same name
// keeps its flags. With duplicate names the first saved row wins.
void RightsRows::rebuild(db::Cursor& rights, const QList<Saved>& saved) const {
  removeAll(rights);
  for (const MenuFunction& fn : functions_) {
    const QString name = storedName(fn.funname);
    Flags flags = allOn();
    for (const Saved& s : saved)
      if (text::rtrim(s.funname) == name) {
        flags = s.flags;
        break;
      }
    appendFunction(rights, fn, flags);
  }
  rights.first();
}

bool RightsRows::storedRows(db::Database& db, const QString& account, QList<Saved>* rows, QString* error) {
  rows->clear();
  const QString key = text::rtrim(account);
  auto c = db::Cursor::openTable(db, QStringLiteral("psuseritem"), db::Buffering::Row, error,
                                 QStringLiteral("logno = ?"), {key}, {QStringLiteral("funno")});
  if (!c) return false;
  for (c->first(); !c->eof(); c->next()) {
    // Compares again in code, so only rows whose logno equals the key, trailing blanks aside, are
    // kept, however loosely the database compares.
    if (text::rtrim(c->text(QStringLiteral("logno"))) != key) continue;
    rows->append({c->text(QStringLiteral("funno")), c->text(QStringLiteral("funname")), flagsOf(*c)});
  }
  return true;
}

// The stored rows are read before the view is emptied, so a failed read leaves the view's rows as
// they were. False means either that no rebuild was needed or that the read failed; the error text
// tells which.
bool RightsRows::bringUpToDate(db::Database& db, const QString& account, db::Cursor& rights, QString* error) const {
  bool rebuilt = false;
  if (needsRebuild(rights)) {
    QList<Saved> saved;
    if (!storedRows(db, account, &saved, error)) {
      rights.first();
      return false;
    }
    rebuild(rights, saved);
    rebuilt = true;
  }
  rights.first();
  return rebuilt;
}

void RightsRows::setFlag(db::Cursor& rows, int n, bool on) {
  if (rows.eof() || n < 0 || n >= kFlags) return;
  rows.setValue(flagField(n), QVariant(on));
  // Flags 1 to 9 act on themselves alone; only ok0 reaches the others.
  if (n != 0) return;
  if (!on) {
    for (int i = 1; i < kFlags; ++i) rows.setValue(flagField(i), QVariant(false));
    return;
  }
  for (int i = 1; i < kFlags; ++i)
    if (rows.flag(flagField(i))) return;  // some right is set: the others stay as they are
  for (int i = 1; i < kFlags; ++i) rows.setValue(flagField(i), QVariant(true));
}

QString RightsRows::rightsString(const db::Cursor& rows) {
  // With only ok0 and ok2 set the result is 1010000000.
  QString s;
  for (int i = 0; i < kFlags; ++i) s += rows.flag(flagField(i)) ? QLatin1Char('1') : QLatin1Char('0');
  return s;
}

// Belongs after the last flag change, since usright is a snapshot and a later setFlag does not
// refresh it.
void RightsRows::stamp(db::Cursor& rows, const QString& account) {
  const QString key = text::rtrim(account);
  for (bool ok = rows.first(); ok; ok = rows.next()) {
    rows.setValue(QStringLiteral("usright"), rightsString(rows));
    rows.setValue(QStringLiteral("logno"), key);
    rows.setValue(QStringLiteral("logid"), QString());
  }
  rows.first();
}

}  // namespace sp::admin
