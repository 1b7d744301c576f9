#pragma once
// The builder of the company database GA: business companies, projects and departments.
#include "schema/builder.h"

namespace sp::schema {

// Creates GA empty, its three tables with their tags and its five views, reporting each step
// through displayStatus. false with the engine's error when a table fails.
bool _indexga(db::Database& database, const Builder::Status& displayStatus = {}, QString* error = nullptr);

// Registers every definition of GA without a database.
void registerGa();

}  // namespace sp::schema
