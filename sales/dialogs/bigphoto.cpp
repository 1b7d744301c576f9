/*
 * Shows a stored picture turned and fitted in a fixed frame, and lets the user choose a picture
 * file. Both windows turn the text of their file-name box into a local path, load it and draw it
 * through PhotoDisplay::render(), so a missing or unreadable file shows no picture and raises no
 * message. The viewer redraws whenever its mode, code or file name changes and answers nothing;
 * the chooser answers through its key value. The pickers registered at the end build a window on
 * the stack, start it, run it and read the answer while it still exists.
 */
#include "sales/dialogs/bigphoto.h"

#include <QButtonGroup>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QRadioButton>
#include <QSpinBox>
#include <QTransform>

#include "forms/framework/formlayout.h"
#include "forms/framework/pickers.h"
#include "forms/framework/support.h"
#include "masters/goods/goodsrecord.h"
#include "sales/dialogs/smalldialogs.h"

namespace sp::sales {

using forms::CommandButton;
using forms::EditState;
using forms::FormSet;

// The code splits in two: code % 4 counts the quarter turns, and 4 or more adds the mirroring
// afterwards. Code 6 gives 6 % 4 = 2, a 180 degree turn, then the left-right mirror, which
// together turn the picture upside down without swapping its sides. The order matters, because
// mirroring before a quarter turn gives a different picture.
QImage PhotoDisplay::rotateFlip(const QImage& picture, int code) {
  if (picture.isNull()) return picture;
  if (code < 0 || code > kMaxCode) code = 0;
  QImage out = picture;
  const int quarter = code % 4;
  if (quarter != 0) out = out.transformed(QTransform().rotate(90.0 * quarter));
  if (code >= 4) out = out.mirrored(true, false);
  return out;
}

QImage PhotoDisplay::render(const QImage& picture, const QSize& frame, int fit, int code, const QColor& background) {
  QImage canvas(frame, QImage::Format_ARGB32);
  canvas.fill(background);
  // This returns before the painter is made: an empty frame gives a null canvas that cannot be
  // painted on, and a null picture leaves the plain background.
  if (picture.isNull() || frame.isEmpty()) return canvas;
  // Turned before it is fitted, so the scaling works on the turned proportions. An 800x400 picture
  // with code 1 becomes 400x800, and Keep then scales it to 210x420 in a 560x420 frame.
  const QImage turned = rotateFlip(picture, code).convertToFormat(QImage::Format_ARGB32);
  QPainter p(&canvas);
  switch (fit) {
    case Actual: p.drawImage(QPoint(0, 0), turned); break;
    case Fill: p.drawImage(QPoint(0, 0), turned.scaled(frame, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)); break;
    // Keep, and also unknown modes such as the -1 a button group gives when nothing is checked. An
    // 800x400 picture in a 560x420 frame becomes 560x280 and is drawn at (0, 70).
    default: {
      const QImage s = turned.scaled(frame, Qt::KeepAspectRatio, Qt::SmoothTransformation);
      p.drawImage(QPoint((frame.width() - s.width()) / 2, (frame.height() - s.height()) / 2), s);
      break;
    }
  }
  return canvas;
}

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
    // The button ids are the Fit values 1 to 3, so checkedId() can be passed to render()
    // unchanged. The order of the captions must follow the enum.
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
                      flush();
                      release();
                    }}};
  forms::FormBuilder(this).build(form);

  // Checking a button in code does not emit idClicked, so this draws nothing; created() makes the
  // first drawing.
  setFit(PhotoDisplay::Keep);
  connect(fits_, &QButtonGroup::idClicked, this, [this] { apply(); });
  connect(rotate_, &QSpinBox::valueChanged, this, [this] { apply(); });
  connect(image_->nameField()->box(), &QLineEdit::editingFinished, this, [this] { apply(); });
  connect(this, &FormSet::refreshed, this, [this] { apply(); });
}

void BigPhotoDialog::created() {
  setCondFlag(state_);
  refresh();
  // The path handed in stands in the file-name field (and in its field when there is one).
  forms::TextBox* box = image_->nameField()->box();
  // A box that is bound and open takes the path as its value; with a blank field or a closed box
  // only the text is shown. apply() reads the text in both cases, and is called directly because
  // setting it does not emit editingFinished.
  if (box->binding().isBound() && box->isOpen()) box->setValue(path_);
  else box->setText(path_);
  apply();
}

int BigPhotoDialog::fit() const { return fits_ ? fits_->checkedId() : PhotoDisplay::Keep; }

// Needs build() to have made the group. A number without a button leaves the choice as it was, and
// the caller must run apply() to see the new mode.
void BigPhotoDialog::setFit(int fit) {
  if (QAbstractButton* b = fits_->button(fit)) b->setChecked(true);
}

// An empty path or a failed load leaves the picture null, so render() gives a frame of plain
// window colour and the previous picture does not linger. The result is kept in shown_ as well as
// in the label.
void BigPhotoDialog::apply() {
  if (!image_ || !photo_) return;
  photo_->setFixedSize(frameSize());
  const QString path = masters::localPicturePath(image_->nameField()->box()->text());
  QImage picture;
  if (!path.isEmpty()) picture.load(path);
  shown_ = PhotoDisplay::render(picture, frameSize(), fit(), rotate_->value(), palette().color(QPalette::Window));
  photo_->setPixmap(QPixmap::fromImage(shown_));
}

// ---- showphoto

PhotoChooser::PhotoChooser(FormSet* caller, const QString& path)
    : FormSet(QStringLiteral("showphoto"), QStringLiteral("圖片選擇視窗"), caller), path_(path) {
  // Set from the start, so a window closed without either button still answers that nothing was
  // chosen.
  setKeyValue(QString::fromLatin1(forms::kNoShow));
}

void PhotoChooser::build() {
  picture_ = new QLabel(this);
  picture_->setObjectName(QStringLiteral("picture"));
  picture_->setAccessibleName(QStringLiteral("照片"));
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
  connect(name_->box(), &QLineEdit::editingFinished, this, [this] { preview(); });
}

void PhotoChooser::created() {
  setCondFlag(EditState::Edit);
  name_->box()->setText(path_.trimmed());
  preview();
}

void PhotoChooser::choose() {
  // The file dialog opens at the present picture. Leaving it returns an empty name, which keeps
  // the box and the preview unchanged.
  const QString start = masters::localPicturePath(name_->box()->text());
  const QString f = QFileDialog::getOpenFileName(this, QStringLiteral("請選一張圖形檔:"), start,
                                                 QStringLiteral("圖形檔 (*.jpg *.jpeg *.bmp *.png *.gif)"));
  if (f.isEmpty()) return;
  name_->box()->setText(f);
  preview();
}

void PhotoChooser::preview() {
  QImage picture;
  const QString path = masters::localPicturePath(name_->box()->text());
  if (!path.isEmpty()) picture.load(path);
  if (picture.isNull()) {
    picture_->clear();
    return;
  }
  picture_->setPixmap(QPixmap::fromImage(
      PhotoDisplay::render(picture, picture_->size(), PhotoDisplay::Keep, 0, palette().color(QPalette::Window))));
}

void PhotoChooser::ok() {
  // The name is answered trimmed, whether or not it could be previewed. An emptied box answers an
  // empty text, which differs from the answer of cancel().
  setKeyValue(name_->box()->text().trimmed());
  release();
}

void PhotoChooser::cancel() {
  setKeyValue(QString::fromLatin1(forms::kNoShow));
  release();
}

// ---- registration

void registerPhotoDialogs() {
  forms::registerPicker(QStringLiteral("bigphoto"), [](const forms::PickRequest& r) {
    const QString path = r.extra.size() > 0 ? r.extra[0].toString() : QString();
    // The caller's own state is the fallback for the state argument, and Browse when there is no
    // caller.
    const EditState otherwise = r.caller ? r.caller->condFlag() : EditState::Browse;
    const EditState state = editStateArgument(r.extra.size() > 1 ? r.extra[1] : QVariant(), otherwise);
    BigPhotoDialog w(r.caller, r.value.toString(), path, state);
    if (w.start()) w.exec();
    return QVariant();
  });
  forms::registerPicker(QStringLiteral("showphoto"), [](const forms::PickRequest& r) {
    PhotoChooser w(r.caller, r.value.toString());
    if (!w.start()) return QVariant(QString::fromLatin1(forms::kNoShow));
    w.exec();
    return w.keyValue();
  });
}

}  // namespace sp::sales
