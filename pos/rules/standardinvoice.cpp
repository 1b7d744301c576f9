/*
 * Checks, fills in and prints the invoice of a bill on its issuer's report layout. The purchase
 * record found by serial names the issuer through titleno, and the issuer's company row gives the
 * print format that layoutFor turns into a layout and a page length. prepare reads the bill back
 * from the database, so the save comes before print. print calls prepare, counts the pages, then
 * prints with that count set. The overloads without a serial take it from the recpsetno setting.
 */
#include "pos/rules/standardinvoice.h"

#include <QHash>

#include "frame/procedures/format.h"
#include "frame/procedures/reportout.h"
#include "frame/settings/settingscatalog.h"
#include "invoice/invoicenumbers.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/db/schema.h"
#include "pos/rules/orderbill.h"

namespace sp::pos {

using db::Decimal;
using invoice::InvoiceNumbers;

namespace {

QString serialSetting() { return frame::setting::text(frame::setting::recpsetno); }

// Pads to two digits, 3 to "03"; a longer number is not cut, so callers reduce it first.
QString two(int n) { return QString::number(n).rightJustified(2, QLatin1Char('0')); }

QVariant dec(const Decimal& d) { return QVariant::fromValue(d); }

// The issuer of the purchase record: check-digit method and print format, 0 and 0 when missing.
struct Issuer {
  int chkrpno = 0, recpform = 0;
};

// An empty titleno, a failed open and a missing row all leave the format at 0, which layoutFor has
// no layout for. Callers therefore report a missing issuer as a missing layout.
Issuer issuerOf(db::Database& db, const QString& titleno) {
  Issuer out;
  if (titleno.isEmpty()) return out;
  QString err;
  auto c = db::Cursor::openByKey(db, QStringLiteral("company"), QStringLiteral("titleno"), titleno, &err);
  if (c && c->first()) {
    out.chkrpno = int(c->num(QStringLiteral("chkrpno")).toLongLong());
    out.recpform = int(c->num(QStringLiteral("recpform")).toLongLong());
  }
  return out;
}

// The first row of `table` whose key equals `key`; nullptr when there is none.
std::unique_ptr<db::Cursor> rowOf(db::Database& db, const char* table, const char* keyField, const QString& key) {
  // A blank key means nothing was entered, so it is no row and no query is made. A cursor that is
  // returned already stands on its row.
  if (key.trimmed().isEmpty()) return nullptr;
  QString err;
  auto c = db::Cursor::openByKey(db, QLatin1String(table), QLatin1String(keyField), key, &err);
  if (!c || !c->first()) return nullptr;
  return c;
}

// ok keeps its default false; print copies the message to notice, since no report output has shown
// it yet.
InvoicePrintResult failed(const QString& message) {
  InvoicePrintResult r;
  r.message = message;
  return r;
}

}  // namespace

// preclineno matters for format 2 alone: 12 gives twelve lines a page, 0 or less gives eight. The
// line count has to match what the layout prints on a page, because fillRows pads by it.
InvoiceLayout StandardInvoice::layoutFor(int recpform, int preclineno) {
  switch (recpform) {
    case 1: return {QStringLiteral("rprecp1"), 8};
    case 2: return {QStringLiteral("rprecpn"), preclineno > 0 ? preclineno : 8};
    case 3: return {QStringLiteral("rprecpa"), 8};
    case 4: return {QStringLiteral("rprecp6"), 6};
    case 5: return {QStringLiteral("rprecpa6"), 6};
    case 6: return {QStringLiteral("rpoutptax"), 20};
    case 7: return {QStringLiteral("rprecp5"), 5};
    case 10: return {QStringLiteral("rprecps"), 8};
    default: return {};
  }
}

int StandardInvoice::fillRows(int lines, int linesPerPage) {
  // The first test also keeps the modulo from dividing by zero. 13 lines at 8 a page leave 5 on
  // the last page, so 3 rows are added.
  if (linesPerPage <= 0 || lines % linesPerPage == 0) return 0;
  return linesPerPage - lines % linesPerPage;
}

QStringList StandardInvoice::singleCapitals(const Decimal& sum) {
  static const char* const digits[] = {"零", "壹", "貳", "參", "肆", "伍", "陸", "柒", "捌", "玖"};
  // Rounding comes before the cut to eight digits, so a carry is kept: 99.5 becomes 100. 12345 is
  // padded to 00012345 and gives 零零零壹貳參肆伍; 123456789 loses its leading 1. The result has eight
  // entries whatever the sum, matching the eight cGtamo values prepare sets.
  const long long whole = sum.rounded(0).abs().toLongLong() % 100000000LL;
  const QString text = QString::number(whole).rightJustified(8, QLatin1Char('0'));
  QStringList out;
  for (QChar c : text) out << QString::fromUtf8(digits[c.digitValue()]);
  return out;
}

QString StandardInvoice::printerFor(const QString& chosen, const QString& machinePrinter) {
  // A choice of spaces alone counts as no choice. When both names are blank the result is empty,
  // which print passes on as the system's default.
  const QString name = chosen.trimmed();
  return name.isEmpty() ? machinePrinter.trimmed() : name;
}

QString StandardInvoice::check(db::Database& db, int taxmark, const QDate& billDate) {
  return check(db, taxmark, billDate, serialSetting());
}

// The first refusal ends the check, so the order of the tests decides which message the user sees.
// Nothing is reserved here: the number is only peeked at, and another till may take it before the
// save does.
QString StandardInvoice::check(db::Database& db, int taxmark, const QDate& billDate, const QString& serial) {
  InvoiceNumbers numbers(&db);
  const invoice::PurchaseRecord rec = numbers.record(serial);
  QString refusal = InvoiceNumbers::checkBeforeTake(rec, billDate);
  if (!refusal.isEmpty()) return refusal;
  // The save takes the number; here only a number must be left for it (the log and the
  // stored bills skipped), so a used-up range is refused before anything is stored.
  invoice::RangeKind kind;
  // kind is filled in only when rangeFor returns true, so it must not be read outside this branch.
  // A bill that takes no number skips the range test but still needs a layout.
  if (InvoiceNumbers::rangeFor(taxmark, rec.rfixmark, &kind)) {
    const invoice::TakeResult next = numbers.peek(serial, kind);
    switch (next.status) {
      case invoice::TakeStatus::Ok: break;
      case invoice::TakeStatus::UsedUp: return QString::fromUtf8(invoice::kMsgUsedUp);
      case invoice::TakeStatus::NoRecord: return QString::fromUtf8(invoice::kMsgSetupWrong03);
      case invoice::TakeStatus::NotSetUp:
        // The wording follows the record's rfixmark: 1 selects the 02 message, any other value the
        // 03 message.
        return QString::fromUtf8(rec.rfixmark == 1 ? invoice::kMsgSetupWrong02 : invoice::kMsgSetupWrong03);
      case invoice::TakeStatus::LockCancelled:
      case invoice::TakeStatus::Failed: return QStringLiteral("W發票號碼讀取失敗:") + next.detail;
    }
  }
  // The 8 stands in for the page length, which has no influence on whether a layout exists.
  if (!layoutFor(issuerOf(db, rec.titleno).recpform, 8).valid()) return QString::fromUtf8(kMsgNoLayout);
  return {};
}

int StandardInvoice::numbersNeeded(db::Database& db, int taxmark) {
  return numbersNeeded(db, taxmark, serialSetting());
}

// Asks rangeFor with the same taxmark and rfixmark as check, so the two agree on whether the bill
// needs a number.
int StandardInvoice::numbersNeeded(db::Database& db, int taxmark, const QString& serial) {
  invoice::RangeKind kind;
  return InvoiceNumbers::rangeFor(taxmark, InvoiceNumbers(&db).record(serial).rfixmark, &kind) ? 1 : 0;
}

// tradedate has to be on the bill already: without a valid date monthsec is written empty. Taiwan
// year 113 and March give "1303"; year 105 would start with "05". Apart from moneypay, the fields
// set here are read back by prepare from the stored row.
void StandardInvoice::writeBillFields(OrderBill& bill, const Decimal& total) {
  const QDate date = bill.field(QStringLiteral("tradedate")).toDate();
  bill.setField(QStringLiteral("moneypay"), total);
  bill.setField(QStringLiteral("taxmark"), Decimal(taxmarkOf(bill.taxKind())));
  // The invoice month is always the Taiwan year's, whatever the date form says.
  bill.setField(QStringLiteral("monthsec"),
                date.isValid() ? two(frame::rocYear(date) % 100) + two(date.month()) : QString());
  bill.setField(QStringLiteral("curtype"), frame::setting::text(frame::setting::homecur));
  bill.setField(QStringLiteral("exrate"), Decimal(1));
}

// Fills content step by step, so after a failure it may be half filled and lines may be null; use
// it only when ok is true. The layout is settled first because its page length decides the filling
// at the end. A missing customer, salesperson, goods row or salc row does not fail the invoice.
InvoicePrintResult StandardInvoice::prepare(db::Database& db, const QString& tradeno,
                                            const InvoicePrintOptions& options, const QString& serial,
                                            InvoiceContent* content) {
  auto bill = rowOf(db, "outp", "tradeno", tradeno);
  if (!bill) return failed(QStringLiteral("W銷貨單不存在,無法列印發票:") + tradeno.trimmed());
  const invoice::PurchaseRecord rec = InvoiceNumbers(&db).record(serial);
  const Issuer issuer = issuerOf(db, rec.titleno);
  content->layout = layoutFor(issuer.recpform, options.preclineno);
  if (!content->layout.valid()) return failed(QString::fromUtf8(kMsgNoLayout));

  report::Variables& v = content->values;
  auto text = [&](const char* field) { return bill->text(QLatin1String(field)); };
  const QString recpno = text("recpno");
  v.set(QStringLiteral("cRecpno"), recpno);
  // The check digit is worked out from the stored number by the issuer's method and is not read
  // from the bill.
  v.set(QStringLiteral("cChkrecpno"), InvoiceNumbers::checkDigit(recpno, issuer.chkrpno));
  v.set(QStringLiteral("cTradeno"), text("tradeno"));
  const Decimal amount = bill->num(QStringLiteral("amount")), tax = bill->num(QStringLiteral("tax"));
  v.set(QStringLiteral("nAmount"), dec(amount));
  v.set(QStringLiteral("nTax"), dec(tax));
  v.set(QStringLiteral("nTamount"), dec(amount + tax));
  v.set(QStringLiteral("cCapprice"), frame::capprice(amount + tax));
  const QStringList caps = singleCapitals(amount + tax);
  // Numbered from 1, so cGtamo1 is the ten millions and cGtamo8 the units.
  for (int i = 0; i < caps.size(); ++i) v.set(QStringLiteral("cGtamo%1").arg(i + 1), caps[i]);
  const QDate date = bill->date(QStringLiteral("tradedate"));
  // The year follows the date form of dateYear, unlike monthsec, which was stored with the Taiwan
  // year.
  v.set(QStringLiteral("lcYear"), date.isValid() ? QString::number(frame::dateYear(date)) : QString());
  v.set(QStringLiteral("lcMon"), date.isValid() ? QString::number(date.month()) : QString());
  v.set(QStringLiteral("lcDay"), date.isValid() ? QString::number(date.day()) : QString());
  v.set(QStringLiteral("dTradedate"), date);
  v.set(QStringLiteral("cMonthsec"), text("monthsec"));
  v.set(QStringLiteral("nTaxmark"), dec(bill->num(QStringLiteral("taxmark"))));
  v.set(QStringLiteral("cCurtype"), text("curtype"));
  v.set(QStringLiteral("nExrate"), dec(bill->num(QStringLiteral("exrate"))));
  // The value name is "c" and the field with a capital first letter: ctmno becomes cCtmno. These
  // names are what the layouts refer to, so renaming a field here changes the value's name too.
  for (const char* f : {"ctmno", "addresss", "salesno", "stno", "sender", "payment", "sendtype", "remark"}) {
    QString name = QStringLiteral("c") + QLatin1String(f);
    name[1] = name[1].toUpper();
    v.set(name, text(f));
  }

  auto ctm = rowOf(db, "ctm", "ctmno", text("ctmno"));
  // A customer that exists gives its text unchanged; the blanks are used only when there is no
  // row.
  auto ctmText = [&](const char* field, int blanks) {
    return ctm ? ctm->text(QLatin1String(field)) : QString(blanks, QLatin1Char(' '));
  };
  v.set(QStringLiteral("cCtmname"), ctmText("ctmname", 0));
  v.set(QStringLiteral("cAreano"), ctmText("areano", 0));
  v.set(QStringLiteral("cAddressr"), ctmText("addressr", 0));
  v.set(QStringLiteral("cAddressc"), ctmText("addressc", 0));
  v.set(QStringLiteral("cAttention"), ctmText("attention", 0));
  v.set(QStringLiteral("cIdno"), ctmText("idno", 8));
  v.set(QStringLiteral("cTel"), ctmText("tel1", 20));
  v.set(QStringLiteral("cFax"), ctmText("fax1", 20));
  auto sales = rowOf(db, "sales", "salesno", text("salesno"));
  v.set(QStringLiteral("cSalesname"), sales ? sales->text(QStringLiteral("salesname")) : QString(10, QLatin1Char(' ')));

  // The line table: every field of the lines and the goods name, in line order.
  QString err;
  auto stored = db::Cursor::openTable(db, QStringLiteral("opitem"), db::Buffering::Row, &err,
                                      db::Database::quote(QStringLiteral("tradeno")) + QStringLiteral(" = ?"),
                                      {text("tradeno")}, {QStringLiteral("line_no")});
  if (!stored) return failed(QStringLiteral("W發票列印失敗:") + err);
  QList<db::FieldDef> defs = stored->fieldDefs();
  // goodname is not a column of the stored lines, so it is added to the definitions before the
  // in-memory table is made.
  defs.append(db::C(QStringLiteral("goodname"), 98));
  content->lines = db::Cursor::inMemory(defs);
  db::Cursor& lines = *content->lines;
  QHash<QString, QString> names;
  QString firstSalc;
  bool first = true;
  for (bool ok = stored->first(); ok; ok = stored->next()) {
    lines.append();
    for (int i = 0; i < stored->columnCount(); ++i) lines.setValue(stored->column(i).name, stored->value(i));
    const QString goodno = stored->text(QStringLiteral("goodno"));
    // Each goods code is looked up once per invoice. An unknown code is remembered with an empty
    // name, so it is not queried again on later lines.
    if (!names.contains(goodno)) {
      auto g = rowOf(db, "goods", "goodno", goodno);
      names.insert(goodno, g ? g->text(QStringLiteral("goodname")) : QString());
    }
    lines.setValue(QStringLiteral("goodname"), names.value(goodno));
    // The order number comes from the first line alone; cCtmpo ignores orders named by later
    // lines.
    if (first) firstSalc = stored->text(QStringLiteral("salcno"));
    first = false;
    // Counts before any filler is added; fillRows below must work from the bill's own lines.
    ++content->billLines;
  }
  auto salc = rowOf(db, "salc", "salcno", firstSalc);
  v.set(QStringLiteral("cCtmpo"), salc ? salc->text(QStringLiteral("ctmpo")) : QString());

  const int fill = fillRows(content->billLines, content->layout.linesPerPage);
  for (int i = 0; i < fill; ++i) {
    lines.append();
    // Only the first added row carries the text, the others stay blank. A bill that fills its last
    // page exactly gets neither.
    if (i == 0) lines.setValue(QStringLiteral("goodname"), QString::fromUtf8(kFillerText));
  }
  // The appends moved the cursor, so it is put back on the first row for the report run.
  lines.first();
  // The layouts need the name to exist during the counting run; print replaces the zero with the
  // real count afterwards.
  v.set(QStringLiteral("nTotpage"), dec(Decimal(0)));
  InvoicePrintResult r;
  r.ok = true;
  return r;
}

InvoicePrintResult StandardInvoice::print(db::Database& db, const QString& tradeno,
                                          const InvoicePrintOptions& options) {
  return print(db, tradeno, options, serialSetting());
}

// content owns the line table and stays alive to the end, as both runs use it through a reference
// or pointer. A failure in prepare or in the count returns with notice set, for the caller to
// show; a failure of the print itself leaves notice empty.
InvoicePrintResult StandardInvoice::print(db::Database& db, const QString& tradeno, const InvoicePrintOptions& options,
                                          const QString& serial) {
  InvoiceContent content;
  InvoicePrintResult r = prepare(db, tradeno, options, serial, &content);
  if (!r.ok) {
    r.notice = r.message;
    return r;
  }
  // Registered before the count, which takes its functions from the shared registry.
  frame::registerReportFunctions();
  // The page count comes from a silent first run, so the layouts can print "page n of m".
  {
    const frame::CursorDataSource source(*content.lines);
    report::ReportRequest count;
    count.layout = content.layout.name;
    count.searchPath = frame::reportSearchPath();
    count.data = &source;
    count.variables = &content.values;
    count.functions = &report::FunctionRegistry::shared();
    count.today = options.today;
    count.mode = report::OutputMode::Count;
    const report::ReportResult c = report::runReport(count);
    if (!c.ok) {
      r.ok = false;
      r.message = r.notice = QStringLiteral("W") + c.message;
      return r;
    }
    r.pages = c.pageCount;
  }
  // Has to come before content.values is assigned to the call, otherwise the printing run would
  // still see zero pages.
  content.values.set(QStringLiteral("nTotpage"), dec(Decimal(r.pages)));

  frame::ReportCall call;
  call.table = content.lines.get();
  call.variables = content.values;
  // The invoice printer of its own; blank is the system's default, never the receipt printer
  // a receipt print chose last.
  call.printerName = printerFor(options.printerName, options.machinePrinter);
  // The whole invoice, never the page-range question: xreport2 prints pages 0..0 as all.
  const report::ReportResult out = options.mode == report::OutputMode::TextFile
                                       ? frame::xreport(call, 3, content.layout.name, 3)
                                       : frame::xreport2(call, 1, content.layout.name, 0, 0);
  // prepare left ok true, so the outcome of the output replaces it. pages keeps the counted number
  // even when printing fails.
  r.ok = out.ok;
  if (!out.ok) r.message = QStringLiteral("W") + out.message;  // already shown by the report output
  r.files = out.files;
  return r;
}

}  // namespace sp::pos
