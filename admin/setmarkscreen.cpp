#include "admin/setmarkscreen.h"

#include <QColorDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <QValidator>
#include <algorithm>

#include "forms/framework/buttons.h"
#include "forms/framework/pickers.h"
#include "forms/framework/support.h"
#include "frame/globals.h"
#include "frame/msgbox.h"
#include "frame/reportout.h"
#include "frame/screens.h"
#include "masters/adjustwindow.h"
#include "platform/db/database.h"
#include "platform/db/schema.h"
#include "platform/report/layout.h"
#include "platform/text/big5.h"

namespace sp::admin {

using namespace sp::forms;
namespace st = sp::frame::setting;

namespace {

// Typing is limited to the setting's width in Big5 bytes.
class Big5WidthValidator : public QValidator {
 public:
  Big5WidthValidator(int width, QObject* parent) : QValidator(parent), width_(width) {}
  State validate(QString& input, int&) const override {
    return text::big5Width(input) <= width_ ? Acceptable : Invalid;
  }

 private:
  int width_;
};

// A box about as wide as the characters it takes.
void fitWidth(QLineEdit* t, int chars) {
  const int cell = t->fontMetrics().horizontalAdvance(QLatin1Char('0'));
  const int n = std::clamp(chars, 3, 30) + 2;
  t->setMinimumWidth(cell * n);
  t->setMaximumWidth(cell * n + 12);
}

QString caption(st::Id id) { return QString::fromUtf8(st::entry(id).caption); }

Label* label(const QString& text, QWidget* parent) {
  auto* l = new Label(text, parent);
  l->setAccessibleName(text);
  return l;
}

}  // namespace

// A page's rows: caption at the left, the control, a note at the right.
struct SetmarkScreen::Rows {
  QGridLayout* grid;
  int row = 0;
  explicit Rows(QWidget* page, QGridLayout* into = nullptr) : grid(into ? into : new QGridLayout(page)) {}
  void add(const QString& caption, QWidget* control, const QString& note = {}) {
    QWidget* parent = grid->parentWidget();
    if (!caption.isEmpty()) grid->addWidget(label(caption, parent), row, 0);
    grid->addWidget(control, row, 1);
    if (!note.isEmpty()) grid->addWidget(label(note, parent), row, 2);
    ++row;
  }
  void addWide(QWidget* w) { grid->addWidget(w, row++, 0, 1, 3); }
  void end() {
    grid->setRowStretch(row, 1);
    grid->setColumnStretch(3, 1);
  }
};

SetmarkScreen::SetmarkScreen(QWidget* parent)
    : FormSet(QString::fromLatin1(kSetmarkName), QString::fromUtf8(kSetmarkCaption), parent, Data::Shared) {}

SetmarkScreen::~SetmarkScreen() = default;

bool SetmarkScreen::setup() {
  editor_.load();
  return true;
}

void SetmarkScreen::created() { setCondFlag(EditState::Edit); }

// ---- Controls ----

QWidget* SetmarkScreen::option(st::FlagKey key, int columns) {
  const st::Entry& e = st::entry(key);
  const QStringList opts = st::options(e);
  auto* g = new OptionGroup(opts, {}, this);
  g->setObjectName(QLatin1String(e.name));
  g->setAccessibleName(QString::fromUtf8(e.caption));
  g->setFlat(true);
  g->arrange(columns > 0 ? columns : int(opts.size()));
  g->setValue(editor_.option(key));
  connect(g, &OptionGroup::valueChanged, this, [this, key](int v) { editor_.setOption(key, v); });
  return g;
}

QWidget* SetmarkScreen::spinner(st::NumberKey key, int low, int high) {
  const st::Entry& e = st::entry(key);
  auto* s = new SpinBox({}, this);
  s->setObjectName(QLatin1String(e.name));
  s->setAccessibleName(QString::fromUtf8(e.caption));
  const int v = editor_.spinner(key);
  // A stored value below the lowest (the untouched "0") shows as it is; the arrows then keep
  // within the range.
  s->setRange(std::min(v, low), high);
  s->setValue(v);
  connect(s, &QSpinBox::valueChanged, this, [this, key, s, low](int n) {
    if (n >= low && s->minimum() < low) s->setMinimum(low);
    editor_.setSpinner(key, n);
  });
  auto* box = new QWidget(this);
  auto* lay = new QHBoxLayout(box);
  lay->setContentsMargins(0, 0, 0, 0);
  lay->addWidget(s);
  const QString unit = QStringLiteral("位(%1..%2)").arg(low).arg(high);
  lay->addWidget(label(unit, box));
  lay->addStretch(1);
  return box;
}

QWidget* SetmarkScreen::tick(st::FlagKey key, const QString& cap) {
  const st::Entry& e = st::entry(key);
  auto* c = new CheckBox(QString(), {}, this);
  c->setObjectName(QLatin1String(e.name));
  c->setAccessibleName(cap);
  c->setChecked(editor_.ticked(key));
  connect(c, &QCheckBox::toggled, this, [this, key](bool on) { editor_.setTicked(key, on); });
  return c;
}

TextBox* SetmarkScreen::textBox(st::Id id, const QString& accessible) {
  const st::Entry& e = st::entry(id);
  auto* t = new TextBox(this);
  t->setObjectName(QLatin1String(e.name));
  t->setAccessibleName(accessible.isEmpty() ? QString::fromUtf8(e.caption) : accessible);
  t->setValidator(new Big5WidthValidator(e.len, t));
  t->setText(editor_.text(id));
  fitWidth(t, e.len);
  connect(t, &QLineEdit::textChanged, this, [this, id](const QString& v) { editor_.setText(id, v); });
  return t;
}

QWidget* SetmarkScreen::folderBox(st::Link link, const char* name, const QString& cap) {
  auto* t = new TextBox(this);
  t->setObjectName(QLatin1String(name));
  t->setAccessibleName(cap);
  t->setValidator(new Big5WidthValidator(kFolderBoxWidth, t));
  t->setText(editor_.folder(link));
  fitWidth(t, kFolderBoxWidth);
  connect(t, &QLineEdit::textChanged, this, [this, link](const QString& v) { editor_.setFolder(link, v); });
  return t;
}

TextBox* SetmarkScreen::counterBox(CounterBoxKind kind, const QString& cap) {
  counters_.push_back(std::make_unique<CounterBox>(kind, &database()));
  CounterBox* c = counters_.back().get();
  auto* t = new TextBox(this);
  t->setObjectName(QLatin1String(counterBoxField(kind).field));
  t->setAccessibleName(cap);
  const CounterBoxField f = counterBoxField(kind);
  const db::TableDef* def = database().tableDef(QLatin1String(f.table));
  const db::FieldDef* field = def ? def->field(QLatin1String(f.field)) : nullptr;
  const int width = field ? field->width : 10;
  t->setValidator(new Big5WidthValidator(width, t));
  fitWidth(t, width);
  if (c->reload()) {
    t->setText(c->shown());
  } else {
    t->setAlwaysClosed(true);  // no counter table to edit
  }
  counterOf_.insert(t, c);
  // A counter box shows the counter as it stands when the user enters it.
  connect(t, &TextBox::entered, this, [t, c] {
    if (c->reload()) t->setText(c->shown());
  });
  auto busy = std::make_shared<bool>(false);
  connect(t, &QLineEdit::editingFinished, this, [t, c, busy] {
    // The refusal's message takes the focus: that leaving is not a second one.
    if (t->isReadOnly() || *busy) return;
    *busy = true;
    const CounterBox::Leave r = c->leave(t->text());
    if (r != CounterBox::Leave::Unchanged) t->setText(c->shown());
    *busy = false;
  });
  return t;
}

// ---- Pages ----

void SetmarkScreen::build() {
  pages_ = new PageFrame(this, 7);
  pages_->setObjectName(QStringLiteral("Pageframe1"));
  const QStringList titles = {QStringLiteral("系統設定"), QStringLiteral("點餐設定"), QStringLiteral("連結設定"),
                              QStringLiteral("基本資料"), QStringLiteral("自定欄位"), QStringLiteral("作業維護"),
                              QStringLiteral("單號設定")};
  for (int i = 0; i < titles.size(); ++i) {
    pages_->setTabText(i, titles[i]);
    pages_->page(i + 1)->setAccessibleName(titles[i]);
  }
  buildSystemPage(pages_->page(1));
  buildOrderingPage(pages_->page(2));
  buildLinkPage(pages_->page(3));
  buildBasicPage(pages_->page(4));
  buildCustomFieldsPage(pages_->page(5));
  buildWorkPage(pages_->page(6));
  buildNumbersPage(pages_->page(7));
  fieldGrid()->addWidget(pages_, 0, 0);

  auto* sure = new CommandButton(QStringLiteral("確定"), this);
  sure->setObjectName(QStringLiteral("surebtn"));
  auto* quit = new CommandButton(QStringLiteral("離開"), this);
  quit->setObjectName(QStringLiteral("quitbtn"));
  bottomRow()->addStretch(1);
  for (auto [b, icon] : {std::pair{sure, "zqsure.bmp"}, std::pair{quit, "zqquit.bmp"}}) {
    b->setAccessibleName(b->caption());
    b->setToolTip(b->caption());
    const QIcon ic = jpgIcon(QLatin1String(icon));
    if (!ic.isNull()) {
      b->setIcon(ic);
      b->setText(QString());
    }
    bottomRow()->addWidget(b);
  }
  bottomRow()->addStretch(1);
  connect(sure, &QPushButton::clicked, this, &SetmarkScreen::confirm);
  connect(quit, &QPushButton::clicked, this, &FormSet::release);
}

void SetmarkScreen::buildSystemPage(QWidget* page) {
  Rows r(page);
  r.add(caption(st::Id::datemode), option(st::datemode));
  r.add(caption(st::Id::loginmode), option(st::loginmode));
  {
    auto* box = new QWidget(page);
    auto* lay = new QHBoxLayout(box);
    lay->setContentsMargins(0, 0, 0, 0);
    sample_ = new QLabel(QStringLiteral(" 背   景 "), box);
    sample_->setObjectName(QStringLiteral("colorsample"));
    sample_->setAccessibleName(QStringLiteral("背景"));
    sample_->setAutoFillBackground(true);
    sample_->setFrameShape(QFrame::Box);
    paintSample(editor_.formRgb());
    auto* change = new CommandButton(QStringLiteral("更改顏色"), box);
    change->setObjectName(QStringLiteral("colorbtn"));
    change->setAccessibleName(change->caption());
    connect(change, &QPushButton::clicked, this, &SetmarkScreen::chooseColour);
    lay->addWidget(sample_);
    lay->addWidget(change);
    lay->addStretch(1);
    r.add(QStringLiteral("[03]背景顏色"), box);
  }
  {
    auto* t = new TextBox(page);
    t->setObjectName(QStringLiteral("xtemppath"));
    t->setAccessibleName(QStringLiteral("[04]暫存目錄"));
    t->setValidator(new Big5WidthValidator(kTempPathBoxWidth, t));
    t->setText(editor_.tempPath());
    fitWidth(t, kTempPathBoxWidth);
    connect(t, &QLineEdit::textChanged, this, [this](const QString& v) { editor_.setTempPath(v); });
    r.add(QStringLiteral("[04]暫存目錄"), t);
  }
  r.add(caption(st::Id::changelogon), option(st::changelogon));
  r.add(caption(st::Id::qtydec), spinner(st::qtydec, 0, 4));
  r.add(caption(st::Id::pricedec), spinner(st::pricedec, 0, 4));
  r.add(caption(st::Id::amtdec), spinner(st::amtdec, 0, 4));
  r.add(caption(st::Id::bomdec), spinner(st::bomdec, 0, 6));
  r.add(caption(st::Id::altdec), spinner(st::altdec, 0, 4));
  r.end();
}

void SetmarkScreen::buildOrderingPage(QWidget* page) {
  // Three parts of the page, each on its own tab, so that the page fits a 1024 x 768 screen.
  auto* outer = new QVBoxLayout(page);
  outer->setContentsMargins(2, 2, 2, 2);
  auto* parts = new PageFrame(page, 3);
  parts->setObjectName(QStringLiteral("orderingparts"));
  parts->setAccessibleName(QStringLiteral("點餐設定"));
  const QStringList titles = {QStringLiteral("[01]-[09]機台與發票"), QStringLiteral("[10]收據機"),
                              QStringLiteral("[11]-[21]點餐畫面")};
  for (int i = 0; i < titles.size(); ++i) {
    parts->setTabText(i, titles[i]);
    parts->page(i + 1)->setAccessibleName(titles[i]);
  }
  outer->addWidget(parts);
  QWidget* left = parts->page(1);
  // [11]-[21] in two columns.
  auto* screenItems = new QHBoxLayout(parts->page(3));
  auto* right = new QWidget(parts->page(3));
  auto* right2 = new QWidget(parts->page(3));
  screenItems->addWidget(right, 0, Qt::AlignTop);
  screenItems->addWidget(right2, 0, Qt::AlignTop);
  screenItems->addStretch(1);
  Rows a(left);
  a.add(caption(st::Id::poledisp), option(st::poledisp));
  a.add(caption(st::Id::tillno), textBox(st::Id::tillno), QStringLiteral("[註]此編號參考庫別資料建立"));
  a.add(caption(st::Id::discgoodno), textBox(st::Id::discgoodno), QStringLiteral("[註]此編號參考貨品資料建立"));
  a.add(caption(st::Id::recpsetno), textBox(st::Id::recpsetno));
  a.addWide(
      label(QStringLiteral("[註]機台號碼與發票購買序號長度為10個       英文數字,而折扣代碼為20個英文數字"), left));
  a.add(caption(st::Id::pospricerule), option(st::pospricerule, 3), QStringLiteral("[註]選擇盤商價,需設定盤商等級"));
  a.add(caption(st::Id::ctmdiscdef), option(st::ctmdiscdef),
        QStringLiteral("[註]當按F8結帳時,系統依所選之客戶折數做折扣項"));
  a.add(caption(st::Id::invprintmode), option(st::invprintmode, 3));
  {
    auto* box = new QWidget(left);
    auto* lay = new QHBoxLayout(box);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(option(st::invport));
    auto* pic = new CommandButton(QStringLiteral("調整劃面"), box);
    pic->setObjectName(QStringLiteral("poutput3btn"));
    pic->setAccessibleName(QStringLiteral("調整劃面"));
    pic->setToolTip(QStringLiteral("調整劃面"));
    connect(pic, &QPushButton::clicked, this, &SetmarkScreen::openInvoiceLayouts);
    lay->addWidget(pic);
    lay->addStretch(1);
    a.add(caption(st::Id::invport), box);
  }
  a.add(caption(st::Id::rcptaxid), textBox(st::Id::rcptaxid));
  a.add(caption(st::Id::retailon), option(st::retailon));
  a.add(caption(st::Id::retailctm), textBox(st::Id::retailctm));
  a.end();

  Rows b(right);
  b.add(caption(st::Id::btnpicture), option(st::btnpicture));
  b.add(caption(st::Id::btnprice), option(st::btnprice));
  b.add(caption(st::Id::comboauto), option(st::comboauto));
  b.add(caption(st::Id::empsaletime), option(st::empsaletime));
  b.add(caption(st::Id::inv2title), option(st::inv2title));
  b.add(caption(st::Id::speakicon), option(st::speakicon));
  b.add(QStringLiteral("[16]用餐編號目前編號設定"),
        counterBox(CounterBoxKind::MealNumber, QStringLiteral("[16]用餐編號目前編號設定")));
  b.end();
  Rows c(right2);
  c.add(caption(st::Id::qtypanel), option(st::qtypanel));
  c.add(caption(st::Id::posstyle), option(st::posstyle));
  c.add(caption(st::Id::svcgoodno), textBox(st::Id::svcgoodno), QStringLiteral("(空白表不啟動]"));
  c.add(caption(st::Id::svcrate), textBox(st::Id::svcrate), QStringLiteral("(0或空白表不啟動]"));
  c.add(caption(st::Id::pointmode), option(st::pointmode));
  c.end();

  // [10] the receipt printers.
  QWidget* group = parts->page(2);
  auto* g = new QGridLayout(group);
  g->addWidget(label(caption(st::Id::rcpprint), group), 0, 0, 1, 2);
  g->addWidget(option(st::rcpprint), 0, 2, 1, 4);
  const QStringList heads = {QStringLiteral("收據機名稱"), QStringLiteral("列印份數"), QStringLiteral("標簽"),
                             QStringLiteral("報表檔名"), QStringLiteral("標籤檔名")};
  for (int i = 0; i < heads.size(); ++i) g->addWidget(label(heads[i], group), 1, i + 1);
  static constexpr st::TextKey prn[] = {st::rcpprn1, st::rcpprn2, st::rcpprn3, st::rcpprn4};
  static constexpr st::NumberKey copies[] = {st::rcpcopies1, st::rcpcopies2, st::rcpcopies3, st::rcpcopies4};
  static constexpr st::FlagKey labels[] = {st::rcplabel1, st::rcplabel2, st::rcplabel3, st::rcplabel4};
  static constexpr st::TextKey rcpForms[] = {st::rcpform1, st::rcpform2, st::rcpform3, st::rcpform4};
  static constexpr st::TextKey labForms[] = {st::rcplabform1, st::rcplabform2, st::rcplabform3, st::rcplabform4};
  for (int n = 1; n <= st::kReceiptPrinters; ++n) {
    const QString row = QStringLiteral("#%1").arg(n);
    const int gr = n + 1;
    g->addWidget(label(row, group), gr, 0);
    g->addWidget(textBox(prn[n - 1].id, row + heads[0]), gr, 1);
    g->addWidget(textBox(copies[n - 1].id, row + heads[1]), gr, 2);
    g->addWidget(tick(labels[n - 1], row + heads[2]), gr, 3);
    for (int k = 0; k < 2; ++k) {
      const bool lab = k == 1;
      auto* cell = new QWidget(group);
      auto* lay = new QHBoxLayout(cell);
      lay->setContentsMargins(0, 0, 0, 0);
      lay->addWidget(textBox((lab ? labForms : rcpForms)[n - 1].id, row + heads[3 + k]));
      auto* design = new CommandButton(QStringLiteral("設計"), cell);
      design->setObjectName(
          QStringLiteral("%1btn%2").arg(lab ? QStringLiteral("rcplabform") : QStringLiteral("rcpform")).arg(n));
      design->setAccessibleName(row + heads[3 + k] + QStringLiteral("設計"));
      connect(design, &QPushButton::clicked, this, [this, n, lab] { openLayout(n, lab); });
      lay->addWidget(design);
      lay->addStretch(1);
      g->addWidget(cell, gr, 4 + k);
    }
  }
  g->addWidget(label(QStringLiteral("[註]收據機名稱長度為10個英文數字,列印份數為2位數字"), group), 6, 0, 1, 6);
  g->setColumnStretch(6, 1);
  g->setRowStretch(7, 1);
}

void SetmarkScreen::buildLinkPage(QWidget* page) {
  Rows r(page);
  r.add(caption(st::Id::stlink), option(st::stlink));
  r.add(caption(st::Id::stpath), folderBox(st::Link::Inventory, "stpath", caption(st::Id::stpath)),
        QStringLiteral("(例:s:\\zqsys\\tirel\\data)"));
  r.add(caption(st::Id::taxlink), option(st::taxlink));
  r.add(caption(st::Id::taxpath), folderBox(st::Link::Invoice, "taxpath", caption(st::Id::taxpath)),
        QStringLiteral("(例:s:\\zqsys\\purnem\\data)"));
  r.add(caption(st::Id::acclink), option(st::acclink));
  r.add(caption(st::Id::accpath), folderBox(st::Link::Accounting, "accpath", caption(st::Id::accpath)),
        QStringLiteral("(例:s:\\zqsys\\wesok\\data)"));
  r.end();
}

void SetmarkScreen::buildBasicPage(QWidget* page) {
  Rows r(page);
  r.add(caption(st::Id::dlrpriceon), option(st::dlrpriceon));
  auto* box = new QWidget(page);
  auto* lay = new QHBoxLayout(box);
  lay->setContentsMargins(0, 0, 0, 0);
  static constexpr st::TextKey names[] = {st::dlrname1, st::dlrname2, st::dlrname3, st::dlrname4, st::dlrname5};
  for (int i = 0; i < 5; ++i) {
    if (i > 0) lay->addWidget(label(caption(names[i].id), box));
    lay->addWidget(textBox(names[i].id));
  }
  lay->addWidget(label(QStringLiteral("(一個中文字或2個英文字)"), box));
  lay->addStretch(1);
  r.add(caption(st::Id::dlrname1), box);
  r.end();
}

void SetmarkScreen::buildCustomFieldsPage(QWidget* page) {
  auto* outer = new QHBoxLayout(page);
  // The supplier group is held by the editor as read and not shown.
  const std::pair<st::FieldOwner, const char*> groups[] = {{st::FieldOwner::Goods, "貨   品   自   定"},
                                                           {st::FieldOwner::Customer, "客   戶   自   定"}};
  for (const auto& [owner, heading] : groups) {
    const int count = st::customFieldCount(owner);
    const int columns = owner == st::FieldOwner::Goods ? 3 : 1;
    const int perColumn = (count + columns - 1) / columns;
    auto* box = new QGroupBox(QString::fromUtf8(heading), page);
    box->setAccessibleName(QString::fromUtf8(heading).remove(QLatin1Char(' ')));
    auto* g = new QGridLayout(box);
    for (int c = 0; c < columns; ++c) {
      g->addWidget(label(QStringLiteral("自定欄位"), box), 0, c * 3);
      g->addWidget(label(QStringLiteral("名    稱"), box), 0, c * 3 + 1);
      g->addWidget(label(QStringLiteral("顯示"), box), 0, c * 3 + 2);
    }
    const QString owned = box->accessibleName().left(2);
    for (int n = 1; n <= count; ++n) {
      const int c = (n - 1) / perColumn, row = (n - 1) % perColumn + 1;
      const QString field = QStringLiteral("自定(C%1)").arg(n);
      g->addWidget(label(field, box), row, c * 3);
      g->addWidget(textBox(st::customCaptionKey(owner, n).id, owned + field + QStringLiteral("名稱")), row, c * 3 + 1);
      g->addWidget(tick(st::customShownKey(owner, n), owned + field + QStringLiteral("顯示")), row, c * 3 + 2);
    }
    g->addWidget(label(QStringLiteral("(英文8位)"), box), perColumn + 1, 0, 1, columns * 3);
    outer->addWidget(box, owner == st::FieldOwner::Goods ? 3 : 1, Qt::AlignTop);
  }
}

void SetmarkScreen::buildWorkPage(QWidget* page) {
  Rows r(page);
  r.add(caption(st::Id::taxdefault), option(st::taxdefault));
  r.add(caption(st::Id::taxedit), option(st::taxedit));
  {
    auto* box = new QWidget(page);
    auto* lay = new QHBoxLayout(box);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(option(st::curmode));
    lay->addWidget(label(caption(st::Id::homecur), box));
    lay->addWidget(textBox(st::Id::homecur));
    lay->addStretch(1);
    r.add(caption(st::Id::curmode), box);
  }
  r.add(caption(st::Id::costrule), option(st::costrule));
  r.add(caption(st::Id::salescost), option(st::salescost));
  r.end();
}

void SetmarkScreen::buildNumbersPage(QWidget* page) {
  auto* g = new QGridLayout(page);
  const QStringList heads = {QStringLiteral("單號名稱"), QStringLiteral("功能選擇"), QStringLiteral("起始字元"),
                             QStringLiteral("目前編號")};
  for (int i = 0; i < heads.size(); ++i) g->addWidget(label(heads[i], page), 0, i);
  struct Row {
    st::FlagKey scheme;
    st::TextKey head;
    CounterBoxKind counter;
    const st::NumberKey* digits;
  };
  static constexpr st::NumberKey ctmDigits = st::ctmnodigits, supDigits = st::supnodigits,
                                 goodDigits = st::goodnodigits;
  const Row rows[] = {{st::billnoscheme, st::billnohead, CounterBoxKind::SalesBill, nullptr},
                      {st::ctmnoscheme, st::ctmnohead, CounterBoxKind::CustomerCode, &ctmDigits},
                      {st::supnoscheme, st::supnohead, CounterBoxKind::SupplierCode, &supDigits},
                      {st::goodnoscheme, st::goodnohead, CounterBoxKind::GoodsCode, &goodDigits},
                      {st::recpsetscheme, st::recpsethead, CounterBoxKind::InvoiceSetting, nullptr}};
  int r = 1;
  for (const Row& row : rows) {
    const QString name = caption(row.scheme.id);
    g->addWidget(label(name, page), r, 0);
    QWidget* scheme = option(row.scheme);
    scheme->setAccessibleName(name + heads[1]);
    g->addWidget(scheme, r, 1);
    g->addWidget(textBox(row.head.id, name + heads[2]), r, 2);
    g->addWidget(counterBox(row.counter, name + heads[3]), r, 3);
    if (row.digits) {
      auto* cell = new QWidget(page);
      auto* lay = new QHBoxLayout(cell);
      lay->setContentsMargins(0, 0, 0, 0);
      lay->addWidget(label(caption(row.digits->id), cell));
      QWidget* spin = spinner(*row.digits, 1, 9);
      if (auto* s = spin->findChild<SpinBox*>()) s->setAccessibleName(name + caption(row.digits->id));
      lay->addWidget(spin);
      g->addWidget(cell, r, 4);
    }
    ++r;
  }
  g->setRowStretch(r, 1);
}

// ---- Buttons ----

void SetmarkScreen::paintSample(qint64 rgb) {
  QPalette pal = sample_->palette();
  pal.setColor(QPalette::Window, colorFromNumber(rgb));
  sample_->setPalette(pal);
}

void SetmarkScreen::chooseColour() {
  QColorDialog d(colorFromNumber(editor_.formRgb()), this);
  d.setObjectName(QStringLiteral("zqcolor"));
  d.setOption(QColorDialog::DontUseNativeDialog);
  if (d.exec() == QDialog::Accepted && d.selectedColor().isValid()) {
    editor_.setFormRgb(numberFromColor(d.selectedColor()));
  } else {
    // Cancelled: the stored colour again, whatever was chosen earlier on this visit.
    editor_.setFormRgb(frame::globals().xformrgb);
  }
  paintSample(editor_.formRgb());
}

QString SetmarkScreen::layoutFor(const QString& box, const QString& defaultName) {
  QString name = st::layoutName(box, defaultName);
  if (name.isEmpty()) name = defaultName;
  // Only a layout of the rpt folder: no folder parts in the name.
  if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || name.startsWith(QLatin1Char('.')) ||
      name.contains(QLatin1Char(':')))
    return {};
  return name;
}

void SetmarkScreen::openLayout(int printer, bool lab) {
  static constexpr st::TextKey rcpForms[] = {st::rcpform1, st::rcpform2, st::rcpform3, st::rcpform4};
  static constexpr st::TextKey labForms[] = {st::rcplabform1, st::rcplabform2, st::rcplabform3, st::rcplabform4};
  if (printer < 1 || printer > st::kReceiptPrinters) return;
  const QString def = QLatin1String(lab ? st::kDefaultLabelLayout : st::kDefaultReceiptLayout);
  const st::Id id = (lab ? labForms : rcpForms)[printer - 1].id;
  const QString name = layoutFor(editor_.text(id), def);
  if (name.isEmpty()) {
    frame::msgbox(QStringLiteral("W報表檔名有誤,請修正:") + editor_.text(id).trimmed());
    return;
  }
  const QStringList path = frame::reportSearchPath();
  QString file = report::findLayout(name, path);
  QString start;
  if (file.isEmpty()) {
    file = QDir(frame::programFolder()).filePath(QStringLiteral("rpt/") + name + QStringLiteral(".layout"));
    // A new layout starts from the receipt or label template.
    QFile t(report::findLayout(def, path));
    if (t.open(QIODevice::ReadOnly)) start = QString::fromUtf8(t.readAll());
  }
  masters::AdjustWindow::editLayout(this, file, start);
}

void SetmarkScreen::openInvoiceLayouts() {
  PickRequest r;
  r.caller = this;
  openWindow(QStringLiteral("scr_poutput3"), r);
}

void SetmarkScreen::confirm() {
  if (editor_.confirm()) release();
}

void registerSetmark() {
  frame::ScreenRegistry::instance().registerScreen(
      QString::fromLatin1(kSetmarkName), [](const frame::ScreenArgs& args) -> QWidget* {
        auto* s = new SetmarkScreen;
        const bool ok = args ? s->start(args->pad, args->entry) : s->start();
        if (ok) return s;
        delete s;
        return nullptr;
      });
}

}  // namespace sp::admin
