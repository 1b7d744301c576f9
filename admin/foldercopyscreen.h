#pragma once
// The layout of the folder copy screens (資料庫備份, 資料庫還原, the data link): two folder boxes
// with their browse buttons, a notice and the confirm and close buttons; and how a typed
// folder is read.
#include <QString>

#include "forms/framework/screens/formset.h"

namespace sp::forms {
class CommandButton;
class TextBox;
}  // namespace sp::forms

namespace sp::admin {

inline constexpr char kNoStoreFolder[] = "W 資料庫存放目錄不存在，請先建立";
inline constexpr char kInUseText[] = "資料被暫用，請確定其他人都退出系統";

// The program's data folder (SQLite: the connection's; PostgreSQL: where it would lie).
QString programDataFolder();

// A folder as typed: "\" separators, drive letters and folders relative to the program's folder
// made a path of this system.
QString typedFolder(const QString& text);

// The layout both screens share; the screen fills in its texts and the confirm step.
class FolderCopyScreen : public forms::FormSet {
  Q_OBJECT
 public:
  FolderCopyScreen(const QString& name, const QString& caption, const QString& firstLabel, const QString& secondLabel,
                   QWidget* parent = nullptr);

  forms::TextBox* firstBox() const { return first_; }
  forms::TextBox* secondBox() const { return second_; }
  forms::CommandButton* confirmButton() const { return confirm_; }
  forms::CommandButton* closeButton() const { return close_; }

  // The confirm button's work.
  virtual void confirm() = 0;

 protected:
  void created() override;
  // Fills an empty box with its default folder on opening.
  virtual QString firstDefault() const = 0;
  virtual QString secondDefault() const = 0;
  // The question, the two texts trimmed (false with the message shown when one is empty).
  bool askAndRead(QString* first, QString* second);

 private:
  void browse(forms::TextBox* box);
  forms::TextBox *first_, *second_;
  forms::CommandButton *confirm_, *close_;
};

}  // namespace sp::admin
