/*
 * Turns a text template into the bytes of a receipt. Parsing cuts the text into plain pieces and
 * blocks repeated for the document's lines, and compiles each placeholder once so that a bad
 * template is refused before printing. Rendering walks the pieces in order, compiles the
 * placeholders again against the real header, line and goods data, and collects all the text
 * before one final conversion to device bytes. Both phases share the goods column list and the
 * scope builder, so they see the same goods fields.
 */
#include "sales/prints/receipttemplate.h"
#include "sales/prints/receiptprinter.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <memory>

#include "frame/data/workspace.h"
#include "frame/procedures/reportout.h"
#include "frame/settings/globals.h"
#include "frame/settings/settingnames.h"
#include "frame/settings/settingscatalog.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/db/values.h"
#include "platform/devices/serialsink.h"
#include "platform/report/expression.h"
#include "platform/report/value.h"
#include "platform/text/big5.h"
#include "sales/documents/documentmoney.h"

namespace sp::sales {

namespace st = frame::setting;

namespace {

// The order matters: render adds its goods rows as bare value lists in this order, so a column
// added here needs its value added there too.
QList<report::Column> goodsColumns() {
  return {{QStringLiteral("goodno"), report::ColumnType::Text, 20, 0},
          {QStringLiteral("goodname"), report::ColumnType::Text, 40, 0},
          {QStringLiteral("unit"), report::ColumnType::Text, 4, 0},
          {QStringLiteral("spec"), report::ColumnType::Text, 40, 0},
          {QStringLiteral("barcode"), report::ColumnType::Text, 20, 0}};
}

// The whole trimmed line has to be the word, in either case: " [lines] " counts, "[LINES] x" is
// ordinary text.
bool isDirective(const QString& line, const char* word) {
  return line.trimmed().compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

report::CompileScope scopeFor(const report::DataSource* source, const std::vector<report::Relation>* relations,
                              const report::Variables* vars) {
  report::CompileScope scope;
  scope.source = source;
  scope.relations = relations;
  scope.variables = vars;
  // parse compiles without header or line data, so a field name it cannot resolve yet has to pass
  // there.
  scope.allowUnknownNames = true;
  return scope;
}

// One template line with its placeholders evaluated.
bool renderLine(const QString& line, const report::CompileScope& scope, const report::EvalContext& ctx, QString* out,
                QString* error) {
  QString result;
  // End of the last placeholder handled; the text from here to the next one is copied unchanged.
  int at = 0;
  auto it = placeholder().globalMatch(line);
  while (it.hasNext()) {
    const auto m = it.next();
    result += line.mid(at, m.capturedStart() - at);
    QString err;
    const report::Expression e = report::Expression::compile(m.captured(1), scope, &err);
    if (!e.isValid()) {
      *error = err;
      return false;
    }
    const QVariant v = e.evaluate(ctx, &err);
    if (!err.isEmpty()) {
      *error = err;
      return false;
    }
    result += report::toText(v, ctx.dateStyle);
    at = m.capturedEnd();
  }
  *out = result + line.mid(at);
  return true;
}

}  // namespace

ReceiptTemplate ReceiptTemplate::parse(const QString& text, QString* error) {
  ReceiptTemplate t;
  QStringList lines = text.split(QLatin1Char('\n'));
  // A final newline makes split return an extra empty entry, which would print as a blank line.
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  Piece current;
  bool inBlock = false;
  report::Variables none;
  const report::MemoryDataSource goods(goodsColumns());
  const std::vector<report::Relation> relations{
      {QStringLiteral("goods"), &goods, QStringLiteral("goodno"), QStringLiteral("goodno")}};
  const report::CompileScope scope = scopeFor(nullptr, &relations, &none);
  for (int i = 0; i < lines.size(); ++i) {
    QString line = lines[i];
    if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
    // Skipped lines still advance i, so the line number in an error matches the template text.
    if (line.startsWith(QLatin1Char('#'))) continue;
    const bool open = isDirective(line, "[LINES]"), close = isDirective(line, "[END]");
    if (open || close) {
      // One test catches both nesting errors: [LINES] while a block is open (true, true) and [END]
      // while none is (false, false).
      if (open == inBlock) {
        if (error)
          *error =
              QStringLiteral("第%1行: %2")
                  .arg(i + 1)
                  .arg(open ? QStringLiteral("[LINES] 未以 [END] 結束") : QStringLiteral("[END] 之前沒有 [LINES]"));
        return {};
      }
      // Empty pieces are not stored, so [LINES] as the first line leaves no empty plain piece
      // before the block.
      if (!current.lines.isEmpty()) t.pieces_.append(current);
      current = Piece{open, {}};
      inBlock = open;
      continue;
    }
    auto it = placeholder().globalMatch(line);
    while (it.hasNext()) {
      QString err;
      if (!report::Expression::compile(it.next().captured(1), scope, &err).isValid()) {
        if (error) *error = QStringLiteral("第%1行: %2").arg(i + 1).arg(err);
        return {};
      }
    }
    current.lines.append(line);
  }
  if (inBlock) {
    if (error) *error = QStringLiteral("[LINES] 未以 [END] 結束");
    return {};
  }
  if (!current.lines.isEmpty()) t.pieces_.append(current);
  // Set last, so each early return above hands back a template whose isValid() is false.
  t.valid_ = true;
  return t;
}

QByteArray ReceiptTemplate::render(frame::Workspace& ws, QString* error) const {
  db::Cursor* head = ws.cursor(QStringLiteral("outp_v"));
  db::Cursor* lines = ws.cursor(QStringLiteral("opitem_v"));
  // The header's fields and the company identity are named values everywhere; a line block
  // reads the line's fields first and the goods row through goods.<field>.
  report::Variables vars;
  const frame::Globals& g = frame::globals();
  vars.set(QStringLiteral("_xtitle"), g.xtitle);
  vars.set(QStringLiteral("_xaddress"), g.xaddress);
  vars.set(QStringLiteral("_xtel"), g.xtel);
  vars.set(QStringLiteral("tillno"), st::stored(st::tillno));
  vars.set(QStringLiteral("rcptaxid"), st::printedText(st::rcptaxid));
  // Set after the fixed names, so a header column with one of those names takes its place.
  if (head && !head->eof()) {
    for (int c = 0; c < head->columnCount(); ++c) vars.set(head->column(c).name, head->value(c));
  }
  std::unique_ptr<frame::CursorDataSource> lineSource;
  std::unique_ptr<report::MemoryDataSource> goodsSource;
  std::vector<report::Relation> relations;
  if (lines) {
    // The position is read before the data source is built over the cursor and put back
    // afterwards, so the workspace keeps its current line.
    const int keep = lines->position();
    lineSource = std::make_unique<frame::CursorDataSource>(*lines);
    if (keep >= 0) lines->go(keep);
    goodsSource = std::make_unique<report::MemoryDataSource>(goodsColumns());
    const int codeCol = lineSource->columnIndex(QStringLiteral("goodno"));
    QSet<QString> seen;
    for (int r = 0; codeCol >= 0 && r < lineSource->rowCount(); ++r) {
      const QString code = lineSource->value(r, codeCol).toString();
      // One lookup and one goods row per distinct code, however many lines carry it; a code that
      // is not found adds no row.
      if (seen.contains(db::keyText(code, 20))) continue;
      seen.insert(db::keyText(code, 20));
      auto goods = db::Cursor::openByKey(ws.db(), QStringLiteral("goods"), QStringLiteral("goodno"), code, nullptr);
      if (goods && goods->first())
        goodsSource->addRow({goods->value(QStringLiteral("goodno")), goods->value(QStringLiteral("goodname")),
                             goods->value(QStringLiteral("unit")), goods->value(QStringLiteral("spec")),
                             goods->value(QStringLiteral("barcode"))});
    }
    relations.emplace_back(QStringLiteral("goods"), goodsSource.get(), QStringLiteral("goodno"),
                           QStringLiteral("goodno"));
  }
  QString body;
  QString err;
  for (const Piece& p : pieces_) {
    if (!p.lineBlock) {
      report::EvalContext ctx;
      ctx.variables = &vars;
      const report::CompileScope scope = scopeFor(nullptr, nullptr, &vars);
      for (const QString& l : p.lines) {
        QString out;
        if (!renderLine(l, scope, ctx, &out, &err)) {
          if (error) *error = err;
          return {};
        }
        body += out + QStringLiteral("\r\n");
      }
      continue;
    }
    // Without a line cursor the blocks print nothing, while the plain pieces still do.
    if (!lineSource) continue;
    const report::CompileScope scope = scopeFor(lineSource.get(), &relations, &vars);
    // The whole block repeats per document line: two template lines and three document lines give
    // six printed lines.
    for (int r = 0; r < lineSource->rowCount(); ++r) {
      report::EvalContext ctx;
      ctx.source = lineSource.get();
      ctx.row = r;
      ctx.relations = &relations;
      ctx.variables = &vars;
      for (const QString& l : p.lines) {
        QString out;
        if (!renderLine(l, scope, ctx, &out, &err)) {
          if (error) *error = err;
          return {};
        }
        body += out + QStringLiteral("\r\n");
      }
    }
  }
  return deviceBytes(body);
}

}  // namespace sp::sales
