/*
 * Builds, for each database whose builder is present, one ordered table list by merging a fixed
 * order with what the schema registry holds, and flags the databases that a linked program owns.
 * The flag comes first from the settings; the overloads taking a connection then add what that
 * connection has opened as linked, with its location. The counting and text helpers work on the
 * finished lists and read neither settings nor registry.
 */
#include "admin/databaselists.h"

#include <QMap>

#include "frame/data/changelog.h"
#include "frame/settings/globals.h"
#include "frame/settings/settingscatalog.h"
#include "platform/db/database.h"
#include "platform/db/schema.h"
#include "schema/builder.h"

namespace sp::admin {

namespace {

// Names must be in capitals, as they are matched against upper-cased registry names. The adjacent
// literals join into one string before the split, so a piece without its trailing space would fuse
// two table names. An unknown database gives an empty list.
QStringList fixedOrder(const QString& database) {
  if (database == QLatin1String("ST"))
    return QStringLiteral(
               "ADDR BADRECP BASEQNO BGOODS BITEM BOM CASHIN CASHTRA CASHTRB CGITEM CHISEQNO CHOSEQNO COM CPITEM "
               "CPREPAY "
               "CTM CTMGOOD CTMGRADE CTMKIND CTMKSEQ CURRENCY DESK DGOODS DTG ENDSALES GOODKSEQ GOODS HELPZQ ID_RECP "
               "INP "
               "IPITEM KIND LOTDSEQNO LOTGSEQNO LOTSSEQNO OBITEM OPITEM OPITEMBL OPSEQNO OSEQNO OUTBACK OUTP PHMST "
               "PHRASE "
               "PITEM PO POSGSET POSSCH PREOUT PSUSERITEM PSUSERITEM2 PSUSERMARK QITEM QUOT RECP SALC SALES SENDER "
               "SEQNO "
               "SIG SITEM STOCK SUP TKIND USERITEM USERITEM2 USERMARK TOUTP TOPITEM PREOSEQNO GPPRICE")
        .split(QLatin1Char(' '));
  if (database == QLatin1String("CK"))
    return QStringLiteral("CHECKIN CHECKOUT ACCOUNT BANKIO BKIOITEM PCASHIO PCASHITEM PCASEQNO")
        .split(QLatin1Char(' '));
  if (database == QLatin1String("GA")) return QStringLiteral("CASE COMPANY DEPT").split(QLatin1Char(' '));
  if (database == QLatin1String("TAX"))
    return QStringLiteral("BUSITYPE RECPITEM RECPSEQ RPHEAD RPHITEM SALETYPE TAXAREA TSEQNO TPAY")
        .split(QLatin1Char(' '));
  return {};
}

// ST and CK hang on the same link setting, so they are always flagged together here.
bool isLinked(const QString& database, const frame::Globals& g) {
  using frame::setting::Link;
  if (database == QLatin1String("ST") || database == QLatin1String("CK"))
    return frame::setting::linked(Link::Inventory, g);
  if (database == QLatin1String("GA")) return frame::setting::linked(Link::Accounting, g);
  if (database == QLatin1String("TAX")) return frame::setting::linked(Link::Invoice, g);
  return false;
}

}  // namespace

QList<MaintainedDatabase> maintenanceLists() { return maintenanceLists(frame::globals()); }

QList<MaintainedDatabase> maintenanceLists(const frame::Globals& g) {
  // Registration has to come before the builds and the registry are read below.
  schema::registerAll();
  QStringList built;
  for (const schema::DatabaseBuild& b : schema::databaseBuilds()) built << b.database;
  QList<MaintainedDatabase> out;
  for (const QString& name :
       {QStringLiteral("ST"), QStringLiteral("CK"), QStringLiteral("GA"), QStringLiteral("TAX")}) {
    if (!built.contains(name)) continue;
    MaintainedDatabase d;
    d.name = name;
    d.linked = isLinked(name, g);
    QStringList registered;
    for (const db::TableDef* t : db::Registry::instance().tables(name)) {
      // The change log is registered in ST once something logs: it stays out of every list.
      if (t->name.startsWith(QLatin1String(frame::kZqlogTable), Qt::CaseInsensitive)) continue;
      registered << t->name.toUpper();
    }
    // The fixed order only sorts: a name that is not registered is dropped. With X, BOM and ADDR
    // registered for ST, this loop gives ADDR, BOM and the next one appends X.
    for (const QString& t : fixedOrder(name))
      if (registered.contains(t)) d.tables << t;
    for (const QString& t : registered)
      if (!d.tables.contains(t)) d.tables << t;
    out << d;
  }
  return out;
}

QList<MaintainedDatabase> maintenanceLists(const db::Database& db) { return maintenanceLists(db, frame::globals()); }

QList<MaintainedDatabase> maintenanceLists(const db::Database& db, const frame::Globals& g) {
  QList<MaintainedDatabase> out = maintenanceLists(g);
  for (MaintainedDatabase& d : out) {
    // This only ever adds a link. A database linked by the settings alone stays linked, with
    // `linkedTo` empty.
    if (db.isLinked(d.name)) {
      d.linked = true;
      d.linkedTo = db.linkedLocation(d.name);
    }
  }
  return out;
}

QString linkedListText(const QList<MaintainedDatabase>& lists) {
  // Kept beside the map because QMap iterates by sorted key, which would lose the list order.
  QStringList places;  // in list order, one entry per place
  QMap<QString, QStringList> names;
  for (const MaintainedDatabase& d : lists) {
    if (!d.linked) continue;
    // Must be tested before the next line, whose operator[] creates the key.
    if (!names.contains(d.linkedTo)) places << d.linkedTo;
    names[d.linkedTo] << d.name;
  }
  QStringList parts;
  for (const QString& p : places) {
    QString part = names.value(p).join(QStringLiteral("、"));
    // An unknown place gets no brackets: ST and CK in /a with GA unknown gives "ST、CK(/a);GA".
    if (!p.isEmpty()) part += QLatin1Char('(') + p + QLatin1Char(')');
    parts << part;
  }
  return parts.join(QStringLiteral(";"));
}

int tablesToProcess(const QList<MaintainedDatabase>& lists) {
  int n = 0;
  for (const MaintainedDatabase& d : lists)
    if (!d.linked) n += d.tables.size();
  return n;
}

int tablesInAll(const QList<MaintainedDatabase>& lists) {
  int n = 0;
  for (const MaintainedDatabase& d : lists) n += d.tables.size();
  return n;
}

int progressWidth(int fullWidth, int done, int total) {
  if (total <= 0) return fullWidth;
  // Widened before multiplying so that the product cannot overflow int. The result is not clamped,
  // so `done` should stay within 0 to `total`.
  return static_cast<int>(static_cast<long long>(fullWidth) * done / total);
}

QString progressText(int done, int total) {
  // Division truncates, so 199 of 200 shows 99 and 100 appears only once `done` reaches `total`.
  const int pct = total <= 0 ? 100 : static_cast<int>(static_cast<long long>(done) * 100 / total);
  return QStringLiteral("%1%").arg(pct, 4);
}

}  // namespace sp::admin
