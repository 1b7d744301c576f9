#include "pos/orderingscreen.h"

#include <QAction>
#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QShortcut>
#include <QStatusBar>
#include <QTableView>
#include <QTime>
#include <QTimer>
#include <QVBoxLayout>

#include "forms/framework/controls/support.h"
#include "forms/framework/inputs/goodstile.h"
#include "forms/framework/screens/formlayout.h"
#include "frame/messages/msgbox.h"
#include "frame/procedures/format.h"
#include "frame/settings/globals.h"
#include "frame/settings/settingscatalog.h"
#include "invoice/invoicenumbers.h"
#include "masters/catalogue/catalogue.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/db/values.h"
#include "platform/text/big5.h"
#include "platform/ui/placement.h"
#include "pos/mainwindowstate.h"
#include "pos/parts/fixtures.h"
#include "pos/parts/parts.h"
#include "pos/rules/checkout.h"
#include "pos/rules/newbill.h"
#include "pos/rules/screensetup.h"
#include "pos/screenkey.h"
#include "pos/tillsessionnow.h"
#include "pos/widgets/orderlinesmodel.h"

namespace sp::pos {

namespace {

const QString kBlankInput = QString(25, QLatin1Char(' '));

int columnsOf(KeyArea a) {
  switch (a) {
    case KeyArea::Keypad: return 4;
    case KeyArea::Line: return 2;
    case KeyArea::Function: return 4;
    case KeyArea::Paging: return 4;
    case KeyArea::Checkout: return 3;
    case KeyArea::Exit: return 1;
  }
  return 4;
}

// The keypad's own keys in a calculator's places (row, column, rows); 確認 stands three rows high.
struct KeypadPlace {
  int row, col, rows;
};
const QHash<QString, KeypadPlace>& keypadPlaces() {
  static const QHash<QString, KeypadPlace> places = {
      {QStringLiteral("key7"), {0, 0, 1}},  {QStringLiteral("key8"), {0, 1, 1}},
      {QStringLiteral("key9"), {0, 2, 1}},  {QStringLiteral("keyclear"), {0, 3, 1}},
      {QStringLiteral("key4"), {1, 0, 1}},  {QStringLiteral("key5"), {1, 1, 1}},
      {QStringLiteral("key6"), {1, 2, 1}},  {QStringLiteral("keyenter"), {1, 3, 3}},
      {QStringLiteral("key1"), {2, 0, 1}},  {QStringLiteral("key2"), {2, 1, 1}},
      {QStringLiteral("key3"), {2, 2, 1}},  {QStringLiteral("key0"), {3, 0, 1}},
      {QStringLiteral("key00"), {3, 1, 1}},
  };
  return places;
}

// The line grid: it says when it takes the focus (the quantity panel closes then).
class LinesView : public QTableView {
 public:
  using QTableView::QTableView;
  std::function<void()> focused;

 protected:
  void focusInEvent(QFocusEvent* e) override {
    if (focused) focused();
    QTableView::focusInEvent(e);
  }
};

}  // namespace

OrderingScreen::OrderingScreen(QWidget* parent)
    : forms::FormSet(QString::fromLatin1(kName), QStringLiteral("前台收銀管理系統"), parent),
      mainWindow_(std::make_unique<MainWindowState>()) {
  // What the hook Scr_output3 may set, with the defaults a site without one gets.
  for (int n = 1; n <= 5; ++n) {
    declareProperty(QStringLiteral("pthno%1").arg(n), QString());
    declareProperty(QStringLiteral("pthname%1").arg(n), QString());
  }
  declareProperty(QStringLiteral("pshowpic"), false);
  declareProperty(QStringLiteral("pshowpri"), false);
  declareProperty(QStringLiteral("pttemp"), QString());
  declareProperty(QStringLiteral("preclineno"), 0);
  declareProperty(QStringLiteral("pboxport"), 1);
  declareProperty(QStringLiteral("pdispport"), 0);
  declareProperty(QStringLiteral("pportname"), QStringLiteral("lpt1"));
  declareProperty(QStringLiteral("pspeak_welcome"), QStringLiteral("zqwel.wav"));
  declareProperty(QStringLiteral("pspeak_thank"), QStringLiteral("zqthank.wav"));
  declareProperty(QStringLiteral("pspeak_enable"), false);
  declareProperty(QStringLiteral("ppaymark"), false);
  declareProperty(QStringLiteral("pshowrecp"), false);
  for (int n = 1; n <= 20; ++n) {
    declareProperty(QStringLiteral("ptaste%1").arg(n), QString());
    declareProperty(QStringLiteral("pprice%1").arg(n), QVariant::fromValue(Decimal(0)));
  }
}

OrderingScreen::~OrderingScreen() = default;

db::Cursor& OrderingScreen::header() const { return bill_->header(); }
db::Cursor& OrderingScreen::lines() const { return bill_->lines(); }

bool OrderingScreen::setup() {
  QString err;
  db::Cursor* head = ws().openEmpty(QStringLiteral("outp_v"), db::Buffering::Row, &err);
  if (!head) {
    qWarning("output3: %s", qPrintable(err));
    frame::msgbox(database().withReason(QStringLiteral("W資料表無法開啟:outp_v")));
    return false;
  }
  ownAlias(head->alias());
  db::Cursor* items = ws().openEmpty(QStringLiteral("opitem_v"), db::Buffering::Table, &err);
  if (!items) {
    qWarning("output3: %s", qPrintable(err));
    frame::msgbox(database().withReason(QStringLiteral("W資料表無法開啟:opitem_v")));
    return false;
  }
  ownAlias(items->alias());
  select(QStringLiteral("outp_v"));
  forms::setDecimalVariables();
  bill_ = std::make_unique<OrderBill>(database(), *head, *items, this);
  connect(bill_.get(), &OrderBill::fieldChanged, this, &OrderingScreen::fieldChanged);
  connect(bill_.get(), &OrderBill::totalsChanged, this, [this] {
    const Totals t = bill_->totals();
    const Decimals d = bill_->decimals();
    setBoxText(QStringLiteral("Getkey6"), t.amount.toString(d.amount));
    setBoxText(QStringLiteral("Getkey7"), t.tax.toString(d.amount));
    setBoxText(QStringLiteral("Stextbox3"), t.total.toString(d.amount));
    setBoxText(QStringLiteral("Stextbox8"), QString::number(t.lines));
    setBoxText(QStringLiteral("Stextbox9"), t.qty.toString(d.qty));
  });
  return true;
}

QLineEdit* OrderingScreen::shownBox(const QString& name, const QString& caption) {
  auto* e = new QLineEdit(this);
  e->setObjectName(name);
  e->setReadOnly(true);
  e->setFocusPolicy(Qt::NoFocus);
  e->setAccessibleName(caption);
  boxes_.insert(name, e);
  return e;
}

void OrderingScreen::buildBoxes() {
  // Three rows of six shown boxes; a column's boxes are as wide as the widest of them.
  struct B {
    const char *name, *label, *field;
    int bytes;
  };
  static const B kBoxes[3][6] = {
      {{"Fgetkey1", "帳單單號", "tradeno", 10},
       {"Getkey1", "日期", "tradedate", 12},
       {"Getkey2", "時間", "tradetime", 14},
       {"Getkey9", "收銀", "salesno", 10},
       {"Getkey8", "機台", "stno", 10},
       {"Getkey13", "班別", "schno", 8}},
      {{"Fgetkey2", "客戶代號", "ctmno", 10},
       {"Getkey4", "客戶名稱", "", 12},
       {"Getkey5", "統一編號", "idno", 14},
       {"Getkey14", "目前未收", "", 10},
       {"Getkey15", "點數", "", 10},
       {"Getkey16", "預收", "", 8}},
      {{"Getkey3", "桌號", "deskno", 10},
       {"Getkey12", "用餐", "sendtype", 12},
       {"Getkey17", "送貨地址", "addresss", 14},
       {"Getkey10", "發票號碼", "recpno", 10},
       {"Getkey18", "發票", "", 10},
       {"Getkey11", "稅別", "", 8}},
  };
  forms::Section head;
  const QFontMetrics fm = fontMetrics();
  for (const auto& row : kBoxes) {
    forms::Row r;
    for (const B& b : row) {
      QLineEdit* e = shownBox(QString::fromLatin1(b.name), QString::fromUtf8(b.label));
      e->setFixedWidth(forms::FormBuilder::boxWidth(fm, b.bytes));
      if (*b.field) boxField_.insert(e->objectName(), QString::fromLatin1(b.field));
      r << forms::Field::control(e, QString::fromUtf8(b.label));
    }
    head.rows << r;
  }
  QWidget* area = forms::FormBuilder(this).buildFields({head});
  area->setObjectName(QStringLiteral("headerArea"));
  static_cast<QGridLayout*>(area->layout())->setVerticalSpacing(2);
  body()->addWidget(area);
  showInvoiceBox(false);
  // With typed bill numbers the cashier types the number into its box (the blanks around it go).
  connect(box(QStringLiteral("Fgetkey1")), &QLineEdit::textEdited, this,
          [this](const QString& t) { bill_->setField(QStringLiteral("tradeno"), t.trimmed()); });
}

void OrderingScreen::showInvoiceBox(bool on) {
  QLineEdit* e = box(QStringLiteral("Getkey18"));
  e->setVisible(on);
  e->parentWidget()->setVisible(on);  // with its caption
}

// The screen: the header boxes, the catalogue at the left and the bill at the right, the taste
// strip at the foot; then the keys and the parts.
void OrderingScreen::build() {
  body()->setContentsMargins(4, 4, 4, 4);
  buildBoxes();
  auto* middle = new QHBoxLayout;
  body()->addLayout(middle, 1);
  middle->addLayout(catalogueColumn(), 3);
  middle->addLayout(billColumn(), 2);
  // The taste panel's strip across the foot of the screen.
  tasteArea_ = new QHBoxLayout;
  body()->addLayout(tasteArea_);

  panelHost_ = this;
  buildKeys();
  buildFixtures();
  installParts(*this);
}

QGridLayout* OrderingScreen::keyArea(KeyArea area, int spacing) {
  auto* g = new QGridLayout;
  if (spacing >= 0) g->setSpacing(spacing);
  areas_.insert(area, g);
  return g;
}

// The tabs, the thirty tiles, the paging keys and, under the catalogue, the function keys (the
// line grid keeps the height for its lines).
QVBoxLayout* OrderingScreen::catalogueColumn() {
  auto* left = new QVBoxLayout;
  left->addLayout(catalogueTabs());
  left->addLayout(catalogueTiles(), 1);
  left->addLayout(keyArea(KeyArea::Paging));
  left->addLayout(keyArea(KeyArea::Function, 2));
  return left;
}

QHBoxLayout* OrderingScreen::catalogueTabs() {
  auto* tabRow = new QHBoxLayout;
  for (int n = 1; n <= 5; ++n) {
    auto* t = new QPushButton(this);
    t->setObjectName(QStringLiteral("M%1").arg(n));
    t->setFocusPolicy(Qt::NoFocus);
    t->setMinimumHeight(34);
    // Named by the page it opens, once the catalogue has put one on it.
    t->setEnabled(false);
    tabRow->addWidget(t, 1);
    tabs_ << t;
  }
  return tabRow;
}

QGridLayout* OrderingScreen::catalogueTiles() {
  auto* tileArea = new QGridLayout;
  tileArea->setSpacing(3);
  // Slot n stands where the catalogue setup puts it: row (n - 1) / 5 + 1, column (n - 1) % 5 + 1.
  for (int n = 0; n < masters::kCatalogSlots; ++n) {
    auto* tile = new forms::GoodsTile(this);
    tile->setObjectName(QStringLiteral("Thobj%1").arg(n + 1));
    tile->setMinimumSize(80, 60);
    // Hidden while a payment panel is open, the tiles keep their place.
    QSizePolicy policy = tile->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    tile->setSizePolicy(policy);
    tileArea->addWidget(tile, n / masters::kCatalogColumns, n % masters::kCatalogColumns);
    tiles_ << tile;
    connect(tile, &forms::GoodsTile::touched, this,
            [this](const QString& code) { parts_.adding->addGoods(code, true); });
  }
  tileArea->addWidget(catalogueHintLabel(), 0, 0, masters::kCatalogRows, masters::kCatalogColumns);
  return tileArea;
}

// An empty catalogue says what the cashier can do instead of showing blank keys.
QLabel* OrderingScreen::catalogueHintLabel() {
  emptyHint_ = new QLabel(this);
  emptyHint_->setObjectName(QStringLiteral("catalogueHint"));
  emptyHint_->setAlignment(Qt::AlignCenter);
  emptyHint_->setWordWrap(true);
  emptyHint_->setAttribute(Qt::WA_TransparentForMouseEvents);
  emptyHint_->setStyleSheet(
      QStringLiteral("QLabel { background: palette(base); border: 1px solid palette(mid);"
                     " padding: 16px; font-size: 16px; }"));
  emptyHint_->hide();
  return emptyHint_;
}

// The line grid, the totals, the counts, the last line, the input, the keypad with the line keys
// and the checkout keys.
QVBoxLayout* OrderingScreen::billColumn() {
  auto* right = new QVBoxLayout;
  right->addWidget(linesGrid(), 1);
  buildGrid();
  right->addLayout(totalsRow());
  right->addLayout(countsRow());
  right->addLayout(lastLineRow());
  right->addLayout(entryRow());
  auto* keys = new QHBoxLayout;
  // Wide enough for the line keys' captions ("單品折扣%").
  keys->addLayout(keyArea(KeyArea::Keypad, 2), 3);
  keys->addLayout(keyArea(KeyArea::Line, 2), 2);
  right->addLayout(keys);
  auto* bottom = new QHBoxLayout;
  bottom->addLayout(keyArea(KeyArea::Checkout, 2), 3);
  bottom->addLayout(keyArea(KeyArea::Exit, 2), 1);
  right->addLayout(bottom);
  return right;
}

QTableView* OrderingScreen::linesGrid() {
  model_ = new OrderLinesModel(*bill_, this);
  grid_ = new LinesView(this);
  grid_->setObjectName(QStringLiteral("Xbrowse1"));
  grid_->setAccessibleName(QStringLiteral("Xbrowse1"));
  grid_->setModel(model_);
  grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  grid_->verticalHeader()->hide();
  grid_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
  grid_->setMinimumHeight(100);
  grid_->setColumnWidth(0, 40);
  grid_->setColumnWidth(2, 56);
  grid_->setColumnWidth(3, 64);
  grid_->setColumnWidth(4, 40);
  grid_->setColumnWidth(5, 70);
  return grid_;
}

// 小計, 稅金 and the large TOTAL, each box bound to its field.
QGridLayout* OrderingScreen::totalsRow() {
  auto* totals = new QGridLayout;
  QFont big = font();
  big.setPointSize(big.pointSize() + 6);
  big.setBold(true);
  const struct {
    const char *name, *label, *field;
  } kTotals[] = {{"Getkey6", "小計", "amount"}, {"Getkey7", "稅金", "tax"}, {"Stextbox3", "TOTAL:", "tamount"}};
  int col = 0;
  for (const auto& t : kTotals) {
    totals->addWidget(new QLabel(QString::fromUtf8(t.label), this), 0, col * 2);
    QLineEdit* e = shownBox(QString::fromLatin1(t.name), QString::fromUtf8(t.label));
    e->setAlignment(Qt::AlignRight);
    if (col == 2) e->setFont(big);
    totals->addWidget(e, 0, col * 2 + 1);
    boxField_.insert(e->objectName(), QString::fromLatin1(t.field));
    ++col;
  }
  return totals;
}

// 項目, 總數 and the clock.
QGridLayout* OrderingScreen::countsRow() {
  auto* counts = new QGridLayout;
  const struct {
    const char *name, *label;
  } kCounts[] = {{"Stextbox8", "項目:"}, {"Stextbox9", "總數:"}, {"Stextbox7", "時間:"}};
  int col = 0;
  for (const auto& c : kCounts) {
    counts->addWidget(new QLabel(QString::fromUtf8(c.label), this), 0, col * 2);
    counts->addWidget(shownBox(QString::fromLatin1(c.name), QString::fromUtf8(c.label)), 0, col * 2 + 1);
    ++col;
  }
  return counts;
}

// The line last touched reads "項次 4  招牌牛肉麵 X 1": the one "X" stands before the quantity,
// so the line number is never read as a count.
QHBoxLayout* OrderingScreen::lastLineRow() {
  auto* last = new QHBoxLayout;
  last->addWidget(new QLabel(QStringLiteral("項次"), this));
  QLineEdit* lineNo = shownBox(QStringLiteral("Stextbox2"), QStringLiteral("Stextbox2"));
  lineNo->setAlignment(Qt::AlignRight);
  last->addWidget(lineNo, 1);
  last->addWidget(shownBox(QStringLiteral("Stextbox1"), QStringLiteral("Stextbox1")), 4);
  last->addWidget(new QLabel(QStringLiteral("X"), this));
  QLineEdit* qty = shownBox(QStringLiteral("Stextbox10"), QStringLiteral("Stextbox10"));
  qty->setAlignment(Qt::AlignRight);
  last->addWidget(qty, 1);
  return last;
}

// The entry-mode box, the input box and 修改數量.
QHBoxLayout* OrderingScreen::entryRow() {
  auto* entry = new QHBoxLayout;
  mode_ = shownBox(QStringLiteral("Stextbox5"), QStringLiteral("Stextbox5"));
  input_ = new QLineEdit(this);
  input_->setObjectName(QStringLiteral("Stextbox4"));
  input_->setAccessibleName(QStringLiteral("Stextbox4"));
  // Enter or Tab on the keyboard (a scanner's end) leaves the input box: the mode's leaving
  // action, and the box keeps the focus.
  auto* leave = new QAction(input_);
  leave->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter), QKeySequence(Qt::Key_Tab)});
  leave->setShortcutContext(Qt::WidgetShortcut);
  connect(leave, &QAction::triggered, this, [this] {
    parts_.keypad->enter(false);
    focusInput();
  });
  input_->addAction(leave);
  boxes_.insert(input_->objectName(), input_);
  entry->addWidget(mode_, 1);
  entry->addWidget(input_, 2);
  auto* qtyKey = new QPushButton(QStringLiteral("修改數量<F3>"), this);
  qtyKey->setObjectName(QStringLiteral("Scmdbtn5"));
  qtyKey->setAccessibleName(QStringLiteral("修改數量<F3>"));
  qtyKey->setFocusPolicy(Qt::NoFocus);
  connect(qtyKey, &QPushButton::clicked, this, [this] {
    clearInput();
    focusInput();
  });
  entry->addWidget(qtyKey);
  return entry;
}

void OrderingScreen::buildKeys() {
  static const char* const kDigits[] = {"7", "8", "9", "4", "5", "6", "1", "2", "3", "0", "00"};
  for (const char* d : kDigits) {
    const QString digit = QString::fromLatin1(d);
    addKey(KeyArea::Keypad, QStringLiteral("key") + digit, digit, [this, digit] {
      setInputText(inputText() + digit);
      focusInput();
    });
  }
  addKey(KeyArea::Keypad, QStringLiteral("keyenter"), QStringLiteral("確認"), [this] {
    parts_.keypad->enter(true);
    focusInput();
  });
  addKey(KeyArea::Keypad, QStringLiteral("keyclear"), QStringLiteral("清除"), [this] {
    clearInput();
    focusInput();
  });
  addKey(KeyArea::Exit, QStringLiteral("exitbtn"), QStringLiteral("離開"), [this] { exitScreen(); });
}

void OrderingScreen::created() {
  // Form1: the hook has run.
  showInvoiceBox(prop(QStringLiteral("pshowrecp")).toBool());
  clock_ = new QTimer(this);
  clock_->setInterval(1000);
  connect(clock_, &QTimer::timeout, this, [this] {
    setBoxText(QStringLiteral("Stextbox7"), QTime::currentTime().toString(QStringLiteral("hh:mm:ss")));
  });
  clock_->start();
  setBoxText(QStringLiteral("Stextbox7"), QTime::currentTime().toString(QStringLiteral("hh:mm:ss")));
  // However the screen ends, the main window gets its menu and title bar back.
  connect(this, &forms::FormSet::releasing, this, [this] { mainWindow_->restore(); });
  clearInput();
  openingSteps();
}

void OrderingScreen::openingSteps() {
  namespace st = frame::setting;
  // The settings decide over what a hook gave these two.
  setProp(QStringLiteral("pshowpic"), st::tilePicture() == st::TilePicture::Shown);
  setProp(QStringLiteral("pshowpri"), st::tilePrice() == st::TilePrice::Shown);
  showBell();
  // The checks only warn; the screen opens in every case.
  for (const QString& m : openingWarnings(database(), tillSessionNow())) frame::msgbox(m);
  fullScreen(true);
  parts_.catalogue->firstPage();
  refreshCatalogueHint();
  newBill();
  if (st::loginMode() == st::LoginMode::Passwords) {
    const QString shift = frame::globals().xschno.trimmed();
    bill_->setField(QStringLiteral("schno"), shift == QLatin1String(frame::kNoShift) ? QString() : shift);
  }
}

void OrderingScreen::buildGrid() {
  static_cast<LinesView*>(grid_)->focused = [this] { parts_.quantityPanel->gridFocused(); };
  grid_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                         QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
  model_->setEditable(false);
  // Only 附 takes typing, and only while adding or editing.
  connect(this, &forms::FormSet::stateChanged, this, [this](forms::EditState s) {
    model_->setEditable(s == forms::EditState::Add || s == forms::EditState::Edit);
  });
  connect(
      grid_->selectionModel(), &QItemSelectionModel::currentChanged, this,
      [this](const QModelIndex& now, const QModelIndex& before) {
        if (now.isValid() && now.row() != bill_->currentRow()) bill_->setCurrentRow(now.row());
        // Leaving a quantity or price cell while adding recomputes the totals.
        if (before.isValid() && (before.column() == 2 || before.column() == 3) && condFlag() == forms::EditState::Add)
          bill_->billtotals();
      });
  // F7 in 附 goes back to the input box (what was typed is kept).
  auto* f7 = new QShortcut(QKeySequence(Qt::Key_F7), grid_);
  f7->setContext(Qt::WidgetWithChildrenShortcut);
  connect(f7, &QShortcut::activated, this, [this] {
    if (grid_->currentIndex().column() == 4) focusInput();
  });
  connect(grid_, &QTableView::clicked, this, [this](const QModelIndex& i) { bill_->setCurrentRow(i.row()); });
  connect(bill_.get(), &OrderBill::currentChanged, this, [this](int row) {
    if (row >= 0) {
      grid_->selectRow(row);
      grid_->scrollTo(model_->index(row, 0));
    }
  });
}

void OrderingScreen::buildFixtures() {
  bell_ = addKey(KeyArea::Exit, QStringLiteral("Image1"), QStringLiteral("歡迎光臨"),
                 [this] { parts_.devices->play(prop(QStringLiteral("pspeak_welcome")).toString()); });
  bell_->hide();
  adjust_ = addKey(KeyArea::Exit, QStringLiteral("Image2"), QStringLiteral("調整劃面"), [this] { adjustHook(*this); });
  adjust_->setVisible(adjustIconShown());
}

void OrderingScreen::showBell() { bell_->setVisible(bellShown()); }

QString OrderingScreen::tasteTooltip(int n) const { return prop(QStringLiteral("ptaste%1").arg(n)).toString(); }

Decimal OrderingScreen::tastePrice(int n) const { return prop(QStringLiteral("pprice%1").arg(n)).value<Decimal>(); }

QString OrderingScreen::tasteCaption(int n) const {
  return pos::tasteCaption(tasteTooltip(n), tastePrice(n), bill_->decimals().price);
}

void OrderingScreen::refreshInvoiceBox() {
  QLineEdit* e = box(QStringLiteral("Getkey18"));
  if (!e || !prop(QStringLiteral("pshowrecp")).toBool()) return;
  e->setText(
      invoice::getnowrecp(frame::setting::stored(frame::setting::recpsetno), taxmarkOf(bill_->taxKind()), &database()));
}

QLineEdit* OrderingScreen::box(const QString& objectName) const { return boxes_.value(objectName); }

QString OrderingScreen::boxText(const QString& objectName) const {
  QLineEdit* e = box(objectName);
  return e ? e->text() : QString();
}

void OrderingScreen::setBoxText(const QString& objectName, const QString& text) {
  if (objectName == QLatin1String("Getkey11")) {
    // The tax-kind box is the bill's tax kind.
    if (bill_ && bill_->taxKind() != text.trimmed()) {
      bill_->setTaxKind(text);
      return;
    }
  }
  if (QLineEdit* e = box(objectName)) e->setText(text);
}

void OrderingScreen::fieldChanged(const QString& name) {
  if (name == QStringLiteral("稅別")) {
    if (QLineEdit* e = box(QStringLiteral("Getkey11"))) e->setText(bill_->taxKind());
    refreshInvoiceBox();
    return;
  }
  if (name == QLatin1String("ctmno")) {
    // The customer's name and points follow the code.
    QString err;
    auto c = db::Cursor::openByKey(database(), QStringLiteral("ctm"), QStringLiteral("ctmno"),
                                   db::keyText(bill_->text(name)), &err);
    const bool found = c && c->first();
    setBoxText(QStringLiteral("Getkey4"), found ? c->text(QStringLiteral("ctmname")).trimmed() : QString());
    setBoxText(QStringLiteral("Getkey15"), found ? c->num(QStringLiteral("pointqty")).toString(0) : QString());
  }
  const Decimals d = bill_->decimals();
  for (auto it = boxField_.constBegin(); it != boxField_.constEnd(); ++it) {
    if (it.value() != name) continue;
    const QVariant v = bill_->field(name);
    QString shown;
    if (name == QLatin1String("tradedate")) shown = frame::dateText(bill_->header().date(name));
    else if (name == QLatin1String("amount") || name == QLatin1String("tax") || name == QLatin1String("tamount"))
      shown = bill_->num(name).toString(d.amount);
    else shown = bill_->text(name);
    if (QLineEdit* e = box(it.key()); e && e->text() != shown) e->setText(shown);
  }
}

QString OrderingScreen::inputText() const { return input_->text().trimmed(); }

void OrderingScreen::setInputText(const QString& text) { input_->setText(text); }

void OrderingScreen::clearInput() { input_->setText(kBlankInput); }

void OrderingScreen::focusInput() {
  input_->setFocus(Qt::OtherFocusReason);
  input_->setCursorPosition(input_->text().size());
}

QString OrderingScreen::entryMode() const { return mode_->text().trimmed(); }

void OrderingScreen::setEntryMode(const QString& mode) { mode_->setText(mode); }

QPushButton* OrderingScreen::addKey(KeyArea area, const QString& objectName, const QString& caption,
                                    std::function<void()> action) {
  QPushButton* b = keys_.value(objectName);
  if (!b) {
    b = new ScreenKey(caption, this);
    b->setObjectName(objectName);
    b->setFocusPolicy(Qt::NoFocus);
    b->setMinimumHeight(30);
    // Touch keys share their row's width; only their caption sets how narrow they may get.
    b->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // Keys the keypad's parts add beside the digits go with the line keys.
    const auto place = keypadPlaces().constFind(objectName);
    if (area == KeyArea::Keypad && place == keypadPlaces().constEnd()) area = KeyArea::Line;
    QGridLayout* g = areas_.value(area);
    if (area == KeyArea::Keypad) {
      g->addWidget(b, place->row, place->col, place->rows, 1);
      if (place->rows > 1) b->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    } else {
      const int cols = columnsOf(area);
      const int n = g->count();
      g->addWidget(b, n / cols, n % cols);
    }
    keys_.insert(objectName, b);
  }
  b->setText(caption);
  b->setMinimumWidth(b->fontMetrics().horizontalAdvance(caption) + 12);
  b->setAccessibleName(caption);
  b->setToolTip(caption);
  b->disconnect(this);
  if (action) connect(b, &QPushButton::clicked, this, [action = std::move(action)] { action(); });
  return b;
}

QPushButton* OrderingScreen::addDisabledKey(KeyArea area, const QString& objectName, const QString& caption) {
  QPushButton* b = addKey(area, objectName, caption, {});
  b->setEnabled(false);
  return b;
}

QPushButton* OrderingScreen::key(const QString& objectNameOrCaption) const {
  if (QPushButton* b = keys_.value(objectNameOrCaption)) return b;
  for (QPushButton* b : keys_)
    if (b->accessibleName() == objectNameOrCaption) return b;
  return nullptr;
}

QWidget* OrderingScreen::panelParent() const { return panelHost_; }

QPoint OrderingScreen::panelPlace() const {
  QLineEdit* anchor = box(QStringLiteral("Getkey10"));
  return anchor ? anchor->mapTo(const_cast<OrderingScreen*>(this), QPoint(0, 0)) : QPoint(0, 0);
}

void OrderingScreen::addPanel(QWidget* panel) {
  panel->setParent(panelHost_);
  panel->hide();
}

void OrderingScreen::showPanel(QWidget* panel) {
  if (panel->parentWidget() != panelHost_) panel->setParent(panelHost_);
  // A panel takes its own size, no wider or taller than the screen, and stays inside it.
  panel->adjustSize();
  panel->resize(std::min(panel->width(), width()), std::min(panel->height(), height()));
  QPoint p = panelPlace();
  p.setX(std::max(0, std::min(p.x(), width() - panel->width())));
  p.setY(std::max(0, std::min(p.y(), height() - panel->height())));
  panel->move(p);
  panel->show();
  panel->raise();
}

void OrderingScreen::refreshCatalogueHint() {
  if (!emptyHint_) return;
  bool empty = true;
  for (const forms::GoodsTile* t : tiles_) empty = empty && t->goodNo.trimmed().isEmpty();
  const bool pages = !prop(QStringLiteral("pthno1")).toString().trimmed().isEmpty();
  emptyHint_->setText((pages ? QStringLiteral("此目錄頁尚未放入商品。") : QStringLiteral("尚未設定商品目錄頁。")) +
                      QStringLiteral("\n\n目錄頁請在「商品設定」>「商品目錄設定系統」設定。\n\n"
                                     "現在仍可點餐:輸入商品代號或條碼後按「確認」,或直接掃描條碼。"));
  // Hidden with the tiles while a payment panel is up.
  emptyHint_->setVisible(empty && !tiles_.first()->isHidden());
  emptyHint_->raise();
}

QRect OrderingScreen::catalogueArea() const {
  QRect r;
  for (const forms::GoodsTile* t : tiles_)
    r |= QRect(t->mapTo(const_cast<OrderingScreen*>(this), QPoint(0, 0)), t->size());
  return r;
}

void OrderingScreen::showOverCatalogue(QWidget* panel) {
  if (panel->parentWidget() != panelHost_) panel->setParent(panelHost_);
  // From the first tile on, as large as it needs but never over the line grid and the totals:
  // the cashier keeps seeing the order while taking the money.
  const QRect area = catalogueArea();
  const int gridLeft = grid_ ? grid_->mapTo(this, QPoint(0, 0)).x() : width();
  panel->adjustSize();
  const QPoint at = area.isValid() ? area.topLeft() : panelPlace();
  const int maxWidth = std::max(0, gridLeft - 4 - at.x());
  const int maxHeight = std::max(0, height() - at.y());
  // A panel that expands takes the catalogue's whole width: no key of the screen shows beside it.
  const bool expands = panel->sizePolicy().horizontalPolicy() & QSizePolicy::ExpandFlag;
  panel->resize(expands ? maxWidth : std::min(panel->width(), maxWidth), std::min(panel->height(), maxHeight));
  panel->move(at);
  panel->show();
  panel->raise();
}

void OrderingScreen::showTiles(bool shown) {
  for (forms::GoodsTile* t : tiles_) t->setVisible(shown);
  refreshCatalogueHint();
}

forms::GoodsTile* OrderingScreen::tile(int n) const { return n >= 1 && n <= tiles_.size() ? tiles_[n - 1] : nullptr; }

QPushButton* OrderingScreen::tab(int n) const { return n >= 1 && n <= tabs_.size() ? tabs_[n - 1] : nullptr; }

void OrderingScreen::showLastLine(const QString& goodName, const Decimal& lineNo, const Decimal& qty) {
  setBoxText(QStringLiteral("Stextbox1"), text::big5Left(goodName, 12));
  setBoxText(QStringLiteral("Stextbox2"), lineNo.toString());
  setBoxText(QStringLiteral("Stextbox10"), qty.toString(bill_->decimals().qty));
}

void OrderingScreen::clearLastLine() {
  for (const char* n : {"Stextbox1", "Stextbox2", "Stextbox10"}) setBoxText(QString::fromLatin1(n), QString());
}

void OrderingScreen::billtotals() { bill_->billtotals(); }

void OrderingScreen::addNewStep(std::function<void()> step) { newSteps_ << std::move(step); }

void OrderingScreen::newBill() {
  db::Cursor& h = header();
  db::Cursor& l = lines();
  h.requery();
  l.requery();
  h.append();
  bill_->linesReplaced();
  const NewBillDefaults d = NewBill(database()).defaults(tillSessionNow(), QTime::currentTime());
  NewBill::apply(*bill_, d);
  // Every bound box shows the new row: a field New leaves blank (the invoice number, the desk,
  // the tax ID ...) must not go on showing the bill just stored.
  QStringList bound = boxField_.values();
  bound.removeDuplicates();
  for (const QString& f : bound) fieldChanged(f);
  fieldChanged(QStringLiteral("稅別"));  // a kind kept from before shows as well
  // The bill-number box is open only when the cashier types the number.
  if (QLineEdit* no = box(QStringLiteral("Fgetkey1"))) {
    no->setReadOnly(!d.typedNumber);
    no->setFocusPolicy(d.typedNumber ? Qt::ClickFocus : Qt::NoFocus);
  }
  // The customer's figures; without such a customer nothing of another bill is left shown.
  setBoxText(QStringLiteral("Getkey14"), d.customer.unpaid.toString(bill_->decimals().amount));
  setBoxText(QStringLiteral("Getkey16"), d.customer.prepaid.toString(bill_->decimals().amount));
  bill_->billtotals();
  refreshInvoiceBox();
  setEntryMode(QString::fromUtf8(kModeAdd));
  clearLastLine();
  setProp(QStringLiteral("pttemp"), QString());
  setCondFlag(forms::EditState::Add);
  for (const auto& step : newSteps_) step();
  emit billStarted();
  focusInput();
}

void OrderingScreen::setCheckout(std::shared_ptr<Checkout> checkout) {
  checkout_ = std::move(checkout);
  for (const char* n : {"checkoutbtn", "exactcashbtn", "quickcashbtn"})
    if (QPushButton* b = key(QString::fromLatin1(n))) b->setEnabled(checkout_ != nullptr);
}

bool OrderingScreen::checkPriceRight() const {
  if (!tillSessionNow().mayChangePrice()) {
    frame::msgbox(QStringLiteral("W無修改權限,請洽系統管理員!"));
    return false;
  }
  return true;
}

void OrderingScreen::fullScreen(bool on) {
  if (on) {
    mainWindow_->enterFullScreen(MainWindowState::mainWindow());
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    resize(1024, 768);
    ui::centreOn(this, nullptr);  // in the middle of the screen: at its top left on one of 1024x768
  } else {
    mainWindow_->restore();
  }
}

void OrderingScreen::exitScreen() {
  fullScreen(false);
  frame::globals().xschno = QString::fromLatin1(frame::kNoShift);
  header().revertAll();
  lines().revertAll();
  release();
}

void OrderingScreen::showEvent(QShowEvent* e) {
  forms::FormSet::showEvent(e);
  emit placed();
}

void OrderingScreen::resizeEvent(QResizeEvent* e) {
  forms::FormSet::resizeEvent(e);
  emit placed();
}

void OrderingScreen::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_F3) {
    clearInput();
    focusInput();
    return;
  }
  if (e->key() == Qt::Key_Escape) return;  // the screen ends only through its exit key
  forms::FormSet::keyPressEvent(e);
}

}  // namespace sp::pos
