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

#include "forms/framework/formset.h"
#include "frame/globals.h"
#include "frame/msgbox.h"
#include "frame/screens.h"
#include "frame/settings.h"
#include "frame/settingscatalog.h"
#include "invoice/invoice.h"
#include "masters/masters.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "frame/workspace.h"
#include "pos/bill.h"
#include "pos/orderingscreen.h"
#include "pos/pos.h"
#include "schema/ga_builder.h"
#include "schema/st_builder.h"
#include "schema/tax_tables.h"
#include "support/testdb.h"

namespace sp::pos::test {

class PosFixture : public ::testing::TestWithParam<sp::test::Backend> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    frame::setProgramFolder(dir_.path());
    frame::globals() = frame::Globals{};
    frame::fillFlagStrings(frame::globals());
    frame::globals().xtoday = QDate(2024, 5, 20);
    QDir(dir_.path()).mkpath(QStringLiteral("tmp"));
    frame::globals().xtemppath = dir_.filePath(QStringLiteral("tmp"));
    schema::registerSt();
    tdb_ = std::make_unique<sp::test::TestDatabase>(GetParam());
    QString err;
    auto d = tdb_->connect(&err);
    ASSERT_TRUE(d) << err.toStdString();
    db_ = d.get();
    ASSERT_TRUE(schema::_indexst(*db_, {}, &err)) << err.toStdString();
    ASSERT_TRUE(schema::_indextax(*db_, {}, &err)) << err.toStdString();
    ASSERT_TRUE(schema::_indexga(*db_, {}, &err)) << err.toStdString();
    frame::setDatabase(std::move(d));
    other_ = tdb_->connect(&err);
    ASSERT_TRUE(other_) << err.toStdString();
    masters::registerMastersScreens();
    invoice::registerInvoiceScreens();
    registerPosScreens();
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
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (auto* f = qobject_cast<forms::FormSet*>(w)) f->release();
      else if (w->isVisible()) w->close();
    }
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    other_.reset();
    frame::setMessageSink({});
    frame::setDatabase(nullptr);
    frame::globals() = frame::Globals{};
    frame::setProgramFolder(QString());
  }

  db::Database& db() { return *db_; }
  db::Database& other() { return *other_; }
  // One more workstation's connection, for a thread of its own (opened and used there).
  std::unique_ptr<db::Database> connectAnother(QString* error = nullptr) const { return tdb_->connect(error); }
  QString folder() const { return dir_.path(); }
  // What another process opens to reach the same databases.
  db::ConnectionSettings settingsOf() const { return tdb_->settings(); }

  // Stores a row through the given connection (the program's when none).
  void add(const char* table, std::initializer_list<std::pair<const char*, QVariant>> values,
           db::Database* on = nullptr) {
    QString err;
    auto c = db::Cursor::openTable(on ? *on : *db_, QLatin1String(table), db::Buffering::Table, &err,
                                   QStringLiteral("1 = 0"));
    ASSERT_TRUE(c) << err.toStdString();
    c->append();
    for (const auto& [f, v] : values) ASSERT_TRUE(c->setValue(QLatin1String(f), v)) << f;
    ASSERT_TRUE(c->save(false, &err)) << err.toStdString();
  }
  void addGoods(const QString& code, const QString& name, const QString& price) {
    add("goods", {{"goodno", code}, {"goodname", name}, {"listprice", QVariant::fromValue(db::Decimal::fromString(price))}});
  }
  // Rows of a table (through the program's connection) where the filter holds.
  std::unique_ptr<db::Cursor> rows(const char* table, const QString& filter = {}) {
    QString err;
    auto c = db::Cursor::openTable(*db_, QLatin1String(table), db::Buffering::Row, &err, filter);
    EXPECT_TRUE(c) << err.toStdString();
    return c;
  }

  // The ordering screen opened through the registry as the menu entry (3, 1) opens it.
  // The opening's setup warnings are dropped from `shown` unless asked for.
  OrderingScreen* openScreen(bool keepOpeningWarnings = false) {
    QWidget* w = frame::ScreenRegistry::instance().open(QString::fromLatin1(OrderingScreen::kName),
                                                         frame::MenuPair{3, 1});
    auto* s = qobject_cast<OrderingScreen*>(w);
    EXPECT_TRUE(s);
    if (!keepOpeningWarnings) {
      for (const char* m : {"登入者帳號在業務基本資料未建立,請檢查", "機號在庫別基本資料中未建立,請檢查",
                            "折扣代號,未在貨品基本資料建立,請檢查"})
        shown.removeAll(QString::fromUtf8(m));
    }
    return s;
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
    QLineEdit* in = s->inputBox();
    in->setFocus();
    in->clear();
    QTest::keyClicks(in, text);
    QTest::keyClick(in, Qt::Key_Return);
  }

  QStringList shown;
  std::deque<int> answers;

  // Steps on the modal windows that open next, each tried until its window is up.
  using Step = std::function<void(QWidget* modal)>;
  void onModals(std::deque<std::pair<QString, Step>> steps) {
    auto* timer = new QTimer(qApp);
    auto queue = std::make_shared<std::deque<std::pair<QString, Step>>>(std::move(steps));
    pending_ = queue;
    QObject::connect(timer, &QTimer::timeout, timer, [timer, queue] {
      if (queue->empty()) return timer->deleteLater();
      QWidget* m = QApplication::activeModalWidget();
      if (!m || m->objectName() != queue->front().first) return;
      auto step = queue->front().second;
      queue->pop_front();
      step(m);
    });
    timer->start(10);
  }
  static void later(QAbstractButton* b) {
    ASSERT_TRUE(b);
    QMetaObject::invokeMethod(b, "click", Qt::QueuedConnection);
  }
  size_t stepsLeft() const { return pending_ ? pending_->size() : 0; }

 private:
  std::shared_ptr<std::deque<std::pair<QString, Step>>> pending_;
  QTemporaryDir dir_;
  std::unique_ptr<sp::test::TestDatabase> tdb_;
  db::Database* db_ = nullptr;
  std::unique_ptr<db::Database> other_;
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
