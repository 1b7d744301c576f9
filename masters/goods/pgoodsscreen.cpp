/*
 * Collects the criteria for a printed goods list, selects the matching rows and sends them to the
 * report in the chosen layout. build makes the ranges and option groups and places them with the
 * other fields, created fills the list of kinds, and the print panel calls output for a run.
 * output turns the controls into criteria and prints only when the selection brings neither an
 * error nor a message. registerPGoods makes the screen known to the screen registry and to the
 * pickers, and adds the report function haspicture.
 */
#include "masters/goods/pgoodsscreen.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QImageReader>
#include <QRadioButton>
#include <QRegularExpression>
#include <QVBoxLayout>

#include "forms/framework/screens/formlayout.h"
#include "forms/framework/search/pickers.h"
#include "frame/menus/screens.h"
#include "frame/messages/msgbox.h"
#include "frame/procedures/reportout.h"
#include "masters/masternames.h"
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
  // Leading blanks and a sign are allowed, and whatever follows the number is ignored: "12.5abc"
  // gives 12.5, ".5" gives 0.5, "1,200" gives 1 and "abc" gives 0.
  static const QRegularExpression re(QStringLiteral("^\\s*([-+]?(\\d+(\\.\\d*)?|\\.\\d+))"));
  const auto m = re.match(text);
  return m.hasMatch() ? db::Decimal::fromString(m.captured(1)) : db::Decimal(0);
}

// A code box of the range: the goods search dialog on a right-click.
void goodsSearchOnRightClick(BareKeyField* b) {
  b->setToolTip(kCodeTip);
  b->onRightClick = [b](const QPoint&) {
    // A box that is not open for input ignores the right-click.
    if (!inputOpen(stateOf(b))) return;
    PickRequest r;
    r.caller = FormSet::of(b);
    r.value = b->text();
    const auto answer = openPicker(QStringLiteral("goodsfmt"), r);
    // Without a dialog, or with a no-show or blank answer, the typed code stays; searchSupplier
    // differs, as a no-show or blank answer there empties its box.
    if (answer && !isNoShow(*answer) && !answer->toString().trimmed().isEmpty())
      b->setText(text::rtrim(answer->toString()));
  };
}

}  // namespace

PGoodsScreen::PGoodsScreen(QWidget* parent)
    : FormSet(QLatin1String(kName), QStringLiteral("貨品基本資料列印"), parent) {}

bool PGoodsScreen::setup() { return true; }

void PGoodsScreen::build() {
  // The order matters: choiceFields places codes_, dates_ and side, so they must exist before it
  // runs. The boxes named with into(), such as priceFrom_ and sup_, are set by the form builder,
  // so the lines that use them come after it.
  makeRanges();
  QWidget* side = makeChoices();
  FormLayout form;
  form.sections = {choiceFields(side)};
  FormBuilder(this).build(form);
  for (TextBox* b : {priceFrom_, priceTo_}) {
    b->setAlignment(Qt::AlignRight);
    b->setText(QStringLiteral("0"));
  }
  supName_->setReadOnly(true);
  // The signal fires for typing and for setText alike, so the name also follows a code that
  // searchSupplier puts in.
  connect(sup_->box(), &QLineEdit::textChanged, this, &PGoodsScreen::showSupplierName);
  panel_ = new PrintPanel(this);
  panel_->setObjectName(QStringLiteral("prtseter1"));
  panel_->setRunHandler([this](const PrintRun& run) { output(run); });
  bottomRow()->addWidget(panel_);
}

// The goods codes, filled with the first and last, and the creation dates up to the last.
void PGoodsScreen::makeRanges() {
  codes_ = new CodeRangePicker(this);
  codes_->setObjectName(QStringLiteral("range1"));
  codes_->setLookup(KeyLookup::of("seekgood", "goods", "goodn", "goodno"));
  codes_->setCaption(QStringLiteral("貨品代號 從"));
  codes_->beginDispValue = 1;
  codes_->endDispValue = 2;
  for (BareKeyField* b : {codes_->beginBox(), codes_->endBox()}) {
    b->setMaxLength(20);
    b->setFixedWidth(FormBuilder::boxWidth(fontMetrics(), 20));
    goodsSearchOnRightClick(b);
  }
  dates_ = new RangePicker(this);
  dates_->setObjectName(QStringLiteral("range2"));
  dates_->setCaption(QStringLiteral("建檔日期 從"));
  // The date type comes from the table definition; if the table or its datadate field is not
  // registered, the begin box is left as it was made.
  if (const db::TableDef* t = db::Registry::instance().table(QStringLiteral("goods"))) {
    const db::FieldDef* d = t->field(QStringLiteral("datadate"));
    if (d) {
      dates_->beginBox()->setType(*d);
      dates_->beginBox()->setRangeValue(QVariant(QDate()));
    }
  }
  dates_->beginFill.dispValue = 0;
  dates_->endFill = RangeFill{2, QStringLiteral("datadate"), QStringLiteral("goods")};
}

// The choices beside the fields: stopped goods, combos, and the report's layout.
QWidget* PGoodsScreen::makeChoices() {
  auto* side = new QWidget(this);
  side->setObjectName(QStringLiteral("choices"));
  auto* sl = new QVBoxLayout(side);
  sl->setContentsMargins(0, 0, 0, 0);
  auto group = [side](const QStringList& options, const char* name, const QString& title) {
    auto* o = new OptionGroup(options, {}, side);
    o->setObjectName(QLatin1String(name));
    o->setTitle(title);
    o->setAccessibleName(title);
    return o;
  };
  stopped_ = group({QStringLiteral("全部"), QStringLiteral("排除"), QStringLiteral("印停產")}, "opkey1",
                   QStringLiteral("停產"));
  combo_ = group({QStringLiteral("全部"), QStringLiteral("排除"), QStringLiteral("印組合")}, "opkey2",
                 QStringLiteral("組合"));
  QStringList options;
  // The options follow the order of goodsListLayouts, and chosenLayout relies on this to turn
  // option n back into entry n - 1.
  for (const GoodsListLayout& l : goodsListLayouts()) options << l.option;
  layout_ = group(options, "opkey3", QStringLiteral("報表類型"));
  layout_->arrange(2);
  // Every group starts on its first option: all goods for the two marks, and the first layout for
  // the report.
  for (OptionGroup* o : {stopped_, combo_, layout_}) {
    o->setValue(1);
    sl->addWidget(o);
  }
  sl->addStretch(1);
  return side;
}

Section PGoodsScreen::choiceFields(QWidget* side) {
  // box makes a plain text box, while text makes a captioned one whose editor criteria reaches
  // through box().
  auto box = [](const char* name, const QString& caption, int width) {
    return Field::box(QLatin1String(name), caption, {}, width);
  };
  auto text = [](const char* name, const char* caption) {
    return Field::text(QLatin1String(name), QString::fromUtf8(caption), {}, 40).maxLength(40);
  };
  Section fields;
  fields.rows = {
      {Field::control(codes_).captionedBy(codes_->label1()), Field::control(side).tall(11)},
      {Field::combo(QStringLiteral("combo1"), QStringLiteral("貨品類別"), {}, {}, {}, 25).into(&kind_)},
      {box("Stextbox1", QStringLiteral("存放位置"), 40)
           .labelled(QStringLiteral("存放位置"))
           .maxLength(40)
           .into(&stocks_)
           .with(Field::note(QStringLiteral("(空白表全部)"), QStringLiteral("Slabel5")))},
      {Field::control(dates_).captionedBy(dates_->label1())},
      {box("Stextbox2", QStringLiteral("標準售價 從"), 14)
           .labelled(QStringLiteral("標準售價 從"))
           .maxLength(14)
           .into(&priceFrom_)
           .with(Field::note(QStringLiteral("至"), QStringLiteral("Slabel8")))
           .with(box("Stextbox3", QStringLiteral("標準售價 至"), 14).maxLength(14).into(&priceTo_))},
      {Field::key(QStringLiteral("fgetkey1"), QStringLiteral("主供應商"), {},
                  KeyLookup::of("seeksup", "sup", "supn", "supno"), 10)
           .maxLength(10)
           .into(&sup_)
           .button({QStringLiteral("Scmdbtn1"), QStringLiteral("..."), QStringLiteral("按右鍵由報價單抓取資料"),
                    QStringLiteral("查詢廠商"), [this] { searchSupplier(); }})
           .with(Field::note(QStringLiteral("廠商名稱"), QStringLiteral("Slabel9")))
           .with(box("Stextbox4", QStringLiteral("廠商名稱"), 30).shownOnly().maxLength(50).into(&supName_))},
      {text("getkey1", "貨品規格").into(&spec_)},
      {text("getkey2", "貨品廠牌").into(&model_)},
      {text("getkey3", "貨品型別").into(&size1_)},
      {text("getkey4", "貨品名稱").into(&goodname_)},
      {text("getkey5", "貨品描述").into(&desc2_)},
  };
  return fields;
}

void PGoodsScreen::created() {
  // The criteria are there to be typed, so the screen is put in the editing state; the right-click
  // search also tests the state of its box.
  setCondFlag(EditState::Edit);
  kind_->setItems(MasterNames(database()).goodsKinds());
  kind_->setCurrentIndex(0);
  // Filling the list would leave the first kind selected. Clearing the edit text starts the screen
  // with no kind, because criteria reads the text and not the index.
  kind_->setEditText(QString());
}

void PGoodsScreen::showSupplierName() {
  // Looks the name up again at each change of the code, so a partly typed code is looked up too.
  supName_->setText(text::rtrim(MasterNames(database()).supplierName(sup_->box()->text())));
}

void PGoodsScreen::searchSupplier() {
  PickRequest r;
  r.caller = this;
  r.value = sup_->box()->text();
  const auto answer = openPicker(QStringLiteral("supssfmt"), r);
  if (!answer) return;  // no search dialog in this program
  // A no-show answer empties the code, and the change of text then refreshes the supplier name as
  // well.
  const QString code = isNoShow(*answer) ? QString() : text::rtrim(answer->toString());
  sup_->box()->setText(code);
  sup_->box()->setFocus();
}

// Takes a snapshot of the controls as they stand and checks nothing itself; output calls
// checkPendingFields beforehand.
GoodsListCriteria PGoodsScreen::criteria() const {
  GoodsListCriteria c;
  c.fromCode = codes_->beginValue();
  c.toCode = codes_->endValue();
  c.kindno = kind_->currentText();
  c.stocks = stocks_->text();
  c.fromDate = dates_->beginValue().toDate();
  c.toDate = dates_->endValue().toDate();
  // A blank or non-numeric price becomes 0 here, the same value the boxes start with.
  c.priceFrom = leadingNumber(priceFrom_->text());
  c.priceTo = leadingNumber(priceTo_->text());
  c.supno = sup_->box()->text();
  c.size1 = size1_->box()->text();
  c.model = model_->box()->text();
  c.spec = spec_->box()->text();
  c.goodname = goodname_->box()->text();
  c.desc2 = desc2_->box()->text();
  // Both groups list their options in the order all, exclude, only, which gives the values 1, 2
  // and 3. Any other value counts as all.
  auto mark = [](const OptionGroup* o) {
    return o->value() == 2 ? MarkChoice::Exclude : o->value() == 3 ? MarkChoice::Only : MarkChoice::All;
  };
  c.stopped = mark(stopped_);
  c.combo = mark(combo_);
  return c;
}

const GoodsListLayout& PGoodsScreen::chosenLayout() const {
  const auto& all = goodsListLayouts();
  const int n = layout_->value();
  // Options count from 1 and the list from 0. A value outside the list falls back to the first
  // layout, so goodsListLayouts must hold at least one entry.
  return all[(n >= 1 && n <= all.size()) ? n - 1 : 0];
}

bool PGoodsScreen::output(const PrintRun& run) {
  // Runs before the criteria are read, so that no selection is made while a field's check still
  // fails.
  if (!checkPendingFields()) return false;
  GoodsListSelection sel = selectGoodsForList(database(), criteria());
  // The technical error text goes to the log and the user sees a general message; sel.message, in
  // contrast, is shown as it is.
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
  // A bare pointer into sel, which keeps the ownership, so sel must live until xreport2 has
  // returned.
  call.table = sel.rows.get();
  call.parent = this;
  call.printerName = run.printer;
  call.variables.set(QStringLiteral("cPtype"), l.title);
  call.variables.set(QStringLiteral("nTotpage"), QVariant::fromValue(db::Decimal(-1)));
  // The export program is handed over only in export mode; every other mode gets an empty text.
  const auto r = frame::xreport2(call, run.mode, l.layout, run.firstPage, run.lastPage,
                                 run.mode == PrintExport ? run.exportProgram : QString());
  return r.ok;
}

// Must run before the screen is opened by name or a layout that calls haspicture is printed.
void registerPGoods() {
  // The picture layouts print a goods picture only when its file is there: a missing picture
  // would stop the whole list.
  report::FunctionRegistry::shared().add(
      QStringLiteral("haspicture"), 1, 1, [](const QVariantList& a, const report::EvalContext&) {
        const QString file = text::rtrim(a[0].toString()).trimmed();
        // A goods item without a picture name is answered at once, without searching the report
        // paths.
        if (file.isEmpty()) return QVariant(false);
        const QString path = report::findPicture(file, QString(), frame::reportSearchPath());
        // Finding the file is not enough: canRead also rejects one whose content is not a readable
        // image.
        return QVariant(!path.isEmpty() && QImageReader(path).canRead());
      });
  frame::ScreenRegistry::instance().registerScreen(
      QLatin1String(PGoodsScreen::kName),
      [](const frame::ScreenArgs&) -> QWidget* {
        // No right of the user hides a button of its panel: opened with every right.
        auto* s = new PGoodsScreen(frame::ScreenRegistry::instance().host());
        s->setAttribute(Qt::WA_DeleteOnClose);
        // WA_DeleteOnClose frees the screen only when it is closed. One that fails to start is
        // never handed out, so it is deleted here and nullptr tells the registry that there is no
        // screen.
        if (!s->start()) {
          delete s;
          return nullptr;
        }
        return s;
      },
      frame::ScreenMode::Modal);
  // The goods form's print button asks for it by its window name.
  forms::registerPicker(QStringLiteral("pgoods"), [](const forms::PickRequest&) {
    frame::ScreenRegistry::instance().open(QLatin1String(PGoodsScreen::kName));
    // Printing hands no value back to the goods form, so the picker's answer is empty.
    return QVariant();
  });
}

}  // namespace sp::masters
