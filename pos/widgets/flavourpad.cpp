#include "pos/widgets/flavourpad.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "forms/framework/buttons.h"
#include "forms/framework/formlayout.h"
#include "forms/framework/hook.h"
#include "frame/messages/msgbox.h"
#include "frame/settings/globals.h"
#include "masters/adjustwindow.h"
#include "platform/text/big5.h"
#include "pos/parts/fixtures.h"
#include "pos/rules/bill.h"

namespace sp::pos {

QString pricedCaption(const QString& name, const Decimal& price, int priceDecimals) {
  if (price.isZero()) return name;
  return name + QChar(13) + price.toString(priceDecimals).trimmed();
}

QString appendEntry(const QString& text, const QString& entry) { return text.trimmed() + entry + QLatin1Char('/'); }

QString closeEntries(const QString& text) {
  const QString t = text.trimmed();
  return t.size() > 1 ? t.left(t.size() - 1) : t;
}

Decimal decimalOf(const QVariant& v) {
  if (!v.isValid() || v.isNull()) return {};
  if (v.metaType() == QMetaType::fromType<Decimal>()) return v.value<Decimal>();
  if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong) return Decimal(v.toLongLong());
  return Decimal::fromString(v.toString());
}

// ---- FlavourPad

FlavourPad::FlavourPad(QList<FlavourOption> options, const Decimal& unitPrice, const QString& currentRem,
                       int priceDecimals)
    : options_(std::move(options)), unitPrice_(unitPrice), current_(currentRem), dec_(priceDecimals) {}

QString FlavourPad::caption(int n) const {
  if (n < 1 || n > options_.size()) return {};
  const FlavourOption& o = options_[n - 1];
  return pricedCaption(o.name, o.surcharge, dec_);
}

bool FlavourPad::touch(int n) {
  if (n < 1 || n > options_.size()) return false;
  const FlavourOption& o = options_[n - 1];
  surcharge_ += o.surcharge;
  flavour_ = appendEntry(flavour_, o.name.trimmed());
  if (!o.surcharge.isZero()) note_ = appendEntry(note_, caption(n));
  return true;
}

void FlavourPad::reset() {
  flavour_.clear();
  note_.clear();
  surcharge_ = Decimal();
}

FlavourPad::Result FlavourPad::confirm() const {
  Result r;
  r.confirmed = true;
  r.rem = text::big5Left(closeEntries(flavour_), kRemWidth);
  r.rem2 = text::big5Left(closeEntries(note_), kRem2Width);
  r.price = surcharge_ + unitPrice_;
  return r;
}

// ---- PadWindow

PadWindow::PadWindow(const QString& caption, forms::FormSet* caller)
    : forms::FormSet(QString::fromLatin1(kPadForm), caption, caller) {
  // Modal and centred, no maximise, minimise or close box.
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
  setModal(true);
  for (int n = 1; n <= kFlavourKeys; ++n)
    declareProperty(QStringLiteral("pprice%1").arg(n), QVariant::fromValue(Decimal()));
}

forms::CommandButton* PadWindow::flavourKey(int n) const {
  return n >= 1 && n <= keys_.size() ? keys_[n - 1] : nullptr;
}

QLineEdit* PadWindow::makeBox(const QString& objectName, const QString& caption, int width) {
  auto* e = new QLineEdit(this);
  e->setObjectName(objectName);
  e->setAccessibleName(caption);
  e->setReadOnly(true);
  e->setFocusPolicy(Qt::NoFocus);
  e->setMinimumWidth(width);
  return e;
}

void PadWindow::build() {
  auto* keys = new QGridLayout;
  keys->setSpacing(3);
  body()->addLayout(keys);
  for (int n = 1; n <= kFlavourKeys; ++n) {
    auto* b = new forms::CommandButton(QString(), this);
    b->setObjectName(QStringLiteral("Scmdbtn%1").arg(n + 2));
    b->setAccessibleName(b->objectName());
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoDefault(false);
    b->setMinimumSize(84, 48);
    keys->addWidget(b, (n - 1) / 7, (n - 1) % 7);
    connect(b, &QPushButton::clicked, this, [this, n] { flavourTouched(n); });
    keys_ << b;
  }
  current_ = makeBox(QStringLiteral("Stextbox1"), QStringLiteral("目前口味"), 320);
  flavour_ = makeBox(QStringLiteral("Stextbox2"), QStringLiteral("現在口味"), 320);
  note_ = makeBox(QStringLiteral("Stextbox3"), QStringLiteral("價格說明"), 560);
  forms::FormLayout boxes;
  boxes.sections = {forms::Section{{},
                                   {{forms::Field::control(current_, current_->accessibleName())},
                                    {forms::Field::control(flavour_, flavour_->accessibleName())},
                                    {forms::Field::control(note_, note_->accessibleName())}}}};
  forms::FormBuilder(this).build(boxes);  // under the keys; the pad's own keys come below
  extra_ = new QGridLayout;
  extra_->setSpacing(3);
  body()->addLayout(extra_);

  struct K {
    const char *name, *caption;
    void (PadWindow::*fn)();
  };
  const K kKeys[] = {
      {"Scmdbtn29", "重置", &PadWindow::resetTouched},
      {"Scmdbtn30", "調整", &PadWindow::adjust},
      {"Scmdbtn1", "確定", &PadWindow::confirmTouched},
      {"Scmdbtn2", "取消", &PadWindow::cancelTouched},
  };
  bottomRow()->addStretch(1);
  for (const K& k : kKeys) {
    auto* b = new forms::CommandButton(QString::fromUtf8(k.caption), this);
    b->setObjectName(QString::fromLatin1(k.name));
    b->setMinimumSize(80, 40);
    // Touch keys: the keyboard's Enter presses none of them.
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoDefault(false);
    bottomRow()->addWidget(b);
    connect(b, &QPushButton::clicked, this, [this, fn = k.fn] { (this->*fn)(); });
    // The hook file is edited only where the site's adjust marker is.
    if (k.fn == &PadWindow::adjust)
      b->setVisible(QFileInfo::exists(QDir(frame::programFolder()).filePath(QStringLiteral("sysinit.set"))));
  }
}

QList<FlavourOption> PadWindow::hookOptions() const {
  QList<FlavourOption> out;
  for (int n = 1; n <= kFlavourKeys; ++n) {
    FlavourOption o;
    o.name = keys_[n - 1]->caption();
    o.surcharge = decimalOf(prop(QStringLiteral("pprice%1").arg(n)));
    out << o;
  }
  return out;
}

void PadWindow::prepareFlavourKeys(int priceDecimals) {
  const QList<FlavourOption> opts = hookOptions();
  for (int n = 1; n <= kFlavourKeys; ++n) {
    forms::CommandButton* b = keys_[n - 1];
    const FlavourOption& o = opts[n - 1];
    b->setToolTip(o.name);
    b->setText(pricedCaption(o.name, o.surcharge, priceDecimals).replace(QChar(13), QLatin1Char('\n')));
    b->setAccessibleName(o.name.trimmed().isEmpty() ? b->objectName() : o.name);
  }
}

void PadWindow::adjust() {
  if (!allows(forms::RightAdjust)) {
    frame::msgbox(QStringLiteral("W本功能未授權,請洽資訊管理人員"));
    return;
  }
  const QString name = scrPrg.trimmed().isEmpty() ? QStringLiteral("scr_") + objectName() : scrPrg.trimmed();
  const QString path = forms::hookFilePath(name);
  if (path.isEmpty()) {
    const QString shown = QDir(frame::programFolder()).filePath(QStringLiteral("prg/") + name);
    frame::msgbox(QStringLiteral("S欄位名稱調整檔(") + QDir::toNativeSeparators(shown) + QStringLiteral("),不存在"));
    return;
  }
  editHookFile(*this, path, QString::fromUtf8(masters::kMsgAdjustCompile),
               QStringLiteral("W調整程式") + QDir::toNativeSeparators(path) + QStringLiteral("有誤,請修正"));
}

// ---- FlavourPadWindow

FlavourPadWindow::FlavourPadWindow(const Decimal& unitPrice, const QString& currentRem, forms::FormSet* caller)
    : PadWindow(QString::fromUtf8(kPadCaption), caller), unitPrice_(unitPrice), currentRem_(currentRem) {}

void FlavourPadWindow::build() {
  PadWindow::build();
  auto label = [this](const QString& caption, int col) {
    auto* l = new QLabel(caption, this);
    l->setAccessibleName(caption);
    extraArea()->addWidget(l, 0, col, Qt::AlignRight);
    auto* e = new QLineEdit(this);
    e->setAccessibleName(caption);
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    e->setAlignment(Qt::AlignRight);
    extraArea()->addWidget(e, 0, col + 1);
    return e;
  };
  surcharge_ = label(QStringLiteral("附加價格"), 0);
  surcharge_->setObjectName(QStringLiteral("Stextbox4"));
  price_ = label(QStringLiteral("單品價格"), 2);
  price_->setObjectName(QStringLiteral("Stextbox5"));
}

void FlavourPadWindow::created() {
  setCondFlag(forms::EditState::Edit);
  dec_ = Decimals::fromSettings().price;
  prepareFlavourKeys(dec_);
  pad_ = std::make_unique<FlavourPad>(hookOptions(), unitPrice_, currentRem_, dec_);
  currentBox()->setText(currentRem_);
  show_();
}

void FlavourPadWindow::show_() {
  flavourBox()->setText(pad_->flavour());
  noteBox()->setText(QString(pad_->priceNote()).replace(QChar(13), QLatin1Char(' ')));
  surcharge_->setText(pad_->surcharge().toString(dec_));
  price_->setText(pad_->unitPrice().toString(dec_));
}

void FlavourPadWindow::flavourTouched(int n) {
  pad_->touch(n);
  show_();
}

void FlavourPadWindow::resetTouched() {
  pad_->reset();
  show_();
}

void FlavourPadWindow::confirmTouched() {
  result_ = pad_->confirm();
  release();
}

void FlavourPadWindow::cancelTouched() {
  result_ = FlavourPad::Result{};
  release();
}

FlavourPad::Result openFlavourPad(forms::FormSet* caller, const Decimal& unitPrice, const QString& currentRem) {
  FlavourPadWindow w(unitPrice, currentRem, caller);
  if (!w.start()) return {};
  if (caller) w.setUserRight(caller->userRight());
  w.exec();
  return w.result();
}

}  // namespace sp::pos
