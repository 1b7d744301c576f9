#pragma once
// getgoods, "貨品資料查詢選擇": goods found by their own fields, by the document customer's own
// goods codes (cgitem) and by supplier quotations (sqitem of the linked inventory program),
// one code handed back in the caller's cSelgoodno. Typed texts reach the query only as bound
// values, so quotes and "%" match themselves.
//
//   sales::GoodsQuery q(db);
//   auto hits = q.find(criteria, &error);   // the listed goods fields + ctmgno + sgoodno1, in code order
#include <QList>
#include <QString>
#include <QVariantList>
#include <array>
#include <memory>

#include "forms/framework/controls/keyfield.h"
#include "forms/framework/inputs/inputs.h"
#include "forms/framework/screens/formlayout.h"
#include "forms/framework/screens/formset.h"
#include "forms/framework/search/pickers.h"
#include "platform/db/schema.h"

namespace sp::db {
class Cursor;
class Database;
}  // namespace sp::db

namespace sp::sales {

struct GoodsQueryCriteria {
  QString sgoodno;                 // 原廠貨號: equal, taken as 30 characters
  QString gbarcode;                // 條碼編號: equal, 25 characters
  QString ctmgno;                  // 客戶貨號: contained in the customer's code (its first 20 characters)
  QString supno;                   // 廠商代號: the supplier quotes the goods
  QString supgoodno;               // 廠商貨號: a quotation's supplier code begins with it
  QString kindno;                  // 貨品類別: equal
  QString spec, name;              // 貨品規格, 貨品名稱: contained, trimmed
  std::array<QString, 15> custom;  // C1 .. C15 begins with; only the shown fields count
  QString ctmno;                   // the document's customer (cSelctmno); blank counts only blank cgitem lines
};

// The shape of the linked inventory program's quotation lines that the query reads.
db::TableDef sqitemDefinition();

// A variable of the caller: its declared property, else its workspace's.
QVariant callerVariable(forms::FormSet* caller, const QString& name);
void setCallerVariable(forms::FormSet* caller, const QString& name, const QVariant& value);

// getgoods, lookgood2, newgoods, opgoodadd and bompart in the picker registry.
void registerGoodsDialogs();

// The pieces its classes share.
namespace goodsterms {
bool filled(const QString& s);
// A table the query may read: a temporary one of this connection, or one stored in its database.
const db::TableDef* readable(db::Database& db, const QString& name);
// The value as the field stores it (cut to its width, trailing blanks dropped).
QVariant stored(const db::TableDef& t, const QString& field, const QString& v);
QString goodsColumn(const QString& f);
// The terms of the goods' own fields, each with its bound values.
void baseTerms(db::Database& db, const db::TableDef& goods, const GoodsQueryCriteria& c, QStringList* terms,
               QVariantList* binds);
}  // namespace goodsterms

}  // namespace sp::sales
