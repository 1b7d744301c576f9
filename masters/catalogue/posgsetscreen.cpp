/*
 * Edits one catalogue page per record: a key field, two text fields and a block of goods key
 * fields, each bound directly to a column of posgset. build also points the bar's seek and the
 * navigator's browse at this class, where search and browse each run a modal window and pass its
 * code to showCode. registerPosgsetWindows registers the picker under the name that pageLookup
 * puts into showForm, so the two names must stay equal.
 */
#include "masters/catalogue/posgsetscreen.h"

#include "forms/framework/screens/formlayout.h"
#include "forms/framework/search/pickers.h"
#include "masters/browsewindow.h"
#include "masters/codedialog.h"
#include "masters/masterdialogs.h"
#include "platform/db/cursor.h"

namespace sp::masters {

using namespace sp::forms;

namespace {

// mainKey is true for the screen's own key box and false for the search dialog, which only looks a
// page up.
KeyLookup pageLookup(bool mainKey) {
  KeyLookup lk;
  lk.showForm = QStringLiteral("seekposgset");
  lk.showSelect = QStringLiteral("posgset");
  lk.showOrder = QStringLiteral("posgsetn");
  lk.showKey = QStringLiteral("thno");
  lk.mainKey = mainKey;
  return lk;
}

KeyLookup goodsLookup() {
  KeyLookup lk;
  lk.showForm = QStringLiteral("seekgood");
  lk.showSelect = QStringLiteral("goods");
  lk.showOrder = QStringLiteral("goodn");
  lk.showKey = QStringLiteral("goodno");
  return lk;
}

const QList<GridColumn> kPageColumns = {{QStringLiteral("設定編號"), QStringLiteral("thno"), 10},
                                        {QStringLiteral("設定名稱"), QStringLiteral("thname"), 20},
                                        {QStringLiteral("排序"), QStringLiteral("tindex"), 6}};

}  // namespace

PosgsetScreen::PosgsetScreen(QWidget* parent)
    : RecordScreen(QLatin1String(kName), QStringLiteral("商品目錄設定"), parent, Data::Shared) {}

bool PosgsetScreen::setup() { return header(QStringLiteral("posgset"), QStringLiteral("thno")) != nullptr; }

void PosgsetScreen::build() {
  // A bare name gets the table in front, so goodno8 becomes posgset.goodno8; a name that already
  // has a dot is kept.
  auto field = [](const QString& f) { return f.contains(QLatin1Char('.')) ? f : QStringLiteral("posgset.") + f; };
  Section fields;
  fields.rows = {
      {Field::key(QStringLiteral("fgetkey1"), QStringLiteral("設定編號"), field(QStringLiteral("thno")),
                  pageLookup(true))
           .into(&code_),
       Field::text(QStringLiteral("getkey1"), QStringLiteral("設定名稱"), field(QStringLiteral("thname"))).spans(2),
       Field::text(QStringLiteral("getkey2"), QStringLiteral("排\u3000\u3000序"), field(QStringLiteral("tindex")))}};
  // The catalogue's pages as rows of goods codes.
  for (int r = 1; r <= kCatalogRows; ++r) {
    Row row;
    for (int c = 1; c <= kCatalogColumns; ++c) {
      const int n = catalogSlot(r, c);
      // fgetkey1 is the page's code box, so slot n is named fgetkey(n + 1): slot 1 is fgetkey2 and
      // slot 30 is fgetkey31. The array counts from 0, hence n - 1.
      row << Field::key(QStringLiteral("fgetkey%1").arg(n + 1), catalogSlotCaption(r, c), field(catalogSlotField(n)),
                        goodsLookup(), 12)
                 .into(&slots_[n - 1]);
    }
    fields.rows << row;
  }
  FormLayout form;
  form.sections = {fields};
  form.helpBar = true;
  // Hidden before the builder measures the form with its bars.
  bar()->button(RecordBar::Print)->hideForGood();
  FormBuilder(this).build(form);
  // code_ is set by the builder through into(), so this has to follow build().
  setKeyInput(code_->box());
  bar()->seekOperation = [this] { search(); };
  navigator()->browseAction = [this] { browse(); };
}

KeyField* PosgsetScreen::slotField(int row, int column) const {
  const int n = catalogSlot(row, column);
  // Outside the page the slot is 0, which would index slots_ at -1; the caller gets null instead.
  return n ? slots_[n - 1] : nullptr;
}

// Moves the screen's own cursor and then redisplays, so the fields follow the row it lands on.
void PosgsetScreen::showCode(const QString& code) {
  db::Cursor* c = cursor(QStringLiteral("posgset"));
  if (!c) return;
  goToCode(*c, QStringLiteral("thno"), code);
  refresh();
}

void PosgsetScreen::search() {
  CodeDialogSpec spec{QStringLiteral("posgsetsfmt"), QStringLiteral("商品目錄設定查詢視窗"), QStringLiteral("設定編號"),
                      pageLookup(false), false};
  const auto code = CodeDialog::run(spec, this);
  showCode(code.value_or(QString()));  // cancelled: the empty text, the first page
}

void PosgsetScreen::browse() {
  // A snapshot of every page as it is stored now.
  QString err;
  auto snap = db::Cursor::openTable(database(), QStringLiteral("posgset"), db::Buffering::Row, &err);
  // Without a snapshot no window opens and the screen stays on its record.
  if (!snap) return;
  // The window opens sorted by the first entry of the sort list, here thno. The sort fields are
  // all shown as columns too, so each choice has a header to colour.
  BrowseSpec spec{QStringLiteral("lookposgsetbrs"),
                  QStringLiteral("商品目錄設定資料瀏覽"),
                  kPageColumns,
                  {{QStringLiteral("設定編號"), QStringLiteral("thno")},
                   {QStringLiteral("設定名稱"), QStringLiteral("thname")},
                   {QStringLiteral("排序"), QStringLiteral("tindex")}}};
  // Quitting answers a blank code, and that is passed on as well, so the screen is positioned and
  // refreshed even then.
  showCode(BrowseWindow::run(spec, std::move(snap), this));
}

void registerPosgsetWindows() {
  const SeekList seek{QStringLiteral("seekposgset"), QStringLiteral("商品目錄查詢視窗"), QStringLiteral("posgset_sv"),
                      kPageColumns, false};
  // The lambda holds its own copy of seek, because the local is gone by the time the picker is
  // called.
  registerPicker(seek.name, [seek](const PickRequest& r) { return SeekWindow::run(seek, r); });
}

}  // namespace sp::masters
