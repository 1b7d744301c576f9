/*
 * Edits the address tree one branch at a time in a grid over an in-memory cursor. The two pickers
 * remember the codes of the chosen county and township, and these decide which parent load() reads
 * from and save() writes under. fill() replaces the grid's rows, and nothing reaches table addr
 * until save() hands them to saveAddressRows(). Only rows ticked in the update column are written.
 */
#include "masters/addresses/addresseditscreen.h"
#include "masters/addresses/addresspad.h"
#include "masters/addresses/citypicker.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <array>

#include "forms/framework/controls/support.h"
#include "forms/framework/screens/formlayout.h"
#include "forms/framework/search/pickers.h"
#include "frame/menus/screens.h"
#include "frame/messages/msgbox.h"
#include "masters/reflists/listcelldelegate.h"
#include "platform/db/cursor.h"
#include "platform/db/values.h"
#include "platform/text/big5.h"

namespace sp::masters {

using address_windows::pickFrom;

namespace {

// One name for the cursor in the workspace and for the grid bound to it; cursor(kGrid) finds the
// rows by it.
const QString kGrid = QStringLiteral("addrgrid");

}  // namespace

AddressEditScreen::AddressEditScreen(QWidget* parent)
    : forms::FormSet(QLatin1String(kName), QStringLiteral("全省地址維護處理"), parent) {}

bool AddressEditScreen::setup() {
  // Has to come before created() reads the table, so that a new store already sees the shipped
  // nodes.
  ensureAddressTree(database());
  // Holds the five columns of addr with the same widths, and tranmk for the tick. Edits stay in
  // memory, so leaving without saving changes nothing in the table.
  auto c = db::Cursor::inMemory({db::C(QStringLiteral("serno"), 5), db::C(QStringLiteral("fatherno"), 5),
                                 db::C(QStringLiteral("name"), 16), db::C(QStringLiteral("areano"), 3),
                                 db::C(QStringLiteral("type"), 4), db::N(QStringLiteral("tranmk"), 1, 0)});
  ws().adopt(std::move(c), kGrid);
  ownAlias(kGrid);
  return true;
}

void AddressEditScreen::build() {
  using forms::Field;
  using forms::SideButton;
  const QString tip = QStringLiteral("按滑鼠二下可瀏覽資料");
  forms::Section fields;
  fields.rows = {{Field::text(QStringLiteral("getcity"), QStringLiteral("縣  市"), {}).tooltip(tip).into(&countyBox_),
                  Field::text(QStringLiteral("gettown"), QStringLiteral("鄉鎮市區"), {}).tooltip(tip).into(&townBox_)}};
  forms::FormLayout form;
  form.sections = {fields};
  form.commands = {
      SideButton(QStringLiteral("loadbtn"), QStringLiteral("代入資料"), {}, {}, [this] { load(); }).into(&loadBtn_),
      SideButton(QStringLiteral("savebtn"), QStringLiteral("存檔"), {}, {}, [this] { save(); }).into(&saveBtn_),
      SideButton(QStringLiteral("closebtn"), QStringLiteral("離開"), {}, {}, [this] { release(); }).into(&closeBtn_)};
  forms::FormBuilder(this).build(form);
  // The double-clicks and the disabled button can be set only now, because the pointers are filled
  // by into() during the build.
  countyBox_->box()->onDoubleClick = [this] { pickCounty(); };
  townBox_->box()->onDoubleClick = [this] { pickTownship(); };
  // The rows shown at the start are chosen by level code and need not share a parent. Saving is
  // opened by load(), once the grid holds the children of one parent.
  saveBtn_->setEnabled(false);
  addNotes();
  makeGrid();
  status_ = new QLabel(this);
  status_->setObjectName(QStringLiteral("status"));
  body()->addWidget(status_);
  resize(640, 520);
}

void AddressEditScreen::addNotes() {
  const char* notes[] = {"代入資料說明：1.當[縣市][鄉鎮市區]空白,則代入[縣市]。",
                         "2.當[縣市]有輸入,而[鄉鎮市區]空白,則代入此[縣市]項下的[鄉鎮市區]。",
                         "3.當[縣市]及[鄉鎮市區]皆有輸入,則代入此[縣市]及[鄉鎮市區]項下的[路村街]。",
                         "[刪除請將名稱清除為空白] [資料異動須將更新打V] [新增一筆使用向下鍵] "};
  for (const char* n : notes) {
    auto* l = new QLabel(QString::fromUtf8(n), this);
    l->setStyleSheet(QStringLiteral("color: #0000a0"));
    body()->addWidget(l);
  }
}

void AddressEditScreen::makeGrid() {
  grid_ = new forms::LineGrid(kGrid, this);
  grid_->setObjectName(QStringLiteral("xbrowse1"));
  grid_->browMark = QStringLiteral("00111");
  grid_->setColumns({{QStringLiteral("序號"), QStringLiteral("serno"), 7},
                     {QStringLiteral("上層代號"), QStringLiteral("fatherno"), 9},
                     {QStringLiteral("名稱"), QStringLiteral("name"), 20},
                     {QStringLiteral("區域號碼"), QStringLiteral("areano"), 9},
                     {QStringLiteral("更新"), QStringLiteral("tranmk"), 5}});
  // Column 4, counted from zero, is tranmk and is shown as a check box. The number must change if
  // columns are added or moved before it.
  grid_->grid()->setItemDelegateForColumn(4, new ListCellDelegate(CellKind::Check, grid_->grid()));
  // Not needed here: as the notes tell the user, a node is deleted by clearing its name and a new
  // row comes from the down key.
  for (auto* b : {grid_->insertButton(), grid_->deleteButton(), grid_->copyButton()}) b->hide();
  body()->addWidget(grid_, 1);
}

void AddressEditScreen::created() {
  setCondFlag(forms::EditState::Edit);  // the whole time it is open
  // At the start: the nodes of level code "9".
  QString err;
  auto nine =
      db::Cursor::openByKey(database(), QStringLiteral("addr"), QStringLiteral("type"), QStringLiteral("9"), &err);
  QList<AddressNode> nodes;
  // If the open fails the list stays empty and the screen starts with an empty grid.
  if (nine) {
    nine->setOrder({QStringLiteral("serno")});
    for (bool ok = nine->first(); ok; ok = nine->next())
      nodes.append({nine->text(QStringLiteral("serno")), nine->text(QStringLiteral("fatherno")),
                    nine->text(QStringLiteral("name")), nine->text(QStringLiteral("areano")),
                    nine->text(QStringLiteral("type"))});
  }
  fill(nodes);
}

void AddressEditScreen::fill(const QList<AddressNode>& nodes) {
  db::Cursor* c = cursor(kGrid);
  // The row state is read before remove(). An appended row drops out of the buffer and the next
  // one takes its place, so calling next() would skip a row; any other row is only marked and has
  // to be stepped over.
  for (c->first(); !c->eof();) {
    const bool appended = c->state() == db::RowState::Appended;
    c->remove();
    if (!appended) c->next();
  }
  // Settles the removals before the new rows are added, so the old ones are not left pending among
  // them.
  c->accept();
  for (const AddressNode& n : nodes) {
    c->append();
    c->setValue(QStringLiteral("serno"), n.serno);
    c->setValue(QStringLiteral("fatherno"), n.fatherno);
    c->setValue(QStringLiteral("name"), n.name);
    c->setValue(QStringLiteral("areano"), n.areano);
    c->setValue(QStringLiteral("type"), n.type);
    // Loaded rows start without a tick, so saving at once would write none of them.
    c->setValue(QStringLiteral("tranmk"), 0);
  }
  c->first();
  grid_->refreshFromData();
}

QString AddressEditScreen::pick(const QString& parent) { return pickFrom(this, parent); }

void AddressEditScreen::pickCounty() {
  const QString answer = pick(QString());
  // Leaving the picker without a choice keeps the earlier name and code; the focus still moves on
  // to the township.
  if (!forms::isNoShow(answer)) {
    const AddressNode n = parseAddressPick(answer);
    countyBox_->box()->setText(n.name);
    // The box shows the name, while the code kept here is what addressLevelParent() receives
    // later.
    county_ = n.serno;
  }
  townBox_->box()->setFocus();
  // The cursor is put at the end of any text already in the box.
  townBox_->box()->setCursorPosition(int(townBox_->box()->text().size()));
}

void AddressEditScreen::pickTownship() {
  // The county's code is the parent here, so the picker lists the townships below it.
  const QString answer = pick(county_);
  if (!forms::isNoShow(answer)) {
    const AddressNode n = parseAddressPick(answer);
    townBox_->box()->setText(n.name);
    township_ = n.serno;
  }
  townBox_->box()->setFocus();
  townBox_->box()->setCursorPosition(int(townBox_->box()->text().size()));
}

void AddressEditScreen::load() {
  QList<AddressNode> nodes;
  QString err;
  // The township code goes before the county code, and with both blank the top level is read. A
  // failed read is only logged and the grid keeps its rows.
  if (!addressChildren(database(), addressLevelParent(county_, township_), &nodes, &err)) {
    qWarning("addr: %s", qPrintable(err));
    return;
  }
  // With no children the grid and the save button stay as they were; fill() is not reached.
  if (nodes.isEmpty()) {
    frame::msgbox(QStringLiteral("W無此期間資料"));
    countyBox_->box()->setFocus();
    return;
  }
  fill(nodes);
  saveBtn_->setEnabled(true);
}

void AddressEditScreen::save() {
  // Brings edits still held by the grid into the cursor, since the loop below reads only the
  // cursor.
  grid_->flushToData();
  db::Cursor* c = cursor(kGrid);
  QList<AddressEditRow> rows;
  for (bool ok = c->first(); ok; ok = c->next()) {
    AddressEditRow r;
    r.node = {c->text(QStringLiteral("serno")), c->text(QStringLiteral("fatherno")), c->text(QStringLiteral("name")),
              c->text(QStringLiteral("areano")), c->text(QStringLiteral("type"))};
    // Rows without a tick are passed along as well; saveAddressRows() skips them.
    r.ticked = c->num(QStringLiteral("tranmk")) == db::Decimal(1);
    rows.append(r);
  }
  status_->setText(QStringLiteral("存檔中,請稍候!!!!"));
  // setText() only schedules painting, and the save below blocks the event loop. Without this the
  // notice would not appear before the work is done.
  status_->repaint();
  // New rows go under the parent given by the codes remembered now; the fatherno shown in the grid
  // is not used for them.
  const AddressSaveResult r = saveAddressRows(database(), addressLevelParent(county_, township_), rows);
  status_->clear();
  if (!r.ok) {
    if (!r.error.isEmpty()) qWarning("addr save: %s", qPrintable(r.error));
    frame::msgbox(database().withReason(QStringLiteral("S存檔不成功,請重存!")));
    // The rows and their ticks are still in the cursor, so the user can correct them and save
    // again.
    c->first();
    grid_->refreshFromData();
    return;
  }
  if (frame::msgbox(QStringLiteral("Y存檔完成,是否繼續")) == frame::kMsgYes) {
    // To continue, the grid is emptied and saving closed until the next load(), which also brings
    // in the codes given to new nodes. Any other answer closes the screen.
    fill({});
    saveBtn_->setEnabled(false);
    return;
  }
  release();
}

}  // namespace sp::masters
