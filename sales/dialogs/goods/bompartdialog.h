#pragma once
// bompart, "拆BOM選擇輸入視窗": the window over BomExplode on the caller's outp_v and opitem_v.
// A goods code (blank: the whole document), "單階" or "尾階", "不加總" or "加總"; confirm
// rewrites the lines in the caller's buffers, quit changes nothing.
#include <QVariant>

#include "forms/framework/controls/keyfield.h"
#include "forms/framework/inputs/inputs.h"
#include "forms/framework/screens/formset.h"
#include "forms/framework/search/pickers.h"
#include "platform/db/decimal.h"

namespace sp::sales {

class BomPartDialog : public forms::FormSet {
  Q_OBJECT
 public:
  BomPartDialog(forms::FormSet* caller, const db::Decimal& exrate);

  forms::KeyField* goodsField() const { return goods_; }
  forms::OptionGroup* methodGroup() const { return method_; }
  forms::OptionGroup* totallingGroup() const { return totalling_; }
  forms::CommandButton* okButton() const { return ok_; }
  forms::CommandButton* quitButton() const { return quit_; }
  // True once a confirm rewrote the lines.
  bool rewrote() const { return done_; }

  // request.value: the document's exchange rate (else outp_v.exrate). Answers "Y" after a
  // rewrite, "NOSHOW" when quit.
  static QVariant run(const forms::PickRequest& request);

 protected:
  bool setup() override;
  void build() override;
  void created() override;

 private:
  void confirm();

  forms::FormSet* caller_;
  db::Decimal exrate_;
  bool done_ = false;
  forms::KeyField* goods_ = nullptr;
  forms::OptionGroup *method_ = nullptr, *totalling_ = nullptr;
  forms::CommandButton *ok_ = nullptr, *quit_ = nullptr;
};

}  // namespace sp::sales
