#pragma once
// The preview windows: the report runtime's own preview (pages, zoom, print) and the
// previewer zqpreview with its export toolbar, plus the small dialogs they use.
// The dialogs that ask and tell are replaceable functions, so that the frame can use its
// own message boxes and tests can answer them.
#include <QDialog>
#include <QFrame>
#include <QString>
#include <functional>
#include <memory>

#include "platform/db/progress.h"
#include "platform/report/document.h"
#include "platform/report/mail.h"
#include "platform/report/output.h"

class QGroupBox;
class QIcon;
class QLabel;
class QPushButton;
class QLineEdit;
class QComboBox;
class QSpinBox;
class QScrollArea;
class QRadioButton;
class QToolBar;

namespace sp::report {

// The options holder of an export (cusoptions).
struct ExportOptions {
  QString pageScope;   // empty: all pages; else first "-" last
  QString target;      // export code
  QString outputFile;  // empty when the user cancelled
};

// Hint the options dialog shows for each toolbar export.
QString exportHint(ExportKind kind);
// Caption of the saved-report toolbar button: "轉" + format name + "行動報表檔".
QString savedReportCaption();

// frmoptions, "轉檔處理視窗": fixed format, file name, all pages or a range.
class ExportOptionsDialog : public QDialog {
  Q_OBJECT
 public:
  ExportOptionsDialog(ExportOptions& options, const QString& hint, QWidget* parent = nullptr);
  QLineEdit* fileNameEdit() const { return file_; }
  QLineEdit* rangeEdit() const { return range_; }
  QRadioButton* rangeChoice() const { return pages_; }
  void confirm();  // 產生檔案
  void cancel();   // 取   消

 private:
  ExportOptions& options_;
  QComboBox* format_ = nullptr;
  QLineEdit* file_ = nullptr;
  QRadioButton* all_ = nullptr;
  QRadioButton* pages_ = nullptr;
  QLineEdit* range_ = nullptr;
};

// getppage: the page-range picker of the print panel's right-click and of the previewer's
// print. 全部 (the default) or 頁數 with a range "first-last" in a box masked as five digits,
// a dash and five digits; choosing 頁數 fills the box with "    1-100". 確定列印 answers "ALL"
// or the range text as typed (trimmed), 取消列印 and Esc "NOPRT"; the caller starts the
// answer empty, so a window closed by its close box leaves it empty (the whole report).
class GetPPage : public QFrame {
  Q_OBJECT
 public:
  explicit GetPPage(QString& answer, QWidget* parent = nullptr);
  QGroupBox* optionGroup() const { return group_; }  // Optiongroup1
  QRadioButton* option(int value) const { return value == 2 ? range_ : all_; }
  int optionValue() const;                               // 1 全部, 2 頁數
  QLabel* label() const { return label_; }               // Label1
  QLineEdit* rangeBox() const { return text_; }          // Text1
  QPushButton* okButton() const { return ok_; }          // Command1
  QPushButton* cancelButton() const { return cancel_; }  // Command2
  QString cpagescope;  // declared for the layouts' sake; the answer goes to the caller

  void choose(int value);  // what choosing an option does
  void confirm();          // 確定列印
  void cancel();           // 取消列印

 private:
  void closeWindow(bool accepted);
  QString& answer_;
  QGroupBox* group_ = nullptr;
  QRadioButton* all_ = nullptr;
  QRadioButton* range_ = nullptr;
  QLabel* label_ = nullptr;
  QLineEdit* text_ = nullptr;
  QPushButton* ok_ = nullptr;
  QPushButton* cancel_ = nullptr;
};

// The window "列印頁數選擇視窗" built around a getppage and shown modally, centred on the
// screen: its answer, or empty when the window was closed by its close box.
QString askPageScope(QWidget* parent = nullptr, const QIcon& icon = QIcon());

// getpageno's window "列印頁數選擇視窗": 總頁數, 列印頁數:從 … 至 …; no cancel.
struct PageNoChoice {
  int first = 1;
  int last = 1;
  QString message;  // the correction message when the range was reversed
};
// The rule of getpageno: a last page lower than the first is swapped, with the message.
PageNoChoice correctPageRange(int first, int last);

class GetPageNoDialog : public QDialog {
  Q_OBJECT
 public:
  GetPageNoDialog(int total, QWidget* parent = nullptr);
  QSpinBox* firstBox() const { return first_; }
  QSpinBox* lastBox() const { return last_; }

 private:
  QSpinBox* first_ = nullptr;
  QSpinBox* last_ = nullptr;
};

class PageView;

class ZqPreview : public QDialog {
  Q_OBJECT
 public:
  enum class Kind {
    Runtime,    // the report runtime's preview: pages, zoom, find, print
    Previewer,  // zqpreview: also the exports, open and mail
  };
  ZqPreview(ReportDocument doc, Kind kind, QWidget* parent = nullptr);
  ~ZqPreview() override;

  // Replaceable prompts and messages.
  std::function<bool(ExportOptions&, const QString& hint)> optionsPrompt;  // false: cancelled
  std::function<QString()> pageScopePrompt;         // getppage: "ALL", "a-b", "NOPRT", or "" when closed
  std::function<void(const QString&)> message;      // an information or stop message
  std::function<void(const QString&)> waitMessage;  // a window that waits for a key
  std::function<QString()> openFilePrompt;          // a file to open, or empty
  std::function<MailResult()> mailer;
  // Where an export goes: a file dialog opened at the suggested path; empty when cancelled.
  std::function<QString(const QString& suggested)> savePrompt;
  // Opens a written export with the desktop's program for it; false when none could.
  std::function<bool(const QString& file)> fileOpener;
  // The window of an export or a print while it runs (取消 leaves no file, no print job).
  std::function<std::unique_ptr<db::Progress>(const QString& text)> longWork;
  // The folder an export is suggested in (the temporary folder of the settings).
  void setExportFolder(const QString& folder) { exportFolder_ = folder; }

  void setPrinterName(const QString& name) { printer_ = name; }
  const ReportDocument& document() const { return doc_; }
  int currentPage() const { return page_; }  // 0-based
  void setPage(int index);
  double zoom() const { return zoom_; }
  void setZoom(double zoom);
  QStringList lastFiles() const { return lastFiles_; }

  bool printReport();                  // 列印文件
  bool exportReport(ExportKind kind);  // 轉EXCEL, 轉WORD ... (JPEG: one picture a page)
  bool openReport(const QString& path = QString());
  int find(const QString& text);  // page found (0-based) or -1
  bool sendMail();                // E-mail電子郵件

 private:
  void refresh();
  ReportDocument doc_;
  Kind kind_;
  QString printer_;
  int page_ = 0;
  double zoom_ = 1.0;
  QStringList lastFiles_;
  QString lastFind_;
  QString exportFolder_;
  PageView* view_ = nullptr;
  QScrollArea* scroll_ = nullptr;
  QSpinBox* pageBox_ = nullptr;
  QLabel* pageCount_ = nullptr;
  QComboBox* zoomBox_ = nullptr;
  QLineEdit* findEdit_ = nullptr;
};

}  // namespace sp::report
