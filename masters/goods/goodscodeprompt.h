#pragma once
#include "masters/goods/goodssatellites.h"

namespace sp::masters {

// A goods code prompt: goodref (the code must be stored) or goodadd (it must not be).
class GoodsCodePrompt : public forms::FormSet {
  Q_OBJECT
 public:
  enum class Kind { CopySource, NewCode };
  GoodsCodePrompt(Kind kind, forms::FormSet* caller);
  forms::KeyField* codeField() const { return code_; }
  void ok();           // the code blank-filled or cut to 20 characters, when the box accepts it
  void quit();         // empty text
  void searchGoods();  // "..." of goodref: the goods search dialog

 protected:
  void build() override;
  void created() override;

 private:
  Kind kind_;
  forms::KeyField* code_ = nullptr;
};

}  // namespace sp::masters
