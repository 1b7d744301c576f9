/*
 * Connects the flavour and package pads to the ordering screen in two ways. ScreenPads serves the
 * running bill: runPackagePad writes a confirmed answer to the current line itself, while
 * flavourPad only returns the new values to its caller. registerPads offers the same windows by
 * name, taking the input from a PickRequest and answering with a map, without writing to a bill.
 */
#include "pos/parts/padspart.h"

#include <QVBoxLayout>
#include <QVariantMap>

#include "forms/framework/search/pickers.h"
#include "frame/data/lookups.h"
#include "platform/db/cursor.h"
#include "platform/text/big5.h"
#include "pos/orderingscreen.h"
#include "pos/widgets/flavourpadwindow.h"
#include "pos/widgets/packagepadwindow.h"
#include "pos/widgets/tastepanelwidget.h"

namespace sp::pos {

namespace {

class ScreenPads : public Pads {
 public:
  explicit ScreenPads(OrderingScreen& screen) : screen_(screen) {}
  bool packagePad() override { return runPackagePad(screen_); }
  std::optional<Flavour> flavourPad(const QString& rem, const Decimal& price) override {
    const FlavourPad::Result r = openFlavourPad(&screen_, price, rem);
    if (!r.confirmed) return std::nullopt;
    return Flavour{r.rem, r.rem2, r.price};
  }

 private:
  OrderingScreen& screen_;
};

}  // namespace

void installPads(OrderingScreen& screen) {
  auto* panel = new TastePanelWidget(screen);
  screen.tasteArea()->addWidget(panel);
  screen.parts().pads = std::make_shared<ScreenPads>(screen);
}

bool runPackagePad(OrderingScreen& screen) {
  OrderBill& bill = screen.bill();
  const int row = bill.currentRow();
  if (row < 0 || row >= bill.lineCount()) return false;
  db::Cursor& l = bill.lines();
  const PackagePad::Line line{l.text(QStringLiteral("rem")), l.text(QStringLiteral("rem2")),
                              l.text(QStringLiteral("goodno")), l.num(QStringLiteral("saleprice"))};
  const PackagePad::Result r = openPackagePad(&screen, line);
  // The cursor l reads and writes the bill's current row, so the row the pad was opened for is
  // selected again before anything is stored.
  bill.setCurrentRow(row);
  if (r.confirmed) {
    l.setValue(QStringLiteral("rem"), r.rem);
    l.setValue(QStringLiteral("rem2"), r.rem2);
    l.setValue(QStringLiteral("saleprice"), r.price);
    l.setValue(QStringLiteral("goodno"), r.goodno);
    // Called after all four values are set, so the bill handles the new texts, price and goods
    // code together.
    bill.lineEdited(row);
  }
  // Read after the write-back because the pad may have changed the goods code, and the name shown
  // must belong to the new one.
  const QString code = l.text(QStringLiteral("goodno"));
  const QString name = frame::getfldname(code, QStringLiteral("goods"), QStringLiteral("goodno"),
                                         QStringLiteral("goodname"), screen.ws())
                           .toString();
  screen.showLastLine(text::big5Left(name.trimmed(), 12), l.num(QStringLiteral("line_no")),
                      l.num(QStringLiteral("tradeqty")));
  // The display, the totals and the panel are refreshed after a cancelled pad too; only the
  // write-back above depends on the confirmation.
  screen.billtotals();
  // The quantity panel loads from the current line, so the row is set once more after the totals
  // and before the reload.
  bill.setCurrentRow(row);
  screen.parts().quantityPanel->reload();
  return r.confirmed;
}

void registerPads() {
  forms::registerPicker(QString::fromLatin1(kFlavourPadName), [](const forms::PickRequest& r) -> QVariant {
    const Decimal price = decimalOf(r.value);
    // value() gives an empty QVariant when the caller passed too few extras, so a missing rem is
    // read as empty text.
    const QString rem = r.extra.value(0).toString();
    const FlavourPad::Result res = openFlavourPad(r.caller, price, rem);
    QVariantMap m;
    m.insert(QStringLiteral("lChk"), res.confirmed);
    // On cancel the caller gets its own rem and price back: a price of 50 passed in comes back as
    // 50, with lChk false.
    m.insert(QStringLiteral("cRem"), res.confirmed ? res.rem : rem);
    m.insert(QStringLiteral("cRem2"), res.rem2);
    m.insert(QStringLiteral("lnNewprice"), QVariant::fromValue(res.confirmed ? res.price : price));
    return m;
  });
  forms::registerPicker(QString::fromLatin1(kPackagePadName), [](const forms::PickRequest& r) -> QVariant {
    PackagePad::Line line;
    line.goodno = r.value.toString();
    line.rem = r.extra.value(0).toString();
    line.rem2 = r.extra.value(1).toString();
    line.price = decimalOf(r.extra.value(2));
    const PackagePad::Result res = openPackagePad(r.caller, line);
    QVariantMap m;
    m.insert(QStringLiteral("lChk"), res.confirmed);
    // Here the values come straight from the pad's result, confirmed or not; callers tell the two
    // apart by lChk.
    m.insert(QStringLiteral("cRem"), res.rem);
    m.insert(QStringLiteral("cRem2"), res.rem2);
    m.insert(QStringLiteral("cOldgoodno"), res.goodno);
    m.insert(QStringLiteral("lnNewprice"), QVariant::fromValue(res.price));
    return m;
  });
}

}  // namespace sp::pos
