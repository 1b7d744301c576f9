#pragma once
// The confirm and quit buttons at the foot of a masters dialog, right-aligned in its bottom row.
#include <QString>

namespace sp::forms {
class CommandButton;
class FormSet;
}  // namespace sp::forms

namespace sp::masters {

struct FootButtons {
  forms::CommandButton* ok = nullptr;    // 確定, okbtn
  forms::CommandButton* quit = nullptr;  // the quit caption, under quitName
};
// The caller connects both; the buttons belong to `set`.
FootButtons addFootButtons(forms::FormSet* set, const QString& quitCaption = QStringLiteral("離開"),
                           const QString& quitName = QStringLiteral("quitbtn"));

}  // namespace sp::masters
