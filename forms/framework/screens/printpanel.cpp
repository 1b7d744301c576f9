/*
 * Offers a report screen its preview, file, print, export and printer setup commands. The panel
 * prints nothing itself: it checks the right, packs target, pages and printer name into a PrintRun
 * and hands that to the screen's handler. The chosen printer and the QPrinter are shared by the
 * whole program, so a choice made in one panel holds for the next. The dialogs can be replaced
 * through setPrinterDialogs(), and those left unset fall back to the ones here.
 */
#include "forms/framework/screens/printpanel.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPainterPath>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

#include "forms/framework/controls/support.h"
#include "forms/framework/screens/formset.h"
#include "forms/framework/search/pickers.h"
#include "frame/messages/msgbox.h"
#include "frame/settings/settings.h"
#include "frame/settings/settingscatalog.h"
#include "platform/report/mail.h"
#include "platform/report/preview.h"

namespace sp::forms {

// ---- the page range of a getppage answer

namespace {

// The number at the start of the text, after its leading blanks; 0 when no digit comes first.
int leadingNumber(const QString& text) {
  int i = 0;
  while (i < text.size() && text.at(i).isSpace()) ++i;
  qint64 n = 0;
  // The limit is tested before each digit is added, so at most nine digits are taken and the
  // result, up to 999999999, fits an int. Text after the digits is ignored: "12a" gives 12.
  for (; i < text.size() && text.at(i).isDigit() && n < 100000000; ++i) n = n * 10 + text.at(i).digitValue();
  return int(n);
}

}  // namespace

// Turns "3-7" into pages 3 and 7, and "3-" into 3 and 0. An answer without a dash, the empty one
// included, keeps the defaults of PageChoice, and NOPRT calls the print off.
PageChoice pageChoiceOf(const QString& answer) {
  PageChoice c;
  if (answer == QLatin1String("NOPRT")) {
    c.print = false;
    return c;
  }
  const int dash = answer.indexOf(QLatin1Char('-'));
  if (dash < 0) return c;
  c.firstPage = leadingNumber(answer.left(dash));
  c.lastPage = leadingNumber(answer.mid(dash + 1));
  return c;
}

// ---- the session's printer and the printer dialogs

namespace {

// The name lives apart from the QPrinter: it stays empty until a printer is chosen, while the
// QPrinter may already name one of its own.
QString& chosenPrinter() {
  static QString name;
  return name;
}

// Each member may be empty, and callers test it before use.
PrinterDialogs& replaced() {
  static PrinterDialogs d;
  return d;
}

bool defaultPageSetup(QWidget* parent) {
  // Where desktop windows are suppressed the dialog counts as cancelled, so nothing waits for an
  // answer. The two dialogs below do the same.
  if (report::desktopLaunchSuppressed()) return false;
  QPageSetupDialog d(&sessionPrinter(), parent);
  d.setWindowTitle(QStringLiteral("印表機設定"));
  return d.exec() == QDialog::Accepted;
}

bool defaultPrintSetup(QWidget* parent) {
  if (report::desktopLaunchSuppressed()) return false;
  QPrintDialog d(&sessionPrinter(), parent);
  d.setWindowTitle(QStringLiteral("印表機設定"));
  d.setOptions(QAbstractPrintDialog::PrintShowPageSize);
  return d.exec() == QDialog::Accepted;
}

// An empty optional means no choice was made, whether by cancel, suppression or a lack of
// printers, and callers then keep the current printer.
std::optional<QString> defaultChoosePrinter(QWidget* parent, const QString& current) {
  if (report::desktopLaunchSuppressed()) return std::nullopt;
  const QStringList names = QPrinterInfo::availablePrinterNames();
  if (names.isEmpty()) {
    frame::msgbox(QStringLiteral("W找不到任何印表機,請先安裝印表機"));
    return std::nullopt;
  }
  QDialog d(parent);
  d.setWindowTitle(QStringLiteral("選擇印表機"));
  d.setAccessibleName(d.windowTitle());
  auto* lay = new QVBoxLayout(&d);
  auto* list = new QListWidget(&d);
  list->setAccessibleName(QStringLiteral("印表機"));
  list->addItems(names);
  const QString start = current.isEmpty() ? QPrinterInfo::defaultPrinterName() : current;
  const int at = names.indexOf(start);
  // A printer that has since been removed is not in the list and gives -1, so the first row is
  // marked instead and accepting still returns a name.
  list->setCurrentRow(at >= 0 ? at : 0);
  lay->addWidget(list);
  auto* buttons = new QDialogButtonBox(&d);
  buttons->addButton(frame::msgButtonCaption(frame::kMsgOk), QDialogButtonBox::AcceptRole);
  buttons->addButton(frame::msgButtonCaption(frame::kMsgCancel), QDialogButtonBox::RejectRole);
  lay->addWidget(buttons);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &d, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &d, &QDialog::reject);
  QObject::connect(list, &QListWidget::itemDoubleClicked, &d, &QDialog::accept);
  // A double-click on a name accepts as well, so both ways end here.
  if (d.exec() != QDialog::Accepted || !list->currentItem()) return std::nullopt;
  return list->currentItem()->text();
}

}  // namespace

QString outputPrinter() { return chosenPrinter(); }

void setOutputPrinter(const QString& name) {
  chosenPrinter() = name.trimmed();
  // An empty name clears the choice but leaves the QPrinter on the printer it had.
  if (!chosenPrinter().isEmpty()) sessionPrinter().setPrinterName(chosenPrinter());
}

void setPrinterDialogs(PrinterDialogs dialogs) { replaced() = std::move(dialogs); }

// One object serves all dialogs, so paper and other options set in one are still there in the
// next.
QPrinter& sessionPrinter() {
  static QPrinter* printer = new QPrinter(QPrinter::HighResolution);  // lives as long as the program
  return *printer;
}

// Asks for a printer before a print; false means the user backed out. The setting picks between
// the system's print dialog and the plain list of names.
bool getprn(QWidget* parent) {
  const PrinterDialogs& d = replaced();
  if (frame::setting::printerChoice() == frame::setting::PrinterChoice::Asked) {
    if (!(d.printSetup ? d.printSetup(parent) : defaultPrintSetup(parent))) return false;
    // The dialog has already changed the QPrinter, so only the name is copied back. An empty name
    // leaves the earlier choice.
    if (!sessionPrinter().printerName().isEmpty()) chosenPrinter() = sessionPrinter().printerName();
    return true;
  }
  const auto name =
      d.choosePrinter ? d.choosePrinter(parent, outputPrinter()) : defaultChoosePrinter(parent, outputPrinter());
  if (!name || name->trimmed().isEmpty()) return false;
  setOutputPrinter(*name);
  return true;
}

// ---- prtseter

namespace {

// Rows must keep the order of the Button enum, which is their index. The rights are the general
// ones under other uses: prtbtn asks for RightNew, prtsetbtn for RightDelete and exportbtn for
// RightPrint, so a change of rights has to be read against this table.
const BarButtonDef kDefs[PrintPanel::kButtons] = {
    {"prvbtn", "螢幕預視", 'V', "螢幕預視", "zqpreview.bmp", RightSearch},
    {"trsbtn", "報表轉檔", 'T', "報表轉檔", "zqtrans.bmp", RightEdit},
    {"prtbtn", "印表列印", 'W', "按左鍵列印至印表機,按右鍵可選擇列印頁數", "zqprint.bmp", RightNew},
    {"exitbtn", " 結束離開", 'H', "結束離開", "zqclose.bmp", 0},
    {"prtsetbtn", "印表機設定", 'X', "印表機設定", "zqprnset.bmp", RightDelete},
    {"prgsetbtn", "程式調整", 'G', "程式調整", "zqsource.bmp", RightAdjust},
    {"exportbtn", "資料匯出", 'E', "資料匯出", "zqexport.bmp", RightPrint},
};

}  // namespace

PrintPanel::PrintPanel(QWidget* parent) : QFrame(parent) {
  setObjectName(QStringLiteral("prtseter1"));
  setAccessibleName(QStringLiteral("prtseter"));
  setFrameShape(QFrame::NoFrame);
  auto* lay = new QHBoxLayout(this);
  lay->setContentsMargins(2, 2, 2, 2);
  // The place in the row comes from the order of these calls, not from the enum, which lets the
  // run button sit between exit and printer setup.
  auto add = [&](Button b) {
    buttons_[b] = makeBarButton(kDefs[b], this);
    lay->addWidget(buttons_[b]);
  };
  add(Preview);
  add(ToFile);
  add(Print);
  add(Exit);
  run_ = new CommandButton(QStringLiteral("執行程序"), this);
  run_->setObjectName(QStringLiteral("runbtn"));
  // Hidden and without a connection here; a screen that wants it has to show it and connect it.
  run_->setVisible(false);
  lay->addWidget(run_);
  add(PrinterSetup);
  add(Adjust);
  add(Export);
  runBoy_ = new RunningFigure(this);
  runBoy_->setVisible(false);
  lay->addWidget(runBoy_);

  connect(buttons_[Preview], &QPushButton::clicked, this, &PrintPanel::preview);
  connect(buttons_[ToFile], &QPushButton::clicked, this, &PrintPanel::toFile);
  connect(buttons_[Print], &QPushButton::clicked, this, &PrintPanel::print);
  connect(buttons_[Exit], &QPushButton::clicked, this, &PrintPanel::exitScreen);
  connect(buttons_[PrinterSetup], &QPushButton::clicked, this, &PrintPanel::printerSetup);
  connect(buttons_[Adjust], &QPushButton::clicked, this, &PrintPanel::adjust);
  connect(buttons_[Export], &QPushButton::clicked, this, &PrintPanel::exportData);
  // A right-click (or the menu key) on 印表列印 and on 印表機設定; a hidden or disabled
  // button gets none.
  buttons_[Print]->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(buttons_[Print], &QWidget::customContextMenuRequested, this, [this] { printPageRange(); });
  buttons_[PrinterSetup]->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(buttons_[PrinterSetup], &QWidget::customContextMenuRequested, this, [this] { choosePrinter(); });

  if (frame::setting::adjustButtons() == frame::setting::AdjustButtons::Hidden) buttons_[Adjust]->hideForGood();
  if (frame::setting::is(frame::setting::exporthide, '!'))
    buttons_[Export]->setVisible(false);  // hidden, still enabled
}

FormSet* PrintPanel::form() const { return FormSet::of(this); }

QString PrintPanel::screenName() const {
  if (FormSet* f = form()) return f->objectName();
  // Outside a form the window's own name stands in, and with no window the name is empty.
  return window() ? window()->objectName() : QString();
}

// A denied button refuses first. Otherwise a panel outside a form, or a button with no right, is
// allowed, and the form decides the rest. The commands call this themselves because they can be
// reached without a click.
bool PrintPanel::allows(Button b) const {
  const int right = buttons_[b]->right();
  if (buttons_[b]->denied()) return false;
  FormSet* f = form();
  return !f || right <= 0 || f->allows(right);
}

// A screen named abc gives ex_abc.
QString PrintPanel::exportProgram() const { return QStringLiteral("ex_") + screenName(); }

QString PrintPanel::adjustWindowName() const {
  FormSet* f = form();
  // A name set by the form goes before the one built from the screen name, such as Scr_abc.
  if (f && !f->scrPrg.trimmed().isEmpty()) return f->scrPrg.trimmed();
  return QStringLiteral("Scr_") + screenName();
}

void PrintPanel::applyRights() {
  for (Button b : {Print, Preview, ToFile, PrinterSetup, Export, Adjust}) buttons_[b]->checkRight();
}

void PrintPanel::runHook(const PrintRun& run) {
  // Without a handler the command does nothing.
  if (handler_) handler_(run);
}

void PrintPanel::runShown(const PrintRun& run) {
  runBoy_->show();
  // Painted at once, because the handler runs before control returns to the event loop and a
  // normal update would come too late to be seen.
  runBoy_->repaint();
  runHook(run);
  runBoy_->hide();
}

void PrintPanel::preview() {
  // The two zeros say that no page range was asked for.
  if (allows(Preview)) runShown({PrintPreview, 0, 0, {}, outputPrinter()});
}

void PrintPanel::toFile() {
  if (allows(ToFile)) runShown({PrintToFile, 0, 0, {}, outputPrinter()});
}

void PrintPanel::print() {
  if (allows(Print)) runShown({PrintToPrinter, 0, 0, {}, outputPrinter()});
}

void PrintPanel::exportData() {
  // The one command that passes a program name along.
  if (allows(Export)) runShown({PrintExport, 0, 0, exportProgram(), outputPrinter()});
}

void PrintPanel::printPageRange() {
  if (!allows(Print)) return;
  QString answer;  // emptied: the close box leaves it so
  PickRequest req;
  req.caller = form();
  const auto got = openPicker(QStringLiteral("getppage"), req);
  if (got) answer = got->toString();
  // A closed picker leaves the answer empty, which is read like any answer without a range; NOPRT
  // is what stops the print.
  const PageChoice c = pageChoiceOf(answer);
  if (c.print) runHook({PrintToPrinter, c.firstPage, c.lastPage, {}, outputPrinter()});
  // Done after a refused print too, since the picker was open over the form.
  if (FormSet* f = form()) f->refresh();
}

void PrintPanel::exitScreen() {
  // In a form the panel leaves through release(), elsewhere by closing the window.
  if (FormSet* f = form()) f->release();
  else if (window()) window()->close();
}

void PrintPanel::printerSetup() {
  if (!allows(PrinterSetup)) return;
  // Unlike choosePrinter(), this works on the QPrinter itself, so the chosen name is read back
  // from it afterwards.
  const PrinterDialogs& d = replaced();
  bool ok = false;
  if (frame::setting::pageSetup() == frame::setting::PageSetup::Asked)
    ok = d.pageSetup ? d.pageSetup(window()) : defaultPageSetup(window());
  else ok = d.printSetup ? d.printSetup(window()) : defaultPrintSetup(window());
  // The printer chosen in the dialog takes the following prints.
  if (ok && !sessionPrinter().printerName().isEmpty()) chosenPrinter() = sessionPrinter().printerName();
}

void PrintPanel::choosePrinter() {
  if (!allows(PrinterSetup)) return;
  const PrinterDialogs& d = replaced();
  const auto name =
      d.choosePrinter ? d.choosePrinter(window(), outputPrinter()) : defaultChoosePrinter(window(), outputPrinter());
  // Cancelled (or nothing chosen): the current printer stays.
  if (name && !name->trimmed().isEmpty()) setOutputPrinter(*name);
}

void PrintPanel::adjust() {
  if (!allows(Adjust)) return;
  const QString name = adjustWindowName();
  PickRequest req;
  // The picker gets the form as caller and the screen's name as value, so it can tell which screen
  // it adjusts.
  req.caller = form();
  req.value = screenName();
  // The report screens' adjust windows have no generic one to fall back to.
  if (!openPicker(name, req)) frame::msgbox(QStringLiteral("W程式調整視窗 ") + name + QStringLiteral(" 未建立"));
}

// ---- the pickers by name

void registerPrintPickers() {
  // Has to run before the first right-click on the print button, since printPageRange() finds the
  // page question by this name. Without a caller the question opens with no parent.
  registerPicker(QStringLiteral("getppage"), [](const PickRequest& r) {
    QWidget* parent = r.caller ? static_cast<QWidget*>(r.caller) : nullptr;
    return QVariant(report::askPageScope(parent, jpgIcon(QStringLiteral("zqicon.ico"))));
  });
}

}  // namespace sp::forms
