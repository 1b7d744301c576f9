#include "masters/stoplist/endsalesexport.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStyledItemDelegate>

#include "forms/framework/controls/checkcelldelegate.h"
#include "forms/framework/controls/support.h"
#include "forms/framework/screens/formlayout.h"
#include "forms/framework/search/pickers.h"
#include "frame/menus/screens.h"
#include "frame/messages/longwork.h"
#include "frame/messages/msgbox.h"
#include "frame/settings/globals.h"
#include "frame/settings/settingscatalog.h"
#include "masters/footbuttons.h"
#include "masters/masternames.h"
#include "masters/stoplist/stoplistfile.h"
#include "masters/stoplist/stopsale.h"
#include "platform/db/cursor.h"
#include "platform/db/values.h"
#include "platform/text/big5.h"

namespace sp::masters {

using namespace sp::forms;
using endsales::kView;
using endsales::pathField;
using endsales::showTemporaryFolder;

EndSalesExport::EndSalesExport(FormSet* caller)
    : FormSet(QStringLiteral("endsaleso"), QStringLiteral("停售貨品資料匯出系統"), caller) {
  FormLayout form;
  form.sections = {Section{{},
                           {{pathField(QStringLiteral("匯出路徑"), &path_)},
                            {Field::box(QStringLiteral("Stextbox2"), QStringLiteral("匯出檔名"), {}, 16)
                                 .labelled(QStringLiteral("匯出檔名"))
                                 .shownOnly()
                                 .into(&name_)}}}};
  FormBuilder(this).build(form);
  showTemporaryFolder(path_);
  name_->setReadOnly(true);
  const FootButtons foot = addFootButtons(this);
  ok_ = foot.ok;
  quit_ = foot.quit;
  // The file name follows the folder while either box is worked in.
  connect(path_, &TextBox::entered, this, [this] { name_->setText(fileName()); });
  connect(path_, &TextBox::focusLeft, this, [this] { name_->setText(fileName()); });
  connect(name_, &TextBox::entered, this, [this] { name_->setText(fileName()); });
  connect(ok_, &QPushButton::clicked, this, &EndSalesExport::exportFile);
  connect(quit_, &QPushButton::clicked, this, &FormSet::release);
}

void EndSalesExport::created() {
  setCondFlag(EditState::Edit);
  name_->setText(fileName());
}

QString EndSalesExport::fileName() {
  const QString mode = frame::setting::stored(frame::setting::datemode);
  return stopListFileName(frame::globals().xtoday, frame::dateModeFromSetting(mode));
}

void EndSalesExport::exportFile() {
  name_->setText(fileName());
  const QString typed = path_->text().trimmed();
  if (typed.isEmpty()) {
    frame::msgbox(QString::fromUtf8(kMsgStopExportNoPath));
    path_->setFocus();
    return;
  }
  // The path stays as typed (an older "C:\TEMP\" too): joined to the name first, mapped when the file is written.
  const QString file = stopListLocalPath(typed + name_->text());
  if (QFileInfo::exists(file) && frame::msgbox(QString::fromUtf8(kMsgStopExportExists)) != frame::kMsgYes) return;
  QList<StopListRow> rows;
  QString err;
  if (!storedStopList(database(), &rows, &err) || !writeStopListFile(file, rows, &err)) {
    qWarning("endsaleso: %s", qPrintable(err));
    frame::msgbox(QString::fromUtf8(kMsgStopExportFailed));
    return;
  }
  frame::msgbox(QString::fromUtf8(kMsgStopExportDone));
}

}  // namespace sp::masters
