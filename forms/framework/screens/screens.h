#pragma once
// The two shapes most screens take, so that a screen only declares its cursors, fields
// and buttons:
// - RecordScreen: a header record (and up to ten line views) with the navigator and the
//   record bar; save and delete are one transaction.
// - ListScreen: one editable list in a grid with the list-editor save bar.
// See docs/screens.md.
// Each has its own header; this one brings both.
#include "forms/framework/screens/listscreen.h"
#include "forms/framework/screens/recordscreen.h"
