#include "admin/datalinkscreen.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>

#include "admin/databackup.h"
#include "admin/foldercopyscreen.h"
#include "forms/framework/controls/buttons.h"
#include "forms/framework/inputs/inputs.h"
#include "forms/framework/screens/formlayout.h"
#include "frame/menus/menu.h"
#include "frame/messages/msgbox.h"
#include "frame/settings/globals.h"
#include "frame/settings/settingscatalog.h"
#include "platform/db/database.h"

namespace sp::admin {
namespace {

// The databases the back-office data stand in for.
const QStringList kBackOfficeDatabases = {QStringLiteral("ST"), QStringLiteral("CK")};

// The first of them the back-office folder lacks; empty when it holds both.
QString lackedDatabase(const QString& folder) {
  const QStringList files = QDir(folder).entryList(QDir::Files | QDir::Hidden);
  for (const QString& d : kBackOfficeDatabases) {
    bool held = false;
    for (const QString& f : files)
      held = held || (f.compare(d, Qt::CaseInsensitive) == 0 && QFileInfo(QDir(folder).filePath(f)).size() > 0);
    if (!held) return d;
  }
  return {};
}

// The local databases that the links give away: the back-office ones, and those of a link to
// the invoice or accounting program already switched on. The others stay this program's own.
QStringList givenAway() {
  using frame::setting::Link;
  QStringList out = kBackOfficeDatabases;
  if (frame::setting::linked(Link::Invoice)) out << QStringLiteral("TAX");
  if (frame::setting::linked(Link::Accounting)) out << QStringLiteral("GA");
  return out;
}

// A database file or its journal ("ST", "ST-journal").
bool fileOfDatabase(const QString& file, const QStringList& databases) {
  const QString base = file.section(QLatin1Char('-'), 0, 0);
  for (const QString& d : databases)
    if (base.compare(d, Qt::CaseInsensitive) == 0) return true;
  return false;
}

forms::Label* label(QWidget* parent, const QString& name, const char* text) {
  auto* l = new forms::Label(QString::fromUtf8(text), parent);
  l->setObjectName(name);
  return l;
}

QWidget* diagram() {
  // The modules of the back-office suite that share one set of data.
  auto* diagram = new QFrame;
  diagram->setObjectName(QStringLiteral("Shape1"));
  diagram->setFrameShape(QFrame::Box);
  auto* d = new QGridLayout(diagram);
  const char* modules[] = {"進銷存管理", "會計總帳", "應收應付", "票據管理",
                           "POS 前台",   "發票管理", "人事薪資", "生產管理"};
  for (int i = 0; i < 8; ++i) {
    auto* m = label(diagram, QStringLiteral("module%1").arg(i + 1), modules[i]);
    m->setFrameShape(QFrame::Panel);
    m->setAlignment(Qt::AlignCenter);
    d->addWidget(m, (i / 4) * 2, i % 4);
  }
  auto* line = new QFrame(diagram);
  line->setFrameShape(QFrame::HLine);
  d->addWidget(line, 1, 0, 1, 4);
  return diagram;
}

}  // namespace

QString shownBackOfficeFolder(const QString& stpath) {
  const QString p = stpath.leftJustified(30, QLatin1Char(' '), true);
  return p.left(10) == QString(10, QLatin1Char('0')) ? QString(30, QLatin1Char(' ')) : p;
}

DataLinkScreen::DataLinkScreen(QWidget* parent)
    : FormSet(QStringLiteral("delstck"), QStringLiteral("ERP 連結設定"), parent, Data::Shared) {
  using forms::Field;
  int n = 0;
  auto note = [&n](const char* text) {
    return Field::note(QString::fromUtf8(text), QStringLiteral("Slabel%1").arg(++n));
  };
  folder_ = new forms::Label(shownBackOfficeFolder(frame::setting::stored(frame::setting::stpath)), this);
  folder_->setObjectName(QStringLiteral("pathlabel"));
  folder_->setAccessibleName(QStringLiteral("後抬管理系統設定路徑"));
  const Field indent = Field::note(QString(), QString());  // the steps' details stand in a column of their own
  forms::Section steps;
  steps.rows = {{note("ERP 連結設定步驟").spans(2)},
                {note("(一)執行本功能").spans(2)},
                {indent, note("本功能會與進銷存資料庫為資料來源")},
                {indent, note("且會自動刪除本獨立系統使用之資料")},
                {note("(二)脫離本功能,執行系統參數設定之").spans(2)},
                {indent, note("1.ERP連結使用")},
                {indent, note("2.後抬管理系統設定路徑 ").with(Field::control(folder_))},
                {Field::control(diagram()).spans(2)}};
  forms::FormLayout form;
  form.sections = {steps};
  forms::FormBuilder(this).build(form);

  link_ = new forms::CommandButton(QStringLiteral("連結"), this);
  link_->setObjectName(QStringLiteral("linkbtn"));
  quit_ = new forms::CommandButton(QStringLiteral("放棄"), this);
  quit_->setObjectName(QStringLiteral("quitbtn"));
  bottomRow()->addStretch(1);
  bottomRow()->addWidget(link_);
  bottomRow()->addWidget(quit_);
  connect(link_, &QPushButton::clicked, this, &DataLinkScreen::linkData);
  connect(quit_, &QPushButton::clicked, this, &FormSet::release);
}

void DataLinkScreen::linkData() {
  if (frame::msgbox(QStringLiteral("Y本功能會自動刪除本獨立系統使用之資料,是否繼續")) != frame::kMsgYes) return;
  const QString stpath = frame::setting::folder(frame::setting::Link::Inventory);
  const QString backOffice = stpath.isEmpty() ? QString() : typedFolder(stpath);
  const QString lacked = backOffice.isEmpty() ? QStringLiteral("ST") : lackedDatabase(backOffice);
  if (!lacked.isEmpty()) {
    frame::msgbox(QStringLiteral("W後抬管理系統設定路徑沒有%1資料庫,請先於系統參數設定輸入正確路徑").arg(lacked));
    return;
  }
  db::Database& db = database();
  if (!db.isSqlite()) {  // the data stay on the server: nothing here to erase
    frame::msgbox(QStringLiteral("S資料連結完成"));
    release();
    return;
  }
  DataBackup backup(db, frame::programFolder());
  const QString data = backup.dataFolder();
  if (DataBackup::sameOrNested(backOffice, data)) {
    frame::msgbox(QStringLiteral("W後抬管理系統設定路徑不可為本系統資料目錄"));
    return;
  }
  // Only the files of the databases the links give away, directly in the data folder and never
  // through a link; the other databases stay, as does the presence marker, since the other
  // workstations' claims are on it.
  const QStringList away = givenAway();
  QList<QFileInfo> erased;
  const QDir dir(data);
  for (const QFileInfo& f : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks)) {
    if (f.isSymLink() || !f.isFile() || f.fileName() == QLatin1String(DataBackup::kPresenceMarker)) continue;
    if (fileOfDatabase(f.fileName(), away)) erased << f;
  }
  // The backup holds every database it erases, also one a link already switched on opens
  // elsewhere (its local file is then in no connection's copy).
  QString made, err;
  if (!backup.backupDated(QDir(frame::programFolder()).filePath(QStringLiteral("bak")), QDateTime::currentDateTime(),
                          &made, &err, away)) {
    qWarning("delst: %s", qPrintable(err));
    frame::msgbox(QStringLiteral("W資料備份失敗,未刪除任何資料:") + err);
    return;
  }
  for (const QFileInfo& f : erased) {
    // A journal's content is in its database's copy.
    if (f.fileName().contains(QLatin1Char('-'))) continue;
    if (!QFileInfo(QDir(made).filePath(f.fileName().toUpper())).isFile()) {
      frame::msgbox(QStringLiteral("W資料備份不完整(缺少 %1),未刪除任何資料").arg(f.fileName()));
      return;
    }
  }
  QStringList failed;
  for (const QFileInfo& f : erased)
    if (!QFile::remove(f.filePath())) failed << f.fileName();
  if (!failed.isEmpty())
    frame::msgbox(QStringLiteral("W下列檔案無法刪除:") + failed.join(QStringLiteral("、")) +
                  QStringLiteral(",備份在 ") + QDir::toNativeSeparators(made));
  else frame::msgbox(QStringLiteral("S資料連結完成"));
  release();
  // The open connection now writes into erased files: the program ends instead.
  frame::endRun();
}

}  // namespace sp::admin
