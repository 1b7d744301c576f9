/*
 * Turns a JSON fixture into freshly built SQLite databases plus, when the fixture has one, a plan
 * file. Control runs straight through makeSample: parse the fixture, empty the folder, build the
 * tables and their catalogues, insert the rows, commit, and only then write the plan. Each fixture
 * value passes through fixtureValue, which shapes it by its field definition before the database
 * layer normalizes it.
 */
#include "admin/carryoversample.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "admin/carryover.h"
#include "admin/sampleday.h"
#include "platform/db/database.h"
#include "platform/db/values.h"
#include "schema/builder.h"

namespace sp::admin {

namespace {

// The part of the fixture that is no table: the plan of the dated step (SampleDay).
constexpr char kDatedKey[] = "dated";

// Numbers for an integer field lose any fraction (3.7 gives 3); for other fields they become text
// with the field's decimals, so 12.5 with two decimals gives "12.50". A JSON null, array or object
// ends as an empty string.
QVariant fixtureValue(const db::FieldDef& f, const QJsonValue& v) {
  if (v.isBool()) return v.toBool();
  if (v.isDouble()) {
    const double d = v.toDouble();
    if (f.type == db::FieldType::Integer) return QVariant::fromValue<qlonglong>(static_cast<qlonglong>(d));
    return QString::number(d, 'f', f.decimals);
  }
  return v.toString();
}

}  // namespace

bool makeSample(const QString& fixturePath, const QString& folder, QString* error) {
  auto fail = [&](const QString& why) {
    if (error) *error = why;
    return false;
  };
  QFile file(fixturePath);
  if (!file.open(QIODevice::ReadOnly)) return fail(fixturePath + QStringLiteral(": ") + file.errorString());
  QJsonParseError perr;
  const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &perr);
  if (!doc.isObject()) return fail(fixturePath + QStringLiteral(": ") + perr.errorString());

  const QJsonObject root = doc.object();
  // The old folder goes only after the fixture has parsed, so an unreadable fixture leaves the
  // previous sample in place.
  QDir(folder).removeRecursively();
  db::ConnectionSettings s;
  s.backend = db::Backend::SQLite;
  s.dataDir = folder;
  s.databases = {QStringLiteral("ST"), QStringLiteral("TAX"), QStringLiteral("CK"), QStringLiteral("GA")};
  QString err;
  {
    std::unique_ptr<db::Database> conn = db::Database::open(s, &err);
    if (!conn) return fail(err);
    // Builds, catalogues and rows all run between this begin and the single commit after the last
    // row; a failure in between returns without committing.
    if (!conn->begin()) return fail(conn->lastError());
    for (const schema::DatabaseBuild& b : schema::databaseBuilds()) {
      if (!b.build(*conn, {}, &err)) return fail(b.database + QStringLiteral(": ") + err);
      if (!writeStructure(*conn, b.database, &err)) return fail(err);
    }
    for (auto d = root.begin(); d != root.end(); ++d) {
      // The plan sits beside the database names in the fixture, so it must be skipped or its keys
      // would be looked up as tables.
      if (d.key() == QLatin1String(kDatedKey)) continue;
      const QJsonObject tables = d.value().toObject();
      for (auto t = tables.begin(); t != tables.end(); ++t) {
        const db::TableDef* def = db::Registry::instance().table(t.key(), d.key());
        if (!def) return fail(QStringLiteral("%1.%2: no such table").arg(d.key(), t.key()));
        for (const QJsonValue rowValue : t.value().toArray()) {
          const QJsonObject row = rowValue.toObject();
          QStringList cols, marks;
          QVariantList values;
          // Only the fields a row names enter its INSERT: a row with a and b gives "(a, b) VALUES
          // (?, ?)", with the values bound in the same order.
          for (auto f = row.begin(); f != row.end(); ++f) {
            const db::FieldDef* fd = def->field(f.key());
            if (!fd) return fail(QStringLiteral("%1.%2: no field %3").arg(d.key(), t.key(), f.key()));
            cols << db::Database::quote(fd->name.toLower());
            marks << QStringLiteral("?");
            values << db::toStorage(*fd, db::normalize(*fd, fixtureValue(*fd, f.value())));
          }
          if (!conn->exec(
                  QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(conn->qualified(*def), cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                  values))
            return fail(conn->lastError());
        }
      }
    }
    if (!conn->commit()) return fail(conn->lastError());
  }
  // What depends on the day of loading is worked out by the load, from its plan beside the files.
  if (root.contains(QLatin1String(kDatedKey))) {
    QFile plan(QDir(folder).filePath(QLatin1String(kSamplePlanFile)));
    // The flush brings out a write error that buffering would otherwise hide until the file
    // closes.
    if (!plan.open(QIODevice::WriteOnly) ||
        plan.write(QJsonDocument(root.value(QLatin1String(kDatedKey)).toObject()).toJson()) < 0 || !plan.flush())
      return fail(plan.fileName() + QStringLiteral(": ") + plan.errorString());
  }
  // The marker of a connection belongs to a live data folder, not to a copy.
  QFile::remove(QDir(folder).filePath(QStringLiteral("inuse.lck")));
  return true;
}

}  // namespace sp::admin
