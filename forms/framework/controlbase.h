#pragma once
// What the form set asks of its controls: follow the edit state, show and write
// their data, check a typed code before it stands, and hide what the rights deny.
#include "forms/framework/datacontrol.h"
#include "forms/framework/guardedbar.h"
#include "forms/framework/leavechecked.h"
#include "forms/framework/statecontrol.h"
