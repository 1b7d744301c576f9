/*
 * Asks for one goods code in a small form and leaves the answer as the form's key value before
 * release(). The form is laid out in build(), and created() sets the edit state and empties the
 * answer. After that ok() stores the padded code and quit() an empty text, while a search merely
 * fills the box, so a picked code still has to pass through ok().
 */
#include "masters/goods/goodscodeprompt.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPixmap>
#include <QVBoxLayout>

#include "forms/framework/controls/support.h"
#include "forms/framework/screens/formlayout.h"
#include "forms/framework/search/pickers.h"
#include "forms/framework/search/seekwindow.h"
#include "frame/settings/globals.h"
#include "frame/settings/settings.h"
#include "frame/settings/settingscatalog.h"
#include "masters/footbuttons.h"
#include "masters/goods/goodsrecord.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/db/values.h"
#include "platform/text/big5.h"

namespace sp::masters {

using namespace sp::forms;
using namespace satellites;
namespace st = frame::setting;

GoodsCodePrompt::GoodsCodePrompt(Kind kind, FormSet* caller)
    : FormSet(
          kind == Kind::CopySource ? QStringLiteral("goodref") : QStringLiteral("goodadd"),
          kind == Kind::CopySource ? QStringLiteral("貨品基本拷貝資料輸入") : QStringLiteral("貨品基本資料新增輸入"),
          caller),
      kind_(kind) {
  if (kind == Kind::NewCode) scrPrg = QStringLiteral("Scr_stdforms");
}

void GoodsCodePrompt::build() {
  KeyLookup lk = KeyLookup::of("seekgood", "goods", "goodn", "goodno");
  lk.mainKey = kind_ == Kind::NewCode;
  CommandButton* find = nullptr;
  Field code = Field::key(QStringLiteral("fgetkey1"), QStringLiteral("貨品代號"), {}, lk, 20).into(&code_);
  if (kind_ == Kind::CopySource)
    code.button(SideButton(QStringLiteral("cmdfind"), QStringLiteral("..."), QStringLiteral("按此鈕可查詢貨品資料"),
                           QStringLiteral("按此鈕可查詢貨品資料"), [this] { searchGoods(); })
                    .into(&find));
  FormLayout form;
  form.sections = {Section{{}, {{code}}}};
  FormBuilder(this).build(form);
  // The pointer stays null for NewCode, which gets no search button. Without a picker named
  // goodsfmt the button is there but disabled.
  if (find) find->setEnabled(hasPicker(QStringLiteral("goodsfmt")));
  setKeyInput(code_->box());
  const FootButtons foot = addFootButtons(this, QStringLiteral("放棄"), QStringLiteral("closebtn"));
  connect(foot.ok, &QPushButton::clicked, this, [this] { ok(); });
  connect(foot.quit, &QPushButton::clicked, this, [this] { quit(); });
}

void GoodsCodePrompt::created() {
  setCondFlag(kind_ == Kind::CopySource ? EditState::Edit : EditState::Add);
  setKeyValue(QString());
}

void GoodsCodePrompt::ok() {
  // When the pending field check fails, the form stays open and its key value is left alone.
  if (!checkPendingFields()) return;
  const QString code = text::rtrim(code_->box()->text());
  // A blank box answers an empty text, not twenty blanks, so it reads the same as quit(). A code
  // such as "A1" leaves as "A1" and 18 blanks.
  setKeyValue(code.isEmpty() ? QString() : text::big5Pad(code, 20));
  release();
}

void GoodsCodePrompt::quit() {
  setKeyValue(QString());
  release();
}

void GoodsCodePrompt::searchGoods() {
  const std::optional<QVariant> a = openPicker(QStringLiteral("goodsfmt"), {this, {}, 5, 20, {}});
  // No value, the no-show mark and a blank text all count as nothing picked, and whatever was
  // typed in the box stays.
  if (!a || isNoShow(*a) || a->toString().trimmed().isEmpty()) return;
  code_->box()->setText(text::rtrim(a->toString()));
  code_->box()->setFocus();
}

}  // namespace sp::masters
