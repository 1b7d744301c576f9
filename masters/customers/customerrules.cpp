/*
 * Holds the customer master's rules apart from its screens: numbering new codes, checking codes,
 * names and tax IDs, copying fields, and looking up a customer's documents and sales. A code is
 * previewed while adding and settled at save, where the numbering setting decides whether it comes
 * from a counter, from a group or from what was typed. The database lookups share one connection,
 * the one given or else the program's own. Lookups that can fail report it through an error text
 * or a status, which callers must read along with the result.
 */
#include "masters/customers/customerrules.h"

#include "frame/data/workspace.h"
#include "frame/procedures/identity.h"
#include "frame/settings/settings.h"
#include "frame/settings/settingscatalog.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/db/values.h"
#include "platform/text/big5.h"

namespace sp::masters {

using frame::CounterMode;
using frame::CounterResult;
using frame::CounterStatus;

namespace {

const QString kCtm = QStringLiteral("ctm");

}  // namespace

CustomerRules::CustomerRules(db::Database* db) : db_(db) {}

// The program's database is looked up at each call when none was given, so it has to be open by
// the time a rule runs, not when the object is made.
db::Database& CustomerRules::db() const { return db_ ? *db_ : *frame::database(); }

// Serial and Other both leave the switch and end as Serial5.
CustomerRules::Scheme CustomerRules::scheme() {
  using Numbering = frame::setting::CustomerNumbering;
  switch (frame::setting::customerNumbering()) {
    case Numbering::Typed: return Scheme::Typed;
    case Numbering::Group: return Scheme::Group;
    case Numbering::Serial6: return Scheme::Serial6;
    case Numbering::Serial:
    case Numbering::Other: break;  // a blank counts as a fresh install's serial
  }
  return Scheme::Serial5;
}

// Peeks at the counter without taking the number, so the code taken at save may differ if another
// user saved first. Typed and group numbering have nothing to preview and give an empty text, as
// does a counter that fails.
QString CustomerRules::previewCode() const {
  const Scheme s = scheme();
  if (s != Scheme::Serial5 && s != Scheme::Serial6) return {};
  const CounterResult r = frame::nextNumber(frame::NumberKind::CustomerCode, CounterMode::Peek, {}, &db());
  return r.ok() ? r.number : QString();
}

// When adding, the serial schemes ignore what was typed and take the next number. Group numbering
// returns its own result unless that has the status Typed, which means the typed code is to be
// used as it stands. Changing a stored customer skips the numbering altogether.
CounterResult CustomerRules::codeAtSave(bool adding, const QString& typed) const {
  CounterResult r;
  if (adding) {
    switch (scheme()) {
      case Scheme::Serial5:
      case Scheme::Serial6: return frame::nextNumber(frame::NumberKind::CustomerCode, CounterMode::Take, {}, &db());
      case Scheme::Group:
        r = frame::groupserial(frame::CodeGroup::Customer, typed, &db());
        if (r.status != CounterStatus::Typed) return r;
        break;
      case Scheme::Typed: break;
    }
  }
  // Drops whatever the group call left in r, so the typed path starts from a clean result.
  r = CounterResult{};
  r.status = CounterStatus::Typed;
  r.number = text::rtrim(typed);
  if (r.number.trimmed().isEmpty()) {
    r.status = CounterStatus::Refused;
    r.number.clear();
    r.detail = QString::fromUtf8(kMsgCustomerCodeBlank);
  }
  return r;
}

// False means either that the code is not stored or that the lookup failed; just the error text
// tells the two apart, so pass one where it matters.
bool CustomerRules::codeStored(const QString& code, QString* error) const {
  QString err;
  auto c = db::Cursor::openByKey(db(), kCtm, QStringLiteral("ctmno"), text::rtrim(code), &err);
  if (!c) {
    if (error) *error = err;
    return false;
  }
  return !c->isEmpty();
}

// The table is locked before looking, so that no other user can add the same code between this
// check and the save. That holds only inside a transaction, so without one the answer is Failed.
CustomerRules::CodeCheck CustomerRules::checkCodeInTransaction(const QString& code) const {
  if (!db().inTransaction() || !db().lockTables({kCtm})) return CodeCheck::Failed;
  QString err;
  const bool stored = codeStored(code, &err);
  if (!err.isEmpty()) return CodeCheck::Failed;
  return stored ? CodeCheck::Stored : CodeCheck::Free;
}

// A blank ID is accepted, and so is anything while the setting leaves the check off. Otherwise the
// first eight characters are tested, so blanks padded behind them do no harm.
bool CustomerRules::taxIdAccepted(const QString& text) {
  if (text.trimmed().isEmpty()) return true;
  if (frame::setting::taxIdCheck() != frame::setting::TaxIdCheck::Checked) return true;
  return frame::chkid(QStringLiteral("C"), text.left(8));
}

// Gives the lowest code among the other customers of that name: with A01, A05 and A07 sharing it,
// A01 gets A05. A blank name, no match and a failed lookup all give an empty text.
QString CustomerRules::sameNameCustomer(const QString& name, const QString& code) const {
  const QString want = text::rtrim(name);
  if (want.trimmed().isEmpty()) return {};
  QString err;
  auto c = db::Cursor::openByKey(db(), kCtm, QStringLiteral("ctmname"), want, &err);
  if (!c) return {};
  c->setOrder({QStringLiteral("ctmno")});
  const QString own = text::rtrim(code);
  for (bool more = c->first(); more; more = c->next())
    if (text::rtrim(c->text(QStringLiteral("ctmno"))) != own) return text::rtrim(c->text(QStringLiteral("ctmno")));
  return {};
}

// The customer code ctmno is left out on purpose of copying: the receiving row keeps its own code.
// A column added to the table is not copied until it is listed here.
const QStringList& CustomerRules::copyFields() {
  static const QStringList fields = {
      QStringLiteral("ctmname"),   QStringLiteral("addressr"),  QStringLiteral("addressc"),
      QStringLiteral("addresss"),  QStringLiteral("addresss2"), QStringLiteral("addresss3"),
      QStringLiteral("email"),     QStringLiteral("tel1"),      QStringLiteral("tel2"),
      QStringLiteral("fax1"),      QStringLiteral("fax2"),      QStringLiteral("paytype"),
      QStringLiteral("taxmark"),   QStringLiteral("payday"),    QStringLiteral("debtday"),
      QStringLiteral("salesno"),   QStringLiteral("ctmkname"),  QStringLiteral("rem"),
      QStringLiteral("idno"),      QStringLiteral("shortname"), QStringLiteral("outside"),
      QStringLiteral("president"), QStringLiteral("attention"), QStringLiteral("mobtel"),
      QStringLiteral("taccount"),  QStringLiteral("credit"),    QStringLiteral("areano"),
      QStringLiteral("placeno"),   QStringLiteral("countryno"), QStringLiteral("discrate"),
  };
  return fields;
}

void CustomerRules::copyFrom(db::Cursor& row, const db::Cursor& source) {
  for (const QString& f : copyFields()) row.setValue(f, source.value(f));
}

QString CustomerRules::paymentKindAtSave(const QString& kind) {
  return kind.trimmed().isEmpty() ? QString::fromUtf8(kDefaultPaymentKind) : kind;
}

// A failed count answers true and sets the error, so a customer is not taken for unused when that
// could not be established. Tables that are not defined, do not exist or have no ctmno column are
// skipped.
bool CustomerRules::hasDocuments(const QString& code, QString* error) const {
  db::Database& d = db();
  const QString want = text::rtrim(code);
  for (const char* t : {"outp", "cashin", "preout"}) {
    const QString table = QLatin1String(t);
    const db::TableDef* def = d.tableDef(table);
    if (!def || !def->field(QStringLiteral("ctmno"))) continue;
    if (!d.tableExists(def->database, def->name)) continue;
    // The code is brought into the column's stored form first, since the comparison is made by the
    // database on the stored value.
    const QVariant key =
        db::toStorage(*def->field(QStringLiteral("ctmno")), db::normalize(*def->field(QStringLiteral("ctmno")), want));
    const QVariant n = d.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?")
                                    .arg(d.qualified(*def), db::Database::quote(QStringLiteral("ctmno"))),
                                {key});
    if (!n.isValid()) {
      if (error) *error = d.lastError();
      return true;
    }
    if (n.toLongLong() > 0) return true;
  }
  return false;
}

std::unique_ptr<db::Cursor> CustomerRules::salesHistory(const QString& code, QString* error) const {
  db::Database& d = db();
  const db::TableDef* lines = d.tableDef(QStringLiteral("opitem"));
  const db::TableDef* goods = d.tableDef(QStringLiteral("goods"));
  if (!lines || !goods) {
    if (error) *error = QStringLiteral("no opitem or goods");
    return nullptr;
  }
  // cols describes the result and columns selects it, position by position, so both lists must
  // grow together and in the same order.
  QList<db::FieldDef> cols;
  QStringList columns;
  for (const char* f : {"tradeno", "tradedate", "ctmno", "goodno", "saleprice", "tradeqty"}) {
    cols << *lines->field(QLatin1String(f));
    columns << QStringLiteral("o.") + db::Database::quote(QLatin1String(f));
  }
  for (const char* f : {"goodname", "unit", "spec"}) {
    cols << *goods->field(QLatin1String(f));
    columns << QStringLiteral("COALESCE(g.%1, '')").arg(db::Database::quote(QLatin1String(f)));
  }
  const db::FieldDef& key = *lines->field(QStringLiteral("ctmno"));
  // The left join keeps sales lines whose goods record is gone; COALESCE turns their name, unit
  // and spec into empty text instead of null. The newest date comes first, and within one date the
  // trade numbers ascend.
  const QString sql =
      QStringLiteral(
          "SELECT %1 FROM %2 o LEFT JOIN %3 g ON g.%4 = o.%4 WHERE o.%5 = ? "
          "ORDER BY o.%6 DESC, o.%7")
          .arg(columns.join(QStringLiteral(", ")), d.qualified(*lines), d.qualified(*goods),
               db::Database::quote(QStringLiteral("goodno")), db::Database::quote(QStringLiteral("ctmno")),
               db::Database::quote(QStringLiteral("tradedate")), db::Database::quote(QStringLiteral("tradeno")));
  return db::Cursor::fromQuery(d, sql, {db::toStorage(key, db::normalize(key, text::rtrim(code)))}, cols, error);
}

}  // namespace sp::masters
