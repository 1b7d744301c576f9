#pragma once
// The adjust windows of the master screens (scr_goods, scr_endsales, scr_posgset, scr_bom,
// scr_pbom, scr_pgoods, scr_ctm, scr_ctmgood, scr_pctm, scr_pctmgood, scr_plabelc): one window whose items edit the
// screen's hook file, its report layouts and its export file in a text window. Nothing in them runs as a program:
// "compiling" a hook checks it against the screen it belongs to, and a layout is checked by the report runtime's
// parser, before either is stored; a refused text is not stored.
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include <QPointer>

#include "forms/framework/inputs/inputs.h"
#include "forms/framework/screens/formset.h"

namespace sp::masters {

inline constexpr char kMsgAdjustCompile[] = "S請按確定鈕開始編譯程式!";

struct AdjustPart {
  enum Item { Screen, Report, Export };
  QString name;     // the window: scr_pgoods
  QString caption;  // 調整視窗 or 調整處理視窗
  QString screen;   // the screen whose hook is edited: pgoods (hook file scr_pgoods)
  QList<Item> items;
  QStringList layoutOptions;  // the second option group (report items only)
  QStringList layouts;        // the layout of each option, in rpt
  QString layoutGroup;        // that group's caption
  QString exportProgram;      // ex_pgoods
  // Screens with several hook programs (the customer master and its satellite forms): a
  // second option group picks the hook of which screen the Screen item edits.
  QString hookGroup;
  QStringList hookOptions;
  QStringList hookScreens;
  // Every item opens the chosen layout (the invoice layouts window).
  bool layoutOnly = false;
  // A missing layout opens empty and is created in rpt, instead of being reported missing.
  bool createMissingLayout = false;
  // Reads an edited export file: the fault and its line (1-based) when refused; none stores it.
  std::function<std::optional<std::pair<QString, int>>(const QString& text)> exportCheck;
};
// The windows: those of this area, then those other areas added.
const QList<AdjustPart>& adjustParts();
// Another area's windows (the invoice screens'), registered as pickers at once.
void addAdjustParts(const QList<AdjustPart>& parts);
const AdjustPart* adjustPart(const QString& name);

class AdjustWindow : public forms::FormSet {
  Q_OBJECT
 public:
  // screen: the screen the hook is checked against (the caller, or an open one of its name).
  AdjustWindow(const AdjustPart& part, forms::FormSet* screen);
  forms::OptionGroup* items() const { return items_; }
  forms::OptionGroup* layouts() const { return layouts_; }
  forms::OptionGroup* hooks() const { return hooks_; }
  forms::CommandButton* okButton() const { return ok_; }
  forms::CommandButton* quitButton() const { return quit_; }

  // OK: the chosen item.
  void run();

  // Files the items edit (the program folder's prg and rpt).
  QString hookPath() const;
  QString layoutPath() const;  // of the chosen layout option
  QString exportPath() const;

  // The text window: the text edited, or nullopt when it was left without storing.
  // `line` (1-based, 0 none) is where the cursor starts.
  static std::optional<QString> editText(QWidget* parent, const QString& title, const QString& text, int line);
  // The layout editor on one layout file: stored only when the report runtime accepts the text; a
  // missing file opens with `startText` (a template's text) and is created on the first store.
  static void editLayout(QWidget* parent, const QString& path, const QString& startText = {});

  struct Check {
    bool ok = true;
    QString message;  // shown when refused
    int line = 0;
  };
  // The editor on a file until its text passes `check` (then stored whole) or the editor is
  // left; a refused text is never stored and opens again at its fault. A missing file opens with
  // `startText` when `mayCreate`.
  static void editFile(QWidget* parent, const QString& path, const std::function<Check(const QString&)>& check,
                       bool mayCreate, const QString& startText = {});

 protected:
  void created() override;

 private:
  // Edits the file until its text passes `check` (then stores it) or the editor is left.
  void editChecked(const QString& path, const std::function<Check(const QString&)>& check, bool mayCreate = false);
  static Check layoutCheck(const QString& path, const QString& text);
  // The screen whose hook the Screen item edits, and its form when it is at hand.
  QString hookScreen() const;
  forms::FormSet* screenForm() const;

  AdjustPart part_;
  QPointer<forms::FormSet> screen_;
  forms::OptionGroup* items_ = nullptr;
  forms::OptionGroup* layouts_ = nullptr;
  forms::OptionGroup* hooks_ = nullptr;
  forms::CommandButton *ok_, *quit_;
};

void registerAdjustWindows();

}  // namespace sp::masters
