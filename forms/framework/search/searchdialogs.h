#pragma once
// The search dialogs and seek windows of suppliers, consumers and customers, and their
// registrations; each window has its own header.
#include <QVariant>

#include "forms/framework/search/customerseekwindow.h"
#include "forms/framework/search/pickers.h"
#include "forms/framework/search/searchdialog.h"

namespace sp::forms {

// seekcons, "消費者選擇視窗": the seek window over consumer_sv.
QVariant seekConsumer(const PickRequest& request);

// The pick windows of this family, by name: supssfmt, conssfmt, ctmsfmt (the caller's code
// in and out), looksup, lookcons, lookctm, lookcsales, seeksi, seekcons, seekctm.
void registerSearchPickers();

}  // namespace sp::forms
