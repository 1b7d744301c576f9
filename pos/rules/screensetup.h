#pragma once
// What the ordering screen does when it opens and closes, as plain rules: the warnings about
// the cashier, the machine and the discount goods (the screen opens all the same), the
// captions of the taste options.
#include <QString>
#include <QStringList>

#include "platform/db/decimal.h"
#include "pos/rules/tillsession.h"

namespace sp::db {
class Database;
}

namespace sp::pos {

inline constexpr char kMsgNoSalesperson[] = "S 登入者帳號在業務基本資料未建立,請檢查";
inline constexpr char kMsgNoMachine[] = "S 機號在庫別基本資料中未建立,請檢查";
inline constexpr char kMsgNoDiscountGoods[] = "S 折扣代號,未在貨品基本資料建立,請檢查";

// The opening's warnings in their order (each with its kind letter); none when all is set up.
QStringList openingWarnings(db::Database& db, const TillSession& session);

// A taste option's caption: the hook's caption, and when it carries a surcharge a line break
// and the surcharge with the price decimals.
QString tasteCaption(const QString& caption, const db::Decimal& price, int priceDecimals);

}  // namespace sp::pos
