/*
 * Runs a modal scan loop over the caller's open sales document: each code entered goes to the
 * BarcodePanel, which works on the caller's outp_v and opitem_v, and the focus returns to the code
 * box for the next one. The code box and the quantity box take turns, since startCorrection()
 * closes the first and opens the second, and finishCorrection() swaps them back. scans_ counts
 * accepted scans and successful corrections alike and is the answer the picker returns. Entries
 * count only while the caller is in Add or Edit state.
 */
#include "sales/dialogs/goods/barcodewindow.h"

#include <QBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <optional>

#include "forms/framework/controls/buttons.h"
#include "forms/framework/controls/support.h"
#include "forms/framework/screens/formlayout.h"
#include "forms/framework/search/pickers.h"
#include "frame/messages/msgbox.h"
#include "platform/db/cursor.h"
#include "platform/text/literals.h"

namespace sp::sales {

namespace {

using sp::text::F;
using sp::text::U;

constexpr int kScanWidth = 30;

QLineEdit* box(QWidget* parent, const QString& caption, int maxLength) {
  auto* e = new QLineEdit(parent);
  e->setAccessibleName(caption);
  e->setMaxLength(maxLength);
  e->setFixedWidth(forms::FormBuilder::boxWidth(e->fontMetrics(), maxLength));
  return e;
}

// The button without caption that hands the focus straight back, so Tab stays in the entry.
class FocusReturn : public QPushButton {
 public:
  // The button is one pixel in size but not hidden, because a hidden widget is skipped by Tab and
  // could not pass the focus back.
  FocusReturn(QWidget* parent, std::function<void()> back) : QPushButton(parent), back_(std::move(back)) {
    setFixedSize(1, 1);
    setFlat(true);
  }

 protected:
  void focusInEvent(QFocusEvent* e) override {
    QPushButton::focusInEvent(e);
    if (back_) back_();
  }

 private:
  std::function<void()> back_;
};

}  // namespace

// The caller and both of its cursors are dereferenced here without a test, so they must exist;
// registerGetBarcode() checks this before it builds a window.
BarcodeWindow::BarcodeWindow(forms::FormSet* caller)
    : FormSet(F("getbarcode"), U("條碼輸入"), caller), caller_(caller) {
  setModal(true);
  panel_ =
      std::make_unique<BarcodePanel>(caller->database(), *caller->cursor(F("outp_v")), *caller->cursor(F("opitem_v")),
                                     BarcodeSettings::read(), MoneyLookups::fromWorkspace(caller->ws()));
  code_ = box(this, U("條碼編號"), kScanWidth);
  code_->setObjectName(F("Text1"));
  qty_ = box(this, U("銷貨數量"), 14);
  qty_->setObjectName(F("Text2"));
  qty_->setAlignment(Qt::AlignRight);
  // Optional minus, up to 9 digits and up to 4 decimals. The length limit of 14 just holds
  // 123456789.1234; with a minus sign the last decimal no longer fits.
  qty_->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?\\d{0,9}(\\.\\d{0,4})?")), qty_));
  qty_->setEnabled(false);
  goods_ = box(this, U("貨品代號"), 20);
  goods_->setObjectName(F("Text3"));
  goods_->setReadOnly(true);
  goods_->setFocusPolicy(Qt::NoFocus);
  lot_ = box(this, U("批　　號"), 30);
  lot_->setObjectName(F("Text4"));
  lot_->setReadOnly(true);
  lot_->setFocusPolicy(Qt::NoFocus);
  using forms::Field;
  forms::FormLayout form;
  form.sections = {forms::Section{{},
                                  {{Field::control(code_, U("條碼編號"))},
                                   {Field::control(qty_, U("銷貨數量"))},
                                   {Field::control(goods_, U("貨品代號"))},
                                   {Field::control(lot_, U("批　　號"))}}}};
  forms::FormBuilder(this).build(form);

  auto* correct = new forms::CommandButton(U("修改數量"), this, QLatin1Char('N'));
  correct->setObjectName(F("Command1"));
  correct->setAccessibleName(U("修改數量"));
  auto* finish = new forms::CommandButton(U("結束輸入"), this, QLatin1Char('H'));
  finish->setObjectName(F("Command2"));
  finish->setAccessibleName(U("結束輸入"));
  auto* trap = new FocusReturn(this, [this] { backToCode(); });
  trap->setObjectName(F("Command3"));
  for (QPushButton* b : {static_cast<QPushButton*>(correct), static_cast<QPushButton*>(finish)}) {
    // Enter presses an auto-default button in a dialog, and a scanner ends each code with Enter,
    // so no button here may be one.
    b->setAutoDefault(false);
    b->setDefault(false);
  }
  trap->setAutoDefault(false);
  bottomRow()->addWidget(correct);
  bottomRow()->addStretch(1);
  bottomRow()->addWidget(finish);
  bottomRow()->addWidget(trap);
  // Tab from the code box lands on the trap, which sends the focus back; leaving the box has by
  // then emitted editingFinished, so Tab enters a code just as Enter does.
  setTabOrder(code_, trap);

  connect(code_, &QLineEdit::editingFinished, this, [this] { scanTyped(); });
  connect(qty_, &QLineEdit::returnPressed, this, [this] { finishCorrection(); });
  connect(correct, &QPushButton::clicked, this, [this] { startCorrection(); });
  connect(finish, &QPushButton::clicked, this, [this] {
    setKeyValue(scans_);
    release();
  });
  // Qt lets single title bar hints be switched off only together with CustomizeWindowHint. Without
  // a close button the user is led to the finish button, which sets the key value.
  setWindowFlags((windowFlags() | Qt::CustomizeWindowHint) & ~Qt::WindowCloseButtonHint);
}

void BarcodeWindow::created() {
  setCondFlag(caller_ ? caller_->condFlag() : forms::EditState::Browse);
  backToCode();
}

// Asks the caller's state afresh on each call instead of using the copy made in created().
bool BarcodeWindow::inputOpen() const {
  const forms::EditState s = caller_ ? caller_->condFlag() : forms::EditState::Browse;
  return s == forms::EditState::Add || s == forms::EditState::Edit;
}

void BarcodeWindow::backToCode() {
  // During a correction the code box is disabled, and the trap must not pull the focus out of the
  // quantity box.
  if (!code_->isEnabled()) return;
  if (!code_->hasFocus()) code_->setFocus();
}

void BarcodeWindow::scanTyped() {
  // The message box below takes the focus while the code is still in its box, which can emit
  // editingFinished again; busy_ keeps that from scanning the same code twice.
  if (busy_ || !inputOpen()) return;
  const QString typed = code_->text();
  if (typed.trimmed().isEmpty()) return;
  busy_ = true;
  const ScanResult r = panel_->scan(typed);
  // After any other outcome the goods and lot boxes go on showing the last accepted scan, and
  // scans_ stays as it was.
  if (r.outcome == ScanResult::Outcome::Added || r.outcome == ScanResult::Outcome::Counted) {
    ++scans_;
    goods_->setText(r.goodno);
    lot_->setText(r.lotno);
  }
  if (caller_) caller_->refresh();
  if (!r.message.isEmpty()) frame::msgbox(r.message);
  // Clearing the box also makes a later editingFinished harmless, as a blank text returns at the
  // top.
  code_->clear();
  qty_->setText(F("0"));
  qty_->setEnabled(false);
  busy_ = false;
  code_->setFocus();
}

void BarcodeWindow::startCorrection() {
  if (!inputOpen()) return;
  code_->setEnabled(false);
  qty_->setEnabled(true);
  // The quantity offered is that of the panel's last line, rounded to the configured decimals, and
  // selected so that typing replaces it.
  if (const auto q = panel_->lastLineQuantity()) {
    qty_->setText(q->rounded(BarcodeSettings::read().money.qtyDecimals).toString());
    qty_->setFocus();
    qty_->selectAll();
  }
}

void BarcodeWindow::finishCorrection() {
  if (!inputOpen()) return;
  // The box takes only numbers; a cleared box is 0.
  const QString typed = qty_->text().trimmed();
  const auto qty = typed.isEmpty() ? std::optional<db::Decimal>(db::Decimal(0)) : db::Decimal::parse(typed);
  // A text that does not parse leaves the correction open, with the quantity box still enabled.
  if (!qty) return;
  // Rounded by the same setting as the quantity shown: with 2 decimals, a typed 1.239 reaches the
  // panel as 2 decimals too. A refused correction is not counted, but the boxes still swap back
  // below.
  const bool done = panel_->correctQuantity(qty->rounded(BarcodeSettings::read().money.qtyDecimals));
  if (done) {
    ++scans_;
    if (caller_) caller_->refresh();
  }
  qty_->setText(F("0"));
  qty_->setEnabled(false);
  code_->setEnabled(true);
  code_->setFocus();
}

void registerGetBarcode() {
  forms::registerPicker(F("getbarcode"), [](const forms::PickRequest& r) -> QVariant {
    forms::FormSet* caller = r.caller;
    // The answer 0 means that nothing changed; it also covers a missing caller or cursor, a
    // document without customer and a window that did not start.
    if (!caller || !caller->cursor(F("outp_v")) || !caller->cursor(F("opitem_v"))) return 0;
    db::Cursor* header = caller->cursor(F("outp_v"));
    // The header row is tested for eof first, and a customer code of blanks counts as none.
    if (header->eof() || header->text(F("ctmno")).left(10).trimmed().isEmpty()) {
      frame::msgbox(QString::fromUtf8(kMsgBarcodeNoCustomer));
      return 0;
    }
    BarcodeWindow w(caller);
    if (!w.start()) return 0;
    w.exec();
    return w.scans();
  });
}

}  // namespace sp::sales
