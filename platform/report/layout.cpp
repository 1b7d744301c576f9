/*
 * Turns report layout text into a checked Layout with compiled expressions, and resolves the names
 * of layouts, pictures and fonts. load reads a file and passes its text to parse, which checks the
 * structure but keeps expressions as plain text. bind comes next: it compiles those texts against
 * the caller's names, settles widths left open and loads fixed pictures. Parsing and binding both
 * stop at the first error and report it with the layout's name and line. rewritePaperLines works
 * on the raw text instead, so that comments and the other sections survive the edit.
 */
#include "platform/report/layout.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHash>
#include <QPageSize>
#include <QRegularExpression>

namespace sp::report {

namespace {
// The listed names map to the serif family without asking whether they are installed. Another name
// is looked up among the installed families and returned in the installed spelling; an empty or
// unknown one becomes the sans family.
QString installedFamilyFor(const QString& family) {
  static const QStringList serif = {QStringLiteral("標楷體"),   QStringLiteral("新細明體"), QStringLiteral("細明體"),
                                    QStringLiteral("DFKai-SB"), QStringLiteral("PMingLiU"), QStringLiteral("MingLiU"),
                                    QStringLiteral("KaiTi"),    QStringLiteral("GRAMAN")};
  if (family.isEmpty()) return QStringLiteral("Noto Sans CJK TC");
  for (const QString& s : serif)
    if (family.compare(s, Qt::CaseInsensitive) == 0) return QStringLiteral("Noto Serif CJK TC");
  // Filled on first need and then kept for the life of the process, so a font installed later is
  // not noticed.
  static QStringList installed;
  if (installed.isEmpty()) installed = QFontDatabase::families();
  for (const QString& f : installed)
    if (f.compare(family, Qt::CaseInsensitive) == 0) return f;
  return QStringLiteral("Noto Sans CJK TC");
}
}  // namespace

QString fontFamilyFor(const QString& family) {
  // Asked for every text a report draws: the installed families are searched once a name.
  static QHash<QString, QString> mapped;
  // The key is the name as spelled, so two spellings that differ in case take two entries, though
  // both lead to the same family.
  auto it = mapped.constFind(family);
  if (it != mapped.constEnd()) return *it;
  return mapped.insert(family, installedFamilyFor(family)).value();
}

// Width and length are held in tenths of a millimetre: 2100 by 2970 gives 210 by 297 mm. They are
// used for the sizes 0 and 256, and also as the fallback when Qt does not know the paper number.
QSizeF PaperSettings::pageSizeMm() const {
  QSizeF s;
  if (paperSize == 0 || paperSize == 256) {
    s = QSizeF(paperWidth / 10.0, paperLength / 10.0);
  } else {
    QPageSize ps(QPageSize::id(paperSize));
    if (!ps.isValid() || ps.id() == QPageSize::Custom) s = QSizeF(paperWidth / 10.0, paperLength / 10.0);
    else s = ps.size(QPageSize::Millimeter);
  }
  // The swap comes after either branch, so it turns custom sizes as well as named ones: 210 by 297
  // becomes 297 by 210.
  if (orientation == 2) s.transpose();
  return s;
}

namespace {

// One token of a layout line. hasValue tells a bare flag such as bold from a key with an empty
// value such as bold=, which the flag checks refuse.
struct Attr {
  QString key;  // lower case; empty for a bare quoted value
  QString value;
  bool hasValue = false;
};

// Splits a line into bare words, key=value pairs and quoted values. The line text x=10 "Sum" gives
// the key text without a value, the key x with 10, and a value Sum with an empty key. Tokens are
// appended to out, and err must not be null because it is written without a check.
bool tokenize(const QString& line, std::vector<Attr>& out, QString* err) {
  int i = 0;
  const int n = line.size();
  // Expects i on the opening quote and leaves it just past the closing one. It returns false when
  // the line ends first, which makes the whole line an error.
  auto readQuoted = [&](QString& v) -> bool {
    ++i;  // opening quote
    while (i < n && line[i] != QLatin1Char('"')) {
      if (line[i] == QLatin1Char('\\') && i + 1 < n) {
        QChar c = line[i + 1];
        // Backslash and n give a line break; any other escaped character stands for itself, which
        // is how a quote or a backslash gets into a value.
        v += c == QLatin1Char('n') ? QLatin1Char('\n') : c;
        i += 2;
        continue;
      }
      v += line[i++];
    }
    if (i >= n) return false;
    ++i;
    return true;
  };
  while (i < n) {
    if (line[i].isSpace()) {
      ++i;
      continue;
    }
    Attr a;
    if (line[i] == QLatin1Char('"')) {
      a.hasValue = true;
      if (!readQuoted(a.value)) {
        *err = QStringLiteral("引號沒有結尾");
        return false;
      }
      out.push_back(a);
      continue;
    }
    // A key ends at a blank or at the equals sign, so a pair must be written without blanks around
    // the sign.
    int s = i;
    while (i < n && !line[i].isSpace() && line[i] != QLatin1Char('=')) ++i;
    a.key = line.mid(s, i - s).toLower();
    if (i < n && line[i] == QLatin1Char('=')) {
      ++i;
      a.hasValue = true;
      if (i < n && line[i] == QLatin1Char('"')) {
        if (!readQuoted(a.value)) {
          *err = QStringLiteral("引號沒有結尾");
          return false;
        }
      } else {
        // An unquoted value runs to the next blank and may itself contain equals signs: expr=a=b
        // gives the value a=b.
        int vs = i;
        while (i < n && !line[i].isSpace()) ++i;
        a.value = line.mid(vs, i - vs);
      }
    }
    out.push_back(a);
  }
  return true;
}

// The output is overwritten even when the text is no number, with 0, so callers must test the
// result before using it. toInt below behaves the same way.
bool toNumber(const QString& s, double& out) {
  bool ok = false;
  out = s.trimmed().toDouble(&ok);
  return ok;
}

bool toInt(const QString& s, int& out) {
  bool ok = false;
  out = s.trimmed().toInt(&ok);
  return ok;
}

// Case does not matter here. An unknown word gives an empty optional, which parse turns into an
// error on that line.
std::optional<BandKind> bandKind(const QString& w) {
  static const QHash<QString, BandKind> kinds = {{QStringLiteral("title"), BandKind::Title},
                                                 {QStringLiteral("pageheader"), BandKind::PageHeader},
                                                 {QStringLiteral("groupheader"), BandKind::GroupHeader},
                                                 {QStringLiteral("detail"), BandKind::Detail},
                                                 {QStringLiteral("groupfooter"), BandKind::GroupFooter},
                                                 {QStringLiteral("pagefooter"), BandKind::PageFooter},
                                                 {QStringLiteral("summary"), BandKind::Summary}};
  auto it = kinds.constFind(w.toLower());
  if (it == kinds.constEnd()) return std::nullopt;
  return *it;
}

std::optional<ObjectKind> objectKind(const QString& w) {
  static const QHash<QString, ObjectKind> kinds = {
      {QStringLiteral("text"), ObjectKind::Text},       {QStringLiteral("field"), ObjectKind::Field},
      {QStringLiteral("line"), ObjectKind::Line},       {QStringLiteral("box"), ObjectKind::Box},
      {QStringLiteral("picture"), ObjectKind::Picture}, {QStringLiteral("barcode"), ObjectKind::Barcode},
      {QStringLiteral("chart"), ObjectKind::Chart}};
  auto it = kinds.constFind(w.toLower());
  if (it == kinds.constEnd()) return std::nullopt;
  return *it;
}

}  // namespace

QString Layout::message(int line, const QString& what) const {
  return QStringLiteral("報表格式 %1 第 %2 行:%3").arg(name).arg(line).arg(what);
}

// Reads the text line by line, with section remembering which block the current line belongs to.
// Checks that need the whole layout wait until after the loop, because bands, groups and variables
// may come in any order. On failure nothing of the partial layout is returned.
std::optional<Layout> Layout::parse(const QString& text, const QString& name, QString* error) {
  Layout L;
  L.name = name;
  enum class Section { None, Report, Paper, Label, Variables, Band } section = Section::None;
  const QStringList lines = text.split(QLatin1Char('\n'));
  // Returning nullopt lets each check report and leave in one statement. The caller may pass a
  // null error pointer and then gets just the empty result.
  auto bad = [&](int line, const QString& what) {
    if (error) *error = L.message(line, what);
    return std::nullopt;
  };
  for (int ln = 0; ln < lines.size(); ++ln) {
    const int lineNo = ln + 1;
    QString raw = lines[ln];
    if (raw.endsWith(QLatin1Char('\r'))) raw.chop(1);
    QString t = raw.trimmed();
    // Blank lines and lines starting with # are skipped but still counted, so reported numbers
    // match the file.
    if (t.isEmpty() || t.startsWith(QLatin1Char('#'))) continue;

    if (t.startsWith(QLatin1Char('['))) {
      if (!t.endsWith(QLatin1Char(']'))) return bad(lineNo, QStringLiteral("區段標頭缺少「]」"));
      QString inner = t.mid(1, t.size() - 2).trimmed();
      std::vector<Attr> attrs;
      QString err;
      if (!tokenize(inner, attrs, &err)) return bad(lineNo, err);
      if (attrs.empty()) return bad(lineNo, QStringLiteral("區段名稱是空的"));
      // The tokenizer has already lowered the case, so section names match in any spelling.
      QString word = attrs[0].key;
      if (word == QLatin1String("report") || word == QLatin1String("paper") || word == QLatin1String("label") ||
          word == QLatin1String("variables")) {
        if (attrs.size() > 1) return bad(lineNo, QStringLiteral("區段 [%1] 不接受其他設定").arg(word));
        section = word == QLatin1String("report")  ? Section::Report
                  : word == QLatin1String("paper") ? Section::Paper
                  : word == QLatin1String("label") ? Section::Label
                                                   : Section::Variables;
        // The header alone switches label mode on, even with no settings below it; the checks at
        // the end then demand a width and a height.
        if (section == Section::Label) L.label.enabled = true;
        continue;
      }
      if (word != QLatin1String("band")) return bad(lineNo, QStringLiteral("不明的區段「%1」").arg(word));
      // The kind must be the second token and a bare word, as in [band detail height=6]; the
      // settings after it may come in any order.
      if (attrs.size() < 2 || attrs[1].hasValue) return bad(lineNo, QStringLiteral("區段 [band] 缺少種類"));
      auto kind = bandKind(attrs[1].key);
      if (!kind) return bad(lineNo, QStringLiteral("不明的區段種類「%1」").arg(attrs[1].key));
      Band b;
      b.kind = *kind;
      b.line = lineNo;
      bool hasHeight = false;
      for (size_t k = 2; k < attrs.size(); ++k) {
        const Attr& a = attrs[k];
        if (a.key == QLatin1String("height")) {
          // Zero is an accepted height, but the setting has to be present, which hasHeight tracks.
          if (!toNumber(a.value, b.height) || b.height < 0)
            return bad(lineNo, QStringLiteral("高度錯誤「%1」").arg(a.value));
          hasHeight = true;
        } else if (a.key == QLatin1String("group")) {
          b.group = a.value.trimmed();
        } else if (a.key == QLatin1String("on")) {
          // Stored as text for now; it can be compiled only in bind, when the variable names are
          // known.
          b.onText = a.value;
        } else if (a.key == QLatin1String("newpage") && !a.hasValue) {
          b.newPage = true;
        } else if (a.key == QLatin1String("printwhen")) {
          b.printWhenText = a.value;
        } else {
          return bad(lineNo, QStringLiteral("不明的區段設定「%1」").arg(a.key));
        }
      }
      if (!hasHeight) return bad(lineNo, QStringLiteral("區段缺少高度 height="));
      const bool isGroup = b.kind == BandKind::GroupHeader || b.kind == BandKind::GroupFooter;
      if (isGroup && b.group.isEmpty()) return bad(lineNo, QStringLiteral("群組區段缺少名稱 group="));
      if (!isGroup && (!b.group.isEmpty() || !b.onText.isEmpty()))
        return bad(lineNo, QStringLiteral("只有群組區段可設 group= 與 on="));
      if (isGroup) {
        // Groups are recorded in the order in which they first appear. A footer that introduces
        // its group must bring its own on=, while one written after its header may leave it out
        // and gets the header's expression in bind.
        int gi = L.groups.indexOf(b.group);
        if (gi < 0) {
          if (b.kind == BandKind::GroupFooter && b.onText.isEmpty())
            return bad(lineNo, QStringLiteral("群組「%1」沒有群組運算式 on=").arg(b.group));
          L.groups << b.group;
        }
      }
      // Each kind may occur once, and group bands once for each group name. The test must come
      // before the push, or the band would find itself.
      if (L.band(b.kind, b.group)) return bad(lineNo, QStringLiteral("區段重複"));
      L.bands.push_back(std::move(b));
      // From here on, plain lines are objects of the band just added.
      section = Section::Band;
      continue;
    }

    // Splits at the first equals sign, so the value may contain more of them: TITLE="A = B" gives
    // the key TITLE and the value A = B. One pair of outer quotes is removed, and backslashes stay
    // as they are, unlike in tokenize.
    auto keyValue = [&](QString& key, QString& value) -> bool {
      int eq = t.indexOf(QLatin1Char('='));
      if (eq <= 0) return false;
      key = t.left(eq).trimmed().toUpper();
      value = t.mid(eq + 1).trimmed();
      if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
        value = value.mid(1, value.size() - 2);
      return true;
    };

    switch (section) {
      case Section::None: return bad(lineNo, QStringLiteral("設定出現在任何區段之前"));
      case Section::Report: {
        QString k, v;
        if (!keyValue(k, v)) return bad(lineNo, QStringLiteral("應為「名稱=值」"));
        if (k == QLatin1String("NAME")) {
        }  // the file name names the layout in messages
        else if (k == QLatin1String("TITLE"))
          L.title = v;
        else if (k == QLatin1String("FONT")) L.defaultFont.family = v;
        else if (k == QLatin1String("SIZE")) {
          if (!toNumber(v, L.defaultFont.size) || L.defaultFont.size <= 0)
            return bad(lineNo, QStringLiteral("字型大小錯誤"));
        } else return bad(lineNo, QStringLiteral("不明的設定「%1」").arg(k));
        break;
      }
      case Section::Paper: {
        QString k, v;
        if (!keyValue(k, v)) return bad(lineNo, QStringLiteral("應為「名稱=值」"));
        PaperSettings& p = L.paper;
        // The whole-number settings share one check through a pointer to the field; a null pointer
        // means the key is one of the others or unknown.
        int* target = k == QLatin1String("PAPERSIZE")       ? &p.paperSize
                      : k == QLatin1String("PAPERWIDTH")    ? &p.paperWidth
                      : k == QLatin1String("PAPERLENGTH")   ? &p.paperLength
                      : k == QLatin1String("ORIENTATION")   ? &p.orientation
                      : k == QLatin1String("DEFAULTSOURCE") ? &p.defaultSource
                      : k == QLatin1String("COPIES")        ? &p.copies
                                                            : nullptr;
        if (target) {
          if (!toInt(v, *target)) return bad(lineNo, QStringLiteral("%1 需要整數").arg(k));
        } else if (k == QLatin1String("MARGINS")) {
          // The order is left, top, right, bottom: 10,5,8,6 sets left 10, top 5, right 8 and
          // bottom 6. All four are checked before the first is stored.
          QStringList parts = v.split(QLatin1Char(','));
          if (parts.size() != 4) return bad(lineNo, QStringLiteral("MARGINS 需要四個數值:左,上,右,下"));
          double m[4];
          for (int i = 0; i < 4; ++i)
            if (!toNumber(parts[i], m[i]) || m[i] < 0) return bad(lineNo, QStringLiteral("MARGINS 數值錯誤"));
          p.marginLeft = m[0];
          p.marginTop = m[1];
          p.marginRight = m[2];
          p.marginBottom = m[3];
        } else if (k == QLatin1String("PRINTER")) {
          p.printer = v;
        } else {
          return bad(lineNo, QStringLiteral("不明的設定「%1」").arg(k));
        }
        break;
      }
      case Section::Label: {
        QString k, v;
        if (!keyValue(k, v)) return bad(lineNo, QStringLiteral("應為「名稱=值」"));
        LabelSettings& lb = L.label;
        // Each branch stores the value and reports whether it is in range, so a single error below
        // serves them all.
        bool ok = true;
        if (k == QLatin1String("COLUMNS")) ok = toInt(v, lb.columns) && lb.columns > 0;
        else if (k == QLatin1String("ROWS")) ok = toInt(v, lb.rows) && lb.rows > 0;
        else if (k == QLatin1String("WIDTH")) ok = toNumber(v, lb.width) && lb.width > 0;
        else if (k == QLatin1String("HEIGHT")) ok = toNumber(v, lb.height) && lb.height > 0;
        else if (k == QLatin1String("HGAP")) ok = toNumber(v, lb.hgap) && lb.hgap >= 0;
        else if (k == QLatin1String("VGAP")) ok = toNumber(v, lb.vgap) && lb.vgap >= 0;
        else if (k == QLatin1String("ORDER")) {
          ok = v.compare(QLatin1String("across"), Qt::CaseInsensitive) == 0 ||
               v.compare(QLatin1String("down"), Qt::CaseInsensitive) == 0;
          // Every word but down sets the across order here; the check before it has already marked
          // words other than these two as errors.
          lb.acrossFirst = v.compare(QLatin1String("down"), Qt::CaseInsensitive) != 0;
        } else return bad(lineNo, QStringLiteral("不明的設定「%1」").arg(k));
        if (!ok) return bad(lineNo, QStringLiteral("%1 的值錯誤「%2」").arg(k, v));
        break;
      }
      case Section::Variables: {
        std::vector<Attr> attrs;
        QString err;
        if (!tokenize(t, attrs, &err)) return bad(lineNo, err);
        // Both the word var and the name must be bare words, so a quoted name is refused.
        if (attrs.size() < 2 || attrs[0].key != QLatin1String("var") || attrs[0].hasValue || attrs[1].hasValue)
          return bad(lineNo, QStringLiteral("應為「var 名稱 calc=… expr=…」"));
        ReportVariable v;
        v.line = lineNo;
        {
          // The name as written (keys are kept in lower case), cut where the tokenizer cuts it.
          int i = 3;
          while (i < t.size() && t[i].isSpace()) ++i;
          // The scan starts just past the three letters of var. For var Total calc=sum the name
          // becomes Total, while the token list holds only total.
          const int from = i;
          while (i < t.size() && !t[i].isSpace() && t[i] != QLatin1Char('=')) ++i;
          v.name = t.mid(from, i - from);
        }
        for (size_t k = 2; k < attrs.size(); ++k) {
          const Attr& a = attrs[k];
          if (a.key == QLatin1String("calc")) {
            static const QHash<QString, ReportVariable::Calc> calcs = {
                {QStringLiteral("value"), ReportVariable::Calc::Value},
                {QStringLiteral("sum"), ReportVariable::Calc::Sum},
                {QStringLiteral("count"), ReportVariable::Calc::Count},
                {QStringLiteral("avg"), ReportVariable::Calc::Average},
                {QStringLiteral("min"), ReportVariable::Calc::Min},
                {QStringLiteral("max"), ReportVariable::Calc::Max},
                {QStringLiteral("first"), ReportVariable::Calc::First},
                {QStringLiteral("last"), ReportVariable::Calc::Last}};
            // Compared in lower case, so SUM and sum are the same calculation.
            auto it = calcs.constFind(a.value.toLower());
            if (it == calcs.constEnd()) return bad(lineNo, QStringLiteral("不明的計算方式「%1」").arg(a.value));
            v.calc = *it;
          } else if (a.key == QLatin1String("expr")) {
            v.exprText = a.value;
          } else if (a.key == QLatin1String("initial")) {
            v.initialText = a.value;
          } else if (a.key == QLatin1String("reset")) {
            QString r = a.value.toLower();
            if (r == QLatin1String("report")) v.reset = ReportVariable::Reset::Report;
            else if (r == QLatin1String("page")) v.reset = ReportVariable::Reset::Page;
            else if (r.startsWith(QLatin1String("group:"))) {
              v.reset = ReportVariable::Reset::Group;
              // Cut from the original value and not from the lowered copy, since group names are
              // compared with their case: group:Dept gives Dept. Whether the group exists is
              // checked after the loop, because its band may follow later.
              v.resetGroup = a.value.mid(6).trimmed();
            } else return bad(lineNo, QStringLiteral("reset 應為 report、page 或 group:名稱"));
          } else {
            return bad(lineNo, QStringLiteral("不明的變數設定「%1」").arg(a.key));
          }
        }
        // A count can do without an expression; every other calculation needs one.
        if (v.exprText.isEmpty() && v.calc != ReportVariable::Calc::Count)
          return bad(lineNo, QStringLiteral("變數 %1 缺少運算式 expr=").arg(v.name));
        L.variables.push_back(v);
        break;
      }
      case Section::Band: {
        std::vector<Attr> attrs;
        QString err;
        if (!tokenize(t, attrs, &err)) return bad(lineNo, err);
        // The line is not blank, so there is at least one token. A line that begins with a quoted
        // value has an empty key and is refused here as an unknown object.
        auto kind = objectKind(attrs[0].key);
        if (!kind || attrs[0].hasValue) return bad(lineNo, QStringLiteral("不明的物件「%1」").arg(attrs[0].key));
        LayoutObject o;
        o.kind = *kind;
        o.line = lineNo;
        // The font is copied at this moment, so FONT and SIZE in the report section affect only
        // the objects written after them.
        o.font = L.defaultFont;
        bool hasX = false, hasY = false, hasW = false, hasH = false, hasX2 = false, hasY2 = false;
        // Flags such as bold or wrap match only without a value; bold=1 falls through to the
        // unknown-setting error. stretch switches wrap on as well. A setting given twice keeps the
        // last value.
        for (size_t k = 1; k < attrs.size(); ++k) {
          const Attr& a = attrs[k];
          // Marks the setting as present even if its number is bad, which does no harm because ok
          // then ends the parse.
          auto num = [&](double& d, bool& seen) -> bool {
            seen = true;
            return toNumber(a.value, d);
          };
          bool ok = true;
          if (a.key.isEmpty()) {
            // A bare quoted value and value= fill the same field.
            o.text = a.value;
          } else if (a.key == QLatin1String("x") || a.key == QLatin1String("x1")) ok = num(o.x, hasX);
          else if (a.key == QLatin1String("y") || a.key == QLatin1String("y1")) ok = num(o.y, hasY);
          else if (a.key == QLatin1String("w")) ok = num(o.w, hasW) && o.w >= 0;
          else if (a.key == QLatin1String("h")) ok = num(o.h, hasH) && o.h >= 0;
          else if (a.key == QLatin1String("x2")) ok = num(o.x2, hasX2);
          else if (a.key == QLatin1String("y2")) ok = num(o.y2, hasY2);
          else if (a.key == QLatin1String("expr")) o.exprText = a.value;
          else if (a.key == QLatin1String("value")) o.text = a.value;
          else if (a.key == QLatin1String("mask")) o.mask = a.value;
          else if (a.key == QLatin1String("printwhen")) o.printWhenText = a.value;
          else if (a.key == QLatin1String("file")) o.file = a.value;
          else if (a.key == QLatin1String("kind")) o.chartKindText = a.value;
          else if (a.key == QLatin1String("data")) o.chartDataText = a.value;
          else if (a.key == QLatin1String("font")) o.font.family = a.value;
          else if (a.key == QLatin1String("size")) ok = toNumber(a.value, o.font.size) && o.font.size > 0;
          else if (a.key == QLatin1String("bold") && !a.hasValue) o.font.bold = true;
          else if (a.key == QLatin1String("italic") && !a.hasValue) o.font.italic = true;
          else if (a.key == QLatin1String("underline") && !a.hasValue) o.font.underline = true;
          else if (a.key == QLatin1String("stretch") && !a.hasValue) o.stretch = o.wrap = true;
          else if (a.key == QLatin1String("wrap") && !a.hasValue) o.wrap = true;
          else if (a.key == QLatin1String("readable") && !a.hasValue) o.readable = true;
          else if (a.key == QLatin1String("fillpicture") && !a.hasValue) o.keepAspect = false;
          else if (a.key == QLatin1String("width")) ok = toNumber(a.value, o.penWidth) && o.penWidth >= 0;
          else if (a.key == QLatin1String("color")) ok = (o.color = QColor(a.value)).isValid();
          else if (a.key == QLatin1String("fill")) ok = (o.fill = QColor(a.value)).isValid();
          else if (a.key == QLatin1String("align")) {
            QString v = a.value.toLower();
            // An unknown word falls to the left here, but the check that follows turns it into an
            // error; valign and type work the same way.
            o.align = v == QLatin1String("right")    ? Qt::AlignRight
                      : v == QLatin1String("center") ? Qt::AlignHCenter
                                                     : Qt::AlignLeft;
            ok = v == QLatin1String("left") || v == QLatin1String("right") || v == QLatin1String("center");
          } else if (a.key == QLatin1String("valign")) {
            QString v = a.value.toLower();
            o.valign = v == QLatin1String("bottom")   ? Qt::AlignBottom
                       : v == QLatin1String("middle") ? Qt::AlignVCenter
                                                      : Qt::AlignTop;
            ok = v == QLatin1String("top") || v == QLatin1String("bottom") || v == QLatin1String("middle");
          } else if (a.key == QLatin1String("type")) {
            QString v = a.value.toLower();
            o.barcode = v == QLatin1String("code39") ? BarcodeType::Code39 : BarcodeType::Code128;
            ok = v == QLatin1String("code39") || v == QLatin1String("code128");
          } else return bad(lineNo, QStringLiteral("不明的物件設定「%1」").arg(a.key));
          if (!ok) return bad(lineNo, QStringLiteral("設定「%1」的值錯誤「%2」").arg(a.key, a.value));
        }
        // A line is fixed by its two end points and needs no size. Other objects need a corner,
        // and their missing sizes get defaults.
        if (o.kind == ObjectKind::Line) {
          if (!hasX || !hasY || !hasX2 || !hasY2) return bad(lineNo, QStringLiteral("線條需要 x1 y1 x2 y2"));
        } else {
          if (!hasX || !hasY) return bad(lineNo, QStringLiteral("物件需要 x 與 y"));
          // The font size in points becomes millimetres with 1.35 as line spacing: 12 points are
          // 4.23 mm and give a height of about 5.7 mm.
          if (!hasH) o.h = o.font.size * 25.4 / 72.0 * 1.35;
          // A written w cannot be negative, so -1 is free to mean that none was given.
          if (!hasW) o.w = -1;  // to the right margin, settled by bind
        }
        switch (o.kind) {
          case ObjectKind::Field:
            if (o.exprText.isEmpty()) return bad(lineNo, QStringLiteral("欄位物件缺少 expr="));
            break;
          case ObjectKind::Picture:
            // The two tests are equal when both settings are missing or both are given, so exactly
            // one of them is required.
            if (o.exprText.isEmpty() == o.file.isEmpty())
              return bad(lineNo, QStringLiteral("圖片物件需要 file= 或 expr= 其中之一"));
            break;
          case ObjectKind::Barcode:
            if (o.exprText.isEmpty()) return bad(lineNo, QStringLiteral("條碼物件缺少 expr="));
            break;
          case ObjectKind::Chart:
            if (o.chartDataText.isEmpty()) return bad(lineNo, QStringLiteral("圖表物件缺少 data="));
            break;
          default: break;
        }
        // The list cannot be empty here, because the band section is entered only after a band has
        // been added.
        L.bands.back().objects.push_back(std::move(o));
        break;
      }
    }
  }
  // Errors about the layout as a whole carry the number of its last line.
  if (!L.band(BandKind::Detail)) return bad(lines.size(), QStringLiteral("缺少明細區段 [band detail …]"));
  if (L.label.enabled) {
    if (L.label.width <= 0 || L.label.height <= 0)
      return bad(lines.size(), QStringLiteral("標籤格式需要 WIDTH 與 HEIGHT"));
    // Labels repeat the detail band alone, so any other band is refused, with the error on that
    // band's own line.
    for (const Band& b : L.bands)
      if (b.kind != BandKind::Detail) return bad(b.line, QStringLiteral("標籤格式只能有明細區段"));
  }
  // Checked last, when all group bands have been seen. The names must agree in case.
  for (const ReportVariable& v : L.variables)
    if (v.reset == ReportVariable::Reset::Group && !L.groups.contains(v.resetGroup))
      return bad(v.line, QStringLiteral("變數 %1 的群組「%2」不存在").arg(v.name, v.resetGroup));
  return L;
}

// The name used in messages is the file name without its last extension, so a.b.txt is reported as
// a.b. The path is filled in only after a successful parse; bind needs it to look for pictures
// beside the layout.
std::optional<Layout> Layout::load(const QString& path, QString* error) {
  QFile f(path);
  QString name = QFileInfo(path).completeBaseName();
  if (!f.open(QIODevice::ReadOnly)) {
    if (error) *error = QStringLiteral("報表格式 %1 無法開啟:%2").arg(name, f.errorString());
    return std::nullopt;
  }
  auto L = parse(QString::fromUtf8(f.readAll()), name, error);
  if (L) L->path = QFileInfo(path).absoluteFilePath();
  return L;
}

// An empty group matches the first band of that kind, whatever its group. The pointer refers into
// bands, so adding a band may leave it dangling.
const Band* Layout::band(BandKind kind, const QString& group) const {
  for (const Band& b : bands)
    if (b.kind == kind && (group.isEmpty() || b.group == group)) return &b;
  return nullptr;
}

// Searches the compiled expressions and not their texts, so names are found only after bind has
// run.
bool Layout::usesName(const QString& name) const {
  for (const Band& b : bands) {
    if (b.on.usesName(name) || b.printWhen.usesName(name)) return true;
    for (const LayoutObject& o : b.objects)
      if (o.expr.usesName(name) || o.printWhen.usesName(name) || o.chartData.usesName(name) ||
          o.chartKind.usesName(name))
        return true;
  }
  for (const ReportVariable& v : variables)
    if (v.expr.usesName(name)) return true;
  return false;
}

// Works in a fixed order: names, variables, bands with their objects, and last the sharing of
// group expressions. When it returns false, the parts before the error are already bound, so the
// layout should not be used.
bool Layout::bind(const CompileScope& base, const QStringList& searchPath, QString* error) {
  CompileScope scope = base;
  // All variable names enter the scope before the first compile, so an expression can name a
  // variable that is declared further down. The scope is a copy, and the caller's stays unchanged.
  for (const ReportVariable& v : variables) scope.runtimeNames << v.name;
  scope.runtimeNames << QStringLiteral("_PAGENO") << QStringLiteral("PAGENO") << QStringLiteral("_PAGETOTAL")
                     << QStringLiteral("_RECNO");
  // An empty text counts as success and resets the expression, since most settings are optional.
  // parse has already refused the empty ones that are required.
  auto compile = [&](const QString& text, int line, Expression& out) -> bool {
    if (text.isEmpty()) {
      out = Expression();
      return true;
    }
    QString err;
    out = Expression::compile(text, scope, &err);
    if (!out.isValid()) {
      if (error) *error = message(line, err);
      return false;
    }
    return true;
  };
  for (ReportVariable& v : variables) {
    if (!compile(v.exprText, v.line, v.expr) || !compile(v.initialText, v.line, v.initial)) return false;
  }
  const QSizeF page = paper.pageSizeMm();
  // A 210 mm page with side margins of 10 leaves 190 mm. On labels the label's own width counts,
  // and the page margins play no part.
  const double contentWidth = label.enabled ? label.width : page.width() - paper.marginLeft - paper.marginRight;
  for (Band& b : bands) {
    if (b.kind == BandKind::GroupHeader || b.kind == BandKind::GroupFooter) {
      // An empty on= is left alone here and filled in by the last loop.
      if (!b.onText.isEmpty() && !compile(b.onText, b.line, b.on)) return false;
    }
    if (!compile(b.printWhenText, b.line, b.printWhen)) return false;
    for (LayoutObject& o : b.objects) {
      // With 190 mm of content, an object at x=150 gets 40 mm; one beyond the edge gets 0 and not
      // a negative width. The marker is gone afterwards, so a second bind with other paper keeps
      // the first width.
      if (o.w < 0) o.w = std::max(0.0, contentWidth - o.x);
      if (!compile(o.exprText, o.line, o.expr) || !compile(o.printWhenText, o.line, o.printWhen) ||
          !compile(o.chartKindText, o.line, o.chartKind) || !compile(o.chartDataText, o.line, o.chartData))
        return false;
      // Only pictures named by file= are loaded here, once for the whole report. A file that is
      // missing and one that cannot be read as an image give the same error.
      if (o.kind == ObjectKind::Picture && !o.file.isEmpty()) {
        QString p = findPicture(o.file, path, searchPath);
        if (p.isEmpty() || !o.picture.load(p)) {
          if (error) *error = message(o.line, QStringLiteral("找不到圖片檔:%1").arg(o.file));
          return false;
        }
      }
    }
  }
  // A group footer shares the expression of its header.
  for (Band& b : bands) {
    // This works in both directions: whichever of the two bands has an expression gives it to the
    // other. It needs its own loop because a footer may stand before its header.
    if (b.kind != BandKind::GroupFooter && b.kind != BandKind::GroupHeader) continue;
    if (b.on.isValid()) continue;
    for (const Band& o : bands)
      if (&o != &b && o.group == b.group && o.on.isValid()) b.on = o.on;
  }
  return true;
}

// Folders are tried in the given order, and within each one exact names come before names that
// differ in case. A loose match in an earlier folder therefore wins over an exact one in a later
// folder. An empty result means nothing was found.
QString findLayout(const QString& name, const QStringList& searchPath) {
  QString file = name.trimmed();
  if (file.isEmpty()) return {};
  QFileInfo direct(file);
  // An absolute path that does not exist is not given up yet. QDir::filePath returns absolute
  // names unchanged, so the loop below can still find the file with the extension added.
  if (direct.isAbsolute() && direct.isFile()) return direct.absoluteFilePath();
  QStringList candidates;
  // The extension is added only to a name without one, and that form is tried first: sales is
  // looked for with the extension and then as plain sales.
  if (QFileInfo(file).suffix().isEmpty()) candidates << file + QLatin1Char('.') + QLatin1String(kLayoutExtension);
  candidates << file;
  QStringList folders = searchPath;
  if (folders.isEmpty()) folders << QDir::currentPath();
  for (const QString& folder : folders) {
    QDir d(folder);
    for (const QString& c : candidates) {
      QFileInfo fi(d.filePath(c));
      if (fi.isFile()) return fi.absoluteFilePath();
    }
    // File systems are case-sensitive here; layouts named in settings may differ in case.
    const QStringList entries = d.entryList(QDir::Files);
    for (const QString& c : candidates)
      for (const QString& e : entries)
        if (e.compare(c, Qt::CaseInsensitive) == 0) return d.absoluteFilePath(e);
  }
  return {};
}

// Backslashes become slashes first, so img\logo.png is found as img/logo.png below a folder. An
// absolute path is tested just where it points. A relative one is looked for beside the layout and
// then along the search path.
QString findPicture(const QString& file, const QString& layoutPath, const QStringList& searchPath) {
  QString f = file.trimmed();
  f.replace(QLatin1Char('\\'), QLatin1Char('/'));
  if (f.isEmpty()) return {};
  QFileInfo fi(f);
  if (fi.isAbsolute()) return fi.isFile() ? fi.absoluteFilePath() : QString();
  QStringList folders;
  // Empty for a layout parsed from text and not from a file; then only the search path counts.
  if (!layoutPath.isEmpty()) folders << QFileInfo(layoutPath).absolutePath();
  folders << searchPath;
  for (const QString& folder : folders) {
    QFileInfo c(QDir(folder).filePath(f));
    if (c.isFile()) return c.absoluteFilePath();
  }
  return {};
}

// Replaces the values of paper settings already present in the text and adds no missing ones. Text
// without a [paper] line comes back unchanged.
QString rewritePaperLines(const QString& layoutText, const PrinterPaper& paper) {
  QStringList lines = layoutText.split(QLatin1Char('\n'));
  int start = -1;
  for (int i = 0; i < lines.size(); ++i) {
    if (lines[i].trimmed().compare(QLatin1String("[paper]"), Qt::CaseInsensitive) == 0) {
      start = i + 1;
      break;
    }
  }
  if (start < 0) return layoutText;
  // A count of zero or less is written as 1.
  const int copies = paper.copies <= 0 ? 1 : paper.copies;
  // These are the keys that get new values; orientation, margins and printer lines keep theirs.
  const std::pair<const char*, int> values[] = {{"PAPERSIZE=", paper.paperSize},
                                                {"PAPERWIDTH=", paper.paperWidth},
                                                {"PAPERLENGTH=", paper.paperLength},
                                                {"DEFAULTSOURCE=", paper.defaultSource},
                                                {"COPIES=", copies}};
  for (int i = start; i < lines.size(); ++i) {
    QString line = lines[i];
    // Noted before trimming, which would strip it, and put back below so that the line endings
    // stay as they were.
    bool cr = line.endsWith(QLatin1Char('\r'));
    QString t = line.trimmed();
    // The block ends at the first blank line or at the next section header, and everything from
    // there on is left untouched.
    if (t.isEmpty() || t.startsWith(QLatin1Char('['))) break;
    for (const auto& [key, value] : values) {
      if (t.startsWith(QLatin1String(key), Qt::CaseInsensitive)) {
        // The old value is dropped whole: papersize=1 with a new size of 9 becomes PAPERSIZE=9,
        // with the key in capitals.
        t = QLatin1String(key) + QString::number(value);
        break;
      }
    }
    // Lines that match no key are written back too, without their outer blanks.
    lines[i] = t + (cr ? QStringLiteral("\r") : QString());
  }
  return lines.join(QLatin1Char('\n'));
}

}  // namespace sp::report
