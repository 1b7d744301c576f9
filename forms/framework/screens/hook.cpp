/*
 * Reads a hook text, lines such as "thisform.cmdsave.enabled = .F.", and sets the named properties
 * on a live tree of Qt objects. runHookFile loads the file and passes its text to walkHook, which
 * splits a line, parses its literal, finds the target by object name and hands the value to a
 * setter. Properties an object declared for itself come first, then the table of built-in ones.
 * The declared names are stored on the object itself, so they must be declared before the hook
 * runs. The first bad line ends the walk; when applying, what the lines before it set stays set.
 */
#include "forms/framework/screens/hook.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QQueue>
#include <QRegularExpression>
#include <QTextEdit>
#include <QWidget>
#include <functional>

#include "frame/messages/msgbox.h"
#include "frame/settings/globals.h"

namespace sp::forms {

namespace {

const char kHookProps[] = "sp_hookProperties";

// Qt tells dynamic property names apart by case, so declaring and looking up must fold them in the
// same way; FormSet::prop and setProp trim and lower theirs too.
QString lower(const QString& s) { return s.trimmed().toLower(); }

}  // namespace

// The type of the initial value matters: setDeclared later accepts just values that fit it, so a
// property declared with QString() takes text and refuses a number. Declaring a name twice lists
// it once but sets its value back to the new initial one.
void declareHookProperty(QObject* object, const QString& name, const QVariant& initial) {
  const QString n = lower(name);
  QStringList names = object->property(kHookProps).toStringList();
  if (!names.contains(n)) names << n;
  object->setProperty(kHookProps, names);
  object->setProperty(n.toUtf8().constData(), initial);
}

// An object that declared nothing has no such property; the invalid variant then turns into an
// empty list.
QStringList hookProperties(const QObject* object) { return object->property(kHookProps).toStringList(); }

bool isHookProperty(const QObject* object, const QString& name) { return hookProperties(object).contains(lower(name)); }

// Quoted text is tried first, so "12" and ".T." in quotes stay text, while the same characters
// bare become a number and a logical. What fits no form gives nullopt, which walkHook reports as
// an unreadable value.
std::optional<HookValue> parseHookValue(const QString& literal) {
  const QString s = literal.trimmed();
  HookValue v;
  if (s.size() >= 2) {
    const QChar a = s.front(), b = s.back();
    if ((a == u'"' && b == u'"') || (a == u'\'' && b == u'\'') || (a == u'[' && b == u']')) {
      const QString inner = s.mid(1, s.size() - 2);
      // The literal "a" + "b" also starts and ends with a quote; the quote left inside gives it
      // away. The other kind of quote may appear inside, as in "it's".
      if (a != u'[' && inner.contains(a)) return std::nullopt;  // one literal per line
      v.kind = HookValue::Kind::Text;
      v.text = inner;
      return v;
    }
  }
  const QString up = s.toUpper();
  if (up == QLatin1String(".T.") || up == QLatin1String("TRUE") || up == QLatin1String(".F.") ||
      up == QLatin1String("FALSE")) {
    v.kind = HookValue::Kind::Logical;
    v.logical = up == QLatin1String(".T.") || up == QLatin1String("TRUE");
    return v;
  }
  static const QRegularExpression rgb(QStringLiteral(R"(^RGB\s*\(\s*(\d{1,3})\s*,\s*(\d{1,3})\s*,\s*(\d{1,3})\s*\)$)"),
                                      QRegularExpression::CaseInsensitiveOption);
  if (auto m = rgb.match(s); m.hasMatch()) {
    const int r = m.captured(1).toInt(), g = m.captured(2).toInt(), b = m.captured(3).toInt();
    // The pattern lets three digits through, so RGB(300,0,0) gets this far and is refused here.
    if (r > 255 || g > 255 || b > 255) return std::nullopt;
    v.kind = HookValue::Kind::Color;
    v.color = QColor(r, g, b);
    return v;
  }
  // A point needs digits on both sides: 5 and -0.25 match, .5 and 5. do not.
  static const QRegularExpression number(QStringLiteral(R"(^[+-]?\d+(\.\d+)?$)"));
  if (number.match(s).hasMatch()) {
    auto d = db::Decimal::parse(s);
    if (!d) return std::nullopt;
    v.kind = HookValue::Kind::Number;
    v.number = *d;
    return v;
  }
  return std::nullopt;
}

namespace {

// The nearest object of that name under root (breadth first), names compared without case.
QObject* findMember(QObject* root, const QString& name) {
  // Breadth first means that a direct child wins over a deeper object of the same name. The root
  // itself is not a candidate.
  QQueue<QObject*> queue;
  for (QObject* c : root->children()) queue.enqueue(c);
  while (!queue.isEmpty()) {
    QObject* o = queue.dequeue();
    if (o->objectName().compare(name, Qt::CaseInsensitive) == 0) return o;
    for (QObject* c : o->children()) queue.enqueue(c);
  }
  return nullptr;
}

bool needText(const HookValue& v, QString* err) {
  if (v.kind == HookValue::Kind::Text) return true;
  *err = QStringLiteral("a text value is needed");
  return false;
}
bool needLogical(const HookValue& v, QString* err) {
  if (v.kind == HookValue::Kind::Logical) return true;
  *err = QStringLiteral("a logical value is needed");
  return false;
}
// Both limits are inclusive. The comparison is done in long long, so the narrowing to int happens
// after the value is known to fit.
std::optional<int> needInt(const HookValue& v, QString* err, int min, int max) {
  if (v.kind == HookValue::Kind::Number && v.number.scale() == 0) {
    const long long n = v.number.toLongLong();
    if (n >= min && n <= max) return int(n);
  }
  *err = QStringLiteral("a whole number from %1 to %2 is needed").arg(min).arg(max);
  return std::nullopt;
}
std::optional<QColor> needColor(const HookValue& v, QString* err) {
  if (v.kind == HookValue::Kind::Color) return v.color;
  if (v.kind == HookValue::Kind::Number && v.number.scale() == 0 && !v.number.isNegative() &&
      v.number.toLongLong() <= 0xFFFFFF) {
    // In a colour number red is the low byte and blue the high one: 255 is pure red, and 33023
    // (0x80FF) gives red 255, green 128, blue 0.
    const long long n = v.number.toLongLong();
    return QColor(int(n & 0xFF), int((n >> 8) & 0xFF), int((n >> 16) & 0xFF));
  }
  *err = QStringLiteral("a colour is needed (RGB(r,g,b) or a colour number)");
  return std::nullopt;
}

QWidget* widgetOf(QObject* o, QString* err) {
  auto* w = qobject_cast<QWidget*>(o);
  if (!w) *err = QStringLiteral("not a control");
  return w;
}

// Every setter checks the target and the value first and changes nothing unless `apply`:
// the check of a hook text and its run go through the same rules, so a text that checks runs.
bool setCaption(QObject* o, const HookValue& v, QString* err, bool apply) {
  if (!needText(v, err)) return false;
  // Controls that keep an access letter or a label of their own take the caption themselves.
  if (o->metaObject()->indexOfMethod("setCaption(QString)") >= 0) {
    if (apply) QMetaObject::invokeMethod(o, "setCaption", Q_ARG(QString, v.text));
    return true;
  }
  auto* w = qobject_cast<QWidget*>(o);
  auto* b = qobject_cast<QAbstractButton*>(o);
  auto* l = qobject_cast<QLabel*>(o);
  auto* g = qobject_cast<QGroupBox*>(o);
  // A window of some other class shows its caption as its title. The last else below uses w
  // without a test and relies on this condition.
  if (!b && !l && !g && !(w && w->isWindow())) {
    *err = QStringLiteral("this control has no caption");
    return false;
  }
  if (!apply) return true;
  if (b) b->setText(v.text);
  else if (l) l->setText(v.text);
  else if (g) g->setTitle(v.text);
  else w->setWindowTitle(v.text);
  // FormSet::init gives the accessible name the caption's text; setting it again here keeps what a
  // screen reader announces in step with what is shown.
  if (w) w->setAccessibleName(v.text);
  return true;
}

bool setText(QObject* o, const HookValue& v, QString* err, bool apply) {
  if (!needText(v, err)) return false;
  auto* e = qobject_cast<QLineEdit*>(o);
  auto* p = qobject_cast<QPlainTextEdit*>(o);
  auto* t = qobject_cast<QTextEdit*>(o);
  auto* l = qobject_cast<QLabel*>(o);
  auto* b = qobject_cast<QAbstractButton*>(o);
  if (!e && !p && !t && !l && !b) {
    *err = QStringLiteral("this control has no text");
    return false;
  }
  if (!apply) return true;
  // The final else counts on the check above having found at least one of the five kinds. Unlike
  // setCaption, this leaves the accessible name as it was.
  if (e) e->setText(v.text);
  else if (p) p->setPlainText(v.text);
  else if (t) t->setPlainText(v.text);
  else if (l) l->setText(v.text);
  else b->setText(v.text);
  return true;
}

// A control placed by a layout leaves it when a hook places it by hand.
void leaveLayout(QWidget* w) {
  // Without this the next layout pass would put the control back where the layout wants it,
  // undoing the hook's position.
  if (QWidget* p = w->parentWidget(); p && p->layout()) {
    // The layout that holds the control may be nested, as FormSet's field grid is inside its body
    // layout, and indexOf sees just the direct items of one layout. So the search starts at the
    // parent's top layout and goes down until one of them holds the control.
    std::function<bool(QLayout*)> take = [&](QLayout* l) {
      if (l->indexOf(w) >= 0) {
        l->removeWidget(w);
        return true;
      }
      for (int i = 0; i < l->count(); ++i)
        if (QLayout* sub = l->itemAt(i)->layout(); sub && take(sub)) return true;
      return false;
    };
    take(p->layout());
  }
}

using Setter = std::function<bool(QObject*, const HookValue&, QString*, bool apply)>;

// The built-in properties a hook may set, each with its rules for the target and the value.
const QHash<QString, Setter>& setters() {
  // Built once, at the first call. The keys must be lower case, because walkHook looks them up
  // with a lowered name.
  static const QHash<QString, Setter> s = [] {
    QHash<QString, Setter> m;
    m[QStringLiteral("caption")] = setCaption;
    m[QStringLiteral("text")] = setText;
    auto tip = [](QObject* o, const HookValue& v, QString* err, bool apply) {
      QWidget* w = widgetOf(o, err);
      if (!w || !needText(v, err)) return false;
      if (apply) w->setToolTip(v.text);
      return true;
    };
    m[QStringLiteral("tooltiptext")] = tip;
    m[QStringLiteral("tooltip")] = tip;
    m[QStringLiteral("visible")] = [](QObject* o, const HookValue& v, QString* err, bool apply) {
      QWidget* w = widgetOf(o, err);
      if (!w || !needLogical(v, err)) return false;
      if (apply) w->setVisible(v.logical);
      return true;
    };
    m[QStringLiteral("enabled")] = [](QObject* o, const HookValue& v, QString* err, bool apply) {
      QWidget* w = widgetOf(o, err);
      if (!w || !needLogical(v, err)) return false;
      if (apply) w->setEnabled(v.logical);
      return true;
    };
    auto place = [](bool x) {
      return [x](QObject* o, const HookValue& v, QString* err, bool apply) {
        QWidget* w = widgetOf(o, err);
        if (!w) return false;
        auto n = needInt(v, err, -10000, 10000);
        if (!n) return false;
        if (!apply) return true;
        // A window is placed by its own coordinates, not by a layout of its parent.
        if (!w->isWindow()) leaveLayout(w);
        // One coordinate changes and the other is kept: left = 20 on a control at (5, 40) moves it
        // to (20, 40).
        w->move(x ? *n : w->x(), x ? w->y() : *n);
        return true;
      };
    };
    m[QStringLiteral("left")] = place(true);
    m[QStringLiteral("top")] = place(false);
    auto size = [](bool width) {
      return [width](QObject* o, const HookValue& v, QString* err, bool apply) {
        QWidget* w = widgetOf(o, err);
        if (!w) return false;
        auto n = needInt(v, err, 0, 10000);
        if (!n) return false;
        if (!apply) return true;
        // A window takes a plain resize and can still be resized by the user. A control gets a
        // fixed size instead, since a layout would override a plain resize.
        if (w->isWindow()) w->resize(width ? *n : w->width(), width ? w->height() : *n);
        else if (width) w->setFixedWidth(*n);
        else w->setFixedHeight(*n);
        return true;
      };
    };
    m[QStringLiteral("width")] = size(true);
    m[QStringLiteral("height")] = size(false);
    auto colour = [](bool back) {
      return [back](QObject* o, const HookValue& v, QString* err, bool apply) {
        QWidget* w = widgetOf(o, err);
        if (!w) return false;
        auto c = needColor(v, err);
        if (!c) return false;
        if (!apply) return true;
        QPalette p = w->palette();
        // Widget classes paint their background from different palette roles, a button from Button
        // and an input from Base, so all three are set. Filling must be switched on as well, or a
        // plain label would stay transparent.
        if (back) {
          p.setColor(QPalette::Window, *c);
          p.setColor(QPalette::Button, *c);
          p.setColor(QPalette::Base, *c);
          w->setAutoFillBackground(true);
        } else {
          p.setColor(QPalette::WindowText, *c);
          p.setColor(QPalette::ButtonText, *c);
          p.setColor(QPalette::Text, *c);
        }
        w->setPalette(p);
        return true;
      };
    };
    m[QStringLiteral("backcolor")] = colour(true);
    m[QStringLiteral("forecolor")] = colour(false);
    m[QStringLiteral("fontname")] = [](QObject* o, const HookValue& v, QString* err, bool apply) {
      QWidget* w = widgetOf(o, err);
      if (!w || !needText(v, err)) return false;
      if (!apply) return true;
      // The font is copied, changed and set back, so the size and style set by earlier lines
      // survive.
      QFont f = w->font();
      f.setFamily(v.text);
      w->setFont(f);
      return true;
    };
    m[QStringLiteral("fontsize")] = [](QObject* o, const HookValue& v, QString* err, bool apply) {
      QWidget* w = widgetOf(o, err);
      if (!w) return false;
      auto n = needInt(v, err, 1, 200);
      if (!n) return false;
      if (!apply) return true;
      QFont f = w->font();
      f.setPointSize(*n);
      w->setFont(f);
      return true;
    };
    auto style = [](bool bold) {
      return [bold](QObject* o, const HookValue& v, QString* err, bool apply) {
        QWidget* w = widgetOf(o, err);
        if (!w || !needLogical(v, err)) return false;
        if (!apply) return true;
        QFont f = w->font();
        if (bold) f.setBold(v.logical);
        else f.setItalic(v.logical);
        w->setFont(f);
        return true;
      };
    };
    m[QStringLiteral("fontbold")] = style(true);
    m[QStringLiteral("fontitalic")] = style(false);
    return m;
  }();
  return s;
}

// The value the property holds now decides what is accepted, and the new one is stored in the same
// type, so a later line for this property meets the same rule. A property without a value falls to
// the default case and is refused.
bool setDeclared(QObject* o, const QString& name, const HookValue& v, QString* err, bool apply) {
  const QByteArray key = name.toUtf8();
  const QVariant old = o->property(key.constData());
  QVariant nv;
  switch (old.typeId()) {
    case QMetaType::QString:
      if (!needText(v, err)) return false;
      nv = v.text;
      break;
    case QMetaType::Bool:
      if (!needLogical(v, err)) return false;
      nv = v.logical;
      break;
    case QMetaType::Int:
    case QMetaType::LongLong: {
      // needInt returns an int, so a LongLong property is held to the int range too.
      auto n = needInt(v, err, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
      if (!n) return false;
      // Storing a plain int in a LongLong property would change its type for later lines and
      // readers.
      nv = old.typeId() == QMetaType::Int ? QVariant(*n) : QVariant(qlonglong(*n));
      break;
    }
    case QMetaType::QColor: {
      auto c = needColor(v, err);
      if (!c) return false;
      nv = *c;
      break;
    }
    default:
      // Decimal is a class of the program, with no constant to use as a case label, so its type is
      // compared here.
      if (old.metaType() == QMetaType::fromType<db::Decimal>()) {
        if (v.kind != HookValue::Kind::Number) {
          *err = QStringLiteral("a number is needed");
          return false;
        }
        nv = QVariant::fromValue(v.number);
        break;
      }
      *err = QStringLiteral("the property cannot be set");
      return false;
  }
  if (apply) o->setProperty(key.constData(), nv);
  return true;
}

// Splits "a.b.c = value  && note" into the path and the literal.
bool splitLine(const QString& line, QString* path, QString* literal) {
  int eq = -1;
  // The first equals sign divides the line; later ones belong to the value, as in caption = "a=b".
  for (int i = 0; i < line.size(); ++i)
    if (line[i] == u'=') {
      eq = i;
      break;
    }
  if (eq <= 0) return false;
  *path = line.left(eq).trimmed();
  QString rest = line.mid(eq + 1).trimmed();
  // A trailing "&&" note after the value; not inside a quoted text.
  const QChar q = rest.isEmpty() ? QChar() : rest.front();
  // The search for a note starts at the closing quote. In "A && B" && note the quote closes at
  // index 7, so the && at 9 is cut and the one at 3 stays. With no closing quote from is -1,
  // nothing is cut, and parseHookValue refuses the literal.
  const int from = (q == u'"' || q == u'\'') ? rest.indexOf(q, 1) : (q == u'[' ? rest.indexOf(u']') : 0);
  if (from >= 0) {
    const int note = rest.indexOf(QLatin1String("&&"), from);
    if (note >= 0) rest = rest.left(note).trimmed();
  }
  *literal = rest;
  return !path->isEmpty() && !literal->isEmpty();
}

// Reads every line; with `apply` sets each value, else only checks that the line names
// an object, a property it lets a hook set and a value of the right kind.
std::optional<HookError> walkHook(QObject* root, const QString& text, const QStringList& rootNames, bool apply) {
  // These names, and those the caller adds, stand for the root itself when they come first in a
  // path.
  QStringList names = {QStringLiteral("ookey"), QStringLiteral("thisform"), QStringLiteral("thisformset")};
  for (const QString& n : rootNames) names << lower(n);
  const QStringList lines = text.split(QLatin1Char('\n'));
  static const QRegularExpression member(QStringLiteral(R"(^[A-Za-z_][A-Za-z0-9_]*$)"));
  for (int i = 0; i < lines.size(); ++i) {
    // Trimming also drops the carriage return that files with Windows line ends leave after the
    // split.
    const QString line = lines[i].trimmed();
    if (line.isEmpty() || line.startsWith(u'*') || line.startsWith(u'#') || line.startsWith(QLatin1String("&&")) ||
        line.startsWith(QLatin1String("//")))
      continue;
    auto fail = [&](const QString& m) { return HookError{i + 1, m}; };
    QString path, literal;
    if (!splitLine(line, &path, &literal)) return fail(QStringLiteral("not an assignment"));
    QStringList parts = path.split(QLatin1Char('.'));
    for (QString& p : parts) {
      p = p.trimmed();
      if (!member.match(p).hasMatch()) return fail(QStringLiteral("bad name in %1").arg(path));
    }
    // The last part is the property and the rest is the path to the object. A line with no path,
    // such as caption = "x", applies to the root.
    const QString property = lower(parts.takeLast());
    const auto value = parseHookValue(literal);
    if (!value) return fail(QStringLiteral("unreadable value %1").arg(literal));
    if (!root) continue;  // no screen to check against: the form of the line only
    QObject* target = root;
    int first = 0;
    // Just the first part is compared with the root's names, and it is taken as the root even if a
    // child bears the same name.
    if (!parts.isEmpty() && names.contains(lower(parts[0]))) first = 1;
    for (int k = first; k < parts.size(); ++k) {
      // Each name is looked for at any depth below the object before it, so containers in between
      // may be left out of the path.
      target = findMember(target, parts[k]);
      if (!target) return fail(QStringLiteral("no object %1").arg(parts.mid(0, k + 1).join(QLatin1Char('.'))));
    }
    QString err;
    bool ok = false;
    // A declared property hides a built-in one of the same name: an object that declared "caption"
    // gets the value stored and setCaption is not called.
    if (isHookProperty(target, property)) ok = setDeclared(target, property, *value, &err, apply);
    else if (auto it = setters().constFind(property); it != setters().constEnd())
      ok = (*it)(target, *value, &err, apply);
    else err = QStringLiteral("no property %1").arg(property);
    if (!ok) return fail(path + QStringLiteral(": ") + err);
  }
  return std::nullopt;
}

}  // namespace

// Returns nullopt when all lines were accepted, else the first error with its line counted from 1.
std::optional<HookError> runHookText(QObject* root, const QString& text, const QStringList& rootNames) {
  return walkHook(root, text, rootNames, true);
}

// Makes the same walk without setting anything. With a null root it checks the form of the lines
// and their literals, but not objects or properties.
std::optional<HookError> checkHookText(QObject* root, const QString& text, const QStringList& rootNames) {
  return walkHook(root, text, rootNames, false);
}

QString hookFilePath(const QString& hookName) {
  const QDir prg(QDir(frame::programFolder()).filePath(QStringLiteral("prg")));
  const QString exact = prg.filePath(hookName);
  // The exact name is tried first; the scan below finds a file whose name differs in case on file
  // systems that tell case apart.
  if (QFile::exists(exact)) return exact;
  for (const QString& f : prg.entryList(QDir::Files))
    if (f.compare(hookName, Qt::CaseInsensitive) == 0) return prg.filePath(f);
  return {};
}

// A screen without a hook file is the normal case and counts as success. FormSet::openWith calls
// this after build() and before created(), and goes on opening the screen whatever the result.
bool runHookFile(QObject* root, const QString& path, const QStringList& rootNames) {
  if (path.isEmpty() || !QFile::exists(path)) return true;
  QFile f(path);
  std::optional<HookError> err;
  if (!f.open(QIODevice::ReadOnly)) err = HookError{0, f.errorString()};
  else {
    QString text = QString::fromUtf8(f.readAll());
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);  // a byte-order mark some editors write
    err = runHookText(root, text, rootNames);
  }
  if (!err) return true;
  // The line number and the reason go to the log; the message box names just the file.
  qWarning("hook %s line %d: %s", qPrintable(path), err->line, qPrintable(err->message));
  frame::msgbox(QStringLiteral("W調整程式") + QDir::toNativeSeparators(path) + QStringLiteral("有誤,請修正"));
  return false;
}

}  // namespace sp::forms
