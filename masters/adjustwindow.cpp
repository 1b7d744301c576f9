/*
 * Lets a site edit the text files that adapt a screen: its hook, its report layouts and its export
 * file. Each AdjustPart describes one window and is registered as a picker that builds an
 * AdjustWindow from it. run turns the chosen options into a path and passes it with a matching
 * check to editFile, which repeats editing and checking until the text is accepted or the user
 * leaves. The option groups count from 1 and the lists behind them from 0, so the order of
 * captions and lists must agree throughout.
 */
#include "masters/adjustwindow.h"

#include <algorithm>

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSaveFile>
#include <QTextBlock>
#include <QVBoxLayout>

#include "forms/framework/controls/buttons.h"
#include "forms/framework/screens/formlayout.h"
#include "forms/framework/screens/hook.h"
#include "forms/framework/search/pickers.h"
#include "frame/menus/screens.h"
#include "frame/messages/msgbox.h"
#include "frame/procedures/reportout.h"
#include "frame/settings/globals.h"
#include "masters/footbuttons.h"
#include "masters/goods/goodslist.h"
#include "platform/report/layout.h"

namespace sp::masters {

using namespace sp::forms;

namespace {

const QString kScreenItem = QStringLiteral("欄位名稱調整(Screen)");

AdjustPart screenOnly(const char* name, const char* screen) {
  AdjustPart p;
  p.name = QLatin1String(name);
  p.caption = QStringLiteral("調整視窗");
  p.screen = QLatin1String(screen);
  p.items = {AdjustPart::Screen};
  return p;
}

AdjustPart reportScreen(const char* name, const char* screen, const QString& group, const QStringList& options,
                        const QStringList& layouts) {
  AdjustPart p;
  p.name = QLatin1String(name);
  p.caption = QStringLiteral("調整處理視窗");
  p.screen = QLatin1String(screen);
  // The order here is the order of the choices on screen, and the first one is preselected: Report
  // for these windows.
  p.items = {AdjustPart::Report, AdjustPart::Screen, AdjustPart::Export};
  p.layoutGroup = group;
  p.layoutOptions = options;
  p.layouts = layouts;
  // For the screen "pgoods" this gives "ex_pgoods".
  p.exportProgram = QStringLiteral("ex_") + QLatin1String(screen);
  return p;
}

// The customer master's hook, or those of its contacts and extra-page forms.
AdjustPart customerMaster() {
  AdjustPart p = screenOnly("scr_ctm", "ctm");
  p.hookGroup = QStringLiteral("調整畫面");
  p.hookOptions = {QStringLiteral("客戶基本"), QStringLiteral("聯絡人"), QStringLiteral("其他資料(MORE)")};
  // Paired with hookOptions by position: the second option, 聯絡人, edits the hook of "attention".
  p.hookScreens = {QStringLiteral("ctm"), QStringLiteral("attention"), QStringLiteral("ctmm")};
  return p;
}

// Mailing labels: four label layouts and the bulk-mail report, no export program.
AdjustPart labels() {
  AdjustPart p = reportScreen("scr_plabelc", "plabelc", QStringLiteral("標籤紙"),
                              {QStringLiteral("連續標籤紙"), QStringLiteral("A4 標籤紙"), QStringLiteral("自定標籤"),
                               QStringLiteral("制式標籤"), QStringLiteral("大宗郵件")},
                              {QStringLiteral("lplabelt"), QStringLiteral("lplabelc"), QStringLiteral("lplabelm"),
                               QStringLiteral("lplabelm1"), QStringLiteral("rppost2")});
  p.items = {AdjustPart::Report, AdjustPart::Screen};
  p.exportProgram.clear();
  return p;
}

QString itemCaption(AdjustPart::Item i) {
  switch (i) {
    case AdjustPart::Report: return QStringLiteral("報表格式調整(Report)");
    case AdjustPart::Export: return QStringLiteral("匯出程式調整(Export)");
    // Screen leaves the switch to share the final return, which also gives every path a result.
    case AdjustPart::Screen: break;
  }
  return kScreenItem;
}

QString inProgramFolder(const QString& folder, const QString& file) {
  return QDir(frame::programFolder()).filePath(folder + QLatin1Char('/') + file);
}

// A file of prg whose name matches without regard to case, else where it would be.
QString prgFile(const QString& name) {
  const QString found = hookFilePath(name);
  // The fallback path need not exist; run tests for the file and names this path in its message.
  return found.isEmpty() ? inProgramFolder(QStringLiteral("prg"), name) : found;
}

}  // namespace

namespace {
QList<AdjustPart>& allParts() {
  // Built on first use, so goodsListLayouts is not called before someone asks for the parts. Later
  // calls return the same list, which addAdjustParts changes in place.
  static QList<AdjustPart> parts = [] {
    QStringList options, layouts;
    for (const GoodsListLayout& l : goodsListLayouts()) {
      // Both lists grow in the same pass, which keeps option n and layout n together.
      options << l.adjustOption;
      layouts << l.layout;
    }
    return QList<AdjustPart>{
        screenOnly("scr_goods", "goods"),
        screenOnly("scr_endsales", "endsales"),
        screenOnly("scr_posgset", "posgset"),
        screenOnly("scr_bom", "bom"),
        reportScreen("scr_pbom", "pbom", QStringLiteral("資料型態"),
                     {QStringLiteral("單階"), QStringLiteral("多階"), QStringLiteral("尾階")},
                     {QStringLiteral("rpbom"), QStringLiteral("rpbom_m"), QStringLiteral("rpbom_m")}),
        reportScreen("scr_pgoods", "pgoods", QStringLiteral("報表類型"), options, layouts),
        customerMaster(),
        screenOnly("scr_ctmgood", "ctmgood"),
        reportScreen("scr_pctm", "pctm", QStringLiteral("報表類型"),
                     {QStringLiteral("一般"), QStringLiteral("地址"), QStringLiteral("區域別")},
                     {QStringLiteral("rpctm"), QStringLiteral("rpctm1"), QStringLiteral("rpctm2")}),
        reportScreen("scr_pctmgood", "pctmgood", {}, {}, {QStringLiteral("rpctmg")}),
        labels(),
    };
  }();
  return parts;
}

void registerAdjustPart(const AdjustPart& p) {
  // The part is captured by value, so the picker does not depend on the list, whose elements may
  // move. Nothing is answered to the caller; the result of the window is the stored file.
  registerPicker(p.name, [p](const PickRequest& r) {
    AdjustWindow w(p, r.caller);
    if (w.start()) w.exec();
    return QVariant();
  });
}
}  // namespace

const QList<AdjustPart>& adjustParts() { return allParts(); }

void addAdjustParts(const QList<AdjustPart>& parts) {
  for (const AdjustPart& p : parts) {
    QList<AdjustPart>& all = allParts();
    auto same = [&](const AdjustPart& o) { return o.name.compare(p.name, Qt::CaseInsensitive) == 0; };
    // A part with the same name in any letter case is replaced, and the new one goes to the end of
    // the list. Without this adjustPart would keep finding the older entry, as it returns the
    // first match.
    all.erase(std::remove_if(all.begin(), all.end(), same), all.end());
    all.append(p);
    registerAdjustPart(p);
  }
}

// Blanks around the name and its letter case are ignored; an unknown name gives nullptr. The
// pointer leads into the shared list, so it must not be kept across a call of addAdjustParts,
// which can move or remove the entry.
const AdjustPart* adjustPart(const QString& name) {
  for (const AdjustPart& p : adjustParts())
    if (p.name.compare(name.trimmed(), Qt::CaseInsensitive) == 0) return &p;
  return nullptr;
}

AdjustWindow::AdjustWindow(const AdjustPart& part, FormSet* screen)
    : FormSet(part.name, part.caption, screen), part_(part), screen_(screen) {
  // An item offered twice is one choice: the window lists each once.
  QList<AdjustPart::Item> once;
  for (AdjustPart::Item i : part_.items)
    if (!once.contains(i)) once << i;
  // The reduced list has to be stored before the captions are made, because run uses the option
  // number as an index into it. Report, Screen, Report becomes Report, Screen, and option 2 is
  // then Screen in both places.
  part_.items = once;
  QStringList captions;
  for (AdjustPart::Item i : part_.items) captions << itemCaption(i);
  items_ = new OptionGroup(captions, {}, this);
  items_->setObjectName(QStringLiteral("opkey1"));
  items_->setTitle(QStringLiteral("調  整  項  目"));
  items_->setAccessibleName(QStringLiteral("調整項目"));
  items_->setValue(1);
  items_->arrange(1);
  Row row{Field::control(items_)};
  if (!part.hookOptions.isEmpty()) {
    hooks_ = new OptionGroup(part.hookOptions, {}, this);
    hooks_->setObjectName(QStringLiteral("opkey2"));
    hooks_->setTitle(part.hookGroup);
    hooks_->setAccessibleName(part.hookGroup);
    hooks_->setValue(1);
    hooks_->arrange(1);
    row << Field::control(hooks_);
  }
  // A single layout needs no choice. layouts_ then stays null and layoutPath takes the first
  // layout, as for scr_pctmgood.
  if (!part.layoutOptions.isEmpty() && part.layoutOptions.size() > 1) {
    layouts_ = new OptionGroup(part.layoutOptions, {}, this);
    layouts_->setObjectName(QStringLiteral("opkey2"));
    layouts_->setTitle(part.layoutGroup);
    layouts_->setAccessibleName(part.layoutGroup);
    layouts_->setValue(1);
    layouts_->arrange(1);
    row << Field::control(layouts_);
  }
  // The choices side by side, each a titled list, their tops in line (a tall cell keeps to its top).
  for (Field& f : row) f.tall(2);
  FormLayout form;
  form.sections = {Section{{}, {row}}};
  FormBuilder(this).build(form);
  const FootButtons foot = addFootButtons(this);
  ok_ = foot.ok;
  quit_ = foot.quit;
  connect(ok_, &QPushButton::clicked, this, &AdjustWindow::run);
  connect(quit_, &QPushButton::clicked, this, &FormSet::release);
}

void AdjustWindow::created() { setCondFlag(EditState::Edit); }

// Without a hook group this is the part's own screen. Otherwise option 2 of scr_ctm reads index 1,
// "attention"; a value below 1 counts as the first option, and an index past the list falls back
// to the part's screen.
QString AdjustWindow::hookScreen() const {
  if (!hooks_) return part_.screen;
  return part_.hookScreens.value(std::max(hooks_->value(), 1) - 1, part_.screen);
}

QString AdjustWindow::hookPath() const { return prgFile(QStringLiteral("Scr_") + hookScreen()); }

QString AdjustWindow::exportPath() const { return prgFile(part_.exportProgram); }

// Finds the layout along the report search path, and if there is none returns the place in rpt
// where it would be created. Although const, the call can write to disk: a layout found in the
// shipped folder is copied to rpt when no file is there yet. The copy is made before the editor
// opens, so it remains even if the user then leaves without storing.
QString AdjustWindow::layoutPath() const {
  const int n = layouts_ ? layouts_->value() : 1;
  const QString name = part_.layouts.value(std::max(n, 1) - 1);
  const QString found = report::findLayout(name, frame::reportSearchPath());
  const QString own = inProgramFolder(QStringLiteral("rpt"), name + QStringLiteral(".layout"));
  if (found.isEmpty()) return own;
  // A shipped layout is changed as the site's own copy; the shipped file stays as it came.
  const QString shipped = frame::shippedFolder(QStringLiteral("rpt"));
  if (!shipped.isEmpty() && QFileInfo(found).absolutePath() == QDir(shipped).absolutePath() &&
      !QFileInfo::exists(own)) {
    // QFile::copy does not create folders, so rpt has to exist first.
    QDir().mkpath(QFileInfo(own).absolutePath());
    if (QFile::copy(found, own)) return own;
  }
  return found;
}

// The calling screen is used when its object name matches the hook's screen, ignoring case. It is
// held in a QPointer and so reads as null once destroyed. Otherwise the registry is asked, and a
// widget that is not a FormSet gives null, which makes run check the hook without a screen.
FormSet* AdjustWindow::screenForm() const {
  const QString name = hookScreen();
  if (screen_ && screen_->objectName().compare(name, Qt::CaseInsensitive) == 0) return screen_;
  return qobject_cast<FormSet*>(frame::ScreenRegistry::instance().openScreen(name));
}

void AdjustWindow::run() {
  // A layoutOnly part ignores the chosen item. Otherwise option 2 of scr_pgoods reads index 1 of
  // Report, Screen, Export and so edits the hook; an index outside the list also means Screen.
  const AdjustPart::Item item =
      part_.layoutOnly ? AdjustPart::Report : part_.items.value(std::max(items_->value(), 1) - 1, AdjustPart::Screen);
  switch (item) {
    case AdjustPart::Screen: {
      const QString path = hookPath();
      if (!QFileInfo::exists(path)) {
        frame::msgbox(QStringLiteral("S欄位名稱調整檔(") + QDir::toNativeSeparators(path) + QStringLiteral("),不存在"));
        return;
      }
      editChecked(path, [this, path](const QString& text) {
        Check c;
        // Checked against its screen when that is at hand (a satellite form is not: then the
        // form of each line).
        FormSet* s = screenForm();
        const std::optional<HookError> err =
            s ? checkHookText(s, text, s->hookRootNames()) : checkHookText(nullptr, text);
        if (err) {
          qWarning("%s line %d: %s", qPrintable(path), err->line, qPrintable(err->message));
          c.ok = false;
          c.line = err->line;
          c.message = QStringLiteral("W調整程式") + QDir::toNativeSeparators(path) + QStringLiteral("有誤,請修正");
        }
        return c;
      });
      return;
    }
    case AdjustPart::Report: {
      const QString path = layoutPath();
      // The same flag decides twice: it lets a missing layout through here, and as mayCreate below
      // it makes editFile open an empty text instead of trying to read the file.
      if (!QFileInfo::exists(path) && !part_.createMissingLayout) {
        frame::msgbox(QStringLiteral("S報表格式檔(") + QDir::toNativeSeparators(path) + QStringLiteral("),不存在"));
        return;
      }
      editChecked(
          path, [path](const QString& text) { return layoutCheck(path, text); }, part_.createMissingLayout);
      return;
    }
    case AdjustPart::Export: {
      const QString path = exportPath();
      if (!QFileInfo::exists(path)) {
        frame::msgbox(QStringLiteral("S匯出檔(") + QDir::toNativeSeparators(path) + QStringLiteral("),不存在"));
        return;
      }
      // The export file is the site's own text: read by its reader when the area gives one.
      editChecked(path, [this, path](const QString& text) {
        Check c;
        // Without a reader the default Check counts as accepted, so the text is stored as typed.
        if (!part_.exportCheck) return c;
        if (const auto fault = part_.exportCheck(text)) {
          qWarning("%s line %d: %s", qPrintable(path), fault->second, qPrintable(fault->first));
          c.ok = false;
          c.line = fault->second;
          c.message = QStringLiteral("W調整程式") + QDir::toNativeSeparators(path) + QStringLiteral("有誤,請修正");
        }
        return c;
      });
      return;
    }
  }
}

AdjustWindow::Check AdjustWindow::layoutCheck(const QString& path, const QString& text) {
  Check c;
  QString err;
  // The parser gets the file name without its last suffix as the layout's name: "rpbom.layout" is
  // parsed as "rpbom".
  if (!report::Layout::parse(text, QFileInfo(path).completeBaseName(), &err)) {
    c.ok = false;
    c.message = QStringLiteral("W") + err;
    // "報表格式 <name> 第 <n> 行:..." names the line.
    const int at = err.indexOf(QStringLiteral("第 "));
    // Skips the two characters "第 " and reads up to the next blank, so "第 12 行" gives 12. If no
    // number follows, toInt gives 0, which editText takes as no particular line.
    if (at >= 0) c.line = err.mid(at + 2).section(QLatin1Char(' '), 0, 0).toInt();
  }
  return c;
}

void AdjustWindow::editLayout(QWidget* parent, const QString& path, const QString& startText) {
  editFile(
      parent, path, [path](const QString& text) { return layoutCheck(path, text); }, true, startText);
}

void AdjustWindow::editChecked(const QString& path, const std::function<Check(const QString&)>& check, bool mayCreate) {
  editFile(this, path, check, mayCreate, QString());
}

void AdjustWindow::editFile(QWidget* parent, const QString& path, const std::function<Check(const QString&)>& check,
                            bool mayCreate, const QString& startText) {
  QString text = startText;
  // startText is used only when the file is missing and may be created; the content of an existing
  // file replaces it. A missing file that may not be created fails to open and ends with the
  // message.
  if (!mayCreate || QFileInfo::exists(path)) {
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly)) {
      frame::msgbox(QStringLiteral("W") + QDir::toNativeSeparators(path) + QStringLiteral(" 無法開啟"));
      return;
    }
    text = QString::fromUtf8(in.readAll());
  }
  int line = 0;
  for (;;) {
    const auto edited = editText(parent, QDir::toNativeSeparators(path), text, line);
    if (!edited) return;
    frame::msgbox(QString::fromUtf8(kMsgAdjustCompile));
    const Check c = check(*edited);
    if (!c.ok) {
      // Refused: the stored file stays as it was and the text opens again at the fault.
      frame::msgbox(c.message);
      // Going on from the edited text rather than the stored file keeps the user's changes while
      // the fault is corrected.
      text = *edited;
      line = c.line;
      continue;
    }
    QDir().mkpath(QFileInfo(path).absolutePath());
    // QSaveFile writes to a temporary file and puts it in place on commit, so a failed write
    // leaves the previous file whole. It does not create folders, hence the mkpath before it.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(edited->toUtf8()) < 0 || !out.commit())
      frame::msgbox(QStringLiteral("W存檔不成功!請重存!"));
    return;
  }
}

std::optional<QString> AdjustWindow::editText(QWidget* parent, const QString& title, const QString& text, int line) {
  QDialog d(parent);
  d.setObjectName(QStringLiteral("zqedit"));
  d.setWindowTitle(title);
  d.setAccessibleName(title);
  auto* lay = new QVBoxLayout(&d);
  auto* edit = new QPlainTextEdit(&d);
  edit->setObjectName(QStringLiteral("editor"));
  edit->setAccessibleName(QStringLiteral("程式內容"));
  edit->setPlainText(text);
  edit->setLineWrapMode(QPlainTextEdit::NoWrap);
  if (line > 0) {
    QTextCursor at(edit->document()->findBlockByNumber(line - 1));
    edit->setTextCursor(at);
  }
  lay->addWidget(edit, 1);
  auto* row = new QHBoxLayout;
  auto* save = new CommandButton(QStringLiteral("確定"), &d);
  save->setObjectName(QStringLiteral("okbtn"));
  auto* quit = new CommandButton(QStringLiteral("放棄"), &d);
  quit->setObjectName(QStringLiteral("quitbtn"));
  row->addStretch(1);
  row->addWidget(save);
  row->addWidget(quit);
  lay->addLayout(row);
  QObject::connect(save, &QPushButton::clicked, &d, &QDialog::accept);
  QObject::connect(quit, &QPushButton::clicked, &d, &QDialog::reject);
  d.resize(720, 480);
  edit->setFocus();
  // Closing the window or pressing Escape rejects the dialog just as 放棄 does, and each gives
  // nullopt. An accepted empty text is still a value, so callers can tell the two apart.
  if (d.exec() != QDialog::Accepted) return std::nullopt;
  return edit->toPlainText();
}

void registerAdjustWindows() {
  // Covers the parts in the list at the time of the call; those added later are registered by
  // addAdjustParts itself.
  for (const AdjustPart& p : adjustParts()) registerAdjustPart(p);
}

}  // namespace sp::masters
