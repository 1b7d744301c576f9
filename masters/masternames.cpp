/*
 * Reads the names, checks and choice lists of the masters screens from the database. Questions
 * about one goods or supplier code share a keyed read that ends in a cursor on a row or in null,
 * while the lists walk a whole table. The object holds just the database reference, so the
 * database must outlive it, and nothing read is kept between calls.
 */
#include "masters/masternames.h"

#include "masters/customers/ctmgood.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/text/big5.h"

namespace sp::masters {

namespace {

// Null stands for a blank code, a table that did not open and a code with no row alike; callers
// cannot tell them apart.
std::unique_ptr<db::Cursor> byKey(db::Database& db, const QString& table, const QString& field, const QString& code) {
  if (code.trimmed().isEmpty()) return nullptr;
  QString err;
  auto c = db::Cursor::openByKey(db, table, field, code, &err);
  return c && c->first() ? std::move(c) : nullptr;
}

}  // namespace

GoodsShown MasterNames::goods(const QString& goodno) const {
  auto g = byKey(db_, QStringLiteral("goods"), QStringLiteral("goodno"), goodno);
  if (!g) return {};
  return {g->text(QStringLiteral("goodname")), g->text(QStringLiteral("unit"))};
}

QString MasterNames::supplierName(const QString& supno) const {
  auto s = byKey(db_, QStringLiteral("sup"), QStringLiteral("supno"), supno);
  return s ? s->text(QStringLiteral("supname")) : QString();
}

// The namespace has to be spelled out: inside the class the bare name finds this one-argument
// member and hides the free function.
QString MasterNames::customerName(const QString& ctmno) const { return masters::customerName(db_, ctmno); }

bool MasterNames::goodsKnown(const QString& goodno) const {
  return byKey(db_, QStringLiteral("goods"), QStringLiteral("goodno"), goodno) != nullptr;
}

bool MasterNames::supplierKnown(const QString& supno) const {
  return byKey(db_, QStringLiteral("sup"), QStringLiteral("supno"), supno) != nullptr;
}

QStringList MasterNames::currencies() const {
  // The blank entry goes in before the table is opened, so the list has one entry even when the
  // read fails.
  QStringList out{QString()};
  QString err;
  if (auto c = db::Cursor::openTable(db_, QStringLiteral("currency"), db::Buffering::Row, &err, {}, {},
                                     {QStringLiteral("curtype")}))
    for (bool ok = c->first(); ok; ok = c->next()) out << c->text(QStringLiteral("curtype"));
  return out;
}

QStringList MasterNames::goodsKinds() const {
  QStringList out{QString()};
  QString err;
  if (auto k = db::Cursor::openTable(db_, QStringLiteral("kind"), db::Buffering::Row, &err))
    for (bool ok = k->first(); ok; ok = k->next()) out << text::rtrim(k->text(QStringLiteral("kindno")));
  else qWarning("kind: %s", qPrintable(err));
  return out;
}

QStringList MasterNames::customerKinds() const {
  QStringList out{QString()};
  QString err;
  if (auto k = db::Cursor::openTable(db_, QStringLiteral("ctmkind"), db::Buffering::Row, &err, {}, {},
                                     {QStringLiteral("line_no")}))
    for (bool ok = k->first(); ok; ok = k->next()) out << k->text(QStringLiteral("ctmkname"));
  return out;
}

std::unique_ptr<db::Cursor> MasterNames::browseList() const {
  QString err;
  auto heads = db::Cursor::openTable(db_, QStringLiteral("ctmgood"), db::Buffering::Row, &err, {}, {},
                                     {QStringLiteral("ctmno")});
  // Null is kept for a failed read; a table without rows still gives a cursor, an empty one.
  if (!heads) return nullptr;
  auto list = db::Cursor::inMemory({db::C(QStringLiteral("ctmno"), 10), db::C(QStringLiteral("ctmname"), 50),
                                    db::D(QStringLiteral("indate")), db::M(QStringLiteral("rem"))});
  list->setAlias(QStringLiteral("lookcgd_w"));
  for (bool ok = heads->first(); ok; ok = heads->next()) {
    list->append();
    list->setValue(QStringLiteral("ctmno"), heads->value(QStringLiteral("ctmno")));
    // The name is looked up once per row, so the time taken grows with the number of lists.
    list->setValue(QStringLiteral("ctmname"), QVariant(customerName(heads->text(QStringLiteral("ctmno")))));
    list->setValue(QStringLiteral("indate"), heads->value(QStringLiteral("indate")));
    list->setValue(QStringLiteral("rem"), QVariant(heads->text(QStringLiteral("rem")).trimmed()));
  }
  // Appending leaves the cursor at the end, so it is put back on the first row for the caller, who
  // now owns it.
  list->first();
  return list;
}

}  // namespace sp::masters
