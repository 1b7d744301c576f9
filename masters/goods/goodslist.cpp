/*
 * Supplies the goods list print with its table of layouts and with the rows to print. The
 * selection turns the criteria into one SQL condition with bound values, reads the goods through a
 * cursor, and copies the rows that pass a last category test into a cursor in memory. SQL narrows
 * the category and the copy loop decides it, so a change to one side has to keep the other in
 * step.
 */
#include "masters/goods/goodslist.h"

#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/db/values.h"
#include "platform/text/big5.h"

namespace sp::masters {

using db::Database;

const QList<GoodsListLayout>& goodsListLayouts() {
  static const QList<GoodsListLayout> layouts = {
      {QStringLiteral("一般表格"), QStringLiteral("一般表格"), QStringLiteral("貨品基本資料表"),
       QStringLiteral("rpgoods")},
      {QStringLiteral("規格表"), QStringLiteral("規格表"), QStringLiteral("貨品規格表"), QStringLiteral("rpgood1")},
      {QStringLiteral("包裝表"), QStringLiteral("包裝表"), QStringLiteral("貨品包裝表"), QStringLiteral("rpgood2")},
      {QStringLiteral("圖片表"), QStringLiteral("圖片表"), QStringLiteral("貨品圖片表"), QStringLiteral("rpgood3")},
      {QStringLiteral("單價表"), QStringLiteral("單價表"), QStringLiteral("貨品單價表"), QStringLiteral("rpgood4")},
      {QStringLiteral("成本表"), QStringLiteral("成本表"), QStringLiteral("貨品成本表"), QStringLiteral("rpgood5")},
      {QStringLiteral("圖片(成本)"), QStringLiteral("圖片表(含成本)"), QStringLiteral("貨品成本圖片表"),
       QStringLiteral("rpgood6")},
  };
  return layouts;
}

// These defaulted members are defined here because destroying the unique_ptr needs the full
// db::Cursor type, which the header merely forward-declares.
GoodsListSelection::GoodsListSelection() = default;
GoodsListSelection::GoodsListSelection(GoodsListSelection&&) noexcept = default;
GoodsListSelection::~GoodsListSelection() = default;

namespace {

// The first 10 positions of a category, as the list compares them.
QString kindHead(const QString& s) { return text::rtrim(text::big5Left(s, 10)); }

// Gathers terms and their values side by side. Markers are matched to values by position, so the
// values must be bound in the order their terms are added: bind for one term, add it, then start
// the next.
class Where {
 public:
  Where(Database& db, const db::TableDef& goods) : db_(db), goods_(goods) {}
  QString col(const char* f) const { return Database::quote(QString::fromLatin1(f)); }
  // A value bound as the field stores it.
  QString bind(const char* f, const QVariant& v) {
    // The name must be a field of goods, as the result of the lookup is dereferenced at once.
    const db::FieldDef& fd = *goods_.field(QString::fromLatin1(f));
    binds_ << db::toStorage(fd, db::normalize(fd, v));
    return QStringLiteral("?");
  }
  QString bindText(const QString& v) {
    binds_ << v;
    return QStringLiteral("?");
  }
  void add(const QString& term) { terms_ << term; }
  // A term whose every marker stands for the same value (a macro may use its operand twice).
  void addEach(const QString& term, const QVariant& v) {
    // Counts the markers in the finished term, so a term with two "?" pushes the value twice. The
    // term must therefore hold no question mark with another meaning.
    for (qsizetype i = term.count(QLatin1Char('?')); i > 0; --i) binds_ << v;
    terms_ << term;
  }
  QString sql() const { return terms_.join(QStringLiteral(" AND ")); }
  const QVariantList& binds() const { return binds_; }
  Database& db() { return db_; }

 private:
  Database& db_;
  const db::TableDef& goods_;
  QStringList terms_;
  QVariantList binds_;
};

void markChoice(Where& w, const char* field, MarkChoice choice) {
  if (choice == MarkChoice::Exclude) w.add(w.col(field) + QStringLiteral(" <> 1"));
  else if (choice == MarkChoice::Only) w.add(w.col(field) + QStringLiteral(" = 1"));
}

}  // namespace

// There are three outcomes: error set and rows null, message set and rows empty, or rows filled
// with both texts empty. Callers should look at error before they touch rows.
GoodsListSelection selectGoodsForList(Database& db, const GoodsListCriteria& c) {
  GoodsListSelection out;
  const db::TableDef* goods = db.tableDef(QStringLiteral("goods"));
  if (!goods) {
    out.error = QStringLiteral("no table goods");
    return out;
  }
  Where w(db, *goods);
  // Code range as 20-character codes, in the tables' byte order.
  w.add(db.fromKey(w.col("goodno"), w.bind("goodno", text::big5Left(c.fromCode, 20))));
  // The upper end uses the same comparison with its sides swapped: toCode must lie at or after the
  // row's code. This keeps both ends inclusive and in one byte order.
  w.add(db.fromKey(w.bind("goodno", text::big5Left(c.toCode, 20)), w.col("goodno")));
  w.add(w.col("datadate") + QStringLiteral(" >= ") + w.bind("datadate", c.fromDate));
  w.add(w.col("datadate") + QStringLiteral(" <= ") + w.bind("datadate", c.toDate));
  const QString kind = kindHead(c.kindno);
  // Narrows the rows read; the 10 positions are compared below, in Big5 bytes.
  if (!kind.isEmpty()) w.addEach(db.startsWith(w.col("kindno"), QStringLiteral("?")), kind);

  const QString stocks = c.stocks.trimmed();
  if (!stocks.isEmpty()) {
    // A text wider than the field can equal no stored location.
    if (text::big5Width(stocks) > goods->field(QStringLiteral("stocks"))->width) w.add(QStringLiteral("1 = 0"));
    else w.add(w.col("stocks") + QStringLiteral(" = ") + w.bindText(stocks));
  }
  markChoice(w, "stopmark", c.stopped);
  markChoice(w, "cobmk", c.combo);
  // A single zero still counts as a limit. From 100 to 0 is swapped and selects 0 to 100, while 0
  // to 0 adds no term at all.
  if (!c.priceFrom.isZero() || !c.priceTo.isZero()) {
    db::Decimal lo = c.priceFrom, hi = c.priceTo;
    if (lo > hi) std::swap(lo, hi);
    w.add(w.col("listprice") + QStringLiteral(" >= ") + w.bind("listprice", QVariant::fromValue(lo)));
    w.add(w.col("listprice") + QStringLiteral(" <= ") + w.bind("listprice", QVariant::fromValue(hi)));
  }
  if (!c.supno.trimmed().isEmpty()) w.add(w.col("supno") + QStringLiteral(" = ") + w.bindText(db::keyText(c.supno)));
  // Each filled text adds its own term and all terms are joined by AND, so a row has to contain
  // every one of them. A blank text adds nothing.
  const std::pair<const char*, const QString*> contains[] = {
      {"size1", &c.size1}, {"model", &c.model}, {"spec", &c.spec}, {"goodname", &c.goodname}, {"desc2", &c.desc2}};
  for (const auto& [field, value] : contains) {
    const QString needle = value->trimmed();
    if (!needle.isEmpty()) w.add(db.contains(w.col(field), w.bindText(needle)));
  }

  auto found = db::Cursor::openTable(db, QStringLiteral("goods"), db::Buffering::Row, &out.error, w.sql(), w.binds(),
                                     {QStringLiteral("goodno")});
  if (!found) return out;
  // Once the cursor is open the text is emptied, so that a non-empty error stands for a failed
  // read alone.
  out.error.clear();
  out.rows = db::Cursor::inMemory(found->fieldDefs());
  const int n = found->columnCount();
  for (bool more = found->first(); more; more = found->next()) {
    // The SQL prefix lets longer categories through. With "AB" typed, a row of category "ABC" is
    // read but dropped here because the heads differ. A typed text of 12 positions is cut to 10,
    // so it matches rows that differ from it after the tenth.
    if (!kind.isEmpty() && kindHead(found->text(QStringLiteral("kindno"))) != kind) continue;
    out.rows->append();
    for (int i = 0; i < n; ++i) out.rows->setValue(i, found->value(i));
  }
  // Appending leaves the cursor on the last copied row, so it is moved back for the reader to
  // start at the top.
  out.rows->first();
  if (out.rows->isEmpty()) out.message = QString::fromUtf8(kMsgGoodsListNone);
  return out;
}

}  // namespace sp::masters
