#pragma once
// Lookups by key: the row a code (or two or three codes) finds, and one field of it.
// A table open in the workspace under that alias is searched as the screen holds it
// (its current order, its unsaved changes, rows it removed left out) and stays on the
// row found, or at its end; any other table of the databases is read with a bound query
// in stored order. Text keys ignore trailing blanks. An unknown table or field, or a
// value that cannot be a value of the key field (a number for a text key, a text longer
// than the field, a number with more decimals than the field), finds nothing.
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include "frame/data/workspace.h"
#include "platform/db/database.h"
#include "platform/db/decimal.h"
#include "platform/db/schema.h"

namespace sp::frame {

// The empty value of a field's type: the empty text, the empty date, 0, false; the empty
// text for every other type (date-time, memo).
QVariant emptyValueOf(const db::FieldDef& field);

// The row a lookup found, with every field of it.
struct LookupRow {
  bool found = false;
  QList<db::FieldDef> fields;  // the searched table's fields, also when nothing was found
  QVariantList values;         // in field order; empty when nothing was found

  bool hasField(const QString& field) const;
  // The field's value, or the empty value of its type when nothing was found; the empty
  // text for a field the table does not have.
  QVariant value(const QString& field) const;
  QString text(const QString& field) const;
  db::Decimal num(const QString& field) const;
  QDate date(const QString& field) const;
  bool flag(const QString& field) const;
  QVariantMap toMap() const;  // field -> value; empty when nothing was found
};

// The first row of `table` whose key fields equal the values, all of them.
LookupRow getrow(const QString& table, const QStringList& keys, const QVariantList& values, Workspace& ws);
LookupRow getrow(const QString& table, const QStringList& keys, const QVariantList& values);

// The field `ret` of the first row where `key` equals `value`, or the empty value of its type.
QVariant getfldname(const QVariant& value, const QString& table, const QString& key, const QString& ret, Workspace& ws);
QVariant getfldname(const QVariant& value, const QString& table, const QString& key, const QString& ret);
QVariant get2fldname(const QVariant& value1, const QVariant& value2, const QString& table, const QString& key1,
                     const QString& key2, const QString& ret, Workspace& ws);
QVariant get2fldname(const QVariant& value1, const QVariant& value2, const QString& table, const QString& key1,
                     const QString& key2, const QString& ret);
QVariant get3fldname(const QVariant& value1, const QVariant& value2, const QVariant& value3, const QString& table,
                     const QString& key1, const QString& key2, const QString& key3, const QString& ret, Workspace& ws);
QVariant get3fldname(const QVariant& value1, const QVariant& value2, const QVariant& value3, const QString& table,
                     const QString& key1, const QString& key2, const QString& key3, const QString& ret);

// As getfldname; with an alias, that alias is selected afterwards (the line grid passes its own view).
QVariant getname(const QVariant& value, const QString& table, const QString& key, const QString& ret,
                 const QString& alias, Workspace& ws);
QVariant getname(const QVariant& value, const QString& table, const QString& key, const QString& ret,
                 const QString& alias = {});

// Two keys; the empty text (getname2) or 0 (getname3) when nothing matches, whatever the field's type.
QVariant getname2(const QVariant& value1, const QVariant& value2, const QString& table, const QString& key1,
                  const QString& key2, const QString& ret, Workspace& ws);
QVariant getname2(const QVariant& value1, const QVariant& value2, const QString& table, const QString& key1,
                  const QString& key2, const QString& ret);
QVariant getname3(const QVariant& value1, const QVariant& value2, const QString& table, const QString& key1,
                  const QString& key2, const QString& ret, Workspace& ws);
QVariant getname3(const QVariant& value1, const QVariant& value2, const QString& table, const QString& key1,
                  const QString& key2, const QString& ret);

// The rows of `table` where `keyField` equals `key`, in stored order, at most maxRows of them:
// each row's value is its `returnFields` ("a+b": texts joined, numbers added). Type "D" appends
// each value as a date in the date form, "N" gives the last row's number, any other type
// appends the text; with maxRows above 1 each value is followed by ",". The empty text for a
// blank key or no rows.
QVariant getbfldname(const QVariant& key, const QString& table, const QString& keyField, const QString& returnFields,
                     const QString& returnType, int maxRows, db::Database& db);
QVariant getbfldname(const QVariant& key, const QString& table, const QString& keyField, const QString& returnFields,
                     const QString& returnType, int maxRows);

// The `returnExpr` fields of the first row where `keyField` equals `key`, in the order of the
// `sortExpr` fields (descending when `descending` is 1; stored order among equal values);
// the empty text when no row matches.
QVariant getsort(const QVariant& key, const QString& table, const QString& keyField, const QString& sortExpr,
                 const QString& returnExpr, int descending, db::Database& db);
QVariant getsort(const QVariant& key, const QString& table, const QString& keyField, const QString& sortExpr,
                 const QString& returnExpr, int descending);

}  // namespace sp::frame
