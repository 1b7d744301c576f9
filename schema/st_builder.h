#pragma once
// The builder of the main database ST.
#include "schema/builder.h"

namespace sp::schema {

// Creates ST empty, every table with its tags and keys and every view, in building order,
// reporting each step through displayStatus. Returns false with the engine's error when a step fails.
bool _indexst(db::Database& database, const Builder::Status& displayStatus = {}, QString* error = nullptr);

// Registers every table and view definition of ST without touching a database
// (each run needs them; only a build creates the tables).
void registerSt();

}  // namespace sp::schema
