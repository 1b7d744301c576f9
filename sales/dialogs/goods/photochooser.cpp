/*
 * Lets the user name a picture file, by typing or through the file chooser, and shows it at once
 * in a small frame. A typed name, a chosen file and the initial path all end in preview(), which
 * reads the name box again. ok() and cancel() leave their answer in the key value and release the
 * form.
 */
#include "sales/dialogs/goods/photochooser.h"
#include "sales/dialogs/goods/bigphoto.h"

#include <QButtonGroup>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QRadioButton>
#include <QSpinBox>
#include <QTransform>

#include "forms/framework/controls/support.h"
#include "forms/framework/screens/formlayout.h"
#include "forms/framework/search/pickers.h"
#include "masters/goods/goodsrecord.h"
#include "sales/dialogs/document/smalldialogs.h"
#include "sales/dialogs/goods/photodisplay.h"

namespace sp::sales {

using forms::CommandButton;
using forms::EditState;
using forms::FormSet;

// ---- showphoto

PhotoChooser::PhotoChooser(FormSet* caller, const QString& path)
    : FormSet(QStringLiteral("showphoto"), QStringLiteral("圖片選擇視窗"), caller), path_(path) {
  // The answer starts as kNoShow, the same as after cancel(), so a form closed by other means
  // counts as abandoned.
  setKeyValue(QString::fromLatin1(forms::kNoShow));
}

void PhotoChooser::build() {
  picture_ = new QLabel(this);
  picture_->setObjectName(QStringLiteral("picture"));
  picture_->setAccessibleName(QStringLiteral("照片"));
  // preview() scales to the label's size, so the fixed size also sets how large the picture is
  // drawn.
  picture_->setFixedSize(320, 240);
  picture_->setAlignment(Qt::AlignCenter);
  using forms::Field;
  forms::FormLayout form;
  form.sections = {forms::Section{
      {},
      {{Field::text(QStringLiteral("getkey1"), QStringLiteral("照片檔名"), {}, 44)
            .into(&name_)
            .button({QStringLiteral("choosebtn"), QStringLiteral("選擇"), {}, {}, [this] { choose(); }})},
       {Field::control(picture_)}}}};
  form.commands = {{QStringLiteral("okbtn"), QStringLiteral("確定"), {}, {}, [this] { ok(); }},
                   {QStringLiteral("cancelbtn"), QStringLiteral("放棄"), {}, {}, [this] { cancel(); }}};
  forms::FormBuilder(this).build(form);
  // name_ is filled by the builder, so the connection has to follow build().
  connect(name_->box(), &QLineEdit::editingFinished, this, [this] { preview(); });
}

void PhotoChooser::created() {
  setCondFlag(EditState::Edit);
  name_->box()->setText(path_.trimmed());
  // setText() does not emit editingFinished, so the preview is called by hand here and in
  // choose().
  preview();
}

void PhotoChooser::choose() {
  const QString start = masters::localPicturePath(name_->box()->text());
  const QString f = QFileDialog::getOpenFileName(this, QStringLiteral("請選一張圖形檔:"), start,
                                                 QStringLiteral("圖形檔 (*.jpg *.jpeg *.bmp *.png *.gif)"));
  // An empty name means that the file chooser was cancelled; the earlier name and picture stay.
  if (f.isEmpty()) return;
  name_->box()->setText(f);
  preview();
}

void PhotoChooser::preview() {
  QImage picture;
  const QString path = masters::localPicturePath(name_->box()->text());
  if (!path.isEmpty()) picture.load(path);
  // An empty path and a file that cannot be read as a picture both arrive here as a null image and
  // leave the frame blank, without a message.
  if (picture.isNull()) {
    picture_->clear();
    return;
  }
  picture_->setPixmap(QPixmap::fromImage(
      PhotoDisplay::render(picture, picture_->size(), PhotoDisplay::Keep, 0, palette().color(QPalette::Window))));
}

void PhotoChooser::ok() {
  // An empty box gives an empty answer, which differs from the kNoShow of cancel().
  setKeyValue(name_->box()->text().trimmed());
  release();
}

void PhotoChooser::cancel() {
  setKeyValue(QString::fromLatin1(forms::kNoShow));
  release();
}

}  // namespace sp::sales
