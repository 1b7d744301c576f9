#pragma once
// The catalogue and combo screens over a fresh ST on each backend, opened through the screen
// registry by name, with a message recorder that answers from a queue.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <deque>

#include "forms/framework/screens.h"
#include "frame/globals.h"
#include "frame/msgbox.h"
#include "frame/screens.h"
#include "frame/settings.h"
#include "frame/workspace.h"
#include "masters/masters.h"
#include "platform/db/cursor.h"
#include "schema/st_builder.h"
#include "support/testdb.h"

namespace sp::masters::test {

class ScreensTest : public ::testing::TestWithParam<sp::test::Backend> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    frame::setProgramFolder(dir_.path());
    frame::globals() = frame::Globals{};
    frame::fillFlagStrings(frame::globals());
    frame::globals().xtoday = QDate(2026, 12, 27);
    frame::globals().xtemppath = dir_.path();
    schema::registerSt();
    tdb_ = std::make_unique<sp::test::TestDatabase>(GetParam());
    QString err;
    auto d = tdb_->connect(&err);
    ASSERT_TRUE(d) << err.toStdString();
    db_ = d.get();
    frame::setDatabase(std::move(d));
    for (const char* t : {"goods", "bom", "bitem", "posgset", "gpprice"})
      ASSERT_TRUE(db_->createTable(*db_->tableDef(QLatin1String(t)))) << db_->lastError().toStdString();
    frame::setMessageSink([this](const frame::Message& m) {
      shown.append(m.text);
      if (answers.empty()) return int(frame::kMsgNo);
      const int a = answers.front();
      answers.pop_front();
      return a;
    });
    registerMastersScreens();
  }
  void TearDown() override {
    auto& r = frame::ScreenRegistry::instance();
    for (const QString& n : r.openScreens()) delete r.openScreen(n);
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
  // The stored rows of a table, in stored order.
  std::unique_ptr<db::Cursor> rows(const char* table) {
    QString err;
    auto c = db::Cursor::openTable(*db_, QLatin1String(table), db::Buffering::Row, &err);
    EXPECT_TRUE(c) << err.toStdString();
    return c;
  }
  template <class Screen>
  Screen* open(const char* name, int pad, int entry) {
    QWidget* w = frame::ScreenRegistry::instance().open(QLatin1String(name), frame::MenuPair{pad, entry});
    auto* s = qobject_cast<Screen*>(w);
    EXPECT_TRUE(s) << name;
    if (s) QApplication::setActiveWindow(s);
    return s;
  }
  // Runs `body` once the modal screen `name` is open; the screen is released if the body left it open.
  template <class Screen>
  void whenOpen(const char* name, std::function<void(Screen*)> body) {
    QTimer::singleShot(0, [name, body] {
      auto* s = qobject_cast<Screen*>(frame::ScreenRegistry::instance().openScreen(QLatin1String(name)));
      EXPECT_TRUE(s) << name << " is not open";
      if (!s) return;
      body(s);
      if (frame::ScreenRegistry::instance().isOpen(QLatin1String(name)) && s->isVisible()) s->release();
    });
  }
  // A picture of the window for a look at it (STOREPOS_SHOTS names the folder).
  static void shot(QWidget* w, const char* name) {
    const QByteArray dir = qgetenv("STOREPOS_SHOTS");
    if (dir.isEmpty() || !w) return;
    w->adjustSize();
    w->grab().save(QDir(QString::fromLocal8Bit(dir)).filePath(QLatin1String(name) + QStringLiteral(".png")));
  }
  void setMark(int pos, int len, const char* v) { frame::setmark(pos, len, QLatin1String(v)); }
  QString folder() const { return dir_.path(); }

  db::Database* db_ = nullptr;
  QStringList shown;        // the text of every message
  std::deque<int> answers;  // answers in order; then No (OK for a box without No)

 private:
  QTemporaryDir dir_;
  std::unique_ptr<sp::test::TestDatabase> tdb_;
};

}  // namespace sp::masters::test
