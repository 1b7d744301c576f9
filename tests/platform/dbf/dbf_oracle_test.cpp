// Table files against a second implementation, Debian's python3-dbf: each side writes, the other
// reads, for versions 03, F5 and 30, with memos, Big5 text, empty dates and deleted rows.
// The oracle is a test dependency (scripts/install-deps): when it is missing these tests fail.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include "platform/db/decimal.h"
#include "platform/dbf/dbf.h"

using namespace sp;
using sp::db::Decimal;

namespace {

// Runs the oracle with Debian's own Python; false with what went wrong.
bool runOracle(const QStringList& args, const QByteArray& input, QByteArray* out, QString* err) {
  // The script path is the DBF_ORACLE macro, which the build must define as a string literal
  // because QStringLiteral takes nothing else. The caller's arguments follow it.
  QProcess p;
  p.start(QStringLiteral("/usr/bin/python3"), QStringList{QStringLiteral(DBF_ORACLE)} + args);
  if (!p.waitForStarted(10000)) {
    *err = QStringLiteral("/usr/bin/python3 does not start (scripts/install-deps installs python3-dbf)");
    return false;
  }
  p.write(input);
  // Closing the channel gives the script its end of input once the bytes are through; a script
  // that reads to the end would otherwise wait until the time limit.
  p.closeWriteChannel();
  // A run of over a minute and a non-zero exit both count as failure, and the script's error
  // output becomes the message. A process still running is killed when p is destroyed.
  if (!p.waitForFinished(60000) || p.exitCode() != 0) {
    *err = QString::fromUtf8(p.readAllStandardError());
    return false;
  }
  *out = p.readAllStandardOutput();
  return true;
}

// One table described twice: specs for the oracle, fields for our side. Both must list the same
// columns in the same order, since the values of a row are matched to fields by position.
struct Case {
  const char* name;
  const char* pyType;
  dbf::Version version;
  const char* specs;  // python3-dbf field specs
  QList<dbf::Field> fields;
  // Numbers, dates and times travel as text behind a two-character tag, such as "N:99999999.999",
  // so no number passes through a JSON double. Text and logicals go untagged, and a JSON null is a
  // blank.
  QJsonArray rows;  // oracle rows: {"deleted", "values"}
};

QJsonObject row(bool deleted, QJsonArray values) { return QJsonObject{{"deleted", deleted}, {"values", values}}; }

// Six two-byte characters and a comma, forty times over, come to at least 520 bytes in Big5. The
// line break checks that CR LF comes through unchanged.
const QString kLongMemo = QString(QStringLiteral("長篇備註內容,")).repeated(40) + QStringLiteral("\r\n第二行 end");

QList<Case> cases() {
  using F = dbf::Field;
  // The later versions append to these five, so their rows begin with the same values.
  // 99999999.999 fills AMT to its last byte: eight digits, the point and three decimals make 12.
  const QList<F> base{F::text("NAME", 12), F::number("AMT", 12, 3), F{"QTY", 'F', 10, 2, false},
                      F::ofType("DDATE", 'D'), F::ofType("OK", 'L')};
  QList<Case> out;
  out.append(Case{"03", "db3", dbf::Version::Dbase3, "name C(12); amt N(12,3); qty F(10,2); ddate D; ok L", base,
                  QJsonArray{row(false, {"中文字測試", "N:-1234.567", "N:12.5", "D:2021-01-15", true}),
                             row(true, {"刪除的列", "N:0.5", "N:0", QJsonValue(), false}),
                             row(false, {"ABC", "N:99999999.999", "N:-0.25", "D:1999-12-31", false})}});
  QList<F> fox = base;
  fox.append(F::ofType("NOTE", 'M'));
  // Index 5 is NOTE, just after the five base fields. This version gets ten bytes for the memo's
  // block number, where the version 30 case keeps the width that ofType gives.
  fox[5].width = 10;
  out.append(Case{"F5", "fp", dbf::Version::Fox2, "name C(12); amt N(12,3); qty F(10,2); ddate D; ok L; note M", fox,
                  QJsonArray{row(false, {"中文字測試", "N:-1234.567", "N:12.5", "D:2021-01-15", true, "備註 中文"}),
                             row(true, {"刪除的列", "N:0.5", "N:0", QJsonValue(), false, ""}),
                             row(false, {"ABC", "N:99999999.999", "N:-0.25", "D:1999-12-31", false, kLongMemo})}});
  QList<F> vis = base;
  vis.append(F::ofType("NOTE", 'M'));
  vis.append(F::ofType("CNT", 'I'));
  vis.append(F::ofType("STAMP", 'T'));
  vis.append(F{"RATE", 'B', 8, 2, false});
  out.append(
      Case{"30", "vfp", dbf::Version::Visual,
           "name C(12); amt N(12,3); qty F(10,2); ddate D; ok L; note M; cnt I; stamp T; rate B", vis,
           QJsonArray{row(false, {"中文字測試", "N:-1234.567", "N:12.5", "D:2021-01-15", true, "備註 中文",
                                  "N:-2147483647", "T:2021-01-02T03:04:05", "N:1.25"}),
                      row(true, {"刪除的列", "N:0.5", "N:0", QJsonValue(), false, "", "N:7", QJsonValue(), "N:0"}),
                      row(false, {"ABC", "N:99999999.999", "N:-0.25", "D:1999-12-31", false, kLongMemo, "N:2147483646",
                                  "T:1999-12-31T23:59:59", "N:-3.5"})}});
  return out;
}

// One form for the values of both sides: numbers as exact decimals, empties as their blanks
// (python3-dbf reads a blank number, date or logical as None).
QString canon(char type, const QJsonValue& v) {
  // Both the expected rows and the oracle's answers pass through here. mid(2) drops the tag, so
  // "N:12.5" becomes 12.5. The comparison is of text, so it needs Decimal to print 12.5 and a
  // stored 12.50 alike.
  switch (type) {
    case 'N':
    case 'F':
    case 'I':
    case 'B':
    case 'Y': return v.isNull() ? QStringLiteral("0") : Decimal::fromString(v.toString().mid(2)).toString();
    case 'D':
    case 'T': return v.isNull() ? QString() : v.toString().mid(2);
    case 'L': return v.toBool() ? QStringLiteral("T") : QStringLiteral("F");
    default: return v.toString();
  }
}

// The same for values from our reader. Each branch must give the text its JSON counterpart gives:
// an invalid date becomes an empty text, just as a null does there.
QString canon(char type, const QVariant& v) {
  switch (type) {
    case 'N':
    case 'F':
    case 'Y': return v.value<Decimal>().toString();
    case 'I': return QString::number(v.toInt());
    case 'B': return Decimal::fromDouble(v.toDouble(), 10).toString();
    case 'D': return v.toDate().isValid() ? v.toDate().toString(Qt::ISODate) : QString();
    case 'T': return v.toDateTime().isValid() ? v.toDateTime().toString(Qt::ISODate) : QString();
    case 'L': return v.toBool() ? QStringLiteral("T") : QStringLiteral("F");
    default: return v.toString();
  }
}

// Turns an oracle value into the type our writer is given for the field. A null becomes a typed
// blank and not an invalid QVariant, because an invalid value means null and these fields are not
// nullable.
QVariant toValue(char type, const QJsonValue& v) {
  if (v.isNull()) {
    switch (type) {
      case 'D': return QDate();
      case 'T': return QDateTime();
      case 'L': return false;
      case 'C':
      case 'M': return QString();
      default: return QVariant::fromValue(Decimal(0));
    }
  }
  // A logical is a JSON bool, for which this text is empty; its branch therefore reads v itself.
  const QString s = v.toString();
  switch (type) {
    case 'N':
    case 'F':
    case 'Y': return QVariant::fromValue(Decimal::fromString(s.mid(2)));
    case 'I': return s.mid(2).toInt();
    case 'B': return s.mid(2).toDouble();
    case 'D': return QDate::fromString(s.mid(2), Qt::ISODate);
    case 'T': return QDateTime::fromString(s.mid(2), Qt::ISODate);
    case 'L': return v.toBool();
    default: return s;
  }
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Case.
// Without it a failing parameter is printed as raw bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << "version " << c.name; }

class Oracle : public ::testing::TestWithParam<Case> {
 protected:
  QTemporaryDir dir;
  QString path(const QString& n) const { return dir.filePath(n); }
};

TEST_P(Oracle, TheOracleWritesWeRead) {
  const Case c = GetParam();
  const QString file = path(QStringLiteral("py%1.dbf").arg(c.name));
  QByteArray out;
  QString err;
  const QJsonObject request{{"type", c.pyType}, {"specs", c.specs}, {"rows", c.rows}};
  ASSERT_TRUE(runOracle({"write", file}, QJsonDocument(request).toJson(), &out, &err)) << err.toStdString();

  dbf::Table t;
  ASSERT_TRUE(dbf::read(file, &t, &err)) << err.toStdString();
  EXPECT_EQ(t.version, c.version);
  ASSERT_EQ(t.fields.size(), c.fields.size());
  for (int i = 0; i < c.fields.size(); ++i) {
    EXPECT_EQ(t.fields[i].name, c.fields[i].name);
    EXPECT_EQ(t.fields[i].type, c.fields[i].type);
    // A memo column holds only a reference into the memo file, so its width is left out of the
    // comparison.
    if (c.fields[i].type != 'M') {
      EXPECT_EQ(t.fields[i].width, c.fields[i].width) << c.fields[i].name.toStdString();
    }
  }
  // Deleted rows are part of the count: the reader must hand them over with their mark instead of
  // skipping them.
  ASSERT_EQ(t.rows.size(), c.rows.size());
  for (int r = 0; r < c.rows.size(); ++r) {
    const QJsonObject want = c.rows[r].toObject();
    EXPECT_EQ(t.rows[r].deleted, want["deleted"].toBool()) << r;
    const QJsonArray vals = want["values"].toArray();
    // The name is looked up in lower case although the field is stored in upper case, so this also
    // checks that lookup ignores case.
    for (int i = 0; i < c.fields.size(); ++i)
      EXPECT_EQ(canon(c.fields[i].type, t.value(r, c.fields[i].name.toLower())), canon(c.fields[i].type, vals[i]))
          << "row " << r + 1 << " field " << c.fields[i].name.toStdString();
  }
}

TEST_P(Oracle, WeWriteTheOracleReads) {
  const Case c = GetParam();
  dbf::Table t;
  t.version = c.version;
  t.fields = c.fields;
  for (const QJsonValue& rv : c.rows) {
    const QJsonObject o = rv.toObject();
    dbf::Row r;
    r.deleted = o["deleted"].toBool();
    const QJsonArray vals = o["values"].toArray();
    for (int i = 0; i < c.fields.size(); ++i) r.values.append(toValue(c.fields[i].type, vals[i]));
    t.rows.append(r);
  }
  const QString file = path(QStringLiteral("cc%1.dbf").arg(c.name));
  QString err;
  ASSERT_TRUE(dbf::write(file, t, &err)) << err.toStdString();
  QByteArray out;
  ASSERT_TRUE(runOracle({"read", file}, {}, &out, &err)) << err.toStdString();
  const QJsonObject got = QJsonDocument::fromJson(out).object();
  // The enumerators' own numbers are compared with the version the oracle reports, so renumbering
  // dbf::Version breaks this check.
  EXPECT_EQ(got["version"].toInt(), int(c.version));
  const QJsonArray fields = got["fields"].toArray();
  ASSERT_EQ(fields.size(), c.fields.size());
  for (int i = 0; i < c.fields.size(); ++i) {
    // The oracle's names are raised to upper case first; only their letters count here, not their
    // case.
    EXPECT_EQ(fields[i].toArray()[0].toString().toUpper(), c.fields[i].name);
    EXPECT_EQ(fields[i].toArray()[1].toString(), QString(QChar(c.fields[i].type)));
  }
  const QJsonArray rows = got["rows"].toArray();
  ASSERT_EQ(rows.size(), c.rows.size());
  for (int r = 0; r < rows.size(); ++r) {
    const QJsonObject g = rows[r].toObject(), want = c.rows[r].toObject();
    EXPECT_EQ(g["deleted"].toBool(), want["deleted"].toBool()) << r;
    for (int i = 0; i < c.fields.size(); ++i)
      EXPECT_EQ(canon(c.fields[i].type, g["values"].toArray()[i]), canon(c.fields[i].type, want["values"].toArray()[i]))
          << "row " << r + 1 << " field " << c.fields[i].name.toStdString();
  }
}

// The instances are named V03, VF5 and V30. GoogleTest needs these names to be unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Versions, Oracle, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<Case>& i) { return std::string("V") + i.param.name; });

// A text cut to its field by our writer never leaves half a character for another reader.
TEST(OracleCut, Big5CutReadsWhole) {
  // The three characters take six bytes in Big5. Five bytes would hold two of them and a lone lead
  // byte, which must not reach the file.
  QTemporaryDir dir;
  dbf::Table t;
  t.fields = {dbf::Field::text("NAME", 5)};
  dbf::Row r;
  r.values = {QStringLiteral("中文字")};
  t.rows = {r};
  QString err;
  ASSERT_TRUE(dbf::write(dir.filePath("cut.dbf"), t, &err)) << err.toStdString();
  QByteArray out;
  ASSERT_TRUE(runOracle({"read", dir.filePath("cut.dbf")}, {}, &out, &err)) << err.toStdString();
  EXPECT_EQ(QJsonDocument::fromJson(out).object()["rows"].toArray()[0].toObject()["values"].toArray()[0].toString(),
            QStringLiteral("中文"));
}

}  // namespace
