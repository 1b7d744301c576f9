#pragma once
// Chart data for the ranking reports (gengraph) and the drawing of the chart kinds.
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <memory>

#include "platform/report/datasource.h"
#include "platform/report/expression.h"

class QPainter;

namespace sp::report {

// Chart kinds by their number in the chart template table; 12 prints no chart.
enum class ChartKind { Area = 1, Area3D, Bar, Bar3D, Column, Column3D, Pie, Pie3D, Line, Line3D, XYLine, None };

// "剖面圖" ... "線段圖", then "不列印圖表" (twelve captions, in the order of the kinds).
QStringList chartKindCaptions();

struct ChartData {
  QString caption;              // series caption of the header line
  QStringList categories;       // x texts
  QList<QList<double>> series;  // one list per series, one value per category
  bool operator==(const ChartData&) const = default;
};

// Chart data text: header " " TAB caption, then per row the x text and TAB y for every
// series (y rounded to a whole number, STR(y, 10) trimmed), every line ended by CR LF.
// x and each y are expressions over the rows. Empty text and a message on a bad expression.
QString chartDataText(const DataSource& data, const QString& seriesCaption, const QString& xExpr,
                      const QStringList& yExprs, const Variables* variables, QString* error,
                      const FunctionRegistry* functions = nullptr);
ChartData parseChartData(const QString& text);

// y expressions as gengraph receives them: one series takes the whole trimmed list,
// several take the comma-separated items in order.
QStringList splitSeriesExpressions(const QString& yExprs, int seriesCount);

struct GengraphResult {
  bool ok = false;
  QString message;
  std::shared_ptr<MemoryDataSource> table;  // graphno, graphname, olegraph (the chart data text)
};

// The chart template table `graphxy`: one row per chart kind 1 to 11, empty chart data.
std::shared_ptr<MemoryDataSource> graphxyTemplates();

// gengraph(data, series count, caption, x, y list, chart type): the template rows with the
// chart data text filled in; chart type 0 keeps every row, any other keeps only that row
// (a type above 11 keeps none, so the layout prints no chart).
GengraphResult gengraph(const DataSource& data, int seriesCount, const QString& seriesCaption, const QString& xExpr,
                        const QString& yExprs, int chartType, const Variables* variables = nullptr,
                        const FunctionRegistry* functions = nullptr);

// Draws the chart inside `rect` (device coordinates of the painter).
void drawChart(QPainter& painter, const QRectF& rect, int kind, const ChartData& data);

}  // namespace sp::report
