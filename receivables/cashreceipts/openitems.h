#pragma once
// Filling a cash receipt from the customer's open items, and spreading its money over them.
// Nothing here stores anything: the lines are the receipt's buffered data until its save.
#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "platform/db/database.h"
#include "platform/db/decimal.h"

namespace sp::receivables {

using db::Decimal;

// A billing month YYMM as a comparable number yyyymm. The two-digit year is read within today's
// year -80 to +19, in Taiwan years when `republicYears` (datemode "0") or else A.D., so that in
// Taiwan years 9912 (2010) comes before 1401 (2025). nullopt for a blank or unreadable month.
std::optional<int> billingMonthKey(const QString& yymm, bool republicYears, const QDate& today);

// What 代入未沖 is asked for, as the receipt's boxes hold it.
struct OpenItemsRequest {
  QString ctmno;       // the customer code box
  QString month;       // the first four characters of 帳款月份; blank: no limit
  QString curtype;     // the receipt's currency
  QString homecur;     // homecur as stored
  QString kind;        // 單據類別; blank: every kind
  bool group = false;  // 集團
};

struct OpenDocument {
  QString tradeno;
  Decimal tamount;
  Decimal open;  // tamount - moneypay - discount as stored
};

struct OpenItems {
  QList<OpenDocument> documents;   // in document number order
  QList<OpenDocument> returns;     // open returns (paymark 1), in return number order; open = tamount
  bool group = false;              // 集團 as it stands after the load (cleared without a group)
  Decimal documentsTotal() const;  // sum of tamount
  Decimal documentsOpen() const;   // sum of the open amounts
  Decimal returnsTotal() const;    // sum of the returns' tamount
};

// The customer's (or the group's) open sales documents and returns that fit the receipt's
// currency, month and kind. False with a message when the tables cannot be read.
bool loadOpenItems(db::Database& db, const OpenItemsRequest& request, bool republicYears, const QDate& today,
                   OpenItems* out, QString* error);

// The simpler load on entering a grid of a new receipt with a month: the customer's sales
// documents not settled (clsmark not "Y") up to the month, or the returns with paymark 1 of
// exactly that month. Empty for a blank month.
bool loadDocumentsUpToMonth(db::Database& db, const QString& ctmno, const QString& month, bool republicYears,
                            const QDate& today, QStringList* tradenos, QString* error);
bool loadReturnsOfMonth(db::Database& db, const QString& ctmno, const QString& month, bool republicYears,
                        const QDate& today, QStringList* tradenos, QString* error);

// One sales line of the receipt.
struct WriteOffLine {
  QString tradeno;
  Decimal tpay;  // 沖帳總額, allowance included
  Decimal tdis;  // 折讓
};

// 自動沖帳: lines without a document number are dropped; then, in list order, each line takes
// from the allowance pool and the total pool up to its document's open amount, until the total
// is spent. `openAmount` answers a document's stored open amount (0 when it is not found).
void autoWriteOff(QList<WriteOffLine>& lines, Decimal allowance, Decimal total,
                  const std::function<Decimal(const QString& tradeno)>& openAmount);

// The stored open amounts of these documents (0 for one not found).
bool storedOpenAmounts(db::Database& db, const QStringList& tradenos, QHash<QString, Decimal>* out, QString* error);

}  // namespace sp::receivables
