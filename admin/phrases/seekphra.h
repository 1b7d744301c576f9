#pragma once
// seekphra: the phrase seek window a phrase-enabled field opens when setting 106 (phraselist)
// is "0". It lists every phrase of every group over phrase_sv, in phrase-text order, and
// answers the chosen phrase's text (blanks at both ends removed), or "NOSHOW".
#include <QVariant>

#include "forms/framework/search/pickers.h"
#include "forms/framework/search/seekwindow.h"

namespace sp::admin {

forms::SeekList seekPhraseList();
QVariant runSeekPhrase(const forms::PickRequest& request);

}  // namespace sp::admin
