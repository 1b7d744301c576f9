#pragma once
// The input family every screen takes its fields from. Each follows the edit state of
// its form set (open only while adding or editing), shows a field of a cursor of the
// screen's workspace and writes what is typed back into the cursor's current row.
// Each control has its own header; this one brings them all.
#include "forms/framework/calendarwindow.h"
#include "forms/framework/checkbox.h"
#include "forms/framework/combobox.h"
#include "forms/framework/helpbar.h"
#include "forms/framework/imagefield.h"
#include "forms/framework/label.h"
#include "forms/framework/labeledtext.h"
#include "forms/framework/optiongroup.h"
#include "forms/framework/pageframe.h"
#include "forms/framework/picture.h"
#include "forms/framework/remarkbox.h"
#include "forms/framework/spinbox.h"
#include "forms/framework/textbox.h"
