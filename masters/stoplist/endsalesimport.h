#pragma once
#include "masters/stoplist/endsalesscreen.h"

namespace sp::masters {

// endsalesi: reads an exchange file into the calling screen's buffered list.
class EndSalesImport : public forms::FormSet {
  Q_OBJECT
 public:
  explicit EndSalesImport(forms::FormSet* caller);
  forms::TextBox* pathBox() const { return path_; }
  forms::CommandButton* okButton() const { return ok_; }
  forms::CommandButton* quitButton() const { return quit_; }
  void importFile();

 protected:
  void created() override;

 private:
  void browse();
  forms::TextBox* path_;
  forms::CommandButton *browse_, *ok_, *quit_;
};

}  // namespace sp::masters
