/*
 * Saves and deletes a sales document together with what it posts to stock, order lines, customer
 * credit and projects. save() first tidies and checks the document in its cursors, then writes and
 * posts everything in one transaction; remove() takes the same postings back. Both read the stored
 * version again in the transaction's guard, and the work steps that follow use what the guard put
 * into shared local variables. When the transaction fails, the cursors are put back so that the
 * form can go on from there. The start and the end of the transaction are logged outside it.
 */
#include "sales/documents/salesdocumentsave.h"

#include <QHash>
#include <algorithm>
#include <optional>

#include "frame/data/changelog.h"
#include "frame/data/workspace.h"
#include "frame/procedures/format.h"
#include "frame/settings/globals.h"
#include "frame/settings/settingscatalog.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/db/savetransaction.h"
#include "platform/db/values.h"
#include "platform/text/big5.h"
#include "platform/text/literals.h"
#include "sales/documents/documentmoney.h"
#include "schema/balances.h"
#include "schema/line_keys.h"
#include "schema/projectpost.h"
#include "schema/shippedqty.h"
#include "schema/stock_posting.h"

namespace sp::sales {

namespace {

namespace st = frame::setting;
using db::Cursor;
using db::Database;
using db::Decimal;
using Outcome = DocumentSaveResult::Outcome;

using sp::text::F;
using sp::text::U;

// What the stored version of a document posted, read from outp, opitem and opitembl.
struct Stored {
  bool exists = false;
  schema::CreditDoc credit;
  schema::StockDocument stock;
  QList<schema::ShippedLine> shipped;
  QString invono, upno, ctmgkno;
  QDate tradedate;
  Decimal moneypay, discount;
};

// Returns false only when reading fails. A number without a header is a success with exists left
// false, so callers have to test exists before they use the other fields.
bool loadStored(Database& db, const QString& tradeno, Stored* out, QString* error) {
  *out = Stored{};
  auto head = Cursor::openByKey(db, F("outp"), F("tradeno"), db::keyText(tradeno, 10), error);
  if (!head) return false;
  if (!head->first()) return true;
  out->exists = true;
  out->credit = schema::CreditDoc{head->text(F("ctmno")), head->num(F("tamount")), head->num(F("exrate"))};
  out->invono = head->text(F("invono"));
  out->upno = head->text(F("upno"));
  out->ctmgkno = head->text(F("ctmgkno"));
  out->tradedate = head->date(F("tradedate"));
  out->moneypay = head->num(F("moneypay"));
  out->discount = head->num(F("discount"));
  const auto stock = schema::loadStockDocument(db, tradeno, error);
  if (!stock) return false;
  out->stock = *stock;
  return schema::loadShippedLines(db, tradeno, &out->shipped, error);
}

// Visible rows by their record numbers (stable while rows are removed from the end first).
QList<int> recnos(Cursor& c, const std::function<bool(const Cursor&)>& pred = {}) {
  // The record numbers are collected in full before the caller changes anything, so removing rows
  // cannot disturb the walk. Without a predicate each visible row is taken.
  QList<int> out;
  for (bool more = c.first(); more; more = c.next())
    if (!pred || pred(c)) out << c.recno();
  return out;
}

void removeRows(Cursor& c, QList<int> rows) {
  // Highest first: with rows 2 and 4 to go, removing 4 leaves 2 pointing at the same row, while
  // the other order could shift 4.
  std::sort(rows.begin(), rows.end(), std::greater<int>());
  for (int r : rows)
    if (c.goRecno(r)) c.remove();
  c.first();
}

// Either condition is enough: a line with goods but a quantity of 0 is dropped on saving too. A
// negative quantity is not blank.
bool blankLine(const Cursor& c) {
  return db::keyText(c.text(F("goodno")), 20).isEmpty() || c.num(F("tradeqty")).isZero();
}

// line_no 1, 2, 3 ... in the order of the line numbers.
void renumber(Cursor& c) {
  // The order is fixed before the first number is written. Lines numbered 1, 2 and 1.5 become 1, 3
  // and 2, and lines sharing a number keep their order in the view.
  QList<std::pair<Decimal, int>> order;
  for (bool more = c.first(); more; more = c.next()) order << std::pair{c.num(F("line_no")), c.recno()};
  std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  int n = 0;
  for (const auto& [no, recno] : order)
    if (c.goRecno(recno)) c.setValue(F("line_no"), ++n);
  c.first();
}

// A private copy of stock rows: (warehouse, batch, goods) -> quantity; the batch is blank for dgoods.
using StockKey = QString;
// The separator keeps neighbouring parts apart, so "A" with "BC" and "AB" with "C" give different
// keys. Stock rows and document lines both build their keys here, with the same widths, or they
// would not meet in the hash.
StockKey stockKey(const QString& stno, const QString& lotno, const QString& goodno) {
  return db::keyText(stno, 10) + QChar(0x1f) + db::keyText(lotno, 30) + QChar(0x1f) + db::keyText(goodno, 20);
}

// Adds the quantities found to out, so rows that share a key are summed. The goods list must hold
// no duplicates: a code that fell into two slices would be counted twice. Goods without a stock
// row simply have no entry in out.
bool readStock(Database& db, bool batch, const QStringList& goods, QHash<StockKey, Decimal>* out, QString* error) {
  const db::TableDef* t = db.tableDef(batch ? F("bgoods") : F("dgoods"));
  const db::FieldDef* g = t ? t->field(F("goodno")) : nullptr;
  const db::FieldDef* s = t ? t->field(F("stno")) : nullptr;
  const db::FieldDef* q = t ? t->field(F("quantity")) : nullptr;
  const db::FieldDef* l = t && batch ? t->field(F("lotno")) : nullptr;
  // A missing table or column is an error here; reading it as empty stock would report each line
  // as short.
  if (!g || !s || !q || (batch && !l)) {
    if (error) *error = QStringLiteral("no stock table");
    return false;
  }
  // One statement for a whole document; long documents go in slices so the bound list stays small.
  constexpr int kSlice = 200;
  // 450 goods run as three statements of 200, 200 and 50; an empty list runs none and succeeds.
  for (int from = 0; from < goods.size(); from += kSlice) {
    QVariantList binds;
    QStringList marks;
    for (int i = from; i < std::min<int>(goods.size(), from + kSlice); ++i) {
      binds << db::toStorage(*g, db::normalize(*g, goods[i]));
      marks << F("?");
    }
    QList<QVariantList> rows;
    // The batch column comes last, so goods, warehouse and quantity keep positions 0, 1 and 2 for
    // both tables.
    const QString sql = QStringLiteral("SELECT %1, %2, %3%4 FROM %5 WHERE %1 IN (%6)")
                            .arg(Database::quote(g->name), Database::quote(s->name), Database::quote(q->name),
                                 batch ? QStringLiteral(", ") + Database::quote(l->name) : QString(), db.qualified(*t),
                                 marks.join(QLatin1Char(',')));
    if (!db.select(sql, binds, &rows)) {
      if (error) *error = db.lastError();
      return false;
    }
    for (const QVariantList& r : rows) {
      const StockKey key = stockKey(db::fromStorage(*s, r.value(1)).toString(),
                                    batch ? db::fromStorage(*l, r.value(3)).toString() : QString(),
                                    db::fromStorage(*g, r.value(0)).toString());
      (*out)[key] += db::fromStorage(*q, r.value(2)).value<Decimal>();
    }
  }
  return true;
}

// Puts a quantity back into the copy; a row that is not there is skipped, as the posting does.
void addBack(QHash<StockKey, Decimal>& copy, const StockKey& key, const Decimal& qty) {
  // Creating the row here would make save() report a quantity that is too small where it should
  // report that there is no stock row.
  auto it = copy.find(key);
  if (it != copy.end()) *it += qty;
}

}  // namespace

// remove() recognises this refusal by the opening words of the text, so the two have to change
// together.
QString closingDateMessage(const QDate& closing, bool deleting) {
  return U("S日期小於關帳日(") + frame::dateText(closing) + (deleting ? U(")無法刪除") : U(")無法存檔"));
}

// For goods with no stock row at all; stockShortMessage() is for a row that holds too little.
QString stockMissingMessage(const QString& goodno, bool batch, bool component) {
  return (component ? U("S 配件明細目前") : U("S 目前")) + db::keyText(goodno, 20) +
         (batch ? U("的批號庫存數不足") : U("的庫存數不足"));
}

QString stockShortMessage(const QString& goodno, const Decimal& stock, bool batch, bool component) {
  // The stock is shown as a whole number, so 2.4 in stock reads as 2 although the comparison used
  // 2.4.
  return (component ? U("S 配件明細目前") : U("S 目前")) + db::keyText(goodno, 20) +
         (batch ? U("的批號庫存數為") : U("的庫存數為")) + stock.rounded(0).toString(0) + U("不足");
}

SalesDocumentSave::SalesDocumentSave(frame::Workspace& ws, DocumentSaveOptions options)
    : ws_(ws), options_(std::move(options)) {}

Cursor* SalesDocumentSave::header() const { return ws_.cursor(options_.header); }
Cursor* SalesDocumentSave::lines() const { return ws_.cursor(options_.lines); }
// Null when the options name no component view. save() then skips the component steps, while
// remove() still clears the document's rows from opitembl.
Cursor* SalesDocumentSave::components() const {
  return options_.components.isEmpty() ? nullptr : ws_.cursor(options_.components);
}

void SalesDocumentSave::log(const QString& tradeno, const QString& cmd, const QString& mark,
                            const QString& note) const {
  frame::insertlog(ws_.db(), U(kSalesSystemName), tradeno, cmd, mark, note);
}

// Takes the settings once into a plain value, so that all the steps of one save or delete work by
// the same rules.
SaveSettings SaveSettings::read() {
  SaveSettings s;
  s.closing = st::date(st::closingdate);
  s.maxLines = st::number(st::maxlines);
  switch (st::creditLimit()) {
    case st::CreditLimit::Refused: s.creditCheck = schema::CreditRule::Refused; break;
    case st::CreditLimit::Warned: s.creditCheck = schema::CreditRule::Warned; break;
    case st::CreditLimit::Off:
    case st::CreditLimit::Other: s.creditCheck = schema::CreditRule::Unchecked; break;
  }
  s.batchStock = st::batchStock() == st::BatchStock::Kept;
  s.stockCheck = st::stockCheck() == st::StockCheck::Checked;
  s.renumber = st::saveRenumber() == st::SaveRenumber::Renumber;
  // Both settings must agree before a document's number also serves as its project code.
  s.projectByNumber = st::projects() == st::Projects::Kept && st::projectNumber() == st::ProjectNumber::DocumentNumber;
  s.money = MoneyRules::fromSettings();
  return s;
}

// adding decides where the number comes from and whether there is a stored version to take back.
// The checks run on the cursors, and no document table is written before tx.run(). A refusal does
// not undo the tidying done by then, such as blank lines removed or totals worked out.
DocumentSaveResult SalesDocumentSave::save(bool adding, const SaveSettings& s) {
  DocumentSaveResult res;
  Database& db = ws_.db();
  Cursor* h = header();
  Cursor* l = lines();
  Cursor* b = components();
  if (!h || !l || h->eof()) {
    res.outcome = Outcome::Failed;
    res.messages << U(kMsgSaveFailed);
    res.error = QStringLiteral("the document's views are not open");
    return res;
  }
  const QString cmd = F("savebtn");
  const QString shownNumber = h->text(F("tradeno"));
  log(shownNumber, cmd, U(kMarkStart));
  // Appends to the messages already gathered, so a credit warning given earlier is not lost.
  auto refuse = [&](const QString& message) {
    res.outcome = Outcome::Refused;
    res.messages << message;
    return res;
  };

  // Closing date.
  const QDate date = h->date(F("tradedate"));
  const QDate closing = s.closing;
  // The closing day itself is closed: with a closing date of 31 January a document of that day is
  // refused and one of 1 February goes on. If either date is missing there is no check.
  if (closing.isValid() && date.isValid() && date <= closing) {
    log(shownNumber, cmd, U(kMarkBeforeClosing));
    return refuse(closingDateMessage(closing, false));
  }

  // Blank lines go; the line limit.
  removeRows(*l, recnos(*l, blankLine));
  // Counted after the blank lines are gone: with a limit of 10, twelve rows of which two are blank
  // still pass. A limit of 0 means no limit.
  const int maxlines = s.maxLines;
  if (maxlines > 0 && l->count() > maxlines) return refuse(U(kMsgTooManyLines));
  if (b) removeRows(*b, recnos(*b, blankLine));
  // Every line keyed before it is stored.
  QString keyMessage;
  if (!schema::assignLineKeys(*h, *l, &keyMessage) || (b && !schema::assignLineKeys(*h, *b, &keyMessage)))
    return refuse(keyMessage);

  // Totals, tax and commission.
  const MoneyRules& rules = s.money;
  const int amountDecimals = rules.amountDecimals;
  {
    // Stays zero when commission is not asked for, no salesperson is entered, or the salesperson
    // cannot be read.
    Decimal comrate;
    if (options_.pcalmark) {
      const QString salesno = db::keyText(h->text(F("salesno")), 10);
      if (!salesno.isEmpty()) {
        QString err;
        auto person = Cursor::openByKey(db, F("sales"), F("salesno"), salesno, &err);
        if (person && person->first()) comrate = person->num(F("comrate"));
      }
    }
    // Has to come before the credit check, which takes tamount from the header as it stands after
    // this step.
    DocumentMoney money(*h, *l, rules, MoneyLookups::fromWorkspace(ws_));
    money.applySaveTotals(options_.pcalmark, comrate);
  }
  if (options_.pkeysales && db::keyText(h->text(F("salesno")), 10).isEmpty()) return refuse(U(kMsgNoSalesperson));
  // The user and data group are filled only when blank, so a later edit by someone else keeps the
  // first ones. The lines copy both further down.
  if (db::keyText(h->text(F("erpuser")), 20).isEmpty()) h->setValue(F("erpuser"), frame::globals().xnowuser);
  if (db::keyText(h->text(F("dtgno")), 20).isEmpty()) h->setValue(F("dtgno"), frame::globals().xnowdtgno);

  // The stored version, for the checks (read again inside the transaction for the postings).
  const QString storedNumber =
      adding ? QString()
             : (h->oldValue(F("tradeno")).toString().trimmed().isEmpty() ? h->text(F("tradeno"))
                                                                         : h->oldValue(F("tradeno")).toString());
  // Used for the checks alone. For a new document it stays empty with exists false, and the checks
  // then run without an earlier version.
  Stored stored;
  if (!adding && !loadStored(db, storedNumber, &stored, &res.error)) {
    res.outcome = Outcome::Failed;
    res.messages << db.withReason(U(kMsgSaveFailed));
    return res;
  }

  // Credit.
  const QString ctmno = db::keyText(h->text(F("ctmno")), 10);
  // The credit posting in the transaction uses this same value, so what is posted is exactly what
  // was checked.
  const schema::CreditDoc current{ctmno, h->num(F("tamount")), h->num(F("exrate"))};
  const schema::CreditRule creditcheck = s.creditCheck;
  if (ctmno.isEmpty()) {
    // Nobody to hold the document against: with a refusing check a positive total cannot go out.
    if (creditcheck == schema::CreditRule::Refused && current.tamount > Decimal(0)) return refuse(U(kMsgCreditRefused));
  } else {
    QString err;
    const schema::CreditCheck c =
        schema::checkCredit(db, stored.exists ? &stored.credit : nullptr, current, creditcheck, amountDecimals, &err);
    if (c.verdict == schema::CreditVerdict::Refuse) return refuse(c.message);
    // A warning does not stop the save, so a Saved result can carry messages too.
    if (c.verdict == schema::CreditVerdict::Warn) res.messages << c.message;
  }

  // The buyer's tax ID is the customer's, which the form shows beside the code; one the bill took
  // at the till stays while its customer does.
  if (!stored.exists || !db::sameKey(stored.credit.ctmno, ctmno) || db::keyText(h->text(F("idno"))).isEmpty()) {
    // Looked up for a new document, a changed customer or a blank number. It stays blank without a
    // customer or when the customer is not found, which clears a number left from the previous
    // customer.
    QString idno;
    if (!ctmno.isEmpty()) {
      QString err;
      auto c = Cursor::openByKey(db, F("ctm"), F("ctmno"), ctmno, &err);
      if (c && c->first()) idno = c->text(F("idno"));
    }
    if (h->text(F("idno")) != idno) h->setValue(F("idno"), idno);
  }

  // Stock, on private copies: nothing shared changes before every line has passed.
  const bool batchOn = s.batchStock;
  // This snapshot is both checked here and posted in the transaction. It is taken after the blank
  // lines were removed, so these do not reach the stock.
  const schema::StockDocument now = schema::stockDocumentOf(*h, *l, b);
  if (s.stockCheck && now.stmark == 0) {
    // The stored quantities are added back only if the stored version has stmark 0 as well.
    const bool storedMoved = stored.exists && stored.stock.stmark == 0;
    QStringList goods;
    for (const auto& x : now.lines) goods << db::keyText(x.goodno, 20);
    for (const auto& x : now.components) goods << db::keyText(x.goodno, 20);
    // readStock() depends on this, and lines and components often name the same goods.
    goods.removeDuplicates();
    QStringList shortages;
    QString err;
    // Makes one pass over one stock table for either the lines or the components. It returns false
    // only when the stock cannot be read; shortages are collected and do not end the pass.
    auto check = [&](bool batch, bool component) {
      QHash<StockKey, Decimal> copy;
      if (!readStock(db, batch, goods, &copy, &err)) return false;
      // The document's own earlier quantity counts as available again. With 5 in stock and 3 on
      // the stored line, the copy holds 8: a line of 7 passes, and one of 9 is reported against 8.
      if (storedMoved) {
        if (!component)
          for (const auto& x : stored.stock.lines)
            addBack(copy, stockKey(stored.stock.stno, batch ? x.lotno : QString(), x.goodno), x.tradeqty);
        else
          for (const auto& x : stored.stock.components)
            if (x.ttype == QLatin1String("-")) addBack(copy, stockKey(x.stno, x.lotno, x.goodno), x.tradeqty);
      }
      auto compare = [&](const StockKey& key, const QString& goodno, const Decimal& qty) {
        // No row and too little stock get different messages; a quantity equal to the stock
        // passes.
        const auto it = copy.constFind(key);
        if (it == copy.cend()) shortages << stockMissingMessage(goodno, batch, component);
        else if (qty > *it) shortages << stockShortMessage(goodno, *it, batch, component);
      };
      if (!component)
        for (const auto& x : now.lines)
          compare(stockKey(now.stno, batch ? x.lotno : QString(), x.goodno), x.goodno, x.tradeqty);
      else
        for (const auto& x : now.components)
          if (x.ttype == QLatin1String("-")) compare(stockKey(x.stno, x.lotno, x.goodno), x.goodno, x.tradeqty);
      return true;
    };
    // Lines are checked against the goods stock first, then, with batch stock on, lines and
    // components against the batch stock. All shortages found are then shown together.
    if (!check(false, false) || (batchOn && (!check(true, false) || !check(true, true)))) {
      res.outcome = Outcome::Failed;
      res.messages << U(kMsgSaveFailed);
      res.error = err;
      return res;
    }
    if (!shortages.isEmpty()) {
      res.outcome = Outcome::Refused;
      res.messages << shortages;
      return res;
    }
  }

  // The lines follow the header; the number itself is set inside the transaction.
  if (s.renumber) {
    // Done after the last check that can refuse, so a refused document keeps the line numbers the
    // user sees.
    renumber(*l);
    if (b) renumber(*b);
  }
  for (bool more = l->first(); more; more = l->next()) {
    // These header values are repeated on each line, so a change of date, customer or currency has
    // to be carried over on every save. Component rows take the date and the customer only.
    l->setValue(F("tradedate"), date);
    l->setValue(F("ctmno"), h->text(F("ctmno")));
    l->setValue(F("curtype"), h->text(F("curtype")));
    l->setValue(F("exrate"), h->num(F("exrate")));
    l->setValue(F("erpuser"), h->text(F("erpuser")));
    l->setValue(F("dtgno"), h->text(F("dtgno")));
  }
  l->first();
  if (b) {
    for (bool more = b->first(); more; more = b->next()) {
      b->setValue(F("tradedate"), date);
      b->setValue(F("ctmno"), h->text(F("ctmno")));
    }
    b->first();
  }

  // What the transaction changes in the cursors, to put back when it rolls back.
  const QString keepCaseno = h->text(F("caseno"));
  // Rows are remembered by record number, which stays valid because no row is removed from here
  // on. The document number and the project code are the fields the transaction sets in the
  // cursors.
  QList<std::pair<int, QString>> keepLines, keepComponents;
  for (bool more = l->first(); more; more = l->next()) keepLines << std::pair{l->recno(), l->text(F("tradeno"))};
  if (b)
    for (bool more = b->first(); more; more = b->next()) keepComponents << std::pair{b->recno(), b->text(F("tradeno"))};

  const bool projects = s.projectByNumber;
  const SalesNumbering numbering(db, options_.copies);
  // An edited document is written back under its stored number, whatever the number box shows. For
  // a new one the guard replaces this with the number it takes.
  QString tradeno = adding ? shownNumber : storedNumber;
  QString refusal, error;
  // The version read under the transaction, kept apart from stored. Another workstation may have
  // saved the document since the checks, and the postings have to take back what is really on
  // file.
  Stored inside;
  db::SaveTransaction tx(db);
  // The work steps capture tradeno and inside by reference and depend on the guard having set
  // them. Taking the number in here means that a rollback also gives it back.
  tx.setGuard([&] {
    if (adding) {
      const NumberTake t = numbering.take(date, shownNumber);
      if (!t.ok()) {
        // A refusal is worded for the user and ends as Refused; any other status is kept as an
        // error and ends as Failed.
        if (t.status == frame::CounterStatus::Refused) refusal = t.message;
        else error = t.error;
        return false;
      }
      tradeno = t.number;
    } else if (!loadStored(db, storedNumber, &inside, &error)) {
      return false;
    }
    return true;
  });
  // Runs within the work steps, as a new document's number is not known until the guard has taken
  // it.
  auto stamp = [&](Cursor& c) {
    for (bool more = c.first(); more; more = c.next()) c.setValue(F("tradeno"), tradeno);
    c.first();
  };
  // outp
  tx.addWork([&] {
    h->setValue(F("tradeno"), tradeno);
    // The project step below is given the same number, so the header's project code and the
    // project row agree.
    if (projects) h->setValue(F("caseno"), tradeno);
    return h->write(false, false, &error);
  });
  // opitem
  tx.addWork([&] {
    stamp(*l);
    return l->write(false, true, &error);
  });
  // goods, dgoods, bgoods: the stored version taken back against the current one
  tx.addWork([&] {
    schema::StockOptions o;
    o.batchStock = batchOn;
    // For a new document there is no earlier side, because the guard leaves inside.exists false.
    return schema::postStock(db, inside.exists ? &inside.stock : nullptr, &now, o, &error);
  });
  // sitem: never for a document with an INVOICE number, on either side
  tx.addWork([&] {
    // Each side is judged by its own INVOICE number. If one is entered on a document stored
    // without it, was holds the old shipped lines and shipping is empty, so the quantities are
    // taken back and none are posted.
    const QList<schema::ShippedLine> was =
        inside.exists && db::keyText(inside.invono, 10).isEmpty() ? inside.shipped : QList<schema::ShippedLine>{};
    const QList<schema::ShippedLine> shipping =
        db::keyText(h->text(F("invono")), 10).isEmpty() ? schema::shippedLinesOf(*l) : QList<schema::ShippedLine>{};
    return schema::postShippedQuantities(db, was, shipping, &error);
  });
  // ctm: a blank customer holds no credit
  tx.addWork([&] {
    // After a change of customer the old side carries the stored customer and the new side the
    // current one, so the amount moves from one to the other.
    const bool was = inside.exists && !db::keyText(inside.credit.ctmno, 10).isEmpty();
    return schema::postDocumentCredit(db, was ? &inside.credit : nullptr, ctmno.isEmpty() ? nullptr : &current,
                                      amountDecimals, &error);
  });
  // case
  tx.addWork([&] { return !projects || schema::ensureProject(db, tradeno, &error); });
  // opitembl
  tx.addWork([&] {
    // Without a component view this step succeeds and does nothing; returning false would roll
    // back the whole save.
    if (!b) return true;
    stamp(*b);
    return b->write(false, true, &error);
  });

  const db::SaveTransaction::Result r = tx.run();
  if (!r.ok) {
    // Back to what was typed: the number taken went back with the rollback.
    h->setValue(F("tradeno"), shownNumber);
    h->setValue(F("caseno"), keepCaseno);
    for (const auto& [recno, no] : keepLines)
      if (l->goRecno(recno)) l->setValue(F("tradeno"), no);
    l->first();
    if (b) {
      for (const auto& [recno, no] : keepComponents)
        if (b->goRecno(recno)) b->setValue(F("tradeno"), no);
      b->first();
    }
    res.outcome = Outcome::Failed;
    // The message a step or the guard set is closer to the cause, so it goes before the
    // transaction's own.
    res.error = error.isEmpty() ? r.error : error;
    // The guard also returns false when the stored version cannot be read. Only a filled refusal
    // text makes the outcome Refused.
    if (r.refused && !refusal.isEmpty()) {
      res.outcome = Outcome::Refused;
      res.messages << refusal;
    } else {
      res.messages << db::withFailureReason(U(kMsgSaveFailed), r.failure, db.backend());
    }
    // Logged under the number on screen, since a number taken for a new document no longer belongs
    // to it.
    log(shownNumber, cmd, U(kMarkRevert), res.error.left(40));
    return res;
  }
  // The buffers are accepted only after the commit; until then a failure can still return to what
  // was typed.
  h->accept();
  l->accept();
  if (b) b->accept();
  res.outcome = Outcome::Saved;
  res.tradeno = tradeno;
  log(tradeno, cmd, U(kMarkCommit));
  if (options_.requery) {
    h->requery();
    // Reading the header view again can move its position, so the saved document is looked up
    // before the line views are read again.
    h->locate([&](const Cursor& c) { return db::keyText(c.text(F("tradeno")), 10) == db::keyText(tradeno, 10); });
    l->requery();
    if (b) b->requery();
  }
  return res;
}

// An empty answer means there is no reason to refuse, which also covers having no document open;
// remove() tests for that itself. The first reason that applies is given, taken from the values in
// the header view.
QString SalesDocumentSave::deleteRefusal(const SaveSettings& s) {
  Cursor* h = header();
  if (!h || h->eof()) return {};
  const QDate closing = s.closing;
  const QDate date = h->date(F("tradedate"));
  if (closing.isValid() && date.isValid() && date <= closing) return closingDateMessage(closing, true);
  const QString upno = db::keyText(h->text(F("upno")), 10);
  if (!upno.isEmpty()) return U("S 若要刪除此單據,請將寄櫃銷貨單號:") + upno + U(" 刪除即可");
  const QString ctmgkno = db::keyText(h->text(F("ctmgkno")), 10);
  if (!ctmgkno.isEmpty()) return U("S 若要刪除此單據,請將寄櫃盤點單號:") + ctmgkno + U(" 刪除即可");
  if (!h->num(F("moneypay")).isZero() || !h->num(F("discount")).isZero()) return U(kMsgWrittenOff);
  return {};
}

// Refusals come before the question, so the user is not asked about a document that cannot go.
// With no confirm function the delete runs without asking.
DocumentSaveResult SalesDocumentSave::remove(const std::function<bool()>& confirm, const SaveSettings& s) {
  DocumentSaveResult res;
  Database& db = ws_.db();
  Cursor* h = header();
  Cursor* l = lines();
  Cursor* b = components();
  if (!h || !l || h->eof()) {
    res.outcome = Outcome::Failed;
    res.messages << U(kMsgSaveFailed);
    res.error = QStringLiteral("the document's views are not open");
    return res;
  }
  const QString cmd = F("delbtn");
  const QString tradeno = db::keyText(h->text(F("tradeno")), 10);
  res.tradeno = tradeno;
  log(tradeno, cmd, U(kMarkStart));
  const QString refusal = deleteRefusal(s);
  if (!refusal.isEmpty()) {
    // Of the refusals, the closing date is the one that gets its own mark in the log.
    if (refusal.startsWith(U("S日期小於關帳日("))) log(tradeno, cmd, U(kMarkBeforeClosing));
    res.outcome = Outcome::Refused;
    res.messages << refusal;
    return res;
  }
  if (confirm && !confirm()) {
    log(tradeno, cmd, U(kMarkAbort));
    res.outcome = Outcome::Aborted;
    return res;
  }

  const bool batchOn = s.batchStock;
  const int amountDecimals = s.money.amountDecimals;
  Stored stored;
  QString error, refused;
  db::SaveTransaction tx(db);
  // What is taken back is what is stored, read under the transaction: a receipt written off
  // meanwhile on another workstation still refuses the delete.
  tx.setGuard([&] {
    if (!loadStored(db, tradeno, &stored, &error)) return false;
    if (!stored.exists) {
      // A document already deleted elsewhere ends as Failed with this error, not as a refusal.
      error = QStringLiteral("document %1 is not stored").arg(tradeno);
      return false;
    }
    if (!stored.moneypay.isZero() || !stored.discount.isZero()) {
      refused = U(kMsgWrittenOff);
      return false;
    }
    return true;
  });
  // Deletes by document number straight from the table, for rows the view does not hold. A missing
  // table or number field returns false, which rolls back the whole delete.
  auto sweep = [&](const char* table) {
    const db::TableDef* t = db.tableDef(F(table));
    const db::FieldDef* f = t ? t->field(F("tradeno")) : nullptr;
    if (!f) return false;
    return db.exec(QStringLiteral("DELETE FROM %1 WHERE \"tradeno\" = ?").arg(db.qualified(*t)),
                   {db::toStorage(*f, db::normalize(*f, tradeno))});
  };
  // outp
  tx.addWork([&] {
    h->remove();
    return h->write(false, false, &error);
  });
  // opitem: the lines in the view, then any stored since it was read
  tx.addWork([&] {
    while (l->first()) l->remove();
    // The view's own deletes are written first, so the sweep only meets rows that were not in the
    // view.
    return l->write(false, true, &error) && sweep("opitem");
  });
  // goods, dgoods, bgoods
  tx.addWork([&] {
    schema::StockOptions o;
    o.batchStock = batchOn;
    // With no current version the whole stored quantity is taken back.
    return schema::postStock(db, &stored.stock, nullptr, o, &error);
  });
  // sitem
  tx.addWork([&] {
    // A document with an INVOICE number posted no shipped quantities when it was saved, so there
    // are none to take back.
    if (!db::keyText(stored.invono, 10).isEmpty()) return true;
    return schema::postShippedQuantities(db, stored.shipped, {}, &error);
  });
  // ctm
  tx.addWork([&] {
    if (db::keyText(stored.credit.ctmno, 10).isEmpty()) return true;
    return schema::postDocumentCredit(db, &stored.credit, nullptr, amountDecimals, &error);
  });
  // opitembl
  tx.addWork([&] {
    if (b) {
      while (b->first()) b->remove();
      if (!b->write(false, true, &error)) return false;
    }
    // Runs without a component view too, so no component rows are left behind under the deleted
    // number.
    return sweep("opitembl");
  });

  const db::SaveTransaction::Result r = tx.run();
  if (!r.ok) {
    // The steps removed rows from the buffers. Reverting brings them back, and the header then
    // returns to the document that was to be deleted.
    h->revertAll();
    l->revertAll();
    if (b) b->revertAll();
    h->locate([&](const Cursor& c) { return db::keyText(c.text(F("tradeno")), 10) == tradeno; });
    res.error = error.isEmpty() ? r.error : error;
    if (r.refused && !refused.isEmpty()) {
      res.outcome = Outcome::Refused;
      res.messages << refused;
      log(tradeno, cmd, U(kMarkAbort));
    } else {
      res.outcome = Outcome::Failed;
      res.messages << db::withFailureReason(U(kMsgSaveFailed), r.failure, db.backend());
      log(tradeno, cmd, U(kMarkRevert), res.error.left(40));
    }
    return res;
  }
  h->accept();
  l->accept();
  if (b) b->accept();
  res.outcome = Outcome::Saved;
  log(tradeno, cmd, U(kMarkCommit));
  if (options_.requery) {
    // With 101, 102 and 103 on file, deleting 102 shows 103, and deleting 103 shows 102.
    h->requery();
    // The document that followed in number order, else the new last one.
    if (!h->locate([&](const Cursor& c) { return db::keyText(c.text(F("tradeno")), 10) > tradeno; })) h->last();
    l->requery();
    if (b) b->requery();
  }
  return res;
}

}  // namespace sp::sales
