#pragma once
// A drop-down list of the company screen, bound to one field of its cursor.
#include <QString>
#include <QStringList>

#include "forms/framework/inputs/inputs.h"

namespace sp::invoice {

// A drop-down list bound to one field: the stored value is the chosen entry's code.
class CodeCombo : public forms::ComboBox {
  Q_OBJECT
 public:
  // numeric: the field holds the entry's position (1 ...); else the code of `codes`.
  CodeCombo(const QString& alias, const QString& field, bool numeric, QWidget* parent = nullptr);
  void setEntries(const QStringList& captions, const QStringList& codes);
  QString code() const;
  void refreshFromData() override;
  void flushToData() override;

 private:
  QString alias_, field_;
  bool numeric_;
  QStringList codes_;
};

}  // namespace sp::invoice
