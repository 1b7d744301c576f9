#pragma once
#include <QFrame>
#include <QIcon>
#include <QString>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace sp::report {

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

}  // namespace sp::report
