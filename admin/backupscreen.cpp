#include "admin/backupscreen.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>

#include "admin/databackup.h"
#include "admin/datalinkscreen.h"
#include "admin/restorescreen.h"
#include "forms/framework/buttons.h"
#include "forms/framework/inputs.h"
#include "frame/globals.h"
#include "frame/msgbox.h"
#include "frame/screens.h"
#include "frame/startup.h"
#include "platform/db/database.h"

namespace sp::admin {
namespace {

constexpr char kAskOthersOut[] = "Y請確定其他人員已離開系統，以免造成資料的流失";
constexpr char kEmptyFolder[] = "W 目錄不可為空白，請輸入";
constexpr char kNoSource[] = "W 資料庫來源目錄不存在，請先建立";
constexpr char kBackupDone[] = "S 資料庫備份完成，請重新進入系統";
// A box wider than the folders it is made for: a cut path would name another folder.
constexpr int kBoxChars = 50;
constexpr int kBoxMaxLength = 254;

QString withSlash(const QString& folder) { return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/'); }

forms::CommandButton* pictureButton(QWidget* parent, const char* name, const QString& caption, QStyle::StandardPixmap icon) {
  auto* b = new forms::CommandButton(QString(), parent);
  b->setObjectName(QLatin1String(name));
  b->setIcon(parent->style()->standardIcon(icon));
  b->setIconSize(QSize(32, 32));
  b->setAccessibleName(caption);
  b->setToolTip(caption);
  return b;
}

template <class Screen>
QWidget* openModal(const frame::ScreenArgs& a) {
  auto* s = new Screen(frame::ScreenRegistry::instance().host());
  s->setAttribute(Qt::WA_DeleteOnClose);
  const bool ok = a ? s->start(a->pad, a->entry) : s->start();
  if (ok) return s;
  delete s;
  return nullptr;
}

}  // namespace

QString programDataFolder() {
  db::Database* db = frame::database();
  if (db && db->isSqlite()) return QDir::cleanPath(QFileInfo(db->settings().dataDir).absoluteFilePath());
  return QDir(frame::programFolder()).filePath(QStringLiteral("data"));
}

QString typedFolder(const QString& text) {
  return frame::mapLegacyPath(text, frame::PathRoots::fromEnvironment(), frame::programFolder());
}

// ---- the shared layout

FolderCopyScreen::FolderCopyScreen(const QString& name, const QString& caption, const QString& firstLabel,
                                   const QString& secondLabel, QWidget* parent)
    : FormSet(name, caption, parent, Data::Shared) {
  auto box = [this](const char* objectName, const QString& label) {
    auto* b = new forms::TextBox(this);
    b->setObjectName(QLatin1String(objectName));
    b->setMaxLength(kBoxMaxLength);
    b->setMinimumWidth(b->fontMetrics().averageCharWidth() * kBoxChars + 12);
    b->setAccessibleName(label);
    return b;
  };
  auto* l1 = new forms::Label(firstLabel, this);
  l1->setObjectName(QStringLiteral("Slabel1"));
  auto* l2 = new forms::Label(secondLabel, this);
  l2->setObjectName(QStringLiteral("Slabel2"));
  first_ = box("Stextbox1", firstLabel);
  second_ = box("Stextbox2", secondLabel);
  auto* b1 = new forms::CommandButton(QStringLiteral("瀏覽"), this);
  b1->setObjectName(QStringLiteral("browse1btn"));
  auto* b2 = new forms::CommandButton(QStringLiteral("瀏覽"), this);
  b2->setObjectName(QStringLiteral("browse2btn"));
  fieldGrid()->addWidget(l1, 0, 0);
  fieldGrid()->addWidget(first_, 0, 1);
  fieldGrid()->addWidget(b1, 0, 2);
  fieldGrid()->addWidget(l2, 1, 0);
  fieldGrid()->addWidget(second_, 1, 1);
  fieldGrid()->addWidget(b2, 1, 2);

  auto* notice = new QGridLayout;
  auto* stop = new QLabel(this);
  stop->setObjectName(QStringLiteral("Image1"));
  stop->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(40, 40));
  stop->setAccessibleName(QStringLiteral("注意"));
  notice->addWidget(stop, 0, 0, 3, 1, Qt::AlignTop);
  int row = 0;
  for (const char* text : {"注意", "1.執行本功能,系統必需於專用狀況下", "2.請確認無其他使用者，以免造成資料的流失"}) {
    auto* l = new forms::Label(QString::fromUtf8(text), this);
    l->setObjectName(QStringLiteral("Slabel%1").arg(row + 3));
    notice->addWidget(l, row++, 1);
  }
  fieldGrid()->addLayout(notice, 2, 0, 1, 3);

  confirm_ = pictureButton(this, "okbtn", QStringLiteral("確定"), QStyle::SP_DialogApplyButton);
  close_ = pictureButton(this, "quitbtn", QStringLiteral("離開"), QStyle::SP_DialogCloseButton);
  bottomRow()->addStretch(1);
  bottomRow()->addWidget(confirm_);
  bottomRow()->addWidget(close_);
  connect(b1, &QPushButton::clicked, this, [this] { browse(first_); });
  connect(b2, &QPushButton::clicked, this, [this] { browse(second_); });
  connect(confirm_, &QPushButton::clicked, this, [this] { confirm(); });
  connect(close_, &QPushButton::clicked, this, &FormSet::release);
}

void FolderCopyScreen::created() {
  setCondFlag(forms::EditState::Edit);  // the boxes take typing
  if (first_->text().trimmed().isEmpty()) first_->setText(QDir::toNativeSeparators(withSlash(firstDefault())));
  if (second_->text().trimmed().isEmpty()) second_->setText(QDir::toNativeSeparators(withSlash(secondDefault())));
}

void FolderCopyScreen::browse(forms::TextBox* box) {
  QFileDialog d(this, QStringLiteral("請選擇一磁碟目錄"), frame::programFolder());
  d.setObjectName(QStringLiteral("folderdialog"));
  d.setFileMode(QFileDialog::Directory);
  d.setOption(QFileDialog::ShowDirsOnly);
  d.setOption(QFileDialog::DontUseNativeDialog);
  const bool chosen = d.exec() == QDialog::Accepted && !d.selectedFiles().isEmpty();
  box->setText(chosen ? QDir::toNativeSeparators(withSlash(d.selectedFiles().first())) : QString());
}

bool FolderCopyScreen::askAndRead(QString* first, QString* second) {
  if (frame::msgbox(QString::fromUtf8(kAskOthersOut)) != frame::kMsgYes) return false;
  *first = first_->text().trimmed();
  *second = second_->text().trimmed();
  if (first->isEmpty() || second->isEmpty()) {
    frame::msgbox(QString::fromUtf8(kEmptyFolder));
    return false;
  }
  return true;
}

// ---- pbackup

BackupScreen::BackupScreen(QWidget* parent)
    : FolderCopyScreen(QStringLiteral("pbackup"), QStringLiteral("資料庫備份"), QStringLiteral("資料庫來源"),
                       QStringLiteral("資料存放目錄"), parent) {}

QString BackupScreen::firstDefault() const { return programDataFolder(); }
QString BackupScreen::secondDefault() const { return QDir(frame::programFolder()).filePath(QStringLiteral("bak")); }

void BackupScreen::confirm() {
  QString s, t;
  if (!askAndRead(&s, &t)) return;
  db::Database& db = database();
  const QString source = typedFolder(s), target = typedFolder(t);
  // PostgreSQL keeps the data on the server: the source box names no folder to test.
  if (db.isSqlite() && !QFileInfo(source).isDir()) {
    frame::msgbox(QString::fromUtf8(kNoSource));
    return;
  }
  if (!QFileInfo(target).isDir()) {
    frame::msgbox(QString::fromUtf8(kNoStoreFolder));
    return;
  }
  DataBackup backup(db, frame::programFolder());
  if (db.isSqlite() && QFileInfo(source).canonicalFilePath() != QFileInfo(backup.dataFolder()).canonicalFilePath()) {
    frame::msgbox(QStringLiteral("W 資料庫來源目錄須為本系統資料目錄:") + QDir::toNativeSeparators(backup.dataFolder()));
    return;
  }
  if (db.isSqlite() && DataBackup::sameOrNested(source, target)) {
    frame::msgbox(QStringLiteral("W 資料存放目錄不可與資料庫來源目錄相同或互相包含"));
    return;
  }
  QString err;
  if (!backup.backup(target, true, &err)) {
    qWarning("pbackup: %s", qPrintable(err));
    frame::msgbox(QStringLiteral("W ") + s + QString::fromUtf8(kInUseText));
    return;
  }
  const QString note = backup.leftOutNote(false);
  frame::msgbox(QString::fromUtf8(kBackupDone) + (note.isEmpty() ? QString() : QLatin1Char('\n') + note));
}

void registerBackupScreens() {
  auto& r = frame::ScreenRegistry::instance();
  r.registerScreen(QStringLiteral("pbackup"), openModal<BackupScreen>, frame::ScreenMode::Modal);
  r.registerScreen(QStringLiteral("preduce"), openModal<RestoreScreen>, frame::ScreenMode::Modal);
  r.registerScreen(QStringLiteral("delst"), openModal<DataLinkScreen>, frame::ScreenMode::Modal);
}

}  // namespace sp::admin
