/*
 * Runs the bulk selection from the opener's side, in two ways. One makes a temporary work table,
 * opens the dialog over it by window name and reads the outcome from the table; the other passes
 * no table and takes the codes from the picker's answer. In the first way the table outlives the
 * dialog, and whoever called openBulkGoods has to erase it.
 */
#include "masters/goods/bulk/ogoodadd.h"
#include "masters/goods/bulk/bulklistmodel.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPoint>
#include <QScreen>
#include <QVBoxLayout>
#include <tuple>

#include "forms/framework/controls/support.h"
#include "forms/framework/screens/formlayout.h"
#include "frame/data/tableaccess.h"
#include "frame/data/workspace.h"
#include "frame/messages/msgbox.h"
#include "masters/goods/customfields.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/db/values.h"
#include "platform/text/big5.h"

namespace sp::masters {

// ---- the list

// ---- the dialog

QString openBulkGoods(forms::FormSet* opener) {
  if (!opener) return {};
  const QString name = frame::tempfile(QStringLiteral("F"));
  QStringList defs;
  for (const db::FieldDef& f : bulkWorkFields(opener->database()))
    defs << f.name + QLatin1Char(' ') + f.typeText() + (f.nullable ? QStringLiteral(" null") : QString());
  QString err;
  if (!frame::createdbf(name, defs, opener->ws(), &err)) {
    qWarning("ogoodadd: %s", qPrintable(err));
    return {};
  }
  const QString alias = frame::tableStem(name);
  // Set before the dialog opens, so the alias can already be found in the workspace while it runs.
  opener->ws().setProperty(QStringLiteral("cOldaliasy"), alias);
  // The answer is not used here: the outcome is whatever rows the work table holds afterwards.
  forms::openPicker(QStringLiteral("ogoodadd"), forms::PickRequest{opener, alias, 5, 20, {name}});
  opener->select(alias);
  return alias;
}

QStringList pickBulkGoods(forms::FormSet* opener) {
  const QString alias = openBulkGoods(opener);
  if (alias.isEmpty()) return {};
  QStringList codes;
  // An emptied table makes keepTicked false, so a closed dialog gives no codes. No message is
  // asked for, so this path stays silent.
  if (db::Cursor* work = opener->ws().cursor(alias); work && BulkGoodsSelection::keepTicked(*work))
    for (bool more = work->first(); more; more = work->next()) codes << work->text(QStringLiteral("goodno"));
  // Runs whether or not rows were kept, and only after the codes have been copied out, since the
  // cursor goes with its table.
  frame::erasetemp(alias, opener->ws());
  return codes;
}

QStringList askBulkGoods(forms::FormSet* opener) {
  const auto answer = forms::openPicker(QStringLiteral("ogoodadd"), {opener, QString(), 5, 20, {}});
  QStringList codes;
  // No answer, a window that did not show and a list of blank codes all end in the same message
  // and an empty list.
  if (answer && !forms::isNoShow(*answer))
    for (const QString& c : answer->toStringList())
      if (!c.trimmed().isEmpty()) codes << c;
  if (codes.isEmpty()) frame::msgbox(QString::fromUtf8(kMsgBulkNoRows));
  return codes;
}

}  // namespace sp::masters
