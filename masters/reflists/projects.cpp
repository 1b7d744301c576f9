/*
 * Holds the project list's rules for memo summaries and repeated codes, and registers the picker
 * that runs the memo dialog.
 */
#include "masters/reflists/projects.h"
#include "masters/reflists/editcasedialog.h"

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

QString projectRemark(const QString& memo) { return text::big5Left(memo, 30); }

std::optional<QString> repeatedProjectCode(db::Cursor& c) {
  QMap<QByteArray, QPair<QString, int>> codes;  // Big5 order: the lowest code first
  for (bool ok = c.first(); ok; ok = c.next()) {
    const QString code = c.text(QStringLiteral("caseno"));
    // Rows coded B, A, B, A count 2 for each code, and A is returned because its key sorts first.
    // The scan moves the cursor, so a caller that needs a certain row must go to it again.
    auto& e = codes[text::big5Key(code)];
    e.first = code;
    ++e.second;
  }
  for (auto it = codes.cbegin(); it != codes.cend(); ++it)
    if (it->second > 1) return it->first;
  return std::nullopt;
}

QString repeatedProjectMessage(const QString& code) {
  return QStringLiteral("S專案代號 [ ") + code.trimmed() + QStringLiteral(" ] 有重複, 不可存檔");
}

void registerProjectDialogs() {
  forms::registerPicker(QStringLiteral("editcase"), [](const forms::PickRequest& r) -> QVariant {
    // Without an edit state the dialog opens for browsing, so the memo stays read only.
    const auto state = r.extra.isEmpty() ? forms::EditState::Browse : forms::EditState(r.extra.first().toInt());
    EditCaseDialog d(r.value.toString(), state, r.caller);
    // If the dialog does not start, the memo comes back as it was given and the caller sees no
    // change.
    if (!d.start()) return r.value;
    d.exec();
    return d.text();
  });
}

}  // namespace sp::masters
