/*
 * Builds and runs the sales document form on three cursors: the header, its goods lines and the
 * components. setup() opens the cursors, build() makes the controls, and created() applies the
 * settings and hook switches and makes the line rules object, so handlers that can run earlier
 * test lines_ for null. What is typed in the grid goes through cellTyped to that object, whose
 * answer act() shows as messages, photo, redraw and focus; money fields go through a DocumentMoney
 * made for the occasion. Handlers that open a window first flush the boxes into the record, then
 * select the header again and refresh, because windows may change the selected cursor and the
 * data. Writing to the document is tied to the edit state: in browsing the same handlers return
 * early or only show.
 */
#include "sales/documents/outputscreen.h"

#include <QAction>
#include <QCalendarWidget>
#include <QDialog>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMetaProperty>
#include <QPixmap>
#include <QRadioButton>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include "forms/framework/controls/support.h"
#include "forms/framework/screens/binding.h"
#include "forms/framework/screens/formlayout.h"
#include "forms/framework/screens/hook.h"
#include "forms/framework/search/pickers.h"
#include "frame/data/changelog.h"
#include "frame/data/workspace.h"
#include "frame/menus/screens.h"
#include "frame/messages/msgbox.h"
#include "frame/procedures/format.h"
#include "frame/procedures/receivable.h"
#include "frame/settings/decimals.h"
#include "frame/settings/globals.h"
#include "frame/settings/settingscatalog.h"
#include "masters/customers/customerscreen.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/db/values.h"
#include "platform/text/big5.h"
#include "sales/documents/customerfiller.h"
#include "sales/documents/documentmoney.h"
#include "sales/documents/imports.h"
#include "sales/documents/outputrules.h"
#include "sales/documents/outputsidedata.h"
#include "sales/documents/salesdocumentsave.h"
#include "sales/documents/saleslines.h"
#include "sales/documents/salessettle.h"
#include "sales/prints/salesprinttable.h"

namespace sp::sales {

using namespace sp::forms;
using frame::Figure;
namespace st = frame::setting;

namespace {

// These names serve both as cursor names and as the prefix of bound fields. The header's name is
// also what hf() and bindCustomFields() put before a column, so a box bound with another prefix
// would not reach this record.
const QString kHead = QStringLiteral("outp_v");
const QString kItems = QStringLiteral("opitem_v");
const QString kComponents = QStringLiteral("opitembl_v");

// Gives the binding name of a header column: "tradeno" becomes "outp_v.tradeno".
QString hf(const char* field) { return kHead + QLatin1Char('.') + QLatin1String(field); }

// A number as the grid shows it: right-aligned with the column's decimals.
QVariant shownNumber(const db::Decimal& v, int decimals) { return v.rounded(decimals).toString(decimals); }

// The cells of the line grid: what is typed goes through the screen, which runs the grid's
// rules on it.
class LineCells : public QStyledItemDelegate {
 public:
  using Commit = std::function<void(const QModelIndex& index, const QString& text)>;
  LineCells(QObject* parent, Commit commit) : QStyledItemDelegate(parent), commit_(std::move(commit)) {}
  QString displayText(const QVariant& value, const QLocale& locale) const override {
    return QStyledItemDelegate::displayText(value, locale);
  }
  // Deliberately leaves the model untouched: the text is handed to commit_, and the screen writes
  // the cursor after its checks. Calling the base version here would store the value before a
  // goods code or an order number had been looked at.
  void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override {
    const QByteArray prop = editor->metaObject()->userProperty().name();
    // The editor's user property holds what was typed; an editor class that declares none is read
    // through its "text" property instead.
    commit_(index, editor->property(prop.isEmpty() ? "text" : prop.constData()).toString());
  }

 private:
  Commit commit_;
};

}  // namespace

// Declares the switches with their defaults before setup() and build(), so that code reading them
// through prop() finds a value even when no hook has set one. created() reads the switches that
// decide visibility, after the controls exist.
OutputScreen::OutputScreen(QWidget* parent)
    : RecordScreen(QLatin1String(kName), QString::fromUtf8(kOutputCaption), parent) {
  // The switches a site's hook may set; this program sets none of them.
  declareProperty(QStringLiteral("pshowunpay"), false);
  declareProperty(QStringLiteral("pkeysales"), false);
  declareProperty(QStringLiteral("paddremark"), 0);
  declareProperty(QStringLiteral("pcalmark"), false);
  declareProperty(QStringLiteral("pbackmk"), QString());
  declareProperty(QStringLiteral("pfuzzyseek"), false);
  declareProperty(QStringLiteral("_xndelpath"), QString());
  // Sends the print button to the second layout window.
  declareProperty(QStringLiteral("pprintform2"), false);
  // Must be read before the three declarations below, which publish its values. The same copy
  // later goes to the numbering object and to each save, so one open form keeps to one numbering
  // scheme.
  copies_ = NumberCopies::current();
  declareProperty(QStringLiteral("xlocalmark241"), copies_.billnoscheme);
  declareProperty(QStringLiteral("xlocalmark284"), copies_.billnohead);
  declareProperty(QStringLiteral("xlocalmark31"), QString(copies_.datemode));
}

OutputScreen::~OutputScreen() = default;

db::Cursor* OutputScreen::head() const { return cursor(kHead); }
db::Cursor* OutputScreen::items() const { return cursor(kItems); }
db::Cursor* OutputScreen::components() const { return cursor(kComponents); }

// Opens the data in order of dependence. A header or line cursor that cannot be opened makes the
// whole start fail, and registerOutputScreen then deletes the form; a drop-down list that cannot
// be opened does not.
bool OutputScreen::setup() {
  db::Cursor* h = header(kHead, QStringLiteral("tradeno"));
  if (!h) return false;
  if (!lines(kItems, QStringLiteral("tradeno"), QStringLiteral("goodno"))) return false;
  if (!lines(kComponents, QStringLiteral("tradeno"), QStringLiteral("goodno"))) return false;
  // The lists of the drop-downs; a list whose table is missing stays empty.
  for (const auto& [view, alias] : {std::pair{"sales_cv", "sales"}, std::pair{"stock_cv", "stock"},
                                    std::pair{"tkind_cv", "tkind_cv"}, std::pair{"currency_cv", "currency"}}) {
    QString err;
    // The alias is claimed for this form only when the open succeeded. The error text is dropped,
    // since a missing list is accepted here.
    if (ws().open(QLatin1String(view), db::Buffering::Row, &err, QLatin1String(alias))) ownAlias(QLatin1String(alias));
  }
  select(kHead);
  h->first();
  // The lines and components are read again after the header has been placed on its first row, so
  // that they are fetched for the document now shown.
  for (db::Cursor* c : {items(), components()})
    if (c) c->requery();
  select(kHead);
  numbering_ = std::make_unique<SalesNumbering>(database(), copies_);
  return true;
}

// The order matters: the footer connects to the tax kind group that the header made, and the
// buttons row comes last because it takes the photo panel that the grid's focus handlers move.
// lines_ does not exist yet, which is why the handlers connected here test it.
void OutputScreen::build() {
  buildHeader();
  buildGrid();
  buildFooter();
  buildButtons();
  connect(this, &FormSet::stateChanged, this, [this](EditState) { followState(); });
  connect(this, &FormSet::refreshed, this, [this] {
    // The cache holds names and customer codes read from the database. Dropping it on every
    // refresh lets a change made in another window show up, at the price of reading each shown
    // goods once more.
    goodsCache_.clear();
    showSideData();
  });
  bar()->delAsk = false;
  // Save and adjust are replaced by this form's own versions. The saved document needs the sales
  // save service and its follow-up, which the handler runs in save().
  bar()->setHandler(RecordBar::Save, [this] { save(); });
  bar()->setHandler(RecordBar::Adjust, [this] { adjust(); });
  navigator()->browseAction = [this] { browseAll(); };
}

namespace {

Field headText(const char* name, const QString& caption, const char* field, int width = 10) {
  return Field::text(QLatin1String(name), caption, hf(field), width);
}

Field headKey(const char* name, const QString& caption, const char* field, const KeyLookup& lookup) {
  return Field::key(QLatin1String(name), caption, hf(field), lookup, 10);
}

// A button that shows a picture (given once made) and names itself by its tip.
SideButton pictureButton(const char* name, const QString& tip, std::function<void()> fn) {
  return SideButton{QLatin1String(name), QString(), tip, tip, std::move(fn)};
}

// A box of the document's custom fields, bound only when a site's hook names its field.
Field customField(int i) {
  return Field::text(QStringLiteral("UDFKEY%1").arg(i), QStringLiteral("UDFKEY%1").arg(i), {}, 12).shownWhen(false);
}

}  // namespace

// The customer's data, shown only.
Field OutputScreen::customerData(const QString& caption, const char* name, int chars) {
  // The label is filed in shown_ under its caption, and showSideData() finds it by that same text.
  // The caption is therefore a key, including the wide gaps inside some of them: changing it in
  // one place leaves the label without text and gives no error.
  auto* l = new QLabel(this);
  l->setObjectName(QLatin1String(name));
  l->setFrameShape(QFrame::Panel);
  l->setFrameShadow(QFrame::Sunken);
  l->setAccessibleName(caption);
  l->setMinimumWidth(fontMetrics().averageCharWidth() * chars);
  shown_.insert(caption, l);
  return Field::control(l, caption);
}

// The name beside a code.
Field OutputScreen::codeName(QLabel*& label, const char* name, const QString& accessible) {
  // The caller's pointer is set at once, not when the form is built, so the label can be used as
  // soon as the rows have been put together.
  label = new QLabel(this);
  label->setObjectName(QLatin1String(name));
  label->setMinimumWidth(fontMetrics().averageCharWidth() * 8);
  if (!accessible.isEmpty()) label->setAccessibleName(accessible);
  return Field::control(label);
}

void OutputScreen::buildHeader() {
  Section header;
  header.rows = documentRows() + codeRows();
  FormLayout form;
  form.sections = {header};
  // The builder fills the member pointers named by into(). The icons, the hook properties and
  // wireHeader() below use those pointers and so have to come after it.
  FormBuilder(this).build(form);
  for (const auto& [b, pix] :
       {std::pair{calendarButton_, QStyle::SP_FileDialogDetailedView}, std::pair{masterButton_, QStyle::SP_DirHomeIcon},
        std::pair{contactsButton_, QStyle::SP_FileDialogContentsView}, std::pair{remarkButton_, QStyle::SP_FileIcon}})
    b->setIcon(style()->standardIcon(pix));
  // The hook binds a field to a custom box by naming it here ("udfkey1" or "outp_v.udfkey1").
  for (LabeledText* u : customFields_) declareHookProperty(u, QStringLiteral("controlsource"), QString());
  // Bound to the signo column but kept hidden and outside the layout. It stays findable by its
  // object name.
  auto* sig = new ComboBox(hf("signo"), this);
  sig->setObjectName(QStringLiteral("combo5"));
  sig->setAccessibleName(QStringLiteral("單尾"));
  sig->hide();
  wireHeader();
}

// Number, date, customer, addresses and the terms of the document.
QList<Row> OutputScreen::documentRows() {
  // The document number is the form's main key, which sets it apart from the other lookup boxes
  // made by headKey(). Its box is opened and closed by hand in onNew(), onUndo() and toBrowsing().
  KeyLookup numberKey = KeyLookup::of("seekoutp", "outp", "outpn", "tradeno");
  numberKey.mainKey = true;
  return {
      {headKey("fgetkey1", QStringLiteral("銷貨單號"), "tradeno", numberKey).into(&number_),
       headText("getkey1", QStringLiteral("銷貨日期"), "tradedate")
           .todayWhenEmpty()
           .into(&date_)
           .button(
               pictureButton("cmdcalendar", QStringLiteral("萬年曆"), [this] { calendar(); }).into(&calendarButton_)),
       headText("getkey2", QStringLiteral("發票號碼"), "recpno"),
       headText("getkey3", QStringLiteral("INVOICE"), "invono").into(&invoiceNo_)},
      {headKey("fgetkey2", QStringLiteral("客戶代號"), "ctmno", KeyLookup::customer())
           .into(&customer_)
           .button(SideButton{QStringLiteral("cmdctm"),
                              QStringLiteral("..."),
                              QStringLiteral("按此鈕可查詢客戶資料"),
                              {},
                              [this] { customerSearch(); }}
                       .into(&searchCustomer_))
           .button(
               pictureButton("cmdctmmaster", QStringLiteral("按此可查詢增修客戶基本資料"), [this] { customerMaster(); })
                   .into(&masterButton_)),
       customerData(QStringLiteral("客戶名稱"), "ctmname", 24).spans(2), customerData(QStringLiteral("統編"), "idno")},
      {headText("getkey4", QStringLiteral("送貨地址"), "addresss", 60).spans(3).withPhrase().into(&address_),
       customerData(QStringLiteral("聯絡人"), "attention")
           .button(pictureButton("cmdattention", QStringLiteral("聯絡人資料"), [this] { contacts(); })
                       .into(&contactsButton_))},
      {headText("getkey5", QStringLiteral("備        註"), "remark", 40)
           .spans(2)
           .withPhrase()
           .button(pictureButton("cmdrem", QStringLiteral("詳細備註"), [this] { longRemark(); }).into(&remarkButton_)),
       customerData(QStringLiteral("電        話"), "tel1").with(customerData(QStringLiteral("電話2"), "tel2")),
       customerData(QStringLiteral("手機"), "mobtel")
           .into(&mobileBox_)
           .with(customerData(QStringLiteral("未收"), "unpay").shownWhen(false).into(&unpaidBox_))},
      {headText("getkey6", QStringLiteral("送貨方式"), "sendtype", 40).spans(2).withPhrase(),
       headText("getkey7", QStringLiteral("付款方式"), "payment", 16).withPhrase(),
       headText("getkey8", QStringLiteral("帳款月份"), "monthsec", 6)},
  };
}

// Tax kind, the people, stock and codes, the due dates, the hook's boxes and the custom fields.
QList<Row> OutputScreen::codeRows() {
  // The salesperson combo gets no list here, because its list shows a name beside the code and is
  // set in wireHeader(). Fields marked shownWhen(false) are still created and bound, so that they
  // only need to be made visible.
  return {
      {Field::optionGroup(QStringLiteral("opkey1"), {}, hf("taxmark"),
                          {QStringLiteral("三聯"), QStringLiteral("二聯"), QStringLiteral("零稅")})
           .named(QStringLiteral("稅別"))
           .into(&taxKind_),
       Field::combo(QStringLiteral("combo1"), QStringLiteral("業務人員"), hf("salesno"), {}, {}, 10)
           .into(&salesCombo_)
           .with(codeName(salesName_, "salesname", {})),
       Field::combo(QStringLiteral("combo2"), QStringLiteral("出貨庫別"), hf("stno"), QStringLiteral("stock"),
                    QStringLiteral("stno"), 10),
       Field::combo(QStringLiteral("combo3"), QStringLiteral("單據類別"), hf("tkindno"), QStringLiteral("tkind_cv"),
                    QStringLiteral("tkindname"), 12)},
      {headKey("fgetkey3", QStringLiteral("送貨人員"), "sender",
               KeyLookup::of("seeksender", "sender", "sendern", "sender", true)),
       headKey("fgetkey4", QStringLiteral("公司代號"), "titleno",
               KeyLookup::of("seekcompany", "company", "companyn", "titleno")),
       headKey("fgetkey5", QStringLiteral("專案代號"), "caseno", KeyLookup::of("seekcase", "case", "casen", "caseno"))
           .into(&project_)
           .with(codeName(projectName_, "casename", QStringLiteral("專案名稱")).shownWhen(false)),
       headKey("fgetkey6", QStringLiteral("部門代號"), "deptno", KeyLookup::of("seekdept", "dept", "deptn", "deptno"))
           .into(&department_)
           .with(codeName(departmentName_, "deptname", QStringLiteral("部門名稱")).shownWhen(false))},
      {headText("getkey9", QStringLiteral("預計收款日"), "paymdate").todayWhenEmpty(),
       headText("getkey10", QStringLiteral("預收兌現日"), "pcashdate").todayWhenEmpty([](const QDate& today) {
         // This column takes text, not a date, so the default for an empty box goes through the
         // same formatting the customer fill-in offers.
         return QVariant(CustomerFiller::pcashdateText(today));
       }),
       Field::check(QStringLiteral("chkbox1"), QStringLiteral("不計存貨"), hf("stmark")),
       headText("getkey11", QStringLiteral("經  辦  人"), "erpuser", 12).shownOnly().into(&erpUser_)},
      // Shown only when a site's hook makes them visible.
      {headText("getkey13", QStringLiteral("前次預收"), "fprepay", 12)
           .as(Figure::DocumentAmount)
           .shownOnly()
           .shownWhen(false),
       headText("getkey14", QStringLiteral("數量總計"), "totqty", 12).as(Figure::Quantity).shownOnly().shownWhen(false),
       headText("getkey15", QStringLiteral("獎　　金"), "comamt", 12)
           .as(Figure::DocumentAmount)
           .shownOnly()
           .shownWhen(false),
       headText("getkey12", QStringLiteral("群        組"), "dtgno", 12).shownOnly().into(&dataGroup_)},
      {customField(1).into(&customFields_[0]), customField(2).into(&customFields_[1]),
       customField(3).into(&customFields_[2]), customField(4).into(&customFields_[3])},
      {customField(5).into(&customFields_[4]), customField(6).into(&customFields_[5]),
       customField(7).into(&customFields_[6]), customField(8).into(&customFields_[7])},
  };
}

// What leaving or choosing in the header's boxes runs.
void OutputScreen::wireHeader() {
  // The list shows the name but stores the code. The combo is wired by hand because choosing a
  // person must also renew the name label beside it.
  salesCombo_->setList(QStringLiteral("sales"), QStringLiteral("salesno"), QStringLiteral("salesname"));
  connect(salesCombo_, &QComboBox::currentTextChanged, this, [this] {
    // Every choice is the document's salesperson at once.
    if (inputOpen(condFlag())) salesCombo_->flushToData();
    // Runs while browsing too, as moving to another document changes the combo's text. It reads
    // the header record, so it has to follow the flush above; before it, the old salesperson's
    // name would be shown.
    showSideData();
  });
  invoiceNo_->box()->onDoubleClick = [this] {
    if (!inputOpen(condFlag()) || !hasPicker(QStringLiteral("lookinvo"))) return;
    // What is still only typed in a box goes into the record before the picker works on it.
    // Without this, the refresh afterwards would show the stored value and lose the typing.
    flush();
    pickInvoiceNumber(this);
    select(kHead);
    refresh();
  };
  // These five run through afterLeaving(), so they do nothing while browsing. Leaving the customer
  // and address boxes can write other header columns; the project and department ones only renew
  // the names shown.
  afterLeaving(date_->box(), [this] { dateLeft(); });
  afterLeaving(customer_->box(), [this] { customerLeft(); });
  afterLeaving(address_->box(), [this] { addressLeft(); });
  afterLeaving(project_->box(), [this] { projectLeft(); });
  afterLeaving(department_->box(), [this] { departmentLeft(); });
}

// The line grid's columns: a customer goods code typed on the line, and the widths the settings give.
QList<GridColumn> OutputScreen::gridColumns() {
  // The order of the ten columns is relied on elsewhere: the kCol numbers count them from 1, while
  // cols[], the hidden columns 8 and 9 and the ten-character string given to grid() count from 0.
  // A column inserted in the middle means changing all of them.
  QList<GridColumn> cols;
  cols << GridColumn(QStringLiteral("項次"), QStringLiteral("line_no"), 5)
       << GridColumn(QStringLiteral("訂單單號"), QStringLiteral("salcno"), 10)
       << GridColumn(QStringLiteral("貨品代號"), QStringLiteral("goodno"), 14)
       << GridColumn(
              QStringLiteral("貨品名稱"),
              [this](const db::Cursor& c) {
                // The line's own remark follows the goods name after two blanks: a goods named
                // "Bolt" with the remark "M8" shows as "Bolt  M8". Nothing is stored, the text is
                // put together on each draw.
                QString name = goodsShown(c.text(QStringLiteral("goodno"))).name;
                const QString rem = c.text(QStringLiteral("rem")).trimmed();
                if (!rem.isEmpty()) name += QStringLiteral("  ") + rem;
                return QVariant(name);
              },
              24)
       << GridColumn(
              QStringLiteral("單位"),
              [this](const db::Cursor& c) { return QVariant(goodsShown(c.text(QStringLiteral("goodno"))).unit); }, 5)
       << GridColumn(QStringLiteral("銷貨數量"), QStringLiteral("tradeqty"), 10).shown(GridNumber::Quantity)
       << GridColumn(QStringLiteral("單     價"), QStringLiteral("saleprice"), 10).shown(GridNumber::Price)
       << GridColumn(
              QStringLiteral("總     價"),
              [](const db::Cursor& c) {
                // With decimals per currency the stored line amount is shown. Otherwise the total
                // is worked out from quantity and price: 3 at 12.34 is 37.02, shown as 37 with no
                // decimals. Rounding is for display and leaves the record as it is.
                const int dec = frame::Decimals::fromSettings().documentAmount;
                if (st::amountDecimals() == st::AmountDecimals::PerCurrency)
                  return shownNumber(c.num(QStringLiteral("gamount")), dec);
                return shownNumber(c.num(QStringLiteral("tradeqty")) * c.num(QStringLiteral("saleprice")), dec);
              },
              12)
              .shown(GridNumber::Given)
       << GridColumn(QStringLiteral("單位成本"), QStringLiteral("cost"), 10).shown(GridNumber::Price)
       << GridColumn(
              QStringLiteral("客戶貨號"),
              [this](const db::Cursor& c) {
                // A code typed on the line wins over the customer's price list.
                const QString own = c.columnIndex(QStringLiteral("ctmgno")) >= 0
                                        ? c.text(QStringLiteral("ctmgno")).trimmed()
                                        : QString();
                return QVariant(own.isEmpty() ? customerGoodsCode(c.text(QStringLiteral("goodno"))) : own);
              },
              12);
  // Giving the column a field is what makes typing reach the table: cellTyped() looks the field up
  // and returns when it finds no such column. In the other settings the cell is purely computed.
  if (st::customerGoodsColumn() == st::CustomerGoodsColumn::Editable) cols[9].field = QStringLiteral("ctmgno");
  // A width of zero or less in the settings keeps the built-in widths, 14 for the code and 24 for
  // the name.
  const int goodWidth = st::number(st::goodcolwidth);
  const int nameWidth = st::number(st::namecolwidth);
  if (goodWidth > 0) cols[2].width = goodWidth;
  if (nameWidth > 0) cols[3].width = nameWidth;
  return cols;
}

void OutputScreen::buildGrid() {
  grid_ = grid(QStringLiteral("xbrowse1"), kItems, gridColumns(), QStringLiteral("1110011011"));
  grid_->setAccessibleName(QStringLiteral("銷貨明細"));
  // Unit cost appears only when two conditions meet: the setting asks for unit cost and the global
  // cost mark is 1. Relaxing either one shows cost figures to users who do not see them now.
  grid_->grid()->setColumnHidden(8, !(st::salesCost() == st::SalesCost::UnitCost && frame::globals().xncostmark == 1));
  grid_->grid()->setColumnHidden(9, !(st::customerGoodsColumn() == st::CustomerGoodsColumn::ReadOnly ||
                                      st::customerGoodsColumn() == st::CustomerGoodsColumn::Editable));
  // The view counts columns from 0 and the line rules from 1, hence the added 1. The commit uses
  // the edited index and not the current cell, as the view may already have moved on.
  grid_->grid()->setItemDelegate(new LineCells(grid_->grid(), [this](const QModelIndex& index, const QString& text) {
    cellTyped(index.row(), index.column() + 1, text);
  }));
  wireGridMoves();
  gridButtons();
  grid_->grid()->setToolTip(QStringLiteral("快速鈕-F8存檔/F7放棄/F6帳款月份"));
  buildGridKeys();
  // Only a focus change made by the user moves the photo. Focus that shifts for other reasons,
  // such as a window opening, would otherwise make the panel jump back and forth.
  connect(grid_->grid(), &LineTable::focusEntered, this, [this](Qt::FocusReason why) {
    if (userFocusChange(why)) floatPhoto(inputOpen(condFlag()));
  });
  connect(grid_->grid(), &LineTable::focusLeft, this, [this](Qt::FocusReason why) {
    if (userFocusChange(why)) floatPhoto(false);
  });
  connect(grid_->grid(), &QTableView::clicked, this, [this] { showPhoto(); });
}

// Entering a cell, its menu and a double-click run the grid's rules.
void OutputScreen::wireGridMoves() {
  // Queued: the rules may show a message or read the grid again, which must wait until the
  // view has finished moving to the new cell.
  connect(
      grid_->grid()->selectionModel(), &QItemSelectionModel::currentChanged, this,
      [this](const QModelIndex& now, const QModelIndex& before) {
        // Staying on the same cell is ignored. A change of row counts as entering too, so moving
        // down the price column runs the price rule for each line.
        if (now.isValid() && (now.column() != before.column() || now.row() != before.row()))
          cellEntered(now.column() + 1);
      },
      Qt::QueuedConnection);
  // Connected directly, unlike the rule above: the shortcuts must fit the new column before the
  // next key press, and this handler shows no message and reads no data again.
  connect(grid_->grid()->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { updateGridKeys(); });
  grid_->grid()->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(grid_->grid(), &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    QTableView* t = grid_->grid();
    const QModelIndex index = t->indexAt(at);
    if (!index.isValid()) {
      // Beside the lines: the form's own menu.
      std::unique_ptr<QMenu> m(buildContextMenu());
      m->exec(t->viewport()->mapToGlobal(at));
      return;
    }
    // Both the view and the cursor are moved to the clicked line first. The menu rules work on the
    // cursor's current line, so without this a right click would act on the line that was current
    // before.
    t->setCurrentIndex(index);
    if (db::Cursor* l = items()) l->go(index.row());
    cellMenu(index.column() + 1);
  });
  // Returns true only for the order number, goods code and price columns, the ones with a
  // double-click rule here. Other columns are reported as not handled.
  grid_->grid()->onDoubleClick = [this](const QModelIndex& index) {
    const int column = index.column() + 1;
    if (column != kColOrderNo && column != kColGoodno && column != kColPrice) return false;
    if (db::Cursor* l = items()) l->go(index.row());
    cellDoubleClicked(column);
    return true;
  };
}

// The framework grid's buttons run the grid's rules instead of its own; 整批代入 and ％ beside them.
void OutputScreen::gridButtons() {
  // The grid's own handlers are cut before ours are connected. With both in place one click would
  // insert, delete or copy twice, once without the line rules.
  for (CommandButton* b : {grid_->insertButton(), grid_->deleteButton(), grid_->copyButton()})
    disconnect(b, nullptr, grid_, nullptr);
  connect(grid_->insertButton(), &QPushButton::clicked, this, [this] { act(lines_->insertLine()); });
  connect(grid_->deleteButton(), &QPushButton::clicked, this, [this] { act(lines_->deleteLine()); });
  connect(grid_->copyButton(), &QPushButton::clicked, this, [this] { act(lines_->copyLine()); });
  connect(grid_->model(), &QAbstractItemModel::rowsInserted, this, [this] {
    // A line the grid appended (moving down past the last one) takes its key at once.
    if (lines_ && lines_->linesOpen()) lines_->keyAllLines();
  });
  bulkButton_ = new CommandButton(QStringLiteral("整批代入"), this);
  bulkButton_->setObjectName(QStringLiteral("cmdbulk"));
  bulkButton_->setToolTip(QStringLiteral("整批代入資料做代入"));
  bulkButton_->setAccessibleName(QStringLiteral("整批代入"));
  connect(bulkButton_, &QPushButton::clicked, this, [this] { bulkAdd(); });
  rateButton_ = new CommandButton(QStringLiteral("％"), this);
  rateButton_->setObjectName(QStringLiteral("cmdrate"));
  rateButton_->setToolTip(QStringLiteral("整批單價折數"));
  rateButton_->setAccessibleName(QStringLiteral("整批單價折數"));
  connect(rateButton_, &QPushButton::clicked, this, [this] { wholeDocumentRate(); });
  // Beside the framework grid's own three buttons.
  if (auto* v = qobject_cast<QVBoxLayout*>(grid_->layout()))
    for (int i = 0; i < v->count(); ++i)
      if (auto* h = qobject_cast<QHBoxLayout*>(v->itemAt(i)->layout())) {
        // The framework's three buttons take places 0 to 2 of their row, so these two go to 3 and
        // 4. The loop looks for the first horizontal row in the grid's layout and stops there.
        h->insertWidget(3, bulkButton_);
        h->insertWidget(4, rateButton_);
        break;
      }
}

void OutputScreen::buildFooter() {
  // The last argument closes the box. Subtotal and total are closed because they are computed; the
  // tax box is open only when the settings have tax typed by hand, and the same setting shows the
  // button that splits tax out of the prices.
  auto money = [](const char* name, const QString& caption, const char* field, bool closed) {
    return Field::text(QLatin1String(name), caption, hf(field)).named(caption).shownOnly(closed);
  };
  auto small = [](const char* name, const QString& caption, const QString& tip, std::function<void()> fn) {
    return SideButton(QLatin1String(name), caption, tip, tip, std::move(fn));
  };
  // Made by hand because it is editable and carries the exchange rate as its second list column.
  // Choosing an entry runs currencyLeft(), which brings the rate into the document.
  currency_ = new ComboBox(hf("curtype"), this);
  currency_->setObjectName(QStringLiteral("combo4"));
  currency_->setEditable(true);
  currency_->setList(QStringLiteral("currency"), QStringLiteral("curtype"), QStringLiteral("exrate"));
  currency_->setFixedWidth(FormBuilder::boxWidth(fontMetrics(), 6) + 24);
  Section totals;
  totals.rows = {{
      money("getkey20", QStringLiteral("金額小計"), "amount", true).as(Figure::DocumentAmount),
      money("getkey21", QStringLiteral("加值稅"), "tax", st::taxEntry() != st::TaxEntry::Typed)
          .as(Figure::DocumentAmount)
          .into(&tax_)
          .button(small("cmdtaxin", QStringLiteral("..."), QStringLiteral("將單價含稅轉未稅"),
                        [this] { splitTaxIncluded(); })
                      .shownWhen(st::taxEntry() == st::TaxEntry::Typed)
                      .into(&splitButton_)),
      money("getkey22", QStringLiteral("銷貨總計"), "tamount", true)
          .as(Figure::DocumentAmount)
          .button(small("cmddiscount", QStringLiteral("%"), QStringLiteral("產生折扣減項,貨號Z(請於貨品基本資料建立)"),
                        [this] { discountLine(); })
                      .into(&discountButton_)),
      money("getkey23", QStringLiteral("折數"), "discrate", false)
          .into(&discRate_)
          .with(Field::note(QStringLiteral("％"))),
      Field::control(currency_, QStringLiteral("幣        別"))
          .with(Field::text(QStringLiteral("getkey24"), QStringLiteral("匯率NT$"), hf("exrate"))
                    .withPicture(QStringLiteral("99999.9999"))
                    .named(QStringLiteral("匯率NT$"))),
  }};
  totals.ownGrid = true;
  FormLayout form;
  form.sections = {totals};
  FormBuilder(this).build(form);

  tax_->box()->setToolTip(QStringLiteral("按右鍵可自行輸入稅率"));
  tax_->box()->setContextMenuPolicy(Qt::CustomContextMenu);
  // The custom menu policy above is what makes a right click raise this signal instead of the
  // box's usual edit menu. The dialog itself checks again whether a rate may be entered.
  connect(tax_->box(), &QWidget::customContextMenuRequested, this, [this] { taxRateDialog(); });
  afterLeaving(tax_->box(), [this] { taxBoxLeft(); });
  discRate_->box()->setDisplayDecimals(2);
  afterLeaving(discRate_->box(), [this] { documentRateLeft(); });
  // A cell holds its caption, box and parts: the rate and the currency come and go whole.
  discRate_->parentWidget()->setVisible(st::priceRule() == st::PriceRule::DocumentRate);
  connect(currency_, &QComboBox::activated, this, [this] { currencyLeft(); });
  currency_->parentWidget()->setVisible(st::currencies() == st::Currencies::PerDocument);
  // The signal can also come when another document is displayed, not just from a click.
  // taxKindChosen() therefore tests the edit state before it changes the record.
  connect(taxKind_, &OptionGroup::valueChanged, this, [this] { taxKindChosen(); });
}

void OutputScreen::splitTaxIncluded() {
  if (!inputOpen(condFlag())) return;
  flush();
  // money() is null when there is no document or no line cursor. The boxes are flushed beforehand,
  // so the calculation sees the figures as typed.
  if (auto m = money()) {
    m->splitTaxIncluded();
    refresh();
  }
}

void OutputScreen::buildButtons() {
  // The row ends up as six buttons, a stretch, the photo panel and the help bar, places 0 to 8.
  // floatPhoto() counts on the help bar being the last item when it puts the panel back.
  auto* row = new QHBoxLayout;
  auto button = [&](const char* name, const QString& caption, QChar letter, auto fn) {
    auto* b = new CommandButton(caption, this, letter);
    b->setObjectName(QLatin1String(name));
    b->setAccessibleName(caption);
    connect(b, &QPushButton::clicked, this, fn);
    row->addWidget(b);
    return b;
  };
  settleButton_ = button("cmdsettle", QStringLiteral("結帳"), QChar(), [this] { settle(); });
  importButton_ = button("cmdimport", QStringLiteral("轉入"), QChar(), [this] {
    if (!inputOpen(condFlag())) return;
    flush();
    runDocumentImport(this);
    // An import may have selected other cursors and added lines. The header is selected again and
    // the cached goods data dropped before the refresh, so the new lines are drawn with freshly
    // read names.
    select(kHead);
    goodsCache_.clear();
    refresh();
  });
  importButton_->setToolTip(QStringLiteral("訂單/報價單/進貨單轉入"));
  invoiceImportButton_ = button("cmdinvoice", QStringLiteral("INVOICE轉入"), QChar(), [this] {
    if (!inputOpen(condFlag())) return;
    flush();
    runInvoiceImport(this);
    select(kHead);
    goodsCache_.clear();
    refresh();
  });
  barcodeButton_ = button("cmdbarcode", QStringLiteral("條碼輸入"), QChar(), [this] {
    if (inputOpen(condFlag())) openPicker(QStringLiteral("getbarcode"), {this, {}, 5, 20, {}});
    refresh();
  });
  assemblyButton_ = button("cmdbom", QStringLiteral("代組立"), QChar(), [this] { assembly(); });
  // Hidden by default but fully wired, so making it visible is all that is needed for it to work.
  // actingButtons() still decides in which state it can be pressed.
  assemblyButton_->hide();
  prepayButton_ = button("cmdprepay", QStringLiteral("預收"), QLatin1Char('N'), [this] { advanceReceipt(); });
  row->addStretch(1);
  buildPhotoPanel(row);
  auto* help = new HelpBar(this);
  help->setObjectName(QStringLiteral("fhelp1"));
  if (st::calendarButton() == st::CalendarButton::Hidden) help->calendarButton()->hide();
  row->addWidget(help);
  body()->addLayout(row);
}

// The goods photo beside the buttons (over the form while the grid has the focus).
void OutputScreen::buildPhotoPanel(QHBoxLayout* row) {
  photoPanel_ = new QWidget(this);
  photoPanel_->setObjectName(QStringLiteral("photopanel"));
  auto* pl = new QVBoxLayout(photoPanel_);
  pl->setContentsMargins(0, 0, 0, 0);
  // A picture that reports double-clicks, kept afterwards as a plain label since the rest of the
  // code only sets its pixmap. The fixed size with scaled contents keeps a large photo from
  // stretching the button row.
  auto* picture = new Picture(photoPanel_);
  connect(picture, &Picture::doubleClicked, this, [this] { photo(); });
  photoPicture_ = picture;
  photoPicture_->setObjectName(QStringLiteral("zqphoto"));
  photoPicture_->setFixedSize(96, 72);
  photoPicture_->setScaledContents(true);
  photoPicture_->setFrameShape(QFrame::Box);
  photoPicture_->setAccessibleName(QStringLiteral("貨品照片"));
  photoCaption_ = new QLabel(QStringLiteral("貨品照片"), photoPanel_);
  photoCaption_->setAlignment(Qt::AlignCenter);
  pl->addWidget(photoPicture_);
  pl->addWidget(photoCaption_);
  photoPanel_->setVisible(st::goodsPhoto() == st::GoodsPhoto::Shown);
  row->addWidget(photoPanel_);
  photoRow_ = row;
}

// Runs once the controls exist and is the point where settings and hook switches take effect on
// them. The line rules object is made before followState(), so that it receives the edit state
// right away and not only at the next change of state.
void OutputScreen::created() {
  setDecimalVariables();
  // The form's amount decimals: amtdec with amtdecmode "0" or "2", else altdec.
  auto& g = frame::globals();
  g.camodec =
      st::amountDecimals() == st::AmountDecimals::Standard || st::amountDecimals() == st::AmountDecimals::PerCurrency
          ? st::stored(st::amtdec)
          : st::stored(st::altdec);
  // The picture is derived from the decimals set just above, so it has to be worked out after
  // them.
  g.camopic = frame::getimk(14, g.camodec);
  bindCustomFields();
  if (st::goodsNote() == st::GoodsNote::Shown) {
    if (const QString path = hookFilePath(QStringLiteral("gudc")); !path.isEmpty()) {
      // A missing or unreadable file leaves the formula as it was, and the goods are then read
      // with that. Surrounding blanks and line ends are removed, as the text goes to the goods
      // lookup as one formula.
      QFile f(path);
      if (f.open(QIODevice::ReadOnly)) goodsNameFormula_ = QString::fromUtf8(f.readAll()).trimmed();
    }
  }
  const bool invoiceShown = st::invoiceField() == st::InvoiceField::Shown;
  invoiceNo_->setVisible(invoiceShown);
  invoiceImportButton_->setVisible(invoiceShown);
  const bool unpaid = prop(QStringLiteral("pshowunpay")).toBool();
  mobileBox_->setVisible(!unpaid);
  unpaidBox_->setVisible(unpaid);
  // The two share one cell: its caption names the one shown.
  if (auto* c = mobileBox_->parentWidget()->findChild<Label*>(QStringLiteral("caption"), Qt::FindDirectChildrenOnly))
    c->setText(unpaid ? QStringLiteral("未收") : QStringLiteral("手機"));
  prepayButton_->setVisible(st::prepayments() != st::Prepayments::Off);
  const bool login = st::loginMode() == st::LoginMode::Passwords;
  erpUser_->setVisible(login);
  dataGroup_->setVisible(login && st::dataGroupField() == st::DataGroupField::Shown);
  // Windows of other parts: a button whose window this build lacks stays off.
  if (!hasPicker(QStringLiteral("outpsfmt"))) bar()->button(RecordBar::Search)->setEnabled(false);
  if (!hasPicker(QStringLiteral("lookoutpbrs"))) navigator()->browseButton()->setEnabled(false);
  // The customer of the document on screen counts as already filled in. Leaving the box unchanged
  // must not overwrite the address, payment terms and remark that are stored with it.
  if (db::Cursor* h = head(); h && !h->eof()) filledCustomer_ = h->text(QStringLiteral("ctmno"));
  lines_ = std::make_unique<SalesLines>(ws());
  // Passed on here because the rules object has only just been made. A hook that sets the switch
  // later does not reach it.
  lines_->settings().fuzzySeek = prop(QStringLiteral("pfuzzyseek")).toBool();
  actingButtons();
  followState();
  showSideData();
}

void OutputScreen::bindCustomFields() {
  for (LabeledText* u : customFields_) {
    // An empty name leaves the box unbound. The part after the point is what counts:
    // "outp_v.UDFKEY3" and "udfkey3" both end as "outp_v.udfkey3", because the header's name is
    // put in front again below.
    const QString source = u->property("controlsource").toString().trimmed();
    if (source.isEmpty()) continue;
    const QString field = source.contains(QLatin1Char('.')) ? source.section(QLatin1Char('.'), 1) : source;
    // Only the document's own custom fields may be bound.
    if (!QStringList{"udfkey1", "udfkey2", "udfkey3", "udfkey4", "udfkey5", "udfkey6", "udfkey7", "udfkey8"}.contains(
            field.toLower()))
      continue;
    u->box()->bind(kHead + QLatin1Char('.') + field.toLower());
    u->box()->refreshFromData();
  }
}

void OutputScreen::actingButtons() {
  // Each button in the states it can act in, and only when this build has the window it opens.
  const auto input = ActsIn::Input;
  bulkButton_->setActsIn(input, hasPicker(QStringLiteral("opgoodadd")));
  rateButton_->setActsIn(input, hasPicker(QStringLiteral("getdiscrate")));
  discountButton_->setActsIn(input, hasPicker(QStringLiteral("getdiscount")));
  splitButton_->setActsIn(input);
  searchCustomer_->setActsIn(input);
  importButton_->setActsIn(input, hasPicker(QStringLiteral("salcref")));
  invoiceImportButton_->setActsIn(input);
  barcodeButton_->setActsIn(input, hasPicker(QStringLiteral("getbarcode")));
  calendarButton_->setActsIn(input);
  assemblyButton_->setActsIn(input, hasPicker(QStringLiteral("bompart")));
  contactsButton_->setActsIn(ActsIn::Always, hasPicker(QStringLiteral("gattention")));
  remarkButton_->setActsIn(ActsIn::Always, hasPicker(QStringLiteral("editrem")));
  masterButton_->setActsIn(ActsIn::Always, frame::ScreenRegistry::instance().exists(QStringLiteral("ctm")));
  prepayButton_->setActsIn(ActsIn::Always, frame::ScreenRegistry::instance().exists(QStringLiteral("preout")));
  // Settling works on a stored document, so the button acts while browsing only, and not when the
  // settings give the mode Other. settle() relies on this enabled state as its check.
  settleButton_->setActsIn(ActsIn::Browsing, SalesSettle::modeFromSettings() != SalesSettle::Mode::Other);
}

void OutputScreen::followState() {
  const EditState s = condFlag();
  // The rules object keeps its own copy of the edit state, and linesOpen() answers from that. Each
  // change of state must pass through here, or the grid would keep following the previous one.
  if (lines_) lines_->setEditState(int(s));
  // The project code is the document number when projects follow the documents.
  if (st::projects() == st::Projects::Kept && st::projectNumber() == st::ProjectNumber::DocumentNumber)
    project_->box()->setAlwaysClosed(true);
  updateGridKeys();
}

// Empty when there is no current document. Log entries and the windows that take a number as
// argument use this and need no test of their own.
QString OutputScreen::number() const {
  db::Cursor* h = head();
  return h && !h->eof() ? h->text(QStringLiteral("tradeno")) : QString();
}

QString OutputScreen::shownDate(const QDate& d) const { return frame::dateText(d); }

void OutputScreen::log(const QString& command, const QString& mark, const QString& note) {
  // The number is read at the moment of logging. A caller that changes the number or moves to
  // another document has to choose whether to log before or after, as onNew() does.
  frame::insertlog(database(), QString::fromUtf8(kOutputCaption), number(), command, mark, note);
}

void OutputScreen::showSideData() {
  db::Cursor* h = head();
  OutputSideKeys keys;
  // Without a current document the keys stay blank. The labels are still all written, so nothing
  // of the previous document's customer remains on screen.
  if (h && !h->eof())
    keys = {h->text(QStringLiteral("ctmno")), h->text(QStringLiteral("salesno")), h->text(QStringLiteral("caseno")),
            h->text(QStringLiteral("deptno"))};
  const OutputSideData data(database());
  const OutputSideShown side = data.read(keys);
  const OutputCustomerShown& c = side.customer;
  auto show = [&](const QString& caption, const QString& text) {
    // A caption not found in shown_ yields null and is passed over.
    if (QLabel* l = shown_.value(caption)) l->setText(text);
  };
  show(QStringLiteral("客戶名稱"), c.ctmname);
  show(QStringLiteral("統編"), c.idno);
  show(QStringLiteral("聯絡人"), c.attention);
  show(QStringLiteral("電        話"), c.tel1);
  show(QStringLiteral("電話2"), c.tel2);
  show(QStringLiteral("手機"), c.mobtel);
  QString unpaid;
  // The unpaid sum is read only when the customer exists and the switch shows it, which spares a
  // query on every move between documents. In the other cases the label is emptied.
  if (c.found && prop(QStringLiteral("pshowunpay")).toBool())
    if (const std::optional<db::Decimal> u = data.unpaid(keys.ctmno)) {
      const int dec = frame::Decimals::fromSettings().documentAmount;
      unpaid = u->rounded(dec).toString(dec);
    }
  show(QStringLiteral("未收"), unpaid);
  salesName_->setText(side.salesname);
  projectName_->setText(side.casename);
  departmentName_->setText(side.deptname);
}

OutputScreen::GoodsShown OutputScreen::goodsShown(const QString& goodno) const {
  // The code is brought to its key form of at most 20 places, so that the same goods written with
  // different padding shares one cache entry. A blank code returns empty data without a query.
  const QString code = db::keyText(goodno, 20);
  if (code.isEmpty()) return {};
  if (auto it = goodsCache_.find(code); it != goodsCache_.end()) return *it;
  const GoodsShown g = OutputSideData(database()).goods(code, goodsNameFormula_);
  // The result is stored whatever it is, also for a code that has no goods. This is why the cache
  // is cleared after a goods may have been added or a code was accepted.
  goodsCache_.insert(code, g);
  return g;
}

QString OutputScreen::customerGoodsCode(const QString& goodno) const {
  db::Cursor* h = head();
  if (!h || h->eof() || goodno.trimmed().isEmpty()) return {};
  const QString ctmno = db::keyText(h->text(QStringLiteral("ctmno")));
  if (ctmno.isEmpty()) return {};
  // Shares the goods cache, kept apart by the "cg:" prefix. Goods A1 for customer C9 gives
  // "cg:A1|C9"; with the customer in the key, a change of customer finds its own entry and not the
  // earlier customer's code.
  const QString key = QStringLiteral("cg:") + db::keyText(goodno, 20) + QLatin1Char('|') + ctmno;
  if (auto it = goodsCache_.find(key); it != goodsCache_.end()) return it->name;
  GoodsShown g;
  g.name = OutputSideData(database()).customerGoodsCode(ctmno, goodno);
  goodsCache_.insert(key, g);
  return g.name;
}

// Makes a new calculator on each call, with the settings and lookups as they are now. It returns
// null when there is no header row or no line cursor, so each caller has to test it.
std::unique_ptr<DocumentMoney> OutputScreen::money() const {
  db::Cursor* h = head();
  db::Cursor* l = items();
  if (!h || !l || h->eof()) return nullptr;
  return std::make_unique<DocumentMoney>(*h, *l, MoneyRules::fromSettings(), MoneyLookups::fromWorkspace(ws()));
}

void OutputScreen::afterLeaving(TextBox* box, std::function<void()> fn) {
  // A code box says it was left only once its code was accepted.
  connect(box, &TextBox::left, this, [this, fn = std::move(fn)] {
    // The state is tested when the box is left, not when the connection is made, since the same
    // connections serve browsing and input.
    if (inputOpen(condFlag())) fn();
  });
}

void OutputScreen::buildGridKeys() {
  QTableView* t = grid_->grid();
  auto key = [&](const QList<QKeySequence>& keys, auto fn) {
    auto* a = new QAction(t);
    a->setShortcuts(keys);
    // The grid itself, not an open cell editor, which keeps its own keys.
    a->setShortcutContext(Qt::WidgetShortcut);
    // Disabled from the start and switched on by updateGridKeys(). An enabled shortcut takes the
    // key even where its rule does not apply, so Enter would stop working as usual in the other
    // columns.
    a->setEnabled(false);
    connect(a, &QAction::triggered, this, fn);
    t->addAction(a);
    return a;
  };
  // F2 on the goods cell: the goods pick window.
  goodsPickKey_ = key({QKeySequence(Qt::Key_F2)}, [this] { cellDoubleClicked(kColGoodno); });
  // Enter in the last column of a line goes on to the next line (a new one past the last).
  nextLineKey_ = key({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)}, [this] {
    const int column = grid_->grid()->currentIndex().column() + 1;
    // No answer from the rules means there is nothing to do for this column, and the grid stays as
    // it is.
    if (const std::optional<LineAction> a = lines_ ? lines_->enterKey(column) : std::nullopt) act(*a);
  });
  // In the line-number column: F8 saves, F7 undoes, F6 goes to the billing month.
  saveKey_ = key({QKeySequence(Qt::Key_F8)}, [this] { bar()->click(RecordBar::Save); });
  undoKey_ = key({QKeySequence(Qt::Key_F7)}, [this] { bar()->click(RecordBar::Undo); });
  monthKey_ = key({QKeySequence(Qt::Key_F6)}, [this] {
    if (auto* m = findChild<LabeledText*>(QStringLiteral("getkey8"))) m->box()->setFocus();
  });
}

void OutputScreen::updateGridKeys() {
  // Can be called before the keys exist: the grid's moves are wired before buildGridKeys() runs.
  // goodsPickKey_ is the first key made and stands for all of them in this test.
  if (!grid_ || !goodsPickKey_) return;
  // With no current cell the index gives -1 and this becomes 0, which is none of the columns
  // counted from 1.
  const int column = grid_->grid()->currentIndex().column() + 1;
  const bool linesOpen = lines_ && lines_->linesOpen();
  goodsPickKey_->setEnabled(linesOpen && column == kColGoodno);
  nextLineKey_->setEnabled(linesOpen && column == lines_->lastEnterColumn());
  const bool firstColumn = inputOpen(condFlag()) && column == 1;
  for (QAction* a : {saveKey_, undoKey_, monthKey_}) a->setEnabled(firstColumn);
}

// ---- line grid

void OutputScreen::act(const LineAction& a) {
  // Carries out what a line rule decided, in a fixed order: messages first, then the photo, the
  // redraw and the focus. Moving the focus last keeps the redraw from taking it away. An empty
  // action, act({}), simply draws the grid again from the stored line.
  for (const QString& m : a.messages) frame::msgbox(m);
  if (!a.photoCaption.isEmpty() || !a.photo.isEmpty()) showPhotoOf(a.photoCaption, a.photo);
  select(kHead);
  // A changed line can alter totals in the footer, so the whole form is refreshed. Without a
  // change the grid alone is read again, which also removes rejected text from a cell.
  if (a.changed) refresh();
  else grid_->refreshFromData();
  grid_->showCurrent();
  // Columns in an action count from 1, and 0 means stay where you are: focusColumn 3 is column 2
  // of the model. A cursor without a position gives a negative row and leaves the focus alone.
  if (a.focusColumn > 0) {
    db::Cursor* l = items();
    const int row = l ? l->position() : -1;
    if (row >= 0) {
      QTableView* t = grid_->grid();
      t->setCurrentIndex(t->model()->index(row, a.focusColumn - 1));
      t->setFocus();
    }
  }
}

// Opens the window a line rule asked for and returns its answer. Null can mean refused, no such
// window, or closed without an answer; callers that must tell these apart test opens() and
// hasPicker() themselves.
QVariant OutputScreen::openDialog(const DialogRequest& r) {
  if (!r.opens()) {
    if (!r.refusal.isEmpty()) frame::msgbox(r.refusal);
    return {};
  }
  if (!hasPicker(r.name)) return {};
  // The windows read these properties from the form that called them, so they are set before the
  // window opens.
  for (auto it = r.callerProps.begin(); it != r.callerProps.end(); ++it) setProp(it.key(), it.value());
  // A cell still being edited is committed first. Otherwise the window would work on the old
  // value, and the pending text could overwrite its result later.
  grid_->grid()->commitCurrent();
  const QVariant a = openPicker(r.name, {this, r.argument, 5, 20, {}}).value_or(QVariant());
  select(kItems);
  return a;
}

bool OutputScreen::orderLineExists(const QString& salcno) const {
  return OutputSideData(database()).orderLineExists(salcno);
}

// How the goods cell picks a goods and adds a new one, as far as this build has their windows.
GoodsEntryHooks OutputScreen::goodsHooks() {
  GoodsEntryHooks hooks;
  hooks.pickGoods = [this](db::Cursor&) {
    // Twenty blanks replace any earlier choice. If the window is closed without picking, the
    // caller gets blanks and not the goods chosen last time.
    setProp(QStringLiteral("lcGoodno"), QString(20, QLatin1Char(' ')));
    openPicker(QStringLiteral("lookgood2"), {this, {}, 5, 20, {}});
    return prop(QStringLiteral("lcGoodno")).toString();
  };
  if (hasPicker(QStringLiteral("newgoods")))
    hooks.addGoods = [this](const QString& typed) {
      QString err;
      // The goods cursor is opened at the first need and reused afterwards, and only a cursor
      // opened here is claimed for this form. If it cannot be opened, an empty code is returned
      // and no goods is added.
      db::Cursor* g = ws().cursor(QStringLiteral("goods_uv"));
      if (!g && (g = ws().open(QStringLiteral("goods_uv"), db::Buffering::Row, &err)))
        ownAlias(QStringLiteral("goods_uv"));
      if (!g) return QString();
      // The new record with the typed code exists before the window opens, which then completes
      // it. The code is also left in lcGoodno for the window to read. An abandoned window gives an
      // empty answer.
      g->append();
      g->setValue(QStringLiteral("goodno"), typed);
      setProp(QStringLiteral("lcGoodno"), typed);
      const QVariant a = openPicker(QStringLiteral("newgoods"), {this, typed, 5, 20, {}}).value_or(QVariant());
      select(kItems);
      return a.toString();
    };
  // An empty hook tells the rules that goods cannot be picked here. It is cleared at the end, so
  // the assignment above can stay free of conditions.
  if (!hasPicker(QStringLiteral("lookgood2"))) hooks.pickGoods = nullptr;
  return hooks;
}

// A goods code typed: checked, and the line filled from it, or the cell entered again.
void OutputScreen::goodsTyped(int row, const QString& text) {
  const GoodsEntryHooks hooks = goodsHooks();
  // checkGoods may call the hooks and so open windows before it answers. Its messages are shown
  // whether or not the code was accepted.
  const GoodsCheck c = lines_->checkGoods(text, false, hooks);
  for (const QString& m : c.messages) frame::msgbox(m);
  if (!c.accepted) {
    act({});
    // The view is still closing the cell editor and may move on by its hint: the goods
    // cell is made current again once it is done.
    QMetaObject::invokeMethod(
        this,
        [this, row] {
          QTableView* t = grid_->grid();
          t->setCurrentIndex(t->model()->index(row, kColGoodno - 1));
          t->setFocus();
        },
        Qt::QueuedConnection);
    return;
  }
  // The accepted code may be one just added, whose empty result could still be in the cache from
  // an earlier draw.
  goodsCache_.clear();
  act(lines_->goodsLeft(hooks));
}

void OutputScreen::cellTyped(int row, int column, const QString& text) {
  db::Cursor* l = items();
  // The cursor goes to the row that was edited, which need not be the current one any more. If the
  // lines are closed or the row no longer exists, the text is dropped.
  if (!l || !lines_ || !lines_->linesOpen() || !l->go(row)) return;
  if (column == kColGoodno) {
    goodsTyped(row, text);
    return;
  }
  // A blank order number is let through, so that a line can be detached from its order. An unknown
  // one is refused before it is stored, and act({}) puts the old number back in the cell.
  if (column == kColOrderNo && !text.trimmed().isEmpty() && !orderLineExists(text)) {
    platformBox(this, QStringLiteral("此資料不在檔內"), BoxIcon::Stop);
    act({});
    return;
  }
  const int ci = l->columnIndex(grid_->model()->columns().value(column - 1).field);
  // Computed columns such as the unit or the total have no column of their own in the table, so
  // nothing is written for them.
  if (ci < 0) return;
  // A number is kept at its column's decimals; one wider than its column could be neither
  // stored nor worked with: the line keeps its value.
  auto typed = forms::parseText(&l->column(ci).type, text);
  if (typed) typed = grid_->model()->accepted(column - 1, *typed);
  if (typed && !forms::fitsColumn(&l->column(ci).type, *typed)) {
    frame::msgbox(QString::fromUtf8(frame::kAmountOutOfRange));
    grid_->refreshFromData();
    return;
  }
  if (typed) l->setValue(ci, *typed);
  else l->setValue(ci, text);
  // The value is stored first and the rule runs after it, since the quantity and price rules work
  // from the line as it stands in the cursor.
  if (column == kColQuantity) act(lines_->leaveQuantity());
  else if (column == kColPrice) act(lines_->leavePrice());
  else act({});
}

void OutputScreen::cellEntered(int column) {
  if (!lines_ || !lines_->linesOpen()) return;
  // The action is carried out here without act(). act() can set the current cell, and that would
  // queue another call of this method for the cell it moved to.
  LineAction a;
  switch (column) {
    case kColLineNo: a = lines_->enterLineNumber(); break;
    case kColGoodno: a = lines_->goodsFocused(); break;
    case kColQuantity: a = lines_->enterQuantity(); break;
    case kColPrice: a = lines_->enterPrice(); break;
    case kColAmount: a = lines_->enterAmount(); break;
    default: return;
  }
  for (const QString& m : a.messages) frame::msgbox(m);
  if (!a.photoCaption.isEmpty() || !a.photo.isEmpty()) showPhotoOf(a.photoCaption, a.photo);
  if (a.changed) grid_->refreshFromData();
}

void OutputScreen::cellMenu(int column) {
  if (!lines_) return;
  // The goods name opens the line's remark in browsing as well, which is why this case stands
  // before the test for open lines.
  if (column == kColGoodname) {
    openDialog(lines_->lineRemarkDialog());
    act({});
    return;
  }
  if (!lines_->linesOpen()) return;
  switch (column) {
    case kColOrderNo: {
      const QVariant a = openDialog(lines_->orderPicker());
      // A null answer covers an abandoned window as well as a refused one; the line is left as it
      // was.
      if (!a.isNull()) act(lines_->applyOrderLine(a));
      break;
    }
    case kColGoodno: {
      const DialogRequest r = lines_->goodsQuery();
      // Tested before opening, because the answer comes back in a property and not as a return
      // value. If no window opened, cSelgoodno could still hold an earlier choice, which would be
      // put on this line.
      if (r.opens() && hasPicker(r.name)) {
        openDialog(r);
        act(lines_->takeQueriedGoods(prop(QStringLiteral("cSelgoodno")).toString()));
      }
      break;
    }
    case kColQuantity: {
      const DialogRequest r = lines_->quantityCalculator();
      const QVariant a = openDialog(r);
      // Tested after openDialog(), which has already shown the refusal if there was one. Without
      // this test a refused request would apply an empty answer to the quantity.
      if (!r.opens() || !hasPicker(r.name)) break;
      // This window can answer in two ways: a list returned directly, or values left as properties
      // on this form. The type of the answer decides which one is read.
      if (r.name == QLatin1String("getoqtyf"))
        act(lines_->applyRowsAnswer(a.typeId() == QMetaType::QVariantList ? RowsAnswer::fromAnswer(a)
                                                                          : RowsAnswer::fromCaller(*this)));
      else act(lines_->applyQuantityAnswer(a.toString()));
      break;
    }
    case kColPrice: {
      const DialogRequest r = lines_->priceCalculator();
      const QVariant a = openDialog(r);
      if (r.opens() && hasPicker(r.name)) act(lines_->applyPriceAnswer(r.name, a.toString()));
      break;
    }
    default: break;
  }
}

void OutputScreen::cellDoubleClicked(int column) {
  if (!lines_ || !lines_->linesOpen()) return;
  if (column == kColOrderNo) {
    cellMenu(kColOrderNo);
  } else if (column == kColGoodno && hasPicker(QStringLiteral("seekgood"))) {
    // A picked code is taken without the typed code's check.
    db::Cursor* l = items();
    const QVariant a =
        openPicker(QStringLiteral("seekgood"), {this, l ? l->value(QStringLiteral("goodno")) : QVariant(), 5, 20, {}})
            .value_or(QVariant());
    select(kItems);
    // A closed or abandoned window gives null, a no-show mark or blanks. In each case the line
    // keeps its goods code.
    if (a.isNull() || isNoShow(a) || a.toString().trimmed().isEmpty()) return;
    const GoodsCheck c = lines_->checkGoods(a.toString(), true);
    for (const QString& m : c.messages) frame::msgbox(m);
    if (!c.accepted) return;
    goodsCache_.clear();
    act(lines_->goodsLeft());
  } else if (column == kColPrice && hasPicker(QStringLiteral("lookprice"))) {
    const DialogRequest r = lines_->earlierPricesDialog();
    openDialog(r);
    // The chosen price comes back in the nSaleprice property. The rules object receives it as it
    // stands and decides what becomes of the line's price.
    act(lines_->earlierPricesClosed(prop(QStringLiteral("nSaleprice"))));
  }
}

void OutputScreen::bulkAdd() {
  if (!lines_ || !lines_->linesOpen() || !hasPicker(QStringLiteral("opgoodadd"))) return;
  flush();
  // The window's return value is not used. What it did is picked up by bulkAddClosed(), which goes
  // through the lines after the window has gone.
  openDialog(lines_->bulkAddDialog());
  act(lines_->bulkAddClosed());
}

void OutputScreen::wholeDocumentRate() {
  if (!lines_ || !lines_->linesOpen() || !hasPicker(QStringLiteral("getdiscrate"))) return;
  flush();
  const QVariant a = openDialog({QStringLiteral("getdiscrate"), {}, {}, {}});
  // An abandoned window arrives here as an empty text, and the rules object decides what that
  // means.
  act(lines_->applyWholeDocumentRate(a.toString()));
}

void OutputScreen::discountLine() {
  if (!lines_ || !lines_->linesOpen()) return;
  flush();
  const DialogRequest r = lines_->discountLineDialog();
  const QVariant a = openDialog(r);
  // An empty answer is passed on only when the window could really open. After a refusal the
  // document stays as it is.
  if (r.opens() && hasPicker(r.name)) act(lines_->applyDiscountLine(a.toString()));
}

// ---- record bar

void OutputScreen::onNew() {
  bar()->doNew();
  // The bar may decline to start a new document. Without this test the defaults would be written
  // over the document being shown.
  if (condFlag() != EditState::Add) return;
  db::Cursor* h = head();
  const NewDocument d = newDocument(frame::globals().xtoday, copies_.datemode);
  h->setValue(QStringLiteral("tradedate"), QVariant(d.tradedate));
  // Without a value the tax kind is left open, and the customer fill-in supplies it later.
  if (d.taxmark) h->setValue(QStringLiteral("taxmark"), *d.taxmark);
  h->setValue(QStringLiteral("erpuser"), d.erpuser);
  h->setValue(QStringLiteral("dtgno"), d.dtgno);
  h->setValue(QStringLiteral("curtype"), d.curtype);
  // A new document starts in the home currency, so its rate is 1 until a currency is chosen.
  h->setValue(QStringLiteral("exrate"), db::Decimal(1));
  if (!d.retailCustomer.isEmpty()) {
    h->setValue(QStringLiteral("ctmno"), d.retailCustomer);
    h->setValue(QStringLiteral("monthsec"), d.monthsec);
  }
  // The fill-in runs when the customer field is left, not for the preset retail customer.
  filledCustomer_ = h->text(QStringLiteral("ctmno"));
  const bool typed = copies_.scheme() == NumberScheme::Typed;
  // The number box is open only when the scheme has numbers typed by hand. The flag takes effect
  // through applyState() further down, after the bar has set the other boxes.
  number_->box()->setAlwaysClosed(!typed);
  if (copies_.scheme() == NumberScheme::Continuous) {
    // Under the continuous scheme a number can be shown before the date is confirmed. A status
    // other than Ok leaves the field as it is and does not stop the entry.
    const frame::CounterResult r = numbering_->peek(d.tradedate);
    if (r.status == frame::CounterStatus::Ok) h->setValue(QStringLiteral("tradeno"), r.number);
  }
  refresh();
  // Logged after the number was put in the record, because log() takes the number from there.
  log(QStringLiteral("新增"));
  number_->box()->applyState(condFlag());
  followState();
  if (typed) number_->box()->setFocus();
  else date_->box()->setFocus();
}

void OutputScreen::onEdit() {
  db::Cursor* h = head();
  if (!h || h->eof()) return;
  // The attempt is logged before the rules are asked, so a refused edit leaves a trace as well.
  // One refused by the closing date gets a second entry with its own mark.
  log(QStringLiteral("修改"));
  const QDate closing = st::date(st::closingdate);
  const ChangeRefusal r = editRefusal(h->date(QStringLiteral("tradedate")), closing, shownDate(closing),
                                      h->text(QStringLiteral("upno")), h->text(QStringLiteral("ctmgkno")));
  if (r.refused()) {
    frame::msgbox(r.message);
    if (r.closingDate) log(QStringLiteral("修改"), QString::fromUtf8(kMarkBeforeClosing));
    return;
  }
  bar()->doEdit();
  // Leaving the customer box without a change must not run the fill-in over the stored terms.
  filledCustomer_ = h->text(QStringLiteral("ctmno"));
  followState();
}

void OutputScreen::onSearch() {
  if (!hasPicker(QStringLiteral("outpsfmt"))) return;
  log(QStringLiteral("查詢"));
  // The search is set as the bar's operation, run inside doSearch(), and removed afterwards so
  // that a later search by another way does not repeat it.
  bar()->seekOperation = [this] {
    // Emptied first, because the window may leave its choice here. A number from an earlier search
    // would otherwise count as the answer.
    frame::globals().ctradeno.clear();
    const std::optional<QVariant> a = openPicker(QStringLiteral("outpsfmt"), {this, number(), 5, 20, {}});
    // The answer, or what the dialog left in ctradeno; "NOSHOW..." is an abandoned search.
    const QString chosen = a && !a->isNull() ? a->toString() : frame::globals().ctradeno;
    select(kHead);
    if (chosen.startsWith(QLatin1String(kNoShow))) return;
    if (db::Cursor* h = head()) h->requery();
    // When the number is not found, the message is shown and the form goes to the first document.
    // The lines are read again after that in both cases, so they belong to the header on screen.
    if (!locateNumber(chosen)) {
      frame::msgbox(QString::fromUtf8(kMsgNoHit));
      if (db::Cursor* h = head()) h->first();
    }
    for (db::Cursor* c : {items(), components()})
      if (c) c->requery();
    select(kHead);
    refresh();
  };
  bar()->doSearch();
  bar()->seekOperation = nullptr;
}

void OutputScreen::onUndo() {
  log(QStringLiteral("放棄"));
  bar()->doUndo();
  for (db::Cursor* c : {items(), components()})
    if (c) c->first();
  // onNew() may have locked the number box. It is released here so that documents can again be
  // looked up by number.
  number_->box()->setAlwaysClosed(false);
  number_->box()->applyState(condFlag());
  select(kHead);
  refresh();
  followState();
}

void OutputScreen::onPrint() {
  db::Cursor* h = head();
  if (!h || h->eof() || !allows(RightPrint)) return;
  log(QStringLiteral("列印"));
  const QString window = printWindow(st::flag(st::outprintmode), prop(QStringLiteral("pprintform2")).toBool());
  if (!hasWindow(window)) return;
  PickRequest req{this, number(), 5, 20, {}};
  // Only some print windows take this second argument, so it is added by window name. Passing it
  // to the others would shift what they expect.
  if (printTakesBackMark(window)) req.extra << prop(QStringLiteral("pbackmk"));
  // The function captures local variables by reference, so it may live only as long as this
  // method. It is cleared below, before the window name and the request go out of scope.
  bar()->printOperation = [&] { openWindow(window, req); };
  bar()->doPrint();
  bar()->printOperation = nullptr;
  select(kHead);
  refresh();
}

void OutputScreen::onClose() {
  log(QStringLiteral("離開"));
  bar()->doClose();
}

void OutputScreen::adjust() {
  if (!allows(RightAdjust)) return;
  log(QStringLiteral("調整"));
  bar()->doAdjust();
  setCondFlag(EditState::Browse);
}

// Read again for each save or delete, so a switch set by a hook after the form opened still
// counts.
DocumentSaveOptions OutputScreen::saveOptions() const {
  DocumentSaveOptions o;
  o.copies = copies_;
  o.pcalmark = prop(QStringLiteral("pcalmark")).toBool();
  o.pkeysales = prop(QStringLiteral("pkeysales")).toBool();
  return o;
}

// The common end of a save and a delete: state and flags are set back, the bar's buttons are
// turned on again and the number box is opened for looking up. followState() comes last to pass
// the final state to the lines and the shortcuts.
void OutputScreen::toBrowsing() {
  setCondFlag(EditState::Browse);
  newFlag = false;
  updMode = false;
  bar()->onoffcmd({QStringLiteral("ALL")});
  number_->box()->setAlwaysClosed(false);
  number_->box()->applyState(condFlag());
  select(kHead);
  refresh();
  followState();
}

void OutputScreen::onDelete() {
  db::Cursor* h = head();
  if (!h || h->eof() || !allows(RightDelete) || condFlag() != EditState::Browse) return;
  SalesDocumentSave saver(ws(), saveOptions());
  // The buttons are off while the service asks and works, so no second command can start.
  // toBrowsing() at the end turns them on again on every path, including a delete that was
  // declined.
  bar()->onoffcmd(kAllOffSet);
  const DocumentSaveResult r =
      saver.remove([] { return frame::msgbox(QString::fromUtf8(kMsgConfirmDelete)) == frame::kMsgYes; });
  for (const QString& m : r.messages) frame::msgbox(m);
  // Only a failure reads the data again. A refusal or a "no" to the question leaves the document
  // on screen where it was.
  if (!r.ok() && r.outcome == DocumentSaveResult::Outcome::Failed) {
    // The document is still stored: the last one is shown, its lines read again.
    h->requery();
    h->last();
    for (db::Cursor* c : {items(), components()})
      if (c) c->requery();
  }
  if (r.ok()) {
    // Positions count from 0: with 5 documents left, position 4 is the last one.
    const bool last = h->position() == h->count() - 1;
    if (last) bar()->onoffpor({QStringLiteral("T1"), QStringLiteral("B1"), QStringLiteral("N0"), QStringLiteral("E0")});
    else bar()->onoffpor({QStringLiteral("ALL")});
  }
  toBrowsing();
}

void OutputScreen::save() {
  if (!inputOpen(condFlag())) return;
  // A box whose content has not passed its check stops the save before anything is flushed or
  // written.
  if (!checkPendingFields()) return;
  flush();
  floatPhoto(false);
  // Taken before the save, since the later steps need to know whether this was a new document
  // after the state has changed.
  const bool adding = condFlag() == EditState::Add;
  SalesDocumentSave saver(ws(), saveOptions());
  const DocumentSaveResult r = saver.save(adding);
  for (const QString& m : r.messages) frame::msgbox(m);
  if (!r.ok()) {
    // Refused or rolled back: the entry stays on screen, still adding or editing, to be saved again.
    select(kHead);
    refresh();
    return;
  }
  bool again = false;
  if (adding) {
    // The question comes before the form returns to browsing, but its answer is used only at the
    // very end. onNew() starts from the browsing state, so it must follow toBrowsing().
    again = frame::msgbox(QString::fromUtf8(kMsgContinue)) == frame::kMsgYes;
    // A saved import's file goes, whatever the answer; only a bare name inside the import folder.
    const QString del = prop(QStringLiteral("_xndelpath")).toString();
    if (st::importWizard() == st::ImportWizard::On && !del.trimmed().isEmpty()) {
      if (const std::optional<QString> path = importFileToErase(st::text(st::importfolder), del)) QFile::remove(*path);
      else qWarning("output: import file name refused: %s", qPrintable(del));
    }
  }
  // No customer is remembered after a save. The next edit or new document sets the value from its
  // own record.
  filledCustomer_.clear();
  navigator()->setAllEnabled(true);
  toBrowsing();
  if (again) onNew();
}

void OutputScreen::settle() {
  // The enabled state carries the conditions set in actingButtons(), so a call that does not come
  // from a click is held to them as well.
  if (!settleButton_->isEnabled()) return;
  settleDocument(this);
  select(kHead);
  refresh();
  followState();
}

// ---- fields

void OutputScreen::dateLeft() {
  // The number follows the date only while adding. A stored document keeps its number when its
  // date is edited.
  if (condFlag() != EditState::Add) return;
  db::Cursor* h = head();
  if (!h || h->eof()) return;
  // The numbering object checks the date and may give a number with it. A missing or refused date
  // puts the focus back in the date box, so the entry goes on only from a usable date.
  const DateCheck d = numbering_->checkDate(h->date(QStringLiteral("tradedate")), true);
  switch (d.outcome) {
    case DateCheck::Outcome::Unchecked: return;
    case DateCheck::Outcome::NoDate:
      frame::msgbox(QString::fromUtf8(kMsgNoDocumentDate));
      date_->box()->setFocus();
      return;
    case DateCheck::Outcome::Refused: date_->box()->setFocus(); return;
    case DateCheck::Outcome::Numbered:
      h->setValue(QStringLiteral("tradeno"), d.number);
      // When projects follow the documents, the project code takes the same number in the same
      // step, which keeps the two equal.
      if (d.projectToo) h->setValue(QStringLiteral("caseno"), d.number);
      number_->box()->refreshFromData();
      project_->box()->refreshFromData();
      return;
  }
}

void OutputScreen::customerLeft() {
  db::Cursor* h = head();
  if (!h || h->eof()) return;
  const QString code = h->text(QStringLiteral("ctmno"));
  if (code == filledCustomer_) return;
  // Remembered before the fill-in runs, so a code that finds no customer is not looked up again
  // each time the box is left. Only a different code starts the next fill-in.
  filledCustomer_ = code;
  CustomerFillInput in;
  // The fill-in also gets what the document already holds, so it can take the typed address,
  // remarks, month and tax kind into account instead of starting from blanks.
  in.ctmno = code;
  in.tradedate = h->date(QStringLiteral("tradedate"));
  in.addresss = h->text(QStringLiteral("addresss"));
  in.remark = h->text(QStringLiteral("remark"));
  in.rem = h->text(QStringLiteral("rem"));
  in.monthsec = h->text(QStringLiteral("monthsec"));
  in.taxmark = int(h->num(QStringLiteral("taxmark")).toLongLong());
  in.curtype = h->text(QStringLiteral("curtype"));
  in.paddremark = prop(QStringLiteral("paddremark")).toInt();
  in.pshowunpay = prop(QStringLiteral("pshowunpay")).toBool();
  const CustomerFill f = CustomerFiller(database()).fill(in);
  if (f.outcome != CustomerFill::Outcome::Filled) {
    showSideData();
    return;
  }
  h->setValue(QStringLiteral("paymdate"), QVariant(f.paymdate));
  h->setValue(QStringLiteral("payment"), f.payment);
  h->setValue(QStringLiteral("pcashdate"), f.pcashdate);
  h->setValue(QStringLiteral("attention"), f.attention);
  // A customer without a salesperson or department leaves the document's own values. The other
  // fields are written even when they are blank.
  if (!f.salesno.trimmed().isEmpty()) h->setValue(QStringLiteral("salesno"), f.salesno);
  if (!f.deptno.trimmed().isEmpty()) h->setValue(QStringLiteral("deptno"), f.deptno);
  h->setValue(QStringLiteral("addresss"), f.addresss);
  h->setValue(QStringLiteral("remark"), f.remark);
  h->setValue(QStringLiteral("rem"), f.rem);
  h->setValue(QStringLiteral("monthsec"), f.monthsec);
  int taxmark = f.taxmark;
  // The question appears only when the fill-in asks for it. Any answer but yes keeps the tax kind
  // the fill-in proposed.
  if (f.askTaxKind && frame::msgbox(QString::fromUtf8(kMsgTaxKindDiffers)) == frame::kMsgYes)
    taxmark = f.customerTaxmark;
  h->setValue(QStringLiteral("taxmark"), taxmark);
  if (f.fprepay) h->setValue(QStringLiteral("fprepay"), *f.fprepay);
  address_->box()->setToolTip(f.addressTip);
  refresh();
  // The tax depends on the tax kind stored above, so it is worked out after it. The second refresh
  // shows the new tax and total.
  if (auto m = money()) m->applyTax();
  refresh();
}

void OutputScreen::addressLeft() {
  db::Cursor* h = head();
  if (!h || h->eof()) return;
  const QString typed = h->text(QStringLiteral("addresss"));
  // The text may be a short form that stands for one of the customer's addresses. It is written
  // back only when the lookup returned something different, so an ordinary address is left alone.
  const QString got = CustomerFiller(database()).deliveryAddress(typed, h->text(QStringLiteral("ctmno")));
  if (got != typed) {
    h->setValue(QStringLiteral("addresss"), got);
    address_->box()->refreshFromData();
  }
}

void OutputScreen::projectLeft() { showSideData(); }
void OutputScreen::departmentLeft() { showSideData(); }

void OutputScreen::currencyLeft() {
  if (!inputOpen(condFlag())) return;
  // The chosen currency is put into the record before the rate is looked up. The form is refreshed
  // only when the rate was filled in.
  currency_->flushToData();
  if (auto m = money(); m && m->fillCurrencyRate(currency_->currentText())) refresh();
}

void OutputScreen::taxKindChosen() {
  if (!inputOpen(condFlag())) return;
  if (auto m = money()) m->setTaxMark(taxKind_->value());
  refresh();
}

void OutputScreen::taxBoxLeft() {
  if (auto m = money()) m->leaveTaxBox();
  refresh();
}

void OutputScreen::taxRateDialog() {
  if (!inputOpen(condFlag()) || !hasPicker(QStringLiteral("getotax"))) return;
  auto m = money();
  // The calculator is asked before the window opens, so no rate can be entered where the tax rules
  // do not take one. The flush follows and brings the typed amounts into the record.
  if (!m || !m->taxRateDialogOpens()) return;
  flush();
  const QVariant a = openPicker(QStringLiteral("getotax"), {this, {}, 5, 20, {}}).value_or(QVariant());
  select(kHead);
  if (m->applyTaxRate(a.toString())) refresh();
}

void OutputScreen::documentRateLeft() {
  // The subtotal is worked out again only when the rate was applied with a result above 0; with 0
  // nothing is recalculated or redrawn.
  if (auto m = money(); m && m->applyDocumentRate() > 0) {
    m->applySubtotal();
    refresh();
  }
}

// ---- side buttons

void OutputScreen::customerSearch() {
  if (!inputOpen(condFlag()) || !hasPicker(QStringLiteral("ctmsfmt"))) return;
  const std::optional<QVariant> a = openPicker(QStringLiteral("ctmsfmt"), {this, {}, 5, 20, {}});
  select(kHead);
  QString code = a ? a->toString() : QString();
  if (isNoShow(code)) code.clear();
  // The code goes into the box, not into the record, and the focus goes there too. Leaving the box
  // then checks the code and runs the fill-in exactly as for a typed one.
  if (!code.trimmed().isEmpty()) customer_->box()->setText(db::keyText(code));
  customer_->box()->setFocus();
}

void OutputScreen::customerMaster() {
  const QString refusal = customerMasterRefusal();
  if (!refusal.isEmpty()) {
    frame::msgbox(refusal);
    return;
  }
  db::Cursor* h = head();
  // Without a document the customer form opens with an empty code.
  masters::openCustomer(h && !h->eof() ? h->text(QStringLiteral("ctmno")) : QString());
}

void OutputScreen::contacts() {
  if (!hasPicker(QStringLiteral("gattention"))) return;
  flush();
  db::Cursor* h = head();
  // The edit state goes along as a number, as this window opens in browsing as well as in input.
  PickRequest req{this, int(condFlag()), 5, 20, {}};
  req.extra << (h && !h->eof() ? h->text(QStringLiteral("ctmno")) : QString());
  openPicker(QStringLiteral("gattention"), req);
  select(kHead);
  refresh();
}

void OutputScreen::longRemark() {
  if (!hasPicker(QStringLiteral("editrem"))) return;
  flush();
  db::Cursor* h = head();
  if (!h || h->eof()) return;
  PickRequest req{this, int(condFlag()), 5, 20, {}};
  // The order of the extras is fixed: the text first, then the document number.
  req.extra << h->text(QStringLiteral("rem")) << number();
  const std::optional<QVariant> a = openPicker(QStringLiteral("editrem"), req);
  select(kHead);
  // Only the editor's close button hands a text back.
  if (inputOpen(condFlag()) && a && !a->isNull() && !isNoShow(*a)) h->setValue(QStringLiteral("rem"), a->toString());
  refresh();
}

void OutputScreen::calendar() {
  if (!inputOpen(condFlag())) return;
  db::Cursor* h = head();
  if (!h || h->eof()) return;
  CalendarWindow w(this);
  const QDate d = h->date(QStringLiteral("tradedate"));
  // A document without a valid date leaves the calendar at its own starting day. The record
  // changes only when the window is accepted.
  if (d.isValid()) w.calendar()->setSelectedDate(d);
  if (w.exec() == QDialog::Accepted) h->setValue(QStringLiteral("tradedate"), QVariant(w.calendar()->selectedDate()));
  refresh();
}

void OutputScreen::assembly() {
  if (!inputOpen(condFlag()) || !hasPicker(QStringLiteral("bompart"))) return;
  flush();
  db::Cursor* h = head();
  // The exchange rate goes along as text with four decimals, as its box shows it: 31.5 becomes
  // "31.5000".
  openPicker(QStringLiteral("bompart"), {this, h->num(QStringLiteral("exrate")).toString(4), 5, 20, {}});
  select(kHead);
  if (db::Cursor* l = items()) l->first();
  refresh();
}

void OutputScreen::floatPhoto(bool up) {
  // Asking for the place the panel already has does nothing. Without this test a second call would
  // insert the panel into the row twice or take it out when it is not there.
  if (st::goodsPhoto() != st::GoodsPhoto::Shown || !photoRow_ || up == photoFloating_) return;
  photoFloating_ = up;
  if (up) {
    // Over the upper part of the form while the lines are typed, so that it can be seen.
    photoRow_->removeWidget(photoPanel_);
    photoPanel_->adjustSize();
    // Placed 12 pixels from the top and the right edge: in a form 1000 wide, a panel 100 wide
    // starts at 888. The size is adjusted first because the position depends on it.
    photoPanel_->move(width() - photoPanel_->width() - 12, 12);
    photoPanel_->raise();
    photoPanel_->show();
  } else {
    // With the panel out, the row holds 8 items, so count() - 1 is 7: the place just before the
    // help bar, where it was built.
    photoRow_->insertWidget(photoRow_->count() - 1, photoPanel_);
    showPhotoOf({}, {});
  }
}

void OutputScreen::showPhoto() {
  if (!lines_) return;
  db::Cursor* l = items();
  const QString code = l && !l->eof() ? db::keyText(l->text(QStringLiteral("goodno")), 20) : QString();
  // A line without a goods code clears the panel and does not search for a photo.
  showPhotoOf(code, code.isEmpty() ? QString() : lines_->photoOf(code));
}

void OutputScreen::showPhotoOf(const QString& caption, const QString& path) {
  if (!photoPanel_->isVisible()) return;
  // The path is kept even when the file does not exist, and photo() uses it for the large view.
  // The pixmap stays empty then, which removes the previous goods' photo.
  photoPath_ = path;
  photoCaption_->setText(caption.isEmpty() ? QStringLiteral("貨品照片") : caption);
  QPixmap pix;
  if (!path.isEmpty() && QFile::exists(path)) pix.load(path);
  photoPicture_->setPixmap(pix);
}

void OutputScreen::photo() {
  if (!hasPicker(QStringLiteral("bigphoto")) || photoPath_.isEmpty()) return;
  db::Cursor* l = items();
  // The line is remembered by record number and not by position, so it can be found again after
  // the window has used the cursor. 0 means there is no line to return to.
  const int row = l ? l->recno() : 0;
  PickRequest req{this, QString(), 5, 20, {}};
  req.extra << photoPath_ << int(condFlag());
  openPicker(QStringLiteral("bigphoto"), req);
  select(kHead);
  if (l && row > 0) l->goRecno(row);
  grid_->showCurrent();
  grid_->grid()->setFocus();
}

void OutputScreen::advanceReceipt() {
  const QString refusal = advanceReceiptRefusal(condFlag());
  if (!refusal.isEmpty()) {
    frame::msgbox(refusal);
    return;
  }
  auto& screens = frame::ScreenRegistry::instance();
  if (!screens.exists(QStringLiteral("preout"))) return;
  // The advance receipt starts with the document's customer, number, currency and rate.
  db::Cursor* h = head();
  QVariantList params;
  // Without a document the list stays empty and the screen opens blank. The order of the four
  // values is what the other screen receives, so it must not be changed here alone.
  if (h && !h->eof())
    params = {h->text(QStringLiteral("ctmno")), h->text(QStringLiteral("tradeno")), h->text(QStringLiteral("curtype")),
              QVariant::fromValue(h->num(QStringLiteral("exrate")))};
  screens.open(QStringLiteral("preout"), frame::MenuPair{7, 1}, params);
  refresh();
}

void OutputScreen::browseAll() {
  if (!hasPicker(QStringLiteral("lookoutpbrs"))) return;
  // The current number is left as the default. If the window returns nothing or was abandoned,
  // whatever ctradeno then holds is used, which is this document unless the window changed it.
  frame::globals().ctradeno = number();
  const std::optional<QVariant> a = openPicker(QStringLiteral("lookoutpbrs"), {this, number(), 5, 20, {}});
  QString chosen = a ? a->toString() : QString();
  if (chosen.isEmpty() || isNoShow(chosen)) chosen = frame::globals().ctradeno;
  select(kHead);
  if (chosen.trimmed().isEmpty() || isNoShow(chosen)) {
    refresh();
    return;
  }
  showDocument(chosen);
}

bool OutputScreen::locateNumber(const QString& tradeno) {
  db::Cursor* h = head();
  // Numbers are compared in key form, so padding does not matter. A blank number finds nothing,
  // and the cursor is not moved for it.
  const QString want = db::keyText(tradeno);
  if (!h || want.isEmpty()) return false;
  return h->locate([&](const db::Cursor& c) { return db::sameKey(c.text(QStringLiteral("tradeno")), want); });
}

void OutputScreen::showDocument(const QString& tradeno) {
  db::Cursor* h = head();
  if (!h) return;
  // The header is read again first, so a document stored since the last read can be found. If it
  // is not there, the first document is shown without a message.
  h->requery();
  if (!locateNumber(tradeno)) h->first();
  for (db::Cursor* c : {items(), components()})
    if (c) c->requery();
  select(kHead);
  refresh();
}

void registerOutputScreen() {
  // Makes the form available by its name. Opened from the menu it starts with the pad and entry it
  // came from; without arguments it starts on its own.
  frame::ScreenRegistry::instance().registerScreen(
      QLatin1String(OutputScreen::kName), [](const frame::ScreenArgs& args) -> QWidget* {
        auto* s = new OutputScreen();
        const bool ok = args ? s->start(args->pad, args->entry) : s->start();
        if (!ok) {
          // A form that could not start is deleted here, as nobody else owns it yet, and the null
          // return tells the caller that no screen was made.
          delete s;
          return nullptr;
        }
        return s;
      });
}

}  // namespace sp::sales
