#pragma once
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

#include "frame/procedures/reportout.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/report/expression.h"

namespace sp::reports {

// The ends of a range that bound nothing: the screen filled them by itself with the lowest or
// highest value on file, and the user left them so. Such a range means every row, also rows whose
// code is blank (bills stored without a shift or an employee) or no longer on file, and rows
// stored after the screen was opened.
struct OpenEnds {
  bool from = false;
  bool to = false;
  bool any() const { return from || to; }
};

// Builds the WHERE part and the bound values of a selection.
class Selection {
 public:
  explicit Selection(db::Database& db) : db_(db) {}
  // column = value
  void equals(const QString& column, const QVariant& value);
  // A code range: a blank "from" sets no lower bound; texts compare in Big5 byte order with
  // trailing blanks ignored; both ends included. An open end sets no bound.
  void codeRange(const QString& column, const QString& from, const QString& to, OpenEnds open = {});
  // A date range, both ends included; an empty "from" sets no lower bound, nor does an open end.
  void dateRange(const QString& column, const QDate& from, const QDate& to, OpenEnds open = {});
  QString where() const;  // " WHERE ...", "1 = 1" when nothing is bound
  const QVariantList& binds() const { return binds_; }

 private:
  QString text(const QString& expr) const;
  db::Database& db_;
  QStringList terms_;
  QVariantList binds_;
};

}  // namespace sp::reports
