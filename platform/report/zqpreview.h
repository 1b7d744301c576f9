#pragma once
#include <QDialog>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "platform/db/progress.h"
#include "platform/report/document.h"
#include "platform/report/exportoptionsdialog.h"
#include "platform/report/mail.h"
#include "platform/report/output.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QScrollArea;
class QSpinBox;
class QToolBar;
class QToolButton;
class QVBoxLayout;

namespace sp::report {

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
  void installDefaultPrompts();
  QToolButton* addButton(QToolBar* bar, const QString& caption, std::function<void()> slot);
  void buildPageBar(QVBoxLayout* v);
  void buildExportBar(QVBoxLayout* v);
  void buildPageArea(QVBoxLayout* v);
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
