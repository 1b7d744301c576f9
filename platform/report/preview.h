#pragma once
// The preview windows: the report runtime's own preview (pages, zoom, print) and the
// previewer zqpreview with its export toolbar, plus the small dialogs they use.
// The dialogs that ask and tell are replaceable functions, so that the frame can use its
// own message boxes and tests can answer them. Each window has its own header; this one
// brings them all.
#include "platform/report/exportoptionsdialog.h"
#include "platform/report/getpagenodialog.h"
#include "platform/report/getppage.h"
#include "platform/report/zqpreview.h"
