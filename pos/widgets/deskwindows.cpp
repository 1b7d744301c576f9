#include "pos/widgets/deskwindows.h"

#include "forms/framework/search/pickers.h"
#include "forms/framework/search/seekwindow.h"
#include "frame/settings/settingscatalog.h"
#include "pos/widgets/deskitemwindow.h"
#include "pos/widgets/deskmarkwindow.h"
#include "pos/widgets/deskstatuswindow.h"

namespace sp::pos {

namespace {

const QString kNoShow = QString::fromLatin1(forms::kNoShow);

}  // namespace

void deadColumns(forms::PickGrid* pick, const QList<int>& dead) {
  pick->onDoubleClick = [dead](const QModelIndex& i) { return !i.isValid() || dead.contains(i.column()); };
}

void registerDesks() {
  // The board of the caller's database; the held key chosen, or "NOSHOW".
  forms::registerPicker(QStringLiteral("lookdeskstatus"), [](const forms::PickRequest& r) -> QVariant {
    if (!r.caller) return kNoShow;
    namespace st = frame::setting;
    const schema::DeskBoard b = schema::deskBoard(r.caller->database(), st::pausedDesks() == st::PausedDesks::Listed);
    if (b.rows.isEmpty()) return kNoShow;
    return DeskStatusWindow::run(b.rows, r.caller);
  });
  // The lines of the held key given as the value.
  forms::registerPicker(QStringLiteral("lookdeskitem"), [](const forms::PickRequest& r) -> QVariant {
    DeskItemWindow::run(r.value.toString(), r.caller);
    return QVariant();
  });
  registerDeskMark();
}

}  // namespace sp::pos
