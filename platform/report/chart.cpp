/*
 * Makes chart data from report rows and draws it. gengraph evaluates the x and y expressions over
 * the rows through chartDataText and stores the resulting tab-separated text beside each chart
 * kind asked for. parseChartData turns such text back into a caption, categories and series, and
 * drawChart paints them in the kind given by number. That text is the format both halves share, so
 * a change to its separators or header line has to be made in the writer and the parser together.
 */
#include "platform/report/chart.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <cmath>

namespace sp::report {

// The position matters: entry i is the caption of chart kind i + 1. The twelfth entry means no
// chart; graphxyTemplates leaves it out and drawChart draws nothing for kind 12.
QStringList chartKindCaptions() {
  return {QStringLiteral("剖面圖"),     QStringLiteral("立體剖面圖"), QStringLiteral("長條圖"),
          QStringLiteral("立體長條圖"), QStringLiteral("柱狀圖"),     QStringLiteral("立體柱狀圖"),
          QStringLiteral("圓型圖"),     QStringLiteral("立體圓型圖"), QStringLiteral("折線圖"),
          QStringLiteral("立體折線圖"), QStringLiteral("線段圖"),     QStringLiteral("不列印圖表")};
}

// With one series the expression is kept whole, so commas between function arguments survive. With
// more, the result has exactly seriesCount entries: "a, b" for three series gives "a", "b" and an
// empty string, and surplus parts are dropped.
QStringList splitSeriesExpressions(const QString& yExprs, int seriesCount) {
  if (seriesCount <= 1) return {yExprs.trimmed()};
  QStringList parts = yExprs.split(QLatin1Char(','));
  QStringList out;
  for (int i = 0; i < seriesCount; ++i) out << parts.value(i).trimmed();
  return out;
}

// Compiles all expressions before reading a row, then writes a header line and one line per row. A
// row with x "Jan" and y values 12.4 and 7 becomes "Jan", tab, "12", tab, "7", since y values are
// rounded to whole numbers. On an error the text built so far is discarded.
QString chartDataText(const DataSource& data, const QString& seriesCaption, const QString& xExpr,
                      const QStringList& yExprs, const Variables* variables, QString* error,
                      const FunctionRegistry* functions) {
  CompileScope scope;
  scope.source = &data;
  scope.variables = variables;
  scope.functions = functions;
  QString err;
  Expression x = Expression::compile(xExpr, scope, &err);
  if (!x.isValid()) {
    if (error) *error = err;
    return {};
  }
  std::vector<Expression> ys;
  for (const QString& y : yExprs) {
    Expression e = Expression::compile(y, scope, &err);
    if (!e.isValid()) {
      if (error) *error = err;
      return {};
    }
    ys.push_back(e);
  }
  const QString crlf = QStringLiteral("\r\n");
  QString out = QStringLiteral(" \t") + seriesCaption + crlf;
  EvalContext ctx;
  ctx.source = &data;
  ctx.variables = variables;
  for (int r = 0; r < data.rowCount(); ++r) {
    ctx.row = r;
    QVariant xv = x.evaluate(ctx, &err);
    if (!err.isEmpty()) {
      if (error) *error = err;
      return {};
    }
    out += toText(xv, ctx.dateStyle);
    for (const Expression& y : ys) {
      QVariant yv = y.evaluate(ctx, &err);
      if (!err.isEmpty()) {
        if (error) *error = err;
        return {};
      }
      out += QLatin1Char('\t') + xbaseStr(toDecimal(yv).rounded(0), 10, 0).trimmed();
    }
    out += crlf;
  }
  return out;
}

// Keeps every series as long as the category list, which the drawing code relies on to match
// values with labels. The first line that is not empty is the header, and its second cell is the
// caption. A cell that is not a number counts as 0.
ChartData parseChartData(const QString& text) {
  ChartData d;
  QStringList lines = text.split(QStringLiteral("\r\n"));
  if (lines.size() == 1) lines = text.split(QLatin1Char('\n'));
  bool header = true;
  for (const QString& line : lines) {
    if (line.isEmpty()) continue;
    QStringList cells = line.split(QLatin1Char('\t'));
    if (header) {
      d.caption = cells.value(1);
      header = false;
      continue;
    }
    d.categories << cells.value(0);
    // A series first seen in a later row is filled with zeros for the categories before it: after
    // "A", 5 the row "B", 7, 3 makes the second series 0, 3. The loop after this one pads the
    // series that a short row leaves out.
    for (int s = 1; s < cells.size(); ++s) {
      while (d.series.size() < s) d.series.append(QList<double>(d.categories.size() - 1, 0.0));
      bool ok = false;
      double v = cells[s].trimmed().toDouble(&ok);
      d.series[s - 1].append(ok ? v : 0.0);
    }
    for (auto& s : d.series)
      while (s.size() < d.categories.size()) s.append(0.0);
  }
  return d;
}

std::shared_ptr<MemoryDataSource> graphxyTemplates() {
  auto t = std::make_shared<MemoryDataSource>(QList<Column>{{QStringLiteral("graphno"), ColumnType::Number, 3, 0},
                                                            {QStringLiteral("graphname"), ColumnType::Text, 20, 0},
                                                            {QStringLiteral("olegraph"), ColumnType::Memo, 0, 0}});
  const QStringList names = chartKindCaptions();
  for (int i = 0; i < 11; ++i) t->addRow({number(Decimal(i + 1)), names[i], QString()});
  return t;
}

// chartType 0 keeps all eleven kinds, and 1 to 11 keeps just that one. Any other number gives a
// table with columns but no rows, and ok is still true.
GengraphResult gengraph(const DataSource& data, int seriesCount, const QString& seriesCaption, const QString& xExpr,
                        const QString& yExprs, int chartType, const Variables* variables,
                        const FunctionRegistry* functions) {
  GengraphResult r;
  QString err;
  QString text = chartDataText(data, seriesCaption, xExpr, splitSeriesExpressions(yExprs, seriesCount), variables, &err,
                               functions);
  // The message decides, not the text: a source without rows still yields a header line and counts
  // as success.
  if (!err.isEmpty()) {
    r.message = err;
    return r;
  }
  auto templates = graphxyTemplates();
  r.table = std::make_shared<MemoryDataSource>();
  for (int c = 0; c < templates->columnCount(); ++c) r.table->addColumn(templates->column(c));
  for (int row = 0; row < templates->rowCount(); ++row) {
    if (chartType != 0 && row + 1 != chartType) continue;  // the other templates are hidden
    r.table->addRow({templates->value(row, 0), templates->value(row, 1), text});
  }
  r.ok = true;
  return r;
}

// ---------------------------------------------------------------- drawing

namespace {

const QColor kPalette[] = {QColor(0x4e, 0x79, 0xa7), QColor(0xf2, 0x8e, 0x2b), QColor(0xe1, 0x57, 0x59),
                           QColor(0x76, 0xb7, 0xb2), QColor(0x59, 0xa1, 0x4f), QColor(0xed, 0xc9, 0x48),
                           QColor(0xb0, 0x7a, 0xa1), QColor(0xff, 0x9d, 0xa7), QColor(0x9c, 0x75, 0x5f),
                           QColor(0xba, 0xb0, 0xac)};
// Colours repeat after ten, so series or slice 10 looks like number 0.
QColor colorAt(int i) { return kPalette[i % 10]; }

struct Axis {
  double lo = 0, hi = 1, step = 1;
};

// Widens the range to include zero and to end on whole steps of 1, 2, 5 or 10 times a power of
// ten. For 0 to 47 a fifth is 9.4, so the step is 10 and the axis runs from 0 to 50; for -12 to 30
// the step is also 10 and the axis runs from -20 to 30.
Axis niceAxis(double lo, double hi) {
  Axis a;
  lo = std::min(lo, 0.0);
  hi = std::max(hi, 0.0);
  // A chart of zeros would otherwise take the logarithm of 0 here and divide by an empty range
  // when values are placed.
  if (hi - lo < 1e-9) hi = lo + 1;
  double raw = (hi - lo) / 5;
  double mag = std::pow(10, std::floor(std::log10(raw)));
  double n = raw / mag;
  double step = (n <= 1 ? 1 : n <= 2 ? 2 : n <= 5 ? 5 : 10) * mag;
  a.step = step;
  a.lo = std::floor(lo / step) * step;
  a.hi = std::ceil(hi / step) * step;
  return a;
}

// Ticks come from repeated addition of the step, so a whole number may be off by a tiny fraction;
// within 1e-9 it is printed as whole.
QString tickText(double v) {
  if (std::fabs(v - std::round(v)) < 1e-9) return QString::number(static_cast<long long>(std::llround(v)));
  return QString::number(v, 'g', 6);
}

// Shows the first series only, and a negative value counts as 0 both in the total and in its
// slice. Qt takes angles in sixteenths of a degree, counted anticlockwise from three o'clock, so
// starting at 90 with negative spans goes clockwise from the top. Values 1 and 3 give spans of 90
// and 270 degrees.
void drawPie(QPainter& p, const QRectF& area, const ChartData& d, bool threeD) {
  QList<double> values = d.series.value(0);
  double total = 0;
  for (double v : values) total += std::max(0.0, v);
  double side = std::min(area.width() * 0.6, area.height() * (threeD ? 1.3 : 0.9));
  QRectF pie(area.left() + 4, area.center().y() - side / 2, side, side);
  // When the height is the limit, side is 1.3 times the area's height; flattened to 0.55 the
  // ellipse takes about 0.72 of that height and the rim another 0.13, so both fit.
  if (threeD) pie.setHeight(side * 0.55), pie.moveTop(area.center().y() - side * 0.33);
  const double depth = threeD ? side * 0.1 : 0;
  const QFontMetricsF fm(p.font(), p.device());
  // Nothing to share out: an empty outline is drawn, and the divisions by total below are not
  // reached.
  if (total <= 0) {
    p.setPen(QPen(Qt::gray, 0));
    p.drawEllipse(pie);
    return;
  }
  if (threeD) {
    // The rim is a stack of darker pies drawn from the lowest upwards, each covering most of the
    // one below; the bright top face comes last. The step is at least one unit, which limits the
    // passes to about twelve.
    for (double k = depth; k > 0; k -= std::max(1.0, depth / 12)) {
      double start = 90.0;
      for (int i = 0; i < values.size(); ++i) {
        double span = 360.0 * std::max(0.0, values[i]) / total;
        p.setPen(Qt::NoPen);
        p.setBrush(colorAt(i).darker(140));
        p.drawPie(pie.translated(0, k), static_cast<int>(start * 16), static_cast<int>(-span * 16));
        start -= span;
      }
    }
  }
  double start = 90.0;
  double ly = area.top() + 2;
  for (int i = 0; i < values.size(); ++i) {
    double span = 360.0 * std::max(0.0, values[i]) / total;
    p.setPen(QPen(Qt::white, 0));
    p.setBrush(colorAt(i));
    p.drawPie(pie, static_cast<int>(start * 16), static_cast<int>(-span * 16));
    start -= span;
    // Legend with the share of each slice.
    QRectF sw(pie.right() + 8, ly, fm.height() * 0.8, fm.height() * 0.8);
    p.setPen(Qt::NoPen);
    p.drawRect(sw);
    p.setPen(Qt::black);
    QString label = d.categories.value(i) + QStringLiteral(" ") +
                    QString::number(100.0 * std::max(0.0, values[i]) / total, 'f', 1) + QLatin1Char('%');
    p.drawText(QPointF(sw.right() + 4, sw.bottom()), label);
    ly += fm.height() * 1.2;
    if (ly > area.bottom()) break;
  }
}

}  // namespace

// Works from the outside in: caption, room for labels, plot area, grid, then the data over it.
// Once the painter is saved, every early return has to restore it, or the caller's painter keeps
// the changed pen, brush and render hint.
void drawChart(QPainter& p, const QRectF& rect, int kind, const ChartData& d) {
  if (kind < 1 || kind > 11 || rect.width() < 10 || rect.height() < 10) return;
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  const QFontMetricsF fm(p.font(), p.device());
  QRectF area = rect.adjusted(2, 2, -2, -2);
  if (!d.caption.isEmpty()) {
    p.setPen(Qt::black);
    p.drawText(QRectF(area.left(), area.top(), area.width(), fm.height()), Qt::AlignHCenter | Qt::AlignVCenter,
               d.caption);
    area.setTop(area.top() + fm.height() * 1.3);
  }
  const ChartKind k = static_cast<ChartKind>(kind);
  if (k == ChartKind::Pie || k == ChartKind::Pie3D) {
    drawPie(p, area, d, k == ChartKind::Pie3D);
    p.restore();
    return;
  }
  const int n = d.categories.size();
  // At least one series, so the bar width below never divides by zero; a missing series reads as
  // zeros.
  const int ns = std::max<int>(1, d.series.size());
  double lo = 0, hi = 0;
  for (const auto& s : d.series)
    for (double v : s) lo = std::min(lo, v), hi = std::max(hi, v);
  Axis ax = niceAxis(lo, hi);
  const bool horizontal = k == ChartKind::Bar || k == ChartKind::Bar3D;
  const bool threeD =
      k == ChartKind::Area3D || k == ChartKind::Bar3D || k == ChartKind::Column3D || k == ChartKind::Line3D;
  double labelW = 0;
  // The half step of slack keeps rounding errors in the repeated addition from losing the last
  // tick. The grid loop uses the same limit, so the width is measured over the very labels it
  // draws.
  for (double t = ax.lo; t <= ax.hi + ax.step / 2; t += ax.step)
    labelW = std::max(labelW, fm.horizontalAdvance(tickText(t)));
  double catW = 0;
  for (const QString& c : d.categories) catW = std::max(catW, fm.horizontalAdvance(c));
  QRectF plot = area;
  // Horizontal bars have the category names on the left, limited to 30 percent of the width so
  // that long names cannot squeeze out the plot; the other kinds have the tick numbers there.
  if (horizontal) plot.adjust(std::min(catW, area.width() * 0.3) + 6, 0, -4, -fm.height() * 1.4);
  else plot.adjust(labelW + 6, 0, -4, -fm.height() * 1.4);
  const double depth = threeD ? std::min(plot.width(), plot.height()) * 0.05 : 0;
  // The depth faces are shifted right and up by depth, so that much is taken from the top and
  // right edges to keep them inside the area.
  plot.adjust(0, depth, -depth, 0);
  if (plot.width() < 5 || plot.height() < 5) {
    p.restore();
    return;
  }
  // Maps a value linearly onto the plot; on a vertical axis it counts up from the bottom because y
  // grows downwards. niceAxis makes hi greater than lo, so the division is valid.
  auto valuePos = [&](double v) {
    double f = (v - ax.lo) / (ax.hi - ax.lo);
    return horizontal ? plot.left() + f * plot.width() : plot.bottom() - f * plot.height();
  };
  // Grid and value axis.
  p.setPen(QPen(QColor(0xd0, 0xd0, 0xd0), 0));
  for (double t = ax.lo; t <= ax.hi + ax.step / 2; t += ax.step) {
    double pos = valuePos(t);
    if (horizontal) {
      p.drawLine(QPointF(pos, plot.top()), QPointF(pos, plot.bottom()));
      p.setPen(Qt::black);
      p.drawText(QRectF(pos - 40, plot.bottom() + 2, 80, fm.height()), Qt::AlignHCenter | Qt::AlignTop, tickText(t));
    } else {
      p.drawLine(QPointF(plot.left(), pos), QPointF(plot.right(), pos));
      p.setPen(Qt::black);
      p.drawText(QRectF(area.left(), pos - fm.height() / 2, labelW + 2, fm.height()), Qt::AlignRight | Qt::AlignVCenter,
                 tickText(t));
    }
    // The label switched the pen to black; the next grid line needs the grey one again.
    p.setPen(QPen(QColor(0xd0, 0xd0, 0xd0), 0));
  }
  p.setPen(QPen(Qt::black, 0));
  p.drawLine(plot.bottomLeft(), plot.bottomRight());
  p.drawLine(plot.bottomLeft(), plot.topLeft());
  // Without categories the empty axes stay visible, and the division by n below is avoided.
  if (n == 0) {
    p.restore();
    return;
  }
  const double slot = (horizontal ? plot.height() : plot.width()) / n;
  // Category labels.
  for (int i = 0; i < n; ++i) {
    p.setPen(Qt::black);
    if (horizontal) {
      QRectF r(area.left(), plot.top() + i * slot, plot.left() - area.left() - 4, slot);
      p.drawText(r, Qt::AlignRight | Qt::AlignVCenter, fm.elidedText(d.categories[i], Qt::ElideRight, r.width()));
    } else {
      QRectF r(plot.left() + i * slot, plot.bottom() + 2, slot, fm.height());
      p.drawText(r, Qt::AlignHCenter | Qt::AlignTop, fm.elidedText(d.categories[i], Qt::ElideRight, slot));
    }
  }
  // The baseline from which bars grow and to which areas are closed. It lies below the top and
  // above the bottom of the plot when values have both signs.
  const double zero = valuePos(std::clamp(0.0, ax.lo, ax.hi));
  if (k == ChartKind::Bar || k == ChartKind::Bar3D || k == ChartKind::Column || k == ChartKind::Column3D) {
    // The bars of a category share 70 percent of its slot, with 15 percent free on each side: in a
    // slot of 100, two series get bars 35 wide at offsets 15 and 50.
    const double bw = slot * 0.7 / ns;
    for (int s = 0; s < ns; ++s) {
      QList<double> vals = d.series.value(s);
      for (int i = 0; i < n; ++i) {
        double v = vals.value(i);
        double pos = valuePos(v);
        double off = (horizontal ? plot.top() : plot.left()) + i * slot + slot * 0.15 + s * bw;
        // Ordering the two ends keeps the rectangle's width and height positive for negative
        // values too, so the corners used for the depth faces are the real top and right ones.
        QRectF bar = horizontal ? QRectF(QPointF(std::min(zero, pos), off), QPointF(std::max(zero, pos), off + bw))
                                : QRectF(QPointF(off, std::min(zero, pos)), QPointF(off + bw, std::max(zero, pos)));
        QColor c = colorAt(s);
        p.setPen(QPen(c.darker(130), 0));
        if (threeD) {
          QPolygonF top, side;
          top << bar.topLeft() << bar.topLeft() + QPointF(depth, -depth) << bar.topRight() + QPointF(depth, -depth)
              << bar.topRight();
          side << bar.topRight() << bar.topRight() + QPointF(depth, -depth)
               << bar.bottomRight() + QPointF(depth, -depth) << bar.bottomRight();
          p.setBrush(c.lighter(125));
          p.drawPolygon(top);
          p.setBrush(c.darker(130));
          p.drawPolygon(side);
        }
        p.setBrush(c);
        p.drawRect(bar);
      }
    }
  } else {
    // Area, line and XY line: points at the middle of each slot (XY by the x value when numeric).
    bool numericX = k == ChartKind::XYLine;
    // Points are spaced by their x values only if every category is a number and they are not all
    // equal; otherwise they go to the slot middles. With 10, 20 and 40, the point for 20 lies a
    // third of the way across.
    double xlo = 0, xhi = 0;
    if (numericX) {
      bool first = true;
      for (const QString& c : d.categories) {
        bool ok = false;
        double v = c.trimmed().toDouble(&ok);
        if (!ok) {
          numericX = false;
          break;
        }
        xlo = first ? v : std::min(xlo, v);
        xhi = first ? v : std::max(xhi, v);
        first = false;
      }
      if (xhi - xlo < 1e-9) numericX = false;
    }
    // Drawn last to first, so the first series ends up in front where areas or lines overlap.
    for (int s = ns - 1; s >= 0; --s) {
      QList<double> vals = d.series.value(s);
      QPolygonF pts;
      for (int i = 0; i < n; ++i) {
        double x = numericX ? plot.left() + (d.categories[i].trimmed().toDouble() - xlo) / (xhi - xlo) * plot.width()
                            : plot.left() + (i + 0.5) * slot;
        pts << QPointF(x, valuePos(vals.value(i)));
      }
      QColor c = colorAt(s);
      if (k == ChartKind::Area || k == ChartKind::Area3D) {
        QPolygonF poly = pts;
        // Runs back along the baseline to close the shape. There is at least one point here, since
        // a chart without categories has already returned.
        poly << QPointF(pts.last().x(), zero) << QPointF(pts.first().x(), zero);
        if (threeD) {
          p.setPen(QPen(c.darker(150), 0));
          p.setBrush(c.darker(130));
          p.drawPolygon(poly.translated(depth, -depth));
        }
        p.setPen(QPen(c.darker(130), 0));
        p.setBrush(c);
        p.drawPolygon(poly);
      } else if (k == ChartKind::Line3D) {
        // One four-sided piece per pair of neighbouring points, so a single point draws no ribbon.
        for (int i = 0; i + 1 < pts.size(); ++i) {
          QPolygonF ribbon;
          ribbon << pts[i] << pts[i + 1] << pts[i + 1] + QPointF(depth, -depth) << pts[i] + QPointF(depth, -depth);
          p.setPen(QPen(c.darker(140), 0));
          p.setBrush(c);
          p.drawPolygon(ribbon);
        }
      } else {
        // Line width follows the plot size but stays at least 1; the dots scale with it and keep a
        // single point visible.
        double lw = std::max(1.0, std::min(plot.width(), plot.height()) / 150);
        p.setPen(QPen(c, lw));
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(pts);
        p.setBrush(c);
        for (const QPointF& pt : pts) p.drawEllipse(pt, lw * 1.8, lw * 1.8);
      }
    }
  }
  p.restore();
}

}  // namespace sp::report
