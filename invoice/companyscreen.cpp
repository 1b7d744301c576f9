/*
 * Shows and edits the company table, one row at a time, in a form with lists for its coded fields.
 * build() loads the code tables before it asks fields() for the rows, which give the builder the
 * addresses of member pointers; these are usable only once the form is built. From then on the
 * cursor is the centre: the controls write to it, save() checks it, and showCode() moves it for
 * both search() and browse(). The names beside the code lists are display only, set by
 * showNames(). registerCompany() makes the screen and its two pickers available by name.
 */
#include "invoice/companyscreen.h"

#include <algorithm>

#include <QGridLayout>
#include <QHBoxLayout>

#include "forms/framework/screens/formlayout.h"
#include "forms/framework/search/pickers.h"
#include "forms/framework/search/seekwindow.h"
#include "frame/menus/screens.h"
#include "frame/messages/msgbox.h"
#include "masters/browsewindow.h"
#include "masters/codedialog.h"
#include "masters/masterdialogs.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/db/values.h"

namespace sp::invoice {

using namespace sp::forms;

namespace {

const QString kTable = QStringLiteral("company");

// The check in save() needs integers, so the number is brought to zero decimals and then cast.
int wholeNumber(const db::Cursor& c, const QString& field) { return int(qint64(c.num(field).scaledTo(0))); }

// mainKey is true for the form's own key field and false for the search dialog; table, order and
// key are the same for both.
KeyLookup companyLookup(bool mainKey) {
  KeyLookup lk;
  lk.showForm = QStringLiteral("seekcompany");
  lk.showSelect = kTable;
  lk.showOrder = QStringLiteral("companyn");
  lk.showKey = QStringLiteral("titleno");
  lk.mainKey = mainKey;
  return lk;
}

}  // namespace

CompanyScreen::CompanyScreen(QWidget* parent)
    : RecordScreen(QLatin1String(kName), QStringLiteral("公司資料建立系統"), parent) {}

bool CompanyScreen::setup() {
  db::Cursor* c = header(kTable, QStringLiteral("titleno"));
  if (!c) return false;
  // first() goes by the order in force, so this has to come before it for the screen to open on
  // the lowest code.
  c->setOrder({QStringLiteral("titleno")});  // companyn
  c->first();
  return true;
}

void CompanyScreen::build() {
  // fields() copies these lists into the combos, so they have to be filled first. An empty one, as
  // when its table is missing, still gives a form, with nothing to choose in that list.
  areas_ = CompanyRules::codeList(database(), QStringLiteral("taxarea"));
  kinds_ = CompanyRules::codeList(database(), QStringLiteral("busitype"));
  pays_ = CompanyRules::codeList(database(), QStringLiteral("tpay"));
  FormLayout form;
  form.sections = {fields()};
  form.helpBar = true;
  // Until this returns, the pointers registered with into() are null; the width, focus and name
  // code after it depends on them.
  FormBuilder(this).build(form);
  // The three code lists as wide as the widest, so that their names line up.
  int listWidth = 0;
  // Measured only now that the entries are in, since sizeHint() depends on the captions.
  for (CodeCombo* c : {area_, kind_, pay_}) listWidth = std::max(listWidth, c->sizeHint().width());
  for (CodeCombo* c : {area_, kind_, pay_}) c->setFixedWidth(listWidth);
  // Tab passes over these buttons, going from a date straight to the next field, and a click on
  // one doesn't take the focus.
  for (CommandButton* b : calendars_) b->setFocusPolicy(Qt::NoFocus);

  // Moving to another row selects entries with signals blocked, so the lists' own connections to
  // showNames() don't fire and the names would stay those of the previous row.
  connect(this, &FormSet::refreshed, this, [this] { showNames(); });

  bar()->button(RecordBar::Print)->hideForGood();
  bar()->seekOperation = [this] { search(); };
  bar()->setHandler(RecordBar::Save, [this] { save(); });
  navigator()->browseAction = [this] { browse(); };
}

// Describes the rows for the builder. The combos are the exception: codeList() and fixedList()
// create them at once, with this screen as parent.
Section CompanyScreen::fields() {
  const QString alias = kTable;
  auto text = [&](const char* name, const char* caption, const char* field, int width = 0) {
    return Field::text(QLatin1String(name), QString::fromUtf8(caption), alias + QLatin1Char('.') + QLatin1String(field),
                       width);
  };
  // Each date needs its own slot of calendars_. Two dates sharing one would leave a button out of
  // the focus loop in build().
  auto date = [&](const char* name, const char* caption, const char* field, CommandButton** calendar) {
    return Field::date(QLatin1String(name), QString::fromUtf8(caption), alias + QLatin1Char('.') + QLatin1String(field))
        .button(
            calendarButton(this, QStringLiteral("calbtn_") + QLatin1String(field), QLatin1String(name)).into(calendar));
  };
  Section fields;
  fields.rows = {
      {Field::key(QStringLiteral("fgetkey1"), QStringLiteral("公司代號"), alias + QStringLiteral(".titleno"),
                  companyLookup(true))
           .into(&code_),
       text("getkey2", "負  責  人", "president")},
      {text("getkey1", "公司名稱", "titlename").spans(2)},
      {text("getkey3", "統一編號", "idno"), text("getkey4", "稅籍編號", "taxno")},
      {text("getkey5", "電        話", "tel1"), text("getkey6", "傳        真", "fax1")},
      {text("getkey7", "住        址", "addresss").spans(2)},
      {date("getkey8", "建立日期", "datadate", &calendars_[0]), text("getkey11", "申報書檔案編號", "ap401no")},
      {date("getkey9", "進項關帳日期", "clsdate", &calendars_[1]),
       date("getkey10", "銷項關帳日期", "clsdate1", &calendars_[2])},
      {codeList("combo1", "區域代號", "areano", "區域名稱", areas_, &area_, &areaName_)},
      {codeList("combo2", "申報種類", "busitypeno", "申報名稱", kinds_, &kind_, &kindName_)},
      {codeList("combo3", "總繳代號", "tpayno", "總繳名稱", pays_, &pay_, &payName_)},
      {fixedList("combo4", "發票檢查碼", "chkrpno", CompanyRules::checkDigitMethods(), &chk_)},
      {fixedList("combo5", "發 票 格 式", "recpform", CompanyRules::printFormats(), &form_)},
  };
  return fields;
}

// A code list with the name of the chosen code beside it.
Field CompanyScreen::codeList(const char* name, const char* caption, const char* field, const char* nameCaption,
                              const CodeList& l, CodeCombo** combo, TextBox** nameBox) {
  auto* c = new CodeCombo(kTable, QLatin1String(field), false, this);
  c->setObjectName(QLatin1String(name));
  QStringList captions, codes;
  // The two lists must stay parallel: the index of the chosen caption picks the code to store. The
  // caption carries code and name, the field gets the code alone.
  for (const auto& [k, n] : l) {
    captions << k + QLatin1Char(' ') + n;
    codes << k;
  }
  c->setEntries(captions, codes);
  // Connected after the entries are set, and setEntries() blocks signals besides, so showNames()
  // isn't called while the name boxes are still null.
  connect(c, &QComboBox::currentIndexChanged, this, [this] { showNames(); });
  return Field::control(c, QString::fromUtf8(caption))
      .spans(2)
      .into(combo)
      .with(Field::note(QString::fromUtf8(nameCaption)))
      .with(Field::box(QLatin1String(name) + QStringLiteral("name"), QString::fromUtf8(nameCaption), {}, 24)
                .shownOnly()
                .into(nameBox));
}

// A list of fixed entries, stored as the entry's position from 1.
Field CompanyScreen::fixedList(const char* name, const char* caption, const char* field, const QStringList& entries,
                               CodeCombo** combo) {
  auto* c = new CodeCombo(kTable, QLatin1String(field), true, this);
  c->setObjectName(QLatin1String(name));
  // The empty code list is never read, because a numeric combo works from the index: the first
  // entry is stored as 1.
  c->setEntries(entries, {});
  return Field::control(c, QString::fromUtf8(caption)).spans(2).into(combo);
}

SideButton calendarButton(FormSet* form, const QString& name, const QString& dateName) {
  return SideButton(name, QStringLiteral("萬年曆"), {}, {},
                    [form, dateName] {
                      // The date control doesn't exist yet when fields() describes this button, so
                      // it is found by name at the press.
                      auto* date = form->findChild<LabeledText*>(dateName);
                      if (!date) return;
                      pickCalendar(date->box(), date->calenForm);
                      // Has to come before refresh(), which shows what the cursor holds and would
                      // bring back the old date.
                      date->box()->flushToData();
                      form->refresh();
                    })
      .actingIn(ActsIn::Input);
}

// Takes the codes from the lists and not from the cursor, so a name is right as soon as an entry
// is picked. With no selection the code is empty and the name goes blank.
void CompanyScreen::showNames() {
  areaName_->setText(CompanyRules::nameOf(areas_, area_->code()));
  kindName_->setText(CompanyRules::nameOf(kinds_, kind_->code()));
  payName_->setText(CompanyRules::nameOf(pays_, pay_->code()));
}

void CompanyScreen::save() {
  // Input still in the controls has to reach the cursor first, since the check reads chkrpno and
  // recpform there.
  flush();
  db::Cursor* c = cursor(kTable);
  if (!c) return;
  // A value of 0 in either field stops the save: method 5 with format 0 gives the message, and
  // onSave() isn't reached.
  if (!CompanyRules::canSave(wholeNumber(*c, QStringLiteral("chkrpno")), wholeNumber(*c, QStringLiteral("recpform")))) {
    frame::msgbox(QString::fromUtf8(kMsgCompanyNoFormat));
    return;
  }
  onSave();
}

void CompanyScreen::showCode(const QString& code) {
  // The cursor moves first; refresh() then brings the controls into line and, through the
  // refreshed signal, the names.
  if (db::Cursor* c = cursor(kTable)) masters::goToCode(*c, QStringLiteral("titleno"), code);
  refresh();
}

void CompanyScreen::search() {
  PickRequest r;
  r.caller = this;
  // A picker without an answer is handled like a quit, which leaves the form on its present row.
  // The word can't clash with typed text, as companysfmt returns a typed NOSHOW with four spaces
  // after it.
  const QVariant answer = openPicker(QStringLiteral("companysfmt"), r).value_or(QStringLiteral("NOSHOW"));
  if (answer.toString() == QLatin1String("NOSHOW")) return;
  showCode(answer.toString());
}

namespace {
const QList<GridColumn> kBrowseColumns = {{QStringLiteral("公司代號"), QStringLiteral("titleno"), 10},
                                          {QStringLiteral("公  司  名  稱"), QStringLiteral("titlename"), 30},
                                          {QStringLiteral("電      話"), QStringLiteral("tel1"), 14},
                                          {QStringLiteral("傳       真"), QStringLiteral("fax1"), 14},
                                          {QStringLiteral("統一編號"), QStringLiteral("idno"), 10},
                                          {QStringLiteral("地　　址"), QStringLiteral("addresss"), 30},
                                          {QStringLiteral("區域"), QStringLiteral("areano"), 6},
                                          {QStringLiteral("申報種類"), QStringLiteral("busitypeno"), 8},
                                          {QStringLiteral("總繳代號"), QStringLiteral("tpayno"), 8},
                                          {QStringLiteral("負責人"), QStringLiteral("president"), 10},
                                          {QStringLiteral("建立日期"), QStringLiteral("datadate"), 10},
                                          {QStringLiteral("稅籍編號"), QStringLiteral("taxno"), 10},
                                          {QStringLiteral("申報書檔案編號"), QStringLiteral("ap401no"), 14},
                                          {QStringLiteral("進項關帳日期"), QStringLiteral("clsdate"), 12},
                                          {QStringLiteral("銷項關帳日期"), QStringLiteral("clsdate1"), 12}};
}  // namespace

void CompanyScreen::browse() {
  QString err;
  // Opened separately from the form's cursor, so scrolling in the window leaves the form's row
  // alone. If it can't be opened, the form stays as it is.
  auto snap = db::Cursor::openTable(database(), kTable, db::Buffering::Row, &err);
  if (!snap) return;
  masters::BrowseSpec spec{QStringLiteral("lookcompanybrs"),
                           QStringLiteral("公司資料瀏覽"),
                           kBrowseColumns,
                           {{QStringLiteral("公司代號"), QStringLiteral("titleno")},
                            {QStringLiteral("公司名稱"), QStringLiteral("titlename")},
                            {QStringLiteral("電話"), QStringLiteral("tel1")},
                            {QStringLiteral("傳真"), QStringLiteral("fax1")},
                            {QStringLiteral("統一編號"), QStringLiteral("idno")},
                            {QStringLiteral("地址"), QStringLiteral("addresss")},
                            {QStringLiteral("負責人"), QStringLiteral("president")}}};
  // std::move gives the snapshot to the window, so snap must not be used after this line.
  showCode(masters::BrowseWindow::run(spec, std::move(snap), this));
}

void registerCompany() {
  frame::ScreenRegistry::instance().registerScreen(QLatin1String(CompanyScreen::kName),
                                                   [](const frame::ScreenArgs& a) -> QWidget* {
                                                     // Made without a parent, so until it is returned
                                                     // this function owns it and has to delete it when
                                                     // start() fails.
                                                     auto* s = new CompanyScreen;
                                                     if (a ? s->start(a->pad, a->entry) : s->start()) return s;
                                                     delete s;
                                                     return nullptr;
                                                   });
  const SeekList seek{QStringLiteral("seekcompany"),
                      QStringLiteral("公司別選擇視窗"),
                      QStringLiteral("company_sv"),
                      {{QStringLiteral("公司代號"), QStringLiteral("titleno"), 10},
                       {QStringLiteral("公司名稱"), QStringLiteral("titlename"), 30}},
                      false};
  // The copy of seek held by the lambda outlives this function, as the picker needs it at each
  // later call.
  registerPicker(seek.name, [seek](const PickRequest& r) { return SeekWindow::run(seek, r); });
  // Any text stands: the first ten characters, padded; "NOSHOW" after quit.
  registerPicker(QStringLiteral("companysfmt"), [](const PickRequest& r) -> QVariant {
    KeyLookup lk = companyLookup(false);
    lk.exitCond = true;
    masters::CodeDialogSpec spec{QStringLiteral("companysfmt"), QStringLiteral("公司資料查詢"),
                                 QStringLiteral("序  號"), lk, false};
    const auto code = masters::CodeDialog::run(spec, r.caller);
    if (!code) return QStringLiteral("NOSHOW");
    // B07 becomes B07 and seven spaces. An answer thus has ten characters, which keeps it distinct
    // from the quit word above.
    return code->left(10).leftJustified(10, QLatin1Char(' '));
  });
}

}  // namespace sp::invoice
