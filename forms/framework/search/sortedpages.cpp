#include "forms/framework/search/sortedpages.h"

#include <QDate>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTableView>
#include <utility>
#include "forms/framework/search/hitlist.h"
#include "forms/framework/search/namewalk.h"
#include "forms/framework/search/pagedsql.h"
#include "frame/data/workspace.h"
#include "frame/procedures/format.h"
#include "frame/settings/globals.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/db/values.h"
#include "platform/text/big5.h"

namespace sp::forms {

void SortedPages::use(int order) {
  if (!from_) from_ = query.from;
  order_ = order;
  query.keys = orders[order].keys;
  query.from = *from_ + orders[order].join;
  query.walk = orders[order].walk;
}

void SortedPages::openOn(const QString& condition, const QVariantList& binds) { opening_ = {condition, binds}; }

bool SortedPages::sortBy(int order, db::Cursor& rows, QString* error) {
  if (order < 0 || order >= orders.size()) return false;
  use(order);
  if (query.walk) query.walk->forget();  // a new sort reads the list afresh
  if (opening_) {
    const auto [condition, binds] = *std::exchange(opening_, std::nullopt);
    QString err;
    locate(condition, binds, rows, &err);
    if (error) *error = err;
    return err.isEmpty();
  }
  query.restart();
  rows.revertAll();
  return query.readPage(rows, error) >= 0;
}

int SortedPages::readAround(const QVariantList& from, db::Cursor& rows, QString* error) {
  if (from.isEmpty()) query.startAtEnd();
  else query.startAt(from);
  rows.revertAll();
  if (query.readPage(rows, error) < 0) return -1;
  const int found = rows.count();
  const int before = query.readPageBefore(rows, error);
  if (before < 0 || found == 0) {
    // Past the last row: none is current.
    rows.last();
    rows.next();
    return -1;
  }
  rows.go(before);
  return before;
}

int SortedPages::find(const QString& text, db::Cursor& rows, QString* error) {
  const QString t = text.trimmed();
  if (t.isEmpty()) {
    if (!sortBy(order_, rows, error)) return -1;
    return rows.isEmpty() ? -1 : 0;
  }
  const Order& o = orders.value(order_);
  const QVariant bound = o.bound ? o.bound(t) : QVariant(t);
  if (bound.typeId() == QMetaType::QVariantList) return readAround(bound.toList(), rows, error);
  return readAround(bound.isValid() ? QVariantList{bound} : QVariantList(), rows, error);
}

int SortedPages::locate(const QString& condition, const QVariantList& binds, db::Cursor& rows, QString* error) {
  if (order_ >= 0 && order_ < orders.size()) use(order_);
  const QVariantList keys = query.keysWhere(condition, binds, error);
  if (keys.isEmpty()) {
    sortBy(order_, rows, error);
    return -1;
  }
  return readAround(keys, rows, error);
}

SortedPages::Order shownDateOrder(const QString& stored, const QList<PagedQuery::Key>& rest) {
  const frame::DateMode mode = frame::globals().dateMode;
  SortedPages::Order o;
  if (mode == frame::DateMode::Roc || mode == frame::DateMode::Ymd) {
    // The text grows with the date: the stored date (as the index holds it) orders the list, and
    // a typed text is bound by the first date whose text is not before it.
    o.keys = QList<PagedQuery::Key>{{stored, false}} + rest;
    o.bound = [mode](const QString& typed) -> QVariant {
      const QByteArray want = text::toBig5(typed);
      auto before = [&](qint64 day) { return text::toBig5(frame::dateText(QDate::fromJulianDay(day), mode)) < want; };
      qint64 lo = QDate(mode == frame::DateMode::Roc ? 1912 : 1000, 1, 1).toJulianDay();
      qint64 hi = QDate(9999, 12, 31).toJulianDay();
      if (before(hi)) return {};
      while (lo < hi) {
        const qint64 mid = lo + (hi - lo) / 2;
        if (before(mid)) lo = mid + 1;
        else hi = mid;
      }
      return QDate::fromJulianDay(lo).toString(Qt::ISODate);
    };
    return o;
  }
  // Month or day first: the text itself, as the stored "yyyy-mm-dd" makes it; the same expression
  // as the shown-date index of the table, where it has one for this form.
  const db::ShownDates form = mode == frame::DateMode::Mdy ? db::ShownDates::MonthFirst : db::ShownDates::DayFirst;
  o.keys = QList<PagedQuery::Key>{{db::shownDateText(stored, form), false}} + rest;
  return o;
}

SortedPages::Order nameOrder(db::Database& db, const db::TableDef& master, const QString& codeField,
                             const QString& nameField, const QString& codeExpr, const QList<PagedQuery::Key>& rest,
                             const db::TableDef* rows) {
  SortedPages::Order o;
  // The walk reads the rows itself: the key expressions only name what each key holds.
  o.keys = QList<PagedQuery::Key>{{QStringLiteral("1"), false},
                                  {QStringLiteral("x.") + db::Database::quote(nameField), true},
                                  {codeExpr, true}} +
           rest;
  o.walk = std::make_shared<NameWalk>(db, master, codeField, nameField, codeExpr, rows);
  o.bound = [](const QString& text) -> QVariant { return QVariantList{1, text}; };
  return o;
}

}  // namespace sp::forms
