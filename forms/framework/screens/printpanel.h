#pragma once
// prtseter: the print panel of the report screens. Its output buttons print nothing
// themselves: each runs the screen's hook (the hidden runbtn) with a print mode and a page
// range, and the screen's handler prepares its rows and calls xreport2 with them. The panel
// keeps what every report shares: the buttons and their rights, the page range of a
// right-click on 印表列印, the printer set-up, the adjust window and the export name.
#include <QFrame>
#include <QLabel>
#include <array>
#include <functional>
#include <optional>

#include "forms/framework/controls/buttons.h"
#include "forms/framework/controls/controlbase.h"
#include "forms/framework/screens/runningfigure.h"

class QPrinter;
class QTimer;

namespace sp::forms {

class FormSet;

// Print modes of the hook and of xreport2.
enum PrintMode : int { PrintToPrinter = 1, PrintPreview = 2, PrintToFile = 3, PrintExport = 6 };

// What the hook receives: the mode, the pages (0 and 0, or either 0: the whole report), the
// export program (mode 6 only) and the printer chosen with 印表機設定 (empty: the layout's).
struct PrintRun {
  int mode = PrintToPrinter;
  int firstPage = 0;
  int lastPage = 0;
  QString exportProgram;
  QString printer;
};

// The answer of getppage as the panel reads it: "NOPRT" prints nothing; a text with a dash
// gives the numbers before and after the first dash (leading blanks skipped, no digits 0),
// passed as typed; anything else ("ALL", or empty after the close box) the whole report.
struct PageChoice {
  bool print = true;
  int firstPage = 0;
  int lastPage = 0;
};
PageChoice pageChoiceOf(const QString& answer);

// The printer of the following prints, chosen on the panel (empty: each layout's printer).
QString outputPrinter();
void setOutputPrinter(const QString& name);

// The printer dialogs the panel opens. The defaults open Qt's page-setup and print
// dialogs and a list of the installed printers; on a headless run (CI, offscreen) they
// open nothing and answer "cancelled". Tests and sites may replace any of them.
struct PrinterDialogs {
  std::function<bool(QWidget* parent)> pageSetup;   // setprinter (pagesetup "1"): paper, margins, printer
  std::function<bool(QWidget* parent)> printSetup;  // the platform's printer set-up
  // The printer chosen among the installed ones; nullopt when cancelled.
  std::function<std::optional<QString>(QWidget* parent, const QString& current)> choosePrinter;
};
// Members left empty fall back to the defaults.
void setPrinterDialogs(PrinterDialogs dialogs);
// The session's printer settings, which the set-up dialogs edit and keep for the following prints.
QPrinter& sessionPrinter();
// getprn, the printer choice a screen runs before a print job of its own: with prnchoice "0"
// the printer set-up, otherwise the list of installed printers. The printer chosen takes the
// following prints (outputPrinter()); a cancel keeps the current one. false when cancelled.
bool getprn(QWidget* parent);

class PrintPanel : public QFrame, public GuardedBar {
  Q_OBJECT
 public:
  enum Button { Preview, ToFile, Print, Exit, PrinterSetup, Adjust, Export };
  static constexpr int kButtons = 7;

  // Report screens name their panel prtseter1 or prtseter2, which the rights pass covers.
  explicit PrintPanel(QWidget* parent = nullptr);

  GuardedButton* button(Button b) const { return buttons_[b]; }
  CommandButton* runButton() const { return run_; }  // runbtn "執行程序", hidden
  RunningFigure* runBoy() const { return runBoy_; }

  // The screen's output step behind runbtn; the class's own action is empty.
  void setRunHandler(std::function<void(const PrintRun&)> handler) { handler_ = std::move(handler); }
  // runbtn's click with its arguments.
  void runHook(const PrintRun& run);

  // Declared for the adjust windows; nothing reads them.
  QString scr_prg, export_prg, rpt_prg;

  // The buttons' actions (each checks its right again).
  void preview();         // 螢幕預視: mode 2
  void toFile();          // 報表轉檔: mode 3
  void print();           // 印表列印: mode 1, every page
  void printPageRange();  // right-click on 印表列印: getppage first
  void exitScreen();      //  結束離開
  void printerSetup();    // 印表機設定
  void choosePrinter();   // right-click on 印表機設定
  void adjust();          // 程式調整: the screen's adjust window with its name
  void exportData();      // 資料匯出: mode 6 with exportProgram()

  // "ex_" and the form set's name.
  QString exportProgram() const;
  // pscrprg, else "Scr_" and the form set's name.
  QString adjustWindowName() const;

  // prtbtn, prvbtn, trsbtn, prtsetbtn, exportbtn, prgsetbtn.
  void applyRights() override;

 private:
  FormSet* form() const;
  QString screenName() const;
  bool allows(Button b) const;
  void runShown(const PrintRun& run);  // with runboy shown

  std::array<GuardedButton*, kButtons> buttons_{};
  CommandButton* run_ = nullptr;
  RunningFigure* runBoy_ = nullptr;
  std::function<void(const PrintRun&)> handler_;
};

// Registers the framework's print pickers by name: getppage (answers "ALL", a range,
// "NOPRT", or empty when its window was closed by the close box).
void registerPrintPickers();

}  // namespace sp::forms
