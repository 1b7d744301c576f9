/*
 * Stores the bill on the screen in one transaction. save() first settles what needs no writing:
 * the payment check, the points, the split of the receipt, and copies of the header and of the
 * lines that count. A guard then takes the numbers, and a row of work steps writes the tables with
 * them. Guard and steps share save()'s locals by reference (tradeno, cashino, advanceno, invoices,
 * pts, refusal, error), so a step relies on what the guard has put there. The bill itself is
 * changed only after the transaction has reported success.
 */
#include "pos/rules/checkoutsave.h"

#include <QHash>
#include <QVariantMap>
#include <memory>
#include <optional>

#include "frame/data/counters.h"
#include "frame/settings/settingscatalog.h"
#include "invoice/invoicenumbers.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/db/savetransaction.h"
#include "platform/db/values.h"
#include "platform/text/big5.h"
#include "pos/rules/invoiceticket.h"
#include "pos/rules/orderbill.h"
#include "schema/balances.h"
#include "schema/doc_totals.h"
#include "schema/held_orders.h"
#include "schema/stock_posting.h"
#include "schema/writeoff.h"

namespace sp::pos {

namespace {

using db::Cursor;
using db::Database;

// Serves blank tests and display text; the number that is looked up and stored keeps the spelling
// it came with.
QString trimmed(const QString& s) { return text::rtrim(s).trimmed(); }

// The values of the cursor's current row, in its column order (shared with the cursor until
// either changes).
QVariantList rowOf(const Cursor& c) {
  // Past the last row the list is built column by column through value(), so it still has one
  // entry per column and fits a fill map made from the same cursor.
  if (!c.eof()) return c.rowValues();
  QVariantList v;
  v.reserve(c.columnCount());
  for (int i = 0; i < c.columnCount(); ++i) v << c.value(i);
  return v;
}

// The enumerators index both kAppended and CheckoutSave::tables_, so their order must match the
// names below. AppendedTables is the count, 6, which is also the size of tables_ in the header: a
// new table needs an enumerator, a name and a larger array.
enum Appended { OutpRows, OpitemRows, CashinRows, CashtraRows, PreoutRows, BadrecpRows, AppendedTables };
const char* const kAppended[AppendedTables] = {"outp", "opitem", "cashin", "cashtra", "preout", "badrecp"};

// False means the look-up itself failed, not that the number is free; that answer is in *stored
// and counts only when true is returned.
bool numberStored(Database& db, const QString& tradeno, bool* stored, QString* error) {
  auto c = Cursor::openByKey(db, QStringLiteral("outp"), QStringLiteral("tradeno"), tradeno, error);
  if (!c) return false;
  *stored = c->first();
  return true;
}

// The cost a line without one takes (scost or cost of its goods), read once per goods code of
// the save by one kept statement: a point read by the key, as any lookup of one goods.
class GoodsCosts {
 public:
  // A missing table or column does not fail here: the pointers stay null, sql_ stays empty, and
  // the first find() reports it. A save whose lines all have a cost therefore never notices.
  GoodsCosts(Database& db, bool standard) : db_(db) {
    goods_ = db.tableDef(QStringLiteral("goods"));
    code_ = goods_ ? goods_->field(QStringLiteral("goodno")) : nullptr;
    cost_ = goods_ ? goods_->field(standard ? QStringLiteral("scost") : QStringLiteral("cost")) : nullptr;
    if (code_ && cost_)
      sql_ = QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                 .arg(Database::quote(cost_->name), db.qualified(*goods_), Database::quote(code_->name));
  }
  // The cost of `key` (a goods code as keyText gives it); none when the goods is not on file.
  bool find(const QString& key, std::optional<Decimal>* cost, QString* error) {
    if (!code_ || !cost_) {
      *error = QStringLiteral("goods has no goodno or cost");
      return false;
    }
    // Goods not on file are remembered as well, so ten lines with the same unknown code cost one
    // query, not ten.
    const auto known = found_.constFind(key);
    if (known != found_.cend()) {
      *cost = *known;
      return true;
    }
    QList<QVariantList> rows;
    if (!db_.select(sql_, {db::toStorage(*code_, key)}, &rows)) {
      *error = db_.lastError();
      return false;
    }
    *cost = rows.isEmpty() ? std::nullopt
                           : std::optional<Decimal>(db::fromStorage(*cost_, rows.first().value(0)).value<Decimal>());
    found_.insert(key, *cost);
    return true;
  }

 private:
  Database& db_;
  const db::TableDef* goods_ = nullptr;
  const db::FieldDef *code_ = nullptr, *cost_ = nullptr;
  QString sql_;
  // An entry holding nullopt means the goods was looked for and not found; no entry means it has
  // not been asked for yet.
  QHash<QString, std::optional<Decimal>> found_;
};

}  // namespace

// Codes "1101" end the text with "(1101)", which shows that the third slot failed.
QString saveFailedText(const QString& slotCodes) {
  return QStringLiteral("S存檔不成功!請檢查及重新輸入!(") + slotCodes + QStringLiteral(")");
}

CheckoutSave::CheckoutSave(db::Database& db) : db_(db) {}

// Defined here because the header only forward-declares Cursor, and destroying the unique_ptr
// members needs the complete type.
CheckoutSave::~CheckoutSave() = default;

// Opens the buffer on first use with a condition no row meets, so existing rows are never loaded.
// On failure it returns null with the reason in *error, and the next call tries again. The cursor
// stays owned by tables_; callers only borrow it.
db::Cursor* CheckoutSave::table(int which, QString* error) {
  std::unique_ptr<Cursor>& c = tables_[which];
  if (!c)
    c = Cursor::openTable(db_, QLatin1String(kAppended[which]), db::Buffering::Table, error, QStringLiteral("1 = 0"));
  return c.get();
}

SaveResult CheckoutSave::save(OrderBill& bill, const SavePlan& plan) {
  using frame::setting::is;
  namespace setting = frame::setting;
  SaveResult res;
  const int dec = bill.decimals().amount;
  const Decimal total = bill.num(QStringLiteral("tamount"));
  const Decimal cashpay = bill.num(QStringLiteral("cashpay")), crdpay = bill.num(QStringLiteral("crdpay"));
  const Decimal ckpay = bill.num(QStringLiteral("ckpay")), billpay = bill.num(QStringLiteral("billpay"));
  const Decimal pcardpay = bill.num(QStringLiteral("pcardpay")), prepay = bill.num(QStringLiteral("prepay"));
  const Decimal debtamt = bill.num(QStringLiteral("debtamt"));
  // Change is only ever cash: what is not cash may not exceed what is owed.
  if (crdpay + ckpay + billpay + pcardpay + prepay + debtamt > total) {
    // With a total of 500, card 300 and prepaid 250 make 550 and are refused. Card 300 and cash
    // 300 pass, since only the 300 on the card is compared and the 100 too much is change. Exactly
    // 500 without cash passes too.
    res.message = QString::fromUtf8(kMsgNonCashOver);
    return res;
  }

  const QString cur = setting::text(setting::homecur);  // "NTD" when blank
  const QDate date = bill.field(QStringLiteral("tradedate")).toDate();
  const QString ctmno = bill.text(QStringLiteral("ctmno"));
  const QString stno = bill.text(QStringLiteral("stno"));
  Decimal addpoint = bill.num(QStringLiteral("addpoint")), addcash = bill.num(QStringLiteral("addcash"));
  // In this mode the points standing on the bill are replaced, even by zeros. The results stay in
  // locals until the save has succeeded.
  if (setting::pointMode() == setting::PointMode::Computed) {
    const auto p = plan.points ? plan.points(bill) : std::pair<Decimal, Decimal>{};
    addpoint = p.first;
    addcash = p.second;
  }
  // Split once, so that outp, cashin, cashtra and the screen all carry the same amounts.
  const schema::CheckoutReceipt receipt = schema::checkoutReceipt(total, debtamt, ckpay, prepay);
  // Fixed before the transaction, so the stored row and the screen show the same minute even if
  // the save runs across its end.
  const QString tradetime = (plan.now.isValid() ? plan.now : QTime::currentTime()).toString(QStringLiteral("hh:mm"));
  const bool costByStandard = setting::costRule() == setting::CostRule::StandardCost;
  const schema::CustomerOptions skip{true};

  const QVariantList head = rowOf(bill.header());
  QList<QVariantList> lines;
  QList<schema::StockLine> stock;
  {
    Cursor& l = bill.lines();
    // The screen's own cursor is walked here, so its row is remembered and restored afterwards; a
    // position below zero is left alone.
    const int keep = l.position();
    // Columns found once for every line.
    const int qtyCol = l.columnIndex(QStringLiteral("tradeqty")), goodCol = l.columnIndex(QStringLiteral("goodno"));
    const int lotCol = l.columnIndex(QStringLiteral("lotno"));
    for (bool more = l.first(); more; more = l.next()) {
      const Decimal qty = db::toDecimal(l.value(qtyCol));
      const QString goodno = db::toText(l.value(goodCol));
      // A line without quantity or goods code goes neither to opitem nor to stock, which keeps
      // both lists in step. Negative quantities are kept.
      if (qty.isZero() || trimmed(goodno).isEmpty()) continue;
      lines << rowOf(l);
      stock << schema::StockLine{goodno, qty, db::toText(l.value(lotCol))};
    }
    if (keep >= 0) l.go(keep);
  }

  // Everything the transaction decides, kept apart from the bill until it has committed.
  QString tradeno = bill.text(QStringLiteral("tradeno"));
  QString cashino, advanceno;
  QStringList invoices;
  // The referrers may still be filled in by the guard; the customer and the points are final here.
  schema::PointsBill pts{ctmno, bill.text(QStringLiteral("rctmno1")), bill.text(QStringLiteral("rctmno2")), addpoint,
                         bill.num(QStringLiteral("usepoint"))};
  QString refusal, error;

  db::SaveTransaction tx(db_);
  tx.setGuard([&] {
    // Everything the guard fills starts again from the bill, so a guard that is run again does not
    // add to the invoices or keep numbers of an earlier run.
    tradeno = bill.text(QStringLiteral("tradeno"));
    cashino.clear();
    advanceno.clear();
    invoices.clear();
    pts.rctmno1 = bill.text(QStringLiteral("rctmno1"));
    pts.rctmno2 = bill.text(QStringLiteral("rctmno2"));
    // Sorts a counter's answer: a number goes to `into`, a refusal becomes the message the cashier
    // sees, and anything else goes to the error text for the log. The bill and cash receipt
    // numbers deal with Typed before they come here.
    auto taken = [&](const frame::CounterResult& r, QString* into) {
      if (r.ok()) {
        *into = r.number;
        return true;
      }
      if (r.status == frame::CounterStatus::Refused) refusal = r.detail;
      else error = r.detail;
      return false;
    };
    bool typed = !plan.takeBillNumber;
    if (plan.takeBillNumber) {
      const frame::CounterResult r = frame::nextNumber(frame::NumberKind::Bill, frame::CounterMode::Take, date, &db_);
      if (r.status == frame::CounterStatus::Typed) typed = true;
      else if (!taken(r, &tradeno)) return false;
    }
    // A typed number has to be filled in and not yet in outp; both failures give the same message.
    // A number taken from the counter skips this test.
    if (typed) {
      bool stored = false;
      if (!numberStored(db_, tradeno, &stored, &error)) return false;
      if (trimmed(tradeno).isEmpty() || stored) {
        refusal = QString::fromUtf8(kMsgNumberStored);
        return false;
      }
    }
    const frame::CounterResult c =
        frame::nextNumber(frame::NumberKind::CashReceipt, frame::CounterMode::Take, date, &db_);
    if (c.status == frame::CounterStatus::Typed) cashino = tradeno;  // no place to type one: the bill's number
    else if (!taken(c, &cashino)) return false;
    // The advance receipt's counter moves only for a bill with cash points, the same condition
    // under which the preout step writes its row.
    if (!addcash.isZero() &&
        !taken(frame::nextNumber(frame::NumberKind::AdvanceReceipt, frame::CounterMode::Take, date, &db_), &advanceno))
      return false;
    if (plan.invoicePages > 0) {
      invoice::InvoiceNumbers numbers(&db_, plan.taker);
      const QString serial = setting::text(setting::recpsetno);
      // Page order matters: the last number becomes the bill's recpno and the ones before it go to
      // badrecp.
      for (int page = 0; page < plan.invoicePages; ++page) {
        const invoice::BillNumber n = plan.ticket
                                          ? InvoiceTicket::takePage(numbers, serial, tradeno)
                                          : numbers.takeForBill(serial, taxmarkOf(bill.taxKind()), date, tradeno);
        if (!n.ok) {
          // Both texts are kept: the refusal is shown, the detail goes to the log.
          refusal = n.message;
          error = n.detail;
          return false;
        }
        invoices << n.number;
      }
    }
    // Comes last in the guard and before any step, because outp, the points, preout and cprepay
    // all use the referrers in pts.
    return schema::fillReferrers(db_, pts, &error);
  });

  // outp
  tx.addWork([&] {
    Cursor* c = table(OutpRows, &error);
    if (!c) return false;
    c->append();
    // The whole header is copied first and the stamps below are set over it; the other way round
    // the screen's old values would replace them.
    c->fillFrom(head, c->fillMapFrom(bill.header()));
    c->setValue(QStringLiteral("tradeno"), tradeno);
    c->setValue(QStringLiteral("tkname"), QString::fromUtf8(kCheckoutClerk));
    c->setValue(QStringLiteral("rctmno1"), pts.rctmno1);
    c->setValue(QStringLiteral("rctmno2"), pts.rctmno2);
    c->setValue(QStringLiteral("addpoint"), addpoint);
    c->setValue(QStringLiteral("addcash"), addcash);
    c->setValue(QStringLiteral("curtype"), cur);
    c->setValue(QStringLiteral("exrate"), Decimal(1));
    c->setValue(QStringLiteral("moneypay"), receipt.moneypay);
    c->setValue(QStringLiteral("clsmark"), QString());
    c->setValue(QStringLiteral("taxmark"), taxmarkOf(bill.taxKind()));
    // The first argument is cash less total: cash 600 on a total of 500 gives 100, while cash 200
    // with 300 on the card gives -300.
    c->setValue(QStringLiteral("remark"), schema::checkoutRemark(cashpay - total, crdpay, dec));
    c->setValue(QStringLiteral("tradetime"), tradetime);
    // Without an invoice taken, recpno keeps what the copied header held.
    if (!invoices.isEmpty()) c->setValue(QStringLiteral("recpno"), invoices.last());
    return c->write(true, true, &error);
  });
  // opitem, with the cost of a line that has none
  tx.addWork([&] {
    Cursor* c = table(OpitemRows, &error);
    if (!c) return false;
    // Lives for this step only, so costs are read afresh for every save.
    GoodsCosts costs(db_, costByStandard);
    const Cursor::FillMap map = c->fillMapFrom(bill.lines());
    const int tradenoCol = c->columnIndex(QStringLiteral("tradeno")),
              ctmnoCol = c->columnIndex(QStringLiteral("ctmno"));
    const int dateCol = c->columnIndex(QStringLiteral("tradedate")), costCol = c->columnIndex(QStringLiteral("cost"));
    const int goodCol = c->columnIndex(QStringLiteral("goodno"));
    const QVariant tradenoValue(tradeno), ctmnoValue(ctmno), dateValue(date);
    for (const QVariantList& l : lines) {
      c->append();
      c->fillFrom(l, map);
      // Number, customer and date are set over the copied line, since the number may only just
      // have been taken by the guard.
      c->setValue(tradenoCol, tradenoValue);
      c->setValue(ctmnoCol, ctmnoValue);
      c->setValue(dateCol, dateValue);
      // A cost of zero counts as none. It stays zero when the goods is not on file; only a look-up
      // that fails stops the save.
      if (db::toDecimal(c->value(costCol)).isZero()) {
        std::optional<Decimal> cost;
        if (!costs.find(db::keyText(db::toText(c->value(goodCol)), 20), &cost, &error)) return false;
        if (cost) c->setValue(costCol, QVariant::fromValue(*cost));
      }
    }
    return c->write(true, true, &error);
  });
  // goods and dgoods
  tx.addWork([&] {
    schema::StockDocument doc;
    doc.tradedate = date;
    doc.stno = stno;
    doc.lines = stock;
    schema::StockOptions o;
    o.skipMissingGoods = true;
    return schema::postStock(db_, nullptr, &doc, o, &error);
  });
  // cashin
  tx.addWork([&] {
    Cursor* c = table(CashinRows, &error);
    if (!c) return false;
    c->append();
    c->setValue(QStringLiteral("cashino"), cashino);
    c->setValue(QStringLiteral("ctmno"), ctmno);
    c->setValue(QStringLiteral("datadate"), date);
    c->setValue(QStringLiteral("curtype"), cur);
    c->setValue(QStringLiteral("exrate"), Decimal(1));
    c->setValue(QStringLiteral("cashpay"), receipt.cashpay);
    c->setValue(QStringLiteral("checkpay"), receipt.checkpay);
    c->setValue(QStringLiteral("prepay"), receipt.prepay);
    c->setValue(QStringLiteral("totpay"), receipt.totpay);
    c->setValue(QStringLiteral("remark"), QString::fromUtf8(kReceiptRemark));
    return c->write(true, true, &error);
  });
  // cashtra
  tx.addWork([&] {
    Cursor* c = table(CashtraRows, &error);
    if (!c) return false;
    c->append();
    // cashtra ties the receipt to the bill, so it needs the same cashino as the cashin row and the
    // same tradeno as outp.
    c->setValue(QStringLiteral("cashino"), cashino);
    c->setValue(QStringLiteral("tradeno"), tradeno);
    c->setValue(QStringLiteral("tpay"), receipt.linePay);
    return c->write(true, true, &error);
  });
  // ctm: used credit, points
  tx.addWork([&] {
    // Credit is posted only for an amount owed above zero, rounded to the bill's amount decimals;
    // the points are posted for every bill.
    if (debtamt > Decimal(0) && !schema::postUsedCredit(db_, ctmno, debtamt.rounded(dec), &error, skip)) return false;
    return schema::postBillPoints(db_, pts, true, &error, skip);
  });
  // toutp, topitem
  tx.addWork([&] { return plan.heldKey.trimmed().isEmpty() || schema::deleteHeldOrder(db_, plan.heldKey, &error); });
  // preout: cash points become prepaid money of the bonus customer
  tx.addWork([&] {
    // Returning true without writing lets the save go on; a step with nothing to do must not
    // return false, which would fail the whole save.
    if (addcash.isZero()) return true;
    Cursor* c = table(PreoutRows, &error);
    if (!c) return false;
    c->append();
    c->setValue(QStringLiteral("cashino"), advanceno);
    // The money goes to the second referrer in pts, not to the customer of the bill.
    c->setValue(QStringLiteral("ctmno"), pts.rctmno2);
    c->setValue(QStringLiteral("curtype"), cur);
    c->setValue(QStringLiteral("exrate"), Decimal(1));
    c->setValue(QStringLiteral("cashpay"), addcash);
    c->setValue(QStringLiteral("preamt"), addcash);
    c->setValue(QStringLiteral("datadate"), date);
    c->setValue(QStringLiteral("otradeno"), tradeno);
    c->setValue(QStringLiteral("rem"), QString::fromUtf8(kAdvanceRemark));
    if (!c->write(true, true, &error)) return false;
    const schema::AdvanceReceipt a{advanceno, pts.rctmno2, cur, QString(), addcash, Decimal(1)};
    return schema::postAdvanceReceipt(db_, nullptr, &a, dec, &error, skip);
  });
  // cprepay: prepaid money spent by the bill's customer, never more than the balance
  tx.addWork([&] {
    Database::Posting row;  // the bonus customer's balance row, also with nothing to post
    row.table = QStringLiteral("cprepay");
    row.keys = {{QStringLiteral("ctmno"), db::keyText(pts.rctmno2)}, {QStringLiteral("curtype"), cur}};
    row.add = {{QStringLiteral("prepay"), Decimal(0)}};
    row.createIfMissing = true;
    if (!db_.post(row)) {
      error = db_.lastError();
      return false;
    }
    if (prepay.isZero()) return true;
    // Deducts first and checks afterwards. A balance of 300 less 350 leaves -50, so the step fails
    // and the deduction is rolled back with the rest; spending exactly 300 leaves 0 and passes.
    if (!schema::postPrepaid(db_, ctmno, cur, -prepay, Decimal(1), dec, &error, skip)) return false;
    // Read after the update: the row is held until commit, so no other till spends it meanwhile.
    auto rows = Cursor::openByKey(db_, QStringLiteral("cprepay"), QStringLiteral("ctmno"), ctmno, &error);
    if (!rows) return false;
    // The key is the customer alone, so rows of other currencies come along and are left out of
    // the sum.
    Decimal left;
    for (bool more = rows->first(); more; more = rows->next())
      if (db::sameKey(rows->text(QStringLiteral("curtype")), cur, 3)) left += rows->num(QStringLiteral("prepay"));
    if (left.isNegative()) {
      refusal = QString::fromUtf8(kMsgPrepayOver);
      return false;
    }
    return true;
  });
  // badrecp: the invoice numbers of the pages before the last
  tx.addWork([&] {
    if (invoices.size() < 2) return true;
    Cursor* c = table(BadrecpRows, &error);
    if (!c) return false;
    // Stops one short of the end: of three numbers the first two are written here, as pages 1 and
    // 2, and the third is already in outp.recpno.
    for (int i = 0; i + 1 < invoices.size(); ++i) {
      c->append();
      c->setValue(QStringLiteral("recpno"), invoices[i]);
      c->setValue(QStringLiteral("datadate"), date);
      c->setValue(QStringLiteral("rem"), QStringLiteral("銷貨單%1第%2頁發票").arg(trimmed(tradeno)).arg(i + 1));
    }
    return c->write(true, true, &error);
  });

  // Guard and steps run inside this call, while the locals they refer to still exist.
  const db::SaveTransaction::Result r = tx.run();
  // Written rows are stored (or rolled back): the buffers go back to empty for the next bill.
  for (auto& c : tables_)
    if (c) c->revertAll();
  // A number that could not be taken stops the save before any write: no slot was written.
  res.slotCodes = r.refused ? QString(r.code.size(), QLatin1Char('0')) : r.code;
  // The reason noted by the guard or a step is more exact than the transaction's own, which is
  // used only when there is none.
  res.error = error.isEmpty() ? r.error : error;
  // A refusal, whether from the guard or from the prepaid check, is shown as it is; only a failure
  // without one gets the text with the slot digits.
  if (!r.ok) {
    res.message =
        !refusal.isEmpty() ? refusal : db::withFailureReason(saveFailedText(res.slotCodes), r.failure, db_.backend());
    return res;
  }
  res.ok = true;
  res.tradeno = tradeno;
  res.invoiceNumbers = invoices;
  res.cashino = cashino;
  res.advanceno = advanceno;
  // The bill shows what was stored.
  bill.setField(QStringLiteral("tradeno"), tradeno);
  // These repeat the stamps of the outp step from the same locals. A stamp added there that the
  // screen should show has to be set here too.
  bill.setField(QStringLiteral("tkname"), QString::fromUtf8(kCheckoutClerk));
  bill.setField(QStringLiteral("rctmno1"), pts.rctmno1);
  bill.setField(QStringLiteral("rctmno2"), pts.rctmno2);
  bill.setField(QStringLiteral("addpoint"), addpoint);
  bill.setField(QStringLiteral("addcash"), addcash);
  bill.setField(QStringLiteral("curtype"), cur);
  bill.setField(QStringLiteral("exrate"), Decimal(1));
  bill.setField(QStringLiteral("moneypay"), receipt.moneypay);
  bill.setField(QStringLiteral("taxmark"), QVariant(taxmarkOf(bill.taxKind())));
  bill.setField(QStringLiteral("remark"), schema::checkoutRemark(cashpay - total, crdpay, dec));
  bill.setField(QStringLiteral("tradetime"), tradetime);
  if (!invoices.isEmpty()) bill.setField(QStringLiteral("recpno"), invoices.last());
  return res;
}

}  // namespace sp::pos
