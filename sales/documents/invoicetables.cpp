/*
 * Reads invoice headers and lines from two table files in a folder and turns their fields into
 * plain text, dates and decimals. Each call finds and reads its file afresh, passes over rows
 * marked deleted, and keeps nothing between calls but the folder name. A single document is picked
 * by comparing padded numbers, while the list takes the remaining rows and adds customer names
 * from the database. An empty result with a true return means nothing was there; false means the
 * reader failed and the error text was set.
 */
#include "sales/documents/invoicetables.h"
#include "sales/documents/imports.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <algorithm>
#include <array>

#include "forms/framework/screens/formset.h"
#include "forms/framework/search/pickers.h"
#include "frame/messages/msgbox.h"
#include "frame/settings/globals.h"
#include "frame/settings/settingscatalog.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/db/values.h"
#include "platform/dbf/dbf.h"
#include "platform/text/big5.h"
#include "platform/text/literals.h"
#include "sales/documents/linepricing.h"
#include "schema/doc_totals.h"
#include "schema/line_keys.h"

namespace sp::sales {

namespace st = frame::setting;
using sp::text::F;
using namespace importparts;

namespace st = frame::setting;
using sp::text::F;

namespace {

// A number from a table file, whatever the field's type.
Decimal dbfNum(const QVariant& v) {
  // The type the reader chose decides the conversion. Doubles are taken to four decimals, text is
  // trimmed on both sides first, and a null, a date or another unlisted type counts as 0.
  if (v.metaType() == QMetaType::fromType<Decimal>()) return v.value<Decimal>();
  if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong) return Decimal(v.toLongLong());
  if (v.typeId() == QMetaType::Double) return Decimal::fromDouble(v.toDouble(), 4);
  if (v.typeId() == QMetaType::QString) return Decimal::fromString(v.toString().trimmed());
  return Decimal(0);
}

// Only trailing blanks go, so leading ones stay part of a code. A field that is not text gives an
// empty string instead of being converted.
QString dbfText(const QVariant& v) { return v.typeId() == QMetaType::QString ? text::rtrim(v.toString()) : QString(); }

// A date with a time loses the time. Other types give an invalid date, so callers must be ready
// for one.
QDate dbfDate(const QVariant& v) {
  if (v.typeId() == QMetaType::QDate) return v.toDate();
  if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().date();
  return {};
}

bool readTable(const QString& path, dbf::Table* t, QString* error) {
  if (path.isEmpty()) return true;  // no file: no rows
  QString err;
  if (!dbf::read(path, t, &err)) {
    *error = err;
    return false;
  }
  return true;
}

}  // namespace

// Names are compared entry by entry because the file system may distinguish letter case. If two
// entries differ only in case, the first one in the directory listing wins.
QString InvoiceTables::file(const QString& name) const {
  if (folder_.isEmpty()) return {};
  const QDir dir(folder_);
  if (!dir.exists()) return {};
  for (const QString& entry : dir.entryList(QDir::Files))
    if (entry.compare(name, Qt::CaseInsensitive) == 0) return dir.filePath(entry);
  return {};
}

bool InvoiceTables::list(db::Database& db, QList<InvoiceListRow>* rows, QString* error) const {
  rows->clear();
  dbf::Table t;
  if (!readTable(file(F("invoice.dbf")), &t, error)) return false;
  // Customer names already looked up, by key. A customer that was not found is remembered with an
  // empty name, so its code costs one query however many invoices carry it.
  QHash<QString, QString> names;
  for (int i = 0; i < t.rows.size(); ++i) {
    if (t.rows[i].deleted) continue;
    InvoiceListRow r;
    r.invono = dbfText(t.value(i, F("invono")));
    r.datadate = dbfDate(t.value(i, F("datadate")));
    r.ctmno = dbfText(t.value(i, F("ctmno")));
    const QString code = db::keyText(r.ctmno);
    if (!code.isEmpty()) {
      auto it = names.find(code);
      if (it == names.end()) {
        // A failed lookup only leaves the name empty; the invoice is still listed and the call
        // still succeeds.
        QString err;
        auto c = db::Cursor::openByKey(db, F("ctm"), F("ctmno"), code, &err);
        it = names.insert(code, c && c->first() ? c->text(F("ctmname")) : QString());
      }
      r.ctmname = *it;
    }
    rows->append(r);
  }
  // Ordered by Big5 comparison, not by Unicode. The stable sort keeps file order among equal
  // numbers.
  std::stable_sort(rows->begin(), rows->end(), [](const InvoiceListRow& a, const InvoiceListRow& b) {
    return text::big5Compare(a.invono, b.invono) < 0;
  });
  return true;
}

bool InvoiceTables::header(const QString& number, std::optional<InvoiceHeader>* found, QString* error) const {
  // Cleared before reading, so a failed read cannot leave an earlier header behind.
  found->reset();
  dbf::Table t;
  if (!readTable(file(F("invoice.dbf")), &t, error)) return false;
  const QString key = paddedNumber(number);
  for (int i = 0; i < t.rows.size(); ++i) {
    if (t.rows[i].deleted) continue;
    const QString invono = dbfText(t.value(i, F("invono")));
    if (paddedNumber(invono) != key) continue;
    InvoiceHeader h;
    h.invono = invono;
    h.datadate = dbfDate(t.value(i, F("datadate")));
    h.ctmno = dbfText(t.value(i, F("ctmno")));
    h.curtype = dbfText(t.value(i, F("curtype")));
    h.exrate = dbfNum(t.value(i, F("exrate")));
    *found = h;
    // The first undeleted match in file order wins; later rows with the same number are not looked
    // at.
    return true;
  }
  return true;
}

bool InvoiceTables::lines(const QString& number, QList<InvoiceLine>* out, QString* error) const {
  out->clear();
  dbf::Table t;
  if (!readTable(file(F("iitem.dbf")), &t, error)) return false;
  const QString key = paddedNumber(number);
  for (int i = 0; i < t.rows.size(); ++i) {
    if (t.rows[i].deleted) continue;
    if (paddedNumber(dbfText(t.value(i, F("invono")))) != key) continue;
    InvoiceLine l;
    l.goodno = dbfText(t.value(i, F("goodno")));
    l.salcno = dbfText(t.value(i, F("salcno")));
    l.lineNo = dbfNum(t.value(i, F("line_no")));
    l.tradeqty = dbfNum(t.value(i, F("tradeqty")));
    l.saleprice = dbfNum(t.value(i, F("saleprice")));
    l.shipdate = dbfDate(t.value(i, F("shipdate")));
    out->append(l);
  }
  // Line numbers compare as decimals, so 2 comes before 10, and lines with equal numbers stay in
  // file order.
  std::stable_sort(out->begin(), out->end(),
                   [](const InvoiceLine& a, const InvoiceLine& b) { return a.lineNo < b.lineNo; });
  return true;
}

}  // namespace sp::sales
