#pragma once
#include <QWidget>

#include "forms/framework/controls/buttons.h"
#include "forms/framework/controls/controlbase.h"
#include "forms/framework/inputs/labeledtext.h"
#include "forms/framework/inputs/picture.h"

namespace sp::forms {

// getimage: a picture file name with its picture and a button that chooses a JPG file.
class ImageField : public QWidget, public StateControl, public DataControl {
  Q_OBJECT
 public:
  explicit ImageField(const QString& source = {}, QWidget* parent = nullptr);
  LabeledText* nameField() const { return name_; }
  Picture* picture() const { return picture_; }
  CommandButton* fileButton() const { return button_; }
  void showPicture();
  void applyState(EditState state) override;
  void refreshFromData() override;

 private:
  void chooseFile();
  LabeledText* name_;
  Picture* picture_;
  CommandButton* button_;
};

}  // namespace sp::forms
