#pragma once
// thobj: one goods item of the ordering screen's catalogue as a touch target, showing the
// picture with the name under it, or the name as a caption, and optionally the list price.
// The ordering screen fills it and handles the touch; the tile only draws itself.
#include <QFrame>

#include "forms/framework/controls/controlbase.h"
#include "platform/db/decimal.h"

class QLabel;

namespace sp::forms {

class Label;
class TextBox;

// What a tile shows, from its goods and the screen's two switches.
struct TileFace {
  bool picture = false, caption = false, priceFrame = false, price = false, nameBox = false;
  bool operator==(const TileFace&) const = default;
};
TileFace tileFace(bool blankSlot, bool showPic, bool showPri, const db::Decimal& price, bool pictureExists);

class GoodsTile : public QFrame, public DataControl {
  Q_OBJECT
 public:
  explicit GoodsTile(QWidget* parent = nullptr);

  QString goodNo;                                           // pgoodno: empty is an empty slot
  QString goodName;                                         // pgoodname
  QString path;                                             // ppath: the picture file
  db::Decimal price;                                        // pprice
  bool showPic = false, showPri = false, showName = false;  // pshowpic, pshowpri, pshowname

  // Redraws from the properties and the form set's pshowpic and pshowpri.
  void refreshFromData() override;
  TileFace face() const { return face_; }

  QLabel* picture() const { return image_; }
  Label* caption() const { return label_; }
  TextBox* priceBox() const { return priceBox_; }
  TextBox* nameBox() const { return nameBox_; }

 signals:
  // A touch on a filled tile.
  void touched(const QString& goodNo);

 protected:
  void resizeEvent(QResizeEvent* e) override;

 private:
  void place();
  QLabel* image_;
  Label* label_;
  QFrame *priceFrame_, *nameFrame_;
  TextBox *priceBox_, *nameBox_;
  QWidget* touch_;
  TileFace face_;
};

}  // namespace sp::forms
