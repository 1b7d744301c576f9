// storepos: the store's ordering and back-office program.
#include <QApplication>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QTextStream>
#include <cstring>
#include <memory>

#include "admin/admin.h"
#include "forms/framedialogs/framedialogs.h"
#include "frame/messages/help.h"
#include "frame/messages/msgbox.h"
#include "frame/settings/globals.h"
#include "frame/startup/startup.h"
#include "invoice/invoice.h"
#include "masters/masters.h"
#include "platform/db/decimal.h"
#include "platform/ui/translations.h"
#include "pos/pos.h"
#include "receivables/receivables.h"
#include "reports/reports.h"
#include "sales/sales.h"

namespace {

// Building a data folder, or saying where the shipped files are, needs no window, so no display either.
bool wantsNoWindow(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--create-data") == 0 || std::strncmp(argv[i], "--create-data=", 14) == 0 ||
        std::strcmp(argv[i], "--paths") == 0 || std::strcmp(argv[i], "--version") == 0 ||
        std::strcmp(argv[i], "--help") == 0)
      return true;
  return false;
}

// The files that ship with the program, where it finds them; 1 when one is missing.
int printShippedPaths() {
  QTextStream out(stdout);
  int rc = 0;
  for (const char* name : {"rpt", "prg", "menuitem.txt", "addr.txt", "SMP", "helpzq.dbf"}) {
    const QString path = sp::frame::shippedFolder(QLatin1String(name));
    const bool found = QFileInfo::exists(path);
    if (!found) rc = 1;
    out << name << '\t' << path << (found ? "" : "\t(missing)") << Qt::endl;
  }
  return rc;
}

// The last stop for an amount that does not fit the exact arithmetic: the user is told and the
// screen stays as it was, rather than the program ending with the work on it.
class StoreApplication : public QApplication {
 public:
  using QApplication::QApplication;
  bool notify(QObject* receiver, QEvent* event) override {
    try {
      return QApplication::notify(receiver, event);
    } catch (const sp::db::DecimalOverflow&) {
      sp::frame::msgbox(QString::fromUtf8(sp::frame::kAmountOutOfRange));
      return true;
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  std::unique_ptr<QCoreApplication> app;
  const bool noWindow = wantsNoWindow(argc, argv);
  if (noWindow) app = std::make_unique<QCoreApplication>(argc, argv);
  else app = std::make_unique<StoreApplication>(argc, argv);
  // Qt's own dialogs (files, folders, printers) speak the store's language too.
  if (!noWindow) sp::ui::installQtTranslations();
  QCoreApplication::setApplicationName(QStringLiteral("storepos"));
  QCoreApplication::setOrganizationName(QStringLiteral("storepos"));
  QCoreApplication::setApplicationVersion(sp::frame::packageVersion());

  QCommandLineParser args;
  args.setApplicationDescription(QStringLiteral("門市點餐管理系統"));
  args.addHelpOption();
  args.addVersionOption();
  const QCommandLineOption home(QStringLiteral("home"),
                                QStringLiteral("Program folder (settings, data, working folders)."),
                                QStringLiteral("DIR"));
  const QCommandLineOption createData(
      QStringLiteral("create-data"),
      QStringLiteral("Build the databases of data folder DIR that hold no table yet, and exit; no window."),
      QStringLiteral("DIR"));
  const QCommandLineOption screenshot(QStringLiteral("screenshot"),
                                      QStringLiteral("Save a picture of the screen shortly after start, then end."),
                                      QStringLiteral("FILE"));
  args.addOption(home);
  args.addOption(createData);
  const QCommandLineOption paths(
      QStringLiteral("paths"),
      QStringLiteral("Print where the shipped layouts, templates and sample data are found, and exit."));
  args.addOption(screenshot);
  args.addOption(paths);
  args.process(*app);

  if (args.isSet(paths)) return printShippedPaths();
  if (args.isSet(createData)) {
    QTextStream out(stdout);
    QString error;
    const int rc = sp::frame::createDataFolder(
        args.value(createData), [&out](const QString& line) { out << line << Qt::endl; }, &error);
    if (rc != 0) QTextStream(stderr) << "storepos: " << error << Qt::endl;
    return rc;
  }

  // The frame's own windows, then the screens of the business areas, register here as they are built.
  sp::forms::installFrameDialogs();
  sp::masters::registerMastersScreens();
  sp::invoice::registerInvoiceScreens();
  sp::pos::registerPosScreens();
  sp::reports::registerReportsScreens();
  sp::sales::registerSalesScreens();
  sp::receivables::registerReceivablesScreens();
  sp::admin::registerAdminScreens();
  sp::frame::installHelpKey();
  sp::frame::StartOptions options;
  options.home = args.value(home);
  options.screenshot = args.value(screenshot);
  sp::frame::StartUp startUp(options);
  return startUp.run();
}
