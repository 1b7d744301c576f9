/*
 * Settles small questions around a sales document: whether it may be changed, which print window
 * to open, which import file to erase and what a new document starts with. Refusals come back as
 * message text, where empty means nothing stands in the way. The functions keep no state, but some
 * read the settings and the logged-in user's globals, so their answers can change between calls.
 */
#include "sales/documents/outputrules.h"

#include <QDir>
#include <QFileInfo>

#include "frame/procedures/reportout.h"
#include "frame/settings/globals.h"
#include "frame/settings/settingscatalog.h"
#include "platform/text/big5.h"
#include "sales/documents/documentmoney.h"
#include "schema/balances.h"

namespace sp::sales {

namespace st = frame::setting;

// The first reason that applies wins: closing date, then upno, then ctmgkno. The closing day
// itself is closed, so with a closing date of 31 March a document of that day is refused and one
// of 1 April is not. If either date is invalid the date test is skipped.
ChangeRefusal editRefusal(const QDate& tradedate, const QDate& closing, const QString& shownClosing,
                          const QString& upno, const QString& ctmgkno) {
  ChangeRefusal r;
  if (closing.isValid() && tradedate.isValid() && tradedate <= closing) {
    r.message = QStringLiteral("S日期小於關帳日(") + shownClosing + QStringLiteral(")無法修改");
    r.closingDate = true;
  } else if (!upno.trimmed().isEmpty()) {
    r.message = QStringLiteral("S 若要修改此單據,請將寄櫃銷貨單號:") + upno.trimmed() + QStringLiteral(" 修改即可");
  } else if (!ctmgkno.trimmed().isEmpty()) {
    r.message = QStringLiteral("S 若要修改此單據,請將寄櫃盤點單號:") + ctmgkno.trimmed() + QStringLiteral(" 修改即可");
  }
  return r;
}

// The modes D and F decide alone; layoutsToSecond matters only for the other modes.
QString printWindow(QChar outprintmode, bool layoutsToSecond) {
  if (outprintmode == QLatin1Char('D')) return QStringLiteral("poutpute");
  if (outprintmode == QLatin1Char('F')) return QStringLiteral("poutpute2");
  return layoutsToSecond ? QStringLiteral("poutput2") : QStringLiteral("poutput");
}

bool printTakesBackMark(const QString& window) { return window == QLatin1String("poutput"); }

std::optional<QString> importFileToErase(const QString& folder, const QString& name) {
  // Trimmed before the test, so the name that is checked is exactly the one joined to the folder.
  const QString bare = name.trimmed();
  const QString dir = folder.trimmed();
  if (!frame::isBareFileName(bare) || dir.isEmpty()) return std::nullopt;
  // The bare name keeps the file directly inside the folder.
  return QDir::cleanPath(QDir::fromNativeSeparators(dir)) + QLatin1Char('/') + bare;
}

QString advanceReceiptRefusal(forms::EditState state) {
  // The editing state is tested first, so outside browsing this message appears whatever the
  // user's rights are.
  if (state != forms::EditState::Browse) return QString::fromUtf8(kMsgBrowsingOnly);
  if (st::loginMode() == st::LoginMode::Passwords) {
    // A rights entry that was never loaded holds every right, as everywhere in the program.
    const QString r = frame::globals().rights(7, 1);
    // Only the first character of the entry counts, and it must be 1.
    if (!r.isEmpty() && !r.startsWith(QLatin1Char('1'))) return QString::fromUtf8(kMsgNoRight);
  }
  return {};
}

QString customerMasterRefusal() { return frame::isgetright(1, 1) ? QString::fromUtf8(kMsgNoCustomerRight) : QString(); }

NewDocument newDocument(const QDate& today, QChar datemode) {
  const frame::Globals& g = frame::globals();
  NewDocument d;
  d.tradedate = today;
  d.taxmark = defaultTaxMark(st::taxDefault());
  d.curtype = st::text(st::homecur);
  if (d.curtype.isEmpty()) d.curtype = QStringLiteral("NTD");
  d.erpuser = g.xnowuser;
  d.dtgno = g.xnowdtgno;
  if (st::retailCustomer() == st::RetailCustomer::Default) {
    d.retailCustomer = st::text(st::retailctm);
    // The accounting month is filled in only together with the default retail customer; otherwise
    // both stay at their initial values.
    d.monthsec = schema::monthsec(today, 0, st::republicYears(st::option<st::DateForm>(datemode.unicode())));
  }
  return d;
}

}  // namespace sp::sales
