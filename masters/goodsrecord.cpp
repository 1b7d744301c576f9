/*
 * Holds the goods rules that need no window: the stored-code check, the default photo path, the
 * fields a copy takes, picture path mapping and the barcode serial file. The code check expects
 * the caller's transaction, while the serial file is guarded by a lock file of its own.
 */
#include "masters/goodsrecord.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QSaveFile>

#include "frame/settings.h"
#include "frame/settingscatalog.h"
#include "frame/startup.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"

namespace sp::masters {

// A false result means either absent or failed; the two are told apart by error, which is set when
// the open failed.
bool goodsCodeStored(db::Database& db, const QString& code, QString* error) {
  QString err;
  auto c = db::Cursor::openByKey(db, QStringLiteral("goods"), QStringLiteral("goodno"), code, &err);
  if (!c) {
    if (error) *error = err;
    return false;
  }
  return !c->isEmpty();
}

// The table lock is taken before the read, so a Free answer holds until the caller's transaction
// ends.
CodeCheck checkGoodsCodeInTransaction(db::Database& db, const QString& code) {
  if (!db.inTransaction() || !db.lockTables({QStringLiteral("goods")})) return CodeCheck::Failed;
  QString err;
  const bool stored = goodsCodeStored(db, code, &err);
  if (!err.isEmpty()) return CodeCheck::Failed;
  return stored ? CodeCheck::Stored : CodeCheck::Free;
}

// A typed path wins. With folder D:\PIC and code A00001 a blank path becomes D:\PIC\A00001.
QString photoPathAtSave(const QString& path, const QString& code) {
  if (!path.trimmed().isEmpty() || !frame::setting::is(frame::setting::photodefault, '1')) return path;
  return frame::setting::stored(frame::setting::photofolder).trimmed() + QLatin1Char('\\') + code.trimmed();
}

const QStringList& goodsCopyFields() {
  static const QStringList fields = {
      "goodname", "spec",     "kindno", "unit",   "punit1", "punit2", "gw",    "gwunit", "pquan1",  "pquan2",
      "listprice", "safeqty", "stocks", "cost",   "desc2",  "supno",  "model", "size1",  "gbarcode", "sgoodno"};
  return fields;
}

QString localPicturePath(const QString& stored) {
  const QString p = stored.trimmed();
  if (p.isEmpty()) return {};
  return frame::mapLegacyPath(p, frame::PathRoots::fromEnvironment(), frame::programFolder());
}

QString eanSerialFile() { return QDir(frame::programFolder()).filePath(QStringLiteral("gean13.txt")); }

bool updateEanSerial(const std::function<std::optional<QString>(const QString& stored)>& update) {
  QLockFile lock(eanSerialFile() + QStringLiteral(".lock"));
  lock.setStaleLockTime(30000);
  if (!lock.tryLock(5000)) return false;
  QFile f(eanSerialFile());
  QString stored;
  if (f.open(QIODevice::ReadOnly)) {
    stored = QString::fromLatin1(f.readAll()).trimmed();
    f.close();
  }
  const std::optional<QString> next = update(stored);
  // No new serial, or an unchanged one, counts as success and leaves the file alone.
  if (!next || *next == stored) return true;
  // QSaveFile replaces the old serial at commit, so a failed write keeps it.
  QSaveFile out(eanSerialFile());
  if (!out.open(QIODevice::WriteOnly)) return false;
  out.write(next->toLatin1());
  return out.commit();
}

QString dealerHeading() {
  return frame::setting::is(frame::setting::pricerule, '6') ? QStringLiteral("折數%") : QStringLiteral("盤商價");
}

}  // namespace sp::masters
