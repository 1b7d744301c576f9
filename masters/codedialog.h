#pragma once
#include "masters/masterdialogs.h"

namespace sp::masters {

class CodeDialog : public forms::FormSet {
  Q_OBJECT
 public:
  CodeDialog(const CodeDialogSpec& spec, forms::FormSet* caller);
  forms::KeyField* codeField() const { return code_; }
  forms::CommandButton* okButton() const { return ok_; }
  forms::CommandButton* quitButton() const { return quit_; }
  forms::CommandButton* searchButton() const { return search_; }
  bool accepted() const { return accepted_; }
  QString code() const;  // the box's text, untrimmed

  // Opens modally; answers the typed code after OK, nullopt after quit.
  static std::optional<QString> run(const CodeDialogSpec& spec, forms::FormSet* caller);

 private:
  forms::KeyField* code_ = nullptr;
  forms::CommandButton *ok_ = nullptr, *quit_ = nullptr, *search_ = nullptr;
  bool accepted_ = false;
};

}  // namespace sp::masters
