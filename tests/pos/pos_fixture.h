#pragma once
// The ordering screen's tests: fresh ST, TAX and GA (on each backend) as the program's
// database in a program folder of their own, a second connection for another workstation,
// messages recorded (and answered from a queue), small helpers to store rows, open the screen
// through the registry and press its keys by caption.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <deque>
#include <functional>
#include <initializer_list>
#include <memory>

#include "forms/framework/screens/formset.h"
#include "frame/data/workspace.h"
#include "frame/menus/screens.h"
#include "frame/messages/msgbox.h"
#include "frame/settings/globals.h"
#include "frame/settings/settings.h"
#include "frame/settings/settingscatalog.h"
#include "invoice/invoice.h"
#include "masters/masters.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "pos/orderingscreen.h"
#include "pos/pos.h"
#include "pos/rules/orderbill.h"
#include "schema/ga_builder.h"
#include "schema/st_builder.h"
#include "schema/tax_tables.h"
#include "support/programfixture.h"
#include "support/testdb.h"

namespace sp::pos::test {

class PosFixture : public sp::test::ProgramFixture {
 protected:
  void SetUp() override {
    startProgram(QDate(2024, 5, 20));
    if (HasFatalFailure()) return;
    QString err;
    ASSERT_TRUE(schema::_indexst(*db_, {}, &err)) << err.toStdString();
    ASSERT_TRUE(schema::_indextax(*db_, {}, &err)) << err.toStdString();
    ASSERT_TRUE(schema::_indexga(*db_, {}, &err)) << err.toStdString();
    connectOther();
    masters::registerMastersScreens();
    invoice::registerInvoiceScreens();
    registerPosScreens();
  }
  void TearDown() override { stopProgram(); }

  // One more workstation's connection, for a thread of its own (opened and used there).
  std::unique_ptr<db::Database> connectAnother(QString* error = nullptr) const { return testDatabase().connect(error); }
  // What another process opens to reach the same databases.
  db::ConnectionSettings settingsOf() const { return testDatabase().settings(); }

  void addGoods(const QString& code, const QString& name, const QString& price) {
    add("goods",
        {{"goodno", code}, {"goodname", name}, {"listprice", QVariant::fromValue(db::Decimal::fromString(price))}});
  }
  // The ordering screen opened through the registry as the menu entry (3, 1) opens it.
  // The opening's setup warnings are dropped from `shown` unless asked for.
  OrderingScreen* openScreen(bool keepOpeningWarnings = false) {
    QWidget* w =
        frame::ScreenRegistry::instance().open(QString::fromLatin1(OrderingScreen::kName), frame::MenuPair{3, 1});
    auto* s = qobject_cast<OrderingScreen*>(w);
    EXPECT_TRUE(s);
    // The cashier's screen is the active window: its keys reach the focused box.
    if (s) QApplication::setActiveWindow(s);
    if (!keepOpeningWarnings) {
      for (const char* m : {"登入者帳號在業務基本資料未建立,請檢查", "機號在庫別基本資料中未建立,請檢查",
                            "折扣代號,未在貨品基本資料建立,請檢查"})
        shown.removeAll(QString::fromUtf8(m));
    }
    return s;
  }
  // With STOREPOS_SHOTS set, the widget as it stands, as <name>.png in that folder.
  static void shot(QWidget* w, const char* name) {
    const QByteArray dir = qgetenv("STOREPOS_SHOTS");
    if (dir.isEmpty() || !w) return;
    QApplication::processEvents();
    w->grab().save(QDir(QString::fromLocal8Bit(dir)).filePath(QLatin1String(name) + QStringLiteral(".png")));
  }
  // A control by its accessible name (a key by its caption).
  template <class T = QWidget>
  T* named(QWidget* root, const QString& accessibleName) {
    for (T* w : root->findChildren<T*>())
      if (w->accessibleName() == accessibleName) return w;
    ADD_FAILURE() << "no control named " << accessibleName.toStdString();
    return nullptr;
  }
  void press(QWidget* root, const QString& caption) {
    auto* b = named<QAbstractButton>(root, caption);
    ASSERT_TRUE(b);
    ASSERT_TRUE(b->isEnabled()) << caption.toStdString();
    QTest::mouseClick(b, Qt::LeftButton);
  }
  // Types into the screen's input box as a keyboard or scanner would, ending with Enter.
  void scan(OrderingScreen* s, const QString& text) {
    // The screen is the cashier's active window again once a window over it has closed.
    if (QApplication::activeWindow() != s) QApplication::setActiveWindow(s);
    QLineEdit* in = s->inputBox();
    in->setFocus();
    in->clear();
    QTest::keyClicks(in, text);
    QTest::keyClick(in, Qt::Key_Return);
  }

  // Steps on the modal windows that open next, each run once its window (by object name) is up.
  using Step = std::function<void(QWidget* modal)>;
  void onModals(std::deque<std::pair<QString, Step>> steps) {
    std::deque<ProgramFixture::Step> byName;
    for (auto& [name, act] : steps)
      byName.push_back([name = name, act = act](QWidget* m) {
        if (m->objectName() != name) return false;
        act(m);
        return true;
      });
    driveModals(std::move(byName));
  }
};

// The rules without the screen: a bill on a fresh row of an empty outp_v with an empty
// opitem_v, in a workspace of its own.
class BillFixture : public PosFixture {
 protected:
  void SetUp() override {
    PosFixture::SetUp();
    if (HasFatalFailure()) return;
    ws_ = std::make_unique<frame::Workspace>(db());
    QString err;
    head_ = ws_->openEmpty(QStringLiteral("outp_v"), db::Buffering::Row, &err);
    ASSERT_TRUE(head_) << err.toStdString();
    items_ = ws_->openEmpty(QStringLiteral("opitem_v"), db::Buffering::Table, &err);
    ASSERT_TRUE(items_) << err.toStdString();
    head_->append();
    bill_ = std::make_unique<OrderBill>(db(), *head_, *items_);
  }
  void TearDown() override {
    bill_.reset();
    ws_.reset();
    PosFixture::TearDown();
  }

  std::unique_ptr<frame::Workspace> ws_;
  db::Cursor* head_ = nullptr;
  db::Cursor* items_ = nullptr;
  std::unique_ptr<OrderBill> bill_;
};

inline std::string backendParamName(const ::testing::TestParamInfo<sp::test::Backend>& i) {
  return sp::test::backendName(i.param);
}

}  // namespace sp::pos::test
