// The tables and views of GA.
#include "schema/ga_tables.h"

namespace sp::schema {

using namespace sp::db;

namespace {

TableDef gaTable(const char* name) { return newTable(QStringLiteral("GA"), QLatin1String(name)); }

// A view of every field of one table of GA, its columns marked updatable as given.
ViewDef gaView(Builder& b, const char* name, ViewKind kind, const char* base, bool updatable,
               const QStringList& keys = {}) {
  // Only an edit view gets true as the last argument. The columns are taken from the table
  // definition the builder holds, so a table must be made before its views.
  ViewDef v = newView(QStringLiteral("GA"), QLatin1String(name), kind, QLatin1String(base), kind == ViewKind::Edit);
  v.columns = allColumns(b.tableDef(v.baseTable), updatable, keys);
  return v;
}

QString field(const ViewDef& v, const char* f) { return v.baseTable + QLatin1Char('.') + QLatin1String(f); }

// Filter and order use the same field, so the rows selected from ?pkeyvalue also come sorted by
// that key. For case_sv the filter reads FROMKEY(case.caseno, ?pkeyvalue) and the order is
// case.caseno.
void seekFrom(ViewDef& v, const char* key) {
  v.filter = QStringLiteral("FROMKEY(%1, ?pkeyvalue)").arg(field(v, key));
  v.order = {field(v, key)};
}

}  // namespace

// Both tags index titleno, and company_sv seeks and sorts by it, so renaming the field touches all
// three.
void MakeTable_COMPANY(Builder& b) {
  TableDef t = gaTable("company");
  t.add(C("titleno", 10)).add(D("datadate")).add(C("titlename", 60)).add(C("titlepath", 20)).add(N("prntype", 2, 0));
  t.add(C("addresss", 60)).add(C("tel1", 20)).add(C("fax1", 20)).add(C("indo", 8)).add(C("president", 20));
  t.add(C("taxno", 10)).add(C("idno", 14)).add(C("areano", 10)).add(D("clsdate")).add(D("clsdate1"));
  t.add(C("busitypeno", 1)).add(C("tpayno", 1)).add(N("chkrpno", 2, 0)).add(N("recpform", 2, 0)).add(C("ap401no", 8));
  t.addTag("titlen", "titleno");
  t.addTag("companyn", "titleno");
  b.table(t);
}

// Besides the case views, ensureProject depends on this table: it adds rows with nothing but
// caseno given, so the other fields must be able to start without a value.
void MakeTable_CASE(Builder& b) {
  TableDef t = gaTable("case");
  t.add(C("caseno", 10)).add(C("casename", 20)).add(C("remark", 30)).add(N("delmark", 1, 0)).add(C("psalesno", 10));
  t.add(N("budget", 15, 4)).add(N("closemark", 1, 0)).add(D("closedate")).add(C("checkman", 20)).add(M("memo"));
  t.add(D("deldate")).add(D("datadate"));
  t.addTag("casen", "caseno");
  b.table(t);
}

void MakeTable_DEPT(Builder& b) {
  TableDef t = gaTable("dept");
  t.add(C("deptno", 2)).add(C("deptname", 14));
  // Deletion is physical, so the tag never holds a deleted department anyway.
  t.addTag("deptn", "deptno", TagKind::Regular, true);
  b.table(t);
}

void MakeView_COMPANY_SV(Builder& b) {
  ViewDef v = gaView(b, "company_sv", ViewKind::Seek, "company", false);
  v.updateTables.clear();  // the one list of GA that names no table
  seekFrom(v, "titleno");
  b.view(v);
}

void MakeView_CASE_SV(Builder& b) {
  ViewDef v = gaView(b, "case_sv", ViewKind::Seek, "case", true);
  seekFrom(v, "caseno");
  b.view(v);
}

// An edit view names its key field besides marking its columns updatable; the seek views leave the
// key list empty.
void MakeView_CASE_V(Builder& b) {
  ViewDef v = gaView(b, "case_v", ViewKind::Edit, "case", true, {"caseno"});
  v.order = {field(v, "caseno")};
  b.view(v);
}

void MakeView_DEPT_SV(Builder& b) {
  ViewDef v = gaView(b, "dept_sv", ViewKind::Seek, "dept", true);
  seekFrom(v, "deptno");
  b.view(v);
}

void MakeView_DEPT_V(Builder& b) {
  ViewDef v = gaView(b, "dept_v", ViewKind::Edit, "dept", true, {"deptno"});
  v.order = {field(v, "deptno")};
  b.view(v);
}

// Built on the first call and kept for the life of the process, so the returned reference stays
// valid. A new table needs an entry here as well as its maker, or _indexga does not reach it.
const QList<BuildStep>& gaTableSteps() {
  static const QList<BuildStep> steps = {
      {"COMPANY", &MakeTable_COMPANY},
      {"CASE", &MakeTable_CASE},
      {"DEPT", &MakeTable_DEPT},
  };
  return steps;
}

const QList<BuildStep>& gaViewSteps() {
  static const QList<BuildStep> steps = {
      {"COMPANY_SV", &MakeView_COMPANY_SV}, {"CASE_SV", &MakeView_CASE_SV}, {"CASE_V", &MakeView_CASE_V},
      {"DEPT_SV", &MakeView_DEPT_SV},       {"DEPT_V", &MakeView_DEPT_V},
  };
  return steps;
}

}  // namespace sp::schema
