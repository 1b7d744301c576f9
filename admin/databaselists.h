#pragma once
// The ordered table lists of the databases that the structure maintenance works through
// (re-index, repair, ZAP, structure update, carry-over), and the rule that spares the databases
// a linked sibling program owns.
#include <QList>
#include <QString>
#include <QStringList>

namespace sp::frame {
struct Globals;
}
namespace sp::db {
class Database;
}

namespace sp::admin {

struct MaintainedDatabase {
  QString name;         // "ST", "CK", "GA", "TAX"
  QStringList tables;   // in capitals, in maintenance order
  bool linked = false;  // its data belong to a linked program: never touched
  QString linkedTo;     // where the connection opens it from (folder or schema) when linked
};

// ST, CK, GA, TAX in this order; each list in its fixed order, followed by any table the builder
// registers beyond it (so nothing the build holds is left out). A database whose builder is not in
// this build is left out. The change log and the engine's lock table belong to no list.
QList<MaintainedDatabase> maintenanceLists();
QList<MaintainedDatabase> maintenanceLists(const frame::Globals& g);
// The same over a connection: a database it has opened from a linked program counts as linked
// too (the settings may have changed since the start), with where it lies.
QList<MaintainedDatabase> maintenanceLists(const db::Database& db);
QList<MaintainedDatabase> maintenanceLists(const db::Database& db, const frame::Globals& g);

// "ST、CK(/srv/tirel/data)": the linked databases by where they lie; empty when none is.
QString linkedListText(const QList<MaintainedDatabase>& lists);

// Tables of the databases that are not linked.
int tablesToProcess(const QList<MaintainedDatabase>& lists);
int tablesInAll(const QList<MaintainedDatabase>& lists);

// The progress display: the bar's width for `done` of `total` over `fullWidth`, and the percent
// text right-aligned in four characters followed by "%" ("  50%"). A total of 0 counts as done.
int progressWidth(int fullWidth, int done, int total);
QString progressText(int done, int total);

}  // namespace sp::admin
