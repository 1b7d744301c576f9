// The barcode serial lives in the free table GEAN13.DBF of the program folder, which other
// programs of the store read too.
#include <QFile>

#include "goodsscreens_fixture.h"
#include "masters/goods/goodsrecord.h"
#include "platform/dbf/dbf.h"

using namespace sp;
using namespace sp::masters;

namespace {

class EanSerial : public sp::masters::test::GoodsScreens {};

TEST_P(EanSerial, TheSerialIsKeptInItsTableFile) {
  const QString path = QDir(folder()).filePath("GEAN13.DBF");
  ASSERT_FALSE(QFile::exists(path));
  // A missing file: the table is made with one blank row, and the generator sees a blank serial.
  QString seen = "(not asked)";
  ASSERT_TRUE(updateEanSerial([&](const QString& stored) -> std::optional<QString> {
    seen = stored;
    return QStringLiteral("471000000001");
  }));
  EXPECT_EQ(seen, "");
  dbf::Table t;
  QString err;
  ASSERT_TRUE(dbf::read(path, &t, &err)) << err.toStdString();
  ASSERT_EQ(t.fields.size(), 1);
  EXPECT_EQ(t.fields[0].type, 'C');
  EXPECT_EQ(t.fields[0].width, 12);
  ASSERT_EQ(t.rows.size(), 1);
  EXPECT_EQ(t.value(0, "eanno").toString(), "471000000001");

  // The next take reads it back; leaving it (nullopt) writes nothing.
  ASSERT_TRUE(updateEanSerial([&](const QString& stored) -> std::optional<QString> {
    seen = stored;
    return std::nullopt;
  }));
  EXPECT_EQ(seen, "471000000001");

  // A file that is no serial table is refused, not overwritten.
  QFile::remove(path);
  {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a table");
  }
  EXPECT_FALSE(updateEanSerial([](const QString&) -> std::optional<QString> { return QStringLiteral("1"); }));
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), QByteArray("not a table"));
}

GOODS_SCREENS_BACKENDS(EanSerial);

}  // namespace
