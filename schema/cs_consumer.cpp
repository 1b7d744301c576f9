/*
 * Defines the consumer table and its seek list, and creates the table on demand. registerCs puts
 * both definitions in the registry through a Builder without a database; ensureConsumer then takes
 * the table's definition from there and is the one function here that touches a database itself.
 */
#include "schema/cs_consumer.h"

#include "platform/db/database.h"
#include "schema/st_defs.h"

namespace sp::schema {

using db::C;

void MakeTable_CONSUMER(Builder& b) {
  // Widths of the customer fields of the same names.
  db::TableDef t;
  t.database = QStringLiteral("CS");
  t.name = QStringLiteral("consumer");
  t.add(C("consno", 10))
      .add(C("consname", 50))
      .add(C("shortname", 50))
      .add(C("tel1", 20))
      .add(C("idno", 10))
      .add(C("addressc", 60))
      .add(C("addresss", 60))
      .add(C("addresss2", 60))
      .add(C("addresss3", 60))
      .add(C("salesno", 10));
  addCharRun(t, "udcname", 1, 5, 20);
  t.addTag("consn", "consno");
  t.addTag("consid", "idno");
  // The orders of conssfmt's hit list.
  for (const char* f : {"consno", "consname", "tel1", "shortname", "addressc"}) t.addListOrder(QLatin1String(f));
  b.table(t);
}

void MakeView_CONSUMER_SV(Builder& b) {
  db::ViewDef v;
  v.database = QStringLiteral("CS");
  v.name = QStringLiteral("consumer_sv");
  v.kind = db::ViewKind::Seek;
  v.baseTable = QStringLiteral("consumer");
  v.sendUpdates = false;
  v.updateTables = {QStringLiteral("cs!consumer")};
  // The table must be registered by now: tableDef would otherwise return an empty definition and
  // the list would have no columns.
  v.columns = db::allColumns(b.tableDef(QStringLiteral("consumer")), false);
  v.filter = startKey(QStringLiteral("consumer.consno"));
  v.order = {QStringLiteral("consumer.consno")};
  b.view(v);
}

// The flag is set before the makers run and is a plain bool, so it guards against repeated calls,
// not concurrent ones.
void registerCs() {
  static bool done = false;
  if (done) return;
  done = true;
  Builder b;
  MakeTable_CONSUMER(b);
  MakeView_CONSUMER_SV(b);
}

bool ensureConsumer(db::Database& database, QString* error) {
  registerCs();
  if (database.tableExists(QStringLiteral("CS"), QStringLiteral("consumer"))) return true;
  // Looked up by database as well as name, so a table called consumer elsewhere is not taken for
  // this one.
  const db::TableDef* t = db::Registry::instance().table(QStringLiteral("consumer"), QStringLiteral("CS"));
  if (t && database.createTable(*t)) return true;
  if (error) *error = database.lastError();
  return false;
}

}  // namespace sp::schema
