#include "masters/addresses/addressscreens.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <array>

#include "forms/framework/formlayout.h"
#include "forms/framework/pickers.h"
#include "forms/framework/support.h"
#include "frame/menus/screens.h"
#include "frame/messages/msgbox.h"
#include "masters/reflists/listcelldelegate.h"
#include "platform/db/cursor.h"
#include "platform/db/values.h"
#include "platform/text/big5.h"

namespace sp::masters {

namespace {

const QString kLevelList = QStringLiteral("addr_sv");
const QString kGrid = QStringLiteral("addrgrid");

// Fills the scratch list addr_sv of `f` with the children of `parent` and asks seekcity1.
QString pickFrom(forms::FormSet* f, const QString& parent) {
  QString err;
  auto c = db::Cursor::openByKey(f->database(), QStringLiteral("addr"), QStringLiteral("fatherno"), parent, &err);
  if (!c) {
    qWarning("addr: %s", qPrintable(err));
    return QString::fromLatin1(forms::kNoShow);
  }
  c->setOrder({QStringLiteral("serno")});
  c->first();
  f->ws().adopt(std::move(c), kLevelList);
  f->ownAlias(kLevelList);
  forms::PickRequest r;
  r.caller = f;
  const auto answer = forms::openPicker(QStringLiteral("seekcity1"), r);
  f->ws().close(kLevelList);
  return answer ? answer->toString() : QString::fromLatin1(forms::kNoShow);
}

}  // namespace

QString appendToAddress(const QString& field, const QString& padText, int width) {
  return text::big5Left(field.trimmed() + padText, width);
}

// ---- seekcity1

CityPicker::CityPicker(forms::FormSet* caller)
    : forms::FormSet(QStringLiteral("seekcity1"), QStringLiteral("縣市資料瀏覽"), caller), caller_(caller) {
  setModal(true);
}

void CityPicker::build() {
  grid_ = new forms::PickGrid(this);
  grid_->setObjectName(QStringLiteral("showgrid1"));
  const QString alias = caller_ && !caller_->selectedAlias().isEmpty() ? caller_->selectedAlias() : kLevelList;
  grid_->setSource([this, alias] { return cursor(alias); }, {{QStringLiteral("縣市名稱"), QStringLiteral("name"), 20},
                                                             {QStringLiteral("編號"), QStringLiteral("serno"), 9}});
  grid_->okButton()->setAccessibleName(QStringLiteral("確定"));
  grid_->quitButton()->setAccessibleName(QStringLiteral("放棄"));
  grid_->onPick = [this, alias] {
    db::Cursor* c = cursor(alias);
    const QModelIndex idx = grid_->grid()->currentIndex();
    if (!c || c->isEmpty()) return;  // nothing to pick: only quit leaves
    c->go(idx.isValid() ? idx.row() : 0);
    AddressNode n{c->text(QStringLiteral("serno")), c->text(QStringLiteral("fatherno")),
                  c->text(QStringLiteral("name")), c->text(QStringLiteral("areano")), c->text(QStringLiteral("type"))};
    setKeyValue(addressPickAnswer(n));
    release();
  };
  body()->addWidget(grid_, 1);
  resize(360, 420);
}

// ---- getaddr

AddressPad::AddressPad(forms::FormSet* caller)
    : forms::FormSet(QStringLiteral("getaddr"), QStringLiteral("地址輸入法"), caller) {
  setModal(true);
}

QStringList AddressPad::keys() {
  return QStringLiteral(
             "縣 市 鄉 鎮 區 村 里 街 路 段 巷 弄 號 樓 室 一 二 三 四 五 六 七 八 九 十 佰 仟 "
             "0 1 2 3 4 5 6 7 8 9 之 零 拾 萬")
      .split(QLatin1Char(' '));
}

bool AddressPad::setup() {
  ensureAddressTree(database());
  return true;
}

void AddressPad::build() {
  text_ = new QLineEdit(this);
  text_->setObjectName(QStringLiteral("Text1"));
  text_->setMinimumWidth(420);
  // The address over its three level pickers; the key pad below is the pad's own grid.
  forms::FormLayout form;
  form.atTop = true;
  form.sections = {forms::Section{{}, {{forms::Field::control(text_, QStringLiteral("地址"))}}}};
  const std::pair<const char*, Level> levelButtons[] = {
      {"縣   市", County}, {"鄉鎮市區", Township}, {"路 村 街", Road}};
  std::array<forms::CommandButton*, 3> levels{};
  int n = 0;
  for (const auto& [caption, level] : levelButtons) {
    form.commands << forms::SideButton(QStringLiteral("Level%1").arg(n + 1), QString::fromUtf8(caption), {}, {},
                                       [this, l = level] { pickLevel(l); })
                         .into(&levels[n]);
    ++n;
  }
  forms::FormBuilder(this).build(form);
  for (forms::CommandButton* b : levels) b->setMinimumWidth(100);
  makeKeyPad();
  bottomRow()->addStretch(1);
  auto [ok, quit] = forms::addConfirmQuit(this, bottomRow());
  connect(ok, &QPushButton::clicked, this, [this] {
    setKeyValue(QString(postal_).remove(QLatin1Char(' ')) + text_->text());
    release();
  });
  connect(quit, &QPushButton::clicked, this, [this] {
    setKeyValue(QString());
    release();
  });
  setCondFlag(forms::EditState::Edit);
}

// Rows of keys: the address words, the Chinese numerals, the digits and the rest.
void AddressPad::makeKeyPad() {
  auto* keyPad = new QWidget(this);
  keyPad->setObjectName(QStringLiteral("keys"));
  auto* pad = new QGridLayout(keyPad);
  pad->setContentsMargins(0, 0, 0, 0);
  pad->setSpacing(3);
  const QStringList all = keys();
  const int rowStart[] = {0, 15, 27, 37, 41};
  for (int r = 0; r < 4; ++r) {
    for (int i = rowStart[r]; i < rowStart[r + 1]; ++i) {
      auto* b = new forms::CommandButton(all[i], this);
      b->setObjectName(QStringLiteral("Key%1").arg(i + 1));
      b->setAccessibleName(all[i]);
      b->setFixedSize(34, 30);
      b->setFocusPolicy(Qt::NoFocus);
      connect(b, &QPushButton::clicked, this, [this, ch = all[i]] { pressKey(ch); });
      pad->addWidget(b, r, i - rowStart[r]);
    }
  }
  body()->addWidget(keyPad, 0, Qt::AlignLeft);
}

void AddressPad::append(const QString& s) {
  text_->setText(text_->text().trimmed() + s);
  text_->setFocus();
  text_->setCursorPosition(int(text_->text().size()));
}

void AddressPad::pressKey(const QString& ch) { append(ch); }

void AddressPad::pickLevel(Level level) {
  QString parent;
  if (level == Township) parent = county_;
  if (level == Road) parent = township_;
  const QString answer = pickFrom(this, parent);
  if (!forms::isNoShow(answer)) {
    const AddressNode n = parseAddressPick(answer);
    if (!n.areano.trimmed().isEmpty()) postal_ = text::big5Pad(n.areano, 5);
    if (level == County) county_ = n.serno;
    if (level == Township) township_ = n.serno;
    append(text::rtrim(n.name));
    return;
  }
  text_->setFocus();
  text_->setCursorPosition(int(text_->text().size()));
}

// ---- addredit

AddressEditScreen::AddressEditScreen(QWidget* parent)
    : forms::FormSet(QLatin1String(kName), QStringLiteral("全省地址維護處理"), parent) {}

bool AddressEditScreen::setup() {
  ensureAddressTree(database());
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
  countyBox_->box()->onDoubleClick = [this] { pickCounty(); };
  townBox_->box()->onDoubleClick = [this] { pickTownship(); };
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
  grid_->grid()->setItemDelegateForColumn(4, new ListCellDelegate(CellKind::Check, grid_->grid()));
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
  for (c->first(); !c->eof();) {
    const bool appended = c->state() == db::RowState::Appended;
    c->remove();
    if (!appended) c->next();
  }
  c->accept();
  for (const AddressNode& n : nodes) {
    c->append();
    c->setValue(QStringLiteral("serno"), n.serno);
    c->setValue(QStringLiteral("fatherno"), n.fatherno);
    c->setValue(QStringLiteral("name"), n.name);
    c->setValue(QStringLiteral("areano"), n.areano);
    c->setValue(QStringLiteral("type"), n.type);
    c->setValue(QStringLiteral("tranmk"), 0);
  }
  c->first();
  grid_->refreshFromData();
}

QString AddressEditScreen::pick(const QString& parent) { return pickFrom(this, parent); }

void AddressEditScreen::pickCounty() {
  const QString answer = pick(QString());
  if (!forms::isNoShow(answer)) {
    const AddressNode n = parseAddressPick(answer);
    countyBox_->box()->setText(n.name);
    county_ = n.serno;
  }
  townBox_->box()->setFocus();
  townBox_->box()->setCursorPosition(int(townBox_->box()->text().size()));
}

void AddressEditScreen::pickTownship() {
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
  if (!addressChildren(database(), addressLevelParent(county_, township_), &nodes, &err)) {
    qWarning("addr: %s", qPrintable(err));
    return;
  }
  if (nodes.isEmpty()) {
    frame::msgbox(QStringLiteral("W無此期間資料"));
    countyBox_->box()->setFocus();
    return;
  }
  fill(nodes);
  saveBtn_->setEnabled(true);
}

void AddressEditScreen::save() {
  grid_->flushToData();
  db::Cursor* c = cursor(kGrid);
  QList<AddressEditRow> rows;
  for (bool ok = c->first(); ok; ok = c->next()) {
    AddressEditRow r;
    r.node = {c->text(QStringLiteral("serno")), c->text(QStringLiteral("fatherno")), c->text(QStringLiteral("name")),
              c->text(QStringLiteral("areano")), c->text(QStringLiteral("type"))};
    r.ticked = c->num(QStringLiteral("tranmk")) == db::Decimal(1);
    rows.append(r);
  }
  status_->setText(QStringLiteral("存檔中,請稍候!!!!"));
  status_->repaint();
  const AddressSaveResult r = saveAddressRows(database(), addressLevelParent(county_, township_), rows);
  status_->clear();
  if (!r.ok) {
    if (!r.error.isEmpty()) qWarning("addr save: %s", qPrintable(r.error));
    frame::msgbox(database().withReason(QStringLiteral("S存檔不成功,請重存!")));
    c->first();
    grid_->refreshFromData();
    return;
  }
  if (frame::msgbox(QStringLiteral("Y存檔完成,是否繼續")) == frame::kMsgYes) {
    fill({});
    saveBtn_->setEnabled(false);
    return;
  }
  release();
}

void registerAddressScreens() {
  forms::registerPicker(QStringLiteral("seekcity1"), [](const forms::PickRequest& r) -> QVariant {
    CityPicker p(r.caller);
    if (!p.start()) return QString::fromLatin1(forms::kNoShow);
    p.exec();
    return p.answer().isEmpty() ? QString::fromLatin1(forms::kNoShow) : p.answer();
  });
  forms::registerPicker(QStringLiteral("getaddr"), [](const forms::PickRequest& r) -> QVariant {
    AddressPad p(r.caller);
    if (!p.start()) return QString();
    p.exec();
    return p.answer();
  });
  frame::ScreenRegistry::instance().registerScreen(QLatin1String(AddressEditScreen::kName),
                                                   [](const frame::ScreenArgs& a) -> QWidget* {
                                                     auto* s = new AddressEditScreen;
                                                     const bool ok = a ? s->start(a->pad, a->entry) : s->start();
                                                     if (ok) return s;
                                                     delete s;
                                                     return nullptr;
                                                   });
}

}  // namespace sp::masters
