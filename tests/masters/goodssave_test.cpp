// Several workstations saving new goods at once, each on its own connection in its own
// thread: serial or group numbering on two of them, codes typed by hand on a third that land
// on the same codes. The goods table has no unique key; the check inside each save's
// transaction must keep every code single, and a refused save must keep its row.
#include <QThread>

#include <atomic>
#include <functional>

#include "masters/goods/goodscode.h"
#include "masters/goods/goodsrecord.h"
#include "masters_fixture.h"
#include "platform/db/savetransaction.h"

namespace sp::masters::test {
namespace {

// Each thread fills its own Outcome, and the test reads it after the thread has ended, so no lock
// is needed. An error is set when the connection or the cursor could not be opened, before any
// save was tried.
struct Outcome {
  int stored = 0;
  int refused = 0;
  bool rowsKept = true;
  QString error;
};

// Makes `saves` goods rows; `code` gives the code of attempt n (empty: try again later).
Outcome workstation(const sp::test::TestDatabase& tdb, const QString& name, int saves,
                    const std::function<QString(db::Database&, int attempt)>& code) {
  Outcome out;
  QString err;
  // The connection is opened inside the calling thread and used there alone; sharing one would put
  // all saves in the same session and remove the contention under test.
  auto d = tdb.connect(&err);
  if (!d) {
    out.error = err;
    return out;
  }
  // The condition "1 = 0" matches no row, so the cursor starts empty and serves just to append.
  auto c = db::Cursor::openTable(*d, QStringLiteral("goods"), db::Buffering::Row, &err, QStringLiteral("1 = 0"));
  if (!c) {
    out.error = err;
    return out;
  }
  int attempt = 0;
  // The round limit, 600 for 12 saves, keeps a counter that stays busy or a code that is refused
  // again and again from looping without end. If it runs out, stored falls short and the caller's
  // check fails.
  for (int guard = 0; out.stored < saves && guard < saves * 50; ++guard) {
    const QString typed = QStringLiteral("%1-%2").arg(name).arg(attempt);
    c->append();
    c->setValue(QStringLiteral("goodname"), typed);
    const QString goodno = code(*d, attempt);
    if (goodno.isEmpty()) {  // the counter was busy
      c->revert();
      continue;
    }
    c->setValue(QStringLiteral("goodno"), goodno);
    db::SaveTransaction tx(*d);
    tx.addCursor(c.get(), false, false);
    // Starts as Failed so that a save which ends before its guard has run is not counted below as
    // a duplicate code.
    CodeCheck check = CodeCheck::Failed;
    // The guard runs inside the save's transaction and lets the write go on for Free alone. It
    // leaves its finding in check, because the result of run() tells that the save was refused but
    // not why.
    tx.setGuard([&] {
      check = checkGoodsCodeInTransaction(*d, goodno);
      return check == CodeCheck::Free;
    });
    const db::SaveTransaction::Result r = tx.run();
    if (r.ok) {
      ++out.stored;
      ++attempt;
      continue;
    }
    // Only a refusal for a stored code counts as an attempt used up. After another failure the
    // attempt number stays, and the same name is tried again with a newly fetched code.
    if (r.refused && check == CodeCheck::Stored) {
      ++out.refused;
      ++attempt;
      // Nothing written, nothing reverted: the row is still there as typed.
      out.rowsKept = out.rowsKept && c->state() == db::RowState::Appended &&
                     c->text(QStringLiteral("goodname")) == typed && c->text(QStringLiteral("goodno")) == goodno;
    }
    // The refused or failed row is still in the buffer here and is dropped before the next append.
    // The tests before it skip the revert when no appended row is left.
    if (!c->eof() && c->state() == db::RowState::Appended) c->revert();
  }
  return out;
}

// run() sets three threads racing, so its order of events differs from run to run and it checks
// just the end state. The tests that need one exact order, such as a code stored between numbering
// and write, step through it in a single thread instead.
class ConcurrentGoodsSaves : public MastersDb {
 protected:
  // Runs the workstations at once and checks the table.
  // The typing workstation types the code that follows the highest one stored: the code the
  // numbering workstations are about to take.
  void run(const std::function<QString(db::Database&, int)>& numbered, const QString& prefix, int digits, int saves) {
    // With prefix "AB" and 4 digits, a highest code of "AB0007" gives 7 and then "AB0008". An
    // empty table gives a null, read as 0, and so "AB0001". MAX compares text, which orders the
    // codes rightly because they are padded to one width.
    auto typedCode = [&](db::Database& d) {
      const QVariant top =
          d.scalar(QStringLiteral("SELECT MAX(goodno) FROM %1 WHERE goodno LIKE ?").arg(d.qualified("ST", "goods")),
                   {prefix + QStringLiteral("%")});
      const int n = top.toString().trimmed().mid(prefix.size()).toInt();
      return prefix + QStringLiteral("%1").arg(n + 1, digits, 10, QLatin1Char('0'));
    };
    tdb_->setBusyTimeout(db::ConnectionSettings{}.busyTimeoutMs);
    Outcome a, b, typed;
    // A starting gate: each thread counts itself in and spins until all three have arrived, so
    // that one cannot finish before the others begin. The 3 must match the number of threads
    // started, or they would wait for ever.
    std::atomic<int> ready{0};
    auto start = [&ready] {
      ++ready;
      while (ready < 3) QThread::yieldCurrentThread();
    };
    auto* t1 = QThread::create([&] {
      start();
      a = workstation(*tdb_, "A", saves, numbered);
    });
    auto* t2 = QThread::create([&] {
      start();
      b = workstation(*tdb_, "B", saves, numbered);
    });
    auto* t3 = QThread::create([&] {
      start();
      typed = workstation(*tdb_, "T", saves, [&](db::Database& d, int) { return typedCode(d); });
    });
    for (QThread* t : {t1, t2, t3}) t->start();
    // The threads write to locals of this function by reference, so they must all have ended
    // before the outcomes are read or the function returns.
    for (QThread* t : {t1, t2, t3}) {
      t->wait();
      delete t;
    }
    for (const Outcome* o : {&a, &b, &typed}) {
      EXPECT_TRUE(o->error.isEmpty()) << o->error.toStdString();
      EXPECT_EQ(o->stored, saves);
      EXPECT_TRUE(o->rowsKept);
    }
    QList<QVariantList> dupes;
    ASSERT_TRUE(db_->select(QStringLiteral("SELECT goodno, COUNT(*) FROM %1 GROUP BY goodno HAVING COUNT(*) > 1")
                                .arg(db_->qualified("ST", "goods")),
                            {}, &dupes));
    // The message takes the first duplicate, but it is evaluated only when the check fails, so an
    // empty list is never read.
    EXPECT_TRUE(dupes.isEmpty()) << dupes.first().first().toString().toStdString();
    // Together with the duplicate check this shows that no save was lost: 12 saves on each of
    // three workstations must leave 36 rows.
    EXPECT_EQ(db_->scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(db_->qualified("ST", "goods"))).toInt(),
              3 * saves);
  }
};

TEST_P(ConcurrentGoodsSaves, SerialNumbersAndTypedCodesNeverStoreACodeTwice) {
  ASSERT_TRUE(frame::set2mark(122, 1, "0"));
  ASSERT_TRUE(frame::set2mark(123, 1, "0"));
  // Serial codes have six digits. Prefix "0" with five more digits lets the typing workstation
  // build the same shape, "000013" after "000012".
  run(
      [](db::Database& d, int) {
        const frame::CounterResult r = goodsCodeAtSave(true, QString(), &d);
        return r.ok() ? r.number : QString();
      },
      QStringLiteral("0"), 5, 12);
}

TEST_P(ConcurrentGoodsSaves, GroupNumbersAndTypedCodesNeverStoreACodeTwice) {
  ASSERT_TRUE(frame::set2mark(122, 1, "2"));
  ASSERT_TRUE(frame::set2mark(239, 1, "4"));
  // "?AB" asks for the next number of group AB. The prefix and four digits passed to run() make
  // typed codes of the same form, so they collide with the numbered ones.
  run(
      [](db::Database& d, int) {
        const frame::CounterResult r = goodsCodeAtSave(true, QStringLiteral("?AB"), &d);
        return r.ok() ? r.number : QString();
      },
      QStringLiteral("AB"), 4, 12);
}

// The numbering took a code that another workstation stores before this save writes it.
TEST_P(ConcurrentGoodsSaves, ANumberedCodeStoredMeanwhileIsRefusedAndTheNextNumberIsSaved) {
  const struct {
    const char* scheme;
    const char* typed;
    const char* first;
    const char* second;
  } cases[] = {{"0", "", "000001", "000002"}, {"2", "?AB", "AB0001", "AB0002"}};
  ASSERT_TRUE(frame::set2mark(123, 1, "0"));
  ASSERT_TRUE(frame::set2mark(239, 1, "4"));
  for (const auto& k : cases) {
    SCOPED_TRACE(k.scheme);
    clear("goods");
    ASSERT_TRUE(frame::set2mark(122, 1, QLatin1String(k.scheme)));
    QString err;
    auto other = tdb_->connect(&err);
    ASSERT_TRUE(other) << err.toStdString();
    auto c = db::Cursor::openTable(*db_, "goods", db::Buffering::Row, &err, "1 = 0");
    c->append();
    c->setValue("goodname", "mine");
    // Takes a number and puts it in the buffered row without writing it. The gap between this and
    // write() is where the other workstation's row is stored.
    auto saveNumbered = [&] {
      const frame::CounterResult r = goodsCodeAtSave(true, QLatin1String(k.typed), db_.get());
      EXPECT_TRUE(r.ok());
      c->setValue("goodno", r.number);
      return r.number;
    };
    auto write = [&](const QString& code) {
      db::SaveTransaction tx(*db_);
      tx.addCursor(c.get(), false, false);
      tx.setGuard([&] { return checkGoodsCodeInTransaction(*db_, code) == CodeCheck::Free; });
      return tx.run();
    };
    const QString taken = saveNumbered();
    EXPECT_EQ(taken, QLatin1String(k.first));
    add("goods", {{"goodno", k.first}, {"goodname", "theirs"}});  // the other workstation, typed
    const db::SaveTransaction::Result refused = write(taken);
    EXPECT_TRUE(refused.refused);
    EXPECT_EQ(c->state(), db::RowState::Appended);
    EXPECT_EQ(c->text("goodname"), "mine");
    // The argument is evaluated first, so the row has its new number before the save begins. The
    // counter has already passed the first code and gives the second, and the refused row is saved
    // without being typed again.
    EXPECT_TRUE(write(saveNumbered()).ok);
    EXPECT_EQ(pairs("goods", "goodno", "goodname"),
              QStringList({QString::fromLatin1(k.first) + "=theirs", QString::fromLatin1(k.second) + "=mine"}));
    if (QString::fromLatin1(k.scheme) == "2") clear("goodkseq");
  }
}

TEST_P(ConcurrentGoodsSaves, OneTypedCodeFromTwoWorkstationsIsStoredOnce) {
  QString err;
  auto first = tdb_->connect(&err);
  auto second = tdb_->connect(&err);
  ASSERT_TRUE(first && second) << err.toStdString();
  auto c1 = db::Cursor::openTable(*first, "goods", db::Buffering::Row, &err, "1 = 0");
  auto c2 = db::Cursor::openTable(*second, "goods", db::Buffering::Row, &err, "1 = 0");
  // Both buffers hold K1 before either is saved, so a check made while typing would have passed on
  // both sides.
  for (auto* c : {c1.get(), c2.get()}) {
    c->append();
    c->setValue("goodno", "K1");
  }
  c2->setValue("goodname", "second");
  auto save = [](db::Database& d, db::Cursor* c) {
    db::SaveTransaction tx(d);
    tx.addCursor(c, false, false);
    tx.setGuard([&] { return checkGoodsCodeInTransaction(d, "K1") == CodeCheck::Free; });
    return tx.run();
  };
  EXPECT_TRUE(save(*first, c1.get()).ok);
  const db::SaveTransaction::Result r = save(*second, c2.get());
  EXPECT_FALSE(r.ok);
  EXPECT_TRUE(r.refused);
  EXPECT_EQ(c2->state(), db::RowState::Appended);
  EXPECT_EQ(c2->text("goodname"), "second");
  // The first row was saved without a name, so "K1=" proves that the row kept is the first
  // workstation's and that "second" was not written over it.
  EXPECT_EQ(pairs("goods", "goodno", "goodname"), QStringList{"K1="});
}

MASTERS_BACKENDS(ConcurrentGoodsSaves);

}  // namespace
}  // namespace sp::masters::test
