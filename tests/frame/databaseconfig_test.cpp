// The connection file database.conf: exactly its documented syntax, anything else stops the start
// naming the file, the line and what is wrong.
#include <QDir>
#include <QFile>

#include "frame/data/workspace.h"
#include "frame/startup/databaseconfig.h"
#include "frame/startup/startup.h"
#include "frametest.h"
#include "platform/text/big5.h"

using namespace sp::frame;

namespace {

// Puts a connection file into the folder the fixture supplies and builds the error text expected
// for it. The tests go through the real file: write() first, then readDatabaseConfig() or a whole
// start on the same folder, then a check of the resulting settings or message.
class ConnectionFile : public test::FrameTest {
 protected:
  QString path() const { return QDir(folder()).filePath(QLatin1String(kDatabaseConfigFile)); }
  // Truncating makes each call replace the whole file, so one test can write many texts in turn.
  // The QFile closes as it leaves scope, which puts the bytes on disk before the next read.
  void write(const QByteArray& text) {
    QFile f(path());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
  }
  // The chained arg() calls fill the markers in order. Since what goes in last, a percent sign
  // inside it is not taken for a marker.
  QString at(int line, const QString& what) const {
    return QStringLiteral("連線設定檔 %1 第 %2 行:%3").arg(QDir::toNativeSeparators(path())).arg(line).arg(what);
  }
};

TEST_F(ConnectionFile, TheDocumentedSyntaxReadsValuesAsWritten) {
  // A folder whose name holds a comma and a semicolon, as a value is taken whole.
  ASSERT_TRUE(QDir().mkpath(QDir(folder()).filePath("store,2024;old")));
  // One text mixes a byte order mark, CRLF and LF endings, a capitalised section and key, spaces
  // around the equals sign and both comment signs.
  write(
      "\xEF\xBB\xBF# the shop's data\r\n"
      "\r\n"
      "[Database]\r\n"
      "  Backend = SQLite \r\n"
      "datadir=store,2024;old\r\n"
      "; the counter\r\n"
      "[counter]\n"
      "tillno=P02\n"
      "[keyboard]\n"
      "command=onboard --size \"400x200\"\n");
  DatabaseConfig c = readDatabaseConfig(folder());
  EXPECT_EQ(c.error, QString());
  EXPECT_EQ(c.settings.backend, sp::db::Backend::SQLite);
  // A relative datadir is resolved against the folder holding the file, not the working directory.
  EXPECT_EQ(c.settings.dataDir, QDir(folder()).filePath("store,2024;old"));
  EXPECT_EQ(c.tillno, "P02");
  EXPECT_EQ(c.keyboardCommand, "onboard --size \"400x200\"");

  // A quote that opens a value and is never closed is part of it: the sections after it still count.
  write(
      "[database]\nbackend=postgresql\ndbname=store\noptions=\"application_name=pos\n"
      "schemaprefix=s1_;x\n[link]\nst=other_st\n[counter]\ntillno=P03\n");
  c = readDatabaseConfig(folder());
  EXPECT_EQ(c.error, QString());
  EXPECT_EQ(c.settings.options, "\"application_name=pos");
  EXPECT_EQ(c.settings.schemaPrefix, "s1_;x");
  // The key is written as st but looked up as ST, so link names must come out in upper case.
  EXPECT_EQ(c.linkSchemas.value("ST"), "other_st");
  EXPECT_EQ(c.tillno, "P03");
  // Neither host nor port is in the second text, so these two checks pin the defaults.
  EXPECT_EQ(c.settings.host, "localhost");
  EXPECT_EQ(c.settings.port, 5432);
}

TEST_F(ConnectionFile, AnythingElseIsRefusedWithItsLine) {
  const QByteArray big5Folder = sp::text::toBig5(QStringLiteral("資料"));
  const QString missing = QDir::toNativeSeparators(QDir(folder()).filePath("nowhere"));
  const struct {
    // Bytes, not a QString, because some cases hold Big5 or a NUL. The NUL case passes its length,
    // 26: 11 for the section line, 14 for backend=sqlite and 1 for the NUL, where a plain literal
    // would end before it.
    QByteArray text;
    // An empty dbname= is reported on its own line, 3, while a dbname that is absent has no line
    // to point at and gives 0.
    int line;  // 0: the file as a whole
    QString what;
  } cases[] = {
      {"[database]\ndatadir=" + big5Folder + "\n", 2, "不是 UTF-8 文字,請以 UTF-8 編碼存檔"},
      {"[database]\ndatadir=nowhere\n", 2, "datadir 指定的資料夾不存在:" + missing},
      {"[database]\ndatadir=\"nowhere\n", 2,
       "datadir 指定的資料夾不存在:" + QDir::toNativeSeparators(QDir(folder()).filePath("\"nowhere"))},
      {"[database]\ndatadir=\n", 2, "datadir 未寫出資料夾"},
      {"[database]\ndatadir=\"data\"\n", 2, "datadir 的值不可加引號,請直接寫出"},
      {"[databse]\nbackend=sqlite\n", 1, "沒有 [databse] 這個區段(只有 [database]、[counter]、[link]、[keyboard])"},
      {"[database]\ndatadri=data\n", 2,
       "[database] 沒有 datadri 這個設定(只有 backend、datadir、host、port、dbname、user、schemaprefix、options、"
       "password)"},
      {"backend=sqlite\n", 1, "backend 不在任何區段內,請寫在 [database] 等區段之下"},
      {"[database]\nbackend=sqlite\n[link]\n[database]\n", 4, "[database] 重複"},
      {"[database]\nbackend=sqlite\nBACKEND=postgresql\n", 3, "[database] 的 backend 重複"},
      {"[database]\nbackend postgresql\n", 2, "不是 [區段] 也不是 名稱=值"},
      {"[database\nbackend=sqlite\n", 1, "區段須寫成一行 [名稱]"},
      {"[database]\n=sqlite\n", 2, "等號前沒有名稱"},
      {QByteArray("[database]\nbackend=sqlite\0x\n", 26), 2, "含有控制字元"},
      {"[database]\nbackend=sqlite\rdatadir=x\n", 2, "含有控制字元"},
      {"[database]\nbackend=oracle\n", 2, "backend 只可為 sqlite 或 postgresql:oracle"},
      {"[database]\nbackend=postgresql\nport=5432x\ndbname=s\n", 3, "port 須為 1 到 65535 的數字:5432x"},
      {"[database]\nbackend=postgresql\nport=0\ndbname=s\n", 3, "port 須為 1 到 65535 的數字:0"},
      {"[database]\nbackend=postgresql\nport=99999\ndbname=s\n", 3, "port 須為 1 到 65535 的數字:99999"},
      {"[database]\nbackend=postgresql\ndbname=\n", 3, "未指定 dbname"},
      {"[database]\nbackend=postgresql\n", 0, "未指定 dbname"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    write(c.text);
    // The whole message is compared, so any change of wording in the reader must be made here too.
    const QString expected =
        c.line ? at(c.line, c.what) : QStringLiteral("連線設定檔 %1:%2").arg(QDir::toNativeSeparators(path()), c.what);
    EXPECT_EQ(readDatabaseConfig(folder()).error, expected);
  }
}

// The start fails on the message; no data folder is made in place of the one the file names.
TEST_F(ConnectionFile, ABadFileStopsTheStartBeforeAnyDataFolderIsMade) {
  // The path is absolute, so the message must show it as written, without the test folder in
  // front.
  write("[database]\nbackend=sqlite\ndatadir=/nowhere/at/all\n");
  StartUp run(StartOptions{folder(), {}});
  EXPECT_EQ(run.start(), StartUp::Outcome::Failed);
  EXPECT_TRUE(
      shown.contains("警示視窗|" + at(3, "datadir 指定的資料夾不存在:" + QDir::toNativeSeparators("/nowhere/at/all"))))
      << shown.join('\n').toStdString();
  EXPECT_FALSE(QFileInfo::exists(QDir(folder()).filePath("data")));
  EXPECT_FALSE(database());
}

// What the program writes back reads as the same entries.
TEST(ConnectionFileText, WrittenBackReadsTheSame) {
  QList<ConfigEntry> first, again;
  QString err;
  ASSERT_TRUE(
      parseConfigText("# c\n[DATABASE]\n backend = postgresql \ndbname=a,b;c\n\n[link]\nst=x_st\n", &first, &err))
      << err.toStdString();
  // Three entries: backend, dbname and st. Comments, blank lines and section headings are not
  // entries.
  ASSERT_EQ(first.size(), 3);
  // Writing normalises: the comment goes, the section name becomes lower case, and the spaces
  // around backend and its value are dropped.
  EXPECT_EQ(configText(first), "[database]\nbackend=postgresql\ndbname=a,b;c\n\n[link]\nst=x_st\n");
  ASSERT_TRUE(parseConfigText(configText(first), &again, &err)) << err.toStdString();
  EXPECT_EQ(again, first);
}

}  // namespace
