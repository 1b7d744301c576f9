#include "masters/reflists/reflists.h"

#include <QHBoxLayout>
#include <QHeaderView>

#include "forms/framework/keyfield.h"
#include "forms/framework/linegrid.h"
#include "forms/framework/pickers.h"
#include "frame/data/lookups.h"
#include "frame/menus/screens.h"
#include "frame/messages/msgbox.h"
#include "frame/settings/settingscatalog.h"
#include "masters/addresses/addressscreens.h"
#include "masters/reflists/projects.h"
#include "platform/db/cursor.h"
#include "platform/db/values.h"

namespace sp::masters {

namespace {

RefColumn col(const char* caption, const char* field, int width, CellKind kind = CellKind::Text,
              const char* mask = "") {
  return {QString::fromUtf8(caption), QLatin1String(field), width, kind, QLatin1String(mask), false};
}

QList<RefListDef> makeLists() {
  QList<RefListDef> l;
  auto add = [&](const char* screen, const char* formSet, const char* caption, const char* view, const char* blank,
                 int pad, int entry, QList<RefColumn> columns) -> RefListDef& {
    RefListDef d;
    d.screen = QLatin1String(screen);
    d.formSet = QLatin1String(formSet);
    d.caption = QString::fromUtf8(caption);
    d.view = QLatin1String(view);
    d.blankField = QLatin1String(blank);
    d.pad = pad;
    d.entry = entry;
    d.columns = std::move(columns);
    l.append(d);
    return l.last();
  };
  add("sales", "sales", "業務員資料建立", "sales_v", "salesno", 1, 3,
      {col("業務代號", "salesno", 10), col("業 務 名 稱", "salesname", 12), col("佣 金 率%", "comrate", 12),
       col("銷貨不顯示", "stopmark", 10, CellKind::Check)});
  add("kind", "KIND", "產品類別建立系統", "kind_v", "kindno", 1, 5,
      {col("項次", "line_no", 6), col("類 別 名 稱 ", "kindno", 28)});
  add("ctmkind", "ctmkind", "客戶類別資料建立", "ctmkind_v", "ctmkname", 1, 6,
      {col("項次", "line_no", 6), col("客戶類別名稱", "ctmkname", 22)});
  add("tkind", "TKIND", "單據類別建立系統", "tkind_v", "tkindname", 1, 7,
      {col("項次", "tkindno", 10), col("單  據  名 稱 ", "tkindname", 22)});
  add("desk", "desk", "桌號資料建立管理系統", "desk_v", "deskno", 1, 10,
      {col("桌號", "deskno", 10), col("桌號名稱", "deskname", 20), col("暫停", "clsmark", 5, CellKind::Check),
       col("區域位置", "desknote1", 30), col("備註", "desknote2", 30)});
  RefListDef& stock = add("stock", "stock", "庫別資料建立系統", "stock_v", "stno", 1, 11,
                          {col("庫別代號  ", "stno", 10), col("庫   別   名   稱", "stname", 20),
                           col("調撥客戶代號", "ctmno2", 12, CellKind::Checked), col("客戶名稱", "", 24)});
  stock.columns.last().readOnly = true;
  add("curtype", "curtype", "幣別資料建立", "cur_v", "curtype", 4, 5,
      {col("幣別代號", "curtype", 8), col("匯        率", "exrate", 12, CellKind::Masked, "99999.9999"),
       col("幣別名稱", "curname", 12), col("更新日期", "datadate", 12), col("幣別小數", "curdec", 8)});
  RefListDef& sender = add("sender", "sales", "送貨人員資料建立", "sender_v", "sendername", 4, 6,
                           {col("送貨人代號", "sender", 10), col("送貨人名稱", "sendername", 12),
                            col("部門代號", "deptno", 10), col("E-mail", "email", 30)});
  sender.startOpen = true;
  RefListDef& dept = add("dept", "dept", "部門資料建立", "dept_v", "deptno", 4, 7,
                         {col("部門代號", "deptno", 8), col("部 門 名 稱", "deptname", 16)});
  dept.modal = false;
  RefListDef& project = add(
      "case", "case", "專案資料建立系統", "case_v", "caseno", 4, 8,
      {col("專案代號", "caseno", 10, CellKind::Upper), col("專案名稱", "casename", 20), col("專案日期", "datadate", 11),
       col("預算金額", "budget", 17, CellKind::Masked), col("結案", "closemark", 5, CellKind::Check),
       col("結案日期", "closedate", 11), col("負責人", "checkman", 14), col("說明", "memo", 6, CellKind::Button)});
  project.modal = false;
  return l;
}

}  // namespace

const QList<RefListDef>& referenceLists() {
  static const QList<RefListDef> lists = makeLists();
  return lists;
}

const RefListDef* referenceList(const QString& screen) {
  for (const RefListDef& d : referenceLists())
    if (d.screen == screen) return &d;
  return nullptr;
}

bool refRowIsBlank(const RefListDef& def, const db::Cursor& c) {
  const int i = c.columnIndex(def.blankField);
  return i >= 0 && db::isBlank(c.column(i).type, c.value(i));
}

ReferenceListScreen::ReferenceListScreen(const RefListDef& def, QWidget* parent)
    : ListScreen(def.formSet, def.caption, parent), def_(def) {
  // The employees' stop column is shown only when this is true as the grid is built.
  if (def_.screen == QLatin1String("sales")) declareProperty(QStringLiteral("pshowstop"), false);
}

bool ReferenceListScreen::setup() {
  db::Cursor* c = list(def_.view, def_.blankField);
  if (!c) return false;
  const RefListDef d = def_;
  bar()->isBlankRow = [d](const db::Cursor& row) { return refRowIsBlank(d, row); };
  return true;
}

int ReferenceListScreen::columnOf(const QString& field) const {
  for (int i = 0; i < def_.columns.size(); ++i)
    if (!field.isEmpty() && def_.columns[i].field == field) return i;
  return -1;
}

bool ReferenceListScreen::columnShown(const RefColumn& c) const {
  if (c.field == QLatin1String("stopmark")) return prop(QStringLiteral("pshowstop")).toBool();
  if (c.field == QLatin1String("curdec"))
    return frame::setting::amountDecimals() == frame::setting::AmountDecimals::PerCurrency;
  return true;
}

QString ReferenceListScreen::customerName(const QString& code) {
  const QString key = db::keyText(code);
  if (key.isEmpty()) return {};
  auto it = names_.constFind(key);
  if (it != names_.constEnd()) return *it;
  const QString name = db::toText(
      frame::getfldname(key, QStringLiteral("ctm"), QStringLiteral("ctmno"), QStringLiteral("ctmname"), ws()));
  names_.insert(key, name);
  return name;
}

bool ReferenceListScreen::customerKnown(const QString& code) {
  if (code.trimmed().isEmpty()) return true;
  return forms::lookupKey(ws(), forms::KeyLookup::customer(), code, forms::KeyMatch::Exact, false);
}

void ReferenceListScreen::lookupCustomer(int row) {
  db::Cursor* c = cursor(def_.view);
  const int column = columnOf(QStringLiteral("ctmno2"));
  if (!c || column < 0 || !lineGrid()->columnEditable(column) || !c->go(row)) return;
  forms::PickRequest r;
  r.caller = this;
  r.value = c->value(QStringLiteral("ctmno2"));
  const auto answer = forms::openPicker(QStringLiteral("seekctm"), r);
  if (!answer || forms::isNoShow(*answer) || answer->toString().trimmed().isEmpty()) return;
  if (c->go(row)) c->setValue(QStringLiteral("ctmno2"), db::keyText(answer->toString()));
  lineGrid()->refreshFromData();
}

void ReferenceListScreen::build() {
  QList<forms::GridColumn> columns;
  for (const RefColumn& rc : def_.columns) {
    if (rc.field.isEmpty()) {
      // The transfer customer's name, never edited.
      columns.append(forms::GridColumn(
          rc.caption, [this](const db::Cursor& c) { return QVariant(customerName(c.text(QStringLiteral("ctmno2")))); },
          rc.width));
    } else {
      columns.append(forms::GridColumn(rc.caption, rc.field, rc.width));
    }
  }
  QString mark;
  for (const RefColumn& rc : def_.columns) mark += rc.readOnly ? QLatin1Char('0') : QLatin1Char('1');
  forms::LineGrid* g = grid(columns, mark);
  g->setAccessibleName(def_.caption);
  hideButtons({forms::ListSaveBar::Print, forms::ListSaveBar::Search, forms::ListSaveBar::Adjust});
  auto* help = new forms::HelpBar(this);
  help->setObjectName(QStringLiteral("fhelp1"));
  bottomRow()->insertWidget(0, help);
  QTableView* view = g->grid();
  setCellEditors(view);
  // Wide enough for every shown column, as far as the screen allows.
  view->setMinimumSize(std::min(view->horizontalHeader()->length() + view->verticalHeader()->width() + 24, 980), 300);
  connect(this, &forms::FormSet::refreshed, this, [this] { names_.clear(); });
  connect(view, &QAbstractItemView::clicked, this, [this](const QModelIndex& idx) {
    if (idx.column() < def_.columns.size() && def_.columns[idx.column()].kind == CellKind::Button)
      buttonClicked(idx.row(), def_.columns[idx.column()]);
  });
  connectCellSteps(view);
}

// Each column's editor by its kind; the columns a setting leaves out are hidden.
void ReferenceListScreen::setCellEditors(QTableView* view) {
  for (int i = 0; i < def_.columns.size(); ++i) {
    const RefColumn& rc = def_.columns[i];
    if (!columnShown(rc)) view->setColumnHidden(i, true);
    if (rc.kind == CellKind::Text) continue;
    auto* d = new ListCellDelegate(rc.kind, view);
    d->mask = columnMask(rc);
    if (rc.kind == CellKind::Button) d->buttonCaption = rc.caption;
    if (rc.kind == CellKind::Checked) {
      d->accept = [this](const QString& code) {
        if (customerKnown(code)) return true;
        frame::msgbox(QStringLiteral("S此資料不在檔內"));
        return false;
      };
    }
    view->setItemDelegateForColumn(i, d);
  }
}

// The transfer customer's picker, and the numbering of a customer kind's item number.
void ReferenceListScreen::connectCellSteps(QTableView* view) {
  const int lookup = columnOf(QStringLiteral("ctmno2"));
  if (lookup >= 0) {
    // Double-click or F2 on the transfer customer opens the customer picker.
    view->setEditTriggers(view->editTriggers() & ~QAbstractItemView::DoubleClicked);
    connect(view, &QAbstractItemView::doubleClicked, this, [this, lookup](const QModelIndex& idx) {
      if (idx.column() == lookup) lookupCustomer(idx.row());
    });
    forms::addCellKey(
        view, Qt::Key_F2, [lookup](const QModelIndex& idx) { return idx.isValid() && idx.column() == lookup; },
        [this](const QModelIndex& idx) { lookupCustomer(idx.row()); });
  }
  const int lineNo = def_.screen == QLatin1String("ctmkind") ? columnOf(QStringLiteral("line_no")) : -1;
  if (lineNo >= 0) {
    // Entering the item number of a row numbered 0 numbers it by its place.
    connect(view->selectionModel(), &QItemSelectionModel::currentChanged, this, [this, lineNo](const QModelIndex& cur) {
      db::Cursor* c = cursor(def_.view);
      if (!c || cur.column() != lineNo || !lineGrid()->linesOpen() || !c->go(cur.row())) return;
      if (c->num(QStringLiteral("line_no")) == db::Decimal(0))
        c->setValue(QStringLiteral("line_no"), QVariant::fromValue(db::Decimal(cur.row() + 1)));
    });
  }
}

void ReferenceListScreen::created() {
  if (def_.startOpen) bar()->startOpen();
}

namespace {

template <class Screen>
QWidget* startList(Screen* s, const frame::ScreenArgs& args) {
  const bool ok = args ? s->start(args->pad, args->entry) : s->start();
  if (ok) return s;
  delete s;
  return nullptr;
}

}  // namespace

void registerReferenceScreens() {
  auto& r = frame::ScreenRegistry::instance();
  for (const RefListDef& d : referenceLists()) {
    const QString name = d.screen;
    r.registerScreen(
        name,
        [name](const frame::ScreenArgs& a) -> QWidget* {
          const RefListDef* def = referenceList(name);
          if (name == QLatin1String("case")) return startList(new ProjectListScreen(*def), a);
          return startList(new ReferenceListScreen(*def), a);
        },
        d.modal ? frame::ScreenMode::Modal : frame::ScreenMode::Modeless);
  }
  registerProjectDialogs();
  registerAddressScreens();
}

}  // namespace sp::masters
