#pragma once
// Goods barcodes: the GS1 check digit (EAN-13, EAN-8), the EAN-13 generator that counts a
// 12-digit serial of its own, the check-digit warning on leaving the barcode box and the
// warning about a barcode another item carries. The generator takes the stored serial as a
// value and hands the new one back, so that whatever keeps it (a table file) stays outside.
#include <QString>
#include <QStringList>

namespace sp::db {
class Database;
}

namespace sp::masters {

inline constexpr char kMsgEanStartMissing[] = "W請輸入啟始12碼流水號!";
inline constexpr char kMsgEanTypedNot12[] = "W請輸入12碼流水號!";
inline constexpr char kMsgEanCheckWrong[] = "S 條碼檢查碼不符,請確認條碼編號";
inline constexpr char kMsgEanDuplicate[] = "S 有相同之條碼編號,貨品代號為 ";

// The check digit of a GS1 code without it: weights 3, 1, 3 ... from the right (EAN-13 from 12
// digits, EAN-8 from 7). -1 for an empty text or one with anything but digits.
int gs1CheckDigit(const QString& digits);

struct Ean13Result {
  bool ok = false;
  QString box;  // ok: 12 digits and the check digit
  bool serialChanged = false;
  QString serial;   // when serialChanged: the serial to store (empty: cleared)
  QString message;  // not ok: the message to show (with its kind letter)
};

// The barcode generator, given the barcode box and the stored serial. A blank box takes the
// stored serial + 1; a box holding 12 digits starts a new series from them. Only 12 digits
// count as a serial: a stored serial of another shape is cleared; past 999999999999 nothing
// is made.
Ean13Result getean13(const QString& box, const QString& storedSerial);

// Leaving the barcode box: a code of 8 or 13 digits whose last digit is not its check digit
// gives the warning; anything else nothing.
QString barcodeCheckWarning(const QString& box);

// Leaving the barcode box: the first stored goods row (stored order) with this barcode and a
// code other than ownCode gives the warning with that code; a blank barcode nothing. Only a
// warning: the barcode may be saved. `error` gets the engine's error when the read failed.
QString duplicateBarcodeWarning(db::Database& db, const QString& barcode, const QString& ownCode,
                                QString* error = nullptr);

// Both warnings of leaving the barcode box, in the order they are shown: the check digit, then
// the other item.
QStringList barcodeLeaveWarnings(db::Database& db, const QString& barcode, const QString& ownCode,
                                 QString* error = nullptr);

}  // namespace sp::masters
