/*
 * Runs the customer record screen over the ctm cursor. registerCustomerScreens supplies the
 * factory; openCustomer reaches an open screen directly or leaves a code in pendingCustomer for
 * the factory to pick up. setup opens the cursors, build lays out controls bound to their fields,
 * and created applies what depends on settings and registered pickers. Saving runs through save,
 * which settles the code within the save's transaction by way of a guard on the bar and puts the
 * screen back if the save is refused there. The satellite windows open through openSatellite and
 * work on the same row.
 */
#include "masters/ctmscreen.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QStyle>

#include "forms/framework/pickers.h"
#include "forms/framework/support.h"
#include "frame/globals.h"
#include "frame/msgbox.h"
#include "frame/screens.h"
#include "frame/settings.h"
#include "frame/settingscatalog.h"
#include "frame/workspace.h"
#include "masters/addressscreens.h"
#include "masters/ctmrules.h"
#include "masters/ctmsatellites.h"
#include "masters/masterdialogs.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/text/big5.h"

namespace sp::masters {

using namespace sp::forms;
namespace st = frame::setting;

namespace {

const QString kCtm = QStringLiteral("ctm");
constexpr int kAddressBytes = 60;

QString field(const char* name) { return kCtm + QLatin1Char('.') + QLatin1String(name); }

// Hands a code from openCustomer to the screen factory. It is emptied when read and again after
// the open, so a later opening from elsewhere does not show a stale customer.
QString pendingCustomer;

// True when the program numbers new customers itself. The scheme is asked for afresh at every
// call.
bool serialScheme() {
  const CustomerRules::Scheme s = CustomerRules::scheme();
  return s == CustomerRules::Scheme::Serial5 || s == CustomerRules::Scheme::Serial6;
}

}  // namespace

CustomerScreen::CustomerScreen(const QString& showCode, QWidget* parent)
    : RecordScreen(kCtm, QStringLiteral("客戶基本資料管理系統"), parent), showCode_(showCode) {}

db::Cursor* CustomerScreen::customers() const { return cursor(kCtm); }

// Reads the box rather than the row, so a code just typed counts at once.
QString CustomerScreen::currentCode() const { return text::rtrim(code_->box()->text()); }

// ctm, sales and ctmkind have to open or setup answers false; the departments may fail. The
// selection returns to ctm at the end, after the other cursors have been opened.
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
  // The view dept_v is opened under the name dept, which is the list name the department combo
  // asks for in build.
  if (db::Cursor* d = ws().open(QStringLiteral("dept_v"), db::Buffering::Row, &err, QStringLiteral("dept"))) {
    ownAlias(QStringLiteral("dept"));
    d->setOrder({QStringLiteral("deptno")});
  }
  if (db::Cursor* s = cursor(QStringLiteral("sales"))) s->setOrder({QStringLiteral("salesno")});
  select(kCtm);
  return true;
}

void CustomerScreen::build() {
  setDecimalVariables();
  QGridLayout* grid = fieldGrid();
  auto place = [&](QWidget* w, int row, int col, int colSpan = 1) { addField(w, row, col, 1, colSpan); };
  auto textField = [&](const char* name, const QString& caption, const char* fld, int row, int col, int colSpan = 1,
                       bool phrase = false) {
    auto* t = new LabeledText(caption, field(fld), this);
    t->setObjectName(QLatin1String(name));
    t->enablePhrase = phrase;
    place(t, row, col, colSpan);
    return t;
  };
  // A cell of a caption and several controls side by side.
  auto cell = [&](const QString& caption, std::initializer_list<std::pair<QWidget*, int>> parts, int row, int col,
                  int colSpan = 1) {
    auto* w = new QWidget(this);
    auto* lay = new QHBoxLayout(w);
    lay->setContentsMargins(0, 0, 0, 0);
    if (!caption.isEmpty()) {
      auto* l = new Label(caption, w);
      // Two later lookups rely on this name: the caption width loop at the end of build and the
      // top alignment of the remark's caption.
      l->setObjectName(QStringLiteral("caption"));
      if (parts.size() > 0) l->setBuddy(parts.begin()->first);
      lay->addWidget(l);
    }
    for (const auto& [p, stretch] : parts) {
      p->setParent(w);
      lay->addWidget(p, stretch);
    }
    place(w, row, col, colSpan);
    return w;
  };
  // Swaps a control already in the grid for a row widget that holds it and a side widget, at the
  // same position and span. It has to be called after the control was placed, since the position
  // is read back from the grid.
  auto withSide = [&](QWidget* main, QWidget* side) {
    int row = 0, col = 0, rs = 0, cs = 0;
    grid->getItemPosition(grid->indexOf(main), &row, &col, &rs, &cs);
    grid->removeWidget(main);
    auto* w = new QWidget(this);
    auto* lay = new QHBoxLayout(w);
    lay->setContentsMargins(0, 0, 0, 0);
    main->setParent(w);
    side->setParent(w);
    lay->addWidget(main, 1);
    lay->addWidget(side);
    grid->addWidget(w, row, col, rs, cs);
  };
  auto hint = [&](const QString& text) {
    auto* l = new Label(text, this);
    l->setObjectName(QStringLiteral("hint"));
    return l;
  };

  KeyLookup key;  // the customer picker seekctm over ctm
  key.mainKey = true;
  code_ = keyField(QStringLiteral("fgetkey1"), QStringLiteral("客戶代號"), QStringLiteral("ctmno"), key, 0, 0);
  keyField(QStringLiteral("fgetkey2"), QStringLiteral("集團編號"), QStringLiteral("ctmno2"), KeyLookup{}, 0, 1);
  date_ = textField("getkey38", QStringLiteral("建檔日期"), "datadate", 0, 2);
  {
    auto* cal = new CommandButton(QString(), this);
    cal->setObjectName(QStringLiteral("cmdcalendar"));
    cal->setIcon(jpgIcon(QStringLiteral("calendar.bmp")));
    if (cal->icon().isNull()) cal->setText(QStringLiteral("..."));
    cal->setAccessibleName(QStringLiteral("萬年曆"));
    cal->setToolTip(QStringLiteral("萬年曆"));
    cal->setMaximumWidth(32);
    connect(cal, &QPushButton::clicked, this, [this] { openCalendar(); });
    withSide(date_, cal);
  }

  name_ = textField("getkey1", QStringLiteral("客戶名稱"), "ctmname", 1, 0, 2, true);
  textField("getkey2", QStringLiteral("客戶簡稱"), "shortname", 1, 2);

  // The order of these rows is shared: the loop index sets the grid row, the button name and the
  // argument of openAddressPad, and addresses_ and pads_ grow in step with it. Index 3 is getkey6
  // in grid row 5 with button cmdaddr4.
  const std::tuple<const char*, const char*, const char*> addressRows[] = {
      {"getkey3", "發票地址", "addressr"},   {"getkey4", "公司地址", "addressc"},
      {"getkey5", "送貨地址 1", "addresss"}, {"getkey6", "2", "addresss2"},
      {"getkey7", "3", "addresss3"}};
  for (int i = 0; i < 5; ++i) {
    const auto& [name, caption, fld] = addressRows[i];
    LabeledText* a = textField(name, QString::fromUtf8(caption), fld, 2 + i, 0, 2, i == 1);
    if (i >= 3) a->box()->setAccessibleName(QStringLiteral("送貨地址 ") + QString::fromUtf8(caption));
    auto* pad = new CommandButton(QStringLiteral("..."), this);
    pad->setObjectName(QStringLiteral("cmdaddr%1").arg(i + 1));
    pad->setToolTip(QStringLiteral("按此鈕將出現地址輸入法"));
    pad->setAccessibleName(a->box()->accessibleName().isEmpty() ? QString::fromUtf8(caption) + QStringLiteral("地址輸入法")
                                                                : a->box()->accessibleName() + QStringLiteral("地址輸入法"));
    pad->setMaximumWidth(32);
    connect(pad, &QPushButton::clicked, this, [this, i] { openAddressPad(i); });
    withSide(a, pad);
    addresses_ << a;
    pads_ << pad;
  }
  textField("getkey8", QStringLiteral("郵遞區號"), "areano", 2, 2);
  taxId_ = textField("getkey9", QStringLiteral("統一編號"), "idno", 3, 2);
  textField("getkey10", QStringLiteral("負  責  人"), "president", 4, 2);
  textField("getkey11", QStringLiteral("聯  絡  人"), "attention", 5, 2);
  textField("getkey12", QStringLiteral("行動電話"), "mobtel", 6, 2);

  textField("getkey13", QStringLiteral("電 話(一)"), "tel1", 7, 0);
  textField("getkey14", QStringLiteral("電話(二)"), "tel2", 7, 1);
  textField("getkey15", QStringLiteral("E_MAIL"), "email", 7, 2);
  textField("getkey16", QStringLiteral("傳 真(一)"), "fax1", 8, 0);
  textField("getkey17", QStringLiteral("傳真(二)"), "fax2", 8, 1);
  textField("getkey18", QStringLiteral("帳    號"), "taccount", 8, 2);

  {
    auto* pay = new OptionGroup({QStringLiteral("貨到"), QStringLiteral("月結")}, field("paytype"), this);
    pay->setObjectName(QStringLiteral("opkey1"));
    pay->setAccessibleName(QStringLiteral("付款方式"));
    pay->setFlat(true);
    auto* days = new SpinBox(field("payday"), this);
    days->setObjectName(QStringLiteral("spinner1"));
    days->setRange(0, 999);
    days->setAccessibleName(QStringLiteral("付款天數"));
    auto* unit = new Label(QStringLiteral("天"), this);
    unit->setContentsMargins(0, 0, 12, 0);
    cell(QStringLiteral("付款方式"), {{pay, 1}, {days, 0}, {unit, 0}}, 9, 0);
  }
  textField("getkey19", QStringLiteral("結 帳 日"), "debtday", 9, 1);
  textField("getkey20", QStringLiteral("信用額度"), "credit", 9, 2);

  textField("getkey21", QStringLiteral("使用額度"), "usecredit", 10, 0)->box()->setAlwaysClosed(true);
  LabeledText* disc = textField("getkey22", QStringLiteral("折數"), "discrate", 10, 1);
  withSide(disc, new Label(QStringLiteral("％"), this));
  // beforeSave looks this box up by the name getkey23 to return the user to it when the level is
  // refused, so the two names must stay the same.
  LabeledText* level = textField("getkey23", QStringLiteral("盤商等級"), "outside", 10, 2);
  level->box()->setToolTip(QStringLiteral("(0~10)"));
  withSide(level, hint(QStringLiteral("(0~10)")));

  textField("getkey24", QStringLiteral("區  域  別"), "placeno", 11, 0);
  textField("getkey25", QStringLiteral("國  家  別"), "countryno", 11, 1);
  // list and col name an alias and one of its fields, so the choices come from the cursors setup
  // opened. The box is editable, so the user can also type a code instead of choosing one.
  auto combo = [&](const char* name, const QString& caption, const char* fld, const QString& list, const QString& col,
                   int row, int column) {
    auto* c = new ComboBox(field(fld), this);
    c->setObjectName(QLatin1String(name));
    c->setEditable(true);
    c->setAccessibleName(caption);
    c->setList(list, col);
    cell(caption, {{c, 1}}, row, column);
    return c;
  };
  combo("combo1", QStringLiteral("業務代號"), "salesno", QStringLiteral("sales"), QStringLiteral("salesno"), 11, 2);
  combo("combo2", QStringLiteral("客戶類別"), "ctmkname", QStringLiteral("ctmkind"), QStringLiteral("ctmkname"), 12, 0);
  {
    auto* tax = new OptionGroup({QStringLiteral("三聯"), QStringLiteral("二聯"), QStringLiteral("零稅")}, field("taxmark"),
                                this);
    tax->setObjectName(QStringLiteral("opkey2"));
    tax->setAccessibleName(QStringLiteral("加  值  稅"));
    tax->setFlat(true);
    cell(QStringLiteral("加  值  稅"), {{tax, 1}}, 12, 1);
  }
  combo("combo3", QStringLiteral("部門代號"), "deptno", QStringLiteral("dept"), QStringLiteral("deptno"), 12, 2);

  {
    auto* days = new SpinBox(field("paymday"), this);
    days->setObjectName(QStringLiteral("spinner2"));
    days->setRange(0, 31);
    days->setAccessibleName(QStringLiteral("收款天數"));
    cell(QStringLiteral("收款天數"), {{days, 1}}, 13, 0);
    auto* in = new CheckBox(QStringLiteral("三聯稅內含"), field("tax3in"), this);
    in->setObjectName(QStringLiteral("chkbox1"));
    in->setAccessibleName(QStringLiteral("三聯稅內含"));
    cell(QString(), {{in, 0}, {hint(QStringLiteral("(銷貨單售價除1.05)")), 1}}, 13, 1);
  }
  LabeledText* payKind = textField("getkey26", QStringLiteral("付款種類"), "paytrem", 13, 2);
  payKind->box()->setToolTip(QStringLiteral("期票,現金,T/T,其他"));
  withSide(payKind, hint(QStringLiteral("(空白表期票)")));

  keyField(QStringLiteral("fgetkey3"), QStringLiteral("點數客戶"), QStringLiteral("rctmno1"), KeyLookup{}, 14, 0);
  keyField(QStringLiteral("fgetkey4"), QStringLiteral("紅利客戶"), QStringLiteral("rctmno2"), KeyLookup{}, 14, 1);
  dtg_ = textField("getkey27", QStringLiteral("群組代號"), "dtgno", 14, 2);
  // Closed to typing: onNew fills the group code in, and created shows the box just when dtgshow
  // is set to 1.
  dtg_->box()->setAlwaysClosed(true);

  {
    auto* rem = new RemarkBox(field("rem"), this);
    rem->setObjectName(QStringLiteral("textget1"));
    rem->setAccessibleName(QStringLiteral("備        註"));
    rem->enablePhrase = true;
    rem->setMaximumHeight(60);
    QWidget* w = cell(QStringLiteral("備        註"), {{rem, 1}}, 15, 0, 3);
    if (auto* l = w->findChild<Label*>(QStringLiteral("caption"))) l->setAlignment(Qt::AlignTop);
  }
  grid->setColumnStretch(0, 1);
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(2, 1);

  // The buttons of the form, above the bars.
  auto* buttons = new QHBoxLayout;
  auto button = [&](const char* name, const QString& caption, QChar letter, auto fn) {
    auto* b = new CommandButton(caption, this, letter);
    b->setObjectName(QLatin1String(name));
    connect(b, &QPushButton::clicked, this, fn);
    buttons->addWidget(b);
    return b;
  };
  button("cmdmore", QStringLiteral("MORE"), QChar(), [this] { openMore(); });
  CommandButton* contacts = button("cmdattention", QString(), QChar(), [this] { openContacts(); });
  contacts->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
  contacts->setAccessibleName(QStringLiteral("聯絡人資料"));
  contacts->setToolTip(QStringLiteral("聯絡人資料"));
  userFields_ = button("cmdudc", QStringLiteral("自定頁"), QChar(), [this] { openCustomFields(); });
  button("cmdcopy", QStringLiteral("複製"), QLatin1Char('Q'), [this] { copyFromOther(); });
  button("cmdphoto", QStringLiteral("照　片"), QChar(), [this] { openPictures(); });
  button("cmdsales", QStringLiteral("銷貨記錄"), QChar(), [this] { openSalesHistory(); });
  buttons->addStretch(1);
  auto* help = new HelpBar(this);
  help->setObjectName(QStringLiteral("fhelp1"));
  buttons->addWidget(help);
  body()->addLayout(buttons);

  // One caption width for the field columns, so that the boxes line up.
  const int captionWidth = fontMetrics().horizontalAdvance(QStringLiteral("送貨地址 1")) + 8;
  // Works by type and name over the finished controls, so it has to come after the last one is
  // made. Hints and unit labels are not named caption and keep their own width.
  for (QWidget* w : findChildren<QWidget*>()) {
    if (auto* t = qobject_cast<LabeledText*>(w)) t->label()->setMinimumWidth(captionWidth);
    else if (auto* k = qobject_cast<KeyField*>(w)) k->label()->setMinimumWidth(captionWidth);
    else if (auto* l = qobject_cast<Label*>(w); l && l->objectName() == QLatin1String("caption"))
      l->setMinimumWidth(captionWidth);
  }

  connect(name_->box(), &TextBox::focusLeft, this, [this](Qt::FocusReason why) {
    if (!userFocusChange(why) || !inputOpen(condFlag())) return;
    // Only a changed name warns: leaving it as stored says nothing.
    if (name_->box()->isModified()) nameLeft();
    name_->box()->setModified(false);
  });
  connect(taxId_->box(), &TextBox::focusLeft, this, [this](Qt::FocusReason why) {
    if (!userFocusChange(why) || !inputOpen(condFlag()) || CustomerRules::taxIdAccepted(taxId_->box()->text())) return;
    frame::msgbox(QString::fromUtf8(kMsgTaxIdWrong));
    // Back into the box once it has been left.
    QMetaObject::invokeMethod(taxId_->box(), "setFocus", Qt::QueuedConnection);
  });
  connect(this, &FormSet::stateChanged, this, [this](EditState) { followState(); });

  // The bar's save is redirected here so that the numbering guard is in place before onSave runs.
  bar()->setHandler(RecordBar::Save, [this] { save(); });
  bar()->seekOperation = [this] { search(); };
  bar()->printOperation = [this] { openPicker(QStringLiteral("pctm"), {this, {}, 5, 20, {}}); };
  navigator()->browseAction = [this] { browseAll(); };
}

void CustomerScreen::created() {
  bool anyCustom = false;
  for (int n = 1; n <= st::customFieldCount(st::FieldOwner::Customer); ++n)
    anyCustom = anyCustom || st::customField(st::FieldOwner::Customer, n).shown;
  userFields_->setVisible(anyCustom);
  dtg_->setVisible(st::is(st::dtgshow, '1'));
  // Windows of other parts of the customer area work once this build has them.
  if (!hasPicker(QStringLiteral("ctmsfmt"))) bar()->button(RecordBar::Search)->hideForGood();
  if (!hasPicker(QStringLiteral("pctm"))) bar()->button(RecordBar::Print)->hideForGood();
  if (!hasPicker(QStringLiteral("lookctmbrs"))) navigator()->browseButton()->hide();
  if (!showCode_.trimmed().isEmpty()) showCustomer(showCode_);
  followState();
}

// Opens the address buttons while input is open and a getaddr picker is registered. New, edit and
// save call it directly, besides the stateChanged signal.
void CustomerScreen::followState() {
  const bool open = inputOpen(condFlag());
  const bool pad = open && hasPicker(QStringLiteral("getaddr"));
  for (CommandButton* b : pads_) b->setEnabled(pad);
}

// Both codes are trimmed at both ends before comparing, so padding in the table does not matter:
// C001 finds a row stored as C001 with trailing blanks.
void CustomerScreen::showCustomer(const QString& code) {
  db::Cursor* c = customers();
  if (!c) return;
  const QString want = text::rtrim(code).trimmed();
  c->locate([&](const db::Cursor& r) { return text::rtrim(r.text(QStringLiteral("ctmno"))).trimmed() == want; });
  refresh();
}

void CustomerScreen::onNew() {
  bar()->doNew();
  // The state is tested after doNew, so a new record that did not come about leaves the current
  // row untouched.
  if (condFlag() != EditState::Add) return;
  db::Cursor* c = customers();
  const bool serial = serialScheme();
  // setAlwaysClosed comes before applyState so that the box takes up the new setting at once.
  // Under a scheme without serial numbers this leaves the box open for a typed code.
  code_->box()->setAlwaysClosed(serial);
  code_->box()->applyState(condFlag());
  // Numbered at save: the box only shows what the next number would be.
  if (serial) c->setValue(QStringLiteral("ctmno"), CustomerRules(&database()).previewCode());
  c->setValue(QStringLiteral("dtgno"), frame::globals().xnowdtgno);
  followState();
  refresh();
  focusKeyField();
}

void CustomerScreen::onEdit() {
  bar()->doEdit();
  followState();
}

// Customers with documents are refused before the bar's own delete runs. When hasDocuments answers
// true with an error text, the error is logged and the delete is refused just the same. With no
// row under the cursor the check is skipped and doDelete takes over.
void CustomerScreen::onDelete() {
  if (db::Cursor* c = customers(); c && !c->eof()) {
    QString err;
    if (CustomerRules(&database()).hasDocuments(currentCode(), &err)) {
      if (!err.isEmpty()) qWarning("customer delete: %s", qPrintable(err));
      frame::msgbox(QString::fromUtf8(kMsgCustomerHasDocuments));
      return;
    }
  }
  bar()->doDelete();
}

// Settles the payment kind in the row and tests the dealer level, then notes the code as it
// stands. A refused level shows a message, puts the focus in its box and returns false.
bool CustomerScreen::beforeSave() {
  db::Cursor* c = customers();
  followState();
  // Lifted here whatever the scheme; save sets it again if an added record is refused under a
  // serial scheme.
  code_->box()->setAlwaysClosed(false);
  c->setValue(QStringLiteral("paytrem"), CustomerRules::paymentKindAtSave(c->text(QStringLiteral("paytrem"))));
  if (!CustomerRules::dealerLevelAccepted(int(c->num(QStringLiteral("outside")).toLongLong()))) {
    frame::msgbox(QString::fromUtf8(kMsgDealerLevel));
    refresh();
    if (auto* b = findChild<LabeledText*>(QStringLiteral("getkey23"))) b->box()->setFocus();
    return false;
  }
  // Has to be noted before numberInTransaction writes a number over the field: codeAtSave gets
  // this text, and save puts it back after a refusal when codes are not serial.
  typedBeforeNumbering_ = c->text(QStringLiteral("ctmno"));
  refresh();
  return true;
}

// Called by the guard in save. Ok and Typed let the save go on; other statuses return false. The
// resulting code is kept in numberedCode_ for the duplicate check and written to the row.
bool CustomerScreen::numberInTransaction(QString* refusal) {
  db::Cursor* c = customers();
  const bool adding = condFlag() == EditState::Add;
  const CustomerRules rules(&database());
  const frame::CounterResult r = rules.codeAtSave(adding, typedBeforeNumbering_);
  if (r.status != frame::CounterStatus::Ok && r.status != frame::CounterStatus::Typed) {
    if (!r.shown)
      *refusal = r.status == frame::CounterStatus::Refused && !r.detail.isEmpty() ? r.detail
                                                                                  : QStringLiteral("S存檔不成功!請重存!");
    return false;
  }
  numberedCode_ = r.number;
  c->setValue(QStringLiteral("ctmno"), r.number);
  return true;
}

void CustomerScreen::save() {
  // The numbering runs inside the save's transaction, before the row is written: a save that
  // fails or is refused rolls the counter back with it, so no number is skipped.
  const bool adding = condFlag() == EditState::Add;
  bool guardRan = false, numbered = false;
  CustomerRules::CodeCheck check = CustomerRules::CodeCheck::Free;
  QString refusal;
  // Works in two steps: the code is settled first and, for an added record, tested against the
  // stored ones second, because the code to test is not known before. Returning false refuses the
  // save.
  bar()->saveGuard = [&] {
    guardRan = true;
    if (!numberInTransaction(&refusal)) return false;
    numbered = true;
    if (!adding) return true;
    check = CustomerRules(&database()).checkCodeInTransaction(numberedCode_);
    return check == CustomerRules::CodeCheck::Free;
  };
  onSave();
  // The guard refers to locals of this function, so it must be taken off the bar before they go
  // out of scope.
  bar()->saveGuard = nullptr;
  // Either the save did not get as far as the guard or the bar does not report it as refused; the
  // restoring below is not needed then.
  if (!guardRan || !bar()->lastSaveRefused()) {
    followState();
    return;
  }
  // Refused inside the transaction: nothing was written, the typing stays, and a numbered
  // code goes back to what the box held so that the next save numbers again.
  if (db::Cursor* c = customers(); c && condFlag() == EditState::Add) {
    QString back = typedBeforeNumbering_;
    // Under a serial scheme the box gets a fresh preview; otherwise the typed text returns. A
    // typed C001 that is stored already comes back as C001, with the message about an existing
    // code.
    if (serialScheme()) back = CustomerRules(&database()).previewCode();
    c->setValue(QStringLiteral("ctmno"), back);
  }
  if (condFlag() == EditState::Add) code_->box()->setAlwaysClosed(serialScheme());
  code_->box()->applyState(condFlag());
  refresh();
  followState();
  // One message is chosen here, the most specific first: the refusal text from the numbering, then
  // the code already stored, then the general failure.
  if (!refusal.isEmpty()) frame::msgbox(refusal);
  else if (check == CustomerRules::CodeCheck::Stored)
    platformBox(this, QString::fromUtf8(kMsgCustomerCodeExists), BoxIcon::Stop);
  else if (numbered || refusal.isEmpty()) frame::msgbox(QStringLiteral("S存檔不成功!請重存!"));
  focusKeyField();
}

void CustomerScreen::goToCode(const QString& code) {
  // Qualified because this method hides the free function of the same name.
  masters::goToCode(*customers(), QStringLiteral("ctmno"), code);
  refresh();
}

void CustomerScreen::search() {
  const std::optional<QVariant> a = openPicker(QStringLiteral("ctmsfmt"), {this, {}, 5, 20, {}});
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

// Common path to the windows that share this row: flush goes first, and select and refresh follow
// so that ctm is current again and the screen shows what the window changed. With no answer the
// result is an invalid QVariant, which reads as an empty string.
QVariant CustomerScreen::openSatellite(const QString& name, const QVariant& value) {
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

// Takes data from another customer into the row being edited. It needs input open and a code
// already entered; a cancelled dialog or a code not on file ends it without copying.
void CustomerScreen::copyFromOther() {
  if (!inputOpen(condFlag())) return;
  flush();
  if (currentCode().trimmed().isEmpty()) {
    frame::msgbox(QString::fromUtf8(kMsgCustomerCodeBlank));
    return;
  }
  const QString from = text::rtrim(openSatellite(QStringLiteral("ctmcopy")).toString());
  if (from.trimmed().isEmpty()) return;
  QString err;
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

// Works in Browse alone and shows a message otherwise. The list window finds its rows by alias, so
// the cursor is first lodged in the workspace and the alias passed as the picker's value.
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
  // The workspace takes over the cursor here; rows must not be used after this line.
  ws().adopt(std::move(rows), alias);
  select(kCtm);
  openSatellite(QStringLiteral("lookctmprice"), alias);
  // openSatellite returns once the window has ended, so its grid no longer looks the alias up.
  ws().close(alias);
  select(kCtm);
}

void CustomerScreen::openAddressPad(int n) {
  if (!inputOpen(condFlag()) || n < 0 || n >= addresses_.size() || !hasPicker(QStringLiteral("getaddr"))) return;
  TextBox* box = addresses_[n]->box();
  const std::optional<QVariant> a = openPicker(QStringLiteral("getaddr"), {this, {}, 5, 20, {}});
  const QString got = a && !isNoShow(*a) ? a->toString() : QString();
  box->setValue(appendToAddress(box->text(), got, kAddressBytes));
  box->setFocus();
  box->end(false);
}

// Warns and goes no further: the name stays as typed and the focus is not called back.
void CustomerScreen::nameLeft() {
  if (!inputOpen(condFlag())) return;
  const QString other = CustomerRules(&database()).sameNameCustomer(name_->box()->text(), currentCode());
  if (!other.isEmpty()) frame::msgbox(QString::fromUtf8(kMsgSameName) + other);
}

QString takeCustomerToShow() {
  QString c = pendingCustomer;
  pendingCustomer.clear();
  return c;
}

void openCustomer(const QString& code) {
  auto& r = frame::ScreenRegistry::instance();
  if (auto* open = qobject_cast<CustomerScreen*>(r.openScreen(kCtm))) {
    r.raise(kCtm);
    // A record being added or edited is left alone: the screen comes to the front but does not
    // move to the other customer.
    if (open->condFlag() == EditState::Browse) open->showCustomer(code);
    return;
  }
  pendingCustomer = code;
  r.open(kCtm, frame::MenuPair{1, 1});
  // Clears a code the factory did not take, for instance when the open ended before reaching it.
  pendingCustomer.clear();
}

void registerCustomerScreens() {
  registerCustomerSatellites();
  frame::ScreenRegistry::instance().registerScreen(kCtm, [](const frame::ScreenArgs& args) -> QWidget* {
    auto* s = new CustomerScreen(takeCustomerToShow());
    const bool ok = args ? s->start(args->pad, args->entry) : s->start();
    // A screen that does not start is deleted here and null is answered, since it has not been
    // handed out yet.
    if (!ok) {
      delete s;
      return nullptr;
    }
    return s;
  });
}

}  // namespace sp::masters
