/*
 * Maps each named setting to a slice of one of ten flag strings in Globals and converts between
 * that text and typed values. A read goes through decoded(), which keeps a per-thread copy of the
 * slice and its typed readings until the flag string changes, or through storedUncached() when no
 * such copy can be had. A put() formats its value as text and hands it to replace(), which edits
 * the string in place; write() then saves the settings as well. The record functions, such as
 * receiptPrinter() and folder(), combine several settings by way of key tables.
 */
#include "frame/settings/settingscatalog.h"

#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <optional>

#include "frame/procedures/format.h"
#include "frame/settings/settings.h"
#include "platform/text/big5.h"

namespace sp::frame::setting {

namespace {

// entry() and decoded() index this table by the numeric value of an Id, so the list order has to
// follow the order of the Ids. The assertion below checks the count, not the order.
constexpr Entry kEntries[] = {
#define SP_SETTING_ENTRY(name, kind, str, pos, len, page, caption, detail, empty) \
  {#name, Kind::kind, str, pos, len, page, caption, detail, empty},
    SP_SETTING_LIST(SP_SETTING_ENTRY)
#undef SP_SETTING_ENTRY
};
static_assert(std::size(kEntries) == kSettingCount);

// Two names for the same characters: a put() under one name changes what the other reads. A pair
// added here must agree in string, position and length or the build stops.
constexpr SharedPlace kShared[] = {{Id::winpagesetup, Id::pagesetup}};

constexpr bool samePlace(const Entry& a, const Entry& b) {
  return a.string == b.string && a.pos == b.pos && a.len == b.len;
}

// Every named setting lies within positions 1 to 400 of strings 1..9 and 0, and one-place
// kinds take one place.
constexpr bool wellPlaced() {
  // The end position counts inclusively: position 391 with length 10 ends at 400 and passes, 392
  // ends at 401 and fails. The test on the string number also lets decoded() use it as an index
  // into ten slots.
  for (const Entry& e : kEntries) {
    if (e.string < 0 || e.string > 9 || e.pos < 1 || e.len < 1 || e.pos + e.len - 1 > 400) return false;
    const bool onePlace =
        e.kind == Kind::Flag || e.kind == Kind::Choice || e.kind == Kind::Tick || e.kind == Kind::Digit;
    if (onePlace && e.len != 1) return false;
    // Ten places hold a four-digit year, two-digit month and day and two dots, the form
    // put(DateKey) writes and dateOf() demands.
    if (e.kind == Kind::Date && e.len != 10) return false;
  }
  return true;
}
static_assert(wellPlaced());

constexpr bool sharedPairsHoldOnePlace() {
  for (const SharedPlace& s : kShared)
    if (!samePlace(kEntries[int(s.first)], kEntries[int(s.second)])) return false;
  return true;
}
static_assert(sharedPairsHoldOnePlace());

// Accepts ASCII digits alone; a sign, an inner blank or a full-width digit fails, and so does
// empty text.
bool allDigits(const QString& s) {
  if (s.isEmpty()) return false;
  for (QChar c : s)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
  return true;
}

const QString* flagString(const Globals& g, const Entry& e) { return g.flagString(e.string); }

// Every put() ends here. When Globals has no such string the value is dropped without a word to
// the caller.
void replace(Globals& g, const Entry& e, const QString& value) {
  QString* s = g.flagString(e.string);
  if (!s) return;
  *s = text::big5Stuff(*s, e.pos, e.len, value);
  // The string keeps its 500 places; a longer one (never after init) is cut.
  if (text::big5Width(*s) > kFlagLength) *s = text::big5Pad(*s, kFlagLength);
}

// What the readers made of each setting, kept per thread until its flag string changes. A
// string is known unchanged while it still shares its characters with the copy kept here: a
// QString never changes characters it shares, so every write (put, setmark, a reload, a new
// Globals) gives the string other characters and the values are made again.
struct DecodedSettings {
  // The copy held in `shared` keeps the old characters alive, so their address cannot be reused by
  // a newer string and mistaken for no change.
  struct String {
    QString shared;
    quint32 generation = 0;
  };
  struct Value {
    quint32 generation = 0;  // of its string when made; 0 never made
    QString stored;
    QChar flag;
    // Each typed reading made at its first read.
    std::optional<int> number;
    std::optional<db::Decimal> rate;
    std::optional<QString> text;
    std::optional<QDate> date;
  };
  std::array<String, 10> strings;
  std::array<Value, kSettingCount> values;
};

// The pointer and the bool need no destruction, so late clean-up code on the thread can still read
// them after the owner below has gone.
thread_local DecodedSettings* t_decoded = nullptr;
thread_local bool t_decodedGone = false;
struct DecodedSettingsOwner {
  ~DecodedSettingsOwner() {
    delete t_decoded;
    t_decoded = nullptr;
    t_decodedGone = true;  // read after the thread's clean-up: decoded at every read
  }
};
// decoded() takes the address of this object before it allocates, so that the destructor is set to
// run on that thread and frees the table.
thread_local DecodedSettingsOwner t_decodedOwner;

// The decoded values of the entry, current with `g`; nullptr once the thread is ending.
DecodedSettings::Value* decoded(const Globals& g, Id id) {
  if (!t_decoded) {
    // Allocating again here would leave a table that no destructor frees.
    if (t_decodedGone) return nullptr;
    (void)&t_decodedOwner;
    t_decoded = new DecodedSettings;
  }
  const Entry& e = kEntries[static_cast<int>(id)];
  // The pointer returned at the end leads into this thread's table, and a later read after a write
  // overwrites what it shows; the readers copy out what they need at once.
  const QString* s = g.flagString(e.string);
  if (!s) return nullptr;
  DecodedSettings::String& str = t_decoded->strings[static_cast<size_t>(e.string)];
  // Comparing address and size avoids comparing 500 characters at each read. The generation test
  // covers the first look: an empty flag string could otherwise match the empty copy, and values
  // with generation 0 would pass for made ones.
  if (str.generation == 0 || s->constData() != str.shared.constData() || s->size() != str.shared.size()) {
    str.shared = *s;
    // On wrap-around 0 is skipped, because 0 means never made.
    if (++str.generation == 0) ++str.generation;
  }
  DecodedSettings::Value& v = t_decoded->values[static_cast<size_t>(id)];
  // A changed string does not touch its settings at once; each notices at its own next read. With
  // the string at generation 3, a value made at 2 is thrown away here and one made at 3 is kept.
  if (v.generation != str.generation) {
    // The fresh object also clears the typed readings, which came from the old characters.
    v = DecodedSettings::Value{};
    v.generation = str.generation;
    v.stored = text::big5Mid(*s, e.pos, e.len);
    v.flag = v.stored.isEmpty() ? QLatin1Char(' ') : v.stored.at(0);
  }
  return &v;
}

// Cuts the slice anew at each call, for the cases where decoded() gives nullptr. A missing string
// gives empty text, which the typed readers turn into their own default.
QString storedUncached(Id id, const Globals& g) {
  const Entry& e = entry(id);
  const QString* s = flagString(g, e);
  return s ? text::big5Mid(*s, e.pos, e.len) : QString();
}

// "007" reads 7 and "12a" reads 0. Digits too large for an int also read 0, as toInt() does on
// overflow.
int numberOf(NumberKey key, const QString& stored) {
  const QString v = stored.trimmed();
  const int n = allDigits(v) ? v.toInt() : 0;
  // The rule replaces a real zero as well as blank or bad text. With a rule of "20", a stored "00"
  // reads 20, so putting 0 into such a setting brings back 20.
  if (n == 0) {
    const QString rule = QString::fromUtf8(entry(key).whenEmpty);
    if (!rule.isEmpty()) return rule.toInt();
  }
  return n;
}

db::Decimal rateOf(const QString& stored) {
  // Digits are needed on both sides of the point: "12.5" and "10" pass, ".5", "5." and "-1" read
  // as zero. The pattern is static so that it is built once.
  static const QRegularExpression re(QStringLiteral("^[0-9]+(\\.[0-9]+)?$"));
  const QString v = stored.trimmed();
  if (!re.match(v).hasMatch()) return db::Decimal();
  return db::Decimal::parse(v).value_or(db::Decimal());
}

// The entry's substitute is given as the catalogue spells it, without trimming.
QString textOf(TextKey key, const QString& stored) {
  const QString v = stored.trimmed();
  if (v.isEmpty()) return QString::fromUtf8(entry(key).whenEmpty);
  return v;
}

QDate dateOf(const QString& v) {
  // getdate takes any separator; the stored form has "." at places 5 and 8.
  if (v.size() != 10 || v.at(4) != QLatin1Char('.') || v.at(7) != QLatin1Char('.')) return {};
  return getdate(v);
}

}  // namespace

std::span<const Entry> catalogue() { return kEntries; }

// There is no range check; the Id must be one of the catalogue's own.
const Entry& entry(Id id) { return kEntries[static_cast<int>(id)]; }

// Walks the table in order and compares with case, so a name must match the catalogue letter for
// letter.
const Entry* find(QStringView name) {
  for (const Entry& e : kEntries)
    if (name == QLatin1StringView(e.name)) return &e;
  return nullptr;
}

std::span<const SharedPlace> sharedPlaces() { return kShared; }

QString untouched(const Entry& e) { return QString(e.len, e.string == 1 ? QLatin1Char(' ') : QLatin1Char('0')); }

QStringList options(const Entry& e) {
  // For other kinds `detail` holds a range or a layout, which must not be split into captions. A
  // flag counts as a choice once it has any detail text.
  if (e.kind != Kind::Choice && !(e.kind == Kind::Flag && *e.detail)) return {};
  // split() keeps empty parts, so a gap between two bars does not shift the later captions away
  // from their digits.
  return QString::fromUtf8(e.detail).split(QLatin1Char('|'));
}

QString stored(Id id, const Globals& g) {
  if (const auto* v = decoded(g, id)) return v->stored;
  return storedUncached(id, g);
}

// The comparison is made on the full width before trimming. In a four-place text outside string 1,
// "0000" prints blank while "0012" prints as it stands.
QString printedText(TextKey key, const Globals& g) {
  const QString v = stored(key, g);
  return v == untouched(entry(key.id)) ? QString() : v.trimmed();
}

QChar flag(FlagKey key, const Globals& g) {
  if (const auto* v = decoded(g, key.id)) return v->flag;
  const QString v = storedUncached(key.id, g);
  return v.isEmpty() ? QLatin1Char(' ') : v.at(0);
}

bool is(FlagKey key, char value, const Globals& g) { return flag(key, g) == QLatin1Char(value); }
// on() and off() are not opposites: at a blank or a "2" both are false, so neither can stand for
// the negation of the other.
bool on(FlagKey key, const Globals& g) { return is(key, '1', g); }
bool off(FlagKey key, const Globals& g) { return is(key, '0', g); }

bool countedNumbers(FlagKey key, const Globals& g) {
  // The digit test has to come first, because option() turns a blank into Other, which is not
  // Typed and would count as a numbering scheme. A digit beyond the options does become Other and
  // is counted.
  const char16_t c = flag(key, g).unicode();
  return c >= u'0' && c <= u'9' && option<BillNumbering>(c) != BillNumbering::Typed;
}

namespace {

// The typed reading of an entry, made once per change of its string.
template <class T, class Decode>
T typedReading(Id id, const Globals& g, std::optional<T> DecodedSettings::Value::*slot, const Decode& decode) {
  // `slot` names the member of Value that keeps this type of reading. Each reader passes its own,
  // so readings of different types do not overwrite each other.
  auto* v = decoded(g, id);
  if (!v) return decode(storedUncached(id, g));
  std::optional<T>& kept = v->*slot;
  // An empty optional means not read yet; a kept 0, empty text or null date is a finished reading
  // and is not decoded again.
  if (!kept) kept = decode(v->stored);
  return *kept;
}

}  // namespace

int number(NumberKey key, const Globals& g) {
  return typedReading(key.id, g, &DecodedSettings::Value::number, [&](const QString& v) { return numberOf(key, v); });
}

db::Decimal rate(RateKey key, const Globals& g) {
  return typedReading(key.id, g, &DecodedSettings::Value::rate, [](const QString& v) { return rateOf(v); });
}

QString text(TextKey key, const Globals& g) {
  return typedReading(key.id, g, &DecodedSettings::Value::text, [&](const QString& v) { return textOf(key, v); });
}

QDate date(DateKey key, const Globals& g) {
  return typedReading(key.id, g, &DecodedSettings::Value::date, [](const QString& v) { return dateOf(v); });
}

// ---- records --------------------------------------------------------------------

namespace {

// These tables are indexed with n - 1, so each must list its keys in number order; a swap would
// mix one printer's settings with another's.
constexpr std::array<TextKey, 4> kRcpPrn = {rcpprn1, rcpprn2, rcpprn3, rcpprn4};
constexpr std::array<NumberKey, 4> kRcpCopies = {rcpcopies1, rcpcopies2, rcpcopies3, rcpcopies4};
constexpr std::array<FlagKey, 4> kRcpLabel = {rcplabel1, rcplabel2, rcplabel3, rcplabel4};
constexpr std::array<TextKey, 4> kRcpForm = {rcpform1, rcpform2, rcpform3, rcpform4};
constexpr std::array<TextKey, 4> kRcpLabForm = {rcplabform1, rcplabform2, rcplabform3, rcplabform4};

constexpr std::array<TextKey, 30> kGudCap = {
    gudcap1,  gudcap2,  gudcap3,  gudcap4,  gudcap5,  gudcap6,  gudcap7,  gudcap8,  gudcap9,  gudcap10,
    gudcap11, gudcap12, gudcap13, gudcap14, gudcap15, gudcap16, gudcap17, gudcap18, gudcap19, gudcap20,
    gudcap21, gudcap22, gudcap23, gudcap24, gudcap25, gudcap26, gudcap27, gudcap28, gudcap29, gudcap30};
// Must stay as long as the caption table of the same owner and in the same order, since the field
// count is taken from the captions and then used for both.
constexpr std::array<FlagKey, 30> kGudShow = {
    gudshow1,  gudshow2,  gudshow3,  gudshow4,  gudshow5,  gudshow6,  gudshow7,  gudshow8,  gudshow9,  gudshow10,
    gudshow11, gudshow12, gudshow13, gudshow14, gudshow15, gudshow16, gudshow17, gudshow18, gudshow19, gudshow20,
    gudshow21, gudshow22, gudshow23, gudshow24, gudshow25, gudshow26, gudshow27, gudshow28, gudshow29, gudshow30};
constexpr std::array<TextKey, 5> kCudCap = {cudcap1, cudcap2, cudcap3, cudcap4, cudcap5};
constexpr std::array<FlagKey, 5> kCudShow = {cudshow1, cudshow2, cudshow3, cudshow4, cudshow5};
constexpr std::array<TextKey, 5> kSudCap = {sudcap1, sudcap2, sudcap3, sudcap4, sudcap5};
constexpr std::array<FlagKey, 5> kSudShow = {sudshow1, sudshow2, sudshow3, sudshow4, sudshow5};
constexpr std::array<TextKey, 5> kConsCap = {consudcap1, consudcap2, consudcap3, consudcap4, consudcap5};
constexpr std::array<FlagKey, 5> kConsShow = {consudshow1, consudshow2, consudshow3, consudshow4, consudshow5};

// The spans point at constants that live as long as the program, so callers may keep them.
std::span<const TextKey> captionKeys(FieldOwner owner) {
  switch (owner) {
    case FieldOwner::Goods: return kGudCap;
    case FieldOwner::Customer: return kCudCap;
    case FieldOwner::Supplier: return kSudCap;
    case FieldOwner::Consumer: return kConsCap;
  }
  // A value outside the enum gives no keys, hence a field count of 0, and customField() then
  // returns an empty field for any n.
  return {};
}

std::span<const FlagKey> shownKeys(FieldOwner owner) {
  switch (owner) {
    case FieldOwner::Goods: return kGudShow;
    case FieldOwner::Customer: return kCudShow;
    case FieldOwner::Supplier: return kSudShow;
    case FieldOwner::Consumer: return kConsShow;
  }
  return {};
}

struct FactorKeys {
  TextKey formula;
  std::array<TextKey, 5> names;
  std::array<NumberKey, 5> decimals;
};
constexpr FactorKeys kPriceFactors = {priceformula,
                                      {pricefactname1, pricefactname2, pricefactname3, pricefactname4, pricefactname5},
                                      {pricefactdec1, pricefactdec2, pricefactdec3, pricefactdec4, pricefactdec5}};
constexpr FactorKeys kQtyFactors = {qtyformula,
                                    {qtyfactname1, qtyfactname2, qtyfactname3, qtyfactname4, qtyfactname5},
                                    {qtyfactdec1, qtyfactdec2, qtyfactdec3, qtyfactdec4, qtyfactdec5}};

// Formula and names come from stored(), so their blanks and any start-up fill remain. The decimals
// go through number(), which turns blank or bad text into 0 or the entry's rule.
FactorBlock factorBlock(const FactorKeys& k, const Globals& g) {
  FactorBlock b;
  b.formula = stored(k.formula, g);
  for (int i = 0; i < 5; ++i) b.factors[i] = {stored(k.names[i], g), number(k.decimals[i], g)};
  return b;
}

struct LinkKeys {
  FlagKey on;
  TextKey first;
  const TextKey* second;  // nullptr: the folder is stored whole
};
LinkKeys linkKeys(Link link) {
  // LinkKeys carries the addresses of these two keys out of the function, so they have to be
  // static.
  static constexpr TextKey kTax2 = taxpath2, kAcc2 = accpath2;
  switch (link) {
    case Link::Inventory: return {stlink, stpath, nullptr};
    case Link::Invoice: return {taxlink, taxpath, &kTax2};
    case Link::Accounting: return {acclink, accpath, &kAcc2};
  }
  return {stlink, stpath, nullptr};
}

// Empty text is not all zeros. That keeps a blank name blank in layoutName() instead of turning it
// into the default.
bool allZeros(const QString& s) {
  if (s.isEmpty()) return false;
  for (QChar c : s)
    if (c != QLatin1Char('0')) return false;
  return true;
}

}  // namespace

QString layoutName(const QString& storedName, const QString& defaultName) {
  // The length test leaves short names alone: "0000" is returned as it is, while twelve "0" give
  // the default name. A blank name comes back empty.
  if (storedName.size() >= 10 && allZeros(storedName.left(10))) return defaultName;
  return storedName.trimmed();
}

ReceiptPrinter receiptPrinter(int n, const Globals& g) {
  // A number outside 1 to 4 gives a printer with a blank name and 0 copies, which prints nothing.
  if (n < 1 || n > kReceiptPrinters) return {};
  const int i = n - 1;
  ReceiptPrinter p;
  p.name = text(kRcpPrn[i], g);
  p.copies = number(kRcpCopies[i], g);
  p.labels = is(kRcpLabel[i], '1', g);
  p.receiptLayout = layoutName(stored(kRcpForm[i], g), QLatin1String(kDefaultReceiptLayout));
  p.labelLayout = layoutName(stored(kRcpLabForm[i], g), QLatin1String(kDefaultLabelLayout));
  return p;
}

int customFieldCount(FieldOwner owner) { return int(captionKeys(owner).size()); }

TextKey customCaptionKey(FieldOwner owner, int n) {
  // Q_ASSERT is dropped from release builds, so n must already be in range; customField() checks
  // it before calling.
  Q_ASSERT(n >= 1 && n <= customFieldCount(owner));
  return captionKeys(owner)[n - 1];
}
FlagKey customShownKey(FieldOwner owner, int n) {
  Q_ASSERT(n >= 1 && n <= customFieldCount(owner));
  return shownKeys(owner)[n - 1];
}

CustomField customField(FieldOwner owner, int n, const Globals& g) {
  if (n < 1 || n > customFieldCount(owner)) return {};
  CustomField f;
  // Blanks at the front stay, as they may place the caption; the label below takes them over.
  f.caption = text::rtrim(stored(customCaptionKey(owner, n), g));
  f.shown = is(customShownKey(owner, n), '1', g);
  // The test trims, but the label itself does not: for n = 3 a caption of blanks gives "自定(C3)".
  f.label = f.caption.trimmed().isEmpty() ? QStringLiteral("自定(C%1)").arg(n) : f.caption;
  return f;
}

FactorBlock priceFactors(const Globals& g) { return factorBlock(kPriceFactors, g); }
FactorBlock quantityFactors(const Globals& g) { return factorBlock(kQtyFactors, g); }

bool linked(Link link, const Globals& g) { return is(linkKeys(link).on, '1', g); }

QString folder(Link link, const Globals& g) {
  const LinkKeys k = linkKeys(link);
  const QString first = stored(k.first, g);
  // A folder stored whole is judged by its first ten characters, so leftover text after ten "0"
  // does not count as a folder.
  if (!k.second) return allZeros(first.left(10)) ? QString() : first.trimmed();
  const QString second = stored(*k.second, g).trimmed();
  // The halves join without a separator, since putFolder() cuts by width and not at a folder
  // boundary: "D:\BOO" and "KS" give "D:\BOOKS". A second half still holding its zeros adds
  // nothing.
  return first.trimmed() + (allZeros(second) ? QString() : second);
}

QString linkedFolder(Link link, const Globals& g) { return linked(link, g) ? folder(link, g) : QString(); }

// ---- writers --------------------------------------------------------------------

void putStored(Id id, const QString& value, Globals& g) { replace(g, entry(id), value); }

void put(FlagKey key, QChar value, Globals& g) { putStored(key.id, QString(value), g); }

void put(NumberKey key, int value, Globals& g) {
  const Entry& e = entry(key);
  int largest = 1;
  // Finds the first number too wide for the entry: length 3 gives 1000, so 1200 is stored as
  // "999", 7 as "007" and -5 as "000". The stop at 100000000 keeps the product within an int for
  // wide entries.
  for (int i = 0; i < e.len && largest < 100000000; ++i) largest *= 10;
  const int v = std::clamp(value, 0, largest - 1);
  putStored(key.id, QString::number(v).rightJustified(e.len, QLatin1Char('0')), g);
}

void put(RateKey key, const db::Decimal& value, Globals& g) {
  // rateOf() knows no minus sign and would read a negative rate as zero, so zero is stored
  // outright.
  const db::Decimal v = value < db::Decimal() ? db::Decimal() : value;
  putStored(key.id, v.toString(), g);
}

void put(TextKey key, const QString& value, Globals& g) { putStored(key.id, value.trimmed(), g); }

bool put(DateKey key, const QDate& value, Globals& g) {
  if (!value.isValid()) {
    // dateOf() finds no dots in these zeros and reads the null date back.
    putStored(key.id, QString(entry(key).len, QLatin1Char('0')), g);
    return true;
  }
  // Stored years count from 1912 as year 1: 7 May 2024 becomes "0113.05.07". For 1911 the result
  // is 0 and the date is refused.
  const int year = value.year() - 1911;
  if (year < 1) return false;
  putStored(key.id,
            QStringLiteral("%1.%2.%3")
                .arg(year, 4, 10, QLatin1Char('0'))
                .arg(value.month(), 2, 10, QLatin1Char('0'))
                .arg(value.day(), 2, 10, QLatin1Char('0')),
            g);
  return true;
}

void putFolder(Link link, const QString& path, Globals& g) {
  const LinkKeys k = linkKeys(link);
  const QString p = path.trimmed();
  if (!k.second) {
    put(k.first, p, g);
    return;
  }
  // The first half takes what fits in its places without cutting a character, the
  // second the rest (no trimming: a blank at the seam belongs to the folder name).
  const int firstWidth = entry(k.first).len;
  // The width counts Big5 bytes, the later mid() counts characters, so the cut is carried over as
  // head.size(). With width 5 and four letters before a two-byte character, the head is the four
  // letters and that character opens the second half.
  const QString head = text::big5Left(p, firstWidth);
  putStored(k.first.id, head, g);
  // Written even when nothing is left, so that a short path clears the tail of a longer one stored
  // before.
  putStored(k.second->id, p.mid(head.size()), g);
}

void putReceiptPrinter(int n, const ReceiptPrinter& printer, Globals& g) {
  // An n out of range changes nothing and is not reported.
  if (n < 1 || n > kReceiptPrinters) return;
  const int i = n - 1;
  put(kRcpPrn[i], printer.name, g);
  put(kRcpCopies[i], printer.copies, g);
  put(kRcpLabel[i], printer.labels ? '1' : '0', g);
  // Writing back a printer just read stores the default layout by name in place of the zeros that
  // stood for it.
  put(kRcpForm[i], printer.receiptLayout, g);
  put(kRcpLabForm[i], printer.labelLayout, g);
}

bool write(FlagKey key, char value) { return write(key, QChar::fromLatin1(value)); }
bool write(FlagKey key, QChar value) {
  // The value is changed in memory first and stays changed when the save fails; false does not
  // mean that the old value is back.
  put(key, value);
  return saveSettings();
}
bool write(NumberKey key, int value) {
  put(key, value);
  return saveSettings();
}
bool write(RateKey key, const db::Decimal& value) {
  put(key, value);
  return saveSettings();
}
bool write(TextKey key, const QString& value) {
  put(key, value);
  return saveSettings();
}
// A date put() refuses leaves the settings unsaved, so false here means either a refused date or a
// failed save.
bool write(DateKey key, const QDate& value) { return put(key, value) && saveSettings(); }
bool writeFolder(Link link, const QString& path) {
  // Both halves are put before the one save, so the file is not saved with halves of two different
  // folders.
  putFolder(link, path);
  return saveSettings();
}

}  // namespace sp::frame::setting
