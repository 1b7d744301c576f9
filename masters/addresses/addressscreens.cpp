/*
 * Connects the address windows to the rest of the program. registerAddressScreens enters the two
 * pickers and the edit screen by name, and pickFrom is the way a form asks for one node of the
 * address tree. It lends the form a temporary cursor under kLevelList, runs seekcity1 on it and
 * closes the cursor again.
 */
#include "masters/addresses/addressscreens.h"
#include "masters/addresses/addresseditscreen.h"
#include "masters/addresses/addresspad.h"
#include "masters/addresses/citypicker.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <array>

#include "forms/framework/controls/support.h"
#include "forms/framework/screens/formlayout.h"
#include "forms/framework/search/pickers.h"
#include "frame/menus/screens.h"
#include "frame/messages/msgbox.h"
#include "masters/reflists/listcelldelegate.h"
#include "platform/db/cursor.h"
#include "platform/db/values.h"
#include "platform/text/big5.h"

namespace sp::masters {

using address_windows::kLevelList;
using address_windows::pickFrom;

namespace {}  // namespace

namespace address_windows {

// CityPicker falls back on this same alias when its caller has no selected one, so both sides have
// to use this constant.
const QString kLevelList = QStringLiteral("addr_sv");

// Fills the scratch list addr_sv of `f` with the children of `parent` and asks seekcity1.
QString pickFrom(forms::FormSet* f, const QString& parent) {
  QString err;
  // The rows are the addr records whose fatherno equals the parent. A failed open is logged and
  // answered like a cancelled pick, so callers need only the isNoShow test.
  auto c = db::Cursor::openByKey(f->database(), QStringLiteral("addr"), QStringLiteral("fatherno"), parent, &err);
  if (!c) {
    qWarning("addr: %s", qPrintable(err));
    return QString::fromLatin1(forms::kNoShow);
  }
  c->setOrder({QStringLiteral("serno")});
  c->first();
  // The form's work area owns the cursor from here on and c is empty; the list is reached by its
  // alias.
  f->ws().adopt(std::move(c), kLevelList);
  f->ownAlias(kLevelList);
  forms::PickRequest r;
  r.caller = f;
  const auto answer = forms::openPicker(QStringLiteral("seekcity1"), r);
  // The list may be closed only after the picker has returned, as its grid reads from it while
  // open.
  f->ws().close(kLevelList);
  return answer ? answer->toString() : QString::fromLatin1(forms::kNoShow);
}

}  // namespace address_windows

QString appendToAddress(const QString& field, const QString& padText, int width) {
  // The limit counts Big5 bytes, two for each Chinese character. With width 11, "台北市 " and "中正區"
  // give "台北市中正": five characters take 10 bytes and the sixth would need a twelfth.
  return text::big5Left(field.trimmed() + padText, width);
}

// ---- seekcity1

// ---- getaddr

// ---- addredit

void registerAddressScreens() {
  forms::registerPicker(QStringLiteral("seekcity1"), [](const forms::PickRequest& r) -> QVariant {
    CityPicker p(r.caller);
    if (!p.start()) return QString::fromLatin1(forms::kNoShow);
    p.exec();
    // Leaving without a choice gives an empty answer, which becomes the no-show mark here; getaddr
    // below passes its empty answer on unchanged.
    return p.answer().isEmpty() ? QString::fromLatin1(forms::kNoShow) : p.answer();
  });
  forms::registerPicker(QStringLiteral("getaddr"), [](const forms::PickRequest& r) -> QVariant {
    AddressPad p(r.caller);
    if (!p.start()) return QString();
    p.exec();
    return p.answer();
  });
  frame::ScreenRegistry::instance().registerScreen(QLatin1String(AddressEditScreen::kName),
                                                   [](const frame::ScreenArgs& a) -> QWidget* {
                                                     auto* s = new AddressEditScreen;
                                                     const bool ok = a ? s->start(a->pad, a->entry) : s->start();
                                                     if (ok) return s;
                                                     // The screen has no parent yet, so one that fails to
                                                     // start must be deleted here.
                                                     delete s;
                                                     return nullptr;
                                                   });
}

}  // namespace sp::masters
