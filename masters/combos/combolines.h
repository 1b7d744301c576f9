#pragma once
#include <QList>
#include <QString>
#include <memory>

#include "masters/combos/combos.h"

namespace sp::masters {

// The stored lines of combo codes (bitem, in stored order: tag bitemn), each code read once.
class ComboLines {
 public:
  explicit ComboLines(db::Database& db);
  ~ComboLines();
  // nullptr with the error when the read fails; empty for a blank code or a code with no lines.
  const QList<BomRow>* of(const QString& prodno, QString* error);

 private:
  struct Cache;
  db::Database& db_;
  std::unique_ptr<Cache> cache_;
};

}  // namespace sp::masters
