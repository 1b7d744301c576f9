#pragma once
// A checkout-sized save for the benches that time it: one bill-number take, one header, eight
// lines, eight stock postings, one customer balance, one receipt with one line. The database
// needs goods G000000 .. G000007, customer C1 and a seqno row.
#include <QString>
#include <functional>
#include <memory>

#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/db/savetransaction.h"

namespace sp::bench {

class CheckoutSave {
 public:
  explicit CheckoutSave(db::Database& db)
      : db_(db), seqno_(db.qualified(QStringLiteral("ST"), QStringLiteral("seqno"))) {
    QString err;
    outp_ = db::Cursor::openTable(db, "outp", db::Buffering::Row, &err, "1 = 0");
    opitem_ = db::Cursor::openTable(db, "opitem", db::Buffering::Table, &err, "1 = 0");
    cashin_ = db::Cursor::openTable(db, "cashin", db::Buffering::Row, &err, "1 = 0");
    cashtra_ = db::Cursor::openTable(db, "cashtra", db::Buffering::Table, &err, "1 = 0");
  }

  db::Cursor& header() { return *outp_; }

  // Saves bill `no`; `extra`, when given, runs inside the transaction after the bill number.
  db::SaveTransaction::Result run(const QString& no, const std::function<bool()>& extra = {}) {
    outp_->append();
    outp_->setValue("tradeno", no);
    outp_->setValue("ctmno", "C1");
    for (int i = 0; i < 8; ++i) {
      opitem_->append();
      opitem_->setValue("tradeno", no);
      opitem_->setValue("pkno", i + 1);
      opitem_->setValue("goodno", goods(i));
      opitem_->setValue("tradeqty", 1);
    }
    cashin_->append();
    cashin_->setValue("cashino", no);
    cashtra_->append();
    cashtra_->setValue("cashino", no);
    cashtra_->setValue("tradeno", no);
    db::SaveTransaction tx(db_);
    tx.addWork([this] {
      const QVariant v = db_.scalar(QStringLiteral("SELECT \"outseqno\" FROM %1").arg(seqno_));
      return db_.exec(QStringLiteral("UPDATE %1 SET \"outseqno\" = ?").arg(seqno_), {v.toString() + QLatin1Char('1')});
    });
    if (extra) tx.addWork(extra);
    tx.addCursor(outp_.get(), true, false);
    tx.addCursor(opitem_.get(), true);
    tx.addWork([this] {
      for (int i = 0; i < 8; ++i) {
        db::Database::Posting p;
        p.table = QStringLiteral("goods");
        p.keys = {{QStringLiteral("goodno"), goods(i)}};
        p.add = {{QStringLiteral("quantity"), db::Decimal(-1)}};
        if (!db_.post(p)) return false;
      }
      db::Database::Posting c;
      c.table = QStringLiteral("ctm");
      c.keys = {{QStringLiteral("ctmno"), QStringLiteral("C1")}};
      c.add = {{QStringLiteral("usecredit"), db::Decimal(100)}};
      return db_.post(c);
    });
    tx.addCursor(cashin_.get(), true, false);
    tx.addCursor(cashtra_.get(), true);
    return tx.run();
  }

  static QString goods(int i) { return QStringLiteral("G%1").arg(i, 6, 10, QLatin1Char('0')); }

 private:
  db::Database& db_;
  QString seqno_;
  std::unique_ptr<db::Cursor> outp_, opitem_, cashin_, cashtra_;
};

}  // namespace sp::bench
