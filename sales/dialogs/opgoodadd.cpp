/*
 * Fills a sales document's working table with many goods at once, from the goods master or from
 * what the customer bought before. openSalesBulkGoods() creates the table, leaves its alias in the
 * opener's cOldaliasy and opens the picker; the dialog turns its fields into a SalesBulkCriteria,
 * and SalesBulkGoods::load() appends the matching rows. The table is what the opener, the dialog
 * and the load share, so it has to exist before the window opens. Loads add to it without clearing
 * it, so several can follow one another in one session.
 */
#include "sales/dialogs/opgoodadd.h"

#include <QBoxLayout>
#include <QTableView>

#include "forms/framework/binding.h"
#include "forms/framework/formlayout.h"
#include "frame/data/tableaccess.h"
#include "frame/messages/msgbox.h"
#include "masters/goods/customfields.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/db/values.h"
#include "platform/text/big5.h"
#include "sales/dialogs/getgoods.h"

namespace sp::sales {

using db::Database;

QList<db::FieldDef> salesBulkWorkFields(const Database& db) {
  return masters::bulkWorkFields(db) << db::N(QStringLiteral("pkno"), 5, 0);
}

QString openSalesBulkGoods(forms::FormSet* opener) {
  if (!opener) return {};
  const QString file = frame::tempfile(QStringLiteral("F"));
  QStringList defs;
  // Each definition is the name, a blank and the type text, with " null" after it for a field that
  // may be null.
  for (const db::FieldDef& f : salesBulkWorkFields(opener->database()))
    defs << f.name + QLatin1Char(' ') + f.typeText() + (f.nullable ? QStringLiteral(" null") : QString());
  QString err;
  if (!frame::createdbf(file, defs, opener->ws(), &err)) {
    qWarning("opgoodadd: %s", qPrintable(err));
    return {};
  }
  const QString alias = frame::tableStem(file);
  // The variable is set before the picker opens, because run() falls back on it when a request
  // brings no alias.
  setCallerVariable(opener, QStringLiteral("cOldaliasy"), alias);
  forms::openPicker(QStringLiteral("opgoodadd"), forms::PickRequest{opener, alias, 5, 20, {file}});
  opener->select(alias);
  return alias;
}

QList<masters::ListColumn> SalesBulkGoods::columns() {
  QList<masters::ListColumn> cols = masters::bulkListColumns();
  // The column is found by its field name, so the master's column order may change without harm to
  // the caption.
  for (masters::ListColumn& c : cols)
    if (c.field == QLatin1String("tradeqty")) c.caption = QStringLiteral("本次出貨數");
  return cols;
}

namespace {

bool filled(const QString& s) { return !s.trimmed().isEmpty(); }

bool goodsFieldCriteria(const masters::BulkGoodsCriteria& c) {
  if (filled(c.name) || filled(c.spec) || filled(c.supno) || filled(c.sgoodno) || filled(c.gbarcode)) return true;
  // k counts from 1 while the array counts from 0. Text in a custom field that is not shown does
  // not count as a criterion.
  for (int k = 1; k <= masters::kPickCustomFields; ++k)
    if (filled(c.custom[k - 1]) && masters::customFieldShown(k)) return true;
  return false;
}

// Brings a criterion into the form in which the field is stored, so that it compares with the
// column's values. Without such a field the value passes unchanged.
QVariant storedAs(const db::TableDef& t, const QString& field, const QVariant& v) {
  const db::FieldDef* f = t.field(field);
  return f ? db::toStorage(*f, db::normalize(*f, v)) : v;
}

}  // namespace

int SalesBulkGoods::load(Database& db, const SalesBulkCriteria& c, db::Cursor& work, QString* error) {
  if (c.source == BulkSource::Goods) return masters::BulkGoodsSelection::load(db, c.goods, work, error);

  const db::TableDef* lines = db.tableDef(QStringLiteral("opitem"));
  if (!lines) {
    if (error) *error = QStringLiteral("no table opitem");
    return -1;
  }
  // The goods codes sold to the customer in the ranges, once each, in code order.
  const QString code = QStringLiteral("\"goodno\"");
  // fromKey() serves both ends of the code range: first the column from the lower key on, then,
  // with the operands swapped, the upper key from the column on. Grouping gives each code once,
  // and lines with a blank code are left out.
  const QString sql =
      QStringLiteral(
          "SELECT %1 FROM %2 WHERE COALESCE(\"ctmno\", '') = ? AND %3 AND %4 AND \"tradedate\" >= ? AND "
          "\"tradedate\" <= ? AND COALESCE(%1, '') <> '' GROUP BY %1 ORDER BY %5")
          .arg(code, db.qualified(*lines), db.fromKey(code, QStringLiteral("?")), db.fromKey(QStringLiteral("?"), code),
               db.big5Order(code));
  QList<QVariantList> sold;
  // The values stand in the order of the question marks: customer, lower code, upper code, first
  // date, last date.
  if (!db.select(sql,
                 {storedAs(*lines, QStringLiteral("ctmno"), c.ctmno),
                  storedAs(*lines, QStringLiteral("goodno"), c.goods.fromCode),
                  storedAs(*lines, QStringLiteral("goodno"), c.goods.toCode),
                  storedAs(*lines, QStringLiteral("tradedate"), c.dateFrom),
                  storedAs(*lines, QStringLiteral("tradedate"), c.dateTo)},
                 &sold)) {
    if (error) *error = db.lastError();
    return -1;
  }
  const bool onGoodsFields = goodsFieldCriteria(c.goods);
  int added = 0;
  // Suppose A1, A2 and A3 were sold and no goods field is filled in. A1 passes the master's
  // selection and gives a row; A2 is in goods but was not selected, so it is skipped; A3 is no
  // longer in goods and gives a row of its code alone. The answer is 2.
  for (const QVariantList& s : sold) {
    const QString goodno = text::rtrim(db::toText(s.value(0)));
    // Each goods through the master's own selection, limited to its code.
    masters::BulkGoodsCriteria one = c.goods;
    one.fromCode = one.toCode = goodno;
    const int n = masters::BulkGoodsSelection::load(db, one, work, error);
    // A failure here ends the load at once; rows appended for earlier codes stay in the table.
    if (n < 0) return -1;
    if (n > 0) {
      // The master's selection appends at the end, so last() reaches the new row, whose price is
      // then set to 0.
      work.last();
      work.setValue(QStringLiteral("saleprice"), 0);
      added += n;
      continue;
    }
    // With a criterion on the goods' own fields, a code without a row either failed it or has no
    // goods record to test it on, so no bare row is made.
    if (onGoodsFields) continue;
    QString err;
    // Opened by key alone, without the other criteria, to tell a code that is gone from goods from
    // one that was filtered out.
    auto g = db::Cursor::openByKey(db, QStringLiteral("goods"), QStringLiteral("goodno"), goodno, &err);
    if (!g) {
      if (error) *error = err;
      return -1;
    }
    if (!g->isEmpty()) continue;  // in goods, but outside the category range
    work.last();
    work.append();
    work.setValue(QStringLiteral("goodno"), QVariant(goodno));
    work.setValue(QStringLiteral("chktype"), 0);
    work.setValue(QStringLiteral("tradeqty"), 0);
    ++added;
  }
  work.first();
  return added;
}

// ---- the dialog

SalesBulkGoodsDialog::SalesBulkGoodsDialog(forms::FormSet* caller, const QString& workAlias, const QString& workFile)
    : BulkGoodsDialog(caller, workAlias, workFile), caller_(caller) {
  setObjectName(QStringLiteral("opgoodadd"));
}

void SalesBulkGoodsDialog::build() {
  BulkGoodsDialog::build();
  using forms::Field;
  forms::FormLayout form;
  form.atTop = true;
  form.sections = {
      forms::Section{{},
                     {{Field::optionGroup(QStringLiteral("Opkey1"), QStringLiteral("資料選擇方式"), {},
                                          {QStringLiteral("貨品基本檔"), QStringLiteral("銷貨資料檔")})
                           .into(&source_),
                       Field::date(QStringLiteral("Getdate1"), QStringLiteral("銷貨日期從"), {}).into(&dateFrom_),
                       Field::date(QStringLiteral("Getdate2"), QStringLiteral("至"), {})
                           .named(QStringLiteral("銷貨日期至"))
                           .into(&dateTo_)}}}};
  forms::FormBuilder(this).build(form);
  // The base sized the window for its own fields: the row above takes its room on top of that.
  if (auto* row = findChild<QWidget*>(QStringLiteral("fieldscroll")))
    resize(width(), height() + row->sizeHint().height());

  // The load of either source in place of the master's, which the declared button runs in its
  // own context: every receiver of the click goes.
  disconnect(loadButton(), &QPushButton::clicked, nullptr, nullptr);
  // This must come after the disconnect, which drops every receiver of the click, this one
  // included.
  connect(loadButton(), &QPushButton::clicked, this, [this] { load(); });
  // A double-click on a goods code ends the choosing, as the pick grids do.
  connect(grid(), &QTableView::doubleClicked, this, [this](const QModelIndex& i) {
    if (!i.isValid() || i.column() != 1) return;
    if (work()) work()->first();
    release();
  });
}

void SalesBulkGoodsDialog::created() {
  BulkGoodsDialog::created();
  const db::FieldDef date = db::D(QStringLiteral("tradedate"));
  // Today is written with the same field definition that salesCriteria() parses with, so the text
  // reads back as the same date.
  const QString today = forms::displayText(&date, QDate::currentDate());
  dateFrom_->box()->setText(today);
  dateTo_->box()->setText(today);
  model()->setColumns(masters::listGridColumns(SalesBulkGoods::columns()));
}

SalesBulkCriteria SalesBulkGoodsDialog::salesCriteria() const {
  SalesBulkCriteria c;
  c.source = source_->value() == 2 ? BulkSource::PastSales : BulkSource::Goods;
  const db::FieldDef date = db::D(QStringLiteral("tradedate"));
  auto read = [&](forms::LabeledText* t) {
    const auto v = forms::parseText(&date, t->box()->text());
    return v ? v->toDate() : QDate();
  };
  c.dateFrom = read(dateFrom_);
  c.dateTo = read(dateTo_);
  // The customer is not entered in this window; each load reads it afresh from the caller's
  // cCtmtemp.
  c.ctmno = callerVariable(caller_, QStringLiteral("cCtmtemp")).toString();
  c.goods = criteria();
  return c;
}

void SalesBulkGoodsDialog::load() {
  // A pending field that fails its check, or a missing working table, ends the load before any row
  // is added.
  if (!checkPendingFields() || !work()) return;
  QString err;
  if (SalesBulkGoods::load(database(), salesCriteria(), *work(), &err) < 0) qWarning("opgoodadd: %s", qPrintable(err));
  model()->setColumns(masters::listGridColumns(SalesBulkGoods::columns()));
  if (model()->rowCount() > 0) grid()->setCurrentIndex(model()->index(0, 0));
}

QVariant SalesBulkGoodsDialog::run(const forms::PickRequest& request) {
  // The table's file name and alias as a pair, or the alias with the file name after it.
  QString alias, file;
  // A list carries the file first and the alias second; a single value is the alias, with the file
  // in the first extra. Missing entries become empty strings.
  if (request.value.typeId() == QMetaType::QVariantList || request.value.typeId() == QMetaType::QStringList) {
    const QVariantList pair = request.value.toList();
    file = pair.value(0).toString();
    alias = pair.value(1).toString();
  } else {
    alias = request.value.toString();
    file = request.extra.value(0).toString();
  }
  if (alias.trimmed().isEmpty()) alias = callerVariable(request.caller, QStringLiteral("cOldaliasy")).toString();
  if (alias.trimmed().isEmpty()) alias = file;
  alias = frame::tableStem(alias.trimmed());
  SalesBulkGoodsDialog d(request.caller, alias, file);
  // Even when the window does not start, the table is selected and its alias answered.
  if (d.start()) d.exec();
  if (request.caller) request.caller->select(alias);
  return alias;
}

}  // namespace sp::sales
