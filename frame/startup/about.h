#pragma once
// The company identity the company title screen settitle edits, and what the About box
// versview shows and links to (the screens themselves are forms/framedialogs/).
#include <QList>
#include <QString>
#include <QStringList>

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

// The maker's web site and sales mail box: settings of the installation.
inline constexpr char kMakerWebSetting[] = "_xmakerweb";
inline constexpr char kMakerMailSetting[] = "_xmakermail";
QString makerWebAddress();
QString makerMailAddress();

// The About box's two links; each shows its failure message. True when the browser or the
// mail program took it.
bool openMakerWebSite();
bool mailMaker();

}  // namespace sp::frame
