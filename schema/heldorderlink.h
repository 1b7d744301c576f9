#pragma once
#include <QString>

namespace sp::db {
class Cursor;
class Database;
}  // namespace sp::db

namespace sp::schema {

// The bill's link to the held order recalled into it.
class HeldOrderLink {
 public:
  // Brings the held order into the bill: its header fields, its lines in place of the bill's (keys
  // kept), imaxno = their highest key; the bill keeps its own number. false, bill untouched, when
  // the order is no longer held.
  bool recall(db::Database& db, const QString& key, db::Cursor& header, db::Cursor& lines, QString* error = nullptr);
  QString key() const { return key_; }
  bool linked() const { return !key_.isEmpty(); }
  // Work of the bill's save transaction: deletes the held order. Fails when it is no longer there
  // (another counter paid it); true when nothing is linked.
  bool pay(db::Database& db, QString* error = nullptr) const;
  // After the bill's save committed.
  void paid() { key_.clear(); }
  // Clearing the bill: it forgets the order, which stays on its desk.
  void clear() { key_.clear(); }

 private:
  QString key_;
};

}  // namespace sp::schema
