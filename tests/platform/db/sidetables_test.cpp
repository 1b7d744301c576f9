// The side tables a table declares (the codes of no master row, the pieces of a name) after
// statements of many rows at once and after the bulk paths' one-pass rebuild: always what their
// tables hold, each table kept by one trigger per event.
#include <gtest/gtest.h>

#include <QMap>
#include <QSet>

#include "platform/db/database.h"
#include "platform/db/schema.h"
#include "support/dbfixture.h"

using namespace sp::db;

namespace {

void registerFixture() {
  static bool done = false;
  if (done) return;
  done = true;
  TableDef m;
  m.database = "ST";
  m.name = "smaster";
  m.add(C("code", 10)).add(C("name", 20));
  m.addTag("smastern", "code", TagKind::Candidate);
  Registry::instance().addTable(m);
  // Rows of codes of two kinds, one with the pieces of its names too: both kept by one trigger.
  TableDef r;
  r.database = "ST";
  r.name = "srows";
  r.add(C("no", 10)).add(C("code", 10)).add(C("name", 20));
  r.addTag("srowsc", "code");
  r.addStrayCodes("code", "smaster", "code");
  r.addPieceIndex("pname", "name");
  Registry::instance().addTable(r);
  TableDef o;
  o.database = "ST";
  o.name = "sother";
  o.add(C("no", 10)).add(C("code", 10));
  o.addTag("sotherc", "code");
  o.addStrayCodes("code", "smaster", "code");
  Registry::instance().addTable(o);
}

class SideTables : public sp::test::DbFixture {
 protected:
  void SetUp() override {
    registerFixture();
    DbFixture::SetUp();
    if (HasFatalFailure()) return;
    createTables({"smaster", "srows", "sother"});
  }
  QString t(const char* name) const { return db_->qualified("ST", name); }
  void run(const QString& sql) {
    ASSERT_TRUE(db_->exec(sql)) << db_->lastError().toStdString() << "\n" << sql.toStdString();
  }
  QMap<QString, qlonglong> read(const QString& sql) {
    QList<QVariantList> rows;
    EXPECT_TRUE(db_->select(sql, {}, &rows)) << db_->lastError().toStdString();
    QMap<QString, qlonglong> out;
    for (const QVariantList& r : rows) out[r.value(0).toString()] = r.value(1).toLongLong();
    return out;
  }
  // The codes of no master row and how many rows hold each, from the rows themselves.
  QMap<QString, qlonglong> strays(const char* rows) {
    return read(QStringLiteral("SELECT r.code, COUNT(*) FROM %1 r WHERE r.code IS NOT NULL AND NOT EXISTS "
                               "(SELECT 1 FROM %2 m WHERE m.code = r.code) GROUP BY r.code")
                    .arg(t(rows), t("smaster")));
  }
  QMap<QString, qlonglong> side(const char* rows) {
    return read(QStringLiteral("SELECT c, n FROM %1").arg(db_->qualified("ST", QString(rows) + "__strays_code")));
  }
  // SQLite: every character and pair of neighbours of each row's name, with its row.
  QSet<QString> pieces(bool stored) {
    QList<QVariantList> rows;
    EXPECT_TRUE(db_->select(stored ? QStringLiteral("SELECT piece, rid FROM %1").arg(t("srows_pname"))
                                   : QStringLiteral("SELECT name, \"_rowid\" FROM %1").arg(t("srows")),
                            {}, &rows));
    QSet<QString> out;
    for (const QVariantList& r : rows) {
      const QString rid = r.value(1).toString();
      if (stored) {
        out << r.value(0).toString() + "@" + rid;
        continue;
      }
      const QString name = r.value(0).toString();
      for (int i = 0; i < name.size(); ++i) {
        out << name.mid(i, 1) + "@" + rid;
        if (i + 1 < name.size()) out << name.mid(i, 2) + "@" + rid;
      }
    }
    return out;
  }
  void expectKept() {
    EXPECT_EQ(side("srows"), strays("srows"));
    EXPECT_EQ(side("sother"), strays("sother"));
    if (db_->isSqlite()) {
      EXPECT_EQ(pieces(true), pieces(false));
    }
  }
  QStringList triggers(const char* table) {
    QList<QVariantList> rows;
    EXPECT_TRUE(db_->select(
        db_->isSqlite() ? QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'trigger' AND tbl_name = ? "
                                         "ORDER BY name")
                        : QStringLiteral("SELECT g.tgname FROM pg_trigger g JOIN pg_class c ON c.oid = g.tgrelid "
                                         "JOIN pg_namespace n ON n.oid = c.relnamespace WHERE c.relname = ? AND "
                                         "n.nspname = ? AND NOT g.tgisinternal ORDER BY g.tgname"),
        db_->isSqlite() ? QVariantList{table} : QVariantList{table, db_->schemaOf("ST")}, &rows));
    QStringList out;
    for (const QVariantList& r : rows) out << r.value(0).toString();
    return out;
  }
};

TEST_P(SideTables, StatementsOfManyRowsKeepThemAsTheirTablesHold) {
  for (const char* table : {"smaster", "srows"}) {
    const QString n(table);
    EXPECT_EQ(triggers(table), (QStringList{n + "__side_del", n + "__side_ins", n + "__side_upd"}));
  }
  struct Step {
    const char* what;
    const char* sql;  // {m}, {r}, {o}: the master, the rows, the other rows
  };
  const Step steps[] = {
      {"masters", "INSERT INTO {m} (code, name) VALUES ('M1', 'a'), ('M2', 'b'), ('M3', 'c')"},
      {"rows of codes on file, not on file, repeated and blank",
       "INSERT INTO {r} (no, code, name) VALUES ('1', 'M1', '珍珠奶茶'), ('2', 'M1', '奶茶'), ('3', 'X1', '紅茶'), "
       "('4', 'X1', 'abc'), ('5', 'X2', ''), ('6', '', '茶 茶'), ('7', 'M2', 'x')"},
      {"the other rows", "INSERT INTO {o} (no, code) VALUES ('1', 'X1'), ('2', 'M3'), ('3', 'X3'), ('4', 'X3')"},
      {"masters of stray codes and of none", "INSERT INTO {m} (code) VALUES ('X1'), ('X9')"},
      {"masters held by rows removed", "DELETE FROM {m} WHERE code IN ('M1', 'M3')"},
      {"rows removed", "DELETE FROM {r} WHERE code = 'X2' OR no = '1'"},
      {"codes of rows changed",
       "UPDATE {r} SET code = CASE WHEN code = 'M1' THEN 'X5' ELSE 'M2' END "
       "WHERE code IN ('M1', '')"},
      {"codes of masters changed",
       "UPDATE {m} SET code = CASE WHEN code = 'M2' THEN 'M7' ELSE 'X8' END "
       "WHERE code IN ('M2', 'X1')"},
      {"names changed, codes not", "UPDATE {r} SET name = name || '杯'"},
      {"the same names written again", "UPDATE {r} SET name = name, code = code"},
      {"every master removed", "DELETE FROM {m}"},
      {"every row of the other removed", "DELETE FROM {o}"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    run(QString::fromUtf8(s.sql).replace("{m}", t("smaster")).replace("{r}", t("srows")).replace("{o}", t("sother")));
    expectKept();
  }
  EXPECT_EQ(side("srows"), (QMap<QString, qlonglong>{{"X1", 2}, {"X5", 1}, {"M2", 2}}));
}

// The bulk paths write with the side tables gone and make them in one pass after: a row written
// meanwhile is counted then, and the triggers older data kept one side table with go too.
TEST_P(SideTables, OnePassRebuildMakesThemFromTheirTables) {
  run(QStringLiteral("INSERT INTO %1 (code) VALUES ('M1')").arg(t("smaster")));
  run(QStringLiteral("INSERT INTO %1 (no, code, name) VALUES ('1', 'M1', '奶茶'), ('2', 'X1', '紅茶')")
          .arg(t("srows")));
  const QList<const TableDef*> all = {db_->tableDef("smaster"), db_->tableDef("srows"), db_->tableDef("sother")};
  db_->dropSideTables(all);
  EXPECT_FALSE(db_->tableExists("ST", "srows__strays_code"));
  EXPECT_TRUE(triggers("smaster").isEmpty());
  EXPECT_TRUE(triggers("srows").isEmpty());
  run(QStringLiteral("INSERT INTO %1 (no, code, name) VALUES ('3', 'X1', '綠茶'), ('4', 'X2', '')").arg(t("srows")));
  run(QStringLiteral("DELETE FROM %1").arg(t("smaster")));
  ASSERT_TRUE(db_->rebuildIndexes(all)) << db_->lastError().toStdString();
  expectKept();
  EXPECT_EQ(side("srows"), (QMap<QString, qlonglong>{{"M1", 1}, {"X1", 2}, {"X2", 1}}));

  // An older store's trigger of the side table alone, which would count every row twice.
  const QString sideTable = t("srows__strays_code");
  if (db_->isSqlite()) {
    run(
        QStringLiteral("CREATE TRIGGER \"srows__strays_code_ins\" AFTER INSERT ON \"srows\" BEGIN "
                       "UPDATE \"srows__strays_code\" SET n = n + 100; END"));
  } else {
    const QString fn = db_->qualified("ST", "srows__strays_code_rows");
    run(QStringLiteral("CREATE FUNCTION %1() RETURNS trigger LANGUAGE plpgsql AS $f$ BEGIN "
                       "UPDATE %2 SET n = n + 100; RETURN NULL; END $f$")
            .arg(fn, sideTable));
    run(QStringLiteral("CREATE TRIGGER \"srows__strays_code_rows\" AFTER INSERT ON %1 FOR EACH ROW EXECUTE PROCEDURE "
                       "%2()")
            .arg(t("srows"), fn));
  }
  ASSERT_TRUE(db_->rebuildIndexes(QList<const TableDef*>{db_->tableDef("srows")}));
  run(QStringLiteral("INSERT INTO %1 (no, code) VALUES ('5', 'X1')").arg(t("srows")));
  expectKept();
  EXPECT_EQ(side("srows").value("X1"), 3);
}

DATA_BACKENDS(SideTables);

}  // namespace
