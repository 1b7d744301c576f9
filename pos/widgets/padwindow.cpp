/*
 * Builds the part common to the pads: the flavour keys, three read-only boxes, an area for a pad's
 * own controls and the row of command keys. What a touch means is left to the derived class, which
 * is reached through the virtual touch functions. Captions and surcharges come from outside as key
 * captions and pprice properties; hookOptions() collects them and prepareFlavourKeys() writes them
 * back as the texts to show. The build must come first, since both work on the keys it creates.
 */
#include "pos/widgets/padwindow.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "forms/framework/controls/buttons.h"
#include "forms/framework/screens/formlayout.h"
#include "forms/framework/screens/hook.h"
#include "frame/messages/msgbox.h"
#include "frame/settings/globals.h"
#include "masters/adjustwindow.h"
#include "platform/text/big5.h"
#include "pos/parts/fixtures.h"
#include "pos/rules/orderbill.h"

namespace sp::pos {

PadWindow::PadWindow(const QString& caption, forms::FormSet* caller)
    : forms::FormSet(QString::fromLatin1(kPadForm), caption, caller) {
  // Modal and centred, no maximise, minimise or close box.
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
  setModal(true);
  // hookOptions() reads a surcharge for every key, so each property exists from the start with
  // zero, which stands for a flavour without a surcharge.
  for (int n = 1; n <= kFlavourKeys; ++n)
    declareProperty(QStringLiteral("pprice%1").arg(n), QVariant::fromValue(Decimal()));
}

forms::CommandButton* PadWindow::flavourKey(int n) const {
  // Before build() the list is empty, so every number gives null then, as one out of range does
  // later.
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
    // The numbering is shifted by two because Scmdbtn1 and Scmdbtn2 are the confirm and cancel
    // keys: flavour 1 is Scmdbtn3, flavour 26 is Scmdbtn28.
    b->setObjectName(QStringLiteral("Scmdbtn%1").arg(n + 2));
    b->setAccessibleName(b->objectName());
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoDefault(false);
    b->setMinimumSize(84, 48);
    // Seven keys a row: flavour 9 lands in row 1, column 1.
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
  // A derived build() places its controls in this grid, so it has to call this build() before it
  // uses extraArea().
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
    // A call through a pointer to a virtual member still reaches the derived class's override, so
    // one table serves every pad.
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
    // The property is paired with the key by number: pprice3 is the surcharge of the third key.
    o.surcharge = decimalOf(prop(QStringLiteral("pprice%1").arg(n)));
    out << o;
  }
  return out;
}

void PadWindow::prepareFlavourKeys(int priceDecimals) {
  // All options are read before the first key's text is changed, so the loop works from the
  // captions as they were set.
  const QList<FlavourOption> opts = hookOptions();
  for (int n = 1; n <= kFlavourKeys; ++n) {
    forms::CommandButton* b = keys_[n - 1];
    const FlavourOption& o = opts[n - 1];
    b->setToolTip(o.name);
    // The priced caption separates name and surcharge with character 13; a button needs a newline
    // to show them on two lines.
    b->setText(pricedCaption(o.name, o.surcharge, priceDecimals).replace(QChar(13), QLatin1Char('\n')));
    // A key without a name falls back to its object name, so it can still be told apart by
    // accessible name.
    b->setAccessibleName(o.name.trimmed().isEmpty() ? b->objectName() : o.name);
  }
}

void PadWindow::adjust() {
  // The right is tested at the moment of the touch, whether or not the key is visible.
  if (!allows(forms::RightAdjust)) {
    frame::msgbox(QStringLiteral("W本功能未授權,請洽資訊管理人員"));
    return;
  }
  // A script name set on the form wins; otherwise the name is derived from the form's object name.
  const QString name = scrPrg.trimmed().isEmpty() ? QStringLiteral("scr_") + objectName() : scrPrg.trimmed();
  const QString path = forms::hookFilePath(name);
  if (path.isEmpty()) {
    // No file was found, so the message names the place under the program folder where one would
    // be expected.
    const QString shown = QDir(frame::programFolder()).filePath(QStringLiteral("prg/") + name);
    frame::msgbox(QStringLiteral("S欄位名稱調整檔(") + QDir::toNativeSeparators(shown) + QStringLiteral("),不存在"));
    return;
  }
  editHookFile(*this, path, QString::fromUtf8(masters::kMsgAdjustCompile),
               QStringLiteral("W調整程式") + QDir::toNativeSeparators(path) + QStringLiteral("有誤,請修正"));
}

}  // namespace sp::pos
