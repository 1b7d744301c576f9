/*
 * Shows three masked boxes and passes their text to frame::changeAdminPassword, which decides
 * alone whether the change is made. confirm() turns its result into a message, a log entry and
 * either a closed dialog or emptied boxes. The dialog is reached by name through the picker
 * registry and gives its caller no value back.
 */
#include "admin/adminpassworddialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

#include "forms/framework/screens/formlayout.h"
#include "forms/framework/screens/formset.h"
#include "forms/framework/search/pickers.h"
#include "frame/data/changelog.h"
#include "frame/messages/msgbox.h"
#include "frame/startup/login.h"

namespace sp::admin {

AdminPasswordDialog::AdminPasswordDialog(QWidget* parent) : QDialog(parent) {
  using forms::Field;
  setObjectName(QLatin1String(kName));
  setWindowTitle(QStringLiteral("管理者密碼變更"));
  setAccessibleName(windowTitle());
  setModal(true);
  auto box = [this](const char* name) {
    auto* e = new QLineEdit(this);
    e->setObjectName(QLatin1String(name));
    e->setEchoMode(QLineEdit::Password);
    e->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));  // "*"
    e->setFixedWidth(forms::FormBuilder::boxWidth(e->fontMetrics(), 20));
    return e;
  };
  current_ = box("oldpwd");
  new_ = box("newpwd");
  repeat_ = box("newpwd2");
  forms::Section fields;
  fields.rows = {{Field::control(current_, QStringLiteral("原密碼"))},
                 {Field::control(new_, QStringLiteral("新密碼"))},
                 {Field::control(repeat_, QStringLiteral("確認新密碼"))}};
  forms::FormBuilder builder(static_cast<QWidget*>(this));
  auto* lay = new QVBoxLayout(this);
  lay->addWidget(new QLabel(QStringLiteral("系統管理者 SA 的登入密碼(使用者檔沒有 SA 帳號時使用):"), this));
  lay->addWidget(builder.buildFields({fields}));
  lay->addWidget(builder.buildCommands(
      {forms::SideButton(QStringLiteral("okbtn"), QStringLiteral("確定"), {}, {}, [this] { confirm(); }),
       forms::SideButton(QStringLiteral("cancelbtn"), QStringLiteral("放棄"), {}, {}, [this] { reject(); })}));
}

// The result is tested twice: its text may be empty, in which case no box pops up, and only
// Changed writes the log entry and closes. After a refusal the focus goes to the new password if
// the two new ones differed, otherwise to the current one.
void AdminPasswordDialog::confirm() {
  const frame::AdminPasswordChange r = frame::changeAdminPassword(current_->text(), new_->text(), repeat_->text());
  const QString message = frame::adminPasswordChangeMessage(r);
  if (!message.isEmpty()) frame::msgbox(message);
  if (r == frame::AdminPasswordChange::Changed) {
    frame::insertlog(windowTitle(), QString(), QStringLiteral("管理者密碼"), QStringLiteral("END"));
    accept();
    return;
  }
  // Typed again from the start; nothing typed stays in a box.
  for (QLineEdit* e : {current_, new_, repeat_}) e->clear();
  (r == frame::AdminPasswordChange::NotRepeated ? new_ : current_)->setFocus();
}

void registerAdminPassword() {
  forms::registerPicker(QLatin1String(AdminPasswordDialog::kName), [](const forms::PickRequest& r) {
    // On the heap: the users form may be closed while the dialog is still open.
    QPointer<AdminPasswordDialog> d = new AdminPasswordDialog(r.caller);
    // With this attribute exec() deletes the dialog as it returns, so d must not be used after
    // that call. The empty QVariant tells the caller that nothing was picked.
    d->setAttribute(Qt::WA_DeleteOnClose);
    d->exec();
    return QVariant();
  });
}

}  // namespace sp::admin
