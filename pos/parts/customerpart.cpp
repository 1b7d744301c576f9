#include "pos/parts/customerpart.h"

#include "forms/framework/search/pickers.h"
#include "frame/data/lookups.h"
#include "frame/messages/msgbox.h"
#include "frame/settings/settingscatalog.h"
#include "pos/orderingscreen.h"
#include "pos/widgets/customerhistory.h"
#include "pos/widgets/customerpanelwidget.h"
#include "pos/widgets/dinemodewindow.h"
#include "pos/widgets/historywindow.h"
#include "schema/balances.h"

namespace sp::pos {

void showCustomer(OrderingScreen& screen, const QString& ctmno) {
  const CustomerFigures f = CustomerPanel(screen.database()).figures(ctmno);
  const Decimals d = screen.bill().decimals();
  screen.setBoxText(QStringLiteral("Getkey4"), f.name.trimmed());
  screen.setBoxText(QStringLiteral("Getkey15"), f.points.toString(0));
  if (!f.found) return;  // a code not on file leaves the figures as they were
  screen.setBoxText(QStringLiteral("Getkey14"), f.unpaid.toString(d.amount));
  screen.setBoxText(QStringLiteral("Getkey16"), f.prepaid.toString(d.amount));
  const QDate date = screen.bill().header().date(QStringLiteral("tradedate"));
  screen.bill().setField(QStringLiteral("monthsec"),
                         schema::monthsec(date, f.debtday, frame::setting::republicYears()));
}

void showHistory(OrderingScreen& screen) {
  const QString code = screen.bill().text(QStringLiteral("ctmno"));
  QString err;
  if (CustomerHistory(screen.database(), code).hasLines(&err)) {
    forms::openPicker(QString::fromLatin1(HistoryWindow::kName), {&screen, code, 5, 20, {}});
  } else if (err.isEmpty()) {
    frame::msgbox(QString::fromUtf8(kMsgNoHistory));
  } else {
    qWarning("lookoutph: %s", qPrintable(err));
  }
  screen.select(QStringLiteral("outp_v"));
  screen.focusInput();
}

namespace {

class ScreenCustomer : public CustomerPart {
 public:
  ScreenCustomer(OrderingScreen& screen, CustomerPanelWidget* panel) : screen_(screen), panel_(panel) {}
  void customerChanged(const QString& ctmno) override { showCustomer(screen_, ctmno); }
  void openPanel() override { panel_->open(); }
  void dineMode() override {
    const QString current = screen_.bill().text(QStringLiteral("sendtype"));
    const std::optional<QVariant> a =
        forms::openPicker(QString::fromLatin1(DineModeWindow::kName), {&screen_, current, 5, 20, {}});
    if (a && a->toString() != current) screen_.bill().setField(QStringLiteral("sendtype"), a->toString());
    screen_.focusInput();
  }

 private:
  OrderingScreen& screen_;
  CustomerPanelWidget* panel_;
};

}  // namespace

void installCustomer(OrderingScreen& screen) {
  auto* panel = new CustomerPanelWidget(screen);
  // The name and the points follow the bill's customer code, however it changes (a recall too).
  QObject::connect(&screen.bill(), &OrderBill::fieldChanged, &screen, [&screen](const QString& field) {
    if (field != QLatin1String("ctmno")) return;
    const frame::LookupRow c = frame::getrow(QStringLiteral("ctm"), {QStringLiteral("ctmno")},
                                             {screen.bill().text(QStringLiteral("ctmno"))}, screen.ws());
    screen.setBoxText(QStringLiteral("Getkey4"), c.text(QStringLiteral("ctmname")).trimmed());
    screen.setBoxText(QStringLiteral("Getkey15"), c.num(QStringLiteral("pointqty")).toString(0));
  });
  screen.parts().customer = std::make_shared<ScreenCustomer>(screen, panel);
  screen.addKey(KeyArea::Function, QStringLiteral("historybtn"), QStringLiteral("歷史資料"),
                [&screen] { showHistory(screen); });
}

void registerCustomerWindows() {
  forms::registerPicker(QString::fromLatin1(HistoryWindow::kName), HistoryWindow::run);
  forms::registerPicker(QString::fromLatin1(DineModeWindow::kName),
                        [](const forms::PickRequest& r) { return QVariant(DineModeWindow::run(r)); });
}

}  // namespace sp::pos
