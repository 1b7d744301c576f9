#include "forms/framedialogs/machinenumberdialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "forms/framedialogs/framedialogs.h"
#include "forms/framework/screens/formlayout.h"
#include "frame/startup/startup.h"

namespace sp::forms {

MachineNumberDialog::MachineNumberDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QLatin1String(kName));
  setWindowTitle(QStringLiteral("輸入本機機台號碼"));
  setAccessibleName(windowTitle());
  box_ = new QLineEdit(this);
  box_->setObjectName(QStringLiteral("tillno"));
  box_->setFixedWidth(FormBuilder::boxWidth(box_->fontMetrics(), frame::kMachineNumberWidth));
  keepWithinBig5(box_, frame::kMachineNumberWidth);
  Section number;
  number.rows = {{Field::control(box_, QStringLiteral("機台號碼"))}};
  FormBuilder builder(static_cast<QWidget*>(this));
  auto* lay = new QVBoxLayout(this);
  lay->addWidget(new QLabel(QStringLiteral("本機為新櫃台,請輸入機台號碼(參考庫別資料):"), this));
  lay->addWidget(builder.buildFields({number}));
  lay->addWidget(builder.buildCommands(
      {SideButton(QStringLiteral("okbtn"), QStringLiteral("確定"), {}, {}, [this] { accept(); }),
       SideButton(QStringLiteral("cancelbtn"), QStringLiteral("放棄"), {}, {}, [this] { reject(); })}));
}

QString askMachineNumberDialog(QWidget* parent) {
  MachineNumberDialog d(parent);
  if (d.exec() != QDialog::Accepted) return {};
  return d.numberBox()->text();
}

}  // namespace sp::forms
