#include "masters/stoplist/endsalesimport.h"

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

EndSalesImport::EndSalesImport(FormSet* caller)
    : FormSet(QStringLiteral("endsalesi"), QStringLiteral("停售貨品資料匯入系統"), caller) {
  FormLayout form;
  form.sections = {
      Section{{},
              {{pathField(QStringLiteral("匯入檔案路徑及名稱"), &path_)
                    .button(SideButton(QStringLiteral("browsebtn"), QStringLiteral("瀏覽"), {}, {}, [this] {
                              browse();
                            }).into(&browse_))}}}};
  FormBuilder(this).build(form);
  showTemporaryFolder(path_);
  const FootButtons foot = addFootButtons(this);
  ok_ = foot.ok;
  quit_ = foot.quit;
  connect(ok_, &QPushButton::clicked, this, &EndSalesImport::importFile);
  connect(quit_, &QPushButton::clicked, this, &FormSet::release);
}

void EndSalesImport::created() { setCondFlag(EditState::Edit); }

void EndSalesImport::browse() {
  QFileDialog d(this, QStringLiteral("請選擇欲匯入之資料檔"), stopListLocalPath(path_->text()),
                QStringLiteral("資料檔 (*.dbf *.DBF)"));
  d.setFileMode(QFileDialog::ExistingFile);
  d.setLabelText(QFileDialog::Accept, QStringLiteral("開啟"));
  path_->setText(d.exec() == QDialog::Accepted && !d.selectedFiles().isEmpty() ? d.selectedFiles().first() : QString());
}

void EndSalesImport::importFile() {
  const QString typed = path_->text().trimmed();
  db::Cursor* list = cursor(kView);
  if (!list) return;
  // The whole file is read and checked before the question, so a refused file leaves the list as it was.
  if (!isStopListPath(typed)) {
    frame::msgbox(QString::fromUtf8(kMsgStopImportNotList));
    return;
  }
  // 取消 while the file is read leaves the list as it was.
  frame::LongWork work(QStringLiteral("停售貨品資料匯入中,請稍後!"), this);
  const StopListRead file = readStopListFile(stopListLocalPath(typed), &work);
  work.finish();
  if (work.stopped()) return;
  if (!file.ok) {
    qWarning("endsalesi: %s", qPrintable(file.error));
    frame::msgbox(QString::fromUtf8(kMsgStopImportNotList));
    return;
  }
  if (!list->isEmpty() && frame::msgbox(QString::fromUtf8(kMsgStopImportReplace)) != frame::kMsgYes) return;
  replaceStopList(*list, file.rows);
  if (auto* caller = qobject_cast<FormSet*>(parentWidget())) caller->refresh();
}

}  // namespace sp::masters
