#pragma once
// The picture viewer of the sales document form (`bigphoto` "圖片放大檢視視窗") and the picture
// chooser `showphoto` that a picture file-name field opens.
//   bigphoto   value: the field that keeps the file name, or blank; extra {picture path, edit state}
//              -> nothing
//   showphoto  value: the picture path; row, col; extra {kind} -> the chosen path, or "NOSHOW"
#include <QImage>
#include <QSize>
#include <QString>

#include "forms/framework/formset.h"
#include "forms/framework/inputs.h"

class QButtonGroup;
class QLabel;
class QSpinBox;

namespace sp::sales {

// How a picture stands in its frame, and its rotate-and-flip codes.
class PhotoDisplay {
 public:
  // 1 "實際" own size, clipped at the frame (from its top left); 2 "裁切" scaled into the frame
  // keeping its proportions (centred); 3 "填滿" stretched over the frame.
  enum Fit { Actual = 1, Keep = 2, Fill = 3 };
  static constexpr int kMaxCode = 7;

  // 0 none; 1, 2, 3 rotated 90, 180, 270 degrees clockwise; 4 mirrored left to right;
  // 5, 6, 7 rotated as 1, 2, 3 and then mirrored left to right. Codes out of 0..7 count as 0.
  static QImage rotateFlip(const QImage& picture, int code);
  // The frame as shown: the background, the picture turned by the code and fitted.
  static QImage render(const QImage& picture, const QSize& frame, int fit, int code, const QColor& background);
};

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

class PhotoChooser : public forms::FormSet {
  Q_OBJECT
 public:
  PhotoChooser(forms::FormSet* caller, const QString& path);
  forms::LabeledText* nameField() const { return name_; }
  void ok();
  void cancel();

 protected:
  void build() override;
  void created() override;

 private:
  void choose();
  void preview();
  QString path_;
  forms::LabeledText* name_ = nullptr;
  QLabel* picture_ = nullptr;
};

void registerPhotoDialogs();

}  // namespace sp::sales
