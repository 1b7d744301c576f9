#pragma once
#include <QImage>
#include <QSize>
#include <QString>
#include "sales/dialogs/goods/bigphoto.h"

#include "forms/framework/inputs/inputs.h"
#include "forms/framework/screens/formset.h"

class QButtonGroup;
class QLabel;
class QSpinBox;

namespace sp::sales {

class BigPhotoDialog : public forms::FormSet {
  Q_OBJECT
 public:
  // field: "alias.field" the file-name field is bound to, or blank.
  BigPhotoDialog(forms::FormSet* caller, const QString& field, const QString& path, forms::EditState state);
  static QSize frameSize() { return {560, 420}; }
  forms::ImageField* imageField() const { return image_; }
  QLabel* photo() const { return photo_; }
  QSpinBox* rotation() const { return rotate_; }
  int fit() const;
  void setFit(int fit);
  // What the frame shows now.
  QImage shown() const { return shown_; }
  // "顯示": the display mode, the picture of the file-name field, the code, redrawn.
  void apply();

 protected:
  void build() override;
  void created() override;

 private:
  QString field_, path_;
  forms::EditState state_;
  forms::ImageField* image_ = nullptr;
  QLabel* photo_ = nullptr;
  QButtonGroup* fits_ = nullptr;
  QSpinBox* rotate_ = nullptr;
  QImage shown_;
};

}  // namespace sp::sales
