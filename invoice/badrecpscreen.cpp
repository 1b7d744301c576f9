#include "invoice/badrecpscreen.h"

#include <QHBoxLayout>
#include <QValidator>

#include "forms/framework/controls/support.h"
#include "forms/framework/screens/formlayout.h"
#include "forms/framework/search/pickers.h"
#include "forms/framework/search/seekwindow.h"
#include "frame/menus/screens.h"
#include "frame/messages/msgbox.h"
#include "frame/procedures/format.h"
#include "frame/settings/globals.h"
#include "frame/settings/settingscatalog.h"
#include "invoice/badrecprules.h"
#include "invoice/companyscreen.h"
#include "masters/codedialog.h"
#include "masters/masterdialogs.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/db/values.h"

namespace sp::invoice {

using namespace sp::forms;

namespace {

const QString kTable = QStringLiteral("badrecp");
const QString kField = QStringLiteral("recpno");

// Track letters are typed in either case; the register keeps them as printed.
class UpperCase : public QValidator {
 public:
  using QValidator::QValidator;
  State validate(QString& input, int&) const override {
    input = input.toUpper();
    return Acceptable;
  }
};

KeyLookup numberLookup(bool mainKey) {
  KeyLookup lk;
  lk.showForm = QStringLiteral("seekbadrecp");
  lk.showSelect = kTable;
  lk.showOrder = QStringLiteral("badrecpn");
  lk.showKey = kField;
  lk.mainKey = mainKey;
  return lk;
}

}  // namespace

BadRecpScreen::BadRecpScreen(QWidget* parent)
    : RecordScreen(QLatin1String(kName), QStringLiteral("發票作廢作業處理"), parent, Data::Shared) {}

bool BadRecpScreen::setup() {
  // The pictures of this register: amounts with amtdec decimals.
  frame::Globals& g = frame::globals();
  namespace st = frame::setting;
  g.cqtydec = st::stored(st::qtydec);
  g.cpridec = st::stored(st::pricedec);
  g.camodec = st::stored(st::amtdec);
  g.cqtypic = frame::getimk(13, g.cqtydec);
  g.cpripic = frame::getimk(14, g.cpridec);
  g.camopic = frame::getimk(14, g.camodec);
  db::Cursor* c = header(kTable, kField);
  if (!c) return false;
  c->setOrder({kField});  // badrecpn
  c->first();
  return true;
}

void BadRecpScreen::build() {
  FormLayout form;
  form.sections = {fields()};
  form.helpBar = true;
  FormBuilder(this).build(form);
  number_->box()->setValidator(new UpperCase(number_->box()));
  calendar_->setFocusPolicy(Qt::NoFocus);
  amount_->box()->setAlignment(Qt::AlignRight);
  connect(number_->box(), &QLineEdit::editingFinished, this, [this] { showBill(); });
  connect(this, &FormSet::refreshed, this, [this] { showBill(); });

  bar()->button(RecordBar::Print)->hideForGood();
  bar()->seekOperation = [this] { search(); };
  bar()->setHandler(RecordBar::Save, [this] { save(); });
  navigator()->browseButton()->hide();
}

// The number and its void date (an empty one starts at the working date), the bill that
// carries the number, shown only, and the note.
Section BadRecpScreen::fields() {
  auto shown = [](const char* name, const char* caption, int width, LabeledText** member) {
    return Field::text(QLatin1String(name), QString::fromUtf8(caption), {}, width).shownOnly().into(member);
  };
  Section fields;
  fields.rows = {
      {Field::key(QStringLiteral("fgetkey1"), QStringLiteral("發票號碼"), kTable + QLatin1Char('.') + kField,
                  numberLookup(true))
           .maxLength(10)
           .into(&number_),
       Field::date(QStringLiteral("getkey1"), QStringLiteral("作廢日期"), kTable + QStringLiteral(".datadate"))
           .button(calendarButton(this, QStringLiteral("calbtn"), QStringLiteral("getkey1")).into(&calendar_))
           .todayWhenEmpty()
           .into(&date_)},
      {shown("getkey2", "帳單單號", 10, &tradeno_), shown("getkey3", "應收總計", 16, &amount_)},
      {shown("getkey4", "統一編號", 10, &idno_)},
      {Field::remark(QStringLiteral("textget1"), QStringLiteral("備　　註"), kTable + QStringLiteral(".rem"), 5)
           .spans(2)},
  };
  return fields;
}

void BadRecpScreen::showBill() {
  const BadRecpBill b = BadRecpRules::billFor(database(), number_->box()->text());
  tradeno_->box()->setText(b.tradeno);
  idno_->box()->setText(b.idno);
  bool ok = false;
  const int dec = frame::globals().camodec.trimmed().toInt(&ok);
  amount_->box()->setText(frame::getcomma(b.tamount, 14, ok ? dec : 0).trimmed());
}

void BadRecpScreen::save() {
  db::Cursor* c = cursor(kTable);
  if (!c) return;
  flush();
  const bool adding = condFlag() == EditState::Add;
  if (adding) {
    const QString number = BadRecpRules::normalise(c->text(kField));
    if (!BadRecpRules::wellFormed(number)) {
      frame::msgbox(QString::fromUtf8(kMsgBadRecpForm));
      number_->box()->setFocus();
      return;
    }
    if (c->text(kField) != number) c->setValue(kField, number);
    // Another workstation may have stored the number since it was typed.
    bar()->saveGuard = [&] { return !BadRecpRules::stored(database(), number); };
  }
  onSave();
  bar()->saveGuard = nullptr;
  if (adding && bar()->lastSaveRefused()) {
    // Nothing was written and the typing stays.
    frame::msgbox(QStringLiteral("S此編號已存在檔內"));
    number_->box()->setFocus();
  }
}

void BadRecpScreen::showNumber(const QString& recpno) {
  if (db::Cursor* c = cursor(kTable)) masters::goToCode(*c, kField, recpno);
  refresh();
}

void BadRecpScreen::search() {
  masters::CodeDialogSpec spec{QStringLiteral("badrecpsfmt"), QStringLiteral("發票作廢資料查詢視窗"),
                               QStringLiteral("發票號碼"), numberLookup(false), false};
  const auto number = masters::CodeDialog::run(spec, this);
  showNumber(number.value_or(QString()));
}

void registerBadRecp() {
  frame::ScreenRegistry::instance().registerScreen(QLatin1String(BadRecpScreen::kName),
                                                   [](const frame::ScreenArgs& a) -> QWidget* {
                                                     auto* s = new BadRecpScreen;
                                                     if (a ? s->start(a->pad, a->entry) : s->start()) return s;
                                                     delete s;
                                                     return nullptr;
                                                   });
  const SeekList seek{QStringLiteral("seekbadrecp"),
                      QStringLiteral("發票作廢查詢視窗"),
                      QStringLiteral("badrecp_sv"),
                      {{QStringLiteral("發票號碼"), kField, 10},
                       {QStringLiteral("作廢日期"), QStringLiteral("datadate"), 10},
                       {QStringLiteral("帳單編號"),
                        [](const db::Cursor& c) -> QVariant {
                          return c.database() ? BadRecpRules::billFor(*c.database(), c.text(kField)).tradeno
                                              : QString();
                        },
                        10}},
                      false};
  registerPicker(seek.name, [seek](const PickRequest& r) { return SeekWindow::run(seek, r); });
}

}  // namespace sp::invoice
