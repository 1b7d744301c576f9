/*
 * Turns a sales document into the bytes of a serial receipt printer and sends them.
 * ReceiptDocument::fromWorkspace() copies header, lines, settings and goods names out of the
 * workspace, so the later steps need no cursor. receiptRows() lays the copy out in padded rows
 * with break marks and counts the pages; receiptStream() then replaces each mark with a footer, a
 * page end and a repeated header. cutterStream() instead finishes a body composed elsewhere.
 * sendToSerialPrinter() blocks until the port is done or the wait runs out.
 */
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

constexpr int kRowWidth = 24;
constexpr int kPageRows = 21;
constexpr int kHeaderRows = 6;

QString trimmed(const QString& s) { return s.trimmed(); }

// The text in exactly n columns: padded, or cut on a character boundary.
QString cell(const QString& s, int n) { return text::big5Pad(text::big5Left(s, n), n); }

// Name cell and number cell of a row: a number wider than its 7 columns takes its columns from
// the cell before it, so no digit is ever lost.
QString twoCells(const QString& first, const QString& number) {
  // Normally the row is 14 + 1 + 7 = 22 columns. A 9 column number makes extra 2, so the name gets
  // 12 columns and the row is still 22 wide.
  const int extra = std::max(0, text::big5Width(number) - 7);
  return cell(first, std::max(0, 14 - extra)) + QStringLiteral("$") +
         cell(number, std::max(7, text::big5Width(number)));
}

// The first cell begins with a number (the quantity): it stays whole, what follows is cut.
QString leadingNumberCell(const QString& number, const QString& rest, int n) {
  // A number that fills or exceeds n is returned uncut, so the result can be wider than n.
  if (text::big5Width(number) >= n) return number;
  return cell(number + rest, n);
}

QString headerTitle(const ReceiptDocument& d) { return QStringLiteral(" ") + text::big5Left(d.title, 22); }
QString addressPart(const ReceiptDocument& d, int from) { return trimmed(text::big5Mid(d.address, from, 24)); }
QString dateTime(const ReceiptDocument& d) {
  return d.tradedate.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(" ") +
         d.printed.toString(QStringLiteral("HH:mm:ss"));
}

// A store that never set its tax id prints an empty row, not "No." and zeros.
QString taxIdRow(const ReceiptDocument& d) {
  const QString id = trimmed(d.rcptaxid);
  // An id of zeros only, such as "00000000", counts as unset, while "01234567" is printed. The row
  // is emptied and not dropped, which keeps the header at kHeaderRows.
  return id.isEmpty() || id.count(QLatin1Char('0')) == id.size() ? QString() : QStringLiteral("No.") + id;
}

// Must give exactly kHeaderRows entries, since receiptRows() starts its row counter at that number
// instead of counting them.
QStringList headerRows(const ReceiptDocument& d) {
  return {QStringLiteral(" ") + trimmed(text::big5Left(d.title, 22)),
          addressPart(d, 1),
          addressPart(d, 25),
          taxIdRow(d),
          QStringLiteral("TEL:") + trimmed(d.tel),
          dateTime(d)};
}

// Unset, null and non-integer values give the fallback; the text "2.5" does too, because toInt()
// rejects it.
int intProp(const frame::Workspace& ws, const char* name, int fallback) {
  const QVariant v = ws.property(QString::fromLatin1(name));
  if (!v.isValid() || v.isNull()) return fallback;
  bool ok = false;
  const int n = v.toString().trimmed().toInt(&ok);
  return ok ? n : fallback;
}

}  // namespace

QString receiptNumber(const Decimal& n, int decimals) { return n.rounded(decimals).toString(decimals); }

QByteArray deviceBytes(const QString& text) { return text::toBig5(text, QByteArray("?")); }

ReceiptDocument ReceiptDocument::fromWorkspace(frame::Workspace& ws, const QTime& printed) {
  ReceiptDocument d;
  d.printed = printed;
  const frame::Globals& g = frame::globals();
  d.title = g.xtitle;
  d.address = g.xaddress;
  d.tel = g.xtel;
  d.tillno = st::stored(st::tillno);
  d.rcptaxid = st::printedText(st::rcptaxid);
  d.standardPriceAmounts = st::priceRule() == st::PriceRule::CustomerRate;
  const MoneyRules rules = MoneyRules::fromSettings(g);
  d.qtyDecimals = intProp(ws, "cqtydec", rules.qtyDecimals);
  d.priceDecimals = intProp(ws, "cpridec", rules.priceDecimals);
  d.amountDecimals = intProp(ws, "camodec", rules.amountDecimals);

  db::Cursor* head = ws.cursor(QStringLiteral("outp_v"));
  // Without a current header row the result holds the settings but no lines.
  if (!head || head->eof()) return d;
  d.tradeno = head->text(QStringLiteral("tradeno"));
  d.tradedate = head->date(QStringLiteral("tradedate"));
  d.amount = head->num(QStringLiteral("amount"));

  db::Cursor* lines = ws.cursor(QStringLiteral("opitem_v"));
  if (!lines) return d;
  struct Row {
    Decimal lineNo;
    int order;
    ReceiptLine line;
  };
  QList<Row> rows;
  // The cursor belongs to the workspace, so its position is remembered here and restored after the
  // loop unless it was negative.
  const int keep = lines->position();
  for (bool more = lines->first(); more; more = lines->next()) {
    ReceiptLine l;
    l.goodno = lines->text(QStringLiteral("goodno"));
    l.tradeqty = lines->num(QStringLiteral("tradeqty"));
    l.saleprice = lines->num(QStringLiteral("saleprice"));
    l.saleprice2 = lines->num(QStringLiteral("saleprice2"));
    l.discrate = lines->num(QStringLiteral("discrate"));
    rows.append({lines->num(QStringLiteral("line_no")), int(rows.size()), l});
  }
  if (keep >= 0) lines->go(keep);
  // The stable sort keeps lines with the same line_no in cursor order.
  std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.lineNo < b.lineNo; });

  QHash<QString, std::pair<QString, QString>> names;
  for (Row& r : rows) {
    // Each distinct code is looked up once. Goods that are not found are stored as blank texts, so
    // a repeated missing code costs no second query.
    const QString code = db::keyText(r.line.goodno, 20);
    if (!names.contains(code)) {
      std::pair<QString, QString> nu;
      auto goods =
          db::Cursor::openByKey(ws.db(), QStringLiteral("goods"), QStringLiteral("goodno"), r.line.goodno, nullptr);
      if (goods && goods->first()) nu = {goods->text(QStringLiteral("goodname")), goods->text(QStringLiteral("unit"))};
      names.insert(code, nu);
    }
    r.line.goodname = names.value(code).first;
    r.line.unit = names.value(code).second;
    d.lines.append(r.line);
  }
  return d;
}

QStringList receiptRows(const ReceiptDocument& d, int* pagesOut) {
  QStringList rows;
  int pages = 1;
  // The first page's header is counted up front: 6 + 15 body rows reach 21 and trigger the break.
  // After a break the counter restarts at 0, so later pages take up to 21 body rows, their
  // repeated header not counted.
  int counter = kHeaderRows;
  auto add = [&](const QString& row) {
    // Padding to 24 columns also keeps a body row from equalling the bare "*" mark that
    // receiptStream() looks for.
    rows.append(text::big5Pad(row, kRowWidth));
    if (++counter == kPageRows) {
      rows.append(QStringLiteral("*"));
      counter = 0;
      ++pages;
    }
  };
  if (!d.lines.isEmpty())
    for (const QString& h : headerRows(d)) rows.append(text::big5Pad(h, kRowWidth));
  // A line gives one to three rows. For 3 pieces at saleprice2 100 and saleprice 90 they show 3
  // and $100, then the name with $300 under standardPriceAmounts or $270 otherwise, then the rate
  // with $30 off. A quantity of 1 skips the first row, equal prices the last.
  for (const ReceiptLine& l : d.lines) {
    if (l.tradeqty != Decimal(1)) {
      const QString qty = receiptNumber(l.tradeqty, d.qtyDecimals);
      const QString price = receiptNumber(l.saleprice2, d.priceDecimals);
      const int extra = std::max(0, text::big5Width(price) - 7);
      add(leadingNumberCell(qty, l.unit.trimmed(), std::max(0, 14 - extra)) + QStringLiteral("$") +
          cell(price, std::max(7, text::big5Width(price))) + QStringLiteral("單"));
    }
    const Decimal price = d.standardPriceAmounts ? l.saleprice2 : l.saleprice;
    add(twoCells(l.goodname, receiptNumber((price * l.tradeqty).rounded(d.amountDecimals), d.amountDecimals)));
    if (l.saleprice != l.saleprice2) {
      // The difference is multiplied first and rounded once, so rounding does not add up over the
      // pieces.
      const Decimal off = ((l.saleprice2 - l.saleprice) * l.tradeqty).rounded(d.amountDecimals);
      const QString rate = receiptNumber(l.discrate, 2) + QStringLiteral("%-");
      const QString n = receiptNumber(off, d.amountDecimals);
      const int extra = std::max(0, text::big5Width(n) - 7);
      add(leadingNumberCell(rate, {}, std::max(0, 14 - extra)) + QStringLiteral("$") +
          cell(n, std::max(7, text::big5Width(n))));
    }
  }
  // Appended directly, so the total neither counts as a row nor opens a new page.
  if (!d.amount.isZero())
    rows.append(text::big5Pad(QStringLiteral("合計:$") + receiptNumber(d.amount, d.amountDecimals), kRowWidth));
  if (pagesOut) *pagesOut = pages;
  return rows;
}

QByteArray receiptStream(const ReceiptDocument& d) {
  int pages = 1;
  const QStringList rows = receiptRows(d, &pages);
  QByteArray out("\x1B\x70\x30\x32\xFA", 5);
  auto line = [&](const QString& s) { out += deviceBytes(s) + '\n'; };
  const QString number = QStringLiteral("單號:") + d.tradeno.trimmed() + QStringLiteral(" ") + d.tillno.trimmed();
  int page = 1;
  for (const QString& row : rows) {
    // With three pages the footers here read 1/3 and 2/3, and the one after the loop 3/3.
    if (row != QLatin1String("*")) {
      line(row);
      continue;
    }
    line(number);
    line(QStringLiteral("*續下頁%1/%2").arg(page).arg(pages));
    out += QByteArray("\x1B\x6F\x0C", 3);
    ++page;
    line(headerTitle(d));
    line(addressPart(d, 1));
    line(addressPart(d, 25));
    line(taxIdRow(d));
    line(QStringLiteral("TEL:") + d.tel.trimmed());
    line(dateTime(d));
  }
  line(number);
  line(QStringLiteral("頁%1/%2").arg(page).arg(pages));
  out += QByteArray("\x1B\x6F\x0C", 3);
  return out;
}

// ---- the template of the second printer

// A {name} in a template line.
const QRegularExpression& placeholder() {
  // Built once, on first use. Group 1 is the text between the braces, empty for "{}"; in "{a{b}"
  // the match is "{b}".
  static const QRegularExpression re(QStringLiteral("\\{([^{}]*)\\}"));
  return re;
}

QByteArray cutterStream(const QByteArray& body) {
  QByteArray out = body;
  for (int i = 0; i < 4; ++i) out += QByteArray(" \r\n");
  out += QByteArray("\x1D\x56\x30", 3);
  return out;
}

bool sendToSerialPrinter(const QString& devicePath, const QByteArray& bytes, QString* reason) {
  devices::SerialSink sink;
  bool failed = false;
  QString why;
  // The direct connection runs the lambda inside the emit, so the failure is recorded without
  // waiting for an event loop.
  QObject::connect(
      &sink, &devices::SerialSink::failed, &sink,
      [&](const QString&, const QString&, const QString& r) {
        failed = true;
        why = r;
      },
      Qt::DirectConnection);
  sink.send(devicePath, {bytes}, QStringLiteral("receipt"));
  // A use is bounded by the write timeout; beyond twice that the printer counts as jammed.
  const bool idle = sink.waitIdle(devices::SerialSink::kWriteTimeoutMs * 2 + 1000);
  if (!idle) {
    failed = true;
    why = QStringLiteral("timeout");
  }
  // The reason is written only on failure, and the pointer may be null; a timeout replaces a
  // reason reported earlier.
  if (failed && reason) *reason = why;
  return !failed;
}

}  // namespace sp::sales
