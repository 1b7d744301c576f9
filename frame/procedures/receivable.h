#pragma once
// A customer's open receivable, and due dates from a customer's payment terms.
#include <QDate>
#include <QString>

#include "platform/db/database.h"
#include "platform/db/decimal.h"

namespace sp::frame {

// What the customer's sales documents still owe in the home currency, less the returns not
// yet set off: the sum of (total - received - allowance) x rate over outp, less the sum of
// total x rate over the returns of outback with paymark 1; each term rounded to camodec
// decimals, a rate of 0 counting as 1. 0 for a blank code. When the tables cannot be read,
// 0 with *ok false.
db::Decimal getunpay(const QString& ctmno, db::Database& db, bool* ok = nullptr);
db::Decimal getunpay(const QString& ctmno, bool* ok = nullptr);  // on the program's connection

// The due date of a document of date `date` for a customer closing on day `closingDay` of the
// month (0 counts as 30) with `days` days of terms: kind 1 or 3 the closing date plus the days,
// kind 2 the first day of the billing month plus the closing day plus the days. The empty date
// for kind 0, any other kind, a closing day outside 0..31 or an empty document date.
QDate getprepay(int closingDay, const QDate& date, int days, int kind);

}  // namespace sp::frame
