/*
 * Declares the picture chooser, whose name box is the one source for both the preview and the
 * answer.
 */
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
  // The path the form opens with; later changes live in the name box and are not written back
  // here.
  QString path_;
  forms::LabeledText* name_ = nullptr;
  QLabel* picture_ = nullptr;
};

}  // namespace sp::sales
