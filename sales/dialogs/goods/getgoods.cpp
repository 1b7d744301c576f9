/*
 * Holds what the goods dialogs share: the search terms on the goods table, access to the caller's
 * variables and the registration of the pickers. baseTerms() turns the filled criteria into SQL
 * conditions and a parallel list of bound values, with stored() bringing compared values into the
 * field's stored form and goodsColumn() naming the columns. Conditions and values are appended in
 * step, so a statement must use both lists in the order they were built.
 */
#include "sales/dialogs/goods/getgoods.h"

#include <QBoxLayout>
#include <QGuiApplication>
#include <QHash>
#include <QScreen>
#include <tuple>

#include "forms/framework/controls/buttons.h"
#include "forms/framework/controls/support.h"
#include "forms/framework/screens/formlayout.h"
#include "frame/data/tableaccess.h"
#include "frame/messages/msgbox.h"
#include "masters/goods/customfields.h"
#include "masters/goods/goodssearch.h"
#include "masters/goods/seekgood.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/db/values.h"
#include "platform/text/big5.h"
#include "sales/dialogs/goods/bompartdialog.h"
#include "sales/dialogs/goods/getgoodsdialog.h"
#include "sales/dialogs/goods/lookgood2dialog.h"
#include "sales/dialogs/goods/newgoods.h"
#include "sales/dialogs/goods/newgoodsdialog.h"
#include "sales/dialogs/goods/opgoodadd.h"
#include "sales/dialogs/goods/salesbulkgoodsdialog.h"

namespace sp::sales {

using namespace goodsterms;

using db::Database;

namespace goodsterms {
// The text is first normalized to the field's definition and then converted for storage, so that
// an equality test compares like with like. A field the table lacks gives the text back unchanged.
QVariant stored(const db::TableDef& t, const QString& field, const QString& v) {
  const db::FieldDef* f = t.field(field);
  if (!f) return v;
  return db::toStorage(*f, db::normalize(*f, v));
}

// Gives nullptr both for a table that is not defined and for one that is defined but does not
// exist, so callers need a single test. TEMP tables are returned without the existence check.
const db::TableDef* readable(Database& db, const QString& name) {
  const db::TableDef* t = db.tableDef(name);
  if (!t) return nullptr;
  if (t->database.compare(QLatin1String("TEMP"), Qt::CaseInsensitive) == 0) return t;
  return db.tableExists(t->database, t->name) ? t : nullptr;
}

bool filled(const QString& s) { return !s.trimmed().isEmpty(); }
}  // namespace goodsterms

db::TableDef sqitemDefinition() {
  db::TableDef t;
  t.database = QStringLiteral("ST");
  t.name = QStringLiteral("sqitem");
  t.add(db::C(QStringLiteral("supno"), 10))
      .add(db::C(QStringLiteral("sgoodno"), 30))
      .add(db::C(QStringLiteral("goodno"), 20));
  return t;
}

namespace goodsterms {
void baseTerms(Database& db, const db::TableDef& goods, const GoodsQueryCriteria& c, QStringList* terms,
               QVariantList* binds) {
  const auto col = goodsColumn;
  // A macro may use its operand twice: one bound value per marker.
  auto term = [&](const QString& sql, const QVariant& v) {
    // If a macro expands to SQL with two markers, the value is appended twice; one value too few
    // would shift every later binding.
    for (qsizetype i = sql.count(QLatin1Char('?')); i > 0; --i) *binds << v;
    *terms << sql;
  };
  auto equal = [&](const QString& field, const QString& v) {
    term(col(field) + QStringLiteral(" = ?"), stored(goods, field, v));
  };
  if (filled(c.sgoodno)) equal(QStringLiteral("sgoodno"), c.sgoodno);
  if (filled(c.gbarcode)) equal(QStringLiteral("gbarcode"), c.gbarcode);
  if (filled(c.kindno)) equal(QStringLiteral("kindno"), c.kindno);
  // Contained texts are trimmed and skip stored(), since padding to the field width would become
  // part of the text searched for.
  if (filled(c.spec)) term(db.contains(col(QStringLiteral("spec")), QStringLiteral("?")), c.spec.trimmed());
  if (filled(c.name)) term(db.contains(col(QStringLiteral("goodname")), QStringLiteral("?")), c.name.trimmed());
  // custom holds 15 entries, so kPickCustomFields must not exceed 15.
  for (int k = 1; k <= masters::kPickCustomFields; ++k) {
    const QString& v = c.custom[k - 1];
    // A criterion for a field that is not shown is dropped, as the user could not see why goods
    // are missing. The rest is cut to 20 and loses its trailing blanks, which would otherwise
    // belong to the prefix.
    if (filled(v) && masters::customFieldShown(k))
      term(db.startsWith(col(masters::customFieldName(k)), QStringLiteral("?")), text::rtrim(text::big5Left(v, 20)));
  }
}

// The table name is fixed, so a statement using these terms must have the goods table under the
// name goods.
QString goodsColumn(const QString& f) { return QStringLiteral("\"goods\".") + Database::quote(f); }
}  // namespace goodsterms

// ---- caller variables

QVariant callerVariable(forms::FormSet* caller, const QString& name) {
  if (!caller) return {};
  const QVariant p = caller->prop(name);
  // An invalid QVariant means that the caller lacks the property; a property that is valid but
  // blank still hides the workspace's.
  return p.isValid() ? p : caller->ws().property(name);
}

void setCallerVariable(forms::FormSet* caller, const QString& name, const QVariant& value) {
  if (!caller) return;
  // Written in both places, so that callerVariable() and code reading the workspace directly find
  // the same value.
  caller->setProp(name, value);
  caller->ws().setProperty(name, value);
}

void registerGoodsDialogs() {
  forms::registerPicker(QStringLiteral("getgoods"), GetGoodsDialog::run);
  forms::registerPicker(QStringLiteral("lookgood2"), LookGood2Dialog::run);
  forms::registerPicker(QStringLiteral("newgoods"), NewGoodsDialog::run);
  forms::registerPicker(QStringLiteral("opgoodadd"), SalesBulkGoodsDialog::run);
  forms::registerPicker(QStringLiteral("bompart"), BomPartDialog::run);
}

}  // namespace sp::sales
