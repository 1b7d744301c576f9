#pragma once
// The company title screen settitle and the About box versview.
#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

class QLineEdit;

namespace sp::frame {

struct TitleField {
  QString variable;  // "_xtitle"
  QString caption;   // empty for the second line of the English address
  int width;         // Big5 bytes
};
// The nine items of the company identity, in screen order.
const QList<TitleField>& companyTitleFields();

// The values as the screen starts: each variable cut to its width.
QStringList companyTitleValues();
// Copies the values (cut and filled with blanks to their widths) into the variables
// and saves the settings file whole. False when the save failed (it has said why).
bool saveCompanyTitle(const QStringList& values);

// The company name as the captions show it: every blank removed.
QString compactTitle();

class CompanyTitleDialog : public QDialog {
  Q_OBJECT
 public:
  explicit CompanyTitleDialog(QWidget* parent = nullptr);
  QList<QLineEdit*> fields() const { return fields_; }
  void confirm();  // "確  定"

 private:
  QList<QLineEdit*> fields_;
};

// The maker's web site and sales mail box: settings of the installation.
inline constexpr char kMakerWebSetting[] = "_xmakerweb";
inline constexpr char kMakerMailSetting[] = "_xmakermail";
QString makerWebAddress();
QString makerMailAddress();

class AboutDialog : public QDialog {
  Q_OBJECT
 public:
  explicit AboutDialog(QWidget* parent = nullptr);
  // The two links; each shows its failure message and leaves the box open.
  void openWebSite();
  void mailUs();

 protected:
  void paintEvent(QPaintEvent*) override;
};

// Registers settitle (7, 5) and versview (7, 13) with the screen registry.
void registerTitleScreens();

}  // namespace sp::frame
