#pragma once
// The builder of the cheque and bank database CK: bank accounts, cheques received and
// issued, bank in/out documents and petty-cash vouchers.
#include "schema/builder.h"

namespace sp::schema {

// Creates CK empty, its eight tables with their tags and its thirteen views, reporting each
// step through displayStatus. Two seek lists join ST's customers and suppliers, so ST's
// definitions are registered first. false with the engine's error when a table fails.
bool _indexck(db::Database& database, const Builder::Status& displayStatus = {}, QString* error = nullptr);

// Registers every definition of CK (and of ST, which its views read) without a database.
void registerCk();

}  // namespace sp::schema
