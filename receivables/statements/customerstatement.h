#pragma once
// The monthly customer statement: which customers get one, what each owes (carried balance,
// the month's open sales and returns, amounts before tax, tax and paid), the prepaid figures
// and the detail the layouts print. Plain rules over the tables; the screen pctmde prints them.
#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/db/decimal.h"

namespace sp::frame {
struct Globals;
}

namespace sp::receivables {

using db::Decimal;

// What the statement reads of the settings.
struct StatementSettings {
  bool republicYears = true;  // datemode "0" or blank: Taiwan years
  int qtyDecimals = 0, priceDecimals = 0, amountDecimals = 0;
  bool currencyDecimals = false;      // amtdecmode "2": return lines take their currency's decimals
  QChar stmtpaid = QLatin1Char('0');  // as set: the layout sees it as cPmark
  bool settledListed = false;         // stmtpaid not "0": settled documents are listed too
  bool subtotals = false;             // stmtsubtot not "0": the layout with subtotals
  bool secondForm = false;            // stmtform2 "1"
  bool colourSize = false;            // stmtcolor not "0": the colour-and-size statement
  bool nonStandard = false;           // stmtstd not "0": the adjust window opens rpctmdew
  bool bomprint2 = false;             // 印組立 offered

  static StatementSettings fromSettings(const frame::Globals& g);
  bool listsSettled() const { return settledListed; }
  bool colourAndSize() const { return colourSize; }
  // rpctmde1, rpctmdeb, rpctmde or rpctmdecolor.
  QString layout() const;
  // What the adjust window's Report item opens (rpctmdew for the non-standard statement).
  QString adjustLayout() const;
};

struct StatementChoice {
  QString month;            // 對帳月份: its first four characters
  QString from, to;         // customer range, both ends included; a blank end is open
  QString kind;             // 單據類別; blank: every kind
  QString dept;             // 部門; blank: every department
  bool components = false;  // 印組立
};

struct StatementFigures {
  Decimal predebt;   // lnPredebt
  Decimal predent;   // lnPredent
  Decimal predent1;  // lnPredent1
  Decimal amount;    // lnAmount
  Decimal tax;       // lnTax
  Decimal totpay;    // lnTotpay
};

// The customer's heading of its statement (lcCtmname ... lcAddressc) as stored; blank when
// the customer is not on file.
struct StatementCustomer {
  QString name, tel, fax, addresss, areano, addressc;
};

struct PrepaidFigures {
  Decimal tprepay, tbprepay, tcsprepay, tucsprepay;
};

// Today's billing month: the last two digits of the year (Taiwan or A.D.), then the month.
QString currentBillingMonth(bool republicYears, const QDate& today);

// The amount and tax of a tax-included (duplicate invoice) total: amount = INT(total / 1.05 + 0.5).
void splitTaxIncluded(const Decimal& tamount, Decimal* amount, Decimal* tax);

class CustomerStatement {
 public:
  CustomerStatement(db::Database& db, StatementSettings settings, StatementChoice choice, const QDate& today);

  const StatementSettings& settings() const { return s_; }
  const StatementChoice& choice() const { return c_; }
  // The month as used: four characters, blank-filled.
  QString month() const { return month_; }
  // Both range ends equal and not blank.
  bool oneCustomer() const;

  // Customers with a sales document (or, without a department, a return) in the range and kind,
  // of any month, each once, in code order.
  bool customers(QStringList* out, QString* error);
  // The figures of every customer of the range, computed by the database in one pass over the
  // documents; a customer without documents is missing (all figures 0).
  bool figures(QHash<QString, StatementFigures>* out, QString* error);
  bool prepaid(const QString& ctmno, PrepaidFigures* out, QString* error);
  StatementCustomer customer(const QString& ctmno) const;
  // The customer's lines of the month: sales lines, then the open returns' lines (clsmark "a"),
  // each in line date and number order, with the components after their combo line when asked.
  std::unique_ptr<db::Cursor> detail(const QString& ctmno, QString* error);
  // The file and export modes: each document's amounts stand on its last row only.
  static void keepAmountsOnLastRow(db::Cursor& detail);
  // The prepared table's fields: every sales line field and the document's.
  static QList<db::FieldDef> detailFields(db::Database& db);

 private:
  bool readMonths(QString* error);
  // A condition on the alias's document fields for the range, kind and department.
  QString scope(const QString& alias, bool returns, QVariantList* binds) const;
  QString monthClass(const QString& alias, QVariantList* binds) const;
  QString inMonth(const QString& alias, QVariantList* binds) const;
  int lineDecimals(const QString& currency) const;
  QVariant code(const QString& table, const QString& field, const QString& value) const;

  db::Database& db_;
  StatementSettings s_;
  StatementChoice c_;
  QDate today_;
  QString month_;
  bool monthsRead_ = false;
  QVariantList before_, equal_;  // the stored months before and equal to the month
  bool linesRead_ = false;
  QHash<QString, QList<QVariantList>> salesLines_, returnLines_;  // the month's lines by customer
};

// Registers the statement screen pctmde, its adjust window and the layouts' getsize.
void registerStatementScreens();

}  // namespace sp::receivables
