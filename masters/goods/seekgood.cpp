#include "masters/goods/seekgood.h"
#include "masters/goods/goodspages.h"
#include "masters/goods/goodsseekwindow.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QVBoxLayout>

#include "forms/framework/screens/linegrid.h"
#include "forms/framework/search/pickers.h"
#include "frame/data/workspace.h"
#include "frame/messages/msgbox.h"
#include "masters/goods/customfields.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/db/values.h"
#include "platform/text/big5.h"

namespace sp::masters {

using seek::lookgetgMore;

using db::Database;

// ---- GoodsPages

// ---- seekgood

// ---- lookgood, lookgetg

namespace {

forms::GridColumn col(const char* header, const char* field, int width) {
  return forms::GridColumn(QString::fromUtf8(header), QString::fromLatin1(field), width);
}

QList<forms::GridColumn> hitColumns() {
  return {col("貨品代號", "goodno", 20), col("貨品名稱", "goodname", 30), col("規     格", "spec", 24),
          col("主供應商", "supno", 10),  col("原廠貨號", "sgoodno", 20),  col("條碼編號", "gbarcode", 16)};
}

QString runList(const forms::HitListDef& def, const forms::PickRequest& r, const QString& hook,
                const MoreHits* more = nullptr) {
  forms::HitList w(def, r.caller);
  w.scrPrg = hook;
  if (!w.start()) return QString(10, QLatin1Char(' '));
  if (more && more->hasMore && more->fetchNext) {
    w.showGrid()->model()->hasMore = more->hasMore;
    w.showGrid()->model()->fetchNext = more->fetchNext;
  }
  // Wider than the framework's lists: six columns of goods; still centred where the list stood.
  const QPoint centre = w.geometry().center();
  w.resize(900, 380);
  w.move(centre - QPoint(w.width() / 2, w.height() / 2));
  w.exec();
  return w.result();
}

}  // namespace

namespace seek {

MoreHits& lookgetgMore() {
  static MoreHits more;
  return more;
}

}  // namespace seek

forms::HitListDef lookgoodList() {
  return {QStringLiteral("lookgood"), QStringLiteral("貨品資料瀏覽視窗"), hitColumns(), false};
}

forms::HitListDef lookgetgList() {
  QList<forms::GridColumn> cols = hitColumns();
  cols << col("目前庫存", "quantity", 12).as(frame::Figure::Quantity) << col("客戶貨品代號", "ctmgno", 20);
  return {QStringLiteral("lookgetg"), QStringLiteral("貨品資料瀏覽視窗"), cols, false};
}

QString runLookgood(const forms::PickRequest& request) {
  return runList(lookgoodList(), request, QStringLiteral("Scr_stdforms"));
}

QString runLookgetg(const forms::PickRequest& request) {
  QString code = runList(lookgetgList(), request, QString(), &lookgetgMore());  // its hook is named after lookgetg
  if (code.trimmed().isEmpty()) code = QString(20, QLatin1Char(' '));
  if (request.caller) request.caller->ws().setProperty(QStringLiteral("cSelgoodno"), code);
  return code;
}

void registerGoodsPickers() {
  forms::registerPicker(QStringLiteral("seekgood"), GoodsSeekWindow::run);
  forms::registerPicker(QStringLiteral("lookgood"),
                        [](const forms::PickRequest& r) { return QVariant(runLookgood(r)); });
  forms::registerPicker(QStringLiteral("lookgetg"),
                        [](const forms::PickRequest& r) { return QVariant(runLookgetg(r)); });
}

}  // namespace sp::masters
