#pragma once
#include "masters/stoplist/endsalesscreen.h"

namespace sp::masters {

// endsaleso: writes the stored list into the exchange file of the working date.
class EndSalesExport : public forms::FormSet {
  Q_OBJECT
 public:
  explicit EndSalesExport(forms::FormSet* caller);
  forms::TextBox* pathBox() const { return path_; }
  forms::TextBox* nameBox() const { return name_; }
  forms::CommandButton* okButton() const { return ok_; }
  forms::CommandButton* quitButton() const { return quit_; }
  void exportFile();
  // The file name of the working date in the date mode of the settings.
  static QString fileName();

 protected:
  void created() override;

 private:
  forms::TextBox *path_, *name_;
  forms::CommandButton *ok_, *quit_;
};

}  // namespace sp::masters
