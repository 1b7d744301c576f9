/*
 * Holds the goods record's rules that need no window: checking a code, building and mapping
 * picture paths, and keeping the barcode serial. The code check takes the table lock and then
 * reuses the plain lookup. The serial is read, handed to a callback and written back under one
 * lock file, so the whole step belongs to one workstation.
 */
#include "masters/goods/goodsrecord.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QSaveFile>

#include "frame/settings/settings.h"
#include "frame/settings/settingscatalog.h"
#include "frame/startup/startup.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/dbf/dbf.h"

namespace sp::masters {

// False covers both a free code and a failed read, so a caller that must tell them apart has to
// pass error and test it.
bool goodsCodeStored(db::Database& db, const QString& code, QString* error) {
  QString err;
  auto c = db::Cursor::openByKey(db, QStringLiteral("goods"), QStringLiteral("goodno"), code, &err);
  if (!c) {
    if (error) *error = err;
    return false;
  }
  return !c->isEmpty();
}

CodeCheck checkGoodsCodeInTransaction(db::Database& db, const QString& code) {
  // The lock comes before the lookup. The other way round, another workstation could store the
  // same code between the answer and the lock.
  if (!db.inTransaction() || !db.lockTables({QStringLiteral("goods")})) return CodeCheck::Failed;
  QString err;
  const bool stored = goodsCodeStored(db, code, &err);
  // Tested before the result is used, since a failed read also answers false and would pass for a
  // free code.
  if (!err.isEmpty()) return CodeCheck::Failed;
  return stored ? CodeCheck::Stored : CodeCheck::Free;
}

QString photoPathAtSave(const QString& path, const QString& code) {
  if (!path.trimmed().isEmpty() || frame::setting::photoPath() != frame::setting::PhotoPath::FromFolder) return path;
  // With folder "D:\PIC" and code "A00001" padded with blanks, the row gets "D:\PIC\A00001".
  return frame::setting::stored(frame::setting::photofolder).trimmed() + QLatin1Char('\\') + code.trimmed();
}

const QStringList& goodsCopyFields() {
  static const QStringList fields = {"goodname", "spec",   "kindno", "unit",      "punit1",   "punit2", "gw",
                                     "gwunit",   "pquan1", "pquan2", "listprice", "safeqty",  "stocks", "cost",
                                     "desc2",    "supno",  "model",  "size1",     "gbarcode", "sgoodno"};
  return fields;
}

QString localPicturePath(const QString& stored) {
  const QString p = stored.trimmed();
  if (p.isEmpty()) return {};
  return frame::mapLegacyPath(p, frame::PathRoots::fromEnvironment(), frame::programFolder());
}

// The free table of the barcode serial in the program folder: one field eanno C(12), one row.
QString eanSerialFile() {
  const QDir home(frame::programFolder());
  // The name is compared without regard to case, so a file stored as "gean13.dbf" is found on a
  // case-sensitive file system too. If there is none, the upper-case name is the one to create.
  for (const QString& f : home.entryList(QDir::Files))
    if (f.compare(QLatin1String("GEAN13.DBF"), Qt::CaseInsensitive) == 0) return home.filePath(f);
  return home.filePath(QStringLiteral("GEAN13.DBF"));
}

bool updateEanSerial(const std::function<std::optional<QString>(const QString& stored)>& update) {
  // Read and written for one workstation at a time.
  const QString path = eanSerialFile();
  QLockFile lock(path + QStringLiteral(".lock"));
  // A lock older than 30 seconds may be taken over as left behind, and a waiting workstation gives
  // up after 5. The update callback runs while the lock is held, so it has to be quick and must
  // not wait for the user.
  lock.setStaleLockTime(30000);
  if (!lock.tryLock(5000)) return false;
  dbf::Table table;
  QString err;
  if (QFile::exists(path)) {
    if (!dbf::read(path, &table, &err) || table.fieldIndex(QStringLiteral("eanno")) < 0) {
      qWarning("%s: %s", qPrintable(path), qPrintable(err.isEmpty() ? QStringLiteral("no field eanno") : err));
      return false;
    }
  } else {
    table.fields = {dbf::Field::text(QStringLiteral("eanno"), 12)};
  }
  int row = -1;
  // The serial lives in the first row not marked deleted: if row 0 is deleted and row 1 is not,
  // row 1 is used.
  for (int i = 0; i < table.rows.size() && row < 0; ++i)
    if (!table.rows[i].deleted) row = i;
  if (row < 0) {  // an empty table first gets one blank row
    table.rows.append(table.blankRow());
    row = table.rows.size() - 1;
  }
  const int field = table.fieldIndex(QStringLiteral("eanno"));
  const QString stored = table.rows[row].values.value(field).toString().trimmed();
  const std::optional<QString> next = update(stored);
  if (!next) return true;
  // An unchanged serial saves the write, unless the file does not exist yet. Then even a blank
  // serial is written, which creates the table.
  if (*next == stored && QFile::exists(path)) return true;
  table.rows[row].values[field] = *next;
  if (!dbf::write(path, table, &err)) {
    qWarning("%s: %s", qPrintable(path), qPrintable(err));
    return false;
  }
  return true;
}

QString dealerHeading() {
  return frame::setting::priceRule() == frame::setting::PriceRule::DealerPrice ? QStringLiteral("折數%")
                                                                               : QStringLiteral("盤商價");
}

}  // namespace sp::masters
