#pragma once
// The settings catalogue: one entry per named setting (the list is in
// settingnames.h), readers that carry the readers' rules, and writers by name.
//
//   if (setting::loginMode() == setting::LoginMode::Passwords) ...
//   const int lines = setting::number(setting::addlines);   // 0 reads as 20
//   setting::write(setting::tillno, code);                  // and saves sysinit.ovl
//
// Readers decode a setting once per change of its flag string (every write, reload or new
// globals is one) and give the typed value from then on.
#include <QDate>
#include <QString>
#include <QStringView>
#include <array>
#include <span>

#include "frame/settings/globals.h"
#include "frame/settings/settingnames.h"
#include "platform/db/decimal.h"

namespace sp::frame::setting {

struct Entry {
  const char* name;
  Kind kind;
  int string;             // 1..9, 0 for the tenth
  int pos;                // Big5 byte position from 1
  int len;                // Big5 bytes
  int page;               // page of the parameter editor, 0 for none
  const char* caption;    // UTF-8; empty for none
  const char* detail;     // options, spinner range, or column / row / group (UTF-8)
  const char* whenEmpty;  // what 0 or blank stands for (UTF-8); empty for nothing
};

std::span<const Entry> catalogue();
const Entry& entry(Id id);
template <class Tag>
const Entry& entry(Key<Tag> key) {
  return entry(key.id);
}
// By its name as the tables spell it; nullptr when there is none.
const Entry* find(QStringView name);

// Names sharing one place (each pair is the same setting).
struct SharedPlace {
  Id first, second;
};
std::span<const SharedPlace> sharedPlaces();

// What a string holds at the entry when never written: blanks in string 1, "0" in
// the others (the fill rule at start-up).
QString untouched(const Entry& e);
// The option captions of a choice, or of a flag read as one, in the order of their digits.
QStringList options(const Entry& e);

// Exactly the stored characters (a character cut by either end is left out).
QString stored(Id id, const Globals& g = globals());
template <class Tag>
QString stored(Key<Tag> key, const Globals& g = globals()) {
  return stored(key.id, g);
}

// A text as a print shows it: trimmed, and blank when the store never wrote it (a fresh
// install holds zeros in some texts, which must not print as a number).
QString printedText(TextKey key, const Globals& g = globals());

// The character at a one-place setting; a blank when the string ends before it.
QChar flag(FlagKey key, const Globals& g = globals());
// Exact compare: every other character, blank and "0" included, is false.
bool is(FlagKey key, char value, const Globals& g = globals());
// A one-place switch without options: on at "1" (every other character is not), off at "0"
// (a blank is not off).
bool on(FlagKey key, const Globals& g = globals());
bool off(FlagKey key, const Globals& g = globals());
// A typed choice (settingnames.h: SP_CHOICE_LIST): the option at the stored digit, `Other`
// for any other character. Each choice has its reader: `setting::priceRule()`.
template <class E>
constexpr E option(char16_t stored) {
  return stored >= u'0' && stored < u'0' + static_cast<int>(E::Other) ? static_cast<E>(stored - u'0') : E::Other;
}
// The digit an option is stored as.
template <class E>
constexpr char digitOf(E option) {
  return static_cast<char>('0' + static_cast<int>(option));
}
template <class E>
E choice(FlagKey key, const Globals& g = globals()) {
  return option<E>(flag(key, g).unicode());
}
#define SP_CHOICE_READER(name, Type, reader) \
  inline Type reader(const Globals& g = globals()) { return choice<Type>(name, g); }
SP_CHOICE_LIST(SP_CHOICE_READER)
#undef SP_CHOICE_READER
// A numbering scheme that takes its numbers from a counter (billnoscheme, cashnoscheme): every
// digit but the typed one; a blank, as a fresh install holds, leaves the number to be typed.
bool countedNumbers(FlagKey key, const Globals& g = globals());
// Whether datemode counts years from the Republic: every form but the three of the common era,
// a blank (a fresh install) included.
constexpr bool republicYears(DateForm form) {
  return form != DateForm::MonthDayYear && form != DateForm::YearMonthDay && form != DateForm::DayMonthYear;
}
inline bool republicYears(const Globals& g = globals()) { return republicYears(dateForm(g)); }
// Digit text read as a number (blanks around it allowed); anything else reads 0.
// Then 0 reads as the entry's rule: `addlines` 20, `bomlevels` 1, `sqlretries` 20.
int number(NumberKey key, const Globals& g = globals());
// Number text such as "10" or "12.5"; anything else reads 0.
db::Decimal rate(RateKey key, const Globals& g = globals());
// The text without blanks at either end; blank `homecur` reads "NTD".
QString text(TextKey key, const Globals& g = globals());
// The date, or the null date when the text is no valid date (untouched `closingdate`).
QDate date(DateKey key, const Globals& g = globals());

// ---- records --------------------------------------------------------------------

inline constexpr char kDefaultReceiptLayout[] = "rpoutfmtg";
inline constexpr char kDefaultLabelLayout[] = "rpoutfmtlb";
inline constexpr int kReceiptPrinters = 4;

// A receipt printer of the checkout, 1 to 4.
struct ReceiptPrinter {
  QString name;           // Windows printer name, trimmed; blank leaves the printer out
  int copies = 0;         // 0 prints none
  bool labels = false;    // prints item labels instead of receipts
  QString receiptLayout;  // `rpoutfmtg` when the stored name opens with ten "0"
  QString labelLayout;    // `rpoutfmtlb` likewise
};
ReceiptPrinter receiptPrinter(int n, const Globals& g = globals());
// A layout name as stored: the default when its first ten characters are all "0".
QString layoutName(const QString& storedName, const QString& defaultName);

enum class FieldOwner { Goods, Customer, Supplier, Consumer };
int customFieldCount(FieldOwner owner);  // 30, 5, 5, 5
struct CustomField {
  QString caption;  // as stored, trailing blanks removed
  bool shown = false;
  QString label;  // the caption, or "自定(C<n>)" when the caption is blank
};
// n from 1; an n out of range gives an empty, hidden field.
CustomField customField(FieldOwner owner, int n, const Globals& g = globals());
// The keys of field n (n from 1 to customFieldCount).
TextKey customCaptionKey(FieldOwner owner, int n);
FlagKey customShownKey(FieldOwner owner, int n);

// The formula block of the price or quantity dialogs of the sales lines.
struct Factor {
  QString name;      // four characters, as stored
  int decimals = 0;  // "0" or blank: none
};
struct FactorBlock {
  QString formula;                // fifty characters, as stored
  std::array<Factor, 5> factors;  // nA .. nE
};
FactorBlock priceFactors(const Globals& g = globals());
FactorBlock quantityFactors(const Globals& g = globals());

// The linked programs' data folders.
enum class Link { Inventory, Invoice, Accounting };
bool linked(Link link, const Globals& g = globals());  // `stlink`, `taxlink`, `acclink` "1"
// The folder as the two halves give it (each trimmed), whether linked or not. An
// all-"0" second half, or a `stpath` opening with ten "0", counts as blank.
QString folder(Link link, const Globals& g = globals());
// The folder when linked, else empty text.
QString linkedFolder(Link link, const Globals& g = globals());

// ---- writers --------------------------------------------------------------------
// put() changes only the setting's bytes in memory and keeps the string 500 long;
// write() puts and then saves the settings file whole (false when the save failed,
// which has been shown). A text cut inside a two-byte character stops before it and
// is filled with a blank.

void putStored(Id id, const QString& value, Globals& g = globals());
void put(FlagKey key, QChar value, Globals& g = globals());
inline void put(FlagKey key, char value, Globals& g = globals()) { put(key, QChar::fromLatin1(value), g); }
// Zero-filled on the left to the width; below 0 stores 0, beyond the width its largest.
void put(NumberKey key, int value, Globals& g = globals());
void put(RateKey key, const db::Decimal& value, Globals& g = globals());
// Blanks at both ends removed, left-aligned, filled with blanks or cut to the width.
void put(TextKey key, const QString& value, Globals& g = globals());
// The null date stores the untouched "0000000000"; false (nothing stored) for a
// date before the Republic's first year.
bool put(DateKey key, const QDate& value, Globals& g = globals());
// Splits the folder over its two halves (the second cut to its width); `stpath` whole.
void putFolder(Link link, const QString& path, Globals& g = globals());
void putReceiptPrinter(int n, const ReceiptPrinter& printer, Globals& g = globals());

bool write(FlagKey key, char value);
bool write(FlagKey key, QChar value);
bool write(NumberKey key, int value);
bool write(RateKey key, const db::Decimal& value);
bool write(TextKey key, const QString& value);
bool write(DateKey key, const QDate& value);
bool writeFolder(Link link, const QString& path);

}  // namespace sp::frame::setting
