/*
 * Provides the data-check panel, the re-check window it opens and a pick list of sales returns,
 * and registers all three by name. The panel's button opens the re-check through the screen
 * registry, so registerDataCheck() has to run before it can work. The re-check window's returns
 * range names seekoutback as its picker, which leads to ReturnSeek unless another picker was
 * registered under that name first. RecheckWindow::run() hands the two ranges to
 * recheckReceivables, which does the writing.
 */
#include "receivables/chkall.h"

#include <QBoxLayout>
#include <tuple>

#include "forms/framework/formlayout.h"
#include "forms/framework/pickers.h"
#include "forms/framework/seekwindow.h"
#include "forms/framework/support.h"
#include "frame/menus/screens.h"
#include "frame/messages/msgbox.h"
#include "frame/procedures/format.h"
#include "platform/db/database.h"
#include "platform/db/values.h"
#include "platform/text/big5.h"
#include "platform/text/literals.h"
#include "receivables/customerrange.h"
#include "receivables/recheck.h"

namespace sp::receivables {

namespace {

using sp::text::F;
using sp::text::U;

// With a loaded icon the button shows the picture and loses its text; the accessible name keeps
// the caption, so it can still be identified. If the icon cannot be loaded, the caption stays
// visible.
forms::CommandButton* button(QWidget* parent, const char* name, const char* caption, const char* icon = nullptr) {
  auto* b = new forms::CommandButton(U(caption), parent);
  b->setObjectName(F(name));
  b->setAccessibleName(U(caption));
  if (icon) {
    const QIcon ic = forms::jpgIcon(F(icon));
    if (!ic.isNull()) {
      b->setIcon(ic);
      b->setText(QString());
    }
  }
  return b;
}

// CustomizeWindowHint turns off the default title bar hints, so that clearing the close and
// min/max bits takes effect. Changing the flags hides a visible widget in Qt, so call this while
// the window is being built, before it is shown.
void noCloseBox(QWidget* w) {
  w->setWindowFlags((w->windowFlags() | Qt::CustomizeWindowHint) &
                    ~(Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint));
}

// seekoutback: the sales returns from the start value on, by number.
class ReturnSeek : public forms::FormSet {
 public:
  // Reads the list while constructing: the start value is right-trimmed, normalized and converted
  // as the key column stores it, then bound to the placeholder. The field definitions in types
  // must stay in the order of the SELECT columns.
  ReturnSeek(forms::FormSet* caller, const QString& start)
      : FormSet(F("seekoutback"), U("銷貨退回單查詢視窗"), caller) {
    setModal(true);
    db::Database& db = database();
    const db::TableDef* t = db.tableDef(F("outback"));
    QList<db::FieldDef> types;
    for (const char* f : {"tradeno", "tradedate", "ctmno", "tamount", "otradeno"}) types << *t->field(F(f));
    const db::FieldDef* key = t->field(F("tradeno"));
    const QString sql =
        QStringLiteral(
            "SELECT \"tradeno\", \"tradedate\", \"ctmno\", \"tamount\", \"otradeno\" FROM %1 WHERE %2 ORDER BY %3")
            .arg(db.qualified(*t), db.fromKey(F("\"tradeno\""), F("?")), db.big5Order(F("\"tradeno\"")));
    QString err;
    auto c =
        db::Cursor::fromQuery(db, sql, {db::toStorage(*key, db::normalize(*key, text::rtrim(start)))}, types, &err);
    // A failed query is only logged: no cursor is adopted under alias_, and the window is still
    // built.
    if (!c) qWarning("seekoutback: %s", qPrintable(err));
    alias_ = frame::tempfile(F("C"));
    if (c) {
      ws().adopt(std::move(c), alias_);
      ownAlias(alias_);
    }
    grid_ = new forms::PickGrid(this);
    body()->addWidget(grid_, 1);
    auto amount = [](const db::Cursor& r) -> QVariant { return frame::getcomma(r.num(F("tamount")), 14, 0).trimmed(); };
    // The grid asks for the cursor by alias each time, so it holds no pointer of its own to the
    // adopted cursor.
    grid_->setSource([this]() { return cursor(alias_); },
                     {{U("銷退單號"), F("tradeno"), 10},
                      {U("銷退日期"), F("tradedate"), 10},
                      {U("客戶代號"), F("ctmno"), 10},
                      forms::GridColumn(U("銷退金額"), amount, 14).shown(forms::GridNumber::Given),
                      {U("出貨單號"), F("otradeno"), 10}});
    resize(560, 360);
    noCloseBox(this);
  }

 private:
  QString alias_;
  forms::PickGrid* grid_ = nullptr;
};

void rangeOf(forms::CodeRangePicker* r, const char* caption, const char* picker, const char* table, const char* tag) {
  forms::KeyLookup lk;
  lk.showForm = F(picker);
  lk.showSelect = F(table);
  lk.showOrder = F(tag);
  lk.showKey = F("tradeno");
  r->setLookup(lk);
  r->setCaption(U(caption));
  r->beginDispValue = 1;
  r->endDispValue = 2;
  r->endBox()->setAccessibleName(U(caption) + U(" 至"));
  for (forms::KeyBox* b : {static_cast<forms::KeyBox*>(r->beginBox()), static_cast<forms::KeyBox*>(r->endBox())}) {
    b->setMaxLength(10);
    b->setMinimumWidth(forms::FormBuilder::boxWidth(b->fontMetrics(), 10));
  }
}

// Starts a new window with the pad and entry of the opener, or plainly when there are none. A
// started window deletes itself on close; one that fails to start was never shown, so it is
// deleted here and the caller gets null.
QWidget* started(forms::FormSet* s, const frame::ScreenArgs& args) {
  s->setAttribute(Qt::WA_DeleteOnClose);
  const bool ok = args ? s->start(args->pad, args->entry) : s->start();
  if (ok) return s;
  delete s;
  return nullptr;
}

}  // namespace

// ---- chkall

DataCheckPanel::DataCheckPanel(QWidget* parent) : FormSet(QLatin1String(kName), U("資料檢核處理"), parent) {
  setModal(true);
}

void DataCheckPanel::build() {
  forms::FormLayout form;
  // into() has the form builder store the created button in recheck_, so recheckButton() is null
  // until build() has run.
  form.commands = {forms::SideButton(F("Command1"), U("應收沖帳檢核"), {}, {}, [] {
                     frame::ScreenRegistry::instance().open(QLatin1String(RecheckWindow::kName));
                   }).into(&recheck_)};
  forms::FormBuilder(this).build(form);
  close_ = button(this, "Command2", "結束離開", "zqquit.bmp");
  bottomRow()->addStretch(1);
  bottomRow()->addWidget(close_);
  connect(close_, &QPushButton::clicked, this, [this] { release(); });
  noCloseBox(this);
}

// ---- chkcashin

RecheckWindow::RecheckWindow(QWidget* parent) : FormSet(F("chkqty"), U("客戶應收沖帳檢核"), parent) { setModal(true); }

void RecheckWindow::build() {
  sales_ = new forms::CodeRangePicker(this);
  sales_->setObjectName(F("pchoice_w1"));
  rangeOf(sales_, "銷貨單號 從", "seekoutp", "outp", "outpn");
  returns_ = new forms::CodeRangePicker(this);
  returns_->setObjectName(F("pchoice_w2"));
  rangeOf(returns_, "銷退單號 從", "seekoutback", "outback", "outbn");
  forms::FormLayout form;
  form.sections = {forms::Section{{}, {{rangeCell(sales_)}, {rangeCell(returns_)}}}};
  forms::FormBuilder(this).build(form);
  bottomRow()->addStretch(1);
  std::tie(ok_, quit_) = forms::addConfirmQuit(this, bottomRow(), "Command1", "Command2");
  connect(ok_, &QPushButton::clicked, this, [this] { run(); });
  connect(quit_, &QPushButton::clicked, this, [this] { release(); });
  noCloseBox(this);
}

void RecheckWindow::created() {
  setCondFlag(forms::EditState::Edit);
  sales_->fill();
  returns_->fill();
}

// Both ranges are read once, after the pending field check, so the whole run works on the same
// four values. The buttons' handler drops the returned bool; it is for callers that start the run
// directly.
bool RecheckWindow::run() {
  if (!checkPendingFields()) return false;
  const RecheckRanges r{sales_->beginValue(), sales_->endValue(), returns_->beginValue(), returns_->endValue()};
  RecheckResult res;
  {
    const frame::ScopedStatus note;
    res = recheckReceivables(database(), r, [](const QString& line) { frame::msgbox(U("C") + line); });
  }
  if (!res.ok) qWarning("chkcashin: %s", qPrintable(res.error));
  frame::msgbox(res.message());
  return res.ok;
}

void registerDataCheck() {
  auto& reg = frame::ScreenRegistry::instance();
  reg.registerScreen(
      QLatin1String(DataCheckPanel::kName),
      [](const frame::ScreenArgs& a) {
        // host() is asked when the screen opens, not at registration, so the parent is the host of
        // that moment.
        return started(new DataCheckPanel(frame::ScreenRegistry::instance().host()), a);
      },
      frame::ScreenMode::Modal);
  reg.registerScreen(
      QLatin1String(RecheckWindow::kName),
      [](const frame::ScreenArgs& a) {
        return started(new RecheckWindow(frame::ScreenRegistry::instance().host()), a);
      },
      frame::ScreenMode::Modal);
  if (!forms::hasPicker(F("seekoutback")))
    forms::registerPicker(F("seekoutback"), [](const forms::PickRequest& r) -> QVariant {
      // The window lives on the stack, so it must not be given WA_DeleteOnClose as started() does.
      // If it fails to start, the value passed in comes back unchanged; otherwise the key is read
      // after the modal loop ends and before the window is destroyed.
      ReturnSeek w(r.caller, r.value.toString());
      if (!w.start()) return r.value;
      w.exec();
      return w.keyValue();
    });
}

}  // namespace sp::receivables
