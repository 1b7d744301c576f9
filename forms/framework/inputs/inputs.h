#pragma once
// The input family every screen takes its fields from. Each follows the edit state of
// its form set (open only while adding or editing), shows a field of a cursor of the
// screen's workspace and writes what is typed back into the cursor's current row.
// Each control has its own header; this one brings them all.
#include "forms/framework/inputs/calendarwindow.h"
#include "forms/framework/inputs/checkbox.h"
#include "forms/framework/inputs/combobox.h"
#include "forms/framework/inputs/helpbar.h"
#include "forms/framework/inputs/imagefield.h"
#include "forms/framework/inputs/label.h"
#include "forms/framework/inputs/labeledtext.h"
#include "forms/framework/inputs/optiongroup.h"
#include "forms/framework/inputs/pageframe.h"
#include "forms/framework/inputs/picture.h"
#include "forms/framework/inputs/remarkbox.h"
#include "forms/framework/inputs/spinbox.h"
#include "forms/framework/inputs/textbox.h"
