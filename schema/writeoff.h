#pragma once
// Receivable fields of sales documents and returns, kept by cash receipts inside their save
// transaction.
//
// A write-off line (cashtra) of tpay with allowance tdis adds tpay - tdis to the document's
// moneypay and tdis to its discount (relative postings), then sets unpay = tamount - moneypay -
// discount, paydate and clsmark ("Y" exactly when amount + tax = moneypay + discount, else "N").
// A line whose document no longer exists posts nothing.
// A return set off (cashtrb) gets paymark 2 and is settled in full; releasing it opens it again.
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "platform/db/decimal.h"

namespace sp::db {
class Database;
}

namespace sp::schema {

using db::Decimal;

struct WriteOffLine {  // cashtra
  QString tradeno;
  Decimal tpay;  // allowance included
  Decimal tdis;  // allowance part
};

// Posts one line with the receipt's date (the settle button passes today).
bool postWriteOff(db::Database& db, const WriteOffLine& line, const QDate& paydate, QString* error = nullptr);
// Takes one line off again. paydate: the stored receipt's date when the receipt is being changed;
// nullopt when it is deleted (paydate stays).
bool reverseWriteOff(db::Database& db, const WriteOffLine& line, const std::optional<QDate>& paydate,
                     QString* error = nullptr);

// Sales return set off by a receipt: paymark 2, tpay = moneypay = tamount, tdis = discount = 0,
// unpay 0, paydate, clsmark "Y". A missing return posts nothing.
bool setOffReturn(db::Database& db, const QString& tradeno, const QDate& paydate, QString* error = nullptr);
// Released: paymark 1, tpay = tdis = moneypay = discount = 0, unpay = tamount, clsmark "N";
// paydate as for reverseWriteOff.
bool releaseReturn(db::Database& db, const QString& tradeno, const std::optional<QDate>& paydate,
                   QString* error = nullptr);

// A cash receipt as its postings see it (cashin with its cashtra and ticked cashtrb lines).
struct ReceiptPosting {
  QString cashino;
  QDate datadate;
  QString ctmno, curtype;
  Decimal exrate;  // 0 counts as 1
  Decimal totpay, prepay;
  QList<WriteOffLine> lines;
  QStringList returns;  // outback.tradeno of the ticked cashtrb lines
};

// The stored receipt, or nullopt when it is not stored (error set when it could not be read).
std::optional<ReceiptPosting> loadReceipt(db::Database& db, const QString& cashino, QString* error = nullptr);

// Saves a receipt's effects in the open transaction: the stored version (nullptr for a new
// receipt) is reversed, then the current one (nullptr when deleting) posted: write-offs, returns
// and the customer balances (used credit, prepaid balance per currency and in the home currency).
bool postReceipt(db::Database& db, const ReceiptPosting* stored, const ReceiptPosting* current, int totalDecimals,
                 QString* error = nullptr);

// The receivable re-check over a range of document numbers (blank ends are open): moneypay and
// discount of each sales document rebuilt from all its cashtra lines (unpay, clsmark and paydate
// left as they are); paymark of each return 2 when a ticked cashtrb line names it, else 1.
bool recheckReceivables(db::Database& db, const QString& fromTradeno, const QString& toTradeno,
                        QString* error = nullptr);
bool recheckReturns(db::Database& db, const QString& fromTradeno, const QString& toTradeno, QString* error = nullptr);

// What the checkout stores for a bill and writes as its receipt. The bill keeps moneypay =
// total - on account and a blank clsmark; the receipt and its one line carry the money received.
struct CheckoutReceipt {
  Decimal moneypay;                           // outp.moneypay
  Decimal cashpay, checkpay, prepay, totpay;  // cashin
  Decimal linePay;                            // cashtra.tpay (tdis 0)
};
CheckoutReceipt checkoutReceipt(const Decimal& tamount, const Decimal& debtamt, const Decimal& chequePart,
                                const Decimal& prepaidPart);

}  // namespace sp::schema
