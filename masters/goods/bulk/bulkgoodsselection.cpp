/*
 * Turns the dialog's criteria into a parameterised query over goods and copies the result into the
 * opener's work table, then trims that table once the user has ticked rows. A load builds the
 * terms and their values side by side, opens a cursor in code order and appends its rows below
 * those already there. Afterwards keepTicked leaves the ticked rows for the opener, while clear
 * empties the table. The work cursor's current row is shared with the caller and is moved by each
 * of these steps.
 */
#include "masters/goods/bulk/bulkgoodsselection.h"

#include "frame/settings/settings.h"
#include "frame/settings/settingscatalog.h"
#include "masters/goods/customfields.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/db/values.h"
#include "platform/text/big5.h"

namespace sp::masters {

using db::Database;

namespace {

// The criteria as terms over goods, their values appended to `binds`.
QStringList criteriaTerms(Database& db, const db::TableDef& goods, const BulkGoodsCriteria& c, QVariantList& binds) {
  // Values are matched to markers by position alone, so each term must append its values in the
  // order its markers stand in the joined text.
  QStringList terms;
  auto col = [](const QString& f) { return Database::quote(f); };
  auto bind = [&](const QString& field, const QString& v) {
    // The field must exist in the goods definition, because the looked-up pointer is dereferenced
    // directly.
    const db::FieldDef& fd = *goods.field(field);
    binds << db::toStorage(fd, db::normalize(fd, v));  // cut to the field, trailing blanks dropped
    return QStringLiteral("?");
  };
  // For search text that must not be cut to a field's width or converted to its type.
  auto bindText = [&](const QString& v) {
    binds << v;
    return QStringLiteral("?");
  };
  auto filled = [](const QString& s) { return !s.trimmed().isEmpty(); };

  const QString goodno = QStringLiteral("goodno");
  // Both code bounds apply even when blank, unlike the criteria below. The second call swaps its
  // operands, which makes the same helper an upper bound. The chained << runs left to right, so
  // fromCode is bound before toCode.
  terms << db.fromKey(col(goodno), bind(goodno, c.fromCode)) << db.fromKey(bind(goodno, c.toCode), col(goodno));
  if (filled(c.name)) terms << db.contains(col(QStringLiteral("goodname")), bindText(c.name.trimmed()));
  if (filled(c.spec)) terms << db.contains(col(QStringLiteral("spec")), bindText(c.spec.trimmed()));
  if (filled(c.supno))
    terms << col(QStringLiteral("supno")) + QStringLiteral(" = ") + bind(QStringLiteral("supno"), c.supno);
  if (filled(c.sgoodno))
    terms << col(QStringLiteral("sgoodno")) + QStringLiteral(" = ") + bind(QStringLiteral("sgoodno"), c.sgoodno);
  if (filled(c.gbarcode))
    terms << col(QStringLiteral("gbarcode")) + QStringLiteral(" = ") + bind(QStringLiteral("gbarcode"), c.gbarcode);
  for (int k = 1; k <= kPickCustomFields; ++k) {
    const QString& v = c.custom[k - 1];
    // A value typed for a field whose flag is off is ignored, so a hidden criterion cannot narrow
    // the result.
    if (filled(v) && customFieldShown(k)) {
      // The macro uses its operand twice: one value per marker.
      const QString term = db.startsWith(col(customFieldName(k)), QStringLiteral("?"));
      for (qsizetype i = term.count(QLatin1Char('?')); i > 0; --i) binds << text::rtrim(text::big5Left(v, 20));
      terms << term;
    }
  }
  // The category bounds count only with an upper bound.
  if (filled(c.kindTo)) {
    // With kindTo filled, a blank kindFrom is still bound as the lower bound; a kindFrom on its
    // own has no effect.
    const QString kindno = QStringLiteral("kindno");
    terms << db.fromKey(col(kindno), bind(kindno, c.kindFrom)) << db.fromKey(bind(kindno, c.kindTo), col(kindno));
  }
  return terms;
}

// The found goods appended to the work table, unticked, at their list price; how many.
int appendFound(db::Cursor& found, db::Cursor& work) {
  // Columns are matched by name once, before the loop. A goods column the work table lacks gets a
  // negative index and is skipped for each row.
  QList<int> target;
  for (int i = 0; i < found.columnCount(); ++i) target << work.columnIndex(found.column(i).name);
  int added = 0;
  for (bool more = found.first(); more; more = found.next()) {
    work.append();
    for (int i = 0; i < target.size(); ++i)
      if (target[i] >= 0) work.setValue(target[i], found.value(i));
    // Set after the copy, so these values win over anything copied into columns of the same name.
    const QVariant price = found.value(QStringLiteral("listprice"));
    work.setValue(QStringLiteral("chktype"), 0);
    work.setValue(QStringLiteral("tradeqty"), 0);
    work.setValue(QStringLiteral("saleprice2"), price);
    work.setValue(QStringLiteral("saleprice"), price);
    ++added;
  }
  return added;
}

}  // namespace

// Nothing compares the new rows with those already listed, so loading the same criteria twice
// lists the goods twice. A result of 0 means that nothing matched, which callers must tell apart
// from -1.
int BulkGoodsSelection::load(Database& db, const BulkGoodsCriteria& c, db::Cursor& work, QString* error) {
  const db::TableDef* goods = db.tableDef(QStringLiteral("goods"));
  if (!goods) {
    if (error) *error = QStringLiteral("no table goods");
    return -1;
  }
  QVariantList binds;
  const QStringList terms = criteriaTerms(db, *goods, c, binds);
  QString err;
  auto found = db::Cursor::openTable(db, QStringLiteral("goods"), db::Buffering::Row, &err,
                                     terms.join(QStringLiteral(" AND ")), binds, {QStringLiteral("goodno")});
  if (!found) {
    if (error) *error = err;
    return -1;
  }
  const int added = appendFound(*found, work);
  // Appending left the cursor on the last new row.
  work.first();
  return added;
}

void BulkGoodsSelection::clear(db::Cursor& work) {
  // Starts again from the first row after each removal instead of stepping on from a removed row,
  // and ends when no first row is left.
  for (bool more = work.first(); more; more = work.first()) work.remove();
}

bool BulkGoodsSelection::keepTicked(db::Cursor& work, QString* message) {
  // Tested before the unticked rows go. Three rows with none ticked therefore give true and an
  // empty table, so true does not promise any rows.
  if (work.isEmpty()) {
    if (message) *message = QString::fromUtf8(kMsgBulkNoRows);
    return false;
  }
  while (work.locate([](const db::Cursor& c) { return c.num(QStringLiteral("chktype")).isZero(); })) work.remove();
  work.first();
  if (message) message->clear();
  return true;
}

int BulkGoodsSelection::addLines() { return frame::setting::number(frame::setting::addlines); }

// Reads the leading digits only: "05" gives 5, "7x" gives 7, and "x7" or "00" gives 20.
int BulkGoodsSelection::addLines(const QString& setting) {
  const QString s = setting.trimmed();
  int n = 0, i = 0;
  // isDigit also accepts digits of other scripts, such as full-width ones; the bound of 128 limits
  // the number to ASCII digits.
  for (; i < s.size() && s[i].isDigit() && s[i].unicode() < 128; ++i) n = n * 10 + s[i].digitValue();
  return n == 0 ? 20 : n;
}

}  // namespace sp::masters
