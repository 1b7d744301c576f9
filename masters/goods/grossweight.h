#pragma once
// The unit gross weight formula window getgw: its own arithmetic over exact decimals (numbers,
// + - * /, brackets, unary signs; no script engine), and the 65-character texts that the goods
// form passes in and reads back.
#include <QString>
#include <optional>

#include "platform/db/decimal.h"

namespace sp::masters {

inline constexpr char kMsgGwFormulaBad[] = "W計算式有誤,請修正!";
inline constexpr int kGwFormulaWidth = 50;
inline constexpr int kGwNumberWidth = 14;  // the result box's mask 999999999.9999

// The value of a formula: numbers such as 12, 12.5, .5, blanks between the tokens, the usual
// precedence (* and / before + and -, left to right) and unary + and -. nullopt for anything
// else: an empty formula, a letter or full-width character, unbalanced brackets, a trailing
// operator, division by zero, or a value past 15 integer digits on the way. Kept to 10
// decimals while computing; the caller rounds.
std::optional<db::Decimal> evaluateFormula(const QString& formula);

// A number as the texts hold it: 14 characters, 4 decimals, right-aligned.
QString gwNumberText(const db::Decimal& v);

// Passed to the window: positions 1-50 the stored formula, 51 the edit state, 52-65 the unit gross weight.
struct GwPassed {
  QString formula;  // right-trimmed
  int editState = 2;
  db::Decimal unitgw;
  QString toText() const;
  static GwPassed fromText(const QString& text);
};

// The window's answer: one blank for quit, else "Y", the result (2-15) and the formula (16-65).
struct GwAnswer {
  bool confirmed = false;
  db::Decimal unitgw;  // to 4 decimals
  QString formula;     // right-trimmed, as ugwexpress stores it
  QString toText() const;
  static GwAnswer fromText(const QString& text);
};

}  // namespace sp::masters
