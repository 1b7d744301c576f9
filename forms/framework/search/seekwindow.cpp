/*
 * Lets the user answer a request by picking a row from a list or a day from a calendar, and also
 * edits hook files in a small text window. A list request goes to SeekWindow::run, whose begin()
 * stores the start value and place before start(), because setup() reads the key and build() reads
 * the place. setup() opens the view in the workspace and sets alias_, the name by which the grid
 * and list() later find the cursor. The answer travels back as the window's key value.
 * registerBuiltinPickers ties the windows to their picker names.
 */
#include "forms/framework/search/seekwindow.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QSaveFile>
#include <QScreen>
#include <QStyle>
#include <QTextBlock>
#include <QTextCursor>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>

#include "forms/framework/controls/support.h"
#include "forms/framework/inputs/inputs.h"
#include "forms/framework/screens/formset.h"
#include "forms/framework/screens/hook.h"
#include "forms/framework/screens/linegrid.h"
#include "frame/messages/msgbox.h"
#include "frame/settings/globals.h"
#include "platform/db/values.h"
#include "platform/text/big5.h"

namespace sp::forms {

// Turns the character cell into pixels with the window's own font, then pulls the result back onto
// the screen. With characters 8 wide and 16 high, row 5 and column 20 give an offset of (160, 80)
// from the area's corner.
QPoint pickWindowPlace(const QWidget* window, const QRect& area, int row, int col) {
  const QFontMetrics fm(window->font());
  const QPoint at = area.topLeft() + QPoint(col * fm.averageCharWidth(), row * fm.height());
  const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
  const QRect room = screen->availableGeometry();
  // Its frame as drawn once shown; before that, room for a title bar and borders.
  QMargins frame(4, std::max(4, window->style()->pixelMetric(QStyle::PM_TitleBarHeight)), 4, 4);
  if (const QWindow* h = window->windowHandle(); h && h->isVisible()) frame = h->frameMargins();
  const QSize size = window->size().grownBy(frame);
  // QRect::right() is the last pixel inside, hence the + 1. On a screen 1920 wide starting at 0, a
  // window 568 wide with its frame can start at 1352 at most. The inner std::max serves a window
  // larger than the screen: std::clamp needs a lower bound not above the upper one, and the window
  // then starts at the left or top edge.
  return {std::clamp(at.x(), room.left(), std::max(room.left(), room.right() + 1 - size.width())),
          std::clamp(at.y(), room.top(), std::max(room.top(), room.bottom() + 1 - size.height()))};
}

// ---- SeekWindow

SeekWindow::SeekWindow(const SeekList& list, FormSet* caller)
    : FormSet(list.name, list.caption, caller), list_(list), caller_(caller) {
  setModal(true);
}

// Null until setup() has given the list its alias.
db::Cursor* SeekWindow::list() const { return alias_.isEmpty() ? nullptr : cursor(alias_); }

bool SeekWindow::begin(const QVariant& startValue, int row, int col) {
  // A missing start value becomes empty text, so setup() always has a text key to give the view.
  setKeyValue(startValue.isValid() ? startValue : QVariant(QString()));
  row_ = row;
  col_ = col;
  return start();
}

bool SeekWindow::setup() {
  const db::ViewDef* v = db::Registry::instance().view(list_.view);
  if (!v) {
    qWarning("seek window %s: no view %s", qPrintable(list_.name), qPrintable(list_.view));
    return false;
  }
  // The list reads its start key from this window; every other parameter from the caller.
  const db::ParamSource callerParams = ws().params();
  // The name is matched without regard to case or surrounding blanks. The key is read from the
  // window when the parameter is asked for, not when this function is made, and goes in as text.
  db::ParamSource params = [this, callerParams](const QString& name) -> std::optional<QVariant> {
    if (name.trimmed().compare(QLatin1String("pkeyvalue"), Qt::CaseInsensitive) == 0)
      return QVariant(keyValue().toString());
    return callerParams(name);
  };
  QString err;
  auto c = db::Cursor::openView(database(), *v, params, db::Buffering::Row, &err);
  if (!c) {
    qWarning("seek window %s: %s", qPrintable(list_.name), qPrintable(err));
    return false;
  }
  // The workspace is shared with the caller, which may already have this view open under its own
  // name. A temporary alias then keeps the two cursors apart.
  alias_ = ws().isOpen(v->name) ? frame::tempfile(QStringLiteral("C")) : v->name;
  ws().adopt(std::move(c), alias_);
  ownAlias(alias_);
  return true;
}

void SeekWindow::build() {
  grid_ = new PickGrid(this);
  body()->addWidget(grid_, 1);
  const QString alias = alias_;
  // The grid gets a function that finds the cursor by alias, not a pointer to a cursor the
  // workspace has adopted.
  grid_->setSource([this, alias] { return cursor(alias); }, list_.columns);
  // The size must be set before the placing below, as both branches compute with it.
  resize(560, 360);
  QWidget* main = caller_ ? caller_->window() : nullptr;
  const QRect area = main ? main->geometry() : QGuiApplication::primaryScreen()->availableGeometry();
  if (list_.centred) {
    // For an area of 1000 by 700 at the origin the centre is (499, 349), so the window of 560 by
    // 360 goes to (219, 169).
    move(area.center() - QPoint(width() / 2, height() / 2));
  } else {
    move(pickWindowPlace(this, area, row_, col_));
  }
  grid_->grid()->setFocus();
}

QVariant SeekWindow::run(const SeekList& list, const PickRequest& request) {
  SeekWindow w(list, request.caller);
  // When the list can't be opened the request's own value goes back, so the caller sees no change.
  if (!w.begin(request.value, request.row, request.col)) return request.value;
  w.exec();
  return w.result();
}

// ---- the framework's seek windows

QList<SeekList> frameworkSeekWindows() {
  // Adds the tax to the amount of the row: 1000 and 50 show as 1050. It fills the one computed
  // column, in seekoutp.
  auto amount = [](const db::Cursor& c) {
    return QVariant::fromValue(c.num(QStringLiteral("amount")) + c.num(QStringLiteral("tax")));
  };
  // The last value of each entry is its centred flag; only seekpossch sets it and so ignores the
  // requested row and column.
  return {
      {QStringLiteral("seeksup"),
       QStringLiteral("廠商選擇視窗"),
       QStringLiteral("sup_sv"),
       {{QStringLiteral("廠商代號"), QStringLiteral("supno"), 10},
        {QStringLiteral("廠  商  名  稱"), QStringLiteral("supname"), 30}},
       false},
      {QStringLiteral("seeksales"),
       QStringLiteral("業務選擇視窗"),
       QStringLiteral("sales_sv"),
       {{QStringLiteral("業務代號"), QStringLiteral("salesno"), 10},
        {QStringLiteral("業務名稱"), QStringLiteral("salesname"), 12}},
       false},
      {QStringLiteral("seekpossch"),
       QStringLiteral("班別選擇視窗"),
       QStringLiteral("possch_sv"),
       {{QStringLiteral("班別代號"), QStringLiteral("schno"), 10},
        {QStringLiteral("班別名稱"), QStringLiteral("schname"), 16}},
       true},
      {QStringLiteral("seekdept"),
       QStringLiteral("部門選擇視窗"),
       QStringLiteral("dept_sv"),
       {{QStringLiteral("部門代號"), QStringLiteral("deptno"), 10},
        {QStringLiteral("部  門  名  稱"), QStringLiteral("deptname"), 30}},
       false},
      {QStringLiteral("seekcase"),
       QStringLiteral("專案選擇視窗"),
       QStringLiteral("case_sv"),
       {{QStringLiteral("專案代號"), QStringLiteral("caseno"), 10},
        {QStringLiteral("專案名稱"), QStringLiteral("casename"), 20},
        {QStringLiteral("說                       明"), QStringLiteral("remark"), 30}},
       false},
      {QStringLiteral("seekoutp"),
       QStringLiteral("客戶銷貨單查詢視窗"),
       QStringLiteral("outp_sv"),
       {{QStringLiteral("銷貨單號 "), QStringLiteral("tradeno"), 10},
        {QStringLiteral("銷貨日期"), QStringLiteral("tradedate"), 10},
        {QStringLiteral("客戶代號"), QStringLiteral("ctmno"), 10},
        {QStringLiteral("客戶名稱"), QStringLiteral("ctmname"), 20},
        GridColumn(QStringLiteral("銷貨金額"), amount, 12),
        {QStringLiteral("發票號碼 "), QStringLiteral("recpno"), 10}},
       false},
  };
}

// ---- the calendar of date fields and the generic adjust window

namespace {

// Closing the calendar without a choice answers a null date, not the date the request came with.
QVariant calendarPicker(const PickRequest& r) {
  QDialog d(r.caller);
  d.setWindowTitle(QStringLiteral("萬年曆"));
  d.setAccessibleName(QStringLiteral("萬年曆"));
  auto* lay = new QVBoxLayout(&d);
  auto* cal = makeCalendar(&d);
  // Only a valid QDate moves the selection; a date held as text leaves the calendar on the day it
  // came with.
  if (r.value.typeId() == QMetaType::QDate && r.value.toDate().isValid()) cal->setSelectedDate(r.value.toDate());
  lay->addWidget(cal);
  QDate chosen;
  // activated comes from a double click or Enter, so a single click only moves the selection.
  // Capturing by reference works because exec() below returns before these locals go.
  QObject::connect(cal, &QCalendarWidget::activated, &d, [&](QDate day) {
    chosen = day;
    d.accept();
  });
  d.exec();
  return chosen;
}

// scr_stdadj: edits the hook file named by the request (the text "Scr_" and the screen's name).
QVariant adjustPicker(const PickRequest& r) {
  const QString name = r.value.toString().trimmed();
  QString path = hookFilePath(name);
  // With no path found for the hook, this is the place where saving will create it.
  if (path.isEmpty()) path = QDir(frame::programFolder()).filePath(QStringLiteral("prg/") + name);
  QDialog d(r.caller);
  d.setWindowTitle(QStringLiteral("劃面及報表調整功能"));
  d.setAccessibleName(d.windowTitle());
  auto* lay = new QVBoxLayout(&d);
  auto* edit = new QPlainTextEdit(&d);
  edit->setAccessibleName(name);
  QFile in(path);
  // A file that can't be read leaves the editor empty.
  if (in.open(QIODevice::ReadOnly)) edit->setPlainText(QString::fromUtf8(in.readAll()));
  lay->addWidget(edit, 1);
  auto* row = new QHBoxLayout;
  auto* save = new CommandButton(QStringLiteral("存檔"), &d);
  auto* close = new CommandButton(QStringLiteral("離開"), &d);
  row->addStretch(1);
  row->addWidget(save);
  row->addWidget(close);
  lay->addLayout(row);
  QObject::connect(save, &QPushButton::clicked, &d, [&] {
    // A hook that would not apply to its screen is not stored: the screen would open
    // with only the lines before the fault.
    if (r.caller) {
      if (const auto err = checkHookText(r.caller, edit->toPlainText(), r.caller->hookRootNames())) {
        frame::msgbox(QStringLiteral("W調整程式") + QDir::toNativeSeparators(path) + QStringLiteral("有誤,請修正"));
        QTextCursor at(edit->document()->findBlockByNumber(err->line - 1));
        edit->setTextCursor(at);
        edit->setFocus();
        return;
      }
    }
    // QSaveFile doesn't create folders, so the file's folder must exist before it opens.
    QDir().mkpath(QFileInfo(path).absolutePath());
    // The text goes to a temporary file that replaces the real one only at commit(). A failed
    // write therefore leaves the old hook as it was, and success is reported only after the
    // commit.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(edit->toPlainText().toUtf8()) < 0 || !out.commit())
      frame::msgbox(QStringLiteral("W存檔不成功!請重存!"));
    else frame::msgbox(QStringLiteral("S存檔完畢!"));
  });
  // Leaving doesn't save; text changed since the last save is dropped.
  QObject::connect(close, &QPushButton::clicked, &d, &QDialog::accept);
  d.resize(640, 420);
  d.exec();
  return QVariant();
}

}  // namespace

void registerSearchPickers();  // search dialogs, multi-hit lists, seeksi, seekcons (searchdialogs.cpp)

void registerBuiltinPickers() {
  registerSearchPickers();
  // The list is a temporary that ends with the loop, so each picker captures its own copy of the
  // entry.
  for (const SeekList& s : frameworkSeekWindows())
    registerPicker(s.name, [s](const PickRequest& r) { return SeekWindow::run(s, r); });
  registerPicker(QStringLiteral("zqcalendar"), calendarPicker);
  registerPicker(QStringLiteral("scr_stdadj"), adjustPicker);
}

}  // namespace sp::forms
