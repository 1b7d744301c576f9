#pragma once
// delst (form set delstck) "ERP 連結設定": the first step of running on the back-office
// program's data. Takes a dated backup and erases the files of the databases the back-office
// data stand in for (ST and CK, and a database another link already gives away); the link itself
// is then set in the parameter editor, and from the next start ST and CK open from that folder.
#include <QString>

#include "forms/framework/screens/formset.h"

namespace sp::forms {
class CommandButton;
class Label;
}  // namespace sp::forms

namespace sp::admin {

// The back-office folder as the screen shows it: the 30 characters of stpath, blanks while its
// first ten are all "0" (never set).
QString shownBackOfficeFolder(const QString& stpath);

class DataLinkScreen : public forms::FormSet {
  Q_OBJECT
 public:
  static constexpr char kName[] = "delst";
  explicit DataLinkScreen(QWidget* parent = nullptr);
  forms::CommandButton* linkButton() const { return link_; }
  forms::CommandButton* quitButton() const { return quit_; }
  forms::Label* folderLabel() const { return folder_; }
  void linkData();

 private:
  forms::CommandButton *link_, *quit_;
  forms::Label* folder_;
};

}  // namespace sp::admin
