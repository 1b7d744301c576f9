/*
 * Settings window for the points calculation: it edits the formula file and stores whether points
 * are typed or computed. The two work independently: editFormula() writes its file as soon as the
 * text is accepted, while the mode is stored only when the confirm button calls store(). Formula
 * texts are checked by formulaFault() before they reach the file, and the mode goes through
 * savePointMode().
 */
#include "receivables/points/wzptmarkwindow.h"

#include <QBoxLayout>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <tuple>

#include "forms/framework/controls/buttons.h"
#include "forms/framework/controls/support.h"
#include "forms/framework/inputs/inputs.h"
#include "forms/framework/screens/formlayout.h"
#include "frame/menus/screens.h"
#include "frame/messages/msgbox.h"
#include "masters/adjustwindow.h"
#include "pos/rules/pointsformula.h"
#include "receivables/points/pointsrules.h"

namespace sp::receivables {

using namespace sp::forms;

WzptmarkWindow::WzptmarkWindow(QWidget* parent)
    : FormSet(QLatin1String(WzptmarkWindow::kName), QString::fromUtf8(kPointsSettingsCaption), parent, Data::Shared) {
  // The editing step is held as a callable that takes title, text and line, and gives back the new
  // text or nothing when the user cancels.
  editor_ = [this](const QString& title, const QString& text, int line) {
    return masters::AdjustWindow::editText(this, title, text, line);
  };
}

void WzptmarkWindow::build() {
  auto* formula = new CommandButton(QStringLiteral("計算公式設定"), this);
  formula->setObjectName(QStringLiteral("Command1"));
  formula->setAccessibleName(formula->caption());
  formula->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  connect(formula, &QPushButton::clicked, this, [this] { editFormula(); });
  FormLayout form;
  form.sections = {
      Section{{},
              {{Field::control(formula, QStringLiteral("[1]點數公式計算調整設定"))},
               {Field::optionGroup(QStringLiteral("Optiongroup1"), QStringLiteral("[2]點數及紅利點數計算模式"), {},
                                   {QStringLiteral("自行輸入"), QStringLiteral("自動計算")})
                    .into(&mode_)}}}};
  FormBuilder(this).build(form);
  formula_ = formula;
  // The option group counts from 1 while the setting holds "0" or "1": choice 1 is typed, choice 2
  // computed. store() maps the choice back, so both places must agree.
  mode_->setValue(pointMode() == frame::setting::PointMode::Computed ? 2 : 1);

  bottomRow()->addStretch(1);
  std::tie(ok_, quit_) = addConfirmQuit(this, bottomRow(), "cmdok", "cmdquit");
  connect(ok_, &QPushButton::clicked, this, [this] { store(); });
  connect(quit_, &QPushButton::clicked, this, [this] { release(); });
}

void WzptmarkWindow::editFormula() {
  const QString path = pos::PointsFormula::defaultPath();
  // Only for display in titles and questions; file access keeps using `path`.
  const QString shown = QDir::toNativeSeparators(path);
  QString text;
  if (QFileInfo::exists(path)) {
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly)) {
      frame::msgbox(pos::PointsFormula::faultMessage(path));
      return;
    }
    text = QString::fromUtf8(in.readAll());
    // A leading byte order mark is not part of the formula, so it is kept out of the editor and of
    // the text saved later.
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
  } else {
    if (frame::msgbox(QStringLiteral("Y點數計算設定檔(") + shown + QStringLiteral("),不存在,自動產生設定檔!")) !=
        frame::kMsgYes)
      return;
    // QFile creates no folders, so the folder has to exist before the file is opened for writing.
    QDir().mkpath(QFileInfo(path).absolutePath());
    // Creates the empty file at once, so it remains even if the user then cancels the editor. It
    // is closed at the end of this block, before the save below replaces it.
    QFile made(path);
    if (!made.open(QIODevice::WriteOnly)) {
      frame::msgbox(pos::PointsFormula::faultMessage(path));
      return;
    }
  }
  int line = 0;
  // Repeats until the text is accepted or the user cancels. Cancelling writes nothing, even after
  // several refused attempts.
  for (;;) {
    const std::optional<QString> edited = editor_(shown, text, line);
    if (!edited) return;
    frame::msgbox(QString::fromUtf8(masters::kMsgAdjustCompile));
    // Compiling is the parse: a refused text is not stored and opens again at its fault.
    const QString fault = formulaFault(path, *edited, &line);
    if (!fault.isEmpty()) {
      frame::msgbox(fault);
      // The refused text goes back into the editor, so no typing is lost, and `line` now holds the
      // place formulaFault() reported.
      text = *edited;
      continue;
    }
    // QSaveFile writes to a temporary file and replaces the real one on commit, so a failed write
    // leaves the old formula in place.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(edited->toUtf8()) < 0 || !out.commit())
      frame::msgbox(pos::PointsFormula::faultMessage(path));
    return;
  }
}

void WzptmarkWindow::store() {
  // After a failed save the window stays open with the choice still set, and the success message
  // is not shown.
  if (!savePointMode(mode_->value() == 2 ? QLatin1Char('1') : QLatin1Char('0'))) return;  // the save has said why
  // The ordering screen reads it when it opens.
  frame::msgbox(QStringLiteral("S系統參數更新完成,點餐畫面重新開啟後生效"));
  release();
}

void registerWzptmark() {
  frame::ScreenRegistry::instance().registerScreen(QLatin1String(WzptmarkWindow::kName),
                                                   [](const frame::ScreenArgs& a) -> QWidget* {
                                                     auto* w = new WzptmarkWindow;
                                                     w->setAttribute(Qt::WA_DeleteOnClose);
                                                     const bool ok = a ? w->start(a->pad, a->entry) : w->start();
                                                     // A refused start returns null to the registry, and
                                                     // the window, which has no parent to free it, is
                                                     // deleted here.
                                                     if (!ok) {
                                                       delete w;
                                                       return nullptr;
                                                     }
                                                     w->setCondFlag(EditState::Edit);
                                                     return w;
                                                   });
}

}  // namespace sp::receivables
