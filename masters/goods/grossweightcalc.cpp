/*
 * Holds the formula, edit state and result apart from the widgets: unpacked from the passed text,
 * changed by setFormula and tryFormula, and packed again by okAnswer.
 */
#include "masters/goods/grossweightcalc.h"

#include <cmath>

#include "platform/text/big5.h"

namespace sp::masters {

using db::Decimal;

GrossWeightCalc::GrossWeightCalc(const QString& passed) {
  const GwPassed p = GwPassed::fromText(passed);
  formula_ = p.formula;
  state_ = p.editState;
  result_ = p.unitgw;
}

void GrossWeightCalc::setFormula(const QString& text) { formula_ = text::big5Left(text, kGwFormulaWidth); }

bool GrossWeightCalc::tryFormula(QString* message) {
  if (!editable()) return false;  // browsing: only quit works
  auto v = evaluateFormula(formula_);
  if (v) {
    const Decimal r = v->rounded(4);
    // The text's length decides, sign and point included: 999999999.9999 fills the 14 characters,
    // -100000000.0000 needs 15 and is refused.
    if (r.toString(4).size() <= kGwNumberWidth) {
      result_ = r;
      if (message) message->clear();
      return true;
    }
  }
  if (message) *message = QString::fromUtf8(kMsgGwFormulaBad);
  return false;
}

QString GrossWeightCalc::okAnswer() const {
  GwAnswer a;
  a.confirmed = true;
  a.unitgw = result_;
  a.formula = text::rtrim(formula_);
  return a.toText();
}

}  // namespace sp::masters
