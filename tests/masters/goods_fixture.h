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

#include "forms/framework/pickers.h"
#include "forms/framework/screens.h"
#include "frame/globals.h"
#include "frame/msgbox.h"
#include "frame/screens.h"
#include "frame/settings.h"
#include "frame/settingscatalog.h"
#include "frame/workspace.h"
#include "masters/goodsscreen.h"
#include "masters/masters.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "schema/st_builder.h"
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

class GoodsScreenTest : public ::testing::TestWithParam<sp::test::Backend> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    frame::setProgramFolder(dir_.path());
    frame::globals() = frame::Globals{};
    frame::fillFlagStrings(frame::globals());
    frame::globals().xtoday = QDate(2024, 5, 20);
    schema::registerSt();
    tdb_ = std::make_unique<sp::test::TestDatabase>(GetParam());
    QString err;
    auto d = tdb_->connect(&err);
    ASSERT_TRUE(d) << err.toStdString();
    db_ = d.get();
    frame::setDatabase(std::move(d));
    other_ = tdb_->connect(&err);
    ASSERT_TRUE(other_) << err.toStdString();
    for (const char* t : {"goods", "baseqno", "goodkseq", "sup", "kind", "dgoods"})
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
    for (const QString& n : replaced_) forms::unregisterPicker(n);
    registerMastersScreens();  // the real windows again
    screen_.reset();
    frame::setMessageSink({});
    frame::setDatabase(nullptr);
    frame::globals() = frame::Globals{};
    frame::setProgramFolder(QString());
  }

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
  template <class T = QWidget>
  T* control(const char* name, QWidget* root = nullptr) {
    T* w = (root ? root : screen_.get())->findChild<T*>(QLatin1String(name));
    EXPECT_TRUE(w) << name;
    return w;
  }
  // The text box of a captioned field.
  QLineEdit* box(const char* name, QWidget* root = nullptr) { return sp::test::fieldBox(control(name, root)); }
  // Types into a field as a user would, then leaves it.
  void type(const char* name, const QString& text, QWidget* root = nullptr) {
    QLineEdit* b = box(name, root);
    ASSERT_TRUE(b);
    sp::test::typeInto(b, text);
  }
  void press(forms::RecordBar::Button b) { screen_->bar()->click(b); }
  void press(const char* button, QWidget* root = nullptr) {
    auto* b = control<QPushButton>(button, root);
    ASSERT_TRUE(b);
    ASSERT_TRUE(b->isEnabled()) << button;
    b->click();
  }
  // A window opened by name answers this instead (and records what it was asked).
  void answerPicker(const QString& name, QVariant answer) {
    replaced_ << name;
    forms::registerPicker(name, [this, name, answer](const forms::PickRequest& r) {
      asked[name] = r.value;
      return answer;
    });
  }
  void setFlag(int string, int pos, const QString& v, int len = 1) {
    if (string == 1) ASSERT_TRUE(frame::setmark(pos, len, v));
    else ASSERT_TRUE(frame::setnmark(QString::number(string % 10), pos, len, v));
  }
  QString folder() const { return dir_.path(); }

  db::Database* db_ = nullptr;
  std::unique_ptr<db::Database> other_;
  QStringList shown;
  std::deque<int> answers;
  std::map<QString, QVariant> asked;
  std::unique_ptr<GoodsScreen> screen_;

 private:
  QTemporaryDir dir_;
  std::unique_ptr<sp::test::TestDatabase> tdb_;
  QStringList replaced_;
};

#define GOODS_BACKENDS(Suite)                                                          \
  INSTANTIATE_TEST_SUITE_P(Backends, Suite, ::testing::ValuesIn(sp::test::backends()), \
                           [](const auto& info) { return std::string(sp::test::backendName(info.param)); })

}  // namespace sp::masters::test
