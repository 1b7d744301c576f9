#pragma once
// The range pickers of the report and recomputation screens: a start and an end, each
// filled with the smallest or the largest value on file when the picker is created, and a
// right-click on either label or on the end that copies the start to the end.
// - RangePicker (pchoice_x): dates or free values, "查詢範圍 從" ... "至".
// - CodeRangePicker (pchoice_w): codes with their pick window and existence check,
//   "查詢代號 從" ... "至".
// The screen sets the fills (and its own caption) and places the picker; the ends are
// filled at the picker's first showing, or when the screen calls fill() itself.
#include <QVariant>
#include <QWidget>
#include <functional>
#include <optional>

#include "forms/framework/controls/keyfield.h"
#include "forms/framework/controls/rangebox.h"
#include "forms/framework/inputs/inputs.h"

namespace sp::db {
class Database;
}

namespace sp::forms {

// The smallest (largest) value of a field over a table of the registry, in the order of the
// tables (text in Big5 byte order). A null QVariant for a table without rows; nullopt (with
// the reason) when the table or the field is not one of the registry's or the query fails.
std::optional<QVariant> fieldExtreme(db::Database& db, const QString& table, const QString& field, bool largest,
                                     QString* error = nullptr);

// What an end takes when the picker is created.
struct RangeFill {
  int dispValue = 0;  // pdispvalue: 1 the smallest value, 2 the largest, 0 leave what the screen gave
  QString key = QStringLiteral("datadate");  // pdispkey
  QString select = QStringLiteral("outp");   // pdispselect
};

// pchoice_x
class RangePicker : public QWidget {
  Q_OBJECT
 public:
  explicit RangePicker(QWidget* parent = nullptr);
  Label* label1() const { return label1_; }      // Slabel1
  Label* label2() const { return label2_; }      // Slabel2
  RangeBox* beginBox() const { return begin_; }  // xbeginno
  RangeBox* endBox() const { return end_; }      // xendno
  RangeFill beginFill, endFill;
  // Slabel1's caption ("銷售期間 從"), also the start's accessible name.
  Q_INVOKABLE void setCaption(const QString& caption);
  // Fills both ends by their fills (once; later calls do nothing).
  void fill();
  bool filled() const { return filled_; }
  void copyBeginToEnd();
  QVariant beginValue() const { return begin_->rangeValue(); }
  QVariant endValue() const { return end_->rangeValue(); }
  // The end still shows what fill() found on file: the user neither typed into it nor copied
  // the start into it.
  bool beginAsFilled() const { return !beginTouched_ && asFilled(begin_, beginText_); }
  bool endAsFilled() const { return !endTouched_ && asFilled(end_, endText_); }

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  static bool asFilled(const RangeBox* box, const std::optional<QString>& text) { return text && box->text() == *text; }
  void fillEnd(RangeBox* box, const RangeFill& f, std::optional<QString>* filledText);
  Label *label1_, *label2_;
  RangeBox *begin_, *end_;
  bool filled_ = false;
  std::optional<QString> beginText_, endText_;  // what fill() put in each end
  bool beginTouched_ = false, endTouched_ = false;
};

}  // namespace sp::forms

// The code range picker has its own header; this one brings it.
#include "forms/framework/controls/coderangepicker.h"
