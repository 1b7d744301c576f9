#include "frame/messages/msgbox.h"

#include <QApplication>
#include <QDateTime>
#include <QEventLoop>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMap>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRandomGenerator>
#include <algorithm>

#include "frame/messages/msgstate.h"
#include "frame/settings/globals.h"
#include "platform/ui/modal.h"
#include "platform/ui/placement.h"

namespace sp::frame {

namespace msgstate {

MessageSink& sinkRef() {
  static MessageSink sink;
  return sink;
}

// Counts the status notes put up: each replaces the one before, also one that goes to a sink.
quint64& noteCount() {
  static quint64 n = 0;
  return n;
}

}  // namespace msgstate

using msgstate::noteCount;
using msgstate::sinkRef;

MsgKind msgKindOf(QChar letter) {
  switch (letter.toUpper().unicode()) {
    case u'S': return MsgKind::Info;
    case u'W': return MsgKind::Stop;
    case u'X': return MsgKind::OkCancel;
    case u'Y': return MsgKind::YesNo;
    case u'Z': return MsgKind::YesNoCancel;
    case u'R': return MsgKind::RetryCancel;
    case u'I': return MsgKind::AbortRetryIgnore;
    case u'D': return MsgKind::Wait;
    case u'C': return MsgKind::Status;
    default: return MsgKind::None;
  }
}

Message parseMessage(const QString& raw) {
  Message m;
  if (raw.isEmpty()) return m;
  m.kind = msgKindOf(raw.at(0));
  if (m.kind == MsgKind::None) return m;
  m.text = raw.mid(1).trimmed();
  m.title = msgTitle(m.kind);
  return m;
}

QString msgTitle(MsgKind kind) {
  switch (kind) {
    case MsgKind::Info:
    case MsgKind::RetryCancel:
    case MsgKind::AbortRetryIgnore: return QStringLiteral("訊息視窗");
    case MsgKind::Stop:
    case MsgKind::OkCancel: return QStringLiteral("警示視窗");
    case MsgKind::YesNo:
    case MsgKind::YesNoCancel: return QStringLiteral("選擇視窗");
    default: return {};
  }
}

QList<int> msgButtons(MsgKind kind) {
  switch (kind) {
    case MsgKind::Info:
    case MsgKind::Stop: return {kMsgOk};
    case MsgKind::OkCancel: return {kMsgOk, kMsgCancel};
    case MsgKind::YesNo: return {kMsgYes, kMsgNo};
    case MsgKind::YesNoCancel: return {kMsgYes, kMsgNo, kMsgCancel};
    case MsgKind::RetryCancel: return {kMsgRetry, kMsgCancel};
    case MsgKind::AbortRetryIgnore: return {kMsgAbort, kMsgRetry, kMsgIgnore};
    default: return {};
  }
}

QString msgButtonCaption(int button) {
  switch (button) {
    case kMsgOk: return QStringLiteral("確定");
    case kMsgCancel: return QStringLiteral("取消");
    case kMsgAbort: return QStringLiteral("中止");
    case kMsgRetry: return QStringLiteral("重試");
    case kMsgIgnore: return QStringLiteral("略過");
    case kMsgYes: return QStringLiteral("是");
    case kMsgNo: return QStringLiteral("否");
    default: return {};
  }
}

namespace {

// The answer of closing a box without a button: the safe way out of each kind.
int escapeButton(MsgKind kind) {
  switch (kind) {
    case MsgKind::Info:
    case MsgKind::Stop: return kMsgOk;
    case MsgKind::YesNo: return kMsgNo;
    case MsgKind::AbortRetryIgnore: return kMsgAbort;
    default: return kMsgCancel;
  }
}

QMessageBox::ButtonRole buttonRole(int button) {
  switch (button) {
    case kMsgOk: return QMessageBox::AcceptRole;
    case kMsgYes: return QMessageBox::YesRole;
    case kMsgNo: return QMessageBox::NoRole;
    case kMsgCancel:
    case kMsgAbort: return QMessageBox::RejectRole;
    default: return QMessageBox::ActionRole;
  }
}

QMessageBox::Icon boxIcon(MsgKind kind) {
  switch (kind) {
    case MsgKind::Info: return QMessageBox::Information;
    case MsgKind::Stop:
    case MsgKind::OkCancel: return QMessageBox::Critical;
    default: return QMessageBox::Question;
  }
}

bool haveWidgets() { return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr; }

constexpr char kNoteName[] = "msgStatusNote";

// The window the status note sits in: the main window, else the active window.
QWidget* mainWindow() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (qobject_cast<QMainWindow*>(w) && w->isVisible()) return w;
  QWidget* active = QApplication::activeWindow();
  if (active && active->objectName() == QLatin1String(kNoteName)) return active->parentWidget();
  return active;
}

int showBox(const Message& m) {
  QMessageBox box(boxIcon(m.kind), m.title, m.text, QMessageBox::NoButton, mainWindow());
  box.setWindowModality(Qt::ApplicationModal);
  box.setAccessibleName(m.title);
  QMap<QAbstractButton*, int> ids;
  const QList<int> buttons = msgButtons(m.kind);
  const int escape = escapeButton(m.kind);
  for (int b : buttons) {
    const QString caption = msgButtonCaption(b);
    QPushButton* btn = box.addButton(caption, buttonRole(b));
    btn->setAccessibleName(caption);
    ids.insert(btn, b);
    if (b == buttons.first()) box.setDefaultButton(btn);
    if (b == escape) box.setEscapeButton(btn);
  }
  // Shown first at its own size, then in the middle of its window: Qt centres it before its
  // size is known, and on a guess at a title bar that a bare X server does not draw.
  box.show();
  ui::centreOn(&box, box.parentWidget());
  ui::runModal(box);
  return ids.value(box.clickedButton(), escape);
}

// The status window of kinds D and C, one at a time: a new note replaces the old.
class StatusNote : public QLabel {
 public:
  explicit StatusNote(QWidget* parent) : QLabel(parent, parent ? Qt::Widget : Qt::Tool | Qt::FramelessWindowHint) {
    setObjectName(QLatin1String(kNoteName));
    setFrameShape(QFrame::Box);
    setMargin(6);
    setAutoFillBackground(true);
  }

  void present(const QString& text) {
    stopListening();
    setText(text);
    setAccessibleName(text);
    adjustSize();
    // Row 12, column 30 of the main window in character cells.
    const QFontMetrics fm(parentWidget() ? parentWidget()->font() : font());
    move(30 * fm.averageCharWidth(), 12 * fm.height());
    show();
    raise();
    repaint();  // long steps follow a note without returning to the event loop
  }

  // C: the note goes with the user's next key press or click.
  void dismissOnNextInput() {
    mode_ = Mode::Dismiss;
    qApp->installEventFilter(this);
  }

  // D: waits here for a key press or click; the note stays afterwards.
  void waitForInput() {
    mode_ = Mode::Wait;
    qApp->installEventFilter(this);
    QEventLoop loop;
    loop_ = &loop;
    const QPointer<StatusNote> alive(this);
    loop.exec();
    if (alive) loop_ = nullptr;  // the note may have gone with its window meanwhile
  }

  void retire() {
    stopListening();
    hide();
  }

  ~StatusNote() override { stopListening(); }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    const auto t = e->type();
    const bool input = t == QEvent::KeyPress || t == QEvent::MouseButtonPress || t == QEvent::MouseButtonDblClick;
    if (!input) return QLabel::eventFilter(watched, e);
    if (mode_ == Mode::Wait) {
      stopListening();
      return true;  // the key that ends the wait does nothing else
    }
    if (mode_ == Mode::Dismiss) {
      stopListening();
      hide();
    }
    return QLabel::eventFilter(watched, e);
  }

 private:
  enum class Mode { Idle, Dismiss, Wait };

  void stopListening() {
    if (mode_ != Mode::Idle) qApp->removeEventFilter(this);
    mode_ = Mode::Idle;
    if (loop_) loop_->quit();
  }

  Mode mode_ = Mode::Idle;
  QEventLoop* loop_ = nullptr;
};

QPointer<StatusNote>& noteRef() {
  static QPointer<StatusNote> note;
  return note;
}

void showStatus(const Message& m) {
  QWidget* parent = mainWindow();
  QPointer<StatusNote>& note = noteRef();
  if (note && note->parentWidget() != parent) {
    note->retire();
    note->deleteLater();
    note = nullptr;
  }
  if (!note) note = new StatusNote(parent);
  note->present(m.text);
  if (m.kind == MsgKind::Wait) note->waitForInput();
  else note->dismissOnNextInput();
}

}  // namespace

void clearStatus() {
  if (QPointer<StatusNote>& note = noteRef()) note->retire();
}

bool statusShown() { return noteRef() && noteRef()->isVisible(); }

QString statusText() { return statusShown() ? noteRef()->text() : QString(); }

void setMessageSink(MessageSink sink) { sinkRef() = std::move(sink); }
bool hasMessageSink() { return static_cast<bool>(sinkRef()); }

int msgbox(const QString& text) {
  const Message m = parseMessage(text);
  int result = kMsgNone;
  const bool isStatus = m.kind == MsgKind::Wait || m.kind == MsgKind::Status;
  if (isStatus) ++noteCount();
  if (m.kind != MsgKind::None) {
    if (sinkRef()) {
      if (isStatus) clearStatus();  // the note answered elsewhere replaces the one up
      const int answer = sinkRef()(m);
      const QList<int> buttons = msgButtons(m.kind);
      if (!isStatus) result = buttons.contains(answer) ? answer : buttons.first();
    } else if (!haveWidgets()) {
      // No windows to show it in: leave it in the log and take the safe answer.
      qWarning("msgbox: %s", qUtf8Printable(m.title + QLatin1Char(' ') + m.text));
      if (!isStatus) result = escapeButton(m.kind);
    } else if (isStatus) {
      showStatus(m);
    } else {
      result = showBox(m);
    }
  }
  globals().nchoice = result;
  return result;
}

QString tempfile(const QString& kind) {
  // Clock milliseconds times 16 plus a random part keeps names of separate runs apart;
  // counting on from the last name keeps those of one run unique.
  static quint64 last = 0;
  const quint64 now = quint64(QDateTime::currentMSecsSinceEpoch()) * 16 + QRandomGenerator::global()->bounded(16);
  last = std::max(last + 1, now);
  static const char digits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  quint64 v = last;
  QString name(9, QLatin1Char('0'));
  for (int i = 8; i >= 0; --i) {
    name[i] = QLatin1Char(digits[v % 36]);
    v /= 36;
  }
  name.prepend(QLatin1Char('_'));
  globals().xalias = name;
  if (kind == QLatin1String("F")) return globals().xtemppath + name;
  return name;
}

bool appendkey(int keycode, int state, QWidget* target) {
  const bool enter = keycode == 13 || keycode == Qt::Key_Return || keycode == Qt::Key_Enter;
  if (!enter || (state != 1 && state != 3) || !haveWidgets()) return false;
  if (!target) target = QApplication::focusWidget();
  if (!target) return false;
  QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier));
  QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Down, Qt::NoModifier));
  return true;
}

void nothing() {}

}  // namespace sp::frame
