/*
 * Shows the taste options as touch labels beside a strip of shortcuts that click the main window's
 * own keys. The constructor lays out the labels; prepare later takes the hook's names and prices
 * into a TastePanel, hides the unnamed labels and ties the shortcuts to their main keys. A touch
 * reads the bill's current line, lets the TastePanel work out the new values, writes them back and
 * brings the totals and the quantity panel up to date. prepare replaces the label texts it reads,
 * so billStarted and touch call it just while rules_ is null.
 */
#include "pos/widgets/tastepanelwidget.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "frame/settings/settingscatalog.h"
#include "platform/db/cursor.h"
#include "platform/text/big5.h"
#include "pos/orderingscreen.h"
#include "pos/screenkey.h"
#include "pos/widgets/flavourpad.h"
#include "pos/widgets/qtysetpanel.h"
#include "pos/widgets/tastelabel.h"

namespace sp::pos {

namespace {

// The shortcuts repeat the main window's keys of these captions.
constexpr const char* kCustomer = "客戶查詢";
constexpr const char* kExactCash = "現金結帳";
constexpr const char* kDrawer = "錢櫃";
constexpr const char* kQuickCash = "快速結帳";
constexpr const char* kTreat = "招待";
constexpr const char* kAllowance = "折讓";

}  // namespace

TastePanelWidget::TastePanelWidget(OrderingScreen& screen) : QFrame(&screen), screen_(screen) {
  setObjectName(QString::fromLatin1(kName));
  setAccessibleName(QString::fromLatin1(kName));
  setFrameShape(QFrame::StyledPanel);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(2, 2, 2, 2);
  row->addLayout(optionGrid(), 5);
  row->addLayout(shortcutKeys(), 2);
  // Ready for the first touch once the hook has named the options (New runs after it).
  connect(&screen, &OrderingScreen::billStarted, this, [this] {
    // A second run would take a finished caption for a name: "Ice" at 5 would be read back as
    // "Ice" with 5 below it, and the price would be added to the caption again.
    if (!rules_) prepare();
  });
  // The floating panel takes its spot from the treat key's position at that moment, so it is
  // placed again whenever the screen signals placed.
  connect(&screen, &OrderingScreen::placed, this, &TastePanelWidget::place);
}

// The twenty options, ten a row.
QGridLayout* TastePanelWidget::optionGrid() {
  auto* grid = new QGridLayout;
  // Kept because prepare moves the labels about in this grid once the names are known.
  grid_ = grid;
  grid->setSpacing(2);
  // Ten places a row however few options are named: a key keeps a key's width.
  for (int c = 0; c < 10; ++c) {
    grid->setColumnStretch(c, 1);
    grid->setColumnMinimumWidth(c, 48);
  }
  for (int n = 1; n <= kTasteOptions; ++n) {
    auto* l = new TasteLabel(this);
    l->setObjectName(QStringLiteral("Slabel%1").arg(n));
    l->setAccessibleName(l->objectName());
    // Option 1 goes to row 0, column 0, option 10 to row 0, column 9, and option 11 starts row 1.
    grid->addWidget(l, (n - 1) / 10, (n - 1) % 10);
    connect(l, &TasteLabel::touched, this, [this, n] { touch(n); });
    options_ << l;
  }
  return grid;
}

// The screen's keys the strip repeats, three a row.
QGridLayout* TastePanelWidget::shortcutKeys() {
  auto* keys = new QGridLayout;
  keys->setSpacing(2);
  struct K {
    const char *name, *caption;
    std::function<void()> fn;
  };
  const QList<K> kKeys = {
      {"Scmdbtn1", kCustomer,
       [this] {
         // An open quantity panel is closed first, without applying its entry, so that it does not
         // stay open over the customer query.
         hideQuantityPanel();
         press(QString::fromUtf8(kCustomer));
       }},
      {"Scmdbtn2", kExactCash, [this] { press(QString::fromUtf8(kExactCash)); }},
      {"Scmdbtn3", kDrawer, [this] { press(QString::fromUtf8(kDrawer)); }},
      {"Scmdbtn4", kQuickCash, [this] { press(QString::fromUtf8(kQuickCash)); }},
      {"Scmdbtn5", kTreat,
       [this] {
         if (!screen_.checkPriceRight()) return;
         press(QString::fromUtf8(kTreat));
       }},
      {"Scmdbtn6", kAllowance,
       [this] {
         // The right is asked before anything else happens: a refusal leaves the quantity panel
         // open and the main key unpressed.
         if (!screen_.checkPriceRight()) return;
         hideQuantityPanel();
         press(QString::fromUtf8(kAllowance));
       }},
  };
  int i = 0;
  for (const K& k : kKeys) {
    const QString caption = QString::fromUtf8(k.caption);
    auto* b = new QPushButton(caption, this);
    b->setObjectName(QString::fromLatin1(k.name));
    b->setAccessibleName(caption);
    // A click leaves the focus where it was on the ordering screen.
    b->setFocusPolicy(Qt::NoFocus);
    b->setMinimumHeight(34);
    keys->addWidget(b, i / 3, i % 3);
    ++i;
    // The function is copied into the connection, because the list it comes from is gone when this
    // method returns.
    connect(b, &QPushButton::clicked, this, [fn = k.fn] { fn(); });
    shortcuts_ << b;
  }
  return keys;
}

TasteLabel* TastePanelWidget::option(int n) const { return n >= 1 && n <= options_.size() ? options_[n - 1] : nullptr; }

QPushButton* TastePanelWidget::shortcut(const QString& caption) const {
  for (QPushButton* b : shortcuts_)
    if (b->accessibleName() == caption) return b;
  return nullptr;
}

void TastePanelWidget::prepare() {
  const int dec = screen_.bill().decimals().price;
  QList<TasteOption> opts;
  for (int n = 1; n <= kTasteOptions; ++n) {
    TasteOption o;
    o.name = options_[n - 1]->text();
    // A hook may also name an option through the screen's taste caption property.
    if (o.name.trimmed().isEmpty()) o.name = screen_.prop(QStringLiteral("ptaste%1").arg(n)).toString();
    o.price = decimalOf(screen_.prop(QStringLiteral("pprice%1").arg(n)));
    opts << o;
  }
  rules_ = std::make_unique<TastePanel>(opts, dec);
  // Only the options the hook named stand on the panel, side by side from the first place;
  // with none named the panel stays away and the screen keeps its height.
  int shown = 0;
  for (int n = 1; n <= kTasteOptions; ++n) {
    TasteLabel* l = options_[n - 1];
    l->setToolTip(opts[n - 1].name);
    // The rule separates name and price by a carriage return; the label needs a line feed to break
    // there.
    l->setText(rules_->caption(n).replace(QChar(13), QLatin1Char('\n')));
    const bool named = !opts[n - 1].name.trimmed().isEmpty();
    l->setAccessibleName(named ? opts[n - 1].name : l->objectName());
    // Each label leaves its old cell before the named ones are set again without gaps: with
    // options 1, 3 and 12 named, they stand in columns 0, 1 and 2 of the first row. The touch
    // connection keeps the option's own number, so label 12 still adds option 12.
    grid_->removeWidget(l);
    if (named) grid_->addWidget(l, shown / 10, shown % 10);
    l->setVisible(named);
    shown += named ? 1 : 0;
  }
  anyOption_ = shown > 0;
  setVisible(anyOption_);
  for (QPushButton* b : shortcuts_) followKey(b, b->accessibleName());
  floating_ = frame::setting::posStyle() == frame::setting::PosStyle::DrinkShop;
  place();
}

void TastePanelWidget::followKey(QPushButton* mine, const QString& caption) {
  QPushButton* main = screen_.key(caption);
  // A shortcut whose caption has no key on the main window is disabled.
  mine->setEnabled(main && main->isEnabled());
  // The state is copied at each call, but the connection is made once for a main key; mirrors_
  // remembers which keys have theirs.
  if (auto* k = qobject_cast<ScreenKey*>(main); k && !mirrors_.contains(k)) {
    mirrors_.insert(k, mine);
    connect(k, &ScreenKey::enabledChanged, mine, &QPushButton::setEnabled);
  }
}

void TastePanelWidget::place() {
  // Both flags are set in prepare, so a placed signal before that does nothing. Outside the
  // beverage-shop style the panel stays in its layout.
  if (!floating_ || !anyOption_) return;
  QPushButton* treat = screen_.key(QString::fromUtf8(kTreat));
  if (!treat) return;
  // The panel has to leave the layout, which would otherwise move it back at its next pass. From
  // then on nothing else sizes it, hence the resize to its own hint.
  if (QWidget* p = parentWidget(); p && p->layout()) p->layout()->removeWidget(this);
  resize(sizeHint());
  // The key may sit inside nested widgets, so its corner is translated to the screen's
  // coordinates; raise then puts the panel above the key.
  move(treat->mapTo(&screen_, QPoint(0, 0)));
  raise();
  show();
}

void TastePanelWidget::press(const QString& caption) {
  // Going through the main key's click runs whatever is connected to it, and a disabled key stays
  // without effect.
  if (QPushButton* k = screen_.key(caption); k && k->isEnabled()) k->click();
}

void TastePanelWidget::hideQuantityPanel() {
  if (auto* q = screen_.findChild<QtySetPanel*>(QStringLiteral("qtyset"))) q->closeWithoutApplying();
}

void TastePanelWidget::touch(int n) {
  // A touch may come before a bill has started; the options are then read now.
  if (!rules_) prepare();
  OrderBill& bill = screen_.bill();
  const int row = bill.currentRow();
  if (row < 0 || row >= bill.lineCount()) {
    // No current line: the first becomes current and nothing else changes.
    if (bill.lineCount() > 0) bill.setCurrentRow(0);
    screen_.parts().quantityPanel->reload();
    return;
  }
  db::Cursor& l = bill.lines();
  TastePanel::Line line{l.text(QStringLiteral("rem")), l.text(QStringLiteral("rem2")),
                        l.num(QStringLiteral("saleprice"))};
  const TastePanel::Line out = rules_->touch(line, n);
  l.setValue(QStringLiteral("rem"), out.rem);
  l.setValue(QStringLiteral("rem2"), out.rem2);
  l.setValue(QStringLiteral("saleprice"), out.price);
  // The bill is told of the edit after the three values are in the line, and the totals follow
  // from that.
  bill.lineEdited(row);
  screen_.billtotals();
  // The same line is made current again, so that a further touch adds to it.
  bill.setCurrentRow(row);
  screen_.parts().quantityPanel->reload();
}

}  // namespace sp::pos
