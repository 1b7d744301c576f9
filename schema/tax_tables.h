#pragma once
// The tables and views of the invoice database TAX, one maker each, in building order, and
// its builder.
#include "schema/builder.h"

namespace sp::schema {

void MakeTable_RPHEAD(Builder& b);
void MakeTable_RPHITEM(Builder& b);
void MakeTable_BUSITYPE(Builder& b);
void MakeTable_TAXAREA(Builder& b);
void MakeTable_RECPSEQ(Builder& b);
void MakeTable_TSEQNO(Builder& b);
void MakeTable_RECPITEM(Builder& b);
void MakeTable_SALETYPE(Builder& b);
void MakeTable_TPAY(Builder& b);
// The log of every invoice number issued: one row per number (unique), made after the nine
// tables so that the structure update carries it with them.
void MakeTable_RECPLOG(Builder& b);

void MakeView_RPHEAD_V(Builder& b);
void MakeView_RPHITEM_V(Builder& b);
void MakeView_RECPSEQ_SV(Builder& b);
void MakeView_RECPSEQ_V(Builder& b);
void MakeView_RECPITEM_V(Builder& b);
void MakeView_SALETYPE_V(Builder& b);
void MakeView_RPHITEM_CV(Builder& b);

const QList<BuildStep>& taxTableSteps();
const QList<BuildStep>& taxViewSteps();

// Creates TAX empty: its tables with their tags and its seven views, reporting each step through
// displayStatus. false with the engine's error when a table fails.
bool _indextax(db::Database& database, const Builder::Status& displayStatus = {}, QString* error = nullptr);

// Registers every definition of TAX without a database.
void registerTax();

}  // namespace sp::schema
