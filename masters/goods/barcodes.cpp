/*
 * Computes and checks GS1 check digits, makes new EAN-13 codes from a running serial and looks for
 * other goods with the same barcode. gs1CheckDigit() serves both the generator and the warning.
 * Nothing here stores anything: callers save the returned serial and show the messages.
 */
#include "masters/goods/barcodes.h"

#include "frame/data/counters.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/text/big5.h"

namespace sp::masters {
namespace {

constexpr int kSerialDigits = 12;

// Accepts only 0 to 9, since the check digit is computed by subtracting '0' from each character.
bool allDigits(const QString& s) {
  if (s.isEmpty()) return false;
  for (QChar c : s)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
  return true;
}

bool isSerial(const QString& s) { return s.size() == kSerialDigits && allDigits(s); }

QString withCheck(const QString& serial) { return serial + QString::number(gs1CheckDigit(serial)); }

Ean13Result refused(const char* message) {
  Ean13Result r;
  r.message = QString::fromUtf8(message);
  return r;
}

}  // namespace

int gs1CheckDigit(const QString& digits) {
  if (!allDigits(digits)) return -1;
  int sum = 0;
  int weight = 3;
  for (int i = digits.size() - 1; i >= 0; --i) {
    sum += (digits[i].unicode() - '0') * weight;
    weight = weight == 3 ? 1 : 3;
  }
  // For 1234567 the sum is 21+6+15+4+9+2+3 = 60; the outer remainder turns the resulting 10 into
  // 0.
  return (10 - sum % 10) % 10;
}

Ean13Result getean13(const QString& box, const QString& storedSerial) {
  const QString typed = box.trimmed();
  if (!typed.isEmpty()) {
    if (!isSerial(typed)) return refused(kMsgEanTypedNot12);
    Ean13Result r;
    r.ok = true;
    r.box = withCheck(typed);
    // The typed serial itself is handed back for storing, so the next call with a blank box
    // continues with the number after it.
    r.serialChanged = true;
    r.serial = typed;
    return r;
  }
  const QString stored = storedSerial.trimmed();
  if (stored.isEmpty()) return refused(kMsgEanStartMissing);
  if (!isSerial(stored)) {
    Ean13Result r = refused(kMsgEanStartMissing);
    r.serialChanged = true;  // cleared, so that the next start is typed
    return r;
  }
  const qlonglong next = stored.toLongLong() + 1;
  // This refusal leaves serialChanged false, so the stored serial stays as it is.
  if (next > 999999999999LL) return refused(frame::kMsgCodeNumberFull);
  Ean13Result r;
  r.ok = true;
  r.serialChanged = true;
  // The number has lost its leading zeros, so they are put back: 000000000009 is followed by
  // 000000000010.
  r.serial = QString::number(next).rightJustified(kSerialDigits, QLatin1Char('0'));
  r.box = withCheck(r.serial);
  return r;
}

QString barcodeCheckWarning(const QString& box) {
  const QString code = box.trimmed();
  if ((code.size() != 8 && code.size() != 13) || !allDigits(code)) return {};
  if (gs1CheckDigit(code.left(code.size() - 1)) == code.back().unicode() - '0') return {};
  return QString::fromUtf8(kMsgEanCheckWrong);
}

QString duplicateBarcodeWarning(db::Database& db, const QString& barcode, const QString& ownCode, QString* error) {
  if (barcode.trimmed().isEmpty()) return {};
  QString err;
  auto rows = db::Cursor::openByKey(db, QStringLiteral("goods"), QStringLiteral("gbarcode"), barcode, &err);
  // The empty result looks the same as no duplicate; only `error` tells a failed read apart.
  if (!rows) {
    if (error) *error = err;
    return {};
  }
  const QString own = text::rtrim(ownCode);
  // The item's own stored row may come first: another item with the same barcode still warns.
  for (bool more = rows->first(); more; more = rows->next()) {
    const QString code = rows->text(QStringLiteral("goodno"));
    if (text::rtrim(code) != own) return QString::fromUtf8(kMsgEanDuplicate) + text::rtrim(code);
  }
  return {};
}

QStringList barcodeLeaveWarnings(db::Database& db, const QString& barcode, const QString& ownCode, QString* error) {
  QStringList out;
  if (const QString w = barcodeCheckWarning(barcode); !w.isEmpty()) out << w;
  if (const QString w = duplicateBarcodeWarning(db, barcode, ownCode, error); !w.isEmpty()) out << w;
  return out;
}

}  // namespace sp::masters
