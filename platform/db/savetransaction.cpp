#include "platform/db/savetransaction.h"

#include "platform/db/cursor.h"
#include "platform/db/database.h"

namespace sp::db {

void SaveTransaction::addCursor(Cursor* cursor, bool forced, bool allRows) {
  Slot s;
  s.cursor = cursor;
  s.forced = forced;
  s.allRows = allRows;
  slots_.append(s);
}

void SaveTransaction::addWork(std::function<bool()> work, QList<Cursor*> touched) {
  Slot s;
  s.work = std::move(work);
  s.touched = std::move(touched);
  slots_.append(s);
}

SaveTransaction::Result SaveTransaction::run() {
  Result r;
  auto revertAll = [&] {
    for (const Slot& s : slots_) {
      if (s.cursor) s.cursor->revertAll();
      for (Cursor* c : s.touched)
        if (c) c->revertAll();
    }
  };
  if (!db_.begin()) {
    r.error = db_.lastError();
    r.failure = db_.lastFailure();
    r.code = QString(slots_.size(), QLatin1Char('0'));
    revertAll();
    return r;
  }
  if (guard_ && !guard_()) {
    if (r.error.isEmpty()) r.error = db_.lastError();
    r.failure = db_.lastFailure();  // None when the guard's own check refused
    db_.rollback();
    r.refused = true;
    r.code = QString(slots_.size(), QLatin1Char('1'));
    return r;
  }
  bool all = true;
  for (int i = 0; i < slots_.size(); ++i) {
    const Slot& s = slots_[i];
    if (!s.cursor && !s.work) {
      r.code += QLatin1Char('1');
      continue;
    }
    // PostgreSQL spoils the whole transaction at the first failed statement, so each slot runs under a
    // savepoint there; SQLite keeps going by itself, and a failed save is rolled back whole anyway.
    const bool guard = !db_.isSqlite();
    const QString sp = QStringLiteral("slot%1").arg(i + 1);
    db_.clearFailure();
    bool ok = !guard || db_.savepoint(sp);
    QString err;
    if (ok) {
      try {
        ok = s.cursor ? s.cursor->write(s.forced, s.allRows, &err) : s.work();
      } catch (const DecimalOverflow&) {
        ok = false;  // an amount that cannot be stored: the save fails whole
        err = QStringLiteral("金額超過允許範圍");
      }
      if (!ok && err.isEmpty()) err = db_.lastError();
      if (guard) {
        if (!ok) db_.rollbackToSavepoint(sp);
        db_.releaseSavepoint(sp);
      }
    } else {
      err = db_.lastError();
    }
    if (!ok && r.error.isEmpty()) r.error = err;
    if (!ok && (r.failure == Failure::None || r.failure == Failure::Other)) r.failure = db_.lastFailure();
    all = all && ok;
    r.code += ok ? QLatin1Char('1') : QLatin1Char('0');
  }
  if (all && db_.commit()) {
    for (const Slot& s : slots_) {
      if (s.cursor) s.cursor->accept();
      for (Cursor* c : s.touched)
        if (c) c->accept();
    }
    r.ok = true;
    return r;
  }
  if (all) {  // the commit itself failed
    r.error = db_.lastError();
    r.failure = db_.lastFailure();
  }
  db_.rollback();
  revertAll();
  return r;
}

}  // namespace sp::db
