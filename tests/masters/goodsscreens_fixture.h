#pragma once
// The goods-side screens over a fresh ST (on each backend) as the program's database, in a program
// folder of their own, with a message recorder answering from a queue and a driver for the
// modal windows a button opens.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <deque>
#include <functional>

#include "forms/framework/formset.h"
#include "frame/globals.h"
#include "frame/msgbox.h"
#include "frame/screens.h"
#include "frame/settings.h"
#include "frame/workspace.h"
#include "masters/masters.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "schema/st_builder.h"
#include "support/testdb.h"

namespace sp::masters::test {

class GoodsScreens : public ::testing::TestWithParam<sp::test::Backend> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    frame::setProgramFolder(dir_.path());
    frame::globals() = frame::Globals{};
    frame::fillFlagStrings(frame::globals());
    frame::globals().xtoday = QDate(2021, 1, 15);
    QDir(dir_.path()).mkpath(QStringLiteral("tmp"));
    frame::globals().xtemppath = dir_.filePath(QStringLiteral("tmp"));
    schema::registerSt();
    tdb_ = std::make_unique<sp::test::TestDatabase>(GetParam());
    QString err;
    auto d = tdb_->connect(&err);
    ASSERT_TRUE(d) << err.toStdString();
    db_ = d.get();
    frame::setDatabase(std::move(d));
    for (const char* t : {"goods", "endsales", "kind", "sup"})
      ASSERT_TRUE(db_->createTable(*db_->tableDef(QLatin1String(t)))) << db_->lastError().toStdString();
    registerMastersScreens();
    frame::setMessageSink([this](const frame::Message& m) {
      if (m.kind == frame::MsgKind::Status || m.kind == frame::MsgKind::None) return int(frame::kMsgOk);
      shown.append(m.text);
      if (m.kind == frame::MsgKind::Info || m.kind == frame::MsgKind::Stop) return int(frame::kMsgOk);
      if (answers.empty()) return int(frame::kMsgNo);
      const int a = answers.front();
      answers.pop_front();
      return a;
    });
  }
  void TearDown() override {
    // Screens end only through their own close; they go before their database does.
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (auto* f = qobject_cast<forms::FormSet*>(w)) f->release();
      else w->close();
    }
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    frame::setMessageSink({});
    frame::setDatabase(nullptr);
    frame::globals() = frame::Globals{};
    frame::setProgramFolder(QString());
  }

  void add(const char* table, std::initializer_list<std::pair<const char*, QVariant>> values) {
    QString err;
    auto c = db::Cursor::openTable(*db_, QLatin1String(table), db::Buffering::Table, &err, QStringLiteral("1 = 0"));
    ASSERT_TRUE(c) << err.toStdString();
    c->append();
    for (const auto& [f, v] : values) ASSERT_TRUE(c->setValue(QLatin1String(f), v)) << f;
    ASSERT_TRUE(c->save(false, &err)) << err.toStdString();
  }
  // One text per stored row of endsales in stored order: "line|code|mark|from|to|updated|rem".
  QStringList stopRows() {
    QString err;
    auto c = db::Cursor::openTable(*db_, QStringLiteral("endsales"), db::Buffering::Row, &err);
    EXPECT_TRUE(c) << err.toStdString();
    QStringList out;
    for (bool more = c && c->first(); more; more = c->next())
      out << QStringList{QString::number(qint64(c->num("line_no").scaledTo(0))), c->text("goodno").trimmed(),
                         QString::number(c->integer("gmark")), c->date("besdate").toString(Qt::ISODate),
                         c->date("eesdate").toString(Qt::ISODate), c->date("datadate").toString(Qt::ISODate),
                         c->text("rem").trimmed()}
                 .join(QLatin1Char('|'));
    return out;
  }
  QString folder() const { return dir_.path(); }
  QString file(const QString& rel) const { return dir_.filePath(rel); }

  // Runs steps on the modal windows that open next: each step is tried on the active modal
  // window until it says it acted; steps left over fail the test.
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

  static QByteArray runPython(const QStringList& args, const QByteArray& input = {}) {
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), args);
    if (!p.waitForStarted(10000)) return "no python";
    p.write(input);
    p.closeWriteChannel();
    p.waitForFinished(60000);
    return p.readAllStandardOutput() + p.readAllStandardError();
  }

  db::Database* db_ = nullptr;
  QStringList shown;        // every message box's text, without its letter
  std::deque<int> answers;  // answers in order; then No

 private:
  QTemporaryDir dir_;
  std::unique_ptr<sp::test::TestDatabase> tdb_;
  std::shared_ptr<std::deque<Step>> pendingSteps_;
};

// The window of that object name among the modal ones, its child of type T named `name`.
template <typename T>
T* child(QWidget* w, const char* name) {
  return w ? w->findChild<T*>(QLatin1String(name)) : nullptr;
}

#define GOODS_SCREENS_BACKENDS(Suite)                                                       \
  INSTANTIATE_TEST_SUITE_P(Backends, Suite, ::testing::ValuesIn(sp::test::backends()),      \
                           [](const auto& info) { return std::string(sp::test::backendName(info.param)); })

}  // namespace sp::masters::test
