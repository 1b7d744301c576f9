/*
 * Shows the stored customers in a sortable read-only grid and returns the code picked there. The
 * registered picker calls run, which opens a snapshot of the customer table, hands it to the
 * window and waits for it to close. spec supplies the grid columns and the sort choices to the
 * base class, which does the browsing.
 */
#include "masters/customers/customerbrowse.h"

#include "forms/framework/search/pickers.h"
#include "platform/db/cursor.h"
#include "platform/text/big5.h"

namespace sp::masters {

namespace {

// The six sortable columns, by field.
const QStringList kSortable = {QStringLiteral("ctmno"), QStringLiteral("ctmname"), QStringLiteral("tel1"),
                               QStringLiteral("fax1"),  QStringLiteral("idno"),    QStringLiteral("addressc")};

}  // namespace

// With payday 30, paytype 1 gives "貨到30期票"; paytype 2, or 0, gives "月結30期票".
QString customerPayTerms(int paytype, int payday) {
  return (paytype == 1 ? QStringLiteral("貨到") : QStringLiteral("月結")) + QString::number(payday) +
         QStringLiteral("期票");
}

// The first list is the grid, with heading, field and width; the second holds the fields offered
// for sorting. A field sorted by should also be a grid column, as all six are here.
BrowseSpec CustomerBrowse::spec() {
  using forms::GridColumn;
  // This column has no field of its own: its text is worked out from two fields of the row, which
  // is why it is built from a function.
  auto pay = [](const db::Cursor& c) {
    return QVariant(customerPayTerms(int(c.num(QStringLiteral("paytype")).toLongLong()),
                                     int(c.num(QStringLiteral("payday")).toLongLong())));
  };
  return {QStringLiteral("lookctmbrs"),
          QStringLiteral("客戶基本資料瀏覽"),
          {{QStringLiteral("客戶代號"), QStringLiteral("ctmno"), 10},
           {QStringLiteral("客  戶  名  稱"), QStringLiteral("ctmname"), 30},
           {QStringLiteral("電      話"), QStringLiteral("tel1"), 14},
           {QStringLiteral("傳       真"), QStringLiteral("fax1"), 14},
           {QStringLiteral("統一編號"), QStringLiteral("idno"), 10},
           {QStringLiteral("公司地址"), QStringLiteral("addressc"), 30},
           {QStringLiteral("發票地址"), QStringLiteral("addressr"), 30},
           {QStringLiteral("送 貨 地 址 1"), QStringLiteral("addresss"), 30},
           {QStringLiteral("送 貨 地 址 2"), QStringLiteral("addresss2"), 30},
           {QStringLiteral("送 貨 地 址 3"), QStringLiteral("addresss3"), 30},
           {QStringLiteral("聯絡人"), QStringLiteral("attention"), 12},
           {QStringLiteral("行動電話"), QStringLiteral("mobtel"), 14},
           GridColumn(QStringLiteral("付款方式"), pay, 12),
           {QStringLiteral("結帳日"), QStringLiteral("debtday"), 6},
           {QStringLiteral("E-mail"), QStringLiteral("email"), 24}},
          {{QStringLiteral("客戶代號"), QStringLiteral("ctmno")},
           {QStringLiteral("客戶名稱"), QStringLiteral("ctmname")},
           {QStringLiteral("統一編號"), QStringLiteral("idno")},
           {QStringLiteral("電話"), QStringLiteral("tel1")},
           {QStringLiteral("傳真"), QStringLiteral("fax1")},
           {QStringLiteral("公司地址"), QStringLiteral("addressc")}}};
}

CustomerBrowse::CustomerBrowse(std::unique_ptr<db::Cursor> snapshot, forms::FormSet* caller)
    : SortableBrowse(spec(), std::move(snapshot), caller) {}

QString CustomerBrowse::run(forms::FormSet* caller, const QString& ctmno) {
  if (!caller) return ctmno;
  // A snapshot of every field of every stored customer, in stored order.
  QString err;
  auto snap = db::Cursor::openTable(caller->database(), QStringLiteral("ctm"), db::Buffering::Row, &err);
  // A table that cannot be opened leaves a warning in the log and the caller's code as it was, the
  // same answer as quitting.
  if (!snap) {
    qWarning("lookctmbrs: %s", qPrintable(err));
    return ctmno;
  }
  // The window takes over the snapshot here; snap is empty from this line on.
  CustomerBrowse w(std::move(snap), caller);
  if (!w.start()) return ctmno;
  w.exec();
  const QString code = w.chosen();
  // A picked "A01" returns with seven blanks behind it, while the code passed in returns exactly
  // as it came, without padding.
  return code.isEmpty() ? ctmno : text::big5Pad(code, 10);
}

void registerCustomerBrowse() {
  forms::registerPicker(QStringLiteral("lookctmbrs"), [](const forms::PickRequest& r) {
    return QVariant(CustomerBrowse::run(r.caller, r.value.toString()));
  });
}

}  // namespace sp::masters
