#pragma once
// Who works the till and when: the working date, the user signed in, the shift and the
// machine, with the rights the till's rules check. The screen builds it from the program's
// state at each use (pos/tillsessionnow.h); the sample load and the tests build their own.
#include <QDate>
#include <QString>

namespace sp::pos {

struct TillSession {
  QDate workDate;          // the working date; null: the clock's
  QString user;            // the user signed in, trimmed; blank for none
  QString shift;           // the shift chosen, blank for none
  QString tillNo;          // this machine's code (tillno), trimmed
  bool passwords = false;  // login on (loginmode): the rights below apply
  bool quantityRight = true;
  bool priceRight = true;

  bool mayChangeQuantity() const { return !passwords || quantityRight; }
  bool mayChangePrice() const { return !passwords || priceRight; }
  // The working date, else the clock's.
  QDate day() const { return workDate.isValid() ? workDate : QDate::currentDate(); }
};

}  // namespace sp::pos
