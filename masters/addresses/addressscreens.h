#pragma once
// The address pad getaddr, the level picker seekcity1 and the address table editor addredit.
#include <QLabel>
#include <QLineEdit>

#include "forms/framework/screens/screens.h"
#include "forms/framework/search/seekwindow.h"
#include "masters/addresses/address.h"

namespace sp::masters {

// The pad's text appended to an address box of `width` bytes, never half a character.
QString appendToAddress(const QString& field, const QString& padText, int width);

// Registers getaddr and seekcity1 (pickers) and addredit (screen).
void registerAddressScreens();

// What the address windows share.
namespace address_windows {
// The scratch list of one level of addr.
extern const QString kLevelList;
// Fills the scratch list addr_sv of `f` with the children of `parent` and asks seekcity1.
QString pickFrom(forms::FormSet* f, const QString& parent);
}  // namespace address_windows

}  // namespace sp::masters
