#pragma once
// The save of a screen: one transaction over a header cursor, its line cursors and the postings
// the save names. Every slot is attempted even after one fails; the result has one "1" (written
// or skipped) or "0" (failed) per slot in order. On any failure everything is rolled back and
// every cursor involved is reverted; on success every cursor takes its written rows as fetched.
#include <QList>
#include <QString>
#include <functional>

#include "platform/db/database.h"

namespace sp::db {

class Cursor;

class SaveTransaction {
 public:
  explicit SaveTransaction(Database& db) : db_(db) {}

  // A cursor slot; a null cursor is a blank slot that counts as written.
  void addCursor(Cursor* cursor, bool forced, bool allRows = true);
  // A slot of statements (postings, counter takes ...); `touched` cursors are reverted on failure too.
  void addWork(std::function<bool()> work, QList<Cursor*> touched = {});
  // A check run inside the transaction before any slot (a key the rows need must still be free);
  // false rolls back and keeps every buffer as it is, so that the user's typing stays.
  void setGuard(std::function<bool()> guard) { guard_ = std::move(guard); }

  struct Result {
    bool ok = false;
    QString code;          // "11011111111"
    QString error;         // the first failure, for the log
    bool refused = false;  // the guard refused: nothing written, nothing reverted
    // Why it failed, for the user: the most telling failure of the statements (a full disk
    // rather than the statements the lost write spoiled after it).
    Failure failure = Failure::None;
  };
  Result run();

 private:
  struct Slot {
    Cursor* cursor = nullptr;
    bool forced = false, allRows = true;
    std::function<bool()> work;
    QList<Cursor*> touched;
  };
  Database& db_;
  QList<Slot> slots_;
  std::function<bool()> guard_;
};

}  // namespace sp::db
