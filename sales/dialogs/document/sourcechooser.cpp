/*
 * Offers three number fields, one for each kind of source document, and reports which was filled
 * and with what number. Each text change runs followFields(), which leaves just the filled field
 * open. confirm() and quit() both write the result to the members, the caller's properties and the
 * key value before releasing the window, so an opener can read it from any of these.
 */
#include "sales/dialogs/document/sourcechooser.h"
#include "sales/dialogs/document/importpickers.h"

#include <QHash>
#include <QTableView>
#include <memory>

#include "forms/framework/controls/buttons.h"
#include "forms/framework/controls/keyfield.h"
#include "forms/framework/controls/support.h"
#include "forms/framework/screens/formlayout.h"
#include "forms/framework/search/pickers.h"
#include "frame/data/lookups.h"
#include "frame/procedures/format.h"
#include "platform/db/values.h"
#include "platform/text/big5.h"
#include "platform/text/literals.h"
#include "sales/dialogs/goods/barcodewindow.h"
#include "sales/documents/documentmoney.h"

namespace sp::sales {

using sp::text::F;
using sp::text::U;
using namespace pickerparts;

using sp::text::F;
using sp::text::U;

// ---- salcref

SourceChooser::SourceChooser(forms::FormSet* caller)
    : FormSet(F("salcref"), U("帶入資料選擇視窗"), caller), caller_(caller) {
  setModal(true);
  scrPrg = F(kStdHook);
  struct Source {
    const char* caption;
    const char* picker;
    const char* table;
    const char* tag;
    const char* key;
  };
  // The position in this table decides the reported kind: the first entry is 1, the third is 3.
  // Reordering the entries changes what cType means to the caller, and their number must match the
  // size of fields_.
  const Source sources[3] = {{"訂單單號", "seeksalc", "salc", "salcn", "salcno"},
                             {"報價單號", "seekquot", "quot", "quotn", "quotno"},
                             {"進貨單號", "seekinp", "inp", "inpn", "tradeno"}};
  forms::FormLayout form;
  form.sections = {forms::Section{}};
  for (const Source& src : sources) {
    forms::KeyLookup lk;
    lk.showForm = F(src.picker);
    lk.showSelect = F(src.table);
    lk.showOrder = F(src.tag);
    lk.showKey = F(src.key);
    lk.showRow = 3;
    lk.showCol = 5;
    // The row count before the append serves as the index, so the first source is named fgetkey1
    // and fills fields_[0].
    const qsizetype i = form.sections[0].rows.size();
    form.sections[0].rows << forms::Row{
        forms::Field::key(QStringLiteral("fgetkey%1").arg(i + 1), U(src.caption), {}, lk, 14)
            .maxLength(kNumberWidth)
            .into(&fields_[i])};
  }
  form.commands = {{F("Command1"), U("確定"), {}, {}, [this] { confirm(); }, F("zqsure.bmp")},
                   {F("Command2"), U("放棄"), {}, {}, [this] { quit(); }, F("zqquit.bmp")}};
  forms::FormBuilder(this).build(form);
  // The signals can be connected only now, as the builder has just filled fields_.
  for (int i = 0; i < 3; ++i) {
    forms::KeyField* f = fields_[i];
    f->setAccessibleName(U(sources[i].caption));
    // Only one source at a time: a number in one field closes the other two.
    connect(f->box(), &QLineEdit::textChanged, this, [this] { followFields(); });
    connect(f->box(), &QLineEdit::editingFinished, this, [this] { followFields(); });
  }
  // No close box: the window is left through its buttons.
  setWindowFlags((windowFlags() | Qt::CustomizeWindowHint) & ~Qt::WindowCloseButtonHint);
}

// Kinds count from 1, and any other number gives null.
forms::KeyField* SourceChooser::field(int kind) const { return kind >= 1 && kind <= 3 ? fields_[kind - 1] : nullptr; }

void SourceChooser::created() {
  setCondFlag(forms::EditState::Edit);  // always open for input
  fields_[0]->box()->setFocus();
}

void SourceChooser::followFields() {
  // The first non-blank field wins. With a number in the second field, filled is 1 and the first
  // and third close; once it is emptied, filled stays -1 and all three open again. Blanks alone
  // count as empty.
  int filled = -1;
  for (int i = 0; i < 3; ++i)
    if (filled < 0 && !fields_[i]->box()->text().trimmed().isEmpty()) filled = i;
  for (int i = 0; i < 3; ++i) fields_[i]->setEnabled(filled < 0 || filled == i);
}

void SourceChooser::confirm() {
  if (!checkPendingFields()) return;  // a number not in its table keeps the window open
  // Clearing first means that confirming with all fields empty reports kind 0 and an empty number.
  kind_ = 0;
  number_.clear();
  for (int i = 0; i < 3; ++i) {
    const QString t = fields_[i]->box()->text().trimmed();
    if (t.isEmpty()) continue;
    kind_ = i + 1;
    // A number of eight characters in the second field gives kind 2 and the number followed by two
    // blanks.
    number_ = text::big5Pad(t, kNumberWidth);
    break;
  }
  // Without a caller the result is still available from kind(), number() and the key value.
  if (caller_) {
    caller_->setProp(F("cSalctemp"), number_);
    caller_->setProp(F("cType"), kind_);
  }
  setKeyValue(number_);
  release();
}

void SourceChooser::quit() {
  kind_ = 0;
  number_.clear();
  if (caller_) {
    // Overwriting both properties keeps the caller from taking up a number left by an earlier
    // choice.
    caller_->setProp(F("cSalctemp"), QString());
    caller_->setProp(F("cType"), 0);
  }
  setKeyValue(QString());
  release();
}

}  // namespace sp::sales
