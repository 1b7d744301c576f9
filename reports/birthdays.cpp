/*
 * Lists the customers born in a chosen month, narrowed by code, entry date, category, department
 * and sex. BirthdayScreen fills its boxes and turns them into a BirthdaySelection, which prepare()
 * gives to Pbirth::run(). There the layout variables are set, the conditions collected, the rows
 * fetched and the department names attached. Counting the pages comes last, because it renders the
 * complete output once; after a failed lookup or count the rows are dropped, so that nothing
 * half-finished is printed.
 */
#include "reports/birthdays.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRadioButton>
#include <QRegularExpressionValidator>

#include "frame/menus/screens.h"
#include "frame/procedures/format.h"
#include "frame/procedures/reportout.h"
#include "frame/settings/globals.h"
#include "platform/report/value.h"
#include "platform/text/big5.h"
#include "reports/periodreceipts.h"

namespace sp::reports {

using namespace sp::forms;
using db::Database;

namespace {

QString q(const QString& name) { return Database::quote(name); }

// Renders rpbirth over the rows into a scratch text file and takes its last page; the file goes
// at once. 0 with the runtime's message when the layout cannot be rendered.
int countPages(ReportOutput& out, QString* error) {
  frame::CursorDataSource data(*out.rows);
  report::ReportRequest req = outputRequest(out, data);
  // Drawn whole, so that a fault on any page stops the run as the printed report would, but
  // written nowhere.
  req.mode = report::OutputMode::Count;
  const report::ReportResult r = report::runReport(req);
  // run() recognises a failure by the text in *error and not by the 0, so a message is put
  // together even when the runtime gives none.
  if (!r.ok) {
    *error = r.message.isEmpty() ? QStringLiteral("報表格式 %1 無法產生").arg(out.layout) : r.message;
    return 0;
  }
  return r.lastPage;
}

// A drop-down list with a blank first choice (all), then the rows of `sql` in their order.
void adoptList(FormSet* form, const QString& alias, const QString& sql, const QList<db::FieldDef>& columns) {
  QString err;
  auto c = db::Cursor::fromQuery(form->database(), sql, {}, columns, &err);
  if (!c) {
    // A failed query is only logged. The single blank row that takes the list's place still lets
    // the user choose "all".
    qWarning("pbirth: %s: %s", qPrintable(alias), qPrintable(err));
    c = db::Cursor::inMemory(columns);
    c->append();
  }
  // The workspace owns the cursor from here on. The alias must be the one given to setList() in
  // buildSelection(), or the box finds no rows.
  form->ws().adopt(std::move(c), alias);
  form->ownAlias(alias);
}

}  // namespace

int Pbirth::monthNumber(const QString& month) {
  // VAL(): the leading digits after any blanks.
  const QString t = month.trimmed();
  // "05" gives 0, then 0 * 10 + 5 = 5; "1x" stops at the x and gives 1; a blank text gives 0.
  // Reading at most four digits keeps n from overflowing.
  int n = 0, i = 0;
  for (; i < t.size() && t[i].isDigit() && i < 4; ++i) n = n * 10 + t[i].digitValue();
  return n;
}

ReportOutput Pbirth::run(frame::Workspace& ws, const BirthdaySelection& s) {
  ReportOutput out;
  out.layout = QLatin1String(kLayout);
  // A blank lower end becomes ten blanks, which sort before any code. The open ends themselves
  // travel separately, in s.customers.
  const QString from = s.fromCtm.trimmed().isEmpty() ? QString(10, QLatin1Char(' ')) : text::big5Pad(s.fromCtm, 10);
  const QString to = text::big5Pad(s.toCtm, 10);
  out.variables.set(QStringLiteral("cBctmno"), from);
  out.variables.set(QStringLiteral("cEctmno"), to);
  out.variables.set(QStringLiteral("dBdate"), s.from);
  out.variables.set(QStringLiteral("dEdate"), s.to);
  out.variables.set(QStringLiteral("cMonthb"), s.month);
  out.variables.set(QStringLiteral("ckindno"), text::rtrim(s.category));
  out.variables.set(QStringLiteral("cDeptno"), text::rtrim(s.dept));
  // Values other than 1 and 2 are reported as 3 (all), in step with the filter below, which adds
  // no condition for them.
  out.variables.set(QStringLiteral("nSextype"), report::number(db::Decimal(s.sex == 1 || s.sex == 2 ? s.sex : 3)));
  Database& db = ws.db();
  const QList<db::FieldDef> ctm = tableFields(db, QStringLiteral("ctm"));
  PreparedTable t(db);
  if (!createOutput(out, t, ctm)) return out;
  const QString c = QStringLiteral("c.");
  Selection w(db);
  w.codeRange(c + q(QStringLiteral("ctmno")), from, to, s.customers);
  w.dateRange(c + q(QStringLiteral("datadate")), s.from, s.to, s.dates);
  // An empty birth date counts as month 0.
  const QString birth = c + q(QStringLiteral("birthdate"));
  // Characters 6 and 7 of a date such as "1975-05-12" are "05", cast to 5 and compared with the
  // month box's number. Without the NULL branch, customers lacking a birth date would match no
  // month, not even 0.
  w.equals(
      QStringLiteral("(CASE WHEN %1 IS NULL OR %1 = '' THEN 0 ELSE CAST(SUBSTR(%1, 6, 2) AS INTEGER) END)").arg(birth),
      monthNumber(s.month));
  // Stored texts carry no trailing blanks, so an equal trimmed value is an equal text.
  if (!text::rtrim(s.category).isEmpty()) w.equals(c + q(QStringLiteral("ctmkname")), text::rtrim(s.category));
  if (!text::rtrim(s.dept).isEmpty()) w.equals(c + q(QStringLiteral("deptno")), text::rtrim(s.dept));
  if (s.sex == 1 || s.sex == 2) {
    // storedCount() gets the decimals defined for the column, so that the compared value has the
    // form the column stores; 0 serves when the field is not defined.
    const db::FieldDef* sex = db.tableDef(QStringLiteral("ctm"))->field(QStringLiteral("sex"));
    w.equals(c + q(QStringLiteral("sex")), storedCount(s.sex, sex ? sex->decimals : 0));
  }
  QStringList cols;
  // Built from the same field list that createOutput() received, so the query's columns and the
  // output table agree in number and order.
  for (const db::FieldDef& f : ctm) cols << c + q(f.name);
  // The row id settles ties between equal codes and keeps the order the same from run to run.
  const QString sql =
      QStringLiteral("SELECT %1 FROM %2 c%3 ORDER BY %4, c.\"_rowid\"")
          .arg(cols.join(QStringLiteral(", ")), db.qualified(QStringLiteral("ST"), QStringLiteral("ctm")), w.where(),
               db.big5Order(c + q(QStringLiteral("ctmno"))));
  if (!fillOutput(out, t, sql, w.binds())) return out;
  // An empty selection is not an error: it returns here with no error set, before the lookup and
  // the page count, and nTotpage stays unset.
  if (out.rows->isEmpty()) return out;
  if (db.tableExists(QStringLiteral("GA"), QStringLiteral("dept"))) {
    if (!out.relate(t, QStringLiteral("dept"), QStringLiteral("dept"), QStringLiteral("deptno"))) {
      out.rows.reset();
      return out;
    }
  } else {
    // GA kept by a linked program may lack the table: the names stay empty.
    auto l = std::make_unique<ReportOutput::Lookup>();
    // An empty table under the same alias and key, so that the layout's references to dept still
    // resolve.
    l->alias = QStringLiteral("dept");
    l->mainKey = l->key = QStringLiteral("deptno");
    l->rows = db::Cursor::inMemory(tableFields(db, QStringLiteral("dept")));
    // The source refers to the cursor behind l->rows, so the rows must exist first and stay in the
    // same Lookup. Moving the Lookup's pointer into the list leaves both where they are.
    l->source = std::make_unique<frame::CursorDataSource>(*l->rows);
    out.lookups.push_back(std::move(l));
  }
  QString error;
  // Needs the variables, rows and lookups in place, as the layout is really rendered with them.
  const int pages = countPages(out, &error);
  if (!error.isEmpty()) {
    out.error = error;
    out.rows.reset();
    return out;
  }
  out.variables.set(QStringLiteral("nTotpage"), report::number(db::Decimal(pages)));
  // Counting read through this same cursor, so it is set back to the first row for the real
  // output.
  out.rows->first();
  return out;
}

// ---- screen

BirthdayScreen::BirthdayScreen(QWidget* parent)
    : ReportScreen({QLatin1String(kName), QStringLiteral("客戶壽星名冊表"), AmountDecimals::None,
                    QStringLiteral("S 查無資料"), true},
                   parent) {}

void BirthdayScreen::buildSelection() {
  const int cw = fontMetrics().averageCharWidth();
  month_ = new LabeledText(QStringLiteral("生日月份"), {}, this);
  month_->setObjectName(QStringLiteral("Getkey1"));
  month_->box()->setAccessibleName(QStringLiteral("生日月份"));
  month_->box()->setMaxLength(2);
  // Blank and "00" are let through on purpose: both become month 0, which selects customers
  // without a birth date.
  month_->box()->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,2}")), month_->box()));
  month_->box()->setFixedWidth(cw * 5);

  auto combo = [&](const char* name) {
    auto* box = new ComboBox({}, this);
    box->setObjectName(QLatin1String(name));
    box->setMinimumWidth(cw * 24);
    return box;
  };
  category_ = combo("Combo1");
  dept_ = combo("Combo2");
  // The lists are named here but have no rows yet; fillDefaults() supplies the cursors under these
  // aliases.
  category_->setList(QStringLiteral("ctmkind"), QStringLiteral("ctmkname"));
  dept_->setList(QStringLiteral("dept"), QStringLiteral("deptno"), QStringLiteral("deptname"));

  dates_ = dateRange(QStringLiteral("Pchoice_x1"), QStringLiteral("建檔日期"));
  dates_->setCaption(QStringLiteral("建檔日期  從"));  // the caption keeps its two spaces
  // Uses ctm.datadate, the same column that run() restricts with the dates.
  fillFromTable(dates_, QStringLiteral("datadate"), QStringLiteral("ctm"));

  // seekctm over ctm by ctmno
  customers_ = codeRange(QStringLiteral("Pchoice_w1"), QStringLiteral("客戶代號"), KeyLookup::customer());
  customerSearchOnRightClick(customers_, this);

  // The position of each button, counted from 1, is the value passed on as s.sex, so the order
  // must stay male, female, all.
  sex_ = new OptionGroup({QStringLiteral("男"), QStringLiteral("女"), QStringLiteral("全部")}, {}, this);
  sex_->setObjectName(QStringLiteral("Opkey1"));
  sex_->arrange(3);
  for (int i = 1; i <= 3; ++i) sex_->button(i)->setAccessibleName(sex_->button(i)->text());

  const QString all = QStringLiteral("(空白表全部)");
  addRow({cell(month_).with(Field::note(QStringLiteral("(1-12)")))});
  addRow({cell(category_, QStringLiteral("客戶類別")).with(Field::note(all))});
  addRow({cell(dept_, QStringLiteral("部        門")).with(Field::note(all))});
  addRow({cell(dates_)});
  addRow({cell(customers_)});
  addRow({cell(sex_, QStringLiteral("性        別"))});
}

void BirthdayScreen::fillDefaults() {
  Database& db = database();
  const QString ctmkind = db.qualified(QStringLiteral("ST"), QStringLiteral("ctmkind"));
  // Column o puts the blank row (0) ahead of the table's rows (1), and l keeps those in line_no
  // order. The blank choice adds no condition in run().
  adoptList(this, QStringLiteral("ctmkind"),
            QStringLiteral("SELECT x.ctmkname FROM (SELECT 0 AS o, 0 AS l, '' AS ctmkname UNION ALL "
                           "SELECT 1, k.%1, k.%2 FROM %3 k) x ORDER BY x.o, x.l")
                .arg(q(QStringLiteral("line_no")), q(QStringLiteral("ctmkname")), ctmkind),
            {db::C(QStringLiteral("ctmkname"), 20)});
  const QString dept = db.qualified(QStringLiteral("GA"), QStringLiteral("dept"));
  adoptList(this, QStringLiteral("dept"),
            QStringLiteral("SELECT x.deptno, x.deptname FROM (SELECT 0 AS o, '' AS deptno, '' AS deptname UNION ALL "
                           "SELECT 1, d.%1, d.%2 FROM %3 d) x ORDER BY x.o, %4")
                .arg(q(QStringLiteral("deptno")), q(QStringLiteral("deptname")), dept,
                     db.big5Order(QStringLiteral("x.deptno"))),
            {db::C(QStringLiteral("deptno"), 2), db::C(QStringLiteral("deptname"), 14)});
  // The boxes must reload after both cursors are adopted, and before index 0 can select the blank
  // row.
  category_->refreshFromData();
  dept_->refreshFromData();
  category_->setCurrentIndex(0);
  dept_->setCurrentIndex(0);
  // Padded to two digits, so May shows as "05".
  month_->box()->setText(QStringLiteral("%1").arg(frame::globals().xtoday.month(), 2, 10, QLatin1Char('0')));
  sex_->setValue(3);
}

BirthdaySelection BirthdayScreen::selection() const {
  BirthdaySelection s;
  s.month = month_->box()->text();
  s.category = category_->currentText();
  s.dept = dept_->currentText();
  s.from = dates_->beginValue().toDate();
  s.to = dates_->endValue().toDate();
  s.fromCtm = customers_->beginValue();
  s.toCtm = customers_->endValue();
  s.sex = sex_->value();
  // Whether an end is open is asked of the pickers and carried beside the values, since run()
  // hands both to the range conditions.
  s.dates = openEnds(dates_);
  s.customers = openEnds(customers_);
  return s;
}

void registerBirthdayReports() { registerReportScreen<BirthdayScreen>(QLatin1String(BirthdayScreen::kName)); }

}  // namespace sp::reports
