#pragma once
#include <QDate>
#include <QLabel>
#include <QString>
#include <QStringList>
#include <memory>
#include "sales/dialogs/document/outpsearch.h"

#include "forms/framework/controls/buttons.h"
#include "forms/framework/controls/keyfield.h"
#include "forms/framework/inputs/inputs.h"
#include "forms/framework/screens/formlayout.h"
#include "forms/framework/screens/formset.h"
#include "forms/framework/search/hitlist.h"
#include "forms/framework/search/pagedquery.h"
#include "masters/browsewindow.h"
#include "masters/masterdialogs.h"

namespace sp::db {
class Cursor;
class Database;
}  // namespace sp::db

namespace sp::sales {

// lookoutpbrs: nineteen read-only columns, six sorts, a quick find by the nearest value.
class OutpBrowse : public masters::BrowseWindow {
  Q_OBJECT
 public:
  OutpBrowse(std::unique_ptr<db::Cursor> rows, forms::FormSet* caller, const QString& ctradeno);
  // Over every document, read a page at a time.
  OutpBrowse(std::unique_ptr<forms::SortedPages> pages, forms::FormSet* caller, const QString& ctradeno);
  static masters::BrowseSpec spec();
  // ctradeno as the window leaves it: the row clicked or found, "" after quit.
  QString ctradeno() const { return ctradeno_; }
  int sortColumn() const;

  // Opens the browse over the caller's list (or, without one, every document a page at a time);
  // answers ctradeno.
  static QString run(forms::FormSet* caller, const QString& listAlias, const QString& ctradeno);

 private:
  OutpBrowse(std::unique_ptr<db::Cursor> rows, std::unique_ptr<forms::SortedPages> pages, forms::FormSet* caller,
             const QString& ctradeno);
  // The row of ctradeno current (read in the current order, unless `read` is false: the pages
  // opened on it).
  void toCtradeno(bool read = true);
  QString ctradeno_;
};

}  // namespace sp::sales
