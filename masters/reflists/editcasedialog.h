#pragma once
#include <QPlainTextEdit>

#include "masters/reflists/projects.h"

namespace sp::masters {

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

}  // namespace sp::masters
