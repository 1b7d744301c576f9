// The views of CK. Writes find their row by its hidden row id, so the key fields below (which
// two cheques of one number can share) only document what a row is known by.
#include "schema/ck_tables.h"

namespace sp::schema {

using namespace sp::db;

namespace {

// A view over one table of CK; edit views mark every column updatable, lists none.
ViewDef ckView(Builder& b, const char* name, ViewKind kind, const char* base, const QStringList& keys = {}) {
  const bool edit = kind == ViewKind::Edit;
  ViewDef v = newView(QStringLiteral("CK"), QLatin1String(name), kind, QLatin1String(base), edit);
  v.columns = allColumns(b.tableDef(v.baseTable), edit, keys);
  return v;
}

QString field(const ViewDef& v, const char* f) { return v.baseTable + QLatin1Char('.') + QLatin1String(f); }

// Keeps the named columns, in the order given.
void keepColumns(ViewDef& v, const QStringList& names) {
  QList<ViewColumn> kept;
  for (const QString& n : names) {
    const int i = v.columnIndex(n);
    Q_ASSERT_X(i >= 0, "keepColumns", qPrintable(v.name + QLatin1Char('.') + n));
    kept.append(v.columns[i]);
  }
  v.columns = kept;
}

// Names of a customer or supplier of ST, joined on its code; a code without a row gives blanks.
void joinNames(Builder& b, ViewDef& v, const char* table, const char* code, const QStringList& names) {
  v.join = ViewJoin{QLatin1String(table), QLatin1String(code), QLatin1String(code)};
  v.updateTables.append(QStringLiteral("st!") + QLatin1String(table));
  const TableDef& t = b.tableDef(QLatin1String(table));
  for (const QString& n : names) {
    Q_ASSERT_X(t.field(n), "joinNames", qPrintable(QLatin1String(table) + QLatin1Char('.') + n));
    ViewColumn c;
    c.name = c.field = n;
    c.table = QLatin1String(table);
    v.columns.append(c);
  }
}

QString startKey(const ViewDef& v, const char* f) { return QStringLiteral("FROMKEY(%1, ?pkeyvalue)").arg(field(v, f)); }

// The cheques of one document, taken from the current row of the header cursor.
void chequesOf(ViewDef& v, const char* headerCursor) {
  v.filter = field(v, "cashino") + QStringLiteral(" = ?") + QLatin1String(headerCursor) + QStringLiteral(".cashino");
}

}  // namespace

void MakeView_ACCOUNT_SV(Builder& b) {
  ViewDef v = ckView(b, "account_sv", ViewKind::Seek, "account");
  keepColumns(v, {"accno", "accname", "bkaccno", "accuser", "bankno"});
  v.filter = startKey(v, "accno");
  v.order = {field(v, "accno")};
  b.view(v);
}

void MakeView_ACCOUNT_V(Builder& b) {
  // Deletion is physical: no row marked deleted is left to filter out.
  ViewDef v = ckView(b, "account_v", ViewKind::Edit, "account", {"accno"});
  v.order = {field(v, "accno")};
  b.view(v);
}

void MakeView_CHECKIN_V(Builder& b) {
  ViewDef v = ckView(b, "checkin_v", ViewKind::Edit, "checkin", {"cashino", "checkno"});
  chequesOf(v, "cashin_v");
  v.order = {field(v, "cashino"), field(v, "checkno")};
  b.view(v);
}

void MakeView_CHECKIN_SV(Builder& b) {
  ViewDef v = ckView(b, "checkin_sv", ViewKind::Seek, "checkin");
  joinNames(b, v, "ctm", "ctmno", {"ctmname", "shortname"});
  v.filter = startKey(v, "cashino");
  v.order = {field(v, "cashino"), field(v, "checkno")};
  b.view(v);
}

void MakeView_CHECKOUT_V(Builder& b) {
  // No screen opens a cash-out document: without its cursor the view is simply empty.
  ViewDef v = ckView(b, "checkout_v", ViewKind::Edit, "checkout", {"cashino", "checkno"});
  chequesOf(v, "cashout_v");
  v.noRowsWithoutParameters = true;
  v.order = {field(v, "cashino"), field(v, "checkno")};
  b.view(v);
}

void MakeView_CHECKOUT_SV(Builder& b) {
  ViewDef v = ckView(b, "checkout_sv", ViewKind::Seek, "checkout");
  joinNames(b, v, "sup", "supno", {"supname", "shortname"});
  v.filter = startKey(v, "checkno");
  v.order = {field(v, "checkno")};
  b.view(v);
}

void MakeView_BANKIO_SV(Builder& b) {
  ViewDef v = ckView(b, "bankio_sv", ViewKind::Seek, "bankio");
  keepColumns(v, {"tradeno", "accno", "bkaccno", "baabbr", "tradedate"});
  v.filter = startKey(v, "tradeno");
  v.order = {field(v, "tradeno")};
  b.view(v);
}

void MakeView_BANKIO_V(Builder& b) {
  ViewDef v = ckView(b, "bankio_v", ViewKind::Edit, "bankio", {"tradeno"});
  v.order = {field(v, "tradeno")};
  b.view(v);
}

void MakeView_BKIOITEM_V(Builder& b) {
  ViewDef v = ckView(b, "bkioitem_v", ViewKind::Edit, "bkioitem", {"tradeno", "line_no"});
  v.filter = field(v, "tradeno") + QStringLiteral(" = ?bankio_v.tradeno");
  v.order = {field(v, "tradeno")};  // stored order within one document
  b.view(v);
}

void MakeView_CHECKISV_V(Builder& b) {
  // Keyed by the receipt alone; the row id still finds the one cheque a change belongs to.
  ViewDef v = ckView(b, "checkisv_v", ViewKind::Edit, "checkin", {"cashino"});
  chequesOf(v, "cashisv_v");
  v.noRowsWithoutParameters = true;
  v.order = {field(v, "cashino")};
  b.view(v);
}

void MakeView_PCASHIO_V(Builder& b) {
  ViewDef v = ckView(b, "pcashio_v", ViewKind::Edit, "pcashio", {"tradeno"});
  v.order = {field(v, "tradeno")};
  b.view(v);
}

void MakeView_PCASHITEM_V(Builder& b) {
  ViewDef v = ckView(b, "pcashitem_v", ViewKind::Edit, "pcashitem", {"tradeno", "line_no"});
  v.filter = field(v, "tradeno") + QStringLiteral(" = ?pcashio_v.tradeno");
  v.order = {field(v, "tradeno"), field(v, "line_no")};
  b.view(v);
}

void MakeView_PCASHIO_SV(Builder& b) {
  ViewDef v = ckView(b, "pcashio_sv", ViewKind::Seek, "pcashio");
  v.filter = startKey(v, "tradeno");
  v.order = {field(v, "tradeno")};
  b.view(v);
}

const QList<BuildStep>& ckTableSteps() {
  static const QList<BuildStep> steps = {
      {"ACCOUNT", &MakeTable_ACCOUNT}, {"CHECKIN", &MakeTable_CHECKIN},     {"CHECKOUT", &MakeTable_CHECKOUT},
      {"BANKIO", &MakeTable_BANKIO},   {"BKIOITEM", &MakeTable_BKIOITEM},   {"PCASEQNO", &MakeTable_PCASEQNO},
      {"PCASHIO", &MakeTable_PCASHIO}, {"PCASHITEM", &MakeTable_PCASHITEM},
  };
  return steps;
}

const QList<BuildStep>& ckViewSteps() {
  static const QList<BuildStep> steps = {
      {"ACCOUNT_SV", &MakeView_ACCOUNT_SV}, {"ACCOUNT_V", &MakeView_ACCOUNT_V},
      {"CHECKIN_V", &MakeView_CHECKIN_V},   {"CHECKIN_SV", &MakeView_CHECKIN_SV},
      {"CHECKOUT_V", &MakeView_CHECKOUT_V}, {"CHECKOUT_SV", &MakeView_CHECKOUT_SV},
      {"BANKIO_SV", &MakeView_BANKIO_SV},   {"BANKIO_V", &MakeView_BANKIO_V},
      {"BKIOITEM_V", &MakeView_BKIOITEM_V}, {"CHECKISV_V", &MakeView_CHECKISV_V},
      {"PCASHIO_V", &MakeView_PCASHIO_V},   {"PCASHITEM_V", &MakeView_PCASHITEM_V},
      {"PCASHIO_SV", &MakeView_PCASHIO_SV},
  };
  return steps;
}

}  // namespace sp::schema
