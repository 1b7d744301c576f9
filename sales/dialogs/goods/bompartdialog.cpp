/*
 * Collects a goods code, an explosion method and a totalling mode, and lets BomExplode rewrite the
 * caller's document lines with them. run() settles the exchange rate, opens the dialog and returns
 * its key value, which starts as NOSHOW and becomes Y only after a rewrite. setup() refuses to
 * open without both cursors, and confirm() relies on that. A message or an error from BomExplode
 * keeps the dialog open with the entries as they are.
 */
#include "sales/dialogs/goods/bompartdialog.h"

#include <QBoxLayout>
#include <QGuiApplication>
#include <QScreen>
#include <tuple>

#include "forms/framework/controls/buttons.h"
#include "forms/framework/controls/support.h"
#include "forms/framework/screens/formlayout.h"
#include "frame/messages/msgbox.h"
#include "platform/db/cursor.h"
#include "platform/db/values.h"
#include "platform/text/big5.h"
#include "sales/documents/bomexplode.h"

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
  // Set before anything can go wrong, so each way out other than a completed confirm() answers
  // NOSHOW.
  setKeyValue(QString::fromLatin1(forms::kNoShow));
}

bool BomPartDialog::setup() {
  // confirm() dereferences both cursors without a further test.
  if (!cursor(kHeader) || !cursor(kLines)) {
    qWarning("bompart: the caller has no outp_v and opitem_v");
    return false;
  }
  return true;
}

void BomPartDialog::build() {
  forms::KeyLookup goods;
  goods.showForm = QStringLiteral("seekgood");
  goods.showSelect = QStringLiteral("goods");
  goods.showOrder = QStringLiteral("goodn");
  goods.showKey = QStringLiteral("goodno");
  using forms::Field;
  forms::FormLayout form;
  form.sections = {forms::Section{
      {},
      {{Field::key(QStringLiteral("Fgetkey1"), QStringLiteral("貨品代號"), {}, goods, 20)
            .maxLength(20)
            .into(&goods_)
            .with(Field::note(QStringLiteral("(空白表整張單)")))},
       {Field::optionGroup(QStringLiteral("Opkey1"), QStringLiteral("拆解方式"), {},
                           {bomMethodCaption(BomMethod::SingleLevel), bomMethodCaption(BomMethod::LastLevel)})
            .into(&method_)},
       {Field::optionGroup(QStringLiteral("Opkey2"), QStringLiteral("數量加總"), {},
                           {bomTotallingCaption(BomTotalling::None), bomTotallingCaption(BomTotalling::ByGoods)})
            .into(&totalling_)}}}};
  forms::FormBuilder(this).build(form);

  bottomRow()->addStretch(1);
  std::tie(ok_, quit_) = forms::addConfirmQuit(this, bottomRow());
  connect(ok_, &QPushButton::clicked, this, [this] { confirm(); });
  connect(quit_, &QPushButton::clicked, this, [this] { release(); });

  // Centred on the opener at the size it asks; the size itself is set once opened, to fit.
  QWidget* main = caller_ ? caller_->window() : nullptr;
  // With no visible opener the dialog is centred on the primary screen's available area.
  const QRect area =
      main && main->isVisible() ? main->geometry() : QGuiApplication::primaryScreen()->availableGeometry();
  const QSize own = sizeHint();
  // Half the size is taken off the centre: a 400 by 300 dialog around the point (500, 400) starts
  // at (300, 250).
  move(area.center() - QPoint(own.width() / 2, own.height() / 2));
}

// The dialog's own fields are put in Edit state whatever state the caller is in.
void BomPartDialog::created() { setCondFlag(forms::EditState::Edit); }

void BomPartDialog::confirm() {
  // A field whose check is still pending could hold a goods code that was not validated, so
  // confirming stops here until it passes.
  if (!checkPendingFields()) return;
  BomExplodeRequest r;
  // The code is padded to 20, the width of goodno; a blank box stands for the whole document.
  r.goodno = text::big5Pad(goods_->box()->text(), 20);
  // Options are numbered from 1 in the order given in build(). Any value other than 2 counts as
  // the first option, here and for the totalling.
  r.method = method_->value() == 2 ? BomMethod::LastLevel : BomMethod::SingleLevel;
  r.totalling = totalling_->value() == 2 ? BomTotalling::ByGoods : BomTotalling::None;
  r.exrate = exrate_;
  const BomExplodeResult x = BomExplode(database()).run(*cursor(kHeader), *cursor(kLines), r);
  // The message is tested before done, so a run that has something to tell the user never closes
  // the dialog.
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
  // A rate given in the request wins, and a given 0 counts as given; only an invalid or blank
  // value falls back to the header's exrate. With neither, the rate stays a default Decimal.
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
