#pragma once
// The program as a screen test needs it: a program folder of its own, the globals reset with the
// flag strings filled, fresh databases on the test's backend as the program's database (and a
// second connection standing for another workstation), every message recorded and answered from
// a queue, a driver for the modal windows a button opens, and every window closed before the
// database goes. Header only: the test programs that use it link the frame and the framework.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDate>
#include <QDir>
#include <QTemporaryDir>
#include <QTimer>
#include <deque>
#include <functional>
#include <initializer_list>
#include <memory>

#include "forms/framework/screens/formset.h"
#include "frame/data/tableaccess.h"
#include "frame/messages/msgbox.h"
#include "frame/settings/globals.h"
#include "frame/settings/settings.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "schema/st_builder.h"
#include "support/dbfixture.h"
#include "support/programstate.h"
#include "support/testdb.h"

namespace sp::test {

class ProgramFixture : public ::testing::TestWithParam<Backend> {
 protected:
  // Which messages `shown` records (programstate.h): those a user answers, or every one.
  using Record = ::sp::test::Record;

  // The program on the working day `today`, its temporary folder "tmp" in the program folder.
  // Messages are recorded as their text (or "title|text"); questions take `answers` in order,
  // then `unqueued`.
  void startProgram(const QDate& today, Record record = Record::Answered, MessageForm form = MessageForm::Text) {
    ASSERT_TRUE(dir_.isValid());
    resetProgramState(dir_.path());
    frame::globals().xtoday = today;
    QDir(dir_.path()).mkpath(QStringLiteral("tmp"));
    frame::globals().xtemppath = dir_.filePath(QStringLiteral("tmp")) + QLatin1Char('/');  // as start-up keeps it
    schema::registerSt();
    tdb_ = std::make_unique<TestDatabase>(GetParam());
    QString err;
    auto d = tdb_->connect(&err);
    ASSERT_TRUE(d) << err.toStdString();
    db_ = d.get();
    frame::installLockWaitHandler(*d);  // as start-up does
    frame::setDatabase(std::move(d));
    recordMessages(shown, queued(answers, unqueued), record, form);
  }
  // Another workstation on the same databases.
  void connectOther() {
    QString err;
    other_ = tdb_->connect(&err);
    ASSERT_TRUE(other_) << err.toStdString();
  }
  // Screens end only through their own close; they go before their database does.
  void stopProgram() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (auto* f = qobject_cast<forms::FormSet*>(w)) f->release();
      else if (w->isVisible()) w->close();
    }
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    other_.reset();
    frame::setMessageSink({});
    frame::setDatabase(nullptr);
    clearProgramState();
  }

  // Creates the tables of ST by name (the rest of ST is not built).
  void createTables(std::initializer_list<const char*> tables) { ::sp::test::createTables(*db_, tables); }
  // Stores a row through the given connection (the program's when none).
  void add(const char* table, std::initializer_list<std::pair<const char*, QVariant>> values,
           db::Database* on = nullptr) {
    addRow(on ? *on : *db_, table, values);
  }
  // The stored rows of a table where the filter holds, in stored order.
  std::unique_ptr<db::Cursor> rows(const char* table, const QString& filter = {}) {
    QString err;
    auto c = db::Cursor::openTable(*db_, QLatin1String(table), db::Buffering::Row, &err, filter);
    EXPECT_TRUE(c) << err.toStdString();
    return c;
  }

  // Runs steps on the modal windows that open next: each step is tried on the active modal
  // window until it says it acted; steps left over show in stepsLeft().
  using Step = std::function<bool(QWidget* modal)>;
  void driveModals(std::deque<Step> steps) {
    auto* timer = new QTimer(qApp);
    auto queue = std::make_shared<std::deque<Step>>(std::move(steps));
    pendingSteps_ = queue;
    QObject::connect(timer, &QTimer::timeout, timer, [timer, queue] {
      if (queue->empty()) {
        timer->deleteLater();
        return;
      }
      QWidget* modal = QApplication::activeModalWidget();
      if (modal && queue->front()(modal)) queue->pop_front();
    });
    timer->start(10);
  }
  size_t stepsLeft() const { return pendingSteps_ ? pendingSteps_->size() : 0; }
  // A click once the modal window's own event loop runs.
  static void later(QAbstractButton* b) {
    if (!b) {
      ADD_FAILURE() << "no such button on the window";
      return;
    }
    QMetaObject::invokeMethod(b, "click", Qt::QueuedConnection);
  }
  // A step for the modal window of that object name.
  static Step on(const char* window, std::function<void(QWidget*)> act) {
    return [window, act](QWidget* m) {
      if (m->objectName() != QLatin1String(window)) return false;
      act(m);
      return true;
    };
  }
  static Step pressIn(const char* window, const char* button) {
    return on(window, [button](QWidget* m) {
      if (auto* b = m->findChild<QAbstractButton*>(QLatin1String(button))) later(b);
    });
  }

  const TestDatabase& testDatabase() const { return *tdb_; }
  db::Database& db() { return *db_; }
  db::Database& other() { return *other_; }
  QString folder() const { return dir_.path(); }
  QString file(const QString& rel) const { return dir_.filePath(rel); }

  db::Database* db_ = nullptr;
  std::unique_ptr<db::Database> other_;
  QStringList shown;        // the messages' texts, without their letters
  std::deque<int> answers;  // the answers to the questions, in order; then `unqueued`
  int unqueued = frame::kMsgNo;

 private:
  QTemporaryDir dir_;
  std::unique_ptr<TestDatabase> tdb_;
  std::shared_ptr<std::deque<Step>> pendingSteps_;
};

inline std::string backendParam(const ::testing::TestParamInfo<Backend>& info) { return backendName(info.param); }

}  // namespace sp::test
