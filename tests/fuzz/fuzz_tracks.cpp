// The invoice track file: loaded whole or refused with a message, never half. Every line taken
// is sound by the plain rules of a line, and the lines written back as a track file load as the
// same lines; a refusal names a record of the file that is there and not deleted.
#include <QRegularExpression>

#include "fuzzsupport.h"
#include "invoice/recphead.h"
#include "platform/dbf/dbf.h"

namespace {

using sp::invoice::TrackLine;

QString describe(const TrackLine& l) {
  return sp::fuzz::printable(QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
                                 .arg(l.monthno, l.rpbdate.toString(Qt::ISODate), l.rpedate.toString(Qt::ISODate),
                                      l.line_no.toString(), l.taxtype, l.recphead, l.rem));
}

bool same(const TrackLine& a, const TrackLine& b) {
  return a.monthno == b.monthno && a.rpbdate == b.rpbdate && a.rpedate == b.rpedate && a.line_no == b.line_no &&
         a.taxtype == b.taxtype && a.recphead == b.recphead && a.rem == b.rem;
}

// The rules of a line as the track tables and the purchase form need them, said once more plainly.
QString unsound(const TrackLine& l) {
  static const QRegularExpression letters(QStringLiteral("^[A-Z]{2}$"));
  if (!letters.match(l.recphead).hasMatch()) return QStringLiteral("track letters");
  if (l.taxtype != QLatin1String("2") && l.taxtype != QLatin1String("3")) return QStringLiteral("kind");
  if (!l.rpbdate.isValid() || !l.rpedate.isValid() || l.rpbdate > l.rpedate) return QStringLiteral("dates");
  if (l.rpbdate.daysTo(l.rpedate) > 62 || l.rpedate.month() % 2 != 0) return QStringLiteral("period");
  if (l.monthno != QStringLiteral("%1%2").arg(l.rpedate.year() - 1911).arg(l.rpedate.month(), 2, 10, QLatin1Char('0')))
    return QStringLiteral("period key");
  if (l.line_no <= sp::db::Decimal(0) || l.line_no.rounded(1) != l.line_no || l.line_no.toString(1).size() > 5)
    return QStringLiteral("line number");
  return {};
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  sp::fuzz::ensureApp(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const char* target = "tracks";
  const QString in = sp::fuzz::placeTableInput(sp::fuzz::splitTableInput(data, size), QStringLiteral("tracks"));
  const auto load = sp::invoice::loadTrackFile(in);
  if (!load.message.isEmpty()) {
    FUZZ_CHECK(target, load.lines.isEmpty(), QStringLiteral("a refused file gave lines"));
    // A refused line is a record of the file, not deleted.
    static const QRegularExpression record(QStringLiteral("第 (\\d+) 筆"));
    const auto m = record.match(load.message);
    if (m.hasMatch()) {
      sp::dbf::Table t;
      QString err;
      FUZZ_CHECK(target, sp::dbf::read(in, &t, &err), QStringLiteral("a line refused in a file that does not read"));
      const int n = m.captured(1).toInt();
      FUZZ_CHECK(target, n >= 1 && n <= t.rows.size() && !t.rows[n - 1].deleted,
                 QStringLiteral("the refusal names record %1 of %2").arg(n).arg(t.rows.size()));
    }
    return 0;
  }
  for (const TrackLine& l : load.lines) {
    const QString why = unsound(l);
    FUZZ_CHECK(target, why.isEmpty(), QStringLiteral("a line taken with a wrong %1: %2").arg(why, describe(l)));
  }
  // What the import would ask and replace.
  const QStringList years = sp::invoice::trackYears(load.lines);
  for (const auto& l : load.lines)
    FUZZ_CHECK(target, years.contains(sp::invoice::trackYear(l.monthno)), QStringLiteral("a year left out"));
  if (!load.lines.isEmpty()) (void)sp::invoice::trackImportQuestion(load.lines);

  // Written back as a track file of the tables' own widths, the lines load the same.
  sp::dbf::Table t;
  t.version = sp::dbf::Version::Dbase3;
  t.fields = {
      sp::dbf::Field::text(QStringLiteral("MONTHNO"), 10),    sp::dbf::Field::ofType(QStringLiteral("RPBDATE"), 'D'),
      sp::dbf::Field::ofType(QStringLiteral("RPEDATE"), 'D'), sp::dbf::Field::number(QStringLiteral("LINE_NO"), 5, 1),
      sp::dbf::Field::text(QStringLiteral("TAXTYPE"), 1),     sp::dbf::Field::text(QStringLiteral("RECPHEAD"), 2),
      sp::dbf::Field::text(QStringLiteral("REM"), 20)};
  for (const TrackLine& l : load.lines) {
    sp::dbf::Row r;
    r.values = {l.monthno, l.rpbdate, l.rpedate, QVariant::fromValue(l.line_no), l.taxtype, l.recphead, l.rem};
    t.rows << r;
  }
  const QString out = sp::fuzz::scratchPath(QStringLiteral("tracks-back.dbf"));
  QString err;
  FUZZ_CHECK(target, sp::dbf::write(out, t, &err), QStringLiteral("the lines taken cannot be written: ") + err);
  const auto again = sp::invoice::loadTrackFile(out);
  FUZZ_CHECK(target, again.message.isEmpty(), QStringLiteral("the written lines are refused: ") + again.message);
  FUZZ_CHECK(target, again.lines.size() == load.lines.size(), QStringLiteral("line count changed"));
  for (int i = 0; i < load.lines.size(); ++i)
    FUZZ_CHECK(target, same(load.lines[i], again.lines[i]),
               QStringLiteral("line %1: %2 read back as %3")
                   .arg(QString::number(i + 1), describe(load.lines[i]), describe(again.lines[i])));
  return 0;
}
