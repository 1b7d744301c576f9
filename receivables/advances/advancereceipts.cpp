/*
 * Saves and deletes advance receipts together with their cheque register row and their balance
 * posting. A save checks the closing date and the customer, then runs one transaction: the guard
 * takes a number for a new receipt, the first step writes the receipt row and keeps the version it
 * replaces, and the next two use that version to move the cheque and to post old against new. A
 * delete follows the same order with no new version. The steps share the record, the kept version
 * and one error text, so their order matters.
 */
#include "receivables/advances/advancereceipts.h"

#include "frame/messages/msgbox.h"
#include "frame/procedures/format.h"
#include "frame/settings/globals.h"
#include "frame/settings/settingscatalog.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/db/savetransaction.h"
#include "platform/db/values.h"
#include "platform/text/big5.h"
#include "platform/text/literals.h"
#include "schema/balances.h"

namespace sp::receivables {

namespace st = frame::setting;
using db::Cursor;

namespace {

using sp::text::U;
const QString kPreout = QStringLiteral("preout");
const QString kCheckin = QStringLiteral("checkin");

// Leaves preamt out, as fill works it out again from the two parts. A column added to fill needs
// its line here too, or the stored version handed to the later steps lacks it.
AdvanceRecord recordOf(const Cursor& c) {
  AdvanceRecord r;
  r.cashino = c.text(QStringLiteral("cashino"));
  r.datadate = c.date(QStringLiteral("datadate"));
  r.ctmno = c.text(QStringLiteral("ctmno"));
  r.curtype = c.text(QStringLiteral("curtype"));
  r.exrate = c.num(QStringLiteral("exrate"));
  r.cashpay = c.num(QStringLiteral("cashpay"));
  r.chkpay = c.num(QStringLiteral("chkpay"));
  r.salcno = c.text(QStringLiteral("salcno"));
  r.otradeno = c.text(QStringLiteral("otradeno"));
  r.titleno = c.text(QStringLiteral("titleno"));
  r.checkno = c.text(QStringLiteral("checkno"));
  r.amount = c.num(QStringLiteral("amount"));
  r.cashdate = c.date(QStringLiteral("cashdate"));
  r.outplace = c.flag(QStringLiteral("outplace"));
  r.paybank = c.text(QStringLiteral("paybank"));
  r.accno = c.text(QStringLiteral("accno"));
  r.rem = c.text(QStringLiteral("rem"));
  return r;
}

// Tries every column even after one fails, since &= does not stop early, and reports false if any
// value was not accepted.
bool fill(Cursor& c, const AdvanceRecord& r) {
  bool ok = true;
  ok &= c.setValue(QStringLiteral("cashino"), r.cashino);
  ok &= c.setValue(QStringLiteral("datadate"), QVariant(r.datadate));
  ok &= c.setValue(QStringLiteral("ctmno"), r.ctmno);
  ok &= c.setValue(QStringLiteral("curtype"), r.curtype);
  ok &= c.setValue(QStringLiteral("exrate"), r.exrate);
  ok &= c.setValue(QStringLiteral("cashpay"), r.cashpay);
  ok &= c.setValue(QStringLiteral("chkpay"), r.chkpay);
  ok &= c.setValue(QStringLiteral("preamt"), schema::advanceTotal(r.cashpay, r.chkpay));
  ok &= c.setValue(QStringLiteral("salcno"), r.salcno);
  ok &= c.setValue(QStringLiteral("otradeno"), r.otradeno);
  ok &= c.setValue(QStringLiteral("titleno"), r.titleno);
  ok &= c.setValue(QStringLiteral("checkno"), r.checkno);
  ok &= c.setValue(QStringLiteral("amount"), r.amount);
  ok &= c.setValue(QStringLiteral("cashdate"), QVariant(r.cashdate));
  ok &= c.setValue(QStringLiteral("outplace"), QVariant(r.outplace));
  ok &= c.setValue(QStringLiteral("paybank"), r.paybank);
  ok &= c.setValue(QStringLiteral("accno"), r.accno);
  ok &= c.setValue(QStringLiteral("rem"), r.rem);
  return ok;
}

// The values are matched by position, so their order must follow the fields of
// schema::AdvanceReceipt.
schema::AdvanceReceipt postingOf(const AdvanceRecord& r) {
  return schema::AdvanceReceipt{r.cashino, r.ctmno, r.curtype, r.salcno, schema::advanceTotal(r.cashpay, r.chkpay),
                                r.exrate};
}

bool fail(QString* error, const QString& why) {
  if (error) *error = why;
  return false;
}

}  // namespace

// Nothing comes back for a blank number, a failed open or a number not stored; the error text is
// what tells a failure from the other two.
std::optional<AdvanceRecord> loadAdvanceRecord(db::Database& db, const QString& cashino, QString* error) {
  if (db::keyText(cashino).isEmpty()) return std::nullopt;
  auto c = Cursor::openByKey(db, kPreout, QStringLiteral("cashino"), db::keyText(cashino), error);
  if (!c || !c->first()) return std::nullopt;
  return recordOf(*c);
}

frame::CounterResult peekAdvanceNumber(db::Database& db, const QDate& date) {
  // Only a preview: a full serial is said once, by the save that refuses it.
  const frame::ScopedMessageSink quiet([](const frame::Message& m) {
    // OkCancel and RetryCancel messages get Cancel and the other kinds OK, so the peek goes on
    // without waiting for the user.
    return int(m.kind == frame::MsgKind::OkCancel || m.kind == frame::MsgKind::RetryCancel ? frame::kMsgCancel
                                                                                           : frame::kMsgOk);
  });
  return frame::nextNumber(frame::NumberKind::AdvanceReceipt, frame::CounterMode::Peek,
                           date.isValid() ? date : frame::globals().xtoday, &db);
}

Decimal keptRate(const Decimal& rate, const Decimal& currencyRate) { return rate.isZero() ? currencyRate : rate; }

// A blank cashino gives true as well, since the test is for anything other than the advance mark.
bool ChequeOnFile::ofCashReceipt() const { return db::keyText(cashino) != QLatin1String(kAdvanceCheque); }

std::optional<ChequeOnFile> findCheque(db::Database& db, const QString& checkno, QString* error) {
  if (db::keyText(checkno).isEmpty()) return std::nullopt;
  auto c = Cursor::openByKey(db, kCheckin, QStringLiteral("checkno"), db::keyText(checkno), error);
  if (!c || !c->first()) return std::nullopt;
  ChequeOnFile f;
  f.cashino = c->text(QStringLiteral("cashino"));
  f.ctmno = c->text(QStringLiteral("ctmno"));
  f.paybank = c->text(QStringLiteral("paybank"));
  f.accno = c->text(QStringLiteral("accno"));
  f.amount = c->num(QStringLiteral("amount"));
  f.cashdate = c->date(QStringLiteral("cashdate"));
  f.outplace = c->flag(QStringLiteral("outplace"));
  return f;
}

// Up to two questions: an unregistered cheque gives none, one of the same customer gives the
// first, one of another customer gives both. Codes are compared through keyText on both sides.
QStringList chequeQuestions(const std::optional<ChequeOnFile>& cheque, const QString& ctmno) {
  if (!cheque) return {};
  QStringList q{U(kMsgChequeExists)};
  if (db::keyText(cheque->ctmno) != db::keyText(ctmno)) q << U(kMsgChequeOtherCustomer);
  return q;
}

AdvanceReceipts::AdvanceReceipts(db::Database& db, int decimals) : db_(db), decimals_(decimals) {}

// Takes the running setting when it is a whole number of 0 or more: camodec "2" gives 2. Blank or
// "-1" falls through to the stored setting, amtdec or altdec as amountDecimals says, and if that
// is no better the result is 0.
int AdvanceReceipts::settingsDecimals() {
  const QString d = frame::globals().camodec.trimmed();
  bool ok = false;
  const int n = d.toInt(&ok);
  if (ok && n >= 0) return n;
  const QString s =
      st::amountDecimals() == st::AmountDecimals::Standard ? st::stored(st::amtdec) : st::stored(st::altdec);
  const int m = s.trimmed().toInt(&ok);
  return ok && m >= 0 ? m : 0;
}

// The receipt's own register row of a cheque number: an advance receipt's ("0000") that no other
// receipt names. A cash receipt's row, or one that another advance receipt still uses, stays.
bool AdvanceReceipts::dropOwnCheque(const QString& checkno, const QString& cashino, QString* error) {
  const QString no = db::keyText(checkno);
  if (no.isEmpty()) return true;
  QString err;
  auto c = Cursor::openByKey(db_, kCheckin, QStringLiteral("checkno"), no, &err);
  if (!c) return fail(error, err);
  // A number may stand on several rows, so look past a cash receipt's row for the advance's own.
  if (!c->locate([](const Cursor& r) {
        return db::keyText(r.text(QStringLiteral("cashino"))) == QLatin1String(kAdvanceCheque);
      }))
    return true;
  // Several receipts can name the same cheque; comparing cashino leaves out the receipt being
  // deleted, whether or not its row is still found.
  auto others = Cursor::openByKey(db_, kPreout, QStringLiteral("checkno"), no, &err);
  if (!others) return fail(error, err);
  if (others->locate(
          [&](const Cursor& r) { return db::keyText(r.text(QStringLiteral("cashino"))) != db::keyText(cashino); }))
    return true;
  c->remove();
  return c->write(true, true, error);
}

// Brings the register in line with the receipt's cheque number. Example: a receipt moves from A1
// to B2. If B2 is unregistered, the A1 row is renumbered; if B2 exists, the A1 row is removed and
// B2 is updated, unless it belongs to a cash receipt. When another receipt still names A1, that
// row stays and B2 is updated or added. An unchanged number skips the move, and an emptied one
// removes the old row under the same sharing rule.
bool AdvanceReceipts::writeCheque(const AdvanceRecord& r, const std::optional<AdvanceRecord>& stored, QString* error) {
  const QString now = db::keyText(r.checkno);
  const QString before = stored ? db::keyText(stored->checkno) : QString();
  QString err;
  auto setData = [&](Cursor& c) {
    c.setValue(QStringLiteral("checkno"), now);
    c.setValue(QStringLiteral("amount"), r.amount);
    c.setValue(QStringLiteral("cashdate"), QVariant(r.cashdate));
    c.setValue(QStringLiteral("ctmno"), r.ctmno);
    c.setValue(QStringLiteral("cashino"), QString::fromLatin1(kAdvanceCheque));
    c.setValue(QStringLiteral("paybank"), r.paybank);
    c.setValue(QStringLiteral("accno"), r.accno);
    c.setValue(QStringLiteral("outplace"), QVariant(r.outplace));
  };
  std::unique_ptr<Cursor> target;
  if (!now.isEmpty()) {
    target = Cursor::openByKey(db_, kCheckin, QStringLiteral("checkno"), now, &err);
    if (!target) return fail(error, err);
  }
  // Decided before the old row is touched, since it chooses between renumbering that row and
  // removing it.
  const bool targetFound = target && target->first();

  if (!before.isEmpty() && before != now) {
    // The cheque number changed: the receipt's own row moves to the new number when that number
    // is not registered yet; otherwise it goes.
    auto own = Cursor::openByKey(db_, kCheckin, QStringLiteral("checkno"), before, &err);
    if (!own) return fail(error, err);
    const bool mine = own->locate([](const Cursor& c) {
      return db::keyText(c.text(QStringLiteral("cashino"))) == QLatin1String(kAdvanceCheque);
    });
    bool shared = false;
    if (mine) {
      auto others = Cursor::openByKey(db_, kPreout, QStringLiteral("checkno"), before, &err);
      if (!others) return fail(error, err);
      shared = others->locate(
          [&](const Cursor& c) { return db::keyText(c.text(QStringLiteral("cashino"))) != db::keyText(r.cashino); });
    }
    if (mine && !shared) {
      if (!now.isEmpty() && !targetFound) {
        // The renumbered row is complete after this write; going on would add a second row for the
        // same cheque.
        setData(*own);
        return own->write(true, true, error);
      }
      own->remove();
      if (!own->write(true, true, error)) return false;
    }
  }
  if (now.isEmpty()) return true;
  if (targetFound) {
    // A cash receipt's cheque stays its own.
    if (!target->locate([](const Cursor& c) {
          return db::keyText(c.text(QStringLiteral("cashino"))) == QLatin1String(kAdvanceCheque);
        }))
      return true;
    setData(*target);
    return target->write(true, true, error);
  }
  target->append();
  setData(*target);
  // Set on an added row alone; an existing or renumbered row keeps the value it has.
  target->setValue(QStringLiteral("outchk"), 1);
  return target->write(true, true, error);
}

AdvanceResult AdvanceReceipts::save(const AdvanceRecord& typed, bool adding, const QDate& today) {
  AdvanceResult res;
  // The guard puts the new number into this copy, and the steps read it by reference, so the
  // number reaches the receipt row and the posting.
  AdvanceRecord r = typed;
  if (!r.datadate.isValid()) r.datadate = today.isValid() ? today : frame::globals().xtoday;
  res.datadate = r.datadate;
  auto refuse = [&](const QString& message) {
    res.outcome = AdvanceResult::Outcome::Refused;
    res.message = message;
    return res;
  };
  const QString closing = closingRefusal(r.datadate, ClosingAction::Save);
  if (!closing.isEmpty()) return refuse(closing);
  // A receipt whose total is 0 may go without a customer, as it has no amount to post.
  if (!schema::advanceTotal(r.cashpay, r.chkpay).isZero() && db::keyText(r.ctmno).isEmpty())
    return refuse(U(kMsgAdvanceNoCustomer));
  if (!adding && db::keyText(r.cashino).isEmpty()) return refuse(U(kMsgAdvanceSaveFailed));

  QString refusal, error;
  std::optional<AdvanceRecord> stored;
  const schema::CustomerOptions skip{true};  // a customer not on file changes no ctm row
  db::SaveTransaction tx(db_);
  // Refused is kept apart from other counter failures: its text becomes a Refused outcome, while
  // the rest end as Failed. An edit keeps its number and takes none.
  tx.setGuard([&] {
    if (!adding) return true;
    const frame::CounterResult t =
        frame::nextNumber(frame::NumberKind::AdvanceReceipt, frame::CounterMode::Take, r.datadate, &db_);
    if (t.ok()) {
      r.cashino = t.number;
      return true;
    }
    if (t.status == frame::CounterStatus::Refused) refusal = t.detail;
    else error = t.detail.isEmpty() ? QStringLiteral("counter") : t.detail;
    return false;
  });
  // The receipt row, against the version stored now (not the one the form read).
  tx.addWork([&] {
    QString err;
    std::unique_ptr<Cursor> c;
    if (adding) {
      // The condition matches no row: the cursor is opened just to append to.
      c = Cursor::openTable(db_, kPreout, db::Buffering::Table, &err, QStringLiteral("1 = 0"));
      if (!c) return fail(&error, err);
      c->append();
    } else {
      c = Cursor::openByKey(db_, kPreout, QStringLiteral("cashino"), db::keyText(r.cashino), &err);
      if (!c) return fail(&error, err);
      // Another user may have deleted the receipt since the form read it; without this check the
      // fields would be set with no current row.
      if (!c->first()) return fail(&error, QStringLiteral("preout %1 is gone").arg(db::keyText(r.cashino)));
      // Kept before fill overwrites the row; the cheque and posting steps need the old number and
      // amounts.
      stored = recordOf(*c);
    }
    if (!fill(*c, r)) return fail(&error, QStringLiteral("preout fields"));
    return c->write(true, true, &error);
  });
  tx.addWork([&] { return writeCheque(r, stored, &error); });
  tx.addWork([&] {
    const schema::AdvanceReceipt now = postingOf(r);
    std::optional<schema::AdvanceReceipt> before;
    if (stored) before = postingOf(*stored);
    return schema::postAdvanceReceipt(db_, before ? &*before : nullptr, &now, decimals_, &error, skip);
  });
  const db::SaveTransaction::Result run = tx.run();
  res.cashino = r.cashino;
  if (run.ok) {
    res.outcome = AdvanceResult::Outcome::Saved;
    return res;
  }
  // The number taken in the guard is not reported after a failure, as it was never stored; an edit
  // still names its receipt.
  if (!adding) res.cashino = typed.cashino;
  else res.cashino.clear();
  if (!refusal.isEmpty()) return refuse(refusal);
  res.outcome = AdvanceResult::Outcome::Failed;
  res.message = db::withFailureReason(U(kMsgAdvanceSaveFailed), run.failure, db_.backend());
  res.error = error.isEmpty() ? run.error : error;
  return res;
}

AdvanceResult AdvanceReceipts::remove(const QString& cashino) {
  AdvanceResult res;
  res.cashino = db::keyText(cashino);
  QString err;
  // Read ahead of the transaction for the closing date check; the delete reads the row again
  // inside it.
  const std::optional<AdvanceRecord> shown = loadAdvanceRecord(db_, cashino, &err);
  if (!shown) {
    res.message = db_.withReason(U(kMsgAdvanceSaveFailed));
    res.error = err.isEmpty() ? QStringLiteral("preout %1 is gone").arg(res.cashino) : err;
    return res;
  }
  res.datadate = shown->datadate;
  const QString closing = closingRefusal(shown->datadate, ClosingAction::Delete);
  if (!closing.isEmpty()) {
    res.outcome = AdvanceResult::Outcome::Refused;
    res.message = closing;
    return res;
  }
  QString error;
  std::optional<AdvanceRecord> stored;
  db::SaveTransaction tx(db_);
  tx.addWork([&] {
    QString e;
    auto c = Cursor::openByKey(db_, kPreout, QStringLiteral("cashino"), res.cashino, &e);
    if (!c) return fail(&error, e);
    if (!c->first()) return fail(&error, QStringLiteral("preout %1 is gone").arg(res.cashino));
    // Kept before the row is removed, as the cheque and the posting are undone from it.
    stored = recordOf(*c);
    c->remove();
    return c->write(true, true, &error);
  });
  tx.addWork([&] { return !stored || dropOwnCheque(stored->checkno, stored->cashino, &error); });
  tx.addWork([&] {
    if (!stored) return false;
    const schema::AdvanceReceipt before = postingOf(*stored);
    // The old version with null for the new one is how a delete is told from a save.
    return schema::postAdvanceReceipt(db_, &before, nullptr, decimals_, &error, schema::CustomerOptions{true});
  });
  const db::SaveTransaction::Result run = tx.run();
  if (run.ok) {
    res.outcome = AdvanceResult::Outcome::Saved;
    return res;
  }
  res.message = db::withFailureReason(U(kMsgAdvanceSaveFailed), run.failure, db_.backend());
  res.error = error.isEmpty() ? run.error : error;
  return res;
}

}  // namespace sp::receivables
