#pragma once
// What the form set asks of its controls: follow the edit state, show and write
// their data, check a typed code before it stands, and hide what the rights deny.
#include "forms/framework/controls/datacontrol.h"
#include "forms/framework/controls/guardedbar.h"
#include "forms/framework/controls/leavechecked.h"
#include "forms/framework/controls/statecontrol.h"
