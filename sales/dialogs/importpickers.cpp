/*
 * Opens the pick windows that supply a sales document with a source number, an invoice number or a
 * delivery person. registerImportPickers() ties each picker name to a function that runs its
 * window over the caller and returns the answer. The chooser and the invoice list also write their
 * answer into variables of the caller, while the seek windows are built from the definitions in
 * importSeekLists() and share runSeek(). The chooser's key fields refer to three of those seek
 * windows by name, so the names in both places must agree.
 */
#include "sales/dialogs/importpickers.h"

#include <QHash>
#include <QTableView>
#include <memory>

#include "forms/framework/buttons.h"
#include "forms/framework/formlayout.h"
#include "forms/framework/keyfield.h"
#include "forms/framework/pickers.h"
#include "forms/framework/support.h"
#include "frame/data/lookups.h"
#include "frame/procedures/format.h"
#include "platform/db/values.h"
#include "platform/text/big5.h"
#include "platform/text/literals.h"
#include "sales/dialogs/barcodewindow.h"
#include "sales/documents/documentmoney.h"

namespace sp::sales {

namespace {

using sp::text::F;
using sp::text::U;

constexpr char kStdHook[] = "Scr_stdforms";  // these dialogs keep the base form set's name
constexpr int kNumberWidth = 10;

// A name looked up by code for a list column; blank for a code not found. Remembered per list.
std::function<QVariant(const db::Cursor&)> nameOf(const char* codeField, const char* table, const char* key,
                                                  const char* nameField) {
  // The cache sits behind a shared pointer because the function is copied along with its column,
  // and all copies then share one set of names. A code that is not found is stored as blank too,
  // so it is looked up once. As the registered pickers hold the lists, a name once read is kept
  // from one opening of the window to the next.
  auto cache = std::make_shared<QHash<QString, QString>>();
  return [=](const db::Cursor& c) -> QVariant {
    const QString code = db::keyText(c.text(F(codeField)), 20);
    if (code.isEmpty()) return QString();
    auto it = cache->find(code);
    if (it == cache->end())
      it = cache->insert(code, db::toText(frame::getfldname(code, F(table), F(key), F(nameField))).trimmed());
    return *it;
  };
}

std::function<QVariant(const db::Cursor&)> amountOf(const char* field) {
  // The field name is converted once, when the column is made; the number of decimals is read from
  // the settings for each cell.
  return [f = F(field)](const db::Cursor& c) -> QVariant {
    return frame::getcomma(c.num(f), 14, MoneyRules::fromSettings().amountDecimals).trimmed();
  };
}

QVariant runSeek(const forms::SeekList& list, const forms::PickRequest& r) {
  forms::SeekWindow w(list, r.caller);
  w.scrPrg = F(kStdHook);
  // When the window cannot begin, the incoming value goes back unchanged, so the asking field
  // keeps what it had.
  if (!w.begin(r.value, r.row, r.col)) return r.value;
  w.exec();
  return w.result();
}

}  // namespace

// ---- salcref

SourceChooser::SourceChooser(forms::FormSet* caller)
    : FormSet(F("salcref"), U("帶入資料選擇視窗"), caller), caller_(caller) {
  setModal(true);
  scrPrg = F(kStdHook);
  struct Source {
    const char* caption;
    const char* picker;
    const char* table;
    const char* tag;
    const char* key;
  };
  // The position in this table fixes the kind that is answered: the first entry gives 1, the
  // second 2, the third 3. Reordering the entries changes what the caller reads in cType.
  const Source sources[3] = {{"訂單單號", "seeksalc", "salc", "salcn", "salcno"},
                             {"報價單號", "seekquot", "quot", "quotn", "quotno"},
                             {"進貨單號", "seekinp", "inp", "inpn", "tradeno"}};
  forms::FormLayout form;
  form.sections = {forms::Section{}};
  for (const Source& src : sources) {
    forms::KeyLookup lk;
    lk.showForm = F(src.picker);
    lk.showSelect = F(src.table);
    lk.showOrder = F(src.tag);
    lk.showKey = F(src.key);
    lk.showRow = 3;
    lk.showCol = 5;
    // Taken before the row is appended. For the second source i is 1, so its field is named
    // fgetkey2 and lands in fields_[1], which is field(2).
    const qsizetype i = form.sections[0].rows.size();
    form.sections[0].rows << forms::Row{
        forms::Field::key(QStringLiteral("fgetkey%1").arg(i + 1), U(src.caption), {}, lk, 14)
            .maxLength(kNumberWidth)
            .into(&fields_[i])};
  }
  form.commands = {{F("Command1"), U("確定"), {}, {}, [this] { confirm(); }, F("zqsure.bmp")},
                   {F("Command2"), U("放棄"), {}, {}, [this] { quit(); }, F("zqquit.bmp")}};
  forms::FormBuilder(this).build(form);
  for (int i = 0; i < 3; ++i) {
    forms::KeyField* f = fields_[i];
    f->setAccessibleName(U(sources[i].caption));
    // Only one source at a time: a number in one field closes the other two.
    connect(f->box(), &QLineEdit::textChanged, this, [this] { followFields(); });
    connect(f->box(), &QLineEdit::editingFinished, this, [this] { followFields(); });
  }
  // No close box: the window is left through its buttons.
  setWindowFlags((windowFlags() | Qt::CustomizeWindowHint) & ~Qt::WindowCloseButtonHint);
}

// A kind outside 1 to 3 answers null.
forms::KeyField* SourceChooser::field(int kind) const { return kind >= 1 && kind <= 3 ? fields_[kind - 1] : nullptr; }

void SourceChooser::created() {
  setCondFlag(forms::EditState::Edit);  // always open for input
  fields_[0]->box()->setFocus();
}

// The first field that is not blank closes the others. With a number in the second field, filled
// is 1 and fields 0 and 2 are disabled; once it is cleared, filled is -1 and all three open again.
void SourceChooser::followFields() {
  int filled = -1;
  for (int i = 0; i < 3; ++i)
    if (filled < 0 && !fields_[i]->box()->text().trimmed().isEmpty()) filled = i;
  for (int i = 0; i < 3; ++i) fields_[i]->setEnabled(filled < 0 || filled == i);
}

void SourceChooser::confirm() {
  if (!checkPendingFields()) return;  // a number not in its table keeps the window open
  // Reset before the scan, so confirming with three blank fields answers kind 0 and an empty
  // number.
  kind_ = 0;
  number_.clear();
  for (int i = 0; i < 3; ++i) {
    const QString t = fields_[i]->box()->text().trimmed();
    if (t.isEmpty()) continue;
    kind_ = i + 1;
    number_ = text::big5Pad(t, kNumberWidth);
    break;
  }
  if (caller_) {
    // Set before release(), so the caller finds both variables in place when the window returns.
    caller_->setProp(F("cSalctemp"), number_);
    caller_->setProp(F("cType"), kind_);
  }
  setKeyValue(number_);
  release();
}

// The caller's variables are cleared as well, or a number from an earlier choice would still stand
// there after quitting.
void SourceChooser::quit() {
  kind_ = 0;
  number_.clear();
  if (caller_) {
    caller_->setProp(F("cSalctemp"), QString());
    caller_->setProp(F("cType"), 0);
  }
  setKeyValue(QString());
  release();
}

// ---- lookinvo

InvoicePicker::InvoicePicker(forms::FormSet* caller)
    : FormSet(F("lookinvo"), U("INVOICE NO.選擇視窗"), caller), caller_(caller) {
  setModal(true);
  scrPrg = F(kStdHook);
  // The caller's selected alias is taken once, at construction; a later change of selection does
  // not alter what is listed.
  alias_ = caller ? caller->selectedAlias() : QString();
  grid_ = new forms::PickGrid(this);
  const QString alias = alias_;
  // The cursor is looked up by its alias each time the grid asks for it, and without an alias the
  // grid gets none.
  grid_->setSource([this, alias]() -> db::Cursor* { return alias.isEmpty() ? nullptr : cursor(alias); },
                   {{F("INVOICE NO"), F("invono"), 14},
                    {U("日 期"), F("datadate"), 10},
                    {U("客戶代號"), F("ctmno"), 10},
                    {U("客戶名稱"), F("ctmname"), 30}});
  grid_->onPick = [this] { pick(); };
  grid_->onQuit = [this] {
    chosen_.clear();
    if (caller_) caller_->setProp(F("cInvono"), QString());
    setKeyValue(QString());
    release();
  };
  // A double-click picks on the number and the date only.
  QObject::disconnect(grid_->grid(), &QTableView::doubleClicked, grid_, nullptr);
  connect(grid_->grid(), &QTableView::doubleClicked, this, [this](const QModelIndex& idx) {
    if (idx.column() > 1) return;
    // pick() reads the grid's current row, so the clicked row is made current first.
    grid_->grid()->setCurrentIndex(grid_->model()->index(idx.row(), 0));
    pick();
  });
  forms::FormLayout form;
  form.sections = {forms::Section{{}, {{forms::Field::control(grid_)}}}};
  forms::FormBuilder(this).build(form);
  setWindowFlags((windowFlags() | Qt::CustomizeWindowHint) & ~Qt::WindowCloseButtonHint);
}

// Without a current cell the first row is taken. In an empty list row 0 is not below the row count
// of 0, so nothing is picked and the window stays open.
void InvoicePicker::pick() {
  const QModelIndex cur = grid_->grid()->currentIndex();
  const int row = cur.isValid() ? cur.row() : 0;
  if (row >= grid_->model()->rowCount()) return;
  chosen_ = text::big5Left(db::toText(grid_->model()->value(row, 0)), kNumberWidth);
  if (caller_) caller_->setProp(F("cInvono"), chosen_);
  setKeyValue(chosen_);
  release();
}

// ---- seek lists and registration

QList<forms::SeekList> importSeekLists() {
  // The customer and supplier names are computed columns: nameOf() finds them in ctm or sup from
  // the code in the row.
  return {
      {F("seeksalc"),
       U("客戶訂單查詢視窗"),
       F("salc_sv"),
       {{U("訂單單號"), F("salcno"), 10},
        {U("訂單日期"), F("datadate"), 10},
        {U("客戶代號"), F("ctmno"), 10},
        forms::GridColumn(U("客戶名稱"), nameOf("ctmno", "ctm", "ctmno", "ctmname"), 20),
        forms::GridColumn(U("訂單金額"), amountOf("tamount"), 14),
        {U("業務代號"), F("salesno"), 10}},
       false},
      {F("seekquot"),
       U("客戶報價查詢視窗"),
       F("quot_sv"),
       {{U("報價單號"), F("quotno"), 10},
        {U("報價日期"), F("datadate"), 10},
        {U("客戶代號"), F("ctmno"), 10},
        forms::GridColumn(U("客戶名稱"), nameOf("ctmno", "ctm", "ctmno", "ctmname"), 20),
        forms::GridColumn(U("報價金額"), amountOf("tamount"), 14),
        {U("業務代號"), F("salesno"), 10}},
       false},
      {F("seekinp"),
       U("廠商進貨單查詢視窗"),
       F("inp_sv"),
       {{U("進貨單號"), F("tradeno"), 10},
        {U("進貨日期"), F("tradedate"), 10},
        {U("廠商代號"), F("supno"), 10},
        forms::GridColumn(U("廠商名稱"), nameOf("supno", "sup", "supno", "supname"), 20),
        forms::GridColumn(U("進貨金額"), amountOf("tamount"), 14),
        {U("發票號碼"), F("recpno"), 10}},
       false},
      {F("seeksender"),
       U("送貨人員選擇視窗"),
       F("sender_sv"),
       {{U("送貨人代號"), F("sender"), 10},
        {U("送貨人姓名"), F("sendername"), 10},
        {U("部 門"), F("deptno"), 10},
        {F("E-mail"), F("email"), 30}},
       false},
  };
}

void registerImportPickers() {
  forms::registerPicker(F("salcref"), [](const forms::PickRequest& r) -> QVariant {
    SourceChooser d(r.caller);
    if (!d.start()) return QString();
    d.exec();
    return d.number();
  });
  forms::registerPicker(F("lookinvo"), [](const forms::PickRequest& r) -> QVariant {
    InvoicePicker d(r.caller);
    if (!d.start()) return QString();
    d.exec();
    return d.chosen();
  });
  // Each definition is captured by copy, because the list that the loop runs over is a temporary.
  for (const forms::SeekList& s : importSeekLists())
    forms::registerPicker(s.name, [s](const forms::PickRequest& r) { return runSeek(s, r); });
  registerGetBarcode();
}

}  // namespace sp::sales
