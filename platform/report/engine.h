#pragma once
// Runs a layout over every row of a source, in order, into a ReportDocument.
#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "platform/db/progress.h"
#include "platform/report/datasource.h"
#include "platform/report/document.h"
#include "platform/report/expression.h"
#include "platform/report/layout.h"
#include "platform/report/textmetrics.h"

namespace sp::report {

struct RenderInput {
  const DataSource* data = nullptr;
  QString sourceAlias;                          // lets layouts write alias.field for the main source
  std::vector<Relation> relations;              // related tables (goods by goodno ...)
  const Variables* variables = nullptr;         // named values of the caller (nTotpage, cTradeno ...)
  const FunctionRegistry* functions = nullptr;  // null: FunctionRegistry::shared()
  DateStyle dateStyle = DateStyle::Roc;
  QDate today;             // DATE(); the current date when invalid
  QStringList searchPath;  // for pictures named by a field
  // A caller's variable that prints this run's own page count (nTotpage): the layout shows the
  // count of its pages, as _PAGETOTAL does. Empty: the caller's value.
  QString pageTotalVariable;
  // The run's long work: each row laid out is counted; a stop ends the run without a document.
  db::Progress* progress = nullptr;
};

// Compiles the layout against the input and renders it. A fault in the layout (syntax, an
// unknown name, a missing picture, an expression that fails on a row) gives one message
// naming the layout and its line, and no document: nothing is output half.
// Variables a layout may print besides the caller's: _PAGENO (PAGENO), _PAGETOTAL, _RECNO.
// A page total is laid out once and filled in when the pages are known, unless the layout makes
// something depend on it (a condition, a group, a variable, a stretching field): then a first
// pass counts the pages.
std::optional<ReportDocument> renderReport(Layout& layout, const RenderInput& input, QString* error);

// The same laid out at once and drawn page by page as the document's pages are asked for (the
// preview of a long report): the same pages, each drawn when first shown. The document keeps the
// layout and a copy of the input, and reads the input's data, relations and variables whenever it
// draws: they must outlive it. A fault that only a later page meets is said on that page.
std::optional<ReportDocument> renderReportLazily(Layout layout, RenderInput input, QString* error);

// Rendering of an already bound layout; pageTotal is what _PAGETOTAL shows.
std::optional<ReportDocument> renderBound(const Layout& layout, const RenderInput& input, int pageTotal,
                                          QString* error);

}  // namespace sp::report
