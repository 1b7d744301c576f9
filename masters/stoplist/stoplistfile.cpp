#include "masters/stoplist/stoplistfile.h"

#include <QDateTime>
#include <climits>
#include <optional>
#include <utility>

#include "frame/settings/globals.h"
#include "frame/startup/startup.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/db/decimal.h"
#include "platform/dbf/dbf.h"
#include "platform/text/big5.h"

namespace sp::masters {

namespace {

constexpr int kCodeWidth = 20;
constexpr int kRemWidth = 20;
constexpr int kMaxLineNo = 99999;

const char* const kFields[] = {"line_no", "goodno", "gmark", "besdate", "eesdate", "datadate", "rem"};

bool isNumberType(char t) { return t == 'N' || t == 'F' || t == 'I' || t == 'B' || t == 'Y'; }

// A whole number from a numeric field; nullopt when it is not one.
std::optional<qint64> wholeNumber(const QVariant& v) {
  if (!v.isValid() || v.isNull()) return 0;  // a null flag: the field's empty value
  if (v.metaType() == QMetaType::fromType<db::Decimal>()) {
    const db::Decimal d = v.value<db::Decimal>();
    if (d.rounded(0) != d) return std::nullopt;
    return static_cast<qint64>(d.scaledTo(0));
  }
  if (v.typeId() == QMetaType::Double) {
    const double x = v.toDouble();
    if (x != static_cast<double>(static_cast<qint64>(x))) return std::nullopt;
    return static_cast<qint64>(x);
  }
  bool ok = false;
  const qint64 n = v.toLongLong(&ok);
  if (!ok) return std::nullopt;
  return n;
}

QDate dateOf(const QVariant& v) {
  if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().date();
  return v.toDate();
}

}  // namespace

namespace {

// The columns of the seven fields in `t`, each of a type it can be read from; the error otherwise.
QString fieldColumns(const dbf::Table& t, int (&at)[7]) {
  for (int i = 0; i < 7; ++i) {
    const QString name = QString::fromLatin1(kFields[i]);
    at[i] = t.fieldIndex(name);
    if (at[i] < 0) return QStringLiteral("no field ") + name;
    const char type = t.fields[at[i]].type;
    bool fits = false;
    switch (i) {
      case 0: fits = isNumberType(type); break;
      case 2: fits = isNumberType(type) || type == 'L'; break;
      case 1:
      case 6: fits = type == 'C' || type == 'M'; break;
      default: fits = type == 'D' || type == 'T'; break;
    }
    if (!fits) return QStringLiteral("field ") + name + QStringLiteral(" of type ") + QLatin1Char(type);
  }
  return {};
}

// A row of the file as a line of the list; the field and why it cannot be, otherwise.
std::optional<std::pair<const char*, QString>> readRow(const dbf::Row& row, const int (&at)[7], StopListRow& s) {
  using Bad = std::pair<const char*, QString>;
  const auto line = wholeNumber(row.values.value(at[0]));
  if (!line || *line < 0 || *line > kMaxLineNo) return Bad("line_no", QStringLiteral("not a line number"));
  s.lineNo = static_cast<int>(*line);
  s.goodno = text::rtrim(row.values.value(at[1]).toString());
  // A memo may hold NUL bytes; a stored text, and the list's file, cannot.
  if (s.goodno.contains(QChar(0))) return Bad("goodno", QStringLiteral("holds a NUL byte"));
  if (text::big5Width(s.goodno) > kCodeWidth) return Bad("goodno", QStringLiteral("wider than 20"));
  const QVariant g = row.values.value(at[2]);
  if (g.typeId() == QMetaType::Bool) {
    s.gmark = g.toBool() ? 1 : 0;
  } else {
    const auto mark = wholeNumber(g);
    if (!mark || *mark < INT_MIN || *mark > INT_MAX) return Bad("gmark", QStringLiteral("not a 4-byte integer"));
    s.gmark = static_cast<int>(*mark);
  }
  s.besdate = dateOf(row.values.value(at[3]));
  s.eesdate = dateOf(row.values.value(at[4]));
  s.datadate = dateOf(row.values.value(at[5]));
  s.rem = text::rtrim(row.values.value(at[6]).toString());
  if (s.rem.contains(QChar(0))) return Bad("rem", QStringLiteral("holds a NUL byte"));
  if (text::big5Width(s.rem) > kRemWidth) return Bad("rem", QStringLiteral("wider than 20"));
  return std::nullopt;
}

}  // namespace

StopListRead readStopListFile(const QString& path, db::Progress* progress) {
  StopListRead out;
  dbf::Table t;
  if (!dbf::read(path, &t, &out.error)) return out;
  int at[7];
  if (const QString why = fieldColumns(t, at); !why.isEmpty()) {
    out.error = path + QStringLiteral(": ") + why;
    return out;
  }
  if (progress) progress->stage(progress->text(), t.rows.size(), QStringLiteral("筆"));
  for (int r = 0; r < t.rows.size(); ++r) {
    if (progress && !progress->setDone(r)) {
      out.error = path + QStringLiteral(": stopped");
      out.rows.clear();
      return out;
    }
    if (t.rows[r].deleted) continue;
    StopListRow s;
    if (const auto bad = readRow(t.rows[r], at, s)) {
      out.error = path + QStringLiteral(": row ") + QString::number(r + 1) + QStringLiteral(", ") +
                  QLatin1String(bad->first) + QStringLiteral(": ") + bad->second;
      out.rows.clear();
      return out;
    }
    out.rows << s;
  }
  out.ok = true;
  return out;
}

bool writeStopListFile(const QString& path, const QList<StopListRow>& rows, QString* error) {
  dbf::Table t;
  t.version = dbf::Version::Visual;
  t.updated = QDate::currentDate();
  t.fields = {
      dbf::Field::number(QStringLiteral("line_no"), 5, 0), dbf::Field::text(QStringLiteral("goodno"), kCodeWidth),
      dbf::Field::ofType(QStringLiteral("gmark"), 'I'),    dbf::Field::ofType(QStringLiteral("besdate"), 'D'),
      dbf::Field::ofType(QStringLiteral("eesdate"), 'D'),  dbf::Field::ofType(QStringLiteral("datadate"), 'D'),
      dbf::Field::text(QStringLiteral("rem"), kRemWidth)};
  for (const StopListRow& s : rows) {
    dbf::Row r;
    r.values = {QVariant::fromValue(db::Decimal(s.lineNo)), s.goodno, s.gmark, s.besdate, s.eesdate, s.datadate, s.rem};
    t.rows << r;
  }
  return dbf::write(path, t, error);
}

bool storedStopList(db::Database& db, QList<StopListRow>* rows, QString* error) {
  auto c = db::Cursor::openTable(db, QStringLiteral("endsales"), db::Buffering::Row, error);
  if (!c) return false;
  rows->clear();
  for (bool more = c->first(); more; more = c->next()) {
    StopListRow s;
    s.lineNo = static_cast<int>(c->num(QStringLiteral("line_no")).scaledTo(0));
    s.goodno = text::rtrim(c->text(QStringLiteral("goodno")));
    s.gmark = static_cast<int>(c->integer(QStringLiteral("gmark")));
    s.besdate = c->date(QStringLiteral("besdate"));
    s.eesdate = c->date(QStringLiteral("eesdate"));
    s.datadate = c->date(QStringLiteral("datadate"));
    s.rem = text::rtrim(c->text(QStringLiteral("rem")));
    *rows << s;
  }
  return true;
}

void replaceStopList(db::Cursor& list, const QList<StopListRow>& rows) {
  while (list.first()) list.remove();
  for (const StopListRow& s : rows) {
    list.append();
    list.setValue(QStringLiteral("line_no"), s.lineNo);
    list.setValue(QStringLiteral("goodno"), s.goodno);
    list.setValue(QStringLiteral("gmark"), s.gmark);
    list.setValue(QStringLiteral("besdate"), QVariant(s.besdate));
    list.setValue(QStringLiteral("eesdate"), QVariant(s.eesdate));
    list.setValue(QStringLiteral("datadate"), QVariant(s.datadate));
    list.setValue(QStringLiteral("rem"), s.rem);
  }
  list.first();
}

QString stopListLocalPath(const QString& typed) {
  return frame::mapLegacyPath(typed, frame::PathRoots::fromEnvironment(), frame::programFolder());
}

}  // namespace sp::masters
