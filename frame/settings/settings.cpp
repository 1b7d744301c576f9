#include "frame/settings/settings.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>
#include <QStringDecoder>

#include "frame/messages/msgbox.h"
#include "frame/settings/globals.h"
#include "platform/text/big5.h"

namespace sp::frame {

StoredValue StoredValue::ofText(const QString& v) {
  StoredValue s;
  s.type = Type::Text;
  s.text = v;
  return s;
}

StoredValue StoredValue::ofNumber(const db::Decimal& v) {
  StoredValue s;
  s.type = Type::Number;
  s.number = v;
  return s;
}

StoredValue StoredValue::ofDate(const QDate& v) {
  StoredValue s;
  s.type = Type::Date;
  s.date = v;
  return s;
}

StoredValue StoredValue::ofLogical(bool v) {
  StoredValue s;
  s.type = Type::Logical;
  s.logical = v;
  return s;
}

StoredValue StoredValue::ofArray(int rows, int cols, const QList<StoredValue>& elements) {
  StoredValue s;
  s.type = Type::Array;
  s.rows = rows;
  s.cols = cols;
  s.elements = elements;
  return s;
}

bool StoredValue::operator==(const StoredValue& o) const {
  if (type != o.type) return false;
  switch (type) {
    case Type::Text: return text == o.text;
    case Type::Number: return number == o.number;
    case Type::Date: return date == o.date;
    case Type::Logical: return logical == o.logical;
    case Type::Array: return rows == o.rows && cols == o.cols && elements == o.elements;
  }
  return false;
}

namespace {

constexpr char kMagic[] = "STOREPOS-SETTINGS";
constexpr char kEnd[] = "END";
constexpr int kMaxArrayElements = 100000;

const QRegularExpression& nameRule() {
  static const QRegularExpression re(QStringLiteral("^[a-z_][a-z0-9_]*$"));
  return re;
}

QString escapeText(const QString& s) {
  QString out;
  out.reserve(s.size());
  for (QChar c : s) {
    const char16_t u = c.unicode();
    if (u == u'\\') out += QStringLiteral("\\\\");
    else if (u == u'\t') out += QStringLiteral("\\t");
    else if (u == u'\n') out += QStringLiteral("\\n");
    else if (u == u'\r') out += QStringLiteral("\\r");
    else if (u < 0x20 || u == 0x7f)
      out += QStringLiteral("\\x") + QString::number(int(u), 16).rightJustified(2, QLatin1Char('0')).toUpper();
    else out += c;
  }
  return out;
}

int hexValue(QChar c) {
  if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) return c.unicode() - '0';
  if (c >= QLatin1Char('A') && c <= QLatin1Char('F')) return c.unicode() - 'A' + 10;
  if (c >= QLatin1Char('a') && c <= QLatin1Char('f')) return c.unicode() - 'a' + 10;
  return -1;
}

std::optional<QString> unescapeText(const QString& s) {
  QString out;
  out.reserve(s.size());
  for (int i = 0; i < s.size(); ++i) {
    const QChar c = s.at(i);
    if (c != QLatin1Char('\\')) {
      out += c;
      continue;
    }
    if (++i >= s.size()) return std::nullopt;
    const QChar e = s.at(i);
    if (e == QLatin1Char('\\')) out += QLatin1Char('\\');
    else if (e == QLatin1Char('t')) out += QLatin1Char('\t');
    else if (e == QLatin1Char('n')) out += QLatin1Char('\n');
    else if (e == QLatin1Char('r')) out += QLatin1Char('\r');
    else if (e == QLatin1Char('x')) {
      if (i + 2 >= s.size()) return std::nullopt;
      const int hi = hexValue(s.at(i + 1)), lo = hexValue(s.at(i + 2));
      if (hi < 0 || lo < 0) return std::nullopt;
      out += QChar(char16_t(hi * 16 + lo));
      i += 2;
    } else {
      return std::nullopt;
    }
  }
  return out;
}

QString typeTag(StoredValue::Type t) {
  switch (t) {
    case StoredValue::Type::Text: return QStringLiteral("C");
    case StoredValue::Type::Number: return QStringLiteral("N");
    case StoredValue::Type::Date: return QStringLiteral("D");
    case StoredValue::Type::Logical: return QStringLiteral("L");
    case StoredValue::Type::Array: return QStringLiteral("A");
  }
  return {};
}

QString scalarText(const StoredValue& v) {
  switch (v.type) {
    case StoredValue::Type::Text: return escapeText(v.text);
    case StoredValue::Type::Number: return v.number.toString();
    case StoredValue::Type::Date: return v.date.isValid() ? v.date.toString(Qt::ISODate) : QString();
    case StoredValue::Type::Logical: return v.logical ? QStringLiteral("T") : QStringLiteral("F");
    case StoredValue::Type::Array: break;
  }
  return {};
}

std::optional<StoredValue> parseScalar(const QString& tag, const QString& text) {
  if (tag == QLatin1String("C")) {
    auto t = unescapeText(text);
    if (!t) return std::nullopt;
    return StoredValue::ofText(*t);
  }
  if (tag == QLatin1String("N")) {
    auto n = db::Decimal::parse(text);
    if (!n || text.contains(QLatin1Char(',')) || text.trimmed() != text) return std::nullopt;
    return StoredValue::ofNumber(*n);
  }
  if (tag == QLatin1String("D")) {
    if (text.isEmpty()) return StoredValue::ofDate(QDate());
    QDate d = QDate::fromString(text, Qt::ISODate);
    if (!d.isValid() || text.size() != 10) return std::nullopt;
    return StoredValue::ofDate(d);
  }
  if (tag == QLatin1String("L")) {
    if (text == QLatin1String("T")) return StoredValue::ofLogical(true);
    if (text == QLatin1String("F")) return StoredValue::ofLogical(false);
  }
  return std::nullopt;
}

SettingsReadResult damaged(const QString& why) {
  SettingsReadResult r;
  r.status = SettingsReadStatus::Damaged;
  r.detail = why;
  return r;
}

}  // namespace

QByteArray encodeSettings(const QList<NamedValue>& values) {
  QString out = QStringLiteral("%1\t%2\n").arg(QLatin1String(kMagic)).arg(kSettingsFormatVersion);
  int count = 0;
  for (const NamedValue& nv : values) {
    const QString name = nv.name.toLower();
    if (!nameRule().match(name).hasMatch()) continue;
    const StoredValue& v = nv.value;
    QString line = name + QLatin1Char('\t') + typeTag(v.type) + QLatin1Char('\t');
    if (v.type == StoredValue::Type::Array) {
      if (v.rows < 0 || v.cols < 0 || v.elements.size() != v.rows * v.cols) continue;
      line += QString::number(v.rows) + QLatin1Char('\t') + QString::number(v.cols);
      bool nested = false;
      for (const StoredValue& e : v.elements) {
        if (e.type == StoredValue::Type::Array) nested = true;
        line += QLatin1Char('\t') + typeTag(e.type) + QLatin1Char('\t') + scalarText(e);
      }
      if (nested) continue;
    } else {
      line += scalarText(v);
    }
    out += line + QLatin1Char('\n');
    ++count;
  }
  out += QStringLiteral("%1\t%2\n").arg(QLatin1String(kEnd)).arg(count);
  return out.toUtf8();
}

SettingsReadResult decodeSettings(const QByteArray& bytes) {
  QStringDecoder decoder(QStringDecoder::Utf8);
  const QString all = decoder(bytes);
  if (decoder.hasError()) return damaged(QStringLiteral("not UTF-8"));

  QStringList lines = all.split(QLatin1Char('\n'));
  // A complete file ends with a line feed after its end marker.
  if (lines.isEmpty() || !lines.last().isEmpty()) return damaged(QStringLiteral("last line cut"));
  lines.removeLast();
  for (QString& l : lines)
    if (l.endsWith(QLatin1Char('\r'))) l.chop(1);
  if (lines.isEmpty()) return damaged(QStringLiteral("empty"));

  const QStringList head = lines.first().split(QLatin1Char('\t'));
  if (head.size() != 2 || head[0] != QLatin1String(kMagic)) return damaged(QStringLiteral("no header"));
  bool vok = false;
  const int version = head[1].toInt(&vok);
  if (!vok) return damaged(QStringLiteral("bad version"));
  if (version != kSettingsFormatVersion) {
    SettingsReadResult r;
    r.status = SettingsReadStatus::WrongVersion;
    r.detail = QStringLiteral("version %1").arg(version);
    return r;
  }

  const QStringList tail = lines.last().split(QLatin1Char('\t'));
  if (lines.size() < 2 || tail.size() != 2 || tail[0] != QLatin1String(kEnd))
    return damaged(QStringLiteral("no end marker"));
  bool cok = false;
  const int count = tail[1].toInt(&cok);
  if (!cok || count != lines.size() - 2) return damaged(QStringLiteral("line count"));

  SettingsReadResult r;
  QSet<QString> seen;
  for (int i = 1; i < lines.size() - 1; ++i) {
    const QStringList f = lines[i].split(QLatin1Char('\t'));
    if (f.size() < 3) return damaged(QStringLiteral("line %1").arg(i + 1));
    const QString& name = f[0];
    if (!nameRule().match(name).hasMatch() || seen.contains(name))
      return damaged(QStringLiteral("name on line %1").arg(i + 1));
    seen.insert(name);
    NamedValue nv;
    nv.name = name;
    if (f[1] == QLatin1String("A")) {
      if (f.size() < 4) return damaged(QStringLiteral("array on line %1").arg(i + 1));
      bool rok = false, cok2 = false;
      const int rows = f[2].toInt(&rok), cols = f[3].toInt(&cok2);
      if (!rok || !cok2 || rows < 0 || cols < 0 || qint64(rows) * cols > kMaxArrayElements ||
          f.size() != 4 + 2 * rows * cols)
        return damaged(QStringLiteral("array on line %1").arg(i + 1));
      QList<StoredValue> elements;
      for (int k = 0; k < rows * cols; ++k) {
        auto e = parseScalar(f[4 + 2 * k], f[5 + 2 * k]);
        if (!e) return damaged(QStringLiteral("element on line %1").arg(i + 1));
        elements.append(*e);
      }
      nv.value = StoredValue::ofArray(rows, cols, elements);
    } else {
      if (f.size() != 3) return damaged(QStringLiteral("line %1").arg(i + 1));
      auto v = parseScalar(f[1], f[2]);
      if (!v) return damaged(QStringLiteral("value on line %1").arg(i + 1));
      nv.value = *v;
    }
    r.values.append(nv);
  }
  r.status = SettingsReadStatus::Ok;
  return r;
}

bool writeSettingsFile(const QString& path, const QList<NamedValue>& values, QString* error) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) {
    if (error) *error = file.errorString();
    return false;
  }
  const QByteArray bytes = encodeSettings(values);
  if (file.write(bytes) != bytes.size() || !file.flush()) {
    if (error) *error = file.errorString();
    file.cancelWriting();
    return false;
  }
  // commit() syncs the temporary file to disk before renaming it over the old one.
  if (!file.commit()) {
    if (error) *error = file.errorString();
    return false;
  }
  return true;
}

SettingsReadResult readSettingsFile(const QString& path) {
  QFile file(path);
  if (!file.exists()) return {};
  if (!file.open(QIODevice::ReadOnly)) return damaged(file.errorString());
  return decodeSettings(file.readAll());
}

QString settingsFilePath() { return QDir(programFolder()).filePath(QLatin1String(kSettingsFileName)); }

QList<NamedValue> persistentValues(const Globals& g) {
  QList<NamedValue> out;
  for (const QString& name : persistentVariableNames()) {
    if (auto v = g.variable(name)) out.append({name, *v});
  }
  for (auto it = g.extras.constBegin(); it != g.extras.constEnd(); ++it) {
    const QString name = it.key().toLower();
    if (isKnownVariable(name)) continue;  // the user, rights and runtime values never go to the file
    out.append({name, it.value()});
  }
  return out;
}

SettingsReadStatus restoreSettings(Globals& g, bool announceMissing) {
  const SettingsReadResult r = readSettingsFile(settingsFilePath());
  switch (r.status) {
    case SettingsReadStatus::Ok: break;
    case SettingsReadStatus::Missing:
      if (announceMissing) msgbox(QStringLiteral("S系統參數檔不存在,已使用預設值"));
      return r.status;
    case SettingsReadStatus::Damaged: msgbox(QStringLiteral("S系統參數檔不完整,已使用預設值")); return r.status;
    case SettingsReadStatus::WrongVersion: msgbox(QStringLiteral("S系統參數檔版本不符,已使用預設值")); return r.status;
  }
  for (const NamedValue& nv : r.values) {
    if (isKnownVariable(nv.name)) {
      // A value of the wrong type leaves the variable as it was; init gives it its default.
      if (isPersistentVariable(nv.name)) g.setVariable(nv.name, nv.value);
    } else {
      g.extras.insert(nv.name, nv.value);
    }
  }
  return r.status;
}

bool saveSettings() {
  QString error;
  if (writeSettingsFile(settingsFilePath(), persistentValues(globals()), &error)) return true;
  msgbox(QStringLiteral("W系統參數檔存檔不成功!") + error);
  return false;
}

namespace {

QString readFlag(const QString* s, int pos, int len) {
  if (!s || pos < 1 || len < 1) return {};
  return text::big5Mid(*s, pos, len);
}

bool writeFlag(QString* s, int pos, int len, const QString& value) {
  if (!s || pos < 1 || len < 1 || pos + len - 1 > kFlagLength) return false;
  *s = text::big5Stuff(*s, pos, len, value);
  return true;
}

// "2".."9" name strings 2 to 9, "0" the tenth; blanks around the digit are ignored.
int stringNumber(const QString& n) {
  const QString t = n.trimmed();
  if (t.size() != 1) return -1;
  const QChar c = t.at(0);
  if (c == QLatin1Char('0')) return 0;
  if (c >= QLatin1Char('2') && c <= QLatin1Char('9')) return c.digitValue();
  return -1;
}

}  // namespace

QString getmark(int pos, int len) { return readFlag(globals().flagString(1), pos, len); }
QString get2mark(int pos, int len) { return readFlag(globals().flagString(2), pos, len); }
QString getnmark(const QString& n, int pos, int len) {
  const int k = stringNumber(n);
  return k < 0 ? QString() : readFlag(globals().flagString(k), pos, len);
}

bool setmark(int pos, int len, const QString& value) { return writeFlag(globals().flagString(1), pos, len, value); }
bool set2mark(int pos, int len, const QString& value) { return writeFlag(globals().flagString(2), pos, len, value); }
bool setnmark(const QString& n, int pos, int len, const QString& value) {
  const int k = stringNumber(n);
  return k >= 0 && writeFlag(globals().flagString(k), pos, len, value);
}

}  // namespace sp::frame
