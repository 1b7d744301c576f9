/*
 * Shows one cash receipt at a time for browsing, adding, editing and deleting, over four cursors:
 * the header, the sales lines, the cheques and the return lines. Boxes are flushed into the header
 * cursor before a method computes from it, and a refresh brings the results back to the boxes.
 * Figures of documents and returns are not held in the lines but looked up by number through two
 * caches, which must be cleared when amounts may have moved. Saving and deleting are left to
 * CashReceiptSave, working on the same cursors; the screen shows its messages and goes back to
 * browsing.
 */
#include "receivables/cashreceipts/cashreceiptscreen.h"

#include <QAbstractItemView>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <functional>
#include <utility>

#include "forms/framework/controls/checkcelldelegate.h"
#include "forms/framework/controls/support.h"
#include "forms/framework/screens/formlayout.h"
#include "forms/framework/search/pickers.h"
#include "frame/menus/screens.h"
#include "frame/messages/msgbox.h"
#include "frame/settings/globals.h"
#include "frame/settings/settingscatalog.h"
#include "platform/db/cursor.h"
#include "platform/db/values.h"
#include "platform/text/big5.h"
#include "platform/text/literals.h"
#include "receivables/cashreceipts/cashreceiptdata.h"
#include "receivables/cashreceipts/cashreceiptsave.h"
#include "receivables/cashreceipts/openitems.h"
#include "receivables/cashreceipts/receiptnotes.h"

namespace sp::receivables {

using namespace sp::forms;
using frame::Figure;
namespace st = frame::setting;
using db::Cursor;

namespace {

// These four aliases equal the defaults of CashReceiptViews. The save and the delete below are
// started with those defaults, so an alias must be changed in both places.
const QString kHead = QStringLiteral("cashin_v");
const QString kLines = QStringLiteral("cashtra_v");
const QString kCheques = QStringLiteral("checkin_v");
const QString kReturns = QStringLiteral("cashtrb_v");
// Stands for "not passed" in the pnew properties. onNew compares with it, so that a value passed
// as empty can be told from one that was not passed.
const QString kNoValue = QStringLiteral("NOSETVALUE");
constexpr char kMsgOnlyWhileEditing[] = "W新增或修改狀態下,方能執行";
constexpr char kMsgReload[] = "Y此沖帳單已有資料,是否刪除重新抓入";
constexpr char kMsgNoDate[] = "X進貨日期未輸入";

using sp::text::F;
using sp::text::U;
// Also handed to CashReceiptSave as its Ask, so the questions of a save or a delete come up in the
// same message box as those of the screen.
bool yes(const QString& q) { return frame::msgbox(q) == frame::kMsgYes; }

// Uses the decimals of the receipt totals, so that a looked-up amount reads like the totals beside
// it.
QString amountText(const db::Decimal& d) { return d.toString(receiptDecimals()); }

// For figures that have no field behind them: code fills these boxes with setText. Without a tip
// the object name becomes the accessible name, so a caller that passes no tip sets a proper one
// afterwards.
QLineEdit* readOnlyBox(QWidget* parent, const QString& name, const QString& tip) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(name);
  e->setReadOnly(true);
  e->setAlignment(Qt::AlignRight);
  e->setToolTip(tip);
  e->setAccessibleName(tip.isEmpty() ? name : tip);
  e->setMaximumWidth(130);
  return e;
}

}  // namespace

// A list whose rows show a name (or code and name) and whose value is the code.
class CodeList : public ComboBox {
 public:
  // The base class gets an empty source and the real one is bound here, so that reading and
  // writing go through the two overrides below, which deal in codes and not in the text shown.
  CodeList(const QString& source, const QString& alias, const QString& codeColumn, const QStringList& shown,
           QWidget* parent)
      : ComboBox(QString(), parent), alias_(alias), code_(codeColumn), shown_(shown) {
    binding_.set(source);
  }
  // The code sits in the item data. With nothing selected the result is an empty string, which
  // flushToData writes like any other code.
  QString code() const { return currentIndex() < 0 ? QString() : itemData(currentIndex()).toString(); }

  // Rebuilds the list from its cursor and then selects the item of the bound value. Signals are
  // blocked because clearing and filling move the current index, which is no choice of the user.
  void refreshFromData() override {
    const QSignalBlocker block(this);
    clear();
    FormSet* f = FormSet::of(this);
    if (Cursor* c = f ? f->cursor(alias_) : nullptr) {
      // The loop runs the cursor to its end, and the place it had before is kept for whoever else
      // reads it.
      CursorPlace keep(c);
      for (bool more = c->first(); more; more = c->next()) {
        QStringList parts;
        for (const QString& s : shown_) parts << text::rtrim(db::toText(c->value(s)));
        addItem(parts.join(QLatin1Char(' ')), text::rtrim(c->text(code_)));
      }
    }
    if (!binding_.isBound()) return;
    // Trailing blanks are cut from the stored value as they were from the listed codes. A stored
    // "A1  " therefore finds the item whose data is "A1".
    const QString v = text::rtrim(db::toText(binding_.read(this)));
    int i = findData(v);
    if (i < 0 && !v.isEmpty()) {
      addItem(v, v);  // a stored code outside the list still shows
      i = count() - 1;
    }
    // An empty value with no matching row leaves i at -1, which clears the selection. Without this
    // call the first item would stay selected, as a combo box selects the first item added to it
    // when empty.
    setCurrentIndex(i);
  }
  // Writes while input is open and the code differs from the stored one apart from trailing
  // blanks. Flushing an untouched list therefore leaves the row unchanged.
  void flushToData() override {
    if (binding_.isBound() && inputOpen(stateOf(this)) && code() != text::rtrim(db::toText(binding_.read(this))))
      binding_.write(this, code());
  }

 private:
  Binding binding_;
  QString alias_, code_;
  QStringList shown_;
};

namespace {

// A document or return number typed into a grid cell must be on file.
class NumberCellDelegate : public QStyledItemDelegate {
 public:
  // The view becomes the parent and so the owner of the delegate; a view does not take ownership
  // in setItemDelegateForColumn.
  NumberCellDelegate(QAbstractItemView* view, std::function<bool(const QString&)> onFile)
      : QStyledItemDelegate(view), onFile_(std::move(onFile)) {}
  // A refused number never reaches the model, so the cell keeps its earlier value. An empty entry
  // skips the lookup and is stored, which is how a number is cleared.
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
    auto* e = qobject_cast<QLineEdit*>(editor);
    const QString no = e ? db::keyText(e->text()) : QString();
    if (!no.isEmpty() && !onFile_(no)) {
      platformBox(editor, QStringLiteral("此資料不在檔內"), BoxIcon::Stop);
      return;
    }
    // The trimmed key form is stored and not the text as typed, so it is the same string that was
    // just looked up.
    model->setData(index, no, Qt::EditRole);
  }

 private:
  std::function<bool(const QString&)> onFile_;
};

}  // namespace

// The three pnew properties carry what openFor was given over to onNew. cCashino works the other
// way: a picker opened from here leaves the chosen receipt number in it.
CashReceiptScreen::CashReceiptScreen(QWidget* parent)
    : RecordScreen(QLatin1String(kName), QStringLiteral("銷貨應收沖帳管理系統"), parent) {
  declareProperty(QStringLiteral("pnewctmno"), kNoValue);
  declareProperty(QStringLiteral("pnewtradeno"), kNoValue);
  declareProperty(QStringLiteral("pnewsalesno"), kNoValue);
  declareProperty(QStringLiteral("cCashino"), QString());
}

Cursor* CashReceiptScreen::head() const { return cursor(kHead); }
Cursor* CashReceiptScreen::lineCursor() const { return cursor(kLines); }
Cursor* CashReceiptScreen::returnCursor() const { return cursor(kReturns); }
Cursor* CashReceiptScreen::chequeCursor() const { return cursor(kCheques); }

// Stops at the first cursor that cannot be opened and reports failure. The header is selected
// last, so that it is the current cursor once the others are open.
bool CashReceiptScreen::setup() {
  if (!header(kHead, F("cashino"))) return false;
  if (!lines(kLines) || !lines(kCheques) || !lines(kReturns)) return false;
  for (const char* list : {"tkind_cv", "sales_cv", "currency_cv"})
    if (!openCursor(QLatin1String(list))) return false;
  select(kHead);
  return true;
}

namespace {

// Builds the bound source of a header box: at("totpay") gives "cashin_v.totpay".
QString at(const char* f) { return kHead + QLatin1Char('.') + QLatin1String(f); }

Field headText(const char* name, const char* caption, const char* f, int width = 0) {
  return Field::text(QLatin1String(name), U(caption), at(f), width);
}

Field headKey(const char* name, const char* caption, const char* f, const KeyLookup& lookup) {
  return Field::key(QLatin1String(name), U(caption), at(f), lookup);
}

// A name shown beside its code, as wide as the longest name (in Chinese), so that a long one
// moves no box.
Field shownName(QWidget* parent, QLabel*& label, const char* object, int chars, const QString& accessible = {}) {
  label = new Label(QString(), parent);
  label->setObjectName(QLatin1String(object));
  label->setFixedWidth(chars * parent->fontMetrics().horizontalAdvance(QChar(0x4E2D)));
  if (!accessible.isEmpty()) label->setAccessibleName(accessible);
  return Field::control(label);
}

}  // namespace

// The order matters: building the form fills the box pointers that wirePayments connects, the page
// frame must exist before the three page builders, and wireHeader comes after the fields it
// listens to.
void CashReceiptScreen::build() {
  FormLayout form;
  form.sections = {headerFields(), paymentSection()};
  FormBuilder(this).build(form);
  wirePayments();
  pages_ = new PageFrame(this, 3);
  pages_->setObjectName(F("pageframe1"));
  pages_->setTabText(0, QStringLiteral("銷貨沖帳"));
  pages_->setTabText(1, QStringLiteral("票據明細"));
  pages_->setTabText(2, QStringLiteral("退貨沖帳"));
  body()->addWidget(pages_, 1);
  // The page builders copy this object into the lambdas of their grids, so those may go on using
  // it after this local is gone.
  const CashReceiptData data(database());
  buildLinesPage(data);
  buildChequesPage(data);
  buildReturnsPage(data);
  wireHeader();
  bar()->setHandler(RecordBar::Save, [this] { saveReceipt(); });
  navigator()->browseAction = [this] { browseReceipts(); };
}

// The code lists show names; their value is the code.
CodeList* CashReceiptScreen::codeList(const char* object, const char* f, const char* alias, const char* column,
                                      const QStringList& shown, int bytes) {
  auto* l = new CodeList(at(f), QLatin1String(alias), QLatin1String(column), shown, this);
  l->setObjectName(QLatin1String(object));
  l->setFixedWidth(FormBuilder::boxWidth(fontMetrics(), bytes) + 24);
  return l;
}

// Number, date, customer and the codes of the receipt.
Section CashReceiptScreen::headerFields() {
  // The three lists are made before the rows because the rows take them as ready controls. The
  // salesman list shows code and name, the currency list code and rate; the value stored is the
  // code in either case.
  kind_ = codeList("cbotkind", "tkindno", "tkind_cv", "tkindno", {F("tkindname")}, 16);
  salesman_ = codeList("cbosales", "salesno", "sales_cv", "salesno", {F("salesno"), F("salesname")}, 16);
  currency_ = codeList("cbocurtype", "curtype", "currency_cv", "curtype", {F("curtype"), F("exrate")}, 12);
  KeyLookup mainKey = KeyLookup::of("seekcashin", "cashin", "cashinn", "cashino");
  mainKey.mainKey = true;
  Section top;
  // into() puts a box into a member. keyClosed, wireHeader and dateConfirmed reach the number, the
  // customer and the date through those members, so they may run only after the form is built.
  top.rows = {
      {headKey("fgetkey1", "沖帳序號", "cashino", mainKey).into(&key_),
       headText("getkey1", "沖帳日期", "datadate")
           .todayWhenEmpty()
           .into(&date_)
           .button(SideButton(F("cmdcalendar"), QStringLiteral("萬年曆"), {}, {}, [this] { pickDate(); })
                       .actingIn(ActsIn::Input)),
       headKey("fgetkey2", "客戶代號", "ctmno", KeyLookup::of("seekctm", "ctm", "ctmn", "ctmno"))
           .into(&customer_)
           .button(SideButton(F("cmdctmsfmt"), QStringLiteral("..."), QStringLiteral("客戶資料查詢"),
                              QStringLiteral("客戶資料查詢"), [this] { findCustomer(); })
                       .actingIn(ActsIn::Input)),
       shownName(this, customerName_, "ctmname", 20, QStringLiteral("客戶名稱"))},
      {headText("getkey2", "帳款月份", "monthsec"), Field::control(kind_, QStringLiteral("單據類別")),
       Field::control(salesman_, QStringLiteral("業務人員")), Field::control(currency_, QStringLiteral("幣別"))},
      {Field::number(F("getkey3"), QStringLiteral("匯率NT$"), at("exrate"), F("99999.9999"))
           .shownWhen(st::currencies() == st::Currencies::PerDocument),
       headKey("fgetkey3", "專案代號", "caseno", KeyLookup::of("seekcase", "case", "casen", "caseno"))
           .into(&caseField_)
           .with(shownName(this, caseName_, "casename", 10))
           .spans(2),
       headKey("fgetkey4", "部門代號", "deptno", KeyLookup::of("seekdept", "dept", "deptn", "deptno"))
           .into(&dept_)
           .with(shownName(this, deptName_, "deptname", 7))},
      {headKey("fgetkey5", "公司", "titleno", KeyLookup::of("seekcompany", "company", "companyn", "titleno")),
       headKey("fgetkey6", "來源", "otradeno", KeyLookup::of("seekoutp", "outp", "outpn", "tradeno"))
           .tooltip(QStringLiteral("此單號為經銷貨單直接沖帳之銷貨單號"))
           .shownWhen(st::collectMode() != st::CollectMode::CashOnly),
       Field::check(F("chkctm2mark"), QStringLiteral("集團"), at("ctm2mark"))
           .tooltip(QStringLiteral("點選此欄,代入未沖時客戶代號為客戶廠編"))},
  };
  return top;
}

// 本次收款沖帳: the eight kinds, their total with the notes, the profit block, the remark and
// the buttons that fill the write-off lines.
Section CashReceiptScreen::paymentSection() {
  // The section starts with two empty rows, which the loop below fills with four boxes each;
  // further rows are appended after them.
  Section pay{QStringLiteral("本次收款沖帳"), {{}, {}}};
  pay.name = F("grppay");
  // Matched by position with paymentFields(): a kind added or moved there needs the same change
  // here, and room in payments_.
  const QStringList captions = {QStringLiteral("現金"),  QStringLiteral("匯款"), QStringLiteral("期票"),
                                QStringLiteral("折讓"),  QStringLiteral("預收"), QStringLiteral("退貨"),
                                QStringLiteral("其它1"), QStringLiteral("其它2")};
  const QStringList fields = paymentFields();
  // i / 4 picks the row: boxes 0 to 3 go to the first, 4 to 7 to the second. Index 5, 退貨, thus
  // becomes getpay6 and the second box of the second row.
  for (int i = 0; i < fields.size(); ++i)
    pay.rows[i / 4] << Field::text(QStringLiteral("getpay%1").arg(i + 1), captions[i],
                                   kHead + QLatin1Char('.') + fields[i])
                           .as(Figure::DocumentAmount)
                           .into(&payments_[i]);
  // The lambda keeps the dialog name as a QLatin1String, which holds a pointer and no copy. It
  // must be given string literals, as the three calls below do.
  auto note = [this](const char* object, const char* caption, const char* dialog) {
    return SideButton{QLatin1String(object), U(caption), {}, {}, [this, d = QLatin1String(dialog)] { openNote(d); }};
  };
  pay.rows << Row{headText("gettotpay", "沖帳總計", "totpay")
                      .as(Figure::DocumentAmount)
                      .shownOnly()
                      .spans(4)
                      .button(note("cmdttrem", "匯款資料", "getttrem"))
                      .button(note("cmdo1rem", "其它1說明", "geto1rem"))
                      .button(note("cmdo2rem", "其它2說明", "geto2rem"))};
  // Read once, when the form is built, and decides whether the profit row is shown. paymentLeft
  // and profitLeft ask for the setting again when they run.
  const bool profit = profitBlockOn();
  auto* how = new Label(QStringLiteral("毛利計算:    實收-        稅額-        成本    自行輸入"), this);
  how->setObjectName(F("lblprofit"));
  pay.rows << Row{headText("getamount", "實收", "amount").as(Figure::DocumentAmount),
                  headText("gettaxpay", "實收稅額", "taxpay").as(Figure::DocumentAmount),
                  headText("getcost", "成本", "cost").as(Figure::DocumentAmount),
                  headText("getprofit", "毛利", "profit").as(Figure::DocumentAmount).shownOnly()};
  // wirePayments connects the first three of these whether the block is shown or not, so the
  // pointers have to be set in both cases.
  for (int i = 0; i < 4; ++i) pay.rows.last()[i].shownWhen(profit).into(&profitBoxes_[i]);
  pay.rows << Row{Field::control(how).spans(4).shownWhen(profit)};
  pay.rows << Row{
      Field::remark(F("txtremark"), QStringLiteral("備註"), at("remark"), 2)
          .spans(4)
          .button({F("cmdgetunpay"),
                   QStringLiteral("代入未沖"),
                   QStringLiteral("按左鍵,可自動抓取未沖帳資料"),
                   {},
                   [this] { loadOpenItems(); }})
          .button({F("cmdautopay"), QStringLiteral("自動沖帳"), QStringLiteral("按左鍵,自動沖帳"), {}, [this] {
                     autoWriteOff();
                   }})};
  return pay;
}

// Each payment box and profit box, left, recomputes the totals.
void CashReceiptScreen::wirePayments() {
  const QStringList fields = paymentFields();
  for (int i = 0; i < fields.size(); ++i) {
    // The pointer is copied for the lambda, which runs long after this loop has ended.
    LabeledText* t = payments_[i];
    // Only money received makes 實收: 折讓, 退貨 and the other kinds do not.
    const bool received = i <= 2 || fields[i] == QLatin1String("prepay");
    connect(t->box(), &QLineEdit::editingFinished, this, [this, t, received] {
      // recomputePayments reads the header cursor and not the boxes. Without the flush the total
      // would be made from the value before this entry.
      t->box()->flushToData();
      paymentLeft(received);
    });
  }
  for (LabeledText* t : {profitBoxes_[0], profitBoxes_[1], profitBoxes_[2]})  // 毛利 is shown only
    connect(t->box(), &QLineEdit::editingFinished, this, [this, t] {
      t->box()->flushToData();
      profitLeft();
    });
}

// 銷貨沖帳: the sales documents written off, their totals and what the customer still owes.
void CashReceiptScreen::buildLinesPage(const CashReceiptData& data) {
  // Turns a getter on ReceiptDocument into a column function for the grid. It goes through
  // document(), so the three looked-up columns of a line share one read of the database.
  auto docField = [this](auto get) {
    return [this, get](const Cursor& c) -> QVariant { return get(document(c.text(F("tradeno")))); };
  };
  linesGrid_ = new LineGrid(kLines, pages_->page(1));
  linesGrid_->setObjectName(F("xbrowse1"));
  // One mark per column, in column order, so a new column needs a mark here too. The 1s fall on
  // the number, the discount and the amount; the 0s on the three looked-up columns.
  linesGrid_->browMark = F("100011");
  // The code below refers to these columns by index: 0 for the number, 4 and 5 for the amounts.
  // Moving a column means changing the delegate, the F4 key and the dataChanged handler with it.
  linesGrid_->setColumns(
      {GridColumn(QStringLiteral("銷貨單號"), F("tradeno"), 10),
       GridColumn(QStringLiteral("銷貨日期"), docField([](const ReceiptDocument& d) { return QVariant(d.date); }), 10),
       GridColumn(QStringLiteral("銷貨金額"),
                  docField([](const ReceiptDocument& d) { return QVariant(amountText(d.tamount)); }), 12)
           .shown(GridNumber::Given),
       GridColumn(QStringLiteral("目前未收額"),
                  docField([](const ReceiptDocument& d) { return QVariant(amountText(d.open)); }), 12)
           .shown(GridNumber::Given),
       GridColumn(QStringLiteral("本筆折讓金額"), F("tdis"), 12).as(Figure::DocumentAmount),
       GridColumn(QStringLiteral("沖帳總額(含折讓)"), F("tpay"), 14).as(Figure::DocumentAmount)});
  // The check asks the database directly and not the cache, so a number is judged by what is on
  // file at that moment.
  linesGrid_->grid()->setItemDelegateForColumn(
      0, new NumberCellDelegate(linesGrid_->grid(), [data](const QString& no) { return data.document(no).found; }));
  linesGrid_->grid()->setToolTip(QStringLiteral("按F4 自動代該筆未沖"));
  // F4 on the amount cell: the line takes what is still open on its document.
  addCellKey(
      linesGrid_->grid(), QKeySequence(Qt::Key_F4), [](const QModelIndex& cell) { return cell.column() == 5; },
      [this](const QModelIndex&) { fillOpenAmount(); });
  // Entering the grid may fill it: gridEntered loads documents by month when a new receipt has no
  // lines yet.
  connect(linesGrid_->grid(), &LineTable::focusEntered, this, [this] { gridEntered(1); });
  // The signal reports a range of cells from a to b. Typing an amount gives a range within column
  // 5 and leads to the line totals alone; a range from column 0 to 5 runs both parts.
  connect(linesGrid_->model(), &QAbstractItemModel::dataChanged, this,
          [this](const QModelIndex& a, const QModelIndex& b) {
            // Changes reported while browsing must not write totals into a stored receipt.
            if (!inputOpen(condFlag())) return;
            if (a.column() <= 0) {
              // The number may have changed, so the cached figures are dropped before the totals
              // look the documents up again.
              docs_.clear();
              recomputeDocumentTotals();
            }
            if (b.column() >= 4) recomputeLineTotals();
          });
  auto* p1 = new QVBoxLayout(pages_->page(1));
  p1->addWidget(linesGrid_, 1);
  p1->addWidget(lineSums());
}

// The totals under the lines, and what the customer still owes.
QWidget* CashReceiptScreen::lineSums() {
  // The two totals bound to the header, tottdis and tottpay, are kept with the receipt. The three
  // boxes beside them have no field and show what the screen last worked out.
  QWidget* page = pages_->page(1);
  unpay_ = readOnlyBox(page, F("txtunpay"), QStringLiteral("本客戶目前未收總計金額(所有金額經匯率轉換合計)"));
  docTotal_ = readOnlyBox(page, F("txtdoctotal"), QString());
  docTotal_->setAccessibleName(QStringLiteral("銷貨金額合計"));
  docOpen_ = readOnlyBox(page, F("txtdocopen"), QString());
  docOpen_->setAccessibleName(QStringLiteral("目前未收額合計"));
  // The label and the three plain boxes share one cell. showReceivables and hideReceivables switch
  // that cell through the parent of the label, so the four must stay together.
  const Row sums{Field::text(F("gettottdis"), QStringLiteral("合計:"), kHead + F(".tottdis"))
                     .as(Figure::DocumentAmount)
                     .shownOnly()
                     .into(&tottdis_),
                 Field::text(F("gettottpay"), QString(), kHead + F(".tottpay"))
                     .as(Figure::DocumentAmount)
                     .named(QStringLiteral("沖帳總額合計"))
                     .shownOnly()
                     .into(&tottpay_),
                 Field::note(QStringLiteral("應收"), F("lblunpay"))
                     .into(&receivableLabel_)
                     .with(Field::control(unpay_))
                     .with(Field::control(docTotal_))
                     .with(Field::control(docOpen_))};
  QWidget* sumsRow = FormBuilder(this).block({Section{{}, {sums}}}, page);
  sumsRow->layout()->setContentsMargins(0, 0, 0, 0);
  return sumsRow;
}

namespace {

// A tick in a grid's cell for a flag of its cursor.
CheckCellDelegate* tick(LineGrid* g, const char* field) {
  // Reads and writes the flag in the cursor itself, taking the row of the cell as the position in
  // the cursor.
  return new CheckCellDelegate(
      g->grid(),
      [g, field](const QModelIndex& i) {
        Cursor* c = g->cursor();
        return c && c->go(i.row()) && c->flag(QLatin1String(field));
      },
      [g, field](const QModelIndex& i, bool on) {
        // setValue writes to the current row, so the cursor goes to the ticked row first; if it
        // cannot, nothing is written.
        Cursor* c = g->cursor();
        if (c && c->go(i.row())) c->setValue(QLatin1String(field), on);
        // The flag was set behind the model, which has to be reloaded for the cell to show it.
        g->model()->reload();
      });
}

}  // namespace

// 票據明細: the cheques; a cheque's estimated cash date follows its days.
void CashReceiptScreen::buildChequesPage(const CashReceiptData& data) {
  chequesGrid_ = new LineGrid(kCheques, pages_->page(2));
  chequesGrid_->setObjectName(F("xbrowse2"));
  chequesGrid_->browMark = F("111111010");
  // The bank name is not a field of the cheque but is looked up from accno, so it follows when the
  // account is changed.
  auto accountName = [data](const Cursor& c) -> QVariant { return data.accountName(c.text(F("accno"))); };
  chequesGrid_->setColumns({GridColumn(QStringLiteral("票據號碼"), F("checkno"), 10),
                            GridColumn(QStringLiteral("票面金額"), F("amount"), 12).as(Figure::DocumentAmount),
                            GridColumn(QStringLiteral("兌現日期"), F("cashdate"), 10),
                            GridColumn(QStringLiteral("付   款  銀  行"), F("paybank"), 20),
                            GridColumn(QStringLiteral("外地"), F("outplace"), 4),
                            GridColumn(QStringLiteral("託收銀行"), F("accno"), 10),
                            GridColumn(QStringLiteral("銀行名稱"), accountName, 16),
                            GridColumn(QStringLiteral("預估兌現天數"), F("cashday"), 6),
                            GridColumn(QStringLiteral("預估兌現日"), F("pcashdate"), 10)});
  // Column 4 is outplace, the 外地 flag, shown as a tick and not as text.
  chequesGrid_->grid()->setItemDelegateForColumn(4, tick(chequesGrid_, "outplace"));
  connect(chequesGrid_->model(), &QAbstractItemModel::dataChanged, this,
          [this](const QModelIndex& a, const QModelIndex& b) {
            // Goes on only for a range that takes in column 7, the days. Writing pcashdate, column
            // 8, therefore does not start the calculation again.
            if (!inputOpen(condFlag()) || a.column() > 7 || b.column() < 7) return;
            Cursor* c = chequeCursor();
            // Without a valid cash date there is nothing to count from, and pcashdate keeps what
            // it has.
            if (!c || c->eof() || !c->date(F("cashdate")).isValid()) return;
            // The days are rounded to a whole number and added as calendar days: a cash date on
            // the 10th with 3 days gives the 13th.
            c->setValue(F("pcashdate"),
                        c->date(F("cashdate")).addDays(c->num(F("cashday")).rounded(0).toString(0).toInt()));
          });
  (new QVBoxLayout(pages_->page(2)))->addWidget(chequesGrid_);
}

// 退貨沖帳: the returns the receipt sets off.
void CashReceiptScreen::buildReturnsPage(const CashReceiptData& data) {
  // The counterpart of docField for returns: the columns of a line share one read through
  // saleReturn() and its own cache.
  auto retField = [this](auto get) {
    return [this, get](const Cursor& c) -> QVariant { return get(saleReturn(c.text(F("tradeno")))); };
  };
  returnsGrid_ = new LineGrid(kReturns, pages_->page(3));
  returnsGrid_->setObjectName(F("xbrowse3"));
  returnsGrid_->browMark = F("100001");
  returnsGrid_->setColumns(
      {GridColumn(QStringLiteral("退貨單號"), F("tradeno"), 10),
       GridColumn(QStringLiteral("退貨日期"), retField([](const ReceiptReturn& d) { return QVariant(d.date); }), 10),
       GridColumn(QStringLiteral("出貨單號"), retField([](const ReceiptReturn& d) { return QVariant(d.otradeno); }),
                  10),
       GridColumn(QStringLiteral("訂單單號"), retField([](const ReceiptReturn& d) { return QVariant(d.salcno); }), 10),
       GridColumn(QStringLiteral("退貨金額"),
                  retField([](const ReceiptReturn& d) { return QVariant(amountText(d.tamount)); }), 12)
           .shown(GridNumber::Given),
       GridColumn(QStringLiteral("是否沖帳"), F("cashmark"), 6)});
  returnsGrid_->grid()->setItemDelegateForColumn(
      0, new NumberCellDelegate(returnsGrid_->grid(), [data](const QString& no) { return data.saleReturn(no).found; }));
  // Column 5 is cashmark, the flag that says whether the return is set off by this receipt.
  returnsGrid_->grid()->setItemDelegateForColumn(5, tick(returnsGrid_, "cashmark"));
  // The 3 is the page number, by which gridEntered chooses the return lines and not the sales
  // lines.
  connect(returnsGrid_->grid(), &LineTable::focusEntered, this, [this] { gridEntered(3); });
  (new QVBoxLayout(pages_->page(3)))->addWidget(returnsGrid_);
}

// Leaving the customer, the date or the currency runs its check; a refresh shows the names.
void CashReceiptScreen::wireHeader() {
  // activated is sent when the user picks an item and not when code sets the index, so refreshing
  // the list does not start the currency check.
  connect(currency_, QOverload<int>::of(&QComboBox::activated), this, [this] { currencyLeft(); });
  connect(customer_->box(), &QLineEdit::editingFinished, this, [this] {
    // The box can also be left while browsing, and then nothing may be taken over from the
    // customer.
    if (!inputOpen(condFlag())) return;
    // Left by the mouse: the code's own check runs first, and the box says when it was left.
    customerCheckWaits_ = customer_->box()->checkPending();
    // With no check pending customerLeft runs at once. Otherwise the flag stays set and the
    // handler of left, just below, runs it, so one leaving leads to one run.
    if (!customerCheckWaits_) customerLeft();
  });
  connect(customer_->box(), &TextBox::left, this, [this] {
    // Reads and clears the flag in one step. When editingFinished has already done the work the
    // flag is false and this handler does nothing.
    if (!std::exchange(customerCheckWaits_, false)) return;
    if (inputOpen(condFlag())) customerLeft();
  });
  connect(date_->box(), &QLineEdit::editingFinished, this, [this] {
    // dateConfirmed takes the date from the header cursor, so the box has to be flushed first.
    date_->box()->flushToData();
    dateConfirmed();
  });
  // Methods that change the customer, the case or the department need not set the names
  // themselves: their refresh() leads here.
  connect(this, &FormSet::refreshed, this, [this] { namesChanged(); });
}

void CashReceiptScreen::pickDate() {
  if (!inputOpen(condFlag())) return;
  pickCalendar(date_->box(), date_->calenForm);
  // The picked date is in the box alone until this flush; afterwards the header has it too.
  date_->box()->flushToData();
}

// Does by code what typing and leaving the box would do: sets the number, flushes it and runs
// customerLeft. A cancelled, no-show or blank answer leaves the customer as it was.
void CashReceiptScreen::findCustomer() {
  if (!inputOpen(condFlag()) || !hasPicker(F("ctmsfmt"))) return;
  const auto got = openPicker(F("ctmsfmt"), {this, customer_->box()->text(), 5, 20, {}});
  if (got && !isNoShow(*got) && !db::keyText(got->toString()).isEmpty()) {
    customer_->box()->setValue(db::keyText(got->toString()));
    customer_->box()->flushToData();
    customerLeft();
  }
}

void CashReceiptScreen::browseReceipts() {
  if (!hasPicker(F("lookcashibrs"))) return;
  // Blanked before the picker opens, so that a number left by an earlier search is not taken for
  // the answer of this one.
  setProp(QStringLiteral("cCashino"), QString(10, QLatin1Char(' ')));
  openPicker(F("lookcashibrs"), {this, {}, 5, 20, {}});
  const QString no = prop(QStringLiteral("cCashino")).toString();
  // A blank number or one starting with NOSHOW means nothing was chosen, and the receipt on the
  // screen stays.
  if (!db::keyText(no).isEmpty() && !no.startsWith(QLatin1String("NOSHOW"))) showReceipt(no);
}

void CashReceiptScreen::created() {
  hideReceivables();
  if (Cursor* h = head()) h->first();
  navigator()->followHeader();
}

// ---- opening

void CashReceiptScreen::openFor(const QVariantList& params) {
  // The parameters are the customer, the sales document and, optionally, the salesman. With fewer
  // than two the screen opens on its normal first record; a missing third is read as empty.
  if (params.size() < 2) return;
  const QString ctmno = db::keyText(params.value(0).toString());
  const QString tradeno = db::keyText(params.value(1).toString());
  const QString salesno = db::keyText(params.value(2).toString());
  Cursor* h = head();
  // A receipt already made for this sales document is opened for editing instead of making a
  // second one. The test for an empty number comes first, as it would match a receipt that has no
  // source document.
  if (h && !tradeno.isEmpty() &&
      h->locate([&](const Cursor& c) { return db::keyText(c.text(F("otradeno"))) == tradeno; })) {
    navigator()->followHeader();
    onEdit();
    return;
  }
  // Set before onNew, which reads the three properties.
  setProp(QStringLiteral("pnewctmno"), ctmno);
  setProp(QStringLiteral("pnewtradeno"), tradeno);
  setProp(QStringLiteral("pnewsalesno"), salesno);
  onNew();
}

// ---- the command bar

void CashReceiptScreen::keyClosed(bool closed) {
  // The flag alone does not change the box; applying the current state again makes it take effect.
  key_->box()->setAlwaysClosed(closed);
  key_->box()->applyState(condFlag());
}

// Sets the defaults of a new receipt and, when the screen was opened for a sales document, goes on
// to load what the customer owes.
void CashReceiptScreen::onNew() {
  bar()->doNew();
  // doNew may end without a new record. Nothing may be written then, as the header would still be
  // on a stored receipt.
  if (condFlag() != EditState::Add) return;
  Cursor* h = head();
  pages_->setCurrentIndex(0);
  h->setValue(F("datadate"), frame::globals().xtoday);
  const bool counted = receiptNumberCounted();
  keyClosed(counted);
  // The number shown is provisional, since peeking reserves nothing. The save takes the real one
  // in its transaction, so the stored number can differ from this one.
  if (counted) h->setValue(F("cashino"), peekReceiptNumber(database(), frame::globals().xtoday));
  // The home currency is cut to three characters and falls back to NTD when it is not set. The
  // rate of 1 below belongs to this currency.
  QString home = db::keyText(st::text(st::homecur), 3);
  h->setValue(F("curtype"), home.isEmpty() ? F("NTD") : home);
  h->setValue(F("exrate"), db::Decimal(1));
  docs_.clear();
  showReceivables(true);
  // These boxes have no field behind them, so a refresh would leave the figures of the receipt
  // shown before.
  unpay_->clear();
  docTotal_->clear();
  docOpen_->clear();
  refresh();
  // From scheme "2" on the number depends on the date, so entry starts there; leaving the date
  // peeks the number again in dateConfirmed.
  if (counted && st::stored(st::cashnoscheme).at(0) >= QLatin1Char('2')) date_->box()->setFocus();
  const QString pnewctm = prop(QStringLiteral("pnewctmno")).toString();
  // Both conditions are needed: the setting that sends collection through this form and a customer
  // that was really passed.
  if (st::collectMode() == st::CollectMode::ReceiptForm && pnewctm != kNoValue) {
    h->setValue(F("ctmno"), pnewctm);
    const QString t = prop(QStringLiteral("pnewtradeno")).toString(),
                  s = prop(QStringLiteral("pnewsalesno")).toString();
    if (t != kNoValue) h->setValue(F("otradeno"), t);
    if (s != kNoValue) h->setValue(F("salesno"), s);
    // loadOpenItems begins with a flush of the boxes. They must show the values just set first, or
    // the flush could put their old contents back into the header.
    refresh();
    loadOpenItems();
  }
  refresh();
}

void CashReceiptScreen::onEdit() {
  Cursor* h = head();
  if (!h || h->eof()) return;
  // closingRefusal gives an empty text when the receipt may be edited. Otherwise its text is shown
  // and the receipt stays in browsing.
  const QString refusal = closingRefusal(h->date(F("datadate")), ClosingAction::Edit);
  if (!refusal.isEmpty()) {
    frame::msgbox(refusal);
    return;
  }
  // Open amounts may have changed since the receipt was shown, so editing starts with fresh reads.
  docs_.clear();
  bar()->doEdit();
}

void CashReceiptScreen::onUndo() {
  hideReceivables();
  // A counted number is locked while its receipt is being added. The lock is lifted here so that
  // the box follows the screen state again.
  keyClosed(false);
  bar()->doUndo();
  docs_.clear();
  returns_.clear();
}

// The common end of a save and a delete: resets the state and its flags, unlocks the number and
// enables the command bar and the navigator again.
void CashReceiptScreen::toBrowse() {
  setCondFlag(EditState::Browse);
  newFlag = false;
  updMode = false;
  keyClosed(false);
  bar()->onoffcmd({QStringLiteral("ALL")});
  navigator()->setAllEnabled(true);
  // Both caches go before the refresh, because the grid columns read through them and a write-off
  // changes the open amounts.
  docs_.clear();
  returns_.clear();
  refresh();
}

void CashReceiptScreen::saveReceipt() {
  // A box that still has a check outstanding stops the save before anything is flushed.
  if (!inputOpen(condFlag()) || !checkPendingFields()) return;
  // CashReceiptSave works on the cursors, so what is still in the boxes has to reach them first.
  flush();
  hideReceivables();
  // Kept now because toBrowse changes the state, and the question at the end is meant for new
  // receipts.
  const bool adding = condFlag() == EditState::Add;
  const ReceiptSaveResult r = CashReceiptSave(ws()).save(adding, yes);
  for (const QString& m : r.messages) frame::msgbox(m);
  // Refused or failed, the screen stays in adding or editing with the entry as typed, so the user
  // can correct it and save again. The error text goes to the log.
  if (!r.ok()) {
    if (!r.error.isEmpty()) qWarning("cashin save: %s", qPrintable(r.error));
    refresh();
    return;
  }
  toBrowse();
  navigator()->followHeader();
  // Asked after the screen is back in browsing, so that onNew starts from a finished receipt.
  if (adding && yes(U(kMsgReceiptSaved))) onNew();
}

void CashReceiptScreen::onDelete() {
  Cursor* h = head();
  // Deleting is possible from browsing and with the delete right; a receipt being added or edited
  // has to be saved or undone first.
  if (!h || h->eof() || condFlag() != EditState::Browse || !allows(RightDelete)) return;
  const ReceiptSaveResult r = CashReceiptSave(ws()).remove(yes);
  for (const QString& m : r.messages) frame::msgbox(m);
  if (!r.ok() && !r.error.isEmpty()) qWarning("cashin delete: %s", qPrintable(r.error));
  // Runs after a refusal or a failure as well. The receipt is then still there and is shown again.
  toBrowse();
  navigator()->followHeader();
  // After the last receipt went, the new last one shows: there is no next one.
  if (Cursor* c = head(); c && !c->eof() && c->position() == c->count() - 1) navigator()->onoffbtn(2);
}

void CashReceiptScreen::showReceipt(const QString& cashino) {
  Cursor* h = head();
  if (!h) return;
  // The wanted receipt may have been stored after the header was last read, so the rows are read
  // again before the search.
  h->requery();
  // Both numbers are compared in key form, so blanks filling up the stored one do not matter. If
  // the number is not found the first receipt is shown.
  if (!h->locate([&](const Cursor& c) { return db::keyText(c.text(F("cashino"))) == db::keyText(cashino); }))
    h->first();
  navigator()->followHeader();
}

void CashReceiptScreen::onSearch() {
  if (!hasPicker(F("cashinsfmt"))) return;
  // Cleared first for the same reason as in browseReceipts: the property still holds the last
  // answer.
  setProp(QStringLiteral("cCashino"), QString(10, QLatin1Char(' ')));
  openPicker(F("cashinsfmt"), {this, {}, 5, 20, {}});
  const QString no = prop(QStringLiteral("cCashino")).toString();
  if (!no.startsWith(QLatin1String("NOSHOW"))) showReceipt(no);
}

void CashReceiptScreen::onPrint() {
  Cursor* h = head();
  auto& reg = frame::ScreenRegistry::instance();
  if (!h || h->eof() || !reg.exists(F("pcashi"))) return;
  // Passes the number in the box, at most ten characters, to the print screen, which is opened
  // only if it is registered.
  reg.open(F("pcashi"), std::nullopt, {key_->box()->text().left(10)});
}

// ---- the boxes

void CashReceiptScreen::paymentLeft(bool received) {
  Cursor* h = head();
  if (!h || !inputOpen(condFlag())) return;
  // totpay is recomputed whichever box was left. amount and profit follow when the box counts as
  // money received and the profit block is on.
  recomputePayments(*h, received && profitBlockOn());
  refresh();
}

void CashReceiptScreen::profitLeft() {
  Cursor* h = head();
  if (!h || !inputOpen(condFlag()) || !profitBlockOn()) return;
  // Received less tax less cost: 1050 - 50 - 700 gives 300. A loss comes out negative and is
  // stored so.
  h->setValue(F("profit"), h->num(F("amount")) - h->num(F("taxpay")) - h->num(F("cost")));
  refresh();
}

// Takes over what depends on the customer: the prepaid balance, the salesman, the department and,
// for a new receipt, the total still owed.
void CashReceiptScreen::customerLeft() {
  Cursor* h = head();
  if (!h || h->eof() || !inputOpen(condFlag())) return;
  const QString ctmno = db::keyText(h->text(F("ctmno")));
  // A receipt being edited keeps its 預收 while its customer stays the stored one: the balance
  // already holds what this receipt used.
  const bool storedCustomer = condFlag() == EditState::Edit && db::keyText(h->oldValue(F("ctmno")).toString()) == ctmno;
  const CashReceiptData data(database());
  // The balance is looked up by customer and currency. When the lookup gives none, prepay keeps
  // its value.
  if (!storedCustomer)
    if (const auto prepaid = data.prepaid(ctmno, h->text(F("curtype")))) h->setValue(F("prepay"), *prepaid);
  // An unknown customer leaves the salesman and the department as they are. A known one replaces
  // both, even if they had been chosen by hand.
  if (const ReceiptCustomer ctm = data.customer(ctmno); ctm.found) {
    h->setValue(F("salesno"), ctm.salesno);
    h->setValue(F("deptno"), text::big5Left(ctm.deptno, 2));
  }
  if (condFlag() == EditState::Add) unpay_->setText(amountText(data.unpaid(ctmno)));
  // prepay may just have changed, so the total has to follow. false leaves amount and profit
  // alone.
  recomputePayments(*h, false);
  refresh();
}

void CashReceiptScreen::currencyLeft() {
  Cursor* h = head();
  if (!h || !inputOpen(condFlag())) return;
  // The choice is still in the list only; the rate below is looked up by the currency in the
  // header.
  currency_->flushToData();
  // A rate is fetched when the receipt has none. One that is already there, typed or set, stands.
  if (h->num(F("exrate")).isZero())
    if (const auto rate = CashReceiptData(database()).exchangeRate(h->text(F("curtype"))))
      h->setValue(F("exrate"), *rate);
  refresh();
}

// Gives a new receipt the number that belongs to its date. Returns true when there is nothing to
// do or the number was set, and false when the user is sent back to the date.
bool CashReceiptScreen::dateConfirmed() {
  Cursor* h = head();
  if (!h || condFlag() != EditState::Add || !receiptNumberCounted() ||
      st::stored(st::cashnoscheme).at(0) < QLatin1Char('2'))
    return true;
  // The message comes up only for a missing date, as the first condition is tested first. With any
  // answer but OK the receipt goes on and is numbered by today.
  if (!h->date(F("datadate")).isValid() && frame::msgbox(U(kMsgNoDate)) == frame::kMsgOk) {
    // Not while the box is still being left (its cursor would stay hidden): once that is done.
    QMetaObject::invokeMethod(date_->box(), "setFocus", Qt::QueuedConnection);
    return false;
  }
  // An empty date is numbered by today, as the save dates it.
  const QDate day = h->date(F("datadate")).isValid() ? h->date(F("datadate")) : frame::globals().xtoday;
  // The number peeked in onNew was made for another date, so it is peeked again whenever the date
  // is left.
  h->setValue(F("cashino"), peekReceiptNumber(database(), day));
  keyClosed(true);
  // Only the number changed, so its box alone is refreshed.
  key_->box()->refreshFromData();
  return true;
}

void CashReceiptScreen::openNote(const QString& dialog) {
  openReceiptNote(dialog, this);
  refresh();
}

// ---- the open items

ReceiptDocument CashReceiptScreen::document(const QString& tradeno) {
  // The key form serves as the cache key, so a padded and a trimmed number share one entry. An
  // empty number gets an empty document without a read.
  const QString no = db::keyText(tradeno);
  if (no.isEmpty()) return {};
  auto it = docs_.find(no);
  if (it != docs_.end()) return *it;
  // A number that is not on file is cached too and is not looked up again until docs_ is cleared.
  return docs_.insert(no, CashReceiptData(database()).document(no)).value();
}

// Works like document(), but over returns_, which is cleared separately from docs_.
ReceiptReturn CashReceiptScreen::saleReturn(const QString& tradeno) {
  const QString no = db::keyText(tradeno);
  if (no.isEmpty()) return {};
  auto it = returns_.find(no);
  if (it != returns_.end()) return *it;
  return returns_.insert(no, CashReceiptData(database()).saleReturn(no)).value();
}

void CashReceiptScreen::recomputeLineTotals() {
  Cursor* h = head();
  Cursor* l = lineCursor();
  if (!h || !l) return;
  // lineTotal rounds each line before adding. With 0 decimals two lines of 10.4 give 10 + 10 = 20,
  // while rounding their sum would give 21.
  h->setValue(F("tottdis"), lineTotal(*l, F("tdis")));
  h->setValue(F("tottpay"), lineTotal(*l, F("tpay")));
  // Just these two boxes are refreshed and not the whole form, because this also runs while a grid
  // cell is being edited.
  tottdis_->box()->refreshFromData();
  tottpay_->box()->refreshFromData();
}

void CashReceiptScreen::recomputeDocumentTotals() {
  Cursor* l = lineCursor();
  if (!l) return;
  db::Decimal total, open;
  // This can run in the middle of an edit in the grid, so the walk over the lines must not leave
  // the cursor on another row.
  CursorPlace keep(l);
  for (bool more = l->first(); more; more = l->next()) {
    const ReceiptDocument d = document(l->text(F("tradeno")));
    total += d.tamount;
    open += d.open;
  }
  docTotal_->setText(amountText(total));
  docOpen_->setText(amountText(open));
}

void CashReceiptScreen::showReceivables(bool all) {
  receivableLabel_->parentWidget()->setVisible(true);  // the cell of the four
  receivableLabel_->setVisible(true);
  // With all false the box stays as it was, shown or hidden. isVisible() is also false for a
  // widget whose parent is hidden, so the shared cell has to be made visible before this question.
  unpay_->setVisible(all || unpay_->isVisible());
  docTotal_->setVisible(true);
  docOpen_->setVisible(true);
}

void CashReceiptScreen::hideReceivables() {
  for (QWidget* w : {static_cast<QWidget*>(receivableLabel_), static_cast<QWidget*>(unpay_),
                     static_cast<QWidget*>(docTotal_), static_cast<QWidget*>(docOpen_)})
    if (w) w->setVisible(false);
  if (receivableLabel_) receivableLabel_->parentWidget()->setVisible(false);  // no empty cell left standing
}

// Replaces the sales and return lines with what the customer has open. The new items are read
// completely before an old line is removed.
void CashReceiptScreen::loadOpenItems() {
  Cursor* h = head();
  Cursor* l = lineCursor();
  Cursor* r = returnCursor();
  if (!h || !l || !r || !inputOpen(condFlag())) {
    frame::msgbox(U(kMsgOnlyWhileEditing));
    return;
  }
  flush();
  const QString ctmno = db::keyText(h->text(F("ctmno")));
  if (condFlag() == EditState::Add) unpay_->setText(amountText(CashReceiptData(database()).unpaid(ctmno)));
  // A number in the first line counts as existing data and needs a Yes. After a No the lines stay
  // and the entry goes on in the first payment box.
  if (l->first() && !db::keyText(l->text(F("tradeno"))).isEmpty() && !yes(U(kMsgReload))) {
    payments_.front()->box()->setFocus();
    return;
  }
  OpenItemsRequest q;
  q.ctmno = ctmno;
  q.month = text::big5Left(h->text(F("monthsec")), 4);
  q.curtype = text::big5Left(h->text(F("curtype")), 3);
  q.homecur = st::text(st::homecur);
  q.kind = h->text(F("tkindno"));
  // The group search needs both the tick and a customer number; without a customer it is off even
  // when ticked.
  q.group = h->integer(F("ctm2mark")) == 1 && !ctmno.isEmpty();
  OpenItems items;
  QString err;
  // The qualifier is needed: inside the class the plain name means this method, which hides the
  // free function.
  if (!receivables::loadOpenItems(database(), q, st::dateForm() == st::DateForm::TaiwanYear, frame::globals().xtoday,
                                  &items, &err)) {
    frame::msgbox(database().withReason(U(kMsgReceiptSaveFailed)));
    qWarning("cashin open items: %s", qPrintable(err));
    return;
  }
  // The loader settles whether the search really ran as a group, and the tick is set to match.
  h->setValue(F("ctm2mark"), items.group ? 1 : 0);
  while (l->first()) l->remove();
  docs_.clear();
  for (const OpenDocument& d : items.documents) {
    l->append();
    l->setValue(F("tradeno"), d.tradeno);
    // Called for its effect on the cache, which then holds the figures the grid columns will ask
    // for.
    document(d.tradeno);
  }
  l->first();
  while (r->first()) r->remove();
  // With this setting all loaded returns are ticked at once. Otherwise they are listed without a
  // tick and backpay is left alone.
  const bool all = st::returnWriteOff() == st::ReturnWriteOff::All;
  for (const OpenDocument& d : items.returns) {
    r->append();
    r->setValue(F("tradeno"), d.tradeno);
    r->setValue(F("cashmark"), all);
  }
  r->first();
  // Set before recomputePayments, as backpay is one of the boxes that make up the total.
  if (all) h->setValue(F("backpay"), items.returnsTotal());
  recomputePayments(*h, false);
  docTotal_->setText(amountText(items.documentsTotal()));
  docOpen_->setText(amountText(items.documentsOpen()));
  // false keeps the customer's total as it was: visible for a new receipt, still hidden if it was
  // hidden.
  showReceivables(false);
  pages_->setCurrentIndex(0);
  refresh();
  payments_.front()->box()->setFocus();
}

// Fills an empty grid of a new receipt from the account month. Page 1 takes the documents up to
// that month, the other page the returns of that month.
void CashReceiptScreen::gridEntered(int page) {
  Cursor* h = head();
  if (!h || condFlag() != EditState::Add) return;
  const QString month = text::big5Left(h->text(F("monthsec")), 4);
  // Without a month there is no range to load, and the user types the numbers.
  if (month.trimmed().isEmpty()) return;
  Cursor* c = page == 1 ? lineCursor() : returnCursor();
  // A first line with a number is taken as the user's own entry and is never overwritten; a blank
  // first line counts as empty.
  if (!c || (c->first() && !db::keyText(c->text(F("tradeno"))).isEmpty())) return;
  QStringList found;
  QString err;
  const QString ctmno = text::big5Left(h->text(F("ctmno")), 10);
  const bool ok = page == 1
                      ? loadDocumentsUpToMonth(database(), ctmno, month, st::dateForm() == st::DateForm::TaiwanYear,
                                               frame::globals().xtoday, &found, &err)
                      : loadReturnsOfMonth(database(), ctmno, month, st::dateForm() == st::DateForm::TaiwanYear,
                                           frame::globals().xtoday, &found, &err);
  // When the read fails or finds nothing the grid is left as it is, with its blank line, if there
  // is one, ready for typing.
  if (!ok || found.isEmpty()) return;
  while (c->first()) c->remove();
  for (const QString& no : found) {
    c->append();
    c->setValue(F("tradeno"), no);
  }
  c->first();
  (page == 1 ? linesGrid_ : returnsGrid_)->refreshFromData();
  // The totals under the grid concern sales documents, so page 3 has nothing to update.
  if (page == 1) recomputeDocumentTotals();
}

// Spreads the discount and the payment total over the lines. The amounts are worked out in a list
// outside the cursor and written back in a second pass.
void CashReceiptScreen::autoWriteOff() {
  Cursor* h = head();
  Cursor* l = lineCursor();
  if (!h || !l || !inputOpen(condFlag())) {
    frame::msgbox(U(kMsgOnlyWhileEditing));
    return;
  }
  flush();
  // The distribution uses totpay, which must be the sum of the boxes as they stand after the
  // flush.
  recomputePayments(*h, false);
  QList<WriteOffLine> lines;
  QStringList numbers;
  // Blank lines are copied as well; the call below takes them out of the list, and the loop after
  // it does the same in the cursor.
  for (bool more = l->first(); more; more = l->next()) {
    lines << WriteOffLine{l->text(F("tradeno")), l->num(F("tpay")), l->num(F("tdis"))};
    numbers << db::keyText(l->text(F("tradeno")));
  }
  QHash<QString, db::Decimal> open;
  QString err;
  // One read fetches the open amounts of all the numbers. If it fails, no line has been touched
  // yet.
  if (!storedOpenAmounts(database(), numbers, &open, &err)) {
    frame::msgbox(database().withReason(U(kMsgReceiptSaveFailed)));
    qWarning("cashin open amounts: %s", qPrintable(err));
    return;
  }
  // The callback is handed the number as the line holds it, so it is brought to key form to match
  // the keys of the table. A number that is not there gives a default amount.
  receivables::autoWriteOff(lines, h->num(F("dispay")), h->num(F("totpay")),
                            [&](const QString& no) { return open.value(db::keyText(no)); });
  // The lines without a number went; the rest take their amounts in order.
  for (l->first(); !l->eof();) {
    if (db::keyText(l->text(F("tradeno"))).isEmpty()) {
      // Asked before the removal, since the row may be gone afterwards.
      const bool appended = l->state() == db::RowState::Appended;
      l->remove();
      // Removing an appended row takes it out, and the cursor already stands on the row after it;
      // a further step would skip that one. A stored row still needs the step.
      if (appended) continue;
    }
    l->next();
  }
  // Pairs list and cursor by position, which works because both have lost their blank lines: rows
  // A, blank, B have become A, B on either side.
  int i = 0;
  for (bool more = l->first(); more && i < lines.size(); more = l->next(), ++i) {
    l->setValue(F("tdis"), lines[i].tdis);
    l->setValue(F("tpay"), lines[i].tpay);
  }
  l->first();
  // The open amounts shown are to be read anew with the refresh that follows.
  docs_.clear();
  pages_->setCurrentIndex(0);
  refresh();
  linesGrid_->grid()->setFocus();
}

void CashReceiptScreen::fillOpenAmount() {
  Cursor* l = lineCursor();
  if (!l || l->eof() || !inputOpen(condFlag())) return;
  // The amount is to be what is open now, so the cached document is not used.
  docs_.clear();
  l->setValue(F("tpay"), document(l->text(F("tradeno"))).open);
  // The value went into the cursor directly and not through the grid's editor, so the totals and
  // the grid are brought up to date by hand.
  recomputeLineTotals();
  linesGrid_->refreshFromData();
}

void CashReceiptScreen::namesChanged() {
  Cursor* h = head();
  const CashReceiptData data(database());
  // Without a current row the three names are emptied, so none stays from the receipt shown
  // before.
  const bool row = h && !h->eof();
  customerName_->setText(row ? data.customer(h->text(F("ctmno"))).name : QString());
  caseName_->setText(row ? data.caseName(h->text(F("caseno"))) : QString());
  deptName_->setText(row ? data.deptName(h->text(F("deptno"))) : QString());
}

// ---- registration

void registerCashin() {
  frame::ScreenRegistry::instance().registerScreen(
      QLatin1String(CashReceiptScreen::kName), [](const frame::ScreenArgs& args) -> QWidget* {
        // The parameters are read before the screen is built and started, and handed to openFor
        // once its cursors are open.
        const QVariantList params = frame::ScreenRegistry::instance().openingParams();
        auto* s = new CashReceiptScreen(frame::ScreenRegistry::instance().host());
        // The screen deletes itself when it is closed; nobody else has to keep or free it.
        s->setAttribute(Qt::WA_DeleteOnClose);
        const bool ok = args && args->entry != 0 ? s->start(args->pad, args->entry) : s->start();
        // A screen that could not start is never closed by a user, so it is deleted here, and the
        // caller gets null.
        if (!ok) {
          delete s;
          return nullptr;
        }
        // Comes after a successful start because it searches the header cursor. Opened from the
        // menu without parameters, it returns at once.
        s->openFor(params);
        return s;
      });
  registerReceiptNotes();
}

}  // namespace sp::receivables
