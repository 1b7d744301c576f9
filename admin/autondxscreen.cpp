#include "admin/autondxscreen.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QStyle>

#include "admin/databackup.h"
#include "admin/databaselists.h"
#include "admin/maintenance.h"
#include "admin/structureupdate.h"
#include "forms/framework/controls/buttons.h"
#include "forms/framework/inputs/inputs.h"
#include "forms/framework/screens/formlayout.h"
#include "frame/menus/screens.h"
#include "frame/messages/longwork.h"
#include "frame/messages/msgbox.h"
#include "frame/settings/globals.h"
#include "frame/startup/startup.h"

namespace sp::admin {

using namespace sp::forms;

namespace {

constexpr int kPercentWidth = 320;
constexpr int kBoxWidth = 64;

// The question before a structure update that replaces the data: once, naming what the source
// lacks (those tables come out empty).
QString updateQuestion(const QString& lead, const QStringList& lacking) {
  QString q = lead;
  if (!lacking.isEmpty()) q += QStringLiteral(",來源缺少資料表:") + lacking.join(QLatin1Char(','));
  return q;
}

}  // namespace

AutondxScreen::AutondxScreen(QWidget* parent)
    : FormSet(QLatin1String(kAutondx), QStringLiteral("系統資料索引管理系統"), parent, Data::Shared) {
  setModal(true);
  declareProperty(QStringLiteral("pfixdbf"), false);
}

void AutondxScreen::build() {
  Section s = notice();
  makeProgress();
  s.rows << Row{Field::control(percent_).spans(2)} << Row{Field::control(frame_).spans(2)};
  FormLayout form;
  form.sections = {s};
  form.commands = {{QStringLiteral("cmdindex"), QStringLiteral("執行維護"), {}, {}, [this] { runMaintenance(); }},
                   {QStringLiteral("cmdupdate"), QStringLiteral("結構更新"), {}, {}, [this] { runStructureUpdate(); }},
                   {QStringLiteral("cmdsample"), QStringLiteral("載入範例"), {}, {}, [this] { loadSample(); }},
                   {QStringLiteral("cmdexit"), QStringLiteral("離     開"), {}, {}, [this] { release(); }}};
  FormBuilder(this).build(form);
  folder_->box()->setText(QStringLiteral("BAK\\").leftJustified(kBoxWidth, QLatin1Char(' ')));
}

// The notice (a stop picture and four lines read together), the folder box and the databases
// a linked program owns: shown, and never touched by any button here.
Section AutondxScreen::notice() {
  auto* stop = new QLabel(this);
  stop->setObjectName(QStringLiteral("image1"));
  stop->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(48, 48));
  stop->setAccessibleName(QStringLiteral("注意"));
  int n = 0;
  const auto line = [&n](const char* t) {
    return Field::note(QString::fromUtf8(t), QStringLiteral("slabel%1").arg(++n)).named(QString::fromUtf8(t));
  };
  Section s;
  s.rows = {{Field::control(stop).tall(4), line("注   意")},
            {line("執行本功能,系統必需於專用狀況下,")},
            {line("請確認無使用者,進入本系統,否則會")},
            {line("造成資料遺失,產生系統程式錯誤.")},
            {Field::text(QStringLiteral("getkey1"), QStringLiteral("暫存目錄"), QString(), 30)
                 .spans(2)
                 .maxLength(kBoxWidth)
                 .into(&folder_)}};
  const QString linked = linkedListText(maintenanceLists(database()));
  if (!linked.isEmpty()) {
    auto* l = new Label(QStringLiteral("連結資料庫,本系統不處理:\n") + linked, this);
    l->setObjectName(QStringLiteral("linkedlist"));
    l->setAccessibleName(QStringLiteral("連結資料庫"));
    l->setWordWrap(true);
    s.rows << Row{Field::control(l).spans(2)};
  }
  return s;
}

// The percentage box and the progress frame with its bar.
void AutondxScreen::makeProgress() {
  percent_ = new TextBox(this);
  percent_->setObjectName(QStringLiteral("stextbox1"));
  percent_->setAccessibleName(QStringLiteral("完成百分比"));
  percent_->setAlwaysClosed(true);
  percent_->setEnabled(false);
  percent_->setAlignment(Qt::AlignRight);
  percent_->setFixedWidth(kPercentWidth);

  frame_ = new QFrame(this);
  frame_->setObjectName(QStringLiteral("shape1"));
  frame_->setAccessibleName(QStringLiteral("進度"));
  frame_->setFrameStyle(QFrame::Box | QFrame::Plain);
  frame_->setLineWidth(2);
  frame_->setFixedSize(kPercentWidth + 4, 22);
  bar_ = new QFrame(frame_);
  bar_->setObjectName(QStringLiteral("shape2"));
  bar_->setAccessibleName(QStringLiteral("進度列"));
  bar_->setAutoFillBackground(true);
  QPalette pal = bar_->palette();
  pal.setColor(QPalette::Window, pal.color(QPalette::Highlight));
  bar_->setPalette(pal);
  bar_->setGeometry(2, 2, 0, 18);
}

void AutondxScreen::created() {
  // Its folder box takes typing from the start.
  setCondFlag(EditState::Edit);
  percent_->clear();
  bar_->setGeometry(2, 2, 0, 18);
  folder_->box()->setFocus();
}

QString AutondxScreen::folderText() const { return folder_->box()->text(); }
QString AutondxScreen::percentText() const { return percent_->text(); }
int AutondxScreen::barWidth() const { return bar_->width(); }
int AutondxScreen::fullWidth() const { return percent_->width(); }
bool AutondxScreen::repairMode() const { return prop(QStringLiteral("pfixdbf")).toBool(); }

void AutondxScreen::showProgress(int done, int total) {
  bar_->setGeometry(2, 2, progressWidth(fullWidth(), done, total), 18);
  percent_->setText(progressText(done, total));
  // Painted at once: the run holds the event loop until it ends.
  bar_->repaint();
  percent_->repaint();
}

void AutondxScreen::runMaintenance() {
  // The panel's own bar and percent follow the run's count; the window tells what it does and
  // offers 取消, which leaves every table and index as it was.
  frame::LongWork work(QStringLiteral("索引重建中,請稍後!"), this);
  work.onCount = [this](qint64 done, qint64 total) { showProgress(int(done), int(total)); };
  Maintenance m(database(), frame::programFolder());
  m.setRepairMode(repairMode());
  m.ask = [&work](const QString& q) {
    work.finish();
    return frame::msgbox(q) == frame::kMsgYes;
  };
  m.progress = &work;
  m.datedBackup = [this, &work](const QString& bak, QString* made, QString* error) {
    DataBackup b(database(), frame::programFolder());
    b.progress = &work;
    // A run within the second of an earlier one keeps a dated copy of its own.
    QDateTime when = QDateTime::currentDateTime();
    while (QFileInfo::exists(QDir(bak).filePath(when.toString(QStringLiteral("yyyyMMdd_HHmmss")))))
      when = when.addSecs(1);
    return b.backupDated(bak, when, made, error);
  };
  const MaintenanceResult r = m.execute(folderText());
  work.finish();
  setProp(QStringLiteral("pfixdbf"), m.repairMode());
  if (r.stopped) showProgress(0, 1);
  if (!r.message.isEmpty()) frame::msgbox(r.message);
  if (r.closeScreen) {
    release();
    return;
  }
  refresh();
  folder_->box()->setFocus();
}

void AutondxScreen::runStructureUpdate(bool asked) {
  const QString text = folderText().trimmed();
  StructureUpdate update(database(), frame::programFolder());
  // The full road from the backup asks nothing; every other road replaces the data.
  if (!asked && text.compare(QLatin1String("BAK\\"), Qt::CaseInsensitive) != 0) {
    const QString lead = text == QLatin1String("NEW") ? QStringLiteral("Y資料結構更新(NEW)將會清除原有資料,無法回覆")
                                                      : QStringLiteral("Y資料結構更新將會以") + text +
                                                            QStringLiteral("的資料覆蓋原有資料,無法回覆");
    if (frame::msgbox(updateQuestion(lead, update.tablesWithoutSource(text))) != frame::kMsgYes) return;
  }
  QString message;
  bool ok = false;
  frame::LongWork work(QStringLiteral("資料結構更新中,請稍後!"), this);
  work.onCount = [this](qint64 done, qint64 total) { showProgress(int(done), int(total)); };
  update.progress = &work;
  {
    const frame::ScopedStatus note;  // a status line up before goes with the run, however it ends
    ok = update.run(text, &message);
  }
  work.finish();
  const bool stopped = work.stopped();
  if (ok) {
    showProgress(1, 1);
    frame::noteStructureUpdated();
  }
  if (!message.isEmpty()) frame::msgbox(message);
  // Stopped, the data are as they were: the screen stays for another try.
  if (stopped) {
    showProgress(0, 1);
    return;
  }
  release();
}

void AutondxScreen::loadSample() {
  const QString sample = QStringLiteral("SMP\\");
  StructureUpdate update(database(), frame::programFolder());
  if (frame::msgbox(updateQuestion(QString::fromUtf8(kSampleQuestion), update.tablesWithoutSource(sample))) !=
      frame::kMsgYes)
    return;
  folder_->box()->setText(sample);
  runStructureUpdate(true);
}

void registerAutondx() {
  frame::ScreenRegistry::instance().registerScreen(
      QLatin1String(kAutondx),
      [](const frame::ScreenArgs& args) -> QWidget* {
        // It rebuilds what other screens hold open.
        if (!frame::ScreenRegistry::instance().openScreens().isEmpty()) {
          frame::msgbox(QStringLiteral("W請先關閉其他作業視窗"));
          return nullptr;
        }
        auto* s = new AutondxScreen;
        const bool ok = args ? s->start(args->pad, args->entry) : s->start();
        if (!ok) {
          delete s;
          return nullptr;
        }
        return s;
      },
      frame::ScreenMode::Modal);
}

}  // namespace sp::admin
