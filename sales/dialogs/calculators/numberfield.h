#pragma once
#include <QString>
#include <QVariant>

#include "forms/framework/inputs/inputs.h"
#include "forms/framework/screens/formset.h"
#include "platform/db/decimal.h"
#include "sales/documents/formula.h"

class QTableWidget;
class QLabel;

namespace sp::forms {
class PickGrid;
}

namespace sp::sales {

// A number box: a caption, typing held to the slot's width and decimals, the value shown with
// its decimals.
class NumberField : public forms::LabeledText {
  Q_OBJECT
 public:
  NumberField(const QString& caption, int width, int decimals, QWidget* parent = nullptr);
  void setNumber(const db::Decimal& v);
  db::Decimal number() const;
  void setReadOnlyBox(bool on);  // a result box: shows, never takes typing
  int width() const { return width_; }
  int decimals() const { return decimals_; }

 private:
  int width_, decimals_;
};

}  // namespace sp::sales
