/*
 * Runs the small lookups that fill the display fields around a sales document, from the codes
 * typed on it. Most go through firstRow(), which builds one bound SELECT from table and field
 * names after checking them against the table definition. read() gathers the customer and the
 * three code names in one call, while the unpaid balance comes from getunpay() and the goods from
 * a cursor. Nothing is kept between calls, and a lookup that finds nothing yields blanks instead
 * of an error.
 */
#include "sales/documents/outputsidedata.h"

#include "frame/procedures/receivable.h"
#include "platform/db/cursor.h"
#include "platform/db/values.h"
#include "platform/report/expression.h"

namespace sp::sales {

// An empty list stands for an unknown table or key field, a blank key, a failed query or no
// matching row alike. Any other answer has exactly one entry for each name in fields, in the same
// order, so customer() can index it directly.
QStringList OutputSideData::firstRow(const QString& table, const QStringList& keyFields, const QStringList& keys,
                                     const QStringList& fields) const {
  const db::TableDef* t = db_.tableDef(table);
  if (!t) return {};
  QStringList where;
  QVariantList binds;
  for (int i = 0; i < keyFields.size(); ++i) {
    const db::FieldDef* k = t->field(keyFields[i]);
    if (!k || keys.value(i).trimmed().isEmpty()) return {};
    where << db::Database::quote(k->name) + QStringLiteral(" = ?");
    // normalize() and toStorage() bring the typed code into the key field's stored form, so the
    // comparison is made on equal terms.
    binds << db::toStorage(*k, db::normalize(*k, keys.value(i)));
  }
  QStringList columns;
  QList<const db::FieldDef*> defs;
  for (const QString& f : fields) {
    const db::FieldDef* d = t->field(f);
    // A null definition is kept in defs so that its positions still match the selected columns.
    defs << d;
    // A field this table lacks reads as blank.
    columns << (d ? db::Database::quote(d->name) : QStringLiteral("''"));
  }
  const QString sql =
      QStringLiteral("SELECT %1 FROM %2 WHERE %3 LIMIT 1")
          .arg(columns.join(QStringLiteral(", ")), db_.qualified(*t), where.join(QStringLiteral(" AND ")));
  QList<QVariantList> rows;
  if (!db_.select(sql, binds, &rows) || rows.isEmpty()) return {};
  QStringList out;
  for (int i = 0; i < defs.size(); ++i) {
    const QVariant v = rows.first().value(i);
    out << (defs[i] ? db::toText(db::fromStorage(*defs[i], v)) : QString()).trimmed();
  }
  return out;
}

OutputCustomerShown OutputSideData::customer(const QString& ctmno) const {
  const QStringList r = firstRow(QStringLiteral("ctm"), {QStringLiteral("ctmno")}, {ctmno},
                                 {QStringLiteral("ctmname"), QStringLiteral("idno"), QStringLiteral("attention"),
                                  QStringLiteral("tel1"), QStringLiteral("tel2"), QStringLiteral("mobtel")});
  OutputCustomerShown c;
  if (r.isEmpty()) return c;
  c.found = true;
  c.ctmname = r[0];
  c.idno = r[1];
  c.attention = r[2];
  c.tel1 = r[3];
  c.tel2 = r[4];
  c.mobtel = r[5];
  return c;
}

QString OutputSideData::nameOf(const QString& table, const QString& keyField, const QString& code,
                               const QString& nameField) const {
  // value(0) turns the empty list of a failed lookup into a blank name.
  return firstRow(table, {keyField}, {code}, {nameField}).value(0);
}

OutputSideShown OutputSideData::read(const OutputSideKeys& keys) const {
  OutputSideShown s;
  s.customer = customer(keys.ctmno);
  s.salesname = nameOf(QStringLiteral("sales"), QStringLiteral("salesno"), keys.salesno, QStringLiteral("salesname"));
  s.casename = nameOf(QStringLiteral("case"), QStringLiteral("caseno"), keys.caseno, QStringLiteral("casename"));
  s.deptname = nameOf(QStringLiteral("dept"), QStringLiteral("deptno"), keys.deptno, QStringLiteral("deptname"));
  return s;
}

std::optional<db::Decimal> OutputSideData::unpaid(const QString& ctmno) const {
  if (ctmno.trimmed().isEmpty()) return std::nullopt;
  bool ok = false;
  // A balance of zero and a balance that could not be worked out are different answers, so the ok
  // flag decides between a number and nullopt.
  const db::Decimal u = frame::getunpay(db::keyText(ctmno), db_, &ok);
  if (!ok) return std::nullopt;
  return u;
}

QString OutputSideData::customerGoodsCode(const QString& ctmno, const QString& goodno) const {
  return firstRow(QStringLiteral("cgitem"), {QStringLiteral("goodno"), QStringLiteral("ctmno")}, {goodno, ctmno},
                  {QStringLiteral("ctmgno")})
      .value(0);
}

OutputGoodsShown OutputSideData::goods(const QString& goodno, const QString& nameFormula) const {
  OutputGoodsShown g;
  const QString code = db::keyText(goodno, 20);
  if (code.isEmpty()) return g;
  QString err;
  auto c = db::Cursor::openByKey(db_, QStringLiteral("goods"), QStringLiteral("goodno"), code, &err);
  if (!c || !c->first()) return g;
  g.name = c->text(QStringLiteral("goodname")).trimmed();
  if (!nameFormula.isEmpty()) {
    report::Variables vars;
    // Each column of the goods row becomes a variable under its own name, so the formula can use
    // them all. A name "Bolt" with a formula value of "M8 " gives "Bolt M8"; a failing formula
    // leaves "Bolt" and logs a warning.
    for (int i = 0; i < c->columnCount(); ++i) vars.set(c->column(i).name, c->value(i));
    const QVariant v = report::evaluateText(nameFormula, vars, &err);
    if (err.isEmpty()) g.name += QLatin1Char(' ') + v.toString().trimmed();
    else qWarning("output: prg/gudc: %s", qPrintable(err));
  }
  g.unit = c->text(QStringLiteral("unit")).trimmed();
  if (c->columnIndex(QStringLiteral("picture")) >= 0) g.photo = c->text(QStringLiteral("picture")).trimmed();
  return g;
}

bool OutputSideData::orderLineExists(const QString& salcno) const {
  const db::TableDef* t = db_.tableDef(QStringLiteral("sitem"));
  const db::FieldDef* f = t ? t->field(QStringLiteral("salcno")) : nullptr;
  if (!f) return false;
  const QString sql =
      QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? LIMIT 1").arg(db_.qualified(*t), db::Database::quote(f->name));
  QList<QVariantList> rows;
  // A query that fails counts as no such order line.
  return db_.select(sql, {db::toStorage(*f, db::normalize(*f, salcno))}, &rows) && !rows.isEmpty();
}

}  // namespace sp::sales
