/*
 * Puts the bulk goods window under the control of a sales document: it adds a choice of source and
 * a date range, and sends the load button to the document's own selection. build() makes the
 * fields, created() fills them with starting values, and load() gathers them through
 * salesCriteria() before rows are added to the working table. run() is the entry from a pick
 * request; it settles the table's alias and answers it, so the caller finds the chosen goods in
 * the table and not in the answer.
 */
#include "sales/dialogs/goods/salesbulkgoodsdialog.h"
#include "sales/dialogs/goods/opgoodadd.h"

#include <QBoxLayout>
#include <QTableView>

#include "forms/framework/screens/binding.h"
#include "forms/framework/screens/formlayout.h"
#include "frame/data/tableaccess.h"
#include "frame/messages/msgbox.h"
#include "masters/goods/customfields.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/db/values.h"
#include "platform/text/big5.h"
#include "sales/dialogs/goods/getgoods.h"
#include "sales/dialogs/goods/salesbulkgoods.h"

namespace sp::sales {

using db::Database;

// ---- the dialog

SalesBulkGoodsDialog::SalesBulkGoodsDialog(forms::FormSet* caller, const QString& workAlias, const QString& workFile)
    : BulkGoodsDialog(caller, workAlias, workFile), caller_(caller) {
  setObjectName(QStringLiteral("opgoodadd"));
}

// The base build runs first because the load button and the grid rewired below come from it.
// source_, dateFrom_ and dateTo_ are null until the form builder has run.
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
  connect(loadButton(), &QPushButton::clicked, this, [this] { load(); });
  // A double-click on a goods code ends the choosing, as the pick grids do.
  connect(grid(), &QTableView::doubleClicked, this, [this](const QModelIndex& i) {
    // Only column 1 ends the choosing. The table is put on its first row before release(), so the
    // clicked row is not left current.
    if (!i.isValid() || i.column() != 1) return;
    if (work()) work()->first();
    release();
  });
}

void SalesBulkGoodsDialog::created() {
  BulkGoodsDialog::created();
  const db::FieldDef date = db::D(QStringLiteral("tradedate"));
  const QString today = forms::displayText(&date, QDate::currentDate());
  dateFrom_->box()->setText(today);
  dateTo_->box()->setText(today);
  model()->setColumns(masters::listGridColumns(SalesBulkGoods::columns()));
}

SalesBulkCriteria SalesBulkGoodsDialog::salesCriteria() const {
  SalesBulkCriteria c;
  // Only the value 2 means past sales; every other value falls back to the goods master.
  c.source = source_->value() == 2 ? BulkSource::PastSales : BulkSource::Goods;
  const db::FieldDef date = db::D(QStringLiteral("tradedate"));
  auto read = [&](forms::LabeledText* t) {
    const auto v = forms::parseText(&date, t->box()->text());
    // Text that does not parse gives a null date and no error here.
    return v ? v->toDate() : QDate();
  };
  c.dateFrom = read(dateFrom_);
  c.dateTo = read(dateTo_);
  c.ctmno = callerVariable(caller_, QStringLiteral("cCtmtemp")).toString();
  c.goods = criteria();
  return c;
}

void SalesBulkGoodsDialog::load() {
  if (!checkPendingFields() || !work()) return;
  QString err;
  // A negative count means that a read failed. That is only logged, and the grid is set up again
  // in either case.
  if (SalesBulkGoods::load(database(), salesCriteria(), *work(), &err) < 0) qWarning("opgoodadd: %s", qPrintable(err));
  model()->setColumns(masters::listGridColumns(SalesBulkGoods::columns()));
  if (model()->rowCount() > 0) grid()->setCurrentIndex(model()->index(0, 0));
}

QVariant SalesBulkGoodsDialog::run(const forms::PickRequest& request) {
  // The table's file name and alias as a pair, or the alias with the file name after it.
  QString alias, file;
  if (request.value.typeId() == QMetaType::QVariantList || request.value.typeId() == QMetaType::QStringList) {
    const QVariantList pair = request.value.toList();
    file = pair.value(0).toString();
    alias = pair.value(1).toString();
  } else {
    alias = request.value.toString();
    file = request.extra.value(0).toString();
  }
  // The alias is sought in three steps: the request, the caller's cOldaliasy, then the file name.
  // With all but the file blank, the alias becomes the stem of the file name.
  if (alias.trimmed().isEmpty()) alias = callerVariable(request.caller, QStringLiteral("cOldaliasy")).toString();
  if (alias.trimmed().isEmpty()) alias = file;
  alias = frame::tableStem(alias.trimmed());
  SalesBulkGoodsDialog d(request.caller, alias, file);
  if (d.start()) d.exec();
  if (request.caller) request.caller->select(alias);
  return alias;
}

}  // namespace sp::sales
