#pragma once
// Code and key fields: fgetkey (a caption and a text box) and bgetkey (the bare text box,
// the code cell of line grids). A code typed into one must name a row of its table when
// the field is left, and the main key of a record being added must not exist yet; a
// double-click or F2 opens the field's pick window.
#include <QString>
#include <optional>

#include "forms/framework/controls/barekeyfield.h"
#include "forms/framework/controls/keybox.h"
#include "forms/framework/controls/keylookup.h"
#include "forms/framework/inputs/inputs.h"

namespace sp::forms {

// fgetkey: a caption label Label1 and the key box Text1.
class KeyField : public QWidget {
  Q_OBJECT
 public:
  KeyField(const QString& caption, const QString& source = {}, QWidget* parent = nullptr);
  Label* label() const { return label_; }
  KeyBox* box() const { return box_; }
  KeyLookup& lookup() { return box_->lookup; }
  Q_INVOKABLE void setCaption(const QString& caption);

 private:
  Label* label_;
  KeyBox* box_;
};

}  // namespace sp::forms
