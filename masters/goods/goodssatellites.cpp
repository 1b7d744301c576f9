/*
 * Supplies the goods form's small windows: it registers each under a picker name, prepares the
 * lists that two of them show, and holds the field and button helpers they share. A picker call
 * runs the registered function, which builds the window on the stack, runs it modally and hands
 * back its key value. The list windows receive only an alias, so the caller must have placed the
 * cursor in its workspace before the call and must keep it there until the call returns.
 */
#include "masters/goods/goodssatellites.h"
#include "masters/goods/goodscodeprompt.h"
#include "masters/goods/goodslistwindow.h"
#include "masters/goods/goodsrowwindow.h"
#include "masters/goods/memowindow.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPixmap>
#include <QVBoxLayout>

#include "forms/framework/controls/support.h"
#include "forms/framework/screens/formlayout.h"
#include "forms/framework/search/pickers.h"
#include "forms/framework/search/seekwindow.h"
#include "frame/settings/globals.h"
#include "frame/settings/settings.h"
#include "frame/settings/settingscatalog.h"
#include "masters/footbuttons.h"
#include "masters/goods/goodsrecord.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/db/values.h"
#include "platform/text/big5.h"

namespace sp::masters {

using namespace sp::forms;
using namespace satellites;
namespace st = frame::setting;

namespace satellites {

// Both the cursor alias and the prefix of the bound field names, so the two have to stay equal.
const QString kGoods = QStringLiteral("goods");
// field("photopath") gives "goods.photopath". The name is read as Latin-1, so it must be plain
// ASCII.
QString field(const char* name) { return kGoods + QLatin1Char('.') + QLatin1String(name); }

// With no caller the state is Browse, so a window opened on its own does not start in an editing
// state.
EditState stateOfCaller(const FormSet* caller) { return caller ? caller->condFlag() : EditState::Browse; }

// The form is parent of the button and also context of the connection, so fn, which may hold a
// pointer to the form, is not called after the form is gone.
CommandButton* closeButton(FormSet* f, const QString& caption, std::function<void()> fn) {
  auto* b = new CommandButton(caption, f);
  b->setObjectName(QStringLiteral("closebtn"));
  QObject::connect(b, &QPushButton::clicked, f, std::move(fn));
  return b;
}

}  // namespace satellites

namespace {

template <class W, class... Args>
QVariant runModal(Args&&... args) {
  // The window lives on this stack frame, so nothing may delete it while it runs. Its key value is
  // read after exec() returns but before w is destroyed.
  W w(std::forward<Args>(args)...);
  // A window that fails to start yields an invalid QVariant, which callers can tell from a valid
  // but empty text.
  if (!w.start()) return QVariant();
  w.exec();
  return w.keyValue();
}

}  // namespace

// Copies the item's rows into a cursor of its own, which the caller owns. Null means dgoods could
// not be opened; an item without rows gives an empty list instead, and openStockList() treats the
// two differently.
std::unique_ptr<db::Cursor> stockList(db::Database& db, const QString& goodno, QString* error) {
  auto rows = db::Cursor::openByKey(db, QStringLiteral("dgoods"), QStringLiteral("goodno"), goodno, error);
  if (!rows) return nullptr;
  // The order is set before the walk, because the rows are appended in the order they are read.
  rows->setOrder({QStringLiteral("stno")});
  auto list = db::Cursor::inMemory({db::C(QStringLiteral("stno"), 10), db::N(QStringLiteral("quantity"), 13, 3)});
  for (bool more = rows->first(); more; more = rows->next()) {
    list->append();
    list->setValue(QStringLiteral("stno"), rows->value(QStringLiteral("stno")));
    list->setValue(QStringLiteral("quantity"), rows->value(QStringLiteral("quantity")));
  }
  // Appending leaves the list on its last row, so it is put back on the first for whoever shows
  // it.
  list->first();
  return list;
}

std::unique_ptr<db::Cursor> quotationList(const QString&) {
  return db::Cursor::inMemory({db::C(QStringLiteral("supno"), 10), db::C(QStringLiteral("supname"), 50),
                               db::C(QStringLiteral("sgoodno"), 30), db::D(QStringLiteral("datadate")),
                               db::C(QStringLiteral("unit"), 4), db::C(QStringLiteral("curtype"), 3),
                               db::N(QStringLiteral("saleprice"), 14, 4)});
}

// ---- goodref, goodadd

// ---- editdesc

// ---- goodsn, goodsusr, moreprice, goodspg

namespace satellites {

// Captions come as UTF-8 and go through fromUtf8, unlike the ASCII names, which are read as
// Latin-1.
Field text(const char* name, const char* caption, const char* fld) {
  return Field::text(QLatin1String(name), QString::fromUtf8(caption), field(fld));
}

// Spans two columns, which is the full width of the two-column goodsn window.
Field remark(const char* name, const char* caption, const char* fld) {
  return Field::remark(QLatin1String(name), QString::fromUtf8(caption), field(fld), 3).withPhrase().spans(2);
}

}  // namespace satellites

// ---- looksqty, looksqprice

// ---- registration

void registerGoodsSatellites() {
  registerPicker(QStringLiteral("goodref"), [](const PickRequest& r) {
    return runModal<GoodsCodePrompt>(GoodsCodePrompt::Kind::CopySource, r.caller);
  });
  registerPicker(QStringLiteral("goodadd"), [](const PickRequest& r) {
    return runModal<GoodsCodePrompt>(GoodsCodePrompt::Kind::NewCode, r.caller);
  });
  registerPicker(QStringLiteral("editdesc"), [](const PickRequest& r) {
    // extra[0] is the edit state as a number and extra[1] the goods code. Either may be left out:
    // the state then comes from the caller and the code is empty.
    const EditState state = r.extra.size() > 0 ? EditState(r.extra[0].toInt()) : stateOfCaller(r.caller);
    const QString code = r.extra.size() > 1 ? r.extra[1].toString() : QString();
    return runModal<MemoWindow>(r.caller, state, r.value.toString(), code);
  });
  const std::pair<const char*, GoodsRowWindow::Kind> rows[] = {{"goodsn", GoodsRowWindow::Kind::More},
                                                               {"goodsusr", GoodsRowWindow::Kind::CustomFields},
                                                               {"moreprice", GoodsRowWindow::Kind::DealerPrices},
                                                               {"goodspg", GoodsRowWindow::Kind::Picture}};
  // kind is copied into the lambda by value, since the registered function runs long after this
  // local array is gone.
  for (const auto& [name, kind] : rows)
    registerPicker(QLatin1String(name),
                   [k = kind](const PickRequest& r) { return runModal<GoodsRowWindow>(k, r.caller); });
  registerPicker(QStringLiteral("looksqty"), [](const PickRequest& r) {
    return runModal<GoodsListWindow>(GoodsListWindow::Kind::Stock, r.caller, r.value.toString());
  });
  registerPicker(QStringLiteral("looksqprice"), [](const PickRequest& r) {
    return runModal<GoodsListWindow>(GoodsListWindow::Kind::Quotations, r.caller, r.value.toString());
  });
}

}  // namespace sp::masters
