/*
 * Turns the detail rows of a customer statement into a table with goods sizes down and up to eight
 * colours across. Goods codes are split into item, size and colour, the colours found become the
 * column heads, and rows of the same document, item and size are added into one. The result is an
 * in-memory cursor together with the column heads. SizeTable separately reads the size codes and
 * names from the settings.
 */
#include "receivables/statements/colorstatement.h"

#include <algorithm>

#include "frame/settings/settingscatalog.h"
#include "platform/db/values.h"
#include "platform/text/big5.h"

namespace sp::receivables {

using db::Decimal;

// Both settings are strings of eight entries, each 3 wide. They are padded to 24 first, so a short
// setting gives blank entries. Positions count from 1: the third entry, i = 2, starts at 7.
SizeTable SizeTable::fromSettings(const frame::Globals& g) {
  namespace st = frame::setting;
  SizeTable t;
  const QString codes = text::big5Pad(st::stored(st::sizecodes, g), 24);
  const QString names = text::big5Pad(st::stored(st::sizenames, g), 24);
  for (int i = 0; i < 8; ++i) {
    t.codes[i] = text::big5Mid(codes, i * 3 + 1, 3);
    t.names[i] = text::big5Mid(names, i * 3 + 1, 3);
  }
  return t;
}

// Compares without trailing blanks, as the entries are padded to 3. An unknown code gives an empty
// name.
QString SizeTable::name(const QString& code) const {
  const QString c = text::rtrim(code);
  for (int i = 0; i < 8; ++i)
    if (text::rtrim(codes[i]) == c) return names[i];
  return {};
}

// Splits at the first two hyphens: "A100-XL-RED" gives item A100, size XL, colour RED and citemno
// A100-XL. Without a second hyphen the size stays empty and the colour is taken from the whole
// code.
GoodsCodeParts splitGoodsCode(const QString& goodno) {
  const QString g = goodno.trimmed();
  GoodsCodeParts p;
  const int first = g.indexOf(QLatin1Char('-'));
  const int second = first < 0 ? -1 : g.indexOf(QLatin1Char('-'), first + 1);
  if (second >= 0) {
    p.itemno = g.left(first);
    p.size = g.mid(first + 1, second - first - 1);
    p.color = g.mid(second + 1);
  } else {
    if (first >= 0) p.itemno = g.left(first);
    p.color = g;
  }
  // As the work table holds them.
  p.itemno = text::rtrim(text::big5Left(p.itemno, 10));
  p.size = text::rtrim(text::big5Left(p.size, 3));
  p.color = text::rtrim(text::big5Left(p.color, 3));
  p.citemno = text::rtrim(text::big5Left(p.itemno.trimmed() + QLatin1Char('-') + p.size.trimmed(), 15));
  return p;
}

// colorq1 to colorq8 must stay next to each other, and so must color1 to color8, because
// buildColourStatement reaches them as first index plus column.
QList<db::FieldDef> colourStatementFields() {
  using namespace db;
  QList<FieldDef> f{C("goodno", 20),   N("tradeqty", 14, 4), N("saleprice", 14, 4),
                    C("goodname", 60), C("itemno", 10),      C("color", 3)};
  for (int i = 1; i <= 8; ++i) f << N(QStringLiteral("colorq%1").arg(i), 13, 3);
  for (int i = 1; i <= 8; ++i) f << C(QStringLiteral("color%1").arg(i), 3);
  f << C("citemno", 15) << C("size", 3) << C("clsmark", 1) << C("monthsec", 6) << N("tax", 14, 4) << N("taxmark", 1, 0)
    << N("tamount", 14, 4) << N("moneypay", 14, 4) << N("discount", 14, 4) << N("amount", 14, 4) << N("paymark", 1, 0)
    << C("recpno1", 10) << D("tradedate") << C("tradeno", 10) << N("exrate", 10, 4) << C("tkindno", 10);
  return f;
}

// Works in passes: copy the detail, collect the colours, place each quantity, sort, add up, write
// out. The colours have to be complete before the first quantity is placed. The detail cursor is
// left on its first row.
ColourStatement buildColourStatement(db::Cursor& detail) {
  const QList<db::FieldDef> fields = colourStatementFields();
  struct Row {
    QVariantList v;
    QString key, document;
  };
  QList<Row> rows;
  auto index = [&](const QString& name) {
    for (int i = 0; i < fields.size(); ++i)
      if (fields[i].name == name) return i;
    return -1;
  };
  const int iColor = index(QStringLiteral("color")), iQ1 = index(QStringLiteral("colorq1")),
            iC1 = index(QStringLiteral("color1")), iQty = index(QStringLiteral("tradeqty"));
  // Copied field by field by name; fields the detail lacks stay empty.
  for (bool ok = detail.first(); ok; ok = detail.next()) {
    Row r;
    for (const db::FieldDef& f : fields) {
      const int c = detail.columnIndex(f.name);
      r.v << (c >= 0 ? db::normalize(f, detail.value(c)) : db::blankValue(f));
    }
    r.v[index(QStringLiteral("goodname"))] = QString();
    const GoodsCodeParts p = splitGoodsCode(detail.text(QStringLiteral("goodno")));
    r.v[index(QStringLiteral("itemno"))] = p.itemno;
    r.v[index(QStringLiteral("size"))] = p.size;
    r.v[iColor] = p.color;
    r.v[index(QStringLiteral("citemno"))] = p.citemno;
    rows << r;
  }
  detail.first();

  ColourStatement out;
  QStringList colours;
  for (const Row& r : rows)
    if (!colours.contains(r.v[iColor].toString())) colours << r.v[iColor].toString();
  std::sort(colours.begin(), colours.end(),
            [](const QString& a, const QString& b) { return text::big5Compare(a, b) < 0; });
  for (int i = 0; i < 8 && i < colours.size(); ++i) out.columns[i] = colours[i];

  for (Row& r : rows) {
    int column = 7;  // a ninth or later colour adds into the last column
    for (int i = 0; i < 8; ++i)
      if (!out.columns[i].isEmpty() && out.columns[i] == r.v[iColor].toString()) {
        column = i;
        break;
      }
    // The row's quantity goes under its colour. If BLU and RED are the colours, a RED row with 5
    // has its 5 in colorq2.
    r.v[iQ1 + column] = r.v[iQty];
    for (int i = 0; i < 8; ++i) r.v[iC1 + i] = out.columns[i];
    const QString mark = text::big5Pad(r.v[index(QStringLiteral("clsmark"))].toString(), 1);
    const QString no = text::big5Pad(r.v[index(QStringLiteral("tradeno"))].toString(), 10);
    r.document = mark + no;
    // Padding gives each part a fixed width of 1, 10 and 15, so comparing the joined text orders
    // by mark, then number, then item and size.
    r.key = r.document + text::big5Pad(r.v[index(QStringLiteral("citemno"))].toString(), 15);
  }
  // Adding up looks only at the previous total, so equal keys must be neighbours. The stable sort
  // keeps the detail's order among them, and the first one supplies the fields that are not added.
  std::stable_sort(rows.begin(), rows.end(),
                   [](const Row& a, const Row& b) { return text::big5Compare(a.key, b.key) < 0; });

  QList<Row> totals;
  for (const Row& r : rows) {
    if (!totals.isEmpty() && totals.last().key == r.key) {
      // Only the colour quantities are added: BLU 3 and RED 5 of one item and size become a single
      // row with 3 and 5.
      for (int i = 0; i < 8; ++i)
        totals.last().v[iQ1 + i] =
            QVariant::fromValue(db::toDecimal(totals.last().v[iQ1 + i]) + db::toDecimal(r.v[iQ1 + i]));
      continue;
    }
    totals << r;
  }
  // Each document's amounts stand on its first row.
  for (int i = 1; i < totals.size(); ++i)
    if (totals[i].document == totals[i - 1].document)
      for (const char* f : {"tax", "tamount", "moneypay", "discount"})
        totals[i].v[index(QLatin1String(f))] = QVariant::fromValue(Decimal());

  out.rows = db::Cursor::inMemory(fields);
  out.rows->setAlias(QStringLiteral("pctmdecolor_w"));
  for (const Row& r : totals) {
    out.rows->append();
    for (int i = 0; i < r.v.size(); ++i) out.rows->setValue(i, r.v[i]);
  }
  out.rows->first();
  return out;
}

}  // namespace sp::receivables
