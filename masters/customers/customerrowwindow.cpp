/*
 * Builds four different windows over the current customer row, chosen by the kind given at
 * construction: extra data, contacts, custom fields and pictures. build picks the layout for the
 * kind, created takes over the caller's edit state and shows the row, and close checks the input
 * before writing it to the row. Nothing is saved to the database here. The tax ID, birth date and
 * schooling controls exist in the extra-data window alone, so code shared by the kinds must test
 * their pointers for null.
 */
#include "masters/customers/customerrowwindow.h"

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "forms/framework/controls/support.h"
#include "forms/framework/screens/formlayout.h"
#include "forms/framework/search/pickers.h"
#include "forms/framework/search/seekwindow.h"
#include "frame/messages/msgbox.h"
#include "frame/settings/decimals.h"
#include "frame/settings/globals.h"
#include "frame/settings/settingscatalog.h"
#include "masters/customers/customerrules.h"
#include "masters/footbuttons.h"
#include "platform/db/cursor.h"
#include "platform/db/schema.h"
#include "platform/text/big5.h"

namespace sp::masters {

using ctm_windows::field;
using ctm_windows::kCtm;

using namespace sp::forms;
namespace st = frame::setting;

namespace {

// Long texts show 40 bytes (and scroll), so that the two groups of ctmm stand side by side.
constexpr int kLongShown = 40;

// With no caller there is no edit state to follow, so the window falls back to browsing.
EditState stateOfCaller(const FormSet* caller) { return caller ? caller->condFlag() : EditState::Browse; }

// Takes the shown width from the table definition, capped at kLongShown: a 10-wide field shows 10,
// an 80-wide one 40. If the table or the field is not defined, the width that Field::text chose
// stays.
Field text(const char* name, const char* caption, const char* fld, bool phrase = false) {
  Field f = Field::text(QLatin1String(name), QString::fromUtf8(caption), field(QLatin1String(fld))).withPhrase(phrase);
  if (const db::TableDef* t = db::Registry::instance().table(kCtm); t && t->field(QLatin1String(fld)))
    f.width = std::min(t->field(QLatin1String(fld))->width, kLongShown);
  return f;
}

Field options(const char* name, const char* caption, const char* fld, const QStringList& items) {
  return Field::optionGroup(QLatin1String(name), QString::fromUtf8(caption), field(QLatin1String(fld)), items);
}

}  // namespace

// The base class is built before the members, so the name and title are chosen from the parameter
// kind; kind_ has no value yet at that point. A new kind needs a branch in both chains, since the
// last branch takes whatever is left.
CustomerRowWindow::CustomerRowWindow(Kind kind, FormSet* caller)
    : FormSet(kind == Kind::More           ? QStringLiteral("ctmm")
              : kind == Kind::Contacts     ? QStringLiteral("attention")
              : kind == Kind::CustomFields ? QStringLiteral("ctmsusr")
                                           : QStringLiteral("ctmpict"),
              kind == Kind::More           ? QStringLiteral("客戶基本資料")
              : kind == Kind::Contacts     ? QStringLiteral("聯絡人資料")
              : kind == Kind::CustomFields ? QStringLiteral("客戶自定欄位基本資料")
                                           : QStringLiteral("客戶圖片"),
              caller),
      kind_(kind),
      caller_(caller) {
  // These two keep the base form set's name, so they run the shared hook.
  if (kind == Kind::CustomFields || kind == Kind::Pictures) scrPrg = QStringLiteral("Scr_stdforms");
}

// The into calls only note where the builder is to put the finished controls. taxId_, birth_ and
// schooling_ are therefore still null when this returns and are filled while build runs the
// FormBuilder.
FormLayout CustomerRowWindow::moreLayout() {
  Section company{QStringLiteral("公司資料"), {}};
  company.rows = {
      {text("getkey1", "英文簡稱", "abbrname")},
      {text("getkey2", "英文名稱", "ectmname", true)},
      {text("getkey3", "英文地址1", "addr1", true)},
      {text("getkey4", "2", "addr2", true)},
      {text("getkey5", "3", "addr3", true)},
      {text("getkey6", "4", "addr4", true)},
      {text("getkey7", "資料來源", "dts").shownOnly()},
      {text("getkey8", "公司網址", "website", true)},
      {text("getkey9", "發票抬頭", "ctmnamer", true).tooltip(QStringLiteral("空白表以客戶名稱為主"))},
      {Field::note(QStringLiteral("空白表以客戶名稱為主"), QStringLiteral("label1"))},
      {text("getkey10", "發票統編", "ctmidno").into(&taxId_)},
      {Field::remark(QStringLiteral("textget1"), QStringLiteral("銀行資料\n(Bank)"), field(QStringLiteral("tbkname")),
                     3)
           .named(QStringLiteral("銀行資料"))
           .withPhrase()},
  };
  Section person{QStringLiteral("個人資料"), {}};
  person.rows = {
      {options("opkey1", "性        別", "sex", {QStringLiteral("男"), QStringLiteral("女")})},
      {text("getkey11", "出生日期", "birthdate")
           .into(&birth_)
           .button(SideButton(
                       QStringLiteral("cmdcalendar"), QStringLiteral("..."), QStringLiteral("萬年曆"),
                       QStringLiteral("萬年曆"), [this] { openCalendar(); }, QStringLiteral("calendar.bmp"))
                       .actingIn(ActsIn::Input))},
      {text("getkey12", "任職公司", "ctmname2", true)},
      {options("opkey2", "血　　型", "blood",
               {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("AB"), QStringLiteral("O"),
                QStringLiteral("其他")})},
      {Field::combo(QStringLiteral("combo1"), QStringLiteral("最高學歷"), field(QStringLiteral("aceseundem")), {}, {},
                    12)
           .into(&schooling_)
           .with(Field::box(QStringLiteral("stextbox1"), QStringLiteral("最高學歷說明"),
                            field(QStringLiteral("eundem"))))},
      {text("getkey13", "出  生  地", "birthplace")},
      {text("getkey14", "興趣喜好", "hobby")},
      {options("opkey3", "婚姻狀況", "marrymk", {QStringLiteral("未婚"), QStringLiteral("已婚")})},
  };
  // Continues the numbering of the boxes above: n = 1 gives getkey15 on sysfld01, n = 4 gives
  // getkey18 on sysfld04. A box added above with one of these numbers would clash.
  for (int n = 1; n <= 4; ++n)
    person.rows << Row{Field::text(QStringLiteral("getkey%1").arg(14 + n), QStringLiteral("備註說明%1").arg(n),
                                   field(QStringLiteral("sysfld0%1").arg(n)), 30)
                           .withPhrase()};
  FormLayout form;
  form.sections = {company, person};
  return form;
}

void CustomerRowWindow::build() {
  FormLayout form;
  switch (kind_) {
    case Kind::More: form = moreLayout(); break;
    case Kind::Contacts: form.sections = {contactRows()}; break;
    case Kind::CustomFields: form.sections = {customFieldRows()}; break;
    case Kind::Pictures: form.sections = {pictureRows()}; break;
  }
  FormBuilder(this).build(form);
  // Must follow the form builder, because connectMore uses the schooling and tax ID controls that
  // the builder has just filled in.
  if (kind_ == Kind::More) connectMore();
  auto* okb = new CommandButton(kind_ == Kind::Contacts ? QStringLiteral("離開") : QStringLiteral("確定"), this);
  okb->setObjectName(QStringLiteral("closebtn"));
  connect(okb, &QPushButton::clicked, this, [this] { close(); });
  bottomRow()->addStretch(1);
  bottomRow()->addWidget(okb);
}

// Nine contacts, three fields to a line in the width of the screen.
Section CustomerRowWindow::contactRows() {
  Section contacts;
  // The number is part of the column name: n = 2 binds attention2, atel2 and aemail2, with the
  // boxes getkey2a, getkey2t and getkey2e.
  for (int n = 2; n <= 10; ++n) {
    auto contact = [n](const char* suffix, const char* caption, const char* fld, const QString& accessible, int width) {
      return Field::text(QStringLiteral("getkey%1").arg(n) + QLatin1String(suffix), QString::fromUtf8(caption),
                         field(QLatin1String(fld) + QString::number(n)), width)
          .named(accessible)
          .withPhrase();
    };
    contacts.rows << Row{contact("a", "聯 絡 人", "attention", QStringLiteral("聯絡人%1").arg(n), 30),
                         contact("t", "電   話", "atel", QStringLiteral("聯絡人%1電話").arg(n), 20),
                         contact("e", "E-mail", "aemail", QStringLiteral("聯絡人%1 E-mail").arg(n), 40)};
  }
  return contacts;
}

// The customer's custom fields, each shown as its setting says.
Section CustomerRowWindow::customFieldRows() {
  Section fields;
  for (int n = 1; n <= st::customFieldCount(st::FieldOwner::Customer); ++n) {
    const st::CustomField cf = st::customField(st::FieldOwner::Customer, n);
    // A caption never written holds the zeros of a new flag string: the default caption then.
    const bool untouched = !cf.caption.isEmpty() && cf.caption.count(QLatin1Char('0')) == cf.caption.size();
    const QString caption = untouched ? QStringLiteral("自定(C%1)").arg(n) : cf.label;
    // A field switched off still gets its row and is just not shown, so getkey and udcname keep
    // the same number whatever the settings are.
    fields.rows << Row{
        Field::text(QStringLiteral("getkey%1").arg(n), caption, field(QStringLiteral("udcname%1").arg(n)))
            .withPhrase()
            .shownWhen(cf.shown)};
  }
  return fields;
}

// Four pictures, two to a line.
Section CustomerRowWindow::pictureRows() {
  Section pictures;
  for (int n = 1; n <= 4; ++n) {
    // Made by hand and not by the builder, so its object name and accessible names are set here
    // too. The window is its parent and deletes it.
    auto* img = new ImageField(field(QStringLiteral("photo0%1").arg(n)), this);
    img->setObjectName(QStringLiteral("getimage%1").arg(n));
    img->setAccessibleName(QStringLiteral("照片%1").arg(n));
    img->picture()->setMinimumSize(240, 180);
    img->picture()->setFrameShape(QFrame::Box);
    img->nameField()->box()->setAccessibleName(QStringLiteral("照片檔名%1").arg(n));
    img->fileButton()->setAccessibleName(QStringLiteral("選擇照片%1").arg(n));
    // The picture is loaded again on each refresh, so it follows the file name in the row. Naming
    // img as the context ends the connection when img is destroyed.
    connect(this, &FormSet::refreshed, img, [img] { img->showPicture(); });
    // An odd n opens a new row: pictures 1 and 2 share the first, 3 and 4 the second. The row has
    // to be added before last() is called, which needs a list that is not empty.
    if (n % 2 == 1) pictures.rows << Row{};
    pictures.rows.last() << Field::control(img);
  }
  return pictures;
}

// ctmm: the schooling choices, and a wrong tax ID refused as it is left.
void CustomerRowWindow::connectMore() {
  schooling_->setItems({QStringLiteral("國中以下"), QStringLiteral("國中"), QStringLiteral("高中／職"),
                        QStringLiteral("大學／大專"), QStringLiteral("碩士"), QStringLiteral("博士")});
  connect(taxId_->box(), &TextBox::focusLeft, this, [this](Qt::FocusReason why) {
    // Focus changes not made by the user, and windows not open for input, pass without a message.
    // The same check in close catches a wrong ID that was let through here.
    if (!userFocusChange(why) || !inputOpen(condFlag()) || CustomerRules::taxIdAccepted(taxId_->box()->text())) return;
    frame::msgbox(QString::fromUtf8(kMsgTaxIdWrong));
    // Back into the box once it has been left.
    QMetaObject::invokeMethod(taxId_->box(), "setFocus", Qt::QueuedConnection);
  });
}

// The state is copied once, at opening; a later change in the caller does not reach this window.
void CustomerRowWindow::created() {
  setCondFlag(stateOfCaller(caller_));
  refresh();
}

// The order matters: pending field checks first, then the tax ID, and only then is the input
// flushed to the row and the window released. A failed check leaves the window open. taxId_ is
// null in the other three kinds, which skip the tax check.
void CustomerRowWindow::close() {
  if (!checkPendingFields()) return;
  if (taxId_ && inputOpen(condFlag()) && !CustomerRules::taxIdAccepted(taxId_->box()->text())) {
    frame::msgbox(QString::fromUtf8(kMsgTaxIdWrong));
    taxId_->box()->setFocus();
    return;
  }
  flush();
  release();
}

void CustomerRowWindow::openCalendar() {
  if (!inputOpen(condFlag()) || !birth_) return;
  // What was typed so far goes into the row before the calendar opens, so that the refresh
  // afterwards does not show older values over it.
  flush();
  pickCalendar(birth_->box(), QStringLiteral("zqcalendar"));
  refresh();
}

}  // namespace sp::masters
