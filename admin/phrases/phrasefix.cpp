/*
 * Moves phrases with a blank group into the common group and numbers them. It first finds the
 * highest number in use, then updates the loose phrases one by one, and writes the group's counter
 * last, when the final number is known. The first statement that fails ends the run with false.
 */
#include "admin/phrases/phrasefix.h"

#include "platform/db/database.h"

namespace sp::admin {

bool fixPhrases(db::Database& conn, const QString& phmstName, const QString& phraseName, int* moved, QString* error) {
  const QString group = QString::fromUtf8(kCommonPhraseGroup);
  auto fail = [&] {
    if (error) *error = QStringLiteral("PHRASE: ") + conn.lastError();
    return false;
  };
  // The last number given in the group: its counter, or a higher number already used in it.
  QList<QVariantList> rows;
  if (!conn.select(QStringLiteral("SELECT \"imaxno\" FROM %1 WHERE \"phmstno\" = ?").arg(phmstName), {group}, &rows))
    return fail();
  // Must be noted now, because rows is used again for the loose phrases below.
  const bool hasGroup = !rows.isEmpty();
  qlonglong last = hasGroup ? rows.first().value(0).toLongLong() : 0;
  const QVariant used =
      conn.scalar(QStringLiteral("SELECT MAX(\"pkno\") FROM %1 WHERE \"phmstno\" = ?").arg(phraseName), {group});
  // MAX over no rows gives null, which leaves the counter as it is. With a counter of 5 and a
  // highest number of 8, numbering goes on from 8: two loose phrases get 9 and 10, and 10 is
  // written back.
  if (used.isValid() && !used.isNull()) last = std::max(last, used.toLongLong());

  // The loose phrases in their stored order.
  if (!conn.select(
          QStringLiteral("SELECT \"_rowid\" FROM %1 WHERE trim(\"phmstno\") = '' ORDER BY \"_rowid\"").arg(phraseName),
          {}, &rows))
    return fail();
  // Table names cannot be bound as parameters, so they are put into the text; the values are
  // bound.
  const QString renumber =
      QStringLiteral("UPDATE %1 SET \"phmstno\" = ?, \"pkno\" = ? WHERE \"_rowid\" = ?").arg(phraseName);
  for (const QVariantList& r : rows)
    if (!conn.exec(renumber, {group, ++last, r.value(0)})) return fail();
  if (moved) *moved = static_cast<int>(rows.size());

  const bool ok =
      hasGroup ? conn.exec(QStringLiteral("UPDATE %1 SET \"imaxno\" = ? WHERE \"phmstno\" = ?").arg(phmstName),
                           {last, group})
               : conn.exec(QStringLiteral("INSERT INTO %1 (\"phmstno\", \"imaxno\", \"datadate\") VALUES (?, ?, '')")
                               .arg(phmstName),
                           {group, last});
  if (!ok) {
    if (error) *error = QStringLiteral("PHMST: ") + conn.lastError();
    return false;
  }
  return true;
}

}  // namespace sp::admin
