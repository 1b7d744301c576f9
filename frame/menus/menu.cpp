#include "frame/menus/menu.h"

#include <QCoreApplication>
#include <QWidget>

#include "frame/settings/globals.h"
#include "frame/settings/settings.h"
#include "frame/settings/settingscatalog.h"
#include "frame/startup/startup.h"

namespace sp::frame {

namespace {

using Kind = MenuEntry::Kind;

MenuEntry screen(const char* caption, const char* target, int pad, int entry) {
  MenuEntry e;
  e.kind = Kind::Screen;
  e.caption = QString::fromUtf8(caption);
  e.target = QString::fromLatin1(target);
  e.pair = {pad, entry};
  return e;
}

MenuEntry procedure(const char* caption, const char* target, MenuPair pair = {}) {
  MenuEntry e;
  e.kind = Kind::Procedure;
  e.caption = QString::fromUtf8(caption);
  e.target = QString::fromLatin1(target);
  e.pair = pair;
  return e;
}

MenuEntry list(const char* caption, QList<MenuEntry> children) {
  MenuEntry e;
  e.kind = Kind::List;
  e.caption = QString::fromUtf8(caption);
  e.children = std::move(children);
  return e;
}

MenuEntry disabled(const char* caption) {
  MenuEntry e;
  e.kind = Kind::AlwaysDisabled;
  e.caption = QString::fromUtf8(caption);
  return e;
}

MenuEntry separator() {
  MenuEntry e;
  e.kind = Kind::Separator;
  return e;
}

// A separator between every two entries.
QList<MenuEntry> separated(const QList<MenuEntry>& entries) {
  QList<MenuEntry> out;
  for (const MenuEntry& e : entries) {
    if (!out.isEmpty()) out << separator();
    out << e;
  }
  return out;
}

MenuPad basicDataPad() {
  return MenuPad{QStringLiteral("基本資料"), separated({
                                                 screen("客戶基本資料管理系統", "ctm", 1, 1),
                                                 screen("班別基本資料管理系統", "possch", 1, 2),
                                                 screen("員工基本資料管理系統", "sales", 1, 3),
                                                 screen("商品基本資料管理系統", "goods", 1, 4),
                                                 screen("商品類別建立管理系統", "kind", 1, 5),
                                                 screen("客戶類別建立管理系統", "ctmkind", 1, 6),
                                                 screen("單據類別建立管理系統", "tkind", 1, 7),
                                                 screen("客戶壽星名冊明細報表", "pbirth", 1, 8),
                                                 screen("客戶郵寄標籤列印處理", "plabelc", 1, 9),
                                                 screen("桌號資料建立管理系統", "desk", 1, 10),
                                                 screen("庫別資料建立管理系統", "stock", 1, 11),
                                             })};
}

MenuPad goodsSettingsPad() {
  return MenuPad{QStringLiteral("商品設定"), separated({
                                                 screen("特價商品建立系統", "ctmgood", 2, 1),
                                                 screen("停售商品建立系統", "endsales", 2, 2),
                                                 screen("商品目錄設定系統", "posgset", 2, 3),
                                                 screen("組合套餐建立系統", "bom", 2, 4),
                                                 screen("發票購買設定處理", "recpseq", 2, 5),
                                                 screen("公司營業資料設定", "company", 2, 6),
                                                 screen("發票字軌資料建立", "recphead", 2, 7),
                                             })};
}

MenuPad tradingPad() {
  return MenuPad{QStringLiteral("交易處理"), separated({
                                                 procedure("點餐作業處理", "menupos", {3, 1}),
                                                 screen("每日交班日報", "pdateclass", 3, 2),
                                                 screen("每日銷售日報", "pdatesales", 3, 3),
                                                 screen("班別銷售明細", "pclasssales", 3, 4),
                                                 screen("人員銷售明細", "psales", 3, 5),
                                                 screen("刷卡銷售明細", "pcard", 3, 6),
                                                 screen("貨品銷售明細", "pgoodsales", 3, 7),
                                                 screen("員工日銷售表", "pdatesales1", 3, 8),
                                                 screen("每月銷貨明細", "pmonthsales", 3, 9),
                                                 screen("期間收款明細", "pdayci", 3, 10),
                                                 screen("銷貨明細查詢", "pdayoa", 3, 11),
                                                 screen("發票狀況明細", "precplist", 3, 12),
                                                 screen("二聯免稅明細", "p2recplist", 3, 13),
                                             })};
}

MenuPad adjustmentsPad() {
  return MenuPad{QStringLiteral("調整處理"), separated({
                                                 screen("銷貨調整處理", "output", 4, 1),
                                                 screen("收款調整處理", "cashin", 4, 2),
                                                 screen("發票作廢處理", "badrecp", 4, 3),
                                                 screen("客戶應收對帳", "pctmde", 4, 4),
                                                 screen("幣別資料建立", "curtype", 4, 5),
                                                 screen("送貨人員建立", "sender", 4, 6),
                                                 screen("部門資料建立", "dept", 4, 7),
                                                 screen("專案資料建立", "case", 4, 8),
                                             })};
}

MenuPad statisticsPad() {
  return MenuPad{QStringLiteral("統計分析"), separated({
                                                 screen("客戶銷售統計排名", "pctmtot", 5, 1),
                                                 screen("商品銷售統計排名", "pogtot", 5, 2),
                                                 screen("員工銷售統計排名", "psaltot", 5, 3),
                                                 screen("商品時段銷售分析", "pterp", 5, 4),
                                                 screen("星期別銷售分析表", "pweek", 5, 5),
                                                 screen("信用卡別統計分析", "ptotcard", 5, 6),
                                                 screen("商品類別統計分析", "pgktot", 5, 7),
                                             })};
}

MenuPad wizardsPad() {
  return MenuPad{QStringLiteral("精靈模組"),
                 separated({
                     list("點數精靈模組", separated({
                                              screen("點數精靈設定處理", "wzptmark", 6, 2),
                                              screen("客戶點數異動明細", "ppointio", 6, 3),
                                              screen("客戶點數餘額明細", "pctmpoint", 6, 4),
                                              screen("客戶點數檢核計算", "chkctmpoint", 6, 5),
                                              screen("現金點數檢核計算", "chkpreout", 6, 6),
                                          })),
                     disabled("預 付 卡 模 組"),
                     list("桌號精靈模組", {screen("桌號精靈設定處理", "wzdeskmark", 6, 7)}),
                     disabled("預收精靈模組"),
                     disabled(" 訂位精靈模組"),
                 })};
}

// The maintenance pad has its own separators.
MenuPad maintenancePad() {
  return MenuPad{QStringLiteral("系統維護"),
                 {
                     screen("系統資料索引", "autondx", 7, 1),
                     separator(),
                     screen("片語資料建立", "phrase", 7, 2),
                     separator(),
                     screen("系統密碼設定", "usermark", 7, 3),
                     screen("系統參數設定", "setmark", 7, 4),
                     separator(),
                     screen("公司抬頭設定", "settitle", 7, 5),
                     separator(),
                     screen("系統資料檢核", "chkall", 7, 6),
                     screen("資料備份處理", "pbackup", 7, 7),
                     screen("資料還原處理", "preduce", 7, 8),
                     separator(),
                     screen("後抬連結處理", "delst", 7, 9),
                     separator(),
                     screen("全省地址維護", "addredit", 7, 10),
                     separator(),
                     screen("異動記錄查詢", "pstlog", 7, 11),
                     separator(),
                     screen("軟體版本說明", "versview", 7, 13),
                     separator(),
                     screen("發票字軌匯入", "recpheadtran", 7, 14),
                     separator(),
                     procedure("結束系統作業", "menuexit"),
                 }};
}

QList<MenuPad> buildPads() {
  return {basicDataPad(),  goodsSettingsPad(), tradingPad(),    adjustmentsPad(),
          statisticsPad(), wizardsPad(),       maintenancePad()};
}

void collect(const QList<MenuEntry>& entries, QList<MenuEntry>* out) {
  for (const MenuEntry& e : entries) {
    if (e.kind == Kind::List) collect(e.children, out);
    else if (e.kind == Kind::Screen || e.kind == Kind::Procedure) out->append(e);
  }
}

bool loginOn() { return setting::loginMode() == setting::LoginMode::Passwords; }

bool shiftLoginDue() { return loginOn() && globals().xschno == QLatin1String(kNoShift); }

std::function<void()>& endRunHandler() {
  static std::function<void()> h;
  return h;
}

}  // namespace

const QList<MenuPad>& mainMenuPads() {
  static const QList<MenuPad> pads = buildPads();
  return pads;
}

QList<MenuEntry> mainMenuCommands() {
  QList<MenuEntry> out;
  for (const MenuPad& p : mainMenuPads()) collect(p.entries, &out);
  return out;
}

const MenuEntry* menuEntryForScreen(const QString& screenName) {
  static const QList<MenuEntry> commands = mainMenuCommands();
  const QString name = screenName.trimmed().toLower();
  for (const MenuEntry& e : commands) {
    if (e.kind == Kind::Screen && e.target == name) return &e;
    if (e.kind == Kind::Procedure && e.target == QLatin1String("menupos") && name == QLatin1String(kOrderingScreen))
      return &e;
  }
  return nullptr;
}

bool menuEntryEnabled(const MenuEntry& e) {
  const ScreenRegistry& screens = ScreenRegistry::instance();
  switch (e.kind) {
    case Kind::List: return true;
    case Kind::AlwaysDisabled:
    case Kind::Separator: return false;
    case Kind::Procedure:
      if (e.target == QLatin1String("menuexit")) return true;
      if (e.target == QLatin1String("menupos")) {
        if (!screens.exists(QLatin1String(kOrderingScreen))) return false;
        return !isnullobj(QLatin1String(kOrderingScreen) + QLatin1String(".form1.name")) &&
               !isgetright(e.pair.pad, e.pair.entry);
      }
      return false;
    case Kind::Screen:
      return screens.exists(e.target) && !isnullobj(e.target + QLatin1String(".form1.name")) &&
             !isgetright(e.pair.pad, e.pair.entry);
  }
  return false;
}

void menupos() {
  ScreenRegistry& screens = ScreenRegistry::instance();
  // Until the shift login is there, the entry opens the ordering screen directly.
  if (shiftLoginDue() && screens.exists(QLatin1String(kShiftLoginScreen))) {
    screens.open(QLatin1String(kShiftLoginScreen));
  } else {
    screens.open(QLatin1String(kOrderingScreen), MenuPair{3, 1});
  }
}

void menuexit() {
  if (setting::changeLog() == setting::ChangeLog::Recorded) logRunEvent(QStringLiteral("離開系統"));
  endRun();
}

void endRun() {
  if (endRunHandler()) endRunHandler()();
  else QCoreApplication::exit(0);
}

void setEndRunHandler(std::function<void()> handler) { endRunHandler() = std::move(handler); }

}  // namespace sp::frame
