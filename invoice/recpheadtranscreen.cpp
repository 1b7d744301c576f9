/*
 * Loads a track file into a read-only list and, once the user agrees, writes that list to the
 * database. The path box goes through trackLocalPath() both for the file dialog and for loading.
 * loadFile() fills lines_ and importList() consumes them, so a load has to succeed before an
 * import can do anything. The table only mirrors lines_; showLines() has to run after each change
 * to keep the two alike.
 */
#include "invoice/recpheadtranscreen.h"

#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>

#include "forms/framework/screens/formlayout.h"
#include "frame/messages/longwork.h"
#include "frame/messages/msgbox.h"
#include "frame/settings/globals.h"
#include "frame/startup/startup.h"
#include "platform/db/database.h"

namespace sp::invoice {

using namespace sp::forms;

namespace {
const QString kTempRoot = QStringLiteral("C:\\TEMP\\");
}  // namespace

// "c:\temp\a\b.dbf" matches the root in either case, leaves "a\b.dbf", and becomes a/b.dbf under
// xtemppath, or under the system's temporary folder when that setting is empty. The root alone
// gives the folder itself. Text without the root's final backslash does not match and takes the
// general mapping.
QString trackLocalPath(const QString& typed) {
  const QString t = typed.trimmed();
  if (t.startsWith(kTempRoot, Qt::CaseInsensitive)) {
    QString rest = t.mid(kTempRoot.size());
    rest.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QString temp = frame::globals().xtemppath.isEmpty() ? QDir::tempPath() : frame::globals().xtemppath;
    return rest.isEmpty() ? temp : QDir(temp).filePath(rest);
  }
  return frame::mapLegacyPath(t, frame::PathRoots::fromEnvironment(), frame::programFolder());
}

RecpHeadTranScreen::RecpHeadTranScreen(QWidget* parent)
    : FormSet(QLatin1String(kName), QStringLiteral("發票字軌轉入系統"), parent, Data::Shared) {}

void RecpHeadTranScreen::build() {
  list_ = new QTableWidget(0, 5, this);
  list_->setObjectName(QStringLiteral("grid1"));
  list_->setAccessibleName(QStringLiteral("發票字軌"));
  list_->setHorizontalHeaderLabels({QStringLiteral("所屬年月"), QStringLiteral("項次"), QStringLiteral("稅別"),
                                    QStringLiteral("字軌"), QStringLiteral("備註")});
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  list_->verticalHeader()->hide();
  list_->horizontalHeader()->setStretchLastSection(true);
  list_->setMinimumSize(520, 260);
  fieldGrid()->addWidget(list_, 0, 0);
  FormLayout form;
  form.sections = {Section{{},
                           {{Field::box(QStringLiteral("Stextbox1"), QStringLiteral("發票字軌檔"), {}, 50)
                                 .labelled(QStringLiteral("發票字軌檔"))
                                 .maxLength(254)
                                 .into(&path_)
                                 .button(SideButton(QStringLiteral("Scmdbtn1"), QStringLiteral("瀏覽"), {}, {}, [this] {
                                           browse();
                                         }).into(&browse_))}}}};
  FormBuilder(this).build(form);
  // The builder names the label "caption"; it gets its own object name here, after build() has
  // created it and set path_.
  if (auto* caption = path_->parentWidget()->findChild<Label*>(QStringLiteral("caption")))
    caption->setObjectName(QStringLiteral("Slabel1"));

  load_ = new CommandButton(QStringLiteral("載入資料"), this);
  load_->setObjectName(QStringLiteral("Scmdbtn2"));
  load_->setAccessibleName(QStringLiteral("載入資料"));
  import_ = new CommandButton(QStringLiteral("匯入資料"), this);
  import_->setObjectName(QStringLiteral("Scmdbtn3"));
  import_->setAccessibleName(QStringLiteral("匯入資料"));
  quit_ = new CommandButton(QString(), this);
  quit_->setObjectName(QStringLiteral("cmdexit"));
  quit_->setAccessibleName(QStringLiteral("結束離開"));
  quit_->setToolTip(QStringLiteral("結束離開"));
  quit_->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
  bottomRow()->addStretch(1);
  bottomRow()->addWidget(load_);
  bottomRow()->addWidget(import_);
  bottomRow()->addWidget(quit_);
  connect(load_, &QPushButton::clicked, this, &RecpHeadTranScreen::loadFile);
  connect(import_, &QPushButton::clicked, this, &RecpHeadTranScreen::importList);
  connect(quit_, &QPushButton::clicked, this, &FormSet::release);
}

void RecpHeadTranScreen::created() {
  setCondFlag(EditState::Edit);
  // Only a blank box gets the default folder, so a path that is already there is kept.
  if (path_->text().trimmed().isEmpty()) path_->setText(frame::temporaryFolderShown());
}

void RecpHeadTranScreen::browse() {
  QFileDialog d(this, QStringLiteral("請選擇欲匯入之資料檔"), trackLocalPath(path_->text()),
                QStringLiteral("資料檔 (*.dbf *.DBF)"));
  d.setFileMode(QFileDialog::ExistingFile);
  d.setLabelText(QFileDialog::Accept, QStringLiteral("開啟"));
  // Cancelling empties the box and does not restore the earlier path.
  path_->setText(d.exec() == QDialog::Accepted && !d.selectedFiles().isEmpty() ? d.selectedFiles().first() : QString());
}

void RecpHeadTranScreen::loadFile() {
  // The old lines go first, in memory and on screen, so a load that ends with a message leaves
  // nothing that could still be imported.
  lines_.clear();
  showLines();
  const QString typed = path_->text().trimmed();
  const TrackLoad l = loadTrackFile(typed.isEmpty() ? QString() : trackLocalPath(typed));
  // The error text goes to the log and the message to the user; it is the message that ends the
  // load.
  if (!l.error.isEmpty()) qWarning("recpheadtran: %s", qPrintable(l.error));
  if (!l.message.isEmpty()) {
    frame::msgbox(l.message);
    return;
  }
  lines_ = l.lines;
  showLines();
}

void RecpHeadTranScreen::importList() {
  if (lines_.isEmpty()) {
    frame::msgbox(QString::fromUtf8(kMsgTrackNothing));
    return;
  }
  if (frame::msgbox(trackImportQuestion(lines_)) != frame::kMsgYes) return;
  QString err;
  // One transaction: 取消 rolls it back and every year stays as it was.
  frame::LongWork work(QStringLiteral("發票字軌匯入中,請稍後!"), this);
  bool ok = false;
  {
    // The watch holds a pointer to work, so the inner block ends it before work.finish() is
    // called.
    const db::ProgressScope watch(database(), &work);
    ok = importTracks(database(), lines_, &err);
  }
  work.finish();
  // A cancelled import returns without a message, since the user asked for it. Here and after a
  // failure lines_ stays filled, so the import can be repeated without loading the file again.
  if (!ok && work.stopped()) return;
  if (!ok) {
    qWarning("recpheadtran: %s", qPrintable(err));
    frame::msgbox(QStringLiteral("W資料寫入失敗,請重試"));
    return;
  }
  // Emptying the list after success makes a second click answer with kMsgTrackNothing and not
  // import the same lines twice.
  lines_.clear();
  showLines();
  frame::msgbox(QString::fromUtf8(kMsgTrackDone));
}

void RecpHeadTranScreen::showLines() {
  // The row count follows lines_, so zero lines empty the table. The table owns the items given to
  // setItem() and deletes those they replace.
  list_->setRowCount(lines_.size());
  for (int r = 0; r < lines_.size(); ++r) {
    const TrackLine& l = lines_[r];
    const QStringList cells{l.monthno, l.line_no.toString(), l.taxtype, l.recphead, l.rem};
    for (int c = 0; c < cells.size(); ++c) {
      auto* item = new QTableWidgetItem(cells[c]);
      if (c == 1) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);  // 項次, a number
      list_->setItem(r, c, item);
    }
  }
  if (!lines_.isEmpty()) list_->scrollToTop();
}

}  // namespace sp::invoice
