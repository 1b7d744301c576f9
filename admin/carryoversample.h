#pragma once
// The sample data that "載入範例" carries into the rebuilt databases: a folder of our database
// files made from a readable fixture (JSON: database, table, rows of field values by name).
#include <QString>

namespace sp::admin {

// Builds every database in `folder` (replacing what is there) and fills it from `fixturePath`.
// A table or field the fixture names that the definitions lack is an error. The fixture's "dated"
// part, the plan of what depends on the day of loading, goes into the folder as `dated.json`.
bool makeSample(const QString& fixturePath, const QString& folder, QString* error);

}  // namespace sp::admin
