#include "platform/db/pattern.h"

#include "platform/db/database.h"

namespace sp::db {

namespace {

// SQLite: GLOB is case-sensitive; its own wildcards are escaped by brackets.
QString globPattern(const QString& typed, PatternAnchor anchor) {
  QString p;
  for (const QChar ch : typed) {
    switch (ch.unicode()) {
      case '%': p += QLatin1Char('*'); break;
      case '_': p += QLatin1Char('?'); break;
      case '*': p += QStringLiteral("[*]"); break;
      case '?': p += QStringLiteral("[?]"); break;
      case '[': p += QStringLiteral("[[]"); break;
      default: p += ch;
    }
  }
  if (anchor != PatternAnchor::Whole) p += QLatin1Char('*');
  if (anchor == PatternAnchor::Anywhere) p.prepend(QLatin1Char('*'));
  return p;
}

// PostgreSQL: LIKE over text of the "C" collation is case-sensitive; ESCAPE '' turns the
// escape character off, so that a typed "\" is only itself.
QString likePattern(const QString& typed, PatternAnchor anchor) {
  QString p = typed;
  if (anchor != PatternAnchor::Whole) p += QLatin1Char('%');
  if (anchor == PatternAnchor::Anywhere) p.prepend(QLatin1Char('%'));
  return p;
}

}  // namespace

QString patternCondition(const Database& db, const QString& expr, const QString& typed, PatternAnchor anchor,
                         QVariantList* binds) {
  if (db.isSqlite()) {
    binds->append(globPattern(typed, anchor));
    return QStringLiteral("(%1 GLOB ?)").arg(expr);
  }
  binds->append(likePattern(typed, anchor));
  return QStringLiteral("(CAST(%1 AS TEXT) LIKE CAST(? AS TEXT) ESCAPE '')").arg(expr);
}

}  // namespace sp::db
