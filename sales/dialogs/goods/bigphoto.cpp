/*
 * Registers the two picture pickers, each of which unpacks the request, runs its dialog modally
 * and turns the outcome into a QVariant.
 */
#include "sales/dialogs/goods/bigphoto.h"

#include <QButtonGroup>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QRadioButton>
#include <QSpinBox>
#include <QTransform>

#include "forms/framework/controls/support.h"
#include "forms/framework/screens/formlayout.h"
#include "forms/framework/search/pickers.h"
#include "masters/goods/goodsrecord.h"
#include "sales/dialogs/document/smalldialogs.h"
#include "sales/dialogs/goods/bigphotodialog.h"
#include "sales/dialogs/goods/photochooser.h"

namespace sp::sales {

using forms::CommandButton;
using forms::EditState;
using forms::FormSet;

// ---- registration

void registerPhotoDialogs() {
  forms::registerPicker(QStringLiteral("bigphoto"), [](const forms::PickRequest& r) {
    // Both extras are optional: a missing path becomes an empty string, and a missing edit state
    // falls back to the caller's state, or to Browse without a caller.
    const QString path = r.extra.size() > 0 ? r.extra[0].toString() : QString();
    const EditState otherwise = r.caller ? r.caller->condFlag() : EditState::Browse;
    const EditState state = editStateArgument(r.extra.size() > 1 ? r.extra[1] : QVariant(), otherwise);
    BigPhotoDialog w(r.caller, r.value.toString(), path, state);
    if (w.start()) w.exec();
    return QVariant();
  });
  forms::registerPicker(QStringLiteral("showphoto"), [](const forms::PickRequest& r) {
    PhotoChooser w(r.caller, r.value.toString());
    // A chooser that cannot start answers the same NOSHOW text that callers already have to
    // handle, not an empty path.
    if (!w.start()) return QVariant(QString::fromLatin1(forms::kNoShow));
    w.exec();
    return w.keyValue();
  });
}

}  // namespace sp::sales
