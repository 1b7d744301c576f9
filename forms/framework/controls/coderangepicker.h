#pragma once
#include <QString>
#include <QWidget>
#include <optional>

#include "forms/framework/controls/keyfield.h"
#include "forms/framework/controls/rangepicker.h"

namespace sp::forms {

// pchoice_w: the ends are bare key fields; their lookups name the key field and the table
// (pshowkey, pshowselect, default ctmno of ctm) and the pick window (pshowform, seekctm).
class CodeRangePicker : public QWidget {
  Q_OBJECT
 public:
  explicit CodeRangePicker(QWidget* parent = nullptr);
  Label* label1() const { return label1_; }
  Label* label2() const { return label2_; }
  BareKeyField* beginBox() const { return begin_; }
  BareKeyField* endBox() const { return end_; }
  int beginDispValue = 0, endDispValue = 0;  // pdispvalue of each end
  // Sets the same lookup on both ends.
  void setLookup(const KeyLookup& lookup);
  Q_INVOKABLE void setCaption(const QString& caption);
  void fill();
  bool filled() const { return filled_; }
  void copyBeginToEnd();
  QString beginValue() const { return begin_->text(); }
  QString endValue() const { return end_->text(); }
  // The end still shows the code fill() found on file: the user neither typed into it nor
  // copied the start into it.
  bool beginAsFilled() const { return !beginTouched_ && beginText_ && begin_->text() == *beginText_; }
  bool endAsFilled() const { return !endTouched_ && endText_ && end_->text() == *endText_; }

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void fillEnd(BareKeyField* box, int dispValue, std::optional<QString>* filledText);
  Label *label1_, *label2_;
  BareKeyField *begin_, *end_;
  bool filled_ = false;
  std::optional<QString> beginText_, endText_;  // what fill() put in each end
  bool beginTouched_ = false, endTouched_ = false;
};

}  // namespace sp::forms
