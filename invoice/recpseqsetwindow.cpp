/*
 * Shows the machine number and the stored purchase serial in a modal window, takes a new serial
 * and saves it through storePurchaseSerial(). The serial is typed or picked from a list; the
 * double-click reaches choose() by way of the lookrecpseq picker registered at the end. A picked
 * serial passes through the global ctradeno before it lands in the box. The screen and the picker
 * named recpseqset open the window through one shared lambda, which runs it until it closes.
 */
#include "invoice/recpseqsetwindow.h"

#include <QHBoxLayout>
#include <QProcess>
#include <QStyle>

#include "forms/framework/screens/formlayout.h"
#include "forms/framework/search/pickers.h"
#include "frame/menus/screens.h"
#include "frame/messages/msgbox.h"
#include "frame/settings/globals.h"
#include "frame/settings/settings.h"
#include "frame/settings/settingscatalog.h"
#include "frame/startup/databaseconfig.h"
#include "frame/startup/startup.h"
#include "masters/browsewindow.h"
#include "masters/masterdialogs.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/db/values.h"
#include "platform/text/big5.h"

namespace sp::invoice {

using namespace sp::forms;
namespace st = frame::setting;

namespace {

// Held in a function so that it is constructed at first use. An empty function means startOsk()
// starts the process itself.
std::function<bool(const QString&, const QStringList&)>& oskLauncher() {
  static std::function<bool(const QString&, const QStringList&)> l;
  return l;
}

// Trims both ends first, then pads or cuts: "AB123" gets five trailing spaces, and a serial of
// twelve characters keeps its first ten.
QString tenWide(const QString& s) { return s.trimmed().leftJustified(10, QLatin1Char(' '), true); }

// The company name of a code in the caller's open company cursor, else by a query.
QString companyName(FormSet* f, const QString& code) {
  const QString want = db::keyText(code);
  if (want.isEmpty() || !f) return {};
  if (db::Cursor* c = f->cursor(QStringLiteral("company"))) {
    // locate() moves the cursor that the caller is also using, so its record number is kept and
    // restored before returning. Once this cursor exists its answer is final: a code not found in
    // it gives an empty name and the query below is not tried.
    const int keep = c->recno();
    QString name;
    if (c->locate([&](const db::Cursor& r) { return text::rtrim(r.text(QStringLiteral("titleno"))) == want; }))
      name = text::rtrim(c->text(QStringLiteral("titlename")));
    c->goRecno(keep);
    return name;
  }
  db::Database& d = f->database();
  const db::TableDef* t = d.tableDef(QStringLiteral("company"));
  if (!t) return {};
  // Only the table and column names are built into the text; the code itself is bound to the
  // placeholder.
  return text::rtrim(d.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                                  .arg(db::Database::quote(QStringLiteral("titlename")), d.qualified(*t),
                                       db::Database::quote(QStringLiteral("titleno"))),
                              {want})
                         .toString());
}

}  // namespace

bool storePurchaseSerial(const QString& serial) {
  // The same ten-character form is tested and stored. A blank entry becomes ten spaces here, so
  // the test has to trim again.
  const QString s = tenWide(serial);
  if (s.trimmed().isEmpty()) {
    frame::msgbox(QString::fromUtf8(kMsgNewSerialBlank));
    return false;
  }
  return st::write(st::recpsetno, s);
}

QString oskCommand() {
  if (frame::programFolder().isEmpty()) return {};
  const frame::DatabaseConfig c = frame::readDatabaseConfig(frame::programFolder());
  // A configuration that was read with an error counts as having no keyboard command.
  return c.error.isEmpty() ? c.keyboardCommand : QString();
}

bool startOsk() {
  // Quotes keep a path with spaces together: "C:/My Tools/osk.exe" /a, with the path quoted, gives
  // the program and one argument. An empty command gives an empty list, which must be caught
  // before first() is called.
  const QStringList parts = QProcess::splitCommand(oskCommand());
  if (parts.isEmpty()) return false;
  const QString& program = parts.first();
  const QStringList args = parts.mid(1);
  if (oskLauncher()) return oskLauncher()(program, args);
  return QProcess::startDetached(program, args);
}

// Passing an empty function brings back the normal detached start.
void setOskLauncher(std::function<bool(const QString&, const QStringList&)> launcher) {
  oskLauncher() = std::move(launcher);
}

RecpseqSetWindow::RecpseqSetWindow(const QString& machine, FormSet* caller)
    : FormSet(QLatin1String(kName), QStringLiteral("發票購買序號參數設定"), caller, Data::Private),
      machineNo_(tenWide(machine)) {
  setModal(true);
}

bool RecpseqSetWindow::setup() { return true; }

// into() fills the member pointers while the form is built, so the icon and the texts of the boxes
// can be set only after FormBuilder has run.
void RecpseqSetWindow::build() {
  KeyLookup lk;
  // Must stay equal to the picker name in registerRecpseqSet(), which leads back to choose().
  lk.showForm = QStringLiteral("lookrecpseq");
  lk.showSelect = QStringLiteral("recpseq");
  lk.showOrder = QStringLiteral("recpseqn");
  lk.showKey = QStringLiteral("tradeno");
  FormLayout form;
  form.sections = {Section{
      {},
      {{Field::text(QStringLiteral("getkey1"), QStringLiteral("機台編號"), {}, 14).shownOnly().into(&machine_)},
       {Field::text(QStringLiteral("getkey2"), QStringLiteral("目前購買序號"), {}, 14).shownOnly().into(&current_)},
       {Field::key(QStringLiteral("fgetkey1"), QStringLiteral("發票購買序號"), {}, lk, 14)
            .into(&serial_)
            .button(SideButton(QStringLiteral("cmdosk"), {}, QStringLiteral("呼叫螢幕鍵盤"), {}, [this] {
                      keyboard();
                    }).into(&keyboard_))}}}};
  FormBuilder(this).build(form);
  keyboard_->setIcon(style()->standardIcon(QStyle::SP_ComputerIcon));
  auto* ok = new CommandButton(QStringLiteral("確定"), this);
  ok->setObjectName(QStringLiteral("cmdok"));
  auto* quit = new CommandButton(QStringLiteral("放棄"), this);
  quit->setObjectName(QStringLiteral("cmdquit"));
  bottomRow()->addStretch(1);
  bottomRow()->addWidget(ok);
  bottomRow()->addWidget(quit);
  connect(ok, &QPushButton::clicked, this, [this] { store(); });
  connect(quit, &QPushButton::clicked, this, [this] { release(); });
  machine_->setText(machineNo_);
  // Read once, when the window is built; it shows the serial in force before any change made here.
  current_->setText(st::stored(st::recpsetno));
}

void RecpseqSetWindow::choose() {
  // Blanked first, so that an abandoned list or a failed open leaves no earlier choice behind. The
  // last test in this method then fails and the box keeps its text.
  frame::globals().ctradeno = QString(10, QLatin1Char(' '));
  QString err;
  // The machine's open records, in serial order.
  auto rows = db::Cursor::openTable(
      database(), QStringLiteral("recpseq"), db::Buffering::Row, &err,
      QStringLiteral("%1 = 0 AND %2 = ?")
          .arg(db::Database::quote(QStringLiteral("clsmark")), db::Database::quote(QStringLiteral("machno"))),
      {text::rtrim(machineNo_)}, {QStringLiteral("tradeno")});
  if (!rows) {
    qWarning("lookrecpseq: %s", qPrintable(err));
    return;
  }
  // A recpseq row carries only the company code, so the name column is worked out for each row by
  // companyName().
  const masters::BrowseSpec spec{
      QStringLiteral("lookrecpseq"),
      QStringLiteral("發票購買序號選擇視窗"),
      {{QStringLiteral("序號"), QStringLiteral("tradeno"), 10},
       {QStringLiteral("建檔日期"), QStringLiteral("datadate"), 12},
       {QStringLiteral("公司代號"), QStringLiteral("titleno"), 10},
       GridColumn(
           QStringLiteral("公司名稱"),
           [this](const db::Cursor& r) { return QVariant(companyName(this, r.text(QStringLiteral("titleno")))); }, 20),
       {QStringLiteral("發票月份(起)"), QStringLiteral("brecpmoth"), 13},
       {QStringLiteral("發票月份(終)"), QStringLiteral("erecpmoth"), 13},
       {QStringLiteral("機台號碼"), QStringLiteral("machno"), 10}},
      {{QStringLiteral("序號"), QStringLiteral("tradeno")}}};
  // The window takes over the row cursor; rows must not be used after this call.
  const QString chosen = masters::BrowseWindow::run(spec, std::move(rows), this);
  if (!chosen.trimmed().isEmpty()) frame::globals().ctradeno = tenWide(chosen);
  if (!frame::globals().ctradeno.trimmed().isEmpty()) serial_->box()->setValue(frame::globals().ctradeno.trimmed());
}

void RecpseqSetWindow::store() {
  // Pending fields are checked before the serial is read from its box.
  if (!checkPendingFields()) return;
  if (!storePurchaseSerial(serial_->box()->text())) {
    // False has two causes. A blank serial has already had its message from storePurchaseSerial(),
    // so only a failed save is reported here. Either way the window stays open with the focus on
    // the serial.
    if (!serial_->box()->text().trimmed().isEmpty()) frame::msgbox(QStringLiteral("S存檔不成功!請重存!"));
    serial_->box()->setFocus();
    return;
  }
  frame::msgbox(QString::fromUtf8(kMsgSettingsSaved));
  release();
}

void RecpseqSetWindow::keyboard() {
  // The focus goes to the serial first, so that keys from the on-screen keyboard arrive in that
  // box.
  serial_->box()->setFocus();
  startOsk();
}

void registerRecpseqSet() {
  auto open = [](const QString& machine, FormSet* caller) {
    // Without a machine number, as when opened from the screen registry, the stored tillno stands
    // in for it.
    RecpseqSetWindow w(machine.trimmed().isEmpty() ? st::stored(st::tillno) : machine, caller);
    if (!w.start()) return;
    w.setCondFlag(EditState::Edit);  // its box takes typing
    w.serialField()->box()->setFocus();
    w.exec();
  };
  frame::ScreenRegistry::instance().registerScreen(
      QLatin1String(RecpseqSetWindow::kName),
      [open](const frame::ScreenArgs&) -> QWidget* {
        // exec() has already run the window to its end, so there is no widget to hand back to the
        // registry.
        open(QString(), nullptr);
        return nullptr;
      },
      frame::ScreenMode::Modal);
  registerPicker(QLatin1String(RecpseqSetWindow::kName), [open](const PickRequest& r) {
    open(r.value.toString(), r.caller);
    return QVariant();
  });
  // The double-click of 發票購買序號: the list runs in the window itself, which fills the box.
  registerPicker(QStringLiteral("lookrecpseq"), [](const PickRequest& r) {
    // A null caller or another kind of form gives a null cast and nothing happens. The answer is
    // kNoShow in both cases, because choose() has already dealt with the box.
    if (auto* w = qobject_cast<RecpseqSetWindow*>(r.caller)) w->choose();
    return QVariant(QString::fromLatin1(kNoShow));
  });
}

}  // namespace sp::invoice
