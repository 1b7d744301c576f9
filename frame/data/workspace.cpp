/*
 * Keeps open cursors in a list keyed by trimmed, lower-case alias, and answers view parameters
 * from that list. A successful open ends in adopt, which replaces a cursor of the same alias and
 * selects the new one. The selection is stored as an alias and looked up at each use, so it cannot
 * dangle. The application's connection and default workspace live in two static holders that
 * setDatabase swaps in a fixed order.
 */
#include "frame/data/workspace.h"

#include "frame/settings/globals.h"
#include "platform/db/values.h"

namespace sp::frame {

Workspace::Workspace(db::Database& database) : db_(database) {}

Workspace::~Workspace() {
  // The cursors go first, so that none of them still reads a temporary table when it is dropped
  // below.
  closeAll();
  for (const QString& t : QStringList(exclusives_)) db_.releaseExclusive(t);
  for (const QString& t : temps_) {
    db_.dropTable(QStringLiteral("TEMP"), t);
    db_.dropTemp(t);
  }
}

db::Cursor* Workspace::open(const QString& name, db::Buffering buffering, QString* error, const QString& alias) {
  const QString a = (alias.isEmpty() ? name : alias).trimmed().toLower();
  std::unique_ptr<db::Cursor> c;
  QString err;
  if (const db::ViewDef* v = db::Registry::instance().view(name.trimmed())) {
    c = db::Cursor::openView(db_, *v, params(), buffering, &err);
  } else {
    c = db::Cursor::openTable(db_, name.trimmed(), buffering, &err);
  }
  // A failed open returns before adopt, so an older cursor of this alias stays open and selected
  // as it was.
  if (!c) {
    if (error) *error = err;
    return nullptr;
  }
  return adopt(std::move(c), a);
}

db::Cursor* Workspace::openEmpty(const QString& view, db::Buffering buffering, QString* error, const QString& alias) {
  const db::ViewDef* v = db::Registry::instance().view(view.trimmed());
  if (!v) {
    if (error) *error = QStringLiteral("no view %1").arg(view);
    return nullptr;
  }
  QString err;
  auto c = db::Cursor::openViewEmpty(db_, *v, params(), buffering, &err);
  if (!c) {
    if (error) *error = err;
    return nullptr;
  }
  return adopt(std::move(c), (alias.isEmpty() ? view : alias).trimmed().toLower());
}

db::Cursor* Workspace::adopt(std::unique_ptr<db::Cursor> cursor, const QString& alias) {
  const QString a = alias.trimmed().toLower();
  cursor->setAlias(a);
  // Destroys the cursor that held this alias, so pointers to it end here. It also clears the
  // selection if that was the one selected, which is why selected_ is set afterwards.
  close(a);
  entries_.push_back({a, std::move(cursor)});
  selected_ = a;
  return entries_.back().cursor.get();
}

db::Cursor* Workspace::cursor(const QString& alias) const {
  const QString a = alias.trimmed().toLower();
  for (const Entry& e : entries_)
    if (e.alias == a) return e.cursor.get();
  return nullptr;
}

void Workspace::close(const QString& alias) {
  const QString a = alias.trimmed().toLower();
  for (auto it = entries_.begin(); it != entries_.end(); ++it) {
    if (it->alias == a) {
      entries_.erase(it);
      break;
    }
  }
  // No other cursor takes its place: selected() gives nullptr until the next select or open.
  if (selected_ == a) selected_.clear();
}

void Workspace::closeAll() {
  entries_.clear();
  selected_.clear();
}

QStringList Workspace::aliases() const {
  QStringList out;
  for (const Entry& e : entries_) out << e.alias;
  return out;
}

bool Workspace::select(const QString& alias) {
  if (!isOpen(alias)) return false;
  selected_ = alias.trimmed().toLower();
  return true;
}

void Workspace::ownTemp(const QString& name) {
  if (!temps_.contains(name.toLower())) temps_ << name.toLower();
}

void Workspace::ownExclusive(const QString& table) {
  if (!exclusives_.contains(table.toLower())) exclusives_ << table.toLower();
}

void Workspace::releaseExclusive(const QString& table) {
  db_.releaseExclusive(table);
  exclusives_.removeAll(table.toLower());
}

namespace {

QVariant fromStored(const StoredValue& v) {
  switch (v.type) {
    case StoredValue::Type::Number: return QVariant::fromValue(v.number);
    case StoredValue::Type::Date: return v.date;
    case StoredValue::Type::Logical: return v.logical;
    default: return v.text;
  }
}

}  // namespace

db::ParamSource Workspace::params() const {
  // The function keeps a pointer to this workspace, so it must not be called after the workspace
  // is gone. Values are read at each call and not when params() runs.
  return [this](const QString& name) -> std::optional<QVariant> {
    const QString n = name.trimmed().toLower();
    if (n.contains(QLatin1Char('.'))) {
      // Splits at the first dot: "head.cust.no" asks alias "head" for the field "cust.no".
      const QString alias = n.section(QLatin1Char('.'), 0, 0), field = n.section(QLatin1Char('.'), 1);
      if (db::Cursor* c = cursor(alias)) {
        const int i = c->columnIndex(field);
        if (i < 0) return std::nullopt;
        return c->value(i);  // a blank of the column's type at eof: a header without rows has no lines
      }
      // A dotted name whose alias is not open ends here and is not tried as a property or global.
      return std::nullopt;
    }
    auto it = props_.constFind(n);
    if (it != props_.constEnd()) return *it;
    if (n == QLatin1String("pkeyvalue")) return QVariant(QString());
    // "_xdtgmark" is looked up as "xdtgmark" first, then under its full name.
    std::optional<StoredValue> g = globals().variable(n.startsWith(QLatin1String("_x")) ? n.mid(1) : n);
    if (!g) g = globals().variable(n);
    if (g) return fromStored(*g);
    return std::nullopt;
  };
}

namespace {
std::unique_ptr<db::Database>& dbHolder() {
  static std::unique_ptr<db::Database> d;
  return d;
}
std::unique_ptr<Workspace>& defaultHolder() {
  static std::unique_ptr<Workspace> w;
  return w;
}
}  // namespace

db::Database* database() { return dbHolder().get(); }

void setDatabase(std::unique_ptr<db::Database> database) {
  // The workspace holds a reference to the database and uses it in its destructor, so it must go
  // before the connection is replaced.
  defaultHolder().reset();
  dbHolder() = std::move(database);
  if (dbHolder()) defaultHolder() = std::make_unique<Workspace>(*dbHolder());
}

Workspace& defaultWorkspace() {
  Q_ASSERT_X(defaultHolder(), "defaultWorkspace", "no database connection");
  return *defaultHolder();
}

}  // namespace sp::frame
