#include "forms/framedialogs/companytitledialog.h"

#include <QLineEdit>
#include <QVBoxLayout>

#include "forms/framedialogs/framedialogs.h"
#include "forms/framework/screens/formlayout.h"
#include "frame/messages/msgbox.h"
#include "frame/startup/about.h"
#include "platform/text/big5.h"

namespace sp::forms {

CompanyTitleDialog::CompanyTitleDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QLatin1String(kName));
  setWindowTitle(QStringLiteral("公司抬頭設定"));
  setAccessibleName(windowTitle());
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
  setModal(true);

  Section items;
  const QStringList values = frame::companyTitleValues();
  const auto& defs = frame::companyTitleFields();
  for (int i = 0; i < defs.size(); ++i) {
    auto* e = new QLineEdit(text::rtrim(values[i]), this);
    e->setObjectName(defs[i].variable);
    // The second English address line has no caption of its own.
    e->setAccessibleName(defs[i].caption.isEmpty() ? QStringLiteral("英文地址2") : defs[i].caption);
    e->setFixedWidth(FormBuilder::boxWidth(e->fontMetrics(), defs[i].width));
    keepWithinBig5(e, defs[i].width);
    items.rows << Row{Field::control(e, defs[i].caption)};
    fields_ << e;
  }
  FormBuilder builder(static_cast<QWidget*>(this));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(builder.buildFields({items}));
  layout->addWidget(builder.buildCommands(
      {SideButton(QStringLiteral("okbtn"), QStringLiteral("確  定"), {}, {}, [this] { confirm(); }),
       SideButton(QStringLiteral("cancelbtn"), QStringLiteral("放  棄"), {}, {}, [this] { reject(); })}));
}

void CompanyTitleDialog::confirm() {
  QStringList values;
  for (QLineEdit* e : fields_) values << e->text();
  // A failed save has said so; the screen stays open so that nothing is lost.
  if (!frame::saveCompanyTitle(values)) return;
  frame::msgbox(QStringLiteral("S更新完成"));
  accept();
}

}  // namespace sp::forms
