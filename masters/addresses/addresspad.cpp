/*
 * Puts an address together from picks and key presses and hands it back as one string. Both routes
 * end in append: pressKey passes it a character, pickLevel the name of a node chosen through
 * pickFrom. pickLevel also keeps the county and township codes, which serve as parents for the
 * level below, and the latest postal number. OK joins postal number and text into the key value
 * that answer() returns, while quit sets an empty one.
 */
#include "masters/addresses/addresspad.h"
#include "masters/addresses/citypicker.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <array>

#include "forms/framework/controls/support.h"
#include "forms/framework/screens/formlayout.h"
#include "forms/framework/search/pickers.h"
#include "frame/menus/screens.h"
#include "frame/messages/msgbox.h"
#include "masters/reflists/listcelldelegate.h"
#include "platform/db/cursor.h"
#include "platform/db/values.h"
#include "platform/text/big5.h"

namespace sp::masters {

using address_windows::pickFrom;

AddressPad::AddressPad(forms::FormSet* caller)
    : forms::FormSet(QStringLiteral("getaddr"), QStringLiteral("地址輸入法"), caller) {
  setModal(true);
}

QStringList AddressPad::keys() {
  return QStringLiteral(
             "縣 市 鄉 鎮 區 村 里 街 路 段 巷 弄 號 樓 室 一 二 三 四 五 六 七 八 九 十 佰 仟 "
             "0 1 2 3 4 5 6 7 8 9 之 零 拾 萬")
      .split(QLatin1Char(' '));
}

bool AddressPad::setup() {
  ensureAddressTree(database());
  return true;
}

void AddressPad::build() {
  text_ = new QLineEdit(this);
  text_->setObjectName(QStringLiteral("Text1"));
  text_->setMinimumWidth(420);
  // The address over its three level pickers; the key pad below is the pad's own grid.
  forms::FormLayout form;
  form.atTop = true;
  form.sections = {forms::Section{{}, {{forms::Field::control(text_, QStringLiteral("地址"))}}}};
  const std::pair<const char*, Level> levelButtons[] = {
      {"縣   市", County}, {"鄉鎮市區", Township}, {"路 村 街", Road}};
  // The builder fills these pointers through into(), so the array has to outlive build() and may
  // be read only after it.
  std::array<forms::CommandButton*, 3> levels{};
  int n = 0;
  for (const auto& [caption, level] : levelButtons) {
    form.commands << forms::SideButton(QStringLiteral("Level%1").arg(n + 1), QString::fromUtf8(caption), {}, {},
                                       [this, l = level] { pickLevel(l); })
                         .into(&levels[n]);
    ++n;
  }
  forms::FormBuilder(this).build(form);
  for (forms::CommandButton* b : levels) b->setMinimumWidth(100);
  makeKeyPad();
  bottomRow()->addStretch(1);
  auto [ok, quit] = forms::addConfirmQuit(this, bottomRow());
  connect(ok, &QPushButton::clicked, this, [this] {
    // The key value must be set before the window is released, because the caller reads it once
    // exec returns. The padding goes first: a postal_ of "100  " puts "100" directly in front of
    // the text.
    setKeyValue(QString(postal_).remove(QLatin1Char(' ')) + text_->text());
    release();
  });
  connect(quit, &QPushButton::clicked, this, [this] {
    setKeyValue(QString());
    release();
  });
  setCondFlag(forms::EditState::Edit);
}

// Rows of keys: the address words, the Chinese numerals, the digits and the rest.
void AddressPad::makeKeyPad() {
  auto* keyPad = new QWidget(this);
  keyPad->setObjectName(QStringLiteral("keys"));
  auto* pad = new QGridLayout(keyPad);
  pad->setContentsMargins(0, 0, 0, 0);
  pad->setSpacing(3);
  const QStringList all = keys();
  // Row r holds the keys from rowStart[r] up to but not including rowStart[r + 1]: 15, 12, 10 and
  // 4 of them, 41 in all. A key added to keys() has to move these bounds too, or it gets no button
  // or lands in the wrong row.
  const int rowStart[] = {0, 15, 27, 37, 41};
  for (int r = 0; r < 4; ++r) {
    for (int i = rowStart[r]; i < rowStart[r + 1]; ++i) {
      auto* b = new forms::CommandButton(all[i], this);
      b->setObjectName(QStringLiteral("Key%1").arg(i + 1));
      b->setAccessibleName(all[i]);
      b->setFixedSize(34, 30);
      // Clicking a key must not take the keyboard focus away from the text box.
      b->setFocusPolicy(Qt::NoFocus);
      connect(b, &QPushButton::clicked, this, [this, ch = all[i]] { pressKey(ch); });
      pad->addWidget(b, r, i - rowStart[r]);
    }
  }
  body()->addWidget(keyPad, 0, Qt::AlignLeft);
}

void AddressPad::append(const QString& s) {
  // Blanks at both ends are dropped first, so the new piece joins the address without a gap.
  text_->setText(text_->text().trimmed() + s);
  text_->setFocus();
  text_->setCursorPosition(int(text_->text().size()));
}

void AddressPad::pressKey(const QString& ch) { append(ch); }

// A county is asked for with an empty parent, a township below county_ and a road below township_.
// A cancelled or failed pick changes none of the stored codes and only returns the cursor to the
// end of the text.
void AddressPad::pickLevel(Level level) {
  QString parent;
  if (level == Township) parent = county_;
  if (level == Road) parent = township_;
  const QString answer = pickFrom(this, parent);
  if (!forms::isNoShow(answer)) {
    const AddressNode n = parseAddressPick(answer);
    // A node without a postal number leaves the earlier one standing, so a road with a blank
    // areano keeps that of its township.
    if (!n.areano.trimmed().isEmpty()) postal_ = text::big5Pad(n.areano, 5);
    if (level == County) county_ = n.serno;
    if (level == Township) township_ = n.serno;
    append(text::rtrim(n.name));
    return;
  }
  text_->setFocus();
  text_->setCursorPosition(int(text_->text().size()));
}

}  // namespace sp::masters
