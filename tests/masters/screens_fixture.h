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

#include "forms/framework/screens/screens.h"
#include "frame/data/workspace.h"
#include "frame/menus/screens.h"
#include "frame/messages/msgbox.h"
#include "frame/settings/globals.h"
#include "frame/settings/settings.h"
#include "masters/masters.h"
#include "platform/db/cursor.h"
#include "schema/st_builder.h"
#include "support/fitcheck.h"
#include "support/programfixture.h"
#include "support/testdb.h"

namespace sp::masters::test {

class ScreensTest : public sp::test::ProgramFixture {
 protected:
  void SetUp() override {
    startProgram(QDate(2026, 12, 27), Record::All);
    if (HasFatalFailure()) return;
    createTables({"goods", "bom", "bitem", "posgset", "gpprice"});
    registerMastersScreens();
  }
  void TearDown() override {
    auto& r = frame::ScreenRegistry::instance();
    for (const QString& n : r.openScreens()) delete r.openScreen(n);
    stopProgram();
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
  // A picture of the window for a look at it (STOREPOS_SHOTS names the folder), at the size
  // the program gives it: adjustSize would cut a window to two thirds of the screen.
  static void shot(QWidget* w, const char* name) {
    const QByteArray dir = qgetenv("STOREPOS_SHOTS");
    if (dir.isEmpty() || !w) return;
    if (!w->isVisible()) sp::test::showAt1024(w);
    w->grab().save(QDir(QString::fromLocal8Bit(dir)).filePath(QLatin1String(name) + QStringLiteral(".png")));
  }
  void setMark(int pos, int len, const char* v) { frame::setmark(pos, len, QLatin1String(v)); }
};

}  // namespace sp::masters::test
