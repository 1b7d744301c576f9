/*
 * Turns text into bar and space widths, or into an empty result with a message when the text
 * cannot be encoded. Code 39 looks each character up in a pattern table and joins the patterns
 * with gaps. Code 128 goes through code128Values, which chooses the sets and adds the check
 * symbol; encodeCode128 then appends the stop symbol and expands the values through kCode128.
 */
#include "platform/report/barcode.h"

#include <numeric>

namespace sp::report {

int BarcodePattern::modules() const { return std::accumulate(widths.begin(), widths.end(), 0); }

namespace {

// Indexed by symbol value. A symbol begins with a bar and ends with a space, 11 modules in six
// widths, so symbols join without a gap; the stop entry has a seventh width, its closing bar, and
// 13 modules.
const char* const kCode128[107] = {
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312", "132212", "221213", "221312",
    "231212", "112232", "122132", "122231", "113222", "123122", "123221", "223211", "221132", "221231", "213212",
    "223112", "312131", "311222", "321122", "321221", "312212", "322112", "322211", "212123", "212321", "232121",
    "111323", "131123", "131321", "112313", "132113", "132311", "211313", "231113", "231311", "112133", "112331",
    "132131", "113123", "113321", "133121", "313121", "211331", "231131", "213113", "213311", "213131", "311123",
    "311321", "331121", "312113", "312311", "332111", "314111", "221411", "431111", "111224", "111422", "121124",
    "121421", "141122", "141221", "112214", "112412", "122114", "122411", "142112", "142211", "241211", "221114",
    "413111", "241112", "134111", "111242", "121142", "121241", "114212", "124112", "124211", "411212", "421112",
    "421211", "212141", "214121", "412121", "111143", "111341", "131141", "114113", "114311", "411113", "411311",
    "113141", "114131", "311141", "411131", "211412", "211214", "211232", "2331112"};

// Set B characters give values 0 to 94 and set C pairs 0 to 99, so the code that leaves a set (99
// in B, 100 in C) cannot be mistaken for data of that set.
constexpr int kStartB = 104, kStartC = 105, kCodeB = 100, kCodeC = 99, kStop = 106;

struct Code39Char {
  char c;
  const char* pattern;  // n narrow, w wide; bar, space, bar ... (9 elements)
};

const Code39Char kCode39[] = {
    {'0', "nnnwwnwnn"}, {'1', "wnnwnnnnw"}, {'2', "nnwwnnnnw"}, {'3', "wnwwnnnnn"}, {'4', "nnnwwnnnw"},
    {'5', "wnnwwnnnn"}, {'6', "nnwwwnnnn"}, {'7', "nnnwnnwnw"}, {'8', "wnnwnnwnn"}, {'9', "nnwwnnwnn"},
    {'A', "wnnnnwnnw"}, {'B', "nnwnnwnnw"}, {'C', "wnwnnwnnn"}, {'D', "nnnnwwnnw"}, {'E', "wnnnwwnnn"},
    {'F', "nnwnwwnnn"}, {'G', "nnnnnwwnw"}, {'H', "wnnnnwwnn"}, {'I', "nnwnnwwnn"}, {'J', "nnnnwwwnn"},
    {'K', "wnnnnnnww"}, {'L', "nnwnnnnww"}, {'M', "wnwnnnnwn"}, {'N', "nnnnwnnww"}, {'O', "wnnnwnnwn"},
    {'P', "nnwnwnnwn"}, {'Q', "nnnnnnwww"}, {'R', "wnnnnnwwn"}, {'S', "nnwnnnwwn"}, {'T', "nnnnwnwwn"},
    {'U', "wwnnnnnnw"}, {'V', "nwwnnnnnw"}, {'W', "wwwnnnnnn"}, {'X', "nwnnwnnnw"}, {'Y', "wwnnwnnnn"},
    {'Z', "nwwnwnnnn"}, {'-', "nwnnnnwnw"}, {'.', "wwnnnnwnn"}, {' ', "nwwnnnwnn"}, {'*', "nwnnwnwnn"},
    {'$', "nwnwnwnnn"}, {'/', "nwnwnnnwn"}, {'+', "nwnnnwnwn"}, {'%', "nnnwnwnwn"}};

const char* code39Pattern(QChar c) {
  for (const Code39Char& e : kCode39)
    if (QLatin1Char(e.c) == c) return e.pattern;
  return nullptr;
}

}  // namespace

// A character has nine elements, three of them wide, so 15 modules. With one-module gaps "A"
// becomes "*A*" and takes 3 * 15 + 2 = 47 modules.
BarcodePattern encodeCode39(const QString& text, QString* error) {
  BarcodePattern p;
  const QString body = text.trimmed().toUpper();
  if (body.isEmpty()) {
    if (error) *error = QStringLiteral("條碼內容是空的");
    return p;
  }
  const QString full = QLatin1Char('*') + body + QLatin1Char('*');
  for (int i = 0; i < full.size(); ++i) {
    // The table holds "*" for the two ends, so the lookup alone would accept one inside the text,
    // where a scanner takes it for the stop.
    if (i > 0 && i < full.size() - 1 && full[i] == QLatin1Char('*')) {
      if (error) *error = QStringLiteral("條碼內容含有 Code39 不能使用的字元「*」");
      return {};
    }
    const char* pat = code39Pattern(full[i]);
    if (!pat) {
      if (error) *error = QStringLiteral("條碼內容含有 Code39 不能使用的字元「%1」").arg(full[i]);
      return {};
    }
    if (i > 0) p.widths.append(1);  // gap between characters
    for (int k = 0; k < 9; ++k) p.widths.append(pat[k] == 'w' ? 3 : 1);
  }
  return p;
}

// Example: "12345" starts in C (105), gives 12 and 34, switches to B (100) for the lone 5 (21) and
// ends with check value 54.
QVector<int> code128Values(const QString& text, QString* error) {
  QVector<int> values;
  if (text.isEmpty()) {
    if (error) *error = QStringLiteral("條碼內容是空的");
    return values;
  }
  for (QChar c : text) {
    if (c.unicode() < 32 || c.unicode() > 126) {
      if (error) *error = QStringLiteral("條碼內容含有 Code128 不能使用的字元「%1」").arg(c);
      return {};
    }
  }
  auto digitRun = [&](int from) {
    int n = 0;
    while (from + n < text.size() && text[from + n].isDigit() && text[from + n].unicode() < 128) ++n;
    return n;
  };
  const int run0 = digitRun(0);
  bool setC = run0 >= 4 || (run0 == text.size() && run0 >= 2 && run0 % 2 == 0);
  values.append(setC ? kStartC : kStartB);
  int i = 0;
  while (i < text.size()) {
    if (setC) {
      if (digitRun(i) >= 2) {
        values.append(text.mid(i, 2).toInt());
        i += 2;
        continue;
      }
      values.append(kCodeB);
      setC = false;
      continue;
    }
    const int run = digitRun(i);
    if (run >= 4) {
      // "A12345" gives 104, 33, then 17 for the odd 1, then 99, 23, 45.
      if (run % 2 == 1) {  // the odd digit goes in set B, the pairs in set C
        values.append(text[i].unicode() - 32);
        ++i;
      }
      values.append(kCodeC);
      setC = true;
      continue;
    }
    values.append(text[i].unicode() - 32);
    ++i;
  }
  // Kept modulo 103 as it goes: a long text's weighted sum passes the int range.
  int sum = values[0] % 103;
  // The start symbol counts once, and the symbol at position k counts k times.
  for (int k = 1; k < values.size(); ++k) sum = (sum + values[k] * (k % 103)) % 103;
  values.append(sum);
  return values;
}

BarcodePattern encodeCode128(const QString& text, QString* error) {
  BarcodePattern p;
  QVector<int> values = code128Values(text, error);
  // A successful encoding has at least a start, a data and a check value, so an empty list can
  // only mean failure.
  if (values.isEmpty()) return p;
  values.append(kStop);
  for (int v : values)
    for (const char* s = kCode128[v]; *s; ++s) p.widths.append(*s - '0');
  return p;
}

}  // namespace sp::report
