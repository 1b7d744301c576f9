/*
 * Edits one account at a time as a header row with two sets of rights rows joined to it by logno,
 * all held in cursors that the fields and the grid work on. setup() opens the cursors, build()
 * makes the fields, grid and buttons, and created() fills in what needs rows, so they depend on
 * that order. Adding refills the rights set, and editing brings it up to date, before the focus
 * goes to the key field. save() runs the record's save, where a duplicate account can be refused
 * and the password verifier and the account are put into the rows.
 */
#include "admin/usermarkscreen.h"

#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLayout>
#include <QStandardItemModel>
#include <QTableView>

#include "admin/adminpassworddialog.h"
#include "admin/optionalrights.h"
#include "forms/framework/controls/checkcelldelegate.h"
#include "forms/framework/screens/formlayout.h"
#include "forms/framework/search/pickers.h"
#include "frame/menus/screens.h"
#include "frame/messages/msgbox.h"
#include "frame/startup/login.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/text/big5.h"

namespace sp::admin {

using namespace sp::forms;

namespace {

const QString kUsers = QStringLiteral("psusermark_v");
const QString kRights = QStringLiteral("psuseritem_v");
const QString kOptional = QStringLiteral("psuseritem2_v");
// Limits the password twice: as the typing limit of the box and as the width that beforeSave()
// cuts to. Changing it changes which text the verifier is made from.
constexpr int kAccountWidth = 20;

// A flag of the rights grid as a check box: a tick sets it through the rights rule on the
// row's cursor position.
CheckCellDelegate* flagDelegate(int flag, QTableView* view) {
  return new CheckCellDelegate(
      view, [](const QModelIndex& index) { return index.data(Qt::EditRole).toString() == QLatin1String("Y"); },
      [flag, view](const QModelIndex& index, bool on) {
        // The grid row is also the cursor position, so the cursor has to be moved to the clicked
        // row before setFlag() writes to it. With another model, no cursor or a row that cannot be
        // reached, the click does nothing.
        auto* m = qobject_cast<const CursorModel*>(index.model());
        db::Cursor* c = m ? m->cursor() : nullptr;
        if (!c || !c->go(index.row())) return;
        RightsRows::setFlag(*c, flag, on);
        view->viewport()->update();
      });
}

}  // namespace

UserMarkScreen::UserMarkScreen(QWidget* parent)
    : RecordScreen(QString::fromLatin1(kName), QStringLiteral("系統權限設定"), parent), rights_(menuFunctions()) {
  // Replaces the bar's own save, so that the refusal message and the return to the first rows in
  // save() happen on each press of the button.
  bar()->setHandler(RecordBar::Save, [this] { save(); });
  bar()->printOperation = [this] { printRights(); };
  // Two workstations adding the same account: the second save finds the first one's row.
  bar()->saveGuard = [this] {
    // True lets the save go on. An edited record has its own row in the table already, so the
    // search would refuse it; only an added one is looked up.
    if (condFlag() != EditState::Add) return true;
    db::Database& d = database();
    const QVariant one =
        d.scalar(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?%3")
                     .arg(d.qualified("ST", "psusermark"), db::Database::quote(QStringLiteral("logno")), d.limit(1)),
                 {account()});
    return !one.isValid() || one.isNull();
  };
}

// Takes the key from the cursor, not from the field, without its trailing blanks; empty when the
// cursor is missing.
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
  // Opened apart from the three account sets, as it only feeds the employee list that created()
  // builds; its order by salesno becomes the order of that list.
  db::Cursor* sales = openCursor(QStringLiteral("sales"));
  if (!sales) return false;
  sales->setOrder({QStringLiteral("salesno")});
  select(kUsers);
  return true;
}

void UserMarkScreen::build() {
  FormLayout form;
  form.sections = {recordFields()};
  // The builder sets password_ and sales_ through the into() calls of recordFields(), so the lines
  // that use them have to come after it.
  FormBuilder(this).build(form);
  password_->box()->setEchoMode(QLineEdit::Password);
  password_->box()->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));  // "*"
  sales_->setInsertPolicy(QComboBox::NoInsert);
  makeRightsGrid();
  setBarButtons();

  // Whatever was typed into the password box goes when the record changes or is left.
  connect(this, &FormSet::refreshed, this, [this] {
    // A refresh during adding or editing has to keep the typed text, because beforeSave() still
    // reads it from the box.
    if (!inputOpen(condFlag())) clearPassword();
  });
  resize(980, 640);
}

Section UserMarkScreen::recordFields() {
  KeyLookup users;
  users.showForm = QStringLiteral("seekuser");
  users.showSelect = QStringLiteral("psusermark");
  users.showOrder = QString();
  users.showKey = QStringLiteral("logno");
  users.mainKey = true;
  const auto text = [](const char* name, const char* caption, const char* fld) {
    return Field::text(QLatin1String(name), QString::fromUtf8(caption), kUsers + QLatin1Char('.') + QLatin1String(fld));
  };
  const auto mark = [](int n, const char* caption, const char* fld) {
    return Field::check(QStringLiteral("chkbox%1").arg(n), QString::fromUtf8(caption),
                        kUsers + QLatin1Char('.') + QLatin1String(fld));
  };
  Field sales =
      Field::combo(QStringLiteral("combo1"), QStringLiteral("人員代號"), kUsers + QStringLiteral(".salesno"), {}, {})
          .into(&sales_);
  // Not bound: the box holds only what is typed now; empty leaves the stored password as it is.
  Section record;
  record.rows = {
      {Field::key(QStringLiteral("fgetkey1"), QStringLiteral("使用識別碼"), kUsers + QStringLiteral(".logno"), users),
       text("getkey1", "名    稱", "logname")},
      {Field::text(QStringLiteral("getkey2"), QStringLiteral("使用者密碼"), QString(), kAccountWidth)
           .maxLength(kAccountWidth)
           .into(&password_),
       sales},
      {text("getkey3", "地      址", "address"), text("getkey4", "連絡電話", "tel")},
      {text("getkey5", "部    門", "deptno"), mark(1, "啟動結帳", "posmark")
                                                  .with(mark(2, "前檯單價修改", "pricemark"))
                                                  .with(mark(3, "前檯數量修改", "qtymark"))},
      {Field::remark(QStringLiteral("textget1"), QStringLiteral("備    註"), kUsers + QStringLiteral(".rem"), 2)
           .spans(2)},
  };
  return record;
}

// One row per function with its right flags.
void UserMarkScreen::makeRightsGrid() {
  // The column order has to match enum Column: funno is 0, funname 1, the flags start at Ok0 = 2
  // and rem comes last at 12. Flag 3 ("修改") therefore stands in column 2 + 3 = 5. A column put in
  // before the flags would move the check boxes onto the wrong fields unless the enum moves too.
  QList<GridColumn> columns{{QStringLiteral("代 號"), QStringLiteral("funno"), 6},
                            {QStringLiteral("功 能 名 稱"), QStringLiteral("funname"), 22}};
  const char* flagCaptions[RightsRows::kFlags] = {"可用", "新增", "查詢", "修改", "刪除",
                                                  "列印", "預0",  "預1",  "預2",  "預3 "};
  for (int i = 0; i < RightsRows::kFlags; ++i)
    columns << GridColumn(QString::fromUtf8(flagCaptions[i]), RightsRows::flagField(i), 4);
  columns << GridColumn(QStringLiteral("特  別  說  明"), QStringLiteral("rem"), 22);
  // The last argument has one character per column, 2 + 10 + 1 = 13, and has to grow or shrink
  // with the column list.
  grid_ = grid(QStringLiteral("xbrowse1"), kRights, columns, QStringLiteral("0011111111110"));
  for (CommandButton* b : {grid_->insertButton(), grid_->deleteButton(), grid_->copyButton()}) b->hide();
  // The grid holds one row per function: moving down past the last row adds none.
  QTableView* rights = grid_->grid();
  // The empty action swallows the key when the condition holds: with 40 rows, the cell in row 39
  // meets 39 >= 39, while row 38 still moves down as usual.
  addCellKey(
      rights, QKeySequence(Qt::Key_Down),
      [rights](const QModelIndex& cell) { return cell.row() >= rights->model()->rowCount() - 1; },
      [](const QModelIndex&) {});
  for (int i = 0; i < RightsRows::kFlags; ++i)
    grid_->grid()->setItemDelegateForColumn(Ok0 + i, flagDelegate(i, grid_->grid()));
  QHeaderView* head = grid_->grid()->horizontalHeader();
  for (int i = 0; i < grid_->model()->columnCount(); ++i) {
    // Columns are only widened, to the caption's width plus 16 pixels; one that is wide enough
    // already keeps its width.
    const int need = head->fontMetrics().horizontalAdvance(
                         grid_->model()->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString()) +
                     16;
    if (grid_->grid()->columnWidth(i) < need) grid_->grid()->setColumnWidth(i, need);
  }
}

void UserMarkScreen::setBarButtons() {
  bar()->button(RecordBar::Search)->hideForGood();
  bar()->button(RecordBar::Adjust)->hideForGood();
  optional_ = new CommandButton(QStringLiteral("選購權限"), bar());
  optional_->setObjectName(QStringLiteral("optbtn"));
  bar()->layout()->addWidget(optional_);
  connect(optional_, &QPushButton::clicked, this, &UserMarkScreen::openOptionalRights);
  // The built-in administrator has no row here: its password is the installation's own.
  adminPassword_ = new CommandButton(QStringLiteral("管理者密碼"), bar());
  adminPassword_->setObjectName(QStringLiteral("sapwdbtn"));
  bar()->layout()->addWidget(adminPassword_);
  connect(adminPassword_, &QPushButton::clicked, this, [this] {
    openWindow(QLatin1String(AdminPasswordDialog::kName), PickRequest{this, {}, 5, 20, {}});
  });
  navigator()->browseButton()->hide();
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
  // The columns can be measured only now, since setView() is what gives the view its model. The
  // minimum width then follows from them, so that the name shows in full even though the box
  // itself is narrower.
  view->resizeColumnsToContents();
  view->setMinimumWidth(view->horizontalHeader()->length() + 24);
  // The neighbouring windows are part of another area of the build: without them the buttons go.
  if (!hasWindow(QStringLiteral("usermark2"))) optional_->hide();
  if (!hasWindow(QLatin1String(AdminPasswordDialog::kName))) adminPassword_->hide();
  if (!hasWindow(QStringLiteral("pusermark"))) bar()->button(RecordBar::Print)->hideForGood();
  if (db::Cursor* r = cursor(kRights)) r->first();
  refresh();
}

void UserMarkScreen::clearPassword() {
  // The box does not exist until build() has run.
  if (password_) password_->box()->clear();
}

void UserMarkScreen::onNew() {
  bar()->doNew();
  // doNew() may end without opening a new record; the rights of the account on screen must then
  // stay untouched.
  if (condFlag() != EditState::Add) return;
  const frame::ScopedStatus note(QStringLiteral("功能表整理中,請稍待!"));
  clearPassword();
  db::Cursor* opt = cursor(kOptional);
  // The optional rights stay empty until "選購權限" is pressed.
  if (opt) {
    opt->first();
    while (!opt->eof()) {
      // The state is read before remove(). An appended row drops out and the cursor already stands
      // on the following one, so a next() would skip a row; a stored row is only marked and has to
      // be stepped over, or the loop would not end.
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
  db::Cursor* r = cursor(kRights);
  QString err;
  bool updated = false;
  {
    // The inner block ends the status note before the result message is shown.
    const frame::ScopedStatus note(QStringLiteral("項目檢核中,請稍待!"));
    clearPassword();
    if (!r) return;
    // False means either that nothing had to change or that the check failed; only a failure
    // leaves text in err, which goes to the log.
    updated = rights_.bringUpToDate(database(), account(), *r, &err);
  }
  if (updated) {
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
  // An empty box while editing leaves logid alone. The text is cut first and trimmed after, so
  // "abc" with trailing blanks gives the verifier of "abc".
  if (!typed.isEmpty() || condFlag() == EditState::Add)
    users->setValue(QStringLiteral("logid"),
                    frame::makePasswordVerifier(text::rtrim(text::big5Left(typed, kAccountWidth))));
  // The rights rows of a new account are made in onNew(), before its key is typed, so they can get
  // the account only here.
  const QString key = account();
  for (const QString& alias : {kRights, kOptional})
    if (db::Cursor* c = cursor(alias)) RightsRows::stamp(*c, key);
  frame::msgbox(QStringLiteral("C檢核完成,存檔中!"));
  return true;
}

void UserMarkScreen::save() {
  {
    const frame::ScopedStatus note;  // the checks' notes go with the save
    onSave();
  }
  // The refused record stays open with its input, and the focus returns to the key so that another
  // account can be typed.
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
  // Comes before prepare() and account(), so that both work on what has been typed so far.
  flush();
  OptionalRights::prepare(*opt, condFlag());
  opt->first();
  PickRequest r;
  r.caller = this;
  r.value = account();
  // usermark2 is opened by name and learns from this number whether the record is being added,
  // edited or just viewed.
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
          {{QStringLiteral("使用識別碼"), QStringLiteral("logno"), 20},
           {QStringLiteral("名    稱"), QStringLiteral("logname"), 20}},
          false};
}

void registerUsermark() {
  frame::ScreenRegistry::instance().registerScreen(
      QString::fromLatin1(UserMarkScreen::kName), [](const frame::ScreenArgs& args) -> QWidget* {
        auto* s = new UserMarkScreen(frame::ScreenRegistry::instance().host());
        s->setAttribute(Qt::WA_DeleteOnClose);
        // Started from a menu, the screen gets its pad and entry; otherwise it starts without
        // them. A failed start never shows the window, so delete-on-close would not free it and it
        // is deleted here.
        const bool ok = args ? s->start(args->pad, args->entry) : s->start();
        if (!ok) {
          delete s;
          return nullptr;
        }
        return s;
      });
  const SeekList seek = userSeekList();
  // The list is captured by value, because the picker is called long after this function has
  // returned.
  registerPicker(seek.name, [seek](const PickRequest& r) { return SeekWindow::run(seek, r); });
  registerAdminPassword();
}

}  // namespace sp::admin
