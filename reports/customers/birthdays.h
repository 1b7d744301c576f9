#pragma once
// pbirth "客戶壽星名冊表": the customers born in a month, within a code range and an entry-date
// range, optionally of one category, one department and one sex. Modal; it counts its pages
// itself before the output.
#include <QDate>

#include "forms/framework/controls/rangepicker.h"
#include "forms/framework/inputs/inputs.h"
#include "frame/data/workspace.h"
#include "reports/framework/reportscreen.h"

namespace sp::reports {

struct BirthdaySelection {
  QString month;     // as typed: "05"; "00" or blank selects the customers without a birth date
  QString category;  // ctmkname; blank: all
  QString dept;      // deptno; blank: all
  QDate from, to;    // entry date (ctm.datadate); an invalid "from": no lower bound
  QString fromCtm;   // blank: from the lowest code
  QString toCtm;
  int sex = 3;  // 1 male, 2 female, 3 all
  OpenEnds dates{}, customers{};
};

void registerBirthdayReports();

// The pieces its classes share.
namespace birthdays {
QString q(const QString& name);
// Renders rpbirth over the rows into a scratch text file and takes its last page; the file goes
// at once. 0 with the runtime's message when the layout cannot be rendered.
int countPages(ReportOutput& out, QString* error);
// A drop-down list with a blank first choice (all), then the rows of `sql` in their order.
void adoptList(forms::FormSet* form, const QString& alias, const QString& sql, const QList<db::FieldDef>& columns);
}  // namespace birthdays

}  // namespace sp::reports
