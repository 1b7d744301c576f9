// The views of TAX. Writes find their row by its hidden row id; the key fields document what a
// row is known by (two purchase records may share a serial).
#include "schema/tax_tables.h"

namespace sp::schema {

using namespace sp::db;

namespace {

ViewDef taxView(Builder& b, const char* name, ViewKind kind, const char* base, bool updatable, bool sendUpdates,
                const QStringList& keys = {}) {
  ViewDef v = newView(QStringLiteral("TAX"), QLatin1String(name), kind, QLatin1String(base), sendUpdates);
  v.columns = allColumns(b.tableDef(v.baseTable), updatable, keys);
  return v;
}

QString field(const ViewDef& v, const char* f) { return v.baseTable + QLatin1Char('.') + QLatin1String(f); }

}  // namespace

void MakeView_RPHEAD_V(Builder& b) {
  ViewDef v = taxView(b, "rphead_v", ViewKind::Edit, "rphead", true, true, {"monthno"});
  v.order = {field(v, "monthno")};
  b.view(v);
}

void MakeView_RPHITEM_V(Builder& b) {
  ViewDef v = taxView(b, "rphitem_v", ViewKind::Edit, "rphitem", true, true, {"monthno", "line_no"});
  v.filter = field(v, "monthno") + QStringLiteral(" = ?rphead_v.monthno");
  v.order = {field(v, "monthno"), field(v, "line_no")};
  b.view(v);
}

void MakeView_RECPSEQ_SV(Builder& b) {
  ViewDef v = taxView(b, "recpseq_sv", ViewKind::Seek, "recpseq", false, false);
  v.columns = v.columns.mid(0, 16);  // tradeno .. rpdate2: not the marks nor the machine
  v.filter = QStringLiteral("FROMKEY(%1, ?pkeyvalue)").arg(field(v, "tradeno"));
  v.order = {field(v, "tradeno")};
  b.view(v);
}

void MakeView_RECPSEQ_V(Builder& b) {
  ViewDef v = taxView(b, "recpseq_v", ViewKind::Edit, "recpseq", true, true, {"tradeno"});
  v.order = {field(v, "tradeno")};
  b.view(v);
}

void MakeView_RECPITEM_V(Builder& b) {
  // No screen opens the purchase record's cursor: without it the view is simply empty.
  ViewDef v = taxView(b, "recpitem_v", ViewKind::Edit, "recpitem", true, true, {"tradeno", "line_no"});
  v.filter = field(v, "tradeno") + QStringLiteral(" = ?recpseq_v.tradeno");
  v.noRowsWithoutParameters = true;
  v.order = {field(v, "line_no")};
  b.view(v);
}

void MakeView_SALETYPE_V(Builder& b) {
  ViewDef v = taxView(b, "saletype_v", ViewKind::Edit, "saletype", true, true, {"typeno"});
  v.order = {field(v, "typeno")};
  b.view(v);
}

void MakeView_RPHITEM_CV(Builder& b) {
  // Every column marked updatable, yet nothing is sent back.
  ViewDef v = taxView(b, "rphitem_cv", ViewKind::Combo, "rphitem", true, false);
  v.order = {field(v, "monthno"), field(v, "line_no")};
  b.view(v);
}

const QList<BuildStep>& taxViewSteps() {
  static const QList<BuildStep> steps = {
      {"RPHEAD_V", &MakeView_RPHEAD_V},     {"RPHITEM_V", &MakeView_RPHITEM_V},   {"RECPSEQ_SV", &MakeView_RECPSEQ_SV},
      {"RECPSEQ_V", &MakeView_RECPSEQ_V},   {"RECPITEM_V", &MakeView_RECPITEM_V}, {"SALETYPE_V", &MakeView_SALETYPE_V},
      {"RPHITEM_CV", &MakeView_RPHITEM_CV},
  };
  return steps;
}

}  // namespace sp::schema
