/*
 * Builds the sales slip of one stored bill and sends it to the report output. gatherSalesSlip
 * reads the outp row, copies its opitem lines into memory, pads them to whole pages, opens the
 * goods those lines name and sets the named values. printSalesSlip then relates lines and goods
 * and prints. A missing bill, or an opitem or goods table that does not open, ends the gathering
 * with an error text; a missing customer or salesperson leaves blanks instead.
 */
#include "pos/rules/salesslip.h"

#include <QSet>

#include "frame/procedures/format.h"
#include "frame/procedures/reportout.h"
#include "platform/db/database.h"
#include "platform/report/value.h"

namespace sp::pos {

namespace {

using db::Database;
using db::Decimal;

// The cursor comes back without a row chosen: callers test it for null and then call first().
std::unique_ptr<db::Cursor> rowsOf(Database& db, const QString& table, const QString& keyField, const QVariant& key,
                                   QString* err) {
  return db::Cursor::openByKey(db, table, keyField, key, err);
}

// A null or exhausted cursor gives `blanks` spaces, so a missing customer's tel1 becomes twenty
// spaces. A row that exists gives its own text, even an empty one.
QString textOr(db::Cursor* c, const char* field, int blanks) {
  if (!c || c->eof()) return QString(blanks, QLatin1Char(' '));
  return c->text(QLatin1String(field));
}

}  // namespace

// When error is set, lines and goods may still be null, so a caller must look at error before
// using either.
SalesSlip gatherSalesSlip(Database& db, const QString& tradeno) {
  SalesSlip s;
  QString err;
  auto head = rowsOf(db, QStringLiteral("outp"), QStringLiteral("tradeno"), tradeno, &err);
  if (!head || !head->first()) {
    // An empty err here means the query worked and found no row, so the message names the bill;
    // otherwise the database's own text is kept.
    s.error = err.isEmpty() ? QStringLiteral("銷貨單不存在:") + tradeno : err;
    return s;
  }
  auto stored = db::Cursor::openTable(db, QStringLiteral("opitem"), db::Buffering::Row, &err,
                                      Database::quote(QStringLiteral("tradeno")) + QStringLiteral(" = ?"), {tradeno},
                                      {QStringLiteral("line_no")});
  if (!stored) {
    s.error = err;
    return s;
  }
  // The padding goes into this in-memory copy, so the stored opitem rows gain no blank lines. Its
  // columns come from the stored cursor, which is why values can be copied by index.
  s.lines = db::Cursor::inMemory(stored->fieldDefs());
  s.lines->setAlias(QStringLiteral("opitem"));
  QStringList codes;
  QSet<QString> seen;
  for (bool ok = stored->first(); ok; ok = stored->next()) {
    s.lines->append();
    for (int i = 0; i < stored->columnCount(); ++i) s.lines->setValue(i, stored->value(i));
    const QString code = stored->text(QStringLiteral("goodno"));
    // Keeps each code once, in order of first use: lines with A, B, A give A, B and so two
    // placeholders below.
    if (!seen.contains(code)) seen.insert(code), codes << code;
  }
  // Whole pages: a mark under the last line, then blank rows.
  const int n = s.lines->count();
  // With 13 lines the mark is row 14 and six blank rows reach 20; with 19 the mark alone fills the
  // page. Ten lines, or none, get no mark. The codes were collected before this, so the mark is
  // never looked up as a goods code.
  if (n % kSlipPageLines != 0) {
    s.lines->append();
    s.lines->setValue(QStringLiteral("goodno"), kSlipBlankMark);
    while (s.lines->count() % kSlipPageLines != 0) s.lines->append();
  }
  s.lines->first();

  QStringList marks;
  QVariantList binds;
  for (const QString& c : codes) marks << QStringLiteral("?"), binds << c;
  // A bill without lines has no codes, and an empty IN list is not valid SQL. The false condition
  // still gives an open cursor without rows, which printSalesSlip needs because it dereferences
  // goods.
  s.goods =
      db::Cursor::openTable(db, QStringLiteral("goods"), db::Buffering::Row, &err,
                            codes.isEmpty() ? QStringLiteral("1 = 0")
                                            : Database::quote(QStringLiteral("goodno")) + QStringLiteral(" IN (") +
                                                  marks.join(QLatin1Char(',')) + QLatin1Char(')'),
                            binds);
  if (!s.goods) {
    s.error = err;
    return s;
  }

  report::Variables& v = s.values;
  const auto text = [&](const char* name, const char* field) {
    v.set(QLatin1String(name), head->text(QLatin1String(field)));
  };
  v.set(QStringLiteral("cTradeno"), head->text(QStringLiteral("tradeno")));
  text("cCtmno", "ctmno");
  text("cCurtype", "curtype");
  v.set(QStringLiteral("dTradedate"), head->date(QStringLiteral("tradedate")));
  text("cRecpno", "recpno");
  text("cAddresss", "addresss");
  text("cSalesno", "salesno");
  text("cStno", "stno");
  text("cMonthsec", "monthsec");
  text("cSender", "sender");
  text("cSendtype", "sendtype");
  text("cRemark", "remark");
  const Decimal amount = head->num(QStringLiteral("amount"));
  const Decimal tax = head->num(QStringLiteral("tax"));
  v.set(QStringLiteral("nAmount"), report::number(amount));
  v.set(QStringLiteral("nTax"), report::number(tax));
  v.set(QStringLiteral("cCapprice"), frame::capprice(amount + tax));

  auto ctm = rowsOf(db, QStringLiteral("ctm"), QStringLiteral("ctmno"), head->text(QStringLiteral("ctmno")), &err);
  // c points into ctm, which must stay alive while c is read.
  db::Cursor* c = ctm && ctm->first() ? ctm.get() : nullptr;
  v.set(QStringLiteral("cCtmname"), c ? c->text(QStringLiteral("ctmname")) : QString());
  v.set(QStringLiteral("cIdno"), textOr(c, "idno", 8));
  v.set(QStringLiteral("cTel"), textOr(c, "tel1", 20));
  v.set(QStringLiteral("cFax"), textOr(c, "fax1", 20));
  v.set(QStringLiteral("cPlaceno"), textOr(c, "placeno", 10));
  v.set(QStringLiteral("cAttention"), textOr(c, "attention", 30));
  auto sales =
      rowsOf(db, QStringLiteral("sales"), QStringLiteral("salesno"), head->text(QStringLiteral("salesno")), &err);
  v.set(QStringLiteral("cSalesname"), textOr(sales && sales->first() ? sales.get() : nullptr, "salesname", 10));
  v.set(QStringLiteral("nTotpquan1"), report::number(Decimal(0)));
  v.set(QStringLiteral("nTotpage"), report::number(Decimal(0)));
  return s;
}

PrintOutcome printSalesSlip(Database& db, const QString& tradeno, QWidget* parent) {
  SalesSlip s = gatherSalesSlip(db, tradeno);
  PrintOutcome r;
  if (!s.error.isEmpty()) {
    r.message = s.error;
    r.notice = QStringLiteral("W") + r.message;
    return r;
  }
  // The relation keeps a pointer to this source, so it and s have to outlive the xreport2 call.
  frame::CursorDataSource goods(*s.goods);
  frame::ReportCall call;
  call.table = s.lines.get();
  call.variables = s.values;
  call.relations.emplace_back(QStringLiteral("goods"), &goods, QStringLiteral("goodno"), QStringLiteral("goodno"));
  call.parent = parent;
  // Counted first (nTotpage 0), then every page without the page-range question.
  static_cast<report::ReportResult&>(r) = frame::xreport2(call, 1, QString::fromLatin1(kSlipLayout), 0, 0);
  return r;
}

}  // namespace sp::pos
