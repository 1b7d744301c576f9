#pragma once
// The program over the sample store, every area's screens and pick windows registered as the
// program's start registers them; and closing windows the way a user's close does.
#include <QApplication>
#include <QTimer>
#include <functional>

#include "admin/admin.h"
#include "admin/carryoversample.h"
#include "admin/structureupdate.h"
#include "forms/framedialogs/framedialogs.h"
#include "forms/framework/screens/formset.h"
#include "frame/menus/screens.h"
#include "invoice/invoice.h"
#include "masters/goods/gppricescreen.h"
#include "masters/masters.h"
#include "pos/pos.h"
#include "receivables/receivables.h"
#include "reports/reports.h"
#include "sales/sales.h"
#include "schema/builder.h"
#include "support/programfixture.h"

namespace sp::test {

class SampleStore : public ProgramFixture {
 protected:
  void SetUp() override {
    startProgram(QDate(2024, 3, 1));
    if (HasFatalFailure()) return;
    schema::registerAll();
    for (const schema::DatabaseBuild& b : schema::databaseBuilds()) {
      QString err;
      ASSERT_TRUE(b.build(*db_, {}, &err)) << b.database.toStdString() << ": " << err.toStdString();
    }
    QString err;
    ASSERT_TRUE(admin::makeSample(QStringLiteral(STOREPOS_SOURCE_DIR "/admin/smp/sample.json"),
                                  file(QStringLiteral("SMP")), &err))
        << err.toStdString();
    admin::StructureUpdate su(*db_, folder());
    QString msg;
    ASSERT_TRUE(su.run(QStringLiteral("SMP\\"), &msg)) << msg.toStdString();
    forms::installFrameDialogs();
    masters::registerMastersScreens();
    invoice::registerInvoiceScreens();
    pos::registerPosScreens();
    reports::registerReportsScreens();
    sales::registerSalesScreens();
    receivables::registerReceivablesScreens();
    admin::registerAdminScreens();
  }
  void TearDown() override { stopProgram(); }
};

// A window goes with its own steps (a form set's release) or is closed.
inline void closeWindow(QWidget* w) {
  if (auto* f = qobject_cast<forms::FormSet*>(w)) f->release();
  else w->close();
}

// Every visible window goes, its own steps first.
inline void closeAll() {
  for (QWidget* t : QApplication::topLevelWidgets())
    if (t->isVisible()) closeWindow(t);
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QApplication::processEvents();
}

// Runs `fn` on the screen opened under `name` as the menu opens it (a modal one from inside its
// own loop), then closes it and whatever it left open.
inline void onScreen(const QString& name, const std::function<void(QWidget*)>& fn) {
  if (name == QLatin1String("gpprice")) masters::setPackagePricesGoods(QStringLiteral("A001"));
  bool ran = false;
  QTimer poll;
  poll.setInterval(20);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QWidget* m = QApplication::activeModalWidget();
    if (!m || ran) return;
    ran = true;
    poll.stop();
    fn(m);
    closeWindow(m);
  });
  poll.start();
  QWidget* w = frame::ScreenRegistry::instance().open(name, frame::MenuPair{1, 1});
  poll.stop();
  if (w && !ran) {
    ran = true;
    QApplication::processEvents();
    fn(w->window());
    closeWindow(w);
  }
  closeAll();
}

}  // namespace sp::test
