#pragma once
// Edit states and the rights string of a screen.
#include <QString>
#include <optional>

namespace sp::forms {

// pcondflag
enum class EditState : int { Add = 1, Browse = 2, Edit = 3, Delete = 4, Cancel = 7 };
// The state a stored digit stands for (a request string, a form's mark); nullopt for no state.
constexpr std::optional<EditState> editStateOf(char16_t digit) {
  switch (digit) {
    case u'1': return EditState::Add;
    case u'2': return EditState::Browse;
    case u'3': return EditState::Edit;
    case u'4': return EditState::Delete;
    case u'7': return EditState::Cancel;
    default: return std::nullopt;
  }
}

// Inputs take typing only while adding or editing; a main-key field only while adding.
bool inputOpen(EditState s);
bool keyInputOpen(EditState s, bool mainKey);

// Positions of the rights string puserright (1-based).
enum Right : int {
  RightOpen = 1,
  RightNew = 2,
  RightSearch = 3,
  RightEdit = 4,
  RightDelete = 5,
  RightPrint = 6,
  RightAdjust = 7,
};

inline constexpr char kAllRights[] = "1111111111";

// Setting 40 of the first string ("1": login and rights are on).
bool rightsEnforced();
// The string itself: "0" at the position (of the trimmed string) denies; anything else allows.
bool rightInString(const QString& rights, int position);
// What every guarded action asks: allowed unless rights are on and the string denies.
bool rightAllowed(const QString& rights, int position);

// What the creation step sets from its arguments.
struct CreationRights {
  QString userRight = QStringLiteral("          ");  // puserright
  QString menuCol, menuRow;                          // pmenucol, pmenurow
};
// Opened from a menu: pad and entry; an entry of 0 makes pad a function number of _xurt.
CreationRights rightsForMenu(int pad, int bar);
// Opened with no coordinates (or with one argument): every right.
CreationRights rightsWithoutMenu();

}  // namespace sp::forms
