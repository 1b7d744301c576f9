#include "masters/goods/goodsfmtdialog.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QScreen>
#include <tuple>

#include "forms/framework/controls/support.h"
#include "forms/framework/screens/formlayout.h"
#include "forms/framework/search/listsearch.h"
#include "frame/data/workspace.h"
#include "frame/messages/msgbox.h"
#include "masters/goods/customfields.h"
#include "platform/db/database.h"
#include "platform/db/pattern.h"
#include "platform/text/big5.h"

namespace sp::masters {

using db::Database;

QString goodsConditionSql(const Database& db, const QList<GoodsCondition>& conditions, QVariantList* binds) {
  QStringList terms;
  for (const GoodsCondition& c : conditions) {
    const QString col = Database::quote(c.field);
    switch (c.op) {
      case GoodsCondition::Op::Like:
        terms << db::patternCondition(db, col, c.value, db::PatternAnchor::Whole, binds);
        break;
      case GoodsCondition::Op::Equals:
        terms << col + QStringLiteral(" = ?");
        *binds << text::rtrim(c.value);
        break;
      case GoodsCondition::Op::StartsWith: {
        const QString term = db.startsWith(col, QStringLiteral("?"));
        for (qsizetype i = term.count(QLatin1Char('?')); i > 0; --i) *binds << c.value;
        terms << term;
        break;
      }
    }
  }
  return terms.isEmpty() ? QStringLiteral("1 = 1") : terms.join(QStringLiteral(" AND "));
}

GoodsSearchResult searchGoods(frame::Workspace& ws, const QList<GoodsCondition>& conditions,
                              const std::function<QString()>& openList) {
  GoodsSearchResult r;
  r.goodno = goodsSearchQuit();
  Database& d = ws.db();
  const db::TableDef* goods = d.tableDef(QStringLiteral("goods"), QStringLiteral("ST"));
  if (!goods) {
    r.hits = -1;
    return r;
  }
  QVariantList binds;
  const QString where = goodsConditionSql(d, conditions, &binds);
  // A name search reads the rows holding the typed text's pieces from the name's piece index
  // (when the database has it) and tests only those.
  QVariantList candidateBinds;
  QString candidates;
  for (const GoodsCondition& c : conditions)
    if (c.op == GoodsCondition::Op::Like && candidates.isEmpty())
      candidates = db::pieceCandidates(d, *goods, c.field, c.value, &candidateBinds);
  // Otherwise, on SQLite, conditions on one field that an index of the goods carries (with the
  // code) are met over that index, which is a fraction of the rows' width. PostgreSQL reads along
  // the code order and tests the rows as they come.
  QStringList fields;
  for (const GoodsCondition& c : conditions)
    if (c.field != QLatin1String("goodno") && !fields.contains(c.field)) fields << c.field;
  static const QStringList indexed = {"goodname", "spec", "supno", "sgoodno", "gbarcode"};
  const bool overIndex = d.isSqlite() && !conditions.isEmpty() && fields.size() <= 1 &&
                         (fields.isEmpty() || indexed.contains(fields.first()));
  forms::PagedSearch search;
  search.table = QStringLiteral("goods");
  search.order = search.codeField = QStringLiteral("goodno");
  if (!candidates.isEmpty()) {
    search.where = candidates + QStringLiteral(" AND ") + where;
    search.binds = candidateBinds + binds;
  } else {
    search.where =
        overIndex ? QStringLiteral("\"_rowid\" IN (SELECT \"_rowid\" FROM %1 WHERE %2)").arg(d.qualified(*goods), where)
                  : where;
    search.binds = binds;
  }
  // The hits come a page at a time in code order, and the list reads on as it scrolls.
  search.openList = [&openList] { return openList ? openList() : lookgoodAnswer(false); };
  bool failed = false;
  const std::optional<QString> code = forms::runPagedSearch(ws, search, &r.hits, &failed);
  if (failed) {
    r.hits = -1;
    return r;
  }
  if (!code) {
    const GoodsSearchHits h = goodsSearchHits(0, {});
    r.goodno = h.goodno;
    r.message = h.message;
  } else {
    r.goodno = *code;
  }
  return r;
}

// ---- the dialog

}  // namespace sp::masters
