/*
 * Runs the two receipt windows, which print the document current in the workspace and let a site
 * adjust the result. registerReceiptPrinters() makes them available by name; build() creates the
 * controls and created() applies the caller's right. print() composes the bytes for its kind,
 * through ReceiptDocument or the site template, and sends them to the device that port() leads to.
 * adjust() opens an adjusting window for the cutter kind, and edits and checks the hook file for
 * the other.
 */
#include "sales/prints/receiptprinterdialog.h"

#include <QBoxLayout>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSerialPortInfo>
#include <QStyle>
#include <QTime>
#include <QToolButton>

#include "forms/framework/controls/buttons.h"
#include "forms/framework/inputs/inputs.h"
#include "forms/framework/screens/formlayout.h"
#include "forms/framework/screens/hook.h"
#include "forms/framework/search/pickers.h"
#include "frame/messages/msgbox.h"
#include "frame/settings/globals.h"
#include "masters/adjustwindow.h"
#include "platform/db/decimal.h"
#include "pos/rules/siteports.h"
#include "sales/prints/receiptprinter.h"
#include "sales/prints/receipttemplate.h"

namespace sp::sales {

using forms::CommandButton;
using forms::FormSet;

namespace {

// An existing but empty file gives ok true with an empty text, so callers must test ok and not the
// text.
QString readFile(const QString& path, bool* ok) {
  QFile f(path);
  *ok = f.open(QIODevice::ReadOnly);
  return *ok ? QString::fromUtf8(f.readAll()) : QString();
}

bool writeFile(const QString& path, const QString& text) {
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  return f.write(text.toUtf8()) >= 0;
}

// The button shows only an icon, so the caption goes into the tool tip and the accessible name.
// The parent owns the button.
QToolButton* pictureButton(QWidget* parent, const char* name, const QString& caption, QStyle::StandardPixmap icon) {
  auto* b = new QToolButton(parent);
  b->setObjectName(QLatin1String(name));
  b->setIcon(parent->style()->standardIcon(icon));
  b->setIconSize(QSize(32, 32));
  b->setToolTip(caption);
  b->setAccessibleName(caption);
  return b;
}

}  // namespace

ReceiptPrinterDialog::ReceiptPrinterDialog(Kind kind, FormSet* caller, const QString& tradeno)
    : FormSet(kind == Kind::Receipt ? QStringLiteral("poutpute") : QStringLiteral("poutpute2"),
              kind == Kind::Receipt ? QStringLiteral("銷貨單收據列印") : QStringLiteral("銷貨單收據機列印(WP-T800)"),
              caller),
      kind_(kind),
      caller_(caller),
      tradeno_(tradeno) {
  // Takes the close button off the title bar; the 結束 button leaves through release().
  setWindowFlags((windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint) & ~Qt::WindowCloseButtonHint);
}

QString ReceiptPrinterDialog::templatePath() {
  return QDir(frame::programFolder()).filePath(QStringLiteral("prg/scr_poutprg"));
}

void ReceiptPrinterDialog::build() {
  declareProperty(QStringLiteral("pcomport"), kind_ == Kind::Receipt ? 1 : 3);

  forms::TextBox* number = nullptr;
  forms::FormLayout form;
  form.sections = {forms::Section{
      {},
      {{forms::Field::text(QStringLiteral("getkey1"), QStringLiteral("銷貨單號"), {}, 12).shownOnly().into(&number)}}}};
  forms::FormBuilder(this).build(form);
  number->setReadOnly(true);
  number->setText(tradeno_);

  auto* ports = pictureButton(this, "image1", QStringLiteral("註冊通訊元件mscomm32"), QStyle::SP_DriveNetIcon);
  connect(ports, &QToolButton::clicked, this, &ReceiptPrinterDialog::listPorts);
  adjust_ = pictureButton(this, "image2", QStringLiteral("調整劃面"), QStyle::SP_FileDialogDetailedView);
  connect(adjust_, &QToolButton::clicked, this, &ReceiptPrinterDialog::adjust);

  auto* printBtn = new CommandButton(QStringLiteral("列印"), this);
  printBtn->setObjectName(QStringLiteral("command1"));
  connect(printBtn, &QPushButton::clicked, this, [this] { print(); });
  auto* quit = new CommandButton(QStringLiteral("結束"), this);
  quit->setObjectName(QStringLiteral("command2"));
  connect(quit, &QPushButton::clicked, this, [this] { release(); });

  bottomRow()->addWidget(ports);
  bottomRow()->addWidget(adjust_);
  bottomRow()->addStretch(1);
  bottomRow()->addWidget(printBtn);
  bottomRow()->addWidget(quit);
}

// Needs build() to have run, since adjust_ is null before it. Without a caller the button stays
// enabled.
void ReceiptPrinterDialog::created() {
  // Adjusting follows the right of the sales document screen that opened the window.
  if (caller_ && !caller_->allows(7)) adjust_->setEnabled(false);
  setMinimumWidth(420);
}

// The property may hold a Decimal or something readable as text: Decimal 3 and the text " 3 " both
// give 3, and a text that is not an integer gives 0.
int ReceiptPrinterDialog::port() const {
  const QVariant v = prop(QStringLiteral("pcomport"));
  if (v.metaType() == QMetaType::fromType<db::Decimal>()) return int(v.value<db::Decimal>().toLongLong());
  bool ok = false;
  const int n = v.toString().trimmed().toInt(&ok);
  return ok ? n : 0;
}

bool ReceiptPrinterDialog::print() {
  const QString device = pos::serialDevicePath(port(), frame::globals());
  QByteArray bytes;
  if (kind_ == Kind::Receipt) {
    bytes = receiptStream(ReceiptDocument::fromWorkspace(ws(), QTime::currentTime()));
  } else {
    // The template is read again for each print, so an edit takes effect with the next one.
    const QString path = templatePath();
    bool ok = false;
    const QString text = readFile(path, &ok);
    if (!ok) {
      frame::msgbox(QStringLiteral("S欄位名稱及程式調整檔(") + path + QStringLiteral("),不存在"));
      return false;
    }
    QString error;
    const ReceiptTemplate t = ReceiptTemplate::parse(text, &error);
    QByteArray body;
    if (t.isValid()) body = t.render(ws(), &error);
    // The error text is tested as well as validity, because render() can report a failure for a
    // template that parsed. Nothing is sent in either case.
    if (!t.isValid() || !error.isEmpty()) {
      frame::msgbox(QStringLiteral("W程式") + path + QStringLiteral("編寫錯誤,請修正\n") + error);
      return false;
    }
    bytes = cutterStream(body);
  }
  // Tested only after the bytes are composed, so a template error is reported ahead of an unset
  // port.
  if (device.isEmpty()) {
    frame::msgbox(QStringLiteral("S 收據機連接埠未設定 (pcomport %1)").arg(port()));
    return false;
  }
  QString reason;
  if (!sendToSerialPrinter(device, bytes, &reason)) {
    frame::msgbox(QStringLiteral("S 收據機無法列印,請檢查連接埠:") + device + QStringLiteral(" (") + reason +
                  QStringLiteral(")"));
    return false;
  }
  return true;
}

void ReceiptPrinterDialog::listPorts() {
  const QList<QSerialPortInfo> found = QSerialPortInfo::availablePorts();
  if (found.isEmpty()) {
    frame::msgbox(QStringLiteral("W硬體未安裝通訊套件,請洽電腦硬體人員"));
    return;
  }
  QStringList names;
  for (const QSerialPortInfo& p : found) names << p.systemLocation();
  // The configured device is shown even when it is not among the ports found, so the two can be
  // compared.
  frame::msgbox(QStringLiteral("I可用的通訊埠:\n") + names.join(QLatin1Char('\n')) +
                QStringLiteral("\n\n目前設定 (pcomport %1): ").arg(port()) +
                pos::serialDevicePath(port(), frame::globals()));
}

void ReceiptPrinterDialog::adjust() {
  // Tested here as well because adjust() is public and can be called without the button that
  // created() disables.
  if (caller_ && !caller_->allows(7)) return;
  if (kind_ == Kind::Cutter) {
    forms::PickRequest r;
    r.caller = this;
    r.value = QStringLiteral("Scr_poutpute2");
    const QString name = QStringLiteral("scr_poutpute2");
    // The window registered under its own name is preferred; otherwise scr_stdadj opens with the
    // same request.
    if (forms::hasWindow(name)) forms::openWindow(name, r);
    else forms::openWindow(QStringLiteral("scr_stdadj"), r);
    return;
  }
  QString path = forms::hookFilePath(hookName());
  // With no hook path known, the file named after the hook in the program folder's prg is tried.
  if (path.isEmpty()) path = QDir(frame::programFolder()).filePath(QStringLiteral("prg/") + hookName());
  bool ok = false;
  const QString text = readFile(path, &ok);
  if (!ok) {
    frame::msgbox(QStringLiteral("S欄位名稱及程式調整檔(") + path + QStringLiteral("),不存在"));
    return;
  }
  const std::optional<QString> edited = masters::AdjustWindow::editText(this, QFileInfo(path).fileName(), text, 0);
  // No value means no edited text came back: the file is not rewritten, but its existing text
  // still goes through the check below.
  const QString now = edited.value_or(text);
  if (edited && !writeFile(path, now)) {
    frame::msgbox(QStringLiteral("S 無法寫入") + path);
    return;
  }
  frame::msgbox(QStringLiteral("S按確定編譯程式") + path);
  // A true result is the error case; an edited text has already been saved by then.
  if (forms::checkHookText(this, now, hookRootNames()))
    frame::msgbox(QStringLiteral("W程式") + path + QStringLiteral("編寫錯誤,請修正"));
}

void registerReceiptPrinters() {
  for (const auto kind : {ReceiptPrinterDialog::Kind::Receipt, ReceiptPrinterDialog::Kind::Cutter}) {
    // The handler captures kind by value because it runs after the loop variable is gone. Its
    // window lives on the stack until exec() returns, and both paths give an empty QVariant, since
    // these windows pick nothing.
    forms::registerPicker(
        kind == ReceiptPrinterDialog::Kind::Receipt ? QStringLiteral("poutpute") : QStringLiteral("poutpute2"),
        [kind](const forms::PickRequest& r) {
          ReceiptPrinterDialog w(kind, r.caller, r.value.toString());
          if (!w.start()) return QVariant();
          w.exec();
          return QVariant();
        });
  }
}

}  // namespace sp::sales
