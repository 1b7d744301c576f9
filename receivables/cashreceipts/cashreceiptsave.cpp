/*
 * Saves and deletes a cash receipt whose header, document lines, cheques and returns sit in four
 * workspace cursors. Both paths check the views and the closing date first, then run one
 * SaveTransaction: its guard settles the receipt number or loads the stored version, and the work
 * steps write the tables and finally post the effect on documents and balances. Guard and steps
 * share locals such as cashino, stored and error by reference. A rollback does not reach the
 * cursors, so each path puts them right itself after a failure and accepts them only after
 * success.
 */
#include "receivables/cashreceipts/cashreceiptsave.h"

#include "frame/data/counters.h"
#include "frame/data/workspace.h"
#include "frame/procedures/format.h"
#include "frame/settings/decimals.h"
#include "frame/settings/globals.h"
#include "frame/settings/settingscatalog.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/db/savetransaction.h"
#include "platform/db/values.h"
#include "platform/text/big5.h"
#include "platform/text/literals.h"
#include "schema/writeoff.h"

namespace sp::receivables {

namespace st = frame::setting;
using db::Cursor;
using db::Database;
using Outcome = ReceiptSaveResult::Outcome;

namespace {

using sp::text::F;
using sp::text::U;

// Drops the lines the predicate names; the first line is current afterwards.
void dropLines(Cursor& c, const std::function<bool(const Cursor&)>& drop) {
  // Removing an appended row is taken to leave the cursor on the row that followed it, so next()
  // is skipped; calling it would pass over one line untested. After removing a stored row the loop
  // steps on as usual.
  for (c.first(); !c.eof();) {
    if (drop(c)) {
      const bool appended = c.state() == db::RowState::Appended;
      c.remove();
      if (appended) continue;
    }
    c.next();
  }
  c.first();
}

void setAll(Cursor& c, const QString& field, const QVariant& v) {
  for (bool more = c.first(); more; more = c.next()) c.setValue(field, v);
  c.first();
}

// The rows of a table whose field holds the value, removed (rows the views did not read).
bool sweep(Database& db, const char* table, const QString& cashino) {
  // Gives false when the table or its cashino field is unknown, or when the delete fails. The
  // number is normalised and converted as the field stores it, so that it compares equal to the
  // stored values.
  const db::TableDef* t = db.tableDef(F(table));
  const db::FieldDef* f = t ? t->field(F("cashino")) : nullptr;
  if (!f) return false;
  return db.exec(QStringLiteral("DELETE FROM %1 WHERE \"cashino\" = ?").arg(db.qualified(*t)),
                 {db::toStorage(*f, db::normalize(*f, cashino))});
}

// The return value says whether the read worked, and *stored whether the number is taken. On false
// *stored is left untouched.
bool numberStored(Database& db, const QString& cashino, bool* stored, QString* error) {
  auto c = Cursor::openByKey(db, F("cashin"), F("cashino"), cashino, error);
  if (!c) return false;
  *stored = c->first();
  return true;
}

// The receipt as the cursors hold it after the clean-up.
schema::ReceiptPosting postingOf(Cursor& h, Cursor& l, Cursor& r) {
  // Only returns flagged cashmark are posted. Both detail cursors are walked to the end and then
  // put back on their first row.
  schema::ReceiptPosting p;
  p.cashino = h.text(F("cashino"));
  p.datadate = h.date(F("datadate"));
  p.ctmno = h.text(F("ctmno"));
  p.curtype = h.text(F("curtype"));
  p.exrate = h.num(F("exrate"));
  p.totpay = h.num(F("totpay"));
  p.prepay = h.num(F("prepay"));
  for (bool more = l.first(); more; more = l.next())
    p.lines << schema::WriteOffLine{l.text(F("tradeno")), l.num(F("tpay")), l.num(F("tdis"))};
  for (bool more = r.first(); more; more = r.next())
    if (r.flag(F("cashmark"))) p.returns << r.text(F("tradeno"));
  l.first();
  r.first();
  return p;
}

}  // namespace

// The boxes that make up totpay. paymentTotal adds each with its own sign, so a field added here
// also changes the total that save compares with the lines.
QStringList paymentFields() {
  return {F("cashpay"), F("ttpay"), F("checkpay"), F("dispay"), F("prepay"), F("backpay"), F("oth1pay"), F("oth2pay")};
}

Decimal paymentTotal(const Cursor& header) {
  Decimal sum;
  for (const QString& f : paymentFields()) sum += header.num(f);
  return sum;
}

// With cashpay 500, ttpay 200, checkpay 300 and dispay 50, totpay becomes 1050 but amount only
// 1000, because just four of the boxes count as received. With taxpay 20 and cost 600 the profit
// is then 380. Unlike save, this overwrites an amount that is already there.
void recomputePayments(Cursor& header, bool profitBlock) {
  if (header.eof()) return;
  const Decimal total = paymentTotal(header);
  if (header.num(F("totpay")) != total) header.setValue(F("totpay"), total);
  if (!profitBlock) return;
  const Decimal received =
      header.num(F("cashpay")) + header.num(F("ttpay")) + header.num(F("checkpay")) + header.num(F("prepay"));
  header.setValue(F("amount"), received);
  header.setValue(F("profit"), header.num(F("amount")) - header.num(F("taxpay")) - header.num(F("cost")));
}

int receiptDecimals() { return frame::Decimals::fromSettings().documentAmount; }  // as the sales documents

bool profitBlockOn() { return st::receiptProfit() == st::ReceiptProfit::Computed; }

bool receiptNumberCounted() { return st::countedNumbers(st::cashnoscheme); }

QString peekReceiptNumber(Database& db, const QDate& date) {
  if (!receiptNumberCounted()) return {};
  // Peek is for showing a number on the form; save asks again with Take, and the number it gets
  // then is the one stored. A counter that gives no number reads as an empty string here.
  const frame::CounterResult r = frame::nextNumber(frame::NumberKind::CashReceipt, frame::CounterMode::Peek, date, &db);
  return r.ok() ? r.number : QString();
}

Decimal lineTotal(Cursor& lines, const QString& field) {
  // Remembers the current row so that adding up does not move the user's line; when that row
  // cannot be found again the first line becomes current.
  const int keep = lines.recno();
  const int dec = receiptDecimals();
  Decimal sum;
  // Each line is rounded before it is added. With two decimals, two lines of 1.004 give 1.00 +
  // 1.00 = 2.00, where rounding the sum 2.008 would give 2.01.
  for (bool more = lines.first(); more; more = lines.next()) sum += lines.num(field).rounded(dec);
  if (keep == 0 || !lines.goRecno(keep)) lines.first();
  return sum;
}

bool receiptCost(Database& db, const QStringList& documents, const QStringList& returns, Decimal* cost,
                 QString* error) {
  // Cost is quantity times unit cost over the items of the documents, less the same over the
  // returns: 10 pieces at 3.50 sold and 2 returned give 35 - 7 = 28. *cost is written only when
  // every read worked.
  Decimal sum;
  auto add = [&](const char* table, const QString& no, int sign) {
    auto c = Cursor::openByKey(db, F(table), F("tradeno"), no, error);
    if (!c) return false;
    for (bool more = c->first(); more; more = c->next()) {
      const Decimal x = c->num(F("tradeqty")) * c->num(F("cost"));
      sum += sign > 0 ? x : -x;
    }
    return true;
  };
  for (const QString& d : documents)
    if (!add("opitem", d, 1)) return false;
  for (const QString& r : returns)
    if (!add("obitem", r, -1)) return false;
  *cost = sum;
  return true;
}

CashReceiptSave::CashReceiptSave(frame::Workspace& ws, CashReceiptViews views) : ws_(ws), views_(std::move(views)) {}

ReceiptSaveSettings ReceiptSaveSettings::read() {
  ReceiptSaveSettings s;
  s.closing = st::date(st::closingdate);
  s.profitBlock = profitBlockOn();
  s.numberCounted = receiptNumberCounted();
  s.decimals = receiptDecimals();
  return s;
}

// The checks up to the transaction write nothing to the database, but they do change the cursors:
// date, totals and dropped lines stay as set even when the save stops later. An empty agrees
// counts as a no to both questions.
ReceiptSaveResult CashReceiptSave::save(bool adding, const Ask& agrees, const ReceiptSaveSettings& s) {
  ReceiptSaveResult res;
  Database& db = ws_.db();
  Cursor* h = ws_.cursor(views_.header);
  Cursor* l = ws_.cursor(views_.lines);
  Cursor* k = ws_.cursor(views_.cheques);
  Cursor* r = ws_.cursor(views_.returns);
  if (!h || !l || !k || !r || h->eof()) {
    res.outcome = Outcome::Failed;
    res.messages << U(kMsgReceiptSaveFailed);
    res.error = QStringLiteral("the receipt's views are not open");
    return res;
  }
  auto refuse = [&](const QString& m) {
    res.outcome = Outcome::Refused;
    res.messages << m;
    return res;
  };

  // Number and date agree: an empty date is the day of the save.
  if (!h->date(F("datadate")).isValid()) h->setValue(F("datadate"), frame::globals().xtoday);
  const QDate date = h->date(F("datadate"));
  // An empty answer from closingRefusal means the date may be used. For a stored receipt both the
  // new date and the one it was read with must pass.
  QString closing = closingRefusal(date, s.closing, ClosingAction::Save);
  // Moving a receipt out of a closed period would still change what it posted there.
  if (closing.isEmpty() && !adding)
    closing = closingRefusal(h->oldValue(F("datadate")).toDate(), s.closing, ClosingAction::Save);
  if (!closing.isEmpty()) return refuse(closing);

  // The total is the sum of the boxes, whatever box was left last.
  const bool profit = s.profitBlock;
  const Decimal total = paymentTotal(*h);
  h->setValue(F("totpay"), total);

  // The comparison is exact, on unrounded amounts, and is made before the clean-up below removes
  // any line. A difference is allowed only if the user agrees to it.
  Decimal linesPaid;
  for (bool more = l->first(); more; more = l->next()) linesPaid += l->num(F("tpay"));
  l->first();
  if (linesPaid != total && !(agrees && agrees(U(kMsgTotalsDiffer)))) return refuse(U(kMsgSaveAbandoned));

  const QString ctmno = db::keyText(h->text(F("ctmno")));
  for (bool more = l->first(); more; more = l->next()) {
    const QString no = db::keyText(l->text(F("tradeno")));
    if (no.isEmpty()) continue;
    QString err;
    auto doc = Cursor::openByKey(db, F("outp"), F("tradeno"), no, &err);
    if (!doc) {
      l->first();
      res.outcome = Outcome::Failed;
      res.messages << db.withReason(U(kMsgReceiptSaveFailed));
      res.error = err;
      return res;
    }
    // Only a document found under another customer is refused here. The line cursor goes back to
    // the first row before each early return.
    if (doc->first() && db::keyText(doc->text(F("ctmno"))) != ctmno) {
      l->first();
      return refuse(U(kMsgCustomerMismatch));
    }
  }
  l->first();

  // Clean-up: what posts nothing is not kept.
  dropLines(*l,
            [](const Cursor& c) { return db::keyText(c.text(F("tradeno"))).isEmpty() || c.num(F("tpay")).isZero(); });
  dropLines(*r, [](const Cursor& c) { return db::keyText(c.text(F("tradeno"))).isEmpty() || !c.flag(F("cashmark")); });
  dropLines(*k,
            [](const Cursor& c) { return db::keyText(c.text(F("checkno"))).isEmpty() || c.num(F("amount")).isZero(); });
  // Taken after the clean-up, so the totals cover just the lines that are kept: a line with tpay 0
  // and tdis 5 is dropped, and its 5 is not in tottdis.
  h->setValue(F("tottdis"), lineTotal(*l, F("tdis")));
  h->setValue(F("tottpay"), lineTotal(*l, F("tpay")));
  // Each cheque repeats the receipt's customer and date, so a change of either in the header
  // reaches its cheques with the same save.
  for (bool more = k->first(); more; more = k->next()) {
    k->setValue(F("ctmno"), h->text(F("ctmno")));
    k->setValue(F("datadate"), date);
    k->setValue(F("outchk"), 1);
  }
  k->first();

  if (profit) {
    // A zero amount or cost means it was not filled in. Any other value is kept, and for cost
    // neither the item read nor the question then takes place.
    if (h->num(F("amount")).isZero())
      h->setValue(F("amount"), h->num(F("cashpay")) + h->num(F("checkpay")) + h->num(F("prepay")) + h->num(F("ttpay")));
    if (h->num(F("cost")).isZero()) {
      QStringList docs, rets;
      for (bool more = l->first(); more; more = l->next()) docs << db::keyText(l->text(F("tradeno")));
      for (bool more = r->first(); more; more = r->next()) rets << db::keyText(r->text(F("tradeno")));
      l->first();
      r->first();
      Decimal cost;
      QString err;
      if (!receiptCost(db, docs, rets, &cost, &err)) {
        res.outcome = Outcome::Failed;
        res.messages << db.withReason(U(kMsgReceiptSaveFailed));
        res.error = err;
        return res;
      }
      // Without agreement the cost stays zero, and the profit below is computed with that.
      if (agrees && agrees(U(kMsgFullCost))) h->setValue(F("cost"), cost.rounded(4));
    }
    h->setValue(F("profit"), h->num(F("amount")) - h->num(F("taxpay")) - h->num(F("cost")));
  }

  // What the transaction changes in the cursors, to put back when it rolls back.
  const QString shownNumber = h->text(F("cashino"));
  // The number comes from the value the row was read with, so a number typed over on a stored
  // receipt does not rename it: the header step writes the stored one back.
  const QString storedNumber = adding ? QString() : db::keyText(h->oldValue(F("cashino")).toString());
  const bool counted = adding && s.numberCounted;
  const int dec = s.decimals;
  // A number typed for a new receipt drops the blanks typed around it; a stored one is kept as it is.
  QString cashino = adding ? db::keyText(shownNumber).trimmed() : storedNumber;
  QString refusal, error;
  std::optional<schema::ReceiptPosting> stored;
  schema::ReceiptPosting current;

  db::SaveTransaction tx(db);
  // The counter is advanced here rather than when the form opens, so a receipt refused by the
  // earlier checks uses up no number. Clearing stored first keeps nothing from an earlier run of
  // the guard.
  tx.setGuard([&] {
    stored.reset();
    if (counted) {
      const frame::CounterResult t =
          frame::nextNumber(frame::NumberKind::CashReceipt, frame::CounterMode::Take, date, &db);
      if (!t.ok()) {
        // A refusal by the counter is told to the user in its own words; any other counter trouble
        // goes to error and ends as a failed save.
        if (t.status == frame::CounterStatus::Refused) refusal = t.detail;
        else error = t.detail;
        return false;
      }
      cashino = t.number;
    } else if (adding) {
      bool exists = false;
      if (!numberStored(db, cashino, &exists, &error)) return false;
      if (cashino.isEmpty() || exists) {
        refusal = U(cashino.isEmpty() ? kMsgNoNumber : kMsgNumberExists);
        return false;
      }
    } else {
      // The stored version, as the tables hold it now.
      QString err;
      // Nothing loaded and no error text lets the save go on, with no old version to take back.
      // remove() treats the same case as a failure.
      stored = schema::loadReceipt(db, storedNumber, &err);
      if (!stored && !err.isEmpty()) {
        error = err;
        return false;
      }
    }
    return true;
  });
  // cashin
  tx.addWork([&] {
    // The final number is known only once the guard has run, so it is put into the header and, in
    // the steps below, into every detail row just before each is written.
    h->setValue(F("cashino"), cashino);
    return h->write(false, false, &error);
  });
  // cashtra
  tx.addWork([&] {
    setAll(*l, F("cashino"), cashino);
    return l->write(false, true, &error);
  });
  // cashtrb
  tx.addWork([&] {
    setAll(*r, F("cashino"), cashino);
    return r->write(false, true, &error);
  });
  // checkin of CK
  tx.addWork([&] {
    setAll(*k, F("cashino"), cashino);
    return k->write(false, true, &error);
  });
  // outp, outback, ctm, cprepay: the stored version taken back, then the receipt as it stands
  tx.addWork([&] {
    // Built after the number has been set in the cursors, so the posting carries the final one.
    // For a receipt changed from 300 to 250, postReceipt gets the stored 300 and the new 250 in
    // one call; a new receipt passes null as its old version.
    current = postingOf(*h, *l, *r);
    return schema::postReceipt(db, stored ? &*stored : nullptr, &current, dec, &error);
  });

  const db::SaveTransaction::Result t = tx.run();
  if (!t.ok) {
    // The form shows its earlier number again, not one the rolled-back save had assigned. A stored
    // receipt's details need no such step, as their number is not changed.
    h->setValue(F("cashino"), shownNumber);
    if (adding) {
      setAll(*l, F("cashino"), shownNumber);
      setAll(*r, F("cashino"), shownNumber);
      setAll(*k, F("cashino"), shownNumber);
    }
    res.error = error.isEmpty() ? t.error : error;
    // Only a guard that left a text in refusal counts as refused; a guard stopped by a read error
    // falls through to Failed.
    if (t.refused && !refusal.isEmpty()) {
      res.outcome = Outcome::Refused;
      res.messages << refusal;
    } else {
      res.outcome = Outcome::Failed;
      res.messages << db::withFailureReason(U(kMsgReceiptSaveFailed), t.failure, db.backend());
    }
    return res;
  }
  h->accept();
  l->accept();
  r->accept();
  k->accept();
  res.outcome = Outcome::Saved;
  res.cashino = cashino;
  // The header is read again and set on the saved receipt before the three detail views are read
  // again.
  h->requery();
  h->locate([&](const Cursor& c) { return db::keyText(c.text(F("cashino"))) == cashino; });
  l->requery();
  k->requery();
  r->requery();
  return res;
}

// An empty confirm deletes without asking, the opposite of save's agrees. A closed date or a
// declined question returns before any cursor or table has changed, with res.outcome left at its
// initial value.
ReceiptSaveResult CashReceiptSave::remove(const Ask& confirm, const ReceiptSaveSettings& s) {
  ReceiptSaveResult res;
  Database& db = ws_.db();
  Cursor* h = ws_.cursor(views_.header);
  Cursor* l = ws_.cursor(views_.lines);
  Cursor* k = ws_.cursor(views_.cheques);
  Cursor* r = ws_.cursor(views_.returns);
  if (!h || !l || !k || !r || h->eof()) {
    res.outcome = Outcome::Failed;
    res.messages << U(kMsgReceiptSaveFailed);
    res.error = QStringLiteral("the receipt's views are not open");
    return res;
  }
  const QString cashino = db::keyText(h->text(F("cashino")));
  res.cashino = cashino;
  const QString closing = closingRefusal(h->date(F("datadate")), s.closing, ClosingAction::Delete);
  if (!closing.isEmpty()) {
    res.messages << closing;
    return res;
  }
  if (confirm && !confirm(U(kMsgConfirmReceiptDelete))) return res;

  // Kept to choose which receipt to show once this one is gone.
  const int position = h->position();
  const int dec = s.decimals;
  QString error;
  std::optional<schema::ReceiptPosting> stored;
  db::SaveTransaction tx(db);
  // What is taken back is what is stored, read under the transaction.
  tx.setGuard([&] {
    QString err;
    stored = schema::loadReceipt(db, cashino, &err);
    if (!stored) {
      error = err.isEmpty() ? QStringLiteral("receipt %1 is not stored").arg(cashino) : err;
      return false;
    }
    return true;
  });
  tx.addWork([&] {
    h->remove();
    return h->write(false, false, &error);
  });
  // Removes the rows the view holds, writes that, then deletes by number whatever the table still
  // has for this receipt. first() is called again after each removal, so the loop ends when no row
  // is left.
  auto clear = [&](Cursor& c, const char* table) {
    while (c.first()) c.remove();
    if (!c.write(false, true, &error)) return false;
    if (sweep(db, table, cashino)) return true;
    error = db.lastError();
    return false;
  };
  tx.addWork([&] { return clear(*l, "cashtra"); });
  tx.addWork([&] { return clear(*k, "checkin"); });
  tx.addWork([&] { return clear(*r, "cashtrb"); });
  // A null new version means the stored posting is only taken back. The guard has stopped the
  // transaction if stored is empty, so it can be dereferenced here.
  tx.addWork([&] { return schema::postReceipt(db, &*stored, nullptr, dec, &error); });

  const db::SaveTransaction::Result t = tx.run();
  if (!t.ok) {
    // Brings back the rows marked as removed in all four cursors, since the tables still hold
    // them, and returns to the receipt.
    h->revertAll();
    l->revertAll();
    k->revertAll();
    r->revertAll();
    h->locate([&](const Cursor& c) { return db::keyText(c.text(F("cashino"))) == cashino; });
    res.outcome = Outcome::Failed;
    res.messages << db::withFailureReason(U(kMsgReceiptSaveFailed), t.failure, db.backend());
    res.error = error.isEmpty() ? t.error : error;
    return res;
  }
  h->accept();
  l->accept();
  k->accept();
  r->accept();
  res.outcome = Outcome::Saved;
  // The receipt that followed the deleted one, or the new last one.
  h->requery();
  // Deleting the third of five receipts shows the former fourth, now at position 3. Deleting the
  // fifth leaves no position 5, so the last remaining one is shown.
  if (!h->go(position)) h->last();
  l->requery();
  k->requery();
  r->requery();
  return res;
}

}  // namespace sp::receivables
