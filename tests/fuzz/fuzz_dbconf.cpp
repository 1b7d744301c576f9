// The connection file database.conf: a file the reader takes, written back as the program writes
// it, reads as the same lines and gives the same connection; a refusal names a line of the file.
#include <QRegularExpression>

#include "frame/startup/databaseconfig.h"
#include "fuzzsupport.h"

namespace {

using sp::frame::ConfigEntry;
using sp::frame::DatabaseConfig;

// Feeds arbitrary bytes to the connection file reader and checks both of its outcomes. Refused
// input must leave no entries and name a line that exists. Accepted entries are written as text,
// read again and turned into a connection on both sides, which are compared through one flat
// description. In that description an error counts only as ok or refused, so its wording is not
// compared, while warnings are compared word for word.
QString describe(const DatabaseConfig& c) {
  const sp::db::ConnectionSettings& s = c.settings;
  QStringList links;
  for (auto it = c.linkSchemas.cbegin(); it != c.linkSchemas.cend(); ++it) links << it.key() + '=' + it.value();
  return sp::fuzz::printable(QStringList{QString::number(int(s.backend)), s.dataDir, s.host, QString::number(s.port),
                                         s.dbName, s.user, s.schemaPrefix, s.options, links.join(','), c.tillno,
                                         c.keyboardCommand, c.warnings.join(','), c.error.isEmpty() ? "ok" : "refused"}
                                 .join('|'));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  sp::fuzz::ensureApp(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const char* target = "dbconf";
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  QList<ConfigEntry> first;
  QString err;
  if (!sp::frame::parseConfigText(bytes, &first, &err)) {
    FUZZ_CHECK(target, first.isEmpty(), QStringLiteral("a refused file gave lines"));
    // The message must carry a line number and at least one character after the colon.
    static const QRegularExpression line(QStringLiteral("^第 (\\d+) 行:."));
    const auto m = line.match(err);
    FUZZ_CHECK(target, m.hasMatch(), QStringLiteral("a refusal without its line: ") + sp::fuzz::printable(err));
    const int n = m.captured(1).toInt();
    FUZZ_CHECK(target, n >= 1 && n <= bytes.count('\n') + 1, QStringLiteral("the refusal names line %1").arg(n));
    return 0;
  }
  for (const ConfigEntry& e : first)
    FUZZ_CHECK(target, e.line >= 1 && e.line <= bytes.count('\n') + 1, QStringLiteral("a line number past the file"));

  // Written back, the same lines; written again, the same text.
  const QByteArray text = sp::frame::configText(first);
  QList<ConfigEntry> again;
  FUZZ_CHECK(target, sp::frame::parseConfigText(text, &again, &err),
             QStringLiteral("the written file is refused: ") + sp::fuzz::printable(err));
  FUZZ_CHECK(target, again == first, QStringLiteral("the written file reads other lines"));
  // Writing must settle after one pass: the text made from the entries read back equals the text
  // they were read from.
  FUZZ_CHECK(target, sp::frame::configText(again) == text, QStringLiteral("writing twice gives another text"));

  const QString home = sp::fuzz::scratchFolder();
  const QString path = sp::fuzz::scratchPath(QStringLiteral("database.conf"));
  // Both sides get the same folder and path, so a difference can come only from the entries.
  const DatabaseConfig a = sp::frame::databaseConfigFrom(first, home, path);
  const DatabaseConfig b = sp::frame::databaseConfigFrom(again, home, path);
  FUZZ_CHECK(target, describe(a) == describe(b),
             QStringLiteral("the connection %1 read back as %2").arg(describe(a), describe(b)));
  return 0;
}
