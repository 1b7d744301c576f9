/*
 * Lets a user choose what to adjust for a sales screen or print, finds the file behind that choice
 * and opens it in the masters' editor. The kind of window fixes the list of items; the chosen
 * option gives an action, the action gives a path, and run dispatches both to the editor with the
 * check that suits the file. Hook and goods-name texts pass through a parser, while export and
 * receipt texts are accepted as typed. The windows are reached as pickers, which test the opener's
 * adjust right and pass its rights on to the new window.
 */
#include "sales/salesadjustwindow.h"

#include <QDir>
#include <QFileInfo>

#include "forms/framework/controls/buttons.h"
#include "forms/framework/screens/formlayout.h"
#include "forms/framework/screens/hook.h"
#include "forms/framework/screens/rights.h"
#include "forms/framework/search/pickers.h"
#include "frame/menus/screens.h"
#include "frame/messages/msgbox.h"
#include "frame/procedures/reportout.h"
#include "frame/settings/globals.h"
#include "frame/settings/settingscatalog.h"
#include "masters/adjustwindow.h"
#include "platform/db/database.h"
#include "platform/report/datasource.h"
#include "platform/report/expression.h"
#include "sales/prints/receipttemplate.h"
#include "sales/prints/salesprinttable.h"

namespace sp::sales {

using namespace sp::forms;
namespace setting = frame::setting;

namespace {

const QString kScreenItem = QStringLiteral("欄位名稱調整(Screen)");
const QString kReportItem = QStringLiteral("報表格式調整(Report)");
const QString kExportItem = QStringLiteral("匯出程式調整(Export)");

QString nativePath(const QString& p) { return QDir::toNativeSeparators(p); }

using Check = masters::AdjustWindow::Check;

// The checked editor of the adjust windows; a missing file that may not be made opens nothing.
void editChecked(QWidget* parent, const QString& path, bool mayCreate,
                 const std::function<Check(const QString&)>& check) {
  if (!mayCreate && !QFileInfo::exists(path)) return;
  masters::AdjustWindow::editFile(parent, path, check, mayCreate);
}

QString missingHookMessage(const QString& path) {
  return QStringLiteral("S欄位名稱調整檔(") + nativePath(path) + QStringLiteral("),不存在");
}

}  // namespace

// The same string names the window and registers its picker. Keep the four-character "scr_"
// prefix: chosenFile cuts it off to find the export file when no screen name was passed.
QString salesAdjustName(SalesAdjustKind kind) {
  switch (kind) {
    case SalesAdjustKind::Output: return QStringLiteral("scr_output");
    case SalesAdjustKind::Poutput: return QStringLiteral("scr_poutput");
    case SalesAdjustKind::Poutput2: return QStringLiteral("scr_poutput2");
    case SalesAdjustKind::Poutpute2: return QStringLiteral("scr_poutpute2");
  }
  return {};
}

QString salesAdjustCaption(SalesAdjustKind kind) {
  return kind == SalesAdjustKind::Output ? QStringLiteral("調整視窗") : QStringLiteral("調整處理視窗");
}

// The order matters: the window shows the captions in this order, and chosenAction turns the
// option number back into an index of this list. For Poutput, option 3 is the export item. Each
// kind must keep at least one item.
QList<SalesAdjustItem> salesAdjustItems(SalesAdjustKind kind) {
  switch (kind) {
    case SalesAdjustKind::Output:
      return {{kScreenItem, AdjustAction::Hook},
              {QStringLiteral("貨品名稱調整(Program)"), AdjustAction::GoodsName},
              {QStringLiteral("查詢視窗欄位調整"), AdjustAction::SearchHook}};
    case SalesAdjustKind::Poutput:
      return {{kReportItem, AdjustAction::Layout},
              {kScreenItem, AdjustAction::Hook},
              {kExportItem, AdjustAction::Export},
              {QStringLiteral("報表格式調整(自訂)"), AdjustAction::CustomLayout}};
    case SalesAdjustKind::Poutput2:
      return {
          {kReportItem, AdjustAction::Layout}, {kScreenItem, AdjustAction::Hook}, {kExportItem, AdjustAction::Export}};
    case SalesAdjustKind::Poutpute2:
      return {{kScreenItem, AdjustAction::Hook},
              {QStringLiteral("收據格式調整(Program)"), AdjustAction::ReceiptTemplate}};
  }
  return {};
}

// The two Output and Poutpute2 windows have no layout item, so they get an empty name. The
// customer-goods choice affects Poutput alone.
QString salesAdjustLayout(SalesAdjustKind kind, QChar outprtfmt, QChar outprtlines, bool customerGoods) {
  if (kind == SalesAdjustKind::Poutput) return documentLayout(outprtfmt, outprtlines, customerGoods);
  if (kind == SalesAdjustKind::Poutput2) return simpleLayout(outprtlines);
  return {};
}

QString prgFilePath(const QString& bareName) {
  if (!frame::isBareFileName(bareName)) return {};
  // A file found by hookFilePath wins. Otherwise the path under prg is returned although nothing
  // exists there yet, so that an item allowed to create its file knows where to put it; callers
  // that need an existing file must test for it.
  const QString found = hookFilePath(bareName.trimmed());
  return found.isEmpty() ? QDir(frame::programFolder()).filePath(QStringLiteral("prg/") + bareName.trimmed()) : found;
}

SalesAdjustWindow::SalesAdjustWindow(SalesAdjustKind kind, const QString& screenName, FormSet* caller)
    : FormSet(salesAdjustName(kind), salesAdjustCaption(kind), caller),
      kind_(kind),
      screenName_(screenName.trimmed()),
      list_(salesAdjustItems(kind)),
      caller_(caller) {
  // The captions come from list_ itself, so the options on screen and the actions behind them
  // cannot get out of step.
  QStringList captions;
  for (const SalesAdjustItem& i : list_) captions << i.caption;
  using forms::Field;
  forms::Section items;
  items.rows << forms::Row{Field::optionGroup(QStringLiteral("opkey1"), QStringLiteral("調  整  項  目"), {}, captions)
                               .named(QStringLiteral("調整項目"))
                               .into(&items_)};
  // Only the Poutput window gets these two fields. In the other windows customerGoods_ and
  // fileName_ stay null, which is why chosenFile tests them before use.
  if (kind == SalesAdjustKind::Poutput)
    items.rows << forms::Row{Field::check(QStringLiteral("chkbox1"), QStringLiteral("客戶貨號"), {})
                                 .shownWhen(setting::customerGoodsColumn() == setting::CustomerGoodsColumn::ReadOnly)
                                 .into(&customerGoods_)}
               << forms::Row{Field::text(QStringLiteral("getkey1"), QStringLiteral("檔名"), {}, 50)
                                 .maxLength(50)
                                 .shownWhen(false)
                                 .into(&fileName_)};
  forms::FormLayout form;
  form.sections = {items};
  form.commands = {{QStringLiteral("okbtn"), QStringLiteral("確定"), {}, {}, [this] { run(); }},
                   {QStringLiteral("quitbtn"), QStringLiteral("離開"), {}, {}, [this] { release(); }}};
  // Building the form fills items_, customerGoods_ and fileName_ through the into() targets, so
  // nothing may use these pointers before this call.
  forms::FormBuilder(this).build(form);
  // Starts on the first item, which agrees with the file name box being hidden at first: the
  // custom layout is the fourth item.
  items_->setValue(1);
  items_->arrange(1);
  if (kind == SalesAdjustKind::Poutput) {
    customerGoods_->setChecked(false);
    fileName_->setAccessibleName(QStringLiteral("檔名"));
    fileName_->box()->setText(QString::fromLatin1(kDefaultCustomLayout));
    // The file name box is visible only while the custom layout item is chosen. Its text survives
    // a change of item, because only the visibility is switched.
    connect(items_, &OptionGroup::valueChanged, this,
            [this](int) { fileName_->setVisible(chosenAction() == AdjustAction::CustomLayout); });
  }
}

void SalesAdjustWindow::created() { setCondFlag(EditState::Edit); }

AdjustAction SalesAdjustWindow::chosenAction() const {
  // Option numbers start at 1 and list indexes at 0, so option 2 reads index 1. A value of 0 or
  // less counts as 1, and a number past the end falls back to the first item. That fallback is
  // evaluated on each call, so the list must not be empty.
  return list_.value(std::max(items_->value(), 1) - 1, list_.first()).action;
}

QString SalesAdjustWindow::chosenFile() const {
  switch (chosenAction()) {
    case AdjustAction::Hook: {
      // A name set in scrPrg takes precedence over the window's own name as the hook file to edit.
      const QString own = scrPrg.trimmed().isEmpty() ? objectName() : scrPrg.trimmed();
      return prgFilePath(own);
    }
    case AdjustAction::GoodsName: return prgFilePath(QStringLiteral("gudc"));
    case AdjustAction::SearchHook: return prgFilePath(QStringLiteral("Scr_outpsfmt"));
    case AdjustAction::ReceiptTemplate: return prgFilePath(QStringLiteral("scr_poutprg"));
    case AdjustAction::Export: {
      // Without a screen name from the opener, the window's name serves: "scr_poutput" loses its
      // first four characters and gives the file ex_poutput.
      const QString screen = screenName_.isEmpty() ? objectName().mid(4) : screenName_;
      return prgFilePath(QStringLiteral("ex_") + screen);
    }
    case AdjustAction::Layout: {
      // The settings are read at the moment of the choice, so the file follows their current
      // values. A window without the tick box counts as not ticked.
      const QString name =
          salesAdjustLayout(kind_, setting::flag(setting::outprintmode), setting::flag(setting::outprtlines),
                            customerGoods_ && customerGoods_->isChecked());
      return frame::layoutFile(name);
    }
    case AdjustAction::CustomLayout: return frame::layoutFile(fileName_ ? fileName_->box()->text() : QString());
  }
  return {};
}

// Finds the form that the edited hook is checked against. The opener is used when it is that
// screen, which avoids opening a second one; otherwise the screen is opened by name. The result is
// null when that yields no FormSet, and editHook then checks the text without a screen. caller_ is
// a QPointer, so an opener already destroyed reads as null here.
FormSet* SalesAdjustWindow::hookScreen() const {
  const QString name = kind_ == SalesAdjustKind::Output     ? QStringLiteral("output")
                       : kind_ == SalesAdjustKind::Poutput  ? QStringLiteral("poutput")
                       : kind_ == SalesAdjustKind::Poutput2 ? QStringLiteral("poutput2")
                                                            : QStringLiteral("poutpute2");
  if (caller_ && caller_->objectName().compare(name, Qt::CaseInsensitive) == 0) return caller_;
  return qobject_cast<FormSet*>(frame::ScreenRegistry::instance().openScreen(name));
}

void SalesAdjustWindow::run() {
  const AdjustAction a = chosenAction();
  // Resolved once, so that the existence test, the message and the editor all work on the same
  // path.
  const QString path = chosenFile();
  switch (a) {
    case AdjustAction::Hook:
    case AdjustAction::SearchHook:
      if (path.isEmpty() || !QFileInfo::exists(path)) {
        // With no path to show, the message names the window instead.
        frame::msgbox(missingHookMessage(path.isEmpty() ? objectName() : path));
        return;
      }
      // Only the window's own hook is checked against a screen. The search dialog's hook gets
      // null, because the screen adjusted here is not the one that hook belongs to.
      editHook(path, a == AdjustAction::Hook ? hookScreen() : nullptr, false);
      return;
    case AdjustAction::GoodsName:
      // With the goods note setting off, the item is refused before any file is opened or created.
      if (setting::goodsNote() == setting::GoodsNote::Off) {
        frame::msgbox(QString::fromUtf8(kMsgNoSuchAdjust));
        return;
      }
      editGoodsName(path);
      return;
    // The receipt text may be created when missing, unlike the export text below, which must exist
    // already.
    case AdjustAction::ReceiptTemplate: editPlain(path, true); return;
    case AdjustAction::Export:
      if (path.isEmpty() || !QFileInfo::exists(path)) {
        frame::msgbox(QStringLiteral("S匯出檔(") + nativePath(path) + QStringLiteral("),不存在"));
        return;
      }
      editPlain(path, false);
      return;
    case AdjustAction::Layout:
    case AdjustAction::CustomLayout:
      // An empty path covers both layout items: settings that name no layout, and a custom name
      // that leads to no file.
      if (path.isEmpty()) {
        frame::msgbox(QString::fromUtf8(kMsgNoLayoutFile));
        return;
      }
      masters::AdjustWindow::editLayout(this, path);
      return;
  }
}

void SalesAdjustWindow::editHook(const QString& path, FormSet* screen, bool mayCreate) {
  editChecked(this, path, mayCreate, [path, screen](const QString& text) {
    Check c;
    // An empty result means the parser accepted the text. Otherwise its line number goes into the
    // check along with the message.
    const std::optional<HookError> err =
        screen ? checkHookText(screen, text, screen->hookRootNames()) : checkHookText(nullptr, text);
    if (err) {
      c.ok = false;
      c.line = err->line;
      c.message = QStringLiteral("W程式") + nativePath(path) + QStringLiteral("編寫錯誤,請修正");
    }
    return c;
  });
}

void SalesAdjustWindow::editGoodsName(const QString& path) {
  const db::TableDef* goods = database().tableDef(QStringLiteral("goods"));
  editChecked(this, path, true, [path, goods](const QString& text) {
    Check c;
    if (text.trimmed().isEmpty()) return c;  // no template: the stored name
    // One expression over the goods row: compiled by the safe evaluator, never run here.
    report::MemoryDataSource row;
    // Only the column names of goods matter for compiling, so each column is declared as text and
    // no row is added.
    if (goods)
      for (const db::FieldDef& f : goods->fields) row.addColumn({f.name, report::ColumnType::Text});
    report::CompileScope scope;
    scope.source = &row;
    scope.sourceAlias = QStringLiteral("goods");
    // Without a table definition there are no columns to compare with, so unknown names are let
    // through; otherwise a correct template would be refused for each field it uses.
    scope.allowUnknownNames = goods == nullptr;
    QString err;
    if (!report::Expression::compile(text.trimmed(), scope, &err).isValid()) {
      c.ok = false;
      c.message = QStringLiteral("W程式") + nativePath(path) + QStringLiteral("編寫錯誤,請修正");
    }
    return c;
  });
}

void SalesAdjustWindow::editPlain(const QString& path, bool mayCreate) {
  if (path.isEmpty()) return;
  // This check accepts whatever is typed, so such a file can be stored with any content.
  editChecked(this, path, mayCreate, [](const QString&) { return Check{}; });
}

void registerSalesAdjustWindows() {
  for (SalesAdjustKind k :
       {SalesAdjustKind::Output, SalesAdjustKind::Poutput, SalesAdjustKind::Poutput2, SalesAdjustKind::Poutpute2}) {
    registerPicker(salesAdjustName(k), [k](const PickRequest& r) {
      // Adjusting is the opener's right 7.
      if (r.caller && !r.caller->allows(RightAdjust)) {
        frame::msgbox(QString::fromUtf8(kMsgAdjustRights));
        return QVariant();
      }
      // The picker's value carries the name of the adjusted screen, which the export item needs.
      SalesAdjustWindow w(k, r.value.toString(), r.caller);
      if (w.start()) {
        // The opener's rights are handed over before the window runs, so it works under the same
        // rights.
        if (r.caller) w.setUserRight(r.caller->userRight());
        w.exec();
      }
      // Nothing is picked here, so the caller gets an empty value whether or not a file was
      // edited.
      return QVariant();
    });
  }
}

}  // namespace sp::sales
