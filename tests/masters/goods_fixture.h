#pragma once
// The goods screen over a fresh ST on each backend: the program's connection (this
// workstation), a second connection (another workstation), pick windows replaced by answers
// the test sets, and helpers that type into named controls.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <deque>
#include <map>

#include "forms/framework/screens/screens.h"
#include "forms/framework/search/pickers.h"
#include "frame/data/workspace.h"
#include "frame/menus/screens.h"
#include "frame/messages/msgbox.h"
#include "frame/settings/globals.h"
#include "frame/settings/settings.h"
#include "frame/settings/settingscatalog.h"
#include "masters/goods/goodsscreen.h"
#include "masters/masters.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "schema/st_builder.h"
#include "support/screenfixture.h"
#include "support/testdb.h"
#include "support/typing.h"

namespace sp::masters::test {

// Runs fn on the modal window the next step opens (fn closes it).
inline void onModal(std::function<void(QWidget*)> fn) {
  QTimer::singleShot(0, [fn] {
    QWidget* w = QApplication::activeModalWidget();
    ASSERT_TRUE(w) << "no modal window";
    fn(w);
  });
}

class GoodsScreenTest : public sp::test::ScreenFixture<GoodsScreen> {
 protected:
  void SetUp() override {
    startProgram(QDate(2024, 5, 20), Record::All);
    if (HasFatalFailure()) return;
    connectOther();
    createTables({"goods", "baseqno", "goodkseq", "sup", "kind", "dgoods"});
    registerMastersScreens();
  }
  void TearDown() override {
    endScreen();
    registerMastersScreens();  // the real windows again
    stopProgram();
  }

  // The stored goods rows of a code.
  std::unique_ptr<db::Cursor> stored(const QString& code) {
    QString err;
    auto c = db::Cursor::openByKey(*db_, QStringLiteral("goods"), QStringLiteral("goodno"), code, &err);
    EXPECT_TRUE(c) << err.toStdString();
    return c;
  }
  int goodsCount() {
    return db_
        ->scalar(QStringLiteral("SELECT COUNT(*) FROM %1")
                     .arg(db_->qualified(QStringLiteral("ST"), QStringLiteral("goods"))))
        .toInt();
  }

  // Opens the real screen through the registry, as the menu does.
  GoodsScreen* open(std::optional<frame::MenuPair> pair = frame::MenuPair{1, 4}) {
    QWidget* w = frame::ScreenRegistry::instance().open(QStringLiteral("goods"), pair);
    auto* s = qobject_cast<GoodsScreen*>(w);
    EXPECT_TRUE(s);
    screen_.reset(s);
    if (s) QApplication::setActiveWindow(s);
    return s;
  }
};

#define GOODS_BACKENDS(Suite)                                                          \
  INSTANTIATE_TEST_SUITE_P(Backends, Suite, ::testing::ValuesIn(sp::test::backends()), \
                           [](const auto& info) { return std::string(sp::test::backendName(info.param)); })

}  // namespace sp::masters::test
