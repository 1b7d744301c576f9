/*
 * Applies the rules for adding one goods record: begin() fills the caller's appended row,
 * barcodeWarning() looks for a shared barcode without writing, and save() settles the code and
 * writes the row. The row carries the state between these calls, as save() reads the code from it
 * and puts a numbered code back into it. The step in the result tells the caller whether to close
 * or to let the user try again.
 */
#include "sales/dialogs/goods/newgoods.h"

#include <QBoxLayout>
#include <QGuiApplication>
#include <QScreen>
#include <tuple>

#include "forms/framework/controls/buttons.h"
#include "forms/framework/controls/support.h"
#include "forms/framework/screens/formlayout.h"
#include "frame/data/counters.h"
#include "frame/messages/msgbox.h"
#include "frame/settings/globals.h"
#include "frame/settings/settingscatalog.h"
#include "masters/goods/goodscode.h"
#include "masters/goods/goodsrecord.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/db/savetransaction.h"
#include "platform/db/values.h"
#include "platform/text/big5.h"
#include "sales/dialogs/goods/getgoods.h"

namespace sp::sales {

// ---- the rules

NewGoods::NewGoods(db::Database& db) : db_(db) {}

void NewGoods::begin(db::Cursor& row, const QString& typed, const QDate& today) {
  row.setValue(QStringLiteral("goodno"), QVariant(text::rtrim(typed)));
  row.setValue(QStringLiteral("datadate"), QVariant(today));
}

QString NewGoods::barcodeWarning(const QString& barcode, const QString& goodno) const {
  if (barcode.trimmed().isEmpty()) return {};
  const db::TableDef* goods = db_.tableDef(QStringLiteral("goods"));
  const db::FieldDef* f = goods ? goods->field(QStringLiteral("gbarcode")) : nullptr;
  if (!f) return {};
  // The barcode is normalized and converted as the gbarcode column stores it, so that the
  // comparison meets the stored form. When several goods carry it, the lowest _rowid decides which
  // one is looked at.
  const QVariant code =
      db_.scalar(QStringLiteral("SELECT \"goodno\" FROM %1 WHERE \"gbarcode\" = ? ORDER BY \"_rowid\"%2")
                     .arg(db_.qualified(*goods), db_.limit(1)),
                 {db::toStorage(*f, db::normalize(*f, barcode))});
  if (!code.isValid()) return {};
  const QString other = text::rtrim(db::toText(code));
  // Both codes are padded to 20 before comparing, so trailing blanks do not make a goods look
  // different from itself.
  if (text::big5Pad(other, 20) == text::big5Pad(goodno, 20)) return {};
  return QString::fromUtf8(kMsgNewGoodsSameBarcode) + other;
}

NewGoodsResult NewGoods::save(db::Cursor& row) {
  NewGoodsResult r;
  if (row.eof()) {
    r.step = NewGoodsResult::Step::Failed;
    frame::msgbox(QString::fromUtf8(kMsgNewGoodsSaveFailed));
    return r;
  }
  const QString typed = row.text(QStringLiteral("goodno"));
  if (typed.trimmed().isEmpty()) {
    frame::msgbox(QString::fromUtf8(masters::kMsgGoodsCodeBlank));
    return r;
  }
  QString code = typed;
  // Under the group scheme a code such as "?A1" is numbered. With goodnodigits 0 the part after
  // the mark, A1, is looked up first, so a stored code is refused before a serial is asked for.
  if (masters::goodsNoScheme() == masters::GoodsNoScheme::Group && typed.trimmed().startsWith(QLatin1Char('?'))) {
    // Without serial digits the prefix itself is the code: one already stored is refused as such.
    if (frame::setting::number(frame::setting::goodnodigits) == 0 &&
        masters::goodsCodeStored(db_, typed.trimmed().mid(1).trimmed())) {
      frame::msgbox(QString::fromUtf8(kMsgNewGoodsCodeStored));
      return r;
    }
    const frame::CounterResult n = frame::groupserial(frame::CodeGroup::Goods, typed, &db_);
    if (n.status == frame::CounterStatus::Refused) {
      if (!n.shown) frame::msgbox(n.detail);
      return r;
    }
    // The step is still StayOpen here and the row still holds the typed code, so the same confirm
    // can be repeated.
    if (!n.ok()) {
      qWarning("newgoods: group serial: %s", qPrintable(n.detail));
      frame::msgbox(db_.withReason(QString::fromUtf8(kMsgNewGoodsSaveFailed)));
      return r;
    }
    code = n.number;
    row.setValue(QStringLiteral("goodno"), QVariant(code));
  }

  // goods has no key that refuses a second row of a code: the check runs under its lock.
  masters::CodeCheck check = masters::CodeCheck::Failed;
  // check starts as Failed, so a run that ends before the guard is reached is not mistaken for a
  // stored code.
  db::SaveTransaction tx(db_);
  tx.addCursor(&row, true, false);
  tx.setGuard([&] {
    check = masters::checkGoodsCodeInTransaction(db_, code);
    return check == masters::CodeCheck::Free;
  });
  const db::SaveTransaction::Result done = tx.run();
  if (done.ok) {
    r.step = NewGoodsResult::Step::Saved;
    r.code = text::rtrim(code);
    return r;
  }
  // Both tests are needed: the guard also refuses when the check itself ends in anything else but
  // Free, and that case goes on to the discard below.
  if (done.refused && check == masters::CodeCheck::Stored) {
    // Back to the code as typed: another try takes a fresh serial.
    row.setValue(QStringLiteral("goodno"), QVariant(typed));
    frame::msgbox(QString::fromUtf8(kMsgNewGoodsCodeStored));
    return r;
  }
  qWarning("newgoods: save: %s", qPrintable(done.error));
  discard(row);
  frame::msgbox(db::withFailureReason(QString::fromUtf8(kMsgNewGoodsSaveFailed), done.failure, db_.backend()));
  r.step = NewGoodsResult::Step::Failed;
  return r;
}

void NewGoods::discard(db::Cursor& row) {
  if (!row.eof() && row.state() == db::RowState::Appended) row.revert();
}

}  // namespace sp::sales
