#pragma once
#include <QChar>
#include <QDate>
#include <QString>
#include <functional>
#include <memory>

#include "frame/settings/settingscatalog.h"
#include "masters/customers/pctm.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/db/decimal.h"

namespace sp::receivables {

// A customer code range: both ends cut to 10 characters and blank-filled; ends included.
class CodeRange {
 public:
  CodeRange(const QString& from, const QString& to);
  bool contains(const QString& code) const;

 private:
  QString from_, to_;
};

}  // namespace sp::receivables
