/*
 * Finds the row of a second source for a key, using a hash of its key column built at the first
 * lookup.
 */
#include "platform/report/relation.h"

#include "platform/text/big5.h"

namespace sp::report {

Relation::Relation(QString alias, const DataSource* target, QString mainKeyColumn, QString targetKeyColumn)
    : alias_(std::move(alias)), target_(target), mainKey_(std::move(mainKeyColumn)) {
  if (target_) targetKeyIndex_ = target_->columnIndex(targetKeyColumn);
}

int Relation::find(const QVariant& key) const {
  if (!valid()) return -1;
  // The target's rows are read only once, so later changes to them are not seen.
  if (!indexed_) {
    for (int r = target_->rowCount() - 1; r >= 0; --r)  // the first row of a key wins
      index_.insert(sp::text::rtrim(toText(target_->value(r, targetKeyIndex_), DateStyle::Iso)), r);
    indexed_ = true;
  }
  return index_.value(sp::text::rtrim(toText(key, DateStyle::Iso)), -1);
}

}  // namespace sp::report
