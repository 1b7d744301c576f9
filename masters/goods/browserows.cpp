#include "masters/goods/browserows.h"

#include <QAction>
#include <QDir>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

#include "forms/framework/controls/support.h"
#include "forms/framework/screens/formlayout.h"
#include "forms/framework/screens/hook.h"
#include "frame/messages/msgbox.h"
#include "frame/procedures/format.h"
#include "frame/settings/decimals.h"
#include "platform/db/database.h"
#include "platform/db/values.h"
#include "platform/text/big5.h"

namespace sp::masters {

using db::Database;

const QList<BrowseRows::Column>& BrowseRows::columns() {
  static const QList<Column> cols = {
      {QStringLiteral("貨品代號"), QStringLiteral("goodno")},
      {QStringLiteral("貨  品  名  稱"), QStringLiteral("goodname")},
      {QStringLiteral("貨  品  規  格"), QStringLiteral("spec")},
      {QStringLiteral("單位"), QStringLiteral("unit")},
      {QStringLiteral("標準售價"), QStringLiteral("listprice"), true},
      {QStringLiteral("目前庫存"), QStringLiteral("quantity"), true},
      {QStringLiteral("安全庫存"), QStringLiteral("safeqty"), true},
      {QStringLiteral("存放位置"), QStringLiteral("stocks")},
      {QStringLiteral("平均成本"), QStringLiteral("cost"), true},
      {QStringLiteral("標準成本"), QStringLiteral("scost"), true},
      {QStringLiteral("主供應商"), QStringLiteral("supno")},
      {QStringLiteral("廠商名稱"), QStringLiteral("supname")},
      {QStringLiteral("廠牌"), QStringLiteral("model")},
      {QStringLiteral("型別"), QStringLiteral("size1")},
      {QStringLiteral("條碼編號"), QStringLiteral("gbarcode")},
      {QStringLiteral("原商貨號"), QStringLiteral("sgoodno")},
      {QStringLiteral("最近入庫日"), QStringLiteral("lastin")},
      {QStringLiteral("最近出庫日"), QStringLiteral("lastout")},
      {QStringLiteral("類別"), QStringLiteral("kindno")},
  };
  return cols;
}

QStringList BrowseRows::sortItems() {
  return {QStringLiteral("貨品代號"), QStringLiteral("貨品名稱"), QStringLiteral("規格"),
          QStringLiteral("主供應商"), QStringLiteral("原廠貨號"), QStringLiteral("條碼編號")};
}

int BrowseRows::sortColumn(const QString& item) {
  static const int cols[] = {0, 1, 2, 10, 15, 14};
  const int i = static_cast<int>(sortItems().indexOf(item));
  return i < 0 ? -1 : cols[i];
}

bool BrowseRows::load(Database& db, QString* error) {
  const db::TableDef* goods = db.tableDef(QStringLiteral("goods"), QStringLiteral("ST"));
  const db::TableDef* sup = db.tableDef(QStringLiteral("sup"), QStringLiteral("ST"));
  if (!goods || !sup) {
    if (error) *error = QStringLiteral("no table goods or sup");
    return false;
  }
  QStringList sel;
  QList<const db::FieldDef*> types;
  for (const Column& c : columns()) {
    if (c.field == QLatin1String("supname")) {
      // One name per supplier code, so that a code stored twice never doubles a goods.
      sel << QStringLiteral("(SELECT MIN(s.\"supname\") FROM %1 AS s WHERE s.\"supno\" = g.\"supno\")")
                 .arg(db.qualified(*sup));
      types << sup->field(c.field);
    } else {
      sel << QStringLiteral("g.") + Database::quote(c.field);
      types << goods->field(c.field);
    }
  }
  sel << QStringLiteral("g.\"_rowid\"");
  db_ = &db;
  select_ = sel.join(QStringLiteral(", "));
  from_ = db.qualified(*goods) + QStringLiteral(" AS g");
  types_.clear();
  for (int i = 0; i < kBrowseColumns; ++i) types_ << (types[i] ? *types[i] : db::C(columns()[i].field, 50));
  const frame::Decimals d = frame::Decimals::fromSettings();
  qtyDec_ = d.qty;
  priDec_ = d.price;
  sorted_ = 0;
  if (!restart()) {
    if (error) *error = db.lastError();
    return false;
  }
  return true;
}

bool BrowseRows::restart() {
  // The first page alone: nobody counts the goods to open the window.
  chunks_.clear();
  known_ = 0;
  atEnd_ = false;
  failed_ = false;
  origin_.clear();
  headless_ = false;
  ++numbering_;
  grow(readAhead());
  return !failed_;
}

int BrowseRows::readAhead() {
  if (!db_ || atEnd_) return 0;
  if (!fetch(known_)) {
    atEnd_ = true;  // no row there, or the read failed (and said so)
    return 0;
  }
  // The rows read from known_ on, in the chunk that holds it.
  for (const Chunk& c : chunks_)
    if (known_ >= c.start && known_ < c.start + c.rows.size()) {
      const int added = c.start + static_cast<int>(c.rows.size()) - known_;
      if (c.rows.size() < kPage) atEnd_ = true;  // a short page: the last
      return added;
    }
  return 0;
}

void BrowseRows::grow(int n) { known_ += n; }

QString BrowseRows::valueExpr(const QString& column) const {
  // SQLite's text columns sort in Big5 by their own collation, which their indexes share; on
  // PostgreSQL the goods' browse indexes hold this very expression, so each page is a range of one.
  return db_->isSqlite() ? column : db_->big5Order(column);
}

QString BrowseRows::bindExpr() const {
  return db_->isSqlite() ? QStringLiteral("?") : db_->big5Order(QStringLiteral("CAST(? AS TEXT)"));
}

QString BrowseRows::keyTuple() const {
  QStringList k;
  if (sorted_ != 0) k << valueExpr(QStringLiteral("g.") + Database::quote(columns()[sorted_].field));
  k << valueExpr(QStringLiteral("g.\"goodno\"")) << QStringLiteral("g.\"_rowid\"");
  return QLatin1Char('(') + k.join(QStringLiteral(", ")) + QLatin1Char(')');
}

QString BrowseRows::bindTuple() const {
  QStringList k;
  if (sorted_ != 0) k << bindExpr();
  k << bindExpr() << QStringLiteral("?");
  return QLatin1Char('(') + k.join(QStringLiteral(", ")) + QLatin1Char(')');
}

QVariantList BrowseRows::keyOf(const QVariantList& r) const {
  // Never a null text: a null compares as unknown and would end the list there.
  auto text = [](const QVariant& v) { return QVariant(v.isNull() ? QString(QLatin1String("")) : v.toString()); };
  QVariantList k;
  if (sorted_ != 0) k << text(r.value(sorted_));
  k << text(r.value(0)) << r.value(kBrowseColumns);
  return k;
}

QString BrowseRows::orderBy(bool backwards) const {
  QStringList k;
  const QString dir = backwards ? QStringLiteral(" DESC") : QString();
  if (sorted_ != 0) k << valueExpr(QStringLiteral("g.") + Database::quote(columns()[sorted_].field)) + dir;
  k << valueExpr(QStringLiteral("g.\"goodno\"")) + dir << QStringLiteral("g.\"_rowid\"") + dir;
  return k.join(QStringLiteral(", "));
}

QString BrowseRows::pageSql(const QString& where, bool backwards, int limit, int offset) const {
  QString sql = QStringLiteral("SELECT %1 FROM %2%3 ORDER BY %4%5")
                    .arg(select_, from_, where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where,
                         orderBy(backwards), db_->limit(limit));
  if (offset > 0) sql += QStringLiteral(" OFFSET %1").arg(offset);
  return sql;
}

QStringList BrowseRows::pageStatements() const {
  if (!db_) return {};
  return {pageSql({}, false, kPage, 0), pageSql(keyTuple() + QStringLiteral(" > ") + bindTuple(), false, kPage, 0),
          pageSql(keyTuple() + QStringLiteral(" < ") + bindTuple(), true, kPage, 0),
          pageSql(valueExpr(QStringLiteral("g.") + Database::quote(columns()[sorted_].field)) + QStringLiteral(" >= ") +
                      bindExpr(),
                  false, kPage, 0)};
}

QList<QVariantList> BrowseRows::read(const QString& where, const QVariantList& binds, bool backwards, int limit,
                                     int offset) const {
  const QString sql = pageSql(where, backwards, limit, offset);
  QList<QVariantList> rows;
  if (!db_->select(sql, binds, &rows)) {
    qWarning("lookgoodbrs: %s", qPrintable(db_->lastError()));
    failed_ = true;
    return {};
  }
  if (backwards) std::reverse(rows.begin(), rows.end());
  return rows;
}

const QVariantList* BrowseRows::row(int n) const {
  if (!db_ || n < 0 || n >= known_) return nullptr;
  return fetch(n);
}

const QVariantList* BrowseRows::fetch(int n) const {
  for (const Chunk& c : chunks_)
    if (n >= c.start && n < c.start + c.rows.size()) return &c.rows[n - c.start];
  Chunk next;
  // Scrolling down or up from rows already read goes on from their key by the index; a jump
  // (the scroll bar dragged) counts its way there.
  const Chunk* before = nullptr;
  const Chunk* after = nullptr;
  for (const Chunk& c : chunks_) {
    if (!c.rows.isEmpty() && c.start + c.rows.size() == n) before = &c;
    if (!c.rows.isEmpty() && c.start > n && c.start <= n + kPage) after = &c;
  }
  if (before) {
    next.start = n;
    next.rows = read(keyTuple() + QStringLiteral(" > ") + bindTuple(), keyOf(before->rows.last()), false, kPage, 0);
  } else if (after) {
    next.start = std::max(0, after->start - kPage);
    next.rows = read(keyTuple() + QStringLiteral(" < ") + bindTuple(), keyOf(after->rows.first()), true,
                     after->start - next.start, 0);
    if (next.rows.size() < after->start - next.start) next.start = after->start - static_cast<int>(next.rows.size());
  } else {
    next.start = n / kPage * kPage;
    next.rows = origin_.isEmpty()
                    ? read({}, {}, false, kPage, next.start)
                    : read(keyTuple() + QStringLiteral(" >= ") + bindTuple(), origin_, false, kPage, next.start);
  }
  if (chunks_.size() >= 64) chunks_.clear();  // a bounded cache: far pages are read again when scrolled back to
  chunks_ << next;
  const Chunk& c = chunks_.last();
  return n >= c.start && n < c.start + c.rows.size() ? &c.rows[n - c.start] : nullptr;
}

QString BrowseRows::cell(int row, int column) const {
  const QVariantList* r = this->row(row);
  if (!r) return {};
  const QVariant& v = r->at(column);
  const db::FieldDef& t = types_[column];
  switch (t.type) {
    case db::FieldType::Numeric: {
      const bool qty = column == 5 || column == 6;  // 目前庫存, 安全庫存
      const db::Decimal n = db::toDecimal(db::fromStorage(t, v));
      const int places = qty ? qtyDec_ : priDec_;
      // A value with more decimals than the settings' shows them, as a number box does.
      return n.rounded(places) == n ? n.toString(places) : n.toString();
    }
    case db::FieldType::Date: {
      const QDate d = db::fromStorage(t, v).toDate();
      return d.isNull() ? QString() : frame::dateText(d);
    }
    default: return text::rtrim(v.toString());
  }
}

void BrowseRows::sortBy(int column) {
  if (column < 0 || column >= kBrowseColumns) return;
  sorted_ = column;
  if (db_) restart();
}

int BrowseRows::find(const QString& text) {
  if (!db_) return 0;
  const QString value = valueExpr(QStringLiteral("g.") + Database::quote(columns()[sorted_].field));
  const QString where = value + QStringLiteral(" >= ") + bindExpr();
  // The rows before the value are counted on the index, up to a limit; the page from the value
  // on is read from it, so that the grid shows it without a jump, and the list knows its rows up
  // to there.
  const QVariant before = db_->scalar(QStringLiteral("SELECT COUNT(*) FROM (SELECT 1 FROM %1 WHERE %2 < %3%4) AS b")
                                          .arg(from_, value, bindExpr(), db_->limit(countLimit_)),
                                      {text});
  if (!before.isValid()) {
    qWarning("lookgoodbrs: %s", qPrintable(db_->lastError()));
    return known_;
  }
  const int n = before.toInt();
  if (n >= countLimit_) return findFarDown(where, text);
  if (!origin_.isEmpty() || headless_) {
    // Back to the rows from the first on.
    chunks_.clear();
    known_ = 0;
    atEnd_ = false;
    origin_.clear();
    headless_ = false;
    ++numbering_;
  }
  Chunk c;
  c.start = n;
  c.rows = read(where, {text}, false, kPage, 0);
  if (c.rows.size() < kPage) atEnd_ = true;  // read to the end: every row is now known
  known_ = std::max(known_, n + static_cast<int>(c.rows.size()));
  if (chunks_.size() >= 64) chunks_.clear();
  if (!c.rows.isEmpty()) chunks_ << c;
  return n;
}

int BrowseRows::findFarDown(const QString& where, const QString& text) {
  // Far down the list: the page above the found row becomes the list's first rows, and the rows
  // above that are read when the grid scrolls up to them.
  Chunk above, from;
  above.rows = read(
      valueExpr(QStringLiteral("g.") + Database::quote(columns()[sorted_].field)) + QStringLiteral(" < ") + bindExpr(),
      {text}, true, kPage, 0);
  from.rows = read(where, {text}, false, kPage, 0);
  chunks_.clear();
  headless_ = above.rows.size() >= kPage;
  origin_ = headless_ ? keyOf(above.rows.first()) : QVariantList();
  from.start = static_cast<int>(above.rows.size());
  known_ = from.start + static_cast<int>(from.rows.size());
  atEnd_ = from.rows.size() < kPage;
  if (!above.rows.isEmpty()) chunks_ << above;
  if (!from.rows.isEmpty()) chunks_ << from;
  ++numbering_;
  return from.start;
}

int BrowseRows::readBefore() {
  before_.clear();
  if (!db_ || !headless_) return 0;
  before_ = read(keyTuple() + QStringLiteral(" < ") + bindTuple(), origin_, true, kPage, 0);
  return static_cast<int>(before_.size());
}

void BrowseRows::takeBefore() {
  if (!headless_) return;
  const int k = static_cast<int>(before_.size());
  for (Chunk& c : chunks_) c.start += k;
  if (k > 0) {
    if (chunks_.size() >= 64) chunks_.clear();
    chunks_ << Chunk{0, before_};
    origin_ = keyOf(before_.first());
    known_ += k;
  }
  if (k < kPage && !failed_) {
    // The first row of the order: the rows are numbered from it, as a scroll from the top would.
    headless_ = false;
    origin_.clear();
  }
  before_.clear();
}

}  // namespace sp::masters
