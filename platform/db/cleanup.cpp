/*
 * Counts the clean-ups open on a database, so they may nest.
 */
#include "platform/db/cleanup.h"

#include "platform/db/database.h"

namespace sp::db {

CleanUp::CleanUp(Database& db) : db_(db) { ++db_.cleaning_; }
CleanUp::~CleanUp() { --db_.cleaning_; }

}  // namespace sp::db
