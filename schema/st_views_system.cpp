// Views over the small reference lists (employees, currencies, warehouses,
// suppliers, document kinds, tables, delivery staff, shifts) and the system
// tables (phrases, address tree, help, company profile, voided invoices).
#include "schema/st_tables.h"

namespace sp::schema {

using db::ViewDef;
using db::ViewKind;

namespace {

const QString kStart = QStringLiteral("@start");

struct ListDef {
  const char* view;
  ViewKind kind;
  const char* table;
  QStringList keys;       // edit views only
  bool updatable;         // the stored mark of every column
  QString filter;         // kStart: the start-key test on the first order field
  QStringList order;      // fields of the table
  bool namesUpdateTable;  // lists may leave the update tables empty
};

void make(Builder& b, const ListDef& s) {
  const auto& t = b.tableDef(QLatin1String(s.table));
  ViewDef v;
  v.name = QLatin1String(s.view);
  v.kind = s.kind;
  v.baseTable = t.name;
  v.sendUpdates = s.kind == ViewKind::Edit || s.kind == ViewKind::FullEdit;
  v.columns = db::allColumns(t, s.updatable, s.keys);
  for (const auto& f : s.order) {
    Q_ASSERT_X(t.field(f), "make", qPrintable(t.name + QLatin1Char('.') + f));
    v.order.append(t.name + QLatin1Char('.') + f);
  }
  v.filter = s.filter;
  if (v.filter.startsWith(kStart))
    v.filter.replace(0, kStart.size(), QStringLiteral("FROMKEY(%1, ?pkeyvalue)").arg(v.order.value(0)));
  if (s.namesUpdateTable) v.updateTables = {QStringLiteral("st!") + t.name};
  b.view(v);
}

}  // namespace

// Rows marked deleted: deletion is physical here, so the lists that leave such
// rows out need no filter of their own.

void MakeView_SALES_V(Builder& b) {
  make(b, {"sales_v", ViewKind::Edit, "sales", {"salesno"}, true, {}, {"salesno"}, true});
}

void MakeView_SALES_SV(Builder& b) {
  // Employees marked 1 are not offered in sales; any other value is.
  make(b, {"sales_sv",
           ViewKind::Seek,
           "sales",
           {},
           false,
           kStart + QStringLiteral(" AND sales.stopmark <> 1"),
           {"salesno"},
           true});
}

void MakeView_SALES_CV(Builder& b) {
  make(b, {"sales_cv", ViewKind::Combo, "sales", {}, false, QStringLiteral("sales.stopmark <> 1"), {"salesno"}, true});
}

void MakeView_CUR_V(Builder& b) {
  make(b, {"cur_v", ViewKind::Edit, "currency", {"curtype"}, true, {}, {"curtype"}, true});
}

void MakeView_CUR_SV(Builder& b) {
  make(b, {"cur_sv", ViewKind::Seek, "currency", {}, true, kStart, {"curtype"}, true});
}

void MakeView_CURRENCY_CV(Builder& b) {
  const auto& currency = b.tableDef(QStringLiteral("currency"));
  ViewDef v;
  v.name = QStringLiteral("currency_cv");
  v.kind = ViewKind::Combo;
  v.baseTable = currency.name;
  v.sendUpdates = false;
  // Code and rate only: the first two fields.
  v.columns = db::allColumns(currency, false).mid(0, 2);
  v.order = {QStringLiteral("currency.curtype")};
  b.view(v);
}

void MakeView_STOCK_V(Builder& b) { make(b, {"stock_v", ViewKind::Edit, "stock", {"stno"}, true, {}, {"stno"}, true}); }

void MakeView_STOCK_SV(Builder& b) {
  make(b, {"stock_sv", ViewKind::Seek, "stock", {}, false, kStart, {"stno"}, true});
}

void MakeView_STOCK_CV(Builder& b) { make(b, {"stock_cv", ViewKind::Combo, "stock", {}, false, {}, {"stno"}, true}); }

void MakeView_SUP_SV(Builder& b) { make(b, {"sup_sv", ViewKind::Seek, "sup", {}, false, kStart, {"supno"}, true}); }

void MakeView_TKIND_V(Builder& b) {
  make(b, {"tkind_v", ViewKind::Edit, "tkind", {"tkindno"}, true, {}, {"tkindno"}, true});
}

void MakeView_DESK_V(Builder& b) {
  make(b, {"desk_v", ViewKind::Edit, "desk", {"deskno"}, true, {}, {"deskno"}, true});
}

void MakeView_SENDER_V(Builder& b) {
  make(b, {"sender_v", ViewKind::Edit, "sender", {"sender"}, true, {}, {"sender"}, true});
}

void MakeView_POSSCH_V(Builder& b) {
  make(b, {"possch_v", ViewKind::Edit, "possch", {"line_no", "schno"}, true, {}, {"schno", "line_no"}, true});
}

void MakeView_POSSCH_SV(Builder& b) {
  make(b, {"possch_sv", ViewKind::Seek, "possch", {}, false, kStart, {"schno", "line_no"}, true});
}

void MakeView_PHMST_V(Builder& b) {
  make(b, {"phmst_v", ViewKind::Edit, "phmst", {"phmstno"}, true, {}, {"phmstno"}, true});
}

void MakeView_PHRASE_V(Builder& b) {
  make(b, {"phrase_v",
           ViewKind::Edit,
           "phrase",
           {"phmstno", "pkno"},
           true,
           QStringLiteral("phrase.phmstno = ?phmst_v.phmstno"),
           {"phrasename"},
           true});
}

void MakeView_PHRASE_SV(Builder& b) {
  const auto& phrase = b.tableDef(QStringLiteral("phrase"));
  ViewDef v;
  v.name = QStringLiteral("phrase_sv");
  v.kind = ViewKind::Seek;
  v.baseTable = phrase.name;
  v.sendUpdates = false;
  v.columns = db::allColumns(phrase, false);
  // The list shows the first five bytes of the phrase number.
  v.columns[phrase.fieldIndex(QStringLiteral("phraseno"))].typeOverride = db::C(QStringLiteral("phraseno"), 5);
  // An equality against the start key, not a start-key test: with the
  // shorter-operand rule a partial title lists every title that begins with it.
  v.filter = QStringLiteral("STARTS(phrase.phmstno, ?pkeyvalue)");
  v.order = {QStringLiteral("phrase.phrasename")};
  v.updateTables = {QStringLiteral("st!phrase")};
  b.view(v);
}

void MakeView_ADDR_SV(Builder& b) { make(b, {"addr_sv", ViewKind::Seek, "addr", {}, false, kStart, {"serno"}, false}); }

void MakeView_HELPZQ_SV(Builder& b) {
  make(b, {"helpzq_sv", ViewKind::Seek, "helpzq", {}, false, kStart, {"helpno"}, false});
}

void MakeView_COM_SV(Builder& b) { make(b, {"com_sv", ViewKind::Seek, "com", {}, true, kStart, {"comno"}, true}); }

void MakeView_BADRECP_SV(Builder& b) {
  make(b, {"badrecp_sv", ViewKind::Seek, "badrecp", {}, true, kStart, {"recpno"}, true});
}

}  // namespace sp::schema
