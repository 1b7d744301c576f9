#pragma once
#include <QDialog>
#include <QString>

#include "platform/report/output.h"

class QComboBox;
class QLineEdit;
class QRadioButton;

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

}  // namespace sp::report
