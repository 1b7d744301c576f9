/*
 * Keeps the records of purchased invoice-number ranges: entry, checks, saving and finding them
 * again. The boxes are bound to the recpseq cursor, and handlers that read the record call flush()
 * first when typed text matters, then refresh() once they have changed it. Adding runs from
 * onNew() through save(), whose guard settles the serial, while beforeSave() checks the ranges and
 * months. The search and browse windows hand back a serial through the global ctradeno, and
 * goToSerial() moves the record there. The company cursor is shared by the name display, the
 * business-type test and the name columns of the windows.
 */
#include "invoice/recpseqscreen.h"

#include "forms/framework/controls/support.h"
#include "forms/framework/screens/formlayout.h"
#include "forms/framework/search/pickers.h"
#include "forms/framework/search/seekwindow.h"
#include "frame/data/workspace.h"
#include "frame/menus/screens.h"
#include "frame/messages/msgbox.h"
#include "frame/settings/globals.h"
#include "frame/settings/settingscatalog.h"
#include "invoice/purchaserules.h"
#include "masters/adjustwindow.h"
#include "masters/browsewindow.h"
#include "masters/masterdialogs.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/db/values.h"
#include "platform/text/big5.h"

namespace sp::invoice {

using namespace sp::forms;
namespace st = frame::setting;

namespace {

const QString kRec = QStringLiteral("recpseq");
const QString kCompany = QStringLiteral("company");
// Gives the bound name of a column, for example field("tradeno") is "recpseq.tradeno".
QString field(const char* name) { return kRec + QLatin1Char('.') + QLatin1String(name); }

KeyLookup serialLookup(bool mainKey) {
  KeyLookup lk;
  lk.showForm = QStringLiteral("seekrecpseq");
  lk.showSelect = kRec;
  lk.showOrder = QStringLiteral("recpseqn");
  lk.showKey = QStringLiteral("tradeno");
  lk.mainKey = mainKey;
  return lk;
}

// The name of a company in the caller's open company cursor, without a message.
QString companyNameIn(FormSet* f, const QString& code) {
  db::Cursor* c = f ? f->cursor(kCompany) : nullptr;
  const QString want = db::keyText(code);
  if (!c || want.isEmpty()) return {};
  // The cursor belongs to the calling screen, so its position is noted and put back after the
  // search. Without that, painting a name column would move the screen's company row.
  const int keep = c->recno();
  QString name;
  if (c->locate([&](const db::Cursor& r) { return text::rtrim(r.text(QStringLiteral("titleno"))) == want; }))
    name = text::rtrim(c->text(QStringLiteral("titlename")));
  c->goRecno(keep);
  return name;
}

// The column looks the name up through f for each row it is asked about, so f has to outlive the
// window that shows it. With a null f, or one without an open company cursor, the name is blank.
GridColumn companyColumn(FormSet* f) {
  return GridColumn(
      QStringLiteral("公司名稱"),
      [f](const db::Cursor& r) { return QVariant(companyNameIn(f, r.text(QStringLiteral("titleno")))); }, 20);
}

// recpisfmt: one serial box; OK hands back its first ten characters, quit "NOSHOW".
class RecpisfmtDialog : public FormSet {
 public:
  // The answer travels through the global ctradeno, not a return value, so the caller reads it
  // after exec() returns.
  explicit RecpisfmtDialog(FormSet* caller)
      : FormSet(QStringLiteral("recpisfmt"), QStringLiteral("銷項發票經辦人指定查詢"), caller) {
    setModal(true);
    FormLayout form;
    form.sections = {Section{{},
                             {{Field::text(QStringLiteral("getkey1"), QStringLiteral("序  號"), {}, 16)
                                   .tooltip(QStringLiteral("按滑鼠二下可瀏覽資料及按滑鼠右鍵可代入客貨代號"))
                                   .into(&box_)}}}};
    form.commands = {SideButton(QStringLiteral("cmdok"), QStringLiteral("確定"), {}, {},
                                [this] {
                                  // Padded or cut to exactly ten characters: "A12" gets seven
                                  // blanks behind it, and a twelve-character entry loses its last
                                  // two.
                                  frame::globals().ctradeno =
                                      box_->box()->text().leftJustified(10, QLatin1Char(' '), true);
                                  release();
                                }),
                     SideButton(QStringLiteral("cmdquit"), QStringLiteral("放棄"), {}, {}, [this] {
                       frame::globals().ctradeno = QStringLiteral("NOSHOW");
                       release();
                     })};
    // box_ is null until build() has run, so the lines that use it have to follow.
    FormBuilder(this).build(form);
    box_->box()->setObjectName(QStringLiteral("getkey1box"));
    // The picker is given the calling screen, not this dialog, because its company-name column
    // reads the caller's company cursor and the dialog opens none.
    box_->box()->onDoubleClick = [this, caller] {
      const auto a = openPicker(QStringLiteral("seekrecpseq"), {caller, box_->box()->text(), 5, 20, {}});
      if (a && !isNoShow(*a)) box_->box()->setText(text::rtrim(a->toString()));
    };
  }

 private:
  LabeledText* box_ = nullptr;
};

}  // namespace

RecpseqScreen::RecpseqScreen(QWidget* parent)
    : RecordScreen(QStringLiteral("recpseq"), QStringLiteral("發票購買設定管理系統"), parent) {}

db::Cursor* RecpseqScreen::rec() const { return cursor(kRec); }

// Any table that cannot be opened makes setup fail. recpseq is selected last, after the other
// tables have been opened.
bool RecpseqScreen::setup() {
  db::Cursor* r = header(kRec, QStringLiteral("tradeno"));
  if (!r) return false;
  r->setOrder({QStringLiteral("tradeno")});
  r->first();
  db::Cursor* c = openCursor(kCompany);
  if (!c) return false;
  c->setOrder({QStringLiteral("titleno")});
  if (!openCursor(QStringLiteral("rphead"))) return false;
  select(kRec);
  return true;
}

void RecpseqScreen::build() {
  // Read once and kept: created() locks the serial box by it, and onNew() and save() choose
  // between a counted and a typed serial.
  counted_ = purchaseSerialCounted();
  FormLayout form;
  form.helpBar = true;
  form.sections = {recordFields(), rangeFields()};
  // The builder fills the control pointers named by into(); the connect steps dereference them and
  // so must come after it.
  FormBuilder(this).build(form);
  connectCompany();
  connectMonthsAndMerge();
  connectTracks();

  bar()->button(RecordBar::Print)->hideForGood();
  // Save goes through save(), which puts the serial guard around the ordinary onSave().
  bar()->setHandler(RecordBar::Save, [this] { save(); });
  bar()->seekOperation = [this] { search(); };
  navigator()->browseAction = [this] { browse(); };
  // The company name is bound to no column and the hidden row depends on the merge mark, so both
  // are brought up to date on each refresh.
  connect(this, &FormSet::refreshed, this, [this] {
    showCompany();
    followMerge();
  });
}

// The calendar beside a date box, found by its name once it is made.
SideButton RecpseqScreen::calendar(const QString& name, const QString& box) {
  // The box is looked up at the click because it may not exist yet when the button is declared.
  // The name can belong to a plain TextBox or to a LabeledText, whose inner box is then used.
  return SideButton(name, QStringLiteral("..."), QStringLiteral("萬年曆"), QStringLiteral("萬年曆"),
                    [this, box] {
                      auto* w = findChild<QWidget*>(box);
                      auto* t = qobject_cast<TextBox*>(w);
                      if (auto* l = qobject_cast<LabeledText*>(w)) t = l->box();
                      pickCalendar(t, QStringLiteral("zqcalendar"));
                      refresh();
                    })
      .actingIn(ActsIn::Input);
}

// The serial and its date (an empty one takes the working date), the issuer, the months, the
// merge and close marks.
Section RecpseqScreen::recordFields() {
  // The company name box has an empty field name: showCompany() and companyLeft() fill it, and
  // nothing typed there could reach the record.
  Section fields;
  fields.rows = {
      {Field::key(QStringLiteral("fgetkey1"), QStringLiteral("序        號"), field("tradeno"), serialLookup(true))
           .into(&serial_),
       Field::date(QStringLiteral("getkey1"), QStringLiteral("建檔日期"), field("datadate"))
           .button(calendar(QStringLiteral("cmdcal1"), QStringLiteral("getkey1")))
           .todayWhenEmpty()},
      {Field::text(QStringLiteral("getkey2"), QStringLiteral("公司代號"), field("titleno")).into(&company_),
       Field::text(QStringLiteral("stextbox1"), QStringLiteral("公司名稱"), {}, 30).shownOnly().into(&companyName_)},
      {Field::text(QStringLiteral("getkey3"), QStringLiteral("始迄月份"), field("brecpmoth"))
           .into(&firstMonth_)
           .with(Field::text(QStringLiteral("getkey4"), QStringLiteral("~"), field("erecpmoth")))
           .with(Field::note(purchaseMonthHint(frame::globals().xtoday), QStringLiteral("label1")))
           .spans(2)},
      {Field::check(QStringLiteral("chkbox1"), QStringLiteral("三聯合併二聯序號"), field("rfixmark"))
           .into(&merged_)
           .with(Field::check(QStringLiteral("chkbox2"), QStringLiteral("結案"), field("clsmark"))),
       Field::text(QStringLiteral("getkey5"), QStringLiteral("機台號碼"), field("machno")).shownOnly()}};
  return fields;
}

// The two ranges, a row each under their column heads.
Section RecpseqScreen::rangeFields() {
  Section ranges;
  ranges.ownGrid = true;
  Row heads;
  for (const char* h : {"類別", "啟始字母", "啟始號碼", "終止號碼", "目前號碼", "目前日期"})
    heads << Field::note(QString::fromUtf8(h), QStringLiteral("rangehead"));
  ranges.rows << heads;
  // Both rows come from the same declarations, with the kind as suffix of control and column:
  // "init" with kind 3 gives the control init3 bound to recpseq.init3. A new column therefore
  // needs a 3 and a 2 version in the table.
  for (const auto& [kind, caption] : {std::pair{3, "三聯"}, std::pair{2, "二聯"}}) {
    const QString k = QString::number(kind), cap = QString::fromUtf8(caption);
    // into() is given addresses inside ranges_, a member of the screen, so they are still valid
    // when the builder writes to them after this function has returned.
    RangeRow& m = range(kind);
    auto number = [&](const char* name, const char* head, TextBox** member) {
      return Field::box(QLatin1String(name) + k, cap + QString::fromUtf8(head), kRec + QLatin1Char('.') + name + k, 10)
          .into(member);
    };
    ranges.rows << Row{
        Field::note(cap, QStringLiteral("label") + k).into(&m.label),
        Field::combo(QStringLiteral("rphead") + k, {}, kRec + QStringLiteral(".rphead") + k, {}, {}, 8)
            .named(cap + QStringLiteral("啟始字母"))
            .into(&m.track),
        number("init", "啟始號碼", &m.init),
        number("final", "終止號碼", &m.last),
        number("nowcount", "目前號碼", &m.now),
        Field::box(QStringLiteral("rpdate") + k, cap + QStringLiteral("目前日期"), kRec + QStringLiteral(".rpdate") + k)
            .into(&m.date)
            .button(calendar(QStringLiteral("cmdcal") + k, QStringLiteral("rpdate") + k).into(&m.calendar))};
  }
  return ranges;
}

// The issuer's code: a double-click picks it, leaving it shows its name.
void RecpseqScreen::connectCompany() {
  // Picks only while the record is open for input. companyLeft() is called directly because
  // editingFinished comes from Return or from losing the focus, not from a value set by code.
  company_->onDoubleClick = [this] {
    if (!inputOpen(condFlag()) || !hasPicker(QStringLiteral("seekcompany"))) return;
    const auto a = openPicker(QStringLiteral("seekcompany"), {this, company_->text(), 5, 20, {}});
    if (a && !isNoShow(*a)) {
      company_->setValue(text::rtrim(a->toString()));
      companyLeft();
    }
  };
  connect(company_, &QLineEdit::editingFinished, this, [this] { companyLeft(); });
}

void RecpseqScreen::connectMonthsAndMerge() {
  connect(firstMonth_, &QLineEdit::editingFinished, this, [this] { firstMonthLeft(); });
  connect(merged_, &QCheckBox::toggled, this, [this] { followMerge(); });
}

void RecpseqScreen::connectTracks() {
  for (int kind : {3, 2}) {
    ComboBox* list = range(kind).track;
    // Starts with the tracks of this kind for all months; entering the box narrows them and
    // leaving it widens them again.
    list->setItems(tracks(kind, nullptr));
    // While it has the focus the list offers only the tracks of the record's month.
    connect(list, &ComboBox::entered, this, [this, list, kind](Qt::FocusReason why) {
      // Opening or closing the drop-down also moves the focus. Those changes are skipped, or the
      // items would be replaced while the user is choosing from them.
      if (why != Qt::PopupFocusReason) narrowTracks(list, kind, true);
    });
    connect(list, &ComboBox::focusLeft, this, [this, list, kind](Qt::FocusReason why) {
      if (why != Qt::PopupFocusReason) narrowTracks(list, kind, false);
    });
    // Eight positions that accept digits only.
    for (TextBox* b : {range(kind).init, range(kind).last}) b->setInputMask(QStringLiteral("99999999"));
  }
}

// Kind 3 is the first row, and any other value falls to the second, so callers must pass 3 or 2.
RecpseqScreen::RangeRow& RecpseqScreen::range(int kind) { return ranges_[kind == 3 ? 0 : 1]; }

const RecpseqScreen::RangeRow& RecpseqScreen::range(int kind) const { return ranges_[kind == 3 ? 0 : 1]; }

QList<QWidget*> RecpseqScreen::duplicateRow() const {
  const RangeRow& r = range(2);
  return {r.label, r.track, r.init, r.last, r.now, r.date, r.calendar};
}

void RecpseqScreen::created() {
  frame::globals().ctradeno.clear();
  // A counted serial is never typed, so its box stays closed in every edit state.
  if (counted_) serial_->box()->setAlwaysClosed(true);
  followMerge();
  showCompany();
}

QString RecpseqScreen::companyName() const { return companyName_->text(); }

// Asks isHidden() and not isVisible(), because a row in a window not yet on screen would count as
// invisible although nobody hid it.
bool RecpseqScreen::duplicateShown() const { return range(2).label && !range(2).label->isHidden(); }

QStringList RecpseqScreen::trackItems(int kind) const {
  ComboBox* list = range(kind).track;
  QStringList out;
  for (int i = 0; i < list->count(); ++i) out << list->itemText(i);
  return out;
}

void RecpseqScreen::followMerge() {
  // The check box while it is being changed, the record otherwise.
  const bool merged = merged_->isChecked();
  // Only the duplicate row comes and goes; the triplicate row stays. The values in the hidden
  // boxes are not cleared here.
  for (QWidget* w : duplicateRow()) w->setVisible(!merged);
}

// Leaves the company cursor on the row it finds, unlike companyNameIn(). On false the outputs are
// untouched, so callers start with empty strings. Either output may be null when it is not wanted.
bool RecpseqScreen::findCompany(const QString& code, QString* name, QString* busitype) const {
  db::Cursor* c = cursor(kCompany);
  const QString want = db::keyText(code);
  if (!c || want.isEmpty()) return false;
  if (!c->locate([&](const db::Cursor& r) { return text::rtrim(r.text(QStringLiteral("titleno"))) == want; }))
    return false;
  if (name) *name = text::rtrim(c->text(QStringLiteral("titlename")));
  if (busitype) *busitype = c->text(QStringLiteral("busitypeno")).trimmed();
  return true;
}

// Runs in every edit state and shows no message; an unknown or empty code simply blanks the name.
void RecpseqScreen::showCompany() {
  QString name;
  findCompany(company_->text(), &name, nullptr);
  companyName_->setText(name);
}

// The variant for a user leaving the box: it works only during input and reports a code that is
// not on file. An answer of "1" stands for that case; any other answer is shown as the name.
void RecpseqScreen::companyLeft() {
  if (!inputOpen(condFlag())) return;
  const QString r = getnotna(ws(), company_->text(), kCompany, QStringLiteral("titleno"), QStringLiteral("titlename"));
  if (r == QLatin1String("1")) frame::msgbox(QString::fromUtf8(kMsgNotOnFile));
  else companyName_->setText(text::rtrim(r));
}

void RecpseqScreen::firstMonthLeft() {
  if (!inputOpen(condFlag())) return;
  // The tests below read the record, not the boxes, so the month just typed has to be flushed into
  // it first.
  flush();
  db::Cursor* r = rec();
  if (!r || r->eof()) return;
  // Proposes an end month only when the first month is filled and the end month is blank, so an
  // end month already entered is not overwritten.
  if (r->text(QStringLiteral("brecpmoth")).trimmed().isEmpty() ||
      !r->text(QStringLiteral("erecpmoth")).trimmed().isEmpty())
    return;
  QString busitype;
  if (!findCompany(r->text(QStringLiteral("titleno")), nullptr, &busitype)) return;
  // Business type "1" selects the per-period rule, the same test beforeSave() uses for perPeriod.
  const QString end = defaultEndMonth(r->text(QStringLiteral("brecpmoth")), busitype == QLatin1String("1"));
  if (end.isEmpty()) return;
  r->setValue(QStringLiteral("erecpmoth"), end);
  refresh();
}

// A null month means no month filter, while a blank one still filters and is compared as it is.
// With a month, kind 3 asks for taxtype = ? AND monthno = ?, bound to "3" and the trimmed month.
// An unknown table or a failed query gives an empty list.
QStringList RecpseqScreen::tracks(int kind, const QString* month) const {
  db::Database& d = database();
  const db::TableDef* t = d.tableDef(QStringLiteral("rphitem"));
  if (!t) return {};
  QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                    .arg(db::Database::quote(QStringLiteral("recphead")), d.qualified(*t),
                         db::Database::quote(QStringLiteral("taxtype")));
  QVariantList binds{QString::number(kind)};
  if (month) {
    sql += QStringLiteral(" AND %1 = ?").arg(db::Database::quote(QStringLiteral("monthno")));
    binds << text::rtrim(*month);
  }
  sql += QStringLiteral(" ORDER BY %1, %2")
             .arg(db::Database::quote(QStringLiteral("monthno")), db::Database::quote(QStringLiteral("line_no")));
  QList<QVariantList> rows;
  if (!d.select(sql, binds, &rows)) return {};
  QStringList out;
  for (const auto& row : rows) {
    const QString h = row.value(0).toString();
    // A track that occurs in several months or lines is offered once, at the place of its first
    // occurrence in month and line order.
    if (!out.contains(h)) out << h;
  }
  return out;
}

// The period filter is the record's end month, flushed first so that a month just typed counts.
// The text in the box is put back after the items change, even when the narrowed list does not
// hold it, and signals are blocked so that the swap does not look like a user's choice.
void RecpseqScreen::narrowTracks(ComboBox* list, int kind, bool narrow) {
  const QString keep = list->currentText();
  QString month;
  if (narrow) {
    flush();
    if (db::Cursor* r = rec()) month = r->text(QStringLiteral("erecpmoth"));
  }
  const QSignalBlocker block(list);
  list->setItems(tracks(kind, narrow ? &month : nullptr));
  list->setEditText(keep);
}

void RecpseqScreen::onNew() {
  bar()->doNew();
  // doNew() may not have led to adding; the defaults must then not be written over the record on
  // display.
  if (condFlag() != EditState::Add) return;
  db::Cursor* r = rec();
  if (counted_) {
    // Only a preview: the serial is taken at save.
    const frame::CounterResult p = purchaseSerial(frame::CounterMode::Peek, &database());
    // When the preview fails the serial is left alone; the guard in save() takes the real number
    // anyway.
    if (p.ok()) r->setValue(QStringLiteral("tradeno"), p.number);
  }
  r->setValue(QStringLiteral("machno"), st::stored(st::tillno).trimmed());
  // Mark 0 means not merged, so a new record starts with both range rows shown.
  r->setValue(QStringLiteral("rfixmark"), 0);
  r->setValue(QStringLiteral("clsmark"), 0);
  refresh();
  focusKeyField();
}

// The machine number box is display only, so this question and onNew() are where the screen sets
// it. Both sides are trimmed before they are compared, so padding alone raises no question, and
// any answer but Yes keeps the old number.
void RecpseqScreen::onEdit() {
  bar()->doEdit();
  if (condFlag() != EditState::Edit) return;
  db::Cursor* r = rec();
  const QString till = st::stored(st::tillno);
  if (till.trimmed() == r->text(QStringLiteral("machno")).trimmed()) return;
  if (frame::msgbox(QStringLiteral("Y 參數設定的機號") + till.trimmed() +
                    QStringLiteral("不同於購買序號中的機號,是否更換?")) == frame::kMsgYes) {
    r->setValue(QStringLiteral("machno"), till);
    refresh();
  }
}

// Collects the record's values for checkPurchase(), where an empty answer means they may be saved.
// range("3") reads rphead3, init3, final3 and nowcount3; this local lambda hides the member
// range(). A company that is not found counts as not per period.
bool RecpseqScreen::beforeSave() {
  db::Cursor* r = rec();
  PurchaseInput in;
  auto range = [&](const char* k) {
    const QString n = QLatin1String(k);
    return PurchaseRange{r->text(QStringLiteral("rphead") + n), r->text(QStringLiteral("init") + n),
                         r->text(QStringLiteral("final") + n), r->text(QStringLiteral("nowcount") + n)};
  };
  in.triplicate = range("3");
  in.duplicate = range("2");
  in.merged = r->integer(QStringLiteral("rfixmark")) == 1;
  in.firstMonth = r->text(QStringLiteral("brecpmoth"));
  in.endMonth = r->text(QStringLiteral("erecpmoth"));
  QString busitype;
  in.perPeriod = findCompany(r->text(QStringLiteral("titleno")), nullptr, &busitype) && busitype == QLatin1String("1");
  const QString m = checkPurchase(in);
  if (!m.isEmpty()) {
    frame::msgbox(m);
    return false;
  }
  return true;
}

// The guard does not speak itself: it notes the reason in refusal, and the message follows after
// onSave() has returned. If refusal is still None, either the save went through or something other
// than the guard stopped it, and nothing is added here.
void RecpseqScreen::save() {
  const bool adding = condFlag() == EditState::Add;
  enum class Refusal { None, Taken, Stored, Failed } refusal = Refusal::None;
  QString detail;
  if (adding)
    bar()->saveGuard = [&] {
      db::Cursor* r = rec();
      QString serial = r->text(QStringLiteral("tradeno"));
      if (counted_) {
        // Taken inside the save: a rollback gives the number back.
        const frame::CounterResult t = purchaseSerial(frame::CounterMode::Take, &database());
        if (!t.ok()) {
          refusal = Refusal::Failed;
          detail = t.detail;
          return false;
        }
        serial = t.number;
        r->setValue(QStringLiteral("tradeno"), serial);
      }
      bool stored = false;
      // The table is asked even for a counted number, since a record may already carry it. A
      // failed query is kept apart from a serial that is found, so it is not reported as a
      // duplicate.
      if (!purchaseSerialStored(database(), serial, &stored, &detail)) {
        refusal = Refusal::Failed;
        return false;
      }
      if (stored) {
        // A number found in the table is reported as existing only when it was typed. For a
        // counted one the user gets the general request to save again.
        refusal = counted_ ? Refusal::Taken : Refusal::Stored;
        return false;
      }
      return true;
    };
  onSave();
  // The lambda holds references to locals of this call, so it must be removed before save()
  // returns.
  bar()->saveGuard = nullptr;
  if (refusal == Refusal::None) return;
  // The refused save has given its number back, so the box returns to a fresh preview and does not
  // keep showing the number that was tried.
  if (counted_ && condFlag() == EditState::Add) {
    const frame::CounterResult p = purchaseSerial(frame::CounterMode::Peek, &database());
    if (p.ok()) rec()->setValue(QStringLiteral("tradeno"), p.number);
  }
  refresh();
  switch (refusal) {
    case Refusal::Stored: platformBox(this, QString::fromUtf8(kMsgSerialExists), BoxIcon::Stop); break;
    case Refusal::Failed:
      // A detail that begins with S or W is shown as it stands; any other falls through to the
      // general message, which Taken also reaches.
      if (detail.startsWith(QLatin1Char('S')) || detail.startsWith(QLatin1Char('W'))) {
        frame::msgbox(detail);
        break;
      }
      [[fallthrough]];
    default: frame::msgbox(database().withReason(QStringLiteral("S存檔不成功!請重存!")));
  }
  focusKeyField();
}

void RecpseqScreen::goToSerial(const QString& serial) {
  if (db::Cursor* r = rec()) masters::goToCode(*r, QStringLiteral("tradeno"), serial);
  refresh();
}

void RecpseqScreen::search() {
  frame::globals().ctradeno.clear();
  {
    RecpisfmtDialog dlg(this);
    if (!dlg.start()) return;
    dlg.setCondFlag(EditState::Edit);                      // its box takes typing
    // Set after start() and before exec(), so that it stands unless the OK button replaces it.
    // Closing the window by its frame runs neither button and then still reads as quitting.
    frame::globals().ctradeno = QStringLiteral("NOSHOW");  // closing the window is quitting
    dlg.exec();
  }
  // The inner block has ended, so the dialog is gone before the screen moves to another record.
  const QString chosen = frame::globals().ctradeno;
  if (chosen.startsWith(QLatin1String("NOSHOW"))) return;
  goToSerial(chosen);
}

void RecpseqScreen::browse() {
  frame::globals().ctradeno = QString(10, QLatin1Char(' '));
  QString err;
  // The window gets a cursor of its own, so scrolling in it does not move the screen's record. If
  // the table cannot be opened, the screen stays where it is.
  auto snap = db::Cursor::openTable(database(), kRec, db::Buffering::Row, &err, {}, {}, {QStringLiteral("tradeno")});
  if (!snap) return;
  const masters::BrowseSpec spec{QStringLiteral("lookrecpbrs"),
                                 QStringLiteral("發票購買設定資料瀏覽"),
                                 {{QStringLiteral("序號"), QStringLiteral("tradeno"), 10},
                                  {QStringLiteral("建檔日期"), QStringLiteral("datadate"), 12},
                                  {QStringLiteral("申報年月"), QStringLiteral("monthno"), 10},
                                  {QStringLiteral("公司代號"), QStringLiteral("titleno"), 10},
                                  companyColumn(this),
                                  {QStringLiteral("發票月份(起)"), QStringLiteral("brecpmoth"), 13},
                                  {QStringLiteral("發票月份(迄)"), QStringLiteral("erecpmoth"), 13}},
                                 {{QStringLiteral("序號"), QStringLiteral("tradeno")},
                                  {QStringLiteral("建檔日期"), QStringLiteral("datadate")},
                                  {QStringLiteral("申報年月"), QStringLiteral("monthno")},
                                  {QStringLiteral("公司代號"), QStringLiteral("titleno")}}};
  // Ownership of the cursor passes to the window; snap must not be used afterwards.
  frame::globals().ctradeno = masters::BrowseWindow::run(spec, std::move(snap), this);
  goToSerial(frame::globals().ctradeno);
}

void registerRecpseqScreens() {
  frame::ScreenRegistry::instance().registerScreen(kRec, [](const frame::ScreenArgs& args) -> QWidget* {
    auto* s = new RecpseqScreen;
    const bool ok = args ? s->start(args->pad, args->entry) : s->start();
    // A screen that fails to start is deleted here and null returned, so the caller receives
    // either a started screen or nothing.
    if (ok) return s;
    delete s;
    return nullptr;
  });
  // The name column needs the requesting screen's open company cursor. A caller without one still
  // gets the list, with blank names.
  registerPicker(QStringLiteral("seekrecpseq"), [](const PickRequest& r) {
    const SeekList seek{QStringLiteral("seekrecpseq"),
                        QStringLiteral("自動發票管理瀏覽視窗"),
                        QStringLiteral("recpseq_sv"),
                        {{QStringLiteral("序        號"), QStringLiteral("tradeno"), 10},
                         {QStringLiteral("建檔日期"), QStringLiteral("datadate"), 12},
                         {QStringLiteral("公司代號"), QStringLiteral("titleno"), 10},
                         companyColumn(r.caller),
                         {QStringLiteral("發票月份(起)"), QStringLiteral("brecpmoth"), 13},
                         {QStringLiteral("發票月份(終)"), QStringLiteral("erecpmoth"), 13}},
                        false};
    return SeekWindow::run(seek, r);
  });
  // Enters the screen under the name scr_recpseq with the window adjustments, offering the Screen
  // item only.
  masters::AdjustPart part;
  part.name = QStringLiteral("scr_recpseq");
  part.caption = QStringLiteral("調整視窗");
  part.screen = kRec;
  part.items = {masters::AdjustPart::Screen};
  masters::addAdjustParts({part});
}

}  // namespace sp::invoice
