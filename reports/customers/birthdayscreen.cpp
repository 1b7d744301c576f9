/*
 * Lays out the selection screen of the birthday report, fills its defaults and turns the controls
 * into a BirthdaySelection. buildSelection() creates the controls and binds the two combo boxes to
 * the aliases ctmkind and dept; fillDefaults() then loads cursors under those aliases and
 * refreshes the boxes. selection() reads the controls back, so it needs buildSelection() to have
 * run.
 */
#include "reports/customers/birthdayscreen.h"
#include "reports/customers/birthdays.h"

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
#include "reports/customers/periodreceipts.h"

namespace sp::reports {

using namespace sp::forms;
using db::Database;

using namespace birthdays;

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
  // Lets through up to two digits, so 00 or 13 can be typed; the 1-12 range is a note beside the
  // box, and 13 matches no customer.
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
  // Binds by alias; the rows arrive in fillDefaults().
  category_->setList(QStringLiteral("ctmkind"), QStringLiteral("ctmkname"));
  dept_->setList(QStringLiteral("dept"), QStringLiteral("deptno"), QStringLiteral("deptname"));

  dates_ = dateRange(QStringLiteral("Pchoice_x1"), QStringLiteral("建檔日期"));
  dates_->setCaption(QStringLiteral("建檔日期  從"));  // the caption keeps its two spaces
  fillFromTable(dates_, QStringLiteral("datadate"), QStringLiteral("ctm"));

  // seekctm over ctm by ctmno
  customers_ = codeRange(QStringLiteral("Pchoice_w1"), QStringLiteral("客戶代號"), KeyLookup::customer());
  customerSearchOnRightClick(customers_, this);

  // Button numbers start at 1 and match BirthdaySelection::sex, so the order of the three texts
  // must stay.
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
  // The constant column o puts the blank row first whatever line_no holds: 0 for it, 1 for the
  // stored kinds, which then follow by line_no. A blank category adds no condition to the report.
  adoptList(this, QStringLiteral("ctmkind"),
            QStringLiteral("SELECT x.ctmkname FROM (SELECT 0 AS o, 0 AS l, '' AS ctmkname UNION ALL "
                           "SELECT 1, k.%1, k.%2 FROM %3 k) x ORDER BY x.o, x.l")
                .arg(q(QStringLiteral("line_no")), q(QStringLiteral("ctmkname")), ctmkind),
            {db::C(QStringLiteral("ctmkname"), 20)});
  // Same scheme, with the departments in Big5 order of their code. If GA has no dept table the
  // query fails and adoptList() leaves one blank row.
  const QString dept = db.qualified(QStringLiteral("GA"), QStringLiteral("dept"));
  adoptList(this, QStringLiteral("dept"),
            QStringLiteral("SELECT x.deptno, x.deptname FROM (SELECT 0 AS o, '' AS deptno, '' AS deptname UNION ALL "
                           "SELECT 1, d.%1, d.%2 FROM %3 d) x ORDER BY x.o, %4")
                .arg(q(QStringLiteral("deptno")), q(QStringLiteral("deptname")), dept,
                     db.big5Order(QStringLiteral("x.deptno"))),
            {db::C(QStringLiteral("deptno"), 2), db::C(QStringLiteral("deptname"), 14)});
  // The boxes are refreshed after both cursors are adopted and before an index is chosen; index 0
  // is the blank row, meaning no restriction.
  category_->refreshFromData();
  dept_->refreshFromData();
  category_->setCurrentIndex(0);
  dept_->setCurrentIndex(0);
  // Padded to two digits: May becomes 05.
  month_->box()->setText(QStringLiteral("%1").arg(frame::globals().xtoday.month(), 2, 10, QLatin1Char('0')));
  sex_->setValue(3);
}

// Texts are passed on as the controls hold them; BirthdayReport::run does the trimming, the
// padding of codes and the reading of the month.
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
  s.dates = openEnds(dates_);
  s.customers = openEnds(customers_);
  return s;
}

}  // namespace sp::reports
