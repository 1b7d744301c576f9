/*
 * Turns short textual definitions into tables, tags, indexes and views, and answers lookups on
 * them. The builder methods append to a TableDef and return it for chaining; they assert that the
 * fields they name exist, so fields go in before the tags, indexes and orders over them. A tag
 * expression is parsed once into parts, from which tagKey builds a row's key and pageOrderIndexes
 * judges whether a tag already serves an order. Field lookups go through a name map built on first
 * use, and the shown date form is one atomic value for the whole process.
 */
#include "platform/db/schema.h"

#include <atomic>

#include <QDate>
#include <QRegularExpression>
#include <QSet>

#include "platform/db/values.h"
#include "platform/text/big5.h"

namespace sp::db {

QString FieldDef::typeText() const {
  switch (type) {
    case FieldType::Char: return QStringLiteral("C(%1)").arg(width);
    case FieldType::Numeric:
      // Zero decimals are left out, so N(6,0) reads "N(6)", which parse takes back to the same
      // field.
      return decimals > 0 ? QStringLiteral("N(%1,%2)").arg(width).arg(decimals) : QStringLiteral("N(%1)").arg(width);
    case FieldType::Integer: return QStringLiteral("I");
    case FieldType::Date: return QStringLiteral("D");
    case FieldType::DateTime: return QStringLiteral("T");
    case FieldType::Logical: return QStringLiteral("L");
    case FieldType::Memo: return QStringLiteral("M");
    case FieldType::Double: return QStringLiteral("B");
  }
  return {};
}

std::optional<FieldDef> FieldDef::parse(const QString& definition) {
  static const QRegularExpression re(
      QStringLiteral(
          R"(^\s*([A-Za-z_][A-Za-z0-9_]*)\s+([CNIDTLMBY])\s*(?:\(\s*(\d+)\s*(?:,\s*(\d+)\s*)?\))?\s*(null)?\s*$)"),
      QRegularExpression::CaseInsensitiveOption);
  auto m = re.match(definition);
  if (!m.hasMatch()) return std::nullopt;
  FieldDef f;
  f.name = m.captured(1).toLower();
  const QChar t = m.captured(2).toUpper().at(0);
  // A missing group captures as empty text and toInt makes it 0: "amo N(6)" gets 0 decimals, while
  // "code C" gets width 0 and is refused below.
  const int w = m.captured(3).toInt();
  const int d = m.captured(4).toInt();
  f.nullable = !m.captured(5).isEmpty();
  switch (t.unicode()) {
    case 'C':
      if (w <= 0 || w > 254) return std::nullopt;
      f.type = FieldType::Char, f.width = w;
      break;
    case 'N':
      // The decimals must stay below the width: N(4,3) passes and N(4,4) is refused.
      if (w <= 0 || w > 20 || d >= w) return std::nullopt;
      f.type = FieldType::Numeric, f.width = w, f.decimals = d;
      break;
    // Y has no field type of its own and becomes N(20,4), whatever width was written.
    case 'Y': f.type = FieldType::Numeric, f.width = 20, f.decimals = 4; break;
    // From here on a written width is matched but not kept, and width stays 0; the makers below
    // fill in 1, 4 or 8 instead.
    case 'I': f.type = FieldType::Integer; break;
    case 'D': f.type = FieldType::Date; break;
    case 'T': f.type = FieldType::DateTime; break;
    case 'L': f.type = FieldType::Logical; break;
    case 'M': f.type = FieldType::Memo; break;
    case 'B': f.type = FieldType::Double; break;
    default: return std::nullopt;
  }
  return f;
}

FieldDef C(const QString& name, int width) { return {name, FieldType::Char, width, 0, false}; }
FieldDef N(const QString& name, int width, int decimals) { return {name, FieldType::Numeric, width, decimals, false}; }
FieldDef I(const QString& name) { return {name, FieldType::Integer, 4, 0, false}; }
FieldDef D(const QString& name) { return {name, FieldType::Date, 8, 0, false}; }
FieldDef T(const QString& name) { return {name, FieldType::DateTime, 8, 0, false}; }
FieldDef L(const QString& name) { return {name, FieldType::Logical, 1, 0, false}; }
FieldDef M(const QString& name) { return {name, FieldType::Memo, 4, 0, false}; }
FieldDef B(const QString& name) { return {name, FieldType::Double, 8, 0, false}; }

// Each piece between plus signs must match one form whole; a single unreadable or empty piece
// refuses the entire expression. "tradeno+STR(pkno,5,0)" gives a Plain part for tradeno and a Str
// part for pkno with width 5 and 0 decimals.
std::optional<QList<TagPart>> TagDef::parseExpression(const QString& expression) {
  QList<TagPart> parts;
  static const QRegularExpression strRe(
      QStringLiteral(R"(^STR\s*\(\s*([A-Za-z_][A-Za-z0-9_]*)\s*(?:,\s*(\d+)\s*(?:,\s*(\d+)\s*)?)?\)$)"),
      QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression fnRe(QStringLiteral(R"(^(DTOS|UPPER)\s*\(\s*([A-Za-z_][A-Za-z0-9_]*)\s*\)$)"),
                                       QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression fieldRe(QStringLiteral(R"(^[A-Za-z_][A-Za-z0-9_]*$)"));
  for (QString piece : expression.split(QLatin1Char('+'))) {
    piece = piece.trimmed();
    TagPart p;
    if (auto m = strRe.match(piece); m.hasMatch()) {
      p.kind = TagPart::Str;
      p.field = m.captured(1).toLower();
      // STR(pkno) without a width gets 10 characters and no decimals.
      p.width = m.captured(2).isEmpty() ? 10 : m.captured(2).toInt();
      p.decimals = m.captured(3).toInt();
    } else if (auto m2 = fnRe.match(piece); m2.hasMatch()) {
      p.kind = m2.captured(1).compare(QLatin1String("DTOS"), Qt::CaseInsensitive) == 0 ? TagPart::Dtos : TagPart::Upper;
      p.field = m2.captured(2).toLower();
    } else if (fieldRe.match(piece).hasMatch()) {
      p.field = piece.toLower();
    } else {
      return std::nullopt;
    }
    parts.append(p);
  }
  if (parts.isEmpty()) return std::nullopt;
  return parts;
}

QString tagKey(const TableDef& table, const TagDef& tag, const std::function<QVariant(const QString& field)>& value) {
  QString key;
  for (const TagPart& p : tag.parts) {
    const FieldDef* f = table.field(p.field);
    const QVariant v = value(p.field);
    switch (p.kind) {
      case TagPart::Str: {
        QString s = toDecimal(v).rounded(p.decimals).toString(p.decimals);
        // Every STR part takes exactly its width, so later parts keep their place: with
        // STR(pkno,5,0), 12 becomes three blanks and "12", and 123456 becomes five asterisks.
        key += s.size() > p.width ? QString(p.width, QLatin1Char('*')) : s.rightJustified(p.width, QLatin1Char(' '));
        break;
      }
      case TagPart::Dtos: {
        const QDate d = v.toDate();
        // Eight blanks keep the key's length and sort before any digits, which puts the empty date
        // first.
        key += d.isValid() ? d.toString(QStringLiteral("yyyyMMdd")) : QString(8, QLatin1Char(' '));
        break;
      }
      case TagPart::Upper:
      case TagPart::Plain: {
        QString s = toText(v);
        if (p.kind == TagPart::Upper) s = s.toUpper();
        // Only Char fields are padded, to their declared width and after the change to capitals,
        // so that the next part starts at the same place in every key. Text of other types, or of
        // a field the table lacks, is added as it is.
        key += f && f->type == FieldType::Char ? text::big5Pad(s, f->width) : s;
        break;
      }
    }
  }
  return key;
}

int TableDef::FieldIndex::find(const QList<FieldDef>& fields, const QString& f) const {
  // The acquire load pairs with the release store below: a thread that sees the matching count
  // also sees the finished map and needs no lock. The count is tested again under the lock because
  // another thread may have built the map meanwhile. The starting value of -1 matches no count, so
  // even a table without fields builds once.
  if (built_.load(std::memory_order_acquire) != fields.size()) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (built_.load(std::memory_order_relaxed) != fields.size()) {
      map_.clear();
      // If two fields share a name, the later position replaces the earlier one.
      for (int i = 0; i < fields.size(); ++i) map_.insert(fields[i].name.toLower(), i);
      built_.store(fields.size(), std::memory_order_release);
    }
  }
  auto it = map_.constFind(f);
  if (it == map_.constEnd()) it = map_.constFind(f.toLower());
  return it == map_.constEnd() ? -1 : *it;
}

int TableDef::fieldIndex(const QString& f) const { return index_.find(fields, f); }

const FieldDef* TableDef::field(const QString& n) const {
  int i = fieldIndex(n);
  // The pointer leads into the fields list, so adding a field may leave it dangling; fetch it once
  // the table is complete.
  return i < 0 ? nullptr : &fields[i];
}

const TagDef* TableDef::tag(const QString& n) const {
  for (const auto& t : tags)
    if (t.name.compare(n, Qt::CaseInsensitive) == 0) return &t;
  return nullptr;
}

TableDef& TableDef::addTag(const QString& tagName, const QString& expression, TagKind kind, bool filterDeleted) {
  TagDef t;
  t.name = tagName.toLower();
  t.expression = expression;
  t.kind = kind;
  t.filterDeleted = filterDeleted || kind != TagKind::Regular;
  auto parts = TagDef::parseExpression(expression);
  Q_ASSERT_X(parts, "TableDef::addTag", qPrintable(expression));
  // Where assertions are compiled out, an expression that does not parse still adds the tag, with
  // its text but no parts.
  if (parts) {
    for (const auto& p : *parts) {
      Q_ASSERT_X(fieldIndex(p.field) >= 0, "TableDef::addTag", qPrintable(name + QLatin1Char('.') + p.field));
    }
    t.parts = *parts;
  }
  tags.append(t);
  return *this;
}

TableDef& TableDef::addListOrder(const QString& f) { return addPageOrder({f}); }

TableDef& TableDef::addShownDateOrder(const QString& date, const QString& number) {
  Q_ASSERT_X(fieldIndex(date) >= 0 && fieldIndex(number) >= 0, "TableDef::addShownDateOrder", qPrintable(name));
  shownDateOrders.append({date.toLower(), number.toLower()});
  return *this;
}

TableDef& TableDef::addStrayCodes(const QString& field, const QString& master, const QString& masterField) {
  // Only the local field can be checked here, as the master is known just by name. The side
  // table's name needs the table's own name set beforehand: field custno of outp gives
  // "outp__strays_custno".
  Q_ASSERT_X(fieldIndex(field) >= 0, "TableDef::addStrayCodes", qPrintable(name + QLatin1Char('.') + field));
  strayCodes.append(
      {field.toLower(), master.toLower(), masterField.toLower(), name + QStringLiteral("__strays_") + field.toLower()});
  return *this;
}

const StrayCodes* TableDef::strays(const QString& f) const {
  for (const StrayCodes& s : strayCodes)
    if (s.field.compare(f, Qt::CaseInsensitive) == 0) return &s;
  return nullptr;
}

namespace {
// Zero is ShownDates::Calendar, the form in force until setShownDates is called.
std::atomic<int> shownForm{0};
}  // namespace

void setShownDates(ShownDates form) { shownForm = static_cast<int>(form); }
ShownDates shownDates() { return static_cast<ShownDates>(shownForm.load()); }

QString shownDateText(const QString& stored, ShownDates form) {
  if (form == ShownDates::Calendar) return stored;
  // The pieces are cut by position from "yyyy-mm-dd": '2024-03-05' gives '03/05/2024' month first
  // and '05/03/2024' day first.
  const QString y = QStringLiteral("substr(%1, 1, 4)").arg(stored), m = QStringLiteral("substr(%1, 6, 2)").arg(stored),
                d = QStringLiteral("substr(%1, 9, 2)").arg(stored);
  const QString slash = QStringLiteral(" || '/' || ");
  const QString shown = form == ShownDates::MonthFirst ? m + slash + d + slash + y : d + slash + m + slash + y;
  // Without the CASE an empty date would show as two bare slashes. The two-argument arg() fills
  // both places in one pass, so a percent sign within the inserted SQL is not taken for a place.
  return QStringLiteral("(CASE WHEN %1 = '' THEN '' ELSE %2 END)").arg(stored, shown);
}

QString shownDatesTag(ShownDates form) {
  // Calendar would give "dm" as well, so callers must set that form aside first.
  return form == ShownDates::MonthFirst ? QStringLiteral("md") : QStringLiteral("dm");
}

TableDef& TableDef::addPageOrder(const QStringList& fields) {
  QStringList lower;
  for (const QString& f : fields) {
    Q_ASSERT_X(fieldIndex(f) >= 0, "TableDef::addPageOrder", qPrintable(name + QLatin1Char('.') + f));
    lower << f.toLower();
  }
  pageOrders.append(lower);
  return *this;
}

QList<std::pair<QString, QStringList>> TableDef::pageOrderIndexes(bool sqlite) const {
  QList<std::pair<QString, QStringList>> out;
  for (const QStringList& o : pageOrders) {
    bool served = false;
    for (const TagDef& t : tags) {
      // On PostgreSQL no tag counts as serving, so every page order gets its index. On SQLite a
      // tag serves only with the same plain fields in the same sequence: for the order custno,
      // tradeno the tag "custno+tradeno" will do, but "tradeno+custno" or "custno+UPPER(tradeno)"
      // leaves the index "outp__custno_tradeno" to be made.
      if (!sqlite || t.parts.size() != o.size()) continue;
      bool same = true;
      for (int i = 0; i < o.size() && same; ++i)
        same = t.parts[i].kind == TagPart::Plain && t.parts[i].field.compare(o[i], Qt::CaseInsensitive) == 0;
      served = served || same;
    }
    if (!served) out.append({name + QStringLiteral("__") + o.join(QLatin1Char('_')), o});
  }
  return out;
}

TableDef& TableDef::addIndex(const QString& indexName, const QString& fieldList, bool big5, bool sqliteToo) {
  // The list is split without trimming, so blanks around a plus sign would become part of a field
  // name.
  IndexDef d{indexName.toLower(), fieldList.split(QLatin1Char('+')), big5, sqliteToo};
  for (const QString& f : d.fields)
    Q_ASSERT_X(fieldIndex(f) >= 0, "TableDef::addIndex", qPrintable(name + QLatin1Char('.') + f));
  indexes.append(d);
  return *this;
}

TableDef& TableDef::addPieceIndex(const QString& indexName, const QString& fieldName) {
  Q_ASSERT_X(fieldIndex(fieldName) >= 0, "TableDef::addPieceIndex", qPrintable(name + QLatin1Char('.') + fieldName));
  IndexDef d{indexName.toLower(), {fieldName}};
  d.pieces = true;
  indexes.append(d);
  return *this;
}

const IndexDef* TableDef::pieceIndex(const QString& fieldName) const {
  // value(0) yields an empty string for an index without fields, where plain indexing would go out
  // of range.
  for (const IndexDef& d : indexes)
    if (d.pieces && d.fields.value(0).compare(fieldName, Qt::CaseInsensitive) == 0) return &d;
  return nullptr;
}

int ViewDef::columnIndex(const QString& column) const {
  for (int i = 0; i < columns.size(); ++i)
    if (columns[i].name.compare(column, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

QStringList ViewDef::parameters() const {
  // One dotted part belongs to the name, so "?outp_v.tradeno" is a single parameter. Spellings
  // that differ only in case count as one, kept as first written.
  static const QRegularExpression re(QStringLiteral(R"(\?([A-Za-z_][A-Za-z0-9_]*(?:\.[A-Za-z_][A-Za-z0-9_]*)?))"));
  QStringList out;
  auto it = re.globalMatch(filter);
  while (it.hasNext()) {
    QString p = it.next().captured(1);
    if (!out.contains(p, Qt::CaseInsensitive)) out.append(p);
  }
  // The macro needs these two parameters although the filter's text does not show them with a
  // question mark; they go last unless already named.
  if (filter.contains(QLatin1String("DATAGROUP("))) {
    for (const char* g : {"_xdtgmark", "_xdtglist"})
      if (!out.contains(QLatin1String(g), Qt::CaseInsensitive)) out.append(QLatin1String(g));
  }
  return out;
}

QStringList ViewDef::keyColumns() const {
  QStringList out;
  for (const auto& c : columns)
    if (c.key) out.append(c.name);
  return out;
}

QList<ViewColumn> allColumns(const TableDef& table, bool updatable, const QStringList& keys) {
  QList<ViewColumn> out;
  for (const auto& f : table.fields) {
    ViewColumn c;
    c.name = f.name;
    c.table = table.name;
    c.field = f.name;
    c.updatable = updatable;
    // Keys match in any case, and a key that names no field of the table is passed over silently.
    c.key = keys.contains(f.name, Qt::CaseInsensitive);
    out.append(c);
  }
  return out;
}

}  // namespace sp::db
