#pragma once
// The ordering screen's bill in plain values (OrderBill, pos/rules/orderbill.h): its decimals,
// the tax kinds of the 稅別 box and the totals.
#include <QString>

#include "frame/settings/decimals.h"
#include "platform/db/decimal.h"

namespace sp::pos {

using db::Decimal;

// Decimals of quantities, prices and amounts (cqtydec, cpridec, camodec), as every form takes them.
using Decimals = frame::Decimals;

// The tax kinds of the 稅別 box and their taxmark.
inline constexpr char kTriplicate[] = "三聯";
inline constexpr char kDuplicate[] = "二聯";
inline constexpr char kZeroRated[] = "零稅";
// 三聯 1, 二聯 2, anything else 3.
int taxmarkOf(const QString& taxKind);
QString taxKindOf(int taxmark);

struct Totals {
  Decimal amount, tax, total;  // 小計, 稅金, TOTAL:
  int lines = 0;               // 項目:
  Decimal qty;                 // 總數:
};

}  // namespace sp::pos
