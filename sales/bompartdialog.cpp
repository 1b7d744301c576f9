/*
 * Lets the user choose a goods code, a method and a totalling, then explodes the opener's bill by
 * BOM. run() settles the exchange rate, builds the dialog and returns its key value; confirm()
 * hands the choices to BomExplode together with the outp_v and opitem_v cursors. The key value is
 * the no-show mark from construction on and turns to Y only after a finished explosion, so
 * quitting needs no more than release().
 */
#include "sales/bompartdialog.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QScreen>
#include <tuple>

#include "forms/framework/buttons.h"
#include "forms/framework/support.h"
#include "frame/msgbox.h"
#include "platform/db/cursor.h"
#include "platform/db/values.h"
#include "platform/text/big5.h"
#include "sales/bomexplode.h"

namespace sp::sales {

namespace {
const QString kHeader = QStringLiteral("outp_v");
const QString kLines = QStringLiteral("opitem_v");
}  // namespace

BomPartDialog::BomPartDialog(forms::FormSet* caller, const db::Decimal& exrate)
    : FormSet(QStringLiteral("bompart"), QStringLiteral("拆BOM選擇輸入視窗"), caller),
      caller_(caller),
      exrate_(exrate) {
  setModal(true);
  scrPrg = QStringLiteral("Scr_stdforms");  // the dialog keeps the base form set's name
  setKeyValue(QString::fromLatin1(forms::kNoShow));
}

// confirm() dereferences both cursors without a test of its own, so they must be found here first.
bool BomPartDialog::setup() {
  if (!cursor(kHeader) || !cursor(kLines)) {
    qWarning("bompart: the caller has no outp_v and opitem_v");
    return false;
  }
  return true;
}

void BomPartDialog::build() {
  goods_ = new forms::KeyField(QStringLiteral("貨品代號"), {}, this);
  goods_->setObjectName(QStringLiteral("Fgetkey1"));
  goods_->lookup().showForm = QStringLiteral("seekgood");
  goods_->lookup().showSelect = QStringLiteral("goods");
  goods_->lookup().showOrder = QStringLiteral("goodn");
  goods_->lookup().showKey = QStringLiteral("goodno");
  goods_->box()->setMaxLength(20);
  goods_->box()->setAccessibleName(QStringLiteral("貨品代號"));
  auto* codeRow = new QWidget(this);
  auto* cl = new QHBoxLayout(codeRow);
  cl->setContentsMargins(0, 0, 0, 0);
  goods_->setParent(codeRow);
  cl->addWidget(goods_, 1);
  cl->addWidget(new forms::Label(QStringLiteral("(空白表整張單)"), codeRow));
  addField(codeRow, 0, 0);

  // The order of the captions counts: confirm() takes value 2 as the second one, here and in the
  // totalling group, and any other value as the first.
  method_ = new forms::OptionGroup({bomMethodCaption(BomMethod::SingleLevel), bomMethodCaption(BomMethod::LastLevel)},
                                   {}, this);
  method_->setObjectName(QStringLiteral("Opkey1"));
  method_->setTitle(QStringLiteral("拆解方式"));
  method_->setAccessibleName(QStringLiteral("拆解方式"));
  addField(method_, 1, 0);
  totalling_ = new forms::OptionGroup(
      {bomTotallingCaption(BomTotalling::None), bomTotallingCaption(BomTotalling::ByGoods)}, {}, this);
  totalling_->setObjectName(QStringLiteral("Opkey2"));
  totalling_->setTitle(QStringLiteral("數量加總"));
  totalling_->setAccessibleName(QStringLiteral("數量加總"));
  addField(totalling_, 2, 0);

  bottomRow()->addStretch(1);
  std::tie(ok_, quit_) = forms::addConfirmQuit(this, bottomRow());
  connect(ok_, &QPushButton::clicked, this, [this] { confirm(); });
  connect(quit_, &QPushButton::clicked, this, [this] { release(); });

  resize(460, 240);
  QWidget* main = caller_ ? caller_->window() : nullptr;
  // Centred on the opener's window when that is visible, else on the primary screen. An area of
  // 1920 × 1080 at 0,0 has its centre at 959,539, so a 460 × 240 dialog goes to 729,419.
  const QRect area =
      main && main->isVisible() ? main->geometry() : QGuiApplication::primaryScreen()->availableGeometry();
  move(area.center() - QPoint(width() / 2, height() / 2));
}

void BomPartDialog::created() { setCondFlag(forms::EditState::Edit); }

void BomPartDialog::confirm() {
  if (!checkPendingFields()) return;
  BomExplodeRequest r;
  // The width of 20 matches the box's maximum length. A blank code is passed on as it is; the hint
  // beside the box gives it the meaning of the whole bill.
  r.goodno = text::big5Pad(goods_->box()->text(), 20);
  r.method = method_->value() == 2 ? BomMethod::LastLevel : BomMethod::SingleLevel;
  r.totalling = totalling_->value() == 2 ? BomTotalling::ByGoods : BomTotalling::None;
  r.exrate = exrate_;
  const BomExplodeResult x = BomExplode(database()).run(*cursor(kHeader), *cursor(kLines), r);
  // A message means the explosion was refused for a reason the user can read; the dialog stays
  // open and the key value unchanged.
  if (!x.message.isEmpty()) {
    frame::msgbox(x.message);
    return;
  }
  if (!x.done) {
    // A failed read changed nothing; the dialog stays for another try.
    qWarning("bompart: %s", qPrintable(x.error));
    return;
  }
  done_ = true;
  setKeyValue(QStringLiteral("Y"));
  release();
}

QVariant BomPartDialog::run(const forms::PickRequest& request) {
  db::Decimal rate;
  // A rate in the request wins over the header's exrate; a value of blanks only counts as none.
  if (request.value.isValid() && !request.value.toString().trimmed().isEmpty()) {
    rate = db::toDecimal(request.value);
  } else if (request.caller) {
    if (db::Cursor* h = request.caller->cursor(kHeader)) rate = h->num(QStringLiteral("exrate"));
  }
  BomPartDialog d(request.caller, rate);
  if (!d.start()) return QString::fromLatin1(forms::kNoShow);
  d.exec();
  return d.keyValue();
}

}  // namespace sp::sales
