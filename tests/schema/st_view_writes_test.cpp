// Every view of ST that writes back changes exactly one row of its table, also where the key
// the view marks is not unique (two rows with the same key are told apart by the hidden row id).
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/db/values.h"
#include "schema/st_builder.h"
#include "schema/st_tables.h"
#include "support/testdb.h"

using namespace sp;

namespace {

// Holds no members: each test creates its own TestDatabase for the backend it is given, so no rows
// pass from one test to another.
class StViewWrites : public ::testing::TestWithParam<test::Backend> {};

// Fields the filter of the view names for its base table.
QStringList filterFields(const db::ViewDef& v) {
  QStringList out;
  // The lookbehind rejects a match that starts after a question mark, a dot or a word character,
  // which leaves out parameters. From "cashtra.cashino = ?cashin_v.cashino" only cashtra.cashino
  // is taken.
  static const QRegularExpression re(QStringLiteral(R"((?<![?.\w])(\w+)\.(\w+))"));
  auto it = re.globalMatch(v.filter);
  while (it.hasNext()) {
    auto m = it.next();
    if (m.captured(1).compare(v.baseTable, Qt::CaseInsensitive) == 0) out << m.captured(2).toLower();
  }
  return out;
}

TEST_P(StViewWrites, EachUpdatableViewWritesExactlyOneRow) {
  schema::registerSt();
  test::TestDatabase tdb(GetParam());
  QString err;
  auto d = tdb.connect(&err);
  ASSERT_TRUE(d) << err.toStdString();
  ASSERT_TRUE(schema::_indexst(*d, {}, &err)) << err.toStdString();
  // Answers "K" to whatever parameter a view asks for. The rows inserted below hold "K" in their
  // text filter fields, so they pass the filter.
  db::ParamSource params = [](const QString&) -> std::optional<QVariant> { return QVariant(QStringLiteral("K")); };

  int checked = 0;
  for (const auto& step : schema::stViewSteps()) {
    const db::ViewDef* v = db::Registry::instance().view(QString(step.name).toLower());
    ASSERT_TRUE(v);
    if (!v->sendUpdates) continue;
    const db::TableDef* t = db::Registry::instance().table(v->baseTable, "ST");
    ASSERT_TRUE(t) << step.name;
    const QStringList filtered = filterFields(*v);
    // The parts of all unique tags are gathered in one list. These fields must differ between the
    // two rows or the second insert would be refused.
    QStringList uniqueParts;
    for (const auto& tag : t->tags)
      if (tag.unique())
        for (const auto& p : tag.parts) uniqueParts << p.field;
    // The column that is changed: a text column of the base table, updatable, not a key, not filtered.
    QString marker;
    // A text column ends the search at once. A number, logical or integer is kept only as a
    // fallback, the first one found, and gives way to a text column further on. The width of 7 is
    // what "CHANGED" needs.
    for (const auto& c : v->columns) {
      const db::FieldDef* f = t->field(c.field);
      const bool text = f && ((f->type == db::FieldType::Char && f->width >= 7) || f->type == db::FieldType::Memo);
      const bool other = f && ((f->type == db::FieldType::Numeric && f->width - f->decimals >= 4) ||
                               f->type == db::FieldType::Logical || f->type == db::FieldType::Integer);
      if (c.updatable && !c.key && (text || (other && marker.isEmpty())) && !filtered.contains(f->name) &&
          !uniqueParts.contains(f->name) && c.table.compare(v->baseTable, Qt::CaseInsensitive) == 0) {
        marker = f->name;
        if (text) break;
      }
    }
    ASSERT_FALSE(marker.isEmpty()) << step.name;
    const db::FieldDef& mf = *t->field(marker);
    // Gives each row its own value, such as ROW1 and ROW2, so that the rows can be told apart even
    // when their keys are equal. The changed value 99 equals neither 1 nor 2.
    auto markerValue = [&](int row) -> QVariant {
      if (mf.type == db::FieldType::Logical) return row == 2;
      if (mf.type == db::FieldType::Numeric || mf.type == db::FieldType::Integer) return row;
      return QStringLiteral("ROW%1").arg(row);
    };
    const QVariant changed = mf.type == db::FieldType::Logical ? QVariant(true)
                             : mf.type != db::FieldType::Char && mf.type != db::FieldType::Memo
                                 ? QVariant(99)
                                 : QVariant(QStringLiteral("CHANGED"));
    // Two rows alike in every key and filter field; unique keys differ in a part the filter does not fix.
    d->exec(QStringLiteral("DELETE FROM %1").arg(d->qualified(*t)));
    for (int row = 1; row <= 2; ++row) {
      QStringList cols, marks;
      QVariantList vals;
      for (const auto& f : t->fields) {
        QVariant val = db::blankValue(f);
        if (f.type == db::FieldType::Char && (filtered.contains(f.name) || v->keyColumns().contains(f.name)))
          val = QStringLiteral("K");
        // Later assignments win. In cashtra_v, whose table has only a Regular tag, this line does
        // not apply and both rows keep the same key. In outp, tradeno is the primary key, so
        // unless the view filters on it the rows get K1 and K2.
        if (uniqueParts.contains(f.name) && !filtered.contains(f.name))
          val = f.type == db::FieldType::Char ? QVariant(QStringLiteral("K%1").arg(row)) : QVariant(row);
        if (f.name == marker) val = markerValue(row);
        cols << db::Database::quote(f.name);
        marks << "?";
        vals << db::toStorage(f, db::normalize(f, val));
      }
      ASSERT_TRUE(d->exec(
          QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(d->qualified(*t), cols.join(','), marks.join(',')),
          vals))
          << step.name << d->lastError().toStdString();
    }
    auto c = db::Cursor::openView(*d, *v, params, db::Buffering::Table, &err);
    ASSERT_TRUE(c) << step.name << err.toStdString();
    // Both rows must pass the filter; with only one visible, the test could not show that the
    // other is left alone.
    ASSERT_EQ(c->count(), 2) << step.name << " filter " << v->filter.toStdString();
    ASSERT_TRUE(c->locate([&](const db::Cursor& x) {
      return db::sameValue(mf, x.value(marker), db::normalize(mf, markerValue(1)));
    })) << step.name;
    c->setValue(marker, changed);
    ASSERT_TRUE(c->save(false, &err)) << step.name << err.toStdString();
    const QString tq = d->qualified(*t);
    // Read back in stored order: the first row changed, the second as it was.
    auto back = db::Cursor::openTable(*d, t->name, db::Buffering::Row, &err);
    ASSERT_TRUE(back && back->count() == 2) << step.name;
    EXPECT_TRUE(db::sameValue(mf, back->value(marker), db::normalize(mf, changed))) << step.name;
    back->next();
    EXPECT_TRUE(db::sameValue(mf, back->value(marker), db::normalize(mf, markerValue(2)))) << step.name;
    ++checked;
  }
  // A fixed number, so a view that loses its sendUpdates setting is noticed instead of being
  // skipped in silence. Adding a view that writes back means raising it.
  EXPECT_EQ(checked, 33);  // 31 edit views and 2 all-field edit views
}

TEST_P(StViewWrites, SeekListsFollowTheStartKeyAndNeverWrite) {
  schema::registerSt();
  test::TestDatabase tdb(GetParam());
  QString err;
  auto d = tdb.connect(&err);
  ASSERT_TRUE(d) << err.toStdString();
  ASSERT_TRUE(schema::_indexst(*d, {}, &err));
  for (const char* no : {"A01", "B01", "B02", "C01"})
    ASSERT_TRUE(d->exec(QStringLiteral("INSERT INTO %1 (\"stno\") VALUES (?)").arg(d->qualified("ST", "stock")), {no}));
  QString key;
  // Captures key by reference, so the later assignment reaches the open cursor at its next
  // requery. Any other parameter name gets no value.
  db::ParamSource params = [&](const QString& n) -> std::optional<QVariant> {
    if (n == "pkeyvalue") return key;
    return std::nullopt;
  };
  auto c = db::Cursor::openView(*d, *db::Registry::instance().view("stock_sv"), params, db::Buffering::Table, &err);
  ASSERT_TRUE(c) << err.toStdString();
  EXPECT_EQ(c->count(), 4);  // empty start key: every row
  key = "B";
  c->requery();
  // The key is a starting point, not a prefix match: B01, B02 and also C01 are returned, and only
  // A01 sorts before it.
  ASSERT_EQ(c->count(), 3);  // a one-letter key: the rows from the first B on
  EXPECT_EQ(c->text("stno"), "B01");
  while (!c->isEmpty()) {
    // Moves to the first row in each round, so the loop does not depend on where remove() leaves
    // the cursor.
    c->first();
    c->remove();
  }
  c->append();
  c->setValue("stno", "ZZZ");
  EXPECT_FALSE(c->save());
  // Four rows means that the three removals stayed in the cursor. The second query looks for ZZZ
  // itself, since a total alone does not tell which rows it counts.
  EXPECT_EQ(d->scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(d->qualified("ST", "stock"))).toInt(), 4);
  EXPECT_EQ(d->scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE \"stno\" = 'ZZZ'").arg(d->qualified("ST", "stock")))
                .toInt(),
            0);
}

// Runs both tests once for each backend returned by test::backends(). GoogleTest requires the
// generated names to be unique and free of spaces and punctuation, so backendName() has to return
// such names.
INSTANTIATE_TEST_SUITE_P(Backends, StViewWrites, ::testing::ValuesIn(test::backends()),
                         [](const auto& info) { return std::string(test::backendName(info.param)); });

}  // namespace
