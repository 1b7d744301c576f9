// Table files: whatever the reader takes must survive the writer and read back the same.
#include <QDateTime>
#include <QVariant>
#include <cmath>
#include <cstring>

#include "fuzzsupport.h"
#include "platform/db/decimal.h"
#include "platform/dbf/dbf.h"

namespace {

using sp::db::Decimal;
namespace dbf = sp::dbf;

// `a` as first read, `b` as read again after writing. A number keeps what its text says, even
// more decimals than its field declares; the writer writes it at the field's decimals.
bool sameValue(const dbf::Field& f, const QVariant& a, const QVariant& b) {
  if (a.isValid() != b.isValid()) return false;
  if (!a.isValid()) return true;
  switch (f.type) {
    case 'N':
    case 'F': return a.value<Decimal>().rounded(f.decimals) == b.value<Decimal>();
    case 'Y': return a.value<Decimal>() == b.value<Decimal>();
    case 'B': {
      const double x = a.toDouble(), y = b.toDouble();
      return std::memcmp(&x, &y, sizeof x) == 0 || (std::isnan(x) && std::isnan(y));
    }
    case 'D': return a.toDate() == b.toDate();
    case 'T': return a.toDateTime() == b.toDateTime();
    case 'L': return a.toBool() == b.toBool();
    case 'I': return a.toInt() == b.toInt();
    default: return a.toString() == b.toString();
  }
}

QString describe(const QVariant& v) {
  if (!v.isValid()) return QStringLiteral("(null)");
  if (v.metaType() == QMetaType::fromType<Decimal>()) return v.value<Decimal>().toString();
  if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().toString(Qt::ISODateWithMs);
  if (v.typeId() == QMetaType::Double) return QString::number(v.toDouble(), 'g', 17);
  return sp::fuzz::printable(v.toString());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  sp::fuzz::ensureApp(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const char* target = "dbf";
  const QString in = sp::fuzz::placeTableInput(sp::fuzz::splitTableInput(data, size), QStringLiteral("in"));
  dbf::Table first;
  QString err;
  if (!dbf::read(in, &first, &err)) return 0;
  FUZZ_CHECK(target, !first.fields.isEmpty() || first.rows.isEmpty(), QStringLiteral("rows without fields"));
  for (const dbf::Row& r : first.rows)
    FUZZ_CHECK(target, r.values.size() == first.fields.size(),
               QStringLiteral("a row of %1 values").arg(r.values.size()));

  const QString out = sp::fuzz::scratchPath(QStringLiteral("out.dbf"));
  // The writer may refuse what it would not write itself (names, widths); it must not lose values.
  if (!dbf::write(out, first, &err)) return 0;
  dbf::Table again;
  FUZZ_CHECK(target, dbf::read(out, &again, &err), QStringLiteral("the written table does not read: ") + err);
  FUZZ_CHECK(target, again.version == first.version, QStringLiteral("version changed"));
  FUZZ_CHECK(target, again.fields.size() == first.fields.size(), QStringLiteral("field count changed"));
  for (int f = 0; f < first.fields.size(); ++f) {
    const dbf::Field &a = first.fields[f], &b = again.fields[f];
    // A memo field is written in the version's own form (a 4-byte block number in versions
    // 30-32, 10 digits in F5), whichever of the two the file had.
    const int width = a.type == 'M' ? (dbf::isVisual(first.version) ? 4 : 10) : a.width;
    FUZZ_CHECK(target,
               a.name == b.name && a.type == b.type && width == b.width && a.decimals == b.decimals &&
                   a.nullable == b.nullable,
               QStringLiteral("field %1 changed").arg(a.name));
  }
  FUZZ_CHECK(target, again.rows.size() == first.rows.size(), QStringLiteral("row count changed"));
  for (int r = 0; r < first.rows.size(); ++r) {
    FUZZ_CHECK(target, again.rows[r].deleted == first.rows[r].deleted,
               QStringLiteral("row %1: deletion mark").arg(r + 1));
    for (int f = 0; f < first.fields.size(); ++f) {
      const QVariant &a = first.rows[r].values[f], &b = again.rows[r].values[f];
      FUZZ_CHECK(target, sameValue(first.fields[f], a, b),
                 QStringLiteral("row %1 field %2: %3 read back as %4")
                     .arg(r + 1)
                     .arg(first.fields[f].name, describe(a), describe(b)));
    }
  }
  return 0;
}
