// The invoice track file: loaded whole or refused with a message, never half.
#include "fuzzsupport.h"
#include "invoice/recphead.h"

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
    return 0;
  }
  // What the import would ask and replace.
  const QStringList years = sp::invoice::trackYears(load.lines);
  for (const auto& l : load.lines)
    FUZZ_CHECK(target, years.contains(sp::invoice::trackYear(l.monthno)), QStringLiteral("a year left out"));
  if (!load.lines.isEmpty()) (void)sp::invoice::trackImportQuestion(load.lines);
  return 0;
}
