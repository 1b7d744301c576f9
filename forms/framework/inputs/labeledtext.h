#pragma once
#include <QWidget>

#include "forms/framework/inputs/label.h"
#include "forms/framework/inputs/textbox.h"

namespace sp::forms {

// getkey: a caption label and a text box, with the phrase, calendar, photo and
// spreadsheet pickers on double-click (the first flag that is on chooses).
class LabeledText : public QWidget {
  Q_OBJECT
 public:
  LabeledText(const QString& caption, const QString& source = {}, QWidget* parent = nullptr);
  Label* label() const { return label_; }
  TextBox* box() const { return box_; }
  QString caption() const { return label_->text(); }
  Q_INVOKABLE void setCaption(const QString& caption);

  bool enablePhrase = false, enableCalendar = false, enablePhoto = false, enableExcel = false;
  QString showForm = QStringLiteral("seekphra");
  QString lookForm = QStringLiteral("lookphrase");  // plookform
  QString calenForm = QStringLiteral("zqcalendar");
  QString photoForm = QStringLiteral("showphoto");  // pphotoform
  int showRow = 5, showCol = 20, photoType = 1;

  void pick();  // what a double-click on the box does

 private:
  Label* label_;
  TextBox* box_;
};

}  // namespace sp::forms
