/*
 * Selects and orders the customers for a printed list, and hands a user's rights from one window
 * to the next one it opens. The choice becomes a filter, the customer table is read in code order,
 * and the rows that pass are held as plain records, sorted there and written to an in-memory
 * cursor that the caller owns. The rights travel through one file-level string, set just before a
 * window opens and emptied by its first reader.
 */
#include "masters/customers/pctm.h"

#include <QApplication>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

#include "forms/framework/screens/binding.h"
#include "forms/framework/screens/formlayout.h"
#include "forms/framework/search/pickers.h"
#include "frame/data/workspace.h"
#include "frame/messages/msgbox.h"
#include "frame/procedures/reportout.h"
#include "frame/settings/globals.h"
#include "frame/settings/settingscatalog.h"
#include "platform/db/database.h"
#include "platform/report/value.h"
#include "platform/text/big5.h"

namespace sp::masters {

using customer_list::kCodeWidth;
using customer_list::kCustomWidth;

using namespace sp::forms;
namespace setting = frame::setting;

namespace {

// One slot for the whole program: a second setOpenerRights() before the rights are taken replaces
// the first.
QString pendingRights;

// A customer code box's right-click: the customer search dialog, whose non-blank code replaces the box's.
void searchInto(KeyBox* box, FormSet* form) {
  // The handler keeps plain pointers, so the form must live as long as the box can be clicked.
  // Without a registered picker the click does nothing, and a missing or blank answer leaves the
  // typed code alone.
  box->onRightClick = [box, form](const QPoint&) {
    if (!hasPicker(QStringLiteral("ctmsfmt"))) return;
    const auto answer = openPicker(QStringLiteral("ctmsfmt"), {form, box->text(), 5, 20, {}});
    if (!answer || isNoShow(*answer)) return;
    const QString code = answer->toString();
    if (!code.trimmed().isEmpty()) box->setText(code);
  };
  box->setToolTip(QStringLiteral("按滑鼠二下可瀏覽資料,按滑鼠右鍵可查詢客戶資料"));
}

}  // namespace

bool areaListed(const QString& areas, const QString& placeno) {
  const QString code = placeno.trimmed();
  if (code.isEmpty()) return false;
  // The comma added on both sides lets the last code match and keeps a code from matching the
  // front of a longer one: "A01,A02" is searched as "A01,A02,", where "A02," is found and "A0," is
  // not. A blank between a code and its comma prevents the match.
  return (areas + QLatin1Char(',')).contains(code + QLatin1Char(','));
}

QString customerListLayout(int layout) {
  switch (layout) {
    case 2: return QStringLiteral("rpctm1");
    case 3: return QStringLiteral("rpctm2");
    // Layout 1 and any value outside 1 to 3 end here.
    default: return QStringLiteral("rpctm");
  }
}

namespace {

// The choice's criteria as a row of ctm is compared with them.
class CustomerFilter {
 public:
  // Both ends are cut and padded to the width that keeps() gives the row's code, so equal lengths
  // are compared. An empty upper end is padded too and does not mean an open range.
  explicit CustomerFilter(const CustomerListChoice& ch)
      : from_(text::big5Pad(text::big5Left(ch.from, kCodeWidth), kCodeWidth)),
        to_(text::big5Pad(text::big5Left(ch.to, kCodeWidth), kCodeWidth)),
        address_(ch.address.trimmed()),
        areas_(ch.areas.trimmed()),
        category_(ch.category.trimmed()),
        salesno_(ch.salesno.trimmed()) {
    for (int i = 0; i < 5; ++i) custom_[i] = text::rtrim(text::big5Left(ch.custom[i].trimmed(), kCustomWidth));
  }

  bool keeps(const db::Cursor& c) const {
    const QString code = text::big5Pad(c.text(QStringLiteral("ctmno")), kCodeWidth);
    if (text::big5Compare(code, from_) < 0 || text::big5Compare(code, to_) > 0) return false;
    // Tests the company address itself, even when listed() later shows the invoice or delivery
    // address in that column.
    if (!address_.isEmpty() && !c.text(QStringLiteral("addressc")).contains(address_, Qt::CaseSensitive)) return false;
    for (int i = 0; i < 5; ++i)
      if (!custom_[i].isEmpty() && c.text(QStringLiteral("udcname%1").arg(i + 1)) != custom_[i]) return false;
    if (!areas_.isEmpty() && !areaListed(areas_, c.text(QStringLiteral("placeno")))) return false;
    if (!category_.isEmpty() && c.text(QStringLiteral("ctmkname")).trimmed() != category_) return false;
    return salesno_.isEmpty() || c.text(QStringLiteral("salesno")).trimmed() == salesno_;
  }

 private:
  QString from_, to_, address_, areas_, category_, salesno_;
  std::array<QString, 5> custom_;
};

struct ListedCustomer {
  QVariantList values;
  QString ctmno, addressc, salesno, placeno;
};

// A kept customer's row of the list: its fields, the address its order prints, the
// salesperson's name and the tax ID as text.
ListedCustomer listed(const db::Cursor& src, int sort, const QHash<QString, QString>& salesNames) {
  ListedCustomer r;
  // The order of appending is fixed: the columns of ctm, then salesname, then idno1, as
  // selectCustomerList() declares its fields. The values are written back by position, so a change
  // in one place needs the same change in the other.
  for (int i = 0; i < src.columnCount(); ++i) r.values.append(src.value(i));
  r.ctmno = text::big5Pad(src.text(QStringLiteral("ctmno")), kCodeWidth);
  r.salesno = src.text(QStringLiteral("salesno"));
  r.placeno = src.text(QStringLiteral("placeno"));
  // The invoice and delivery orders print their address in the company-address column.
  QString shown = src.text(QStringLiteral("addressc"));
  if (sort == 3) shown = src.text(QStringLiteral("addressr"));
  if (sort == 4) shown = src.text(QStringLiteral("addresss"));
  r.values[src.columnIndex(QStringLiteral("addressc"))] = shown;
  r.addressc = shown;
  r.values.append(salesNames.value(r.salesno));
  // The apostrophe uses one of the ten bytes, which leaves nine for the number: 12345678 becomes
  // '12345678.
  r.values.append(QVariant(text::big5Left(QStringLiteral("'") + src.text(QStringLiteral("idno")).trimmed(), 10)));
  return r;
}

// Salesperson codes and their names, the first of a code repeated.
QHash<QString, QString> salesNames(db::Database& db) {
  QHash<QString, QString> names;
  QString err;
  if (auto s = db::Cursor::openTable(db, QStringLiteral("sales"), db::Buffering::Row, &err))
    for (bool ok = s->first(); ok; ok = s->next())
      if (!names.contains(s->text(QStringLiteral("salesno"))))
        names.insert(s->text(QStringLiteral("salesno")), s->text(QStringLiteral("salesname")));
  return names;
}

// By code (the table's order); by the shown address for 2 to 4; by salesperson and area first for 5.
void sortListed(std::vector<ListedCustomer>& rows, int sort) {
  // Sort 5 goes on to the address when salesperson and area are equal. Sort 1 ranks no row before
  // another, so the stable sort leaves the order in which the table was read; ties in the other
  // sorts keep it as well.
  auto less = [sort](const ListedCustomer& a, const ListedCustomer& b) {
    if (sort == 5) {
      if (int c = text::big5Compare(a.salesno, b.salesno)) return c < 0;
      if (int c = text::big5Compare(a.placeno, b.placeno)) return c < 0;
    }
    if (sort >= 2) return text::big5Compare(a.addressc, b.addressc) < 0;
    return false;
  };
  std::stable_sort(rows.begin(), rows.end(), less);
}

}  // namespace

CustomerList selectCustomerList(db::Database& db, const CustomerListChoice& ch) {
  CustomerList out;
  const db::TableDef* ctm = db.tableDef(QStringLiteral("ctm"));
  // An unknown table leaves rows null, while a table that cannot be opened gives an empty cursor
  // with its fields, so a caller has to test for both.
  if (!ctm) return out;
  QList<db::FieldDef> fields = ctm->fields;
  fields << db::C(QStringLiteral("salesname"), 10) << db::C(QStringLiteral("idno1"), 10);
  out.rows = db::Cursor::inMemory(fields);
  out.rows->setAlias(QStringLiteral("pctm_w"));
  out.lcCkname = ch.category.trimmed().isEmpty() ? QStringLiteral("全部") : ch.category.trimmed();

  const QHash<QString, QString> names = salesNames(db);
  QString err;
  auto src = db::Cursor::openTable(db, ctm->name, db::Buffering::Row, &err, {}, {}, {QStringLiteral("ctmno")});
  if (!src) return out;
  const CustomerFilter filter(ch);
  std::vector<ListedCustomer> rows;
  for (bool ok = src->first(); ok; ok = src->next())
    if (filter.keeps(*src)) rows.push_back(listed(*src, ch.sort, names));
  sortListed(rows, ch.sort);
  for (const ListedCustomer& r : rows) {
    out.rows->append();
    for (int i = 0; i < r.values.size(); ++i) out.rows->setValue(i, r.values[i]);
  }
  out.rows->first();
  return out;
}

// ---- rights of the opener

void setOpenerRights(const QString& rights) { pendingRights = rights; }

// Reading empties the slot, so the rights cannot reach a later window. With nothing pending, the
// modal widget is asked before the active window, and the first that yields a FormSet decides,
// even if its right is empty.
QString takeOpenerRights() {
  QString r = pendingRights;
  pendingRights.clear();
  if (!r.isEmpty()) return r;
  for (QWidget* w : {QApplication::activeModalWidget(), QApplication::activeWindow()})
    if (FormSet* f = FormSet::of(w)) return f->userRight();
  return {};
}

bool startWithOpenerRights(FormSet* s) {
  // Taken before start(), so that pending rights are used up even when the start fails, and the
  // search for an opener runs before the new window starts.
  const QString rights = takeOpenerRights();
  if (!s->start()) return false;
  if (!rights.isEmpty()) {
    s->setUserRight(rights);
    s->rightsPass();
  }
  return true;
}

// ---- the screen

CodeRangePicker* customerCodeRange(FormSet* form) {
  auto* range = new CodeRangePicker(form);
  range->setObjectName(QStringLiteral("range1"));
  range->setCaption(QStringLiteral("客戶代號 從"));
  range->label2()->setCaption(QStringLiteral("至"));
  range->setLookup(KeyLookup::customer());
  range->beginDispValue = 1;
  range->endDispValue = 2;
  range->endBox()->setAccessibleName(QStringLiteral("至"));
  for (KeyBox* b : {static_cast<KeyBox*>(range->beginBox()), static_cast<KeyBox*>(range->endBox())}) {
    searchInto(b, form);
    b->setFixedWidth(FormBuilder::boxWidth(form->fontMetrics(), kCodeWidth + 2));
  }
  return range;
}

}  // namespace sp::masters
