/*
 * Shows a small modal picker and returns the chosen page scope as a string. askPageScope owns the
 * answer string and hands it by reference to GetPPage, whose confirm and cancel write it and then
 * close the surrounding window. Closing by any other route writes nothing, so the empty string the
 * function started with comes back. The dialog's result code is not used; the string alone carries
 * the outcome.
 */
#include "platform/report/getppage.h"

#include <QApplication>
#include <QDialog>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

#include "platform/report/named.h"

namespace sp::report {

namespace {

// The plain window around the picker: Esc is 取消列印; the close box only closes.
class PageScopeWindow : public QDialog {
 public:
  using QDialog::QDialog;

 protected:
  // Esc is turned into a click on the cancel button so that "NOPRT" gets written. QDialog's own
  // handling would only reject the window and leave the answer empty, which means the whole
  // report.
  void keyPressEvent(QKeyEvent* e) override {
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
      if (auto* p = findChild<GetPPage*>()) {
        p->cancelButton()->click();
        return;
      }
    }
    QDialog::keyPressEvent(e);
  }
};

}  // namespace

// Only a reference to the answer is kept, so the caller's string must outlive this widget.
GetPPage::GetPPage(QString& answer, QWidget* parent) : QFrame(parent), answer_(answer) {
  setObjectName(QStringLiteral("getppage"));
  setFixedSize(240, 180);
  auto* v = new QVBoxLayout(this);
  group_ = new QGroupBox(this);
  group_->setObjectName(QStringLiteral("Optiongroup1"));
  group_->setAccessibleName(QStringLiteral("列印頁數"));
  auto* g = new QHBoxLayout(group_);
  all_ = named(new QRadioButton(QStringLiteral("全部"), group_), QStringLiteral("全部"));
  all_->setObjectName(QStringLiteral("Option1"));
  range_ = named(new QRadioButton(QStringLiteral("頁數"), group_), QStringLiteral("頁數"));
  range_->setObjectName(QStringLiteral("Option2"));
  all_->setChecked(true);
  g->addWidget(all_);
  g->addWidget(range_);
  v->addWidget(group_);
  label_ = named(new QLabel(QStringLiteral("請輸入頁數範圍   [例: 1-20]"), this),
                 QStringLiteral("請輸入頁數範圍   [例: 1-20]"));
  label_->setObjectName(QStringLiteral("Label1"));
  v->addWidget(label_);
  text_ = named(new QLineEdit(this), QStringLiteral("頁數範圍"));
  text_->setObjectName(QStringLiteral("Text1"));
  // Each position a digit or nothing, then the dash, then the same again.
  text_->setInputMask(QStringLiteral("00000-00000"));
  // Set by hand because the first option was checked before its toggled signal was connected.
  text_->setEnabled(false);
  v->addWidget(text_);
  auto* b = new QHBoxLayout;
  ok_ = named(new QPushButton(QStringLiteral("確定列印(&G)"), this), QStringLiteral("確定列印"));
  ok_->setObjectName(QStringLiteral("Command1"));
  ok_->setDefault(true);
  cancel_ = named(new QPushButton(QStringLiteral("取消列印(&C)"), this), QStringLiteral("取消列印"));
  cancel_->setObjectName(QStringLiteral("Command2"));
  // Enter therefore goes to the default button even while the cancel button has the focus.
  cancel_->setAutoDefault(false);
  b->addWidget(ok_);
  b->addWidget(cancel_);
  v->addLayout(b);
  // Choosing another option (not clicking the chosen one again).
  connect(all_, &QRadioButton::toggled, this, [this](bool on) {
    if (on) text_->setEnabled(false);
  });
  connect(range_, &QRadioButton::toggled, this, [this](bool on) {
    if (!on) return;
    text_->setEnabled(true);
    // Four blanks and the 1 fill the five places before the dash, so the number stands
    // right-aligned against it.
    text_->setText(QStringLiteral("    1-100"));
    text_->setFocus();
    text_->setCursorPosition(0);
  });
  connect(ok_, &QPushButton::clicked, this, &GetPPage::confirm);
  connect(cancel_, &QPushButton::clicked, this, &GetPPage::cancel);
}

int GetPPage::optionValue() const { return range_->isChecked() ? 2 : 1; }

void GetPPage::choose(int value) { (value == 2 ? range_ : all_)->setChecked(true); }

void GetPPage::confirm() {
  // The range as typed: the box's text with its unfilled positions as blanks, trimmed.
  answer_ = optionValue() == 1 ? QStringLiteral("ALL") : text_->displayText().trimmed();
  closeWindow(true);
}

void GetPPage::cancel() {
  answer_ = QStringLiteral("NOPRT");
  closeWindow(false);
}

void GetPPage::closeWindow(bool accepted) {
  // Inside a dialog, done ends its exec loop. In another window that window is closed, and a
  // picker that is itself the top-level window stays open with just the answer set.
  if (auto* d = qobject_cast<QDialog*>(window())) d->done(accepted ? QDialog::Accepted : QDialog::Rejected);
  else if (window() != this) window()->close();
}

QString askPageScope(QWidget* parent, const QIcon& icon) {
  // Declared before the window so that it is destroyed after the picker that refers to it.
  QString answer;
  PageScopeWindow w(parent);
  w.setWindowTitle(QStringLiteral("列印頁數選擇視窗"));
  w.setAccessibleName(w.windowTitle());
  w.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
  w.setWindowIcon(icon.isNull() ? QApplication::windowIcon() : icon);
  w.setModal(true);
  auto* lay = new QVBoxLayout(&w);
  lay->setContentsMargins(0, 0, 0, 0);
  auto* picker = new GetPPage(answer, &w);
  lay->addWidget(picker);
  // The window takes the picker's fixed size, which must be known before the centring below uses
  // width and height.
  w.setFixedSize(picker->size());
  QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
  if (screen) w.move(screen->availableGeometry().center() - QPoint(w.width() / 2, w.height() / 2));
  w.exec();
  return answer;
}

}  // namespace sp::report
