// The stopped-sale exchange file: a list the reader takes is written and read back the same.
#include "fuzzsupport.h"
#include "masters/stoplist/stoplistfile.h"

namespace {

// The line number is compared too, so a row that comes back with the same goods and dates but
// another lineNo counts as changed.
bool sameRow(const sp::masters::StopListRow& a, const sp::masters::StopListRow& b) {
  return a.lineNo == b.lineNo && a.goodno == b.goodno && a.gmark == b.gmark && a.besdate == b.besdate &&
         a.eesdate == b.eesdate && a.datadate == b.datadate && a.rem == b.rem;
}

// The seven texts go into one arg() call, which fills the places in a single pass: a "%1" inside
// goodno or rem stays as typed. An invalid date prints as nothing between its bars.
QString describe(const sp::masters::StopListRow& r) {
  return sp::fuzz::printable(QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
                                 .arg(QString::number(r.lineNo), r.goodno, QString::number(r.gmark),
                                      r.besdate.toString(Qt::ISODate), r.eesdate.toString(Qt::ISODate),
                                      r.datadate.toString(Qt::ISODate), r.rem));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  sp::fuzz::ensureApp(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const char* target = "stoplist";
  const QString in = sp::fuzz::placeTableInput(sp::fuzz::splitTableInput(data, size), QStringLiteral("ES000101"));
  const auto first = sp::masters::readStopListFile(in);
  if (!first.ok) {
    FUZZ_CHECK(target, first.rows.isEmpty(), QStringLiteral("a refused file gave rows"));
    FUZZ_CHECK(target, !first.error.isEmpty(), QStringLiteral("a refusal without its reason"));
    return 0;
  }
  // Another stem than the input's, so the second read cannot be answered by the file the input was
  // placed in.
  const QString out = sp::fuzz::scratchPath(QStringLiteral("ES000102.DBF"));
  QString err;
  FUZZ_CHECK(target, sp::masters::writeStopListFile(out, first.rows, &err),
             QStringLiteral("a list read from a file cannot be written: ") + err);
  const auto again = sp::masters::readStopListFile(out);
  FUZZ_CHECK(target, again.ok, QStringLiteral("the written list does not read: ") + again.error);
  // Must precede the loop, which indexes again.rows by the positions of first.rows; a mismatch
  // aborts here, before an index can run past the end. The row in the loop's message counts from
  // 1.
  FUZZ_CHECK(target, again.rows.size() == first.rows.size(), QStringLiteral("row count changed"));
  for (int i = 0; i < first.rows.size(); ++i)
    FUZZ_CHECK(target, sameRow(first.rows[i], again.rows[i]),
               QStringLiteral("row %1: %2 read back as %3")
                   .arg(QString::number(i + 1), describe(first.rows[i]), describe(again.rows[i])));
  return 0;
}
