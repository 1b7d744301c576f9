#pragma once
#include <QString>
#include <optional>
#include "sales/dialogs/calculators/ratedialogs.h"

#include "forms/framework/screens/formset.h"
#include "platform/db/decimal.h"

namespace sp::sales {

class RateTexts {
 public:
  static constexpr int kAnswerLength = 9;
  // "Y" and the rate right-aligned in 8 with 2 decimals; the form reads it back with
  // rateAnswer() (documentmoney.h).
  static QString answer(const db::Decimal& rate);
};

}  // namespace sp::sales
