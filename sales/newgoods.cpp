/*
 * Lets the user enter a new goods record in a modal dialog and hands its code back to the form
 * that asked. NewGoods holds the rules and works on a cursor row; NewGoodsDialog is the screen
 * over that same row of goods_uv. setup() makes sure the row is a newly appended one, created()
 * fills in its first values, and confirm() stores it through save() while quit() reverts it. The
 * key value carries the outcome: the stored code after a save, otherwise empty.
 */
#include "sales/newgoods.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QScreen>
#include <tuple>

#include "forms/framework/buttons.h"
#include "forms/framework/support.h"
#include "frame/counters.h"
#include "frame/globals.h"
#include "frame/msgbox.h"
#include "frame/settingscatalog.h"
#include "masters/goodscode.h"
#include "masters/goodsrecord.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/db/savetx.h"
#include "platform/db/values.h"
#include "platform/text/big5.h"
#include "sales/getgoods.h"

namespace sp::sales {

namespace {
const QString kUv = QStringLiteral("goods_uv");
}

// ---- the rules

NewGoods::NewGoods(db::Database& db) : db_(db) {}

void NewGoods::begin(db::Cursor& row, const QString& typed, const QDate& today) {
  row.setValue(QStringLiteral("goodno"), QVariant(text::rtrim(typed)));
  row.setValue(QStringLiteral("datadate"), QVariant(today));
}

// Looks for a stored goods with this barcode and returns a message naming its code, or an empty
// string when there is nothing to warn of. It only informs: save() does not call it, so a shared
// barcode does not stop the record from being stored.
QString NewGoods::barcodeWarning(const QString& barcode, const QString& goodno) const {
  if (barcode.trimmed().isEmpty()) return {};
  const db::TableDef* goods = db_.tableDef(QStringLiteral("goods"));
  const db::FieldDef* f = goods ? goods->field(QStringLiteral("gbarcode")) : nullptr;
  if (!f) return {};
  // The typed barcode is normalized and converted by the field's own definition, so that it is
  // compared in the form the column stores. The lowest _rowid decides which goods is named when
  // several share the barcode.
  const QVariant code =
      db_.scalar(QStringLiteral("SELECT \"goodno\" FROM %1 WHERE \"gbarcode\" = ? ORDER BY \"_rowid\"%2")
                     .arg(db_.qualified(*goods), db_.limit(1)),
                 {db::toStorage(*f, db::normalize(*f, barcode))});
  if (!code.isValid()) return {};
  const QString other = text::rtrim(db::toText(code));
  // Both codes are padded to 20 before comparing, so trailing blanks make no difference: "A1" and
  // "A1  " count as the same goods, and a record is not warned about itself.
  if (text::big5Pad(other, 20) == text::big5Pad(goodno, 20)) return {};
  return QString::fromUtf8(kMsgNewGoodsSameBarcode) + other;
}

// Stores the appended row under its final code. A blank or already stored code, or a serial that
// cannot be had, returns with the step r started with, and the row is kept for another try. A
// missing row or a failed save ends in Failed, which makes confirm() close the dialog with an
// empty key.
NewGoodsResult NewGoods::save(db::Cursor& row) {
  NewGoodsResult r;
  if (row.eof()) {
    r.step = NewGoodsResult::Step::Failed;
    frame::msgbox(QString::fromUtf8(kMsgNewGoodsSaveFailed));
    return r;
  }
  // The code as typed is kept apart from the final one, because the row may receive a serial
  // number below and has to get the typed text back if that number turns out to be taken.
  const QString typed = row.text(QStringLiteral("goodno"));
  if (typed.trimmed().isEmpty()) {
    frame::msgbox(QString::fromUtf8(masters::kMsgGoodsCodeBlank));
    return r;
  }
  QString code = typed;
  // Under the Group scheme a leading "?" asks for a code built from the prefix after it. With no
  // serial digits set, "?AB" is looked up as "AB" before the counter is called.
  if (masters::goodsNoScheme() == masters::GoodsNoScheme::Group && typed.trimmed().startsWith(QLatin1Char('?'))) {
    // Without serial digits the prefix itself is the code: one already stored is refused as such.
    if (frame::setting::number(frame::setting::goodnodigits) == 0 &&
        masters::goodsCodeStored(db_, typed.trimmed().mid(1).trimmed())) {
      frame::msgbox(QString::fromUtf8(kMsgNewGoodsCodeStored));
      return r;
    }
    const frame::CounterResult n = frame::groupserial(frame::CodeGroup::Goods, typed, &db_);
    if (n.status == frame::CounterStatus::Refused) {
      // The counter may have shown its refusal already; only an unshown one gets a message box
      // here.
      if (!n.shown) frame::msgbox(n.detail);
      return r;
    }
    if (!n.ok()) {
      qWarning("newgoods: group serial: %s", qPrintable(n.detail));
      frame::msgbox(QString::fromUtf8(kMsgNewGoodsSaveFailed));
      return r;
    }
    code = n.number;
    // The row must carry the new number before the transaction runs, since the row is what gets
    // stored.
    row.setValue(QStringLiteral("goodno"), QVariant(code));
  }

  // goods has no key that refuses a second row of a code: the check runs under its lock.
  masters::CodeCheck check = masters::CodeCheck::Failed;
  db::SaveTransaction tx(db_);
  tx.addCursor(&row, true, false);
  // The guard leaves its finding in check, declared outside the transaction, so that the code
  // after run() can tell a stored code from other failures. Anything but Free refuses the save,
  // including a check that itself failed.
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
  if (done.refused && check == masters::CodeCheck::Stored) {
    // Back to the code as typed: another try takes a fresh serial.
    row.setValue(QStringLiteral("goodno"), QVariant(typed));
    frame::msgbox(QString::fromUtf8(kMsgNewGoodsCodeStored));
    return r;
  }
  // Any other failure, a failed code check included, logs the database error, drops the appended
  // row and shows the general message.
  qWarning("newgoods: save: %s", qPrintable(done.error));
  discard(row);
  frame::msgbox(QString::fromUtf8(kMsgNewGoodsSaveFailed));
  r.step = NewGoodsResult::Step::Failed;
  return r;
}

// Reverts only a row that is still an appended one, so that a stored goods under the cursor is
// left alone. The eof test comes first because an empty cursor has no row to ask for its state.
void NewGoods::discard(db::Cursor& row) {
  if (!row.eof() && row.state() == db::RowState::Appended) row.revert();
}

// ---- the dialog

NewGoodsDialog::NewGoodsDialog(forms::FormSet* caller, const QString& typed)
    : FormSet(QStringLiteral("newgoods"), QStringLiteral("貨品資料線上新增"), caller), caller_(caller), typed_(typed) {
  setModal(true);
  setKeyValue(QString());
}

db::Cursor* NewGoodsDialog::row() const { return cursor(kUv); }

// build() registers the boxes under lower-case field names, hence the lowering here; a name that
// was not registered gives null.
forms::LabeledText* NewGoodsDialog::box(const QString& field) const { return boxes_.value(field.toLower()); }

bool NewGoodsDialog::setup() {
  // The caller's appended row; a caller that has none gets one, so that no stored goods is edited.
  db::Cursor* c = row();
  if (!c) {
    QString err;
    c = ws().openEmpty(kUv, db::Buffering::Row, &err);
    if (!c) {
      qWarning("newgoods: %s", qPrintable(err));
      return false;
    }
  }
  if (c->eof() || c->state() != db::RowState::Appended) c->append();
  QList<QVariantList> rows;
  const db::TableDef* kind = database().tableDef(QStringLiteral("kind"));
  // The kinds only fill the drop-down list. If the table is missing or the query fails, the list
  // stays empty and the dialog opens all the same, as the kind can also be typed.
  if (kind &&
      database().select(
          QStringLiteral("SELECT \"kindno\" FROM %1 ORDER BY \"_rowid\"").arg(database().qualified(*kind)), {}, &rows))
    for (const QVariantList& r : rows) kinds_ << text::rtrim(db::toText(r.value(0)));
  return true;
}

void NewGoodsDialog::build() {
  // Makes a text box bound to the goods_uv field of that name and registers it in boxes_, where
  // box(), warnBarcode() and the code below find it. A width of 0 sets no length limit, as for the
  // numbers and the date.
  auto field = [this](const char* f, const QString& caption, int width = 0) {
    auto* t = new forms::LabeledText(caption, kUv + QLatin1Char('.') + QLatin1String(f), this);
    t->setObjectName(QStringLiteral("Get_") + QLatin1String(f));
    t->box()->setAccessibleName(caption);
    if (width > 0) t->box()->setMaxLength(width);
    boxes_.insert(QLatin1String(f), t);
    return t;
  };
  code_ = field("goodno", QStringLiteral("貨品代號"), 20);
  code_->box()->setAlwaysClosed(true);  // the main key: typed in the line already
  addField(code_, 0, 0);
  addField(field("goodname", QStringLiteral("貨品名稱"), 98), 0, 1, 1, 2);
  addField(field("spec", QStringLiteral("貨品規格"), 98), 1, 1, 1, 2);

  kind_ = new forms::ComboBox(kUv + QStringLiteral(".kindno"), this);
  kind_->setObjectName(QStringLiteral("Combo1"));
  kind_->setAccessibleName(QStringLiteral("類別"));
  kind_->setEditable(true);
  kind_->setInsertPolicy(QComboBox::NoInsert);
  // The blank first entry lets the user take a chosen kind away again.
  kind_->setItems(QStringList{QString()} + kinds_);
  auto* kindRow = new QWidget(this);
  auto* kl = new QHBoxLayout(kindRow);
  kl->setContentsMargins(0, 0, 0, 0);
  kl->addWidget(new forms::Label(QStringLiteral("類別"), kindRow));
  kind_->setParent(kindRow);
  kl->addWidget(kind_, 1);
  addField(kindRow, 1, 0);

  addField(field("unit", QStringLiteral("計量單位"), 4), 2, 0);
  addField(field("gw", QStringLiteral("單位重量")), 2, 1);
  addField(field("punit1", QStringLiteral("大  單  位"), 4), 3, 0);
  addField(field("pquan1", QStringLiteral("換  算  值")), 3, 1);
  addField(field("punit2", QStringLiteral("中  單  位"), 4), 4, 0);
  addField(field("pquan2", QStringLiteral("換  算  值")), 4, 1);
  // Both conversion boxes show the same caption, so each gets an accessible name that tells the
  // large unit's from the middle unit's.
  boxes_.value(QStringLiteral("pquan1"))->box()->setAccessibleName(QStringLiteral("大單位換算值"));
  boxes_.value(QStringLiteral("pquan2"))->box()->setAccessibleName(QStringLiteral("中單位換算值"));
  addField(field("safeqty", QStringLiteral("安全庫存")), 5, 0);
  addField(field("stocks", QStringLiteral("存放位置"), 15), 5, 1);
  addField(field("cost", QStringLiteral("平均成本")), 6, 0);
  addField(field("scost", QStringLiteral("標準成本")), 6, 1);
  addField(field("limitprice", QStringLiteral("最低成交價")), 7, 0);
  addField(field("listprice", QStringLiteral("標準售價")), 7, 1);
  addField(field("discrate", QStringLiteral("折        數")), 8, 0);
  addField(field("gbarcode", QStringLiteral("條碼編號"), 25), 8, 1);
  addField(field("sgoodno", QStringLiteral("原廠貨號"), 30), 9, 0);
  sup_ = new forms::KeyField(QStringLiteral("主供應商"), kUv + QStringLiteral(".supno"), this);
  sup_->setObjectName(QStringLiteral("Fgetkey1"));
  sup_->lookup().showForm = QStringLiteral("seeksup");
  sup_->lookup().showSelect = QStringLiteral("sup");
  sup_->lookup().showOrder = QStringLiteral("supn");
  sup_->lookup().showKey = QStringLiteral("supno");
  sup_->box()->setMaxLength(10);
  sup_->box()->setAccessibleName(QStringLiteral("主供應商"));
  addField(sup_, 9, 1);
  addField(field("datadate", QStringLiteral("建檔日期")), 10, 0);

  auto* descLabel = new forms::Label(QStringLiteral("產品描述"), this);
  desc_ = new forms::RemarkBox(kUv + QStringLiteral(".desc2"), this);
  desc_->setObjectName(QStringLiteral("Edit1"));
  desc_->setAccessibleName(QStringLiteral("產品描述"));
  desc_->setMaximumHeight(80);
  addField(descLabel, 11, 0);
  addField(desc_, 12, 0, 1, 2);

  // The dealer prices: five of the ten, by the level names of the settings.
  if (frame::setting::dealerPrices() == frame::setting::DealerPrices::Kept) {
    dealer_ = new QGroupBox(this);
    dealer_->setObjectName(QStringLiteral("Container1"));
    dealerHeading_ = frame::setting::priceRule() == frame::setting::PriceRule::DealerPrice ? QStringLiteral("折數%")
                                                                                           : QStringLiteral("盤商價");
    static_cast<QGroupBox*>(dealer_)->setTitle(dealerHeading_);
    dealer_->setAccessibleName(dealerHeading_);
    auto* g = new QGridLayout(dealer_);
    const frame::setting::TextKey names[] = {frame::setting::dlrname1, frame::setting::dlrname2,
                                             frame::setting::dlrname3, frame::setting::dlrname4,
                                             frame::setting::dlrname5};
    // Level i takes its name from names[i - 1] and its price from listprice i: level 1 shows
    // dlrname1 beside listprice1 in grid row 0.
    for (int i = 1; i <= 5; ++i) {
      const QString level = frame::setting::stored(names[i - 1]);
      g->addWidget(new forms::Label(QString::number(i), dealer_), i - 1, 0);
      g->addWidget(new forms::Label(level, dealer_), i - 1, 1);
      const QString f = QStringLiteral("listprice%1").arg(i);
      auto* t = new forms::LabeledText(QString(), kUv + QLatin1Char('.') + f, dealer_);
      t->setObjectName(QStringLiteral("Get_") + f);
      t->box()->setAccessibleName(dealerHeading_ + QString::number(i));
      boxes_.insert(f, t);
      g->addWidget(t, i - 1, 2);
    }
    // The group spans 13 rows to stand beside all the fields, which use rows 0 to 12.
    addField(dealer_, 0, 3, 13, 1);
  }

  connect(boxes_.value(QStringLiteral("gbarcode"))->box(), &QLineEdit::editingFinished, this,
          [this] { warnBarcode(); });

  bottomRow()->addStretch(1);
  std::tie(ok_, quit_) = forms::addConfirmQuit(this, bottomRow());
  connect(ok_, &QPushButton::clicked, this, [this] { confirm(); });
  connect(quit_, &QPushButton::clicked, this, [this] { quit(); });

  resize(dealer_ ? 900 : 700, 520);
  QWidget* main = caller_ ? caller_->window() : nullptr;
  // Centres on the caller's window when that is visible, otherwise on the primary screen.
  const QRect area =
      main && main->isVisible() ? main->geometry() : QGuiApplication::primaryScreen()->availableGeometry();
  move(area.center() - QPoint(width() / 2, height() / 2));
}

void NewGoodsDialog::created() {
  // The row exists by now because setup() opened or appended it; refresh() comes last so that the
  // boxes show the code and date just set.
  if (db::Cursor* c = row()) NewGoods::begin(*c, typed_, frame::globals().xtoday);
  setCondFlag(forms::EditState::Edit);
  refresh();
}

void NewGoodsDialog::warnBarcode() {
  forms::LabeledText* b = boxes_.value(QStringLiteral("gbarcode"));
  const QString w = NewGoods(database()).barcodeWarning(b->box()->text(), code_->box()->text());
  if (!w.isEmpty()) frame::msgbox(w);
}

void NewGoodsDialog::confirm() {
  if (!checkPendingFields()) return;
  // save() reads the row and not the boxes, so pending input has to be checked and flushed before
  // it is called.
  flush();
  db::Cursor* c = row();
  if (!c) return;
  const NewGoodsResult r = NewGoods(database()).save(*c);
  // The dialog stays open for a correction; the refresh shows the code as the row now holds it,
  // since save() may have changed it.
  if (r.step == NewGoodsResult::Step::StayOpen) {
    refresh();
    return;
  }
  setKeyValue(r.step == NewGoodsResult::Step::Saved ? r.code : QString());
  release();
}

void NewGoodsDialog::quit() {
  // The unsaved row is reverted before the dialog is released, so that it does not linger in a
  // cursor the caller may share.
  if (db::Cursor* c = row()) NewGoods::discard(*c);
  setKeyValue(QString());
  release();
}

QVariant NewGoodsDialog::run(const forms::PickRequest& request) {
  QString typed = request.value.toString();
  // Without a code in the request, the caller's variable lcGoodno supplies it.
  if (typed.trimmed().isEmpty()) typed = callerVariable(request.caller, QStringLiteral("lcGoodno")).toString();
  NewGoodsDialog d(request.caller, typed);
  if (!d.start()) return QString();
  d.exec();
  return d.result();
}

}  // namespace sp::sales
