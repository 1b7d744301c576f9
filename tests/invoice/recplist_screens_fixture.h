/*
 * Starts the program on a fixed day, builds the tables and registers the screens, so that a test
 * can open a screen by name and work its widgets. Tests queue replies in answers, read the
 * messages from shown and clear it between steps. The order in SetUp matters: the program must run
 * before settings and tables are touched, and the screens must be registered before openScreen
 * asks for one.
 */
#pragma once
// The invoice screens over fresh ST, TAX and GA databases (on each backend) as the program's
// database, in a program folder of their own, with a message recorder answering from a queue.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTimer>
#include <deque>

#include "forms/framework/screens/formset.h"
#include "frame/data/workspace.h"
#include "frame/menus/screens.h"
#include "frame/messages/msgbox.h"
#include "frame/settings/globals.h"
#include "frame/settings/settingnames.h"
#include "frame/settings/settings.h"
#include "frame/settings/settingscatalog.h"
#include "invoice/invoice.h"
#include "masters/masters.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/db/decimal.h"
#include "schema/ga_builder.h"
#include "schema/st_builder.h"
#include "schema/tax_tables.h"
#include "support/programfixture.h"
#include "support/testdb.h"

namespace sp::invoice::test {

class RecpScreens : public sp::test::ProgramFixture {
 protected:
  void SetUp() override {
    // The screens take their default dates from this day: year 113, month 5, and 20 May 2024 as
    // the end of a date range.
    startProgram(QDate(2024, 5, 20));
    if (HasFatalFailure()) return;
    frame::setting::putStored(frame::setting::amtdec.id, QStringLiteral("2"));
    frame::globals().xsyspath = QStringLiteral(STOREPOS_SOURCE_DIR "/rpt");
    QString err;
    ASSERT_TRUE(schema::_indextax(*db_, {}, &err)) << err.toStdString();
    ASSERT_TRUE(schema::_indexga(*db_, {}, &err)) << err.toStdString();
    for (const char* t : {"outp", "opitem", "goods", "badrecp"})
      ASSERT_TRUE(db_->createTable(*db::Registry::instance().table(QLatin1String(t), "ST")))
          << db_->lastError().toStdString();
    masters::registerMastersScreens();
    registerInvoiceScreens();
  }
  void TearDown() override { stopProgram(); }

  static QVariant dec(const char* s) { return QVariant::fromValue(db::Decimal::fromString(QLatin1String(s))); }
  template <typename T>
  T* openScreen(const char* name, int pad, int entry) {
    QWidget* w = frame::ScreenRegistry::instance().open(QLatin1String(name), frame::MenuPair{pad, entry});
    // Gives null both when nothing was opened and when the screen is of another type, so callers
    // assert on the result.
    auto* s = qobject_cast<T*>(w);
    if (s) {
      s->show();
      // Lets the pending show and layout events run before a test measures the screen.
      QApplication::processEvents();
    }
    return s;
  }
  // Closes the next modal windows (the preview) as they open.
  void closeModals() {
    // Must be called before the click that opens the preview, because that click may not return
    // while a modal window is up. The timer looks every 20 ms and is deleted after closing a
    // window, so each preview needs a call of its own.
    auto* t = new QTimer(qApp);
    QObject::connect(t, &QTimer::timeout, t, [t] {
      if (QWidget* m = QApplication::activeModalWidget()) {
        m->close();
        t->deleteLater();
      }
    });
    t->start(20);
  }
};

// GoogleTest runs the TEST_P cases of a suite only once it is instantiated; the lambda ends each
// case's name with its backend.
#define RECP_SCREENS_BACKENDS(Suite)                                                   \
  INSTANTIATE_TEST_SUITE_P(Backends, Suite, ::testing::ValuesIn(sp::test::backends()), \
                           [](const auto& info) { return std::string(sp::test::backendName(info.param)); })

}  // namespace sp::invoice::test
