#pragma once
#include <QHash>
#include <QString>
#include <QVariant>

#include "platform/report/datasource.h"

namespace sp::report {

// A second source reached from the main row by a key column, like goods by goodno.
// Keys compare with trailing blanks removed, as fixed-width codes do.
class Relation {
 public:
  Relation(QString alias, const DataSource* target, QString mainKeyColumn, QString targetKeyColumn);
  const QString& alias() const { return alias_; }
  const DataSource* target() const { return target_; }
  const QString& mainKeyColumn() const { return mainKey_; }
  // Row of the target for the key, or -1 when nothing matches (then its fields read as blanks).
  int find(const QVariant& key) const;
  bool valid() const { return target_ && targetKeyIndex_ >= 0; }

 private:
  QString alias_;
  const DataSource* target_ = nullptr;
  QString mainKey_;
  int targetKeyIndex_ = -1;
  mutable bool indexed_ = false;
  mutable QHash<QString, int> index_;
};

}  // namespace sp::report
