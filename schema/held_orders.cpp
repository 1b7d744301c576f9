/*
 * Parks a bill as one toutp row and its topitem rows, joined by a generated key in tradeno, and
 * reads, lists and deletes such orders. holdOrder fills two buffered cursors and writes them under
 * the file lock; when a bill changes desks it calls deleteHeldOrder inside that same transaction.
 * readHeldOrder and deskBoard only read and take no file lock. deleteHeldOrder opens no
 * transaction, so its caller must have one open and roll it back on false. Texts that begin with S
 * are meant for the user, other errors for the log.
 */
#include "schema/held_orders.h"

#include <QRandomGenerator>

#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/db/values.h"

namespace sp::schema {

namespace {

using db::Database;

QString table(Database& db, const char* name) { return db.qualified(QStringLiteral("ST"), QString::fromLatin1(name)); }

QVariantMap rowValues(const db::Cursor& c) {
  QVariantMap m;
  for (int i = 0; i < c.columnCount(); ++i) m.insert(c.column(i).name, c.value(i));
  return m;
}

// Walks the cursor itself, so the current row is remembered and restored; a negative position
// means there was no current row to return to.
QList<QVariantMap> visibleRows(db::Cursor& c) {
  QList<QVariantMap> out;
  const int keep = c.position();
  for (bool more = c.first(); more; more = c.next()) out << rowValues(c);
  if (keep >= 0) c.go(keep);
  return out;
}

}  // namespace

const QStringList& heldHeaderFields() {
  static const QStringList fields{QStringLiteral("tradedate"), QStringLiteral("tradetime"), QStringLiteral("stno"),
                                  QStringLiteral("deskno"),    QStringLiteral("taxmark"),   QStringLiteral("tax"),
                                  QStringLiteral("tamount"),   QStringLiteral("salesno"),   QStringLiteral("idno"),
                                  QStringLiteral("ctmno"),     QStringLiteral("amount"),    QStringLiteral("sendtype"),
                                  QStringLiteral("monthsec")};
  return fields;
}

// Takes nine base-36 digits, lowest first, so the key is always ten characters long. A value of 37
// gives 1, then 1, then seven zeros: _110000000. Uniqueness is not promised here; holdOrder looks
// the key up in toutp before using it.
QString newHeldKey() {
  static const char digits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  quint64 v = QRandomGenerator::system()->generate64();
  QString key = QStringLiteral("_");
  for (int i = 0; i < 9; ++i) {
    key += QLatin1Char(digits[v % 36]);
    v /= 36;
  }
  return key;
}

HoldResult holdOrder(Database& db, const QVariantMap& header, const QList<QVariantMap>& lines, const QString& moving) {
  HoldResult r;
  const QString desk = db::keyText(header.value(QStringLiteral("deskno")).toString());
  if (desk.isEmpty()) {
    r.message = QStringLiteral("S 桌號未輸入,故不能點餐");
    return r;
  }
  if (db.inTransaction()) {  // a refusal must not leave half of someone else's transaction behind
    r.error = QStringLiteral("holding an order runs in a transaction of its own");
    return r;
  }
  QString refusal, err;
  // The condition 1 = 0 matches no row, so both cursors open empty and serve only to append the
  // new order.
  auto head = db::Cursor::openTable(db, QStringLiteral("toutp"), db::Buffering::Table, &err, QStringLiteral("1 = 0"));
  auto items =
      db::Cursor::openTable(db, QStringLiteral("topitem"), db::Buffering::Table, &err, QStringLiteral("1 = 0"));
  if (!head || !items) {
    r.error = err;
    return r;
  }
  // The desk is checked and taken in one write transaction holding both tables: a second
  // workstation waits here and then finds the desk in use.
  const bool ok = db.withFileLock({QStringLiteral("toutp"), QStringLiteral("topitem")}, [&] {
    const QVariant paused = db.scalar(
        QStringLiteral("SELECT COUNT(*) FROM %1 WHERE \"deskno\" = ? AND \"clsmark\" = 1").arg(table(db, "desk")),
        {desk});
    const QVariant used =
        db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE \"deskno\" = ?").arg(table(db, "toutp")), {desk});
    // An invalid result means the query itself failed. No refusal text is set, so the caller gets
    // an error rather than a message about the desk.
    if (!paused.isValid() || !used.isValid()) return false;
    if (paused.toLongLong() > 0) {
      refusal = QStringLiteral("S 此桌號暫停使用,需換桌號才行,請檢查");
      return false;
    }
    if (used.toLongLong() > 0) {
      refusal = QStringLiteral("S 此桌號使用中,請選擇其它桌號");
      return false;
    }
    QString key;
    // A key already in toutp leaves key empty and the loop draws another, up to eight times. The
    // lookup runs under the lock, so no other hold can take the key between this check and the
    // write.
    for (int attempt = 0; attempt < 8 && key.isEmpty(); ++attempt) {
      const QString k = newHeldKey();
      const QVariant n =
          db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE \"tradeno\" = ?").arg(table(db, "toutp")), {k});
      if (!n.isValid()) return false;
      if (n.toLongLong() == 0) key = k;
    }
    if (key.isEmpty()) return false;
    // Comes after the desk check, so the order being moved still counts as occupying its own desk.
    // It shares the transaction with the new rows: if a later write fails, the old order is kept.
    if (!db::keyText(moving).isEmpty()) {
      QString why;
      if (!deleteHeldOrder(db, moving, &why)) {
        // deleteHeldOrder reports an order that is gone with a text beginning with S; such a text
        // goes to the user as a refusal, anything else to the log.
        if (why.startsWith(QLatin1Char('S'))) refusal = why;
        else err = why;
        return false;
      }
    }

    head->append();
    head->setValue(QStringLiteral("tradeno"), key);
    for (const QString& f : heldHeaderFields()) head->setValue(f, header.value(f));
    // Replaces the deskno just copied from the header with the normalized one, so the stored value
    // is the one the desk checks compared.
    head->setValue(QStringLiteral("deskno"), desk);
    for (const QVariantMap& line : lines) {
      items->append();
      for (auto it = line.cbegin(); it != line.cend(); ++it)
        if (items->columnIndex(it.key()) >= 0) items->setValue(it.key(), it.value());  // rem2 has no place
      // Must follow the field copy: a line may bring its own tradeno, which would otherwise
      // replace the held key and part the line from its header.
      items->setValue(QStringLiteral("tradeno"), key);
    }
    if (!head->write(true, true, &err) || !items->write(true, true, &err)) return false;
    r.key = key;
    return true;
  });
  // The buffers are accepted only once the whole locked block has succeeded; on failure they are
  // reverted below.
  if (ok) {
    head->accept();
    items->accept();
    r.ok = true;
    r.message = QStringLiteral("S點餐完畢!");
    return r;
  }
  head->revertAll();
  items->revertAll();
  // The key may have been set inside the block before the transaction failed to finish, so it is
  // cleared here. A refusal fills only message; without one, the cursor's or the database's error
  // is reported.
  r.key.clear();
  r.message = refusal;
  if (refusal.isEmpty()) r.error = err.isEmpty() ? db.lastError() : err;
  return r;
}

HoldResult holdOrder(Database& db, db::Cursor& header, db::Cursor& lines, const QString& moving) {
  return holdOrder(db, rowValues(header), visibleRows(lines), moving);
}

DeskBoard deskBoard(Database& db, bool showSuspended) {
  DeskBoard b;
  auto desks = db::Cursor::openTable(db, QStringLiteral("desk"), db::Buffering::Row, &b.error, {}, {},
                                     {QStringLiteral("deskno")});
  const db::TableDef* t = db.tableDef(QStringLiteral("toutp"));
  // The query result borrows its column definitions from toutp, in the same order as the SELECT
  // list; the two must be changed together.
  QList<db::FieldDef> cols{*t->field(QStringLiteral("deskno")), *t->field(QStringLiteral("tradedate")),
                           *t->field(QStringLiteral("tradetime")), *t->field(QStringLiteral("tradeno"))};
  auto held = db::Cursor::fromQuery(db,
                                    QStringLiteral("SELECT \"deskno\", \"tradedate\", \"tradetime\", \"tradeno\" FROM "
                                                   "%1 ORDER BY \"tradedate\", \"tradetime\", \"_rowid\"")
                                        .arg(table(db, "toutp")),
                                    {}, cols, &b.error);
  if (!desks || !held) return b;
  // The rows arrive sorted by date, time and _rowid, so the first one seen for a desk is its
  // earliest and later ones are skipped. With orders held at 10:05 and 11:20 on one day, the board
  // shows 10:05.
  QMap<QString, int> earliest;  // desk -> row of its first held order
  for (bool more = held->first(); more; more = held->next()) {
    const QString d = held->text(QStringLiteral("deskno"));
    if (!earliest.contains(d)) earliest.insert(d, held->position());
  }
  for (bool more = desks->first(); more; more = desks->next()) {
    const bool suspended = desks->integer(QStringLiteral("clsmark")) == 1;
    if (suspended && !showSuspended) continue;
    DeskState s;
    s.deskno = desks->text(QStringLiteral("deskno"));
    s.deskname = desks->text(QStringLiteral("deskname"));
    s.desknote1 = desks->text(QStringLiteral("desknote1"));
    s.desknote2 = desks->text(QStringLiteral("desknote2"));
    auto it = earliest.constFind(s.deskno);
    // A held order outranks suspension: a suspended desk that is listed and has an order shows as
    // in use, not as suspended.
    if (it != earliest.constEnd() && held->go(*it)) {
      s.usestatus = QStringLiteral("用餐中");
      s.tradetime = held->text(QStringLiteral("tradetime"));
      s.tradedate = held->date(QStringLiteral("tradedate"));
      s.tradeno = held->text(QStringLiteral("tradeno"));
    } else {
      s.usestatus = suspended ? QStringLiteral("暫停中") : QStringLiteral("空位");
    }
    b.rows << s;
  }
  if (b.rows.isEmpty()) b.message = QStringLiteral("S 查無桌況資料");
  return b;
}

// The header is read first, and without one the lines are not opened. An order that is simply gone
// gives nullopt with no text written here, so a caller needing a message must supply it.
std::optional<HeldOrder> readHeldOrder(Database& db, const QString& key, QString* error) {
  auto head =
      db::Cursor::openByKey(db, QStringLiteral("toutp"), QStringLiteral("tradeno"), key, error, db::Buffering::Table);
  if (!head || !head->first()) return std::nullopt;
  auto items =
      db::Cursor::openByKey(db, QStringLiteral("topitem"), QStringLiteral("tradeno"), key, error, db::Buffering::Table);
  if (!items) return std::nullopt;
  HeldOrder h;
  h.key = head->text(QStringLiteral("tradeno"));
  for (const QString& f : heldHeaderFields()) h.header.insert(f, head->value(f));
  for (bool more = items->first(); more; more = items->next()) {
    h.lines << rowValues(*items);
    // A running maximum that starts at 0: line keys 2, 5 and 3 give 5, and an order without lines
    // gives 0. New lines can then be numbered after it.
    h.imaxno = std::max(h.imaxno, static_cast<int>(items->integer(QStringLiteral("pkno"))));
  }
  return h;
}

bool deleteHeldOrder(Database& db, const QString& key, QString* error) {
  const QString k = db::keyText(key);
  // The header goes first: a counter paying the same order at the same moment waits on its row
  // and then finds nothing left to delete.
  if (!db.exec(QStringLiteral("DELETE FROM %1 WHERE \"tradeno\" = ?").arg(table(db, "toutp")), {k})) {
    if (error) *error = db.lastError();
    return false;
  }
  // Must be read before the second DELETE, which would replace the count. Only the header decides
  // whether the order existed; an order without lines is deleted successfully.
  if (db.lastRowsAffected() == 0) {
    if (error) *error = QStringLiteral("S 此桌單已由其他櫃台結帳,請重新取回桌況");
    return false;
  }
  if (!db.exec(QStringLiteral("DELETE FROM %1 WHERE \"tradeno\" = ?").arg(table(db, "topitem")), {k})) {
    if (error) *error = db.lastError();
    return false;
  }
  return true;
}

}  // namespace sp::schema
