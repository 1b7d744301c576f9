#include "sales/dialogs/goods/goodsquery.h"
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
#include "sales/dialogs/goods/lookgood2dialog.h"
#include "sales/dialogs/goods/newgoods.h"
#include "sales/dialogs/goods/opgoodadd.h"

namespace sp::sales {

using namespace goodsterms;

using db::Database;

namespace {

// The line's customer, a missing one as blank; a column that holds no nulls is compared as it
// stands, so that its index serves.
QString customerOf(const db::TableDef& cgitem, const QString& prefix) {
  const db::FieldDef* f = cgitem.field(QStringLiteral("ctmno"));
  const QString col = prefix + QStringLiteral("\"ctmno\"");
  return f && !f->nullable ? col : QStringLiteral("COALESCE(%1, '')").arg(col);
}

}  // namespace

// ---- the query

GoodsQuery::GoodsQuery(Database& db) : db_(db) {}

bool GoodsQuery::hasBaseCriteria(const GoodsQueryCriteria& c) {
  if (filled(c.sgoodno) || filled(c.gbarcode) || filled(c.kindno) || filled(c.spec) || filled(c.name)) return true;
  for (int k = 1; k <= masters::kPickCustomFields; ++k)
    if (filled(c.custom[k - 1]) && masters::customFieldShown(k)) return true;
  return false;
}

bool GoodsQuery::hasExtraCriteria(const GoodsQueryCriteria& c) {
  return filled(c.ctmgno) || filled(c.supno) || filled(c.supgoodno);
}

QList<db::FieldDef> GoodsQuery::resultFields(const Database& db) {
  // Only what the list of hits shows and the answer needs: a search of one common character
  // may find a tenth of the goods, and every further text field costs its conversion per row.
  static const QStringList kept = {"goodno", "goodname", "spec",     "unit",   "quantity",
                                   "supno",  "sgoodno",  "gbarcode", "kindno", "listprice"};
  QList<db::FieldDef> f;
  if (const db::TableDef* goods = db.tableDef(QStringLiteral("goods")))
    for (const QString& name : kept)
      if (const db::FieldDef* g = goods->field(name)) f << *g;
  f << db::C(QStringLiteral("ctmgno"), 20) << db::C(QStringLiteral("sgoodno1"), 20);
  return f;
}

std::unique_ptr<db::Cursor> GoodsQuery::find(const GoodsQueryCriteria& c, QString* error) {
  const db::TableDef* goods = db_.tableDef(QStringLiteral("goods"));
  if (!goods) {
    if (error) *error = QStringLiteral("no table goods");
    return nullptr;
  }
  const QList<db::FieldDef> fields = resultFields(db_);
  const auto col = goodsColumn;
  QStringList terms;
  QVariantList binds;
  auto term = [&](const QString& sql, const QVariant& v) {
    for (qsizetype i = sql.count(QLatin1Char('?')); i > 0; --i) binds << v;
    terms << sql;
  };
  baseTerms(db_, *goods, c, &terms, &binds);

  // The extra criteria narrow the read first; each row's own values are settled below.
  const bool extra = hasExtraCriteria(c);
  const QString typedCtmgno = c.ctmgno.trimmed();
  const QString typedSupGoods = c.supgoodno.trimmed();
  const QString typedSup = c.supno.trimmed();
  bool none = false;  // a criterion no goods can meet
  const db::TableDef* cgitem = filled(c.ctmgno) ? readable(db_, QStringLiteral("cgitem")) : nullptr;
  const db::TableDef* sqitem =
      (filled(c.supno) || filled(c.supgoodno)) ? readable(db_, QStringLiteral("sqitem")) : nullptr;
  const QVariant ctmKey = cgitem ? stored(*cgitem, QStringLiteral("ctmno"), c.ctmno) : QVariant();
  if (filled(c.ctmgno)) {
    // The customer's code is compared over its first 20 characters only.
    if (!cgitem || text::big5Width(typedCtmgno) > 20) {
      none = true;
    } else {
      // From the customer's own lines (an index of the customer) to the goods, never the other way:
      // the time depends on the customer's lines, not on the goods.
      terms << QStringLiteral(
                   "\"goods\".\"goodno\" IN (SELECT \"cg\".\"goodno\" FROM %1 AS \"cg\" WHERE %2 = ? AND %3)")
                   .arg(db_.qualified(*cgitem), customerOf(*cgitem, QStringLiteral("\"cg\".")),
                        db_.contains(QStringLiteral("\"cg\".\"ctmgno\""), QStringLiteral("?")));
      binds << ctmKey << typedCtmgno;
    }
  }
  if (filled(c.supgoodno)) {
    if (!sqitem || text::big5Width(typedSupGoods) > 20) {
      none = true;
    } else {
      term(QStringLiteral("EXISTS (SELECT 1 FROM %1 AS \"sq\" WHERE \"sq\".\"goodno\" = \"goods\".\"goodno\" AND %2)")
               .arg(db_.qualified(*sqitem), db_.startsWith(QStringLiteral("\"sq\".\"sgoodno\""), QStringLiteral("?"))),
           typedSupGoods);
    }
  }
  if (filled(c.supno)) {
    if (!sqitem) {
      none = true;
    } else {
      term(QStringLiteral("EXISTS (SELECT 1 FROM %1 AS \"sq2\" WHERE \"sq2\".\"goodno\" = \"goods\".\"goodno\" AND "
                          "\"sq2\".\"supno\" = ?)")
               .arg(db_.qualified(*sqitem)),
           stored(*sqitem, QStringLiteral("supno"), c.supno));
    }
  }
  if (none) {
    terms = {QStringLiteral("1 = 0")};
    binds.clear();
  }

  QStringList select;
  for (qsizetype i = 0; i + 2 < fields.size(); ++i) select << col(fields[i].name);
  select << QStringLiteral("'' AS \"ctmgno\"") << QStringLiteral("'' AS \"sgoodno1\"");
  QString sql =
      QStringLiteral("SELECT %1 FROM %2 AS \"goods\"").arg(select.join(QStringLiteral(", ")), db_.qualified(*goods));
  if (!terms.isEmpty()) sql += QStringLiteral(" WHERE ") + terms.join(QStringLiteral(" AND "));
  // Stored order breaks ties between equal codes.
  sql += QStringLiteral(" ORDER BY %1, \"goods\".\"_rowid\"").arg(db_.big5Order(col(QStringLiteral("goodno"))));
  QString err;
  auto rows = db::Cursor::fromQuery(db_, sql, binds, fields, &err);
  if (!rows) {
    if (error) *error = err;
    return nullptr;
  }
  if (!extra || rows->isEmpty()) {
    rows->first();
    return rows;
  }

  // The customer's first line of each goods gives its code.
  QHash<QString, QString> firstCode;
  if (filled(c.ctmgno) && cgitem) {
    QList<QVariantList> lines;
    if (!db_.select(QStringLiteral("SELECT \"goodno\", \"ctmgno\" FROM %1 WHERE %2 = ? ORDER BY \"_rowid\"")
                        .arg(db_.qualified(*cgitem), customerOf(*cgitem, QString())),
                    {ctmKey}, &lines)) {
      if (error) *error = db_.lastError();
      return nullptr;
    }
    for (const QVariantList& l : lines) {
      const QString g = text::rtrim(db::toText(l.value(0)));
      if (!firstCode.contains(g)) firstCode.insert(g, db::keyText(db::toText(l.value(1)), 20));
    }
  }
  for (bool more = rows->first(); more;) {
    const QString g = rows->text(QStringLiteral("goodno"));
    const QString code = firstCode.value(g);
    rows->setValue(QStringLiteral("ctmgno"), code);
    rows->setValue(QStringLiteral("sgoodno1"), filled(c.supgoodno) ? typedSupGoods : QString());
    rows->setValue(QStringLiteral("supno"), filled(c.supno) ? typedSup : QString());
    if (filled(c.ctmgno) && !code.contains(typedCtmgno)) {
      rows->remove();  // stays on the deleted row
    }
    more = rows->next();
  }
  rows->first();
  return rows;
}

}  // namespace sp::sales
