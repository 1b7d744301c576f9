#pragma once
// Running balances of customers, kept inside the saves that post them: used credit
// (ctm.usecredit), prepaid money per currency (cprepay) and in the home currency (ctm.prepay),
// points (ctm.pointqty), the billing month of a document, and advance receipts (preout), which
// also pay into a customer order (salc).
//
// Amounts are converted to the home currency at the document's rate (0 counts as 1) and rounded
// to the total decimals. Every change is a relative posting; a zero change posts nothing, and a
// change for a customer that does not exist fails (the save then fails as a whole).
#include <QChar>
#include <QDate>
#include <QString>
#include <optional>

#include "platform/db/decimal.h"

namespace sp::db {
class Database;
}

namespace sp::schema {

using db::Decimal;

Decimal rateOf(const Decimal& exrate);  // 0 counts as 1
Decimal toHome(const Decimal& amount, const Decimal& exrate, int decimals);

// How a posting treats a customer code that is not on file: by default the posting fails; the
// checkout, which stores a bill of any customer code, skips the customer's change instead.
struct CustomerOptions {
  bool skipMissing = false;
};

// ctm.usecredit += delta (home currency).
bool postUsedCredit(db::Database& db, const QString& ctmno, const Decimal& delta, QString* error = nullptr,
                    const CustomerOptions& options = {});

// The part of a sales document that its customer's credit sees.
struct CreditDoc {
  QString ctmno;
  Decimal tamount;
  Decimal exrate;
};

// Sales document save: the stored version's total (nullptr: new) comes off the stored customer,
// the current total (nullptr: deleted) goes onto the document's customer.
bool postDocumentCredit(db::Database& db, const CreditDoc* stored, const CreditDoc* current, int decimals,
                        QString* error = nullptr);

enum class CreditVerdict { Pass, Warn, Refuse };
struct CreditCheck {
  CreditVerdict verdict = CreditVerdict::Pass;
  Decimal usedAfter;  // the customer's used credit after the save
  QString message;    // to show for Warn and Refuse
};
// What a document over its customer's credit limit does (the creditcheck setting).
enum class CreditRule : unsigned char {
  Unchecked,  // goes out
  Refused,    // cannot go out
  Warned,     // warns and saves
};
// A limit of 0 allows no use. storedHome counts only when the stored version is of this customer.
CreditCheck checkCredit(const Decimal& usecredit, const Decimal& credit, const Decimal& storedHome,
                        const Decimal& currentHome, CreditRule rule);
// The same, reading the document customer's usecredit and credit.
CreditCheck checkCredit(db::Database& db, const CreditDoc* stored, const CreditDoc& current, CreditRule rule,
                        int decimals, QString* error = nullptr);

// Billing month YYMM of a document dated `date` for a customer closing on `debtday`: its own
// month up to the closing day, else the next one, its year counted from the Republic (Taiwan
// year) or else A.D. Empty for an empty date.
QString monthsec(const QDate& date, int debtday, bool republicYears);

// Points of a checkout bill (with the points wizard on): blank rctmno1 / rctmno2 are filled from
// the customer's own, or else with the bill's customer; then addpoint - usepoint goes to the
// points customer's pointqty.
struct PointsBill {
  QString ctmno, rctmno1, rctmno2;
  Decimal addpoint, usepoint;
};
bool postBillPoints(db::Database& db, PointsBill& bill, bool pointsOn, QString* error = nullptr,
                    const CustomerOptions& options = {});
// Only the filling of the blank referrers, as postBillPoints does it.
bool fillReferrers(db::Database& db, PointsBill& bill, QString* error = nullptr);

// cprepay(ctmno, curtype).prepay += amount (the row appended when there is none) and
// ctm.prepay += amount x rate, rounded. Negative amounts spend prepaid money.
// With options.skipMissing a customer not on file still gets its cprepay row posted.
bool postPrepaid(db::Database& db, const QString& ctmno, const QString& curtype, const Decimal& amount,
                 const Decimal& exrate, int decimals, QString* error = nullptr, const CustomerOptions& options = {});

// An advance receipt (preout) as its postings see it.
struct AdvanceReceipt {
  QString cashino, ctmno, curtype, salcno;
  Decimal preamt;  // cashpay + chkpay
  Decimal exrate;
};
Decimal advanceTotal(const Decimal& cashpay, const Decimal& chkpay);
std::optional<AdvanceReceipt> loadAdvanceReceipt(db::Database& db, const QString& cashino, QString* error = nullptr);
// Takes the stored version (nullptr: new) off, then posts the current one (nullptr: deleted):
// prepaid balances, and with an order its moneypay (preamt x rate, four decimals), unpay and
// clspremark. An order that does not exist is left alone.
bool postAdvanceReceipt(db::Database& db, const AdvanceReceipt* stored, const AdvanceReceipt* current, int decimals,
                        QString* error = nullptr, const CustomerOptions& options = {});

}  // namespace sp::schema
