#pragma once
// What the invoice list screens share: the date type of their period boxes and the output of a
// list to the report driver.
#include "forms/framework/screens/formset.h"
#include "forms/framework/screens/printpanel.h"
#include "platform/db/schema.h"
#include "platform/report/expression.h"

namespace sp::db {
class Cursor;
}

namespace sp::invoice {

// The type of the period boxes: a date.
const db::FieldDef& recpListDateType();
// An output of a list: the table to the report driver with the layout and its variables.
bool printRecpList(forms::FormSet* screen, const db::Cursor& rows, const QString& layout, report::Variables vars,
                   const forms::PrintRun& run);

}  // namespace sp::invoice
