#pragma once
#include <QDateTime>
#include <QString>

namespace sp::invoice {

// Who takes numbers, as the log keeps each one: the machine (tillno), the user and the time.
struct NumberTaker {
  QString machine;
  QString user;
  QDateTime at;  // null: the clock at each take
  // The machine and user the program runs as now.
  static NumberTaker now();
};

}  // namespace sp::invoice
