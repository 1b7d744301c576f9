#pragma once
#include <QString>

#include "forms/framework/controls/keybox.h"

namespace sp::forms {

// bgetkey: the bare box.
class BareKeyField : public KeyBox {
  Q_OBJECT
 public:
  explicit BareKeyField(const QString& source = {}, QWidget* parent = nullptr);
};

}  // namespace sp::forms
