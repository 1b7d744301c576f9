/*
 * Collects a year, month, company code and date span on a form, builds the invoice status list
 * from them and prints it. build() makes the controls and hands the print panel a handler,
 * created() fills them with defaults for the current month, and output() runs from that handler.
 * The controls are the state: criteria() reads them at the moment of a run, and nothing of an
 * earlier list is kept. The free functions at the end register this screen, its sibling list and
 * the adjust windows of both.
 */
#include "invoice/precplistscreen.h"

#include <QHBoxLayout>

#include "forms/framework/controls/support.h"
#include "forms/framework/screens/formlayout.h"
#include "frame/menus/screens.h"
#include "frame/messages/msgbox.h"
#include "frame/procedures/format.h"
#include "frame/procedures/reportout.h"
#include "frame/settings/globals.h"
#include "frame/settings/settingnames.h"
#include "frame/settings/settingscatalog.h"
#include "invoice/p2recplistscreen.h"
#include "invoice/recplistoutput.h"
#include "masters/adjustwindow.h"
#include "platform/db/cursor.h"
#include "platform/db/schema.h"
#include "platform/db/values.h"
#include "platform/text/big5.h"

namespace sp::invoice {

using namespace sp::forms;

namespace {

// Blank text or text that is no integer gives 0 rather than an error, so criteria() can carry year
// or month 0 on to buildStatusList().
int number(const TextBox* b) { return b->text().trimmed().toInt(); }

}  // namespace

void statusListVariables(report::Variables& v, const StatusListCriteria& c, const QString& titlename) {
  // The month is padded to two digits: year 113 and month 2 give "113年02月".
  v.set(QStringLiteral("cRecpym"), QStringLiteral("%1年%2月").arg(c.year).arg(c.month, 2, 10, QLatin1Char('0')));
  v.set(QStringLiteral("cTitleno"), c.titleno.trimmed());
  v.set(QStringLiteral("cTitlename"), titlename.trimmed());
  v.set(QStringLiteral("camopic"), frame::globals().camopic);
}

PRecpListScreen::PRecpListScreen(QWidget* parent)
    : FormSet(QLatin1String(kName), QStringLiteral("發票狀況明細"), parent) {}

void PRecpListScreen::build() {
  KeyLookup lk;
  lk.showForm = QStringLiteral("seekcompany");
  lk.showSelect = QStringLiteral("company");
  lk.showOrder = QStringLiteral("companyn");
  lk.showKey = QStringLiteral("titleno");
  period_ = new RangePicker(this);
  period_->setCaption(QStringLiteral("月份期間 從"));
  period_->beginBox()->setType(recpListDateType());
  period_->endBox()->setType(recpListDateType());
  period_->beginFill.dispValue = 0;
  period_->endFill.dispValue = 0;
  auto* note = new Label(QStringLiteral("註:月份輸入如90年2月,月份期間限月份輸入期間"), this);
  note->setObjectName(QStringLiteral("Slabel5"));
  FormLayout form;
  form.sections = {Section{
      {},
      {{Field::box(QStringLiteral("Stextbox1"), QStringLiteral("發票年月份"), {}, 4)
            .labelled(QStringLiteral("發票年月份"))
            .maxLength(4)
            .into(&year_)
            .with(Field::note(QStringLiteral("年"), QStringLiteral("Slabel2")))
            .with(Field::box(QStringLiteral("Stextbox2"), QStringLiteral("月"), {}, 2).maxLength(2).into(&month_))
            .with(Field::note(QStringLiteral("月"), QStringLiteral("Slabel3")))},
       {Field::key(QStringLiteral("fgetkey1"), QStringLiteral("公司代號"), {}, lk, 10)
            .maxLength(10)
            .into(&issuer_)
            .with(Field::note(QStringLiteral("公司名稱"), QStringLiteral("Slabel4")))
            .with(Field::box(QStringLiteral("Stextbox3"), QStringLiteral("公司名稱"), {}, 40)
                      .shownOnly()
                      .maxLength(40)
                      .into(&issuerName_))},
       {Field::control(period_)},
       {Field::control(note)}}}};
  FormBuilder(this).build(form);
  // The builder's label is found among the children of the year box's parent, so this has to
  // follow build(form), which sets year_. With no such label the rename is skipped.
  if (auto* caption = year_->parentWidget()->findChild<Label*>(QStringLiteral("caption")))
    caption->setObjectName(QStringLiteral("Slabel1"));
  for (TextBox* b : {year_, month_}) {
    b->setAlignment(Qt::AlignRight);
    // An empty mask turns masking off, so number() reads the typed characters and no mask blanks.
    b->setInputMask(QString());
  }
  issuerName_->setReadOnly(true);
  // editingFinished comes from Return or from leaving the box, not from setText(), so code that
  // sets the company by program has to refresh the name itself.
  connect(issuer_->box(), &QLineEdit::editingFinished, this, &PRecpListScreen::showIssuerName);

  panel_ = new PrintPanel(this);
  panel_->setObjectName(QStringLiteral("prtseter1"));
  // The lambda drops the bool of output(); the panel learns nothing of a refused or failed run
  // from it.
  panel_->setRunHandler([this](const PrintRun& run) { output(run); });
  bottomRow()->addWidget(panel_);
}

// Writes into boxes that build() creates, so it must run after it.
void PRecpListScreen::created() {
  setCondFlag(EditState::Edit);
  forms::setDecimalVariables();
  // The program's own working date wins over the computer's clock, which serves only while xtoday
  // is not a valid date.
  const QDate today = frame::globals().xtoday.isValid() ? frame::globals().xtoday : QDate::currentDate();
  // Taiwan years count from 1912 as year 1: 2024 is shown as 113. criteria() passes the number on
  // in that form, without turning it back.
  year_->setText(QString::number(today.year() - 1911));
  month_->setText(QString::number(today.month()));
  // The span covers the whole calendar month; for 2024-02-10 it runs from 2024-02-01 to
  // 2024-02-29.
  period_->beginBox()->setRangeValue(QDate(today.year(), today.month(), 1));
  period_->endBox()->setRangeValue(QDate(today.year(), today.month(), today.daysInMonth()));
}

void PRecpListScreen::showIssuerName() {
  const QString code = db::keyText(issuer_->box()->text());
  if (code.isEmpty()) return;  // a blanked code leaves the name shown
  QString err;
  auto c = db::Cursor::openByKey(database(), QStringLiteral("company"), QStringLiteral("titleno"), code, &err);
  // Having no cursor and finding no row both blank the name, so an unknown code does not keep
  // showing the previous company.
  issuerName_->setText(c && c->first() ? text::rtrim(c->text(QStringLiteral("titlename"))) : QString());
}

StatusListCriteria PRecpListScreen::criteria() const {
  // The values are given by position, so their order here must match StatusListCriteria. A period
  // box whose value is no date gives an invalid QDate.
  return {number(year_), number(month_), db::keyText(issuer_->box()->text()), period_->beginValue().toDate(),
          period_->endValue().toDate()};
}

bool PRecpListScreen::output(const PrintRun& run) {
  if (!checkPendingFields()) return false;
  forms::setDecimalVariables();
  // Taken once and used for both the query and the report headings, so that the printed year,
  // month and code are those the rows were chosen by.
  const StatusListCriteria c = criteria();
  StatusListResult r = buildStatusList(database(), c);
  // A read error is tested before ok(), because its text goes to the log and the user sees a
  // general message; a refusal has a message meant for the user and is shown as it is.
  if (!r.error.isEmpty()) {
    qWarning("precplist: %s", qPrintable(r.error));
    frame::msgbox(QStringLiteral("W資料讀取失敗,請重試"));
    return false;
  }
  if (!r.ok()) {
    frame::msgbox(r.message);
    return false;
  }
  report::Variables v;
  // The company name is the one standing in the box; it is not looked up again for the report.
  statusListVariables(v, c, issuerName_->text());
  return printRecpList(this, *r.rows, QStringLiteral("rprecplist"), v, run);
}

namespace {
// Returns the started screen, which Qt deletes when it closes, or null. A screen that fails to
// start is deleted here, since the caller gets no pointer to it.
QWidget* start(FormSet* s, const frame::ScreenArgs& args) {
  s->setAttribute(Qt::WA_DeleteOnClose);
  const bool ok = args ? s->start(args->pad, args->entry) : s->start();
  if (ok) return s;
  delete s;
  return nullptr;
}
}  // namespace

void registerRecpLists() {
  auto& r = frame::ScreenRegistry::instance();
  // host() is asked when the screen is opened, not at registration, so the host need not exist yet
  // when this function runs.
  r.registerScreen(QLatin1String(PRecpListScreen::kName), [](const frame::ScreenArgs& a) {
    return start(new PRecpListScreen(frame::ScreenRegistry::instance().host()), a);
  });
  r.registerScreen(QLatin1String(P2RecpListScreen::kName), [](const frame::ScreenArgs& a) {
    return start(new P2RecpListScreen(frame::ScreenRegistry::instance().host()), a);
  });
  using masters::AdjustPart;
  // Derives the names from the screen's: "precplist" gives the part "scr_precplist" and the export
  // program "ex_precplist". Renaming a screen therefore renames both.
  auto listWindow = [](const char* screen, const char* layout) {
    AdjustPart p;
    p.name = QStringLiteral("scr_") + QLatin1String(screen);
    p.caption = QStringLiteral("調整處理視窗");
    p.screen = QLatin1String(screen);
    p.items = {AdjustPart::Report, AdjustPart::Screen, AdjustPart::Export};
    p.layouts = {QLatin1String(layout)};
    p.exportProgram = QStringLiteral("ex_") + QLatin1String(screen);
    return p;
  };
  masters::addAdjustParts({listWindow("precplist", "rprecplist"), listWindow("p2recplist", "rp2recplist")});
}

}  // namespace sp::invoice
