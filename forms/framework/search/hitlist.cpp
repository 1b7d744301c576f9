/*
 * Shows the selected table of hits in a modal pick grid and hands back the first column of the row
 * picked. The work area has to be selected before run is called: setup notes its alias, and build
 * and the grid's callbacks then look the cursor up by that alias. Picking and quitting both store
 * a key value and release the window, and run reads that value once exec returns.
 */
#include "forms/framework/search/hitlist.h"

#include <QGuiApplication>
#include <QScreen>

#include <QVBoxLayout>

#include "forms/framework/search/listsearch.h"
#include "platform/db/values.h"
#include "platform/text/big5.h"

namespace sp::forms {

namespace {
const QString kQuit = QString(10, QLatin1Char(' '));
}

HitList::HitList(const HitListDef& def, FormSet* caller)
    : FormSet(def.name, def.caption, caller), def_(def), caller_(caller) {
  setModal(true);
  scrPrg = QStringLiteral("Scr_stdforms");  // the hook of the form set's class
  // Set before the window opens, so that ending without a pick or a quit still answers blanks.
  setKeyValue(kQuit);
}

bool HitList::setup() {
  // Must run before build, which reads through alias_; with no work area selected there is nothing
  // to list and setup answers false.
  alias_ = ws().selectedAlias();
  return ws().selected() != nullptr;
}

void HitList::build() {
  grid_ = new PickGrid(this);
  body()->addWidget(grid_, 1);
  QList<GridColumn> cols = def_.columns;
  if (def_.byPosition) {
    const db::Cursor* c = ws().cursor(alias_);
    // Header i takes the name of the cursor's field i. Over a table of five fields the last three
    // of eight headers get no name, and the loop below drops them.
    for (int i = 0; i < cols.size(); ++i) cols[i].field = i < c->columnCount() ? c->column(i).name : QString();
    while (!cols.isEmpty() && cols.last().field.isEmpty()) cols.removeLast();
  }
  const QString alias = alias_;
  grid_->setSource([this, alias] { return ws().cursor(alias); }, cols);
  // A search's hits come a page at a time: the grid reads on as it scrolls.
  grid_->model()->hasMore = [this, alias] { return hitsToRead(ws(), alias); };
  grid_->model()->fetchNext = [this, alias] { return readMoreHits(ws(), alias); };
  grid_->onPick = [this] {
    db::Cursor* c = ws().cursor(alias_);
    const QModelIndex cur = grid_->grid()->currentIndex();
    // With no current cell the pick falls back to the first row.
    const int row = cur.isValid() ? cur.row() : 0;
    QString code = db::toText(grid_->model()->value(row, 0));
    const int ci =
        c && !grid_->model()->columns().isEmpty() ? c->columnIndex(grid_->model()->columns().first().field) : -1;
    // The code goes back at its field's full width: "A01" from a character field of width 10 gains
    // seven blanks. Other field types keep their plain text.
    if (ci >= 0 && c->column(ci).type.type == db::FieldType::Char) code = text::big5Pad(code, c->column(ci).type.width);
    setKeyValue(code);
    release();
  };
  grid_->onQuit = [this] {
    setKeyValue(kQuit);
    release();
  };
  resize(720, 360);
  QWidget* main = caller_ ? caller_->window() : nullptr;
  const QRect area = main ? main->geometry() : QGuiApplication::primaryScreen()->availableGeometry();
  // Needs the size set above: a 720 by 360 window goes 360 left of and 180 above the centre of the
  // caller's window, or of the screen without a caller.
  move(area.center() - QPoint(width() / 2, height() / 2));
  grid_->grid()->setFocus();
}

QString HitList::run(const HitListDef& def, const PickRequest& request) {
  HitList w(def, request.caller);
  // A window that cannot start answers the same blanks as a quit, so the caller cannot tell the
  // two apart.
  if (!w.start()) return kQuit;
  w.exec();
  return w.result();
}

// lookcsales leaves its field names empty because build fills them by position; its headers must
// therefore stand in the order of the caller's fields.
QList<HitListDef> frameworkHitLists() {
  auto col = [](const char* header, const char* field, int width) {
    return GridColumn(QString::fromUtf8(header), QString::fromLatin1(field), width);
  };
  return {
      {QStringLiteral("looksup"),
       QStringLiteral("廠商資料瀏覽視窗"),
       {col("廠商代號", "supno", 10), col("廠  商  名  稱", "supname", 30), col("電      話", "tel1", 14),
        col("統一編號", "idno", 10), col("公  司  地  址", "addressc", 30)},
       false},
      {QStringLiteral("lookcons"),
       QStringLiteral("消費者資料瀏覽視窗"),
       {col("消費者代號", "consno", 10), col("消 費 者 名 稱", "consname", 30), col("電      話", "tel1", 14),
        col("統一編號", "idno", 10), col("公  司  地  址", "addressc", 30), col("送 貨 地 址 1", "addresss", 30),
        col("送 貨 地 址 2", "addresss2", 30), col("送 貨 地 址 3", "addresss3", 30)},
       false},
      {QStringLiteral("lookctm"),
       QStringLiteral("客戶資料瀏覽視窗"),
       {col("客戶代號", "ctmno", 10), col("客  戶  名  稱", "ctmname", 30), col("電      話", "tel1", 14),
        col("統一編號", "idno", 10), col("公  司  地  址", "addressc", 30), col("送 貨 地 址 1", "addresss", 30),
        col("送 貨 地 址 2", "addresss2", 30), col("送 貨 地 址 3", "addresss3", 30)},
       false},
      {QStringLiteral("lookcsales"),
       QStringLiteral("客戶資料瀏覽視窗"),
       {col("客戶代號", "", 10), col("客  戶  名  稱", "", 30), col("電      話", "", 14), col("統一編號", "", 10),
        col("公  司  地  址", "", 30), col("送 貨 地 址 1", "", 30), col("送 貨 地 址 2", "", 30),
        col("送 貨 地 址 3", "", 30)},
       true},
  };
}

}  // namespace sp::forms
