/*
 * Edits a combo: a header row in bom_v and its component lines in bitem_v, with names and units
 * looked up in goods. A cell edit passes codeAccepted and then enterCell, which writes the line,
 * fills it after a quantity and rolls the cost up into the header. copyFrom and bulkAdd write
 * through the same line cursor, and beforeSave has the last word before the rows are stored.
 * search and browse end in moveTo, which rereads the header before positioning it. Texts painted
 * in the grid come from a cache that lives until the next refresh.
 */
#include "masters/combos/bomscreen.h"

#include <QBoxLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QMetaProperty>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>

#include "forms/framework/controls/support.h"
#include "forms/framework/screens/formlayout.h"
#include "forms/framework/search/pickers.h"
#include "forms/framework/search/seekwindow.h"
#include "frame/menus/screens.h"
#include "frame/messages/msgbox.h"
#include "frame/procedures/format.h"
#include "frame/settings/decimals.h"
#include "frame/settings/globals.h"
#include "masters/browsewindow.h"
#include "masters/codecelldelegate.h"
#include "masters/codedialog.h"
#include "masters/combos/combos.h"
#include "masters/combos/pbomscreen.h"
#include "masters/goods/bulk/bulkgoods.h"
#include "masters/goods/bulk/bulkgoodsselection.h"
#include "masters/goods/bulk/ogoodadd.h"
#include "masters/masterdialogs.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/db/values.h"
#include "platform/text/big5.h"

namespace sp::masters {

using namespace sp::forms;
using frame::Figure;

namespace {

constexpr int kCodeWidth = 20;

// The screen's own key box opens the goods picker, in keeping with codeLeft and beforeSave, which
// take only a goods code for a new combo. The search and copy dialogs open seekbom instead, the
// picker registered at the end of this file.
KeyLookup comboLookup(bool mainKey) {
  KeyLookup lk;
  lk.showForm = mainKey ? QStringLiteral("seekgood") : QStringLiteral("seekbom");
  lk.showSelect = QStringLiteral("bom");
  lk.showOrder = QStringLiteral("bomn");
  lk.showKey = QStringLiteral("prodno");
  lk.mainKey = mainKey;
  return lk;
}

struct GoodsInfo {
  bool found = false;
  QString label, unit, name;
};

// A blank code, a failed open and a code without a row all come back with found false and empty
// texts, so callers can put the texts on screen without a test.
GoodsInfo goodsInfo(db::Database& db, const QString& code) {
  GoodsInfo g;
  if (code.trimmed().isEmpty()) return g;
  QString err;
  auto c = db::Cursor::openByKey(db, QStringLiteral("goods"), QStringLiteral("goodno"), code, &err);
  if (!c || !c->first()) return g;
  g.found = true;
  g.name = c->text(QStringLiteral("goodname")).trimmed();
  // The parts are joined without separators: name "Pen", spec "Blue", an empty model and size "M"
  // give "PenBlueM".
  g.label = g.name + c->text(QStringLiteral("spec")).trimmed() + c->text(QStringLiteral("model")).trimmed() +
            c->text(QStringLiteral("size1")).trimmed();
  g.unit = c->text(QStringLiteral("unit")).trimmed();
  return g;
}

}  // namespace

BomScreen::BomScreen(QWidget* parent) : RecordScreen(QLatin1String(kName), QStringLiteral("貨品組立管理系統"), parent) {
  // Read back in beforeSave, where it is passed to prepareComboSave.
  declareProperty(QStringLiteral("pbindname"), false);
}

db::Cursor* BomScreen::head() const { return cursor(QStringLiteral("bom_v")); }
db::Cursor* BomScreen::items() const { return cursor(QStringLiteral("bitem_v")); }

bool BomScreen::setup() {
  // The lines are opened only once the header is there; if either fails, setup fails.
  return header(QStringLiteral("bom_v"), QStringLiteral("prodno")) &&
         lines(QStringLiteral("bitem_v"), QStringLiteral("prodno"), QStringLiteral("goodno"));
}

void BomScreen::build() {
  FormLayout form;
  form.sections = {headerFields()};
  form.commands = bulkAndCopyButtons([this] { bulkAdd(); }, &bulk_, [this] { copyFrom(); }, &copy_);
  form.helpBar = true;
  // The order of these steps matters: build() sets the field and button pointers, buildLines
  // places the grid between lastRemark_ and the two buttons, and connectSteps connects signals of
  // the finished controls.
  FormBuilder(this).build(form);
  unit_->setAccessibleName(QStringLiteral("單位"));
  unit_->setMinimumWidth(fontMetrics().averageCharWidth() * 6);
  buildLines();
  connectSteps();
}

Section BomScreen::headerFields() {
  auto bomField = [](const char* fld) { return QStringLiteral("bom_v.") + QLatin1String(fld); };
  Section fields;
  fields.rows = {
      {Field::key(QStringLiteral("fgetkey1"), QStringLiteral("成品代號"), bomField("prodno"), comboLookup(true), 22)
           .into(&code_),
       Field::text(QStringLiteral("getkey1"), QStringLiteral("成品名稱"), {}, 40)
           .shownOnly()
           .spans(2)
           .into(&goodsName_)},
      {Field::text(QStringLiteral("getkey2"), QStringLiteral("建檔日期"), bomField("datadate"), 10)
           .todayWhenEmpty()
           .into(&date_)
           .button(SideButton(QStringLiteral("Command3"), QStringLiteral("萬年曆"))
                       .actingIn(ActsIn::Input)
                       .into(&calendar_)),
       Field::text(QStringLiteral("getkey3"), QStringLiteral("基本單位"), bomField("stdqty"))
           .as(Figure::Quantity)
           .with(Field::note(QStringLiteral("/"), QStringLiteral("slash")))
           .with(Field::note(QString(), QStringLiteral("Label2")).into(&unit_)),
       Field::text(QStringLiteral("getkey4"), QStringLiteral("總計成本"), bomField("tcost"))
           .as(Figure::Price)
           .into(&cost_)},
      {Field::remark(QStringLiteral("textget1"), QStringLiteral("備  註"), bomField("rem"), 2).withPhrase().spans(3)},
      {Field::remark(QStringLiteral("textget2"), QStringLiteral("附    註"), bomField("rem2"), 2)
           .withPhrase()
           .spans(3)
           .into(&lastRemark_)},
  };
  return fields;
}

// The component lines, between the fields and the button row; the focus keeps that order too.
void BomScreen::buildLines() {
  // enterCell and codeAccepted compare column numbers with GoodsCode, Quantity, UnitCost and
  // Material, so moving a column here means changing those as well. The two computed columns take
  // the label and the unit from goodsColumns.
  grid_ = grid(
      QStringLiteral("xbrowse1"), QStringLiteral("bitem_v"),
      {{QStringLiteral("貨 品 代 號"), QStringLiteral("goodno"), 16},
       GridColumn(
           QStringLiteral("貨品名稱/規格/廠牌/型別"),
           [this](const db::Cursor& c) { return QVariant(goodsColumns(c.text(QStringLiteral("goodno"))).value(0)); },
           30),
       GridColumn(QStringLiteral("標準用量"), QStringLiteral("bomqty"), 12).as(Figure::Combo),
       GridColumn(
           QStringLiteral("單位"),
           [this](const db::Cursor& c) { return QVariant(goodsColumns(c.text(QStringLiteral("goodno"))).value(1)); },
           6),
       GridColumn(QStringLiteral("單位成本"), QStringLiteral("unitcost"), 12).as(Figure::Price),
       {QStringLiteral("說明"), QStringLiteral("desc2"), 20},
       {QStringLiteral("原料代號"), QStringLiteral("mgoodno"), 16},
       GridColumn(QStringLiteral("原料用量"), QStringLiteral("mbomqty"), 10).as(Figure::Combo)},
      QStringLiteral("10101111"));
  // The view does not own a delegate set on it; CodeCellDelegate makes itself a child of the view
  // and is deleted with it.
  grid_->grid()->setItemDelegate(new CodeCellDelegate(
      this, grid_->grid(), [this](int column, const QString& text) { return codeAccepted(column, text); },
      [this](int row, int column, const QString& text) { return enterCell(row, column, text); }));
  placeLinesBeforeButtons(*this, grid_, lastRemark_, copy_, bulk_);
}

void BomScreen::connectSteps() {
  connect(calendar_, &QPushButton::clicked, this, [this] { pickCalendar(date_->box(), QStringLiteral("zqcalendar")); });
  connect(code_->box(), &QLineEdit::editingFinished, this, [this] { codeLeft(); });
  connect(this, &FormSet::refreshed, this, [this] {
    // Dropping the cache here is what lets a name or unit changed in goods appear in the grid
    // after a redisplay.
    goodsCache_.clear();
    showGoods();
  });
  bar()->seekOperation = [this] { search(); };
  bar()->printOperation = [this] { printList(); };
  navigator()->browseAction = [this] { browse(); };
  bar()->setHandler(RecordBar::Save, [this] {
    // After the save the line cursor is put on its first row and the grid reads the lines again,
    // as onUndo does after an undo.
    onSave();
    if (db::Cursor* l = items()) l->first();
    grid_->refreshFromData();
  });
}

void BomScreen::showGoods() {
  db::Cursor* h = head();
  // With no header row the code is blank, and goodsInfo then returns empty texts that clear the
  // name and the unit.
  const QString code = h && !h->eof() ? h->text(QStringLiteral("prodno")) : QString();
  const GoodsInfo g = goodsInfo(database(), code);
  goodsName_->setText(g.name);
  unit_->setText(g.unit);
}

void BomScreen::codeLeft() {
  // Only a new record needs this, since its name and unit are not yet on screen; for a stored one
  // the refreshed signal shows them.
  if (condFlag() != EditState::Add) return;
  const QString code = code_->box()->text();
  if (code.trimmed().isEmpty()) return;
  // The framework's check refused a code that is already a combo; a code that is no goods
  // code keeps the focus without a message.
  const GoodsInfo g = goodsInfo(database(), code);
  if (!g.found) {
    goodsName_->clear();
    unit_->clear();
    code_->box()->setFocus();
    return;
  }
  goodsName_->setText(g.name);
  unit_->setText(g.unit);
}

void BomScreen::onNew() {
  bar()->doNew();
  showGoods();
}

void BomScreen::onUndo() {
  bar()->doUndo();
  if (db::Cursor* l = items()) l->first();
  grid_->refreshFromData();
}

// Writes one typed value into a line and brings the dependent figures up to date. It answers
// false, and the delegate then skips the repaint, when input is closed, the row does not exist,
// the code is refused or the model rejects the value.
bool BomScreen::enterCell(int row, int column, const QString& typed) {
  db::Cursor* l = items();
  if (!l || !inputOpen(condFlag()) || !l->go(row)) return false;
  // The delegate has already made this check; repeating it gives a direct call the same refusal
  // and message.
  if (!codeAccepted(column, typed)) {
    platformBox(this, QStringLiteral("此資料不在檔內"), BoxIcon::Stop);
    return false;
  }
  const QModelIndex idx = grid_->model()->index(row, column);
  if (!grid_->model()->setData(idx, typed, Qt::EditRole)) return false;
  // All steps share the one line cursor, so it is put back on the edited row before the line is
  // filled and again at the end, wherever the model or the roll-up left it.
  l->go(row);
  if (column == Quantity) fillComboLine(*l, database());
  // The total comes after fillComboLine, so that it is taken from the line as filled. A changed
  // unit cost skips the filling and only renews the total.
  if (column == Quantity || column == UnitCost) rollUp();
  l->go(row);
  return true;
}

QStringList BomScreen::goodsColumns(const QString& code) const {
  // The grid paints often; the goods are read once per code until the next redisplay.
  const QString key = db::keyText(code, kCodeWidth);
  auto it = goodsCache_.constFind(key);
  if (it != goodsCache_.constEnd()) return *it;
  const GoodsInfo g = goodsInfo(database(), key);
  // Codes not found in goods are cached too, as two empty texts, so repeated painting does not
  // query them again. The order of the list is fixed: callers take the label at 0 and the unit at
  // 1.
  return *goodsCache_.insert(key, {g.label, g.unit});
}

bool BomScreen::codeAccepted(int column, const QString& typed) const {
  // Only the goods and material columns hold codes, and a blank is accepted in both, so a code can
  // be cleared. The lookup goes to goods directly, since the cache does not record whether a code
  // was found.
  if (column != GoodsCode && column != Material) return true;
  return typed.trimmed().isEmpty() || goodsInfo(database(), typed).found;
}

void BomScreen::rollUp() {
  db::Cursor* h = head();
  db::Cursor* l = items();
  if (!h || !l || h->eof()) return;
  // The cost is computed with the number of price decimals from the settings, written to the
  // header row and then shown again in its box.
  const int dec = frame::Decimals::fromSettings().price;
  h->setValue(QStringLiteral("tcost"), comboCost(*l, dec));
  cost_->box()->refreshFromData();
}

bool BomScreen::beforeSave() {
  db::Cursor* h = head();
  db::Cursor* l = items();
  if (!h || !l) return false;
  const QString code = h->text(QStringLiteral("prodno"));
  // codeLeft only moves the focus back, so this is the check that keeps a new combo with an
  // unknown code from being saved. Records already stored are not tested again.
  if (condFlag() == EditState::Add && !goodsInfo(database(), code).found) {
    code_->box()->setFocus();  // a combo is a goods code
    return false;
  }
  QString remark;
  // The remark is replaced only when prepareComboSave answers true; the save goes ahead either
  // way.
  if (prepareComboSave(*l, code, database(), &remark, prop(QStringLiteral("pbindname")).toBool()))
    h->setValue(QStringLiteral("rem"), QVariant(remark));
  return true;
}

void BomScreen::moveTo(const QString& code) {
  db::Cursor* h = head();
  if (!h) return;
  // Requeried first, so that goToCode looks among the rows as they are stored now. The navigator
  // and the display follow only once the header is on its row.
  h->requery();
  goToCode(*h, QStringLiteral("prodno"), code);
  navigator()->followHeader();
  refresh();
}

void BomScreen::copyFrom() {
  db::Cursor* h = head();
  db::Cursor* l = items();
  if (!h || !l || !inputOpen(condFlag())) return;
  flush();
  if (h->text(QStringLiteral("prodno")).trimmed().isEmpty()) {
    frame::msgbox(QStringLiteral("S請先輸入成品代號"));
    return;
  }
  CodeDialogSpec spec{QStringLiteral("bomcopy"), QStringLiteral("成品組立複製視窗"), QStringLiteral("成品代號"),
                      comboLookup(false), true};
  const auto answer = CodeDialog::run(spec, this);
  // Quitting, an empty box and the no-show marker all end the copy with the combo untouched.
  if (!answer || answer->trimmed().isEmpty() || isNoShow(*answer)) return;
  const QString from = text::big5Pad(db::keyText(*answer, kCodeWidth), kCodeWidth);
  QString err;
  auto src = db::Cursor::openByKey(database(), QStringLiteral("bom"), QStringLiteral("prodno"), from, &err);
  // The source has to exist before anything is changed; the old lines are removed only further
  // down.
  if (!src || !src->first()) return;
  // The creation date is set from xtoday rather than copied, while the quantity, cost and remark
  // come from the source. The header's own prodno stays as typed.
  h->setValue(QStringLiteral("datadate"), QVariant(frame::globals().xtoday));
  h->setValue(QStringLiteral("stdqty"), src->value(QStringLiteral("stdqty")));
  h->setValue(QStringLiteral("tcost"), src->value(QStringLiteral("tcost")));
  h->setValue(QStringLiteral("rem"), src->value(QStringLiteral("rem")));
  // Removes the first line until none is left, starting again from first() each time instead of
  // stepping on from a removed row. Three lines take three rounds, and the count of 0 ends the
  // loop.
  for (bool more = l->first(); more; more = l->first()) {
    l->remove();
    if (l->count() == 0) break;
  }
  auto lines = db::Cursor::openByKey(database(), QStringLiteral("bitem"), QStringLiteral("prodno"), from, &err);
  // Sorted by line_no, so the lines are appended in the source's own sequence.
  if (lines) lines->setOrder({QStringLiteral("line_no")});
  for (bool more = lines && lines->first(); more; more = lines->next()) {
    l->append();
    for (int i = 0; i < lines->columnCount(); ++i) {
      // Columns are matched by name, and those the line view does not have are skipped. prodno is
      // among the copied ones, so the new lines carry the source's code at this point; beforeSave
      // hands the header's code to prepareComboSave.
      const int ci = l->columnIndex(lines->column(i).name);
      if (ci >= 0) l->setValue(ci, lines->value(i));
    }
  }
  l->first();
  refresh();
}

void BomScreen::bulkAdd() {
  db::Cursor* l = items();
  if (!l || !inputOpen(condFlag())) return;
  flush();
  const QStringList codes = askBulkGoods(this);
  // No goods chosen means no change to the lines and no redraw.
  if (codes.isEmpty()) return;
  appendGoodsLines(database(), *l, codes,
                   {{QStringLiteral("supno"), QStringLiteral("supno")},
                    {QStringLiteral("mgoodno"), QStringLiteral("mgoodno")},
                    {QStringLiteral("lminqty"), QStringLiteral("lminqty")}},
                   BulkGoodsSelection::addLines());
  grid_->refreshFromData();
}

void BomScreen::search() {
  CodeDialogSpec spec{QStringLiteral("bomsfmt"), QStringLiteral("貨品組立資料查詢"), QStringLiteral("成品代號"),
                      comboLookup(false), true};
  const auto answer = CodeDialog::run(spec, this);
  // Only quitting stops here; an empty text after OK goes on to the lookup.
  if (!answer) return;  // NOSHOW
  const QString code = text::big5Pad(db::keyText(*answer, kCodeWidth), kCodeWidth);
  QString err;
  auto found = db::Cursor::openByKey(database(), QStringLiteral("bom"), QStringLiteral("prodno"), code, &err);
  // The test reads bom itself rather than the header cursor. After the message moveTo still runs,
  // so the header is reread and the screen refreshed for an unknown code too.
  if (!found || !found->first()) frame::msgbox(QStringLiteral("W資料不在檔內"));
  moveTo(code);
}

void BomScreen::browse() {
  const db::ViewDef* v = db::Registry::instance().view(QStringLiteral("bom_v"));
  if (!v) return;
  QString err;
  // The callback answers "no value" to whatever parameter the view asks for, so nothing from the
  // current screen restricts the list.
  auto snap = db::Cursor::openView(
      database(), *v, [](const QString&) { return std::optional<QVariant>(); }, db::Buffering::Row, &err);
  if (!snap) return;
  // Only the first 100 characters are shown: a remark of 120 loses its last 20 in the list, not in
  // the table.
  auto remark = [](const db::Cursor& c) { return QVariant(c.text(QStringLiteral("rem")).left(100)); };
  BrowseSpec spec{QStringLiteral("lookbombrs"),
                  QStringLiteral("貨品組立資料瀏覽"),
                  {{QStringLiteral("成品代號"), QStringLiteral("prodno"), 16},
                   {QStringLiteral("成  品  名  稱"), QStringLiteral("goodname"), 30},
                   GridColumn(QStringLiteral("基本單位"), QStringLiteral("stdqty"), 10).as(Figure::Quantity),
                   {QStringLiteral("單位"), QStringLiteral("unit"), 6},
                   GridColumn(QStringLiteral("總計成本"), QStringLiteral("tcost"), 12).as(Figure::Price),
                   GridColumn(QStringLiteral("備 註"), remark, 24),
                   {QStringLiteral("建檔日期"), QStringLiteral("datadate"), 10}},
                  {{QStringLiteral("成品代號"), QStringLiteral("prodno")},
                   {QStringLiteral("成品名稱"), QStringLiteral("goodname")}}};
  const QString code = BrowseWindow::run(spec, std::move(snap), this);
  // A blank code means the window was left without a choice, and the screen then stays where it is
  // without a requery.
  if (!code.isEmpty()) moveTo(code);
}

void BomScreen::printList() {
  db::Cursor* h = head();
  // Without a current combo the list opens with an empty code.
  openComboList(h && !h->eof() ? h->text(QStringLiteral("prodno")) : QString(), this);
}

void registerBomWindows() {
  const SeekList seek{QStringLiteral("seekbom"),
                      QStringLiteral("成品查詢視窗"),
                      QStringLiteral("bom_sv"),
                      {{QStringLiteral("成品代號"), QStringLiteral("prodno"), 16},
                       {QStringLiteral("成品名稱"), QStringLiteral("goodname"), 30},
                       {QStringLiteral("單位"), QStringLiteral("unit"), 6},
                       GridColumn(QStringLiteral("目前庫存量"), QStringLiteral("quantity"), 12).as(Figure::Quantity)},
                      false};
  // The registered name has to match the one comboLookup(false) puts into showForm, or the
  // dialogs' key fields would ask for a picker that is not there.
  registerPicker(seek.name, [seek](const PickRequest& r) { return SeekWindow::run(seek, r); });
}

}  // namespace sp::masters
