/*
 * Builds a tabbed settings form whose controls work on the values held in `editor_`. The small
 * factories (option, spinner, tick, textBox, folderBox) take a control's first value from the
 * editor and then connect its change signal to the matching setter, so edits stay in the editor
 * until confirm() passes them on. That is why setup() has to load the editor before build() runs
 * the page methods, which declare sections of fields for the form builder to lay out. Counter
 * boxes take another path: each works through its own CounterBox on the database when it is left.
 */
#include "admin/setmarkscreen.h"

#include <QColorDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <QValidator>
#include <algorithm>

#include "forms/framework/controls/buttons.h"
#include "forms/framework/controls/support.h"
#include "forms/framework/screens/formlayout.h"
#include "forms/framework/search/pickers.h"
#include "frame/menus/screens.h"
#include "frame/messages/msgbox.h"
#include "frame/procedures/reportout.h"
#include "frame/settings/globals.h"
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
  // The width is in Big5 bytes, not characters. An ASCII letter takes one byte and a Chinese
  // character two, so a width of 10 admits ten letters or five Chinese characters.
  Big5WidthValidator(int width, QObject* parent) : QValidator(parent), width_(width) {}
  State validate(QString& input, int&) const override {
    // Too long is Invalid rather than Intermediate, so the line edit refuses the keystroke instead
    // of letting the text stand until the box is left.
    return text::big5Width(input) <= width_ ? Acceptable : Invalid;
  }

 private:
  int width_;
};

// A box about as wide as the characters it takes.
void fitWidth(QLineEdit* t, int chars) {
  // The digit "0" serves as the unit of width, so the box follows the font in use.
  const int cell = t->fontMetrics().horizontalAdvance(QLatin1Char('0'));
  // The count is held between 3 and 30 and two cells are added for the frame and cursor: a
  // one-byte setting gets 5 cells, a ten-byte one 12, and anything from 30 up gets 32. Longer text
  // scrolls inside the box.
  const int n = std::clamp(chars, 3, 30) + 2;
  t->setMinimumWidth(cell * n);
  // The maximum is only 12 pixels above the minimum, which keeps a layout with spare room from
  // stretching short boxes across the page.
  t->setMaximumWidth(cell * n + 12);
}

// Captions in the settings table are UTF-8 bytes, so they need fromUtf8; the setting names beside
// them go through QLatin1String.
QString caption(st::Id id) { return QString::fromUtf8(st::entry(id).caption); }

}  // namespace

SetmarkScreen::SetmarkScreen(QWidget* parent)
    : FormSet(QString::fromLatin1(kSetmarkName), QString::fromUtf8(kSetmarkCaption), parent, Data::Shared) {}

SetmarkScreen::~SetmarkScreen() = default;

bool SetmarkScreen::setup() {
  // The factories read their starting values from the editor while the pages are built, so the
  // load has to come first; otherwise the controls would not show what was loaded.
  editor_.load();
  return true;
}

void SetmarkScreen::created() { setCondFlag(EditState::Edit); }

// ---- Controls ----

QWidget* SetmarkScreen::option(st::FlagKey key, int columns) {
  // Makes the radio group of a flag setting from the option texts in its settings entry. Order
  // matters at the end: the value is set before the signal is connected, so showing the stored
  // choice does not write it back to the editor.
  const st::Entry& e = st::entry(key);
  const QStringList opts = st::options(e);
  auto* g = new OptionGroup(opts, {}, this);
  g->setObjectName(QLatin1String(e.name));
  g->setAccessibleName(QString::fromUtf8(e.caption));
  g->setFlat(true);
  // With `columns` left at 0 the option count is used instead, so the choices are not broken into
  // further rows; pages pass 3 where the list is too long for that.
  g->arrange(columns > 0 ? columns : int(opts.size()));
  g->setValue(editor_.option(key));
  connect(g, &OptionGroup::valueChanged, this, [this, key](int v) { editor_.setOption(key, v); });
  return g;
}

// Returns the spin box together with a note of its range. numbersPage() takes the two apart again
// through `widget` and `parts`, so the note has to remain the first part added to the field.
Field SetmarkScreen::spinner(st::NumberKey key, int low, int high) {
  const st::Entry& e = st::entry(key);
  auto* s = new SpinBox({}, this);
  s->setObjectName(QLatin1String(e.name));
  s->setAccessibleName(QString::fromUtf8(e.caption));
  // The range depends on the stored value, so the value is read first. With a range of 1 to 9 and
  // a stored 0, the box opens with a range of 0 to 9 and shows 0 instead of silently turning it
  // into 1.
  const int v = editor_.spinner(key);
  // A stored value below the lowest (the untouched "0") shows as it is; the arrows then keep
  // within the range.
  s->setRange(std::min(v, low), high);
  s->setValue(v);
  // The first change to a value inside the range raises the minimum to `low`. In the example
  // above, stepping from 0 to 1 sets the minimum to 1, and 0 can no longer be reached. The
  // connection is made after setValue, so opening the screen changes nothing in the editor.
  connect(s, &QSpinBox::valueChanged, this, [this, key, s, low](int n) {
    if (n >= low && s->minimum() < low) s->setMinimum(low);
    editor_.setSpinner(key, n);
  });
  return Field::control(s).with(Field::note(QStringLiteral("位(%1..%2)").arg(low).arg(high)));
}

QWidget* SetmarkScreen::tick(st::FlagKey key, const QString& cap) {
  const st::Entry& e = st::entry(key);
  // The box has no text of its own because it stands in a table column whose head names it; `cap`
  // gives it the full name for accessibility instead.
  auto* c = new CheckBox(QString(), {}, this);
  c->setObjectName(QLatin1String(e.name));
  c->setAccessibleName(cap);
  c->setChecked(editor_.ticked(key));
  connect(c, &QCheckBox::toggled, this, [this, key](bool on) { editor_.setTicked(key, on); });
  return c;
}

// Makes the edit box of one setting, limited to the entry's length. It takes a plain id, so a
// number setting can be edited as text too, as the printer copies are. Without `accessible` the
// setting's caption is used; table cells pass their row and column names, since one caption would
// not tell them apart.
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

// Unlike textBox(), this is keyed by link, because the editor holds the folders per linked system.
// The object name is therefore passed in, and the width comes from a constant rather than a
// settings entry.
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

// Makes a box for a running number that is kept in a database table and not among the settings.
// Its edits go to the CounterBox when the box is left, so closing the screen without confirming
// does not take them back.
TextBox* SetmarkScreen::counterBox(CounterBoxKind kind, const QString& cap) {
  // The vector holds pointers, not objects, so the raw pointer `c` captured by the lambdas below
  // stays good when a later counter box makes the vector grow.
  counters_.push_back(std::make_unique<CounterBox>(kind, &database()));
  CounterBox* c = counters_.back().get();
  auto* t = new TextBox(this);
  t->setObjectName(QLatin1String(counterBoxField(kind).field));
  t->setAccessibleName(cap);
  const CounterBoxField f = counterBoxField(kind);
  // The allowed width comes from the table definition, so that the box follows the column. If the
  // table or the field is not defined, 10 is used.
  const db::TableDef* def = database().tableDef(QLatin1String(f.table));
  const db::FieldDef* field = def ? def->field(QLatin1String(f.field)) : nullptr;
  const int width = field ? field->width : 10;
  t->setValidator(new Big5WidthValidator(width, t));
  fitWidth(t, width);
  // A failed reload leaves nothing to show or edit, so the box is closed. The leave handler below
  // tests isReadOnly() before it does anything.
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
  // The flag is shared by pointer because the handler's captures are const; each box gets its own.
  // It is set before leave() and cleared only after the text has been refreshed, so an
  // editingFinished raised in between returns at once.
  auto busy = std::make_shared<bool>(false);
  connect(t, &QLineEdit::editingFinished, this, [t, c, busy] {
    // The refusal's message takes the focus: that leaving is not a second one.
    if (t->isReadOnly() || *busy) return;
    *busy = true;
    // editingFinished comes on Return as well as on loss of focus, so leave() can run several
    // times in one visit. Unless it reports Unchanged, the box is refilled from shown(), so it
    // displays what the CounterBox holds rather than what was typed.
    const CounterBox::Leave r = c->leave(t->text());
    if (r != CounterBox::Leave::Unchanged) t->setText(c->shown());
    *busy = false;
  });
  return t;
}

// ---- Pages ----

namespace {

// An item: its caption at the left, the control, a note at the right.
Field item(const QString& caption, QWidget* control, const QString& note = {}) {
  Field f = Field::control(control, caption);
  if (!note.isEmpty()) f.with(Field::note(note));
  return f;
}
Field item(st::Id id, QWidget* control, const QString& note = {}) { return item(caption(id), control, note); }
// The field passed in already carries its parts, such as a spinner's range note; a copy gets the
// caption, so the parts are kept.
Field item(st::Id id, const Field& control) { return Field(control).labelled(caption(id)); }

Section rows(const QList<Row>& r, bool ownGrid = false) {
  Section s;
  s.rows = r;
  s.ownGrid = ownGrid;
  return s;
}

}  // namespace

void SetmarkScreen::place(QWidget* page, FormBuilder& builder, const QList<Section>& sections) {
  auto* lay = new QVBoxLayout(page);
  lay->setContentsMargins(2, 2, 2, 2);
  lay->addWidget(builder.block(sections, page));
}

void SetmarkScreen::build() {
  // The frame has seven pages and the calls below rely on the titles being in the same order. Tabs
  // count from 0 and pages from 1: the title at index 2 belongs to page(3), which linkPage()
  // fills.
  pages_ = new PageFrame(this, 7);
  pages_->setObjectName(QStringLiteral("Pageframe1"));
  const QStringList titles = {QStringLiteral("系統設定"), QStringLiteral("點餐設定"), QStringLiteral("連結設定"),
                              QStringLiteral("基本資料"), QStringLiteral("自定欄位"), QStringLiteral("作業維護"),
                              QStringLiteral("單號設定")};
  for (int i = 0; i < titles.size(); ++i) {
    pages_->setTabText(i, titles[i]);
    pages_->page(i + 1)->setAccessibleName(titles[i]);
  }
  FormBuilder builder(this);
  place(pages_->page(1), builder, systemPage());
  buildOrderingPage(pages_->page(2), builder);
  place(pages_->page(3), builder, linkPage());
  place(pages_->page(4), builder, basicPage());
  buildCustomFieldsPage(pages_->page(5), builder);
  place(pages_->page(6), builder, workPage());
  place(pages_->page(7), builder, numbersPage());
  fieldGrid()->addWidget(pages_, 0, 0);

  auto* sure = new CommandButton(QStringLiteral("確定"), this);
  sure->setObjectName(QStringLiteral("surebtn"));
  auto* quit = new CommandButton(QStringLiteral("離開"), this);
  quit->setObjectName(QStringLiteral("quitbtn"));
  bottomRow()->addStretch(1);
  // The accessible name and tooltip are set before the text may be blanked, so a button that shows
  // only its picture can still be identified. Without the picture the text stays.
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
  // Leaving goes straight to release() without asking the editor to confirm, so the values changed
  // in it are dropped.
  connect(quit, &QPushButton::clicked, this, &FormSet::release);
}

QList<Section> SetmarkScreen::systemPage() {
  // The colour sample is a plain label. It must exist before paintSample() runs, and without
  // autoFillBackground the palette colour set there would not be painted.
  sample_ = new QLabel(QStringLiteral(" 背   景 "), this);
  sample_->setObjectName(QStringLiteral("colorsample"));
  sample_->setAccessibleName(QStringLiteral("背景"));
  sample_->setAutoFillBackground(true);
  sample_->setFrameShape(QFrame::Box);
  paintSample(editor_.formRgb());
  auto* temp = new TextBox(this);
  temp->setObjectName(QStringLiteral("xtemppath"));
  temp->setAccessibleName(QStringLiteral("[04]暫存目錄"));
  temp->setValidator(new Big5WidthValidator(kTempPathBoxWidth, temp));
  temp->setText(editor_.tempPath());
  fitWidth(temp, kTempPathBoxWidth);
  connect(temp, &QLineEdit::textChanged, this, [this](const QString& v) { editor_.setTempPath(v); });
  return {rows({{item(st::Id::datemode, option(st::datemode))},
                {item(st::Id::loginmode, option(st::loginmode))},
                {item(QStringLiteral("[03]背景顏色"), sample_)
                     .button(SideButton(QStringLiteral("colorbtn"), QStringLiteral("更改顏色"), {}, {},
                                        [this] { chooseColour(); }))},
                {item(QStringLiteral("[04]暫存目錄"), temp)},
                {item(st::Id::changelogon, option(st::changelogon))},
                {item(st::Id::qtydec, spinner(st::qtydec, 0, 4))},
                {item(st::Id::pricedec, spinner(st::pricedec, 0, 4))},
                {item(st::Id::amtdec, spinner(st::amtdec, 0, 4))},
                {item(st::Id::bomdec, spinner(st::bomdec, 0, 6))},
                {item(st::Id::altdec, spinner(st::altdec, 0, 4))}})};
}

void SetmarkScreen::buildOrderingPage(QWidget* page, FormBuilder& builder) {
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

  // Each part gets its own block of sections. The printer table is a separate section with ownGrid
  // set, so that its six columns need not line up with the option row above it.
  place(parts->page(1), builder, tillAndInvoiceItems());
  const QList<Row> printers = receiptPrinters();
  place(parts->page(2), builder, {rows({{item(st::Id::rcpprint, option(st::rcpprint))}}), rows(printers, true)});
  place(parts->page(3), builder, {orderingScreenItems()});
}

// [01]-[09]: the till, its invoices and the retail customer.
QList<Section> SetmarkScreen::tillAndInvoiceItems() {
  return {rows(
      {{item(st::Id::poledisp, option(st::poledisp))},
       {item(st::Id::tillno, textBox(st::Id::tillno), QStringLiteral("[註]此編號參考庫別資料建立"))},
       {item(st::Id::discgoodno, textBox(st::Id::discgoodno), QStringLiteral("[註]此編號參考貨品資料建立"))},
       {item(st::Id::recpsetno, textBox(st::Id::recpsetno))},
       {Field::note(QStringLiteral("[註]機台號碼與發票購買序號長度為10個       英文數字,而折扣代碼為20個英文數字"))},
       {item(st::Id::pospricerule, option(st::pospricerule, 3), QStringLiteral("[註]選擇盤商價,需設定盤商等級"))},
       {item(st::Id::ctmdiscdef, option(st::ctmdiscdef),
             QStringLiteral("[註]當按F8結帳時,系統依所選之客戶折數做折扣項"))},
       {item(st::Id::invprintmode, option(st::invprintmode, 3))},
       {item(st::Id::invport, option(st::invport))
            .button(SideButton(QStringLiteral("poutput3btn"), QStringLiteral("調整劃面"), QStringLiteral("調整劃面"),
                               QStringLiteral("調整劃面"), [this] { openInvoiceLayouts(); }))},
       {item(st::Id::rcptaxid, textBox(st::Id::rcptaxid))},
       {item(st::Id::retailon, option(st::retailon))},
       {item(st::Id::retailctm, textBox(st::Id::retailctm))}})};
}

// [10] the receipt printers: a row each under the column heads.
QList<Row> SetmarkScreen::receiptPrinters() {
  // The order of these heads is relied on below: indexes 0 to 2 name the printer, copies and label
  // cells, 3 the receipt layout and 4 the label layout. They also go into the accessible names,
  // such as "#2收據機名稱".
  const QStringList heads = {QStringLiteral("收據機名稱"), QStringLiteral("列印份數"), QStringLiteral("標簽"),
                             QStringLiteral("報表檔名"), QStringLiteral("標籤檔名")};
  // The five key arrays run in parallel, with printer n at index n - 1. They hold four entries
  // each, so kReceiptPrinters must not exceed 4 unless all of them grow with it.
  static constexpr st::TextKey prn[] = {st::rcpprn1, st::rcpprn2, st::rcpprn3, st::rcpprn4};
  static constexpr st::NumberKey copies[] = {st::rcpcopies1, st::rcpcopies2, st::rcpcopies3, st::rcpcopies4};
  static constexpr st::FlagKey labels[] = {st::rcplabel1, st::rcplabel2, st::rcplabel3, st::rcplabel4};
  static constexpr st::TextKey rcpForms[] = {st::rcpform1, st::rcpform2, st::rcpform3, st::rcpform4};
  static constexpr st::TextKey labForms[] = {st::rcplabform1, st::rcplabform2, st::rcplabform3, st::rcplabform4};
  QList<Row> table;
  // The blank first cell stands above the "#1" to "#4" column. With the five heads it makes six
  // cells, the same number as a printer row has and as the closing note spans.
  Row headRow{Field::note({}, QStringLiteral("printerhead"))};
  for (const QString& h : heads) headRow << Field::note(h, QStringLiteral("printerhead"));
  table << headRow;
  for (int n = 1; n <= st::kReceiptPrinters; ++n) {
    const QString row = QStringLiteral("#%1").arg(n);
    Row r{Field::note(row, QStringLiteral("printer%1").arg(n)), Field::control(textBox(prn[n - 1].id, row + heads[0])),
          Field::control(textBox(copies[n - 1].id, row + heads[1])),
          Field::control(tick(labels[n - 1], row + heads[2]))};
    // The receipt layout comes first, then the label layout, matching heads 3 and 4. For printer 2
    // the buttons are named "rcpformbtn2" and "rcplabformbtn2". The lambda copies `n` and `lab`,
    // so each button opens the layout of its own row.
    for (const bool lab : {false, true}) {
      const QString& head = heads[lab ? 4 : 3];
      r << Field::control(textBox((lab ? labForms : rcpForms)[n - 1].id, row + head))
               .button(SideButton(
                   QStringLiteral("%1btn%2").arg(lab ? QStringLiteral("rcplabform") : QStringLiteral("rcpform")).arg(n),
                   QStringLiteral("設計"), {}, row + head + QStringLiteral("設計"),
                   [this, n, lab] { openLayout(n, lab); }));
    }
    table << r;
  }
  table << Row{Field::note(QStringLiteral("[註]收據機名稱長度為10個英文數字,列印份數為2位數字")).spans(6)};
  return table;
}

// [11]-[21] in two columns.
Section SetmarkScreen::orderingScreenItems() {
  const QList<Field> left = {item(st::Id::btnpicture, option(st::btnpicture)),
                             item(st::Id::btnprice, option(st::btnprice)),
                             item(st::Id::comboauto, option(st::comboauto)),
                             item(st::Id::empsaletime, option(st::empsaletime)),
                             item(st::Id::inv2title, option(st::inv2title)),
                             item(st::Id::speakicon, option(st::speakicon)),
                             item(QStringLiteral("[16]用餐編號目前編號設定"),
                                  counterBox(CounterBoxKind::MealNumber, QStringLiteral("[16]用餐編號目前編號設定")))};
  const QList<Field> right = {item(st::Id::qtypanel, option(st::qtypanel)),
                              item(st::Id::posstyle, option(st::posstyle)),
                              item(st::Id::svcgoodno, textBox(st::Id::svcgoodno), QStringLiteral("(空白表不啟動]")),
                              item(st::Id::svcrate, textBox(st::Id::svcrate), QStringLiteral("(0或空白表不啟動]")),
                              item(st::Id::pointmode, option(st::pointmode))};
  Section screen;
  // The items are declared row by row but read as two columns, so the tab order is set to follow
  // the columns.
  screen.tabFlow = TabFlow::ByColumns;
  // The lists differ in length: seven items at the left, five at the right. The last two rows hold
  // a left item only. Were the right list longer, an empty note would fill the left cell and keep
  // the right items in their column.
  for (int i = 0; i < std::max(left.size(), right.size()); ++i) {
    Row r{i < left.size() ? left[i] : Field::note({})};
    if (i < right.size()) r << right[i];
    screen.rows << r;
  }
  return screen;
}

QList<Section> SetmarkScreen::linkPage() {
  return {rows({{item(st::Id::stlink, option(st::stlink))},
                {item(st::Id::stpath, folderBox(st::Link::Inventory, "stpath", caption(st::Id::stpath)),
                      QStringLiteral("(例:s:\\zqsys\\tirel\\data)"))},
                {item(st::Id::taxlink, option(st::taxlink))},
                {item(st::Id::taxpath, folderBox(st::Link::Invoice, "taxpath", caption(st::Id::taxpath)),
                      QStringLiteral("(例:s:\\zqsys\\purnem\\data)"))},
                {item(st::Id::acclink, option(st::acclink))},
                {item(st::Id::accpath, folderBox(st::Link::Accounting, "accpath", caption(st::Id::accpath)),
                      QStringLiteral("(例:s:\\zqsys\\wesok\\data)"))}})};
}

QList<Section> SetmarkScreen::basicPage() {
  static constexpr st::TextKey names[] = {st::dlrname1, st::dlrname2, st::dlrname3, st::dlrname4, st::dlrname5};
  // The five names share one row. The first takes its caption from item(); the loop appends the
  // other four to the same field, each as a caption note followed by its box.
  Field dealers = item(st::Id::dlrname1, textBox(names[0].id));
  for (int i = 1; i < 5; ++i)
    dealers.with(Field::note(caption(names[i].id))).with(Field::control(textBox(names[i].id)));
  dealers.with(Field::note(QStringLiteral("(一個中文字或2個英文字)")));
  return {rows({{item(st::Id::dlrpriceon, option(st::dlrpriceon))}, {dealers}})};
}

void SetmarkScreen::buildCustomFieldsPage(QWidget* page, FormBuilder& builder) {
  auto* outer = new QHBoxLayout(page);
  // The supplier group is held by the editor as read and not shown.
  const std::pair<st::FieldOwner, const char*> groups[] = {{st::FieldOwner::Goods, "貨   品   自   定"},
                                                           {st::FieldOwner::Customer, "客   戶   自   定"}};
  for (const auto& [owner, heading] : groups) {
    const int count = st::customFieldCount(owner);
    const int columns = owner == st::FieldOwner::Goods ? 3 : 1;
    // Rounds up, so that a remainder still gets a row. Ten fields in three columns, for example,
    // give (10 + 2) / 3 = 4 rows, and the columns hold 1-4, 5-8 and 9-10.
    const int perColumn = (count + columns - 1) / columns;
    const QString title = QString::fromUtf8(heading);
    // Takes the spaces out of the heading and keeps two characters, so the goods heading gives
    // "貨品". This goes before the field name, because C1 exists in both groups and the accessible
    // names would otherwise be the same.
    const QString owned = QString(title).remove(QLatin1Char(' ')).left(2);
    Section s;
    s.title = title;
    Row headRow;
    for (int c = 0; c < columns; ++c)
      headRow << Field::note(QStringLiteral("自定欄位"), QStringLiteral("customhead"))
              << Field::note(QStringLiteral("名    稱"), QStringLiteral("customhead"))
              << Field::note(QStringLiteral("顯示"), QStringLiteral("customhead"));
    s.rows << headRow;
    for (int row = 0; row < perColumn; ++row) {
      Row r;
      for (int c = 0; c < columns; ++c) {
        // Numbers run down the columns although the cells are added across. With ten fields in 4
        // rows, the third row holds C3 and C7; the next would be 11, so the row ends there.
        // Breaking is enough, since later columns only have higher numbers.
        const int n = c * perColumn + row + 1;
        if (n > count) break;
        const QString field = QStringLiteral("自定(C%1)").arg(n);
        r << Field::note(field, QStringLiteral("customfield"))
          << Field::control(textBox(st::customCaptionKey(owner, n).id, owned + field + QStringLiteral("名稱")))
          << Field::control(tick(st::customShownKey(owner, n), owned + field + QStringLiteral("顯示")));
      }
      s.rows << r;
    }
    // Each column is made of three cells (field, name, shown), so the note spans 9 cells for goods
    // and 3 for customers.
    s.rows << Row{Field::note(QStringLiteral("(英文8位)")).spans(columns * 3)};
    QWidget* block = builder.block({s}, page);
    if (auto* box = block->findChild<QGroupBox*>()) box->setAccessibleName(QString(title).remove(QLatin1Char(' ')));
    // The stretch of 3 to 1 follows the number of columns in the two groups, and the top alignment
    // keeps the shorter block level with the taller one.
    outer->addWidget(block, owner == st::FieldOwner::Goods ? 3 : 1, Qt::AlignTop);
  }
}

QList<Section> SetmarkScreen::workPage() {
  Field currency = item(st::Id::curmode, option(st::curmode))
                       .with(Field::note(caption(st::Id::homecur)))
                       .with(Field::control(textBox(st::Id::homecur)));
  return {rows({{item(st::Id::taxdefault, option(st::taxdefault))},
                {item(st::Id::taxedit, option(st::taxedit))},
                {currency},
                {item(st::Id::costrule, option(st::costrule))},
                {item(st::Id::salescost, option(st::salescost))}})};
}

QList<Section> SetmarkScreen::numbersPage() {
  const QStringList heads = {QStringLiteral("單號名稱"), QStringLiteral("功能選擇"), QStringLiteral("起始字元"),
                             QStringLiteral("目前編號")};
  struct Line {
    st::FlagKey scheme;
    st::TextKey head;
    CounterBoxKind counter;
    // Null where the code length cannot be set on this page, as for the sales bill and the invoice
    // setting; those rows end after the counter box.
    const st::NumberKey* digits;
  };
  // The table below stores addresses of these keys, so they are named constants with static
  // storage rather than temporaries.
  static constexpr st::NumberKey ctmDigits = st::ctmnodigits, supDigits = st::supnodigits,
                                 goodDigits = st::goodnodigits;
  const Line lines[] = {{st::billnoscheme, st::billnohead, CounterBoxKind::SalesBill, nullptr},
                        {st::ctmnoscheme, st::ctmnohead, CounterBoxKind::CustomerCode, &ctmDigits},
                        {st::supnoscheme, st::supnohead, CounterBoxKind::SupplierCode, &supDigits},
                        {st::goodnoscheme, st::goodnohead, CounterBoxKind::GoodsCode, &goodDigits},
                        {st::recpsetscheme, st::recpsethead, CounterBoxKind::InvoiceSetting, nullptr}};
  Section table;
  Row headRow;
  for (const QString& h : heads) headRow << Field::note(h, QStringLiteral("numberhead"));
  table.rows << headRow;
  for (const Line& line : lines) {
    const QString name = caption(line.scheme.id);
    QWidget* scheme = option(line.scheme);
    // option() named the group by the setting's caption alone; the column head is added here so
    // that it matches the names of the other cells in the row.
    scheme->setAccessibleName(name + heads[1]);
    Row r{Field::note(name, QStringLiteral("numbername")), Field::control(scheme),
          Field::control(textBox(line.head.id, name + heads[2])),
          Field::control(counterBox(line.counter, name + heads[3]))};
    if (line.digits) {
      // The spinner's field is rebuilt so that the caption comes before the box, with its range
      // note last. Only its widget and first part are reused.
      Field spin = spinner(*line.digits, 1, 9);
      spin.widget->setAccessibleName(name + caption(line.digits->id));
      r << Field::note(caption(line.digits->id)).with(Field::control(spin.widget)).with(spin.parts.first());
    }
    table.rows << r;
  }
  return {table};
}

// ---- Buttons ----

void SetmarkScreen::paintSample(qint64 rgb) {
  QPalette pal = sample_->palette();
  pal.setColor(QPalette::Window, colorFromNumber(rgb));
  sample_->setPalette(pal);
}

// The choice goes to the editor only, so the new colour is stored no earlier than the other
// settings. Both outcomes end by repainting the sample from the editor, which keeps the two in
// step.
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

// An empty result means that the name was refused, not that the box was blank: a blank name has
// already been replaced by the default. Callers have to test for it before building a path.
QString SetmarkScreen::layoutFor(const QString& box, const QString& defaultName) {
  QString name = st::layoutName(box, defaultName);
  if (name.isEmpty()) name = defaultName;
  // Only a layout of the rpt folder: no folder parts in the name.
  return frame::isBareFileName(name) ? name : QString();
}

void SetmarkScreen::openLayout(int printer, bool lab) {
  static constexpr st::TextKey rcpForms[] = {st::rcpform1, st::rcpform2, st::rcpform3, st::rcpform4};
  static constexpr st::TextKey labForms[] = {st::rcplabform1, st::rcplabform2, st::rcplabform3, st::rcplabform4};
  // The method is public and the printer number is used as an array index below, so a number
  // outside the rows is turned away first.
  if (printer < 1 || printer > st::kReceiptPrinters) return;
  const QString def = QLatin1String(lab ? st::kDefaultLabelLayout : st::kDefaultReceiptLayout);
  const st::Id id = (lab ? labForms : rcpForms)[printer - 1].id;
  // The name is read from the editor, so the button opens the layout now typed in the box even if
  // the settings have not been confirmed.
  const QString name = layoutFor(editor_.text(id), def);
  if (name.isEmpty()) {
    frame::msgbox(QStringLiteral("W報表檔名有誤,請修正:") + editor_.text(id).trimmed());
    return;
  }
  const QStringList path = frame::reportSearchPath();
  QString file = report::findLayout(name, path);
  QString start;
  if (file.isEmpty()) {
    // A name found nowhere on the search path is given a place in the program folder: "ABC"
    // becomes rpt/ABC.layout there. The template's text is passed along as the starting content;
    // if the template cannot be opened, `start` stays empty.
    file = QDir(frame::programFolder()).filePath(QStringLiteral("rpt/") + name + QStringLiteral(".layout"));
    // A new layout starts from the receipt or label template.
    QFile t(report::findLayout(def, path));
    if (t.open(QIODevice::ReadOnly)) start = QString::fromUtf8(t.readAll());
  }
  masters::AdjustWindow::editLayout(this, file, start);
}

void SetmarkScreen::openInvoiceLayouts() {
  // The window is opened by its registered name, with this screen given as the caller.
  PickRequest r;
  r.caller = this;
  openWindow(QStringLiteral("scr_poutput3"), r);
}

void SetmarkScreen::confirm() {
  // The screen closes only when the editor reports success. Otherwise it stays open with the
  // entries as they are, so that they can be corrected and confirmed again.
  if (editor_.confirm()) release();
}

void registerSetmark() {
  frame::ScreenRegistry::instance().registerScreen(
      QString::fromLatin1(kSetmarkName), [](const frame::ScreenArgs& args) -> QWidget* {
        // The screen is created without a parent, so a failed start has to delete it here; the
        // null result tells the registry's caller that there is no screen. On success the pointer
        // goes to the caller.
        auto* s = new SetmarkScreen;
        const bool ok = args ? s->start(args->pad, args->entry) : s->start();
        if (ok) return s;
        delete s;
        return nullptr;
      });
}

}  // namespace sp::admin
