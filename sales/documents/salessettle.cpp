/*
 * Settles a sales document from its own form, by writing a cash receipt against it. settleDocument
 * checks the form's state and the collect mode, then either opens the receipt form or asks a
 * payment dialog and hands the answer to SalesSettle::post. post runs one transaction: its guard
 * holds and rereads the document, decides the amounts and takes the receipt number, and the work
 * steps then write the document, the receipt's head and line, and the postings. Those steps share
 * local variables that the guard fills, so nothing they use may be decided later than the guard.
 */
#include "sales/documents/salessettle.h"

#include <memory>

#include "forms/framework/screens/formset.h"
#include "forms/framework/search/pickers.h"
#include "frame/data/counters.h"
#include "frame/menus/screens.h"
#include "frame/messages/msgbox.h"
#include "frame/settings/globals.h"
#include "frame/settings/settingscatalog.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/db/savetransaction.h"
#include "platform/db/values.h"
#include "platform/text/big5.h"
#include "sales/dialogs/calculators/settledialog.h"
#include "sales/dialogs/document/outpsearch.h"
#include "sales/documents/documentmoney.h"
#include "schema/balances.h"
#include "schema/writeoff.h"

namespace sp::sales {

namespace {

namespace setting = frame::setting;
using db::Cursor;
using db::Database;

QString trimmed(const QString& s) { return text::rtrim(s).trimmed(); }

Decimal lesser(const Decimal& a, const Decimal& b) { return a < b ? a : b; }

// The return value says only whether the lookup worked; *onFile carries the finding. A blank code
// counts as a successful lookup of a customer not on file, without a query.
bool customerOnFile(Database& db, const QString& ctmno, bool* onFile, QString* error) {
  *onFile = false;
  if (db::keyText(ctmno).isEmpty()) return true;
  auto c = Cursor::openByKey(db, QStringLiteral("ctm"), QStringLiteral("ctmno"), ctmno, error);
  if (!c) return false;
  *onFile = c->first();
  return true;
}

}  // namespace

// Only a text of exactly one character can name a mode. An empty or longer one gives Other, which
// settleDocument ignores silently and post refuses.
SalesSettle::Mode SalesSettle::modeOf(const QString& collectmode) {
  return collectmode.size() == 1 ? setting::option<Mode>(collectmode.at(0).unicode()) : Mode::Other;
}

SalesSettle::Mode SalesSettle::modeFromSettings() { return setting::collectMode(); }

SalesSettle::SalesSettle(db::Database& db, int amountDecimals) : db_(db), dec_(amountDecimals) {}

// An empty answer means settling may go on. The browse test comes first, so a form being edited
// gets that message whatever the receipt numbering is.
QString SalesSettle::openingRefusal(bool browsing, setting::ReceiptNumbering cashnoscheme) {
  if (!browsing) return QString::fromUtf8(kMsgSettleBrowseOnly);
  if (cashnoscheme != setting::ReceiptNumbering::Serial) return QString::fromUtf8(kMsgSettleNeedsSerial);
  return {};
}

// Rights count only when the login mode is Passwords. There an empty rights text or one beginning
// with "1" lets the user in, and any other beginning is refused.
QString SalesSettle::receiptFormRefusal() {
  if (setting::loginMode() != setting::LoginMode::Passwords) return {};
  const QString r = frame::globals().rights(4, 2);
  if (r.isEmpty() || r.startsWith(QLatin1Char('1'))) return {};
  return QString::fromUtf8(kMsgSettleNoRight);
}

Decimal SalesSettle::openAmount(const Decimal& tamount, const Decimal& moneypay, const Decimal& discount) {
  return tamount - moneypay - discount;
}

// Never negative: 1000 paid on 650 open gives 350, and 500 paid gives zero.
Decimal SalesSettle::changeOf(const Decimal& paid, const Decimal& open) {
  return paid > open ? paid - open : Decimal();
}

// "Y" needs exact equality: 1000 + 50 against 1030 + 20 is settled, while a difference in either
// direction gives "N".
QString SalesSettle::settledMark(const Decimal& amount, const Decimal& tax, const Decimal& moneypay,
                                 const Decimal& discount) {
  return amount + tax == moneypay + discount ? QStringLiteral("Y") : QStringLiteral("N");
}

// A 16-digit number becomes 12 asterisks and its last 4 digits. Four characters or fewer stay as
// typed, and blanks give an empty text, which post takes as no card.
QString SalesSettle::maskedCard(const QString& typed) {
  const QString card = trimmed(typed);
  if (card.size() <= 4) return card;
  return QString(card.size() - 4, QLatin1Char('*')) + card.right(4);
}

// The limit is 50 Big5 bytes, not characters, and the cut falls at the end: a remark of 45 bytes
// leaves 5 for the note, so a long remark costs the note, never the remark's beginning.
QString SalesSettle::withNote(const QString& remark, const QString& note) {
  return text::rtrim(text::big5Left(trimmed(remark) + note, 50));
}

QString SalesSettle::amountText(const Decimal& v, int decimals) { return v.rounded(decimals).toString(decimals); }

// Cash is not tested here because post hands the excess back. With 650 open, non-cash payments of
// 700 are refused, but 600 with 100 in cash passes. The balance is looked at only when some
// prepayment is used, so a negative balance does not block other kinds.
QString SalesSettle::eightKindsRefusal(const SettlePayment& p, const Decimal& open, const Decimal& prepaidBalance) {
  if (p.prepay > Decimal() && p.prepay > prepaidBalance) return QString::fromUtf8(kMsgPrepayOverBalance);
  if (p.nonCash() > open) return QString::fromUtf8(kMsgNonCashOverOpen);
  return {};
}

// Adds up every row of the customer whose currency matches on a key of width 3. A failed read also
// gives zero, so a caller that must tell it from an empty balance has to look at *error.
Decimal SalesSettle::prepaidBalance(const QString& ctmno, const QString& curtype, QString* error) const {
  auto c = Cursor::openByKey(db_, QStringLiteral("cprepay"), QStringLiteral("ctmno"), ctmno, error);
  if (!c) return {};
  Decimal sum;
  for (bool more = c->first(); more; more = c->next())
    if (db::sameKey(c->text(QStringLiteral("curtype")), curtype, 3)) sum += c->num(QStringLiteral("prepay"));
  return sum;
}

SettleResult SalesSettle::post(Mode mode, db::Cursor& document, const SettlePayment& typed, const QDate& today) {
  SettleResult res;
  if (mode != Mode::CashOnly && mode != Mode::EightKinds) {
    res.status = SettleResult::Status::Refused;
    return res;
  }
  const bool eight = mode == Mode::EightKinds;
  // What the dialog took, in the form's decimals; the cash-only dialog takes nothing else.
  SettlePayment pay;
  // Rounding comes before the tests and sums, so the amounts checked are the very ones stored.
  // With 0 decimals, 99.6 is tested and posted as 100.
  pay.cash = typed.cash.rounded(dec_);
  if (eight) {
    pay.transfer = typed.transfer.rounded(dec_);
    pay.cheque = typed.cheque.rounded(dec_);
    pay.allowance = typed.allowance.rounded(dec_);
    pay.prepay = typed.prepay.rounded(dec_);
    pay.returns = typed.returns.rounded(dec_);
    pay.other1 = typed.other1.rounded(dec_);
    pay.other2 = typed.other2.rounded(dec_);
  }
  pay.cardNo = typed.cardNo;
  // Runs before the transaction opens, so a negative amount touches neither the counter nor a
  // table. The check is on the rounded values.
  for (const Decimal& d :
       {pay.cash, pay.transfer, pay.cheque, pay.allowance, pay.prepay, pay.returns, pay.other1, pay.other2})
    if (d.isNegative()) {
      res.status = SettleResult::Status::Refused;
      res.message = QString::fromUtf8(kMsgSettleFailed);
      return res;
    }

  const QString tradeno = document.text(QStringLiteral("tradeno"));
  const QString card = maskedCard(pay.cardNo);
  QString refusal, error;
  QString ctmno, curtype, monthsec, remark;
  Decimal exrate, open, cashApplied, change, total;
  bool onFile = false;

  db::SaveTransaction tx(db_);
  // Everything is decided on the document as it is stored now, held against other workstations.
  tx.setGuard([&] {
    // Adding zero leaves moneypay as it is, but the update holds the row until the transaction
    // ends. It has to precede the read below, or a payment posted in between would be missing from
    // the open amount.
    Database::Posting hold;
    hold.table = QStringLiteral("outp");
    hold.keys = {{QStringLiteral("tradeno"), db::keyText(tradeno)}};
    hold.add = {{QStringLiteral("moneypay"), Decimal()}};
    if (!db_.post(hold)) {
      error = db_.lastError();
      return false;
    }
    auto doc = Cursor::openByKey(db_, QStringLiteral("outp"), QStringLiteral("tradeno"), tradeno, &error);
    if (!doc || !doc->first()) return false;
    ctmno = doc->text(QStringLiteral("ctmno"));
    curtype = doc->text(QStringLiteral("curtype"));
    monthsec = doc->text(QStringLiteral("monthsec"));
    exrate = doc->num(QStringLiteral("exrate"));
    // Unlike the other values, the remark comes from the caller's cursor, the same one the
    // document step compares with and writes.
    remark = document.text(QStringLiteral("remark"));
    open = openAmount(doc->num(QStringLiteral("tamount")), doc->num(QStringLiteral("moneypay")),
                      doc->num(QStringLiteral("discount")));
    // settleDocument made this test on the form's row; here it is made on the stored row, which
    // another workstation may have settled since.
    if (open <= Decimal()) {
      refusal = QString::fromUtf8(kMsgSettleNothingOpen);
      return false;
    }
    if (!customerOnFile(db_, ctmno, &onFile, &error)) return false;
    if (eight) {
      Decimal balance;
      // For a customer not on file the balance stays zero, so any prepayment is refused by
      // eightKindsRefusal.
      if (onFile) {
        // The balance row is held too (and made when missing), so that nobody spends it meanwhile.
        Database::Posting row;
        row.table = QStringLiteral("cprepay");
        row.keys = {{QStringLiteral("ctmno"), db::keyText(ctmno)},
                    {QStringLiteral("curtype"), db::keyText(curtype, 3)}};
        row.add = {{QStringLiteral("prepay"), Decimal()}};
        row.createIfMissing = true;
        if (!db_.post(row)) {
          error = db_.lastError();
          return false;
        }
        balance = prepaidBalance(ctmno, curtype, &error);
        // Without this test a failed read would pass for a zero balance and be reported as a
        // prepayment over the balance.
        if (!error.isEmpty()) return false;
      }
      refusal = eightKindsRefusal(pay, open, balance);
      if (!refusal.isEmpty()) return false;
    }
    // Cash beyond what is open is handed back.
    const Decimal nonCash = eight ? pay.nonCash() : Decimal();
    // With 650 open, 500 non-cash and 200 in cash, 150 is applied, 50 goes back and the total is
    // 650. Non-cash above the open amount was refused before, so the difference is not negative
    // and the total never exceeds what is open.
    cashApplied = lesser(pay.cash, open - nonCash);
    change = pay.cash - cashApplied;
    total = nonCash + cashApplied;
    // Taken last in the guard, so a settlement refused by the tests above never reaches the
    // counter. Passing db_ keeps the take on the connection of this transaction.
    const frame::CounterResult n =
        frame::nextNumber(frame::NumberKind::CashReceipt, frame::CounterMode::Take, today, &db_);
    if (!n.ok()) {
      if (n.status == frame::CounterStatus::Refused) refusal = n.detail;
      else error = n.detail.isEmpty() ? QStringLiteral("no receipt number") : n.detail;
      return false;
    }
    res.cashino = n.number;
    return true;
  });

  // The document: only its card number and notes; the money goes by the write-off below.
  tx.addWork(
      [&] {
        // The change note goes in before the card note, so when the 50 bytes run out the card note
        // is cut first.
        QString r = remark;
        if (change > Decimal()) r = withNote(r, QString::fromUtf8(kChangeNote) + amountText(change, dec_));
        if (!card.isEmpty()) r = withNote(r, QString::fromUtf8(kCardNote) + card);
        // Compared without surrounding blanks, so a remark that differs only in padding is not set
        // again.
        if (trimmed(r) != trimmed(document.text(QStringLiteral("remark"))))
          document.setValue(QStringLiteral("remark"), r);
        if (trimmed(card) != trimmed(document.text(QStringLiteral("crdno"))))
          document.setValue(QStringLiteral("crdno"), card);
        return document.write(false, false, &error);
      },
      {&document});

  // Declared outside the steps so that both cursors live until the transaction has finished, not
  // just until their own step returns.
  std::unique_ptr<Cursor> head, line;
  tx.addWork([&] {
    // The condition is false for every row: the cursor opens empty and serves only to append the
    // new receipt.
    head = Cursor::openTable(db_, QStringLiteral("cashin"), db::Buffering::Table, &error, QStringLiteral("1 = 0"));
    if (!head) return false;
    head->append();
    head->setValue(QStringLiteral("cashino"), res.cashino);
    head->setValue(QStringLiteral("datadate"), today);
    head->setValue(QStringLiteral("ctmno"), ctmno);
    head->setValue(QStringLiteral("curtype"), curtype);
    head->setValue(QStringLiteral("exrate"), exrate);
    head->setValue(QStringLiteral("monthsec"), monthsec);
    // The receipt carries the applied cash, not the cash handed over: in the example of 200 given
    // and 150 applied, cashpay is 150 and the change appears only in the document's remark.
    head->setValue(QStringLiteral("totpay"), total);
    head->setValue(QStringLiteral("cashpay"), cashApplied);
    // In cash-only mode these columns, otradeno among them, are left as append made them; the link
    // to the document is then the tradeno of the cashtra row.
    if (eight) {
      head->setValue(QStringLiteral("ttpay"), pay.transfer);
      head->setValue(QStringLiteral("checkpay"), pay.cheque);
      head->setValue(QStringLiteral("dispay"), pay.allowance);
      head->setValue(QStringLiteral("prepay"), pay.prepay);
      head->setValue(QStringLiteral("backpay"), pay.returns);
      head->setValue(QStringLiteral("oth1pay"), pay.other1);
      head->setValue(QStringLiteral("oth2pay"), pay.other2);
      head->setValue(QStringLiteral("otradeno"), tradeno);
    }
    return head->write(true, true, &error);
  });
  tx.addWork([&] {
    line = Cursor::openTable(db_, QStringLiteral("cashtra"), db::Buffering::Table, &error, QStringLiteral("1 = 0"));
    if (!line) return false;
    line->append();
    line->setValue(QStringLiteral("cashino"), res.cashino);
    line->setValue(QStringLiteral("tradeno"), tradeno);
    line->setValue(QStringLiteral("tpay"), total);
    line->setValue(QStringLiteral("tdis"), eight ? pay.allowance : Decimal());
    return line->write(true, true, &error);
  });
  // The receipt's postings, as the receipt form takes them back when it edits or deletes it.
  tx.addWork([&] {
    schema::ReceiptPosting r;
    r.cashino = res.cashino;
    r.datadate = today;
    r.ctmno = ctmno;
    r.curtype = curtype;
    r.exrate = exrate;
    r.totpay = total;
    r.prepay = eight ? pay.prepay : Decimal();
    // Must carry the same total and allowance as the cashtra row written above, since the posting
    // has to agree with the stored receipt line.
    const schema::WriteOffLine wl{tradeno, total, eight ? pay.allowance : Decimal()};
    r.lines = {wl};
    // A customer not on file has no balances to keep: only the write-off.
    if (!onFile) return schema::postWriteOff(db_, wl, today, &error);
    return schema::postReceipt(db_, nullptr, &r, dec_, &error);
  });

  const db::SaveTransaction::Result t = tx.run();
  if (!t.ok) {
    // Refused needs both the transaction's refusal and a text from the guard. A guard stopped by a
    // database error leaves the text empty and so ends as Failed.
    res.status = t.refused && !refusal.isEmpty() ? SettleResult::Status::Refused : SettleResult::Status::Failed;
    res.message = !refusal.isEmpty()
                      ? refusal
                      : db::withFailureReason(QString::fromUtf8(kMsgSettleFailed), t.failure, db_.backend());
    res.error = error.isEmpty() ? t.error : error;
    // The guard may already have set the number, but the transaction did not go through, so no
    // receipt bears it.
    res.cashino.clear();
    return res;
  }
  res.status = SettleResult::Status::Posted;
  res.applied = total;
  res.change = change;
  // A part payment leaves a rest: 650 open and 500 applied gives 150 and the still-open message;
  // zero gives the done message.
  res.open = open - total;
  res.message = QString::fromUtf8(res.open > Decimal() ? kMsgSettleStillOpen : kMsgSettleDone);
  return res;
}

namespace {

// Back on the document, browsing.
void backToBrowsing(forms::FormSet* output, db::Cursor* doc, const QString& tradeno, bool reread) {
  // The reread may move the cursor, so the document is looked up again by its number, falling back
  // to the first row if it is gone. A failed reread does not stop the form from returning to
  // browsing.
  if (doc && reread) {
    QString err;
    if (doc->requery(&err)) {
      if (!doc->locate([&](const Cursor& c) { return db::sameKey(c.text(QStringLiteral("tradeno")), tradeno); }))
        doc->first();
    }
  }
  output->newFlag = false;
  output->updMode = false;
  output->setCondFlag(forms::EditState::Browse);
  output->refresh();
}

}  // namespace

void settleDocument(forms::FormSet* output) {
  if (!output) return;
  const QString refusal =
      SalesSettle::openingRefusal(output->condFlag() == forms::EditState::Browse, setting::receiptNumbering());
  if (!refusal.isEmpty()) {
    frame::msgbox(refusal);
    return;
  }
  const SalesSettle::Mode mode = SalesSettle::modeFromSettings();
  // An unknown collect mode ends without a message; the refusals above it do show one.
  if (mode == SalesSettle::Mode::Other) return;
  db::Cursor* doc = output->cursor(QStringLiteral("outp_v"));
  if (!doc) return;
  const QString tradeno = doc->text(QStringLiteral("tradeno"));

  if (mode == SalesSettle::Mode::ReceiptForm) {
    const QString denied = SalesSettle::receiptFormRefusal();
    if (!denied.isEmpty()) {
      frame::msgbox(denied);
      return;
    }
    forms::PickRequest r;
    r.caller = output;
    r.value = tradeno;
    r.extra = {4, 2, doc->text(QStringLiteral("ctmno")), tradeno, doc->text(QStringLiteral("salesno"))};
    // A registered picker wins over a screen of the same name; the message appears only when
    // neither exists.
    if (forms::hasPicker(QStringLiteral("cashin"))) forms::openPicker(QStringLiteral("cashin"), r);
    else if (frame::ScreenRegistry::instance().exists(QStringLiteral("cashin"))) {
      // The receipt form reads the customer, the document and the salesperson while it is made.
      frame::ScreenRegistry::instance().open(
          QStringLiteral("cashin"), frame::MenuPair{4, 2},
          {doc->text(QStringLiteral("ctmno")), tradeno, doc->text(QStringLiteral("salesno"))});
    } else {
      frame::msgbox(QString::fromUtf8(kMsgNoReceiptForm));
    }
    output->refresh();
    return;
  }

  // Spares the user a dialog that post would refuse anyway. The eof test covers a form without a
  // current document.
  if (doc->eof() || SalesSettle::openAmount(doc->num(QStringLiteral("tamount")), doc->num(QStringLiteral("moneypay")),
                                            doc->num(QStringLiteral("discount"))) <= Decimal()) {
    frame::msgbox(QString::fromUtf8(kMsgSettleNothingOpen));
    return;
  }
  const int dec = MoneyRules::fromSettings().amountDecimals;
  SalesSettle settle(output->database(), dec);
  forms::PickRequest req;
  req.caller = output;
  // Only the eight-kinds dialog is given the balance. A failed read shows as zero here, and post
  // reads the balance again under its own hold before deciding.
  if (mode == SalesSettle::Mode::EightKinds)
    req.value = QVariant::fromValue(
        settle.prepaidBalance(doc->text(QStringLiteral("ctmno")), doc->text(QStringLiteral("curtype"))));
  const std::optional<QVariant> answer = forms::openPicker(
      mode == SalesSettle::Mode::CashOnly ? QStringLiteral("getmoney") : QStringLiteral("getmoney2"), req);
  // An abandoned dialog and an answer that yields no payment both end here, with nothing written
  // and the form left as it was.
  const std::optional<SettlePayment> pay = answer ? settlePaymentOf(output, answer->toString()) : std::nullopt;
  if (!pay) return;
  // The receipt is dated by the program's working date when that is valid, otherwise by the
  // computer's date.
  const SettleResult r =
      settle.post(mode, *doc, *pay, frame::globals().xtoday.isValid() ? frame::globals().xtoday : QDate::currentDate());
  if (!r.error.isEmpty()) qWarning("settle %s: %s", qPrintable(db::keyText(tradeno)), qPrintable(r.error));
  if (!r.message.isEmpty()) frame::msgbox(r.message);
  // Runs after a refusal or failure as well, so the form rereads the document whatever the
  // outcome.
  backToBrowsing(output, doc, tradeno, true);
}

// settleDocument opens its payment dialogs by name, so this registration has to come before the
// first settlement.
void registerSettleDialogs() {
  registerGetMoneyDialogs();
  registerOutpSearch();
}

}  // namespace sp::sales
