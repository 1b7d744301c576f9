/*
 * Edits the company table one row at a time on a form, and supplies the fixed lists and code
 * tables that the form offers. setup() opens and orders the cursor, build() loads the code lists
 * and then lays out controls bound to its fields, and showNames() puts the name of a chosen code
 * beside its list. Edits go from the controls to the cursor, where save() checks them before it
 * hands over to onSave(). search() and browse() both end in showCode(), which moves that same
 * cursor. registerCompany() has to run before the screen or its pickers can be found by name.
 */
#include "invoice/company.h"

#include <algorithm>

#include <QGridLayout>
#include <QHBoxLayout>

#include "forms/framework/formlayout.h"
#include "forms/framework/pickers.h"
#include "forms/framework/seekwindow.h"
#include "frame/menus/screens.h"
#include "frame/messages/msgbox.h"
#include "masters/masterdialogs.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/db/values.h"

namespace sp::invoice {

using namespace sp::forms;

namespace {

const QString kTable = QStringLiteral("company");

// Brings the field's number to zero decimals before the cast, so that list positions are compared
// as plain integers.
int wholeNumber(const db::Cursor& c, const QString& field) { return int(qint64(c.num(field).scaledTo(0))); }

// The form's key field passes true and the search dialog false. Otherwise both look up titleno
// through the same pick window, so a change here reaches both.
KeyLookup companyLookup(bool mainKey) {
  KeyLookup lk;
  lk.showForm = QStringLiteral("seekcompany");
  lk.showSelect = kTable;
  lk.showOrder = QStringLiteral("companyn");
  lk.showKey = QStringLiteral("titleno");
  lk.mainKey = mainKey;
  return lk;
}

// Ties a code table to its code and name columns. codeList() accepts only the tables described
// here, so a further one needs an entry below and a place in that method's loop.
struct ListDef {
  const char *table, *code, *name;
};
const ListDef kAreas{"taxarea", "areano", "areaname"};
const ListDef kKinds{"busitype", "busitypeno", "busitypena"};
const ListDef kPays{"tpay", "tpayno", "tpayname"};

}  // namespace

// chkrpno stores the position in this list, counted from 1: the last entry, udfchkrecno, is 5.
// Moving or removing an entry would change the meaning of rows already stored, so a new one
// belongs at the end.
const QStringList& CompanyRules::checkDigitMethods() {
  static const QStringList m = {QStringLiteral("1.由左最高起依* 1 3 7 9 之數 2.累加 3.以9-累加值之個位數"),
                                QStringLiteral("A=數字8碼 B=A/13取商 A-B*13取個位"),
                                QStringLiteral("檢查碼使用方式請參考使用說明"),
                                QStringLiteral("3x6+4x5+7x10+8x9/100餘"), QStringLiteral("自訂函數udfchkrecno")};
  return m;
}

// recpform is stored by position as well, so A4, at index 7, is saved as 8. The order has to stay
// as it is for the same reason.
const QStringList& CompanyRules::printFormats() {
  static const QStringList f = {QStringLiteral("八行"),
                                QStringLiteral("N行"),
                                QStringLiteral("八行(不套表)"),
                                QStringLiteral("六行"),
                                QStringLiteral("六行[不套表]"),
                                QStringLiteral("20行不套表"),
                                QStringLiteral("5行"),
                                QStringLiteral("A4"),
                                QStringLiteral("二聯式發票列印機"),
                                QStringLiteral("三聯140X75"),
                                QStringLiteral("二聯式發票機(報表)")};
  return f;
}

// An unknown table name, a table missing from the database and a failed query all give an empty
// list, so a caller can't tell them from a table without rows.
CodeList CompanyRules::codeList(db::Database& d, const QString& table) {
  CodeList out;
  const ListDef* def = nullptr;
  for (const ListDef* l : {&kAreas, &kKinds, &kPays})
    if (table == QLatin1String(l->table)) def = l;
  const db::TableDef* t = def ? d.tableDef(table) : nullptr;
  if (!t) return out;
  QList<QVariantList> rows;
  // The one arg() call fills both places of %1 in a single pass: for tpay it selects tpayno and
  // tpayname, ordered by tpayno. The column names come from ListDef, not from the caller.
  if (!d.select(QStringLiteral("SELECT \"%1\", \"%2\" FROM %3 ORDER BY \"%1\"")
                    .arg(QLatin1String(def->code), QLatin1String(def->name), d.qualified(*t)),
                {}, &rows))
    return out;
  // Codes go through keyText() here and again in nameOf() and refreshFromData(), so that both
  // sides of a comparison have the same form.
  for (const QVariantList& r : rows)
    out.append({db::keyText(db::toText(r.value(0))), db::toText(r.value(1)).trimmed()});
  return out;
}

// Searches from the start, and the first match wins. A code that keyText() leaves empty returns
// before the loop, so it can't match a row whose code is empty too. An unknown code also gives an
// empty name.
QString CompanyRules::nameOf(const CodeList& list, const QString& code) {
  const QString c = db::keyText(code);
  if (c.isEmpty()) return {};
  for (const auto& [k, n] : list)
    if (k == c) return n;
  return {};
}

CodeCombo::CodeCombo(const QString& alias, const QString& field, bool numeric, QWidget* parent)
    : ComboBox(QString(), parent), alias_(alias), field_(field), numeric_(numeric) {
  // Every change the user makes (keys, wheel or the list) is written; the redisplay blocks it.
  connect(this, &QComboBox::currentIndexChanged, this, [this] { flushToData(); });
}

// The blocker keeps clear() and addItems(), which move the current index, from setting off
// flushToData(). The index is put back to -1 because QComboBox selects the first item when an
// empty list is filled.
void CodeCombo::setEntries(const QStringList& captions, const QStringList& codes) {
  const QSignalBlocker block(this);
  clear();
  addItems(captions);
  codes_ = codes;
  setCurrentIndex(-1);
}

// Gives the code as it would be stored: index 2 is "3" in a numeric list and the third of codes_
// in the other kind. No selection gives an empty string.
QString CodeCombo::code() const {
  const int i = currentIndex();
  if (i < 0) return {};
  return numeric_ ? QString::number(i + 1) : codes_.value(i);
}

// Selects without emitting currentIndexChanged, so displaying a row can't write to it. Listeners
// such as showNames() therefore need another trigger after a redisplay.
void CodeCombo::refreshFromData() {
  const QSignalBlocker block(this);
  FormSet* f = FormSet::of(this);
  db::Cursor* c = f ? f->cursor(alias_) : nullptr;
  if (!c || c->isEmpty()) {
    setCurrentIndex(-1);
    return;
  }
  if (numeric_) {
    const int v = wholeNumber(*c, field_);
    // With the 11 print formats a stored 8 selects index 7, while 0 or 12 leaves the list without
    // a selection.
    setCurrentIndex(v >= 1 && v <= count() ? v - 1 : -1);
  } else {
    // indexOf() gives -1 for a code the list doesn't hold, which clears the selection.
    setCurrentIndex(codes_.indexOf(db::keyText(c->text(field_))));
  }
}

void CodeCombo::flushToData() {
  FormSet* f = FormSet::of(this);
  // Outside Add and Edit a changed selection must not alter the row being viewed.
  if (!f || (f->condFlag() != EditState::Add && f->condFlag() != EditState::Edit)) return;
  db::Cursor* c = f->cursor(alias_);
  // No selection is not written as blank or 0. The field keeps its value, so a code that is gone
  // from its table isn't lost when another field is edited.
  if (!c || currentIndex() < 0) return;
  if (numeric_) c->setValue(field_, currentIndex() + 1);
  else c->setValue(field_, codes_.value(currentIndex()));
}

CompanyScreen::CompanyScreen(QWidget* parent)
    : RecordScreen(QLatin1String(kName), QStringLiteral("公司資料建立系統"), parent) {}

bool CompanyScreen::setup() {
  db::Cursor* c = header(kTable, QStringLiteral("titleno"));
  if (!c) return false;
  // The order has to be set before first(), so that the screen opens on the lowest code.
  c->setOrder({QStringLiteral("titleno")});  // companyn
  c->first();
  return true;
}

void CompanyScreen::build() {
  const QString alias = kTable;
  auto text = [&](const char* name, const char* caption, const char* field, int width = 0) {
    return Field::text(QLatin1String(name), QString::fromUtf8(caption), alias + QLatin1Char('.') + QLatin1String(field),
                       width);
  };
  // The date control's name also goes to its calendar button, which finds the control by it, so
  // the two must agree.
  auto date = [&](const char* name, const char* caption, const char* field) {
    return Field::date(QLatin1String(name), QString::fromUtf8(caption), alias + QLatin1Char('.') + QLatin1String(field))
        .button(calendarButton(this, QStringLiteral("calbtn_") + QLatin1String(field), QLatin1String(name)));
  };
  // A code list with the name of the chosen code beside it.
  auto list = [&](const char* name, const char* caption, const char* field, const char* nameCaption,
                  const CodeList& l) {
    auto* combo = new CodeCombo(alias, QLatin1String(field), false, this);
    combo->setObjectName(QLatin1String(name));
    QStringList captions, codes;
    // captions and codes grow together, since CodeCombo takes the code at the index of the chosen
    // caption. A code 01 is shown with its name after it, but only 01 is stored.
    for (const auto& [k, n] : l) {
      captions << k + QLatin1Char(' ') + n;
      codes << k;
    }
    combo->setEntries(captions, codes);
    // showNames() uses pointers that are set only after the form is built, so no selection may
    // change with signals on before then. setEntries() blocks them.
    connect(combo, &QComboBox::currentIndexChanged, this, [this] { showNames(); });
    return Field::control(combo, QString::fromUtf8(caption))
        .spans(2)
        .with(Field::note(QString::fromUtf8(nameCaption)))
        .with(Field::box(QLatin1String(name) + QStringLiteral("name"), QString::fromUtf8(nameCaption), {}, 24)
                  .shownOnly());
  };
  // No codes are passed, as a numeric list stores the position itself.
  auto fixed = [&](const char* name, const char* caption, const char* field, const QStringList& entries) {
    auto* combo = new CodeCombo(alias, QLatin1String(field), true, this);
    combo->setObjectName(QLatin1String(name));
    combo->setEntries(entries, {});
    return Field::control(combo, QString::fromUtf8(caption)).spans(2);
  };
  // Filled before the list() calls below copy them into the combos. Rows added to these tables
  // later don't show until build() runs for a new screen.
  areas_ = CompanyRules::codeList(database(), QStringLiteral("taxarea"));
  kinds_ = CompanyRules::codeList(database(), QStringLiteral("busitype"));
  pays_ = CompanyRules::codeList(database(), QStringLiteral("tpay"));

  Section fields;
  fields.rows = {
      {Field::key(QStringLiteral("fgetkey1"), QStringLiteral("公司代號"), alias + QStringLiteral(".titleno"),
                  companyLookup(true)),
       text("getkey2", "負  責  人", "president")},
      {text("getkey1", "公司名稱", "titlename").spans(2)},
      {text("getkey3", "統一編號", "idno"), text("getkey4", "稅籍編號", "taxno")},
      {text("getkey5", "電        話", "tel1"), text("getkey6", "傳        真", "fax1")},
      {text("getkey7", "住        址", "addresss").spans(2)},
      {date("getkey8", "建立日期", "datadate"), text("getkey11", "申報書檔案編號", "ap401no")},
      {date("getkey9", "進項關帳日期", "clsdate"), date("getkey10", "銷項關帳日期", "clsdate1")},
      {list("combo1", "區域代號", "areano", "區域名稱", areas_)},
      {list("combo2", "申報種類", "busitypeno", "申報名稱", kinds_)},
      {list("combo3", "總繳代號", "tpayno", "總繳名稱", pays_)},
      {fixed("combo4", "發票檢查碼", "chkrpno", CompanyRules::checkDigitMethods())},
      {fixed("combo5", "發 票 格 式", "recpform", CompanyRules::printFormats())},
  };
  FormLayout form;
  form.sections = {fields};
  form.helpBar = true;
  FormBuilder builder(this);
  builder.build(form);
  // The controls can be fetched only after build() has made them, and the names have to match
  // those given in the rows above: the width loops and showNames() use the pointers unchecked.
  code_ = builder.get<KeyField>(QStringLiteral("fgetkey1"));
  area_ = builder.get<CodeCombo>(QStringLiteral("combo1"));
  kind_ = builder.get<CodeCombo>(QStringLiteral("combo2"));
  pay_ = builder.get<CodeCombo>(QStringLiteral("combo3"));
  chk_ = builder.get<CodeCombo>(QStringLiteral("combo4"));
  form_ = builder.get<CodeCombo>(QStringLiteral("combo5"));
  areaName_ = builder.get<TextBox>(QStringLiteral("combo1name"));
  kindName_ = builder.get<TextBox>(QStringLiteral("combo2name"));
  payName_ = builder.get<TextBox>(QStringLiteral("combo3name"));
  // The three code lists as wide as the widest, so that their names line up.
  int listWidth = 0;
  for (CodeCombo* c : {area_, kind_, pay_}) listWidth = std::max(listWidth, c->sizeHint().width());
  for (CodeCombo* c : {area_, kind_, pay_}) c->setFixedWidth(listWidth);
  for (const char* field : {"datadate", "clsdate", "clsdate1"})
    builder.control(QStringLiteral("calbtn_") + QLatin1String(field))->setFocusPolicy(Qt::NoFocus);

  // A redisplay selects entries with signals blocked, so the lists' own connections stay silent.
  // This one brings the names up to date when the form shows another row.
  connect(this, &FormSet::refreshed, this, [this] { showNames(); });

  bar()->button(RecordBar::Print)->hideForGood();
  bar()->seekOperation = [this] { search(); };
  // Routes the Save button through save(), so that the check comes before onSave().
  bar()->setHandler(RecordBar::Save, [this] { save(); });
  navigator()->browseAction = [this] { browse(); };
}

SideButton calendarButton(FormSet* form, const QString& name, const QString& dateName) {
  return SideButton(name, QStringLiteral("萬年曆"), {}, {},
                    [form, dateName] {
                      // Looked up at the press, as the date control isn't built yet when its
                      // button is described. An unknown name makes the press do nothing.
                      auto* date = form->findChild<LabeledText*>(dateName);
                      if (!date) return;
                      pickCalendar(date->box(), date->calenForm);
                      // The picked day goes to the cursor before refresh(), which would otherwise
                      // redisplay the old date over it.
                      date->box()->flushToData();
                      form->refresh();
                    })
      .actingIn(ActsIn::Input);
}

void CompanyScreen::showNames() {
  areaName_->setText(CompanyRules::nameOf(areas_, area_->code()));
  kindName_->setText(CompanyRules::nameOf(kinds_, kind_->code()));
  payName_->setText(CompanyRules::nameOf(pays_, pay_->code()));
}

void CompanyScreen::save() {
  // Moves pending input into the cursor first, as the check below reads the cursor and not the
  // lists.
  flush();
  db::Cursor* c = cursor(kTable);
  if (!c) return;
  // Both have to be above 0: a method of 2 with a format of 0 shows the message and returns before
  // onSave().
  if (!CompanyRules::canSave(wholeNumber(*c, QStringLiteral("chkrpno")), wholeNumber(*c, QStringLiteral("recpform")))) {
    frame::msgbox(QString::fromUtf8(kMsgCompanyNoFormat));
    return;
  }
  onSave();
}

void CompanyScreen::showCode(const QString& code) {
  if (db::Cursor* c = cursor(kTable)) masters::goToCode(*c, QStringLiteral("titleno"), code);
  refresh();
}

void CompanyScreen::search() {
  PickRequest r;
  r.caller = this;
  // No answer from the picker counts as a quit. A typed NOSHOW isn't mistaken for one, because
  // companysfmt pads its answer to ten characters and the comparison below is exact.
  const QVariant answer = openPicker(QStringLiteral("companysfmt"), r).value_or(QStringLiteral("NOSHOW"));
  if (answer.toString() == QLatin1String("NOSHOW")) return;
  showCode(answer.toString());
}

namespace {
const QList<GridColumn> kBrowseColumns = {{QStringLiteral("公司代號"), QStringLiteral("titleno"), 10},
                                          {QStringLiteral("公  司  名  稱"), QStringLiteral("titlename"), 30},
                                          {QStringLiteral("電      話"), QStringLiteral("tel1"), 14},
                                          {QStringLiteral("傳       真"), QStringLiteral("fax1"), 14},
                                          {QStringLiteral("統一編號"), QStringLiteral("idno"), 10},
                                          {QStringLiteral("地　　址"), QStringLiteral("addresss"), 30},
                                          {QStringLiteral("區域"), QStringLiteral("areano"), 6},
                                          {QStringLiteral("申報種類"), QStringLiteral("busitypeno"), 8},
                                          {QStringLiteral("總繳代號"), QStringLiteral("tpayno"), 8},
                                          {QStringLiteral("負責人"), QStringLiteral("president"), 10},
                                          {QStringLiteral("建立日期"), QStringLiteral("datadate"), 10},
                                          {QStringLiteral("稅籍編號"), QStringLiteral("taxno"), 10},
                                          {QStringLiteral("申報書檔案編號"), QStringLiteral("ap401no"), 14},
                                          {QStringLiteral("進項關帳日期"), QStringLiteral("clsdate"), 12},
                                          {QStringLiteral("銷項關帳日期"), QStringLiteral("clsdate1"), 12}};
}  // namespace

void CompanyScreen::browse() {
  QString err;
  // A cursor of its own lets the user move through the table without moving the form's row. The
  // window takes it over, and only the code that comes back positions the form.
  auto snap = db::Cursor::openTable(database(), kTable, db::Buffering::Row, &err);
  if (!snap) return;
  masters::BrowseSpec spec{QStringLiteral("lookcompanybrs"),
                           QStringLiteral("公司資料瀏覽"),
                           kBrowseColumns,
                           {{QStringLiteral("公司代號"), QStringLiteral("titleno")},
                            {QStringLiteral("公司名稱"), QStringLiteral("titlename")},
                            {QStringLiteral("電話"), QStringLiteral("tel1")},
                            {QStringLiteral("傳真"), QStringLiteral("fax1")},
                            {QStringLiteral("統一編號"), QStringLiteral("idno")},
                            {QStringLiteral("地址"), QStringLiteral("addresss")},
                            {QStringLiteral("負責人"), QStringLiteral("president")}}};
  showCode(masters::BrowseWindow::run(spec, std::move(snap), this));
}

void registerCompany() {
  frame::ScreenRegistry::instance().registerScreen(QLatin1String(CompanyScreen::kName),
                                                   [](const frame::ScreenArgs& a) -> QWidget* {
                                                     // The widget has no parent, so when start() fails
                                                     // nothing else would free it; it is deleted here and
                                                     // the caller gets null.
                                                     auto* s = new CompanyScreen;
                                                     if (a ? s->start(a->pad, a->entry) : s->start()) return s;
                                                     delete s;
                                                     return nullptr;
                                                   });
  const SeekList seek{QStringLiteral("seekcompany"),
                      QStringLiteral("公司別選擇視窗"),
                      QStringLiteral("company_sv"),
                      {{QStringLiteral("公司代號"), QStringLiteral("titleno"), 10},
                       {QStringLiteral("公司名稱"), QStringLiteral("titlename"), 30}},
                      false};
  // seek is captured by value because the picker is called after this function has returned.
  registerPicker(seek.name, [seek](const PickRequest& r) { return SeekWindow::run(seek, r); });
  // Any text stands: the first ten characters, padded; "NOSHOW" after quit.
  registerPicker(QStringLiteral("companysfmt"), [](const PickRequest& r) -> QVariant {
    KeyLookup lk = companyLookup(false);
    lk.exitCond = true;
    masters::CodeDialogSpec spec{QStringLiteral("companysfmt"), QStringLiteral("公司資料查詢"),
                                 QStringLiteral("序  號"), lk, false};
    const auto code = masters::CodeDialog::run(spec, r.caller);
    if (!code) return QStringLiteral("NOSHOW");
    // A1 comes back as A1 and eight spaces, and a text of twelve characters loses its last two.
    return code->left(10).leftJustified(10, QLatin1Char(' '));
  });
}

}  // namespace sp::invoice
