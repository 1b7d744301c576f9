/*
 * Builds the receipt's small note dialogs from one table of definitions instead of a class for
 * each. openReceiptNote looks the definition up by name and runs ReceiptNoteDialog, whose boxes
 * are bound straight to columns of cashin_v. registerReceiptNotes offers the same call as a picker
 * under each name in the table.
 */
#include "receivables/cashreceipts/receiptnotes.h"

#include <QBoxLayout>

#include "forms/framework/controls/buttons.h"
#include "forms/framework/inputs/inputs.h"
#include "forms/framework/screens/formlayout.h"
#include "forms/framework/screens/formset.h"
#include "forms/framework/search/pickers.h"

namespace sp::receivables {

using namespace sp::forms;

namespace {

struct NoteBox {
  const char* caption;
  // Column name without its alias; build puts "cashin_v." in front.
  const char* field;
  bool phrase;
};

struct NoteDef {
  const char* name;
  const char* caption;
  QList<NoteBox> boxes;
};

const QList<NoteDef>& notes() {
  // Built once and kept for the life of the program, so the pointers noteNamed hands out stay
  // valid.
  static const QList<NoteDef> all = {
      {"getttrem",
       "匯款資料輸入視窗",
       {{"匯款單號", "ttno", true}, {"匯款日期", "ttdate", false}, {"匯款註記", "ttrem", false}}},
      {"geto1rem", "其它1收款說明", {{"收款說明", "oth1rem", false}}},
      {"geto2rem", "其它2收款說明", {{"收款說明", "oth2rem", false}}},
  };
  return all;
}

class ReceiptNoteDialog : public FormSet {
 public:
  ReceiptNoteDialog(const NoteDef& def, FormSet* caller)
      : FormSet(QLatin1String(def.name), QString::fromUtf8(def.caption), caller),
        def_(def),
        state_(caller->condFlag()) {}

 protected:
  void build() override {
    Section boxes;
    // Boxes are numbered by the rows already added: getttrem gets getkey1 to getkey3, bound to
    // cashin_v.ttno, cashin_v.ttdate and cashin_v.ttrem.
    for (const NoteBox& b : def_.boxes)
      boxes.rows << Row{Field::text(QStringLiteral("getkey%1").arg(boxes.rows.size() + 1), QString::fromUtf8(b.caption),
                                    QStringLiteral("cashin_v.") + QLatin1String(b.field))
                            .withPhrase(b.phrase)};
    FormLayout form;
    form.sections = {boxes};
    FormBuilder(this).build(form);
    auto* close = new CommandButton(QStringLiteral("確定"), this);
    close->setObjectName(QStringLiteral("cmdok"));
    close->setAccessibleName(QStringLiteral("確定"));
    connect(close, &QPushButton::clicked, this, [this] {
      flush();
      release();
    });
    bottomRow()->addStretch(1);
    bottomRow()->addWidget(close);
  }
  void created() override { setCondFlag(state_); }

 private:
  NoteDef def_;
  EditState state_;
};

const NoteDef* noteNamed(const QString& name) {
  for (const NoteDef& d : notes())
    if (name.compare(QLatin1String(d.name), Qt::CaseInsensitive) == 0) return &d;
  return nullptr;
}

}  // namespace

// True means that the dialog was shown, not that anything was changed in it.
bool openReceiptNote(const QString& dialog, FormSet* caller) {
  const NoteDef* def = noteNamed(dialog);
  if (!def || !caller) return false;
  ReceiptNoteDialog d(*def, caller);
  if (!d.start()) return false;
  d.exec();
  return true;
}

void registerReceiptNotes() {
  for (const NoteDef& d : notes()) {
    const QString name = QLatin1String(d.name);
    // The name is captured by value because the loop's string is gone when the picker runs. The
    // answer is an empty variant, since the boxes write to the row themselves.
    registerPicker(name, [name](const PickRequest& r) -> QVariant {
      openReceiptNote(name, r.caller);
      return {};
    });
  }
}

}  // namespace sp::receivables
