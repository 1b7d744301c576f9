// Views over the user accounts and their rights rows: the program's own tables
// (psusermark, psuseritem, psuseritem2) and the shared schema's (usermark,
// useritem, useritem2), which have the same shape.
#include "schema/st_defs.h"
#include "schema/st_tables.h"

namespace sp::schema {

using db::ViewDef;
using db::ViewKind;

namespace {

// A user row, edited by account.
void makeUserView(Builder& b, const QString& view, const QString& table) {
  const auto& t = b.tableDef(table);
  auto v = stView(view, ViewKind::Edit, t.name);
  v.columns = db::allColumns(t, true, {QStringLiteral("logno")});
  v.order = {t.name + QStringLiteral(".logno")};
  v.updateTables = {QStringLiteral("st!") + t.name};
  b.view(v);
}

// The rights rows of the parent view's current account. logno with funno is not
// unique in these tables; the engine writes back by row id.
void makeRightsView(Builder& b, const QString& view, const QString& table, const QString& parent,
                    const QStringList& order) {
  const auto& t = b.tableDef(table);
  auto v = stView(view, ViewKind::Edit, t.name);
  v.columns = db::allColumns(t, true, {QStringLiteral("logno"), QStringLiteral("funno")});
  v.filter = QStringLiteral("%1.logno = ?%2.logno").arg(t.name, parent);
  for (const auto& f : order) v.order.append(t.name + QLatin1Char('.') + f);
  v.updateTables = {QStringLiteral("st!") + t.name};
  b.view(v);
}

const QStringList kByAccountThenFunction = {QStringLiteral("logno"), QStringLiteral("funno")};

}  // namespace

void MakeView_USERMARK_V(Builder& b) { makeUserView(b, QStringLiteral("usermark_v"), QStringLiteral("usermark")); }

void MakeView_USERITEM_V(Builder& b) {
  makeRightsView(b, QStringLiteral("useritem_v"), QStringLiteral("useritem"), QStringLiteral("usermark_v"),
                 kByAccountThenFunction);
}

void MakeView_USERMARK_SV(Builder& b) {
  const auto& usermark = b.tableDef(QStringLiteral("usermark"));
  auto v = stView(QStringLiteral("usermark_sv"), ViewKind::Seek, usermark.name);
  for (const char* f : {"logno", "logname"}) {
    Q_ASSERT(usermark.field(QLatin1String(f)));
    db::ViewColumn c;
    c.name = c.field = QLatin1String(f);
    c.table = usermark.name;
    v.columns.append(c);
  }
  v.filter = QStringLiteral("FROMKEY(usermark.logno, ?pkeyvalue)");
  v.order = {QStringLiteral("usermark.logno")};
  b.view(v);
}

void MakeView_USERITEM2_V(Builder& b) {
  // Its rows share one logno, so funno alone gives the same order as its sister views.
  makeRightsView(b, QStringLiteral("useritem2_v"), QStringLiteral("useritem2"), QStringLiteral("usermark_v"),
                 {QStringLiteral("funno")});
}

void MakeView_PSUSERMARK_V(Builder& b) {
  makeUserView(b, QStringLiteral("psusermark_v"), QStringLiteral("psusermark"));
}

void MakeView_PSUSERITEM_V(Builder& b) {
  makeRightsView(b, QStringLiteral("psuseritem_v"), QStringLiteral("psuseritem"), QStringLiteral("psusermark_v"),
                 kByAccountThenFunction);
}

void MakeView_PSUSERMARK_SV(Builder& b) {
  const auto& psusermark = b.tableDef(QStringLiteral("psusermark"));
  auto v = stView(QStringLiteral("psusermark_sv"), ViewKind::Seek, psusermark.name);
  v.columns = db::allColumns(psusermark, false);
  v.filter = QStringLiteral("FROMKEY(psusermark.logno, ?pkeyvalue)");
  v.order = {QStringLiteral("psusermark.logno")};
  v.updateTables = {QStringLiteral("st!psusermark")};
  b.view(v);
}

void MakeView_PSUSERITEM2_V(Builder& b) {
  makeRightsView(b, QStringLiteral("psuseritem2_v"), QStringLiteral("psuseritem2"), QStringLiteral("psusermark_v"),
                 kByAccountThenFunction);
}

}  // namespace sp::schema
