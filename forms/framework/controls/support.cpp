/*
 * Support code shared by the input controls: message boxes, the edit menu, colours, icons, decimal
 * settings and the checks made before a screen is left. Settings are read from the shared frame
 * globals, and setDecimalVariables also writes to them, so it has to run again after a decimal
 * setting changes. The cursor check walks the caller's own cursor and then puts it back.
 * leaveAfterAsking ties a question to the caller's save and drop functions and holds the caller's
 * flag up while one of them runs.
 */
#include "forms/framework/controls/support.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>

#include "frame/messages/msgbox.h"
#include "frame/procedures/format.h"
#include "frame/settings/decimals.h"
#include "frame/settings/globals.h"
#include "frame/settings/settings.h"
#include "frame/settings/settingscatalog.h"
#include "platform/db/cursor.h"
#include "platform/db/values.h"
#include "platform/ui/modal.h"
#include "platform/ui/placement.h"

namespace sp::forms {

int platformBox(QWidget* parent, const QString& text, BoxIcon icon, bool yesNo) {
  // The sink is tested before a QMessageBox is built, so no window appears and the sink's answer
  // goes back to the caller unchanged.
  if (frame::hasMessageSink()) return frame::msgbox((yesNo ? QStringLiteral("Y") : QStringLiteral("S")) + text);
  QMessageBox box(parent);
  box.setWindowModality(Qt::ApplicationModal);  // shown first, to be placed once its size is known
  box.setWindowTitle(QStringLiteral("訊息視窗"));
  box.setText(text);
  box.setIcon(icon == BoxIcon::Stop       ? QMessageBox::Critical
              : icon == BoxIcon::Question ? QMessageBox::Question
                                          : QMessageBox::Warning);
  if (yesNo) {
    QPushButton* yes = box.addButton(frame::msgButtonCaption(frame::kMsgYes), QMessageBox::YesRole);
    QPushButton* no = box.addButton(frame::msgButtonCaption(frame::kMsgNo), QMessageBox::NoRole);
    box.setDefaultButton(no);
    box.show();
    ui::centreOn(&box, parent);
    ui::runModal(box);
    // Anything but a click on Yes counts as No, so closing the box never confirms.
    return box.clickedButton() == static_cast<QAbstractButton*>(yes) ? frame::kMsgYes : frame::kMsgNo;
  }
  box.addButton(frame::msgButtonCaption(frame::kMsgOk), QMessageBox::AcceptRole);
  box.show();
  ui::centreOn(&box, parent);
  ui::runModal(box);
  return frame::kMsgOk;
}

QStringList editMenuCaptions() {
  return {QStringLiteral("剪  下"), QStringLiteral("複  製"), QStringLiteral("貼 上"), QStringLiteral("全 選")};
}

void showEditMenu(QWidget* target, const QPoint& globalPos) {
  const QStringList caps = editMenuCaptions();
  QMenu menu(target);
  auto* line = qobject_cast<QLineEdit*>(target);
  auto* plain = qobject_cast<QPlainTextEdit*>(target);
  auto* rich = qobject_cast<QTextEdit*>(target);
  // At most one of the three casts is non-null, so each item carries a member function for all
  // three classes and picks one when triggered. The inner lambda copies its captures because the
  // parameters of act are gone by the time the item is chosen.
  auto act = [&](int i, auto lineFn, auto plainFn, auto richFn) {
    QAction* a = menu.addAction(caps[i]);
    QObject::connect(a, &QAction::triggered, target, [=] {
      if (line) (line->*lineFn)();
      else if (plain) (plain->*plainFn)();
      else if (rich) (rich->*richFn)();
    });
  };
  act(0, &QLineEdit::cut, &QPlainTextEdit::cut, &QTextEdit::cut);
  act(1, &QLineEdit::copy, &QPlainTextEdit::copy, &QTextEdit::copy);
  act(2, &QLineEdit::paste, &QPlainTextEdit::paste, &QTextEdit::paste);
  act(3, &QLineEdit::selectAll, &QPlainTextEdit::selectAll, &QTextEdit::selectAll);
  menu.exec(globalPos);
}

// Red sits in the lowest byte: 65535 gives red 255, green 255, blue 0. Bits above the third byte
// are ignored.
QColor colorFromNumber(qint64 n) { return QColor(int(n & 0xFF), int((n >> 8) & 0xFF), int((n >> 16) & 0xFF)); }

// The inverse of colorFromNumber: red 1, green 2, blue 3 give 1 + 512 + 196608 = 197121.
qint64 numberFromColor(const QColor& c) { return c.red() + 256LL * c.green() + 65536LL * c.blue(); }

QColor formBackColor() {
  const qint64 n = frame::globals().xformrgb;
  return colorFromNumber(n == 0 ? frame::kDefaultFormRgb : n);
}

QIcon jpgIcon(const QString& file) {
  // The existence test turns a missing file into a null icon, which is what showJpgIcon looks for
  // before it removes the caption.
  const QString path = QDir(frame::programFolder()).filePath(QStringLiteral("jpg/") + file);
  return QFile::exists(path) ? QIcon(path) : QIcon();
}

void showJpgIcon(QAbstractButton* button, const QString& file) {
  const QIcon icon = jpgIcon(file);
  if (icon.isNull()) return;
  button->setIcon(icon);
  button->setText(QString());
}

void setDecimalVariables() {
  frame::Globals& g = frame::globals();
  namespace st = frame::setting;
  using frame::Figure;
  // The variables keep the stored characters (a hook or a layout reads them); the pictures
  // are those the form's number boxes take.
  g.cqtydec = st::stored(st::qtydec);
  g.cpridec = st::stored(st::pricedec);
  // The amount takes its decimals from one of two settings, chosen by the amount mode; the other
  // three figures have one setting each.
  g.camodec = st::amountDecimals() == st::AmountDecimals::Standard ? st::stored(st::amtdec) : st::stored(st::altdec);
  g.cbomdec = st::stored(st::bomdec);
  const frame::Decimals d = frame::Decimals::fromSettings(g);
  g.cqtypic = frame::picture(Figure::Quantity, d);
  g.cpripic = frame::picture(Figure::Price, d);
  g.camopic = frame::picture(Figure::Amount, d);
  g.cbompic = frame::picture(Figure::Combo, d);
}

int priceDecimals() { return frame::Decimals::fromSettings().price; }

// Stops at the first sign of typing. hasChanges comes first, so that an unchanged cursor is
// neither walked nor moved.
bool hasTyping(db::Cursor& c) {
  if (!c.hasChanges()) return false;
  const int keep = c.recno();
  bool typed = false;
  int lastRecno = 0;
  for (bool ok = c.first(); ok && !typed; ok = c.next()) {
    lastRecno = c.recno();
    const db::RowState state = c.state();
    if (state == db::RowState::Modified) typed = true;
    // Only an added row is searched column by column; one value that is not blank is enough.
    if (state != db::RowState::Appended) continue;
    for (int i = 0; i < c.columnCount() && !typed; ++i)
      if (!db::isBlank(c.column(i).type, c.value(i))) typed = true;
  }
  // Every row left is visible: a deleted row lies among the visible ones or just after them.
  for (int r = 1; r <= lastRecno + 1 && !typed; ++r)
    if (c.stateAt(r) == db::RowState::Deleted) typed = true;
  // The walk has moved the cursor, so the row noted at the start is sought again; with recno 0, or
  // when that row cannot be reached, go(-1) is used instead.
  if (keep == 0 || !c.goRecno(keep)) c.go(-1);
  return typed;
}

int askSaveBeforeLeaving() { return frame::msgbox(QStringLiteral("Z是否存檔")); }

bool leaveAfterAsking(bool& leaving, const std::function<bool()>& save, const std::function<void()>& drop) {
  const int answer = askSaveBeforeLeaving();
  // The flag goes up only after the question is answered. Reset lowers it on every way out, also
  // when save or drop throws.
  leaving = true;
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{leaving};
  switch (answer) {
    case frame::kMsgYes: return save();
    case frame::kMsgNo: drop(); return true;
    default: return false;
  }
}

}  // namespace sp::forms
