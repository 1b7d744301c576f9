// Views over customers, customer categories, special prices and customer grades.
#include "schema/st_defs.h"
#include "schema/st_tables.h"

namespace sp::schema {

using db::TableDef;
using db::ViewColumn;
using db::ViewDef;
using db::ViewKind;

namespace {

// Special-price lines: one customer may hold several rows for the same goods
// that differ in remark or supplier, so all four together tell them apart.
const QStringList kCgitemKeys = {QStringLiteral("ctmno"), QStringLiteral("goodno"), QStringLiteral("remark"),
                                 QStringLiteral("supno")};

}  // namespace

void MakeView_CTM_SV(Builder& b) {
  // The definition must be registered before the view is made. viewColumn takes its fields from
  // it.
  const auto& ctm = b.tableDef(QStringLiteral("ctm"));
  auto v = stView(QStringLiteral("ctm_sv"), ViewKind::Seek, ctm.name);
  // The order of this list is the column order of the view.
  static const char* const fields[] = {"ctmno",     "ctmname",  "outside",  "shortname", "tel1",     "fax1",
                                       "attention", "areano",   "salesno",  "placeno",   "datadate", "kindno",
                                       "ctmkindno", "ectmname", "abbrname", "addr1",     "addr2",    "addr3",
                                       "addr4",     "curtype",  "dts",      "addressc"};
  for (const char* f : fields) {
    const QString name = QLatin1String(f);
    // The three columns the picker shows are the ones stored without the updatable mark.
    const bool picked =
        name == QLatin1String("ctmno") || name == QLatin1String("ctmname") || name == QLatin1String("outside");
    // So ctmno is added without the mark and tel1 with it. A field added to the list above gets
    // the mark unless it is also named in the test.
    v.columns.append(viewColumn(ctm, name, !picked));
  }
  v.filter = startKey(QStringLiteral("ctm.ctmno"));
  v.order = {QStringLiteral("ctm.ctmno")};
  // The other two seek views here, ctmgood_sv and ctmgrade_sv, name no update table. This one has
  // marked columns and does.
  v.updateTables = {QStringLiteral("st!ctm")};
  b.view(v);
}

void MakeView_CTMKIND_CV(Builder& b) {
  const auto& ctmkind = b.tableDef(QStringLiteral("ctmkind"));
  auto v = stView(QStringLiteral("ctmkind_cv"), ViewKind::Combo, ctmkind.name);
  // Takes the same table and order as ctmkind_v, but names no keys and no update table, since it
  // serves a list to choose from.
  v.columns = db::allColumns(ctmkind, false);
  v.order = {QStringLiteral("ctmkind.line_no")};
  b.view(v);
}

void MakeView_CTMKIND_V(Builder& b) {
  const auto& ctmkind = b.tableDef(QStringLiteral("ctmkind"));
  auto v = stView(QStringLiteral("ctmkind_v"), ViewKind::Edit, ctmkind.name);
  // line_no is both the key and the sort. Two categories with the same number could not be told
  // apart when a change is written back.
  v.columns = db::allColumns(ctmkind, true, {QStringLiteral("line_no")});
  v.order = {QStringLiteral("ctmkind.line_no")};
  v.updateTables = {QStringLiteral("st!ctmkind")};
  b.view(v);
}

void MakeView_CTMGOOD_V(Builder& b) {
  const auto& ctmgood = b.tableDef(QStringLiteral("ctmgood"));
  auto v = stView(QStringLiteral("ctmgood_v"), ViewKind::Edit, ctmgood.name);
  // There is no filter, so the view covers the whole table. Its current row supplies the ctmno
  // that cgitem_v asks for.
  v.columns = db::allColumns(ctmgood, true, {QStringLiteral("ctmno")});
  v.order = {QStringLiteral("ctmgood.ctmno")};
  v.updateTables = {QStringLiteral("st!ctmgood")};
  b.view(v);
}

void MakeView_CTMGOOD_SV(Builder& b) {
  const auto& ctmgood = b.tableDef(QStringLiteral("ctmgood"));
  auto v = stView(QStringLiteral("ctmgood_sv"), ViewKind::Seek, ctmgood.name);
  v.columns = db::allColumns(ctmgood, false);
  v.filter = startKey(QStringLiteral("ctmgood.ctmno"));
  v.order = {QStringLiteral("ctmgood.ctmno")};
  b.view(v);
}

void MakeView_CGITEM_V(Builder& b) {
  const auto& cgitem = b.tableDef(QStringLiteral("cgitem"));
  auto v = stView(QStringLiteral("cgitem_v"), ViewKind::Edit, cgitem.name);
  // remark and supno belong to the key, so editing either one changes the identity of the row and
  // not just its content.
  v.columns = db::allColumns(cgitem, true, kCgitemKeys);
  // ctmgood_v has to be open and on the wanted customer first. Since this fixes ctmno, the rows
  // effectively run by goodno.
  v.filter = QStringLiteral("cgitem.ctmno = ?ctmgood_v.ctmno");
  v.order = {QStringLiteral("cgitem.ctmno"), QStringLiteral("cgitem.goodno")};
  v.updateTables = {QStringLiteral("st!cgitem")};
  b.view(v);
}

void MakeView_CPITEM_V(Builder& b) {
  const auto& cpitem = b.tableDef(QStringLiteral("cpitem"));
  auto v = stView(QStringLiteral("cpitem_v"), ViewKind::Edit, cpitem.name);
  // With line_no in the key, one customer can have the same goods on two lines, for example 1 and
  // 2, and each is still updated on its own.
  v.columns =
      db::allColumns(cpitem, true, {QStringLiteral("ctmno"), QStringLiteral("line_no"), QStringLiteral("goodno")});
  // The parent is whatever cursor the opening screen names ctmp_v.
  v.filter = QStringLiteral("cpitem.ctmno = ?ctmp_v.ctmno");
  // The sort repeats the key columns in the same order, so rows with different keys have a
  // definite sequence.
  v.order = {QStringLiteral("cpitem.ctmno"), QStringLiteral("cpitem.line_no"), QStringLiteral("cpitem.goodno")};
  v.updateTables = {QStringLiteral("st!cpitem")};
  b.view(v);
}

void MakeView_CTMGRADE_V(Builder& b) {
  const auto& ctmgrade = b.tableDef(QStringLiteral("ctmgrade"));
  auto v = stView(QStringLiteral("ctmgrade_v"), ViewKind::Edit, ctmgrade.name);
  // gradeno identifies the row here, and ctmgrade_sv searches and sorts by the same field.
  v.columns = db::allColumns(ctmgrade, true, {QStringLiteral("gradeno")});
  v.order = {QStringLiteral("ctmgrade.gradeno")};
  v.updateTables = {QStringLiteral("st!ctmgrade")};
  b.view(v);
}

void MakeView_CTMGRADE_SV(Builder& b) {
  const auto& ctmgrade = b.tableDef(QStringLiteral("ctmgrade"));
  auto v = stView(QStringLiteral("ctmgrade_sv"), ViewKind::Seek, ctmgrade.name);
  v.columns = db::allColumns(ctmgrade, false);
  v.filter = startKey(QStringLiteral("ctmgrade.gradeno"));
  v.order = {QStringLiteral("ctmgrade.gradeno")};
  b.view(v);
}

void MakeView_CTM_UV(Builder& b) {
  const auto& ctm = b.tableDef(QStringLiteral("ctm"));
  auto v = stView(QStringLiteral("ctm_uv"), ViewKind::FullEdit, ctm.name);
  // Unlike ctm_sv, which lists chosen fields, this takes every column of ctm, so a field added to
  // the table appears here without further work. No start key limits the rows.
  v.columns = db::allColumns(ctm, true, {QStringLiteral("ctmno")});
  v.order = {QStringLiteral("ctm.ctmno")};
  v.updateTables = {QStringLiteral("st!ctm")};
  b.view(v);
}

void MakeView_CGITEM2_V(Builder& b) {
  const auto& cgitem = b.tableDef(QStringLiteral("cgitem"));
  auto v = stView(QStringLiteral("cgitem2_v"), ViewKind::Edit, cgitem.name);
  // The same table and keys as cgitem_v, seen from the goods side. Both views write to cgitem, so
  // a change to kCgitemKeys affects them together.
  v.columns = db::allColumns(cgitem, true, kCgitemKeys);
  // The special prices of one goods item: the current row of the open goods table.
  v.filter = QStringLiteral("cgitem.goodno = ?goods.goodno");
  // goodno is fixed by the filter, so in effect the rows run by customer.
  v.order = {QStringLiteral("cgitem.ctmno"), QStringLiteral("cgitem.goodno")};
  v.updateTables = {QStringLiteral("st!cgitem")};
  b.view(v);
}

}  // namespace sp::schema
