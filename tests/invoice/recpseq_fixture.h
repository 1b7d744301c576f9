#pragma once
// The purchase-range screens over fresh ST, TAX and GA (on each backend) as the program's
// database, in a program folder of their own: a second connection stands for another
// workstation, messages are recorded and answered from a queue, and a driver works the modal
// windows a button opens.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <deque>
#include <functional>
#include <memory>

#include "forms/framework/formset.h"
#include "forms/framework/keyfield.h"
#include "forms/framework/inputs.h"
#include "frame/globals.h"
#include "frame/msgbox.h"
#include "frame/screens.h"
#include "frame/settings.h"
#include "frame/settingscatalog.h"
#include "invoice/invoice.h"
#include "masters/masters.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "schema/ga_builder.h"
#include "schema/st_builder.h"
#include "schema/tax_tables.h"
#include "support/testdb.h"

namespace sp::invoice::test {

class RecpseqFixture : public ::testing::TestWithParam<sp::test::Backend> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    frame::setProgramFolder(dir_.path());
    frame::globals() = frame::Globals{};
    frame::fillFlagStrings(frame::globals());
    frame::globals().xtoday = QDate(2024, 5, 20);
    QDir(dir_.path()).mkpath(QStringLiteral("tmp"));
    frame::globals().xtemppath = dir_.filePath(QStringLiteral("tmp"));
    frame::setting::put(frame::setting::tillno, QStringLiteral("T01"));
    schema::registerSt();
    tdb_ = std::make_unique<sp::test::TestDatabase>(GetParam());
    QString err;
    auto d = tdb_->connect(&err);
    ASSERT_TRUE(d) << err.toStdString();
    db_ = d.get();
    ASSERT_TRUE(schema::_indextax(*db_, {}, &err)) << err.toStdString();
    ASSERT_TRUE(schema::_indexga(*db_, {}, &err)) << err.toStdString();
    ASSERT_TRUE(db_->createTable(*db_->tableDef(QStringLiteral("seqno")))) << db_->lastError().toStdString();
    frame::setDatabase(std::move(d));
    other_ = tdb_->connect(&err);
    ASSERT_TRUE(other_) << err.toStdString();
    masters::registerMastersScreens();
    registerInvoiceScreens();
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
      else w->close();
    }
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    other_.reset();
    frame::setMessageSink({});
    frame::setDatabase(nullptr);
    frame::globals() = frame::Globals{};
    frame::setProgramFolder(QString());
  }

  // Stores a row through the given connection (the program's when none).
  void add(const char* table, std::initializer_list<std::pair<const char*, QVariant>> values, db::Database* on = nullptr) {
    QString err;
    auto c = db::Cursor::openTable(on ? *on : *db_, QLatin1String(table), db::Buffering::Table, &err, QStringLiteral("1 = 0"));
    ASSERT_TRUE(c) << err.toStdString();
    c->append();
    for (const auto& [f, v] : values) ASSERT_TRUE(c->setValue(QLatin1String(f), v)) << f;
    ASSERT_TRUE(c->save(false, &err)) << err.toStdString();
  }
  // The stored purchase records, in serial order.
  std::unique_ptr<db::Cursor> records() {
    QString err;
    auto c = db::Cursor::openTable(*db_, QStringLiteral("recpseq"), db::Buffering::Row, &err, {}, {}, {QStringLiteral("tradeno")});
    EXPECT_TRUE(c) << err.toStdString();
    return c;
  }

  template <class T = QWidget>
  T* control(QWidget* root, const char* name) {
    T* w = root ? root->findChild<T*>(QLatin1String(name)) : nullptr;
    EXPECT_TRUE(w) << name;
    return w;
  }
  // The text box of a captioned field, or the box itself.
  QLineEdit* box(QWidget* root, const char* name) {
    QWidget* w = control(root, name);
    if (auto* k = qobject_cast<forms::KeyField*>(w)) return k->box();
    if (auto* t = qobject_cast<forms::LabeledText*>(w)) return t->box();
    if (auto* c = qobject_cast<QComboBox*>(w)) return c->lineEdit();
    return qobject_cast<QLineEdit*>(w);
  }
  // Types into a field as a user would, then leaves it.
  void type(QWidget* root, const char* name, const QString& text) {
    QLineEdit* b = box(root, name);
    ASSERT_TRUE(b) << name;
    b->setFocus();
    b->selectAll();
    QTest::keyClick(b, Qt::Key_Delete);
    b->setCursorPosition(0);
    for (const QChar ch : text) {
      QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
      QApplication::sendEvent(b, &press);
    }
    QTest::keyClick(b, Qt::Key_Tab);
  }

  // Steps on the modal windows that open next, each tried until it says it acted.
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
  static void later(QAbstractButton* b) { QMetaObject::invokeMethod(b, "click", Qt::QueuedConnection); }
  static Step on(const char* window, std::function<void(QWidget*)> act) {
    return [window, act](QWidget* m) {
      if (m->objectName() != QLatin1String(window)) return false;
      act(m);
      return true;
    };
  }
  static Step press(const char* window, const char* button) {
    return on(window, [button](QWidget* m) {
      if (auto* b = m->findChild<QAbstractButton*>(QLatin1String(button))) later(b);
    });
  }

  QString folder() const { return dir_.path(); }
  QString file(const QString& rel) const { return dir_.filePath(rel); }

  db::Database* db_ = nullptr;
  std::unique_ptr<db::Database> other_;
  QStringList shown;
  std::deque<int> answers;

 private:
  QTemporaryDir dir_;
  std::unique_ptr<sp::test::TestDatabase> tdb_;
  std::shared_ptr<std::deque<Step>> pendingSteps_;
};

#define RECPSEQ_BACKENDS(Suite)                                                             \
  INSTANTIATE_TEST_SUITE_P(Backends, Suite, ::testing::ValuesIn(sp::test::backends()),      \
                           [](const auto& info) { return std::string(sp::test::backendName(info.param)); })

}  // namespace sp::invoice::test
