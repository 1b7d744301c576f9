#include "invoice/badrecp.h"
#include "invoice/company.h"

#include <QHBoxLayout>
#include <QRegularExpression>
#include <QValidator>

#include "forms/framework/pickers.h"
#include "forms/framework/seekwindow.h"
#include "forms/framework/support.h"
#include "frame/format.h"
#include "frame/globals.h"
#include "frame/msgbox.h"
#include "frame/screens.h"
#include "frame/settingscatalog.h"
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

QString BadRecpRules::normalise(const QString& recpno) { return recpno.trimmed().toUpper(); }

bool BadRecpRules::wellFormed(const QString& recpno) {
  static const QRegularExpression form(QStringLiteral("^[A-Z]{2}[0-9]{8}$"));
  return form.match(recpno).hasMatch();
}

bool BadRecpRules::stored(db::Database& d, const QString& recpno) {
  const db::TableDef* t = d.tableDef(kTable);
  if (!t) return false;
  const QVariant n = d.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE \"recpno\" = ?").arg(d.qualified(*t)),
                              {normalise(recpno)});
  return n.toLongLong() > 0;
}

BadRecpBill BadRecpRules::billFor(db::Database& d, const QString& recpno) {
  BadRecpBill b;
  const QString number = recpno.trimmed();
  if (number.isEmpty() || !d.tableDef(QStringLiteral("outp"))) return b;
  QString err;
  auto c = db::Cursor::openTable(d, QStringLiteral("outp"), db::Buffering::Row, &err, QStringLiteral("\"recpno\" = ?"),
                                 {number}, {QStringLiteral("tradeno")});
  if (!c || !c->first()) return b;
  b.found = true;
  b.tradeno = c->text(QStringLiteral("tradeno"));
  b.tamount = c->num(QStringLiteral("tamount"));
  b.idno = c->text(QStringLiteral("idno"));
  return b;
}

BadRecpScreen::BadRecpScreen(QWidget* parent)
    : RecordScreen(QStringLiteral("badrecp"), QStringLiteral("發票作廢作業處理"), parent, Data::Shared) {}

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
  number_ = keyField(QStringLiteral("fgetkey1"), QStringLiteral("發票號碼"), kField, numberLookup(true), 0, 0);
  number_->box()->setValidator(new UpperCase(number_->box()));
  number_->box()->setMaxLength(10);
  date_ = text(QStringLiteral("getkey1"), QStringLiteral("作廢日期"), QStringLiteral("datadate"), 0, 1);
  date_->enableCalendar = true;
  addCalendarButton(date_, QStringLiteral("calbtn"));
  tradeno_ = text(QStringLiteral("getkey2"), QStringLiteral("帳單單號"), QString(), 1, 0);
  amount_ = text(QStringLiteral("getkey3"), QStringLiteral("應收總計"), QString(), 1, 1);
  idno_ = text(QStringLiteral("getkey4"), QStringLiteral("統一編號"), QString(), 2, 0);
  for (LabeledText* t : {tradeno_, amount_, idno_}) t->box()->setAlwaysClosed(true);
  amount_->box()->setAlignment(Qt::AlignRight);
  auto* cell = new QWidget(this);
  auto* lay = new QHBoxLayout(cell);
  lay->setContentsMargins(0, 0, 0, 0);
  auto* remLabel = new Label(QStringLiteral("備　　註"), cell);
  auto* rem = new RemarkBox(kTable + QStringLiteral(".rem"), cell);
  rem->setObjectName(QStringLiteral("textget1"));
  rem->setAccessibleName(QStringLiteral("備　　註"));
  rem->setMinimumHeight(100);
  lay->addWidget(remLabel, 0, Qt::AlignTop);
  lay->addWidget(rem, 1);
  addField(cell, 3, 0, 1, 2);
  setKeyInput(number_->box());
  alignCaptions(this);
  // Entering an empty void date starts it at today's working date.
  connect(date_->box(), &TextBox::entered, this, [this] {
    if (!date_->box()->isOpen()) return;
    if (db::Cursor* c = cursor(kTable); c && c->date(QStringLiteral("datadate")).isNull()) {
      c->setValue(QStringLiteral("datadate"), frame::globals().xtoday);
      date_->box()->refreshFromData();
    }
  });

  connect(number_->box(), &QLineEdit::editingFinished, this, [this] { showBill(); });
  connect(this, &FormSet::refreshed, this, [this] { showBill(); });

  auto* help = new HelpBar(this);
  help->setObjectName(QStringLiteral("fhelp1"));
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  row->addWidget(help);
  body()->addLayout(row);
  bar()->button(RecordBar::Print)->hideForGood();
  bar()->seekOperation = [this] { search(); };
  bar()->setHandler(RecordBar::Save, [this] { save(); });
  navigator()->browseButton()->hide();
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
    bar()->saveGuard = [&] {
      return !BadRecpRules::stored(database(), number);
    };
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
  frame::ScreenRegistry::instance().registerScreen(QStringLiteral("badrecp"), [](const frame::ScreenArgs& a) -> QWidget* {
    auto* s = new BadRecpScreen;
    if (a ? s->start(a->pad, a->entry) : s->start()) return s;
    delete s;
    return nullptr;
  });
  const SeekList seek{QStringLiteral("seekbadrecp"), QStringLiteral("發票作廢查詢視窗"), QStringLiteral("badrecp_sv"),
                      {{QStringLiteral("發票號碼"), kField, 10},
                       {QStringLiteral("作廢日期"), QStringLiteral("datadate"), 10},
                       {QStringLiteral("帳單編號"),
                        [](const db::Cursor& c) -> QVariant {
                          return c.database() ? BadRecpRules::billFor(*c.database(), c.text(kField)).tradeno : QString();
                        },
                        10}},
                      false};
  registerPicker(seek.name, [seek](const PickRequest& r) { return SeekWindow::run(seek, r); });
}

}  // namespace sp::invoice
