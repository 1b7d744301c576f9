#pragma once
#include <QDialog>
#include <QString>

class QSpinBox;

namespace sp::report {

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

}  // namespace sp::report
