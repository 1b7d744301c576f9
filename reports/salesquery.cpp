/*
 * Builds the two sales detail reports and the screens that ask for their criteria. A screen
 * creates its inputs in buildSelection(), loads its drop-down list in fillDefaults() and copies
 * the inputs into a plain selection struct, which the report's run() turns into a single SQL
 * statement. Each run() follows the same order: print variables, output table, criteria, filling,
 * then relations to the master tables, returning early when a step fails. The field list that
 * shapes the output table and the column list of the SELECT are built side by side and must stay
 * in the same order. The query screen also opens the goods screen from its right-click menu,
 * passing on its own menu position.
 */
#include "reports/salesquery.h"

#include <QContextMenuEvent>
#include <QMenu>

#include "forms/framework/keyfield.h"
#include "frame/menus/screens.h"
#include "platform/report/value.h"
#include "platform/text/big5.h"

namespace sp::reports {

using namespace sp::forms;
using db::Database;

namespace {

const QString kMessage = QStringLiteral("S無資料");

// Quotes table and column names that go into SQL text; the criteria's values travel separately,
// through Selection and its binds().
QString q(const QString& name) { return Database::quote(name); }
QString q(const char* name) { return Database::quote(QLatin1String(name)); }

const db::FieldDef* fieldOf(Database& db, const char* table, const char* field) {
  const db::TableDef* t = db.tableDef(QLatin1String(table));
  return t ? t->field(QLatin1String(field)) : nullptr;
}

// A category keeps the rows whose customer (the first on file with the code) has it.
void categoryTerm(Database& db, Selection& w, const QString& ctmnoExpr, const QString& category) {
  // Without a category no term is added, so customers missing from the master stay in the list.
  if (category.isEmpty()) return;
  // The subquery gives NULL for a customer not on file; COALESCE turns that into '', which can't
  // equal the category, as that is never empty here.
  w.equals(QStringLiteral("COALESCE((SELECT c.%1 FROM %2 c WHERE c.%3 = %4 ORDER BY c.\"_rowid\"%5), '')")
               .arg(q("ctmkname"), db.qualified(QStringLiteral("ST"), QStringLiteral("ctm")), q("ctmno"), ctmnoExpr,
                    db.limit(1)),
           category);
}

// The values of one column of a small list table, each once, after a blank: by `order`, then
// in stored order (by stored order alone without one).
QStringList listItems(Database& db, const char* table, const char* column, const char* order = nullptr) {
  // The leading blank entry means "no restriction". It is there even when the query fails, so
  // index 0 can still be selected.
  QStringList items{QString()};
  QList<QVariantList> rows;
  // GROUP BY leaves one row per value, so the sort columns have to be aggregated: a value stored
  // with order numbers 7 and 3 is placed at 3.
  const QString by = order ? QStringLiteral("MIN(t.%1), ").arg(q(order)) : QString();
  const QString sql = QStringLiteral("SELECT t.%1 FROM %2 t GROUP BY t.%1 ORDER BY %3MIN(t.\"_rowid\")")
                          .arg(q(column), db.qualified(QStringLiteral("ST"), QLatin1String(table)), by);
  if (!db.select(sql, {}, &rows)) {
    qWarning("%s: %s", table, qPrintable(db.lastError()));
    return items;
  }
  for (const QVariantList& r : rows) {
    // Values that differ only in trailing blanks are separate groups in SQL but the same text
    // here, so the first one met keeps its place and the others are dropped.
    const QString v = text::rtrim(r.value(0).toString());
    if (!v.trimmed().isEmpty() && !items.contains(v)) items << v;
  }
  return items;
}

// A caption and a drop-down list, the list named by the caption.
ComboBox* comboBox(FormSet* form, const char* name) {
  // The form is the parent and so deletes the list; the items come later, from fillDefaults().
  auto* combo = new ComboBox({}, form);
  combo->setObjectName(QLatin1String(name));
  combo->setMinimumWidth(form->fontMetrics().averageCharWidth() * 24);
  return combo;
}

}  // namespace

// ---- Pdayoa

ReportOutput Pdayoa::run(frame::Workspace& ws, const SalesQuerySelection& s) {
  ReportOutput out;
  out.layout = QLatin1String(s.totals ? kTotalsLayout : kLayout);
  // Trimmed once, so that a category of blanks counts as none both in the print variable and in
  // categoryTerm().
  const QString category = s.category.trimmed();
  // The variables are set before any query, so the output carries the criteria even when a later
  // step returns early. They hold the range ends as entered, including the goods range that the
  // document list doesn't apply.
  out.variables.set(QStringLiteral("ldBdayno"), s.from);
  out.variables.set(QStringLiteral("ldEdayno"), s.to);
  out.variables.set(QStringLiteral("lcBctmno"), s.fromCtm);
  out.variables.set(QStringLiteral("lcEctmno"), s.toCtm);
  out.variables.set(QStringLiteral("lcBgoodno"), s.fromGoods);
  out.variables.set(QStringLiteral("lcEgoodno"), s.toGoods);
  out.variables.set(QStringLiteral("lcBsalesno"), s.fromSales);
  out.variables.set(QStringLiteral("lcEsalesno"), s.toSales);
  out.variables.set(QStringLiteral("lcCtmkname"), category);
  Database& db = ws.db();
  const QString outpTable = db.qualified(QStringLiteral("ST"), QStringLiteral("outp"));
  const QList<db::FieldDef> outp = tableFields(db, QStringLiteral("outp"));
  PreparedTable t(db);
  QString sql;
  Selection w(db);

  if (s.totals) {
    // Every document of the period, lines or none; the goods range plays no part.
    if (!createOutput(out, t, outp)) return out;
    // Here date, customer and employee all come from the document itself; the line list below
    // takes date and customer from the line and only the employee from the document.
    w.dateRange(QStringLiteral("o.") + q("tradedate"), s.from, s.to, s.period);
    w.codeRange(QStringLiteral("o.") + q("ctmno"), s.fromCtm, s.toCtm, s.customers);
    w.codeRange(QStringLiteral("o.") + q("salesno"), s.fromSales, s.toSales, s.sales);
    categoryTerm(db, w, QStringLiteral("o.") + q("ctmno"), category);
    QStringList cols;
    for (const db::FieldDef& f : outp) cols << QStringLiteral("o.") + q(f.name);
    sql = QStringLiteral("SELECT %1 FROM %2 o%3 ORDER BY o.%4, o.\"_rowid\"")
              .arg(cols.join(QStringLiteral(", ")), outpTable, w.where(), q("tradedate"));
  } else {
    const QList<db::FieldDef> opitem = tableFields(db, QStringLiteral("opitem"));
    QList<db::FieldDef> fields = opitem;
    const db::FieldDef* recpno = fieldOf(db, "outp", "recpno");
    // The line's own recpno already uses that name, so the document's number gets a second column
    // with the same definition under another name.
    db::FieldDef recpno1 = *recpno;
    recpno1.name = QStringLiteral("recpno1");
    fields << *fieldOf(db, "outp", "tax") << *fieldOf(db, "outp", "salesno") << *fieldOf(db, "outp", "remark")
           << recpno1 << *fieldOf(db, "outp", "amount") << *fieldOf(db, "outp", "tamount");
    if (!createOutput(out, t, fields)) return out;
    // Every criterion first, so that the totals stand on the last line the list keeps.
    w.dateRange(QStringLiteral("l.") + q("tradedate"), s.from, s.to, s.period);
    w.codeRange(QStringLiteral("l.") + q("goodno"), s.fromGoods, s.toGoods, s.goods);
    w.codeRange(QStringLiteral("l.") + q("ctmno"), s.fromCtm, s.toCtm, s.customers);
    w.codeRange(QStringLiteral("o.") + q("salesno"), s.fromSales, s.toSales, s.sales);
    categoryTerm(db, w, QStringLiteral("l.") + q("ctmno"), category);
    const QString order =
        QStringLiteral("l.%1, %2, l.\"_rowid\"").arg(q("tradedate"), db.big5Order(QStringLiteral("l.") + q("tradeno")));
    // The window function is evaluated on the rows left after WHERE and uses the same order as the
    // final ORDER BY, so `next` is the document number of the row printed directly below.
    const QString next = QStringLiteral("LEAD(l.%1) OVER (ORDER BY %2)").arg(q("tradeno"), order);
    // Shows a document total once, so that summing the column doesn't count it per line. With rows
    // of documents 1001, 1001, 1002 the next numbers are 1001, 1002 and NULL: the first row gives
    // 0, the second the total of 1001, and the last the total of 1002, because a comparison with
    // NULL isn't true and falls to ELSE.
    auto onLast = [&](const char* c) {
      return QStringLiteral("CASE WHEN %1 = l.%2 THEN 0 ELSE o.%3 END").arg(next, q("tradeno"), q(c));
    };
    // The order must match `fields`: the opitem columns first, then the six document columns.
    // recpno is taken from the document, so it and recpno1 show the same value.
    QStringList cols;
    for (const db::FieldDef& f : opitem)
      cols << (f.name == QLatin1String("recpno") ? QStringLiteral("o.") : QStringLiteral("l.")) + q(f.name);
    cols << onLast("tax") << QStringLiteral("o.") + q("salesno") << QStringLiteral("o.") + q("remark")
         << QStringLiteral("o.") + q("recpno") << onLast("amount") << onLast("tamount");
    // The inner join leaves out lines whose document isn't on file.
    sql = QStringLiteral("SELECT %1 FROM %2 l JOIN %3 o ON o.%4 = l.%4%5 ORDER BY %6")
              .arg(cols.join(QStringLiteral(", ")), db.qualified(QStringLiteral("ST"), QStringLiteral("opitem")),
                   outpTable, q("tradeno"), w.where(), order);
  }
  if (!fillOutput(out, t, sql, w.binds())) return out;
  // Goods are related only for the line list, and only once the customer relation has succeeded.
  // If either fails the rows are dropped, so no report is printed with a missing relation.
  if (!out.relate(t, QStringLiteral("ctm"), QStringLiteral("ctm"), QStringLiteral("ctmno"), out.layout) ||
      (!s.totals &&
       !out.relate(t, QStringLiteral("goods"), QStringLiteral("goods"), QStringLiteral("goodno"), out.layout)))
    out.rows.reset();
  return out;
}

// ---- Pdayogk

ReportOutput Pdayogk::run(frame::Workspace& ws, const GoodsDetailSelection& s) {
  ReportOutput out;
  out.layout = QLatin1String(kLayout);
  // Brand and model compare whole, at the width of their columns, trailing blanks ignored.
  const QString kind = text::rtrim(text::big5Left(s.kind, 25));
  // Cut to column width before use, so the print variables and the criteria work on the same text.
  const QString brand = text::big5Left(s.brand, 40), model = text::big5Left(s.model, 40);
  out.variables.set(QStringLiteral("dBdate"), s.from);
  out.variables.set(QStringLiteral("dEdate"), s.to);
  out.variables.set(QStringLiteral("cKindno"), kind);
  // The names are shifted by one: the goods column `model` holds the brand and `size1` holds the
  // model, hence brand goes to cModel and model to cSize. The variables are padded to the full
  // width, while the criteria below use the text without trailing blanks.
  out.variables.set(QStringLiteral("cModel"), text::big5Pad(brand, 40));
  out.variables.set(QStringLiteral("cSize"), text::big5Pad(model, 40));
  Database& db = ws.db();
  QList<db::FieldDef> fields;
  QStringList cols;
  // Each pass adds the field definition and its SELECT column together, which keeps both lists in
  // step.
  for (const char* f : {"dtgno", "tradeno", "ctmno", "goodno", "tradeqty", "curtype", "saleprice"}) {
    fields << *fieldOf(db, "opitem", f);
    cols << QStringLiteral("l.") + q(f);
  }
  for (const char* f : {"kindno", "goodname", "model", "size1", "unit"}) {
    fields << *fieldOf(db, "goods", f);
    // The goods side of the left join is NULL for a code not on file; the output gets an empty
    // text instead.
    cols << QStringLiteral("COALESCE(g.%1, '')").arg(q(f));
  }
  fields << *fieldOf(db, "opitem", "tradedate");
  cols << QStringLiteral("l.") + q("tradedate");
  PreparedTable t(db);
  if (!createOutput(out, t, fields)) return out;
  Selection w(db);
  w.dateRange(QStringLiteral("l.") + q("tradedate"), s.from, s.to, s.period);
  // A goods code not on file has no category, brand or model: any of them leaves it out.
  if (!kind.trimmed().isEmpty()) w.equals(QStringLiteral("g.") + q("kindno"), kind);
  if (!brand.trimmed().isEmpty()) w.equals(QStringLiteral("g.") + q("model"), text::rtrim(brand));
  if (!model.trimmed().isEmpty()) w.equals(QStringLiteral("g.") + q("size1"), text::rtrim(model));
  // The left join keeps lines whose goods code isn't on file; COALESCE in the sort key groups them
  // under the empty category. The stored order comes last, so lines equal in category, goods and
  // date keep a fixed sequence.
  const QString sql =
      QStringLiteral("SELECT %1 FROM %2 l LEFT JOIN %3 g ON g.%4 = l.%4%5 ORDER BY %6, %7, l.%8, l.\"_rowid\"")
          .arg(cols.join(QStringLiteral(", ")), db.qualified(QStringLiteral("ST"), QStringLiteral("opitem")),
               db.qualified(QStringLiteral("ST"), QStringLiteral("goods")), q("goodno"), w.where(),
               db.big5Order(QStringLiteral("COALESCE(g.%1, '')").arg(q("kindno"))),
               db.big5Order(QStringLiteral("l.") + q("goodno")), q("tradedate"));
  if (!fillOutput(out, t, sql, w.binds())) return out;
  if (!out.relate(t, QStringLiteral("ctm"), QStringLiteral("ctm"), QStringLiteral("ctmno"), out.layout))
    out.rows.reset();
  return out;
}

// ---- pdayoa

SalesQueryScreen::SalesQueryScreen(QWidget* parent)
    : ReportScreen({QLatin1String(kName), QStringLiteral("銷貨明細查詢表"), AmountDecimals::ByMode, kMessage}, parent) {
}

void SalesQueryScreen::buildSelection() {
  period_ = dateRange(QStringLiteral("Pchoice_x1"), QStringLiteral("銷貨期間"));
  fillFromTable(period_, QStringLiteral("tradedate"), QStringLiteral("outp"));
  addRow({cell(period_)});

  customers_ = codeRange(
      QStringLiteral("Pchoice_w1"), QStringLiteral("客戶代號"),
      seekLookup(QStringLiteral("seekctm"), QStringLiteral("ctm"), QStringLiteral("ctmn"), QStringLiteral("ctmno")),
      16);
  customerSearchOnRightClick(customers_, this);
  addRow({cell(customers_)});

  KeyLookup goods = goodsLookup();
  goods.exitCond = true;  // a code not on file may bound the range
  goods_ = codeRange(QStringLiteral("Pchoice_w2"), QStringLiteral("貨品代號"), goods, 16);
  searchOnRightClick(goods_, this, QStringLiteral("goodsfmt"),
                     QStringLiteral("按滑鼠二下可瀏覽資料,按滑鼠右鍵可查詢貨品資料"));
  addRow({cell(goods_)});

  staff_ = codeRange(QStringLiteral("Pchoice_w3"), QStringLiteral("員工代號"), salesLookup(), 16);
  addRow({cell(staff_)});

  totals_ = new CheckBox(QStringLiteral("總計表"), {}, this);
  totals_->setObjectName(QStringLiteral("Chkbox1"));
  // The document list ignores the goods range, so it is hidden while the box is ticked. Its values
  // stay and apply again once the box is cleared.
  connect(totals_, &QCheckBox::toggled, this, [this](bool on) { goods_->setVisible(!on); });
  category_ = comboBox(this, "Combo1");
  addRow({cell(totals_)});
  addRow({cell(category_, QStringLiteral("客戶類別"))});
}

void SalesQueryScreen::fillDefaults() {
  category_->setItems(listItems(ws().db(), "ctmkind", "ctmkname", "line_no"));
  // Index 0 is the blank entry from listItems(), so the screen starts with every customer
  // category.
  category_->setCurrentIndex(0);
}

// Copies the inputs into a struct without widgets, so Pdayoa::run() doesn't depend on the screen.
// openEnds() is read from each picker along with its two values.
SalesQuerySelection SalesQueryScreen::selection() const {
  SalesQuerySelection s;
  s.from = period_->beginValue().toDate();
  s.to = period_->endValue().toDate();
  s.fromCtm = customers_->beginValue();
  s.toCtm = customers_->endValue();
  s.fromGoods = goods_->beginValue();
  s.toGoods = goods_->endValue();
  s.fromSales = staff_->beginValue();
  s.toSales = staff_->endValue();
  s.totals = totals_->isChecked();
  s.category = category_->currentText();
  s.period = openEnds(period_);
  s.customers = openEnds(customers_);
  s.goods = openEnds(goods_);
  s.sales = openEnds(staff_);
  return s;
}

// The caller owns the returned menu and deletes it, as contextMenuEvent() does.
QMenu* SalesQueryScreen::contextMenu() {
  QMenu* m = buildContextMenu();
  m->addSeparator();
  QAction* a = m->addAction(QStringLiteral("貨品銷貨明細列印"));
  a->setObjectName(QLatin1String(GoodsDetailScreen::kName));
  connect(a, &QAction::triggered, this, [this] { openGoodsDetail(); });
  return m;
}

void SalesQueryScreen::contextMenuEvent(QContextMenuEvent* e) {
  QMenu* m = contextMenu();
  // exec() blocks until the menu closes, and a chosen action runs within it, so the menu can be
  // deleted right after.
  m->exec(e->globalPos());
  delete m;
}

QWidget* SalesQueryScreen::openGoodsDetail() {
  auto& r = frame::ScreenRegistry::instance();
  // A goods screen that is already open is brought to the front and returned; the menu arguments
  // apply only to a newly opened one.
  if (r.raise(QLatin1String(GoodsDetailScreen::kName))) return r.openScreen(QLatin1String(GoodsDetailScreen::kName));
  bool padOk = false, barOk = false;
  const int pad = menuCol().toInt(&padOk), bar = menuRow().toInt(&barOk);
  // The pair is passed only when both parts are numbers and the row isn't 0: column 3 and row 12
  // give {3, 12}, while column 3 with row 0 or an empty row gives no arguments.
  const frame::ScreenArgs args =
      padOk && barOk && bar != 0 ? frame::ScreenArgs(frame::MenuPair{pad, bar}) : std::nullopt;
  return r.open(QLatin1String(GoodsDetailScreen::kName), args);
}

// ---- pdayogk

GoodsDetailScreen::GoodsDetailScreen(QWidget* parent)
    : ReportScreen({QLatin1String(kName), QStringLiteral("貨品銷貨明細列印"), AmountDecimals::ByMode, kMessage},
                   parent) {}

void GoodsDetailScreen::buildSelection() {
  const int cw = fontMetrics().averageCharWidth();
  period_ = dateRange(QStringLiteral("Pchoice_x1"), QStringLiteral("銷貨期間"));
  fillFromTable(period_, QStringLiteral("tradedate"), QStringLiteral("outp"));
  addRow({cell(period_)});
  kind_ = comboBox(this, "Combo1");
  addRow({cell(kind_, QStringLiteral("貨品類別"))});
  brand_ = new LabeledText(QStringLiteral("廠        牌"), {}, this);
  brand_->setObjectName(QStringLiteral("Getkey1"));
  brand_->box()->setMinimumWidth(cw * 40);
  addRow({cell(brand_)});
  model_ = new LabeledText(QStringLiteral("型        號"), {}, this);
  model_->setObjectName(QStringLiteral("Getkey2"));
  model_->box()->setMinimumWidth(cw * 40);
  addRow({cell(model_)});
}

void GoodsDetailScreen::fillDefaults() {
  // No order column is given, so the categories appear in the order they were first stored.
  kind_->setItems(listItems(ws().db(), "kind", "kindno"));
  kind_->setCurrentIndex(0);
}

// Brand and model are passed exactly as typed; Pdayogk::run() cuts them to width and treats blanks
// as no restriction.
GoodsDetailSelection GoodsDetailScreen::selection() const {
  GoodsDetailSelection s;
  s.from = period_->beginValue().toDate();
  s.to = period_->endValue().toDate();
  s.kind = kind_->currentText();
  s.brand = brand_->box()->text();
  s.model = model_->box()->text();
  s.period = openEnds(period_);
  return s;
}

// openGoodsDetail() finds its screen by this registered name, so both screens have to be
// registered before the menu item is used.
void registerSalesQueryReports() {
  registerReportScreen<SalesQueryScreen>(QLatin1String(SalesQueryScreen::kName));
  registerReportScreen<GoodsDetailScreen>(QLatin1String(GoodsDetailScreen::kName));
}

}  // namespace sp::reports
