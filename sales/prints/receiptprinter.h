#pragma once
// A sales document on the serial receipt printers. The small printer (poutpute) gets a receipt
// composed here: a drawer pulse, rows of 24 Big5 columns in pages of 21 rows under a repeated
// header, a page footer and a page-end sequence. The rows are collected first because every
// footer shows the page count. The second printer (poutpute2) gets the site's receipt template
// (prg/scr_poutprg, see docs/receipt-template.md) followed by the paper feed and the cut.
// Nothing here writes to a table.
#include <QByteArray>
#include <QDate>
#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTime>

#include "platform/db/decimal.h"

namespace sp::frame {
class Workspace;
}

namespace sp::sales {

using db::Decimal;

struct ReceiptLine {
  QString goodno;
  QString goodname;  // from the goods master, blank when the goods are missing
  QString unit;
  Decimal tradeqty, saleprice, saleprice2, discrate;
};

struct ReceiptDocument {
  QString tradeno;
  QDate tradedate;
  QTime printed;  // taken once per print
  Decimal amount;
  QString tillno, rcptaxid;
  QString title, address, tel;        // the company identity
  bool standardPriceAmounts = false;  // pricerule "2": line amounts at the standard price
  int qtyDecimals = 0, priceDecimals = 0, amountDecimals = 0;
  QList<ReceiptLine> lines;

  // The current document of a workspace: the header row of outp_v, its lines in opitem_v in line
  // order (names and units from goods), the settings and the company identity of the globals.
  // Decimals are the caller's cqtydec, cpridec and camodec when given, else the settings'.
  static ReceiptDocument fromWorkspace(frame::Workspace& ws, const QTime& printed);
};

// The receipt's rows, each exactly 24 columns; a row "*" ends a page. pages gets the page count.
QStringList receiptRows(const ReceiptDocument& doc, int* pages = nullptr);
// What the small printer receives: pulse, rows, footers, page ends.
QByteArray receiptStream(const ReceiptDocument& doc);

// A number rounded to `decimals`, as the rows show it; never cut.
QString receiptNumber(const Decimal& n, int decimals);

// Text as the printers take it: Big5, a character Big5 lacks as "?".
QByteArray deviceBytes(const QString& text);

// poutpute2's stream: the body, then 20 0D 0A four times and the full cut 1D 56 30.
QByteArray cutterStream(const QByteArray& body);

// One use of a serial printer, waited for: open, write, close. False with a reason when the port
// cannot be opened or the write fails or times out.
bool sendToSerialPrinter(const QString& devicePath, const QByteArray& bytes, QString* reason);

// A {name} in a template line.
const QRegularExpression& placeholder();

}  // namespace sp::sales
