/*
 * Registers two screens, then hands masters three adjust windows described as plain data. Two come
 * from screenOnly and differ just in window and screen name; invoiceLayouts builds the third,
 * which adds report and export items.
 */
#include "invoice/invoiceadjust.h"

#include "invoice/badrecpscreen.h"
#include "invoice/companyscreen.h"
#include "masters/adjustwindow.h"

namespace sp::invoice {

namespace {

// Both names pass through QLatin1String, so they must stay Latin-1 text.
masters::AdjustPart screenOnly(const char* name, const char* screen) {
  masters::AdjustPart p;
  p.name = QLatin1String(name);
  p.caption = QStringLiteral("調整視窗");
  p.screen = QLatin1String(screen);
  p.items = {masters::AdjustPart::Screen};
  return p;
}

// The nine invoice layouts; the captions are this window's own, not the issuer screen's.
masters::AdjustPart invoiceLayouts() {
  masters::AdjustPart p;
  p.name = QStringLiteral("scr_poutput3");
  p.caption = QStringLiteral("調整處理視窗");
  p.screen = QStringLiteral("poutput3");
  p.items = {masters::AdjustPart::Report, masters::AdjustPart::Screen, masters::AdjustPart::Export};
  p.layoutGroup = QStringLiteral("發票格式");
  p.layoutOptions = {QStringLiteral("八行(1)"), QStringLiteral("N行"),       QStringLiteral("8行不套表"),
                     QStringLiteral("6行"),     QStringLiteral("6行不套表"), QStringLiteral("20行不套表"),
                     QStringLiteral("5行"),     QStringLiteral("3聯140X75"), QStringLiteral("發票機2聯(報表)")};
  // Paired with layoutOptions by position: the fourth caption, "6行", goes with rprecp6. Adding or
  // moving an entry in one list needs the same change in the other.
  p.layouts = {QStringLiteral("rprecp1"), QStringLiteral("rprecpn"),  QStringLiteral("rprecpa"),
               QStringLiteral("rprecp6"), QStringLiteral("rprecpa6"), QStringLiteral("rpoutptax"),
               QStringLiteral("rprecp5"), QStringLiteral("rprecps"),  QStringLiteral("rprecps2")};
  p.exportProgram = QStringLiteral("ex_poutput3");
  p.layoutOnly = true;
  p.createMissingLayout = true;
  return p;
}

}  // namespace

void registerCompanyArea() {
  registerCompany();
  registerBadRecp();
  // "company" repeats CompanyScreen::kName, so a rename there must be made here too.
  masters::addAdjustParts(
      {screenOnly("scr_company", "company"), screenOnly("scr_badrecp", "badrecp"), invoiceLayouts()});
}

}  // namespace sp::invoice
