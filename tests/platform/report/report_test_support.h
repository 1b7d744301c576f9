#pragma once
// Shared pieces of the report runtime tests: the application object, scratch folders,
// sample data and readers of the files the exports write.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include "platform/report/datasource.h"
#include "platform/report/value.h"

namespace sp::report::testing {

inline QApplication& app() {
  static int argc = 1;
  static char name[] = "test_platform_report";
  static char* argv[] = {name, nullptr};
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static QApplication* a = new QApplication(argc, argv);
  return *a;
}

inline QVariant dec(const char* text) { return number(Decimal::fromString(QString::fromLatin1(text))); }

inline void writeText(const QString& path, const QString& text) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(text.toUtf8());
}

inline QByteArray readAll(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll();
}

// Runs a program and returns its standard output (empty when it cannot run).
inline QByteArray run(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  if (!p.waitForFinished(60000) || p.exitCode() != 0) return {};
  return p.readAllStandardOutput();
}

// The text of a PDF, compared without blanks: Qt's PDF text map names the blank glyph as a tab
// and some ideographs by their Kangxi radical twins (門 as U+2FA8), so the text is folded
// with NFKC and its blanks are dropped.
inline QString compact(const QString& s) {
  QString out = s.normalized(QString::NormalizationForm_KC);
  out.remove(QRegularExpression(QStringLiteral("\\s")));
  return out;
}

inline QString pdfText(const QString& pdf) {
  return compact(
      QString::fromUtf8(run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")})));
}

inline int pdfPages(const QString& pdf) {
  const QString info = QString::fromUtf8(run(QStringLiteral("pdfinfo"), {pdf}));
  for (const QString& line : info.split(QLatin1Char('\n')))
    if (line.startsWith(QLatin1String("Pages:"))) return line.mid(6).trimmed().toInt();
  return -1;
}

// One entry of a zip archive, through unzip when installed, else python's zipfile.
inline QByteArray zipEntry(const QString& zip, const QString& entry) {
  QByteArray out = run(QStringLiteral("unzip"), {QStringLiteral("-p"), zip, entry});
  if (!out.isEmpty()) return out;
  return run(
      QStringLiteral("python3"),
      {QStringLiteral("-c"),
       QStringLiteral("import sys,zipfile;sys.stdout.buffer.write(zipfile.ZipFile(sys.argv[1]).read(sys.argv[2]))"),
       zip, entry});
}

// One cell of a workbook's first sheet as the file holds it: its type ("n" a number, "s" a shared
// string, "str" ...), its value (a shared string looked up) and the number format of its style.
struct XlsxCell {
  QString type, value, format;
};
inline QMap<QString, XlsxCell> xlsxCells(const QString& book) {
  QStringList strings;
  {
    QXmlStreamReader r(zipEntry(book, QStringLiteral("xl/sharedStrings.xml")));
    QString cur;
    while (!r.atEnd()) {
      r.readNext();
      if (r.isStartElement() && r.name() == QLatin1String("si")) cur.clear();
      else if (r.isCharacters()) cur += r.text();
      else if (r.isEndElement() && r.name() == QLatin1String("si")) strings << cur;
    }
  }
  // The built-in formats a writer names by number only.
  QMap<int, QString> formats{{0, QStringLiteral("General")},  {1, QStringLiteral("0")},
                             {2, QStringLiteral("0.00")},     {3, QStringLiteral("#,##0")},
                             {4, QStringLiteral("#,##0.00")}, {49, QStringLiteral("@")}};
  QList<int> styleFormat;
  {
    QXmlStreamReader r(zipEntry(book, QStringLiteral("xl/styles.xml")));
    bool xfs = false;
    while (!r.atEnd()) {
      r.readNext();
      if (r.isStartElement() && r.name() == QLatin1String("numFmt"))
        formats[r.attributes().value(QLatin1String("numFmtId")).toInt()] =
            r.attributes().value(QLatin1String("formatCode")).toString();
      else if (r.isStartElement() && r.name() == QLatin1String("cellXfs")) xfs = true;
      else if (r.isEndElement() && r.name() == QLatin1String("cellXfs")) xfs = false;
      else if (xfs && r.isStartElement() && r.name() == QLatin1String("xf"))
        styleFormat << r.attributes().value(QLatin1String("numFmtId")).toInt();
    }
  }
  QMap<QString, XlsxCell> cells;
  QXmlStreamReader r(zipEntry(book, QStringLiteral("xl/worksheets/sheet1.xml")));
  QString ref;
  while (!r.atEnd()) {
    r.readNext();
    if (r.isStartElement() && r.name() == QLatin1String("c")) {
      ref = r.attributes().value(QLatin1String("r")).toString();
      XlsxCell& c = cells[ref];
      c.type = r.attributes().hasAttribute(QLatin1String("t")) ? r.attributes().value(QLatin1String("t")).toString()
                                                               : QStringLiteral("n");
      const int style = r.attributes().value(QLatin1String("s")).toInt();
      c.format = formats.value(styleFormat.value(style), QStringLiteral("#%1").arg(styleFormat.value(style)));
    } else if (r.isStartElement() && r.name() == QLatin1String("v") && cells.contains(ref)) {
      XlsxCell& c = cells[ref];
      c.value = r.readElementText();
      if (c.type == QLatin1String("s")) c.value = strings.value(c.value.toInt());
    }
  }
  return cells;
}
// The cells whose value is `value`, as "ref type format".
inline QStringList xlsxFind(const QMap<QString, XlsxCell>& cells, const QString& value) {
  QStringList out;
  for (auto it = cells.begin(); it != cells.end(); ++it)
    if (it->value == value) out << it.key() + QLatin1Char(' ') + it->type + QLatin1Char(' ') + it->format;
  return out;
}

// Names in a zip archive in stored order, with "name:method" (0 stored, 8 deflated).
inline QStringList zipNames(const QString& zip) {
  QString out =
      QString::fromUtf8(run(QStringLiteral("python3"),
                            {QStringLiteral("-c"),
                             QStringLiteral("import sys,zipfile\nfor i in zipfile.ZipFile(sys.argv[1]).infolist(): "
                                            "print(i.filename+':'+str(i.compress_type))"),
                             zip}));
  return out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Sales lines: two categories, numbers as exact decimals.
inline MemoryDataSource salesLines() {
  MemoryDataSource d({{QStringLiteral("kindno"), ColumnType::Text, 4, 0},
                      {QStringLiteral("goodno"), ColumnType::Text, 20, 0},
                      {QStringLiteral("tradeqty"), ColumnType::Number, 13, 3},
                      {QStringLiteral("saleprice"), ColumnType::Number, 14, 4},
                      {QStringLiteral("tamount"), ColumnType::Number, 14, 4},
                      {QStringLiteral("tradedate"), ColumnType::Date, 8, 0}});
  d.addRow({QStringLiteral("A01 "), QStringLiteral("G001"), dec("2"), dec("35.5"), dec("71.00"), QDate(2024, 5, 1)});
  d.addRow({QStringLiteral("A01 "), QStringLiteral("G002"), dec("1"), dec("0.10"), dec("0.10"), QDate(2024, 5, 1)});
  d.addRow({QStringLiteral("A01 "), QStringLiteral("G003"), dec("1"), dec("0.20"), dec("0.20"), QDate(2024, 5, 2)});
  d.addRow({QStringLiteral("B02 "), QStringLiteral("G004"), dec("3"), dec("120"), dec("360.00"), QDate(2024, 5, 3)});
  return d;
}

inline MemoryDataSource goods() {
  MemoryDataSource g(
      {{QStringLiteral("goodno"), ColumnType::Text, 20, 0}, {QStringLiteral("goodname"), ColumnType::Text, 60, 0}});
  g.addRow({QStringLiteral("G001"), QStringLiteral("珍珠奶茶")});
  g.addRow({QStringLiteral("G002"), QStringLiteral("紅茶")});
  g.addRow({QStringLiteral("G004"), QStringLiteral("雞排便當")});
  return g;  // G003 has no goods row
}

}  // namespace sp::report::testing
