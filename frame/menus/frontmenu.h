#pragma once
// The front picture menu fmenu: the page behind every screen, with who is signed in,
// on which computer and since when, the company's name and web address, and the
// workflow picture whose fourteen zones open the most used functions with the main
// menu's rights. Its exit zone ends the run.
#include <QList>
#include <QRect>
#include <QString>
#include <QWidget>
#include <functional>

#include "frame/menus/screens.h"

class QAbstractButton;
class QLabel;
class QLineEdit;

namespace sp::frame {

struct FrontZone {
  QString screen;  // screen opened ("output3" for the ordering zone)
  MenuPair pair;
  QString caption;  // the main menu's caption of the same function
  QString label;    // the short text drawn in the picture
  QRect rect;       // place on the workflow panel
  bool ordering = false;
};
// The fourteen zones in their table order.
const QList<FrontZone>& frontZones();

enum class ZoneAction { OpenScreen, OpenShiftLogin, Denied };
struct ZoneDecision {
  ZoneAction action = ZoneAction::Denied;
  QString screen;
  ScreenArgs args;  // none when login is off: every right
};
// What a click on the zone does now, by the login setting, the rights matrix and the shift.
ZoneDecision decideZone(const FrontZone& zone);

inline constexpr char kRightsDenied[] = "S 使用權限不足,不可使用此功能";
inline constexpr char kNetworkFailed[] = "W網路無法連接或網路未設定完成,請洽硬體管理人員";
// The hook program could not be opened for editing: what to do and where the file is.
inline constexpr char kNoEditor[] = "W本機沒有可編輯此檔的程式,請以文字編輯程式開啟檔案:";
// The vendor's news page: a setting of the installation.
inline constexpr char kNewsPageSetting[] = "_xnewsweb";

// The hook program of a screen: prg/Scr_<name> in the program folder.
QString hookProgramPath(const QString& screenName);
// Checks an edited hook program; false with the reason. Until one is installed, every
// hook program counts as correct.
using HookCompiler = std::function<bool(const QString& path, QString* error)>;
void setHookCompiler(HookCompiler compiler);

class FrontMenu : public QWidget {
  Q_OBJECT
 public:
  explicit FrontMenu(QWidget* parent = nullptr);

  // Runs a zone: the rights test, then the screen, the shift login or the refusal.
  void activateZone(int index);
  // The panel switch: "工作流程" shows the workflow, "回主畫面" the main panel.
  void showWorkflow(bool workflow);
  bool workflowShown() const;
  // The signed-in user, login time, computer and company, read again from the globals.
  void refreshInfo();

  void openWebAddress();
  void openNewsPage();
  void adjustHookProgram();

  QList<QAbstractButton*> zoneButtons() const { return zoneButtons_; }
  QAbstractButton* exitButton() const { return exit_; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  void buildSidePanel();
  void buildWebAddress();
  void buildSwitchPanel();
  void buildBandZones();
  void buildPictures();
  void showAvailability();  // a zone whose screen is not registered shows greyed

  QWidget* mainPanel_;
  QWidget* workflowPanel_;
  QLineEdit* user_;
  QLineEdit* loginTime_;
  QLineEdit* computer_;
  QLabel* company_;
  QLabel* web_;
  QList<QAbstractButton*> zoneButtons_;
  QAbstractButton* exit_;
};

// Opens the front picture menu on the main window.
FrontMenu* fmenu(QWidget* host);

}  // namespace sp::frame
