#include "platform/db/pattern.h"

#include <algorithm>
#include <cmath>

#include "platform/db/database.h"
#include "platform/db/schema.h"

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

// Rows holding a piece beyond which a search reads along its order instead of by the piece.
constexpr int kManyHolders = 20000;

// The pieces a match must hold: every pair of neighbours in each run of plain characters, or,
// with no run of two, its single characters; a few of them spread along the text.
QStringList typedPieces(const QString& typed) {
  QList<QList<char32_t>> runs{{}};
  for (const char32_t ch : typed.toUcs4()) {
    if (ch == U'%' || ch == U'_') runs.append(QList<char32_t>{});
    else runs.last().append(ch);
  }
  QStringList pairs, singles;
  for (const QList<char32_t>& run : runs) {
    for (qsizetype i = 0; i + 1 < run.size(); ++i) {
      const QString p = QString::fromUcs4(&run[i], 2);
      if (!pairs.contains(p)) pairs << p;
    }
    if (run.size() == 1 && !singles.contains(QString::fromUcs4(&run[0], 1))) singles << QString::fromUcs4(&run[0], 1);
  }
  QStringList pieces = pairs.isEmpty() ? singles : pairs;
  constexpr qsizetype kMost = 4;  // each more narrows less and costs a read
  if (pieces.size() > kMost) {
    QStringList spread;
    for (qsizetype k = 0; k < kMost; ++k) spread << pieces[k * (pieces.size() - 1) / (kMost - 1)];
    pieces = spread;
  }
  return pieces;
}

}  // namespace

QString pieceCandidates(Database& db, const TableDef& table, const QString& field, const QString& typed,
                        QVariantList* binds) {
  const IndexDef* index = table.pieceIndex(field);
  if (!index) return {};
  const QStringList pieces = typedPieces(typed);
  if (pieces.isEmpty()) return {};
  const QString name = Database::pieceTable(table, *index);
  const QString schema = db.schemaOf(table.database);
  if (db.isSqlite()) {
    // The table of pieces and the table's three triggers, each of which keeps it.
    const QString triggers = table.name.toLower() + QStringLiteral("__side");
    const QVariant kept =
        db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1.sqlite_master WHERE (type = 'table' AND name = ?) OR "
                                 "(type = 'trigger' AND name IN (?, ?, ?) AND instr(sql, ?) > 0)")
                      .arg(Database::quote(schema)),
                  {name, triggers + QStringLiteral("_ins"), triggers + QStringLiteral("_del"),
                   triggers + QStringLiteral("_upd"), Database::quote(name)});
    if (kept.toInt() != 4) return {};
    const QString side = Database::quote(schema) + QLatin1Char('.') + Database::quote(name);
    // A piece that many rows hold (one common character) leaves the lead to the caller's order:
    // read along its index, a page of hits comes after a few rows; otherwise the rows holding
    // the pieces lead, and few rows are read and sorted.
    constexpr int kMany = kManyHolders;
    int fewest = kMany;
    for (const QString& p : pieces)
      fewest = std::min(
          fewest,
          db.scalar(
                QStringLiteral("SELECT COUNT(*) FROM (SELECT 1 FROM %1 WHERE piece = ? LIMIT %2)").arg(side).arg(kMany),
                {p})
              .toInt());
    QStringList reads;
    for (const QString& p : pieces) {
      reads << QStringLiteral("SELECT rid FROM %1 WHERE piece = ?").arg(side);
      binds->append(p);
    }
    return QStringLiteral("(%1\"_rowid\" IN (%2))")
        .arg(fewest >= kMany ? QStringLiteral("+") : QString(), reads.join(QStringLiteral(" INTERSECT ")));
  }
  if (!db.scalar(QStringLiteral("SELECT 1 FROM pg_indexes WHERE schemaname = ? AND indexname = ?"), {schema, name})
           .isValid())
    return {};
  QStringList values;
  QVariantList pieceValues;
  for (const QString& p : pieces) {
    values << QStringLiteral("CAST(? AS TEXT)");
    pieceValues << p;
  }
  // Pieces that many rows hold (the index's statistics of its most common pieces): the rows are
  // better read along the caller's order, tested as they come, than all fetched and sorted.
  // Read by the pieces, every holder is fetched and its sort key worked out; read along the
  // order, about a page's worth of rows per hit found. The first wins while the holders are
  // fewer than the square root of a page of rows times all rows.
  QList<QVariantList> common;
  if (db.select(QStringLiteral("SELECT COUNT(*), MIN(u.f) * MAX(c.reltuples), MAX(c.reltuples) FROM pg_stats AS s "
                               "CROSS JOIN unnest(CAST(CAST(s.most_common_elems AS TEXT) AS TEXT[]), "
                               "s.most_common_elem_freqs) AS u(e, f) "
                               "JOIN pg_namespace AS n ON n.nspname = s.schemaname "
                               "JOIN pg_class AS c ON c.relnamespace = n.oid AND c.relname = ? "
                               "WHERE s.schemaname = ? AND s.tablename = ? AND u.e IN (%1)")
                    .arg(values.join(QStringLiteral(", "))),
                QVariantList{table.name.toLower(), schema, name} + pieceValues, &common) &&
      common.value(0).value(0).toInt() == pieces.size()) {
    const double holders = common.value(0).value(1).toDouble(), rows = common.value(0).value(2).toDouble();
    if (holders >= std::max(1000.0, std::sqrt(200.0 * rows))) return {};
  }
  binds->append(pieceValues);
  return QStringLiteral("(%1.sp_pieces(%2) @> ARRAY[%3])")
      .arg(Database::quote(schema), Database::quote(index->fields.value(0)), values.join(QStringLiteral(", ")));
}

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
