#pragma once
// Small makers shared by the table and view definitions of ST.
#include "platform/db/schema.h"

namespace sp::schema {

// An empty table of ST.
db::TableDef stTable(const QString& name);
// prefix + i: the runs of numbered fields (gnote1, gnote2 ...).
QString numbered(const char* prefix, int i);
// prefix+from .. prefix+to, all of one type.
void addCharRun(db::TableDef& t, const char* prefix, int from, int to, int width);
void addNumRun(db::TableDef& t, const char* prefix, int from, int to, int width, int decimals);

// A view of ST over `base`; edit views (_v, _uv) send updates, lists do not.
db::ViewDef stView(const QString& name, db::ViewKind kind, const QString& base);
// The same with the sending stated, and the base table as the stored update table.
db::ViewDef stView(const QString& name, db::ViewKind kind, const QString& base, bool sendUpdates);
// One column of a view, taken from a field of t (named `name` when the field is taken twice).
db::ViewColumn viewColumn(const db::TableDef& t, const QString& field, bool updatable, const QString& name = {});
// The start-key test of a seek list.
QString startKey(const QString& tableField);

}  // namespace sp::schema
