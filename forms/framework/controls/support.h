#pragma once
// Small shared pieces of the controls: the platform's own message boxes, the edit
// shortcut menu, colour numbers, button icons and the decimal variables.
#include <QColor>
#include <QIcon>
#include <QPoint>
#include <QString>
#include <functional>

class QAbstractButton;

class QWidget;

namespace sp::db {
class Cursor;
}

namespace sp::forms {

enum class BoxIcon { Exclamation, Stop, Question };

// A box of the platform (not msgbox): title "訊息視窗", OK, or Yes/No with No as default
// when yesNo. Returns frame::kMsgOk, kMsgYes or kMsgNo. When a message sink is set (tests,
// unattended runs) the box goes to it as an "S" (or, for Yes/No, a "Y") message.
int platformBox(QWidget* parent, const QString& text, BoxIcon icon, bool yesNo = false);

// The shortcut menu of a text input: "剪  下", "複  製", "貼 上", "全 選".
// Works on a QLineEdit, QPlainTextEdit or QTextEdit; on any other widget the items do nothing.
void showEditMenu(QWidget* target, const QPoint& globalPos);
QStringList editMenuCaptions();

// Colour numbers as the settings keep them: red + 256 * green + 65536 * blue.
QColor colorFromNumber(qint64 n);
qint64 numberFromColor(const QColor& c);
// The shared back colour _xformrgb, its default when unset or 0.
QColor formBackColor();

// The cursor holds changes a save would write: a changed row, a deleted one, or an added row
// with anything typed in it (the blank row a grid adds by itself is none).
bool hasTyping(db::Cursor& c);

// The question before a screen with unsaved typing is left: "是否存檔", Yes, No or Cancel.
int askSaveBeforeLeaving();
// Asks it and answers whether the screen may go: Yes runs save (the screen stays when it fails),
// No runs drop, Cancel stays. leaving is set while the answer is carried out.
bool leaveAfterAsking(bool& leaving, const std::function<bool()>& save, const std::function<void()>& drop);

// A button icon from the jpg folder of the program folder; an empty icon when missing.
QIcon jpgIcon(const QString& file);
// Shows that picture on the button in place of its caption; the caption stays when it is missing.
void showJpgIcon(QAbstractButton* button, const QString& file);

// cqtydec, cpridec, camodec and their masks cqtypic, cpripic, camopic, from settings
// 250 to 252 of the first string and 288/289 of the third.
void setDecimalVariables();
int priceDecimals();  // cpridec as a number

}  // namespace sp::forms
