// Report layouts: a layout the parser takes compiles against a data source or is refused with
// a message, and the printer's paper lines written into it leave a layout that parses the same.
#include "fuzzsupport.h"
#include "platform/report/datasource.h"
#include "platform/report/layout.h"

namespace {

using namespace sp::report;

const MemoryDataSource& source() {
  static const MemoryDataSource s({{QStringLiteral("goodno"), ColumnType::Text, 10},
                                   {QStringLiteral("goodname"), ColumnType::Text, 40},
                                   {QStringLiteral("qty"), ColumnType::Number, 10, 2},
                                   {QStringLiteral("amount"), ColumnType::Number, 12, 2},
                                   {QStringLiteral("tradedate"), ColumnType::Date},
                                   {QStringLiteral("taxmark"), ColumnType::Logical},
                                   {QStringLiteral("rem"), ColumnType::Memo}});
  return s;
}

int objectCount(const Layout& l) {
  int n = 0;
  for (const Band& b : l.bands) n += int(b.objects.size());
  return n;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  sp::fuzz::ensureApp(true);  // fonts for the font names
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const char* target = "layout";
  const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
  QString err;
  auto layout = Layout::parse(text, QStringLiteral("fuzz"), &err);
  if (!layout) {
    FUZZ_CHECK(target, !err.isEmpty(), QStringLiteral("a refusal without its message"));
    return 0;
  }

  for (const ReportVariable& v : layout->variables) {
    bool word = !v.name.isEmpty();
    for (QChar c : v.name) word = word && !c.isSpace() && c != QLatin1Char('=');
    FUZZ_CHECK(target, word,
               QStringLiteral("variable of line %1 named %2").arg(v.line).arg(sp::fuzz::printable(v.name)));
  }

  // The printer's paper written into the text: the rest of the layout stays as it was.
  PrinterPaper paper;
  paper.paperSize = 11;
  paper.paperWidth = 1480;
  paper.paperLength = 2100;
  paper.defaultSource = 7;
  paper.copies = 2;
  const QString rewritten = rewritePaperLines(text, paper);
  auto again = Layout::parse(rewritten, QStringLiteral("fuzz"), &err);
  FUZZ_CHECK(target, again.has_value(), QStringLiteral("the paper lines spoiled the layout: ") + err);
  FUZZ_CHECK(target,
             again->bands.size() == layout->bands.size() && objectCount(*again) == objectCount(*layout) &&
                 again->variables.size() == layout->variables.size() && again->groups == layout->groups &&
                 again->title == layout->title && again->label.enabled == layout->label.enabled,
             QStringLiteral("the paper lines changed the layout"));
  FUZZ_CHECK(target,
             again->paper.orientation == layout->paper.orientation && again->paper.printer == layout->paper.printer,
             QStringLiteral("the paper lines changed other paper settings"));

  // Compile every expression; fixed pictures are left out (they name files of this machine).
  for (Band& b : layout->bands)
    for (LayoutObject& o : b.objects)
      if (o.kind == ObjectKind::Picture && !o.file.isEmpty()) o.kind = ObjectKind::Text;
  CompileScope scope;
  scope.source = &source();
  scope.sourceAlias = QStringLiteral("outp");
  scope.allowUnknownNames = true;
  if (!layout->bind(scope, {}, &err))
    FUZZ_CHECK(target, !err.isEmpty(), QStringLiteral("a bind refusal without its message"));
  (void)layout->paper.pageSizeMm();
  return 0;
}
