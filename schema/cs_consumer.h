#pragma once
// The consumers of the database CS: the table `consumer` and its seek list. No builder of
// this program makes CS; the consumer search and its picker create the table, empty, when
// it is missing.
#include "schema/builder.h"

namespace sp::db {
class Database;
}

namespace sp::schema {

void MakeTable_CONSUMER(Builder& b);
void MakeView_CONSUMER_SV(Builder& b);

// Registers the definitions of CS (once per run).
void registerCs();

// Registers the definitions and creates `consumer` when the database lacks it; an existing
// table is left as it is. false with the engine's error.
bool ensureConsumer(db::Database& database, QString* error = nullptr);

}  // namespace sp::schema
