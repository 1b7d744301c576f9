/*
 * Runs the editing screen for a customer's goods prices: a header record from ctmgood_v above a
 * grid of its cgitem_v lines. The build step lays out the controls, then ties grid keys, buttons
 * and record-bar actions to the methods here. Codes typed or picked in a cell pass through
 * enterCell, while bulk add, copying and the clean-up before a save change the line cursor
 * directly, so the grid has to be refreshed after them. That cursor's current row is shared, which
 * is why cell methods go to their row first. Goods and supplier names are cached until the next
 * refresh.
 */
#include "masters/customers/ctmgoodscreen.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QStyledItemDelegate>

#include "forms/framework/controls/support.h"
#include "forms/framework/screens/formlayout.h"
#include "forms/framework/search/pickers.h"
#include "frame/menus/screens.h"
#include "frame/messages/msgbox.h"
#include "frame/settings/globals.h"
#include "masters/browsewindow.h"
#include "masters/codecelldelegate.h"
#include "masters/customers/ctmgood.h"
#include "masters/customers/pctm.h"
#include "masters/customers/pctmgoodscreen.h"
#include "masters/goods/bulk/ogoodadd.h"
#include "masters/masterdialogs.h"
#include "masters/masternames.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/db/values.h"
#include "platform/text/big5.h"

namespace sp::masters {

using namespace sp::forms;
using frame::Figure;

namespace {

// Width that codes are padded to before a customer is looked up by copy, search or browse. The
// input box is given two more, 12.
constexpr int kCodeWidth = 10;

KeyLookup listLookup() {
  KeyLookup lk;
  lk.showForm = QStringLiteral("seekctm");
  lk.showSelect = QStringLiteral("ctmgood");
  lk.showOrder = QStringLiteral("ctmgoodn");
  lk.showKey = QStringLiteral("ctmno");
  lk.mainKey = true;
  return lk;
}

class CellDelegate : public CodeCellDelegate {
 public:
  // The callbacks capture the constructor argument and not screen_, because the base class is
  // constructed before that member is set. The screen must outlive the delegate, which keeps only
  // a plain pointer to it.
  CellDelegate(CtmgoodScreen* screen, QTableView* view)
      : CodeCellDelegate(
            screen, view, [screen](int column, const QString& text) { return screen->codeAccepted(column, text); },
            [screen](int row, int column, const QString& text) { return screen->enterCell(row, column, text); }),
        screen_(screen) {}
  // The two currency columns take a drop-down list of the codes in currency.
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    if (index.column() != CtmgoodScreen::Currency && index.column() != CtmgoodScreen::Currency2)
      return QStyledItemDelegate::createEditor(parent, option, index);
    // The list is read anew for each editor, so a currency added meanwhile shows up the next time
    // a cell is opened.
    auto* box = new QComboBox(parent);
    box->addItems(screen_->currencyCodes());
    return box;
  }
  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    if (auto* box = qobject_cast<QComboBox*>(editor)) {
      // findText gives -1 for a blank or unlisted code; max turns that into 0, so the box opens on
      // the first currency instead of on no entry.
      box->setCurrentIndex(std::max(0, box->findText(index.data(Qt::EditRole).toString().trimmed())));
      return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
  }

 private:
  CtmgoodScreen* screen_;
};

}  // namespace

CtmgoodScreen::CtmgoodScreen(QWidget* parent)
    : RecordScreen(QLatin1String(kName), QStringLiteral("客戶貨品管理系統"), parent) {}

db::Cursor* CtmgoodScreen::head() const { return cursor(QStringLiteral("ctmgood_v")); }
db::Cursor* CtmgoodScreen::items() const { return cursor(QStringLiteral("cgitem_v")); }

bool CtmgoodScreen::setup() {
  // The lines are tied to the header by ctmno, with goodno as their second key. If the header
  // cannot be set up, the lines are not attempted.
  return header(QStringLiteral("ctmgood_v"), QStringLiteral("ctmno")) &&
         lines(QStringLiteral("cgitem_v"), QStringLiteral("ctmno"), QStringLiteral("goodno"));
}

// Order matters: building the form fills the pointers given to into(), buildLines places the grid
// next to those controls and sets grid_, and the two connect steps use both.
void CtmgoodScreen::build() {
  Section fields;
  fields.rows = {
      {Field::text(QStringLiteral("getkey2"), QStringLiteral("建檔日期"), QStringLiteral("ctmgood_v.indate"), 12)
           .todayWhenEmpty()
           .into(&date_)
           .button(SideButton(QStringLiteral("Command3"), QStringLiteral("萬年曆"))
                       .actingIn(ActsIn::Input)
                       .into(&calendar_))},
      {Field::key(QStringLiteral("fgetkey1"), QStringLiteral("客戶代號"), QStringLiteral("ctmgood_v.ctmno"),
                  listLookup(), kCodeWidth + 2)
           .into(&code_)
           .button(SideButton(QStringLiteral("Command4"), QStringLiteral("..."), QStringLiteral("按此鈕可查詢客戶資料"))
                       .actingIn(ActsIn::Adding)
                       .into(&search_)),
       Field::text(QStringLiteral("getkey1"), QStringLiteral("客戶名稱"), {}, 40).shownOnly().into(&name_)},
      {Field::remark(QStringLiteral("textget1"), QStringLiteral("備    註"), QStringLiteral("ctmgood_v.rem"), 2)
           .withPhrase()
           .spans(2)
           .into(&remark_)},
  };
  FormLayout form;
  form.sections = {fields};
  form.commands = bulkAndCopyButtons([this] { bulkAdd(); }, &bulk_, [this] { copyFrom(); }, &copy_);
  form.helpBar = true;
  FormBuilder(this).build(form);
  buildLines();
  connectLineKeys();
  connectSteps();
}

void CtmgoodScreen::buildLines() {
  // Makes the getter for a column looked up from the goods code: 0 gives the name, 1 the unit. The
  // inner lambda copies which, since it outlives this call.
  auto goods = [this](int which) {
    return
        [this, which](const db::Cursor& c) { return QVariant(goodsColumn(c.text(QStringLiteral("goodno")), which)); };
  };
  // The column order must agree with the screen's column constants such as GoodsCode, EndDate and
  // Supplier, which the cell methods compare against. The closing string has one character per
  // column; its zeros stand at positions 1, 4 and 12, the computed goods name, unit and supplier
  // name. Adding or moving a column means changing both.
  grid_ =
      grid(QStringLiteral("xbrowse1"), QStringLiteral("cgitem_v"),
           {{QStringLiteral("貨 品 代 號"), QStringLiteral("goodno"), 16},
            GridColumn(QStringLiteral("貨  品  名  稱"), goods(0), 24),
            {QStringLiteral("客  戶   貨    號"), QStringLiteral("ctmgno"), 16},
            {QStringLiteral("有效日期"), QStringLiteral("edate"), 12},
            GridColumn(QStringLiteral("單位"), goods(1), 5),
            {QStringLiteral("幣別"), QStringLiteral("curtype"), 4},
            GridColumn(QStringLiteral("單          價"), QStringLiteral("saleprice"), 12).as(Figure::Price),
            GridColumn(QStringLiteral("最低成交價"), QStringLiteral("limitprice"), 12).as(Figure::Price),
            {QStringLiteral("客戶品 名"), QStringLiteral("ctmgname"), 24},
            {QStringLiteral("客戶貨品規格"), QStringLiteral("ctmgspec"), 24},
            {QStringLiteral("說  明"), QStringLiteral("remark"), 16},
            {QStringLiteral("廠商代號"), QStringLiteral("supno"), 10},
            GridColumn(
                QStringLiteral("廠商名稱"),
                [this](const db::Cursor& c) { return QVariant(supplierName(c.text(QStringLiteral("supno")))); }, 20),
            {QStringLiteral("幣別"), QStringLiteral("curtype2"), 4},
            GridColumn(QStringLiteral("進價"), QStringLiteral("inprice"), 12).as(Figure::Price),
            GridColumn(QStringLiteral("批量"), QStringLiteral("maxqty"), 10).as(Figure::Quantity)},
           QStringLiteral("1011011111110111"));
  grid_->grid()->setItemDelegate(new CellDelegate(this, grid_->grid()));
  placeLinesBeforeButtons(*this, grid_, remark_, copy_, bulk_);
}

// F2 or a double-click on a goods or supplier cell opens its picker; entering a blank end date
// takes the line above's.
void CtmgoodScreen::connectLineKeys() {
  // One test serves F2 and the double-click. It also guards pickCell, which takes any column other
  // than GoodsCode to be the supplier.
  auto pickable = [this](const QModelIndex& cur) {
    return cur.isValid() && (cur.column() == GoodsCode || cur.column() == Supplier) && inputOpen(condFlag());
  };
  addCellKey(grid_->grid(), Qt::Key_F2, pickable,
             [this](const QModelIndex& cur) { pickCell(cur.row(), cur.column()); });
  grid_->grid()->onDoubleClick = [this, pickable](const QModelIndex& cur) {
    return pickable(cur) && pickCell(cur.row(), cur.column());
  };
  // The connection belongs to the grid's present selection model. Qt installs a new one when a
  // view is given another model, so this must run after the grid has its model.
  connect(grid_->grid()->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& cur) {
    if (!cur.isValid() || cur.column() != EndDate || !inputOpen(condFlag())) return;
    db::Cursor* l = items();
    // The date is written to the cursor and not through the grid's model, so the view is told to
    // repaint itself.
    if (l && carryEndDate(*l, cur.row())) grid_->grid()->viewport()->update();
  });
}

void CtmgoodScreen::connectSteps() {
  connect(calendar_, &QPushButton::clicked, this, [this] { pickCalendar(date_->box(), QStringLiteral("zqcalendar")); });
  connect(search_, &QPushButton::clicked, this, [this] {
    const auto answer = openPicker(QStringLiteral("ctmsfmt"), {this, code_->box()->text(), 5, 20, {}});
    if (answer && !isNoShow(*answer) && !answer->toString().trimmed().isEmpty()) {
      code_->box()->setText(answer->toString());
      code_->box()->setFocus();
      // Setting the text from code does not emit editingFinished, so the name is updated here by
      // hand.
      showName();
    }
  });
  connect(code_->box(), &QLineEdit::editingFinished, this, [this] { showName(); });
  // Goods or supplier data may have changed by the time of a refresh, so both caches are dropped
  // and the names are read again when next shown.
  connect(this, &FormSet::refreshed, this, [this] {
    goodsCache_.clear();
    supCache_.clear();
    showName();
  });
  bar()->seekOperation = [this] { search(); };
  bar()->printOperation = [this] { printList(); };
  navigator()->browseAction = [this] { browse(); };
  // Saving can remove lines without a goods code, so the cursor is put back on the first line and
  // the grid reloaded, whatever the outcome of onSave.
  bar()->setHandler(RecordBar::Save, [this] {
    onSave();
    if (db::Cursor* l = items()) l->first();
    grid_->refreshFromData();
  });
}

void CtmgoodScreen::created() {
  // The search button stays tied to adding, and is further limited to when its picker exists.
  search_->setActsIn(ActsIn::Adding, hasPicker(QStringLiteral("ctmsfmt")));
  showName();
}

// The name box has no data field of its own, so every step that can change the customer has to
// call this.
void CtmgoodScreen::showName() {
  // While adding, the typed code; otherwise the header's.
  QString code = code_->box()->text();
  if (condFlag() != EditState::Add)
    if (db::Cursor* h = head(); h && !h->eof()) code = h->text(QStringLiteral("ctmno"));
  name_->setText(MasterNames(database()).customerName(code));
}

QStringList CtmgoodScreen::currencyCodes() const { return MasterNames(database()).currencies(); }

// Returns true once the picker has been opened, even if the user cancels it or picks nothing;
// false means no picker was shown. The double-click handler passes this result on.
bool CtmgoodScreen::pickCell(int row, int column) {
  const QString picker = column == GoodsCode ? QStringLiteral("seekgood") : QStringLiteral("seeksup");
  db::Cursor* l = items();
  // Going to the row must come before the picker opens, because the cell's present code is read
  // from the current line as the starting value.
  if (!l || !inputOpen(condFlag()) || !l->go(row) || !hasPicker(picker)) return false;
  const QString field = column == GoodsCode ? QStringLiteral("goodno") : QStringLiteral("supno");
  const auto answer = openPicker(picker, {this, l->text(field), 5, 20, {}});
  if (!answer || isNoShow(*answer) || answer->toString().trimmed().isEmpty()) return true;
  // A picked code takes the same path as a typed one, including the check that it exists.
  enterCell(row, column, answer->toString());
  grid_->grid()->viewport()->update();
  return true;
}

void CtmgoodScreen::onNew() {
  bar()->doNew();
  // Called after doNew so that condFlag is read in the new state; while adding, the name follows
  // the code box and not the header record.
  showName();
}

void CtmgoodScreen::onUndo() {
  bar()->doUndo();
  if (db::Cursor* l = items()) l->first();
  grid_->refreshFromData();
  showName();
}

// Called for painting cells, hence the cache: a code repeated on many lines is looked up once. The
// result is stored even if the lookup found no name, so such a code is not queried again before
// the next refresh.
QString CtmgoodScreen::goodsColumn(const QString& code, int which) const {
  const QString key = db::keyText(code, 20);
  if (key.isEmpty()) return {};
  auto it = goodsCache_.constFind(key);
  if (it == goodsCache_.constEnd()) {
    const GoodsShown g = MasterNames(database()).goods(key);
    it = goodsCache_.insert(key, {g.name, g.unit});
  }
  return it->value(which);
}

QString CtmgoodScreen::supplierName(const QString& code) const {
  const QString key = db::keyText(code);
  // A blank code yields a blank name without a query or a cache entry.
  if (key.isEmpty()) return {};
  auto it = supCache_.constFind(key);
  if (it == supCache_.constEnd()) it = supCache_.insert(key, MasterNames(database()).supplierName(key));
  return *it;
}

// Blank text passes so that a code can be cleared again. Only the goods and supplier columns are
// checked against their masters; text in other columns is accepted as it is.
bool CtmgoodScreen::codeAccepted(int column, const QString& typed) const {
  if (typed.trimmed().isEmpty()) return true;
  if (column == GoodsCode) return MasterNames(database()).goodsKnown(typed);
  if (column == Supplier) return MasterNames(database()).supplierKnown(typed);
  return true;
}

bool CtmgoodScreen::enterCell(int row, int column, const QString& typed) {
  db::Cursor* l = items();
  if (!l || !inputOpen(condFlag()) || !l->go(row)) return false;
  // Checked here as well as through the delegate's callback, because pickCell calls this method
  // directly.
  if (!codeAccepted(column, typed)) {
    platformBox(this, QStringLiteral("此資料不在檔內"), BoxIcon::Stop);
    return false;
  }
  // The carry comes before the typed value is stored, so what the user typed replaces the carried
  // date. It moves the cursor to the line above and back.
  if (column == EndDate) carryEndDate(*l, row);
  const QModelIndex idx = grid_->model()->index(row, column);
  if (!grid_->model()->setData(idx, typed, Qt::EditRole)) return false;
  // Leaves the edited line current for the caller, wherever storing the value left the cursor.
  l->go(row);
  return true;
}

bool CtmgoodScreen::beforeSave() {
  db::Cursor* h = head();
  db::Cursor* l = items();
  if (!h || !l) return false;
  // The code is taken from the header at the time of saving. This is what turns lines copied from
  // another customer into lines of this one.
  prepareSpecialPriceSave(*l, h->text(QStringLiteral("ctmno")));
  return true;
}

void CtmgoodScreen::moveTo(const QString& code) {
  db::Cursor* h = head();
  if (!h) return;
  h->requery();
  // The header is queried again first, so a record stored since the last query can be found. If
  // the code is not there, the first record is shown.
  if (!goToCode(*h, QStringLiteral("ctmno"), code)) h->first();
  navigator()->followHeader();
  refresh();
}

void CtmgoodScreen::copyFrom() {
  db::Cursor* h = head();
  db::Cursor* l = items();
  if (!h || !l || !inputOpen(condFlag())) return;
  // Flushing comes before the code is tested and the lines are replaced, so both steps work on the
  // state it leaves.
  flush();
  if (h->text(QStringLiteral("ctmno")).trimmed().isEmpty()) {
    frame::msgbox(QStringLiteral("S 客戶代號無法為空白"));
    return;
  }
  // The customer master's copy window asks for the customer to copy from.
  const std::optional<QVariant> answer = openPicker(QStringLiteral("ctmcopy"), {this, QString(), 5, 20, {}});
  // Every way of leaving the picker without a code returns here, before the present lines are
  // touched.
  if (!answer || isNoShow(*answer) || answer->toString().trimmed().isEmpty()) return;
  copySpecialPrices(database(), *l, text::big5Pad(db::keyText(answer->toString(), kCodeWidth), kCodeWidth));
  grid_->refreshFromData();
}

void CtmgoodScreen::bulkAdd() {
  db::Cursor* l = items();
  if (!l || !inputOpen(condFlag())) return;
  flush();
  const QStringList codes = askBulkGoods(this);
  // Choosing no goods changes nothing: neither are blank lines removed nor new ones appended.
  if (codes.isEmpty()) return;
  appendBulkGoods(database(), *l, codes, BulkGoodsSelection::addLines());
  grid_->refreshFromData();
}

void CtmgoodScreen::search() {
  if (!hasPicker(QStringLiteral("ctmsfmt"))) return;
  const auto answer = openPicker(QStringLiteral("ctmsfmt"), {this, QString(), 5, 20, {}});
  QString code;
  if (answer && !isNoShow(*answer)) code = answer->toString();
  // The picked code is brought to the padded key form that moveTo looks for.
  moveTo(text::big5Pad(db::keyText(code, kCodeWidth), kCodeWidth));
}

void CtmgoodScreen::browse() {
  auto list = MasterNames(database()).browseList();
  if (!list) return;
  BrowseSpec spec{QStringLiteral("lookcgdbrs"),
                  QStringLiteral("客戶貨品資料瀏覽"),
                  {{QStringLiteral("客戶代號"), QStringLiteral("ctmno"), 12},
                   {QStringLiteral("客  戶  名  稱"), QStringLiteral("ctmname"), 30},
                   {QStringLiteral("建檔日期"), QStringLiteral("indate"), 10},
                   {QStringLiteral("備註"), QStringLiteral("rem"), 30}},
                  {{QStringLiteral("客戶代號"), QStringLiteral("ctmno")},
                   {QStringLiteral("客戶名稱"), QStringLiteral("ctmname")},
                   {QStringLiteral("建檔日期"), QStringLiteral("indate")}}};
  const QString code = BrowseWindow::run(spec, std::move(list), this);
  // Closing the window without a choice gives an empty code and leaves the present record in
  // place.
  if (!code.isEmpty()) moveTo(text::big5Pad(code, kCodeWidth));
}

void CtmgoodScreen::printList() {
  db::Cursor* h = head();
  // The list is printed for the header's current record, so there has to be one; an empty table or
  // a cursor past the end gets the message instead.
  if (!h || h->eof() || h->isEmpty()) {
    frame::msgbox(QStringLiteral("S無資料"));
    return;
  }
  openSpecialPriceList(h->text(QStringLiteral("ctmno")), this);
}

}  // namespace sp::masters
