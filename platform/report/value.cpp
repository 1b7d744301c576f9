/*
 * Gives report values of many QVariant types one set of rules for type, text, number and
 * emptiness. The converters first call normalize, which turns native numbers into Decimal, and
 * then branch on typeOf. On top of them, transform prints a value through a picture mask split by
 * splitMask, and xbaseStr prints a number in a fixed width. The last functions serve spreadsheets:
 * shownNumber reads a printed number back, and the two format functions derive a cell format from
 * a printed text or a mask.
 */
#include "platform/report/value.h"

#include <QDateTime>
#include <QRegularExpression>

namespace sp::report {

namespace {
// The id is known only at run time, so it cannot be a case label; typeOf and normalize test it
// before their switches.
const int kDecimalType = qMetaTypeId<Decimal>();
}

bool isNumberVariant(const QVariant& v) { return v.userType() == kDecimalType; }

QVariant number(const Decimal& d) { return QVariant::fromValue(d); }

// A null date, text or Decimal keeps its type; nulls of other types count as Null. A type not
// listed below is treated as Text.
ValueType typeOf(const QVariant& v) {
  if (!v.isValid() || v.isNull()) {
    // A null date/text still has a type for EMPTY() and arithmetic on blanks.
    if (v.userType() == QMetaType::QDate) return ValueType::Date;
    if (v.userType() == QMetaType::QString) return ValueType::Text;
    if (v.userType() == kDecimalType) return ValueType::Number;
    return ValueType::Null;
  }
  const int t = v.userType();
  if (t == kDecimalType) return ValueType::Number;
  switch (t) {
    case QMetaType::QString:
    case QMetaType::QChar:
    case QMetaType::QByteArray: return ValueType::Text;
    case QMetaType::QDate: return ValueType::Date;
    case QMetaType::QDateTime: return ValueType::DateTime;
    case QMetaType::Bool: return ValueType::Logical;
    // Keep these numeric types in step with normalize: toText, isEmptyValue and transform read a
    // Number as a Decimal, which holds only if normalize has converted it.
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort: return ValueType::Number;
    default: return ValueType::Text;
  }
}

QVariant normalize(const QVariant& v) {
  const int t = v.userType();
  if (t == kDecimalType) return v;
  switch (t) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort: return number(Decimal(v.toLongLong()));
    case QMetaType::ULongLong: return number(Decimal(static_cast<long long>(v.toULongLong())));
    case QMetaType::Double:
    case QMetaType::Float: {
      // The Decimal made from the double is written out and parsed again; if that text does not
      // parse, the first Decimal is kept.
      Decimal d = Decimal::fromDouble(v.toDouble(), 8);
      return number(Decimal::parse(d.toString()).value_or(d));
    }
    case QMetaType::QChar: return QString(v.toChar());
    case QMetaType::QByteArray: return QString::fromUtf8(v.toByteArray());
    default: return v;
  }
}

QString formatDate(const QDate& d, DateStyle style) {
  if (!d.isValid()) return {};
  auto two = [](int n) { return QString::number(n).rightJustified(2, QLatin1Char('0')); };
  switch (style) {
    case DateStyle::Roc:
      // ROC years count from 1911 and are padded to three digits: 5 March 2024 gives "113.03.05".
      return QString::number(d.year() - 1911).rightJustified(3, QLatin1Char('0')) + QLatin1Char('.') + two(d.month()) +
             QLatin1Char('.') + two(d.day());
    case DateStyle::Mdy:
      return two(d.month()) + QLatin1Char('/') + two(d.day()) + QLatin1Char('/') + QString::number(d.year());
    case DateStyle::Ymd:
      return QString::number(d.year()) + QLatin1Char('/') + two(d.month()) + QLatin1Char('/') + two(d.day());
    case DateStyle::Dmy:
      return two(d.day()) + QLatin1Char('/') + two(d.month()) + QLatin1Char('/') + QString::number(d.year());
    case DateStyle::Iso: return d.toString(QStringLiteral("yyyy-MM-dd"));
  }
  return {};
}

// Any of ".", "/" and "-" separates the parts whatever the style; the style only sets their order.
// With Roc, "113.3.5" is 5 March 2024. The year is taken as written, and an impossible day or
// month gives an invalid QDate, so callers test isValid().
QDate parseDate(const QString& text, DateStyle style) {
  QString t = text.trimmed();
  if (t.isEmpty()) return {};
  QStringList parts = t.split(QRegularExpression(QStringLiteral("[./-]")));
  if (parts.size() != 3) return {};
  bool ok1, ok2, ok3;
  int a = parts[0].trimmed().toInt(&ok1), b = parts[1].trimmed().toInt(&ok2), c = parts[2].trimmed().toInt(&ok3);
  if (!ok1 || !ok2 || !ok3) return {};
  switch (style) {
    case DateStyle::Roc: return QDate(a + 1911, b, c);
    case DateStyle::Mdy: return QDate(c, a, b);
    case DateStyle::Dmy: return QDate(c, b, a);
    case DateStyle::Ymd:
    case DateStyle::Iso: return QDate(a, b, c);
  }
  return {};
}

Decimal toDecimal(const QVariant& raw) {
  QVariant v = normalize(raw);
  if (isNumberVariant(v)) return v.value<Decimal>();
  // Native numbers have already returned above, so only text and logicals are left to convert;
  // dates and nulls give the default Decimal.
  switch (typeOf(v)) {
    case ValueType::Text: return Decimal::fromString(v.toString());
    case ValueType::Logical: return Decimal(v.toBool() ? 1 : 0);
    default: return {};
  }
}

QString toText(const QVariant& raw, DateStyle style) {
  QVariant v = normalize(raw);
  switch (typeOf(v)) {
    case ValueType::Null: return {};
    case ValueType::Number: return v.value<Decimal>().toString();
    case ValueType::Date: return formatDate(v.toDate(), style);
    case ValueType::DateTime: {
      QDateTime dt = v.toDateTime();
      if (!dt.isValid()) return {};
      return formatDate(dt.date(), style) + QLatin1Char(' ') + dt.time().toString(QStringLiteral("HH:mm:ss"));
    }
    case ValueType::Logical: return v.toBool() ? QStringLiteral(".T.") : QStringLiteral(".F.");
    case ValueType::Text: return v.toString();
  }
  return {};
}

// Zero, false, blank text and invalid dates count as empty, as well as null.
bool isEmptyValue(const QVariant& raw) {
  QVariant v = normalize(raw);
  switch (typeOf(v)) {
    case ValueType::Null: return true;
    case ValueType::Number: return v.value<Decimal>().isZero();
    case ValueType::Date: return !v.toDate().isValid();
    case ValueType::DateTime: return !v.toDateTime().isValid();
    case ValueType::Logical: return !v.toBool();
    case ValueType::Text: return v.toString().trimmed().isEmpty();
  }
  return true;
}

// Right-aligns the number in len characters and gives up decimals until it fits: 1234.111 in 6
// characters with 3 decimals becomes "1234.1". If even the whole number is too long, the field is
// filled with asterisks, as 12345 in 4 characters gives "****".
QString xbaseStr(const Decimal& n, int len, int dec) {
  if (len <= 0) return {};
  if (dec < 0) dec = 0;
  // Room for the point and at least one digit before it.
  if (dec > 0 && dec > len - 2) dec = std::max(0, len - 2);
  for (int d = dec; d >= 0; --d) {
    QString s = n.toString(d);
    // A value that rounds to zero loses its minus, so "-0.00" becomes "0.00", while "-0.50" keeps
    // it.
    if (s == QLatin1String("-0") || (s.startsWith(QLatin1String("-0")) && n.rounded(d).isZero())) s.remove(0, 1);
    if (s.size() <= len) return s.rightJustified(len, QLatin1Char(' '));
    if (d == 0) break;
  }
  return QString(len, QLatin1Char('*'));
}

namespace {

struct MaskParts {
  QString functions;  // letters after "@"
  QString tmpl;       // picture template
};

// The first blank ends the function letters: "@Z 999.99" gives "Z" and "999.99", "@!" gives only a
// function, and "999" only a template. Letters are put in capitals, so callers test for capitals
// only.
MaskParts splitMask(const QString& mask) {
  MaskParts p;
  if (mask.startsWith(QLatin1Char('@'))) {
    int sp = mask.indexOf(QLatin1Char(' '));
    if (sp < 0) {
      p.functions = mask.mid(1).toUpper();
    } else {
      p.functions = mask.mid(1, sp - 1).toUpper();
      p.tmpl = mask.mid(sp + 1);
    }
  } else {
    p.tmpl = mask;
  }
  return p;
}

bool isDigitPos(QChar c) { return c == QLatin1Char('9') || c == QLatin1Char('#') || c == QLatin1Char('*'); }

// Digits are set from right to left into the integer part, and unused positions become blanks,
// zeros or asterisks. With "9,999.99", 1234.5 prints as "1,234.50" and 12.5 as "   12.50", the
// unused comma turning blank too.
QString formatNumberTemplate(const Decimal& value, const QString& tmpl, bool leadingZeros) {
  int point = tmpl.indexOf(QLatin1Char('.'));
  QString intT = point < 0 ? tmpl : tmpl.left(point);
  QString decT = point < 0 ? QString() : tmpl.mid(point + 1);
  int decPositions = 0;
  for (QChar c : decT)
    if (isDigitPos(c)) ++decPositions;
  int intPositions = 0;
  for (QChar c : intT)
    if (isDigitPos(c)) ++intPositions;
  // The sign is judged after rounding, so a tiny negative that prints as zero gets no minus.
  bool neg = value.rounded(decPositions).isNegative() && !value.rounded(decPositions).isZero();
  QString digits = value.abs().toString(decPositions);
  QString intDigits = decPositions > 0 ? digits.left(digits.size() - decPositions - 1) : digits;
  QString decDigits = decPositions > 0 ? digits.right(decPositions) : QString();
  if (intDigits == QLatin1String("0") && intPositions == 0) intDigits.clear();  // ".99" prints 0.5 as ".50"
  // Too many integer digits fill the whole template with asterisks rather than print a cut number.
  if (intDigits.size() > intPositions) return QString(tmpl.size(), QLatin1Char('*'));
  QString out(intT.size(), QLatin1Char(' '));
  int di = intDigits.size() - 1;
  int firstDigitPos = -1;
  for (int i = intT.size() - 1; i >= 0; --i) {
    QChar c = intT[i];
    if (isDigitPos(c)) {
      if (di >= 0) {
        out[i] = intDigits[di--];
        firstDigitPos = i;
      } else {
        out[i] = leadingZeros ? QLatin1Char('0') : (c == QLatin1Char('*') ? QLatin1Char('*') : QLatin1Char(' '));
        if (leadingZeros) firstDigitPos = i;
      }
    } else if (c == QLatin1Char(',')) {
      out[i] = di >= 0 || leadingZeros
                   ? QLatin1Char(',')
                   : (i > 0 && intT[i - 1] == QLatin1Char('*') ? QLatin1Char('*') : QLatin1Char(' '));
    } else {
      out[i] = c;
    }
  }
  if (neg) {
    // The minus takes the nearest blank or asterisk left of the first digit: -12.5 in "9,999.99"
    // gives "  -12.50". With no such place, as for -1234.5, the result is all asterisks, so a
    // template needs a spare position for negatives.
    int at = firstDigitPos < 0 ? intT.size() - 1 : firstDigitPos - 1;
    while (at >= 0 && out[at] != QLatin1Char(' ') && out[at] != QLatin1Char('*')) --at;
    if (at < 0) return QString(tmpl.size(), QLatin1Char('*'));
    out[at] = QLatin1Char('-');
  }
  if (point >= 0) {
    out += QLatin1Char('.');
    int k = 0;
    for (QChar c : decT) {
      if (isDigitPos(c)) out += decDigits[k++];
      else out += c;
    }
  }
  return out;
}

// Placeholders take the next character of the value and other characters are copied in: "123456"
// with "999-999" gives "123-456". A short value is filled up with blanks, and characters beyond
// the last placeholder are dropped.
QString formatTextTemplate(const QString& value, const QString& tmpl) {
  QString out;
  int vi = 0;
  for (QChar c : tmpl) {
    switch (c.unicode()) {
      case '9':
      case '#':
      case 'X':
      case 'x':
      case 'A':
      case 'a':
      case 'N':
      case 'n':
        out += vi < value.size() ? value[vi] : QLatin1Char(' ');
        ++vi;
        break;
      case '!':
        out += vi < value.size() ? value[vi].toUpper() : QLatin1Char(' ');
        ++vi;
        break;
      default: out += c;  // literals are inserted, as with @R
    }
  }
  return out;
}

}  // namespace

QString transform(const QVariant& raw, const QString& mask, DateStyle style) {
  QVariant v = normalize(raw);
  MaskParts m = splitMask(mask);
  const QString& f = m.functions;
  ValueType t = typeOf(v);
  QString out;
  if (t == ValueType::Number) {
    Decimal d = v.value<Decimal>();
    bool hasDigits = false;
    for (QChar c : m.tmpl)
      if (isDigitPos(c)) hasDigits = true;
    // A zero under @Z gives blanks as wide as the template, so columns stay aligned; without digit
    // positions it gives an empty text.
    if (f.contains(QLatin1Char('Z')) && d.isZero()) {
      return QString(hasDigits ? m.tmpl.size() : 0, QLatin1Char(' '));
    }
    bool parens = f.contains(QLatin1Char('(')) && d.isNegative();
    Decimal shown = parens ? d.abs() : d;
    if (hasDigits) out = formatNumberTemplate(shown, m.tmpl, f.contains(QLatin1Char('L')));
    else out = shown.toString();
    // The opening bracket replaces one leading blank and the closing one is added at the end:
    // -12.5 with "@( 9,999.99" is first "   12.50", then "  (12.50)".
    if (parens) {
      QString core = out.trimmed();
      int lead = out.size() - out.trimmed().size();
      out = QString(std::max(0, lead - 1), QLatin1Char(' ')) + QLatin1Char('(') + core + QLatin1Char(')');
    }
  } else if (t == ValueType::Date || t == ValueType::DateTime) {
    QDate d = t == ValueType::Date ? v.toDate() : v.toDateTime().date();
    if (f.contains(QLatin1Char('E'))) out = formatDate(d, DateStyle::Dmy);
    else out = formatDate(d, style);
  } else if (t == ValueType::Logical) {
    if (m.tmpl.startsWith(QLatin1Char('Y'), Qt::CaseInsensitive))
      out = v.toBool() ? QStringLiteral("Y") : QStringLiteral("N");
    else out = v.toBool() ? QStringLiteral(".T.") : QStringLiteral(".F.");
  } else if (t == ValueType::Null) {
    out = QString();
  } else {
    QString s = v.toString();
    if (!m.tmpl.isEmpty()) s = formatTextTemplate(s, m.tmpl);
    if (f.contains(QLatin1Char('!'))) s = s.toUpper();
    out = s;
  }
  // @B moves the text to the left but keeps its width; @T runs after it and removes the padding
  // again when both are given.
  if (f.contains(QLatin1Char('B'))) {
    int w = out.size();
    out = out.trimmed().leftJustified(w, QLatin1Char(' '));
  }
  if (f.contains(QLatin1Char('T'))) out = out.trimmed();
  return out;
}

// Reads back a number as printed: "1,234.50" gives 1234.50 and "(1,234)" gives -1234. Commas must
// part groups of three, and a single bracket, asterisks or a date such as "113.03.05" give
// nullopt.
std::optional<Decimal> shownNumber(const QString& text) {
  static const QRegularExpression kShown(
      QStringLiteral("^(\\()?(-?)([0-9]{1,3}(,[0-9]{3})+|[0-9]+)(\\.[0-9]+)?(\\))?$"));
  const QString t = text.trimmed();
  const QRegularExpressionMatch m = kShown.match(t);
  if (!m.hasMatch() || m.hasCaptured(1) != m.hasCaptured(6)) return std::nullopt;
  const QString digits = m.captured(3).remove(QLatin1Char(','));
  // Leading zeros belong to codes and numbers padded on purpose; no printed amount has them.
  if (digits.size() > 1 && digits.startsWith(QLatin1Char('0'))) return std::nullopt;
  const bool negative = m.hasCaptured(1) || !m.captured(2).isEmpty();
  std::optional<Decimal> d = Decimal::parse((negative ? QStringLiteral("-") : QString()) + digits + m.captured(5));
  return d;
}

// "1,234.50" gives "#,##0.00" and "(12.5)" gives "0.0;(0.0)". Counting stops at the first
// character that is no digit, so the closing bracket is not taken for a decimal.
QString sheetFormatOfShown(const QString& shown) {
  int point = shown.lastIndexOf(QLatin1Char('.'));
  int decimals = 0;
  if (point >= 0)
    for (int i = point + 1; i < shown.size() && shown[i].isDigit(); ++i) ++decimals;
  QString f = shown.contains(QLatin1Char(',')) ? QStringLiteral("#,##0") : QStringLiteral("0");
  if (decimals > 0) f += QLatin1Char('.') + QString(decimals, QLatin1Char('0'));
  // A negative printed in brackets keeps them.
  if (shown.trimmed().startsWith(QLatin1Char('('))) f += QStringLiteral(";(") + f + QLatin1Char(')');
  return f;
}

// An empty result means that the mask has no plain number format: no digit positions, literal
// characters, or the functions R or !. Otherwise "9,999.99" gives "#,##0.00".
QString sheetNumberFormat(const QString& mask) {
  const MaskParts m = splitMask(mask);
  bool digits = false;
  for (QChar c : m.tmpl) {
    if (isDigitPos(c)) digits = true;
    else if (c != QLatin1Char(',') && c != QLatin1Char('.') && c != QLatin1Char(' ') && c != QLatin1Char('-') &&
             c != QLatin1Char('(') && c != QLatin1Char(')'))
      return {};  // a picture with literal characters writes a text
  }
  if (!digits || m.functions.contains(QLatin1Char('R')) || m.functions.contains(QLatin1Char('!'))) return {};
  const int point = m.tmpl.indexOf(QLatin1Char('.'));
  int decimals = 0;
  if (point >= 0)
    for (int i = point + 1; i < m.tmpl.size(); ++i)
      if (isDigitPos(m.tmpl[i])) ++decimals;
  QString f = m.tmpl.contains(QLatin1Char(',')) ? QStringLiteral("#,##0") : QStringLiteral("0");
  if (decimals > 0) f += QLatin1Char('.') + QString(decimals, QLatin1Char('0'));
  // Once a format has a second section, the spreadsheet no longer adds the minus itself, so it is
  // written out. "@Z 9,999.99" gives "#,##0.00;-#,##0.00;", whose empty third section hides zeros.
  const QString negative =
      m.functions.contains(QLatin1Char('(')) ? QLatin1Char('(') + f + QLatin1Char(')') : QLatin1Char('-') + f;
  // @Z: a zero shows nothing, as on the page.
  if (m.functions.contains(QLatin1Char('Z'))) return f + QLatin1Char(';') + negative + QLatin1Char(';');
  if (m.functions.contains(QLatin1Char('('))) return f + QLatin1Char(';') + negative;
  return f;
}

}  // namespace sp::report
