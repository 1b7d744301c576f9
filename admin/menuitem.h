#pragma once
// menuitem: the function list the users form builds every user's rights rows from, one
// row per function of the main menu (its pad and entry), in the order the rows take.
// It is installation data: a text table in the program folder (or beside the program),
// written from the main menu's entries; when it is missing the menu's own list stands in.
#include <QList>
#include <QString>

namespace sp::admin {

struct MenuFunction {
  QString funno;    // pad as two digits, "-", entry as two digits
  QString funname;  // the entry's caption
  QString rem;      // a note shown in the rights grid (the pad's caption)
  int menucol = 0;  // pad
  int menurow = 0;  // entry in the pad
  bool operator==(const MenuFunction& o) const = default;
};

inline constexpr char kMenuItemFile[] = "menuitem.txt";

// Every entry of the main menu that has a rights cell, in menu order.
QList<MenuFunction> mainMenuFunctions();

// The text table: comment lines starting with "#", then one line per function with
// funno, funname, rem, menucol and menurow separated by tabs (UTF-8).
QString menuItemText(const QList<MenuFunction>& functions);
// Reads the text table; lines without a function number are skipped. Empty when it holds
// no function.
QList<MenuFunction> parseMenuItemText(const QString& text);

// The table file in the program folder, else beside the program; empty when neither has it.
QString menuItemPath();
// The functions of the table file, or the main menu's list when there is no file (or it
// holds no function).
QList<MenuFunction> menuFunctions();

}  // namespace sp::admin
