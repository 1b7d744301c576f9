/*
 * Runs the customer master: it opens the tables, lays out the form and routes the buttons to one
 * buffered customer row. Boxes and row are separate copies, so typing is flushed to the row before
 * another window works on it, and refresh brings row changes back to the boxes. Saving goes from
 * save through beforeSave, which notes the typed code, to a guard in the transaction that numbers
 * the row and checks the code. The functions at the end register the screen and hand it the
 * customer to show first.
 */
#include "masters/customers/customerscreen.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QStyle>

#include "forms/framework/controls/support.h"
#include "forms/framework/screens/formlayout.h"
#include "forms/framework/search/pickers.h"
#include "frame/data/workspace.h"
#include "frame/menus/screens.h"
#include "frame/messages/msgbox.h"
#include "frame/settings/globals.h"
#include "frame/settings/settings.h"
#include "frame/settings/settingscatalog.h"
#include "masters/addresses/addressscreens.h"
#include "masters/customers/ctmsatellites.h"
#include "masters/customers/customerrules.h"
#include "masters/masterdialogs.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/db/values.h"
#include "platform/text/big5.h"

namespace sp::masters {

using namespace sp::forms;
namespace st = frame::setting;

namespace {

// One name serves as cursor alias, field prefix, table of the copy's source and key in the screen
// registry, so a change here reaches all four.
const QString kCtm = QStringLiteral("ctm");
// Limit handed to appendToAddress; it equals the width addressFields gives the address boxes.
constexpr int kAddressBytes = 60;

// Qualifies a column with the alias: field("ctmno") gives "ctm.ctmno".
QString field(const char* name) { return kCtm + QLatin1Char('.') + QLatin1String(name); }

// Carries a code from openCustomer to the registered factory, which receives only ScreenArgs. It
// is filled just for the duration of one open call.
QString pendingCustomer;

// True when the program alone makes up the code, which is when the code box is closed to typing.
// Group is left out because its "?" and prefix must be typed.
bool serialScheme() {
  const CustomerRules::Scheme s = CustomerRules::scheme();
  return s == CustomerRules::Scheme::Serial5 || s == CustomerRules::Scheme::Serial6;
}

}  // namespace

// The code is only stored here; created() moves to it once the tables are open and the form is
// built.
CustomerScreen::CustomerScreen(const QString& showCode, QWidget* parent)
    : RecordScreen(kCtm, QStringLiteral("客戶基本資料管理系統"), parent), showCode_(showCode) {}

db::Cursor* CustomerScreen::customers() const { return cursor(kCtm); }

// Reads the box, not the row, and drops trailing blanks only; callers that must rule out a blank
// code trim again.
QString CustomerScreen::currentCode() const { return text::rtrim(code_->box()->text()); }

// Returning false gives up the start of the screen: ctm, sales and ctmkind are required, dept is
// not. ctm is selected last, after the other tables have been opened.
bool CustomerScreen::setup() {
  db::Cursor* c = header(kCtm, QStringLiteral("ctmno"));
  if (!c) return false;
  c->setOrder({QStringLiteral("ctmno")});
  c->first();
  if (!openCursor(QStringLiteral("sales"))) return false;
  if (!openCursor(QStringLiteral("ctmkind"))) return false;
  if (db::Cursor* k = cursor(QStringLiteral("ctmkind"))) k->setOrder({QStringLiteral("line_no")});
  // The departments live in the company database: without it the drop-down stays empty.
  QString err;
  // The view dept_v is opened under the alias dept because combo3 names that alias as its source.
  // The alias is owned only if the open succeeded, and err is not reported since a missing list is
  // accepted.
  if (db::Cursor* d = ws().open(QStringLiteral("dept_v"), db::Buffering::Row, &err, QStringLiteral("dept"))) {
    ownAlias(QStringLiteral("dept"));
    d->setOrder({QStringLiteral("deptno")});
  }
  if (db::Cursor* s = cursor(QStringLiteral("sales"))) s->setOrder({QStringLiteral("salesno")});
  select(kCtm);
  return true;
}

namespace {

// Captions are Chinese and need fromUtf8; control and column names are plain ASCII, so Latin-1 is
// enough for them.
Field textField(const char* name, const char* caption, const char* fld, int width = 20) {
  return Field::text(QLatin1String(name), QString::fromUtf8(caption), field(fld), width);
}

Field customerKey(const char* name, const char* caption, const char* fld, const KeyLookup& lk) {
  return Field::key(QLatin1String(name), QString::fromUtf8(caption), field(fld), lk, 20);
}

}  // namespace

void CustomerScreen::build() {
  setDecimalVariables();
  FormLayout form;
  form.sections = {headFields(), addressFields(), termFields()};
  form.commands = commandButtons();
  form.helpBar = true;
  // Building fills the member pointers named by the into() calls, so connectChecks, which uses
  // name_, taxId_ and contacts_, must come after it.
  FormBuilder(this).build(form);
  connectChecks();
  // The bar's Save is led through save() so that the numbering guard is in place before onSave
  // starts.
  bar()->setHandler(RecordBar::Save, [this] { save(); });
  bar()->seekOperation = [this] { search(); };
  bar()->printOperation = [this] { openPicker(QStringLiteral("pctm"), {this, {}, 5, 20, {}}); };
  navigator()->browseAction = [this] { browseAll(); };
}

Section CustomerScreen::headFields() {
  KeyLookup key = KeyLookup::customer();
  // Only fgetkey1 is the key of this row; the other customer keys on the form use the same lookup
  // without mainKey because they refer to customers from a field.
  key.mainKey = true;
  Section head;
  head.rows = {
      {customerKey("fgetkey1", "客戶代號", "ctmno", key).into(&code_),
       customerKey("fgetkey2", "集團編號", "ctmno2", KeyLookup::customer()),
       textField("getkey38", "建檔日期", "datadate", 10)
           .into(&date_)
           .button(SideButton(
                       QStringLiteral("cmdcalendar"), QStringLiteral("..."), QStringLiteral("萬年曆"),
                       QStringLiteral("萬年曆"), [this] { openCalendar(); }, QStringLiteral("calendar.bmp"))
                       .actingIn(ActsIn::Input))},
      {textField("getkey1", "客戶名稱", "ctmname", 50).spans(2).withPhrase().into(&name_),
       textField("getkey2", "客戶簡稱", "shortname")},
  };
  return head;
}

// The addresses, each with its address pad "...", and the column beside them.
Section CustomerScreen::addressFields() {
  // Index i ties box, pad button and handler together: i = 3 fills addresses_[3] and pads_[3],
  // names the button cmdaddr4 and opens pad 3. An accessible name is given where the caption is
  // just "2" or "3". The button's handler captures i by value because it runs long after this
  // function has returned.
  auto address = [&](int i, const char* name, const char* caption, const char* fld, const char* accessible) {
    Field f = textField(name, caption, fld, 60).spans(2).withPhrase(i == 1).into(&addresses_[i]);
    if (accessible) f.named(QString::fromUtf8(accessible));
    const QString pad = QString::fromUtf8(accessible ? accessible : caption) + QStringLiteral("地址輸入法");
    return f.button(SideButton{QStringLiteral("cmdaddr%1").arg(i + 1), QStringLiteral("..."),
                               QStringLiteral("按此鈕將出現地址輸入法"), pad, [this, i] { openAddressPad(i); }}
                        .actingIn(ActsIn::Input)
                        .into(&pads_[i]));
  };
  Section addresses;
  addresses.tabFlow = TabFlow::ByColumns;
  addresses.rows = {
      {address(0, "getkey3", "發票地址", "addressr", nullptr), textField("getkey8", "郵遞區號", "areano", 10)},
      {address(1, "getkey4", "公司地址", "addressc", nullptr),
       textField("getkey9", "統一編號", "idno", 10).into(&taxId_)},
      {address(2, "getkey5", "送貨地址 1", "addresss", nullptr), textField("getkey10", "負  責  人", "president")},
      {address(3, "getkey6", "2", "addresss2", "送貨地址 2"), textField("getkey11", "聯  絡  人", "attention")},
      {address(4, "getkey7", "3", "addresss3", "送貨地址 3"), textField("getkey12", "行動電話", "mobtel")},
  };
  return addresses;
}

// Phones, payment and credit terms, the codes of the customer's kind, and the remark.
Section CustomerScreen::termFields() {
  Section terms;
  // The spinners carry their own limits, but outside is a text box, so beforeSave checks its 0 to
  // 10. A blank paytrem is allowed here because beforeSave fills it. dtgno is shown only; onNew
  // sets it.
  terms.rows = {
      {textField("getkey13", "電 話(一)", "tel1"), textField("getkey14", "電話(二)", "tel2"),
       textField("getkey15", "E-mail", "email")},
      {textField("getkey16", "傳 真(一)", "fax1"), textField("getkey17", "傳真(二)", "fax2"),
       textField("getkey18", "帳    號", "taccount")},
      {Field::optionGroup(QStringLiteral("opkey1"), QStringLiteral("付款方式"), field("paytype"),
                          {QStringLiteral("貨到"), QStringLiteral("月結")})
           .with(Field::spin(QStringLiteral("spinner1"), QStringLiteral("付款天數"), field("payday"), 0, 999))
           .with(Field::note(QStringLiteral("天"), QStringLiteral("unit"))),
       textField("getkey19", "結 帳 日", "debtday", 4), textField("getkey20", "信用額度", "credit", 12)},
      {textField("getkey21", "使用額度", "usecredit", 12).shownOnly(),
       textField("getkey22", "折數", "discrate", 10).with(Field::note(QStringLiteral("％"))),
       textField("getkey23", "盤商等級", "outside", 4)
           .tooltip(QStringLiteral("(0~10)"))
           .with(Field::note(QStringLiteral("(0~10)")))
           .into(&dealerLevel_)},
      {textField("getkey24", "區  域  別", "placeno", 10), textField("getkey25", "國  家  別", "countryno", 10),
       Field::combo(QStringLiteral("combo1"), QStringLiteral("業務代號"), field("salesno"), QStringLiteral("sales"),
                    QStringLiteral("salesno"), 12)},
      {Field::combo(QStringLiteral("combo2"), QStringLiteral("客戶類別"), field("ctmkname"), QStringLiteral("ctmkind"),
                    QStringLiteral("ctmkname"), 16),
       Field::optionGroup(QStringLiteral("opkey2"), QStringLiteral("加  值  稅"), field("taxmark"),
                          {QStringLiteral("三聯"), QStringLiteral("二聯"), QStringLiteral("零稅")}),
       Field::combo(QStringLiteral("combo3"), QStringLiteral("部門代號"), field("deptno"), QStringLiteral("dept"),
                    QStringLiteral("deptno"), 12)},
      {Field::spin(QStringLiteral("spinner2"), QStringLiteral("收款天數"), field("paymday"), 0, 31),
       Field::check(QStringLiteral("chkbox1"), QStringLiteral("三聯稅內含"), field("tax3in"))
           .with(Field::note(QStringLiteral("(銷貨單售價除1.05)"))),
       textField("getkey26", "付款種類", "paytrem", 10)
           .tooltip(QStringLiteral("期票,現金,T/T,其他"))
           .with(Field::note(QStringLiteral("(空白表期票)")))},
      {customerKey("fgetkey3", "點數客戶", "rctmno1", KeyLookup::customer()),
       customerKey("fgetkey4", "紅利客戶", "rctmno2", KeyLookup::customer()),
       textField("getkey27", "群組代號", "dtgno", 10).shownOnly().into(&dtg_)},
      {Field::remark(QStringLiteral("textget1"), QStringLiteral("備        註"), field("rem"), 3)
           .withPhrase()
           .spans(3)},
  };
  return terms;
}

// The contacts button has no caption since connectChecks gives it an icon. Copying is limited to
// input because it changes the row; the sales history makes the opposite check itself and wants
// browsing.
QList<SideButton> CustomerScreen::commandButtons() {
  return {
      {QStringLiteral("cmdmore"), QStringLiteral("MORE"), {}, {}, [this] { openMore(); }},
      SideButton(QStringLiteral("cmdattention"), QString(), QStringLiteral("聯絡人資料"), {},
                 [this] { openContacts(); })
          .into(&contacts_),
      SideButton(QStringLiteral("cmdudc"), QStringLiteral("自定頁"), {}, {}, [this] { openCustomFields(); })
          .into(&userFields_),
      SideButton(
          QStringLiteral("cmdcopy"), QStringLiteral("複製"), {}, {}, [this] { copyFromOther(); }, {}, QLatin1Char('Q'))
          .actingIn(ActsIn::Input),
      {QStringLiteral("cmdphoto"), QStringLiteral("照　片"), {}, {}, [this] { openPictures(); }},
      {QStringLiteral("cmdsales"), QStringLiteral("銷貨記錄"), {}, {}, [this] { openSalesHistory(); }},
  };
}

// A changed name and a tax ID are checked as they are left.
void CustomerScreen::connectChecks() {
  contacts_->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
  connect(name_->box(), &TextBox::focusLeft, this, [this](Qt::FocusReason why) {
    if (!userFocusChange(why) || !inputOpen(condFlag())) return;
    // Only a changed name warns: leaving it as stored says nothing.
    if (name_->box()->isModified()) nameLeft();
    // Clearing the flag keeps one change from warning twice: a duplicate name warns when first
    // left, and passing through the box again without typing stays silent.
    name_->box()->setModified(false);
  });
  connect(taxId_->box(), &TextBox::focusLeft, this, [this](Qt::FocusReason why) {
    // The rule is asked last, so leaving the box while browsing, or by a focus change that is not
    // the user's, never brings up the message.
    if (!userFocusChange(why) || !inputOpen(condFlag()) || CustomerRules::taxIdAccepted(taxId_->box()->text())) return;
    frame::msgbox(QString::fromUtf8(kMsgTaxIdWrong));
    // Back into the box once it has been left.
    QMetaObject::invokeMethod(taxId_->box(), "setFocus", Qt::QueuedConnection);
  });
}

void CustomerScreen::created() {
  bool anyCustom = false;
  // Custom fields are numbered from 1 up to and including the count; a single shown one is enough
  // to keep the button.
  for (int n = 1; n <= st::customFieldCount(st::FieldOwner::Customer); ++n)
    anyCustom = anyCustom || st::customField(st::FieldOwner::Customer, n).shown;
  userFields_->setVisible(anyCustom);
  dtg_->setVisible(st::dataGroupField() == st::DataGroupField::Shown);
  // Windows of other parts of the customer area work once this build has them.
  if (!hasPicker(QStringLiteral("ctmsfmt"))) bar()->button(RecordBar::Search)->hideForGood();
  if (!hasPicker(QStringLiteral("pctm"))) bar()->button(RecordBar::Print)->hideForGood();
  if (!hasPicker(QStringLiteral("lookctmbrs"))) navigator()->browseButton()->hide();
  // This comes after setup() has placed the cursor on the first customer, so a blank code leaves
  // that one showing.
  if (!showCode_.trimmed().isEmpty()) showCustomer(showCode_);
  // Without the getaddr picker the pads stay on the form but do not act; openAddressPad tests for
  // the picker as well.
  for (CommandButton* b : pads_) b->setActsIn(ActsIn::Input, hasPicker(QStringLiteral("getaddr")));
}

void CustomerScreen::showCustomer(const QString& code) {
  db::Cursor* c = customers();
  if (!c) return;
  // The search moves only the cursor, so the refresh after it is what changes the boxes.
  c->locate([&](const db::Cursor& r) { return db::sameKey(r.text(QStringLiteral("ctmno")), code); });
  refresh();
}

void CustomerScreen::onNew() {
  bar()->doNew();
  // If the bar did not enter Add, there is no new row, and writing the code below would change the
  // customer that is current.
  if (condFlag() != EditState::Add) return;
  db::Cursor* c = customers();
  const bool serial = serialScheme();
  // The scheme is read for each new row. Passing false reopens a box closed earlier, and
  // applyState is what puts the setting into effect for the current state.
  code_->box()->setAlwaysClosed(serial);
  code_->box()->applyState(condFlag());
  // Numbered at save: the box only shows what the next number would be.
  if (serial) c->setValue(QStringLiteral("ctmno"), CustomerRules(&database()).previewCode());
  c->setValue(QStringLiteral("dtgno"), frame::globals().xnowdtgno);
  refresh();
  focusKeyField();
}

void CustomerScreen::onEdit() { bar()->doEdit(); }

void CustomerScreen::onDelete() {
  // With no current row there is nothing to look up, and the bar handles the request alone.
  if (db::Cursor* c = customers(); c && !c->eof()) {
    QString err;
    // A failed read also answers true, so the customer is kept and the cause goes to the log.
    if (CustomerRules(&database()).hasDocuments(currentCode(), &err)) {
      if (!err.isEmpty()) qWarning("customer delete: %s", qPrintable(err));
      frame::msgbox(QString::fromUtf8(kMsgCustomerHasDocuments));
      return;
    }
  }
  bar()->doDelete();
}

bool CustomerScreen::beforeSave() {
  db::Cursor* c = customers();
  code_->box()->setAlwaysClosed(false);
  // The default is written to the row before the level check, so the refresh on either path shows
  // it.
  c->setValue(QStringLiteral("paytrem"), CustomerRules::paymentKindAtSave(c->text(QStringLiteral("paytrem"))));
  // The level is checked before any transaction work: 10 passes, while 11 or -1 shows the message,
  // puts the focus in the box and stops the save.
  if (!CustomerRules::dealerLevelAccepted(int(c->num(QStringLiteral("outside")).toLongLong()))) {
    frame::msgbox(QString::fromUtf8(kMsgDealerLevel));
    refresh();
    dealerLevel_->box()->setFocus();
    return false;
  }
  // This must be noted before the guard runs, because numberInTransaction overwrites ctmno. Under
  // the group scheme a typed "?AB" would otherwise be lost after a refused save and could not be
  // numbered again.
  typedBeforeNumbering_ = c->text(QStringLiteral("ctmno"));
  refresh();
  return true;
}

// Runs from the guard in save(), inside the open transaction. It puts the final code into the
// buffered row, so the write that follows stores it; on false the caller must not write.
bool CustomerScreen::numberInTransaction(QString* refusal) {
  db::Cursor* c = customers();
  const bool adding = condFlag() == EditState::Add;
  const CustomerRules rules(&database());
  // Works from the noted text rather than the row's ctmno, so numbering starts from what was
  // typed. When editing, the code comes back unchanged.
  const frame::CounterResult r = rules.codeAtSave(adding, typedBeforeNumbering_);
  if (r.status != frame::CounterStatus::Ok && r.status != frame::CounterStatus::Typed) {
    if (!r.shown)
      *refusal = r.status == frame::CounterStatus::Refused && !r.detail.isEmpty()
                     ? r.detail
                     : database().withReason(QStringLiteral("S存檔不成功!請重存!"));
    return false;
  }
  // Kept apart from the row because the guard checks this exact code against the stored ones next.
  numberedCode_ = r.number;
  c->setValue(QStringLiteral("ctmno"), r.number);
  return true;
}

void CustomerScreen::save() {
  // The numbering runs inside the save's transaction, before the row is written: a save that
  // fails or is refused rolls the counter back with it, so no number is skipped.
  const bool adding = condFlag() == EditState::Add;
  // guardRan tells a save that ended before the transaction's guard from one refused later; only
  // the second needs the code put back below.
  bool guardRan = false, numbered = false;
  CustomerRules::CodeCheck check = CustomerRules::CodeCheck::Free;
  QString refusal;
  bar()->saveGuard = [&] {
    guardRan = true;
    if (!numberInTransaction(&refusal)) return false;
    numbered = true;
    // An edited customer's own code is already stored, so checking it would refuse every edit.
    if (!adding) return true;
    // The check follows the numbering since only then is the final code known, and it holds the
    // row against other writers until the transaction ends.
    check = CustomerRules(&database()).checkCodeInTransaction(numberedCode_);
    return check == CustomerRules::CodeCheck::Free;
  };
  onSave();
  // The guard refers to local variables of this function, so it must be gone before they are.
  bar()->saveGuard = nullptr;
  if (!guardRan || !bar()->lastSaveRefused()) return;
  // Refused inside the transaction: nothing was written, the typing stays, and a numbered
  // code goes back to what the box held so that the next save numbers again.
  if (db::Cursor* c = customers(); c && condFlag() == EditState::Add) {
    QString back = typedBeforeNumbering_;
    // Asks for the preview afresh, because another workstation may have taken the number shown
    // before.
    if (serialScheme()) back = CustomerRules(&database()).previewCode();
    c->setValue(QStringLiteral("ctmno"), back);
  }
  // beforeSave opened the box for the save; the serial schemes close it again now that the row is
  // still being added.
  if (condFlag() == EditState::Add) code_->box()->setAlwaysClosed(serialScheme());
  code_->box()->applyState(condFlag());
  refresh();
  // The most specific message wins: the numbering's own refusal, then a code already stored, then
  // the database's reason. The last also covers a row that was numbered but could not be written.
  if (!refusal.isEmpty()) frame::msgbox(refusal);
  else if (check == CustomerRules::CodeCheck::Stored)
    platformBox(this, QString::fromUtf8(kMsgCustomerCodeExists), BoxIcon::Stop);
  else if (numbered || refusal.isEmpty()) frame::msgbox(database().withReason(QStringLiteral("S存檔不成功!請重存!")));
  focusKeyField();
}

void CustomerScreen::goToCode(const QString& code) {
  // The qualifier is needed: a plain goToCode would find this member and not the function of the
  // namespace.
  masters::goToCode(*customers(), QStringLiteral("ctmno"), code);
  refresh();
}

void CustomerScreen::search() {
  const std::optional<QVariant> a = openPicker(QStringLiteral("ctmsfmt"), {this, {}, 5, 20, {}});
  // Quitting and a "no show" answer both become the empty text, so goToCode decides what is
  // current then.
  goToCode(a && !isNoShow(*a) ? a->toString() : QString());
}

void CustomerScreen::browseAll() {
  if (!hasPicker(QStringLiteral("lookctmbrs"))) return;
  // The browse reads the customers itself; it takes the current code and answers the chosen
  // one (the current one again when quit).
  const std::optional<QVariant> a = openPicker(QStringLiteral("lookctmbrs"), {this, currentCode(), 5, 20, {}});
  select(kCtm);
  goToCode(a && !isNoShow(*a) ? a->toString() : QString());
}

QVariant CustomerScreen::openSatellite(const QString& name, const QVariant& value) {
  // Typing still in a box must reach the row first, since the satellite works on that row; the
  // refresh afterwards shows what it changed. A picker that gives no answer yields a null
  // QVariant.
  flush();
  const std::optional<QVariant> a = openPicker(name, {this, value, 5, 20, {}});
  select(kCtm);
  refresh();
  return a.value_or(QVariant());
}

void CustomerScreen::openMore() { openSatellite(QStringLiteral("ctmm")); }
void CustomerScreen::openContacts() { openSatellite(QStringLiteral("attention")); }
void CustomerScreen::openCustomFields() { openSatellite(QStringLiteral("ctmsusr")); }
void CustomerScreen::openPictures() { openSatellite(QStringLiteral("ctmpict")); }

void CustomerScreen::copyFromOther() {
  if (!inputOpen(condFlag())) return;
  flush();
  if (currentCode().trimmed().isEmpty()) {
    frame::msgbox(QString::fromUtf8(kMsgCustomerCodeBlank));
    return;
  }
  // Leaving the dialog without a choice reads as empty text and ends the copy with the row
  // untouched.
  const QString from = text::rtrim(openSatellite(QStringLiteral("ctmcopy")).toString());
  if (from.trimmed().isEmpty()) return;
  QString err;
  // The source gets a cursor of its own, so the screen's cursor stays on the row being edited. The
  // copied fields land in the buffer and are stored only by the next save.
  auto src = db::Cursor::openByKey(database(), kCtm, QStringLiteral("ctmno"), from, &err);
  if (!src || src->isEmpty()) return;
  CustomerRules::copyFrom(*customers(), *src);
  refresh();
}

void CustomerScreen::openCalendar() {
  if (!inputOpen(condFlag())) return;
  flush();
  pickCalendar(date_->box(), QStringLiteral("zqcalendar"));
  refresh();
}

void CustomerScreen::openSalesHistory() {
  if (condFlag() != EditState::Browse) {
    frame::msgbox(QString::fromUtf8(kMsgBrowsingOnly));
    return;
  }
  QString err;
  std::unique_ptr<db::Cursor> rows = CustomerRules(&database()).salesHistory(currentCode(), &err);
  if (!rows) {
    qWarning("customer sales history: %s", qPrintable(err));
    return;
  }
  rows->first();
  // The list lives in this workspace while its window is open, then it is discarded.
  const QString alias = QStringLiteral("_lookctmprice");
  // The workspace takes ownership, and the window receives only the alias, by which it finds the
  // rows. They must stay until openSatellite returns, so close comes after it.
  ws().adopt(std::move(rows), alias);
  select(kCtm);
  openSatellite(QStringLiteral("lookctmprice"), alias);
  ws().close(alias);
  select(kCtm);
}

void CustomerScreen::openAddressPad(int n) {
  // The index test stands before addresses_[n] is read: 0 to 4 are valid, as the array holds five.
  if (!inputOpen(condFlag()) || n < 0 || n >= int(addresses_.size()) || !hasPicker(QStringLiteral("getaddr"))) return;
  TextBox* box = addresses_[n]->box();
  const std::optional<QVariant> a = openPicker(QStringLiteral("getaddr"), {this, {}, 5, 20, {}});
  const QString got = a && !isNoShow(*a) ? a->toString() : QString();
  // The picked text is added to what the box holds, not put in its place.
  box->setValue(appendToAddress(box->text(), got, kAddressBytes));
  box->setFocus();
  box->end(false);
}

void CustomerScreen::nameLeft() {
  if (!inputOpen(condFlag())) return;
  // The current code is passed so that a customer does not match itself. The answer is appended to
  // the message, which ends in "客戶代號為 ", so A001 is read right after it. This only warns; the name
  // stays as typed.
  const QString other = CustomerRules(&database()).sameNameCustomer(name_->box()->text(), currentCode());
  if (!other.isEmpty()) frame::msgbox(QString::fromUtf8(kMsgSameName) + other);
}

// Reading empties the variable, so a later opening from the menu does not land on an old code.
QString takeCustomerToShow() {
  QString c = pendingCustomer;
  pendingCustomer.clear();
  return c;
}

void openCustomer(const QString& code) {
  auto& r = frame::ScreenRegistry::instance();
  if (auto* open = qobject_cast<CustomerScreen*>(r.openScreen(kCtm))) {
    r.raise(kCtm);
    // An open screen moves only while browsing; during input it is just raised, so the row being
    // typed stays current.
    if (open->condFlag() == EditState::Browse) open->showCustomer(code);
    return;
  }
  // Must be set before open, which runs the factory that takes it. The clear afterwards covers an
  // opening that never reached the factory.
  pendingCustomer = code;
  r.open(kCtm, frame::MenuPair{1, 1});
  pendingCustomer.clear();
}

void registerCustomerScreens() {
  registerCustomerSatellites();
  frame::ScreenRegistry::instance().registerScreen(kCtm, [](const frame::ScreenArgs& args) -> QWidget* {
    auto* s = new CustomerScreen(takeCustomerToShow());
    const bool ok = args ? s->start(args->pad, args->entry) : s->start();
    // A screen that could not start, for instance because setup() returned false, is deleted here
    // and nullptr is handed back, so the registry never receives a half-built one.
    if (!ok) {
      delete s;
      return nullptr;
    }
    return s;
  });
}

}  // namespace sp::masters
