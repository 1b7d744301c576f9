/*
 * Turns one receipt into report data and provides the window, screen and picker that print it.
 * buildReceiptPrint reads the header into named variables and gathers write-off lines, cheques and
 * returns as sections, which are flattened into one in-memory table of text rows. The print panel
 * calls output, which reads the number box, builds that data and passes it to the report routine.
 * registerReceiptPrint makes the window reachable by name and adds its entries to the adjust
 * windows.
 */
#include "receivables/cashreceipts/receiptprintscreen.h"

#include <QBoxLayout>

#include "forms/framework/controls/support.h"
#include "forms/framework/screens/formlayout.h"
#include "forms/framework/search/pickers.h"
#include "frame/menus/screens.h"
#include "frame/messages/msgbox.h"
#include "frame/procedures/format.h"
#include "frame/procedures/reportout.h"
#include "frame/settings/settingnames.h"
#include "frame/settings/settingscatalog.h"
#include "masters/adjustwindow.h"
#include "platform/db/database.h"
#include "platform/db/values.h"
#include "platform/report/value.h"
#include "platform/text/big5.h"
#include "platform/text/literals.h"
#include "receivables/cashreceipts/cashsearch.h"

namespace sp::receivables {

namespace {

using db::Decimal;

using sp::text::F;
using sp::text::U;

// The last cell is kept for the caption mark, which leaves seven for text.
constexpr int kCells = 8;
constexpr int kCellWidth = 20;

// Pads to two digits: 3 gives "field03".
QString cellName(int n) { return QStringLiteral("field%1").arg(n, 2, 10, QLatin1Char('0')); }

// The first row of `table` whose `key` is `code`, or none.
std::unique_ptr<db::Cursor> byKey(db::Database& db, const char* table, const char* key, const QString& code,
                                  QString* error) {
  auto c = db::Cursor::openByKey(db, F(table), F(key), code, error);
  // A missing row and a failed open both answer null; a caller that must tell them apart looks at
  // the error text, as headerVariables does.
  if (c && !c->first()) return {};
  return c;
}

bool readName(db::Database& db, const char* table, const char* key, const QString& code, const char* field,
              QString* out, QString* error) {
  out->clear();
  // A blank code is no error: the name stays empty and the table is not read. A code without a row
  // also answers true with an empty name, so false stands for a failed open.
  if (code.trimmed().isEmpty()) return true;
  QString err;
  auto c = db::Cursor::openByKey(db, F(table), F(key), code, &err);
  if (!c) {
    *error = err;
    return false;
  }
  if (c->first()) *out = text::rtrim(c->text(F(field)));
  return true;
}

// The rows of one section: its lines and the columns the total sums.
struct Section {
  QString caption;
  QStringList headings;
  QList<QStringList> lines;
  QList<int> summed;  // 1-based cells
};

// Blank cells count as zero, so a line whose document was not found adds nothing to the total.
Decimal cellValue(const QString& cell) { return cell.trimmed().isEmpty() ? Decimal() : Decimal::fromString(cell); }

void appendRow(db::Cursor& out, const QStringList& cells, bool caption = false) {
  out.append();
  // Cells past the seventh are dropped, and each text is cut to the 20 bytes of its column. Cells
  // that are not given stay unset.
  for (int i = 0; i < kCells - 1 && i < cells.size(); ++i)
    out.setValue(cellName(i + 1), text::big5Left(cells[i], kCellWidth));
  if (caption) out.setValue(cellName(8), F("01"));
}

void appendSection(db::Cursor& out, const Section& s, int decimals) {
  if (s.lines.isEmpty()) return;  // a section without a line is left out whole
  appendRow(out, {s.caption}, true);
  appendRow(out, s.headings);
  // The sums are made from the cell texts, already rounded, so that the total agrees with what is
  // printed. With 0 decimals, two amounts of 10.4 print as 10 and 10 and total 20, where summing
  // first would give 21.
  QList<Decimal> sums(kCells);
  for (const QStringList& l : s.lines) {
    appendRow(out, l);
    // Columns are numbered from 1 and lists from 0: summed column 3 is read from l[2] and added to
    // sums[2].
    for (int c : s.summed) sums[c - 1] += cellValue(l.value(c - 1));
  }
  // Columns that are not summed stay blank in the total row, apart from the label in the first.
  QStringList total(kCells - 1);
  total[0] = U("合計");
  for (int c : s.summed) total[c - 1] = amountCell(sums[c - 1], decimals);
  appendRow(out, total);
}

}  // namespace

QString amountCell(const Decimal& amount, int decimals) {
  // 1234.5 with 2 decimals becomes "1234.50" behind seven spaces. A text longer than 14 characters
  // is left whole, not cut.
  return amount.rounded(decimals).toString(decimals).rightJustified(14, QLatin1Char(' '));
}

namespace {

// The receipt's own fields and the names of its codes, as the layout's variables.
bool headerVariables(db::Database& db, const QString& no, int decimals, report::Variables& v, QString* error) {
  QString err;
  auto head = byKey(db, "cashin", "cashino", no, &err);
  // Only an error text stops the print here. A receipt without a header row goes on with blank
  // texts, a null date and zero amounts.
  if (!err.isEmpty()) {
    *error = err;
    return false;
  }
  auto text = [&](const char* f) { return head ? text::rtrim(head->text(F(f))) : QString(); };
  auto money = [&](const char* f) { return report::number(head ? head->num(F(f)).rounded(decimals) : Decimal()); };
  v.set(F("cCashino"), no);
  v.set(F("dDatadate"), head ? head->date(F("datadate")) : QDate());
  v.set(F("cCtmno"), text("ctmno"));
  v.set(F("cCurtype"), text("curtype"));
  // The rate keeps all its decimals; the amounts below go through money, which rounds them.
  v.set(F("nExrate"), report::number(head ? head->num(F("exrate")) : Decimal()));
  v.set(F("cSalesno"), text("salesno"));
  v.set(F("cMonthsec"), text("monthsec"));
  v.set(F("cCaseno"), text("caseno"));
  v.set(F("cDeptno"), text("deptno"));
  struct Name {
    const char *var, *table, *key, *codeField, *field;
  };
  // Each code of the header is looked up in its own master table. The variable is set even when
  // the name is empty, so the layout finds every one of the four defined.
  for (const Name& n : {Name{"cCtmname", "ctm", "ctmno", "ctmno", "ctmname"},
                        Name{"cSalesname", "sales", "salesno", "salesno", "salesname"},
                        Name{"cCasename", "case", "caseno", "caseno", "casename"},
                        Name{"cDeptname", "dept", "deptno", "deptno", "deptname"}}) {
    QString name;
    if (!readName(db, n.table, n.key, text(n.codeField), n.field, &name, error)) return false;
    v.set(F(n.var), name);
  }
  for (auto [var, field] :
       {std::pair{"nCashpay", "cashpay"}, std::pair{"nCheckpay", "checkpay"}, std::pair{"nDispay", "dispay"},
        std::pair{"nPrepay", "prepay"}, std::pair{"nBackpay", "backpay"}, std::pair{"nTtpay", "ttpay"},
        std::pair{"nOth1", "oth1pay"}, std::pair{"nOth2", "oth2pay"}, std::pair{"nTotpay", "totpay"}})
    v.set(F(var), money(field));
  // Made from the same width of 14 and the same decimals that amountCell uses, so both must change
  // together.
  v.set(F("camopic"), frame::getimk(14, QString::number(decimals)));
  return true;
}

// 銷貨資料: each document written off, with its date, amount and what is still open on it.
Section salesSection(db::Database& db, db::Cursor& lines, int decimals) {
  Section sales{
      U("銷貨資料"),
      {U("銷貨單號"), U("銷貨日期"), U("銷貨金額"), U("未收款金額"), U("本筆折讓金額"), U("沖帳總額(含折讓)")},
      {},
      {3, 4, 5, 6}};
  for (bool more = lines.first(); more; more = lines.next()) {
    const QString tradeno = lines.text(F("tradeno"));
    QString err;
    auto doc = byKey(db, "outp", "tradeno", tradeno, &err);
    // Discount and payment come from the receipt's own line; the three blank cells are filled from
    // the sales document when there is one.
    QStringList l{tradeno,
                  QString(),
                  QString(),
                  QString(),
                  amountCell(lines.num(F("tdis")), decimals),
                  amountCell(lines.num(F("tpay")), decimals)};
    if (doc) {
      l[1] = frame::dateText(doc->date(F("tradedate")));
      l[2] = amountCell(doc->num(F("tamount")), decimals);
      // What is still open is worked out from the document's amounts, not read from a stored
      // field: 1000 less 600 paid and 50 discount shows 350.
      l[3] = amountCell(doc->num(F("tamount")) - doc->num(F("moneypay")) - doc->num(F("discount")), decimals);
    }
    sales.lines << l;
  }
  return sales;
}

// 票據資料: the cheques with their collecting bank's name.
bool chequesSection(db::Database& db, db::Cursor& checks, int decimals, Section* cheques, QString* error) {
  *cheques = {U("票據資料"),
              {U("票據號碼"), U("兌現日期"), U("票面金額"), U("付款銀行"), U("託收行銀"), U("銀行名稱"), F("*")},
              {},
              {3}};
  for (bool more = checks.first(); more; more = checks.next()) {
    QString accname;
    // A bank name that cannot be read fails the whole print; a blank or unknown bank code just
    // leaves the name empty.
    if (!readName(db, "account", "accno", checks.text(F("accno")), "accname", &accname, error)) return false;
    // These lines use all seven text cells, so another column would run into the caption mark and
    // be dropped.
    cheques->lines << QStringList{checks.text(F("checkno")),
                                  frame::dateText(checks.date(F("cashdate"))),
                                  amountCell(checks.num(F("amount")), decimals),
                                  checks.text(F("paybank")),
                                  checks.text(F("accno")),
                                  text::big5Left(accname, kCellWidth),
                                  checks.flag(F("outplace")) ? U("外地") : QString()};
  }
  return true;
}

// 退貨資料: the returns set off.
Section returnsSection(db::Database& db, db::Cursor& rets, int decimals) {
  Section returns{U("退貨資料"), {U("退貨單號"), U("退貨日期"), U("退貨金額"), U("出貨單號"), U("訂單單號")}, {}, {3}};
  for (bool more = rets.first(); more; more = rets.next()) {
    const QString tradeno = rets.text(F("tradeno"));
    QString err;
    auto ret = byKey(db, "outback", "tradeno", tradeno, &err);
    // Without a document row the return's number stands alone on its line, and its blank amount
    // counts as zero.
    returns.lines << QStringList{tradeno, ret ? frame::dateText(ret->date(F("tradedate"))) : QString(),
                                 ret ? amountCell(ret->num(F("tamount")), decimals) : QString(),
                                 ret ? ret->text(F("otradeno")) : QString(), ret ? ret->text(F("salcno")) : QString()};
  }
  return returns;
}

}  // namespace

bool buildReceiptPrint(db::Database& db, const QString& cashino, int decimals, ReceiptPrint* out, QString* error) {
  QString err;
  // The number is put into its stored form once, and that form is used for the header and all
  // three line tables.
  const QString no = cashinoText(cashino);
  out->header.clear();
  if (!headerVariables(db, no, decimals, out->header, &err)) {
    if (error) *error = err;
    return false;
  }
  auto lines = db::Cursor::openByKey(db, F("cashtra"), F("cashino"), no, &err);
  // Each open runs only if the one before it worked, so testing the last cursor covers all three
  // and err holds the failure that stopped the chain.
  auto checks = lines ? db::Cursor::openByKey(db, F("checkin"), F("cashino"), no, &err) : nullptr;
  auto rets = checks ? db::Cursor::openByKey(db, F("cashtrb"), F("cashino"), no, &err) : nullptr;
  if (!rets) {
    if (error) *error = err;
    return false;
  }
  Section sales = salesSection(db, *lines, decimals);
  Section cheques;
  if (!chequesSection(db, *checks, decimals, &cheques, &err)) {
    if (error) *error = err;
    return false;
  }
  Section returns = returnsSection(db, *rets, decimals);
  QList<db::FieldDef> cells;
  for (int i = 1; i <= kCells; ++i) {
    db::FieldDef f = db::C(cellName(i), kCellWidth);
    // Cells must accept null because appendRow leaves some unset: short rows fill fewer columns,
    // and rows other than captions have no mark in field08.
    f.nullable = true;
    cells << f;
  }
  // The table is replaced only after all the reads have worked; on an earlier failure out->rows
  // keeps what it held, while the header has already been cleared.
  out->rows = db::Cursor::inMemory(cells);
  // The order here is the print order. If all three sections are empty no row is added, and output
  // then reports that there is no data even when the header exists.
  for (const Section* s : {&sales, &cheques, &returns}) appendSection(*out->rows, *s, decimals);
  // Appending leaves the cursor at the end, so it is put back on the first row for the reader.
  out->rows->first();
  return true;
}

// ---- the dialog

ReceiptPrintScreen::ReceiptPrintScreen(const QString& cashino, QWidget* parent)
    : FormSet(QLatin1String(ReceiptPrintScreen::kName), U("應收沖帳資料列印"), parent), start_(cashino) {
  setModal(true);
}

void ReceiptPrintScreen::build() {
  forms::FormLayout form;
  // The builder stores the key field in number_, which created and output use without a test, so
  // the build has to come before either.
  form.sections = {forms::Section{
      {},
      {{forms::Field::key(F("fgetkey1"), U("沖帳單號"), {},
                          forms::KeyLookup::of("seekcashin", "cashin", "cashinn", "cashino"), kCashinoWidth)
            .maxLength(kCashinoWidth)
            .into(&number_)}}}};
  forms::FormBuilder(this).build(form);
  panel_ = new forms::PrintPanel(this);
  panel_->setObjectName(F("prtseter1"));
  // The panel drops the result; the messages for the user are shown inside output itself.
  panel_->setRunHandler([this](const forms::PrintRun& run) { output(run); });
  bottomRow()->addWidget(panel_);
  setWindowFlags((windowFlags() | Qt::CustomizeWindowHint) & ~Qt::WindowCloseButtonHint);
}

void ReceiptPrintScreen::created() {
  setCondFlag(forms::EditState::Edit);
  number_->box()->setText(db::keyText(start_, kCashinoWidth));
  number_->box()->setFocus();
}

bool ReceiptPrintScreen::output(const forms::PrintRun& run) {
  // Runs first so that a number just typed has been through its field check before the box is
  // read.
  if (!checkPendingFields()) return false;
  namespace st = frame::setting;
  // The print keeps the amount decimals of the setting itself, whatever the form shows.
  const int decimals = st::stored(st::amtdec).trimmed().toInt();
  ReceiptPrint p;
  QString err;
  const QString no = cashinoText(number_->box()->text());
  // A blank number gets the no-data message at once, without a read of the tables.
  if (no.trimmed().isEmpty()) {
    frame::msgbox(U("S無資料"));
    return false;
  }
  if (!buildReceiptPrint(database(), no, decimals, &p, &err)) {
    // The engine's error text goes to the log; the user sees a plain request to try again.
    qWarning("pcashi: %s", qPrintable(err));
    frame::msgbox(U("W資料讀取失敗,請重試"));
    return false;
  }
  if (p.empty()) {
    frame::msgbox(U("S無資料"));
    return false;
  }
  frame::ReportCall call;
  // A bare pointer into p, which therefore has to live until xreport2 has returned.
  call.table = p.rows.get();
  call.parent = this;
  call.printerName = run.printer;
  call.variables = p.header;
  call.variables.set(F("nTotpage"), report::number(Decimal(-1)));
  // The export program is passed only in export mode; the other modes get an empty name.
  return frame::xreport2(call, run.mode, F("rpcashi"), run.firstPage, run.lastPage,
                         run.mode == forms::PrintExport ? run.exportProgram : QString())
      .ok;
}

void registerReceiptPrint() {
  auto open = [](const QString& cashino, QWidget* parent, const frame::ScreenArgs& args) -> QWidget* {
    auto* s = new ReceiptPrintScreen(cashino, parent);
    // An opened window deletes itself when closed. One that does not start is never handed out, so
    // it is deleted here and null is returned.
    s->setAttribute(Qt::WA_DeleteOnClose);
    const bool ok = args ? s->start(args->pad, args->entry) : s->start();
    if (ok) return s;
    delete s;
    return nullptr;
  };
  frame::ScreenRegistry::instance().registerScreen(
      QLatin1String(ReceiptPrintScreen::kName),
      [open](const frame::ScreenArgs& a) {
        // Opened without parameters, value(0) is an invalid variant and the number starts out
        // empty.
        const QVariantList params = frame::ScreenRegistry::instance().openingParams();
        return open(params.value(0).toString(), frame::ScreenRegistry::instance().host(), a);
      },
      frame::ScreenMode::Modal);
  // From the cash receipt form: with its number, its rights string.
  forms::registerPicker(QLatin1String(ReceiptPrintScreen::kName), [](const forms::PickRequest& r) -> QVariant {
    // This one lives on the stack and runs modally, so it must not get the delete-on-close
    // attribute used above.
    ReceiptPrintScreen s(r.value.toString(), r.caller);
    if (!s.start()) return QString();
    // The caller's rights are handed over after start and before exec, so they are in place while
    // the user works.
    if (r.caller) s.setUserRight(r.caller->userRight());
    s.exec();
    return QString();
  });
  using masters::AdjustPart;
  AdjustPart print;
  print.name = F("scr_pcashi");
  print.caption = U("調整處理視窗");
  print.screen = QLatin1String(ReceiptPrintScreen::kName);
  // The print window offers report, screen and export, while the cashin entry below offers its
  // screen alone and so needs no layout or export name.
  print.items = {AdjustPart::Report, AdjustPart::Screen, AdjustPart::Export};
  print.layouts = {F("rpcashi")};
  print.exportProgram = F("ex_pcashi");
  AdjustPart form;
  form.name = F("scr_cashin");
  form.caption = U("調整視窗");
  form.screen = F("cashin");
  form.items = {AdjustPart::Screen};
  masters::addAdjustParts({print, form});
}

}  // namespace sp::receivables
