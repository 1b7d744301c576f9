// The address splitter and the address tree save, on both backends.
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include "masters/addresses/address.h"
#include "masters_fixture.h"
#include "platform/text/big5.h"

namespace sp::masters::test {
namespace {

struct Split {
  const char* text;
  std::array<const char*, 8> parts;
};

TEST(AddrPart, SampleSplits) {
  const Split cases[] = {
      {"110台北市信義區忠孝東路五段100巷2弄3號4樓之1", {"110台北", "信義", "忠孝東", "五", "100", "2弄3", "4", ""}},
      {"彰化縣員林市中山路一段", {"彰化", "員林", "中山", "一", "", "", "", ""}},
      {"信義區松仁路", {"", "信義", "松仁", "", "", "", "", ""}},
      {"高雄市路竹區中山路1號", {"高雄", "路竹", "", "", "", "竹區中山路1", "", ""}},
      {"高雄市路竹區中山#路1號", {"高雄", "路竹", "中山", "", "", "1", "", ""}},
      {"台北市大安區羅斯福路3段5室", {"台北", "大安", "羅斯福", "3", "", "", "", "5"}},  // 室 after 段: the room
  };
  for (const Split& s : cases) {
    const AddressParts p = addr_part(QString::fromUtf8(s.text));
    for (int i = 0; i < 8; ++i) EXPECT_EQ(p.sec[i], QString::fromUtf8(s.parts[i])) << s.text << " part " << i + 1;
  }
  EXPECT_EQ(addr_part(QString::fromUtf8("高雄市路竹區中山#路1號")).text, QString::fromUtf8("高雄市路竹區中山路1號"));
  EXPECT_EQ(addr_part(QString::fromUtf8("台北市信義區")).text, QString::fromUtf8("台北市信義區"))
      << "no marker, no change";
}

TEST(AddrPart, MarkerAndLatinBytesCountAsBytes) {
  // A one-byte letter before the city shifts every byte position by one.
  const AddressParts p = addr_part(QString::fromUtf8("A台中市西屯區!台灣大道"));
  EXPECT_EQ(p.sec[0], QString::fromUtf8("A台中市西屯區")) << "the marker ends part 1";
  EXPECT_EQ(p.text, QString::fromUtf8("A台中市西屯區台灣大道"));
}

TEST(AddrPart, PickAnswerLayout) {
  const QString a =
      addressPickAnswer({QStringLiteral("00012"), QString(), QStringLiteral("台北市"), QStringLiteral("100"), {}});
  EXPECT_EQ(text::big5Width(a), 24);
  const AddressNode n = parseAddressPick(a);
  EXPECT_EQ(n.name, QStringLiteral("台北市"));
  EXPECT_EQ(n.serno, QStringLiteral("00012"));
  EXPECT_EQ(n.areano, QStringLiteral("100"));
}

class AddressTreeTest : public MastersDb {
 protected:
  void SetUp() override {
    MastersDb::SetUp();
    createTables({"addr"});
    if (HasFatalFailure()) return;
    // Two counties; 台北市 has two districts, and the county 高雄市 holds the code just above them.
    add("addr", {{"serno", "00001"}, {"fatherno", ""}, {"name", "台北市"}, {"areano", ""}, {"type", "縣市"}});
    add("addr", {{"serno", "00002"}, {"fatherno", "00001"}, {"name", "中正區"}, {"areano", "100"}, {"type", "區"}});
    add("addr", {{"serno", "00003"}, {"fatherno", "00001"}, {"name", "大同區"}, {"areano", "103"}, {"type", "區"}});
    add("addr", {{"serno", "00004"}, {"fatherno", ""}, {"name", "高雄市"}, {"areano", ""}, {"type", "縣市"}});
    add("addr", {{"serno", "00005"}, {"fatherno", "00002"}, {"name", "重慶南路"}, {"areano", ""}, {"type", "路"}});
  }
  AddressEditRow row(const char* serno, const char* name, const char* areano, bool ticked) {
    AddressEditRow r;
    r.node.serno = QString::fromUtf8(serno);
    r.node.name = QString::fromUtf8(name);
    r.node.areano = QString::fromUtf8(areano);
    r.ticked = ticked;
    return r;
  }
  QStringList tree() {
    QString err;
    auto c = db::Cursor::openTable(*db_, "addr", db::Buffering::Row, &err, {}, {}, {"serno"});
    QStringList out;
    for (bool ok = c && c->first(); ok; ok = c->next())
      out << c->text("serno") + "|" + c->text("fatherno") + "|" + c->text("name") + "|" + c->text("areano") + "|" +
                 c->text("type");
    return out;
  }
};

TEST_P(AddressTreeTest, LevelsAreReadInCodeOrder) {
  QList<AddressNode> top, taipei;
  ASSERT_TRUE(addressChildren(*db_, addressLevelParent("", ""), &top));
  ASSERT_EQ(top.size(), 2);
  EXPECT_EQ(top[0].name, QStringLiteral("台北市"));
  EXPECT_EQ(top[1].serno, QStringLiteral("00004"));
  ASSERT_TRUE(addressChildren(*db_, addressLevelParent("00001", ""), &taipei));
  EXPECT_EQ(taipei.size(), 2);
  EXPECT_EQ(addressLevelParent("00004", "00002"), QStringLiteral("00002")) << "a remembered township wins";
}

TEST_P(AddressTreeTest, NewNodesTakeCodesAboveTheWholeTable) {
  // Under 台北市 the highest child is 00003, but 00004 and 00005 are held elsewhere.
  const auto r = saveAddressRows(*db_, "00001",
                                 {row("", "萬華區", "108", true), row("", "未打勾區", "999", false),
                                  row("", "信義區", "110", true), row("", "", "", true)});
  ASSERT_TRUE(r.ok) << r.error.toStdString();
  EXPECT_EQ(r.newCodes, (QStringList{"00006", "00007"}));
  EXPECT_EQ(tree(), (QStringList{"00001||台北市||縣市", "00002|00001|中正區|100|區", "00003|00001|大同區|103|區",
                                 "00004||高雄市||縣市", "00005|00002|重慶南路||路", "00006|00001|萬華區|108|區",
                                 "00007|00001|信義區|110|區"}))
      << "unticked and blank new rows are not written; the level code is the highest child's";
}

TEST_P(AddressTreeTest, ChangesAndDeletesOnlyTickedNodes) {
  const auto r = saveAddressRows(*db_, "00001",
                                 {row("00002", "", "100", true),           // cleared name: deleted
                                  row("00003", "大同區改", "104", true),   // changed
                                  row("00004", "高雄縣", "800", false)});  // not ticked
  ASSERT_TRUE(r.ok) << r.error.toStdString();
  EXPECT_EQ(tree(), (QStringList{"00001||台北市||縣市", "00003|00001|大同區改|104|區", "00004||高雄市||縣市",
                                 "00005|00002|重慶南路||路"}))
      << "the deleted node's children stay";
}

TEST_P(AddressTreeTest, SavesUnderDifferentParentsNeverShareACode) {
  const auto a = saveAddressRows(*db_, "00001", {row("", "萬華區", "108", true)});
  const auto b = saveAddressRows(*db_, "00004", {row("", "苓雅區", "802", true)});
  ASSERT_TRUE(a.ok && b.ok);
  EXPECT_EQ(a.newCodes, QStringList{"00006"});
  EXPECT_EQ(b.newCodes, QStringList{"00007"}) << "the second save reads the first one's code";
}

TEST_P(AddressTreeTest, AFailedSaveWritesNothing) {
  add("addr", {{"serno", "99999"}, {"fatherno", "00004"}, {"name", "末碼"}, {"areano", ""}, {"type", "區"}});
  const QStringList before = tree();
  // The rename comes first; the new node finds the codes used up, so the whole save goes back.
  const auto r = saveAddressRows(*db_, "00001", {row("00002", "中正區改", "100", true), row("", "新區", "", true)});
  EXPECT_FALSE(r.ok);
  EXPECT_TRUE(r.newCodes.isEmpty());
  EXPECT_EQ(tree(), before);
}

// Two workstations on one store: each save reads the highest code at its own time, under the lock.
TEST_P(AddressTreeTest, TwoWorkstationsNeverShareACode) {
  sp::test::TestDatabase store(GetParam());
  QString err;
  auto a = store.connect(&err);
  auto b = store.connect(&err);
  ASSERT_TRUE(a && b) << err.toStdString();
  ASSERT_TRUE(a->createTable(*a->tableDef("addr")));
  QStringList codes;
  for (int i = 0; i < 3; ++i) {
    for (db::Database* d : {a.get(), b.get()}) {
      const auto r =
          saveAddressRows(*d, d == a.get() ? "" : "00001", {row("", "甲", "", true), row("", "乙", "", true)});
      ASSERT_TRUE(r.ok) << r.error.toStdString();
      codes << r.newCodes;
    }
  }
  codes.removeDuplicates();
  EXPECT_EQ(codes.size(), 12);
  EXPECT_EQ(codes.first(), QStringLiteral("00001"));
  EXPECT_EQ(codes.last(), QStringLiteral("00012"));
}

// ---- the shipped first two levels

QList<AddressNode> shippedNodes() {
  QFile f(QStringLiteral(STOREPOS_SOURCE_DIR "/masters/addresses/addr.txt"));
  EXPECT_TRUE(f.open(QIODevice::ReadOnly));
  QString err;
  const auto nodes = parseAddressNodes(QString::fromUtf8(f.readAll()), &err);
  EXPECT_TRUE(nodes) << err.toStdString();
  return nodes.value_or(QList<AddressNode>());
}

// The list itself: Taiwan's 22 counties and cities, the 368 townships and districts with the
// three special postal areas Chunghwa Post lists (釣魚臺, 東沙群島, 南沙群島), each under its
// county with a three-digit postal code, every name once in its county and fitting its column.
TEST(ShippedAddressTree, HoldsTheCountiesAndTownshipsWithTheirPostalCodes) {
  const QList<AddressNode> nodes = shippedNodes();
  QHash<QString, QString> countyOf;  // code -> name
  QSet<QString> pairs;
  QHash<QString, QString> codeOf;  // "county township" -> postal code
  int townships = 0;
  for (const AddressNode& n : nodes) {
    EXPECT_EQ(n.serno.size(), 5) << n.name.toStdString();
    if (n.fatherno.isEmpty()) {
      EXPECT_TRUE(n.name.endsWith(QStringLiteral("縣")) || n.name.endsWith(QStringLiteral("市")))
          << n.name.toStdString();
      EXPECT_TRUE(n.areano.isEmpty()) << "a county has no postal code of its own";
      EXPECT_FALSE(countyOf.values().contains(n.name)) << "county twice: " << n.name.toStdString();
      countyOf.insert(n.serno, n.name);
      continue;
    }
    ++townships;
    ASSERT_TRUE(countyOf.contains(n.fatherno)) << n.name.toStdString() << " under no county";
    static const QRegularExpression threeDigits(QStringLiteral("^[0-9]{3}$"));
    EXPECT_TRUE(threeDigits.match(n.areano).hasMatch()) << n.name.toStdString() << " " << n.areano.toStdString();
    const QString pair = countyOf[n.fatherno] + QLatin1Char(' ') + n.name;
    EXPECT_FALSE(pairs.contains(pair)) << "twice: " << pair.toStdString();
    pairs.insert(pair);
    codeOf.insert(pair, n.areano);
    EXPECT_LE(text::big5Width(n.name), 16);
  }
  EXPECT_EQ(countyOf.size(), 22);
  EXPECT_EQ(townships, 368 + 3);
  const std::pair<const char*, const char*> known[] = {
      {"臺北市 中正區", "100"}, {"臺北市 中山區", "104"}, {"臺北市 信義區", "110"},   {"新北市 板橋區", "220"},
      {"桃園市 中壢區", "320"}, {"臺中市 西屯區", "407"}, {"臺南市 東區", "701"},     {"高雄市 苓雅區", "802"},
      {"花蓮縣 花蓮市", "970"}, {"臺東縣 臺東市", "950"}, {"澎湖縣 馬公市", "880"},   {"金門縣 金城鎮", "893"},
      {"連江縣 南竿鄉", "209"}, {"宜蘭縣 釣魚臺", "290"}, {"高雄市 東沙群島", "817"}, {"高雄市 南沙群島", "819"},
      {"新竹市 香山區", "300"}, {"嘉義市 西區", "600"},   {"屏東縣 滿州鄉", "947"},   {"基隆市 七堵區", "206"}};
  for (const auto& [pair, code] : known) EXPECT_EQ(codeOf.value(QString::fromUtf8(pair)), QLatin1String(code)) << pair;
}

// A list the program cannot trust is refused with its line; nothing is half read.
TEST(ShippedAddressTree, AFaultyListIsRefusedWithItsLine) {
  const std::pair<const char*, const char*> faulty[] = {
      {"00001\t\t臺北市\t\t1\n00001\t\t基隆市\t\t1\n", "第 2 行"},  // a code twice
      {"00002\t00001\t中正區\t100\t2\n", "第 1 行"},                // its county not before it
      {"# 註\n00001\t\t臺北市\t\n", "第 2 行"},                     // four fields
      {"00001\t\t臺北市臺北市臺北市\t\t1\n", "第 1 行"},            // a name over 16 bytes
      {"00001\t\t臺北市\t1000\t1\n", "第 1 行"},                    // a postal code of four
  };
  for (const auto& [text, where] : faulty) {
    QString err;
    EXPECT_FALSE(parseAddressNodes(QString::fromUtf8(text), &err)) << text;
    EXPECT_TRUE(err.startsWith(QString::fromUtf8(where))) << text << ": " << err.toStdString();
  }
}

// The load: into an empty table the whole list in one go; a tree the store already has (its own
// roads, its renames) is never touched, and loading again adds nothing.
TEST_P(AddressTreeTest, ShippedListFillsOnlyAnEmptyTree) {
  const QList<AddressNode> nodes = shippedNodes();
  const QStringList before = tree();
  QString err;
  ASSERT_TRUE(fillEmptyAddressTree(*db_, nodes, &err)) << err.toStdString();
  EXPECT_EQ(tree(), before) << "the store's own tree stays";
  ASSERT_TRUE(db_->exec(QStringLiteral("DELETE FROM %1").arg(db_->qualified(*db_->tableDef("addr")))));
  ASSERT_TRUE(fillEmptyAddressTree(*db_, nodes, &err)) << err.toStdString();
  ASSERT_TRUE(fillEmptyAddressTree(*db_, nodes, &err)) << err.toStdString();
  const QStringList loaded = tree();
  ASSERT_EQ(loaded.size(), nodes.size());
  EXPECT_EQ(loaded.first(), QStringLiteral("00001||臺北市||1"));
  EXPECT_TRUE(loaded.contains(QStringLiteral("00004|00001|中山區|104|2")));
  QList<AddressNode> taipei;
  ASSERT_TRUE(addressChildren(*db_, QStringLiteral("00001"), &taipei));
  EXPECT_EQ(taipei.size(), 12);
  // A road the store adds under a district takes a code above the shipped ones.
  const auto r = saveAddressRows(*db_, QStringLiteral("00004"), {row("", "中山北路", "", true)});
  ASSERT_TRUE(r.ok) << r.error.toStdString();
  EXPECT_EQ(r.newCodes, QStringList{QStringLiteral("%1").arg(nodes.size() + 1, 5, 10, QLatin1Char('0'))});
}

INSTANTIATE_TEST_SUITE_P(Backends, AddressTreeTest, ::testing::ValuesIn(sp::test::backends()),
                         [](const auto& info) { return std::string(sp::test::backendName(info.param)); });

}  // namespace
}  // namespace sp::masters::test
