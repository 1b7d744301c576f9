/*
 * Builds the windows that open beside the customer screen and registers them as pickers. Four of
 * them are one class whose kind picks the body; they bind their controls to fields of the ctm
 * alias and take their edit state from the caller. The copy dialog answers a customer code, and
 * the sales window lists rows from a cursor the caller must already hold open under the alias
 * passed in. A picker call goes through runModal, which constructs the window, starts it, runs it
 * and hands back its key value.
 */
#include "masters/ctmsatellites.h"

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "forms/framework/pickers.h"
#include "forms/framework/seekwindow.h"
#include "forms/framework/support.h"
#include "frame/globals.h"
#include "frame/msgbox.h"
#include "frame/settingscatalog.h"
#include "masters/customerrules.h"
#include "platform/db/cursor.h"
#include "platform/text/big5.h"

namespace sp::masters {

using namespace sp::forms;
namespace st = frame::setting;

namespace {

const QString kCtm = QStringLiteral("ctm");
// Turns a bare field name into the alias form the controls bind to: abbrname becomes ctm.abbrname.
QString field(const QString& name) { return kCtm + QLatin1Char('.') + name; }

EditState stateOfCaller(const FormSet* caller) { return caller ? caller->condFlag() : EditState::Browse; }

// Reads a digit count kept as text: " 2 " gives 2, while blank or non-numeric text gives 0.
int digitsOf(const QString& s) {
  bool ok = false;
  const int d = s.trimmed().toInt(&ok);
  return ok ? d : 0;
}

// The window lives on this stack frame, so its key value is read before it goes away. A window
// that does not start answers an invalid QVariant, which copyFromOther in the customer screen
// reads as an empty string and drops.
template <class W, class... Args>
QVariant runModal(Args&&... args) {
  W w(std::forward<Args>(args)...);
  if (!w.start()) return QVariant();
  w.exec();
  return w.keyValue();
}

}  // namespace

// ---- ctmm, attention, ctmsusr, ctmpict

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

// A layout that already sits in a widget moves the box over to that widget, so boxes added to a
// group's layout become the group's children although they are created with this as parent. The
// width loop at the end of buildMore finds them that way.
LabeledText* CustomerRowWindow::add(QLayout* into, const QString& name, const QString& caption, const QString& fld,
                                    bool phrase) {
  auto* t = new LabeledText(caption, field(fld), this);
  t->setObjectName(name);
  t->enablePhrase = phrase;
  into->addWidget(t);
  return t;
}

// Lays out company data and personal data as two groups side by side. taxId_ and birth_ are set
// here and not by the other kinds, which is why close and openCalendar test them before use.
void CustomerRowWindow::buildMore() {
  auto* columns = new QHBoxLayout;
  auto* company = new QGroupBox(QStringLiteral("公司資料"), this);
  company->setObjectName(QStringLiteral("shape1"));
  company->setAccessibleName(QStringLiteral("公司資料"));
  auto* c = new QVBoxLayout(company);
  add(c, QStringLiteral("getkey1"), QStringLiteral("英文簡稱"), QStringLiteral("abbrname"));
  add(c, QStringLiteral("getkey2"), QStringLiteral("英文名稱"), QStringLiteral("ectmname"), true);
  // The name runs two ahead of the field: n = 1 gives getkey3 on addr1 with the full caption, n =
  // 4 gives getkey6 on addr4 with just the caption 4.
  for (int n = 1; n <= 4; ++n)
    add(c, QStringLiteral("getkey%1").arg(2 + n), n == 1 ? QStringLiteral("英文地址1") : QString::number(n),
        QStringLiteral("addr%1").arg(n), true);
  add(c, QStringLiteral("getkey7"), QStringLiteral("資料來源"), QStringLiteral("dts"))->box()->setAlwaysClosed(true);
  add(c, QStringLiteral("getkey8"), QStringLiteral("公司網址"), QStringLiteral("website"), true);
  LabeledText* title = add(c, QStringLiteral("getkey9"), QStringLiteral("發票抬頭"), QStringLiteral("ctmnamer"), true);
  title->box()->setToolTip(QStringLiteral("空白表以客戶名稱為主"));
  auto* hint = new Label(QStringLiteral("空白表以客戶名稱為主"), company);
  hint->setObjectName(QStringLiteral("label1"));
  c->addWidget(hint);
  taxId_ = add(c, QStringLiteral("getkey10"), QStringLiteral("發票統編"), QStringLiteral("ctmidno"));
  // Tests the number when the user moves out of the box while input is open; a focus change of
  // another origin passes. close repeats the test, since the queued return to the box does not by
  // itself keep the window open.
  connect(taxId_->box(), &TextBox::focusLeft, this, [this](Qt::FocusReason why) {
    if (!userFocusChange(why) || !inputOpen(condFlag()) || CustomerRules::taxIdAccepted(taxId_->box()->text())) return;
    frame::msgbox(QString::fromUtf8(kMsgTaxIdWrong));
    // Back into the box once it has been left.
    QMetaObject::invokeMethod(taxId_->box(), "setFocus", Qt::QueuedConnection);
  });
  {
    auto* bank = new QWidget(company);
    auto* lay = new QHBoxLayout(bank);
    lay->setContentsMargins(0, 0, 0, 0);
    auto* cap = new Label(QStringLiteral("銀行資料\n(Bank)"), bank);
    cap->setAlignment(Qt::AlignTop);
    auto* box = new RemarkBox(field(QStringLiteral("tbkname")), bank);
    box->setObjectName(QStringLiteral("textget1"));
    box->setAccessibleName(QStringLiteral("銀行資料"));
    box->enablePhrase = true;
    box->setMaximumHeight(70);
    cap->setBuddy(box);
    lay->addWidget(cap);
    lay->addWidget(box, 1);
    c->addWidget(bank);
  }
  c->addStretch(1);

  auto* person = new QGroupBox(QStringLiteral("個人資料"), this);
  person->setObjectName(QStringLiteral("shape2"));
  person->setAccessibleName(QStringLiteral("個人資料"));
  auto* p = new QVBoxLayout(person);
  auto option = [&](const QString& name, const QString& caption, const QStringList& items, const QString& fld) {
    auto* row = new QWidget(person);
    auto* lay = new QHBoxLayout(row);
    lay->setContentsMargins(0, 0, 0, 0);
    auto* cap = new Label(caption, row);
    auto* g = new OptionGroup(items, field(fld), row);
    g->setObjectName(name);
    g->setAccessibleName(caption);
    g->setFlat(true);
    lay->addWidget(cap);
    lay->addWidget(g, 1);
    p->addWidget(row);
  };
  option(QStringLiteral("opkey1"), QStringLiteral("性        別"), {QStringLiteral("男"), QStringLiteral("女")},
         QStringLiteral("sex"));
  {
    auto* row = new QWidget(person);
    auto* lay = new QHBoxLayout(row);
    lay->setContentsMargins(0, 0, 0, 0);
    birth_ = new LabeledText(QStringLiteral("出生日期"), field(QStringLiteral("birthdate")), row);
    birth_->setObjectName(QStringLiteral("getkey11"));
    auto* cal = new CommandButton(QString(), row);
    cal->setObjectName(QStringLiteral("cmdcalendar"));
    cal->setIcon(jpgIcon(QStringLiteral("calendar.bmp")));
    if (cal->icon().isNull()) cal->setText(QStringLiteral("..."));
    cal->setAccessibleName(QStringLiteral("萬年曆"));
    cal->setToolTip(QStringLiteral("萬年曆"));
    cal->setMaximumWidth(32);
    connect(cal, &QPushButton::clicked, this, [this] { openCalendar(); });
    lay->addWidget(birth_, 1);
    lay->addWidget(cal);
    p->addWidget(row);
  }
  add(p, QStringLiteral("getkey12"), QStringLiteral("任職公司"), QStringLiteral("ctmname2"), true);
  option(QStringLiteral("opkey2"), QStringLiteral("血　　型"),
         {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("AB"), QStringLiteral("O"), QStringLiteral("其他")},
         QStringLiteral("blood"));
  {
    auto* row = new QWidget(person);
    auto* lay = new QHBoxLayout(row);
    lay->setContentsMargins(0, 0, 0, 0);
    auto* cap = new Label(QStringLiteral("最高學歷"), row);
    auto* edu = new ComboBox(field(QStringLiteral("aceseundem")), row);
    edu->setObjectName(QStringLiteral("combo1"));
    edu->setAccessibleName(QStringLiteral("最高學歷"));
    edu->setEditable(true);
    edu->setItems({QStringLiteral("國中以下"), QStringLiteral("國中"), QStringLiteral("高中／職"),
                   QStringLiteral("大學／大專"), QStringLiteral("碩士"), QStringLiteral("博士")});
    cap->setBuddy(edu);
    auto* more = new TextBox(row);
    more->setObjectName(QStringLiteral("stextbox1"));
    more->bind(field(QStringLiteral("eundem")));
    more->setAccessibleName(QStringLiteral("最高學歷說明"));
    lay->addWidget(cap);
    lay->addWidget(edu, 1);
    lay->addWidget(more, 1);
    p->addWidget(row);
  }
  add(p, QStringLiteral("getkey13"), QStringLiteral("出  生  地"), QStringLiteral("birthplace"));
  add(p, QStringLiteral("getkey14"), QStringLiteral("興趣喜好"), QStringLiteral("hobby"));
  option(QStringLiteral("opkey3"), QStringLiteral("婚姻狀況"), {QStringLiteral("未婚"), QStringLiteral("已婚")},
         QStringLiteral("marrymk"));
  for (int n = 1; n <= 4; ++n)
    add(p, QStringLiteral("getkey%1").arg(14 + n), QStringLiteral("備註說明%1").arg(n),
        QStringLiteral("sysfld0%1").arg(n), true);
  p->addStretch(1);
  // One caption width per column, so that the boxes line up.
  for (QGroupBox* g : {company, person}) {
    const int w = fontMetrics().horizontalAdvance(QStringLiteral("英文地址1")) + 8;
    for (LabeledText* t : g->findChildren<LabeledText*>()) t->label()->setMinimumWidth(w);
    // Labels placed directly in the group, such as the hint under the invoice title, keep their
    // own width, and labels inside a LabeledText have just had theirs set. What remains are the
    // captions in row widgets.
    for (Label* l : g->findChildren<Label*>())
      if (l->parentWidget() != g && !qobject_cast<LabeledText*>(l->parentWidget())) l->setMinimumWidth(w);
  }
  company->setMinimumWidth(380);
  person->setMinimumWidth(380);
  columns->addWidget(company, 1);
  columns->addWidget(person, 1);
  body()->insertLayout(0, columns, 1);
}

// kind_ selects the body; the button row below is common to the four kinds. Each body goes in at
// position 0, ahead of whatever the form already holds there.
void CustomerRowWindow::build() {
  switch (kind_) {
    case Kind::More: buildMore(); break;
    case Kind::Contacts: {
      auto* grid = new QGridLayout;
      // The numbering starts at 2 because the plain attention field, without a number, is on the
      // customer screen itself. Contacts take the even grid rows and the lines the odd ones:
      // contact 2 is in row 0 with a line in row 1, contact 10 in row 16 with none after it.
      for (int n = 2; n <= 10; ++n) {
        const int row = (n - 2) * 2;
        auto* a = new LabeledText(QStringLiteral("聯 絡 人"), field(QStringLiteral("attention%1").arg(n)), this);
        a->setObjectName(QStringLiteral("getkey%1a").arg(n));
        a->box()->setAccessibleName(QStringLiteral("聯絡人%1").arg(n));
        auto* t = new LabeledText(QStringLiteral("電   話"), field(QStringLiteral("atel%1").arg(n)), this);
        t->setObjectName(QStringLiteral("getkey%1t").arg(n));
        t->box()->setAccessibleName(QStringLiteral("聯絡人%1電話").arg(n));
        auto* e = new LabeledText(QStringLiteral("E - Mail "), field(QStringLiteral("aemail%1").arg(n)), this);
        e->setObjectName(QStringLiteral("getkey%1e").arg(n));
        e->box()->setAccessibleName(QStringLiteral("聯絡人%1 E-Mail").arg(n));
        for (LabeledText* x : {a, t, e}) x->enablePhrase = true;
        grid->addWidget(a, row, 0);
        grid->addWidget(t, row, 1);
        grid->addWidget(e, row, 2);
        if (n < 10) {
          auto* line = new QFrame(this);
          line->setFrameShape(QFrame::HLine);
          line->setFrameShadow(QFrame::Sunken);
          grid->addWidget(line, row + 1, 0, 1, 3);
        }
      }
      grid->setColumnStretch(2, 1);
      body()->insertLayout(0, grid, 1);
      break;
    }
    case Kind::CustomFields: {
      auto* lay = new QVBoxLayout;
      for (int n = 1; n <= st::customFieldCount(st::FieldOwner::Customer); ++n) {
        const st::CustomField cf = st::customField(st::FieldOwner::Customer, n);
        // A caption never written holds the zeros of a new flag string: the default caption then.
        const bool untouched = !cf.caption.isEmpty() && cf.caption.count(QLatin1Char('0')) == cf.caption.size();
        // For n = 3 a caption of "0000" is untouched and shows as 自定(C3); a caption with one other
        // character in it, or an empty one, shows cf.label.
        const QString caption = untouched ? QStringLiteral("自定(C%1)").arg(n) : cf.label;
        LabeledText* t = add(lay, QStringLiteral("getkey%1").arg(n), caption, QStringLiteral("udcname%1").arg(n), true);
        t->setVisible(cf.shown);
      }
      lay->addStretch(1);
      body()->insertLayout(0, lay, 1);
      break;
    }
    case Kind::Pictures: {
      auto* grid = new QGridLayout;
      for (int n = 1; n <= 4; ++n) {
        auto* img = new ImageField(field(QStringLiteral("photo0%1").arg(n)), this);
        img->setObjectName(QStringLiteral("getimage%1").arg(n));
        img->setAccessibleName(QStringLiteral("照片%1").arg(n));
        img->picture()->setMinimumSize(240, 180);
        img->picture()->setFrameShape(QFrame::Box);
        img->nameField()->box()->setAccessibleName(QStringLiteral("照片檔名%1").arg(n));
        img->fileButton()->setAccessibleName(QStringLiteral("選擇照片%1").arg(n));
        connect(this, &FormSet::refreshed, img, [img] { img->showPicture(); });
        grid->addWidget(img, (n - 1) / 2, (n - 1) % 2);
      }
      body()->insertLayout(0, grid, 1);
      break;
    }
  }
  // Either caption leads to close, so leaving the contacts window also runs its checks and its
  // flush.
  auto* okb = new CommandButton(kind_ == Kind::Contacts ? QStringLiteral("離開") : QStringLiteral("確定"), this);
  okb->setObjectName(QStringLiteral("closebtn"));
  connect(okb, &QPushButton::clicked, this, [this] { close(); });
  bottomRow()->addStretch(1);
  bottomRow()->addWidget(okb);
}

// The state is copied once from the caller, so the window is open for input just when the caller
// was as it opened.
void CustomerRowWindow::created() {
  setCondFlag(stateOfCaller(caller_));
  refresh();
}

// Two checks can refuse, the pending fields first and the tax number second; flush and release
// follow when both pass. A refusal returns before flush, so the window stays open and the user can
// correct the entry.
void CustomerRowWindow::close() {
  if (!checkPendingFields()) return;
  // Tested while input is open, so a stored number that fails the rule does not hold a user who is
  // merely browsing. taxId_ is built for the More kind alone.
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
  flush();
  pickCalendar(birth_->box(), QStringLiteral("zqcalendar"));
  refresh();
}

// ---- ctmcopy

CustomerCopyDialog::CustomerCopyDialog(FormSet* caller)
    : FormSet(QStringLiteral("ctmcopy"), QStringLiteral("客戶資料拷貝視窗"), caller) {
  scrPrg = QStringLiteral("Scr_stdforms");
}

void CustomerCopyDialog::build() {
  code_ = new KeyField(QStringLiteral("客戶代號"), {}, this);
  code_->setObjectName(QStringLiteral("fgetkey1"));
  code_->box()->setMinimumWidth(160);
  auto* row = new QWidget(this);
  auto* lay = new QHBoxLayout(row);
  lay->setContentsMargins(0, 0, 0, 0);
  lay->addWidget(code_, 1);
  auto* find = new CommandButton(QStringLiteral("..."), row);
  find->setObjectName(QStringLiteral("cmdfind"));
  find->setToolTip(QStringLiteral("按此鈕可查詢客戶資料"));
  find->setAccessibleName(QStringLiteral("按此鈕可查詢客戶資料"));
  find->setEnabled(hasPicker(QStringLiteral("ctmsfmt")));
  connect(find, &QPushButton::clicked, this, [this] { search(); });
  lay->addWidget(find);
  addField(row);
  setKeyInput(code_->box());
  auto* okb = new CommandButton(QStringLiteral("確定"), this);
  okb->setObjectName(QStringLiteral("okbtn"));
  connect(okb, &QPushButton::clicked, this, [this] { ok(); });
  auto* quitb = new CommandButton(QStringLiteral("放棄"), this);
  quitb->setObjectName(QStringLiteral("closebtn"));
  connect(quitb, &QPushButton::clicked, this, [this] { quit(); });
  bottomRow()->addStretch(1);
  bottomRow()->addWidget(okb);
  bottomRow()->addWidget(quitb);
}

// The dialog sets its own state to Edit whatever state the caller is in. The key starts out empty,
// so a window left without ok answers no code.
void CustomerCopyDialog::created() {
  setCondFlag(EditState::Edit);
  setKeyValue(QString());
}

void CustomerCopyDialog::ok() {
  if (!checkPendingFields()) return;
  // Trailing blanks go first, then the code is cut to 10 and padded to 10, so a short and an
  // overlong entry both answer the same width. copyFromOther in the customer screen trims it again
  // and treats a blank one as no choice.
  setKeyValue(text::big5Pad(text::big5Left(text::rtrim(code_->box()->text()), 10), 10));
  release();
}

// An empty answer is what tells the caller that the user gave up.
void CustomerCopyDialog::quit() {
  setKeyValue(QString());
  release();
}

void CustomerCopyDialog::search() {
  // The search answers the chosen code (cCtmno of the callers).
  const std::optional<QVariant> a = openPicker(QStringLiteral("ctmsfmt"), {this, {}, 5, 20, {}});
  const QString code = a && !isNoShow(*a) ? a->toString() : QString();
  // A cancelled or missing search, or a blank answer, leaves what was typed in the box.
  if (code.trimmed().isEmpty()) return;
  code_->box()->setText(text::rtrim(code));
  code_->box()->setFocus();
}

// ---- lookctmprice

CustomerSalesWindow::CustomerSalesWindow(FormSet* caller, const QString& alias)
    : FormSet(QStringLiteral("lookctmprice"), QStringLiteral("客戶銷貨記錄查詢視窗"), caller), alias_(alias) {}

void CustomerSalesWindow::build() {
  grid_ = new PickGrid(this);
  grid_->setObjectName(QStringLiteral("showgrid1"));
  const frame::Globals& g = frame::globals();
  // Digit counts for quantity, price and amount are read once here and captured by value, as the
  // column functions outlive this call.
  const int qd = digitsOf(g.cqtydec), pd = digitsOf(g.cpridec), ad = digitsOf(g.camodec);
  const QList<GridColumn> cols = {
      {QStringLiteral("銷貨日期"), QStringLiteral("tradedate"), 12},
      {QStringLiteral("銷貨單號"), QStringLiteral("tradeno"), 10},
      {QStringLiteral("貨品代號"), QStringLiteral("goodno"), 14},
      {QStringLiteral("貨品名稱"), QStringLiteral("goodname"), 24},
      {QStringLiteral("售    價"),
       [pd](const db::Cursor& c) { return QVariant(c.num(QStringLiteral("saleprice")).toString(pd)); }, 12},
      {QStringLiteral("數        量"),
       [qd](const db::Cursor& c) { return QVariant(c.num(QStringLiteral("tradeqty")).toString(qd)); }, 12},
      {QStringLiteral("單位"), QStringLiteral("unit"), 4},
      {QStringLiteral("總      價"),
       [ad](const db::Cursor& c) {
         // Multiplies the stored price and quantity rather than the texts shown beside it, then
         // rounds to the amount digits: 12.5 times 3 with two digits gives 37.50.
         return QVariant(
             (c.num(QStringLiteral("saleprice")) * c.num(QStringLiteral("tradeqty"))).rounded(ad).toString(ad));
       },
       14},
  };
  const QString alias = alias_;
  // The grid is given a function that looks the cursor up by alias, not the cursor. The caller
  // therefore has to keep the alias open until the window has closed.
  grid_->setSource([this, alias] { return cursor(alias); }, cols);
  // Picking and quitting both just end the window; no key is set, as the list is for viewing.
  grid_->onPick = [this] { release(); };
  grid_->onQuit = [this] { release(); };
  grid_->setMinimumSize(760, 300);
  body()->insertWidget(0, grid_, 1);
}

// ---- registration

void registerCustomerSatellites() {
  const std::pair<const char*, CustomerRowWindow::Kind> rows[] = {{"ctmm", CustomerRowWindow::Kind::More},
                                                                  {"attention", CustomerRowWindow::Kind::Contacts},
                                                                  {"ctmsusr", CustomerRowWindow::Kind::CustomFields},
                                                                  {"ctmpict", CustomerRowWindow::Kind::Pictures}};
  // k = kind copies the value into the picker, which outlives both the loop and the local table.
  for (const auto& [name, kind] : rows)
    registerPicker(QLatin1String(name),
                   [k = kind](const PickRequest& r) { return runModal<CustomerRowWindow>(k, r.caller); });
  registerPicker(QStringLiteral("ctmcopy"),
                 [](const PickRequest& r) { return runModal<CustomerCopyDialog>(r.caller); });
  // Here the request's value is the alias of the sales cursor; the pickers registered above ignore
  // it.
  registerPicker(QStringLiteral("lookctmprice"),
                 [](const PickRequest& r) { return runModal<CustomerSalesWindow>(r.caller, r.value.toString()); });
}

}  // namespace sp::masters
