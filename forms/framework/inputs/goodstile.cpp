/*
 * Draws one goods item as a stack of child widgets under a layer that receives the touch.
 * refreshFromData takes the switches from the form set, has tileFace decide which parts show,
 * applies that to the widgets and ends in place, which also runs on every resize. Whoever fills
 * the public fields must call refreshFromData afterwards, since setting them redraws nothing.
 */
#include "forms/framework/inputs/goodstile.h"

#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>

#include "forms/framework/controls/support.h"
#include "forms/framework/inputs/inputs.h"
#include "forms/framework/screens/formset.h"

namespace sp::forms {

// Caption and picture exclude each other by the showPic switch, not by whether the file exists.
// With both switches on, a missing file and a price of 0, the tile shows an empty price frame and
// the name box, with neither picture nor caption. A blank slot keeps every part off.
TileFace tileFace(bool blankSlot, bool showPic, bool showPri, const db::Decimal& price, bool pictureExists) {
  TileFace f;
  if (blankSlot) return f;
  f.caption = !showPic;
  f.picture = showPic && pictureExists;
  f.priceFrame = showPri;
  f.price = showPri && !price.isZero();
  f.nameBox = showPic;  // the name box goes with the pictures
  return f;
}

namespace {
// The top layer that takes the touch.
class TouchLayer : public QWidget {
 public:
  TouchLayer(GoodsTile* tile) : QWidget(tile), tile_(tile) {
    setObjectName(QStringLiteral("Shape3"));
    // Without a background of its own the layer lets the widgets beneath it show through.
    setAttribute(Qt::WA_NoSystemBackground);
  }

 protected:
  void mouseReleaseEvent(QMouseEvent* e) override {
    // Left releases count only on a tile with a goods number; a number of blanks is an empty slot,
    // as in refreshFromData.
    if (e->button() == Qt::LeftButton && !tile_->goodNo.trimmed().isEmpty()) emit tile_->touched(tile_->goodNo);
  }

 private:
  GoodsTile* tile_;
};
}  // namespace

GoodsTile::GoodsTile(QWidget* parent) : QFrame(parent) {
  setFrameShape(QFrame::StyledPanel);
  setMinimumSize(80, 60);
  image_ = new QLabel(this);
  image_->setObjectName(QStringLiteral("Image1"));
  image_->setScaledContents(true);  // stretched, proportions not kept
  label_ = new Label(QString(), this);
  label_->setObjectName(QStringLiteral("Slabel1"));
  label_->setAlignment(Qt::AlignCenter);
  label_->setWordWrap(true);
  priceFrame_ = new QFrame(this);
  priceFrame_->setObjectName(QStringLiteral("Shape1"));
  priceFrame_->setFrameShape(QFrame::Box);
  priceBox_ = new TextBox(this);
  priceBox_->setObjectName(QStringLiteral("Stextbox1"));
  priceBox_->setAlwaysClosed(true);
  priceBox_->setEnabled(false);
  priceBox_->setAlignment(Qt::AlignRight);
  priceBox_->setAccessibleName(QStringLiteral("售價"));
  nameFrame_ = new QFrame(this);
  nameFrame_->setObjectName(QStringLiteral("Shape2"));
  nameFrame_->setFrameShape(QFrame::Box);
  nameBox_ = new TextBox(this);
  nameBox_->setObjectName(QStringLiteral("Stextbox2"));
  nameBox_->setAlwaysClosed(true);
  nameBox_->setEnabled(false);
  nameBox_->setAlignment(Qt::AlignCenter);
  nameBox_->setAccessibleName(QStringLiteral("品名"));
  // The touch layer must come last in the raise order below, or the widgets above it would take
  // the mouse events.
  touch_ = new TouchLayer(this);
  // Bottom to top.
  for (QWidget* w :
       {static_cast<QWidget*>(image_), static_cast<QWidget*>(label_), static_cast<QWidget*>(priceFrame_),
        static_cast<QWidget*>(priceBox_), static_cast<QWidget*>(nameFrame_), static_cast<QWidget*>(nameBox_), touch_})
    w->raise();
  refreshFromData();
}

void GoodsTile::refreshFromData() {
  // Outside a form set the tile keeps the switches set on it directly.
  if (FormSet* f = FormSet::of(this)) {
    showPic = f->prop(QStringLiteral("pshowpic")).toBool();
    showPri = f->prop(QStringLiteral("pshowpri")).toBool();
  }
  showName = showPic;
  label_->setCaption(goodName);
  nameBox_->setText(goodName);
  priceBox_->setText(price.toString(priceDecimals()));
  const QString file = path.trimmed();
  const bool exists = !file.isEmpty() && QFile::exists(file);
  face_ = tileFace(goodNo.trimmed().isEmpty(), showPic, showPri, price, exists);
  if (face_.picture) image_->setPixmap(QPixmap(file));
  else image_->clear();
  image_->setVisible(face_.picture);
  label_->setVisible(face_.caption);
  priceFrame_->setVisible(face_.priceFrame);
  priceBox_->setVisible(face_.price);
  nameFrame_->setVisible(face_.nameBox);
  nameBox_->setVisible(face_.nameBox);
  setAccessibleName(goodName);
  place();
}

void GoodsTile::resizeEvent(QResizeEvent* e) {
  QFrame::resizeEvent(e);
  place();
}

void GoodsTile::place() {
  const QRect r = contentsRect();
  // The strips take a quarter of the height but no less than a text line plus 6: with a 16 pixel
  // font, a height of 100 gives 25 and a height of 60 gives 22.
  const int h = std::max(fontMetrics().height() + 6, r.height() / 4);
  image_->setGeometry(r);
  label_->setGeometry(r);
  // QRect::right() is left + width - 1, hence the added 1: a width of 80 from 0 starts the frame
  // at 39 and ends it at 79.
  priceFrame_->setGeometry(r.right() - r.width() / 2, r.top(), r.width() / 2 + 1, h);
  priceBox_->setGeometry(priceFrame_->geometry().adjusted(1, 1, -1, -1));
  nameFrame_->setGeometry(r.left(), r.bottom() - h + 1, r.width(), h);
  nameBox_->setGeometry(nameFrame_->geometry().adjusted(1, 1, -1, -1));
  touch_->setGeometry(r);
}

}  // namespace sp::forms
