#pragma once
// The rights rows of a user of the users form: one row per function of the function list,
// with the ten flags ok0..ok9 and their copy usright ("1"/"0", ok0 first) that the sign-in
// loads; and the 380 optional rights rows (20 main items by 19 sub items). The rules work
// on the form's buffered views (psuseritem_v, psuseritem2_v) and are called without a window.
#include <QList>
#include <QString>
#include <array>

#include "admin/menuitem.h"

namespace sp::db {
class Cursor;
class Database;
}  // namespace sp::db

namespace sp::admin {

class RightsRows {
 public:
  static constexpr int kFlags = 10;
  using Flags = std::array<bool, kFlags>;

  // A rights row as stored.
  struct Saved {
    QString funno, funname;
    Flags flags{};
  };

  explicit RightsRows(QList<MenuFunction> functions);
  const QList<MenuFunction>& functions() const { return functions_; }

  // "ok0" .. "ok9".
  static QString flagField(int n);

  // A new user: every row of the view goes, then one row per function with every right;
  // the view is left on its first row.
  void fillNew(db::Cursor& rights) const;

  // Whether the user's rows lag behind the function list: a function whose number has no
  // row, or whose row carries another name.
  bool needsRebuild(db::Cursor& rights) const;

  // The rows made again from the function list: each takes the flags of the saved row of
  // the same name, or every right when no saved row has that name. Rows of numbers the
  // list does not hold are dropped. The view is left on its first row.
  void rebuild(db::Cursor& rights, const QList<Saved>& saved) const;

  // The user's rights rows as stored in psuseritem, by function number.
  static bool storedRows(db::Database& db, const QString& account, QList<Saved>* rows, QString* error = nullptr);

  // Editing begins: rebuilds from the stored rows when needed. True when it rebuilt.
  bool bringUpToDate(db::Database& db, const QString& account, db::Cursor& rights, QString* error = nullptr) const;

  // Ticks or clears flag n (0..9) of the current row. 可用 (ok0) cleared clears the nine
  // others; ticked while the nine others are all clear ticks them all.
  static void setFlag(db::Cursor& rows, int n, bool on);

  // The ten flags of the current row as "1"/"0", ok0 first.
  static QString rightsString(const db::Cursor& rows);

  // Before the save: on every row usright from its flags, logno the account, logid empty.
  static void stamp(db::Cursor& rows, const QString& account);

 private:
  QList<MenuFunction> functions_;
};

}  // namespace sp::admin
