/*
 * Describes four seek windows as data and registers them, together with two dialogs of their own
 * class, under the names by which callers open them. The seek windows share one runner, runSeek(),
 * and differ only in their SeekList. Columns that show a name or a formatted amount compute it
 * from the current row through the functions made by nameOf() and amountOf().
 */
#include "sales/dialogs/document/importpickers.h"

#include <QHash>
#include <QTableView>
#include <memory>

#include "forms/framework/controls/buttons.h"
#include "forms/framework/controls/keyfield.h"
#include "forms/framework/controls/support.h"
#include "forms/framework/screens/formlayout.h"
#include "forms/framework/search/pickers.h"
#include "frame/data/lookups.h"
#include "frame/procedures/format.h"
#include "platform/db/values.h"
#include "platform/text/big5.h"
#include "platform/text/literals.h"
#include "sales/dialogs/document/invoicepicker.h"
#include "sales/dialogs/document/sourcechooser.h"
#include "sales/dialogs/goods/barcodewindow.h"
#include "sales/documents/documentmoney.h"

namespace sp::sales {

using namespace pickerparts;

namespace {

using sp::text::F;
using sp::text::U;

// A name looked up by code for a list column; blank for a code not found. Remembered per list.
std::function<QVariant(const db::Cursor&)> nameOf(const char* codeField, const char* table, const char* key,
                                                  const char* nameField) {
  // The returned function is copied along with its list; the shared pointer keeps the copies on
  // one cache, so names found in one opening of a window are reused in the next.
  auto cache = std::make_shared<QHash<QString, QString>>();
  return [=](const db::Cursor& c) -> QVariant {
    const QString code = db::keyText(c.text(F(codeField)), 20);
    if (code.isEmpty()) return QString();
    auto it = cache->find(code);
    // A blank result is stored as well, so a code that is not found is looked up only once.
    if (it == cache->end())
      it = cache->insert(code, db::toText(frame::getfldname(code, F(table), F(key), F(nameField))).trimmed());
    return *it;
  };
}

std::function<QVariant(const db::Cursor&)> amountOf(const char* field) {
  // The field name is converted once, but the decimals are read for each cell, so a changed
  // setting shows without registering again.
  return [f = F(field)](const db::Cursor& c) -> QVariant {
    return frame::getcomma(c.num(f), 14, MoneyRules::fromSettings().amountDecimals).trimmed();
  };
}

QVariant runSeek(const forms::SeekList& list, const forms::PickRequest& r) {
  forms::SeekWindow w(list, r.caller);
  w.scrPrg = F(kStdHook);
  // When the window does not begin, the caller gets its own value back unchanged, not a blank.
  if (!w.begin(r.value, r.row, r.col)) return r.value;
  w.exec();
  return w.result();
}

}  // namespace

// ---- seek lists and registration

QList<forms::SeekList> importSeekLists() {
  // The first entry of each list is also the name it is registered under, so renaming it changes
  // what callers must ask for. Plain columns show a field directly; those built with a function
  // show a derived value.
  return {
      {F("seeksalc"),
       U("客戶訂單查詢視窗"),
       F("salc_sv"),
       {{U("訂單單號"), F("salcno"), 10},
        {U("訂單日期"), F("datadate"), 10},
        {U("客戶代號"), F("ctmno"), 10},
        forms::GridColumn(U("客戶名稱"), nameOf("ctmno", "ctm", "ctmno", "ctmname"), 20),
        forms::GridColumn(U("訂單金額"), amountOf("tamount"), 14),
        {U("業務代號"), F("salesno"), 10}},
       false},
      {F("seekquot"),
       U("客戶報價查詢視窗"),
       F("quot_sv"),
       {{U("報價單號"), F("quotno"), 10},
        {U("報價日期"), F("datadate"), 10},
        {U("客戶代號"), F("ctmno"), 10},
        forms::GridColumn(U("客戶名稱"), nameOf("ctmno", "ctm", "ctmno", "ctmname"), 20),
        forms::GridColumn(U("報價金額"), amountOf("tamount"), 14),
        {U("業務代號"), F("salesno"), 10}},
       false},
      {F("seekinp"),
       U("廠商進貨單查詢視窗"),
       F("inp_sv"),
       {{U("進貨單號"), F("tradeno"), 10},
        {U("進貨日期"), F("tradedate"), 10},
        {U("廠商代號"), F("supno"), 10},
        forms::GridColumn(U("廠商名稱"), nameOf("supno", "sup", "supno", "supname"), 20),
        forms::GridColumn(U("進貨金額"), amountOf("tamount"), 14),
        {U("發票號碼"), F("recpno"), 10}},
       false},
      {F("seeksender"),
       U("送貨人員選擇視窗"),
       F("sender_sv"),
       {{U("送貨人代號"), F("sender"), 10},
        {U("送貨人姓名"), F("sendername"), 10},
        {U("部 門"), F("deptno"), 10},
        {F("E-mail"), F("email"), 30}},
       false},
  };
}

// The first two pickers answer blank when their dialog does not start, while the seek windows
// answer the value they were given.
void registerImportPickers() {
  forms::registerPicker(F("salcref"), [](const forms::PickRequest& r) -> QVariant {
    SourceChooser d(r.caller);
    if (!d.start()) return QString();
    d.exec();
    return d.number();
  });
  forms::registerPicker(F("lookinvo"), [](const forms::PickRequest& r) -> QVariant {
    InvoicePicker d(r.caller);
    if (!d.start()) return QString();
    d.exec();
    return d.chosen();
  });
  // The list is captured by value because the one returned by importSeekLists() is gone after the
  // loop, while the picker stays registered.
  for (const forms::SeekList& s : importSeekLists())
    forms::registerPicker(s.name, [s](const forms::PickRequest& r) { return runSeek(s, r); });
  registerGetBarcode();
}

}  // namespace sp::sales
