#include <QDir>
#include <QSet>
#include <algorithm>
#include <functional>

#include "frame/settings/settings.h"
#include "frame/settings/settingscatalog.h"
#include "frametest.h"
#include "platform/text/big5.h"

namespace sp::frame::test {
namespace {

namespace st = setting;
using text::big5Mid;
using text::big5Width;

// A name reads only the way its kind is read.
template <class K>
concept ReadsAsNumber = requires(K k) {
  st::number(k);
};
template <class K>
concept ReadsAsFlag = requires(K k) {
  st::is(k, '1');
};
static_assert(ReadsAsNumber<decltype(st::addlines)>);
static_assert(!ReadsAsNumber<decltype(st::loginmode)>);
static_assert(!ReadsAsFlag<decltype(st::tillno)>);
static_assert(ReadsAsFlag<decltype(st::gudshow16)>);

class SettingsCatalogTest : public FrameTest {
 protected:
  // Every string as a start-up without a settings file leaves it.
  SettingsCatalogTest() : FrameTest(sp::test::Flags::Filled) {}

 public:
  // Puts raw characters at a place, as the maintenance console does.
  void poke(int string, int pos, const QString& v) {
    QString* s = globals().flagString(string);
    *s = text::big5Stuff(*s, pos, big5Width(v), v);
  }
  QString path() const { return QDir(folder()).filePath(QStringLiteral("sysinit.ovl")); }
};

TEST_F(SettingsCatalogTest, EntriesHaveUniqueNamesAndOverlapOnlyWhereTwoNamesShareAPlace) {
  QSet<QString> names;
  QSet<QPair<int, int>> shared;
  for (const st::SharedPlace& s : st::sharedPlaces()) {
    shared.insert({int(s.first), int(s.second)});
    shared.insert({int(s.second), int(s.first)});
  }
  const auto all = st::catalogue();
  ASSERT_EQ(int(all.size()), st::kSettingCount);
  for (int i = 0; i < int(all.size()); ++i) {
    const st::Entry& a = all[i];
    EXPECT_FALSE(names.contains(QLatin1String(a.name))) << a.name;
    names.insert(QLatin1String(a.name));
    EXPECT_EQ(st::find(QString::fromLatin1(a.name)), &a);
    EXPECT_EQ(&st::entry(st::Id(i)), &a);
    if (a.page > 0) {
      EXPECT_STRNE(a.caption, "") << a.name;
    }
    if (a.kind == st::Kind::Choice) {
      EXPECT_GE(st::options(a).size(), 2) << a.name;
    }
    for (int j = i + 1; j < int(all.size()); ++j) {
      const st::Entry& b = all[j];
      if (a.string != b.string) continue;
      const bool overlap = a.pos < b.pos + b.len && b.pos < a.pos + a.len;
      if (overlap) {
        EXPECT_TRUE(shared.contains({i, j})) << a.name << " and " << b.name;
      }
    }
  }
  EXPECT_EQ(st::find(u"nosuchname"), nullptr);
  // The parameter editor writes 164 of them.
  EXPECT_EQ(std::count_if(all.begin(), all.end(), [](const st::Entry& e) { return e.page > 0; }), 164);
  // The places the tables give, spot-checked where they are easy to get wrong.
  EXPECT_EQ(st::entry(st::gudcap16).string, 3);
  EXPECT_EQ(st::entry(st::gudcap16).pos, 343);
  EXPECT_EQ(st::entry(st::prepayon).pos, 342);
  EXPECT_EQ(st::entry(st::sqlretries).len, 3);
  EXPECT_EQ(st::entry(st::sqlreadretries).pos, 101);
  EXPECT_EQ(st::entry(st::rcplabform4).pos, 232);
  EXPECT_EQ(st::options(st::entry(st::invprintmode)).at(5), QStringLiteral("錢櫃+銷貨單"));
}

TEST_F(SettingsCatalogTest, EveryEntryOfAnUntouchedStringHoldsItsUntouchedValue) {
  for (const st::Entry& e : st::catalogue()) {
    EXPECT_EQ(st::stored(st::Id(&e - st::catalogue().data())), st::untouched(e)) << e.name;
  }
}

// One row per reader rule: raw characters put at the setting's place, then what the
// named reader gives.
struct ReadCase {
  const char* what;
  std::function<void(SettingsCatalogTest&)> setup;
  std::function<QString()> read;
  QString expected;
};

QString yes(bool b) { return b ? QStringLiteral("yes") : QStringLiteral("no"); }

TEST_F(SettingsCatalogTest, ReadersApplyTheirRules) {
  const QList<ReadCase> cases = {
      {"flag exact: 1", [](auto& t) { t.poke(1, 40, "1"); }, [] { return yes(st::is(st::loginmode, '1')); }, "yes"},
      {"flag blank is not 1", [](auto&) {}, [] { return yes(st::is(st::loginmode, '1')); }, "no"},
      {"flag blank is not 0 either", [](auto&) {}, [] { return yes(st::is(st::changelogon, '0')); }, "no"},
      {"flag letter", [](auto& t) { t.poke(1, 40, "Y"); }, [] { return yes(st::is(st::loginmode, '1')); }, "no"},
      {"untouched string 5: retailon 0", [](auto&) {}, [] { return yes(st::is(st::retailon, '0')); }, "yes"},
      {"addlines 00 reads 20", [](auto&) {}, [] { return QString::number(st::number(st::addlines)); }, "20"},
      {"addlines 05", [](auto& t) { t.poke(4, 66, "05"); }, [] { return QString::number(st::number(st::addlines)); },
       "5"},
      {"addlines not digits reads 20", [](auto& t) { t.poke(4, 66, "a5"); },
       [] { return QString::number(st::number(st::addlines)); }, "20"},
      {"bomlevels blank explodes one level", [](auto&) {}, [] { return QString::number(st::number(st::bomlevels)); },
       "1"},
      {"bomlevels 03", [](auto& t) { t.poke(1, 266, "03"); }, [] { return QString::number(st::number(st::bomlevels)); },
       "3"},
      {"sqlretries blank is 20", [](auto&) {}, [] { return QString::number(st::number(st::sqlretries)); }, "20"},
      {"sqlretries 001", [](auto& t) { t.poke(1, 81, "001"); },
       [] { return QString::number(st::number(st::sqlretries)); }, "1"},
      {"sqlreadretries blank: no limit", [](auto&) {}, [] { return QString::number(st::number(st::sqlreadretries)); },
       "0"},
      {"sqlreadretries 005", [](auto& t) { t.poke(1, 101, "005"); },
       [] { return QString::number(st::number(st::sqlreadretries)); }, "5"},
      {"decimals blank reads 0", [](auto&) {}, [] { return QString::number(st::number(st::qtydec)); }, "0"},
      {"homecur blank reads NTD", [](auto&) {}, [] { return st::text(st::homecur); }, "NTD"},
      {"homecur USD", [](auto& t) { t.poke(1, 335, "USD"); }, [] { return st::text(st::homecur); }, "USD"},
      {"tillno trimmed", [](auto& t) { t.poke(3, 102, "T01       "); }, [] { return st::text(st::tillno); }, "T01"},
      {"svcrate 00000 is no charge", [](auto& t) { t.poke(7, 263, "SVC01"); },
       [] { return st::rate(st::svcrate).toString(); }, "0"},
      {"svcrate 10", [](auto& t) { t.poke(7, 258, "10   "); }, [] { return st::rate(st::svcrate).toString(); }, "10"},
      {"svcrate 12.5", [](auto& t) { t.poke(7, 258, "12.5 "); }, [] { return st::rate(st::svcrate).toString(); },
       "12.5"},
      {"svcrate not a number", [](auto& t) { t.poke(7, 258, "1x   "); },
       [] { return st::rate(st::svcrate).toString(); }, "0"},
      {"closingdate untouched: none", [](auto&) {}, [] { return yes(st::date(st::closingdate).isNull()); }, "yes"},
      {"closingdate 0113.05.20", [](auto& t) { t.poke(3, 278, "0113.05.20"); },
       [] { return st::date(st::closingdate).toString(Qt::ISODate); }, "2024-05-20"},
      {"closingdate 0113.02.30 is no date", [](auto& t) { t.poke(3, 278, "0113.02.30"); },
       [] { return yes(st::date(st::closingdate).isNull()); }, "yes"},
      {"closingdate 0113/05/20 is no date", [](auto& t) { t.poke(3, 278, "0113/05/20"); },
       [] { return yes(st::date(st::closingdate).isNull()); }, "yes"},
      {"rcpform1 untouched: default layout", [](auto&) {}, [] { return st::receiptPrinter(1).receiptLayout; },
       "rpoutfmtg"},
      {"rcpform1 ten 0 then more: default", [](auto& t) { t.poke(7, 92, "0000000000xyz"); },
       [] { return st::receiptPrinter(1).receiptLayout; }, "rpoutfmtg"},
      {"rcplabform2 untouched: default", [](auto&) {}, [] { return st::receiptPrinter(2).labelLayout; }, "rpoutfmtlb"},
      {"rcpform3 named", [](auto& t) { t.poke(7, 132, QStringLiteral("myslip").leftJustified(20)); },
       [] { return st::receiptPrinter(3).receiptLayout; }, "myslip"},
      {"rcpcopies4 untouched: none", [](auto&) {}, [] { return QString::number(st::receiptPrinter(4).copies); }, "0"},
      {"goods C16 caption at 3/343", [](auto& t) { t.poke(3, 343, "口味    "); },
       [] { return st::customField(st::FieldOwner::Goods, 16).label; }, "口味"},
      {"goods C16 shown at 3/263", [](auto& t) { t.poke(3, 263, "1"); },
       [] { return yes(st::customField(st::FieldOwner::Goods, 16).shown); }, "yes"},
      {"blank caption keeps the standard label", [](auto& t) { t.poke(2, 256, "        "); },
       [] { return st::customField(st::FieldOwner::Customer, 1).label; }, "自定(C1)"},
      {"a run of 0 is a caption", [](auto&) {}, [] { return st::customField(st::FieldOwner::Supplier, 5).label; },
       "00000000"},
      {"stpath untouched is blank", [](auto&) {}, [] { return st::folder(st::Link::Inventory); }, ""},
      {"invoice folder: untouched second half is blank", [](auto& t) { t.poke(2, 133, "s:\\zqsys\\purnem"); },
       [] { return st::folder(st::Link::Invoice); }, "s:\\zqsys\\purnem"},
      {"accounting folder from both halves",
       [](auto& t) {
         t.poke(2, 241, "s:\\zqsys\\wesok\\");
         t.poke(4, 1, "data           ");
       },
       [] { return st::folder(st::Link::Accounting); }, "s:\\zqsys\\wesok\\data"},
      {"folder not linked", [](auto& t) { t.poke(7, 2, QStringLiteral("/srv/tirel/data").leftJustified(30)); },
       [] { return st::linkedFolder(st::Link::Inventory); }, ""},
      {"folder linked",
       [](auto& t) {
         t.poke(7, 2, QStringLiteral("/srv/tirel/data").leftJustified(30));
         t.poke(7, 1, "1");
       },
       [] { return st::linkedFolder(st::Link::Inventory); }, "/srv/tirel/data"},
      {"price factor name and decimals", [](auto& t) { t.poke(4, 153, "長度2"); },
       [] {
         const auto b = st::priceFactors();
         return b.factors[1].name + QString::number(b.factors[1].decimals) + QString::number(b.formula.size());
       },
       "長度250"},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.what);
    globals() = Globals{};
    fillFlagStrings(globals());
    c.setup(*this);
    EXPECT_EQ(c.read(), c.expected);
  }
}

// The readers keep what they decoded: every way a string changes must show at the next read.
TEST_F(SettingsCatalogTest, ReadersSeeEveryChangeOfTheirString) {
  struct ChangeCase {
    const char* what;
    std::function<void(SettingsCatalogTest&)> change;
  };
  const QList<ChangeCase> cases = {
      {"put", [](auto&) { st::put(st::loginmode, '1'); }},
      {"setmark", [](auto&) { setmark(40, 1, QStringLiteral("1")); }},
      {"characters stuffed in", [](auto& t) { t.poke(1, 40, "1"); }},
      {"one character changed in place", [](auto&) { globals().xsysmark[39] = QLatin1Char('1'); }},
      {"string assigned", [](auto&) { globals().xsysmark = QString(39, ' ') + QLatin1Char('1') + QString(460, ' '); }},
      {"globals replaced",
       [](auto&) {
         Globals g;
         fillFlagStrings(g);
         st::put(st::addlines, 7, g);
         g.xsysmark[39] = QLatin1Char('1');
         globals() = g;
       }},
      {"settings file read again",
       [](auto& t) {
         Globals g = globals();
         g.xsysmark[39] = QLatin1Char('1');
         ASSERT_TRUE(writeSettingsFile(t.path(), persistentValues(g)));
         ASSERT_EQ(restoreSettings(globals()), SettingsReadStatus::Ok);
       }},
  };
  for (const ChangeCase& c : cases) {
    SCOPED_TRACE(c.what);
    globals() = Globals{};
    fillFlagStrings(globals());
    st::put(st::addlines, 7);
    ASSERT_FALSE(st::is(st::loginmode, '1'));
    ASSERT_EQ(st::stored(st::loginmode), QStringLiteral(" "));
    ASSERT_EQ(st::number(st::addlines), 7);
    c.change(*this);
    EXPECT_TRUE(st::is(st::loginmode, '1'));
    EXPECT_EQ(st::stored(st::loginmode), QStringLiteral("1"));
    EXPECT_EQ(getmark(40, 1), QStringLiteral("1"));
    EXPECT_EQ(st::number(st::addlines), 7);  // another string: unchanged
  }
  // Another Globals is read as it stands, and the program's globals stay as they were.
  Globals other;
  fillFlagStrings(other);
  EXPECT_FALSE(st::is(st::loginmode, '1', other));
  EXPECT_TRUE(st::is(st::loginmode, '1'));
  st::put(st::homecur, QStringLiteral("USD"), other);
  EXPECT_EQ(st::text(st::homecur, other), QStringLiteral("USD"));
  EXPECT_EQ(st::text(st::homecur), QStringLiteral("NTD"));
}

// Every typed choice reads each stored digit as the option of that caption, anything else as
// `Other`, and its enum has as many options as the catalogue shows captions.
TEST_F(SettingsCatalogTest, TypedChoicesFollowTheirOptionCaptions) {
  int choices = 0;
  auto check = [&]<class E>(st::FlagKey key, E (*reader)(const Globals&)) {
    const st::Entry& e = st::entry(key);
    SCOPED_TRACE(e.name);
    ++choices;
    const int count = int(E::Other);
    EXPECT_EQ(int(st::options(e).size()), count);
    for (int i = 0; i < count; ++i) {
      st::put(key, st::digitOf(E(i)));
      EXPECT_EQ(reader(globals()), E(i));
      EXPECT_EQ(st::stored(key), QString(QLatin1Char(char('0' + i))));
    }
    for (char other : {' ', '!', char('0' + count)}) {
      if (other > '9') continue;
      st::put(key, other);
      EXPECT_EQ(reader(globals()), E::Other) << other;
    }
  };
#define SP_CHECK_CHOICE(name, Type, reader) \
  check(                                    \
      st::name, +[](const Globals& g) { return st::reader(g); });
  SP_CHOICE_LIST(SP_CHECK_CHOICE)
#undef SP_CHECK_CHOICE
  EXPECT_GT(choices, 50);
  // The captions are the catalogue's own: the editor's options and a console flag's alike.
  EXPECT_EQ(st::options(st::entry(st::pospricerule)),
            QString::fromUtf8("標準售價|盤商價|貨品折數|客戶折數|客戶價格檔").split(QLatin1Char('|')));
  EXPECT_EQ(st::options(st::entry(st::pricerule)).at(int(st::PriceRule::DocumentRate)), QString::fromUtf8("單據折數"));
  EXPECT_TRUE(st::options(st::entry(st::sqldialect)).isEmpty());  // a flag without options
  // An untouched string 1 reads blank: no option, not the first one.
  globals() = Globals{};
  fillFlagStrings(globals());
  EXPECT_EQ(st::loginMode(), st::LoginMode::Other);
  EXPECT_EQ(st::retailCustomer(), st::RetailCustomer::None);  // string 5 reads "0"
}

TEST_F(SettingsCatalogTest, NumberingSchemesAndYearsReadABlankAsAFreshInstallHasIt) {
  struct {
    char stored;
    bool counted;   // billnoscheme / cashnoscheme hand out counted numbers
    bool republic;  // datemode counts Taiwan years
  } cases[] = {
      {' ', false, true}, {'0', true, true}, {'1', false, false}, {'2', true, false},
      {'3', true, false}, {'9', true, true}, {'A', false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(1, c.stored));
    st::put(st::billnoscheme, c.stored);
    st::put(st::cashnoscheme, c.stored);
    st::put(st::datemode, c.stored);
    EXPECT_EQ(st::countedNumbers(st::billnoscheme), c.counted);
    EXPECT_EQ(st::countedNumbers(st::cashnoscheme), c.counted);
    EXPECT_EQ(st::republicYears(), c.republic);
  }
}

TEST_F(SettingsCatalogTest, StartUpNormalisesShortLongAndMissingStrings) {
  ASSERT_TRUE(writeSettingsFile(path(), {{"_xsysmark", StoredValue::ofText(QString(300, 'x'))},
                                         {"_xsysmark2", StoredValue::ofText(QString(600, '1'))},
                                         {"_xtemppath", StoredValue::ofText(folder() + "/tmp/")}}));
  init(LoadType::Startup);
  EXPECT_EQ(st::text(st::homecur), QStringLiteral("NTD"));  // beyond the 300 stored characters
  EXPECT_EQ(big5Width(globals().xsysmark2), 500);
  EXPECT_TRUE(st::is(st::sudshow5, '1'));
  EXPECT_EQ(globals().xsysmark5, QString(400, '0') + QString(100, ' '));
  EXPECT_TRUE(st::is(st::retailon, '0'));
}

TEST_F(SettingsCatalogTest, WritersChangeOnlyTheirBytesAndSaveTheFileWhole) {
  const Globals before = globals();
  ASSERT_TRUE(st::write(st::tillno, QStringLiteral("  T01 ")));
  const QString s3 = globals().xsysmark3;
  EXPECT_EQ(big5Width(s3), 500);
  EXPECT_EQ(big5Mid(s3, 102, 10), QStringLiteral("T01       "));
  EXPECT_EQ(big5Mid(s3, 1, 101), big5Mid(before.xsysmark3, 1, 101));
  EXPECT_EQ(big5Mid(s3, 112, 389), big5Mid(before.xsysmark3, 112, 389));
  for (int n : {1, 2, 4, 5, 6, 7, 8, 9, 0}) EXPECT_EQ(*globals().flagString(n), *before.flagString(n)) << n;

  const SettingsReadResult file = readSettingsFile(path());
  ASSERT_EQ(file.status, SettingsReadStatus::Ok);
  QString saved3, saved1;
  for (const NamedValue& v : file.values) {
    if (v.name == QLatin1String("_xsysmark3")) saved3 = v.value.text;
    if (v.name == QLatin1String("_xsysmark")) saved1 = v.value.text;
  }
  EXPECT_EQ(saved3, s3);
  EXPECT_EQ(saved1, globals().xsysmark);  // the other strings go into the file too
}

TEST_F(SettingsCatalogTest, TextWritersFillCutAndStopBeforeAHalfCharacter) {
  struct Case {
    QString value;
    QString dlrname1, dlrname2;
  };
  const QList<Case> cases = {
      {QStringLiteral("中"), QStringLiteral("中"), QStringLiteral("  ")},
      {QStringLiteral("abc"), QStringLiteral("ab"), QStringLiteral("  ")},
      {QStringLiteral("a中"), QStringLiteral("a "), QStringLiteral("  ")},  // no half character
      {QStringLiteral("z"), QStringLiteral("z "), QStringLiteral("  ")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value.toStdString());
    st::put(st::dlrname1, c.value);
    EXPECT_EQ(st::stored(st::dlrname1), c.dlrname1);
    EXPECT_EQ(st::stored(st::dlrname2), c.dlrname2);
    EXPECT_EQ(big5Width(globals().xsysmark), 500);
  }
}

TEST_F(SettingsCatalogTest, TypedWritersStoreTheStoredForm) {
  st::put(st::addlines, 5);
  EXPECT_EQ(st::stored(st::addlines), QStringLiteral("05"));
  st::put(st::addlines, 250);  // beyond two digits
  EXPECT_EQ(st::stored(st::addlines), QStringLiteral("99"));
  st::put(st::loginmode, '1');
  EXPECT_TRUE(st::is(st::loginmode, '1'));
  st::put(st::svcrate, db::Decimal::fromString(QStringLiteral("12.5")));
  EXPECT_EQ(st::stored(st::svcrate), QStringLiteral("12.5 "));

  ASSERT_TRUE(st::put(st::closingdate, QDate(2024, 5, 20)));
  EXPECT_EQ(st::stored(st::closingdate), QStringLiteral("0113.05.20"));
  EXPECT_EQ(st::date(st::closingdate), QDate(2024, 5, 20));
  ASSERT_TRUE(st::put(st::closingdate, QDate()));
  EXPECT_EQ(st::stored(st::closingdate), QString(10, '0'));
  EXPECT_FALSE(st::put(st::closingdate, QDate(1900, 1, 1)));
  EXPECT_EQ(st::stored(st::closingdate), QString(10, '0'));

  // A folder of 30 places over two halves of 15; a Chinese character at the seam
  // goes whole into the second half.
  const QString dir = QStringLiteral("s:\\zqsys\\發票\\data");  // "發" at places 10-11, "票" 12-13
  st::putFolder(st::Link::Invoice, dir);
  EXPECT_EQ(st::folder(st::Link::Invoice), dir);
  const QString seam = QStringLiteral("abcdefghijklmn中x");  // "中" would take places 15-16
  st::putFolder(st::Link::Accounting, seam);
  EXPECT_EQ(st::stored(st::accpath), QStringLiteral("abcdefghijklmn "));
  EXPECT_EQ(st::stored(st::accpath2), QStringLiteral("中x") + QString(12, ' '));
  EXPECT_EQ(st::folder(st::Link::Accounting), seam);
  st::putFolder(st::Link::Inventory, QStringLiteral("/srv/tirel/data"));
  EXPECT_EQ(st::stored(st::stpath), QStringLiteral("/srv/tirel/data") + QString(15, ' '));

  const st::ReceiptPrinter p{QStringLiteral("KITCHEN"), 2, true, QStringLiteral("rpslip"),
                             QLatin1String(st::kDefaultLabelLayout)};
  st::putReceiptPrinter(3, p);
  const st::ReceiptPrinter back = st::receiptPrinter(3);
  EXPECT_EQ(back.name, p.name);
  EXPECT_EQ(back.copies, 2);
  EXPECT_TRUE(back.labels);
  EXPECT_EQ(back.receiptLayout, p.receiptLayout);
  EXPECT_EQ(back.labelLayout, p.labelLayout);
  EXPECT_EQ(st::stored(st::rcpcopies3), QStringLiteral("02"));
  EXPECT_EQ(st::receiptPrinter(2).name, QString(10, '0'));  // untouched neighbour
}

}  // namespace
}  // namespace sp::frame::test
