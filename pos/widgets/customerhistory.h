#pragma once
// The stored sales lines of one customer, read a page at a time, for the history window
// lookoutph (HistoryWindow).
#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

#include "platform/db/decimal.h"

namespace sp::db {
class Database;
}

namespace sp::pos {

using db::Decimal;

inline constexpr char kMsgNoHistory[] = "S 目前尚無歷史資料";

struct HistoryLine {
  QString tradeno, ctmno, goodno, rem, recpno, idno, goodname;
  QDate tradedate;
  Decimal lineNo, qty, price;
};

// The history list of one customer code (a blank code: the lines of no customer).
class CustomerHistory {
 public:
  CustomerHistory(db::Database& db, const QString& ctmno);

  // Whether the customer has any stored line; false with *error when the read failed.
  bool hasLines(QString* error = nullptr) const;
  // Appends the next n lines to out; the number appended, -1 on failure.
  int fetch(int n, QList<HistoryLine>* out, QString* error = nullptr);
  bool atEnd() const { return atEnd_; }

 private:
  db::Database& db_;
  QString code_;
  bool started_ = false, atEnd_ = false;
  QVariant lastTradeno_, lastLineNo_, lastRowid_;  // as stored: where the next page starts
};

}  // namespace sp::pos
