/*
 * Builds a form of two folder boxes with browse, confirm and close buttons, and turns folder texts
 * into paths. The constructor lays out the form and wires the buttons, created() fills blank boxes
 * from the derived screen's defaults, and a derived confirm() can call askAndRead() to put the
 * question and fetch both texts. The folders it fills in carry native separators; typedFolder()
 * maps such a text to a path of this system.
 */
#include "admin/foldercopyscreen.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>

#include "forms/framework/controls/buttons.h"
#include "forms/framework/inputs/inputs.h"
#include "forms/framework/screens/formlayout.h"
#include "frame/messages/msgbox.h"
#include "frame/settings/globals.h"
#include "frame/startup/startup.h"
#include "platform/db/database.h"

namespace sp::admin {
namespace {

constexpr char kAskOthersOut[] = "Y請確定其他人員已離開系統，以免造成資料的流失";
constexpr char kEmptyFolder[] = "W 目錄不可為空白，請輸入";
// A box wider than the folders it is made for: a cut path would name another folder.
constexpr int kBoxChars = 50;
constexpr int kBoxMaxLength = 254;

// Looks for "/" only, so it has to run before toNativeSeparators(): "C:/data" becomes "C:/data/"
// and then, on Windows, "C:\data\".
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

}  // namespace

// Without a connection the answer is the same as for a server: `data` under the program's folder.
// A relative SQLite folder is resolved against the current working directory.
QString programDataFolder() {
  db::Database* db = frame::database();
  if (db && db->isSqlite()) return QDir::cleanPath(QFileInfo(db->settings().dataDir).absoluteFilePath());
  return QDir(frame::programFolder()).filePath(QStringLiteral("data"));
}

QString typedFolder(const QString& text) {
  return frame::mapLegacyPath(text, frame::PathRoots::fromEnvironment(), frame::programFolder());
}

FolderCopyScreen::FolderCopyScreen(const QString& name, const QString& caption, const QString& firstLabel,
                                   const QString& secondLabel, QWidget* parent)
    : FormSet(name, caption, parent, Data::Shared) {
  using forms::Field;
  using forms::Row;
  // Makes the row of one box. `member` is the address of first_ or second_, not its value: the box
  // does not exist yet while the row is described, so the button's handler reads the pointer only
  // when it is clicked.
  const auto folder = [this](const char* label, const char* box, const QString& caption, const char* browse,
                             forms::TextBox** member) {
    return Row{Field::note(caption, QLatin1String(label)),
               Field::box(QLatin1String(box), caption, QString(), kBoxChars)
                   .maxLength(kBoxMaxLength)
                   .into(member)
                   .button({QLatin1String(browse), QStringLiteral("瀏覽"), {}, {}, [this, member] {
                              this->browse(*member);
                            }})};
  };
  auto* stop = new QLabel(this);
  stop->setObjectName(QStringLiteral("Image1"));
  stop->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(40, 40));
  stop->setAccessibleName(QStringLiteral("注意"));
  forms::Section s;
  s.rows = {folder("Slabel1", "Stextbox1", firstLabel, "browse1btn", &first_),
            folder("Slabel2", "Stextbox2", secondLabel, "browse2btn", &second_),
            {Field::control(stop).tall(3), Field::note(QStringLiteral("注意"), QStringLiteral("Slabel3"))},
            {Field::note(QStringLiteral("1.執行本功能,系統必需於專用狀況下"), QStringLiteral("Slabel4"))},
            {Field::note(QStringLiteral("2.請確認無其他使用者，以免造成資料的流失"), QStringLiteral("Slabel5"))}};
  forms::FormLayout form;
  form.sections = {s};
  forms::FormBuilder(this).build(form);

  confirm_ = pictureButton(this, "okbtn", QStringLiteral("確定"), QStyle::SP_DialogApplyButton);
  close_ = pictureButton(this, "quitbtn", QStringLiteral("離開"), QStyle::SP_DialogCloseButton);
  bottomRow()->addStretch(1);
  bottomRow()->addWidget(confirm_);
  bottomRow()->addWidget(close_);
  // confirm() is pure virtual here; called at the click, it reaches the derived screen's version.
  connect(confirm_, &QPushButton::clicked, this, [this] { confirm(); });
  connect(close_, &QPushButton::clicked, this, &FormSet::release);
}

void FolderCopyScreen::created() {
  setCondFlag(forms::EditState::Edit);  // the boxes take typing
  // A text already in the box stays; only a blank one takes the default.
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
  // Leaving the dialog without a choice blanks the box, whatever it held, and askAndRead() then
  // refuses until a folder is entered again.
  box->setText(chosen ? QDir::toNativeSeparators(withSlash(d.selectedFiles().first())) : QString());
}

bool FolderCopyScreen::askAndRead(QString* first, QString* second) {
  // Any answer but Yes returns before the outputs are touched. With a blank box they are already
  // written, so only a true result means that both hold a folder text.
  if (frame::msgbox(QString::fromUtf8(kAskOthersOut)) != frame::kMsgYes) return false;
  *first = first_->text().trimmed();
  *second = second_->text().trimmed();
  if (first->isEmpty() || second->isEmpty()) {
    frame::msgbox(QString::fromUtf8(kEmptyFolder));
    return false;
  }
  return true;
}

}  // namespace sp::admin
