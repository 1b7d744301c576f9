#include "pos/widgets/deskmarkwindow.h"

#include <QHBoxLayout>

#include "forms/framework/buttons.h"
#include "forms/framework/inputs.h"
#include "forms/framework/support.h"
#include "frame/changelog.h"
#include "frame/msgbox.h"
#include "frame/screens.h"
#include "frame/settingscatalog.h"

namespace sp::pos {

namespace st = frame::setting;

namespace {
const QString kCaption = QStringLiteral("桌況精靈參數設定處理");
const QString kCommand = QStringLiteral("桌況精靈參數");
}  // namespace

DeskMarkWindow::DeskMarkWindow(QWidget* parent)
    : FormSet(QStringLiteral("wzdeskmark"), kCaption, parent, Data::Shared) {}

void DeskMarkWindow::build() {
  option_ = new forms::OptionGroup({QStringLiteral("否"), QStringLiteral("是")}, QString(), this);
  option_->setObjectName(QStringLiteral("Optiongroup1"));
  option_->setTitle(QStringLiteral("暫停桌號是否呈現在桌況表中"));
  option_->setAccessibleName(QStringLiteral("暫停桌號是否呈現在桌況表中"));
  option_->setValue(st::pausedDesks() == st::PausedDesks::Listed ? 2 : 1);
  addField(option_);
  auto* ok = new forms::CommandButton(QStringLiteral("確定"), this);
  ok->setObjectName(QStringLiteral("cmdok"));
  auto* quit = new forms::CommandButton(QStringLiteral("放棄"), this);
  quit->setObjectName(QStringLiteral("cmdquit"));
  // Picture keys; the caption stays their accessible name.
  for (auto [b, icon] : {std::pair{ok, "zqsure.bmp"}, std::pair{quit, "zqquit.bmp"}}) {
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
  if (!st::write(st::showclsdesk, option_->value() == 2 ? '1' : '0')) return;  // the failed save has said so
  frame::insertlog(kCaption, QString(), kCommand, QStringLiteral("END"));
  frame::msgbox(QStringLiteral("S系統參數更新完成"));  // the board reads it each time it is drawn
  release();
}

void registerDeskMark() {
  frame::ScreenRegistry::instance().registerScreen(QStringLiteral("wzdeskmark"), [](const frame::ScreenArgs& a) -> QWidget* {
    auto* w = new DeskMarkWindow;
    w->setAttribute(Qt::WA_DeleteOnClose);
    const bool ok = a ? w->start(a->pad, a->entry) : w->start();
    if (!ok) {
      delete w;
      return nullptr;
    }
    w->setCondFlag(forms::EditState::Edit);
    return w;
  });
}

}  // namespace sp::pos
