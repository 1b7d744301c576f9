#pragma once
// The program's process-wide state as a test needs it: a program folder with the globals of a new
// install (flag strings filled or left blank), cleared at the end so that no test sees another's,
// and the program's messages recorded and answered as the test says. Frame only: no database, no
// screens.
#include <gtest/gtest.h>

#include <QStringList>
#include <QTemporaryDir>
#include <deque>
#include <functional>
#include <utility>

#include "frame/messages/msgbox.h"
#include "frame/settings/globals.h"
#include "frame/settings/settings.h"

namespace sp::test {

// Whether a fresh state fills the flag strings as a new install does, or leaves them blank.
enum class Flags { Filled, Blank };

// The globals of a new install over the program folder `folder`.
inline void resetProgramState(const QString& folder, Flags flags = Flags::Filled) {
  frame::setProgramFolder(folder);
  frame::globals() = frame::Globals{};
  if (flags == Flags::Filled) frame::fillFlagStrings(frame::globals());
}
// No messages recorded, no init hook, blank globals and no program folder: what the next test finds.
inline void clearProgramState() {
  frame::setMessageSink({});
  frame::setInitHook({});
  frame::globals() = frame::Globals{};
  frame::setProgramFolder(QString());
}

// What a recorded message keeps: its text, or "title|text".
enum class MessageForm { Text, TitleAndText };
// Which messages are recorded: those a user answers (Info, Stop and the questions), or every one,
// the status lines too.
enum class Record { Answered, All };

using Answer = std::function<int(const frame::Message&)>;

inline bool userAnswers(const frame::Message& m) {
  return m.kind != frame::MsgKind::Status && m.kind != frame::MsgKind::None;
}
// Every message recorded into `shown` and answered by `answer`.
inline void recordMessages(QStringList& shown, Answer answer, Record what = Record::All,
                           MessageForm form = MessageForm::Text) {
  frame::setMessageSink([&shown, answer = std::move(answer), what, form](const frame::Message& m) {
    if (what == Record::All || userAnswers(m))
      shown.append(form == MessageForm::Text ? m.text : m.title + QLatin1Char('|') + m.text);
    return answer(m);
  });
}
// The same answer to every message.
inline Answer always(const int& answer) {
  return [&answer](const frame::Message&) { return answer; };
}
// Which messages take the queued answers: the questions (OK to status lines, Info and Stop), or
// every message in turn.
enum class Queue { Questions, Every };
// The queued answers in order, then `otherwise`.
inline Answer queued(std::deque<int>& answers, int otherwise = frame::kMsgNo, Queue which = Queue::Questions) {
  return [&answers, otherwise, which](const frame::Message& m) {
    if (which == Queue::Questions &&
        (!userAnswers(m) || m.kind == frame::MsgKind::Info || m.kind == frame::MsgKind::Stop))
      return int(frame::kMsgOk);
    if (answers.empty()) return otherwise;
    const int a = answers.front();
    answers.pop_front();
    return a;
  };
}

// A fixture's program state: its own program folder, fresh globals, and cleared at the end.
class ProgramState {
 public:
  explicit ProgramState(Flags flags = Flags::Filled) {
    EXPECT_TRUE(dir_.isValid());
    resetProgramState(dir_.path(), flags);
  }
  ~ProgramState() { clearProgramState(); }
  ProgramState(const ProgramState&) = delete;
  ProgramState& operator=(const ProgramState&) = delete;
  QString folder() const { return dir_.path(); }

 private:
  QTemporaryDir dir_;
};

}  // namespace sp::test
