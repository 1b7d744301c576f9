/*
 * Describes the reference lists as a table and registers a screen for each entry. makeLists fills
 * the table on the first call of referenceLists, and later callers share it read only. Each
 * registered factory finds its definition again by screen name, creates the project screen for
 * "case" and the general screen otherwise, and hands it to startList, which returns it only if it
 * starts. refRowIsBlank is the test that the screens give to their bar.
 */
#include "masters/reflists/reflists.h"
#include "masters/reflists/referencelistscreen.h"

#include <QHBoxLayout>
#include <QHeaderView>

#include "forms/framework/controls/keyfield.h"
#include "forms/framework/screens/linegrid.h"
#include "forms/framework/search/pickers.h"
#include "frame/data/lookups.h"
#include "frame/menus/screens.h"
#include "frame/messages/msgbox.h"
#include "frame/settings/settingscatalog.h"
#include "masters/addresses/addressscreens.h"
#include "masters/reflists/listcelldelegate.h"
#include "masters/reflists/projectlistscreen.h"
#include "masters/reflists/projects.h"
#include "platform/db/cursor.h"
#include "platform/db/values.h"

namespace sp::masters {

namespace {

// The last value is readOnly, so a column starts out editable; a list that needs otherwise changes
// it after the column is made.
RefColumn col(const char* caption, const char* field, int width, CellKind kind = CellKind::Text,
              const char* mask = "") {
  return {QString::fromUtf8(caption), QLatin1String(field), width, kind, QLatin1String(mask), false};
}

QList<RefListDef> makeLists() {
  QList<RefListDef> l;
  // The returned reference points into l and may dangle after the next add, since append can move
  // the elements. Adjust a definition right after its own add, as is done for stock, sender, dept
  // and case.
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
  // The customer's name has no field of its own. It is worked out from ctmno2 on the same row, so
  // there is nowhere to store typed text.
  stock.columns.last().readOnly = true;
  add("curtype", "curtype", "幣別資料建立", "cur_v", "curtype", 4, 5,
      {col("幣別代號", "curtype", 8), col("匯        率", "exrate", 12, CellKind::Masked, "99999.9999"),
       col("幣別名稱", "curname", 12), col("更新日期", "datadate", 12), col("幣別小數", "curdec", 8)});
  // This list has the same form set as "sales". Screens are found by their screen name, so that
  // name must be different for each list.
  RefListDef& sender = add("sender", "sales", "送貨人員資料建立", "sender_v", "sendername", 4, 6,
                           {col("送貨人代號", "sender", 10), col("送貨人名稱", "sendername", 12),
                            col("部門代號", "deptno", 10), col("E-mail", "email", 30)});
  sender.startOpen = true;
  RefListDef& dept = add("dept", "dept", "部門資料建立", "dept_v", "deptno", 4, 7,
                         {col("部門代號", "deptno", 8), col("部 門 名 稱", "deptname", 16)});
  dept.modal = false;
  // The budget column has no mask here because ProjectListScreen::columnMask works it out from a
  // setting.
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
  // Built once and never changed afterwards, so pointers into it, such as those from
  // referenceList, stay valid while the program runs.
  static const QList<RefListDef> lists = makeLists();
  return lists;
}

// The match is exact and case counts: "kind" finds its list, but its form set name "KIND" does
// not. An unknown name gives nullptr, which callers must expect.
const RefListDef* referenceList(const QString& screen) {
  for (const RefListDef& d : referenceLists())
    if (d.screen == screen) return &d;
  return nullptr;
}

bool refRowIsBlank(const RefListDef& def, const db::Cursor& c) {
  const int i = c.columnIndex(def.blankField);
  // If the cursor lacks the blank field the row counts as not blank.
  return i >= 0 && db::isBlank(c.column(i).type, c.value(i));
}

namespace {

template <class Screen>
QWidget* startList(Screen* s, const frame::ScreenArgs& args) {
  // This function owns s until the start succeeds. On failure the screen is deleted here and
  // nullptr tells the registry that there is no widget. Without arguments the plain start() is
  // used.
  const bool ok = args ? s->start(args->pad, args->entry) : s->start();
  if (ok) return s;
  delete s;
  return nullptr;
}

}  // namespace

void registerReferenceScreens() {
  auto& r = frame::ScreenRegistry::instance();
  for (const RefListDef& d : referenceLists()) {
    // The name is copied into the factory, which runs long after this loop has ended.
    const QString name = d.screen;
    r.registerScreen(
        name,
        [name](const frame::ScreenArgs& a) -> QWidget* {
          // The name was taken from the same table, so the search cannot fail and def may be
          // dereferenced. The screen gets the definition by reference and keeps its own copy in
          // def_.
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
