/*
 * Lets the user choose whether paused desks are listed on the desk board and saves that as one
 * setting. The registered factory creates and starts the window; build() lays it out and shows the
 * setting's present value, and store() writes the choice back between two log entries. The option
 * group counts from 1, so 2 stands for yes and 1 for no, both when the setting is shown and when
 * it is written.
 */
#include "pos/widgets/deskmarkwindow.h"

#include <QHBoxLayout>

#include "forms/framework/controls/buttons.h"
#include "forms/framework/controls/support.h"
#include "forms/framework/inputs/inputs.h"
#include "forms/framework/screens/formlayout.h"
#include "frame/data/changelog.h"
#include "frame/menus/screens.h"
#include "frame/messages/msgbox.h"
#include "frame/settings/settingscatalog.h"

namespace sp::pos {

namespace st = frame::setting;

namespace {
const QString kCaption = QStringLiteral("桌況精靈參數設定處理");
const QString kCommand = QStringLiteral("桌況精靈參數");
}  // namespace

DeskMarkWindow::DeskMarkWindow(QWidget* parent) : FormSet(QString::fromLatin1(kName), kCaption, parent, Data::Shared) {}

void DeskMarkWindow::build() {
  forms::Section s;
  s.rows = {{forms::Field::optionGroup(QStringLiteral("Optiongroup1"), QStringLiteral("暫停桌號是否呈現在桌況表中"),
                                       QString(), {QStringLiteral("否"), QStringLiteral("是")})
                 .into(&option_)}};
  forms::FormLayout form;
  form.sections = {s};
  forms::FormBuilder(this).build(form);
  // option_ can be used only from here on: building the form is what sets it.
  option_->setValue(st::pausedDesks() == st::PausedDesks::Listed ? 2 : 1);
  auto* ok = new forms::CommandButton(QStringLiteral("確定"), this);
  ok->setObjectName(QStringLiteral("cmdok"));
  auto* quit = new forms::CommandButton(QStringLiteral("放棄"), this);
  quit->setObjectName(QStringLiteral("cmdquit"));
  // Picture keys; the caption stays their accessible name.
  for (auto [b, icon] : {std::pair{ok, "zqsure.bmp"}, std::pair{quit, "zqquit.bmp"}}) {
    // Name and tooltip are taken before setText() empties the key for its picture. Without a
    // picture the text stays.
    b->setAccessibleName(b->caption());
    b->setToolTip(b->caption());
    const QIcon ic = forms::jpgIcon(QLatin1String(icon));
    if (!ic.isNull()) {
      b->setIcon(ic);
      b->setText(QString());
    }
  }
  bottomRow()->addStretch(1);
  bottomRow()->addWidget(ok);
  bottomRow()->addWidget(quit);
  connect(ok, &QPushButton::clicked, this, [this] { store(); });
  connect(quit, &QPushButton::clicked, this, [this] { release(); });
}

void DeskMarkWindow::store() {
  frame::insertlog(kCaption, QString(), kCommand, QStringLiteral("START"));
  // A failed save leaves the window open and the log with START but no END.
  if (!st::write(st::showclsdesk, option_->value() == 2 ? '1' : '0')) return;  // the failed save has said so
  frame::insertlog(kCaption, QString(), kCommand, QStringLiteral("END"));
  frame::msgbox(QStringLiteral("S系統參數更新完成"));  // the board reads it each time it is drawn
  release();
}

void registerDeskMark() {
  frame::ScreenRegistry::instance().registerScreen(QString::fromLatin1(DeskMarkWindow::kName),
                                                   [](const frame::ScreenArgs& a) -> QWidget* {
                                                     // The caller gets the window, which deletes itself
                                                     // when closed.
                                                     auto* w = new DeskMarkWindow;
                                                     w->setAttribute(Qt::WA_DeleteOnClose);
                                                     const bool ok = a ? w->start(a->pad, a->entry) : w->start();
                                                     if (!ok) {
                                                       // WA_DeleteOnClose acts when a window is closed; one
                                                       // that did not start must be deleted here, and the
                                                       // null tells the caller there is no screen.
                                                       delete w;
                                                       return nullptr;
                                                     }
                                                     w->setCondFlag(forms::EditState::Edit);
                                                     return w;
                                                   });
}

}  // namespace sp::pos
