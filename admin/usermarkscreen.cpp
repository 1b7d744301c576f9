#include "admin/usermarkscreen.h"

#include <algorithm>

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>

#include "admin/optionalrights.h"
#include "forms/framework/checkcelldelegate.h"
#include "forms/framework/pickers.h"
#include "frame/login.h"
#include "frame/msgbox.h"
#include "frame/screens.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/text/big5.h"

namespace sp::admin {

using namespace sp::forms;

namespace {

const QString kUsers = QStringLiteral("psusermark_v");
const QString kRights = QStringLiteral("psuseritem_v");
const QString kOptional = QStringLiteral("psuseritem2_v");
constexpr int kAccountWidth = 20;

// A flag of the rights grid as a check box: a tick sets it through the rights rule on the
// row's cursor position.
CheckCellDelegate* flagDelegate(int flag, QTableView* view) {
  return new CheckCellDelegate(
      view, [](const QModelIndex& index) { return index.data(Qt::EditRole).toString() == QLatin1String("Y"); },
      [flag, view](const QModelIndex& index, bool on) {
        auto* m = qobject_cast<const CursorModel*>(index.model());
        db::Cursor* c = m ? m->cursor() : nullptr;
        if (!c || !c->go(index.row())) return;
        RightsRows::setFlag(*c, flag, on);
        view->viewport()->update();
      });
}

QWidget* captioned(const QString& caption, QWidget* control, QWidget* parent) {
  auto* w = new QWidget(parent);
  auto* lay = new QHBoxLayout(w);
  lay->setContentsMargins(0, 0, 0, 0);
  auto* label = new Label(caption, w);
  label->setObjectName(QStringLiteral("Label1"));
  label->setBuddy(control);
  control->setParent(w);
  control->setAccessibleName(caption);
  w->setAccessibleName(caption);
  lay->addWidget(label);
  lay->addWidget(control, 1);
  return w;
}

// The captions of one column of fields as wide as the widest, so that the boxes line up.
void alignCaptions(const QList<QWidget*>& column) {
  QList<QLabel*> labels;
  int widest = 0;
  for (QWidget* f : column) {
    if (auto* l = f ? f->findChild<QLabel*>(QString(), Qt::FindDirectChildrenOnly) : nullptr) {
      labels << l;
      widest = std::max(widest, l->sizeHint().width());
    }
  }
  for (QLabel* l : labels) l->setMinimumWidth(widest);
}

}  // namespace

UserMarkScreen::UserMarkScreen(QWidget* parent)
    : RecordScreen(QStringLiteral("usermark"), QStringLiteral("系統權限設定"), parent), rights_(menuFunctions()) {
  bar()->setHandler(RecordBar::Save, [this] { save(); });
  bar()->printOperation = [this] { printRights(); };
  // Two workstations adding the same account: the second save finds the first one's row.
  bar()->saveGuard = [this] {
    if (condFlag() != EditState::Add) return true;
    db::Database& d = database();
    const QVariant one = d.scalar(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?%3")
                                      .arg(d.qualified("ST", "psusermark"), db::Database::quote(QStringLiteral("logno")),
                                           d.limit(1)),
                                  {account()});
    return !one.isValid() || one.isNull();
  };
}

QString UserMarkScreen::account() const {
  db::Cursor* c = cursor(kUsers);
  return c ? text::rtrim(c->text(QStringLiteral("logno"))) : QString();
}

bool UserMarkScreen::setup() {
  // A rights row without a function number names no menu function: it goes at the save.
  // Optional rows stay as the dialog left them until their set is made again.
  if (!header(kUsers, QStringLiteral("logno")) || !lines(kRights, QStringLiteral("logno"), QStringLiteral("funno")) ||
      !lines(kOptional, QStringLiteral("logno")))
    return false;
  db::Cursor* sales = openCursor(QStringLiteral("sales"));
  if (!sales) return false;
  sales->setOrder({QStringLiteral("salesno")});
  select(kUsers);
  return true;
}

void UserMarkScreen::build() {
  KeyLookup users;
  users.showForm = QStringLiteral("seekuser");
  users.showSelect = QStringLiteral("psusermark");
  users.showOrder = QString();
  users.showKey = QStringLiteral("logno");
  users.mainKey = true;
  QWidget* account = keyField(QStringLiteral("fgetkey1"), QStringLiteral("使用識別碼"), QStringLiteral("logno"), users, 0, 0);
  QWidget* name = text(QStringLiteral("getkey1"), QStringLiteral("名    稱"), QStringLiteral("logname"), 0, 1);

  // Not bound: the box holds only what is typed now; empty leaves the stored password as it is.
  password_ = new LabeledText(QStringLiteral("使用者密碼"), QString(), this);
  password_->setObjectName(QStringLiteral("getkey2"));
  password_->box()->setEchoMode(QLineEdit::Password);
  password_->box()->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));  // "*"
  password_->box()->setMaxLength(kAccountWidth);
  addField(password_, 1, 0);

  sales_ = new ComboBox(kUsers + QStringLiteral(".salesno"), this);
  sales_->setObjectName(QStringLiteral("combo1"));
  sales_->setEditable(true);
  sales_->setInsertPolicy(QComboBox::NoInsert);
  QWidget* sales = captioned(QStringLiteral("人員代號"), sales_, this);
  addField(sales, 1, 1);

  QWidget* address = text(QStringLiteral("getkey3"), QStringLiteral("地      址"), QStringLiteral("address"), 2, 0);
  QWidget* tel = text(QStringLiteral("getkey4"), QStringLiteral("連絡電話"), QStringLiteral("tel"), 2, 1);
  QWidget* dept = text(QStringLiteral("getkey5"), QStringLiteral("部    門"), QStringLiteral("deptno"), 3, 0);

  auto* marks = new QWidget(this);
  auto* ml = new QHBoxLayout(marks);
  ml->setContentsMargins(0, 0, 0, 0);
  int n = 0;
  for (auto [caption, field] : {std::pair{"啟動結帳", "posmark"}, std::pair{"前檯單價修改", "pricemark"},
                                std::pair{"前檯數量修改", "qtymark"}}) {
    auto* box = new CheckBox(QString::fromUtf8(caption), kUsers + QLatin1Char('.') + QLatin1String(field), marks);
    box->setObjectName(QStringLiteral("chkbox%1").arg(++n));
    ml->addWidget(box);
  }
  ml->addStretch(1);
  addField(marks, 3, 1);

  auto* rem = new RemarkBox(kUsers + QStringLiteral(".rem"), this);
  rem->setObjectName(QStringLiteral("textget1"));
  rem->setFixedHeight(44);
  QWidget* remark = captioned(QStringLiteral("備    註"), rem, this);
  addField(remark, 4, 0, 1, 2);
  alignCaptions({account, password_, address, dept, remark});
  alignCaptions({name, sales, tel});

  QList<GridColumn> columns{{QStringLiteral("代 號"), QStringLiteral("funno"), 6},
                            {QStringLiteral("功 能 名 稱"), QStringLiteral("funname"), 22}};
  const char* flagCaptions[RightsRows::kFlags] = {"可用", "新增", "查詢", "修改", "刪除",
                                                  "列印", "預0", "預1", "預2", "預3 "};
  for (int i = 0; i < RightsRows::kFlags; ++i)
    columns << GridColumn(QString::fromUtf8(flagCaptions[i]), RightsRows::flagField(i), 4);
  columns << GridColumn(QStringLiteral("特  別  說  明"), QStringLiteral("rem"), 22);
  grid_ = grid(QStringLiteral("xbrowse1"), kRights, columns, QStringLiteral("0011111111110"));
  for (CommandButton* b : {grid_->insertButton(), grid_->deleteButton(), grid_->copyButton()}) b->hide();
  // The grid holds one row per function: moving down past the last row adds none.
  QTableView* rights = grid_->grid();
  addCellKey(rights, QKeySequence(Qt::Key_Down),
             [rights](const QModelIndex& cell) { return cell.row() >= rights->model()->rowCount() - 1; },
             [](const QModelIndex&) {});
  for (int i = 0; i < RightsRows::kFlags; ++i)
    grid_->grid()->setItemDelegateForColumn(Ok0 + i, flagDelegate(i, grid_->grid()));
  QHeaderView* head = grid_->grid()->horizontalHeader();
  for (int i = 0; i < grid_->model()->columnCount(); ++i) {
    const int need =
        head->fontMetrics().horizontalAdvance(grid_->model()->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString()) + 16;
    if (grid_->grid()->columnWidth(i) < need) grid_->grid()->setColumnWidth(i, need);
  }

  bar()->button(RecordBar::Search)->hideForGood();
  bar()->button(RecordBar::Adjust)->hideForGood();
  optional_ = new CommandButton(QStringLiteral("選購權限"), bar());
  optional_->setObjectName(QStringLiteral("optbtn"));
  bar()->layout()->addWidget(optional_);
  connect(optional_, &QPushButton::clicked, this, &UserMarkScreen::openOptionalRights);
  navigator()->browseButton()->hide();

  // Whatever was typed into the password box goes when the record changes or is left.
  connect(this, &FormSet::refreshed, this, [this] {
    if (!inputOpen(condFlag())) clearPassword();
  });
  resize(980, 640);
}

void UserMarkScreen::created() {
  // The employees: code shown in the box, code and name in the list.
  auto* model = new QStandardItemModel(0, 2, sales_);
  if (db::Cursor* s = cursor(QStringLiteral("sales"))) {
    for (bool ok = s->first(); ok; ok = s->next())
      model->appendRow({new QStandardItem(text::rtrim(s->text(QStringLiteral("salesno")))),
                        new QStandardItem(text::rtrim(s->text(QStringLiteral("salesname"))))});
  }
  auto* view = new QTableView(sales_);
  view->horizontalHeader()->hide();
  view->verticalHeader()->hide();
  view->setSelectionBehavior(QAbstractItemView::SelectRows);
  view->setShowGrid(false);
  sales_->setModel(model);
  sales_->setView(view);
  sales_->setModelColumn(0);
  view->resizeColumnsToContents();
  view->setMinimumWidth(view->horizontalHeader()->length() + 24);
  // The neighbouring windows are part of another area of the build: without them the buttons go.
  if (!hasWindow(QStringLiteral("usermark2"))) optional_->hide();
  if (!hasWindow(QStringLiteral("pusermark"))) bar()->button(RecordBar::Print)->hideForGood();
  if (db::Cursor* r = cursor(kRights)) r->first();
  refresh();
}

void UserMarkScreen::clearPassword() {
  if (password_) password_->box()->clear();
}

void UserMarkScreen::onNew() {
  bar()->doNew();
  if (condFlag() != EditState::Add) return;
  frame::msgbox(QStringLiteral("C功能表整理中,請稍待!"));
  clearPassword();
  db::Cursor* opt = cursor(kOptional);
  // The optional rights stay empty until "選購權限" is pressed.
  if (opt) {
    opt->first();
    while (!opt->eof()) {
      const bool appended = opt->state() == db::RowState::Appended;
      opt->remove();
      if (!appended) opt->next();
    }
  }
  if (db::Cursor* r = cursor(kRights)) rights_.fillNew(*r);
  select(kUsers);
  refresh();
  focusKeyField();
}

void UserMarkScreen::onEdit() {
  db::Cursor* users = cursor(kUsers);
  if (!users || users->eof()) return;  // no user to edit
  bar()->doEdit();
  if (condFlag() != EditState::Edit) return;
  frame::msgbox(QStringLiteral("C項目檢核中,請稍待!"));
  clearPassword();
  db::Cursor* r = cursor(kRights);
  if (!r) return;
  QString err;
  if (rights_.bringUpToDate(database(), account(), *r, &err)) {
    frame::msgbox(QStringLiteral("S檢核項目有更新,請再定義權限"));
  } else {
    if (!err.isEmpty()) qWarning("usermark: stored rights of %s: %s", qPrintable(account()), qPrintable(err));
    frame::msgbox(QStringLiteral("C檢核項目完成"));
  }
  r->first();
  select(kUsers);
  refresh();
  focusKeyField();
}

bool UserMarkScreen::beforeSave() {
  frame::msgbox(QStringLiteral("C密碼設定檢核中,請稍待!"));
  db::Cursor* users = cursor(kUsers);
  if (!users) return false;
  // Only the verifier is kept. A new user without a password gets that of the empty one, so
  // that no row ever holds a readable password.
  const QString typed = password_->box()->text();
  if (!typed.isEmpty() || condFlag() == EditState::Add)
    users->setValue(QStringLiteral("logid"),
                    frame::makePasswordVerifier(text::rtrim(text::big5Left(typed, kAccountWidth))));
  const QString key = account();
  for (const QString& alias : {kRights, kOptional})
    if (db::Cursor* c = cursor(alias)) RightsRows::stamp(*c, key);
  frame::msgbox(QStringLiteral("C檢核完成,存檔中!"));
  return true;
}

void UserMarkScreen::save() {
  onSave();
  if (bar()->lastSaveRefused()) {
    frame::msgbox(QStringLiteral("S此編號已存在檔內"));
    focusKeyField();
    return;
  }
  for (const QString& alias : {kRights, kOptional})
    if (db::Cursor* c = cursor(alias)) c->first();
  select(kUsers);
  refresh();
}

void UserMarkScreen::openOptionalRights() {
  db::Cursor* opt = cursor(kOptional);
  if (!opt) return;
  flush();
  OptionalRights::prepare(*opt, condFlag());
  opt->first();
  PickRequest r;
  r.caller = this;
  r.value = account();
  r.extra = {int(condFlag())};
  openWindow(QStringLiteral("usermark2"), r);
  select(kUsers);
  refresh();
}

void UserMarkScreen::printRights() {
  PickRequest r;
  r.caller = this;
  r.value = account();
  openWindow(QStringLiteral("pusermark"), r);
  select(kUsers);
  refresh();
}

SeekList userSeekList() {
  return {QStringLiteral("seekuser"),
          QStringLiteral("使用者選擇視窗"),
          QStringLiteral("psusermark_sv"),
          {{QStringLiteral("使用識別碼"), QStringLiteral("logno"), 20}, {QStringLiteral("名    稱"), QStringLiteral("logname"), 20}},
          false};
}

void registerUsermark() {
  frame::ScreenRegistry::instance().registerScreen(QStringLiteral("usermark"), [](const frame::ScreenArgs& args) -> QWidget* {
    auto* s = new UserMarkScreen(frame::ScreenRegistry::instance().host());
    s->setAttribute(Qt::WA_DeleteOnClose);
    const bool ok = args ? s->start(args->pad, args->entry) : s->start();
    if (!ok) {
      delete s;
      return nullptr;
    }
    return s;
  });
  const SeekList seek = userSeekList();
  registerPicker(seek.name, [seek](const PickRequest& r) { return SeekWindow::run(seek, r); });
}

}  // namespace sp::admin
