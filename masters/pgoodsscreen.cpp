/*
 * Collects the conditions for a goods list and prints it. The fields are built first and the
 * category choices are read once the screen exists; a run started in the print panel then turns
 * the fields into criteria, selects the goods and hands the rows to the report with the chosen
 * layout. The widgets are the state these steps share, so the criteria can be read only after the
 * build. Registration makes the screen reachable by name, both as a screen and as a picker, and
 * adds a function the report layouts can call.
 */
#include "masters/pgoodsscreen.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QImageReader>
#include <QRadioButton>
#include <QRegularExpression>
#include <QVBoxLayout>

#include "forms/framework/pickers.h"
#include "frame/msgbox.h"
#include "frame/reportout.h"
#include "frame/screens.h"
#include "platform/db/cursor.h"
#include "platform/db/schema.h"
#include "platform/db/values.h"
#include "platform/report/expression.h"
#include "platform/report/layout.h"
#include "platform/text/big5.h"

namespace sp::masters {

using namespace sp::forms;

namespace {

const QString kCodeTip = QStringLiteral("按滑鼠二下可查詢貨品資料,按滑鼠右鍵可查詢貨品資料");

// A typed number: the number the text begins with, 0 when it begins with none.
db::Decimal leadingNumber(const QString& text) {
  // Matching stops at the first character that does not fit: "12.5kg" gives 12.5, ".5" gives 0.5
  // and "1,200" gives 1. Being static, the pattern is compiled once.
  static const QRegularExpression re(QStringLiteral("^\\s*([-+]?(\\d+(\\.\\d*)?|\\.\\d+))"));
  const auto m = re.match(text);
  return m.hasMatch() ? db::Decimal::fromString(m.captured(1)) : db::Decimal(0);
}

Label* label(QWidget* parent, const char* name, const QString& caption) {
  auto* l = new Label(caption, parent);
  l->setObjectName(QLatin1String(name));
  return l;
}

TextBox* box(QWidget* parent, const char* name, const QString& caption, int chars) {
  auto* b = new TextBox(parent);
  b->setObjectName(QLatin1String(name));
  b->setAccessibleName(caption);
  b->setMaxLength(chars);
  return b;
}

// A code box of the range: the goods search dialog on a right-click.
void goodsSearchOnRightClick(BareKeyField* b) {
  b->setToolTip(kCodeTip);
  b->onRightClick = [b](const QPoint&) {
    // A box closed to input ignores the click, so the search cannot change a code the user could
    // not type over.
    if (!inputOpen(stateOf(b))) return;
    PickRequest r;
    r.caller = FormSet::of(b);
    r.value = b->text();
    const auto answer = openPicker(QStringLiteral("goodsfmt"), r);
    // No dialog, a cancelled one and a blank answer all leave the typed code as it was, unlike the
    // supplier search, which clears its box on cancel.
    if (answer && !isNoShow(*answer) && !answer->toString().trimmed().isEmpty())
      b->setText(text::rtrim(answer->toString()));
  };
}

}  // namespace

PGoodsScreen::PGoodsScreen(QWidget* parent)
    : FormSet(QLatin1String(kName), QStringLiteral("貨品基本資料列印"), parent) {}

bool PGoodsScreen::setup() { return true; }

void PGoodsScreen::build() {
  QGridLayout* g = fieldGrid();
  // The row advances with the last widget of each line, so at the end it equals the number of
  // lines used; the side column relies on that.
  int row = 0;

  codes_ = new CodeRangePicker(this);
  KeyLookup goods;
  goods.showForm = QStringLiteral("seekgood");
  goods.showSelect = QStringLiteral("goods");
  goods.showOrder = QStringLiteral("goodn");
  goods.showKey = QStringLiteral("goodno");
  codes_->setLookup(goods);
  codes_->setCaption(QStringLiteral("貨品代號 從"));
  codes_->beginDispValue = 1;
  codes_->endDispValue = 2;
  for (BareKeyField* b : {codes_->beginBox(), codes_->endBox()}) {
    b->setMaxLength(20);
    b->setMinimumWidth(b->fontMetrics().averageCharWidth() * 20 + 12);
    goodsSearchOnRightClick(b);
  }
  g->addWidget(codes_, row++, 0, 1, 4, Qt::AlignLeft);

  g->addWidget(label(this, "Slabel3", QStringLiteral("貨品類別")), row, 0);
  kind_ = new ComboBox({}, this);
  kind_->setObjectName(QStringLiteral("combo1"));
  kind_->setAccessibleName(QStringLiteral("貨品類別"));
  // Editable, so a category that is not in the list can be typed too; the criteria take the text,
  // not the index.
  kind_->setEditable(true);
  kind_->setMinimumWidth(kind_->fontMetrics().averageCharWidth() * 25 + 30);
  g->addWidget(kind_, row++, 1, 1, 2, Qt::AlignLeft);

  g->addWidget(label(this, "Slabel4", QStringLiteral("存放位置")), row, 0);
  stocks_ = box(this, "Stextbox1", QStringLiteral("存放位置"), 40);
  g->addWidget(stocks_, row, 1, 1, 2);
  g->addWidget(label(this, "Slabel5", QStringLiteral("(空白表全部)")), row++, 3);

  dates_ = new RangePicker(this);
  dates_->setCaption(QStringLiteral("建檔日期 從"));
  // Only the begin box is given the column's type here, and it starts with no date. When the
  // schema does not know the table or field, the box keeps its own defaults.
  if (const db::TableDef* t = db::Registry::instance().table(QStringLiteral("goods"))) {
    const db::FieldDef* d = t->field(QStringLiteral("datadate"));
    if (d) {
      dates_->beginBox()->setType(*d);
      dates_->beginBox()->setRangeValue(QVariant(QDate()));
    }
  }
  dates_->beginFill.dispValue = 0;
  dates_->endFill = RangeFill{2, QStringLiteral("datadate"), QStringLiteral("goods")};
  g->addWidget(dates_, row++, 0, 1, 4, Qt::AlignLeft);

  g->addWidget(label(this, "Slabel6", QStringLiteral("標準售價")), row, 0);
  auto* prices = new QHBoxLayout;
  priceFrom_ = box(this, "Stextbox2", QStringLiteral("標準售價 從"), 14);
  priceTo_ = box(this, "Stextbox3", QStringLiteral("標準售價 至"), 14);
  for (TextBox* b : {priceFrom_, priceTo_}) {
    b->setAlignment(Qt::AlignRight);
    b->setText(QStringLiteral("0"));
    b->setMinimumWidth(b->fontMetrics().averageCharWidth() * 14 + 12);
  }
  prices->addWidget(label(this, "Slabel7", QStringLiteral("從")));
  prices->addWidget(priceFrom_);
  prices->addWidget(label(this, "Slabel8", QStringLiteral("至")));
  prices->addWidget(priceTo_);
  prices->addStretch(1);
  g->addLayout(prices, row++, 1, 1, 3);

  sup_ = new KeyField(QStringLiteral("主供應商"), {}, this);
  sup_->setObjectName(QStringLiteral("fgetkey1"));
  KeyLookup sup;
  sup.showForm = QStringLiteral("seeksup");
  sup.showSelect = QStringLiteral("sup");
  sup.showOrder = QStringLiteral("supn");
  sup.showKey = QStringLiteral("supno");
  sup_->lookup() = sup;
  sup_->box()->setMaxLength(10);
  sup_->box()->setMinimumWidth(sup_->box()->fontMetrics().averageCharWidth() * 10 + 12);
  auto* more = new CommandButton(QStringLiteral("..."), this);
  more->setObjectName(QStringLiteral("Scmdbtn1"));
  more->setAccessibleName(QStringLiteral("查詢廠商"));
  more->setToolTip(QStringLiteral("按右鍵由報價單抓取資料"));
  more->setFixedWidth(more->fontMetrics().horizontalAdvance(QStringLiteral("...")) + 16);
  supName_ = box(this, "Stextbox4", QStringLiteral("廠商名稱"), 50);
  // For display only: the text comes from the supplier code and is never read into the criteria.
  supName_->setAlwaysClosed(true);
  supName_->setReadOnly(true);
  auto* supRow = new QHBoxLayout;
  supRow->addWidget(sup_);
  supRow->addWidget(more);
  supRow->addWidget(label(this, "Slabel9", QStringLiteral("廠商名稱")));
  supRow->addWidget(supName_, 1);
  g->addLayout(supRow, row++, 0, 1, 4);
  // This signal also fires when the text is set by code, so a supplier chosen in the search window
  // gets its name shown without a further call.
  connect(sup_->box(), &QLineEdit::textChanged, this, &PGoodsScreen::showSupplierName);
  connect(more, &QPushButton::clicked, this, &PGoodsScreen::searchSupplier);

  // Captures the row by reference, so each call takes the next line of the grid; the order of the
  // calls below is the order on screen.
  auto textRow = [&](const char* name, const QString& caption) {
    auto* t = new LabeledText(caption, {}, this);
    t->setObjectName(QLatin1String(name));
    t->box()->setMaxLength(40);
    t->box()->setMinimumWidth(t->box()->fontMetrics().averageCharWidth() * 40 + 12);
    g->addWidget(t, row++, 0, 1, 4, Qt::AlignLeft);
    return t;
  };
  spec_ = textRow("getkey1", QStringLiteral("貨品規格"));
  model_ = textRow("getkey2", QStringLiteral("貨品廠牌"));
  size1_ = textRow("getkey3", QStringLiteral("貨品型別"));
  goodname_ = textRow("getkey4", QStringLiteral("貨品名稱"));
  desc2_ = textRow("getkey5", QStringLiteral("貨品描述"));

  // The choices beside the fields.
  auto* side = new QVBoxLayout;
  // The order of the captions matters: criteria() reads the positions 1, 2 and 3 as all, exclude
  // and only. The next group follows the same order.
  stopped_ = new OptionGroup({QStringLiteral("全部"), QStringLiteral("排除"), QStringLiteral("印停產")}, {}, this);
  stopped_->setObjectName(QStringLiteral("opkey1"));
  stopped_->setTitle(QStringLiteral("停產"));
  stopped_->setAccessibleName(QStringLiteral("停產"));
  combo_ = new OptionGroup({QStringLiteral("全部"), QStringLiteral("排除"), QStringLiteral("印組合")}, {}, this);
  combo_->setObjectName(QStringLiteral("opkey2"));
  combo_->setTitle(QStringLiteral("組合"));
  combo_->setAccessibleName(QStringLiteral("組合"));
  QStringList options;
  // The options keep the order of the layout list, which lets chosenLayout() go from the option
  // number back to the entry.
  for (const GoodsListLayout& l : goodsListLayouts()) options << l.option;
  layout_ = new OptionGroup(options, {}, this);
  layout_->setObjectName(QStringLiteral("opkey3"));
  layout_->setTitle(QStringLiteral("報表類型"));
  layout_->setAccessibleName(QStringLiteral("報表類型"));
  layout_->arrange(2);
  for (OptionGroup* o : {stopped_, combo_, layout_}) {
    o->setValue(1);
    side->addWidget(o);
  }
  side->addStretch(1);
  g->addLayout(side, 0, 4, row, 1);
  g->setColumnStretch(3, 1);

  panel_ = new PrintPanel(this);
  panel_->setObjectName(QStringLiteral("prtseter1"));
  panel_->setRunHandler([this](const PrintRun& run) { output(run); });
  bottomRow()->addWidget(panel_);
}

void PGoodsScreen::created() {
  setCondFlag(EditState::Edit);
  // The categories in stored order.
  QString err;
  QStringList kinds{QString()};
  // When the table cannot be read, the reason is logged and the list holds just its blank entry;
  // the screen stays usable, since a category can be typed.
  if (auto k = db::Cursor::openTable(database(), QStringLiteral("kind"), db::Buffering::Row, &err))
    for (bool more = k->first(); more; more = k->next()) kinds << text::rtrim(k->text(QStringLiteral("kindno")));
  else qWarning("pgoods: %s", qPrintable(err));
  kind_->setItems(kinds);
  kind_->setCurrentIndex(0);
  kind_->setEditText(QString());
}

// Runs at each change of the code, so typing ten characters means up to ten reads. The name starts
// blank, so a code without a row clears the one shown before.
void PGoodsScreen::showSupplierName() {
  const QString code = sup_->box()->text().trimmed();
  QString name;
  if (!code.isEmpty()) {
    QString err;
    auto c = db::Cursor::openByKey(database(), QStringLiteral("sup"), QStringLiteral("supno"), code, &err);
    if (c && c->first()) name = text::rtrim(c->text(QStringLiteral("supname")));
  }
  supName_->setText(name);
}

void PGoodsScreen::searchSupplier() {
  PickRequest r;
  r.caller = this;
  r.value = sup_->box()->text();
  const auto answer = openPicker(QStringLiteral("supssfmt"), r);
  if (!answer) return;  // no search dialog in this program
  // Cancelling the search empties the supplier box, whereas a missing dialog has already returned
  // and left it alone.
  const QString code = isNoShow(*answer) ? QString() : text::rtrim(answer->toString());
  sup_->box()->setText(code);
  sup_->box()->setFocus();
}

// Takes the fields as they stand, without trimming the texts. Prices go through leadingNumber(),
// so an empty price box counts as 0.
GoodsListCriteria PGoodsScreen::criteria() const {
  GoodsListCriteria c;
  c.fromCode = codes_->beginValue();
  c.toCode = codes_->endValue();
  c.kindno = kind_->currentText();
  c.stocks = stocks_->text();
  c.fromDate = dates_->beginValue().toDate();
  c.toDate = dates_->endValue().toDate();
  c.priceFrom = leadingNumber(priceFrom_->text());
  c.priceTo = leadingNumber(priceTo_->text());
  c.supno = sup_->box()->text();
  c.size1 = size1_->box()->text();
  c.model = model_->box()->text();
  c.spec = spec_->box()->text();
  c.goodname = goodname_->box()->text();
  c.desc2 = desc2_->box()->text();
  auto mark = [](const OptionGroup* o) {
    // Any value other than 2 or 3, including none chosen, counts as all.
    return o->value() == 2 ? MarkChoice::Exclude : o->value() == 3 ? MarkChoice::Only : MarkChoice::All;
  };
  c.stopped = mark(stopped_);
  c.combo = mark(combo_);
  return c;
}

// Option numbers start at 1 and list positions at 0, so option 3 gives entry 2; a number out of
// range falls back to the first entry. The list must therefore have at least one entry, and must
// outlive the call because a reference into it is returned.
const GoodsListLayout& PGoodsScreen::chosenLayout() const {
  const auto& all = goodsListLayouts();
  const int n = layout_->value();
  return all[(n >= 1 && n <= all.size()) ? n - 1 : 0];
}

bool PGoodsScreen::output(const PrintRun& run) {
  // Comes before the criteria are read, so a run that is refused here selects and prints nothing.
  if (!checkPendingFields()) return false;
  GoodsListSelection sel = selectGoodsForList(database(), criteria());
  // An error is a failed read: its detail goes to the log and the user sees a general text. A
  // message is meant for the user and is shown as it is. Either one ends the run before the
  // report.
  if (!sel.error.isEmpty()) {
    qWarning("pgoods: %s", qPrintable(sel.error));
    frame::msgbox(QStringLiteral("W資料讀取失敗,請重試"));
    return false;
  }
  if (!sel.message.isEmpty()) {
    frame::msgbox(sel.message);
    return false;
  }
  const GoodsListLayout& l = chosenLayout();
  frame::ReportCall call;
  // A plain pointer: the selection keeps ownership of the rows, so it has to stay in scope until
  // the report call has returned.
  call.table = sel.rows.get();
  call.parent = this;
  call.printerName = run.printer;
  call.variables.set(QStringLiteral("cPtype"), l.title);
  call.variables.set(QStringLiteral("nTotpage"), QVariant::fromValue(db::Decimal(-1)));
  // The export program is passed on in export mode only; for other modes it is blank, whatever the
  // run holds.
  const auto r = frame::xreport2(call, run.mode, l.layout, run.firstPage, run.lastPage,
                                 run.mode == PrintExport ? run.exportProgram : QString());
  return r.ok;
}

void registerPGoods() {
  // The picture layouts print a goods picture only when its file is there: a missing picture
  // would stop the whole list.
  report::FunctionRegistry::shared().add(
      QStringLiteral("haspicture"), 1, 1, [](const QVariantList& a, const report::EvalContext&) {
        const QString file = text::rtrim(a[0].toString()).trimmed();
        if (file.isEmpty()) return QVariant(false);
        const QString path = report::findPicture(file, QString(), frame::reportSearchPath());
        // Finding the file is not enough: the reader must also recognise it as an image, so a
        // damaged or foreign file counts as no picture.
        return QVariant(!path.isEmpty() && QImageReader(path).canRead());
      });
  frame::ScreenRegistry::instance().registerScreen(
      QLatin1String(PGoodsScreen::kName),
      [](const frame::ScreenArgs&) -> QWidget* {
        // No right of the user hides a button of its panel: opened with every right.
        auto* s = new PGoodsScreen(frame::ScreenRegistry::instance().host());
        // The window frees itself when closed, so whoever opens it must not delete it. One that
        // fails to start is never handed out and is deleted by hand below.
        s->setAttribute(Qt::WA_DeleteOnClose);
        if (!s->start()) {
          delete s;
          return nullptr;
        }
        return s;
      },
      frame::ScreenMode::Modal);
  // The goods form's print button asks for it by its window name.
  forms::registerPicker(QStringLiteral("pgoods"), [](const forms::PickRequest&) {
    // Goes through the registry instead of making the screen here, so both ways in share the same
    // creation and modal mode. Nothing is picked, hence the empty answer.
    frame::ScreenRegistry::instance().open(QLatin1String(PGoodsScreen::kName));
    return QVariant();
  });
}

}  // namespace sp::masters
