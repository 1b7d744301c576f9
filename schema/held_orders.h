#pragma once
// Held orders of the ordering screen (toutp with its lines in topitem): a bill parked on a desk
// before payment. Holding checks the desk and writes the order in one transaction under the
// tables' file lock, so two workstations holding for the same desk cannot both find it free.
// Paying the recalled bill deletes the held order inside the bill's own save transaction, and
// fails when another counter has paid it meanwhile.
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <optional>

#include "schema/heldorderlink.h"

namespace sp::db {
class Cursor;
class Database;
}  // namespace sp::db

namespace sp::schema {

// The bill header fields a held order keeps (besides its key) and recall gives back.
const QStringList& heldHeaderFields();

// A new held key: "_" and nine characters from a random 64-bit value.
QString newHeldKey();

struct HoldResult {
  bool ok = false;
  QString key;      // the held key when ok
  QString message;  // to show: the refusal, or "S點餐完畢!"; empty when the write failed
  QString error;    // why the write failed, for the log
};

// Holds the bill (header values and lines by outp / opitem field name) for its deskno, in a
// transaction of its own. `moving` names the held order the bill was recalled from: it is
// deleted in the same transaction, so the bill moves to the new desk instead of leaving a copy
// behind; the hold is refused when that order is gone (paid on another counter meanwhile).
HoldResult holdOrder(db::Database& db, const QVariantMap& header, const QList<QVariantMap>& lines,
                     const QString& moving = {});
// The same from the screen's header row and its visible lines.
HoldResult holdOrder(db::Database& db, db::Cursor& header, db::Cursor& lines, const QString& moving = {});

// Desk board: every desk in code order with its state. Suspended desks (clsmark 1) are listed
// only with showSuspended, also when something is held on them.
struct DeskState {
  QString deskno, deskname, desknote1, desknote2;
  QString usestatus;  // "用餐中", "暫停中" or "空位"
  QString tradetime;  // of the earliest held order of the desk
  QDate tradedate;
  QString tradeno;  // its held key
};
struct DeskBoard {
  QList<DeskState> rows;
  QString message;  // "S 查無桌況資料" when there is no desk to list
  QString error;
};
DeskBoard deskBoard(db::Database& db, bool showSuspended);

// A held order read back: the header fields of heldHeaderFields() and its lines (every topitem
// field, stored order), with the highest line key.
struct HeldOrder {
  QString key;
  QVariantMap header;
  QList<QVariantMap> lines;
  int imaxno = 0;
};
// nullopt when the key names no held order (paid meanwhile) or it cannot be read (error set).
std::optional<HeldOrder> readHeldOrder(db::Database& db, const QString& key, QString* error = nullptr);

// Deletes every toutp and topitem row of the key in the open transaction; false when no held
// order of that key is left.
bool deleteHeldOrder(db::Database& db, const QString& key, QString* error = nullptr);

}  // namespace sp::schema
