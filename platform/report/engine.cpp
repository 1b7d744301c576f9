#include "platform/report/engine.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <algorithm>
#include <deque>
#include <memory>
#include <unordered_map>
#include <unordered_set>

#include "platform/text/big5.h"

namespace sp::report {

// ---------------------------------------------------------------- measuring

namespace {

constexpr double kMeasureDpi = 1200.0;

struct Metrics {
  std::unique_ptr<QFontMetricsF> fm;
  double lineHeightMm = 0;
};

QImage& measureDevice() {
  static QImage img = [] {
    QImage i(8, 8, QImage::Format_RGB32);
    i.setDotsPerMeterX(qRound(kMeasureDpi / 0.0254));
    i.setDotsPerMeterY(qRound(kMeasureDpi / 0.0254));
    return i;
  }();
  return img;
}

// A report has a handful of fonts, looked up for every text it measures: a short list compared
// field by field costs less than a key text made each time.
struct FontEntry {
  QString family;
  double size;
  bool bold, italic;
  std::unique_ptr<Metrics> metrics;
};

Metrics& metricsFor(const FontSpec& f) {
  static std::vector<FontEntry> cache;
  for (FontEntry& e : cache)
    if (e.size == f.size && e.bold == f.bold && e.italic == f.italic && e.family == f.family) return *e.metrics;
  auto m = std::make_unique<Metrics>();
  QFont q;
  q.setFamilies({f.family});
  q.setPointSizeF(f.size);
  q.setBold(f.bold);
  q.setItalic(f.italic);
  q.setHintingPreference(QFont::PreferNoHinting);
  // Shaping would swap in glyphs the PDF text map cannot name (digits after letters lose
  // their text); Chinese and Latin need none.
  q.setStyleStrategy(QFont::PreferNoShaping);
  m->fm = std::make_unique<QFontMetricsF>(q, &measureDevice());
  m->lineHeightMm = m->fm->lineSpacing() / kMeasureDpi * 25.4;
  cache.push_back({f.family, f.size, f.bold, f.italic, std::move(m)});
  return *cache.back().metrics;
}

constexpr double pxPerMm() { return kMeasureDpi / 25.4; }

}  // namespace

double TextMetrics::width(const FontSpec& font, const QString& text) {
  return metricsFor(font).fm->horizontalAdvance(text) / pxPerMm();
}

double TextMetrics::lineHeight(const FontSpec& font) { return metricsFor(font).lineHeightMm; }

namespace {

// The longest leading part of `text` that fits `limit`, in characters. The probe grows by
// doubling from a short prefix, so that a line costs about its own length and a long
// paragraph wraps in linear time rather than measuring its whole rest for every line.
qsizetype fitCount(const QFontMetricsF& fm, QStringView text, double limit) {
  const qsizetype n = text.size();
  auto fits = [&](qsizetype k) { return fm.horizontalAdvance(text.left(k).toString()) <= limit; };
  qsizetype lo = 0, hi = 0;  // lo fits; the answer is in [lo, hi]
  for (qsizetype probe = 32;; probe *= 2) {
    if (probe >= n) {
      if (fits(n)) return n;
      hi = n - 1;
      break;
    }
    if (!fits(probe)) {
      hi = probe - 1;
      break;
    }
    lo = probe;
  }
  while (lo < hi) {
    const qsizetype mid = (lo + hi + 1) / 2;
    if (fits(mid)) lo = mid;
    else hi = mid - 1;
  }
  if (lo > 0 && text[lo - 1].isHighSurrogate()) --lo;
  return lo;
}

}  // namespace

QString TextMetrics::fit(const FontSpec& font, const QString& text, double width) {
  const QFontMetricsF& fm = *metricsFor(font).fm;
  return text.left(fitCount(fm, text, width * pxPerMm() + 0.5));
}

QStringList TextMetrics::wrap(const FontSpec& font, const QString& text, double width) {
  const QFontMetricsF& fm = *metricsFor(font).fm;
  const double limit = width * pxPerMm() + 0.5;
  QString t = text;
  t.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
  QStringList out;
  for (const QString& para : t.split(QLatin1Char('\n'))) {
    qsizetype end = para.size();
    while (end > 0 && para[end - 1] == QLatin1Char(' ')) --end;
    if (end == 0) {
      out << QString();
      continue;
    }
    qsizetype pos = 0;  // start of the rest of the paragraph
    while (pos < end) {
      const QStringView rest = QStringView(para).mid(pos, end - pos);
      const qsizetype fit = fitCount(fm, rest, limit);
      if (fit == rest.size()) {
        out << rest.toString();
        break;
      }
      qsizetype cut = std::max<qsizetype>(fit, 1);  // at least one character a line
      // Latin words break at a blank when there is one; Chinese breaks anywhere.
      if (cut < rest.size() && rest[cut] != QLatin1Char(' ') && rest[cut - 1].unicode() < 0x2e80) {
        const qsizetype sp = rest.left(cut).lastIndexOf(QLatin1Char(' '));
        if (sp > 0) cut = sp;
      }
      out << sp::text::rtrim(rest.left(cut).toString());
      pos += cut;
      while (pos < end && para[pos] == QLatin1Char(' ')) ++pos;
    }
  }
  return out;
}

// ---------------------------------------------------------------- run

namespace {

bool sameKey(const QVariant& a, const QVariant& b) {
  ValueType ta = typeOf(a), tb = typeOf(b);
  if (ta != tb) return false;
  switch (ta) {
    case ValueType::Null: return true;
    case ValueType::Number: return a.value<Decimal>() == b.value<Decimal>();
    case ValueType::Text: return sp::text::rtrim(a.toString()) == sp::text::rtrim(b.toString());
    default: return a == b;
  }
}

struct VarState {
  Decimal sum;
  long long count = 0;
  QVariant value;
  bool has = false;
  bool stale = false;  // a sum or count whose value is not yet written to the run's locals
};

// Objects that print the run's own page total, filled in once the run is laid out: they never
// change where anything goes (checked before a run is made so), so one pass lays out the pages.
struct Totals {
  QStringList names;                             // _PAGETOTAL, the caller's page-total variable
  std::unordered_set<const LayoutObject*> late;  // objects whose value names one of them
};

// Where a band went on a page, for drawing it later: its row and, when its objects read report
// variables, their values then.
struct Placed {
  const Band* band;
  double ox, oy, height;
  int row;
  int state;  // index into Plan::states, -1: the band reads none
};

struct Plan {
  std::vector<std::vector<Placed>> pages;
  std::vector<std::vector<QVariant>> states;
};

class Run {
 public:
  // With a plan, the run lays the pages out only: each band's place is kept there and nothing is
  // drawn (drawPlaced() draws a page of it later).
  Run(const Layout& L, const RenderInput& in, int pageTotal, const Totals* totals = nullptr, Plan* plan = nullptr)
      : L_(L), in_(in), totals_(totals), plan_(plan) {
    ctx_.source = in.data;
    ctx_.relations = &in.relations;
    ctx_.locals = &locals_;
    ctx_.variables = in.variables;
    ctx_.dateStyle = in.dateStyle;
    ctx_.today = in.today;
    page_ = L.paper.pageSizeMm();
    doc_.name = L.name;
    doc_.title = L.title;
    doc_.pageSize = page_;
    doc_.landscape = L.paper.orientation == 2;
    doc_.copies = std::max(1, L.paper.copies);
    doc_.paperSize = L.paper.paperSize;
    doc_.paperSource = L.paper.defaultSource;
    vars_.resize(L.variables.size());
    for (const ReportVariable& v : L.variables) varKeys_.push_back(Variables::keyFor(v.name));
    locals_.set(QStringLiteral("_PAGETOTAL"), number(Decimal(std::max(0, pageTotal))));
    if (!in.pageTotalVariable.isEmpty()) locals_.set(in.pageTotalVariable, number(Decimal(std::max(0, pageTotal))));
    locals_.set(QStringLiteral("_PAGENO"), number(Decimal(0)));
    locals_.set(QStringLiteral("PAGENO"), number(Decimal(0)));
    locals_.set(QStringLiteral("_RECNO"), number(Decimal(0)));
    if (plan_) {
      for (const Band& b : L.bands) {
        bool reads = false;
        for (const ReportVariable& v : L.variables)
          for (const LayoutObject& o : b.objects)
            reads = reads || o.expr.usesName(v.name) || o.printWhen.usesName(v.name) || o.chartKind.usesName(v.name) ||
                    o.chartData.usesName(v.name);
        if (reads) readsVariables_.insert(&b);
      }
    }
  }

  // Draws page `index` of the plan with `pageTotal` as the page total; a fault is said on the page.
  DocPage drawPlaced(const Plan& plan, int index, int pageTotal, QString* error) {
    DocPage page;
    const QVariant total = number(Decimal(std::max(0, pageTotal)));
    locals_.set(QStringLiteral("_PAGETOTAL"), total);
    if (!in_.pageTotalVariable.isEmpty()) locals_.set(in_.pageTotalVariable, total);
    locals_.set(QStringLiteral("_PAGENO"), number(Decimal(index + 1)));
    locals_.set(QStringLiteral("PAGENO"), number(Decimal(index + 1)));
    try {
      for (const Placed& p : plan.pages[static_cast<size_t>(index)]) {
        setRow(p.row);
        if (p.state >= 0) {
          const std::vector<QVariant>& values = plan.states[static_cast<size_t>(p.state)];
          for (size_t i = 0; i < values.size(); ++i) locals_.set(L_.variables[i].name, values[i]);
        }
        for (const LayoutObject& o : p.band->objects)
          if (whenTrue(o.printWhen, o.line)) drawObject(page, *p.band, o, p.ox, p.oy, p.height, false);
      }
    } catch (const EvalError& e) {
      if (error) *error = e.message;
      DocItem it;
      it.kind = DocItem::Kind::Text;
      it.font = L_.defaultFont;
      it.font.family = fontFamilyFor(it.font.family);
      it.lineHeight = TextMetrics::lineHeight(it.font);
      it.rect = QRectF(L_.paper.marginLeft, L_.paper.marginTop,
                       page_.width() - L_.paper.marginLeft - L_.paper.marginRight, it.lineHeight * 3);
      it.text = e.message;
      it.value = e.message;
      page.items.clear();
      page.items.push_back(std::move(it));
    }
    return page;
  }

  std::optional<ReportDocument> run(QString* error) {
    try {
      if (L_.label.enabled) runLabels();
      else runReport();
      fillTotals();
    } catch (const EvalError& e) {
      if (error) *error = e.message;
      return std::nullopt;
    }
    return std::move(doc_);
  }

 private:
  [[noreturn]] void fault(int line, const QString& what) { throw EvalError{L_.message(line, what)}; }

  // The rows laid out so far, to the run's long work; a stop ends the run here.
  void rowDone(int done) {
    if (in_.progress && !in_.progress->setDone(done)) throw EvalError{QString::fromUtf8(db::kStoppedText)};
  }

  QVariant eval(const Expression& e, int line) {
    if (anyStale_ && readsVariables(e)) publish();
    QString err;
    QVariant v = e.evaluate(ctx_, &err);
    if (!err.isEmpty()) fault(line, err);
    return v;
  }

  bool whenTrue(const Expression& e, int line) {
    if (!e.isValid()) return true;
    QVariant v = eval(e, line);
    if (typeOf(v) == ValueType::Null) return false;
    if (typeOf(v) != ValueType::Logical) fault(line, QStringLiteral("列印條件必須是邏輯值"));
    return v.toBool();
  }

  void setRow(int row) {
    ctx_.row = row;
    static const QString key = Variables::keyFor(QStringLiteral("_RECNO"));
    locals_.setKeyed(key, QStringLiteral("_RECNO"), number(Decimal(row + 1)));
  }

  // ---- variables
  void resetVar(size_t i) {
    const ReportVariable& v = L_.variables[i];
    VarState& s = vars_[i];
    s = VarState();
    QVariant init;
    if (v.initial.isValid()) init = eval(v.initial, v.line);
    else if (v.calc == ReportVariable::Calc::Sum || v.calc == ReportVariable::Calc::Count ||
             v.calc == ReportVariable::Calc::Average)
      init = number(Decimal());
    if (v.calc == ReportVariable::Calc::Sum && isNumberVariant(init)) s.sum = init.value<Decimal>();
    s.value = init;
    locals_.setKeyed(varKeys_[i], v.name, init);
  }
  void resetVars(ReportVariable::Reset kind, int fromGroup = 0) {
    for (size_t i = 0; i < L_.variables.size(); ++i) {
      const ReportVariable& v = L_.variables[i];
      if (v.reset != kind) continue;
      if (kind == ReportVariable::Reset::Group && L_.groups.indexOf(v.resetGroup) < fromGroup) continue;
      resetVar(i);
    }
  }
  // Sums and counts change on every row but are read far less often (a footer, a page's plan):
  // their values are written to the locals only before something that reads them.
  bool readsVariables(const Expression& e) {
    auto it = readers_.find(&e);
    if (it != readers_.end()) return it->second;
    bool reads = false;
    for (const ReportVariable& v : L_.variables) reads = reads || e.usesName(v.name);
    return readers_.emplace(&e, reads).first->second;
  }
  void publish() {
    if (!anyStale_) return;
    for (size_t i = 0; i < vars_.size(); ++i) {
      VarState& s = vars_[i];
      if (!s.stale) continue;
      s.value = L_.variables[i].calc == ReportVariable::Calc::Count ? number(Decimal(s.count)) : number(s.sum);
      locals_.setKeyed(varKeys_[i], L_.variables[i].name, s.value);
      s.stale = false;
    }
    anyStale_ = false;
  }

  void updateVars() {
    for (size_t i = 0; i < L_.variables.size(); ++i) {
      const ReportVariable& v = L_.variables[i];
      VarState& s = vars_[i];
      if (anyStale_ && readsVariables(v.expr)) publish();
      const bool summed = v.calc == ReportVariable::Calc::Sum || v.calc == ReportVariable::Calc::Average;
      // A sum adds a number: worked out as one, unless it is none (then as any value, below).
      const std::optional<Decimal> n = summed ? v.expr.evaluateNumber(ctx_) : std::nullopt;
      QVariant x = n || !v.expr.isValid() ? QVariant() : eval(v.expr, v.line);
      switch (v.calc) {
        case ReportVariable::Calc::Value:
        case ReportVariable::Calc::Last: s.value = x; break;
        case ReportVariable::Calc::First:
          if (!s.has) s.value = x;
          break;
        case ReportVariable::Calc::Sum:
          s.sum += n ? *n : toDecimal(x);
          s.stale = anyStale_ = true;
          break;
        case ReportVariable::Calc::Count:
          if (!v.expr.isValid() || typeOf(x) != ValueType::Null) ++s.count;
          s.stale = anyStale_ = true;
          break;
        case ReportVariable::Calc::Average:
          s.sum += n ? *n : toDecimal(x);
          ++s.count;
          s.value = number(s.sum.divided(Decimal(s.count), std::max(4, s.sum.scale())));
          break;
        case ReportVariable::Calc::Min:
        case ReportVariable::Calc::Max: {
          if (typeOf(x) == ValueType::Null) break;
          if (!s.has) {
            s.value = x;
          } else {
            QVariant lt = evalCompare(x, s.value, v.line);
            bool less = lt.toBool();
            if ((v.calc == ReportVariable::Calc::Min) == less && !sameKey(x, s.value)) s.value = x;
          }
          break;
        }
      }
      s.has = true;
      if (!s.stale) locals_.setKeyed(varKeys_[i], v.name, s.value);
    }
  }
  QVariant evalCompare(const QVariant& a, const QVariant& b, int line) {
    // a < b, through the evaluator's own comparison rules.
    Variables tmp;
    tmp.set(QStringLiteral("a"), a);
    tmp.set(QStringLiteral("b"), b);
    QString err;
    QVariant r = evaluateText(QStringLiteral("m.a < m.b"), tmp, &err);
    if (!err.isEmpty()) fault(line, err);
    return r;
  }

  // ---- pages
  double bodyBottom() const {
    const Band* f = L_.band(BandKind::PageFooter);
    return page_.height() - L_.paper.marginBottom - (f ? f->height : 0);
  }

  void startPage(bool withHeader = true) {
    doc_.pages.emplace_back();
    if (plan_) plan_->pages.emplace_back();
    ++pageNo_;
    locals_.set(QStringLiteral("_PAGENO"), number(Decimal(pageNo_)));
    locals_.set(QStringLiteral("PAGENO"), number(Decimal(pageNo_)));
    resetVars(ReportVariable::Reset::Page);
    y_ = L_.paper.marginTop;
    pageHasBody_ = false;
    footerDone_ = false;
    if (withHeader) {
      if (const Band* h = L_.band(BandKind::PageHeader)) place(*h, L_.paper.marginLeft, y_, measure(*h));
    }
  }

  void endPage() {
    if (footerDone_ || doc_.pages.empty()) return;
    footerDone_ = true;
    if (const Band* f = L_.band(BandKind::PageFooter)) {
      if (whenTrue(f->printWhen, f->line))
        place(*f, L_.paper.marginLeft, page_.height() - L_.paper.marginBottom - f->height, f->height, false);
    }
  }

  void newPage() {
    endPage();
    startPage();
  }

  // Height of a band for the current row: stretching fields may make it taller.
  double measure(const Band& b) {
    double h = b.height;
    for (const LayoutObject& o : b.objects) {
      if (!o.stretch || o.kind != ObjectKind::Field) continue;
      if (!whenTrue(o.printWhen, o.line)) continue;
      QStringList lines = TextMetrics::wrap(fontOf(o), fieldText(o), o.w);
      h = std::max(h, o.y + lines.size() * TextMetrics::lineHeight(fontOf(o)));
    }
    return h;
  }

  // Prints a body band at the current position, moving to a new page when it does not fit.
  void emitBody(const Band& b) {
    if (!whenTrue(b.printWhen, b.line)) return;
    double h = measure(b);
    if (y_ + h > bodyBottom() + 1e-6 && pageHasBody_) newPage();
    place(b, L_.paper.marginLeft, y_, h);
    pageHasBody_ = true;
  }

  void place(const Band& b, double ox, double oy, double height, bool advance = true) {
    if (plan_) {
      int state = -1;
      if (readsVariables_.count(&b)) {
        publish();
        std::vector<QVariant> values;
        values.reserve(L_.variables.size());
        for (const ReportVariable& v : L_.variables) values.push_back(locals_.get(v.name));
        plan_->states.push_back(std::move(values));
        state = static_cast<int>(plan_->states.size()) - 1;
      }
      plan_->pages.back().push_back({&b, ox, oy, height, ctx_.row, state});
      if (advance) y_ = oy + height;
      return;
    }
    DocPage& page = doc_.pages.back();
    for (const LayoutObject& o : b.objects) {
      if (!whenTrue(o.printWhen, o.line)) continue;
      drawObject(page, b, o, ox, oy, height);
    }
    if (advance) y_ = oy + height;
  }

  const FontSpec& fontOf(const LayoutObject& o) {
    auto it = fonts_.find(&o);
    if (it != fonts_.end()) return it->second;
    FontSpec f = o.font;
    f.family = fontFamilyFor(f.family);
    return fonts_.emplace(&o, std::move(f)).first->second;
  }

  // ---- page totals
  struct LateObject {
    size_t page, index;  // where its item goes
    const Band* band;
    const LayoutObject* object;
    double ox, oy, height;
    int row;
    Variables locals;
  };

  // The objects that print the page total, now that it is known, each in its place on its page.
  void fillTotals() {
    if (late_.empty()) return;
    const QVariant total = number(Decimal(doc_.pageCount()));
    for (auto it = late_.rbegin(); it != late_.rend(); ++it) {
      setRow(it->row);
      locals_ = it->locals;
      for (const QString& n : totals_->names) locals_.set(n, total);
      DocPage one;
      drawObject(one, *it->band, *it->object, it->ox, it->oy, it->height, false);
      auto& items = doc_.pages[it->page].items;
      for (DocItem& item : one.items)
        items.insert(items.begin() + static_cast<std::ptrdiff_t>(it->index), std::move(item));
    }
    late_.clear();
  }

  QString fieldText(const LayoutObject& o) {
    if (o.kind == ObjectKind::Text) return o.text;
    QVariant v = eval(o.expr, o.line);
    QString s = o.mask.isEmpty() ? toText(v, ctx_.dateStyle) : transform(v, o.mask, ctx_.dateStyle);
    return sp::text::rtrim(s);
  }

  void drawObject(DocPage& page, const Band& b, const LayoutObject& o, double ox, double oy, double bandHeight,
                  bool mayWait = true) {
    if (mayWait && totals_ && totals_->late.count(&o)) {
      publish();
      late_.push_back({doc_.pages.size() - 1, page.items.size(), &b, &o, ox, oy, bandHeight, ctx_.row, locals_});
      return;
    }
    DocItem it;
    it.band = static_cast<int>(b.kind) + 1;
    it.color = o.color;
    it.rect = QRectF(ox + o.x, oy + o.y, o.w, o.h);
    switch (o.kind) {
      case ObjectKind::Text:
      case ObjectKind::Field: {
        it.kind = DocItem::Kind::Text;
        it.font = fontOf(o);
        it.align = o.align;
        it.valign = o.valign;
        it.lineHeight = TextMetrics::lineHeight(it.font);
        QString s;
        if (o.kind == ObjectKind::Field) {
          QVariant v = eval(o.expr, o.line);
          s = sp::text::rtrim(o.mask.isEmpty() ? toText(v, ctx_.dateStyle) : transform(v, o.mask, ctx_.dateStyle));
          // A number the layout writes as text (ALLTRIM(STR(amount, 16, 2))) stays the number it
          // shows, so that a workbook can add it up.
          const std::optional<Decimal> shown =
              isNumberVariant(v) || !o.expr.writesNumber() ? std::nullopt : shownNumber(s);
          if (isNumberVariant(v)) it.value = v;
          else if (shown) it.value = number(*shown);
          else it.value = s;
          if (isNumberVariant(v) && !o.mask.isEmpty()) it.sheetFormat = sheetNumberFormat(o.mask);
        } else {
          s = o.text;
          it.value = s;
        }
        QStringList lines;
        if (o.wrap) {
          lines = TextMetrics::wrap(it.font, s, o.w);
          if (o.stretch) {
            it.rect.setHeight(std::max(o.h, lines.size() * it.lineHeight));
          } else {
            int fit = std::max(1, static_cast<int>(o.h / it.lineHeight + 1e-6));
            while (lines.size() > fit) lines.removeLast();
          }
        } else {
          s.replace(QStringLiteral("\r\n"), QStringLiteral(" ")).replace(QLatin1Char('\r'), QLatin1Char(' '));
          s.replace(QLatin1Char('\n'), QLatin1Char(' '));
          lines << TextMetrics::fit(it.font, s, o.w);
        }
        it.text = lines.join(QLatin1Char('\n'));
        if (it.text.isEmpty()) return;
        break;
      }
      case ObjectKind::Line:
        it.kind = DocItem::Kind::Line;
        it.line = QLineF(ox + o.x, oy + o.y, ox + o.x2, oy + o.y2);
        it.penWidth = o.penWidth;
        break;
      case ObjectKind::Box:
        it.kind = DocItem::Kind::Box;
        it.penWidth = o.penWidth;
        it.fill = o.fill;
        if (o.h <= 0) it.rect.setHeight(bandHeight - o.y);
        break;
      case ObjectKind::Picture: {
        it.kind = DocItem::Kind::Picture;
        QImage img = o.picture;
        if (o.expr.isValid()) {
          QString file = sp::text::rtrim(toText(eval(o.expr, o.line), ctx_.dateStyle)).trimmed();
          if (file.isEmpty()) return;
          img = pictureFile(file, o.line);
        }
        if (img.isNull()) return;
        if (o.keepAspect && img.width() > 0 && img.height() > 0) {
          QSizeF s = QSizeF(img.width(), img.height()).scaled(it.rect.size(), Qt::KeepAspectRatio);
          it.rect = QRectF(it.rect.left() + (it.rect.width() - s.width()) / 2,
                           it.rect.top() + (it.rect.height() - s.height()) / 2, s.width(), s.height());
        }
        it.image = img;
        break;
      }
      case ObjectKind::Barcode: {
        it.kind = DocItem::Kind::Barcode;
        QString value = sp::text::rtrim(toText(eval(o.expr, o.line), ctx_.dateStyle)).trimmed();
        if (value.isEmpty()) return;
        QString err;
        it.bars = o.barcode == BarcodeType::Code39 ? encodeCode39(value, &err) : encodeCode128(value, &err);
        if (it.bars.isEmpty()) fault(o.line, err);
        it.font = fontOf(o);
        it.lineHeight = TextMetrics::lineHeight(it.font);
        if (o.readable) it.text = value;
        break;
      }
      case ObjectKind::Chart: {
        it.kind = DocItem::Kind::Chart;
        it.font = fontOf(o);
        it.chartKind = 3;
        if (o.chartKind.isValid()) it.chartKind = static_cast<int>(toDecimal(eval(o.chartKind, o.line)).toLongLong());
        it.chart = parseChartData(toText(eval(o.chartData, o.line), ctx_.dateStyle));
        if (it.chartKind < 1 || it.chartKind > 11) return;
        break;
      }
    }
    page.items.push_back(std::move(it));
  }

  QImage pictureFile(const QString& file, int line) {
    auto it = pictures_.constFind(file);
    if (it != pictures_.constEnd()) return *it;
    QString path = findPicture(file, L_.path, in_.searchPath);
    QImage img;
    if (path.isEmpty() || !img.load(path)) fault(line, QStringLiteral("找不到圖片檔:%1").arg(file));
    pictures_.insert(file, img);
    return img;
  }

  // ---- groups
  std::vector<QVariant> groupKeys() {
    std::vector<QVariant> keys;
    for (const QString& g : L_.groups) {
      const Band* h = L_.band(BandKind::GroupHeader, g);
      const Band* f = L_.band(BandKind::GroupFooter, g);
      const Band* b = h && h->on.isValid() ? h : f;
      keys.push_back(b && b->on.isValid() ? eval(b->on, b->line) : QVariant());
    }
    return keys;
  }

  void groupFooters(int from) {
    for (int g = static_cast<int>(L_.groups.size()) - 1; g >= from; --g)
      if (const Band* f = L_.band(BandKind::GroupFooter, L_.groups[g])) emitBody(*f);
  }

  void groupHeaders(int from, bool firstRow) {
    for (int g = from; g < L_.groups.size(); ++g) {
      const Band* h = L_.band(BandKind::GroupHeader, L_.groups[g]);
      if (!h) continue;
      if (h->newPage && !firstRow && pageHasBody_) newPage();
      emitBody(*h);
    }
  }

  void runReport() {
    const int rows = in_.data ? in_.data->rowCount() : 0;
    resetVars(ReportVariable::Reset::Report);
    resetVars(ReportVariable::Reset::Group, 0);
    setRow(rows > 0 ? 0 : -1);
    const Band* title = L_.band(BandKind::Title);
    if (title && title->newPage) {
      startPage(false);
      emitBody(*title);
      footerDone_ = true;  // a title page has no page footer
      startPage();
    } else {
      startPage(false);
      if (title) emitBody(*title);
      if (const Band* h = L_.band(BandKind::PageHeader)) {
        place(*h, L_.paper.marginLeft, y_, measure(*h));
      }
    }
    const Band* detail = L_.band(BandKind::Detail);
    std::vector<QVariant> keys;
    for (int r = 0; r < rows; ++r) {
      rowDone(r);
      setRow(r);
      std::vector<QVariant> now = groupKeys();
      if (r == 0) {
        groupHeaders(0, true);
      } else {
        int changed = -1;
        for (size_t g = 0; g < now.size(); ++g)
          if (!sameKey(now[g], keys[g])) {
            changed = static_cast<int>(g);
            break;
          }
        if (changed >= 0) {
          setRow(r - 1);  // footers show the last row of their group
          groupFooters(changed);
          setRow(r);
          resetVars(ReportVariable::Reset::Group, changed);
          groupHeaders(changed, false);
        }
      }
      keys = now;
      if (detail && whenTrue(detail->printWhen, detail->line)) {
        double h = measure(*detail);
        if (y_ + h > bodyBottom() + 1e-6 && pageHasBody_) newPage();
        updateVars();
        place(*detail, L_.paper.marginLeft, y_, h);
        pageHasBody_ = true;
      } else {
        updateVars();
      }
    }
    if (rows > 0) {
      setRow(rows - 1);
      groupFooters(0);
    }
    if (const Band* s = L_.band(BandKind::Summary)) {
      if (s->newPage) newPage();
      emitBody(*s);
    }
    endPage();
  }

  void runLabels() {
    const LabelSettings& lb = L_.label;
    const Band* detail = L_.band(BandKind::Detail);
    const int rows = in_.data ? in_.data->rowCount() : 0;
    // In 64 bits: a grid of 65536 by 65536 labels must not wrap to 0 labels a sheet.
    const long long perPage = static_cast<long long>(lb.columns) * lb.rows;
    resetVars(ReportVariable::Reset::Report);
    long long slot = 0;
    for (int r = 0; r < rows; ++r) {
      rowDone(r);
      setRow(r);
      if (!whenTrue(detail->printWhen, detail->line)) continue;
      if (slot % perPage == 0) startPage(false);
      const long long i = slot % perPage;
      const long long col = lb.acrossFirst ? i % lb.columns : i / lb.rows;
      const long long row = lb.acrossFirst ? i / lb.columns : i % lb.rows;
      double ox = L_.paper.marginLeft + col * (lb.width + lb.hgap);
      double oy = L_.paper.marginTop + row * (lb.height + lb.vgap);
      updateVars();
      place(*detail, ox, oy, lb.height, false);
      ++slot;
    }
    if (doc_.pages.empty()) startPage(false);  // an empty run still has one (blank) page
  }

  const Layout& L_;
  const RenderInput& in_;
  const Totals* totals_;
  Plan* plan_;
  std::unordered_set<const Band*> readsVariables_;
  std::vector<LateObject> late_;
  std::unordered_map<const LayoutObject*, FontSpec> fonts_;
  ReportDocument doc_;
  Variables locals_;
  EvalContext ctx_;
  std::vector<VarState> vars_;
  std::vector<QString> varKeys_;  // each variable's key in locals_
  bool anyStale_ = false;
  std::unordered_map<const Expression*, bool> readers_;  // expressions that read report variables
  QHash<QString, QImage> pictures_;
  QSizeF page_;
  double y_ = 0;
  int pageNo_ = 0;
  bool pageHasBody_ = false;
  bool footerDone_ = false;
};

}  // namespace

std::optional<ReportDocument> renderBound(const Layout& layout, const RenderInput& input, int pageTotal,
                                          QString* error) {
  Run run(layout, input, pageTotal);
  return run.run(error);
}

namespace {

bool usesAny(const Expression& e, const QStringList& names) {
  for (const QString& n : names)
    if (e.usesName(n)) return true;
  return false;
}

// The objects of the layout that print a page total, when filling them in afterwards gives the
// same pages: no band, group, variable or print condition depends on it, nor any field that may
// stretch its band. False when the layout needs a pass to count first.
bool lateTotals(const Layout& layout, Totals& t) {
  for (const ReportVariable& v : layout.variables)
    if (usesAny(v.expr, t.names) || usesAny(v.initial, t.names)) return false;
  for (const Band& b : layout.bands) {
    if (usesAny(b.on, t.names) || usesAny(b.printWhen, t.names)) return false;
    for (const LayoutObject& o : b.objects) {
      if (usesAny(o.printWhen, t.names)) return false;
      if (!usesAny(o.expr, t.names) && !usesAny(o.chartKind, t.names) && !usesAny(o.chartData, t.names)) continue;
      if (o.stretch && o.kind == ObjectKind::Field) return false;
      t.late.insert(&o);
    }
  }
  return true;
}

}  // namespace

namespace {

// The pages of one run laid out, drawn as they are asked for; the latest few are kept.
class LazyPages : public PageSource {
 public:
  LazyPages(Layout layout, RenderInput input) : layout_(std::move(layout)), input_(std::move(input)) {}
  Layout& layout() { return layout_; }
  const RenderInput& input() const { return input_; }
  void setPlan(Plan plan, int pageTotal) {
    // The run's long work ends with the layout: pages drawn later, while the preview is open,
    // count on nothing (that progress window is gone by then).
    input_.progress = nullptr;
    plan_ = std::move(plan);
    total_ = pageTotal;
    drawer_ = std::make_unique<Run>(layout_, input_, pageTotal);
  }
  int pageCount() const override { return static_cast<int>(plan_.pages.size()); }
  const DocPage& page(int index) override {
    for (auto& [i, p] : kept_)
      if (i == index) return p;
    if (kept_.size() >= kKept) kept_.pop_front();
    kept_.emplace_back(index, drawer_->drawPlaced(plan_, index, total_, &error_));
    return kept_.back().second;
  }
  QString error() const override { return error_; }

 private:
  static constexpr size_t kKept = 8;
  Layout layout_;
  RenderInput input_;
  Plan plan_;
  int total_ = 0;
  std::unique_ptr<Run> drawer_;
  std::deque<std::pair<int, DocPage>> kept_;  // a page handed out stays where it is while others come
  QString error_;
};

}  // namespace

std::optional<ReportDocument> renderReportLazily(Layout layout, RenderInput input, QString* error) {
  // The layout and the input live with the pages: expressions are bound to this copy.
  auto lazy = std::make_shared<LazyPages>(std::move(layout), std::move(input));
  Layout& L = lazy->layout();
  const RenderInput& in = lazy->input();
  CompileScope scope;
  scope.source = in.data;
  scope.sourceAlias = in.sourceAlias;
  scope.relations = &in.relations;
  scope.variables = in.variables;
  scope.functions = in.functions;
  if (!in.pageTotalVariable.isEmpty()) scope.runtimeNames << in.pageTotalVariable;
  if (!L.bind(scope, in.searchPath, error)) return std::nullopt;
  Totals totals;
  for (const QString& n : {QStringLiteral("_PAGETOTAL"), in.pageTotalVariable})
    if (!n.isEmpty() && L.usesName(n)) totals.names << n;
  // As renderReport lays the pages out: a total that moves nothing is filled in afterwards,
  // else a first pass counts the pages the second shows.
  auto layOut = [&](int pageTotal, Plan* plan) {
    Run run(L, in, pageTotal, nullptr, plan);
    return run.run(error);
  };
  Plan plan;
  std::optional<ReportDocument> doc;
  int shown = -1;
  if (totals.names.isEmpty() || lateTotals(L, totals)) {
    doc = layOut(0, &plan);
    if (doc && !totals.names.isEmpty()) shown = doc->pageCount();
  } else {
    Plan first;
    auto counted = layOut(0, &first);
    if (!counted) return std::nullopt;
    shown = counted->pageCount();
    doc = layOut(shown, &plan);
  }
  if (!doc) return std::nullopt;
  doc->pages.clear();
  lazy->setPlan(std::move(plan), shown);
  doc->source = lazy;
  return doc;
}

std::optional<ReportDocument> renderReport(Layout& layout, const RenderInput& input, QString* error) {
  CompileScope scope;
  scope.source = input.data;
  scope.sourceAlias = input.sourceAlias;
  scope.relations = &input.relations;
  scope.variables = input.variables;
  scope.functions = input.functions;
  if (!input.pageTotalVariable.isEmpty()) scope.runtimeNames << input.pageTotalVariable;
  if (!layout.bind(scope, input.searchPath, error)) return std::nullopt;
  Totals totals;
  for (const QString& n : {QStringLiteral("_PAGETOTAL"), input.pageTotalVariable})
    if (!n.isEmpty() && layout.usesName(n)) totals.names << n;
  if (totals.names.isEmpty()) return renderBound(layout, input, -1, error);
  if (lateTotals(layout, totals)) {
    Run run(layout, input, 0, &totals);
    return run.run(error);
  }
  auto first = renderBound(layout, input, 0, error);
  if (!first) return std::nullopt;
  return renderBound(layout, input, first->pageCount(), error);
}

}  // namespace sp::report
