/*
 * Fills the catalogue's tabs and tiles and hands bills to the checkout. A paging key reads the
 * pages afresh, lets the pager choose the slots, writes them to the screen's pthno and pthname
 * properties and to the tabs, then opens tab 1. Opening a tab reads its page code back from those
 * properties, so a tab has no effect until they are set. The cash keys check the total before the
 * hand-over, and all three checkout keys do nothing while the screen has no checkout.
 */
#include "pos/parts/cataloguepart.h"

#include <QObject>
#include <QPushButton>

#include "forms/framework/inputs/goodstile.h"
#include "frame/messages/msgbox.h"
#include "frame/settings/settingscatalog.h"
#include "masters/catalogue/catalogue.h"
#include "masters/goods/goodsrecord.h"
#include "platform/db/cursor.h"
#include "platform/devices/devicebytes.h"
#include "pos/orderingscreen.h"
#include "pos/rules/cataloguepager.h"

namespace sp::pos {

namespace {

namespace st = frame::setting;

// Builds a numbered property name: slotProp("pthno", 2) gives pthno2. page() writes these names
// and openCatalogueTab reads them, so both must form them here.
QString slotProp(const char* name, int n) { return QStringLiteral("%1%2").arg(QLatin1String(name)).arg(n); }

// The paging state of one opening of the screen.
class CataloguePart : public QObject {
 public:
  // The screen is the QObject parent and destroys the part, so the raw pointers held by the key
  // actions and by ScreenPaging must not be deleted.
  explicit CataloguePart(OrderingScreen& screen) : QObject(&screen), screen_(screen) {}

  // key is a member function of CataloguePager (first, previous, next or last), so the four paging
  // keys and the opening share this one path.
  void page(CataloguePager::Outcome (CataloguePager::*key)(const QList<masters::CatalogPage>&)) {
    QString err;
    const QList<masters::CatalogPage> pages = masters::catalogPages(screen_.database(), &err);
    if (!err.isEmpty()) {
      frame::msgbox(QStringLiteral("W資料表無法開啟:posgset"));
      return;
    }
    const CataloguePager::Outcome o = (pager_.*key)(pages);
    if (!o.message.isEmpty()) frame::msgbox(o.message);
    // With nothing to show, the tabs, the properties and the tiles stay as they were.
    if (!o.shown) return;
    for (int n = 1; n <= CataloguePager::kTabs; ++n) {
      const CataloguePager::Slot& s = pager_.slot(n);
      screen_.setProp(slotProp("pthno", n), s.thno);
      screen_.setProp(slotProp("pthname", n), s.thname);
      if (QPushButton* t = screen_.tab(n)) {
        t->setText(s.thname);
        // A tab without a page has nothing to open.
        t->setAccessibleName(s.thname.trimmed().isEmpty() ? s.thno.trimmed() : s.thname.trimmed());
        t->setEnabled(s.filled);
      }
    }
    // Runs after the loop because openCatalogueTab takes the code from the pthno1 property, not
    // from the pager.
    if (pager_.slot(1).filled) openCatalogueTab(screen_, 1);
  }

 private:
  OrderingScreen& screen_;
  CataloguePager pager_;
};

}  // namespace

void openCatalogueTab(OrderingScreen& screen, int n) {
  const QString thno = screen.prop(slotProp("pthno", n)).toString();
  if (thno.trimmed().isEmpty()) return;
  db::Database& db = screen.database();
  QString err;
  // The page stored first under that code.
  auto page = db::Cursor::openByKey(db, QStringLiteral("posgset"), QStringLiteral("thno"), thno, &err);
  if (!page || !page->first()) return;
  for (int s = 1; s <= masters::kCatalogSlots; ++s) {
    forms::GoodsTile* tile = screen.tile(s);
    if (!tile) continue;
    const QString code = page->text(masters::catalogSlotField(s));
    // Declared anew for each slot: an empty slot, or a code without a goods record, gives a tile
    // with a blank name and path and the default price, so nothing stays over from the page
    // before.
    QString name, path;
    db::Decimal price;
    if (!code.trimmed().isEmpty()) {
      auto goods = db::Cursor::openByKey(db, QStringLiteral("goods"), QStringLiteral("goodno"), code, &err);
      if (goods && goods->first()) {
        name = goods->text(QStringLiteral("goodname"));
        path = goods->text(QStringLiteral("photopath"));
        price = goods->num(QStringLiteral("listprice"));
      }
    }
    tile->goodNo = code;
    tile->goodName = name;
    tile->path = masters::localPicturePath(path);
    tile->price = price;
    tile->showPic = tile->showPri = tile->showName = true;
    tile->refreshFromData();
  }
  screen.refreshCatalogueHint();
}

namespace {

// The opening's first pages: the tiles look as the settings say, whatever the hook file set.
class ScreenPaging : public CataloguePaging {
 public:
  ScreenPaging(OrderingScreen& screen, CataloguePart* part) : screen_(screen), part_(part) {}
  // Sets both display properties before paging, because page() fills the tiles at once.
  void firstPage() override {
    screen_.setProp(QStringLiteral("pshowpic"), st::tilePicture() == st::TilePicture::Shown);
    screen_.setProp(QStringLiteral("pshowpri"), st::tilePrice() == st::TilePrice::Shown);
    part_->page(&CataloguePager::first);
  }

 private:
  OrderingScreen& screen_;
  CataloguePart* part_;
};

}  // namespace

void cashCheckout(OrderingScreen& screen, Checkout::Kind kind) {
  Checkout* c = screen.checkout();
  if (!c) return;  // nothing to hand the bill to yet
  const Totals t = screen.bill().totals();
  // Only the two cash keys refuse a zero total here; the 結帳 key passes such a bill on.
  if (t.total.isZero()) {
    frame::msgbox(QStringLiteral("S 結帳金額為0,故不可做現金結帳"));
    return;
  }
  if (st::poleDisplay() == st::PoleDisplay::Com)
    screen.parts().devices->pole(
        devices::labelled(QStringLiteral("應收總計:"), t.total.toString(screen.bill().decimals().amount),
                          devices::kPoleWidth),
        QString(devices::kPoleWidth, QLatin1Char(' ')));
  c->checkout(kind, screen, screen.bill().taxKind(), screen.prop(QStringLiteral("pttemp")).toString());
}

void installCatalogue(OrderingScreen& screen) {
  auto* part = new CataloguePart(screen);
  // part is the context object, so these connections end with it; n is captured by value, which
  // gives each tab its own number.
  for (int n = 1; n <= CataloguePager::kTabs; ++n)
    if (QPushButton* t = screen.tab(n))
      QObject::connect(t, &QPushButton::clicked, part, [&screen, n] { openCatalogueTab(screen, n); });

  screen.addKey(KeyArea::Paging, QStringLiteral("firstpagebtn"), QStringLiteral("第一頁"),
                [part] { part->page(&CataloguePager::first); });
  screen.addKey(KeyArea::Paging, QStringLiteral("prevpagebtn"), QStringLiteral("上一頁"),
                [part] { part->page(&CataloguePager::previous); });
  screen.addKey(KeyArea::Paging, QStringLiteral("nextpagebtn"), QStringLiteral("下一頁"),
                [part] { part->page(&CataloguePager::next); });
  screen.addKey(KeyArea::Paging, QStringLiteral("lastpagebtn"), QStringLiteral("最後頁"),
                [part] { part->page(&CataloguePager::last); });
  // The shared pointer owns only the ScreenPaging; the CataloguePart inside it still belongs to
  // the screen.
  screen.parts().catalogue = std::make_shared<ScreenPaging>(screen, part);

  OrderingScreen* s = &screen;
  // The checkout is looked up at the press, not at install time, so one set later is found.
  screen.addKey(KeyArea::Checkout, QStringLiteral("checkoutbtn"), QStringLiteral("結帳"), [s] {
    if (Checkout* c = s->checkout())
      c->checkout(Checkout::Kind::Pay, *s, s->bill().taxKind(), s->prop(QStringLiteral("pttemp")).toString());
  });
  screen.addKey(KeyArea::Checkout, QStringLiteral("exactcashbtn"), QStringLiteral("現金結帳"),
                [s] { cashCheckout(*s, Checkout::Kind::ExactCash); });
  screen.addKey(KeyArea::Checkout, QStringLiteral("quickcashbtn"), QStringLiteral("快速結帳"),
                [s] { cashCheckout(*s, Checkout::Kind::QuickCash); });
  // Shown disabled until a checkout is there.
  for (const char* k : {"checkoutbtn", "exactcashbtn", "quickcashbtn"})
    screen.key(QString::fromLatin1(k))->setEnabled(screen.checkout() != nullptr);
}

}  // namespace sp::pos
