#pragma once
// The project list (case of GA): a reference list with a memo per project, edited in the
// dialog editcase, a 30-byte summary of it in remark, and a save that refuses a code on two rows.
#include <QPlainTextEdit>
#include <optional>

#include "masters/reflists/reflists.h"

namespace sp::masters {

// remark: the first 30 bytes of the memo, never half a character.
QString projectRemark(const QString& memo);
// The lowest code that more than one row holds (blank rows included); nullopt when none does.
std::optional<QString> repeatedProjectCode(db::Cursor& c);
// The refusal for a repeated code.
QString repeatedProjectMessage(const QString& code);

class ProjectListScreen : public ReferenceListScreen {
  Q_OBJECT
 public:
  explicit ProjectListScreen(const RefListDef& def, QWidget* parent = nullptr);
  // The memo of a grid row in editcase; in the editing state its answer replaces the memo.
  void openMemo(int row);

 protected:
  QString columnMask(const RefColumn& c) const override;
  void buttonClicked(int row, const RefColumn& c) override;
  bool beforeSave() override;
};

// editcase "專案說明": the memo in a multi-line box, open only in the editing state; its one
// (picture) button closes it and answers the box's text.
class EditCaseDialog : public forms::FormSet {
  Q_OBJECT
 public:
  EditCaseDialog(const QString& memo, forms::EditState listState, forms::FormSet* caller);
  QPlainTextEdit* memoBox() const { return box_; }
  QString text() const { return box_->toPlainText(); }

 protected:
  void build() override;

 private:
  QString memo_;
  forms::EditState listState_;
  QPlainTextEdit* box_ = nullptr;
};

// The picker "editcase": value the memo, extra[0] the list's edit state (int); answers the text.
void registerProjectDialogs();

}  // namespace sp::masters
