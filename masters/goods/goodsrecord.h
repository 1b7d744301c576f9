#pragma once
// Rules of the goods master record that its screen applies and tests call without a window:
// the check that a new code is still free inside the save's transaction, the default picture
// path, the fields a copy takes, where a stored picture path lies on this system, and the
// dealer block's heading.
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace sp::db {
class Database;
}

namespace sp::masters {

inline constexpr char kMsgGoodsCodeExists[] = "此編號已存在檔內";
inline constexpr char kGoodsSourceText[] = "ST-vode";  // dts of a row made on the goods form

// A stored goods row holds the code (whole code, trailing blanks ignored). `error` gets the
// engine's error when the read failed (then false).
bool goodsCodeStored(db::Database& db, const QString& code, QString* error = nullptr);

// Inside the save's open transaction: holds the goods table against the other workstations'
// writers until the transaction ends, then answers whether the code is still free. The goods
// table has no unique key, so this is what keeps two saves from storing one code twice.
enum class CodeCheck { Free, Stored, Failed };
CodeCheck checkGoodsCodeInTransaction(db::Database& db, const QString& code);

// The picture path a row is saved with: with photodefault "1" a blank path becomes the trimmed
// photofolder, "\" and the trimmed code (no extension); any other path stays as it is.
QString photoPathAtSave(const QString& path, const QString& code);

// The fields of the source item a copy puts into the current row, in order.
const QStringList& goodsCopyFields();

// A picture path as the settings and the rows keep it ("D:\PIC\A00001", "\jpg\a.jpg",
// "jpg/a.jpg") as a file of this system: "/" separators, the drive roots of the start-up in
// place of drive letters, relative paths under the program folder. Empty for a blank path.
QString localPicturePath(const QString& stored);

// The last serial of the EAN-13 generator, kept in the free table GEAN13.DBF (eanno C(12)) in
// the program folder for every workstation
// of that folder; written under a lock file so that two workstations never make one barcode.
// `update` gets the stored serial and answers the one to store (nullopt: leave it); false when
// the lock or the file failed.
bool updateEanSerial(const std::function<std::optional<QString>(const QString& stored)>& update);
QString eanSerialFile();

// The heading of the dealer block: "折數%" under pricerule "6", else "盤商價".
QString dealerHeading();

}  // namespace sp::masters
