#pragma once
namespace sp::db {

class Database;

// The clean-up of stopped work (dropping what it made): its statements run and are not watched.
// rollback(), rollbackToSavepoint() and dropping a temporary table are clean-ups of their own.
class CleanUp {
 public:
  explicit CleanUp(Database& db);
  ~CleanUp();
  CleanUp(const CleanUp&) = delete;
  CleanUp& operator=(const CleanUp&) = delete;

 private:
  Database& db_;
};

}  // namespace sp::db
