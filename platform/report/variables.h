#pragma once
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace sp::report {

// Named values, case-insensitive (nTotpage and NTOTPAGE are one name).
class Variables {
 public:
  void set(const QString& name, const QVariant& value);
  // The key a name is kept under; setKeyed with it skips making it again (a report sets the same
  // names for every row).
  static QString keyFor(const QString& name) { return name.toLower(); }
  void setKeyed(const QString& key, const QString& name, const QVariant& value);
  QVariant get(const QString& name, bool* found = nullptr) const;
  bool contains(const QString& name) const { return values_.contains(name.toLower()); }
  void remove(const QString& name) { values_.remove(name.toLower()); }
  QStringList names() const;
  void clear() { values_.clear(); }

 private:
  struct Entry {
    QString name;
    QVariant value;
  };
  QHash<QString, Entry> values_;
};

}  // namespace sp::report
