#include "forms/framework/search/pagedsql.h"

#include <QRegularExpression>

#include "platform/db/database.h"

namespace sp::forms {

namespace {

// A column of a table ("o.\"tradeno\""), whose own collation SQLite compares it in.
bool isColumn(const QString& expr) {
  static const QRegularExpression re(QStringLiteral(R"(^[A-Za-z_]\w*\.("[^"]+"|\w+)$)"));
  return re.match(expr).hasMatch();
}

}  // namespace

namespace pagedsql {

// "(k1, k2) op (?, ?)" over the first bound.size() keys, the bound's values appended to binds.
QString compareKeys(const db::Database& db, const QList<PagedQuery::Key>& keys, const QVariantList& bound,
                    const QString& op, QVariantList* binds) {
  QStringList left, right;
  for (int i = 0; i < keys.size() && i < bound.size(); ++i) {
    const PagedQuery::Key& k = keys[i];
    // SQLite compares a column in its own collation, Big5 for a character field; any other
    // text is given the collation it is ordered by.
    const bool big5 = k.text && (!db.isSqlite() || !isColumn(k.expr));
    left << (big5 ? db.big5Order(k.expr) : k.expr);
    right << (big5 && !db.isSqlite() ? db.big5Order(QStringLiteral("CAST(? AS TEXT)")) : QStringLiteral("?"));
    *binds << bound[i];
  }
  return QStringLiteral("(%1) %2 (%3)").arg(left.join(QStringLiteral(", ")), op, right.join(QStringLiteral(", ")));
}

QString orderOf(const db::Database& db, const QList<PagedQuery::Key>& keys, bool backwards) {
  QStringList order;
  for (const PagedQuery::Key& k : keys) {
    const QString by = k.text ? db.big5Order(k.expr) : k.expr;
    order << (backwards ? by + QStringLiteral(" DESC") : by);
  }
  return order.join(QStringLiteral(", "));
}

QString compareOp(bool inclusive, bool backwards) {
  return backwards ? (inclusive ? QStringLiteral("<=") : QStringLiteral("<"))
                   : (inclusive ? QStringLiteral(">=") : QStringLiteral(">"));
}

}  // namespace pagedsql

}  // namespace sp::forms
