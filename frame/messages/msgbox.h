#pragma once
// Messages of the whole program, temporary names and the small key helpers.
#include <QList>
#include <QString>
#include <functional>

class QWidget;

namespace sp::frame {

// The first letter of a message text picks its kind.
enum class MsgKind {
  None,              // any other letter: nothing is shown
  Info,              // S: OK, "訊息視窗"
  Stop,              // W: OK, "警示視窗"
  OkCancel,          // X: OK / Cancel, "警示視窗"
  YesNo,             // Y: Yes / No, "選擇視窗"
  YesNoCancel,       // Z: Yes / No / Cancel, "選擇視窗"
  RetryCancel,       // R: Retry / Cancel, "訊息視窗"
  AbortRetryIgnore,  // I: Abort / Retry / Ignore, "訊息視窗"
  Wait,              // D: status window that waits for a key or click
  Status,            // C: status window that does not wait
};

// Button numbers as the callers test them.
enum MsgResult : int {
  kMsgNone = 0,
  kMsgOk = 1,
  kMsgCancel = 2,
  kMsgAbort = 3,
  kMsgRetry = 4,
  kMsgIgnore = 5,
  kMsgYes = 6,
  kMsgNo = 7,
};

struct Message {
  MsgKind kind = MsgKind::None;
  QString text;   // without the letter, trimmed
  QString title;  // empty for the status windows
};

MsgKind msgKindOf(QChar letter);  // either case
Message parseMessage(const QString& raw);
QString msgTitle(MsgKind kind);
// The buttons of a kind, first (default) first; empty for the status windows.
QList<int> msgButtons(MsgKind kind);
QString msgButtonCaption(int button);  // "確定", "取消", "是", "否", "中止", "重試", "略過"

// Answers messages in place of the windows (tests, unattended runs): gets every
// shown message and returns the pressed button. An answer that is not one of the
// kind's buttons counts as its first button; the status windows always give 0.
using MessageSink = std::function<int(const Message&)>;
void setMessageSink(MessageSink sink);  // an empty sink brings the windows back
bool hasMessageSink();

// Shows the message and returns the pressed button, also left in globals().nchoice.
int msgbox(const QString& text);

// An amount typed or worked out that does not fit its field or the exact arithmetic.
inline constexpr char kAmountOutOfRange[] = "S 金額超過允許範圍,請重新輸入";

// Takes down the status note of kinds "C" and "D" (a long step has ended, however it ended).
void clearStatus();

// The status note is up, and its text.
bool statusShown();
QString statusText();

// A new temporary name: "_" and nine letters or digits, never the same twice in a
// run. Kind "F" (capital only) gives it after the temporary folder _xtemppath; any
// other kind the bare name. The bare name is left in _xalias.
QString tempfile(const QString& kind);

// In the adding (1) or editing (3) state, Enter (13) becomes a Down-arrow key press
// for `target` (the focus widget when null), so that a grid moves to the next row.
// True when the key was posted.
bool appendkey(int keycode, int state, QWidget* target = nullptr);

// The empty handler.
void nothing();

}  // namespace sp::frame

// The scoped sink and the scoped status have their own headers; this one brings them.
#include "frame/messages/scopedmessagesink.h"
#include "frame/messages/scopedstatus.h"
