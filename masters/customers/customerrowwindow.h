#pragma once
#include "masters/customers/ctmsatellites.h"

namespace sp::masters {

// ctmm, attention, ctmsusr, ctmpict.
class CustomerRowWindow : public forms::FormSet {
  Q_OBJECT
 public:
  enum class Kind { More, Contacts, CustomFields, Pictures };
  CustomerRowWindow(Kind kind, forms::FormSet* caller);
  void close();         // what was typed goes into the row
  void openCalendar();  // ctmm: the calendar on birthdate

 protected:
  void build() override;
  void created() override;

 private:
  forms::FormLayout moreLayout();
  forms::Section contactRows();
  forms::Section customFieldRows();
  forms::Section pictureRows();
  void connectMore();
  Kind kind_;
  forms::FormSet* caller_;
  forms::LabeledText* taxId_ = nullptr;
  forms::LabeledText* birth_ = nullptr;
  forms::ComboBox* schooling_ = nullptr;  // 最高學歷
};

}  // namespace sp::masters
