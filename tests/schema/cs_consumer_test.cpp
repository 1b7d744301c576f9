// The consumer table of CS: made empty when missing, left alone when present, and its seek list.
#include <gtest/gtest.h>

#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "schema/cs_consumer.h"
#include "support/testdb.h"

using namespace sp;

namespace {

// Takes the consumer table of CS from registration to use on each backend. The registered
// definition is compared with the expected fields first, then a fresh database goes from no table,
// to an empty one, to one holding three codes, with ensureConsumer called before and after the
// rows exist. Those rows then feed the seek list, so the steps depend on the order they run in.
class CsConsumer : public ::testing::TestWithParam<test::Backend> {};

TEST_P(CsConsumer, MadeWhenMissingKeptWhenPresent) {
  schema::registerCs();
  const db::TableDef* t = db::Registry::instance().table(QStringLiteral("consumer"), QStringLiteral("CS"));
  ASSERT_TRUE(t);
  QStringList fields;
  // Name and type text are joined into one string per field, so a changed width, type or position
  // each breaks the comparison.
  for (const db::FieldDef& f : t->fields) fields << f.name + QLatin1Char(' ') + f.typeText();
  EXPECT_EQ(fields,
            (QStringList{"consno C(10)", "consname C(50)", "shortname C(50)", "tel1 C(20)", "idno C(10)",
                         "addressc C(60)", "addresss C(60)", "addresss2 C(60)", "addresss3 C(60)", "salesno C(10)",
                         "udcname1 C(20)", "udcname2 C(20)", "udcname3 C(20)", "udcname4 C(20)", "udcname5 C(20)"}));
  ASSERT_TRUE(t->tag(QStringLiteral("consn")) && t->tag(QStringLiteral("consid")));

  test::TestDatabase tdb(GetParam());
  QString err;
  auto d = tdb.connect(&err);
  ASSERT_TRUE(d) << err.toStdString();
  EXPECT_FALSE(d->tableExists(QStringLiteral("CS"), QStringLiteral("consumer")));
  ASSERT_TRUE(schema::ensureConsumer(*d, &err)) << err.toStdString();
  EXPECT_EQ(d->scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(d->qualified(*t))).toInt(), 0);
  for (const char* code : {"B02", "A01", "C03"})
    ASSERT_TRUE(
        d->exec(QStringLiteral("INSERT INTO %1 (consno) VALUES (?)").arg(d->qualified(*t)), {QLatin1String(code)}));
  // The second call finds the table present and must still report success. If it made the table
  // anew, the count below would be 0 and not 3.
  ASSERT_TRUE(schema::ensureConsumer(*d, &err));
  EXPECT_EQ(d->scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(d->qualified(*t))).toInt(), 3)
      << "rows on file stay";

  const db::ViewDef* v = db::Registry::instance().view(QStringLiteral("consumer_sv"));
  ASSERT_TRUE(v);
  auto c = db::Cursor::openView(
      *d, *v,
      [](const QString& n) -> std::optional<QVariant> {
        // The list starts at the typed key: B02 and C03 sort at or after B, while A01 falls before
        // it. Any other parameter name gets no value.
        if (n == QLatin1String("pkeyvalue")) return QVariant(QStringLiteral("B"));
        return std::nullopt;
      },
      db::Buffering::Row, &err);
  ASSERT_TRUE(c) << err.toStdString();
  QStringList codes;
  for (bool ok = c->first(); ok; ok = c->next()) codes << c->text(QStringLiteral("consno"));
  EXPECT_EQ(codes, (QStringList{"B02", "C03"}));
}

INSTANTIATE_TEST_SUITE_P(Backends, CsConsumer, ::testing::ValuesIn(test::backends()),
                         [](const auto& info) { return std::string(test::backendName(info.param)); });

}  // namespace
