// Views over goods, goods categories, combo meals, catalogue pages and the
// stopped-sale list.
#include "schema/st_defs.h"
#include "schema/st_tables.h"

namespace sp::schema {

using db::TableDef;
using db::ViewColumn;
using db::ViewDef;
using db::ViewJoin;
using db::ViewKind;

namespace {}  // namespace

void MakeView_KIND_V(Builder& b) {
  const auto& kind = b.tableDef(QStringLiteral("kind"));
  auto v = stView(QStringLiteral("kind_v"), ViewKind::Edit, kind.name);
  // kindno is the category's name and line_no its item number: neither is unique alone.
  v.columns = db::allColumns(kind, true, {QStringLiteral("kindno"), QStringLiteral("line_no")});
  v.order = {QStringLiteral("kind.line_no")};  // text order: item 10 before item 9
  v.updateTables = {QStringLiteral("st!kind")};
  b.view(v);
}

void MakeView_GOODS_SV(Builder& b) {
  const auto& goods = b.tableDef(QStringLiteral("goods"));
  auto v = stView(QStringLiteral("goods_sv"), ViewKind::Seek, goods.name);
  // Every field up to mgoodno in table order, then the few that follow it which
  // the picker's callers may read; listprice6..10, cobmk and the last three stay out.
  for (const auto& f : goods.fields) {
    const bool last = f.name == QLatin1String("mgoodno");
    v.columns.append(viewColumn(goods, f.name, last));
    if (last) break;
  }
  v.columns.append(viewColumn(goods, QStringLiteral("scqty"), true));
  v.columns.append(viewColumn(goods, QStringLiteral("rgoodno"), true, QStringLiteral("rgoodno_a")));
  v.columns.append(viewColumn(goods, QStringLiteral("rgoodno"), true, QStringLiteral("rgoodno_b")));
  v.columns.append(viewColumn(goods, QStringLiteral("lminqty"), true));
  v.columns.append(viewColumn(goods, QStringLiteral("gverno"), true));
  v.filter = startKey(QStringLiteral("goods.goodno")) + QStringLiteral(" AND goods.stopmark = 0");
  v.order = {QStringLiteral("goods.goodno")};
  v.updateTables = {QStringLiteral("st!goods")};
  b.view(v);
}

void MakeView_GOODS_UV(Builder& b) {
  const auto& goods = b.tableDef(QStringLiteral("goods"));
  auto v = stView(QStringLiteral("goods_uv"), ViewKind::FullEdit, goods.name);
  v.columns = db::allColumns(goods, true, {QStringLiteral("goodno")});
  v.order = {QStringLiteral("goods.goodno")};
  v.updateTables = {QStringLiteral("st!goods")};
  b.view(v);
}

void MakeView_KIND_SV(Builder& b) {
  const auto& kind = b.tableDef(QStringLiteral("kind"));
  auto v = stView(QStringLiteral("kind_sv"), ViewKind::Seek, kind.name);
  v.columns = {viewColumn(kind, QStringLiteral("line_no"), true), viewColumn(kind, QStringLiteral("kindno"), true)};
  v.filter = startKey(QStringLiteral("kind.line_no"));
  v.order = {QStringLiteral("kind.line_no")};
  v.updateTables = {QStringLiteral("st!kind")};
  b.view(v);
}

void MakeView_KIND_SV2(Builder& b) {
  const auto& kind = b.tableDef(QStringLiteral("kind"));
  auto v = stView(QStringLiteral("kind_sv2"), ViewKind::Seek, kind.name);
  v.columns = {viewColumn(kind, QStringLiteral("kindno"), false), viewColumn(kind, QStringLiteral("line_no"), false)};
  v.filter = startKey(QStringLiteral("kind.kindno"));
  v.order = {QStringLiteral("kind.kindno")};
  v.updateTables = {QStringLiteral("st!kind")};
  b.view(v);
}

void MakeView_BOM_V(Builder& b) {
  const auto& bom = b.tableDef(QStringLiteral("bom"));
  const auto& goods = b.tableDef(QStringLiteral("goods"));
  auto v = stView(QStringLiteral("bom_v"), ViewKind::Edit, bom.name);
  v.join = ViewJoin{goods.name, QStringLiteral("prodno"), QStringLiteral("goodno")};
  v.columns = db::allColumns(bom, true, {QStringLiteral("prodno")});
  // Looked up for display only; a save writes the combo header alone.
  v.columns.append(viewColumn(goods, QStringLiteral("goodname"), false));
  v.columns.append(viewColumn(goods, QStringLiteral("unit"), false));
  v.order = {QStringLiteral("bom.prodno")};
  v.updateTables = {QStringLiteral("st!bom")};
  b.view(v);
}

void MakeView_BITEM_V(Builder& b) {
  const auto& bitem = b.tableDef(QStringLiteral("bitem"));
  auto v = stView(QStringLiteral("bitem_v"), ViewKind::Edit, bitem.name);
  // prodno with goodno is not unique in bitem; the engine writes back by row id.
  v.columns = db::allColumns(bitem, true, {QStringLiteral("prodno"), QStringLiteral("goodno")});
  v.filter = QStringLiteral("bitem.prodno = ?bom_v.prodno");
  v.order = {QStringLiteral("bitem.prodno"), QStringLiteral("bitem.line_no")};
  v.updateTables = {QStringLiteral("st!bitem")};
  b.view(v);
}

void MakeView_BOM_SV(Builder& b) {
  const auto& bom = b.tableDef(QStringLiteral("bom"));
  const auto& goods = b.tableDef(QStringLiteral("goods"));
  auto v = stView(QStringLiteral("bom_sv"), ViewKind::Seek, bom.name);
  v.join = ViewJoin{goods.name, QStringLiteral("prodno"), QStringLiteral("goodno")};
  v.columns = {viewColumn(bom, QStringLiteral("prodno"), false), viewColumn(bom, QStringLiteral("datadate"), false),
               viewColumn(goods, QStringLiteral("goodname"), false),
               viewColumn(goods, QStringLiteral("quantity"), false), viewColumn(goods, QStringLiteral("unit"), false)};
  // The pick list carries only the first 40 bytes of the name.
  v.columns[2].typeOverride = db::C(QStringLiteral("goodname"), 40);
  v.filter = startKey(QStringLiteral("bom.prodno"));
  v.order = {QStringLiteral("bom.prodno")};
  b.view(v);
}

void MakeView_POSGSET_SV(Builder& b) {
  const auto& posgset = b.tableDef(QStringLiteral("posgset"));
  auto v = stView(QStringLiteral("posgset_sv"), ViewKind::Seek, posgset.name);
  v.columns = db::allColumns(posgset, true);
  v.filter = startKey(QStringLiteral("posgset.thno"));
  v.order = {QStringLiteral("posgset.thno")};
  v.updateTables = {QStringLiteral("st!posgset")};
  b.view(v);
}

void MakeView_ENDSALES_V(Builder& b) {
  const auto& endsales = b.tableDef(QStringLiteral("endsales"));
  auto v = stView(QStringLiteral("endsales_v"), ViewKind::Edit, endsales.name);
  // line_no with goodno may repeat after an import; the engine writes back by row id.
  v.columns = db::allColumns(endsales, true, {QStringLiteral("line_no"), QStringLiteral("goodno")});
  v.order = {QStringLiteral("endsales.goodno"), QStringLiteral("endsales.line_no")};
  v.updateTables = {QStringLiteral("st!endsales")};
  b.view(v);
}

}  // namespace sp::schema
