#pragma once
#include "masters/goods/goodssatellites.h"

namespace sp::masters {

// editdesc: a memo editor; typing only while the caller adds or edits.
class MemoWindow : public forms::FormSet {
  Q_OBJECT
 public:
  MemoWindow(forms::FormSet* caller, forms::EditState state, const QString& text, const QString& code);
  forms::RemarkBox* box() const { return box_; }
  void close();  // hands back the text

 protected:
  void build() override;
  void created() override;

 private:
  forms::EditState state_;
  QString text_;
  forms::RemarkBox* box_ = nullptr;
};

}  // namespace sp::masters
