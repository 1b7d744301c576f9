#pragma once
// The invoice screens over fresh ST, TAX and GA databases (on each backend) as the program's
// database, in a program folder of their own, with a message recorder answering from a queue.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTimer>
#include <deque>

#include "forms/framework/formset.h"
#include "frame/globals.h"
#include "frame/msgbox.h"
#include "frame/screens.h"
#include "frame/settings.h"
#include "frame/settingscatalog.h"
#include "frame/settingnames.h"
#include "frame/workspace.h"
#include "invoice/invoice.h"
#include "masters/masters.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/db/decimal.h"
#include "schema/ga_builder.h"
#include "schema/st_builder.h"
#include "schema/tax_tables.h"
#include "support/testdb.h"

namespace sp::invoice::test {

class RecpScreens : public ::testing::TestWithParam<sp::test::Backend> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    frame::setProgramFolder(dir_.path());
    frame::globals() = frame::Globals{};
    frame::fillFlagStrings(frame::globals());
    frame::globals().xtoday = QDate(2024, 5, 20);
    frame::setting::putStored(frame::setting::amtdec.id, QStringLiteral("2"));
    frame::globals().xsyspath = QStringLiteral(STOREPOS_SOURCE_DIR "/rpt");
    QDir(dir_.path()).mkpath(QStringLiteral("tmp"));
    frame::globals().xtemppath = dir_.filePath(QStringLiteral("tmp"));
    schema::registerSt();
    tdb_ = std::make_unique<sp::test::TestDatabase>(GetParam());
    QString err;
    auto d = tdb_->connect(&err);
    ASSERT_TRUE(d) << err.toStdString();
    db_ = d.get();
    ASSERT_TRUE(schema::_indextax(*db_, {}, &err)) << err.toStdString();
    ASSERT_TRUE(schema::_indexga(*db_, {}, &err)) << err.toStdString();
    frame::setDatabase(std::move(d));
    for (const char* t : {"outp", "opitem", "goods", "badrecp"})
      ASSERT_TRUE(db_->createTable(*db::Registry::instance().table(QLatin1String(t), "ST"))) << db_->lastError().toStdString();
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
  static QVariant dec(const char* s) { return QVariant::fromValue(db::Decimal::fromString(QLatin1String(s))); }
  template <typename T>
  T* openScreen(const char* name, int pad, int entry) {
    QWidget* w = frame::ScreenRegistry::instance().open(QLatin1String(name), frame::MenuPair{pad, entry});
    auto* s = qobject_cast<T*>(w);
    if (s) {
      s->show();
      QApplication::processEvents();
    }
    return s;
  }
  // Closes the next modal windows (the preview) as they open.
  void closeModals() {
    auto* t = new QTimer(qApp);
    QObject::connect(t, &QTimer::timeout, t, [t] {
      if (QWidget* m = QApplication::activeModalWidget()) {
        m->close();
        t->deleteLater();
      }
    });
    t->start(20);
  }
  QString file(const QString& rel) const { return dir_.filePath(rel); }

  db::Database* db_ = nullptr;
  QStringList shown;
  std::deque<int> answers;

 private:
  QTemporaryDir dir_;
  std::unique_ptr<sp::test::TestDatabase> tdb_;
};

#define RECP_SCREENS_BACKENDS(Suite)                                                        \
  INSTANTIATE_TEST_SUITE_P(Backends, Suite, ::testing::ValuesIn(sp::test::backends()),      \
                           [](const auto& info) { return std::string(sp::test::backendName(info.param)); })

}  // namespace sp::invoice::test
