#pragma once
namespace sp::db {

class Database;
class Progress;

// While it lives, `progress` (null: nothing changes) watches the connection's statements: SQLite
// calls back from inside a long one, PostgreSQL runs each statement without a result without
// blocking; both keep the window alive through Progress::keepAlive. Once the work is stopped the
// running statement is interrupted (SQLite) or cancelled on the server (PostgreSQL, SQLSTATE
// 57014, not taken for a lost connection) and every later one is refused, all with
// Failure::Cancelled, so that nothing more of the work is written or committed: its owner rolls
// back as after any failure. Scopes nest; the innermost watches.
class ProgressScope {
 public:
  ProgressScope(Database& db, Progress* progress);
  ~ProgressScope();
  ProgressScope(const ProgressScope&) = delete;
  ProgressScope& operator=(const ProgressScope&) = delete;

 private:
  Database& db_;
  Progress* previous_;
};

}  // namespace sp::db
