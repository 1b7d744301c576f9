/*
 * Finds, describes and adds customers of the table ctm. find() lets decidingField() choose one box
 * and returns the first row that matches it, figures() reads by customer code what the header
 * shows, and add() checks and writes a new code under a file lock, with message() turning its
 * result into the text for the cashier. The class holds nothing but the database reference, so its
 * calls need no particular order.
 */
#include "pos/rules/customerpanel.h"

#include "frame/procedures/receivable.h"
#include "frame/settings/settingscatalog.h"
#include "masters/customers/customerrules.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/db/values.h"
#include "platform/text/big5.h"

namespace sp::pos {

using db::Database;

namespace {

const QString kCtm = QStringLiteral("ctm");

// Never a null text: a null bound value compares as unknown and finds nothing.
QVariant textBind(const QString& s) { return s.isNull() ? QVariant(QString(QLatin1String(""))) : QVariant(s); }

}  // namespace

// Any other number gives an empty text that is not null.
QString diningText(int option) {
  switch (option) {
    case 1: return QStringLiteral("內用");
    case 2: return QStringLiteral("外帶");
    case 3: return QStringLiteral("外送");
    case 4: return QStringLiteral("其它");
    default: return QString(QLatin1String(""));
  }
}

// The order of the tests is the priority. With a telephone and a name typed, only the telephone is
// searched and the name is ignored.
CustomerPanel::Field CustomerPanel::decidingField(const CustomerEntry& e) {
  if (!e.code.trimmed().isEmpty()) return Field::Code;
  if (!e.tel.trimmed().isEmpty()) return Field::Tel;
  if (!e.mobile.trimmed().isEmpty()) return Field::Mobile;
  if (!e.contact.trimmed().isEmpty()) return Field::Contact;
  if (!e.name.trimmed().isEmpty()) return Field::Name;
  return Field::None;
}

// Nullopt stands for nothing typed, nothing found and a failed read alike. Only a failure sets
// *error, so a caller who needs the difference must pass in an empty text.
std::optional<FoundCustomer> CustomerPanel::find(const CustomerEntry& e, Match m, QString* error) const {
  const Field f = decidingField(e);
  if (f == Field::None) return std::nullopt;
  const db::TableDef* ctm = db_.tableDef(kCtm);
  if (!ctm) {
    if (error) *error = QStringLiteral("no table ctm");
    return std::nullopt;
  }
  // The code is compared as typed (trailing blanks never count); every other box trimmed.
  QString field, value;
  switch (f) {
    case Field::Code: field = QStringLiteral("ctmno"), value = text::rtrim(e.code); break;
    case Field::Tel: field = QStringLiteral("tel1"), value = e.tel.trimmed(); break;
    case Field::Mobile: field = QStringLiteral("mobtel"), value = e.mobile.trimmed(); break;
    case Field::Contact: field = QStringLiteral("attention"), value = e.contact.trimmed(); break;
    case Field::Name: field = QStringLiteral("ctmname"), value = e.name.trimmed(); break;
    case Field::None: break;
  }
  // The trimming is applied to the stored column inside the query, not to the typed value.
  auto compared = [&](const QString& name) {
    const QString q = Database::quote(name);
    return m == Match::Trimmed ? QStringLiteral("TRIM(%1)").arg(q) : q;
  };
  QString where = compared(field) + QStringLiteral(" = ?");
  QVariantList binds{textBind(value)};
  // A telephone may match either stored number. The condition then has two placeholders, so the
  // value is bound twice.
  if (f == Field::Tel) {
    where = QStringLiteral("(%1 OR %2 = ?)").arg(where, compared(QStringLiteral("tel2")));
    binds << textBind(value);
  }
  // This order is the member order of FoundCustomer, which is filled by position below; change
  // both together.
  static const char* const kCols[] = {"ctmno", "ctmname", "attention", "tel1", "mobtel", "addresss", "idno"};
  QStringList cols;
  for (const char* c : kCols) cols << Database::quote(QLatin1String(c));
  // The row id settles ties: of two customers with the same name, the same one is returned each
  // time.
  const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY %4, \"_rowid\"%5")
                          .arg(cols.join(QStringLiteral(", ")), db_.qualified(*ctm), where,
                               db_.big5Order(Database::quote(field)), db_.limit(1));
  QList<QVariantList> rows;
  if (!db_.select(sql, binds, &rows)) {
    if (error) *error = db_.lastError();
    return std::nullopt;
  }
  if (rows.isEmpty()) return std::nullopt;
  const QVariantList& r = rows.first();
  auto at = [&](int i) { return text::rtrim(r.value(i).toString()); };
  return FoundCustomer{at(0), at(1), at(2), at(3), at(4), at(5), at(6)};
}

// `found` is set only once the customer's row has been read, so false covers a blank code, an
// unknown one and a failed read.
CustomerFigures CustomerPanel::figures(const QString& ctmno) const {
  CustomerFigures out;
  const QString code = text::rtrim(ctmno);
  if (code.trimmed().isEmpty()) return out;
  QString err;
  auto c = db::Cursor::openByKey(db_, kCtm, QStringLiteral("ctmno"), code, &err);
  if (!c || !c->first()) return out;
  out.found = true;
  out.name = c->text(QStringLiteral("ctmname"));
  out.idno = c->text(QStringLiteral("idno"));
  out.points = c->num(QStringLiteral("pointqty"));
  out.debtday = static_cast<int>(c->num(QStringLiteral("debtday")).toLongLong());
  out.unpaid = frame::getunpay(code, db_);
  // The home currency exactly as stored, a blank one included.
  const QString cur = text::rtrim(frame::setting::stored(frame::setting::homecur));
  const db::TableDef* prepay = db_.tableDef(QStringLiteral("cprepay"));
  // Prepaid stays 0 when the table or the row is missing.
  if (prepay) {
    QList<QVariantList> rows;
    const QString sql =
        QStringLiteral("SELECT \"prepay\" FROM %1 WHERE \"ctmno\" = ? AND \"curtype\" = ? ORDER BY \"_rowid\"%2")
            .arg(db_.qualified(*prepay), db_.limit(1));
    if (db_.select(sql, {textBind(code), textBind(cur)}, &rows) && !rows.isEmpty())
      out.prepaid = db::toDecimal(db::fromStorage(*prepay->field(QStringLiteral("prepay")), rows.first().value(0)));
  }
  return out;
}

CustomerPanel::AddResult CustomerPanel::add(const CustomerEntry& e, const QDate& today, QString* error) const {
  const QString code = text::rtrim(e.code);
  if (code.trimmed().isEmpty()) return AddResult::BlankCode;
  const db::TableDef* ctm = db_.tableDef(kCtm);
  QString err;
  std::unique_ptr<db::Cursor> row;
  // Opened before the lock is taken, so the lock is held only for the count and the write.
  if (ctm) row = db::Cursor::openTable(db_, kCtm, db::Buffering::Table, &err, QStringLiteral("1 = 0"));
  if (!row) {
    if (error) *error = ctm ? err : QStringLiteral("no table ctm");
    return AddResult::Failed;
  }
  // The locked block returns false for a duplicate as well as for a failure; this flag tells them
  // apart afterwards.
  bool exists = false;
  const bool ok = db_.withFileLock({kCtm}, [&] {
    const QVariant n = db_.scalar(
        QStringLiteral("SELECT COUNT(*) FROM %1 WHERE \"ctmno\" = ?").arg(db_.qualified(*ctm)), {textBind(code)});
    // An invalid value means the count could not be read, which must not pass for zero customers
    // with this code.
    if (!n.isValid()) return false;
    if (n.toLongLong() > 0) {
      exists = true;
      return false;
    }
    row->append();
    row->setValue(QStringLiteral("ctmno"), code);
    row->setValue(QStringLiteral("ctmname"), e.name);
    row->setValue(QStringLiteral("attention"), e.contact);
    row->setValue(QStringLiteral("tel1"), e.tel);
    row->setValue(QStringLiteral("mobtel"), e.mobile);
    row->setValue(QStringLiteral("addresss"), e.address);
    row->setValue(QStringLiteral("taxmark"), 2);
    row->setValue(QStringLiteral("datadate"), QVariant(today));
    return row->write(true, true, &err);
  });
  if (ok) {
    // The buffer takes the row as stored only after the locked block has succeeded; otherwise the
    // pending row is dropped below.
    row->accept();
    return AddResult::Added;
  }
  row->revertAll();
  if (exists) return AddResult::Exists;
  // The cursor's reason comes first; the database's last error covers failures that left err
  // empty, such as the count.
  if (error) *error = err.isEmpty() ? db_.lastError() : err;
  return AddResult::Failed;
}

QString CustomerPanel::message(AddResult r) {
  switch (r) {
    case AddResult::Added: return QString::fromUtf8(kMsgCustomerAdded);
    case AddResult::BlankCode: return QString::fromUtf8(masters::kMsgCustomerCodeBlank);
    case AddResult::Exists: return QString::fromUtf8(kMsgCustomerExists);
    case AddResult::Failed: return QString::fromUtf8(kMsgCustomerNotAdded);
  }
  return {};
}

}  // namespace sp::pos
