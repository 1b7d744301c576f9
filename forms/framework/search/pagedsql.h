#pragma once
// The SQL pieces the paged reads share (the paged query and the name walk): key comparisons
// against a bound and the orders of their keys. Used inside forms/framework only.
#include <QList>
#include <QString>
#include <QVariantList>

#include "forms/framework/search/pagedquery.h"

namespace sp::forms::pagedsql {

// "(k1, k2) op (?, ?)" over the first bound.size() keys, the bound's values appended to binds.
QString compareKeys(const db::Database& db, const QList<PagedQuery::Key>& keys, const QVariantList& bound,
                    const QString& op, QVariantList* binds);
// The keys as an ORDER BY list, each DESC when backwards.
QString orderOf(const db::Database& db, const QList<PagedQuery::Key>& keys, bool backwards);
// The comparison of a page's bound: after (or before) it, itself included when inclusive.
QString compareOp(bool inclusive, bool backwards);

}  // namespace sp::forms::pagedsql
