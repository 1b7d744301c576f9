#include "admin/backupscreen.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>

#include "admin/databackup.h"
#include "admin/datalinkscreen.h"
#include "admin/restorescreen.h"
#include "forms/framework/buttons.h"
#include "forms/framework/formlayout.h"
#include "forms/framework/inputs.h"
#include "frame/menus/screens.h"
#include "frame/messages/longwork.h"
#include "frame/messages/msgbox.h"
#include "frame/settings/globals.h"
#include "frame/startup/startup.h"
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

QString withSlash(const QString& folder) {
  return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

forms::CommandButton* pictureButton(QWidget* parent, const char* name, const QString& caption,
                                    QStyle::StandardPixmap icon) {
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
  using forms::Field;
  using forms::Row;
  const auto folder = [](const char* label, const char* box, const QString& caption, const char* browse) {
    return Row{Field::note(caption, QLatin1String(label)),
               Field::box(QLatin1String(box), caption, QString(), kBoxChars)
                   .button({QLatin1String(browse), QStringLiteral("瀏覽")})};
  };
  auto* stop = new QLabel(this);
  stop->setObjectName(QStringLiteral("Image1"));
  stop->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(40, 40));
  stop->setAccessibleName(QStringLiteral("注意"));
  forms::Section s;
  s.rows = {folder("Slabel1", "Stextbox1", firstLabel, "browse1btn"),
            folder("Slabel2", "Stextbox2", secondLabel, "browse2btn"),
            {Field::control(stop).tall(3), Field::note(QStringLiteral("注意"), QStringLiteral("Slabel3"))},
            {Field::note(QStringLiteral("1.執行本功能,系統必需於專用狀況下"), QStringLiteral("Slabel4"))},
            {Field::note(QStringLiteral("2.請確認無其他使用者，以免造成資料的流失"), QStringLiteral("Slabel5"))}};
  forms::FormLayout form;
  form.sections = {s};
  forms::FormBuilder builder(this);
  builder.build(form);
  first_ = builder.get<forms::TextBox>(QStringLiteral("Stextbox1"));
  second_ = builder.get<forms::TextBox>(QStringLiteral("Stextbox2"));
  for (forms::TextBox* b : {first_, second_}) b->setMaxLength(kBoxMaxLength);
  QWidget* b1 = builder.control(QStringLiteral("browse1btn"));
  QWidget* b2 = builder.control(QStringLiteral("browse2btn"));

  confirm_ = pictureButton(this, "okbtn", QStringLiteral("確定"), QStyle::SP_DialogApplyButton);
  close_ = pictureButton(this, "quitbtn", QStringLiteral("離開"), QStyle::SP_DialogCloseButton);
  bottomRow()->addStretch(1);
  bottomRow()->addWidget(confirm_);
  bottomRow()->addWidget(close_);
  connect(static_cast<QPushButton*>(b1), &QPushButton::clicked, this, [this] { browse(first_); });
  connect(static_cast<QPushButton*>(b2), &QPushButton::clicked, this, [this] { browse(second_); });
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
    : FolderCopyScreen(QString::fromLatin1(kName), QStringLiteral("資料庫備份"), QStringLiteral("資料庫來源"),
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
    frame::msgbox(QStringLiteral("W 資料庫來源目錄須為本系統資料目錄:") +
                  QDir::toNativeSeparators(backup.dataFolder()));
    return;
  }
  if (db.isSqlite() && DataBackup::sameOrNested(source, target)) {
    frame::msgbox(QStringLiteral("W 資料存放目錄不可與資料庫來源目錄相同或互相包含"));
    return;
  }
  QString err;
  // 取消 keeps the previous generation as it was; the note says so, nothing else does.
  frame::LongWork work(QStringLiteral("資料備份中,請稍後!"), this);
  backup.progress = &work;
  const bool ok = backup.backup(target, true, &err);
  work.finish();
  if (!ok && work.stopped()) return;
  if (!ok) {
    qWarning("pbackup: %s", qPrintable(err));
    frame::msgbox(QStringLiteral("W ") + s + QString::fromUtf8(kInUseText));
    return;
  }
  const QString note = backup.leftOutNote(false);
  frame::msgbox(QString::fromUtf8(kBackupDone) + (note.isEmpty() ? QString() : QLatin1Char('\n') + note));
}

void registerBackupScreens() {
  auto& r = frame::ScreenRegistry::instance();
  r.registerScreen(QString::fromLatin1(BackupScreen::kName), openModal<BackupScreen>, frame::ScreenMode::Modal);
  r.registerScreen(QString::fromLatin1(RestoreScreen::kName), openModal<RestoreScreen>, frame::ScreenMode::Modal);
  r.registerScreen(QString::fromLatin1(DataLinkScreen::kName), openModal<DataLinkScreen>, frame::ScreenMode::Modal);
}

}  // namespace sp::admin
