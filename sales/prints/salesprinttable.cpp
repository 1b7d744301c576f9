/*
 * Builds what a sales document is printed from: an in-memory table of rows, a set of named values
 * and the goods those rows refer to. Both builders first find the layout file and stop if there is
 * none, then set the values, copy the caller's lines into a fresh table, pad it to whole pages and
 * collect the goods last, when the rows are complete. The full builder also handles components,
 * formula cells and the returns layout, while the simple one copies the lines as they are. The
 * caller's line cursor is moved during the work and put back afterwards. A failure comes back as a
 * job with a message and no table.
 */
#include "sales/prints/salesprinttable.h"

#include <QHash>
#include <QSet>
#include <QTime>
#include <algorithm>

#include "frame/procedures/format.h"
#include "frame/procedures/receivable.h"
#include "frame/procedures/reportout.h"
#include "frame/settings/settingscatalog.h"
#include "masters/addresses/address.h"
#include "platform/db/database.h"
#include "platform/db/values.h"
#include "platform/report/layout.h"
#include "platform/report/value.h"
#include "sales/documents/calctexts.h"

namespace sp::sales {

using db::Decimal;
namespace setting = frame::setting;

namespace {

const QString kGoodno = QStringLiteral("goodno");
const QString kTradeqty = QStringLiteral("tradeqty");
const QString kSaleprice = QStringLiteral("saleprice");
const QString kLineNo = QStringLiteral("line_no");
const QString kRem1 = QStringLiteral("rem1");

QVariant num(const Decimal& d) { return report::number(d); }

// The one row of `table` whose `field` equals `key`; nullptr when there is none or the table
// cannot be read (a lookup that finds nothing leaves its values blank).
std::unique_ptr<db::Cursor> rowByKey(db::Database& db, const QString& table, const QString& field, const QString& key) {
  // A blank key counts as no match without a query, and a table the database does not define is
  // treated like a row that is not there.
  if (key.trimmed().isEmpty() || !db.tableDef(table)) return nullptr;
  QString err;
  auto c = db::Cursor::openByKey(db, table, field, key, &err);
  if (!c || !c->first()) return nullptr;
  return c;
}

// Rows of `table` whose `field` equals `key`, in the given order; nullptr with *error on a read
// failure.
std::unique_ptr<db::Cursor> rowsByKey(db::Database& db, const QString& table, const QString& field, const QString& key,
                                      const QStringList& order, QString* error) {
  auto c = db::Cursor::openByKey(db, table, field, key, error);
  if (c && !order.isEmpty()) c->setOrder(order);
  return c;
}

// Fixed-width filler for values whose master row was not found.
QString blanks(int n) { return QString(n, QLatin1Char(' ')); }

// For each column of `from`, the column of `to` of the same name (-1: none); made once per
// pair, as a lookup by name per value is what a large print spends its time on.
QList<int> columnMap(const db::Cursor& to, const db::Cursor& from) {
  // Example: `to` with (goodno, tradeqty) and `from` with (tradeqty, other) gives [1, -1]. The map
  // holds positions, so it fits only this pair of column lists.
  QList<int> map;
  for (int i = 0; i < from.columnCount(); ++i) map << to.columnIndex(from.column(i).name);
  return map;
}

// Copies the current row of `from` into a new row of `to` by column name.
void appendByName(db::Cursor& to, const db::Cursor& from, const QList<int>& map) {
  // The new row becomes the current one, which is where setValue writes; columns without a
  // counterpart keep what append gave them.
  to.append();
  for (int i = 0; i < map.size(); ++i)
    if (map[i] >= 0) to.setValue(map[i], from.value(i));
}

// The row count decides how many rows are added, so this has to run after the last real row is in
// the table. Only the first padding row carries the mark in goodno; the others stay empty.
void appendPadding(db::Cursor& t, int perPage) {
  const int n = paddingRows(t.count(), perPage);
  for (int i = 0; i < n; ++i) {
    t.append();
    if (i == 0) t.setValue(kGoodno, QVariant(QString::fromUtf8(kBlankRowsMark)));
  }
}

// A table without the column is left alone, so callers need not check for it.
void zeroColumn(db::Cursor& t, const QString& column) {
  if (t.columnIndex(column) < 0) return;
  t.replaceAll(column, [](const db::Cursor&) { return QVariant::fromValue(Decimal(0)); });
}

}  // namespace

// ---- layout names ------------------------------------------------------------------

QChar printFormat(QChar fmt) { return fmt.isNull() || fmt.isSpace() ? QChar(kStandardPrintFormat) : fmt; }

// Maps the format code to a layout name. For some codes the lines setting chooses between two
// names: '4' gives rpoutfmta5 for full-page lines and rpoutfmt2a5 otherwise. Customer goods matter
// for '0' alone, where they override that choice. An unknown code gives an empty name.
QString documentLayout(QChar fmt, QChar lines, bool customerGoods) {
  const bool first = fullPageLines(lines);
  auto pair = [first](const char* a, const char* b) { return QString::fromLatin1(first ? a : b); };
  switch (printFormat(fmt).toLatin1()) {
    case '0': return customerGoods ? QStringLiteral("rpoutfmtcg") : pair("rpoutfmt", "rpoutfmt2");
    case '1': return QStringLiteral("rpoutfmt1");
    case '4': return pair("rpoutfmta5", "rpoutfmt2a5");
    case '5': return QStringLiteral("rpontsp");
    case '6': return QStringLiteral("rpoutfmt5");
    case '7': return pair("rpoutfmt7", "rpoutfmt8");
    case '8': return QStringLiteral("rpoutfmt10");
    case '9': return pair("rpoutfmt93", "rpoutfmt98");
    case 'A': return QStringLiteral("rpoutfmta");
    case 'B': return QStringLiteral("rpoutfmta4");
    case 'C': return QStringLiteral("rpoutfmts300");
    case 'E': return QString::fromLatin1(kReturnsLayout);
    default: return {};
  }
}

QString simpleLayout(QChar lines) {
  return fullPageLines(lines) ? QStringLiteral("rpoutfmt9") : QStringLiteral("rpoutfmt9_a");
}

// Runs each format code through documentLayout with both line settings and keeps a name once,
// since '1' for instance gives rpoutfmt1 both times. The code list here repeats the cases of that
// switch, so a new case must be added in both places.
QStringList documentLayoutNames() {
  QStringList out;
  for (const char* f : {"0", "1", "4", "5", "6", "7", "8", "9", "A", "B", "C", "E"})
    for (const char* l : {"0", "1"}) {
      const QString n = documentLayout(QLatin1Char(*f), QLatin1Char(*l), false);
      if (!out.contains(n)) out << n;
    }
  // The loop passes false for customer goods and does not cover the simple layouts, so these names
  // are added by hand.
  out << documentLayout(QLatin1Char('0'), QLatin1Char('0'), true) << simpleLayout(QLatin1Char('0'))
      << simpleLayout(QLatin1Char('1'));
  return out;
}

// ---- pure rules --------------------------------------------------------------------

int paddingRows(int rows, int perPage) {
  // Twelve rows at five per page leave 12 % 5 = 2 on the last page, so three are added; ten rows
  // need none. An empty table gets no padding, and a page size of zero or less turns padding off.
  if (perPage <= 0 || rows <= 0 || rows % perPage == 0) return 0;
  return perPage - rows % perPage;
}

// Gives the whole total as eight digits and their capitals: 1234 becomes "00001234" and 零零零零壹貳參肆.
// The range is tested on the rounded figure, so a fraction that rounds up to nine digits is
// refused too. A refused total leaves both results empty.
TotalDigits totalDigits(const Decimal& total) {
  static const char* const kCapitals[] = {"零", "壹", "貳", "參", "肆", "伍", "陸", "柒", "捌", "玖"};
  const Decimal whole = total.rounded(0);
  TotalDigits out;
  // A negative total or one of nine digits has no eight capitals; printing the last eight
  // would show a wrong amount on the document.
  if (whole.isNegative() || whole > Decimal(99999999)) return out;
  out.digits = QStringLiteral("%1").arg(whole.toLongLong(), 8, 10, QLatin1Char('0'));
  for (QChar c : out.digits) out.capitals << QString::fromUtf8(kCapitals[c.digitValue()]);
  return out;
}

// Writes each length and pieces pair as one cell of fixed width. With one decimal and the default
// width of 15, length 2.5 and pieces 4 give "2.5x4.0" and eight blanks. With perRow 2 a carriage
// return follows every second cell; zero or less puts no breaks in.
QString formulaCells(const QString& rem1, int perRow, int decimals, int width) {
  const QList<CalcTexts::Row> rows = CalcTexts::readRowList(rem1);
  if (width <= 0) width = 15;
  QString out;
  int n = 0;
  for (const CalcTexts::Row& r : rows) {
    QString cell = r.length.rounded(decimals).toString(decimals).trimmed() + QLatin1Char('x') +
                   r.pieces.rounded(decimals).toString(decimals).trimmed();
    // Cutting and filling to the same width keeps the cells aligned in columns; an overlong cell
    // loses its end.
    cell = cell.left(width).leftJustified(width, QLatin1Char(' '));
    out += cell;
    if (perRow > 0 && ++n % perRow == 0) out += QChar(13);
  }
  return out;
}

// Two decimals give "@Z 99,999,999.99", zero gives no decimal point, and anything above four is
// treated as four.
QString lineMask(int decimals) {
  const int d = std::clamp(decimals, 0, 4);
  return QStringLiteral("@Z 99,999,999") + (d > 0 ? QLatin1Char('.') + QString(d, QLatin1Char('9')) : QString());
}

// ---- settings ----------------------------------------------------------------------

PrintSettings PrintSettings::fromGlobals(const frame::Globals& g) {
  PrintSettings s;
  // Normalized here, so a blank setting is already the standard code when build compares it with
  // 'B' and 'E'.
  s.outprtfmt = printFormat(setting::flag(setting::outprintmode, g));
  s.outprtlines = setting::flag(setting::outprtlines, g);
  s.signature = setting::on(setting::outprtsig, g);
  s.bomPrint = setting::bomPrint(g);
  s.amountMode = setting::amountDecimals(g);
  s.amtdec = setting::number(setting::amtdec, g);
  s.altdec = setting::number(setting::altdec, g);
  s.qtydec = setting::number(setting::qtydec, g);
  s.pricedec = setting::number(setting::pricedec, g);
  // A new store holds "0" in every place of these: nothing to print.
  s.rcptaxid = setting::printedText(setting::rcptaxid, g);
  s.outisodoc = setting::printedText(setting::outisodoc, g);
  s.outisover = setting::printedText(setting::outisover, g);
  s.dateMode = g.dateMode;
  return s;
}

// ---- the print table ---------------------------------------------------------------

namespace {

// What the returns layout sums of the returns and the receipts of the document.
struct ReturnTotals {
  // The first three come from returns, or from negative lines, and the next three from the
  // receipts. backQty adds up negative quantities only, so it is zero or negative.
  Decimal bamount, btax, btamount, tpay, tdiscount, tbackpay, outQty, backQty;
};

}  // namespace

// Holds references to the database and the settings and is created anew inside each build call, so
// it must not outlive the SalesPrintTable. Results travel through the arguments, not through
// members.
struct SalesPrintTable::Impl {
  db::Database& db;
  const PrintSettings& s;

  // The values both dialogs set alike from the header and the masters.
  void commonValues(const db::Cursor& h, db::Cursor& lines, report::Variables& v) const {
    // The third argument also truncates, so both values are exactly 20 characters wide.
    v.set(QStringLiteral("cOIsod"), s.outisodoc.leftJustified(20, QLatin1Char(' '), true));
    v.set(QStringLiteral("cOIsos"), s.outisover.leftJustified(20, QLatin1Char(' '), true));
    v.set(QStringLiteral("lcQtymask"), lineMask(s.qtydec));
    v.set(QStringLiteral("lcPrimask"), lineMask(s.pricedec));
    v.set(QStringLiteral("cTradeno"), h.text(QStringLiteral("tradeno")));
    v.set(QStringLiteral("cCtmno"), h.text(QStringLiteral("ctmno")));
    v.set(QStringLiteral("cCurtype"), h.text(QStringLiteral("curtype")));
    v.set(QStringLiteral("cRecpno"), h.text(QStringLiteral("recpno")));
    v.set(QStringLiteral("cAddresss"), h.text(QStringLiteral("addresss")));
    v.set(QStringLiteral("cSalesno"), h.text(QStringLiteral("salesno")));
    v.set(QStringLiteral("cStno"), h.text(QStringLiteral("stno")));
    v.set(QStringLiteral("nAmount"), num(h.num(QStringLiteral("amount"))));
    v.set(QStringLiteral("nTax"), num(h.num(QStringLiteral("tax"))));
    v.set(QStringLiteral("cCapprice"), frame::capprice(h.num(QStringLiteral("amount")) + h.num(QStringLiteral("tax"))));
    v.set(QStringLiteral("cMonthsec"), h.text(QStringLiteral("monthsec")));
    v.set(QStringLiteral("cSender"), h.text(QStringLiteral("sender")));
    v.set(QStringLiteral("cSendtype"), h.text(QStringLiteral("sendtype")));
    v.set(QStringLiteral("cRemark"), h.text(QStringLiteral("remark")));
    v.set(QStringLiteral("cSigno"), h.text(QStringLiteral("signo")));
    v.set(QStringLiteral("nTotpquan1"), num(Decimal(0)));
    v.set(QStringLiteral("nTotpage"), num(Decimal(-1)));

    const QString ctmno = h.text(QStringLiteral("ctmno"));
    // A customer that is not found does not stop the print: the name is empty and the other fields
    // are blanks of fixed width.
    auto ctm = rowByKey(db, QStringLiteral("ctm"), QStringLiteral("ctmno"), ctmno);
    v.set(QStringLiteral("cCtmname"), ctm ? ctm->text(QStringLiteral("ctmname")) : QString());
    v.set(QStringLiteral("cIdno"), ctm ? ctm->text(QStringLiteral("idno")) : blanks(8));
    v.set(QStringLiteral("cTel"), ctm ? ctm->text(QStringLiteral("tel1")) : blanks(20));
    v.set(QStringLiteral("cFax"), ctm ? ctm->text(QStringLiteral("fax1")) : blanks(20));
    v.set(QStringLiteral("cPlaceno"), ctm ? ctm->text(QStringLiteral("placeno")) : blanks(10));
    v.set(QStringLiteral("cAttention"), ctm ? ctm->text(QStringLiteral("attention")) : blanks(30));

    // With signatures switched off no row is read, yet all eight cLine values are still set, as
    // blanks.
    std::unique_ptr<db::Cursor> sig;
    if (s.signature)
      sig = rowByKey(db, QStringLiteral("sig"), QStringLiteral("signo"), h.text(QStringLiteral("signo")));
    for (int i = 1; i <= 8; ++i) {
      const QString f = QStringLiteral("line_%1").arg(i);
      v.set(QStringLiteral("cLine_%1").arg(i), sig ? sig->text(f) : blanks(30));
    }

    auto sales = rowByKey(db, QStringLiteral("sales"), QStringLiteral("salesno"), h.text(QStringLiteral("salesno")));
    v.set(QStringLiteral("cSalesname"), sales ? sales->text(QStringLiteral("salesname")) : blanks(10));

    QString salcno;
    // The value comes from the first line whatever line the caller stands on, so the record number
    // is kept and restored. A document without lines leaves salcno empty, and the lookup below
    // then finds nothing.
    const int at = lines.recno();
    if (lines.first()) salcno = lines.text(QStringLiteral("salcno"));
    lines.goRecno(at);
    v.set(QStringLiteral("lcSalcno"), salcno);
    auto salc = rowByKey(db, QStringLiteral("salc"), QStringLiteral("salcno"), salcno);
    v.set(QStringLiteral("cCtmpo"), salc ? salc->text(QStringLiteral("ctmpo")) : QString());
  }

  // The rows of `table` whose `field` is one of `keys`, in stored order (read in chunks, so
  // no statement carries too many bound values).
  std::unique_ptr<db::Cursor> rowsIn(const QString& table, const QString& field, const QStringList& keys,
                                     QString* error) const {
    // error must not be null, as it is written through directly when the table or field is not
    // defined.
    const db::TableDef* td = db.tableDef(table);
    const db::FieldDef* f = td ? td->field(field) : nullptr;
    if (!f) {
      *error = QStringLiteral("no table %1").arg(table);
      return nullptr;
    }
    constexpr int kChunk = 5000;
    std::unique_ptr<db::Cursor> out;
    // The second condition forces one pass even without keys; the "1 = 0" filter then yields an
    // empty cursor with the table's columns instead of nullptr. With 12000 keys there are three
    // statements, for 5000, 5000 and 2000.
    for (int from = 0; from < keys.size() || !out; from += kChunk) {
      const QStringList part = keys.mid(from, kChunk);
      QStringList marks;
      QVariantList binds;
      for (const QString& k : part) {
        marks << QStringLiteral("?");
        // Keys go through the field's own normalization and storage form, so they compare with the
        // stored values on equal terms.
        binds << db::toStorage(*f, db::normalize(*f, k));
      }
      const QString where = marks.isEmpty() ? QStringLiteral("1 = 0")
                                            : db::Database::quote(field) + QStringLiteral(" IN (") +
                                                  marks.join(QLatin1Char(',')) + QLatin1Char(')');
      auto rows = db::Cursor::openTable(db, table, db::Buffering::Row, error, where, binds);
      if (!rows) return nullptr;
      if (!out) {
        out = std::move(rows);  // one statement as a rule; more only for very large documents
        continue;
      }
      // Later chunks are added behind the first, so across chunks the rows follow the key list; a
      // caller that needs another order sets it on the result.
      const QList<int> map = columnMap(*out, *rows);
      for (bool ok = rows->first(); ok; ok = rows->next()) appendByName(*out, *rows, map);
    }
    return out;
  }

  // The header's values, the total in digits and capitals, and the prices hidden when asked.
  void headerValues(const db::Cursor& h, db::Cursor& lines, int d, const PrintOptions& o, report::Variables& v) const {
    // Has to come first: the hidden-price step at the end overwrites three of the values set here.
    commonValues(h, lines, v);
    v.set(QStringLiteral("nTaxmark"), num(h.num(QStringLiteral("taxmark"))));
    v.set(QStringLiteral("dTradedate"), h.date(QStringLiteral("tradedate")));
    const masters::AddressParts parts = masters::addr_part(h.text(QStringLiteral("addresss")));
    for (int i = 0; i < 8; ++i) v.set(QStringLiteral("lcSec%1").arg(i + 1), parts.sec[i]);
    // Rounded to the document's amount decimals, which build works out from the currency before
    // calling this.
    v.set(QStringLiteral("lnTotunpay"), num(frame::getunpay(h.text(QStringLiteral("ctmno")), db).rounded(d)));
    v.set(QStringLiteral("nMoneypay"), num(h.num(QStringLiteral("moneypay"))));
    v.set(QStringLiteral("nDiscount"), num(h.num(QStringLiteral("discount"))));
    v.set(QStringLiteral("cPayment"), h.text(QStringLiteral("payment")));
    v.set(QStringLiteral("cRem"), h.text(QStringLiteral("rem")));
    v.set(QStringLiteral("xIdno"), s.rcptaxid);
    v.set(QStringLiteral("cTime"), QTime::currentTime().toString(QStringLiteral("HH:mm:ss")));
    for (int i = 1; i <= 5; ++i) v.set(QStringLiteral("lcUdfkey%1").arg(i), h.text(QStringLiteral("udfkey%1").arg(i)));
    v.set(QStringLiteral("cRctmname"), h.text(QStringLiteral("rctmname")));
    v.set(QStringLiteral("cRtel1"), h.text(QStringLiteral("rtel1")));
    v.set(QStringLiteral("cRmobtel"), h.text(QStringLiteral("rmobtel")));
    v.set(QStringLiteral("cRemail"), h.text(QStringLiteral("remail")));

    // 3. the total in digits and capitals
    const Decimal total = h.num(QStringLiteral("amount")) + h.num(QStringLiteral("tax"));
    v.set(QStringLiteral("nTamount"), num(total));
    const TotalDigits digits = totalDigits(total);
    v.set(QStringLiteral("cTamount"), digits.digits);
    // value(i) gives an empty string past the end, so a refused total clears all eight positions.
    for (int i = 0; i < 8; ++i) v.set(QStringLiteral("cGtamo%1").arg(i + 1), digits.capitals.value(i));

    // 4. hidden prices (the rows below)
    if (o.hidePrices) {
      v.set(QStringLiteral("nAmount"), num(Decimal(0)));
      v.set(QStringLiteral("nTax"), num(Decimal(0)));
      v.set(QStringLiteral("cCapprice"), QString());
    }
  }

  // The lines into the table by bomprint: with their components, or without assembled goods.
  bool copyLines(db::Cursor& lines, db::Cursor& t, const PrintOptions& o, QString* error) const {
    // Components need both the setting and the option of this print. If either is off, the lines
    // are copied alone.
    const bool withComponents = s.bomPrint == setting::BomPrint::Components && o.printCombo;
    QHash<QString, QList<QPair<QString, Decimal>>> components;
    const int at = lines.recno();
    if (withComponents) {
      QStringList codes;
      for (bool ok = lines.first(); ok; ok = lines.next())
        if (!lines.text(kGoodno).trimmed().isEmpty()) codes << lines.text(kGoodno);
      // Each assembled code is asked for once, even when several lines sell it.
      codes.removeDuplicates();
      auto found = rowsIn(QStringLiteral("bitem"), QStringLiteral("prodno"), codes, error);
      if (!found) {
        // The failure path restores the caller's position as well.
        lines.goRecno(at);
        return false;
      }
      // Sorted before grouping, so each product's components are listed by their line number.
      found->setOrder({QStringLiteral("prodno"), kLineNo});
      for (bool ok = found->first(); ok; ok = found->next())
        components[found->text(QStringLiteral("prodno"))].append(
            {found->text(kGoodno), found->num(QStringLiteral("bomqty"))});
    }
    for (bool ok = lines.first(); ok; ok = lines.next()) {
      // Under this setting a line whose bommark is 1 is left out of the print entirely.
      if (s.bomPrint == setting::BomPrint::WithoutComponents && lines.num(QStringLiteral("bommark")) == Decimal(1))
        continue;
      t.append();
      // Copying by position works because build creates the table from the field definitions of
      // these same lines.
      for (int i = 0; i < lines.columnCount(); ++i) t.setValue(i, lines.value(i));
      if (!withComponents) continue;
      const Decimal qty = lines.num(kTradeqty);
      // A line of 3 whose component has bomqty 2 is followed by a component row of 6. Such rows
      // get only a code and a quantity, and a component that is itself assembled is not broken
      // down further.
      for (const auto& [code, bomqty] : components.value(lines.text(kGoodno))) {
        t.append();
        t.setValue(kGoodno, QVariant(code));
        t.setValue(kTradeqty, QVariant::fromValue((bomqty * qty).rounded(s.qtydec)));
      }
    }
    lines.goRecno(at);
    return true;
  }

  // The returns layout: the returns of the document (or its negative lines) and what was
  // received on it; the table numbered and padded.
  bool returnFigures(const db::Cursor& h, const PrintOptions& o, int d, PrintJob& job, ReturnTotals& f,
                     QString* error) const {
    // The steps depend on their order: return lines are added first, then the rows are numbered
    // and their quantities summed, and padding comes last so that blank rows get no number.
    db::Cursor& t = *job.table;
    report::Variables& v = job.values;
    const QString tradeno = h.text(QStringLiteral("tradeno"));
    // Returns that point to the document: their lines follow, negated.
    if (!o.backMark) {
      auto backs = rowsByKey(db, QStringLiteral("outback"), QStringLiteral("otradeno"), tradeno,
                             {QStringLiteral("tradeno")}, error);
      if (!backs) return false;
      for (bool ok = backs->first(); ok; ok = backs->next()) {
        // Every return is printed, so every return is summed.
        f.bamount += backs->num(QStringLiteral("amount"));
        f.btax += backs->num(QStringLiteral("tax"));
        f.btamount += backs->num(QStringLiteral("tamount"));
        auto items = rowsByKey(db, QStringLiteral("obitem"), QStringLiteral("tradeno"),
                               backs->text(QStringLiteral("tradeno")), {kLineNo}, error);
        if (!items) return false;
        const QList<int> map = columnMap(t, *items);
        for (bool more = items->first(); more; more = items->next()) {
          appendByName(t, *items, map);
          // Replaces the quantity just copied, so 2 returned pieces print as -2 and are summed as
          // returned below.
          t.setValue(kTradeqty, QVariant::fromValue(-items->num(kTradeqty)));
          // build set the prices in the table to zero before these rows existed, so they need it
          // here.
          if (o.hidePrices) t.setValue(kSaleprice, QVariant::fromValue(Decimal(0)));
        }
      }
    } else {
      // Read from the stored document, not from the print table, where the prices may already be
      // zero.
      auto stored = rowsByKey(db, QStringLiteral("opitem"), QStringLiteral("tradeno"), tradeno, {}, error);
      if (!stored) return false;
      Decimal sum = 0;
      // Each line is rounded before it is summed: 50 x -2 and 30 x -1 give -130, so bamount
      // becomes 130. This way carries no separate tax figure.
      for (bool ok = stored->first(); ok; ok = stored->next())
        if (stored->num(kTradeqty).isNegative()) sum += (stored->num(kSaleprice) * stored->num(kTradeqty)).rounded(d);
      f.bamount = sum.abs();
      f.btax = 0;
      f.btamount = f.bamount;
    }
    int n = 0;
    for (bool ok = t.first(); ok; ok = t.next()) {
      t.setValue(kLineNo, QVariant::fromValue(Decimal(++n)));
      // Quantities 5, 3 and -2 give outQty 8 and backQty -2. Component rows are in the table by
      // now and count as well.
      const Decimal q = t.num(kTradeqty).rounded(s.qtydec);
      if (q.isNegative()) f.backQty += q;
      else f.outQty += q;
    }
    // Replaces the count taken in build, which did not yet include the return lines.
    job.rowsBeforePadding = t.count();
    // This layout has its own default of 15 rows per page.
    appendPadding(t, o.pageLines != 0 ? o.pageLines : 15);

    auto cash = rowsByKey(db, QStringLiteral("cashin"), QStringLiteral("otradeno"), tradeno, {}, error);
    if (!cash) return false;
    for (bool ok = cash->first(); ok; ok = cash->next()) {
      // Rounding each receipt before adding makes the totals agree with the single rounded
      // amounts.
      f.tpay += cash->num(QStringLiteral("totpay")).rounded(d);
      f.tdiscount += cash->num(QStringLiteral("dispay")).rounded(d);
      f.tbackpay += cash->num(QStringLiteral("backpay")).rounded(d);
    }
    // The branches exclude each other so that nAmount stays zero when prices are hidden.
    // Otherwise, with backMark, the value of the negative lines is added back: an amount of 70 and
    // returns of 30 show 100.
    if (o.hidePrices) {
      f.bamount = f.btax = f.btamount = Decimal(0);
    } else if (o.backMark) {
      v.set(QStringLiteral("nAmount"), num(h.num(QStringLiteral("amount")) + f.bamount));
    }
    return true;
  }

  // The goods of the table's rows, for the relation by goodno.
  std::unique_ptr<db::Cursor> goodsOf(const db::Cursor& table, QString* error) const {
    const db::TableDef* gd = db.tableDef(QStringLiteral("goods"));
    if (!gd) {
      *error = QStringLiteral("no table goods");
      return nullptr;
    }
    QStringList codes;
    QSet<QString> seen;
    // Scanning moves the cursor, hence the cast; the record number is restored below, so the
    // caller finds its table where it left it.
    db::Cursor& t = const_cast<db::Cursor&>(table);
    const int at = t.recno();
    for (bool ok = t.first(); ok; ok = t.next()) {
      const QString g = t.text(kGoodno);
      // Skips rows without a code, such as most padding rows, and codes already collected.
      if (g.trimmed().isEmpty() || seen.contains(g)) continue;
      seen.insert(g);
      codes << g;
    }
    t.goRecno(at);
    auto out = rowsIn(QStringLiteral("goods"), kGoodno, codes, error);
    if (!out) return nullptr;
    out->setAlias(QStringLiteral("goods"));
    out->first();
    return out;
  }
};

SalesPrintTable::SalesPrintTable(db::Database& db, PrintSettings settings) : db_(db), s_(std::move(settings)) {}

// Standard and PerCurrency start from amtdec, the other modes from altdec. PerCurrency then takes
// the currency's curdec if it lies within 0 to 4: with amtdec 0, a curdec of 2 gives 2, while 7 or
// an unknown currency leaves 0.
int SalesPrintTable::amountDecimals(const QString& currency) const {
  using Mode = setting::AmountDecimals;
  int d = s_.amountMode == Mode::Standard || s_.amountMode == Mode::PerCurrency ? s_.amtdec : s_.altdec;
  if (s_.amountMode == Mode::PerCurrency) {
    if (auto cur = rowByKey(db_, QStringLiteral("currency"), QStringLiteral("curtype"), db::keyText(currency, 3))) {
      const int c = static_cast<int>(cur->integer(QStringLiteral("curdec")));
      if (c >= 0 && c <= 4) d = c;
    }
  }
  return d;
}

PrintJob SalesPrintTable::build(const db::Cursor& h, db::Cursor& lines, const PrintOptions& o) const {
  PrintJob job;
  Impl impl{db_, s_};
  // Drops the half-built table and goods and moves the job out, so the caller must return the
  // result at once and not touch job again.
  auto refuse = [&job](const QString& m) {
    job.ok = false;
    job.message = m;
    job.table.reset();
    job.goods.reset();
    return std::move(job);
  };

  // Step 8 first: with no layout nothing is built or printed.
  const QString name =
      o.customLayout ? o.customName.trimmed() : documentLayout(s_.outprtfmt, s_.outprtlines, o.customerGoods);
  job.layout = name;
  job.layoutPath = frame::layoutFile(name);
  if (job.layoutPath.isEmpty()) return refuse(QString::fromUtf8(kMsgNoLayoutFile));
  // A custom layout is not treated as the returns layout, even if it bears the same name.
  const bool returnsLayout = !o.customLayout && name == QLatin1String(kReturnsLayout);

  // 1. amount decimals
  const int d = amountDecimals(h.text(QStringLiteral("curtype")));
  report::Variables& v = job.values;
  v.set(QStringLiteral("cAmodec"), QString::number(d));
  v.set(QStringLiteral("lnCurdec"), num(Decimal(d)));

  impl.headerValues(h, lines, d, o, v);

  // 5. the lines by bomprint
  job.table = db::Cursor::inMemory(lines.fieldDefs());
  job.table->setAlias(QStringLiteral("poutput_p"));
  db::Cursor& t = *job.table;
  QString err;
  if (!impl.copyLines(lines, t, o, &err)) return refuse(QStringLiteral("W") + err);
  // Runs after the copy but before any returns are added; returnFigures hides the prices of its
  // own rows.
  if (o.hidePrices) zeroColumn(t, kSaleprice);
  job.rowsBeforePadding = t.count();

  // 7. formula cells
  if (o.cellsPerRow != 0 && t.columnIndex(kRem1) >= 0) {
    // A negative cellDecimals stands for the quantity decimals of the settings.
    const int dec = o.cellDecimals < 0 ? s_.qtydec : o.cellDecimals;
    t.replaceAll(kRem1, [&](const db::Cursor& c) {
      return QVariant(formulaCells(c.text(kRem1), o.cellsPerRow, dec, o.cellWidth));
    });
  }

  // 6. padding (the returns layout pads after its returns)
  const bool pads = s_.outprtfmt != QLatin1Char('B') && s_.outprtfmt != QLatin1Char('E');
  const int perPage = o.pageLines != 0 ? o.pageLines : (fullPageLines(s_.outprtlines) ? 10 : 5);

  // Filled only for the returns layout, but its values are set below for each layout, so the names
  // exist everywhere.
  ReturnTotals f;
  if (returnsLayout) {
    if (!impl.returnFigures(h, o, d, job, f, &err)) return refuse(QStringLiteral("W") + err);
  } else if (pads) {
    appendPadding(t, perPage);
  }
  // Set only now, because returnFigures may have changed the count.
  v.set(QStringLiteral("nTotrecno"), num(Decimal(job.rowsBeforePadding)));
  v.set(QStringLiteral("nTpay"), num(f.tpay));
  v.set(QStringLiteral("nTdiscount"), num(f.tdiscount));
  v.set(QStringLiteral("nTbackpay"), num(f.tbackpay));
  v.set(QStringLiteral("nBamount"), num(f.bamount));
  v.set(QStringLiteral("nBtax"), num(f.btax));
  v.set(QStringLiteral("nBtamount"), num(f.btamount));
  v.set(QStringLiteral("nOutqty"), num(f.outQty));
  v.set(QStringLiteral("nBoutqty"), num(f.backQty));

  // Collected after the component and return rows are in, so their goods are found too.
  job.goods = impl.goodsOf(t, &err);
  if (!job.goods) return refuse(QStringLiteral("W") + err);
  t.first();
  job.ok = true;
  return job;
}

// Lines are copied one to one: bomprint, formula cells and returns play no part here, and the
// amounts come straight from the header.
PrintJob SalesPrintTable::buildSimple(const db::Cursor& h, db::Cursor& lines, bool hidePrices) const {
  PrintJob job;
  Impl impl{db_, s_};
  job.layout = simpleLayout(s_.outprtlines);
  job.layoutPath = frame::layoutFile(job.layout);
  if (job.layoutPath.isEmpty()) {
    job.message = QString::fromUtf8(kMsgNoLayoutFile);
    return job;
  }
  report::Variables& v = job.values;
  impl.commonValues(h, lines, v);
  v.set(QStringLiteral("cTkindno"), h.text(QStringLiteral("tkindno")));
  v.set(QStringLiteral("nDiscrate"), num(h.num(QStringLiteral("discrate"))));
  v.set(QStringLiteral("nTamount"), num(h.num(QStringLiteral("tamount"))));
  // Two-digit year, month and day of the date as the date format shows it.
  const QString shown = frame::dateText(h.date(QStringLiteral("tradedate")), s_.dateMode);
  // Takes characters 2-3, 5-6 and 8-9 counted from zero, so text shown as yyyy/mm/dd prints as
  // yy/mm/dd.
  v.set(QStringLiteral("dTradedate"),
        shown.mid(2, 2) + QLatin1Char('/') + shown.mid(5, 2) + QLatin1Char('/') + shown.mid(8, 2));
  // Must follow commonValues, which has just set these three.
  if (hidePrices) {
    v.set(QStringLiteral("nAmount"), num(Decimal(0)));
    v.set(QStringLiteral("nTax"), num(Decimal(0)));
    v.set(QStringLiteral("cCapprice"), QString());
  }
  job.table = db::Cursor::inMemory(lines.fieldDefs());
  job.table->setAlias(QStringLiteral("poutput2_p"));
  db::Cursor& t = *job.table;
  const int at = lines.recno();
  for (bool ok = lines.first(); ok; ok = lines.next()) {
    t.append();
    for (int i = 0; i < lines.columnCount(); ++i) t.setValue(i, lines.value(i));
  }
  lines.goRecno(at);
  if (hidePrices) {
    zeroColumn(t, kSaleprice);
    // The lines may carry a second price column; without one this does nothing.
    zeroColumn(t, QStringLiteral("saleprice2"));
  }
  // Counted before padding, so nTotrecno gives the real lines and not the filled page.
  job.rowsBeforePadding = t.count();
  v.set(QStringLiteral("nTotrecno"), num(Decimal(job.rowsBeforePadding)));
  appendPadding(t, fullPageLines(s_.outprtlines) ? 10 : 5);
  QString err;
  job.goods = impl.goodsOf(t, &err);
  if (!job.goods) {
    // Keeps a failed job from carrying a table without its goods.
    job.table.reset();
    job.message = QStringLiteral("W") + err;
    return job;
  }
  t.first();
  job.ok = true;
  return job;
}

}  // namespace sp::sales
