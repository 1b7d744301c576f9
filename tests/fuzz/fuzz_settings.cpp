// The settings file: what the reader takes is written and read back the same, and the values
// the program keeps from it survive a save and a restore.
#include <QDir>

#include "frame/settings/globals.h"
#include "frame/settings/settings.h"
#include "fuzzsupport.h"

namespace {

using namespace sp::frame;

// Compares pair by pair, so the same settings in another order count as different. The size test
// comes first to keep b[i] in range.
bool sameValues(const QList<NamedValue>& a, const QList<NamedValue>& b) {
  if (a.size() != b.size()) return false;
  for (int i = 0; i < a.size(); ++i)
    if (a[i].name != b[i].name || !(a[i].value == b[i].value)) return false;
  return true;
}

// Called for lists that sameValues found unequal. A difference within the shorter length gives the
// name from a; if one list merely ends early, the loop finds nothing and the sizes are reported,
// such as "3 values, then 2". FUZZ_CHECK builds its message only when the condition fails.
QString firstDifference(const QList<NamedValue>& a, const QList<NamedValue>& b) {
  for (int i = 0; i < qMin(a.size(), b.size()); ++i)
    if (a[i].name != b[i].name || !(a[i].value == b[i].value)) return a[i].name;
  return QStringLiteral("%1 values, then %2").arg(a.size()).arg(b.size());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  sp::fuzz::ensureApp(false);
  setProgramFolder(sp::fuzz::scratchFolder());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const char* target = "settings";
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  const SettingsReadResult first = decodeSettings(bytes);
  if (first.status != SettingsReadStatus::Ok) {
    FUZZ_CHECK(target, first.values.isEmpty(), QStringLiteral("a refused file gave values"));
    return 0;
  }
  // Compared by values first: the input may spell them in bytes the encoder would not choose, so
  // its own bytes are not held against the written ones.
  const QByteArray written = encodeSettings(first.values);
  const SettingsReadResult again = decodeSettings(written);
  FUZZ_CHECK(target, again.status == SettingsReadStatus::Ok,
             QStringLiteral("the written file does not read: ") + again.detail);
  FUZZ_CHECK(target, sameValues(first.values, again.values),
             QStringLiteral("value %1 changed").arg(firstDifference(first.values, again.values)));
  // Byte equality is asked only here, between two encodings of equal values.
  FUZZ_CHECK(target, encodeSettings(again.values) == written, QStringLiteral("writing is not stable"));

  // Through the globals, as the program starts and saves.
  sp::fuzz::writeFile(settingsFilePath(), bytes);
  Globals g;
  FUZZ_CHECK(target, restoreSettings(g) == SettingsReadStatus::Ok, QStringLiteral("restore refused a readable file"));
  // Taken after the restore, so the later comparison covers just what g hands out for saving, not
  // everything in the input.
  const QList<NamedValue> kept = persistentValues(g);
  QString err;
  FUZZ_CHECK(target, writeSettingsFile(settingsFilePath(), kept, &err), QStringLiteral("save failed: ") + err);
  // A fresh object: a value the second restore leaves unset cannot be hidden by what g already
  // holds.
  Globals g2;
  FUZZ_CHECK(target, restoreSettings(g2) == SettingsReadStatus::Ok, QStringLiteral("restore refused a saved file"));
  const QList<NamedValue> keptAgain = persistentValues(g2);
  FUZZ_CHECK(target, sameValues(kept, keptAgain),
             QStringLiteral("kept value %1 changed").arg(firstDifference(kept, keptAgain)));
  return 0;
}
