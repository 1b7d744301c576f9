/*
 * Shows one picture in a fixed frame, with a choice of fit and a rotation. Every change, whether
 * of file name, fit or rotation, and every form refresh leads to apply(), which reads the file
 * again and redraws from scratch, so no picture state has to be kept in step. build() makes the
 * widgets and connections, then created() sets the edit state and puts the path in the name box
 * before the first drawing.
 */
#include "sales/dialogs/goods/bigphotodialog.h"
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

// ---- bigphoto

BigPhotoDialog::BigPhotoDialog(FormSet* caller, const QString& field, const QString& path, EditState state)
    : FormSet(QStringLiteral("bigphoto"), QStringLiteral("圖片放大檢視視窗"), caller),
      field_(field.trimmed()),
      path_(path),
      state_(state) {}

void BigPhotoDialog::build() {
  image_ = new forms::ImageField(field_, this);
  image_->setObjectName(QStringLiteral("getimage1"));
  image_->nameField()->enablePhoto = true;
  image_->picture()->hide();  // the frame below shows the picture

  photo_ = new QLabel(this);
  photo_->setObjectName(QStringLiteral("photo"));
  photo_->setAccessibleName(QStringLiteral("照片"));
  photo_->setFixedSize(frameSize());
  photo_->setFrameShape(QFrame::NoFrame);

  auto* group = new QGroupBox(this);
  group->setObjectName(QStringLiteral("fitgroup"));
  group->setAccessibleName(QStringLiteral("顯示方式"));
  auto* gl = new QHBoxLayout(group);
  fits_ = new QButtonGroup(this);
  const QStringList captions{QStringLiteral("實際"), QStringLiteral("裁切"), QStringLiteral("填滿")};
  for (int i = 0; i < captions.size(); ++i) {
    auto* b = new QRadioButton(captions[i], group);
    b->setObjectName(QStringLiteral("Option%1").arg(i + 1));
    b->setAccessibleName(captions[i]);
    // The button ids run from 1 to 3 in caption order. fit() hands the checked id straight to
    // PhotoDisplay::render, so the order of the captions must match its fit codes.
    fits_->addButton(b, i + 1);
    gl->addWidget(b);
  }
  // A plain spinner: the rotation is a way of looking, open in every state.
  rotate_ = new QSpinBox(this);
  rotate_->setObjectName(QStringLiteral("rotate"));
  rotate_->setAccessibleName(QStringLiteral("翻轉"));
  rotate_->setRange(0, PhotoDisplay::kMaxCode);

  using forms::Field;
  forms::FormLayout form;
  form.sections = {forms::Section{
      {},
      {{Field::control(image_)},
       {Field::control(photo_)},
       {Field::control(group)
            .with(Field::note(QStringLiteral("翻轉")))
            .with(Field::control(rotate_))
            .button({QStringLiteral("showbtn"), QStringLiteral("顯示"), {}, {}, [this] { apply(); }})}}}};
  form.commands = {{QStringLiteral("closebtn"), QStringLiteral("離開"), {}, {}, [this] {
                      // Pending input is flushed before the form is released, while its fields
                      // still exist.
                      flush();
                      release();
                    }}};
  forms::FormBuilder(this).build(form);

  // idClicked fires on user clicks and not on setChecked, so this initial choice and later
  // setFit() calls draw nothing by themselves; apply() has to follow.
  setFit(PhotoDisplay::Keep);
  connect(fits_, &QButtonGroup::idClicked, this, [this] { apply(); });
  connect(rotate_, &QSpinBox::valueChanged, this, [this] { apply(); });
  connect(image_->nameField()->box(), &QLineEdit::editingFinished, this, [this] { apply(); });
  connect(this, &FormSet::refreshed, this, [this] { apply(); });
}

void BigPhotoDialog::created() {
  // The state comes first because isOpen() is asked below.
  setCondFlag(state_);
  refresh();
  // The path handed in stands in the file-name field (and in its field when there is one).
  forms::TextBox* box = image_->nameField()->box();
  // A box that is unbound or not open just displays the path; the bound and open one takes it as
  // its value.
  if (box->binding().isBound() && box->isOpen()) box->setValue(path_);
  else box->setText(path_);
  // Setting the text from code does not emit editingFinished, so the first drawing must be asked
  // for here.
  apply();
}

int BigPhotoDialog::fit() const { return fits_ ? fits_->checkedId() : PhotoDisplay::Keep; }

void BigPhotoDialog::setFit(int fit) {
  // An id without a button is ignored and the present choice stays.
  if (QAbstractButton* b = fits_->button(fit)) b->setChecked(true);
}

void BigPhotoDialog::apply() {
  // apply() is public and can be called before build() has made the widgets.
  if (!image_ || !photo_) return;
  photo_->setFixedSize(frameSize());
  const QString path = masters::localPicturePath(image_->nameField()->box()->text());
  QImage picture;
  // With a blank path or a file that does not load, the image stays null and is still rendered, so
  // the frame does not keep the previous picture.
  if (!path.isEmpty()) picture.load(path);
  shown_ = PhotoDisplay::render(picture, frameSize(), fit(), rotate_->value(), palette().color(QPalette::Window));
  photo_->setPixmap(QPixmap::fromImage(shown_));
}

}  // namespace sp::sales
