#pragma once
// The About box versview "關於Morvane門市點餐管理系統": the program's name and versions and the
// maker's two links (frame/startup/about.h).
#include <QDialog>

namespace sp::forms {

class AboutDialog : public QDialog {
  Q_OBJECT
 public:
  static constexpr char kName[] = "versview";

  explicit AboutDialog(QWidget* parent = nullptr);
  // The two links; each shows its failure message and leaves the box open.
  void openWebSite();
  void mailUs();

 protected:
  void paintEvent(QPaintEvent*) override;
};

}  // namespace sp::forms
