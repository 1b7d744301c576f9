#pragma once
// The picture viewer of the sales document form (`bigphoto` "圖片放大檢視視窗") and the picture
// chooser `showphoto` that a picture file-name field opens.
//   bigphoto   value: the field that keeps the file name, or blank; extra {picture path, edit state}
//              -> nothing
//   showphoto  value: the picture path; row, col; extra {kind} -> the chosen path, or "NOSHOW"
#include <QImage>
#include <QSize>
#include <QString>

#include "forms/framework/inputs/inputs.h"
#include "forms/framework/screens/formset.h"

class QButtonGroup;
class QLabel;
class QSpinBox;

namespace sp::sales {

void registerPhotoDialogs();

}  // namespace sp::sales
