#pragma once
// The company title screen settitle "公司抬頭設定": the nine items of the company identity
// (frame/startup/about.h), each held to its width.
#include <QDialog>
#include <QList>

class QLineEdit;

namespace sp::forms {

class CompanyTitleDialog : public QDialog {
  Q_OBJECT
 public:
  static constexpr char kName[] = "settitle";

  explicit CompanyTitleDialog(QWidget* parent = nullptr);
  QList<QLineEdit*> fields() const { return fields_; }
  void confirm();  // "確  定"

 private:
  QList<QLineEdit*> fields_;
};

}  // namespace sp::forms
