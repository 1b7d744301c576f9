/*
 * Adds to the general reference list what project rows need: a budget mask that depends on a
 * setting, a memo opened through the "editcase" picker, and a save step that derives remark from
 * memo and refuses repeated codes. The memo and save steps work on the cursor of the list's view
 * and move its current row.
 */
#include "masters/reflists/projectlistscreen.h"

#include <QHBoxLayout>
#include <QMap>
#include <QVBoxLayout>

#include "forms/framework/controls/support.h"
#include "forms/framework/search/pickers.h"
#include "frame/messages/msgbox.h"
#include "frame/procedures/format.h"
#include "frame/settings/settingscatalog.h"
#include "platform/db/cursor.h"
#include "platform/text/big5.h"

namespace sp::masters {

ProjectListScreen::ProjectListScreen(const RefListDef& def, QWidget* parent) : ReferenceListScreen(def, parent) {}

QString ProjectListScreen::columnMask(const RefColumn& c) const {
  if (c.field == QLatin1String("budget"))
    return frame::getpiccomma(15, frame::setting::number(frame::setting::budgetdec));
  return ReferenceListScreen::columnMask(c);
}

void ProjectListScreen::buttonClicked(int row, const RefColumn& c) {
  if (c.field == QLatin1String("memo")) openMemo(row);
}

void ProjectListScreen::openMemo(int row) {
  db::Cursor* c = cursor(def().view);
  if (!c || !c->go(row)) return;
  lineGrid()->flushToData();
  forms::PickRequest r;
  r.caller = this;
  r.value = c->text(QStringLiteral("memo"));
  r.extra = {int(condFlag())};
  const auto answer = forms::openPicker(QStringLiteral("editcase"), r);
  // The answer counts only in the editing state. The row is sought again because the cursor may
  // have moved while the picker was open.
  if (!answer || condFlag() != forms::EditState::Edit || !c->go(row)) return;
  if (answer->toString() != c->text(QStringLiteral("memo"))) c->setValue(QStringLiteral("memo"), answer->toString());
}

bool ProjectListScreen::beforeSave() {
  db::Cursor* c = cursor(def().view);
  if (!c) return false;
  // Remarks are brought up to date before the codes are checked, so they stay updated in the
  // cursor even when the save is then refused.
  for (bool ok = c->first(); ok; ok = c->next()) {
    const QString remark = projectRemark(c->text(QStringLiteral("memo")));
    if (c->text(QStringLiteral("remark")) != remark) c->setValue(QStringLiteral("remark"), remark);
  }
  c->first();
  if (const auto code = repeatedProjectCode(*c)) {
    frame::msgbox(repeatedProjectMessage(*code));
    return false;
  }
  return true;
}

}  // namespace sp::masters
