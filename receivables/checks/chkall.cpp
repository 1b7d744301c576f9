/*
 * Registers the data-check panel, the re-check window and a pick list of sales returns, and holds
 * the pick list's class. Both screens are built on the registry's host and go through started,
 * which settles who deletes them. The pick list runs its query in the constructor, parks the
 * result under a temporary alias and lets the grid read it from there.
 */
#include "receivables/checks/chkall.h"

#include <QBoxLayout>
#include <tuple>

#include "forms/framework/controls/support.h"
#include "forms/framework/screens/formlayout.h"
#include "forms/framework/search/pickers.h"
#include "forms/framework/search/seekwindow.h"
#include "frame/menus/screens.h"
#include "frame/messages/msgbox.h"
#include "frame/procedures/format.h"
#include "platform/db/database.h"
#include "platform/db/values.h"
#include "platform/text/big5.h"
#include "platform/text/literals.h"
#include "receivables/checks/datacheckpanel.h"
#include "receivables/checks/recheck.h"
#include "receivables/checks/recheckwindow.h"
#include "receivables/customerrange.h"

namespace sp::receivables {

using namespace checkparts;

namespace {

using sp::text::F;
using sp::text::U;

// seekoutback: the sales returns from the start value on, by number.
class ReturnSeek : public forms::FormSet {
 public:
  ReturnSeek(forms::FormSet* caller, const QString& start)
      : FormSet(F("seekoutback"), U("銷貨退回單查詢視窗"), caller) {
    setModal(true);
    db::Database& db = database();
    const db::TableDef* t = db.tableDef(F("outback"));
    QList<db::FieldDef> types;
    // The table and each named field must exist in the definitions, as they are used here without
    // a test. The order must match the SELECT list below.
    for (const char* f : {"tradeno", "tradedate", "ctmno", "tamount", "otradeno"}) types << *t->field(F(f));
    const db::FieldDef* key = t->field(F("tradeno"));
    const QString sql =
        QStringLiteral(
            "SELECT \"tradeno\", \"tradedate\", \"ctmno\", \"tamount\", \"otradeno\" FROM %1 WHERE %2 ORDER BY %3")
            .arg(db.qualified(*t), db.fromKey(F("\"tradeno\""), F("?")), db.big5Order(F("\"tradeno\"")));
    QString err;
    auto c =
        db::Cursor::fromQuery(db, sql, {db::toStorage(*key, db::normalize(*key, text::rtrim(start)))}, types, &err);
    if (!c) qWarning("seekoutback: %s", qPrintable(err));
    alias_ = frame::tempfile(F("C"));
    // After a failed query the error is logged and nothing is adopted; the window is still built,
    // with no cursor under the alias.
    if (c) {
      ws().adopt(std::move(c), alias_);
      ownAlias(alias_);
    }
    grid_ = new forms::PickGrid(this);
    body()->addWidget(grid_, 1);
    // The cell is finished text with no decimals, so its column is marked as Given and the grid is
    // not left to format the number.
    auto amount = [](const db::Cursor& r) -> QVariant { return frame::getcomma(r.num(F("tamount")), 14, 0).trimmed(); };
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

QWidget* started(forms::FormSet* s, const frame::ScreenArgs& args) {
  s->setAttribute(Qt::WA_DeleteOnClose);
  const bool ok = args ? s->start(args->pad, args->entry) : s->start();
  if (ok) return s;
  // Nobody else holds a window that failed to start, and delete-on-close would not fire for one
  // never shown.
  delete s;
  return nullptr;
}

}  // namespace

namespace checkparts {
void noCloseBox(QWidget* w) {
  // The hint is added first, then the close, minimise and maximise bits are cleared together;
  // other window flags stay as they were.
  w->setWindowFlags((w->windowFlags() | Qt::CustomizeWindowHint) &
                    ~(Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint));
}
}  // namespace checkparts

void registerDataCheck() {
  auto& reg = frame::ScreenRegistry::instance();
  reg.registerScreen(
      QLatin1String(DataCheckPanel::kName),
      [](const frame::ScreenArgs& a) {
        return started(new DataCheckPanel(frame::ScreenRegistry::instance().host()), a);
      },
      frame::ScreenMode::Modal);
  reg.registerScreen(
      QLatin1String(RecheckWindow::kName),
      [](const frame::ScreenArgs& a) {
        return started(new RecheckWindow(frame::ScreenRegistry::instance().host()), a);
      },
      frame::ScreenMode::Modal);
  // A picker already registered under this name is kept, so the order of registration decides
  // which one is used.
  if (!forms::hasPicker(F("seekoutback")))
    forms::registerPicker(F("seekoutback"), [](const forms::PickRequest& r) -> QVariant {
      ReturnSeek w(r.caller, r.value.toString());
      // If the list cannot start, the value that came in goes back unchanged; otherwise the answer
      // is the window's key value.
      if (!w.start()) return r.value;
      w.exec();
      return w.keyValue();
    });
}

}  // namespace sp::receivables
