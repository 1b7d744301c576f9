/*
 * Edits the lines of a sales document held in the workspace cursors outp_v (header) and opitem_v
 * (lines), and hands the screen back what to show. A typical dialog takes two steps: one method
 * builds a DialogRequest with the name, argument and caller properties, and a matching apply or
 * closed method writes the answer into the current line. Cell handlers test linesOpen() first and
 * return an empty LineAction when it is false. New lines draw their pkno from the header's imaxno,
 * so a key must be had before a row is added. Prices come from LinePricing and totals from
 * DocumentMoney, both working on the same cursor rows.
 */
#include "sales/documents/saleslines.h"

#include <algorithm>

#include "forms/framework/screens/formset.h"
#include "forms/framework/screens/linegrid.h"
#include "forms/framework/search/pickers.h"
#include "frame/data/lookups.h"
#include "frame/data/workspace.h"
#include "frame/messages/msgbox.h"
#include "frame/procedures/format.h"
#include "frame/settings/settingscatalog.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/db/schema.h"
#include "platform/db/values.h"
#include "platform/text/big5.h"
#include "platform/text/literals.h"
#include "schema/line_keys.h"

namespace sp::sales {

namespace st = frame::setting;

namespace {

using sp::text::F;
using sp::text::U;

// Removes every row where pred holds (a removal may leave the cursor on the row removed or the
// next one, so each pass starts from the top; the lists are short).
void removeWhere(db::Cursor& c, const std::function<bool(const db::Cursor&)>& pred) {
  // The outer loop ends only after a full pass in which pred matched no row, so a table without
  // rows costs a single failed first().
  for (bool again = true; again;) {
    again = false;
    for (bool more = c.first(); more; more = c.next()) {
      if (pred(c)) {
        c.remove();
        again = true;
        break;
      }
    }
  }
}

// The clamp keeps the text at exactly one character, which the calculator requests rely on when
// they take at(0): state 12 gives "9" and -1 gives "0".
QString editStateChar(int state) { return QString(QChar(QLatin1Char(char('0' + std::clamp(state, 0, 9))))); }

}  // namespace

// ---- settings ----------------------------------------------------------------------------

LineSettings LineSettings::read(const frame::Globals& g) {
  // The result is a snapshot: SalesLines keeps it for its lifetime, so a setting changed later
  // reaches these flags only through a new LineSettings.
  LineSettings s;
  s.stockPeek = st::stockPeek(g) == st::StockPeek::Shown;
  // This flag and costWarn hold for each value except Silent, while standardCostWarn below needs
  // exactly Warn.
  s.safetyWarn = st::safetyStockWarning(g) != st::SafetyStockWarning::Silent;
  s.costWarn = st::costWarning(g) != st::CostWarning::Silent;
  s.standardCostWarn = st::standardCostWarning(g) == st::StandardCostWarning::Warn;
  // The cost column shows only with "1", so its Enter leads on only then; otherwise the
  // amount cell is the last one shown.
  s.costColumn = st::salesCost(g) == st::SalesCost::UnitCost;
  // When this column is visible it comes last in the row, ahead of the cost column, in the choice
  // lastEnterColumn() makes.
  s.custGoodColumn = st::customerGoodsColumn(g) != st::CustomerGoodsColumn::Hidden;
  // Turns checkGoods() to its barcode branch, which never reaches the prefix search or the adding
  // of new goods; onlineAdd and typedCodes matter only when this is false.
  s.barcodeFirst = !st::off(st::goodmatch, g);
  s.onlineAdd = !st::off(st::goodonlineadd, g);
  s.typedCodes = !st::off(st::goodnoscheme, g);
  s.goodPhoto = st::goodsPhoto(g) == st::GoodsPhoto::Shown;
  s.comboOn = st::comboMarks(g) == st::ComboMarks::FromGoods;
  s.quantityCalc = chooseQuantityCalculator(g);
  s.priceCalc = choosePriceCalculator(g);
  s.dateMode = g.dateMode;
  return s;
}

// ---- the order-line answer ----------------------------------------------------------------

std::optional<OrderLineAnswer> OrderLineAnswer::read(const QString& text, frame::DateMode mode) {
  // Blank text and the no-show answer both mean that nothing was picked; callers must test the
  // optional before they touch the line.
  if (text.trimmed().isEmpty() || text == QLatin1String(forms::kNoShow)) return std::nullopt;
  auto part = [&](int from, int len) { return text::big5Mid(text, from, len); };
  auto num = [&](int from, int len) { return Decimal::fromString(part(from, len).trimmed()); };
  OrderLineAnswer a;
  // The fields lie back to back from position 1, each starting where the last one ended: 1+10=11,
  // 11+20=31, 31+14=45, and so on to the date at 156. Changing one width shifts all the fields
  // after it, and the picker's text has to change with it.
  a.salcno = db::keyText(part(1, 10));
  a.goodno = db::keyText(part(11, 20), 20);
  a.ordered = num(31, 14);
  a.shipped = num(45, 14);
  a.price = num(59, 14);
  a.curtype = db::keyText(part(73, 3), 3);
  a.rem = text::rtrim(part(76, 40));
  a.gnote15 = text::rtrim(part(116, 40));
  a.shipdate = frame::parseDateText(part(156, 10), mode);
  return a;
}

// A QVariant holding a Decimal is taken as it is, so it keeps its exact digits; floating values
// convert directly; the rest, integers included, goes through trimmed text. An invalid variant
// therefore arrives at fromString as empty text.
Decimal decimalOf(const QVariant& v) {
  if (v.metaType() == QMetaType::fromType<Decimal>()) return v.value<Decimal>();
  if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float) return Decimal::fromDouble(v.toDouble());
  return Decimal::fromString(v.toString().trimmed());
}

// Reads the answer from properties that the rows calculator left on the calling form; fromAnswer()
// reads the same five values from a list instead.
RowsAnswer RowsAnswer::fromCaller(const forms::FormSet& caller) {
  RowsAnswer a;
  a.confirmed = caller.prop(F("lCmark")).toBool();
  a.tradeqty = decimalOf(caller.prop(F("lnTradeqty")));
  a.pquan1 = decimalOf(caller.prop(F("lnPquan1")));
  a.pqty1 = decimalOf(caller.prop(F("lnPqty1")));
  a.rem1 = caller.prop(F("lcRm")).toString();
  return a;
}

// The list is positional: confirmed, tradeqty, pquan1, pqty1, rem1. With fewer than five entries
// none is read and the default answer is returned, so a partial list cannot fill half a line.
RowsAnswer RowsAnswer::fromAnswer(const QVariant& answer) {
  RowsAnswer a;
  const QVariantList v = answer.toList();
  if (v.size() < 5) return a;
  a.confirmed = v[0].toBool();
  a.tradeqty = decimalOf(v[1]);
  a.pquan1 = decimalOf(v[2]);
  a.pqty1 = decimalOf(v[3]);
  a.rem1 = v[4].toString();
  return a;
}

// ---- construction ------------------------------------------------------------------------

SalesLines::SalesLines(frame::Workspace& ws, LineSettings settings, MoneyRules money, PricingSettings pricing)
    : ws_(ws),
      header_(ws.cursor(F("outp_v"))),
      lines_(ws.cursor(F("opitem_v"))),
      s_(std::move(settings)),
      money_(std::move(money)),
      pricing_(std::make_unique<LinePricing>(ws.db(), std::move(pricing))) {
  // Both cursors belong to the workspace and are used without a null check from here on, so outp_v
  // and opitem_v must be open before this object is built and stay open while it lives.
  Q_ASSERT(header_ && lines_);
}

// Takes the rules from the settings in force now. The pricing settings get the price decimals of
// those same money rules, so that both round a price alike.
SalesLines::SalesLines(frame::Workspace& ws)
    : SalesLines(ws, LineSettings::read(), MoneyRules::fromSettings(),
                 PricingSettings::read(MoneyRules::fromSettings().priceDecimals)) {}

// Defined here, where LinePricing is a complete type, as the unique_ptr needs in order to delete
// it.
SalesLines::~SalesLines() = default;

// Builds a new calculator over the live cursors on each call, with lookups taken from the
// workspace at that moment; it is cheap to reason about because nothing is cached between calls.
DocumentMoney SalesLines::money() { return DocumentMoney(*header_, *lines_, money_, MoneyLookups::fromWorkspace(ws_)); }

PricingHeader SalesLines::pricingHeader() const {
  return PricingHeader{header_->text(F("ctmno")), header_->num(F("exrate")), header_->num(F("discrate"))};
}

// PricedLine is a copy of the current row: pricing changes the copy and putPriced() writes it
// back. The line cursor must not move between the two, or the result lands on another row.
PricedLine SalesLines::currentPriced() const { return PricedLine::fromCursor(*lines_); }

void SalesLines::putPriced(const PricedLine& l) { l.toCursor(*lines_); }

// Gives an invalid QVariant both for a blank code and for goods that are not found, so callers see
// one empty case.
QVariant SalesLines::goodsValue(const QString& goodno, const QString& field) const {
  if (goodno.trimmed().isEmpty()) return {};
  const frame::LookupRow row = frame::getrow(F("goods"), {F("goodno")}, {goodno}, ws_);
  return row.found ? row.value(field) : QVariant();
}

int SalesLines::comboMarkOf(const QString& goodno) const {
  if (goodno.trimmed().isEmpty()) return 0;
  return static_cast<int>(frame::getrow(F("goods"), {F("goodno")}, {goodno}, ws_).num(F("cobmk")).toLongLong());
}

bool SalesLines::goodsExists(const QString& goodno) const {
  if (goodno.trimmed().isEmpty()) return false;
  return frame::getrow(F("goods"), {F("goodno")}, {goodno}, ws_).found;
}

// A hook given by the caller replaces the standard message box, and its return value is compared
// with the same kMsgYes.
int SalesLines::ask(const GoodsEntryHooks& hooks, const QString& text) const {
  return hooks.ask ? hooks.ask(text) : frame::msgbox(text);
}

// Asks for the key after the header's imaxno and stores it there at once, so that the next call
// continues from it. On failure imaxno stays as it was and the message is filled. A key taken is
// not handed back when its line is deleted, which keeps pkno values from being reused.
std::optional<int> SalesLines::takeKey(QString* message) {
  const auto key = schema::nextLineKey(static_cast<int>(header_->integer(F("imaxno"))), message);
  if (key) header_->setValue(F("imaxno"), *key);
  return key;
}

// Works only under per-currency money rules. The product is rounded to the decimals of the
// document's currency: 3 at 1.254 with two decimals gives 3.762, stored as 3.76.
void SalesLines::lineAmount() {
  if (!money_.perCurrency || lines_->eof()) return;
  DocumentMoney m = money();
  const int d = m.currencyDecimals();
  lines_->setValue(F("gamount"), (lines_->num(F("tradeqty")) * lines_->num(F("saleprice"))).rounded(d));
}

// ---- keys and numbers --------------------------------------------------------------------

LineAction SalesLines::enterLineNumber() {
  LineAction a;
  if (!linesOpen() || lines_->eof()) return a;
  if (lines_->num(F("line_no")).isZero()) {
    // position() counts from 0, so the third row gets line number 3. A number that is already set
    // is left alone.
    lines_->setValue(F("line_no"), lines_->position() + 1);
    a.changed = true;
  }
  // Zero means the line has no key yet. When no key can be had, the message goes out but a line
  // number set above still stands and is reported as a change.
  if (lines_->integer(F("pkno")) == 0) {
    QString msg;
    if (const auto key = takeKey(&msg)) {
      lines_->setValue(F("pkno"), *key);
      a.changed = true;
    } else {
      a.messages << msg;
    }
  }
  return a;
}

LineAction SalesLines::appendLine() {
  LineAction a;
  if (!linesOpen()) return a;
  QString msg;
  // The key comes before the row, so that a refusal leaves the document without an unkeyed line.
  const auto key = takeKey(&msg);
  if (!key) {
    a.messages << msg;
    return a;
  }
  lines_->append();
  lines_->setValue(F("pkno"), *key);
  a.changed = true;
  return a;
}

LineAction SalesLines::insertLine() {
  LineAction a;
  if (!linesOpen()) return a;
  QString msg;
  const auto key = takeKey(&msg);
  if (!key) {
    a.messages << msg;
    return a;
  }
  // The row goes in below the current one but still takes the next free key, so pkno shows the
  // order of creation and not the order on the screen.
  forms::LineOps::insertAfterCurrent(*lines_);
  lines_->setValue(F("pkno"), *key);
  a.changed = true;
  a.focusColumn = kColLineNo;
  return a;
}

LineAction SalesLines::deleteLine() {
  LineAction a;
  if (!linesOpen() || lines_->eof()) return a;
  // The renumbering choice is read from the settings at the moment of deletion, unlike the flags
  // kept in s_. The totals follow afterwards, since they must no longer count the removed row.
  forms::LineOps::deleteCurrent(*lines_, st::deleteRenumber() == st::DeleteRenumber::Renumber);
  money().applySubtotal();
  a.changed = true;
  return a;
}

LineAction SalesLines::copyLine() {
  LineAction a;
  if (!linesOpen() || lines_->eof()) return a;
  QString msg;
  const auto key = takeKey(&msg);
  if (!key) {
    a.messages << msg;
    return a;
  }
  QVariantList values;
  // The whole row is saved before last() and append() move the cursor off it; afterwards the
  // source line could no longer be read from here.
  for (int i = 0; i < lines_->columnCount(); ++i) values << lines_->value(i);
  lines_->last();
  const Decimal lastNo = lines_->num(F("line_no"));
  lines_->append();
  for (int i = 0; i < values.size(); ++i) lines_->setValue(i, values[i]);
  lines_->setValue(F("pkno"), *key);
  lines_->setValue(F("line_no"), lastNo + Decimal(1));
  a.changed = true;
  a.focusColumn = kColLineNo;
  return a;
}

// Keys the lines through the schema helper, which works on the header and line cursors directly
// and so does not pass through takeKey().
bool SalesLines::keyAllLines(QString* message) { return schema::assignLineKeys(*header_, *lines_, message); }

void SalesLines::renumber() { forms::LineOps::renumber(*lines_); }

// ---- bulk add ------------------------------------------------------------------------------

std::unique_ptr<db::Cursor> SalesLines::bulkAddTable() {
  // The table holds the tick column, then the goods fields when the registry knows that table,
  // then the entry columns that applyBulkAdd() prices and copies into the lines.
  QList<db::FieldDef> cols{db::N(F("chktype"), 1, 0)};
  if (const db::TableDef* goods = db::Registry::instance().table(F("goods"), F("ST"))) cols << goods->fields;
  cols << db::N(F("tradeqty"), 13, 3) << db::N(F("saleprice2"), 14, 4) << db::N(F("saleprice"), 14, 4)
       << db::I(F("pkno"));
  return db::Cursor::inMemory(cols);
}

LineAction SalesLines::applyBulkAdd(db::Cursor& table) {
  LineAction a;
  if (!linesOpen()) return a;
  if (table.isEmpty()) {
    a.messages << U(kNoBulkRows);
    return a;
  }
  // Only ticked rows remain, and from here on count() is the number of lines to add. If none was
  // ticked the run continues: no line is added, but the clean-up and totals below still take
  // place.
  removeWhere(table, [](const db::Cursor& c) { return c.num(F("chktype")).isZero(); });
  // Keys for every row first: a bulk add that cannot key all its rows adds none.
  const int count = table.count();
  const int imaxno = static_cast<int>(header_->integer(F("imaxno")));
  if (count > 0) {
    QString msg;
    // Asking for the last key needed proves the whole range. With imaxno 12 and 3 rows the call
    // starts from 14 and tests 15; the rows then take 13, 14 and 15. This comes before the
    // document's lines are touched, so a refusal leaves them unchanged.
    if (!schema::nextLineKey(imaxno + count - 1, &msg)) {
      a.messages << msg;
      return a;
    }
  }
  for (bool more = table.first(); more; more = table.next()) {
    // Price and rate are cleared before the pricing call, so that values left in the table do not
    // pass for priced ones. The list price stands in only where saleprice2 is zero.
    table.setValue(F("saleprice"), Decimal(0));
    table.setValue(F("discrate"), Decimal(0));
    if (table.num(F("saleprice2")).isZero()) table.setValue(F("saleprice2"), table.num(F("listprice")));
  }
  pricing_->bulkPriceTicked(table, pricingHeader());

  // Lines without goods or quantity go.
  removeWhere(*lines_, [](const db::Cursor& c) {
    return c.text(F("goodno")).trimmed().isEmpty() || c.num(F("tradeqty")).isZero();
  });

  static const char* const kTaken[] = {"goodno", "tradeqty", "saleprice", "saleprice2", "discrate", "cost",
                                       "unit",   "punit1",   "punit2",    "pquan1",     "pquan2",   "cobmk"};
  // Starts at the old imaxno and is raised before each use. With no rows it keeps that value, and
  // the header is written back unchanged.
  int key = imaxno;
  for (bool more = table.first(); more; more = table.next()) {
    lines_->append();
    for (const char* f : kTaken) lines_->setValue(F(f), table.value(F(f)));
    lines_->setValue(F("pkno"), ++key);
  }
  header_->setValue(F("imaxno"), key);

  // Removed and added rows leave gaps in line_no, so the numbers are rebuilt before the totals are
  // worked out.
  renumber();
  money().applySubtotal();
  if (s_.comboOn) {
    // Goes over the earlier lines as well as the new ones, so a combo mark that was kept by hand
    // on an older line is replaced by that of its goods.
    for (bool more = lines_->first(); more; more = lines_->next()) {
      lines_->setValue(F("cobmk"), comboMarkOf(lines_->text(F("goodno"))));
    }
  }
  lines_->first();
  a.changed = true;
  return a;
}

DialogRequest SalesLines::bulkAddDialog() {
  DialogRequest r;
  if (!linesOpen()) return r;
  // The workspace owns the table from here, which lets the dialog find it by alias;
  // bulkAddClosed() must follow to read and close it. The line cursor is selected again because
  // another table has just been opened.
  ws_.adopt(bulkAddTable(), F(kBulkAlias));
  ws_.select(F("opitem_v"));
  r.name = F("opgoodadd");
  r.argument = QVariantList{QString(), F(kBulkAlias)};
  r.callerProps.insert(F("cOldaliasy"), F(kBulkAlias));
  return r;
}

// Runs after the dialog whatever its outcome. The table is closed even when applyBulkAdd()
// refused, so that the next bulk add starts with a new one.
LineAction SalesLines::bulkAddClosed() {
  LineAction a;
  db::Cursor* table = ws_.cursor(F(kBulkAlias));
  if (table) a = applyBulkAdd(*table);
  ws_.close(F(kBulkAlias));
  ws_.select(F("opitem_v"));
  return a;
}

// ---- whole-document rate and discount line --------------------------------------------

LineAction SalesLines::applyWholeDocumentRate(const QString& answer) {
  LineAction a;
  if (!linesOpen()) return a;
  // When the money rules do not take the answer, nothing is reported as changed and the cursor is
  // not sent to the top.
  if (!money().applyLineRate(answer)) return a;
  lines_->first();
  a.changed = true;
  return a;
}

DialogRequest SalesLines::discountLineDialog() {
  DialogRequest r;
  if (!linesOpen()) return r;
  // On refusal the text goes straight into the request and the name stays empty, so there is no
  // dialog to open.
  if (!money().discountLineAllowed(&r.refusal)) return r;
  r.name = F("getdiscount");
  return r;
}

LineAction SalesLines::applyDiscountLine(const QString& answer) {
  LineAction a;
  if (!linesOpen()) return a;
  QString msg;
  const auto result = money().addDiscountLine(answer, &msg);
  // An answer that adds no line and gives no message ends as an empty action, so the user sees
  // nothing.
  if (result == DocumentMoney::DiscountResult::Added) a.changed = true;
  else if (!msg.isEmpty()) a.messages << msg;
  return a;
}

// ---- cells -----------------------------------------------------------------------------

LineAction SalesLines::enterQuantity() {
  LineAction a;
  if (!linesOpen() || lines_->eof()) return a;
  const QString goodno = lines_->text(F("goodno"));
  if (goodno.trimmed().isEmpty()) return a;
  PricedLine l = currentPriced();
  // The defaults are worked out on a copy of the row and written back before the stock message is
  // built. A line without goods has returned above, since there is nothing to look up.
  pricing_->lineDefaults(l, pricingHeader());
  putPriced(l);
  a.changed = true;
  if (s_.stockPeek) {
    const frame::LookupRow g = frame::getrow(F("goods"), {F("goodno")}, {goodno}, ws_);
    const int qd = money_.qtyDecimals;
    a.messages << U("S目前庫存:") + CalcTexts::slot(g.num(F("quantity")), 14, qd) + F("\n\n") + U("安全庫存:") +
                      CalcTexts::slot(g.num(F("safeqty")), 14, qd);
  }
  return a;
}

LineAction SalesLines::leaveQuantity() {
  LineAction a;
  if (!linesOpen()) return a;
  DocumentMoney m = money();
  // The current line's subtotal comes first, then the quantity total over the document, as the
  // quantity just left affects both.
  m.applySubtotalForCurrentLine();
  m.applyQuantityTotal();
  a.changed = true;
  return a;
}

LineAction SalesLines::enterPrice() {
  LineAction a;
  // The warning belongs to edit state 1 alone; in other states the goods are not even looked up.
  if (!linesOpen() || lines_->eof() || editState_ != 1 || !s_.safetyWarn) return a;
  const frame::LookupRow g = frame::getrow(F("goods"), {F("goodno")}, {lines_->text(F("goodno"))}, ws_);
  if (!g.found) return a;
  // The test is strict. With 10 in stock and a safety stock of 7, a quantity of 4 leaves 6 and
  // warns, while 3 leaves exactly 7 and does not. The message does not block the entry.
  if (g.num(F("quantity")) - lines_->num(F("tradeqty")) < g.num(F("safeqty"))) a.messages << U(kSafetyStockWarning);
  return a;
}

LineAction SalesLines::leavePrice() {
  LineAction a;
  if (!linesOpen()) return a;
  money().applySubtotalForCurrentLine();
  a.changed = true;
  // Compared with the cost stored on the line itself; enterAmount() compares with the standard
  // cost of the goods. An equal price gives no warning, and a lower one is kept all the same.
  if (!lines_->eof() && s_.costWarn && lines_->num(F("saleprice")) < lines_->num(F("cost")))
    a.messages << U(kBelowCostWarning);
  return a;
}

LineAction SalesLines::enterAmount() {
  LineAction a;
  if (!linesOpen() || lines_->eof() || !s_.standardCostWarn) return a;
  const frame::LookupRow g = frame::getrow(F("goods"), {F("goodno")}, {lines_->text(F("goodno"))}, ws_);
  if (g.found && lines_->num(F("saleprice")) < g.num(F("scost"))) a.messages << U(kBelowStandardCostWarning);
  return a;
}

// The customer goods column wins over the cost column, and the amount is last when neither is
// shown. enterKey() depends on this matching the visible layout.
int SalesLines::lastEnterColumn() const {
  if (s_.custGoodColumn) return kColCustGoodno;
  return s_.costColumn ? kColCost : kColAmount;
}

// No value means that the key is not handled here, which differs from an empty action.
std::optional<LineAction> SalesLines::enterKey(int column) {
  if (!linesOpen() || column != lastEnterColumn()) return std::nullopt;
  LineAction a;
  // Positions count from 0, so with 3 rows position 2 is the last and Enter adds a line; an empty
  // document gets its first line the same way. On earlier rows the cursor only steps down.
  if (lines_->eof() || lines_->position() >= lines_->count() - 1) {
    a = appendLine();
    if (!a.messages.isEmpty()) return a;
  } else {
    lines_->next();
  }
  a.focusColumn = kColLineNo;
  return a;
}

DialogRequest SalesLines::lineRemarkDialog() const {
  // Opens in any state; the dialog keeps its inputs closed outside adding and editing.
  DialogRequest r;
  if (lines_->eof()) return r;
  r.name = F("opitemrem");
  r.argument = editState_;
  return r;
}

// ---- order-number cell -------------------------------------------------------------------

DialogRequest SalesLines::shipDateDialog() const {
  DialogRequest r;
  if (!linesOpen() || lines_->eof()) return r;
  r.name = F("getshipdate");
  return r;
}

DialogRequest SalesLines::orderPicker() const {
  DialogRequest r;
  if (!linesOpen()) return r;
  const QString ctmno = header_->text(F("ctmno"));
  // Order lines are picked per customer, so without a customer code the request carries a refusal
  // and no dialog name.
  if (ctmno.trimmed().isEmpty()) {
    r.refusal = U(kNeedCustomer);
    return r;
  }
  // The second order-line picker answers as the first one does; one picker serves both.
  r.name = F("seeksi");
  r.argument = lines_->text(F("salcno"));
  r.callerProps.insert(F("cCtmtemp"), ctmno);
  return r;
}

LineAction SalesLines::applyOrderLine(const QVariant& answer) {
  LineAction a;
  if (!linesOpen() || forms::isNoShow(answer)) return a;
  const QString text = answer.toString();
  const auto line = OrderLineAnswer::read(text, s_.dateMode);
  if (!line) return a;
  // Checked before a row may be appended, so that an order in another currency leaves no empty
  // line behind.
  if (!db::sameKey(line->curtype, header_->text(F("curtype")), 3)) {
    a.messages << U(kOtherCurrency);
    return a;
  }
  if (lines_->eof()) {
    a = appendLine();
    if (!a.messages.isEmpty()) return a;
  }
  lines_->setValue(F("salcno"), line->salcno);
  lines_->setValue(F("goodno"), line->goodno);
  // Takes what is still to be delivered: 100 ordered with 40 shipped puts 60 on the line.
  lines_->setValue(F("tradeqty"), line->ordered - line->shipped);
  lines_->setValue(F("saleprice"), line->price.rounded(money_.priceDecimals));
  lines_->setValue(F("shipdate"), line->shipdate);
  lines_->setValue(F("rem"), line->rem);
  lines_->setValue(F("gnote15"), line->gnote15);
  // Must follow the quantity and the rounded price, since the amount is computed from the two
  // cells just written.
  lineAmount();
  if (s_.comboOn) {
    lines_->setValue(F("cobmk"), comboMarkOf(line->goodno));
  }
  a.changed = true;
  a.focusColumn = kColGoodno;
  return a;
}

// ---- goods-code cell -------------------------------------------------------------------

DialogRequest SalesLines::goodsQuery() const {
  DialogRequest r;
  if (!linesOpen() || lines_->eof()) return r;
  r.name = F("getgoods");
  r.callerProps.insert(F("cSelctmno"), header_->text(F("ctmno")));
  r.callerProps.insert(F("cSelgoodno"), QString(20, QLatin1Char(' ')));
  return r;
}

// Stores the code and sends the focus back to the goods cell; pricing is left to goodsLeft().
LineAction SalesLines::takeQueriedGoods(const QString& code) {
  LineAction a;
  if (!linesOpen() || lines_->eof() || code.trimmed().isEmpty()) return a;
  lines_->setValue(F("goodno"), db::keyText(code, 20));
  a.changed = true;
  a.focusColumn = kColGoodno;
  return a;
}

// Unknown goods and goods without a path both show the placeholder picture, so the caller never
// gets an empty path.
QString SalesLines::photoOf(const QString& goodno) const {
  const QString path = goodsValue(goodno, F("photopath")).toString().trimmed();
  return path.isEmpty() ? F(kNoPhoto) : path;
}

LineAction SalesLines::goodsFocused() const {
  LineAction a;
  if (!linesOpen() || lines_->eof() || !s_.goodPhoto) return a;
  const QString goodno = lines_->text(F("goodno"));
  a.photoCaption = goodno;
  a.photo = photoOf(goodno);
  return a;
}

// Tries the ways to recognise a typed code in a fixed order, and the first branch that applies
// decides. With barcodeFirst it is barcode, then goods code, then refusal. Otherwise it is goods
// code, then prefix search when fuzzySeek is on, and only without that search the offer to add new
// goods.
GoodsCheck SalesLines::checkGoods(const QString& typed, bool fromPicker, const GoodsEntryHooks& hooks) {
  GoodsCheck c;
  if (!linesOpen()) return c;
  auto accept = [&](const QString& code) {
    c.accepted = true;
    c.goodno = text::rtrim(code);
    // The accepted code also goes into the line, and it may differ from what was typed, so callers
    // should use the returned goodno.
    if (!lines_->eof()) lines_->setValue(F("goodno"), c.goodno);
    return c;
  };
  auto refuse = [&](const char* msg) {
    if (msg) c.messages << U(msg);
    return c;
  };
  const QString code = text::rtrim(typed);
  // A code from the picker is taken without a lookup, and a blank one is accepted so that the cell
  // can be left empty.
  if (fromPicker || code.trimmed().isEmpty()) return accept(code);

  if (s_.barcodeFirst) {
    const frame::LookupRow byBarcode = frame::getrow(F("goods"), {F("gbarcode")}, {code}, ws_);
    // The barcode is exchanged for the goods code: the line stores goodno and never the barcode.
    if (byBarcode.found) return accept(byBarcode.text(F("goodno")));
    if (goodsExists(code)) return accept(code);
    return refuse(kGoodsMissingNoAdd);
  }
  if (goodsExists(code)) return accept(code);
  if (s_.fuzzySeek) {
    db::Database& d = ws_.db();
    const QString prefix = code.trimmed();
    QString err;
    auto hits = db::Cursor::openTable(d, F("goods"), db::Buffering::Row, &err, d.startsWith(F("\"goodno\""), F("?")),
                                      {prefix, prefix}, {F("goodno")});
    QList<db::FieldDef> cols;
    for (const char* f : {"goodno", "goodname", "spec", "unit"}) {
      // A column goes into the pick list only if the query result has it, and the copy below goes
      // by those same names.
      const int i = hits ? hits->columnIndex(F(f)) : -1;
      if (i >= 0) cols << hits->column(i).type;
    }
    if (hits) {
      const int q = hits->columnIndex(F("quantity"));
      if (q >= 0) cols << hits->column(q).type;
    }
    auto list = db::Cursor::inMemory(cols);
    if (hits) {
      for (bool more = hits->first(); more; more = hits->next()) {
        // Tests the prefix again in memory with case observed, so the list holds only codes that
        // begin exactly as typed.
        if (!hits->text(F("goodno")).startsWith(prefix)) continue;
        list->append();
        for (const db::FieldDef& f : cols) list->setValue(f.name, hits->value(f.name));
      }
    }
    // A single match is unambiguous and is taken without asking.
    if (list->count() == 1) {
      list->first();
      return accept(list->text(F("goodno")));
    }
    list->first();
    // Stays blank until the hook picks something, and accept() trims blanks to an empty code.
    QString chosen(20, QLatin1Char(' '));
    if (hooks.pickGoods) {
      // The list moves into the workspace, so the pointer is good only until close(); the choice
      // is copied into a QString before that.
      db::Cursor* shown = ws_.adopt(std::move(list), F(kPrefixGoodsAlias));
      chosen = hooks.pickGoods(*shown);
      ws_.close(F(kPrefixGoodsAlias));
      ws_.select(F("opitem_v"));
    }
    return accept(chosen);
  }
  if (!s_.onlineAdd) return refuse(kGoodsMissing);
  if (s_.typedCodes) {
    // A No from the user refuses without a further message, because the question has already told
    // them the code is missing.
    if (ask(hooks, U(kAskAddGoods)) != frame::kMsgYes) return refuse(nullptr);
    // The code that counts is the one the add dialog returns, which can differ from the typed one.
    const QString saved = hooks.addGoods ? hooks.addGoods(code) : QString();
    return accept(saved);
  }
  return refuse(kGoodsMissingNoAdd);
}

LineAction SalesLines::goodsLeft(const GoodsEntryHooks& hooks) {
  LineAction a;
  if (!linesOpen() || lines_->eof()) return a;
  const QString goodno = lines_->text(F("goodno"));
  if (s_.goodPhoto) {
    a.photoCaption = goodno;
    a.photo = photoOf(goodno);
  }
  if (goodno.trimmed().isEmpty()) return a;
  if (s_.comboOn) {
    const int mark = comboMarkOf(goodno);
    // The question comes only when the mark of the goods differs from that of the line. After a No
    // the line keeps its own mark, and the same question returns the next time the cell is left.
    if (mark != lines_->num(F("cobmk")).toLongLong()) {
      if (ask(hooks, U(kAskComboMark)) == frame::kMsgYes) {
        lines_->setValue(F("cobmk"), mark);
        a.changed = true;
      }
    }
  }
  PricedLine l = currentPriced();
  // Pricing starts from the row as it stands, with the customer, exchange rate and discount rate
  // of the header, and the result replaces the row's priced fields.
  pricing_->goodsEntered(l, pricingHeader());
  putPriced(l);
  a.changed = true;
  return a;
}

// ---- calculators -----------------------------------------------------------------------

DialogRequest SalesLines::quantityCalculator() const {
  DialogRequest r;
  if (!linesOpen() || lines_->eof()) return r;
  const QuantityCalculatorChoice& choice = s_.quantityCalc;
  // Settings that name no calculator bring their own refusal text, which is passed on in place of
  // a dialog.
  if (!choice.calculator) {
    r.refusal = choice.refusal;
    return r;
  }
  const db::Cursor& l = *lines_;
  CalcTexts::QuantityRequest q;
  q.goodno = l.text(F("goodno"));
  q.factors = {l.num(F("pqty1")), l.num(F("pqty2")), l.num(F("pqty4")), l.num(F("pquan1")), l.num(F("pquan2"))};
  q.punit1 = l.text(F("punit1"));
  q.punit2 = l.text(F("punit2"));
  q.unit = l.text(F("unit"));
  q.tradeqty = l.num(F("tradeqty"));
  q.editState = editStateChar(editState_).at(0);
  // Each calculator reads a different argument: the first two get a packed text with quantity,
  // units and factors, while the rows one gets only the line's rem1. Their answers return through
  // applyQuantityAnswer() or applyRowsAnswer().
  switch (*choice.calculator) {
    case QuantityCalculator::ThreeUnit:
      r.name = F("getoqty");
      r.argument = CalcTexts::threeUnitRequest(q, money_.qtyDecimals);
      break;
    case QuantityCalculator::Formula:
      r.name = F("getoqtyw");
      r.argument = CalcTexts::formulaRequest(q, factorDecimals(st::quantityFactors()));
      break;
    case QuantityCalculator::Rows:
      r.name = F("getoqtyf");
      r.argument = l.text(F("rem1"));
      break;
  }
  return r;
}

LineAction SalesLines::applyQuantityAnswer(const QString& answer) {
  LineAction a;
  if (!linesOpen() || lines_->eof()) return a;
  // Set before the answer is read, so a cancelled calculator also returns the user to the quantity
  // cell, with the line unchanged.
  a.focusColumn = kColQuantity;
  const auto q = CalcTexts::readQuantityAnswer(answer);
  if (!q) return a;
  lines_->setValue(F("tradeqty"), q->quantity);
  // The factors are stored with the quantity they produced, so that reopening the calculator
  // starts from the same figures.
  lines_->setValue(F("pqty1"), q->factors.pqty1);
  lines_->setValue(F("pqty2"), q->factors.pqty2);
  lines_->setValue(F("pqty4"), q->factors.pqty4);
  lines_->setValue(F("pquan1"), q->factors.pquan1);
  lines_->setValue(F("pquan2"), q->factors.pquan2);
  a.changed = true;
  return a;
}

LineAction SalesLines::applyRowsAnswer(const RowsAnswer& answer) {
  LineAction a;
  if (!linesOpen() || lines_->eof()) return a;
  a.focusColumn = kColQuantity;
  // An unconfirmed answer may still carry figures; they are dropped here and only the focus is
  // returned.
  if (!answer.confirmed) return a;
  lines_->setValue(F("tradeqty"), answer.tradeqty);
  lines_->setValue(F("pquan1"), answer.pquan1);
  lines_->setValue(F("pqty1"), answer.pqty1);
  lines_->setValue(F("rem1"), answer.rem1);
  a.changed = true;
  return a;
}

DialogRequest SalesLines::priceCalculator() const {
  DialogRequest r;
  if (!linesOpen() || lines_->eof()) return r;
  const db::Cursor& l = *lines_;
  // The discount calculator needs no more than the line's rate. The other one multiplies, so it
  // gets the factors and a base price looked up for these goods and this customer.
  if (s_.priceCalc == PriceCalculator::Discount) {
    r.name = F("getprice");
    r.argument = QVariant::fromValue(l.num(F("discrate")));
    return r;
  }
  CalcTexts::PriceRequest p;
  p.goodno = l.text(F("goodno"));
  p.factors = {l.num(F("pqty1")), l.num(F("pqty2")), l.num(F("pqty4")), l.num(F("pquan1")), l.num(F("pquan2"))};
  p.listPrice = pricing_->multiplicationBase(p.goodno, header_->text(F("ctmno")));
  p.editState = editStateChar(editState_).at(0);
  r.name = F("getpricew");
  r.argument = CalcTexts::priceRequest(p, factorDecimals(st::priceFactors()), money_.priceDecimals);
  return r;
}

// The dialog name decides how the answer is read, as the two calculators return different fields:
// a price with a rate, or a price with factors. Another name changes nothing but the focus.
LineAction SalesLines::applyPriceAnswer(const QString& dialog, const QString& answer) {
  LineAction a;
  if (!linesOpen() || lines_->eof()) return a;
  a.focusColumn = kColPrice;
  if (dialog.compare(F("getprice"), Qt::CaseInsensitive) == 0) {
    const auto d = CalcTexts::readDiscountAnswer(answer);
    if (!d) return a;
    lines_->setValue(F("saleprice"), d->price);
    lines_->setValue(F("discrate"), d->rate);
    a.changed = true;
  } else if (dialog.compare(F("getpricew"), Qt::CaseInsensitive) == 0) {
    const auto p = CalcTexts::readPriceAnswer(answer);
    if (!p) return a;
    lines_->setValue(F("saleprice"), p->price);
    lines_->setValue(F("pqty1"), p->factors.pqty1);
    lines_->setValue(F("pqty2"), p->factors.pqty2);
    lines_->setValue(F("pqty4"), p->factors.pqty4);
    lines_->setValue(F("pquan1"), p->factors.pquan1);
    lines_->setValue(F("pquan2"), p->factors.pquan2);
    a.changed = true;
  }
  return a;
}

std::unique_ptr<db::Cursor> SalesLines::earlierPrices(QString* error) const {
  db::Database& d = ws_.db();
  const db::TableDef* ctm = d.tableDef(F("ctm"));
  const db::TableDef* opitem = d.tableDef(F("opitem"));
  // The order of these columns must match the SELECT below, because the rows are copied by index.
  QList<db::FieldDef> cols{db::D(F("tradedate")), db::C(F("tradeno"), 10), db::C(F("ctmno"), 10)};
  const db::FieldDef* name = ctm ? ctm->field(F("ctmname")) : nullptr;
  cols << (name ? *name : db::C(F("ctmname"), 50));
  cols << db::N(F("saleprice"), 14, 4) << db::N(F("tradeqty"), 13, 3);
  auto list = db::Cursor::inMemory(cols);
  // Without a current line or the table definitions the result is an empty list, not null, so the
  // dialog can still open on it.
  if (lines_->eof() || !opitem || !ctm) return list;
  const QString goodno = text::rtrim(lines_->text(F("goodno")));
  const QString ctmno = text::rtrim(header_->text(F("ctmno")));

  struct Row {
    QDate date;
    QVariantList values;
    int order;
  };
  QList<Row> rows;
  auto readFrom = [&](const QString& table) {
    const db::TableDef* t = d.tableDef(table);
    if (!t) return;
    const bool temp = t->database.compare(F("TEMP"), Qt::CaseInsensitive) == 0;
    // A table that does not exist in the database is skipped without an error. TEMP tables bypass
    // the check.
    if (!temp && !d.tableExists(t->database, t->name)) return;
    // The name comes from a subquery limited to one row, so a sale is listed once and still
    // appears when its customer is not found. COALESCE puts undated sales last, and _rowid puts
    // the newer of two equal dates first.
    const QString sql =
        QStringLiteral(
            "SELECT o.\"tradedate\", o.\"tradeno\", o.\"ctmno\", "
            "(SELECT c.\"ctmname\" FROM %2 c WHERE c.\"ctmno\" = o.\"ctmno\" LIMIT 1), o.\"saleprice\", o.\"tradeqty\" "
            "FROM %1 o WHERE o.\"goodno\" = ? AND o.\"ctmno\" = ? "
            "ORDER BY COALESCE(o.\"tradedate\", '') DESC, o.\"_rowid\" DESC")
            .arg(d.qualified(*t), d.qualified(*ctm));
    QString err;
    auto found = db::Cursor::fromQuery(d, sql, {goodno, ctmno}, cols, &err);
    if (!found) {
      // A failed read reports its text and adds no rows, while rows from the other table stay in
      // the list.
      if (error) *error = err;
      return;
    }
    for (bool more = found->first(); more; more = found->next()) {
      Row r;
      r.date = found->date(F("tradedate"));
      for (int i = 0; i < found->columnCount(); ++i) r.values << found->value(i);
      r.order = rows.size();
      rows << r;
    }
  };
  readFrom(F("opitem"));
  if (pricing_->settings().salesArchive) readFrom(F("hopitem"));
  // Merges the current and archived sales by date, newest first. The sort has to be stable: on
  // equal dates it keeps the query's order, with opitem rows ahead of those from hopitem.
  std::stable_sort(rows.begin(), rows.end(), [](const Row& x, const Row& y) { return x.date > y.date; });
  for (const Row& r : rows) {
    list->append();
    for (int i = 0; i < r.values.size(); ++i) list->setValue(i, r.values[i]);
  }
  list->first();
  return list;
}

LineAction SalesLines::applyEarlierPrice(const Decimal& nSaleprice) {
  LineAction a;
  if (!linesOpen() || lines_->eof()) return a;
  a.focusColumn = kColPrice;
  // Compared before rounding, since the cancel value must match exactly and is never to be stored
  // as a price.
  if (nSaleprice == Decimal::fromString(F(kLookPriceCancel))) return a;
  // Kept at the price decimals, so that the amount works on the price the cell shows.
  lines_->setValue(F("saleprice"), nSaleprice.rounded(money_.priceDecimals));
  a.changed = true;
  return a;
}

DialogRequest SalesLines::earlierPricesDialog(QString* error) {
  DialogRequest r;
  if (!linesOpen() || lines_->eof()) return r;
  auto list = earlierPrices(error);
  if (!list) return r;
  ws_.adopt(std::move(list), F(kEarlierPricesAlias));
  r.name = F("lookprice");
  // The property starts at the cancel value, so closing the dialog without a choice reads as a
  // cancel.
  r.callerProps.insert(F("nSaleprice"), QVariant::fromValue(Decimal::fromString(F(kLookPriceCancel))));
  return r;
}

LineAction SalesLines::earlierPricesClosed(const QVariant& nSaleprice) {
  // Closed before the answer is examined, so the list is released on a cancel too.
  ws_.close(F(kEarlierPricesAlias));
  ws_.select(F("opitem_v"));
  // A variable the dialog never set is no choice.
  const bool unset = !nSaleprice.isValid() || (nSaleprice.metaType() != QMetaType::fromType<Decimal>() &&
                                               nSaleprice.toString().trimmed().isEmpty());
  // Blank text would otherwise go through decimalOf() and be applied as if it were a chosen price.
  // A Decimal counts as set whatever its value, zero included.
  if (unset) return applyEarlierPrice(Decimal::fromString(F(kLookPriceCancel)));
  return applyEarlierPrice(decimalOf(nSaleprice));
}

}  // namespace sp::sales
